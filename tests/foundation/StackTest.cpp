// Tests of the stacks: growth at capacity with and without a step, return codes, the order of
// items after the reordering operations, and items that survive the block moving on growth.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/SStack.h"

namespace {

// The items of a DStack, bottom first, read through RawGetElem.
std::vector<std::string> Items(const DStack& s) {
  std::vector<std::string> out;
  // Items are numbered from 1 to GetCount() inclusive. Passing the size keeps the whole item,
  // including its terminating zero, which a plain C-string constructor would drop.
  for (uint32_t k = 1; k <= s.GetCount(); ++k) out.emplace_back(s.RawGetElem(k), s.ElemSize(k));
  return out;
}

std::vector<std::string> Strings(std::initializer_list<const char*> texts) {
  std::vector<std::string> out;
  // The extra byte is the terminating zero that DStack stores with a string pushed with length 0;
  // without it no comparison with Items would match.
  for (const char* t : texts) out.emplace_back(t, std::strlen(t) + 1);
  return out;
}

}  // namespace

TEST(SStack, GrowsByItsStepAtCapacityOrRefuses) {
  struct Case {
    uint32_t step;
    int16_t thirdPush;
    uint32_t capacity;
  };
  // Both cases start with room for two items. Step 0 forbids growth, so the third push is refused
  // and capacity stays 2; step 10 raises it to 2 + 10 = 12.
  for (const Case c : {Case{0, kPilePleine, 2}, Case{10, kPileOk, 12}}) {
    SCOPED_TRACE(c.step);
    SStack s;
    ASSERT_EQ(s.InitStack(sizeof(int32_t), 2, c.step), 0);
    for (int32_t v : {11, 22}) ASSERT_EQ(s.Push(&v), kPileOk);
    const int32_t third = 33;
    EXPECT_EQ(s.Push(&third), c.thirdPush);
    EXPECT_EQ(s.GetCapacity(), c.capacity);
    // The items pushed before the growth are intact in the moved block.
    int32_t v = 0;
    // 33 is on the stack only if its push was accepted; after a refusal the first pop must already
    // give 22.
    if (c.thirdPush == kPileOk) {
      ASSERT_EQ(s.Pop(&v), kPileOk);
      EXPECT_EQ(v, 33);
    }
    ASSERT_EQ(s.Pop(&v), kPileOk);
    EXPECT_EQ(v, 22);
    ASSERT_EQ(s.Pop(&v), kPileOk);
    EXPECT_EQ(v, 11);
    EXPECT_EQ(s.Pop(&v), kPileVide);
  }
}

TEST(SStack, BadArgumentsAndEmptyStack) {
  SStack s;
  ASSERT_EQ(s.InitStack(8, 4, 0), 0);
  // A stack that already owns a block refuses a second InitStack instead of replacing the block.
  EXPECT_EQ(s.InitStack(8, 4, 0), kMemoDejaBloc);
  char out[8];
  EXPECT_EQ(s.Push(nullptr), kPileArgument);
  EXPECT_EQ(s.GetTop(nullptr), kPileArgument);
  EXPECT_EQ(s.GetTop(out), kPileVide);
  EXPECT_EQ(s.Pop(out), kPileVide);
  EXPECT_EQ(s.Revert(), kPileArgument);
  EXPECT_EQ(s.GetCount(), 0u);

  SStack none;  // never initialised: nothing to push into
  EXPECT_EQ(none.Push(out), kPilePleine);
  EXPECT_EQ(none.InitStack(0, 4, 0), kPileArgument);
  EXPECT_EQ(none.InitStack(65536, 65536, 0), kMemoPasDeMemoire);  // 4 GB: beyond any block
  // Neither failed InitStack may leave a block behind.
  EXPECT_FALSE(none.HasBlock());

  DStack d;
  ASSERT_EQ(d.InitStack(10, 2, 10), 0);
  EXPECT_EQ(d.Push(out, 0xFFFFFFF0u), kPilePleine);  // a length no block can hold
  EXPECT_EQ(d.GetCount(), 0u);
  // The refused push must not have grown the block: 2 entries of 10 bytes are still 20.
  EXPECT_EQ(d.GetCapacity(), 20u);
}

