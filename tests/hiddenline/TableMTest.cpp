// The overflow pools: the order in which elements are taken and given back, the face chain and the
// choice of a table by list length, exhaustion with and without growth, and the reset between runs.
#include <gtest/gtest.h>

#include "SurpluTest.h"

namespace {

class TableMTest : public SurpluTest {};

TEST_F(TableMTest, TakesNewThenGivenBackFromTheLowest) {
  PlaceSeg(3);
  CoupSegM& t = *CoupSeg::fSurplu;
  EXPECT_EQ(t.Cherche(), 0);
  EXPECT_EQ(t.Cherche(), 1);
  EXPECT_EQ(t.Cherche(), 2);
  t.UnSet(1);
  EXPECT_EQ(t.Cherche(), 1);
  t.UnSet(2);
  t.UnSet(1);
  EXPECT_EQ(t.GetNbTab(), 1);
  t.UnSet(0);
  EXPECT_EQ(t.GetNbTab(), 0);
  EXPECT_EQ(t.Cherche(), 0);
  EXPECT_EQ(t.GetNbAppel(), 5);
  EXPECT_EQ(t.GetAppelMax(), 3);
  EXPECT_EQ(t.GetAppelExces(), 0);
}

TEST_F(TableMTest, FaceChainChoosesByLength) {
  TabFacM& head = *CoupFac::fSurplu;
  TableM* m2 = head.GetSuiteChainage();
  ASSERT_NE(m2, nullptr);
  TableM* m3 = m2->GetSuiteChainage();
  ASSERT_NE(m3, nullptr);
  EXPECT_EQ(head.GetTailleElt(), 200);
  EXPECT_EQ(m2->GetTailleElt(), 500);
  EXPECT_EQ(m3->GetTailleElt(), 4000);
  EXPECT_EQ(m2->GetChainage(), head.GetMaxTab());
  EXPECT_EQ(m3->GetChainage(), head.GetMaxTab() + m2->GetMaxTab());
  const int32_t c1 = head.GetMaxTab(), c2 = m2->GetMaxTab();

  EXPECT_EQ(head.Cherche(300), c1);        // skips the 200-value table
  EXPECT_EQ(head.Cherche(3000), c1 + c2);  // the 4000-value table
  for (int32_t i = 0; i < c1; ++i) head.Cherche();
  EXPECT_EQ(head.Cherche(), c1 + 1);  // first table full: the next one's
  EXPECT_NE(head.Get(c1 + c2), nullptr);
  EXPECT_EQ(head.Get(-1), nullptr);
  EXPECT_EQ(Nb(247), 1);
}

TEST_F(TableMTest, ExhaustedChainFailsWithoutGrowthAndGrowsOtherwise) {
  PlaceFac(3 * 40000);
  TabFacM& head = *CoupFac::fSurplu;
  int32_t total = 0;
  for (TableM* t = &head; t != nullptr; t = t->GetSuiteChainage()) total += t->GetMaxTab();
  for (int32_t i = 0; i < total; ++i) ASSERT_NE(head.Cherche(), -1);

  TableM::SetCroissanceMax(0);
  EXPECT_EQ(head.Cherche(), -1);
  EXPECT_EQ(Nb(229), 1);
  EXPECT_EQ(Nb(0), 2);
  EXPECT_TRUE(PersIncomplet::Est());
  EXPECT_EQ(head.GetAppelExces(), 1);

  // Growth appends a table that holds the list asked for; the reset of the next run releases it.
  TableM::SetCroissanceMax(TableM::kCroissanceDefaut);
  const int32_t i = head.Cherche(6000);
  ASSERT_EQ(i, total);
  EXPECT_EQ(head.Get(i)->GetMaxCoupure(), 6000);
  CoupFac::RAZSurplu();
  EXPECT_FALSE(PersIncomplet::Est());
  EXPECT_EQ(TableM::GetCroissanceUtilisee(), 0u);
  EXPECT_EQ(head.Cherche(), 0);
}

TEST_F(TableMTest, LongListFallsBackToSmallerElementsWhenNothingElseIsLeft) {
  PlaceFac(3 * 40000);
  TableM::SetCroissanceMax(0);
  TabFacM& head = *CoupFac::fSurplu;
  TableM* m2 = head.GetSuiteChainage();
  TableM* m3 = m2->GetSuiteChainage();
  const int32_t base3 = m3->GetChainage();
  for (int32_t i = 0; i < m3->GetMaxTab(); ++i) EXPECT_EQ(head.Cherche(5000), base3 + i);
  EXPECT_EQ(head.Cherche(5000), m2->GetChainage());
  EXPECT_EQ(Nb(229), 1);

  // A record whose table lands there keeps a shortened table that still ends.
  CoupFacE4 grand;
  grand.InitDemi(1);
  DecoupFac& t = grand.GetTable();
  for (int32_t k = 0; k < 1000; ++k) {  // 1000 strips of 4 values
    const int32_t v[4] = {k % 2 == 0 ? kCodeVI : kCodeCA, FULL, FULL,
                          k == 999 ? FULL : (k + 1) * 1000};
    for (int j = 0; j < 4; ++j) t.Val()[4 * k + j] = v[j];
  }
  t.SetNb(4000);
  CoupFac c;
  c.Init(grand);
  EXPECT_EQ(c.GetEtat(), kCodeRF);
  EXPECT_TRUE(c.GetTable().EstFerme());
  EXPECT_LE(c.GetNbCoupure(), 500);
  EXPECT_EQ(Nb(929), 1);
  EXPECT_TRUE(PersIncomplet::Est());
}

TEST_F(TableMTest, ChainCutOnlyAtATableInIt) {
  TabFacM& head = *CoupFac::fSurplu;
  TableM* m2 = head.GetSuiteChainage();
  CoupFacM3 ailleurs;
  head.SuprimeChainageSuivant(&ailleurs);
  EXPECT_EQ(head.GetSuiteChainage(), m2);
  head.SuprimeChainageSuivant(m2->GetSuiteChainage());
  EXPECT_EQ(m2->GetSuiteChainage(), nullptr);
  // An index past the chain's end is reported and changes nothing.
  head.Cherche();
  head.UnSet(1 << 30);
  EXPECT_EQ(Nb(0), 1);
  EXPECT_EQ(head.GetNbTab(), 1);
}

}  // namespace
