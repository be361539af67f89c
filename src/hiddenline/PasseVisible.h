// PasseVisible, the visibility pass on several threads: the work cut into chunks that the threads
// take in turn, each thread with its own segment and face pools, query scratch and counts, the
// calling thread asking for the stop request while the others work. The plain scene of the
// engine's tests and a document's run both cut their objects through it.
//
// A record whose pieces outgrew its room keeps them in a pool element of the thread that cut it.
// The pass keeps every thread's pools until the caller has brought those records home, chunk by
// chunk in the order of the work, into the calling thread's own pools: the pieces, and where they
// are kept, are then the same whatever the number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/PVec3.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/IndexMasque.h"

class EqListe;
class PersGroupe;
class PersObj;

// Runs travail(f) for f = 0 .. fils - 1, each on a thread of its own (on the calling thread when
// fils is 1). While they work, the calling thread asks for a stop request every 10 ms at most,
// well within the tenth of a second a stop may take, passes it on to them, and calls attente
// (when given) as often. With appelant, for work that runs on the calling thread as on any other,
// the calling thread first runs travail(0) itself, asking for the stop request as it goes, as a
// lone calculation does. The shares whose threads cannot be had run on the calling thread, and so
// does every share of a call made within another's share (or its calling thread's wait): a pass
// inside a pass runs on the thread that asks. An allocation refused to one of them stops them all:
// false then. Any other failure of a share (or of attente) stops them too, and is thrown again on
// the calling thread once they are all done.
bool EnParallele(int32_t fils, const std::function<void(int32_t)>& travail,
                 const std::function<void()>& attente = {}, bool appelant = false);
// Threads for n chunks of work: fils (0: one per core the process may run on), at least 1, at most
// n; 1 within a pass.
int32_t NbFils(int32_t fils, size_t n);
// The cores the process may run on (fewer than the machine's when it is bound to some).
int32_t NbCoeurs();
// What one thread of a pass writes as it goes (a list it fills, say), on cache lines of its own:
// the threads' states side by side would take their line from one another at every write.
template <class T>
struct alignas(64) ParFil {
  T v;
};

class PasseVisible {
 public:
  // What one thread holds while it works, on cache lines of its own: its query scratch is written
  // at every question, and a line shared with another thread's would go to and fro between them.
  struct alignas(64) Fil {
    int32_t numero = 0;
    IndexMasque::Requete requete;
    uint64_t rapides = 0;  // quick tests
    uint64_t coupes = 0;   // exact cuts
    double cpu = 0.0;      // processor seconds
  };
  // The work of one chunk: its number and the range of units it covers.
  using Travail = std::function<void(size_t tranche, size_t debut, size_t fin, Fil& fil)>;

  PasseVisible();
  ~PasseVisible();
  PasseVisible(const PasseVisible&) = delete;
  PasseVisible& operator=(const PasseVisible&) = delete;

  // Threads: 0 (the default) one per core. Progress: called on the calling thread while the
  // others work (and once at the end), with the share of the chunks done.
  void SetFils(int32_t n) { fFils = n; }
  void SetSuivi(std::function<void(double)> suivi) { fSuivi = std::move(suivi); }
  // The calling thread takes chunks itself, for work that runs on it as on any other thread; the
  // progress is then only followed once it has no chunk left.
  void SetAppelant(bool oui) { fAppelant = oui; }
  // What the calling thread does with the chunks done, in their order: called with a range of
  // chunks [debut, fin) each done, as is every chunk before it, while the other threads work, and
  // once they are done with the chunks done that are left (all of them, save after a stop). It may
  // bring the chunks' records home (Rapatrie) while the threads go on with later chunks.
  void SetApres(std::function<void(size_t debut, size_t fin)> apres) { fApres = std::move(apres); }
  // Work of the calling thread's own that needs none of the chunks: done once, as soon as the
  // other threads are started (once they are done when there is only one).
  void SetPendant(std::function<void()> pendant) { fPendant = std::move(pendant); }

  // n units in chunks of `tranche` units; false when a stop was asked for (chunks not begun are
  // left undone). An allocation refused to a worker is thrown again (std::bad_alloc) on the
  // calling thread once every thread is done, as is any other failure of a worker.
  bool Execute(size_t n, size_t tranche, const Travail& travail);

  // Once the chunk is done (from fApres, or after Execute): a record of an object the chunk's
  // thread cut, kept in that thread's pools, moved into the calling thread's own pools. Objects
  // without such a record are left alone.
  void Rapatrie(size_t tranche, PersObj& objet);
  // Every thread's pools given back.
  void Libere();

  int32_t GetFils() const { return static_cast<int32_t>(fFilsUtilises.size()); }
  uint64_t GetRapides() const;
  uint64_t GetCoupes() const;
  double GetCpu() const;

  // A thread's segment and face pools.
  struct Pools;

 private:
  int32_t fFils = 0;
  std::function<void(double)> fSuivi;
  bool fAppelant = false;
  std::function<void(size_t, size_t)> fApres;
  std::function<void()> fPendant;
  std::vector<std::unique_ptr<Pools>> fPools;  // one per thread
  std::vector<Fil> fFilsUtilises;
  std::vector<int32_t> fQui;  // the thread of each chunk
};

// Whether the object's record lies in a pool element (a thread's, until it is brought home).
bool EnPool(PersObj& o);
// The objects of x's family whose records lie in a pool, in order, added to v.
void NoteEnPool(PersObj& x, std::vector<PersObj*>& v);

// The visibility of a document's result: every object of the group cut by the list, on `fils`
// threads (0: one per core). With an observer (a point or a direction) and a box for each member
// of the list
// (boites[i] the box of what member i stands for; a box not ready for a member met by every
// object), each object meets only the members the culling index finds for it; else every member.
// The pieces are the same as the whole list's pass gives, whatever the number of threads. Then
// every object's pieces no longer than a length unit are dropped (each object's on the thread
// that cut it). False when a stop was asked for: the pass ends as soon as its threads have left
// their chunks, the objects not cut yet left as they are.
bool VisibiliteGroupe(EqListe& liste, const std::vector<Envelope>* boites, const PVec3& obs,
                      PersGroupe& objets, int32_t fils,
                      const std::function<void(double)>& suivi = {});
