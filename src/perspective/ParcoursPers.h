// The database walk of a perspective or section calculation: the engine's start-up, the size
// pass, the element pass and one whole run (sizes, arena, elements, visibility) as a driver calls
// it. Everything works on a document's database and the run's context; nothing is drawn here.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "hiddenline/PoolsResultat.h"
#include "hiddenline/PrmPers.h"

class BaseDD;
class EqPers;
class PersGroupe;

// Engine start-up: the anomaly register cleared, the work buffer reserved and split, the
// geometry tolerances set (plane gaps 30 and 0.1, point tolerances 50 and 2.0) and the
// grey-shading defaults; 0, or the work buffer's error code.
int16_t InitPers();
// Releases the work buffer and what the runs kept for the next ones.
void FinPers();

// The size pass: resets the context's totals, adds every admitted element's needs (raised by a
// tenth) and adjusts them; the number of admitted elements.
int32_t GetTaillePers(BaseDD& base, PrmPers& prm);
// The second size pass, on the element estimates of the driver; the adjusted object total.
uint32_t GetTailleEltPers(BaseDD& base, PrmPers& prm);
// The element pass: every admitted top-level element converted into the context's groups
// (anomaly 692 without a result group; 693 and a plain perspective for a section context without
// a section plane).
void GetEltPers(BaseDD& base, PrmPers& prm);

// Objects only: every admitted element's family objects, no volume and no mask (anomaly 531
// without a result group); the grey shading when the observer stands in a solid.
void GetObj(BaseDD& base, PrmPers& prm);
// Objects and masks in one pass, each element's objects cut at once by its own masks: with the
// section's masks and objects when a section plane exists, else without (anomalies 532, 530;
// 533 when the context neither hides without a section nor has a section plane).
void GetObjMasque(BaseDD& base, PrmPers& prm);
void GetObjMasqueSansCoupe(BaseDD& base, PrmPers& prm);

// The arena of a run, owned by the driver until it has drawn or written the result, and kept for
// the next run: a run that asks for less (a closer view) works in the same block, so that the run
// after it, however large, does not take fresh pages again, and one that asks for more (a section
// after a perspective) has the block grown in place, its pages kept. The block is taken from
// the system unbacked, and a run costs the memory it writes, not the block's size: the whole block
// is backed in huge pages where the system gives them (platform::mapBlock), the objects area as
// the threads first write it; the mask and volume areas, where the element pass copies its chunks
// whole, are backed ahead of each copy, 8 MB at a time (platform::prepareForWriting). Fresh memory
// is what makes a first run dearer than the runs after it, and on a system where every small page
// mapped for the first time is dear, even one the process gave back a moment before, huge pages
// are the cheaper way: a fresh one costs what clearing it costs, one given back and taken again
// almost nothing. The holes the chunks leave between their rooms are backed with the pages around
// them (a few per cent more resident memory).
struct ArenePers {
  // Gives the block back to the system.
  struct Rend {
    void operator()(uint64_t* p) const;
  };
  std::unique_ptr<uint64_t[], Rend> fZone;
  uint32_t fTaille = 0;     // the bytes of the current run
  uint32_t fCapacite = 0;   // the bytes of the block
  // The lists of the result it holds that outgrew their records, once a run of another document
  // has made it take them out of the shared pools (none before, and none for an idle block).
  std::unique_ptr<PoolsResultat> fPools;
  // The block held when it has `octets`, else the block grown to that size, the pages earlier runs
  // wrote kept at their offsets (a section after a perspective, which asks for a little more,
  // works in the perspective's pages, and the perspective after it finds them all again). False
  // when the room cannot be had (the arena then holds none).
  bool Reserve(uint32_t octets);
  char* GetPlace() const { return reinterpret_cast<char*>(fZone.get()); }
  // The block and the result's pools given back.
  void Libere();

  // A block of `octets` taken ahead of a first run, its first `ecrits` bytes backed on workers
  // meanwhile (what the run is expected to write: its arena is laid out from the block's start):
  // the run that takes it (Reserve) stops them, and finds the pages they reached the process's
  // already. `aussi`, when given, is done on one of the workers first, told when to stop. False
  // when the block cannot be had.
  bool Prepare(uint32_t octets, uint32_t ecrits,
               std::function<void(const std::atomic<bool>& arret)> aussi = {});
  // Whether the workers are still backing pages.
  bool EnPreparation() const;