TEST(SStack, RevertNeedsOneScratchSlot) {
  SStack full;
  ASSERT_EQ(full.InitStack(sizeof(int32_t), 3, 0), 0);
  for (int32_t v : {1, 2, 3}) full.Push(&v);
  // All three slots are taken and step 0 forbids adding one, so there is no room for the scratch
  // slot. The second stack differs only in its step of 1.
  EXPECT_EQ(full.Revert(), kPilePleine);

  SStack s;
  ASSERT_EQ(s.InitStack(sizeof(int32_t), 3, 1), 0);
  for (int32_t v : {1, 2, 3}) s.Push(&v);
  ASSERT_EQ(s.Revert(), kPileOk);
  EXPECT_TRUE(s.IsReverted());
  // After the reversal the items pop in the order they were pushed, 1 first.
  for (int32_t expected : {1, 2, 3}) {
    int32_t v = 0;
    ASSERT_EQ(s.Pop(&v), kPileOk);
    EXPECT_EQ(v, expected);
  }
  s.Empty();
  EXPECT_FALSE(s.IsReverted());
}

TEST(SStack, PushOfItsOwnItemSurvivesTheGrowth) {
  SStack s;
  // One slot and a step of 1 make the second push grow the block.
  ASSERT_EQ(s.InitStack(16, 1, 1), 0);
  const char item[16] = "fifteen letters";
  ASSERT_EQ(s.Push(item), kPileOk);
  // The source lies in the block that this push moves.
  ASSERT_EQ(s.Push(s.RawData()), kPileOk);
  char top[16] = {};
  ASSERT_EQ(s.GetTop(top), kPileOk);
  EXPECT_STREQ(top, item);
}

TEST(DStack, StringItemsAndRawAccess) {
  DStack s;
  // The arguments are average item size, number of entries and step, so the block starts at 10 *
  // 30 = 300 bytes.
  ASSERT_EQ(s.InitStack(10, 30, 10), 0);
  int32_t size = 0;
  s.GetSize(size);
  EXPECT_EQ(size, 300);
  // Length 0 asks DStack to measure the string itself: three letters and the terminating zero make
  // the 4 bytes used.
  ASSERT_EQ(s.Push("abc", 0), kPileOk);
  EXPECT_EQ(s.GetUsed(), 4u);
  EXPECT_STREQ(s.RawGetElem(1), "abc");
  EXPECT_EQ(s.RawGetElem(0), nullptr);
  EXPECT_EQ(s.RawGetElem(2), nullptr);
  char out[8] = {};
  ASSERT_EQ(s.Pop(out), kPileOk);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(s.GetCount(), 0u);
  EXPECT_EQ(s.GetTopSize(), 0u);
  EXPECT_EQ(s.Pop(out), kPileVide);

  EXPECT_EQ(s.Push(nullptr, 3), kPileArgument);
  EXPECT_EQ(s.Push("", 0), kPileArgument);
  EXPECT_EQ(s.GetTop(nullptr), kPileArgument);
  EXPECT_EQ(s.GetTop(out), kPileVide);
}

TEST(DStack, GrowsByTheLargerOfLengthAndStepOrRefuses) {
  struct Case {
    uint32_t step;
    uint32_t length;
    int16_t status;
    uint32_t capacity;
  };
  // A full 300-byte block (average 10, 30 entries), then one more item.
  for (const Case c :
       {Case{10, 150, kPileOk, 450}, Case{10, 40, kPileOk, 400}, Case{0, 1, kPilePleine, 300}}) {
    SCOPED_TRACE(c.length);
    DStack s;
    ASSERT_EQ(s.InitStack(10, 30, c.step), 0);
    std::vector<char> filler(100, 'f');
    for (int i = 0; i < 3; ++i) ASSERT_EQ(s.Push(filler.data(), 100), kPileOk);
    std::vector<char> item(c.length, 'x');
    EXPECT_EQ(s.Push(item.data(), c.length), c.status);
    EXPECT_EQ(s.GetCapacity(), c.capacity);
    const uint32_t count = c.status == kPileOk ? 4 : 3;
    EXPECT_EQ(s.GetCount(), count);
    EXPECT_EQ(s.ElemSize(3), 100u);
    // The fillers have no terminating zero, so the string must be built with an explicit length.
    EXPECT_EQ(std::string(s.RawGetElem(1), 100), std::string(100, 'f'));
    // A refused item leaves no size behind: the top is still the third filler.
    std::vector<char> top(100);
    if (c.status != kPileOk) {
      ASSERT_EQ(s.GetTop(top.data()), kPileOk);
      EXPECT_EQ(s.GetTopSize(), 100u);
    }
  }
}

