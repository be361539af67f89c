// Tests of the private handle heap: its header and block layout, allocation, locking, growth that
// moves unlocked blocks, compaction, purging, moving high and disposal, the error codes of bad
// requests, and a walk after every step that finds the blocks back to back up to an intact end
// block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/BZone.h"
#include "foundation/FourCC.h"

namespace {

template <typename T>
T Read(const BZone* z, uint32_t offset) {
  T v;
  std::memcpy(&v, reinterpret_cast<const char*>(z) + offset, sizeof v);
  return v;
}

const BZoneBlk* Block(const BZone* z, uint32_t offset) {
  return reinterpret_cast<const BZoneBlk*>(reinterpret_cast<const char*>(z) + offset);
}

uint32_t OffsetOf(const BZone* z, const void* p) {
  return static_cast<uint32_t>(static_cast<const char*>(p) - reinterpret_cast<const char*>(z));
}

// Blocks lie back to back from offset 72 to the end block, which is intact; every relocatable
// block's master pointer addresses it; the free blocks add up to the free bytes.
::testing::AssertionResult Intact(BZone* z) {
  const uint32_t end = z->GetEndOffset();
  if (end != (static_cast<uint32_t>(z->GetObjSize()) & ~3u) - 16)
    return ::testing::AssertionFailure() << "end block at " << end;
  const uint32_t words[4] = {0, 16, 0, FourCC("ZEND")};
  for (uint32_t i = 0; i < 4; ++i)
    if (Read<uint32_t>(z, end + 4 * i) != words[i])
      return ::testing::AssertionFailure() << "end block word " << i << " damaged";
  int64_t free = 0;
  uint32_t off = 72;
  while (off < end) {
    const BZoneBlk* b = Block(z, off);
    if (b->fLongueur < 16 || b->fLongueur % 4 != 0 || b->fReste > b->fLongueur - 12)
      return ::testing::AssertionFailure() << "bad block at " << off;
    if (b->fType == BZoneBlk::kLibre) free += b->fLongueur;
    if (b->fType == BZoneBlk::kRelogeable && Read<uint32_t>(z, b->fLien + 20) != off + 12)
      return ::testing::AssertionFailure() << "master pointer of block " << off << " is stale";
    if (b->fType == BZoneBlk::kFixe && b->fLien != 20)
      return ::testing::AssertionFailure() << "fixed block " << off << " has link " << b->fLien;
    off += b->fLongueur;
  }
  if (off != end) return ::testing::AssertionFailure() << "walk ends at " << off;
  if (free != z->FreeMem()) return ::testing::AssertionFailure() << "free bytes " << free;
  return ::testing::AssertionSuccess();
}

// Everything from the first block to the end of the zone.
std::vector<char> Heap(const BZone* z) {
  const char* base = reinterpret_cast<const char*>(z);
  return std::vector<char>(base + 72, base + z->GetEndOffset() + 16);
}

struct ZoneDeleter {
  void operator()(BZone* z) const { delete z; }
};
using ZonePtr = std::unique_ptr<BZone, ZoneDeleter>;

ZonePtr MakeZone(int32_t size, int16_t masters) {
  ZonePtr z(new (size) BZone);
  EXPECT_NE(z, nullptr);
  EXPECT_EQ(z->InitZone(masters), 0);
  return z;
}

void Fill(BZone* z, BHandle h, char c) {
  std::memset(z->Resolve(h), c, static_cast<size_t>(z->GetHandleSize(h)));
}

bool Holds(BZone* z, BHandle h, int32_t n, char c) {
  const char* p = z->Resolve(h);
  if (p == nullptr || z->GetHandleSize(h) < n) return false;
  for (int32_t i = 0; i < n; ++i)
    if (p[i] != c) return false;
  return true;
}

}  // namespace

