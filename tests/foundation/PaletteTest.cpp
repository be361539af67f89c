// Colour indexes against the bundle's system colour table: base colours map to their nearest
// entries, stored old-format colours are table entries, and every entry keeps one colour index.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <thread>
#include <vector>

#include "foundation/Palette.h"

TEST(Palette, BaseColoursGoThroughTheirNearestEntries) {
  EXPECT_EQ(ColorFromClut(0), 0x000000u);
  EXPECT_EQ(ColorFromClut(15), 0xFFFFFFu);
  EXPECT_EQ(ColorFromClut(12), 0xFF0000u);
  EXPECT_EQ(ColorFromClut(9), 0x0000FFu);
  EXPECT_EQ(ColorFromClut(-1), 0u);
  EXPECT_EQ(ColorFromClut(256), 0u);
}

TEST(Palette, StoredIndexesAreTableEntriesOnlyInOldFiles) {
  // Entry 0 of the standard table is white, the last entry black.
  EXPECT_EQ(Index2BColor(0), 0xFFFFFFu);
  EXPECT_EQ(Index2BColor(255), 0x000000u);
  EXPECT_EQ(Index2BColor(0x123456), 0x123456u);
  EXPECT_EQ(TestIndex2BColor(0, 2), 0xFFFFFFu);
  EXPECT_EQ(TestIndex2BColor(0, 3), 0u);
}

TEST(Palette, EveryEntryHasOneColourIndex) {
  const uint8_t* to = ToClutTable();
  const uint8_t* from = FromClutTable();
  std::set<int> entries(to, to + 256);
  EXPECT_EQ(entries.size(), 256u);
  for (int k = 0; k < 256; ++k) EXPECT_EQ(from[to[k]], k);
}

TEST(Palette, NearestEntryPrefersExactMatchAndCaches) {
  const RGBColour white{0xFFFF, 0xFFFF, 0xFFFF};
  EXPECT_EQ(HVColor2Index(white, 8), 0);
  EXPECT_EQ(HVColor2Index(RGBColour{0, 0, 0}, 8), 255);
  EXPECT_EQ(HVColor2Index(white, 999), 255);  // no such table
  EXPECT_EQ(RGBColor2BColor(BColor2RGBColor(0xABCDEF)), 0xABCDEFu);
}

// The engine's threads may be the first to ask for colours (a face's light on a worker): the
// mapping is built once while they wait, and each thread's remembered answer stays its own.
TEST(Palette, ThreadsAskingFirstGetTheSameColours) {
  std::array<uint32_t, 16> base{};
  for (int k = 0; k < 16; ++k) base[k] = ColorFromClut(k);
  const RGBColour white{0xFFFF, 0xFFFF, 0xFFFF};
  const RGBColour black{0, 0, 0};
  ResetColourMapping();
  std::array<int, 4> faux{};
  std::vector<std::thread> fils;
  for (int f = 0; f < 4; ++f)
    fils.emplace_back([&, f] {
      for (int i = 0; i < 16; ++i) {
        const int k = (i + 4 * f) % 16;
        faux[f] += ColorFromClut(k) != base[k];
      }
      for (int i = 0; i < 200; ++i) {
        const bool blanc = (i + f) % 2 == 0;
        faux[f] += HVColor2Index(blanc ? white : black, 8) != (blanc ? 0 : 255);
      }
    });
  for (std::thread& t : fils) t.join();
  EXPECT_EQ(faux, (std::array<int, 4>{}));
}
