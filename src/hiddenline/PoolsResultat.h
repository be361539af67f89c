// The overflow pools of a kept result. A run leaves the lists that outgrew their records in the
// calling thread's pools, which the next run empties, whichever document it is for. A result kept
// for drawing, printing and export takes those lists into pools of its own before a run of
// another document empties them, so that it reads the same whatever runs come after it; while it
// is read (or cut again), its pools are the calling thread's.
#pragma once

#include <cstdint>
#include <memory>

class CoupSegM;
class PersGroupe;
class TabFacM;

class PoolsResultat {
 public:
  PoolsResultat() = default;
  ~PoolsResultat();
  PoolsResultat(const PoolsResultat&) = delete;
  PoolsResultat& operator=(const PoolsResultat&) = delete;

  // Every record of the group's family whose list lies in the calling thread's pools has it
  // copied into pools of this object's own, sized for those lists (a list that fits its record's
  // own room comes back into it). False when that room was refused: the records are then left as
  // they were, in the calling thread's pools. Taken once; a second call changes nothing.
  bool Prends(PersGroupe& objets);
  // The bytes the pools hold (their tables grown since included).
  uint64_t GetOctets() const;

  // For its life, the calling thread's pools are those of `pools` (nothing changes without them):
  // a kept result is read, and cut, through it.
  class Lecture {
   public:
    explicit Lecture(PoolsResultat* pools);
    ~Lecture();
    Lecture(const Lecture&) = delete;
    Lecture& operator=(const Lecture&) = delete;

   private:
    bool fActive = false;
    CoupSegM* fSeg = nullptr;
    TabFacM* fFac = nullptr;
  };

 private:
  std::unique_ptr<uint64_t[]> fBlocSeg, fBlocFac;
  uint64_t fOctets = 0;
  CoupSegM* fSeg = nullptr;
  TabFacM* fFac = nullptr;
};
