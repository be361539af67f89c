// What the files of the database walk share: the anomaly register's entries of the walk, the
// anomalies of a record refused for lack of room, the box of an element's family, the driver's
// retry in twice the room, and the element pass on the context's threads as the walk calls it.
// Not for use outside the walk (and the tests' support, which reaches the retry and the pass).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/BilanPers.h"

class ActionBDD;
class ElemBase;
class Envelope;
class PrmPers;

namespace parcours {

inline constexpr const char* kFichier = "Source/S2/Pers/S/PersApel";

inline void Bug(int32_t code, int32_t ligne) {
  gBilanPers.SetBug(code, ligne, kFichier, "BaseDD");
}

// The anomalies of a record refused for lack of room: area layout, mask lists, output groups,
// volume groups and holes, and the sub-groups of the conversions.
inline constexpr int32_t kCodesPlace[] = {
    11,  12,  16,  17,  19,  20,  22,  52,  64,  100, 101, 102, 106, 108, 114, 115, 220, 221,
    222, 272, 274, 275, 276, 278, 279, 280, 282, 283, 285, 287, 296, 299, 300, 301, 302, 303,
    328, 329, 330, 332, 336, 387, 389, 391, 393, 395, 397, 562, 563, 570, 571, 578, 583, 584,
    627, 628, 785, 786, 791, 820, 827, 828, 867};

// The element and its whole family in the box.
void AjouteEncombrement(ElemBase& e, Envelope& boite);

// The arena asked of `reserve` for the context's totals and the pass run in it; when the pass had
// records refused for lack of room, the areas doubled and the pass run once more, in a new arena.
// Totals beyond what `disponible` says can be had are first brought down into it. The records a
// first pass left in the calling thread's overflow pools are dropped with it (when the run is no
// other run's part: the pools are then the run's alone). kPersFait, kPersTropPetit (the second
// result kept), kPersSansMemoire or kPersArret.
int16_t AvecReprise(PrmPers& prm, const std::function<char*(uint32_t)>& reserve,
                    const std::function<void()>& passe,
                    const std::function<uint64_t()>& disponible = {});

// ---- the element pass on the context's threads (Parallele.cpp) ----

// Elements per chunk of work, and the least run of elements worth the threads.
constexpr size_t kTrancheElements = 16;
constexpr size_t kRunMini = 2 * kTrancheElements;

// The object bytes the size pass plans for the admitted element and its family (the context's
// totals are cleared first: a scratch context).
uint32_t ObjetsDuPlan(ElemBase& e, PrmPers& prm);

// Whether the element's conversion may run on a worker thread: a block whose family holds blocks
// and openings only. Their conversion reads the database and writes nothing but the context's
// areas and the thread's own scratch; other kinds are converted on the calling thread, in turn.
bool SurFil(ElemBase& e);

// The elements from `debut` to `fin` (all of them workers' kinds) converted a chunk at a time on
// the context's threads. Each chunk's objects are converted where they stay, in a room of the
// run's objects area laid out ahead in the elements' order from their estimates; its masks and
// volumes in areas of its own, appended to the run's areas in the elements' order as soon as the
// chunks before it are. The areas, and the records brought home from the threads' pools, are the
// same whatever the number of threads. A chunk whose room would not hold an element's estimates
// stops before that element (so that no record is refused): from it on (`suite`), the elements
// are left to the calling thread, like those past the room of the objects area. False when a stop
// was asked for (the chunks not begun are left out).
bool Parallele(const std::vector<ElemBase*>& elements, size_t debut, size_t fin,
               const ActionBDD& action, PrmPers& prm, const std::function<void(double)>& suivi,
               size_t& suite);

// From this admitted element on, the objects' estimates that lay out the chunks' rooms are halved,
// as for elements that build more than their estimates (SIZE_MAX, the default: none). Only the
// tests of the pass set it.
extern std::atomic<size_t> gEstimesCourts;
// The elements of the workers' kinds the last element pass left to the calling thread (those after
// a chunk that stopped short or past the last room).
extern std::atomic<size_t> gLaissesAppelant;

// The bytes the pass keeps from run to run in its chunks' areas and its threads' scratch records,
// and everything it keeps freed.
uint64_t GardePieces();
uint64_t GardeBrouillons();
void LibereGardeFils();

}  // namespace parcours