TEST(BZone, HeaderAndFirstBlocksAfterInit) {
  ZonePtr small(new (150) BZone);
  EXPECT_EQ(small->InitZone(8), -1);  // needs 8 * 4 + 120 bytes
  EXPECT_EQ(small->NewHandle(4), nullptr);
  EXPECT_EQ(small->MemError(), kZonePleine);

  ZonePtr z = MakeZone(1024, 4);
  EXPECT_EQ(Read<int32_t>(z.get(), 8), 1024 - 88);     // heap size
  EXPECT_EQ(Read<uint32_t>(z.get(), 24), 1024u - 16);  // end block
  EXPECT_EQ(Read<uint32_t>(z.get(), 28), 72u);         // first block
  EXPECT_EQ(Read<int16_t>(z.get(), 44), 4);            // masters made at a time
  EXPECT_EQ(Read<uint8_t>(z.get(), 46), 1);
  // The first block holds the four master pointers, chained into the free list.
  const BZoneBlk* masters = Block(z.get(), 72);
  EXPECT_EQ(masters->fType, BZoneBlk::kFixe);
  EXPECT_EQ(masters->fLongueur, 28u);
  EXPECT_EQ(Read<uint32_t>(z.get(), 32), 84u);  // head of the free master pointers
  EXPECT_EQ(z->FreeMem(), 1024 - 88 - 28);
  EXPECT_TRUE(Intact(z.get()));

  ZonePtr byDefault = MakeZone(1024, 0);
  EXPECT_EQ(Read<int16_t>(byDefault.get(), 44), 32);
  EXPECT_EQ(Block(byDefault.get(), 72)->fLongueur, 32u * 4 + 12);
}

TEST(BZone, BlockLengthSlackAndSplitting) {
  ZonePtr z = MakeZone(1024, 4);
  BHandle a = z->NewHandle(10);
  ASSERT_NE(a, nullptr);
  const BZoneBlk* b = Block(z.get(), OffsetOf(z.get(), z->Resolve(a)) - 12);
  EXPECT_EQ(b->fType, BZoneBlk::kRelogeable);
  EXPECT_EQ(b->fLongueur, 24u);
  EXPECT_EQ(b->fReste, 2u);
  EXPECT_EQ(b->fLien + 20, OffsetOf(z.get(), a));
  EXPECT_EQ(z->GetHandleSize(a), 10);

  // The rest of the heap minus 12 bytes: a remainder of 12 is no block, it becomes slack.
  const int32_t rest = z->FreeMem();
  BHandle whole = z->NewHandle(rest - 12 - 12);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(z->FreeMem(), 0);
  EXPECT_EQ(z->GetHandleSize(whole), rest - 24);
  EXPECT_TRUE(Intact(z.get()));

  // Shrinking splits off a remainder above 15 bytes and keeps a smaller one as slack.
  ASSERT_EQ(z->SetHandleSize(whole, rest - 27), 0);
  EXPECT_EQ(z->FreeMem(), 0);
  EXPECT_EQ(z->GetHandleSize(whole), rest - 27);
  ASSERT_EQ(z->SetHandleSize(whole, rest - 28), 0);
  EXPECT_EQ(z->FreeMem(), 16);
  ASSERT_EQ(z->SetHandleSize(whole, 100), 0);
  EXPECT_EQ(z->FreeMem(), rest - 112);
  EXPECT_EQ(z->GetHandleSize(whole), 100);
  EXPECT_TRUE(Intact(z.get()));
}

