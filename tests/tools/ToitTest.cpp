// The roof tool in the document: a click inside four walls and one beyond them give a hipped roof
// over the walls' outline, its eaves 50 cm out, as one undo step; a search area no wall crosses
// gets its roof too; one that cuts the walls around the click gets none, and a message.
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
  // The prompt says where the eaves go.
  EXPECT_NE(Ligne().find("eaves go at the height of the working plane"), std::string::npos)
      << Ligne();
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

  // The working plane raised to 2.5 m raises the eaves with it, as the prompt says.
  d_->SetPlanTravail(XPoint3(0, 0, 250000), XVecteur3(0, 0, 1));
  ASSERT_TRUE(host_.chooseCommand(kCmdToit));
  Clic(200000, 150000);
  Clic(800000, 700000);
  const std::vector<uint32_t> haut = Vivants(kTypeMultiFace);
  ASSERT_EQ(haut.size(), 1u) << Ligne();
  EXPECT_NEAR(Etendue(haut[0])[4], 250000 + (260000 + 2 * kDebordToit) / 2, 1);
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

// An L-shaped building, 10 by 8 m outside its walls' lines, its wings 4 and 5 m wide, the working
// plane at 2.40 m. Whichever the search corner, the tool either roofs the whole L, its eaves 50 cm
// beyond the walls' inner faces, or says that the search area cuts the walls and makes nothing:
// never a roof whose eaves run across a wing where the search area ends.
TEST_F(ToitTest, ASearchAreaThatCutsTheWallsMakesNoRoofAndSaysSo) {
  const double L[][2] = {{0, 0},           {1000000, 0},     {1000000, 400000},
                         {500000, 400000}, {500000, 800000}, {0, 800000}};
  for (int i = 0; i < 6; ++i)
    ASSERT_NE(Mur(L[i][0], L[i][1], L[(i + 1) % 6][0], L[(i + 1) % 6][1]), 0u) << i;
  d_->SetPlanTravail(XPoint3(0, 0, 240000), XVecteur3(0, 0, 1));
  ASSERT_TRUE(host_.chooseCommand(kCmdToit));
  const double cx = 250000, cy = 200000;
  // Corners 4 m away all round, then 15 m away on the diagonals (an area that holds the L).
  for (double distance : {400000.0, 1500000.0}) {
    for (int k = 0; k < 8; ++k) {
      if (distance > 1000000 && k % 2 == 1) continue;
      const double a = distance < 1000000 ? k * M_PI / 4 + M_PI / 8 : k * M_PI / 4 + M_PI / 4;
      const double x = std::round((cx + distance * std::cos(a)) / 10000) * 10000;
      const double y = std::round((cy + distance * std::sin(a)) / 10000) * 10000;
      SCOPED_TRACE(::testing::Message() << "corner " << x << ", " << y);
      gAfficheMessageBuffer[0] = 0;
      Clic(cx, cy);
      Clic(x, y);
      const std::vector<uint32_t> toits = Vivants(kTypeMultiFace);
      if (distance < 1000000) {
        EXPECT_TRUE(toits.empty());
        EXPECT_EQ(Ligne(), GetKivMessage(kMessageToitCoupe));
      } else {
        ASSERT_EQ(toits.size(), 1u) << Ligne();
        const auto e = Etendue(toits[0]);
        EXPECT_NEAR(e[0], 20000 - kDebordToit, 1);
        EXPECT_NEAR(e[1], 980000 + kDebordToit, 1);
        EXPECT_NEAR(e[2], 20000 - kDebordToit, 1);
        EXPECT_NEAR(e[3], 780000 + kDebordToit, 1);
        ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
      }
      EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
    }
  }
}


// Seen in each axonometric preset, the roof's eaves, hips and ridge are lines of their own: none
// shrinks to a point and none lies along another (at the isometric angle the back hip of a
// 45-degree roof runs along the line of sight and the side hips onto the back eaves, and the roof
// looks flat).
TEST_F(ToitTest, EveryRoofEdgeShowsInTheAxonometricPresets) {
  ASSERT_NE(Mur(0, 0, 400000, 0), 0u);
  ASSERT_NE(Mur(400000, 0, 400000, 300000), 0u);
  ASSERT_NE(Mur(400000, 300000, 0, 300000), 0u);
  ASSERT_NE(Mur(0, 300000, 0, 0), 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdToit));
  Clic(200000, 150000);
  Clic(800000, 700000);
  const std::vector<uint32_t> toits = Vivants(kTypeMultiFace);
  ASSERT_EQ(toits.size(), 1u);
  // The distinct edges: four eaves, four hips, the ridge.
  std::vector<std::pair<XPoint3, XPoint3>> aretes;
  auto* m = static_cast<MultiFace*>(base_->GetElemBase(toits[0]));
  for (uint32_t i = 0; i < m->GetNbSegment(); ++i) {
    XPoint3 a, b;
    m->GetSegment(i, a, b);
    if (a == b) continue;
    bool vu = false;
    for (const auto& [p, q] : aretes) vu = vu || (p == a && q == b) || (p == b && q == a);
    if (!vu) aretes.emplace_back(a, b);
  }
  base_->Unlock();
  ASSERT_EQ(aretes.size(), 9u);

  for (int16_t preset : {32337, 32339, 32341, 32343}) {
    SCOPED_TRACE(preset);
    ASSERT_TRUE(host_.chooseCommand(preset));
    std::vector<std::pair<XPoint2, XPoint2>> vues;
    for (const auto& [a, b] : aretes) vues.emplace_back(d_->Projette(a), d_->Projette(b));
    const double longueur = 20000.0;  // 20 cm in the view's units
    for (size_t i = 0; i < vues.size(); ++i) {
      const auto& [a, b] = vues[i];
      const double l = std::hypot(b.x - a.x, b.y - a.y);
      EXPECT_GT(l, longueur) << "edge " << i << " seen end-on";
      for (size_t j = i + 1; j < vues.size() && l > longueur; ++j) {
        // Edge j along edge i: both its ends on i's line and its middle within i.
        const auto& [c, d] = vues[j];
        const double ux = (b.x - a.x) / l, uy = (b.y - a.y) / l;
        auto ecart = [&](const XPoint2& p) { return std::fabs((p.x - a.x) * uy - (p.y - a.y) * ux); };
        const XPoint2 mil((c.x + d.x) / 2, (c.y + d.y) / 2);
        const double t = (mil.x - a.x) * ux + (mil.y - a.y) * uy;
        EXPECT_FALSE(ecart(c) < 100.0 && ecart(d) < 100.0 && t > 0 && t < l)
            << "edges " << i << " and " << j << " drawn on one line";
      }
    }
  }
}

}  // namespace