TEST(DStack, KillInsertBeforeAndSwapKeepItemsAndSizesTogether) {
  DStack s;
  // The block starts with 4 * 2 = 8 bytes, but the three strings take 2 + 3 + 4 = 9, so the third
  // push has to grow it.
  ASSERT_EQ(s.InitStack(4, 2, 2), 0);
  for (const char* t : {"a", "bb", "ccc"}) ASSERT_EQ(s.Push(t, 0), kPileOk);

  // The swapped items differ in size, 2 and 4 bytes, so the middle item has to shift as well: "bb"
  // moves from offset 2 to offset 4.
  ASSERT_EQ(s.Swap(1, 3), kPileOk);
  EXPECT_EQ(Items(s), Strings({"ccc", "bb", "a"}));
  EXPECT_EQ(s.GetTopSize(), 2u);

  // The new item becomes number 2 and those above move up, so the top and its size stay the same.
  ASSERT_EQ(s.InsertBefore(2, "xyzw", 0), kPileOk);
  EXPECT_EQ(Items(s), Strings({"ccc", "xyzw", "bb", "a"}));
  EXPECT_EQ(s.GetTopSize(), 2u);
  EXPECT_EQ(s.GetLargestSize(), 5u);

  ASSERT_EQ(s.Kill(1), kPileOk);
  EXPECT_EQ(Items(s), Strings({"xyzw", "bb", "a"}));
  // Killing the last item must also update the top size, which becomes the 3 bytes of "bb".
  ASSERT_EQ(s.Kill(3), kPileOk);
  EXPECT_EQ(Items(s), Strings({"xyzw", "bb"}));
  EXPECT_EQ(s.GetTopSize(), 3u);

  char out[8] = {};
  ASSERT_EQ(s.Pop(out), kPileOk);
  EXPECT_STREQ(out, "bb");
  ASSERT_EQ(s.Pop(out), kPileOk);
  EXPECT_STREQ(out, "xyzw");
  EXPECT_EQ(s.GetUsed(), 0u);

  // The stack is empty by now, so even index 1 is out of range and InsertBefore cannot serve as a
  // first push.
  for (uint32_t bad : {0u, 1u}) {
    EXPECT_EQ(s.Kill(bad), kPileArgument);
    EXPECT_EQ(s.InsertBefore(bad, "q", 0), kPileArgument);
  }
  EXPECT_EQ(s.Revert(), kPileArgument);
}

TEST(DStack, ReserveAndUndo) {
  DStack s;
  ASSERT_EQ(s.InitStack(8, 1, 1), 0);
  EXPECT_EQ(s.RawReserve(0), nullptr);
  // Twelve bytes exceed the initial 8, so the reservation itself grows the block. The slot counts
  // as an item at once, and the caller fills it through the returned pointer before another growth
  // can move it.
  char* room = s.RawReserve(12);
  ASSERT_NE(room, nullptr);
  std::memcpy(room, "reserved 11", 12);
  EXPECT_STREQ(s.RawGetElem(1), "reserved 11");
  ASSERT_EQ(s.UndoReserve(), kPileOk);
  EXPECT_EQ(s.GetCount(), 0u);
}

