// The old 3D Mac model loader: blocks and their chained openings, the layer word, the header's
// limits.
#include <gtest/gtest.h>

#include "ChargeurEssai.h"
#include "EcrivainAncien.h"
#include "exchange/Old3DMacLoader.h"

namespace {

using ancien::Boite;
using ancien::Charger;
using ancien::FichierMemoire;
using ancien::Points;
using ancien::Proche;
using ancien::Records;

// Bits 4 to 11 stand for layers 1 to 8, and the clear one is the layer: 0x0FB0 lacks bit 6, giving
// 6 - 3 = 3. With none or all of them clear the result is 9. The top four bits do not count, so
// 0xFFB0 is also 3.
TEST(Old3DMacLoader, LayerWordGivesTheLayerOfTheClearBit) {
  const struct {
    uint16_t mot;
    int32_t calque;
  } cas[] = {{0x0FE0, 1}, {0x0FD0, 2}, {0x0FB0, 3}, {0x0F70, 4}, {0x0EF0, 5},
             {0x0DF0, 6}, {0x0BF0, 7}, {0x07F0, 8}, {0, 9},       {0x0FF0, 9}, {0xFFB0, 3}};
  for (const auto& c : cas) EXPECT_EQ(Calque3D58(c.mot), c.calque) << std::hex << c.mot;
}

TEST(Old3DMacLoader, BlockWithTwoOpeningsThenTheNextBlock) {
  // The final 2 counts blocks, not boxes. A true flag says that an opening follows, so the first
  // block takes the next two boxes, and the false on the second opening ends the chain.
  FichierMemoire f(ancien::Modele3D({Boite(100, 50, 200, 60, 0, 250, true, 0x0FB0),
                                     Boite(120, 50, 130, 60, 10, 20, true),
                                     Boite(150, 50, 160, 60, 10, 20, false),
                                     Boite(0, 0, 10, 10, 0, 5)},
                                    2));
  Old3DMacLoader l;
  ASSERT_EQ(l.IOld3DMacLoader(f.get()), 0);
  ASSERT_EQ(Charger(l), 0);
  const auto r = Records(l);
  ASSERT_EQ(r.size(), 4u);
  const auto* bloc = reinterpret_cast<TCanBloc*>(r[0]);
  EXPECT_EQ(bloc->fType, kCanBloc);
  EXPECT_EQ(bloc->fNbOuv, 2);
  EXPECT_EQ(bloc->fCalque, 3);
  // The opening's box names no layer of its own; it takes the block's.
  EXPECT_EQ(reinterpret_cast<TCanOuv*>(r[1])->fCalque, 3);
  EXPECT_EQ(r[1]->fType, kCanOuv);
  EXPECT_EQ(r[2]->fType, kCanOuv);
  EXPECT_EQ(r[3]->fType, kCanBloc);
  EXPECT_EQ(reinterpret_cast<TCanBloc*>(r[3])->fNbOuv, 0);
  const auto p = Points(l, r[0]);
  EXPECT_TRUE(Proche(p[0], XPoint3(100000, 50000, 0)));
  // Points 0 to 3 are the base and 4 to 7 the top in the same order, so 4 stands above 0 and 6 is
  // the far top corner.
  EXPECT_TRUE(Proche(p[4], XPoint3(100000, 50000, 250000)));
  EXPECT_TRUE(Proche(p[6], XPoint3(200000, 60000, 250000)));
  EXPECT_TRUE(l.GetCalquesUtilises()->IsOn(3));
  EXPECT_TRUE(l.GetCalquesUtilises()->IsOn(1));
}

TEST(Old3DMacLoader, HeaderLimits) {
  {
    FichierMemoire f(ancien::Modele3D({Boite(0, 0, 1, 1, 0, 1)}, 1, 2));
    Old3DMacLoader l;
    ASSERT_EQ(l.IOld3DMacLoader(f.get()), 0);
    // ReadInfo is called directly to show that the header alone causes the refusal, before a block
    // is read.
    EXPECT_EQ(l.ReadInfo(), kLoaderFormat);
  }
  {
    FichierMemoire f(ancien::Modele3D({Boite(0, 0, 1, 1, 0, 1)}, 1, 0));
    Old3DMacLoader l;
    ASSERT_EQ(l.IOld3DMacLoader(f.get()), 0);
    ASSERT_EQ(Charger(l), 0);
    EXPECT_EQ(Records(l).size(), 1u);
  }
  {
    FichierMemoire f(ancien::Modele3D({}, 0));
    Old3DMacLoader l;
    ASSERT_EQ(l.IOld3DMacLoader(f.get()), 0);
    // A model without blocks is an error with its own code, distinct from kLoaderFormat.
    EXPECT_EQ(Charger(l), -2);
  }
  {
    // A count the file cannot hold ends at the file's end with what was read.
    FichierMemoire f(ancien::Modele3D({Boite(0, 0, 1, 1, 0, 1)}, 30000));
    Old3DMacLoader l;
    ASSERT_EQ(l.IOld3DMacLoader(f.get()), 0);
    // The status reports the failure, yet the block read before it stays available, so callers
    // must check the status and not the record count.
    EXPECT_NE(Charger(l), 0);
    EXPECT_EQ(Records(l).size(), 1u);
  }
}

}  // namespace
