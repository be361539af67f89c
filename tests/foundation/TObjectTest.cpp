// Tests of the object root and the memory-block helpers: block hand-over and 0x55 fill, lock
// counting and its refusals, allocation failures under a memory limit.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "foundation/TObject.h"

// The sanitizer runtime calls this hook with each block just before it frees it; absent (null)
// in builds without the address sanitizer.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            size_t),
                                                         void (*freeHook)(const volatile void*))
    __attribute__((weak));

namespace {

struct Objet : TObject {
  int32_t a = 7;
  char data[60];
  TMemo membre;  // embedded: owns no block of its own
};

// The placement form, out of line: GCC 12 with optimisation followed the pointer back to an array
// on the stack and took the class's own deletes, which give nothing back for a placed object, for
// frees of it (-Werror stopped the build).
[[gnu::noinline]] Objet* PlacerObjet(void* place) { return new (place) Objet; }

const volatile void* gSurveille = nullptr;
size_t gTailleSurveillee = 0;
std::vector<unsigned char> gVuALaLiberation;

void SurAllocation(const volatile void*, size_t) {}

void SurLiberation(const volatile void* p) {
  if (p != gSurveille || p == nullptr) return;
  const volatile unsigned char* b = static_cast<const volatile unsigned char*>(p);
  gVuALaLiberation.assign(b, b + gTailleSurveillee);
}

}  // namespace

TEST(TObject, FreedBlockHoldsOnly0x55WhenItIsDisposed) {
  if (__sanitizer_install_malloc_and_free_hooks == nullptr) GTEST_SKIP() << "no free hook";
  static bool installe = false;
  if (!installe)
    installe = __sanitizer_install_malloc_and_free_hooks(SurAllocation, SurLiberation) != 0;
  ASSERT_TRUE(installe);
  Objet* o = new Objet;
  std::memset(o->data, 'x', sizeof o->data);
  gSurveille = *o->GetObjHandle();
  gTailleSurveillee = sizeof(Objet);
  gVuALaLiberation.clear();
  delete o;
  gSurveille = nullptr;
  ASSERT_EQ(gVuALaLiberation.size(), sizeof(Objet));
  for (unsigned char c : gVuALaLiberation) ASSERT_EQ(c, 0x55);
}

TEST(TObject, NewLocksAndCountsAndDeleteDisposes) {
  const int32_t before = gTObjectCount;
  const int64_t bytes = platform::allocatedBytes();
  Objet* o = new Objet;
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(gTObjectCount, before + 1);
  platform::Handle h = o->GetObjHandle();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(platform::isHandleLocked(h));
  EXPECT_EQ(*h, reinterpret_cast<char*>(o));
  EXPECT_EQ(o->GetObjSize(), static_cast<int32_t>(sizeof(Objet)));
  EXPECT_EQ(o->a, 7);
  EXPECT_EQ(o->membre.GetObjHandle(), nullptr);

  // Resizing other blocks never moves a locked object.
  TMemo* m = new TMemo;
  ASSERT_EQ(m->Init(10), 0);
  ASSERT_EQ(m->Resize(100000), 0);
  EXPECT_EQ(*h, reinterpret_cast<char*>(o));
  delete m;

  delete o;
  EXPECT_EQ(gTObjectCount, before);
  EXPECT_EQ(platform::allocatedBytes(), bytes);
  EXPECT_EQ(TObject::gHObj, nullptr);
}

TEST(TObject, PlacementFormOwnsNoBlockAndDeleteChangesNothing) {
  alignas(16) char buffer[sizeof(Objet)];
  std::memset(buffer, 'z', sizeof buffer);
  const int32_t before = gTObjectCount;
  Objet* o = PlacerObjet(buffer);
  EXPECT_EQ(o->GetObjHandle(), nullptr);
  EXPECT_EQ(o->GetObjSize(), 0);
  EXPECT_EQ(o->data[0], 0);  // the placement form zero-fills
  delete o;
  EXPECT_EQ(gTObjectCount, before);
}

TEST(TObject, AllocationFailureReturnsNullAndCountsNothing) {
  const int32_t before = gTObjectCount;
  platform::ScopedAllocationLimit limit(sizeof(Objet) - 1);
  Objet* o = new Objet;
  EXPECT_EQ(o, nullptr);
  EXPECT_EQ(gTObjectCount, before);
}

