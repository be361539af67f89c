// The common element block and the tools' empty base: defaults, the 48-byte file form field by
// field and limits kept through a round trip.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/TKivFile.h"
#include "params/ElemParam.h"
#include "support/MemoryFile.h"

namespace {

using namespace kivtest;

}  // namespace

TEST(FoncParamTest, TheEmptyBaseRefusesToBeStored) {
  FoncParam* p = new FoncParam;
  int32_t size = 0;
  p->DoNeedDiskSpace(size);
  EXPECT_EQ(size, 0);
  EXPECT_TRUE(Ecrire(*p, -1).empty());
  std::vector<uint8_t> bytes(8, 0);
  EXPECT_EQ(Lire(*p, bytes), -1);
  delete p;
}

TEST(ElemParamTest, NewBlocksHoldTheDefaults) {
  ElemParam* p = new ElemParam;
  EXPECT_EQ(p->fCalque.GetValeur(), 1);
  EXPECT_EQ(p->fReference.GetValeur(), 0);
  EXPECT_EQ(p->fDessins, DFlag());
  EXPECT_TRUE(p->fDessins.IsOn(1));
  EXPECT_FALSE(p->fDessins.IsOn(2));
  EXPECT_EQ(p->fNumPlan.GetValeur(), 0u);
  EXPECT_EQ(p->fOption1, 0);
  EXPECT_EQ(p->fOption2, 0);
  EXPECT_EQ(p->GetTitre(), kTitreElemParam);
  delete p;

  // The face block is the common part under its own title, with the same file form.
  ElemParam* f = new MltFaceParam;
  EXPECT_EQ(f->GetTitre(), kTitreMltFaceParam);
  int32_t size = 0;
  f->DoNeedDiskSpace(size);
  EXPECT_EQ(size, 48);
  EXPECT_EQ(Ecrire(*f), Ecrire(ElemParam()));
  delete f;
}

TEST(ElemParamTest, FileFormIsFieldByFieldWithLimits) {
  ElemParam p;
  p.fCalque.SetLimits(1, 300);
  p.fCalque.Set(7);
  p.fReference.Set(-12);
  p.fDessins.SetON(5);
  p.fDessins.SetOFF(1);
  p.fNumPlan.Set(0xABCDu);
  p.fOption1 = 0x11;
  p.fOption2 = 0x22;
  p.fTitre = 999;

  int32_t size = 0;
  p.DoNeedDiskSpace(size);
  const std::vector<uint8_t> bytes = Ecrire(p);
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(size, 48);
  EXPECT_EQ(A<uint16_t>(bytes, 0), 7);  // layer, minimum, maximum
  EXPECT_EQ(A<uint16_t>(bytes, 2), 1);
  EXPECT_EQ(A<uint16_t>(bytes, 4), 300);
  EXPECT_EQ(A<int32_t>(bytes, 6), -12);        // reference
  EXPECT_EQ(A<uint32_t>(bytes, 18), 0x10u);    // drawings: flag 5 only
  EXPECT_EQ(A<uint32_t>(bytes, 34), 0xABCDu);  // plan number
  EXPECT_EQ(bytes[46], 0x11);
  EXPECT_EQ(bytes[47], 0x22);

  ElemParam q;
  EXPECT_EQ(Lire(q, bytes), 0);
  EXPECT_EQ(q.fCalque.GetValeur(), 7);
  EXPECT_EQ(q.fCalque.Min(), 1);
  EXPECT_EQ(q.fCalque.Max(), 300);
  EXPECT_EQ(q.fReference.GetValeur(), -12);
  EXPECT_EQ(q.fDessins, p.fDessins);
  EXPECT_EQ(q.fNumPlan.GetValeur(), 0xABCDu);
  EXPECT_EQ(q.fOption1, 0x11);
  EXPECT_EQ(q.fOption2, 0x22);
  EXPECT_EQ(q.GetTitre(), kTitreElemParam);  // the title is not stored
  EXPECT_EQ(Ecrire(q), bytes);
}
