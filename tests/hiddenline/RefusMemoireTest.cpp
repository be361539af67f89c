// An allocation refused to a worker of the mask build or of the visibility pass: the run ends
// without pieces and says so, the program goes on, and the next run gives every piece. A program
// of its own, since it takes over the allocation operators to refuse one allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "support/ScenePers.h"
#include "support/GrilleMoteur.h"

namespace {
// Allocations left to the threads other than the test's before the next one is refused; counted
// but never refused below 0.
std::atomic<long> gAvantRefus{-1};
std::atomic<long> gAllocationsFils{0};
std::thread::id gTest;

void* Alloue(std::size_t n) {
  if (std::this_thread::get_id() != gTest) {
    gAllocationsFils.fetch_add(1, std::memory_order_relaxed);
    if (gAvantRefus.load(std::memory_order_relaxed) >= 0 && gAvantRefus.fetch_sub(1) == 0)
      return nullptr;
  }
  return std::malloc(n > 0 ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = Alloue(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Alloue(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Alloue(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// The first allocation of the workers falls in the mask build, one of the last in the visibility
// pass (how many a run makes varies a little with the chunks each thread takes: the latest one
// that a run reaches is refused).
TEST(RefusMemoireTest, RefusedAllocationInAWorkerEndsTheRunWithoutPieces) {
  gTest = std::this_thread::get_id();
  ScenePers s = grille::Grille(4);
  s.SetFils(4);
  const ScenePers::Pieces toutes = s.Calcule(grille::Oeil(4));
  // The first run also makes what lasts from run to run.
  gAllocationsFils = 0;
  ASSERT_EQ(s.Calcule(grille::Oeil(4)), toutes);
  const long parRun = gAllocationsFils;
  ASSERT_FALSE(toutes.empty());
  ASSERT_GT(parRun, 1);
  for (long premier : {0L, parRun - 1}) {
    SCOPED_TRACE(premier);
    bool refuse = false;
    for (long rang = premier; !refuse && rang >= 0 && rang > premier - parRun / 2; --rang) {
      gAvantRefus = rang;
      ScenePers::Bilan b;
      const ScenePers::Pieces pieces = s.Calcule(grille::Oeil(4), &b);
      refuse = gAvantRefus < 0;
      gAvantRefus = -1;
      if (!refuse) continue;  // this run made fewer allocations
      EXPECT_TRUE(pieces.empty());
      EXPECT_TRUE(b.sansMemoire);
      EXPECT_EQ(s.Calcule(grille::Oeil(4), &b), toutes);
      EXPECT_FALSE(b.sansMemoire);
    }
    EXPECT_TRUE(refuse) << "no run reached the allocation to refuse";
  }
}

}  // namespace
