// The point tools by clicks: one point at a click, at a distance, a percentage or one part of the
// way; series dividing a line, a segment or a circle into equal parts, one undo step each; the
// refusals (nothing under the click, a series too long to make).
#include <gtest/gtest.h>

#include <algorithm>

#include "OutilsEssai.h"
#include "elements/drafting/PntB.h"
#include "params/CercleParam.h"
#include "params/PntBParam.h"
#include "tools/FoncCercle.h"
#include "tools/FoncPoint.h"
#include "tools/FoncSegment.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;

namespace {

class PointTest : public DocumentOutils {
 protected:
  void SetUp() override {
    DocumentOutils::SetUp();
    // 20 m across the view, so that a 10 m line fits.
    const XPoint2 centre(500000, 0);
    d_->SetScale(&centre, 1, 2500, 1);
  }
  PntBParam& Pts() { return *doc_->GetPrefs()->fPntBParam; }
  // The positions of the living points, in the order they were made.
  std::vector<XPoint3> Points() {
    std::vector<XPoint3> out;
    for (uint32_t id : Vivants(kTypePntB)) {
      out.push_back(static_cast<PntB*>(base_->GetElemBase(id))->GetPnt());
      base_->Unlock();
    }
    return out;
  }
  ::testing::AssertionResult Sur(const std::vector<XPoint3>& attendus) {
    const std::vector<XPoint3> v = Points();
    if (v.size() != attendus.size())
      return ::testing::AssertionFailure() << v.size() << " points for " << attendus.size();
    for (size_t i = 0; i < v.size(); ++i)
      if (!Proche(v[i], attendus[i], 1e-3)) return Proche(v[i], attendus[i], 1e-3) << " at " << i;
    return ::testing::AssertionSuccess();
  }
  void Annuler() { ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler)); }
  bool Refuse() { return Ligne() == GetKivMessage(TKivDoc::kMessageRefus); }
  void Effacer() { std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-"); }
};

TEST_F(PointTest, OnePointAtTheClickOrOnTheLineBetweenTwo) {
  Pts().fPosition.Set(600000);
  Pts().fProportion.Set(50);
  Pts().fNombre.Set(4);
  struct Cas {
    int16_t commande;
    XPoint3 attendu;
  };
  // Clicks at (0, 0) and (400000, 0); the distance reaches beyond the second click.
  for (const Cas& c :
       {Cas{kCmdPntB, {0, 0, 0}}, Cas{kCmdPntBDistance, {600000, 0, 0}},
        Cas{kCmdPntBPourcent, {200000, 0, 0}}, Cas{kCmdPntBDivise, {100000, 0, 0}}}) {
    SCOPED_TRACE(c.commande);
    ASSERT_TRUE(host_.chooseCommand(c.commande));
    Clic(0, 0);
    if (c.commande != kCmdPntB) {
      host_.moveMouse(*vue_, Pixel(300000, 0));
      EXPECT_TRUE(Points().empty());
      Clic(400000, 0);
    }
    EXPECT_TRUE(Sur({c.attendu}));
    Annuler();
    EXPECT_TRUE(Points().empty());
  }
}

