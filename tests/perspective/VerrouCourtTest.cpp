// The short lock of the element pass's threads: it excludes, and a thread that waits for it while
// its holder is held up sleeps rather than keeping a processor busy.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "perspective/Reserve.h"

namespace {

using parcours::VerrouCourt;

double SecondesFil() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

TEST(VerrouCourtTest, ThreadsTakeItInTurn) {
  VerrouCourt verrou;
  int64_t compte = 0;  // guarded by verrou alone
  constexpr int32_t kFils = 6, kTours = 20000;
  std::vector<std::thread> fils;
  for (int32_t f = 0; f < kFils; ++f)
    fils.emplace_back([&] {
      for (int32_t i = 0; i < kTours; ++i) {
        std::lock_guard<VerrouCourt> v(verrou);
        ++compte;
      }
    });
  for (std::thread& t : fils) t.join();
  EXPECT_EQ(compte, int64_t{kFils} * kTours);
}

// The holder keeps the lock a fifth of a second (as one the system has put aside would): the
// waiting thread spends next to none of it on its processor, then has the lock.
TEST(VerrouCourtTest, AThreadWaitingForAHeldUpHolderSleeps) {
  VerrouCourt verrou;
  std::atomic<bool> tenu{false}, eu{false};
  constexpr auto kTenue = std::chrono::milliseconds(200);
  std::thread porteur([&] {
    std::lock_guard<VerrouCourt> v(verrou);
    tenu = true;
    std::this_thread::sleep_for(kTenue);
  });
  while (!tenu) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  double processeur = 0.0;
  std::thread attente([&] {
    const double avant = SecondesFil();
    verrou.lock();
    processeur = SecondesFil() - avant;
    eu = true;
    verrou.unlock();
  });
  porteur.join();
  attente.join();
  EXPECT_TRUE(eu);
  EXPECT_LT(processeur, 0.1 * std::chrono::duration<double>(kTenue).count());
}

}  // namespace