  // The workers backing the block's pages; stopped and joined before the block goes back.
  struct Preparation;
  struct Arrete {
    void operator()(Preparation* p) const;
  };
  std::unique_ptr<Preparation, Arrete> fPreparation;
};

// Results of CalculPers.
enum : int16_t {
  kPersFait = 0,
  kPersArret = 1,       // stopped by the user
  kPersSansMemoire = 2, // the arena could not be had
  kPersTropPetit = 3,   // the result is partial: records did not fit even in twice the room, or
                        // visibility lists were shortened for lack of pool room (the document's
                        // run says so with alert 148, Pb = 3)
};

// What document runs keep for the runs after them, each with its ceiling in bytes (a record given
// back past it is freed): the chunks' own mask and volume areas of the element pass (up to eight
// per thread in use at once), the threads' scratch records, and the masks' boxes lists. The
// threads' overflow pools, the huge-page rooms and a document's arena are kept by their owners.
constexpr uint64_t kGardePieces = 64ull << 20;
constexpr uint64_t kGardeBrouillons = 16ull << 20;
constexpr uint64_t kGardeBoites = 64ull << 20;
struct GardePers {
  uint64_t pieces = 0, brouillons = 0, boites = 0;
};
GardePers GetGardePers();
// The chunks' areas a first run's element pass takes, made ahead of it: `GardeDuRun` (on the
// thread that owns the base, once the context's size pass is done) says how many and how large
// for the elements the pass gives its threads; `PreparerGarde` (on any thread) makes them, backs
// their pages and keeps them as a run keeps its own.
struct GardeAPreparer {
  uint32_t pieces = 0, fils = 0;      // the chunks' areas, the threads' scratch records
  uint32_t masques = 0, volumes = 0;  // each area's bytes
};
GardeAPreparer GardeDuRun(BaseDD& base, const PrmPers& prm, int32_t admis);
void PreparerGarde(const GardeAPreparer& g, const std::atomic<bool>& arret);
// Everything kept freed.
void LibereGardePers();

// The group's objects cut by a clip list, one top-level object after another with the stop request
// asked between them: the whole group's box is not asked for first (it walks every record without
// a look at the stop request), each object's own box says whether it needs cutting. The pieces are
// those of the group's own cut. False when a stop was asked for (the objects after it left uncut).
bool CouperParClip(PersGroupe& objets, EqPers& clip);

// One run made by the driver of the program's runs (CalculPersDocument), in an arena the caller
// keeps from run to run, with no progress to follow. nombre receives the admitted element count.
int16_t CalculPers(BaseDD& base, PrmPers& prm, ArenePers& arene, int32_t* nombre, bool visible);

// The driver of every run, the program's Perspective command's as its tools': the size pass (the
// admitted element count in `nombre`), the arena asked of `arene` (nullptr: refused) and laid out,
// the element pass with the boxes of the masks kept for the culling index (when records were
// refused for lack of room, the arena asked again for every area doubled and the pass made once
// more), the conic clip and (when `visible`) the visibility pass on the context's threads through
// the culling index. `etape` hears of step 2 (elements converted) and 3 (visibility done) as they
// begin (share 0) and, during the element pass and the visibility pass, of the share of each done
// (steps 1 and 2, share in (0, 1]). A stop request is asked between the steps. kPersFait,
// kPersArret, kPersSansMemoire or kPersTropPetit (records still refused in the doubled room, or
// lists shortened for lack of pool room: the picture is partial). A run that is no other run's
// part first empties the calling thread's overflow pools (the records of earlier runs held there
// are dropped); one made within a run shares them. A failure of one of the pass's threads is
// thrown on the calling thread (a refused allocation as std::bad_alloc).
//
// `disponible`, when given, is asked once the size pass is done for the bytes an arena can have at
// most (the memory the system can still give). An arena the size pass asks for beyond it is not
// refused at once: a run writes far less than its estimates, and only what it writes takes memory.
// Its object and mask areas are laid out in what can be had instead, each its share, and the run
// made there; when its records do not fit, the retry asks for twice that room, which the driver
// refuses when it cannot be had (kPersSansMemoire): the run is refused on what it writes.
int16_t CalculPersDocument(BaseDD& base, PrmPers& prm,
                           const std::function<char*(uint32_t octets)>& arene,
                           const std::function<void(int32_t etape, double part)>& etape,
                           int32_t* nombre, bool visible,
                           const std::function<uint64_t()>& disponible = {});