TEST_F(PointTest, SeriesDivideALineIntoEqualParts) {
  struct Cas {
    int16_t commande;
    uint32_t nombre;
    double distance;
    std::vector<double> x;
  };
  const std::vector<Cas> cas = {
      {kCmdNPntB, 4, 0, {250000, 500000, 750000}},
      // Parts strictly shorter than the distance.
      {kCmdDPntB, 4, 300000, {250000, 500000, 750000}},
      {kCmdDPntB, 4, 250000, {200000, 400000, 600000, 800000}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.distance);
    Pts().fNombre.Set(c.nombre);
    Pts().fPosition.Set(c.distance);
    ASSERT_TRUE(host_.chooseCommand(c.commande));
    Clic(0, 0);
    host_.moveMouse(*vue_, Pixel(600000, 0));
    Clic(1000000, 0);
    std::vector<XPoint3> attendus;
    for (double x : c.x) attendus.push_back({x, 0, 0});
    EXPECT_TRUE(Sur(attendus));
    // The whole series is one step.
    Annuler();
    EXPECT_TRUE(Points().empty());
  }

  // Two clicks on one point give no line: refused, nothing made.
  for (int16_t commande : {kCmdPntBDistance, kCmdNPntB, kCmdDPntB}) {
    ASSERT_TRUE(host_.chooseCommand(commande));
    Clic(0, 0);
    platform::Point p = Pixel(0, 0);
    p.x += 1;
    Effacer();
    host_.click(*vue_, p);
    EXPECT_TRUE(Refuse()) << commande;
    EXPECT_TRUE(Points().empty()) << commande;
  }

  // A distance so small that the series would hold millions of points: refused whole.
  Pts().fPosition.Set(0.01);
  ASSERT_TRUE(host_.chooseCommand(kCmdDPntB));
  Clic(0, 0);
  Effacer();
  Clic(1000000, 0);
  EXPECT_TRUE(Refuse());
  EXPECT_TRUE(Points().empty());

  // The limit counts the points made: 10001 parts of the line are 10000 points, which are made.
  Pts().fPosition.Set(100);
  Clic(0, 0);
  Effacer();
  Clic(1000000, 0);
  EXPECT_FALSE(Refuse());
  EXPECT_EQ(Vivants(kTypePntB).size(), 10000u);
}

TEST_F(PointTest, SeriesAlongASegmentOrACircleIncludeBothEnds) {
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Clic(0, 0);
  Clic(1000000, 0);
  Pts().fPosition.Set(250000);
  ASSERT_TRUE(host_.chooseCommand(kCmdDCerPntB));
  Clic(300000, 0);
  EXPECT_TRUE(Sur({{0, 0, 0},
                   {200000, 0, 0},
                   {400000, 0, 0},
                   {600000, 0, 0},
                   {800000, 0, 0},
                   {1000000, 0, 0}}));
  Annuler();

  // A full circle in four parts: five points, the first and the last on the circle's start.
  ASSERT_TRUE(host_.chooseCommand(kCmdCercleCentre));
  Clic(500000, 400000);
  Pts().fNombre.Set(4);
  ASSERT_TRUE(host_.chooseCommand(kCmdNCerPntB));
  Clic(600000, 400000);
  const std::vector<XPoint3> v = Points();
  ASSERT_EQ(v.size(), 5u);
  EXPECT_TRUE(Proche(v.front(), v.back(), 1e-3));
  for (size_t i = 0; i + 1 < v.size(); ++i) {
    EXPECT_NEAR(std::hypot(v[i].x - 500000, v[i].y - 400000), 100000, 1e-3) << i;
    EXPECT_NEAR(std::hypot(v[i + 1].x - v[i].x, v[i + 1].y - v[i].y), 100000 * std::sqrt(2.0), 1e-3)
        << i;
  }

  // A quarter arc in three parts: four points 30 degrees apart, its ends included.
  Annuler();
  ASSERT_TRUE(host_.chooseCommand(kCmdArcCentre));
  doc_->GetPrefs()->fCercleParam->fAngleDebut.Set(0);
  doc_->GetPrefs()->fCercleParam->fAngleFin.Set(90);
  Clic(0, -400000);
  Pts().fNombre.Set(3);
  ASSERT_TRUE(host_.chooseCommand(kCmdNCerPntB));
  Clic(70000, -330000);
  std::vector<XPoint3> quart;
  for (double a : {0.0, 30.0, 60.0, 90.0})
    quart.push_back(
        {100000 * std::cos(a * M_PI / 180), -400000 + 100000 * std::sin(a * M_PI / 180), 0});
  EXPECT_TRUE(Sur(quart));

  // Nothing under the click: refused, nothing made.
  ASSERT_TRUE(host_.chooseCommand(kCmdDCerPntB));
  Effacer();
  Clic(300000, 700000);
  EXPECT_TRUE(Refuse());
  EXPECT_EQ(Points().size(), 4u);

  // 10000 parts of the segment, both ends included, are 10001 points: over the limit, refused.
  Pts().fPosition.Set(100.01);
  Effacer();
  Clic(300000, 0);
  EXPECT_TRUE(Refuse());
  EXPECT_EQ(Points().size(), 4u);
}

}  // namespace
