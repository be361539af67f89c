// Tests of the string hash, the bucket table and the symbol dictionary: known hash values (signed
// bytes included), table size limits, the bucket count around its threshold, and names that keep
// their entries while the entry and name stacks grow and move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/HashTable.h"
#include "foundation/SStack.h"

TEST(HashEntry, HashOfKnownTexts) {
  struct Case {
    const char* text;
    uint32_t hash;
  };
  for (const Case c : {Case{"", 0}, Case{"a", 97}, Case{"ab", 1650},
                       Case{"abcdefgh", 0x089ABAA8},  // the top bits fold back
                       Case{"\xE9", 0x0FFFFF19},      // a byte above 127 counts as negative
                       Case{"Calque\xE9t\xE9", 0x038B89A9}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HashEntry::GetHValue(c.text), c.hash);
  }
  EXPECT_EQ(HashEntry::GetHValue(nullptr), 0u);
}

TEST(HashTable, SizeLimitsAndBucketValues) {
  HashTable t;
  EXPECT_EQ(t.GetEntry("a"), nullptr);
  EXPECT_EQ(t.InitTable(12), -3);
  EXPECT_EQ(t.AllocTable(16384), -2);
  EXPECT_EQ(t.AllocTable(0), -2);
  EXPECT_EQ(t.AllocTable(0x40000000), -2);  // n * 4 would wrap to 0 in 32 bits
  ASSERT_EQ(t.AllocTable(16383), 0);
  EXPECT_EQ(t.AllocTable(7), -4);
  EXPECT_EQ(t.GetSize(), 16383u);
  ASSERT_EQ(t.InitTable(12), 0);
  // "ab" hashes to 1650: bucket 1650 holds 12 * 1651.
  EXPECT_EQ(*t.GetEntry("ab"), 12u * 1651);
}

TEST(Dicco, BucketCountAroundItsThreshold) {
  struct Case {
    uint32_t n;
    uint32_t buckets;
    uint32_t entryCapacity;
  };
  for (const Case c : {Case{50, 211, 213}, Case{1000, 211, 1000}, Case{1001, 503, 1001}}) {
    SCOPED_TRACE(c.n);
    Dicco d;
    EXPECT_EQ(d.GetStatus(), kDiccoNonInit);
    ASSERT_EQ(d.InitDicco(c.n), 0);
    EXPECT_EQ(d.GetStatus(), kDiccoInit);
    EXPECT_EQ(d.GetHashTable()->GetSize(), c.buckets);
    EXPECT_EQ(d.GetEntryStack()->GetCapacity(), c.entryCapacity);
    EXPECT_EQ(d.GetEntryStack()->GetCount(), c.buckets + 1);
  }
}

TEST(Dicco, AddingAndFindingNames) {
  Dicco d;
  EXPECT_EQ(d.AddSymbol("early", 1), 0u);  // not initialised
  EXPECT_EQ(d.GetStatus(), kDiccoEchec);
  ASSERT_EQ(d.InitDicco(50), 0);

  const uint32_t mur = d.AddSymbol("Mur", 7);
  EXPECT_EQ(d.GetStatus(), kDiccoAjoute);
  EXPECT_NE(mur, 0u);
  EXPECT_EQ(mur % 12, 0u);
  EXPECT_EQ(d.AddSymbol("Mur", 99), mur);
  EXPECT_EQ(d.GetStatus(), kDiccoTrouve);
  const uint32_t dalle = d.AddSymbol("Dalle", 8);
  EXPECT_NE(dalle, mur);
  EXPECT_STREQ(d.RawGetSymbolName(mur), "Mur");
  EXPECT_STREQ(d.RawGetSymbolName(dalle), "Dalle");
  EXPECT_EQ(d.RawGetSymbol("Mur")->fValeur, 7u);  // the first value stays
  EXPECT_EQ(d.RawGetSymbol("Toit"), nullptr);

  EXPECT_EQ(d.RawGetSymbol(13u), nullptr);
  EXPECT_EQ(d.RawGetSymbol(12u * 1000), nullptr);
  EXPECT_EQ(d.RawGetSymbolName(13u), nullptr);

  for (const char* bad : {static_cast<const char*>(nullptr), ""}) {
    EXPECT_EQ(d.AddSymbol(bad, 1), 0u);
    EXPECT_EQ(d.GetStatus(), kDiccoEchec);
  }
  EXPECT_EQ(d.ReInitSymbol(), -1);
}

TEST(Dicco, ManyNamesShareBucketsWhileTheStacksGrow) {
  Dicco d;
  ASSERT_EQ(d.InitDicco(10), 0);
  std::vector<uint32_t> offsets;
  for (int i = 0; i < 800; ++i) {
    const std::string name = "nom" + std::to_string(i);
    offsets.push_back(d.AddSymbol(name.c_str(), static_cast<uint32_t>(i)));
    ASSERT_EQ(d.GetStatus(), kDiccoAjoute) << name;
  }
  // 800 names in 211 buckets: most lie in chains behind their bucket's head.
  EXPECT_GT(d.GetEntryStack()->GetCount(), 800u - 211u);
  for (int i = 0; i < 800; ++i) {
    const std::string name = "nom" + std::to_string(i);
    EXPECT_EQ(d.AddSymbol(name.c_str(), 0), offsets[i]);
    EXPECT_STREQ(d.RawGetSymbolName(offsets[i]), name.c_str());
    EXPECT_EQ(d.RawGetSymbol(offsets[i])->fValeur, static_cast<uint32_t>(i));
  }
}

TEST(Dicco, StaticInitializer) {
  EXPECT_EQ(Dicco::StaticInitializer(nullptr, nullptr), -1);
  Dicco d;
  char* name = nullptr;
  char** names = &name;
  ASSERT_EQ(Dicco::StaticInitializer(&d, &names), 0);
  EXPECT_EQ(names, &name);
  EXPECT_EQ(d.GetHashTable()->GetSize(), 211u);
  const uint32_t offset = d.AddSymbol("Porte", 3);
  EXPECT_EQ(Dicco::StaticInitializer(&d, &names), 0);
  EXPECT_EQ(d.RawGetSymbol(offset)->fValeur, 3u);
}
