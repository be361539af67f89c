// The worker threads of the engine's parallel runs: kept from run to run, the calling thread taking
// a share when asked to, a run started within a run served by the thread that asks, a share that
// fails (refused memory or otherwise) ending its run without holding the threads back from the
// next, and a run whose threads cannot be had made on the calling thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "hiddenline/Equipe.h"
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

// A run asked for within a share (a section's sub-context converted on a worker) runs every share
// on the thread that asks, the calling thread's share included.
TEST(EquipeTest, ARunStartedWithinARunRunsOnTheThreadThatAsks) {
  for (bool appelant : {false, true}) {
    SCOPED_TRACE(appelant);
    std::atomic<int> faites{0}, ailleurs{0};
    EXPECT_TRUE(EnParallele(
        3,
        [&](int32_t) {
          const std::thread::id moi = std::this_thread::get_id();
          EXPECT_EQ(NbFils(0, 100), 1);
          EXPECT_TRUE(EnParallele(3, [&](int32_t) {
            if (std::this_thread::get_id() != moi) ++ailleurs;
            ++faites;
          }));
          ++faites;
        },
        {}, appelant));
    EXPECT_EQ(faites, 12);
    EXPECT_EQ(ailleurs, 0);
  }
}

// A share that fails otherwise than by a refused allocation: every share ends, the failure is
// thrown on the calling thread, and the next run is served. On the kept threads, on threads of the
// run's own (the team held by another run) and with the calling thread taking a share; the
// failure met on a worker or on the calling thread, or in the calling thread's work between
// waits.
TEST(EquipeTest, AFailureOfAShareIsThrownOnTheCallingThread) {
  struct Cas {
    const char* nom;
    bool equipeTenue, appelant;
    int32_t part;  // the share that fails; -1: the calling thread's work between waits
  };
  const Cas cas[] = {{"kept threads", false, false, 2},
                     {"own threads", true, false, 2},
                     {"calling thread's share", false, true, 0},
                     {"a worker beside the calling thread", true, true, 1},
                     {"the work between waits", false, false, -1},
                     {"the work between waits, own threads", true, false, -1}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::unique_ptr<PriseEquipe> autre;
    if (c.equipeTenue) {
      autre = std::make_unique<PriseEquipe>();
      ASSERT_TRUE(autre->Tenue());
    }
    std::atomic<int> faites{0};
    EXPECT_THROW(EnParallele(
                     4,
                     [&](int32_t f) {
                       // Long enough for the calling thread to wait at least once.
                       std::this_thread::sleep_for(std::chrono::milliseconds(15));
                       if (f == c.part) throw std::runtime_error("share");
                       ++faites;
                     },
                     [&] {
                       if (c.part < 0) throw std::logic_error("between waits");
                     },
                     c.appelant),
                 std::exception);
    EXPECT_EQ(faites, c.part < 0 ? 4 : 3);
    autre.reset();
    std::atomic<int> ensuite{0};
    EXPECT_TRUE(EnParallele(4, [&](int32_t) { ++ensuite; }));
    EXPECT_EQ(ensuite, 4);
  }
  // A pass's chunk that fails: the pass throws it once its threads are done.
  PasseVisible passe;
  passe.SetFils(4);
  EXPECT_THROW(passe.Execute(64, 1,
                             [](size_t k, size_t, size_t, PasseVisible::Fil&) {
                               if (k == 40) throw std::runtime_error("chunk");
                             }),
               std::runtime_error);
}

// Threads the system will not give: the run's shares are run on the calling thread, on the kept
// threads' side (a run needing more than the team holds) and on a run's own.
TEST(EquipeTest, ARunWithoutItsThreadsRunsOnTheCallingThread) {
  struct Refus {
    Refus() { RefuseNouveauxFils(true); }
    ~Refus() { RefuseNouveauxFils(false); }
  };
  for (bool equipeTenue : {false, true}) {
    for (bool appelant : {false, true}) {
      SCOPED_TRACE(testing::Message() << (equipeTenue ? "team held" : "team free")
                                      << (appelant ? ", calling thread's share" : ""));
      std::unique_ptr<PriseEquipe> autre;
      if (equipeTenue) autre = std::make_unique<PriseEquipe>();
      const Refus refus;
      constexpr int32_t kParts = 200;  // more than the team has ever had
      std::vector<int> faites(kParts, 0);
      std::atomic<int> ici{0};
      const std::thread::id moi = std::this_thread::get_id();
      EXPECT_TRUE(EnParallele(
          kParts,
          [&](int32_t f) {
            ++faites[static_cast<size_t>(f)];
            if (std::this_thread::get_id() == moi) ++ici;
          },
          {}, appelant));
      EXPECT_EQ(std::count(faites.begin(), faites.end(), 1), kParts);
      EXPECT_EQ(ici, kParts);
    }
  }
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
