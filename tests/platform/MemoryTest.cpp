// Relocatable and fixed blocks: locking, resizing, moving mode, allocation limit; huge-page rooms.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/Memory.h"
#include "platform/PrepareMemory.h"

using namespace platform;

TEST(Memory, NewHandleIsClearedAndSized) {
  Handle h = newHandleClear(64);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(getHandleSize(h), 64);
  for (int i = 0; i < 64; ++i) EXPECT_EQ((*h)[i], 0);
  disposeHandle(h);
  EXPECT_EQ(memoryError(), kMemOk);
}

TEST(Memory, UnlockedBlockMovesOnResizeInMovingModeAndKeepsContents) {
  const bool saved = moveOnResize();
  setMoveOnResize(true);
  Handle h = newHandleClear(16);
  std::memcpy(*h, "0123456789ABCDEF", 16);
  char* before = *h;
  ASSERT_TRUE(setHandleSize(h, 32));
  EXPECT_NE(*h, before);
  EXPECT_EQ(std::memcmp(*h, "0123456789ABCDEF", 16), 0);
  EXPECT_EQ(getHandleSize(h), 32);
  disposeHandle(h);
  setMoveOnResize(saved);
}

TEST(Memory, LockedBlockNeverMovesAndCannotGrow) {
  Handle h = newHandleClear(16);
  lockHandle(h);
  EXPECT_TRUE(isHandleLocked(h));
  char* before = *h;
  EXPECT_FALSE(setHandleSize(h, 64));
  EXPECT_EQ(memoryError(), kMemLocked);
  EXPECT_EQ(getHandleSize(h), 16);
  EXPECT_EQ(*h, before);
  EXPECT_TRUE(setHandleSize(h, 8));  // shrinking in place is allowed
  EXPECT_EQ(*h, before);
  unlockHandle(h);
  EXPECT_FALSE(isHandleLocked(h));
  disposeHandle(h);
}

