// The engine's worker threads, kept from one calculation to the next. Threads started afresh for
// every calculation cost it their start, the stacks the system maps and clears again, and each
// thread's scratch built anew; kept threads find all of it ready.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

// A new thread running f; throws std::system_error when the system gives none (or while new
// threads are refused, below).
std::thread NouveauFil(std::function<void()> f);
// Every new thread refused from now on (true), as by a system that has none left to give, or no
// longer (false). For the tests of the runs that must go on without their threads.
void RefuseNouveauxFils(bool oui);

// Holds the team for one calculation. One calculation holds it at a time: a second one (another
// thread's calculation) finds it taken and starts threads of its own. A pass asked for within a
// pass runs on the thread that asks, and never comes here.
class PriseEquipe {
 public:
  PriseEquipe();
  // Waits for the threads started, then frees the team.
  ~PriseEquipe();
  PriseEquipe(const PriseEquipe&) = delete;
  PriseEquipe& operator=(const PriseEquipe&) = delete;

  bool Tenue() const { return fTenue; }
  // Runs tache(f) for f = 0 .. n - 1, each on a kept thread of its own (the threads missing
  // started now), and returns at once; false, and nothing run, when the team is not held or a
  // thread could not be started. tache must not throw and must outlive the wait.
  bool Lance(int32_t n, const std::function<void(int32_t)>& tache);
  // Waits for the threads at most `pas`; true when they are all done.
  bool Attend(std::chrono::milliseconds pas);
  // The same, awake: the calling thread keeps its processor, and goes on as soon as they are done
  // rather than when the system wakes it.
  bool AttendEveille(std::chrono::microseconds pas);

 private:
  bool fTenue = false;
  bool fLancee = false;
};