TEST(DStack, StaticInitializerRunsOnceAndRestoresTheNames) {
  EXPECT_EQ(DStack::StaticInitializer(nullptr, nullptr), kPileArgument);
  DStack s;
  char* name = const_cast<char*>("kept");
  char** names = &name;
  ASSERT_EQ(DStack::StaticInitializer(&s, &names), 0);
  // The initializer receives the address of names and could change it, so the pointer must come
  // back as it was.
  EXPECT_EQ(names, &name);
  EXPECT_EQ(s.GetCapacity(), 400u);
  ASSERT_EQ(s.Push("one", 0), kPileOk);
  // A repeated call succeeds without starting afresh: the pushed item is still counted. InitStack,
  // by contrast, returns an error the second time.
  EXPECT_EQ(DStack::StaticInitializer(&s, &names), 0);
  EXPECT_EQ(s.GetCount(), 1u);
}

TEST(LStack, KillAndInsertBefore) {
  LStack s;
  ASSERT_EQ(s.InitStack(2, 2), 0);
  for (uint32_t v : {0u, 10u, 20u, 30u}) ASSERT_EQ(s.Push(v), kPileOk);
  // Slots are numbered from 0 here, unlike the items of DStack, so slot 3 holds the fourth value.
  EXPECT_EQ(s.ElemOffset(3), 30u);

  // The value lands in slot 1 and the former top falls off.
  ASSERT_EQ(s.InsertBefore(1, 5), kPileOk);
  EXPECT_EQ(s.GetCount(), 4u);
  const uint32_t afterInsert[] = {0, 5, 10, 20};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(s.ElemSize(i), afterInsert[i]);

  // The slots go from {0, 5, 10, 20} to {0, 5, 20}; the count is then 3, so the next Kill takes
  // off 20.
  ASSERT_EQ(s.Kill(2), kPileOk);  // a middle slot
  ASSERT_EQ(s.Kill(3), kPileOk);  // i = count removes the top
  EXPECT_EQ(s.GetCount(), 2u);
  EXPECT_EQ(s.ElemSize(1), 5u);
  EXPECT_EQ(s.Kill(0), kPileArgument);
  EXPECT_EQ(s.Kill(5), kPileArgument);
  EXPECT_EQ(s.InsertBefore(3, 1), kPileArgument);
}

TEST(PtrStack, ReservedSlotGrowthAndCompaction) {
  int a = 0, b = 0, c = 0;
  PtrStack fixed;
  ASSERT_EQ(fixed.InitStack(1, 0), 0);
  // Slot 0 is reserved and counted, so a fresh stack reports 1 and real pointers start at index 1.
  EXPECT_EQ(fixed.GetCount(), 1u);
  EXPECT_EQ(fixed.Pop(nullptr), kPileVide);
  EXPECT_EQ(fixed.Push(nullptr), kPileArgument);
  EXPECT_EQ(fixed.Push(&a), kPileOk);
  EXPECT_EQ(fixed.Push(&b), kPilePleine);

  PtrStack s;
  ASSERT_EQ(s.InitStack(1, 2), 0);
  for (int* p : {&a, &b, &c, &b}) ASSERT_EQ(s.Push(p), kPileOk);
  // Two growths by 2 from room for one pointer give 1 + 2 + 2 = 5; the reserved slot is not
  // included.
  EXPECT_EQ(s.GetCapacity(), 5u);
  // &b lies at 2 and 4, and the lower index is returned. Index 0 can mean "not found" because no
  // pushed pointer sits there.
  EXPECT_EQ(s.FindPtrIdx(&b), 2u);
  EXPECT_EQ(s.FindPtrIdx(&fixed), 0u);

  // SetTo clears both occurrences of &b, and Compact closes the gaps in order. Three slots remain:
  // the reserved one, &a and &c.
  s.SetTo(&b, nullptr);
  s.Compact();
  EXPECT_EQ(s.GetCount(), 3u);
  EXPECT_EQ(s.GetAt(1), &a);
  EXPECT_EQ(s.GetAt(2), &c);
  void* out = nullptr;
  ASSERT_EQ(s.Pop(&out), kPileOk);
  EXPECT_EQ(out, &c);
  EXPECT_EQ(s.Revert(), kPileArgument);
}
