// Tests of the flag sets: numbering from 1, the "all flags" number, the words behind the numbers,
// and the 16- and 32-byte file forms.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/DFlag.h"
#include "foundation/TKivFile.h"

namespace {

TEST(DFlag, NewSetHasOnlyFlagOne) {
  const DFlag f;
  EXPECT_TRUE(f.IsOn(1));
  EXPECT_FALSE(f.IsOn(2));
  // The all-flags number tests as on only when no flag is off, so a new set, with flag 1 alone,
  // answers false.
  EXPECT_FALSE(f.IsOn(DFlag::kTous));
  EXPECT_FALSE(f.IsOn(0));
  const DFlagDouble d;
  EXPECT_TRUE(d.IsOn(1));
  EXPECT_FALSE(d.IsOn(129));
  EXPECT_FALSE(d.IsOn(DFlag::kTous));
}

// Flag n sits in word (n - 1) / 32 at bit (n - 1) % 32: 33 gives word 1, bit 0, and 64 gives word
// 1, bit 31.
TEST(DFlag, NumbersMapToWordsAndBits) {
  const struct {
    uint32_t n;
    int16_t word;
    uint32_t bit;
  } cases[] = {
      {2, 0, 1u << 1},   {32, 0, 1u << 31}, {33, 1, 1u},
      {64, 1, 1u << 31}, {65, 2, 1u},       {128, 3, 1u << 31},
  };
  for (const auto& c : cases) {
    DFlag f;
    // A new set already holds flag 1; left on, it would add bit 0 to word 0 and spoil the
    // comparison of all four words.
    f.SetOFF(1);
    f.SetON(c.n);
    for (int16_t w = 0; w < 4; ++w) EXPECT_EQ(f.GetFlag(w), w == c.word ? c.bit : 0u) << c.n;
    EXPECT_TRUE(f.IsOn(c.n));
    f.Inverse(c.n);
    EXPECT_FALSE(f.IsOn(c.n));
  }
}

TEST(DFlag, NumbersOutsideTheSetChangeNothing) {
  for (uint32_t n : {0u, 129u, 256u, 0xFFFEu, 0x10000u}) {
    DFlag f;
    f.SetON(n);
    f.Inverse(n);
    EXPECT_FALSE(f.IsOn(n)) << n;
    EXPECT_EQ(f, DFlag()) << n;
    // Flag 1 is the one flag on here, so it shows whether clearing an outside number touched a
    // real flag.
    f.SetOFF(n);
    EXPECT_TRUE(f.IsOn(1)) << n;
  }
}

TEST(DFlag, AllFlagsNumberActsOnEveryFlag) {
  DFlag f;
  f.SetON(DFlag::kTous);
  EXPECT_TRUE(f.IsOn(DFlag::kTous));
  EXPECT_TRUE(f.IsOn(77));
  f.SetOFF(40);
  EXPECT_FALSE(f.IsOn(DFlag::kTous));
  f.SetOFF(DFlag::kTous);
  EXPECT_FALSE(f.IsOn(1));  // flag 1 goes off as well
  f.SetON(3);
  // Flag 3 alone is on at this point, so inverting the whole set turns it off and the other 127
  // on.
  f.Inverse(DFlag::kTous);
  EXPECT_FALSE(f.IsOn(3));
  EXPECT_TRUE(f.IsOn(1));

  const DFlag copy(&f);
  EXPECT_EQ(copy, f);
}

TEST(DFlagDouble, UpperFlagsLiveInTheFifthToEighthWords) {
  DFlagDouble d;
  d.SetON(129);
  EXPECT_TRUE(d.IsOn(129));
  // Upper words count from 0 again: 129 is bit 0 of upper word 0, and 256 is bit 31 of upper word
  // 3.
  EXPECT_EQ(d.GetFlagHaut(0), 1u);
  d.SetON(256);
  EXPECT_EQ(d.GetFlagHaut(3), 1u << 31);
  EXPECT_EQ(d.GetFlag(0), 1u);  // the lower words are untouched
  d.SetON(257);
  EXPECT_FALSE(d.IsOn(257));

  // All 256 on only when all eight words are full.
  d.SetON(DFlag::kTous);
  EXPECT_TRUE(d.IsOn(DFlag::kTous));
  // One flag missing from either half is enough: 200 lies in the upper words, 100 in the lower.
  d.SetOFF(200);
  EXPECT_FALSE(d.IsOn(DFlag::kTous));
  d.SetON(200);
  d.SetOFF(100);
  EXPECT_FALSE(d.IsOn(DFlag::kTous));
  d.SetOFF(DFlag::kTous);
  EXPECT_FALSE(d.IsOn(1));
  EXPECT_FALSE(d.IsOn(256));
}

TEST(DFlag, FileFormIsTheWordsLowFlagsFirst) {
  DFlag f;
  f.SetON(33);
  f.SetON(128);
  DFlagDouble d;
  d.SetON(130);
  // The size calls add to the running total, so it must start at 0: 16, then 16 + 32 = 48.
  int32_t size = 0;
  f.DoNeedDiskSpace(size);
  EXPECT_EQ(size, 16);
  d.DoNeedDiskSpace(size);
  EXPECT_EQ(size, 48);

  std::vector<uint8_t> bytes;
  TKivFile file;
  file.SpecifyMemory(&bytes);
  ASSERT_EQ(file.OpenDataFork(kPermReadWrite), 0);
  ASSERT_EQ(f.Write(&file), 0);
  ASSERT_EQ(d.Write(&file), 0);
  ASSERT_EQ(file.CloseDataFork(), 0);
  // Each word is stored low byte first: flag 128, bit 31 of the fourth word, puts 0x80 in byte 15.
  const std::vector<uint8_t> expected = {
      1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80,  // flags 1, 33, 128
      1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     // flag 1
      2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     // flag 130
  };
  EXPECT_EQ(bytes, expected);

  // Reopening starts again at the first byte; the form carries no tag or length, so sets must be
  // read in the order written.
  ASSERT_EQ(file.OpenDataFork(kPermRead), 0);
  DFlag f2;
  DFlagDouble d2;
  EXPECT_EQ(f2.Read(&file), 0);
  EXPECT_EQ(d2.Read(&file), 0);
  EXPECT_EQ(f2, f);
  EXPECT_TRUE(d2.IsOn(130));
  EXPECT_TRUE(d2.IsOn(1));
  EXPECT_FALSE(d2.IsOn(129));

  // Nothing left: the read fails and the set stays as it was.
  DFlag f3;
  f3.SetON(5);
  EXPECT_NE(f3.Read(&file), 0);
  EXPECT_TRUE(f3.IsOn(5));
  EXPECT_TRUE(f3.IsOn(1));
}

}  // namespace
