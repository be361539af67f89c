// The roof tool in the document: a click inside four walls and one beyond them give a hipped roof
// over the walls' outline, its eaves 50 cm out, as one undo step; a search area no wall crosses
// gets its roof too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "OutilsEssai.h"
#include "elements/building/MultiFace.h"
#include "tools/FoncCrRoofBloc.h"

using outils_essai::DocumentOutils;

namespace {

class ToitTest : public DocumentOutils {
 protected:
  // The extent of a mesh's points: x min, x max, y min, y max, z max.
  std::array<double, 5> Etendue(uint32_t id) {
    auto* m = static_cast<MultiFace*>(base_->GetElemBase(id));
    std::array<double, 5> r = {1e300, -1e300, 1e300, -1e300, -1e300};
    for (uint32_t i = 0; i < m->GetNbPoint(); ++i) {
      const XPoint3 p = m->GetPoint(i);
      r[0] = std::min(r[0], p.x);
      r[1] = std::max(r[1], p.x);
      r[2] = std::min(r[2], p.y);
      r[3] = std::max(r[3], p.y);
      r[4] = std::max(r[4], p.z);
    }
    base_->Unlock();
    return r;
  }
};

TEST_F(ToitTest, HippedRoofOverTheWallsAsOneStep) {
  // Walls 40 cm thick around (0, 0)-(400000, 300000): the floor runs from 20000 to 380000 and
  // from 20000 to 280000 between their faces.
  ASSERT_NE(Mur(0, 0, 400000, 0), 0u);
  ASSERT_NE(Mur(400000, 0, 400000, 300000), 0u);
  ASSERT_NE(Mur(400000, 300000, 0, 300000), 0u);
  ASSERT_NE(Mur(0, 300000, 0, 0), 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdToit));
  Clic(200000, 150000);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 1);
  Clic(800000, 700000);
  const std::vector<uint32_t> toits = Vivants(kTypeMultiFace);
  ASSERT_EQ(toits.size(), 1u);
  const auto e = Etendue(toits[0]);
  EXPECT_NEAR(e[0], 20000 - kDebordToit, 1);
  EXPECT_NEAR(e[1], 380000 + kDebordToit, 1);
  EXPECT_NEAR(e[2], 20000 - kDebordToit, 1);
  EXPECT_NEAR(e[3], 280000 + kDebordToit, 1);
  // At 45 degrees the ridge stands half the eaves' width above them.
  EXPECT_NEAR(e[4], (260000 + 2 * kDebordToit) / 2, 1);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);

  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_TRUE(Vivants(kTypeMultiFace).empty());
  EXPECT_EQ(Vivants(kTypeBloc).size(), 4u);
}

TEST_F(ToitTest, WithoutWallsTheSearchAreaIsRoofed) {
  ASSERT_TRUE(host_.chooseCommand(kCmdToit));
  Clic(0, 0);
  Clic(100000, 50000);
  const std::vector<uint32_t> toits = Vivants(kTypeMultiFace);
  ASSERT_EQ(toits.size(), 1u);
  const auto e = Etendue(toits[0]);
  EXPECT_NEAR(e[0], -100000 - kDebordToit, 1);
  EXPECT_NEAR(e[3], 50000 + kDebordToit, 1);
}

}  // namespace