TEST(Memory, AllocationLimitMakesAllocationsFail) {
  ScopedAllocationLimit limit(300);
  Handle h = newHandleClear(200);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(largestFreeBlock(), 100);
  EXPECT_EQ(newHandleClear(200), nullptr);
  EXPECT_EQ(memoryError(), kMemFull);
  EXPECT_FALSE(setHandleSize(h, 400));
  EXPECT_EQ(getHandleSize(h), 200);
  EXPECT_EQ(newPtrClear(101), nullptr);
  void* p = newPtrClear(100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(getPtrSize(p), 100);
  disposePtr(p);
  disposeHandle(h);
}

TEST(Memory, FixedBlocksAreClearedAndSized) {
  auto* p = static_cast<unsigned char*>(newPtrClear(33));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(getPtrSize(p), 33);
  for (int i = 0; i < 33; ++i) EXPECT_EQ(p[i], 0);
  disposePtr(p);
  EXPECT_EQ(getPtrSize(nullptr), 0);
}

TEST(Memory, InvalidHandlesAreReportedNotFollowed) {
  EXPECT_EQ(getHandleSize(nullptr), 0);
  EXPECT_EQ(memoryError(), kMemNilHandle);
  EXPECT_FALSE(setHandleSize(nullptr, 4));
  EXPECT_EQ(newHandleClear(-1), nullptr);
}

// A cleared growth gives zero new bytes and keeps the old ones, whether the block grows a little
// (cleared in place) or more than doubles (fresh zeroed memory), moving mode on or off; a growth
// nobody asked to clear carries a pattern in moving mode, so that a reader of it shows.
TEST(Memory, ClearedGrowthIsZeroAndUnclearedGrowthIsMarkedInMovingMode) {
  const bool saved = moveOnResize();
  for (const bool moving : {false, true}) {
    setMoveOnResize(moving);
    for (const int32_t taille : {150, 100000}) {
      SCOPED_TRACE(testing::Message() << "moving " << moving << " size " << taille);
      Handle h = newHandleClear(100);
      std::memset(*h, 0x11, 100);
      ASSERT_TRUE(setHandleSizeClear(h, taille));
      EXPECT_EQ(getHandleSize(h), taille);
      for (int32_t i = 0; i < taille; ++i) ASSERT_EQ((*h)[i], i < 100 ? 0x11 : 0) << i;
      ASSERT_TRUE(setHandleSize(h, taille + 64));
      if (moving) {
        for (int32_t i = taille; i < taille + 64; ++i)
          ASSERT_EQ(static_cast<uint8_t>((*h)[i]), 0xA5) << i;
      }
      disposeHandle(h);
    }
  }
  setMoveOnResize(saved);
}

// A large block grown a little at a time, as a record list grows record after record, keeps room
// to grow: it moves a few times rather than at every step, and each growth is still cleared and
// keeps what the block held, also after a shrink (whose bytes past the end come back cleared).
TEST(Memory, ALargeBlockGrownInSmallStepsMovesAFewTimesAndStaysCleared) {
  const bool saved = moveOnResize();
  setMoveOnResize(false);
  constexpr int32_t kDebut = 1 << 20, kPas = 10000, kPasNombre = 300;
  Handle h = newHandleClear(kDebut);
  ASSERT_NE(h, nullptr);
  std::memset(*h, 0x11, kDebut);
  int deplacements = 0;
  int32_t taille = kDebut;
  for (int k = 0; k < kPasNombre; ++k) {
    char* avant = *h;
    ASSERT_TRUE(setHandleSizeClear(h, taille + kPas));
    deplacements += *h != avant;
    for (int32_t i = taille; i < taille + kPas; ++i) ASSERT_EQ((*h)[i], 0) << i;
    std::memset(*h + taille, 0x22, kPas);
    taille += kPas;
  }
  EXPECT_EQ(getHandleSize(h), taille);
  EXPECT_LE(deplacements, 6);
  for (int32_t i = 0; i < taille; ++i) ASSERT_EQ((*h)[i], i < kDebut ? 0x11 : 0x22) << i;
  ASSERT_TRUE(setHandleSizeClear(h, kDebut));
  ASSERT_TRUE(setHandleSizeClear(h, kDebut + kPas));
  for (int32_t i = kDebut; i < kDebut + kPas; ++i) ASSERT_EQ((*h)[i], 0) << i;
  // A locked block does not grow into its room either.
  lockHandle(h);
  EXPECT_FALSE(setHandleSize(h, kDebut + 2 * kPas));
  EXPECT_EQ(memoryError(), kMemLocked);
  unlockHandle(h);
  disposeHandle(h);
  setMoveOnResize(saved);
}

// Huge-page rooms given back are kept for the next ask: a kept room serves an ask of its length or
// down to half of it, goes back whole from that smaller ask and then serves its whole length
// again; a much smaller ask maps a room of its own; past their bound rooms go back to the system.
TEST(Memory, HugePageRoomsAreKeptForTheNextAsk) {
  releaseHugePages();
  const size_t quatre = 4 * kHugePage;
  char* const a = static_cast<char*>(takeHugePages(quatre));
  std::memset(a, 1, quatre);
  giveBackHugePages(a, quatre);
  EXPECT_EQ(keptHugePages(), quatre);

  const size_t moins = 3 * kHugePage - 100;
  char* const b = static_cast<char*>(takeHugePages(moins));
  EXPECT_EQ(b, a);
  EXPECT_EQ(keptHugePages(), 0u);
  std::memset(b, 2, moins);
  giveBackHugePages(b, moins);
  EXPECT_EQ(keptHugePages(), quatre);

  char* const c = static_cast<char*>(takeHugePages(kHugePage));
  EXPECT_NE(c, a);
  char* const d = static_cast<char*>(takeHugePages(quatre));
  EXPECT_EQ(d, a);
  std::memset(d, 3, quatre);
  giveBackHugePages(c, kHugePage);
  giveBackHugePages(d, quatre);
  EXPECT_EQ(keptHugePages(), quatre + kHugePage);

  std::vector<void*> rooms;
  for (size_t pris = 0; pris <= kKeptHugePages; pris += quatre)
    rooms.push_back(takeHugePages(quatre));
  for (void* r : rooms) giveBackHugePages(r, quatre);
  EXPECT_LE(keptHugePages(), kKeptHugePages);
  releaseHugePages();
  EXPECT_EQ(keptHugePages(), 0u);
}