TEST(BZone, AllocateLockGrowAndDispose) {
  ZonePtr z = MakeZone(2048, 4);
  const int32_t initialFree = z->FreeMem();
  BHandle a = z->NewHandleClear(10);
  BHandle b = z->NewHandle(20);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(Holds(z.get(), a, 10, 0));
  Fill(z.get(), a, 'a');
  Fill(z.get(), b, 'b');

  // b is followed by free space: it grows in place.
  char* before = z->Resolve(b);
  ASSERT_EQ(z->SetHandleSize(b, 60), 0);
  EXPECT_EQ(z->Resolve(b), before);
  EXPECT_TRUE(Holds(z.get(), b, 20, 'b'));
  EXPECT_TRUE(Intact(z.get()));

  // a is followed by b: unlocked, it moves and its master pointer follows.
  before = z->Resolve(a);
  ASSERT_EQ(z->SetHandleSize(a, 200), 0);
  EXPECT_NE(z->Resolve(a), before);
  EXPECT_EQ(z->GetHandleSize(a), 200);
  EXPECT_TRUE(Holds(z.get(), a, 10, 'a'));
  EXPECT_TRUE(Intact(z.get()));

  // Locked, b may not move: with a plain block after it the growth fails and nothing changes.
  ASSERT_EQ(z->HLock(b), 0);
  EXPECT_EQ(z->HGetState(b), BZoneBlk::kVerrou);
  const std::vector<char> heap = Heap(z.get());
  EXPECT_EQ(z->SetHandleSize(b, 300), kZonePleine);
  EXPECT_EQ(z->MemError(), kZonePleine);
  EXPECT_EQ(Heap(z.get()), heap);
  // Once a is purgeable, b grows over it and a is left empty.
  ASSERT_EQ(z->HPurge(a), 0);
  ASSERT_EQ(z->SetHandleSize(b, 300), 0);
  EXPECT_TRUE(Holds(z.get(), b, 20, 'b'));
  EXPECT_EQ(z->Resolve(a), nullptr);
  EXPECT_EQ(z->GetHandleSize(a), 0);
  EXPECT_EQ(z->MemError(), kZoneHandleNul);
  EXPECT_TRUE(Intact(z.get()));

  ASSERT_EQ(z->HUnlock(b), 0);
  EXPECT_EQ(z->DisposeHandle(b), 0);
  EXPECT_EQ(z->DisposeHandle(a), 0);  // an empty handle gives its master pointer back
  EXPECT_EQ(z->FreeMem(), initialFree);
  EXPECT_TRUE(Intact(z.get()));
  // Both master pointers are reused.
  BHandle c = z->NewHandle(8);
  BHandle d = z->NewHandle(8);
  EXPECT_TRUE((c == a && d == b) || (c == b && d == a));
}

TEST(BZone, CompactionSlidesUnlockedBlocksOnly) {
  ZonePtr z = MakeZone(1024, 8);
  BHandle h[5];
  for (int i = 0; i < 5; ++i) {
    h[i] = z->NewHandle(40);
    ASSERT_NE(h[i], nullptr);
    Fill(z.get(), h[i], static_cast<char>('0' + i));
  }
  z->DisposeHandle(h[0]);
  z->DisposeHandle(h[2]);
  ASSERT_EQ(z->HLock(h[3]), 0);
  char* locked = z->Resolve(h[3]);
  char* first = z->Resolve(h[1]);

  const int32_t usable = z->CompactMem(0);
  EXPECT_LT(z->Resolve(h[1]), first);  // slid down into the space of h[0]
  EXPECT_EQ(z->Resolve(h[3]), locked);
  for (int i : {1, 3, 4}) EXPECT_TRUE(Holds(z.get(), h[i], 40, static_cast<char>('0' + i)));
  EXPECT_TRUE(Intact(z.get()));
  EXPECT_EQ(usable, z->MaxMem(nullptr));
  EXPECT_TRUE(Intact(z.get()));
}

TEST(BZone, AllocationCompactsWhenNoGapIsLongEnough) {
  ZonePtr z = MakeZone(512, 16);
  // Fill the heap with 48-byte blocks, then free every second one: no single gap holds 80 bytes.
  std::vector<BHandle> hs;
  while (BHandle h = z->NewHandle(36)) hs.push_back(h);
  ASSERT_GE(hs.size(), 6u);
  EXPECT_EQ(z->MemError(), kZonePleine);
  for (size_t i = 0; i < hs.size(); i += 2) z->DisposeHandle(hs[i]);
  for (size_t i = 1; i < hs.size(); i += 2) Fill(z.get(), hs[i], static_cast<char>('A' + i));
  BHandle big = z->NewHandle(80);
  ASSERT_NE(big, nullptr);
  for (size_t i = 1; i < hs.size(); i += 2)
    EXPECT_TRUE(Holds(z.get(), hs[i], 36, static_cast<char>('A' + i)));
  EXPECT_TRUE(Intact(z.get()));
}

