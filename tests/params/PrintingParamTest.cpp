// The printing block: defaults (one page, no frame, the five print pens on colour entries 250 to
// 254), the 207-byte stored form field by field, a round trip with limits, the colour mapping of
// old files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "params/PrintingParam.h"
#include "support/MemoryFile.h"

namespace {

using namespace kivtest;

// Pen n (from 0): width at 27 + 36 n, colour 24 bytes further.
size_t Plume(int n) { return 27 + 36 * static_cast<size_t>(n); }

}  // namespace

TEST(PrintingParamTest, NewBlockHoldsTheDefaults) {
  PrintingParam* p = new PrintingParam;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->fNbPagesH.GetValeur(), 1);
  EXPECT_EQ(p->fNbPagesV.GetValeur(), 1);
  EXPECT_EQ(p->fCadreVisible, 0);
  EXPECT_EQ(p->fCouleurCadre.GetValeur(), ColorFromClut(3));
  EXPECT_EQ(p->fCouleurPlumes, 0);
  EXPECT_EQ(p->fEpaisseurPlumes, 1);
  for (int i = 0; i < PrintingParam::kNbPlumes; ++i) {
    EXPECT_EQ(p->fEpaisseur[i].Get(), 0.0) << i;
    EXPECT_EQ(p->fCouleur[i].GetValeur(), ColorFromClut(250 + i)) << i;
  }
  // The pens are told apart by their colours.
  EXPECT_NE(p->fCouleur[0].GetValeur(), p->fCouleur[4].GetValeur());
  delete p;
}

TEST(PrintingParamTest, StoredFormIsFieldByField) {
  PrintingParam p;
  p.fNbPagesH.Set(3);
  p.fNbPagesV.SetLimits(1, 20);
  p.fNbPagesV.Set(2);
  p.fCadreVisible = 1;
  p.fCouleurPlumes = 1;
  p.fEpaisseurPlumes = 0;
  for (int i = 0; i < PrintingParam::kNbPlumes; ++i) {
    p.fEpaisseur[i].Set(0.25 * (i + 1));
    p.fCouleur[i].Set(0x00100000u + static_cast<uint32_t>(i));
  }

  int32_t size = 0;
  p.DoNeedDiskSpace(size);
  const std::vector<uint8_t> bytes = Ecrire(p);
  ASSERT_EQ(bytes.size(), 207u);
  EXPECT_EQ(size, 207);
  EXPECT_EQ(A<int16_t>(bytes, 0), 3);  // pages across
  EXPECT_EQ(A<int16_t>(bytes, 6), 2);  // pages down, minimum, maximum
  EXPECT_EQ(A<int16_t>(bytes, 8), 1);
  EXPECT_EQ(A<int16_t>(bytes, 10), 20);
  EXPECT_EQ(bytes[12], 1);  // frame shown
  EXPECT_EQ(A<uint32_t>(bytes, 13), ColorFromClut(3));
  EXPECT_EQ(bytes[25], 1);  // pen colours
  EXPECT_EQ(bytes[26], 0);  // pen widths
  for (int i = 0; i < PrintingParam::kNbPlumes; ++i) {
    EXPECT_EQ(A<double>(bytes, Plume(i)), 0.25 * (i + 1)) << i;
    EXPECT_EQ(A<uint32_t>(bytes, Plume(i) + 24), 0x00100000u + static_cast<uint32_t>(i)) << i;
  }

  PrintingParam q;
  EXPECT_EQ(Lire(q, bytes), 0);
  EXPECT_EQ(Ecrire(q), bytes);
  EXPECT_EQ(q.fNbPagesV.Max(), 20.0);
  EXPECT_EQ(q.fCadreVisible, 1);
  EXPECT_EQ(q.fEpaisseur[4].Get(), 1.25);
}

// Page counts from a file are at least 1 and at most what the field holds, whatever limits the
// file gave them; limits narrower than those stay.
TEST(PrintingParamTest, PageCountsReadAreBounded) {
  const struct {
    int16_t valeur, min, max;
    int16_t lue;
    double maxLu;
  } cas[] = {
      {0, -32768, 32767, 1, 32767},   {-7, -100, 100, 1, 100}, {32767, 0, 32767, 32767, 32767},
      {5, 1, 20, 5, 20},              {-3, -10, -1, 1, 32767},
  };
  for (const auto& c : cas) {
    PrintingParam p;
    std::vector<uint8_t> bytes = Ecrire(p);
    for (size_t champ : {size_t{0}, size_t{6}}) {
      std::memcpy(&bytes[champ], &c.valeur, 2);
      std::memcpy(&bytes[champ + 2], &c.min, 2);
      std::memcpy(&bytes[champ + 4], &c.max, 2);
    }
    PrintingParam q;
    ASSERT_EQ(Lire(q, bytes), 0);
    EXPECT_EQ(q.fNbPagesH.GetValeur(), c.lue) << c.valeur;
    EXPECT_EQ(q.fNbPagesV.GetValeur(), c.lue) << c.valeur;
    EXPECT_EQ(q.fNbPagesH.Max(), c.maxLu) << c.valeur;
    EXPECT_GE(q.fNbPagesV.Min(), 1.0) << c.valeur;
  }
  // Typed on the print page, a count keeps to the same limits.
  PrintingParam p;
  char texte[] = "0";
  p.fNbPagesH.SetStr(texte);
  EXPECT_GE(p.fNbPagesH.GetValeur(), 1);
}

TEST(PrintingParamTest, OldFilesColourIndexesBecomeColours) {
  PrintingParam p;
  p.fCouleurCadre.Set(4u);
  for (int i = 0; i < PrintingParam::kNbPlumes; ++i)
    p.fCouleur[i].Set(10u + static_cast<uint32_t>(i));
  const std::vector<uint8_t> bytes = Ecrire(p);

  PrintingParam q;
  EXPECT_EQ(Lire(q, bytes, 2), 0);
  EXPECT_EQ(q.fCouleurCadre.GetValeur(), Index2BColor(4));
  for (int i = 0; i < PrintingParam::kNbPlumes; ++i)
    EXPECT_EQ(q.fCouleur[i].GetValeur(), Index2BColor(10 + i)) << i;

  PrintingParam r;
  EXPECT_EQ(Lire(r, bytes, 3), 0);
  EXPECT_EQ(r.fCouleurCadre.GetValeur(), 4u);
}
