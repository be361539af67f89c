// The worker threads of the engine's parallel runs: kept from run to run, the calling thread taking
// a share when asked to, a run started from a worker served by threads of its
// own, a share refused memory ending its run without holding the threads back from the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <new>
#include <thread>
#include <vector>

#include "hiddenline/PasseVisible.h"

namespace {

thread_local int tParts = 0;

// The number of shares each thread has run so far; share 0 is the calling thread's own when asked.
std::vector<int> Parts(int32_t n, bool appelant = true) {
  std::vector<int> v(static_cast<size_t>(n), 0);
  const std::thread::id moi = std::this_thread::get_id();
  EXPECT_TRUE(EnParallele(
      n,
      [&](int32_t f) {
        EXPECT_EQ(std::this_thread::get_id() == moi, f == 0 && appelant) << f;
        v[static_cast<size_t>(f)] = ++tParts;
      },
      {}, appelant));
  return v;
}

TEST(EquipeTest, TheSameThreadsServeRunAfterRun) {
  const std::vector<int> avant = Parts(4);
  const std::vector<int> apres = Parts(4);
  for (size_t f = 0; f < 4; ++f) EXPECT_EQ(apres[f], avant[f] + 1) << f;
  // More threads than before: the kept ones and new ones.
  const std::vector<int> plus = Parts(6);
  for (size_t f = 0; f < 4; ++f) EXPECT_EQ(plus[f], apres[f] + 1) << f;
  // Unasked, the calling thread only waits: every share on a kept thread, share f on the thread
  // of share f + 1 before.
  const std::vector<int> seuls = Parts(4, false);
  for (size_t f = 0; f < 4; ++f) EXPECT_EQ(seuls[f], plus[f + 1] + 1) << f;
}

TEST(EquipeTest, ARunStartedFromAWorkerRunsEveryShare) {
  std::atomic<int> faites{0};
  EXPECT_TRUE(EnParallele(3, [&](int32_t f) {
    if (f == 1) {
      EXPECT_TRUE(EnParallele(3, [&](int32_t) { ++faites; }));
    }
    ++faites;
  }));
  EXPECT_EQ(faites, 6);
}

TEST(EquipeTest, AShareRefusedMemoryEndsItsRunAndTheNextRunIsServed) {
  EXPECT_FALSE(EnParallele(3, [](int32_t f) {
    if (f == 2) throw std::bad_alloc();
  }));
  std::atomic<int> faites{0};
  EXPECT_TRUE(EnParallele(3, [&](int32_t) { ++faites; }));
  EXPECT_EQ(faites, 3);
}

// A pass's chunks handed to the calling thread as they are done: each once, in the order of the
// work, never before its thread is done with it (nor with any chunk before it); the calling
// thread's own work done once, on it, on one thread and on several.
TEST(EquipeTest, APassHandsItsChunksDoneOverInOrder) {
  for (int32_t fils : {1, 4}) {
    SCOPED_TRACE(fils);
    constexpr size_t kUnites = 600, kTranche = 3, kTranches = (kUnites + kTranche - 1) / kTranche;
    std::vector<uint8_t> faites(kTranches, 0);
    std::vector<size_t> rendues;
    int pendant = 0;
    const std::thread::id moi = std::this_thread::get_id();
    PasseVisible passe;
    passe.SetFils(fils);
    passe.SetPendant([&] {
      EXPECT_EQ(std::this_thread::get_id(), moi);
      ++pendant;
    });
    passe.SetApres([&](size_t debut, size_t fin) {
      EXPECT_EQ(std::this_thread::get_id(), moi);
      EXPECT_EQ(debut, rendues.size());
      EXPECT_LT(debut, fin);
      for (size_t k = debut; k < fin; ++k) {
        EXPECT_EQ(faites[k], 1) << k;
        rendues.push_back(k);
      }
    });
    ASSERT_TRUE(passe.Execute(kUnites, kTranche,
                              [&](size_t k, size_t debut, size_t fin, PasseVisible::Fil&) {
                                EXPECT_EQ(fin - debut, std::min(kTranche, kUnites - debut));
                                // Of unequal lengths, long enough for the calling thread to
                                // look in between: chunks end out of their order.
                                if (fils > 1)
                                  std::this_thread::sleep_for(std::chrono::microseconds(
                                      400 * static_cast<int64_t>(k % 4)));
                                faites[k] = 1;
                              }));
    EXPECT_EQ(pendant, 1);
    ASSERT_EQ(rendues.size(), kTranches);
    for (size_t k = 0; k < kTranches; ++k) EXPECT_EQ(rendues[k], k);
  }
}

}  // namespace