TEST(BZone, AllocationPurgesUnlockedPurgeableBlocks) {
  ZonePtr z = MakeZone(512, 8);
  BHandle kept = z->NewHandle(20);  // purgeable but locked
  BHandle purged = z->NewHandle(100);
  BHandle moved = z->NewHandle(100);
  ASSERT_TRUE(kept && purged && moved);
  Fill(z.get(), kept, 'k');
  Fill(z.get(), moved, 'm');
  ASSERT_EQ(z->HPurge(kept), 0);
  ASSERT_EQ(z->HLock(kept), 0);
  ASSERT_EQ(z->HPurge(purged), 0);
  ASSERT_LT(z->FreeMem(), 212);

  BHandle big = z->NewHandle(200);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(z->Resolve(purged), nullptr);  // left as an empty handle
  EXPECT_TRUE(Holds(z.get(), kept, 20, 'k'));
  EXPECT_TRUE(Holds(z.get(), moved, 100, 'm'));
  EXPECT_TRUE(Intact(z.get()));
  EXPECT_EQ(z->DisposeHandle(purged), 0);
  EXPECT_TRUE(Intact(z.get()));
}

TEST(BZone, RequestsThatDoNotFitChangeNothing) {
  ZonePtr z = MakeZone(1024, 4);
  BHandle h = z->NewHandle(100);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(z->HPurge(h), 0);
  char* p = z->NewPtr(16);
  ASSERT_NE(p, nullptr);
  const std::vector<char> heap = Heap(z.get());
  const int32_t free = z->FreeMem();

  struct Case {
    const char* what;
    std::function<bool()> refused;
    int16_t error;
  };
  const Case cases[] = {
      {"zero", [&] { return z->NewHandle(0) == nullptr; }, kZoneTailleNulle},
      {"negative", [&] { return z->NewPtr(-4) == nullptr; }, kZoneTailleNulle},
      {"beyond heap", [&] { return z->NewHandle(2000) == nullptr; }, kZonePleine},
      {"near INT32_MAX", [&] { return z->NewHandle(INT32_MAX) == nullptr; }, kZonePleine},
      {"beyond free and purgeable", [&] { return z->NewHandle(free + 120) == nullptr; },
       kZonePleine},
      {"resize to 0", [&] { return z->SetHandleSize(h, 0) != 0; }, kZoneTailleNulle},
      {"resize beyond heap", [&] { return z->SetHandleSize(h, INT32_MAX) != 0; }, kZonePleine},
      {"resize beyond free", [&] { return z->SetHandleSize(h, free + 120) != 0; }, kZonePleine},
      {"fixed resize", [&] { return z->SetPtrSize(p, 2000) != 0; }, kZonePleine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.refused());
    EXPECT_EQ(z->MemError(), c.error);
  }
  EXPECT_EQ(Heap(z.get()), heap);
  EXPECT_EQ(z->FreeMem(), free);
  EXPECT_TRUE(Intact(z.get()));
}

TEST(BZone, HandlesAndPointersFromElsewhereAreRefused) {
  ZonePtr z = MakeZone(1024, 4);
  ZonePtr other = MakeZone(1024, 4);
  BHandle h = z->NewHandle(16);
  BHandle foreign = other->NewHandle(16);
  char* p = z->NewPtr(16);
  ASSERT_TRUE(h && foreign && p);
  uint32_t local = 100;
  BHandle freeMaster = z->NewEmptyHandle();
  z->DisposeHandle(freeMaster);  // back on the free list
  const std::vector<char> heap = Heap(z.get());

  struct Case {
    const char* what;
    int16_t got;
    int16_t error;
  };
  const Case cases[] = {
      {"null", z->HLock(nullptr), kZoneHorsZone},
      {"stack address", z->HLock(&local), kZoneHorsZone},
      {"other zone", z->HLock(foreign), kZoneHorsZone},
      {"unaligned", z->HLock(reinterpret_cast<BHandle>(reinterpret_cast<char*>(h) + 1)),
       kZoneHorsZone},
      {"free master", z->HLock(freeMaster), kZoneHandleNul},
      {"data as handle", z->HLock(reinterpret_cast<BHandle>(z->Resolve(h))), kZoneHandleNul},
      {"handle as pointer", z->DisposePtr(z->Resolve(h)), kZoneHorsZone},
      {"pointer inside a block", z->DisposePtr(p + 4), kZoneHorsZone},
      {"dispose twice", z->DisposeHandle(freeMaster), kZoneHandleNul},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got, c.error);
  }
  EXPECT_EQ(Heap(z.get()), heap);
  EXPECT_TRUE(Intact(z.get()));
  EXPECT_EQ(z->GetPtrSize(p), 16);
  EXPECT_EQ(z->DisposePtr(p), 0);
  EXPECT_TRUE(Intact(z.get()));
}