TEST(TObject, GrowObjSize) {
  Objet* o = new Objet;
  const int32_t size = o->GetObjSize();
  int16_t status = 99;
  EXPECT_EQ(o->GrowObjSize(0, status), o);
  EXPECT_EQ(status, -1);
  o->a = 42;
  Objet* grown = static_cast<Objet*>(o->GrowObjSize(100, status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(grown->GetObjSize(), size + 100);
  EXPECT_EQ(grown->a, 42);
  EXPECT_TRUE(platform::isHandleLocked(grown->GetObjHandle()));
  {
    platform::ScopedAllocationLimit limit(0);
    grown = static_cast<Objet*>(grown->GrowObjSize(1000, status));
    EXPECT_EQ(status, -2);
    EXPECT_EQ(grown->GetObjSize(), size + 100);
  }
  delete grown;
}

TEST(TMemo, LockCountingAndRefusals) {
  TMemo m;
  char* p = nullptr;
  int32_t size = -1;
  // Without a block every operation but Free is refused.
  EXPECT_EQ(m.Lock(p), kMemoSansBloc);
  EXPECT_EQ(m.Unlock(), kMemoSansBloc);
  EXPECT_EQ(m.UnlockAll(), kMemoSansBloc);
  EXPECT_EQ(m.Resize(10), kMemoSansBloc);
  EXPECT_EQ(m.GetSize(size), kMemoSansBloc);
  EXPECT_EQ(m.Free(), 0);

  const int32_t blocks = gTMemoCount;
  ASSERT_EQ(m.Init(8), 0);
  EXPECT_EQ(gTMemoCount, blocks + 1);
  platform::Handle first = m.GetHandle();
  EXPECT_EQ(m.Init(16), kMemoDejaBloc);
  EXPECT_EQ(m.GetHandle(), first);
  EXPECT_EQ(m.GetSize(size), 0);
  EXPECT_EQ(size, 8);

  ASSERT_EQ(m.Lock(p), 0);
  ASSERT_EQ(m.Lock(p), 0);
  std::memcpy(p, "abcdefgh", 8);
  EXPECT_TRUE(platform::isHandleLocked(m.GetHandle()));
  EXPECT_EQ(m.Unlock(), 0);
  EXPECT_TRUE(platform::isHandleLocked(m.GetHandle()));  // one lock still outstanding
  EXPECT_EQ(m.Resize(64), kMemoVerrouille);
  EXPECT_EQ(m.Free(), kMemoVerrouille);
  m.GetSize(size);
  EXPECT_EQ(size, 8);
  EXPECT_EQ(std::memcmp(*m.GetHandle(), "abcdefgh", 8), 0);

  ASSERT_EQ(m.Lock(p), 0);
  EXPECT_EQ(m.UnlockAll(), 0);
  EXPECT_EQ(m.Resize(64), 0);
  m.Lock(p);
  EXPECT_EQ(std::memcmp(p, "abcdefgh", 8), 0);
  for (int i = 8; i < 64; ++i) ASSERT_EQ(p[i], 0) << i;
  m.Unlock(5);  // more than outstanding: the count stops at 0
  EXPECT_EQ(m.GetLockCount(), 0);
  m.Lock(p);
  EXPECT_TRUE(platform::isHandleLocked(m.GetHandle()));
  EXPECT_EQ(m.Resize(8), kMemoVerrouille);
  m.Unlock();
  EXPECT_EQ(m.Resize(8), 0);
  EXPECT_EQ(m.Free(), 0);
  EXPECT_EQ(gTMemoCount, blocks);
  EXPECT_FALSE(m.HasBlock());
}

TEST(TMemo, FailedResizeKeepsSizeAndContentsAndCopyDuplicates) {
  TMemo m;
  ASSERT_EQ(m.Init(4), 0);
  char* p = nullptr;
  m.Lock(p);
  std::memcpy(p, "wxyz", 4);
  m.Unlock();
  {
    platform::ScopedAllocationLimit limit(10);
    EXPECT_EQ(m.Resize(1000), kMemoPasDeMemoire);
    TMemo other;
    EXPECT_EQ(other.Init(1000), kMemoPasDeMemoire);
    EXPECT_FALSE(other.HasBlock());
  }
  int32_t size = 0;
  m.GetSize(size);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(std::memcmp(*m.GetHandle(), "wxyz", 4), 0);

  TMemo copy(&m);
  ASSERT_TRUE(copy.HasBlock());
  EXPECT_NE(copy.GetHandle(), m.GetHandle());
  EXPECT_EQ(std::memcmp(*copy.GetHandle(), "wxyz", 4), 0);
  EXPECT_EQ(copy.GetLockCount(), 0);
  EXPECT_EQ(m.GetLockCount(), 0);
  TMemo none;
  TMemo fromNone;
  EXPECT_EQ(fromNone.Init(&none), kMemoSansBloc);
}

TEST(TMemo, DestroyedWhileLockedKeepsItsBlock) {
  TMemo* m = new TMemo;
  ASSERT_EQ(m->Init(32), 0);
  char* p = nullptr;
  m->Lock(p);
  platform::Handle h = m->GetHandle();
  const int32_t blocks = gTMemoCount;
  delete m;
  EXPECT_TRUE(platform::isValidHandle(h));
  EXPECT_EQ(gTMemoCount, blocks);
  platform::unlockHandle(h);
  platform::disposeHandle(h);
}

TEST(TmpBuffer, InitAndInitPossibleHalvesUntilItFits) {
  TmpBuffer a(100);
  ASSERT_NE(a.GetPtr(), nullptr);
  EXPECT_EQ(a.GetTaille(), 100);
  EXPECT_EQ(static_cast<char*>(a.GetPtr())[99], 0);

  TmpBuffer none;
  EXPECT_EQ(none.GetPtr(), nullptr);
  EXPECT_EQ(none.GetTaille(), 0);

  platform::ScopedAllocationLimit limit(300);
  TmpBuffer b;
  EXPECT_EQ(b.Init(1000), nullptr);
  TmpBuffer c;
  EXPECT_NE(c.InitPossible(1000), nullptr);
  EXPECT_EQ(c.GetTaille(), 250);
}

TEST(DynBuffer, NouveauGrowsWhenTheRequestReachesTheCapacity) {
  DynBuffer d;
  EXPECT_EQ(d.Nouveau(4), nullptr);  // no block yet
  ASSERT_EQ(d.Init(16, 8), 0);
  EXPECT_EQ(d.GetPas(), 8u);
  char* first = static_cast<char*>(d.Nouveau(10));
  ASSERT_NE(first, nullptr);
  std::memcpy(first, "0123456789", 10);
  EXPECT_TRUE(d.EstVerrouille());
  EXPECT_EQ(d.GetCapacite(), 16u);
  // 10 + 6 equals the capacity: that does not fit, the buffer grows by the step.
  char* second = static_cast<char*>(d.Nouveau(6));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(d.GetCapacite(), 24u);
  EXPECT_EQ(d.GetUtilise(), 16u);
  EXPECT_EQ(std::memcmp(second - 10, "0123456789", 10), 0);
  // A request larger than the step grows the buffer by the request itself.
  char* third = static_cast<char*>(d.Nouveau(20));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(d.GetCapacite(), 44u);
  EXPECT_EQ(d.GetUtilise(), 36u);
  std::memset(third, 1, 20);  // the room lies inside the block

  // Init again: a fresh block, step defaults to the size.
  ASSERT_EQ(d.Init(32, 0), 0);
  EXPECT_FALSE(d.EstVerrouille());
  EXPECT_EQ(d.GetPas(), 32u);
  EXPECT_EQ(d.GetUtilise(), 0u);
}

TEST(DynBuffer, GrowthFailureReturnsNull) {
  DynBuffer d;
  ASSERT_EQ(d.Init(8, 8), 0);
  ASSERT_NE(d.Nouveau(4), nullptr);
  platform::ScopedAllocationLimit limit(0);
  EXPECT_EQ(d.Nouveau(100), nullptr);
  EXPECT_EQ(d.GetCapacite(), 8u);
}

// Reading scratch: a block stays allocated for the next reading, a nested reading takes another.
TEST(TamponLecture, BlocksAreKeptBetweenReadingsAndNestedReadingsTakeTheirOwn) {
  uint8_t* premier = nullptr;
  {
    TamponLecture t;
    premier = t.Reserver(1000);
    ASSERT_NE(premier, nullptr);
    std::memset(premier, 7, 1000);
    EXPECT_EQ(t.Reserver(500), premier);  // room enough: the same block
    TamponLecture imbrique;
    uint8_t* autre = imbrique.Reserver(10);
    ASSERT_NE(autre, nullptr);
    EXPECT_NE(autre, premier);
    EXPECT_EQ(premier[999], 7);
  }
  const size_t gardes = TamponLecture::NbBlocsGardes();
  EXPECT_GE(gardes, 2u);
  TamponLecture ensuite;
  EXPECT_EQ(ensuite.GetPtr(), premier);
  EXPECT_EQ(ensuite.Reserver(800), premier);
  EXPECT_EQ(TamponLecture::NbBlocsGardes(), gardes);
}