TEST(BZone, LockedBlocksCannotBeEmptiedOrMovedHigh) {
  ZonePtr z = MakeZone(1024, 4);
  BHandle a = z->NewHandle(24);
  BHandle b = z->NewHandle(24);
  ASSERT_TRUE(a && b);
  Fill(z.get(), a, 'x');
  ASSERT_EQ(z->HLock(a), 0);
  EXPECT_EQ(z->EmptyHandle(a), kZoneVidageVerrou);
  EXPECT_EQ(z->MoveHHi(a), kZoneVerrouille);

  ASSERT_EQ(z->HUnlock(a), 0);
  char* low = z->Resolve(a);
  ASSERT_EQ(z->HLockHi(a), 0);
  EXPECT_GT(z->Resolve(a), z->Resolve(b));
  EXPECT_NE(z->Resolve(a), low);
  EXPECT_EQ(z->HGetState(a), BZoneBlk::kVerrou);
  EXPECT_TRUE(Holds(z.get(), a, 24, 'x'));
  // It ends at the top of the heap, right below the end block.
  EXPECT_EQ(OffsetOf(z.get(), z->Resolve(a)) + 24, z->GetEndOffset());
  EXPECT_TRUE(Intact(z.get()));

  ASSERT_EQ(z->EmptyHandle(b), 0);
  EXPECT_EQ(z->Resolve(b), nullptr);
  EXPECT_EQ(z->EmptyHandle(b), 0);  // already empty
  EXPECT_EQ(z->DisposeHandle(b), 0);
  EXPECT_TRUE(Intact(z.get()));
}

TEST(BZone, ResourceBitNeedsThePermissionOnce) {
  ZonePtr z = MakeZone(1024, 4);
  BHandle h = z->NewHandle(8);
  EXPECT_EQ(z->HSetRBit(h), kZoneRefus);
  z->SetZFlags(1);
  EXPECT_EQ(z->HSetRBit(h), 0);
  EXPECT_EQ(z->HGetState(h), BZoneBlk::kRessource);
  EXPECT_EQ(z->DisposeHandle(h), kZoneRefus);  // the permission was used up
  z->SetZFlags(0);                             // toggles it back on
  EXPECT_EQ(z->DisposeHandle(h), 0);
  EXPECT_TRUE(Intact(z.get()));
}

TEST(BZone, MoreMastersWhenTheFirstRunOut) {
  ZonePtr z = MakeZone(1024, 2);
  BHandle h[5];
  for (BHandle& x : h) ASSERT_NE(x = z->NewHandle(8), nullptr);
  // Masters come in blocks of two: three fixed blocks now hold them.
  int fixed = 0;
  for (uint32_t off = 72; off < z->GetEndOffset(); off += Block(z.get(), off)->fLongueur)
    fixed += Block(z.get(), off)->fType == BZoneBlk::kFixe;
  EXPECT_EQ(fixed, 3);
  EXPECT_TRUE(Intact(z.get()));
}

TEST(BZone, BlockMoveStaysInsideBlocks) {
  ZonePtr z = MakeZone(1024, 4);
  BHandle h = z->NewHandle(16);
  char* p = z->NewPtr(16);
  std::memcpy(z->Resolve(h), "0123456789abcdef", 16);
  EXPECT_EQ(z->BlockMove(z->Resolve(h), z->Resolve(h) + 2, 8), 0);  // overlapping
  EXPECT_EQ(std::memcmp(z->Resolve(h), "0101234567abcdef", 16), 0);
  EXPECT_EQ(z->BlockMove(z->Resolve(h), p, 16), 0);
  EXPECT_EQ(std::memcmp(p, "0101234567abcdef", 16), 0);
  char outside[16] = {};
  EXPECT_EQ(z->BlockMove(outside, p, 16), kZoneHorsZone);
  EXPECT_EQ(z->BlockMove(p, z->Resolve(h), 17), kZoneHorsZone);  // past its logical size
  EXPECT_TRUE(Intact(z.get()));
}

// A long random run of every kind of request against a record of what each block should hold:
// after each step the layout is intact, and every block that was not purged keeps its bytes.
TEST(BZone, RandomRequestsKeepBlocksAndLayout) {
  ZonePtr z = MakeZone(4096, 8);
  struct Live {
    BHandle h;
    char* p;
    int32_t size;
    char fill;
    bool purgeable;
  };
  std::vector<Live> live;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  char fill = 'a';
  auto write = [&](Live& b) {
    b.fill = fill = fill == 'z' ? 'a' : static_cast<char>(fill + 1);
    std::memset(b.h ? z->Resolve(b.h) : b.p, b.fill, static_cast<size_t>(b.size));
  };
  for (int step = 0; step < 3000; ++step) {
    const uint32_t op = next(10);
    Live* b = live.empty() ? nullptr : &live[next(static_cast<uint32_t>(live.size()))];
    if (op == 0 || op == 1 || b == nullptr) {
      const int32_t n = 1 + static_cast<int32_t>(next(op == 1 ? 100 : 250));
      Live fresh{nullptr, nullptr, n, 0, false};
      if (op == 1)
        fresh.p = z->NewPtr(n);
      else
        fresh.h = z->NewHandle(n);
      if (fresh.h || fresh.p) {
        write(fresh);
        live.push_back(fresh);
      }
    } else if (op == 2) {
      const int32_t n = 1 + static_cast<int32_t>(next(300));
      const int16_t status = b->h ? z->SetHandleSize(b->h, n) : z->SetPtrSize(b->p, n);
      if (status == 0) {
        b->size = std::min(b->size, n);
        ASSERT_EQ(b->h ? z->GetHandleSize(b->h) : z->GetPtrSize(b->p), n);
      } else {
        ASSERT_EQ(status, kZonePleine);
      }
    } else if (op == 3) {
      ASSERT_EQ(b->h ? z->DisposeHandle(b->h) : z->DisposePtr(b->p), 0);
      live.erase(live.begin() + (b - live.data()));
    } else if (op == 4 && b->h) {
      const bool locked = z->HGetState(b->h) & BZoneBlk::kVerrou;
      ASSERT_EQ(locked ? z->HUnlock(b->h) : z->HLock(b->h), 0);
    } else if (op == 5 && b->h) {
      b->purgeable = !b->purgeable;
      ASSERT_EQ(b->purgeable ? z->HPurge(b->h) : z->HNoPurge(b->h), 0);
    } else if (op == 6) {
      z->CompactMem(static_cast<int32_t>(next(400)));
    } else if (op == 7 && b->h) {
      const int16_t status = z->MoveHHi(b->h);
      ASSERT_TRUE(status == 0 || status == kZoneVerrouille);
    } else if (op == 8) {
      z->PurgeMem(static_cast<int32_t>(next(600)));
    }
    ASSERT_TRUE(Intact(z.get())) << "step " << step;
    for (size_t i = 0; i < live.size();) {
      Live& l = live[i];
      if (l.h && z->Resolve(l.h) == nullptr) {
        ASSERT_TRUE(l.purgeable) << "step " << step;
        ASSERT_EQ(z->DisposeHandle(l.h), 0);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      const char* data = l.h ? z->Resolve(l.h) : l.p;
      for (int32_t k = 0; k < l.size; ++k) ASSERT_EQ(data[k], l.fill) << "step " << step;
      ++i;
    }
  }
  for (Live& l : live) ASSERT_EQ(l.h ? z->DisposeHandle(l.h) : z->DisposePtr(l.p), 0);
  EXPECT_TRUE(Intact(z.get()));
}
