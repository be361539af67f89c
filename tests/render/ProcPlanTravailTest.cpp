// The working plane's sinks on a model device: the in-plane test, the crossing test and the
// collection of section segments, with what each leaves to the drawing sink.
#include <gtest/gtest.h>

#include "DessinEssai.h"
#include "render/ProcPlanTravail.h"

using namespace dessin_essai;

namespace {

TEST_F(Modele, InPlaneTestNeedsOneSegmentOfTwoDistinctEndsAndKeepsItsAnswer) {
  uint8_t reponse = 7;
  PAInGreen sink(d, &reponse);
  EXPECT_EQ(reponse, 0);  // cleared at construction
  EXPECT_EQ(sink.mode, kModeFaces);
  sink.ActionSeg(XPoint3(5, 5, 5), XPoint3(5, 5, 5));
  sink.ActionPnt(XPoint3(1, 2, 3));
  EXPECT_EQ(reponse, 0);
  sink.ActionSeg(XPoint3(0, 0, 0), XPoint3(0, 0, 1));
  EXPECT_EQ(reponse, 1);
  sink.ActionSeg(XPoint3(5, 5, 5), XPoint3(5, 5, 5));
  EXPECT_EQ(reponse, 1);
}

TEST_F(Modele, CrossingTestAnswersForTheLastSegment) {
  d->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
  struct Cas {
    XPoint3 a, b;
    uint8_t reponse;
  };
  const Cas cas[] = {
      {XPoint3(0, 0, 5), XPoint3(0, 0, -5), 1},       // across
      {XPoint3(0, 0, 5), XPoint3(1, 0, 5), 0},        // above
      {XPoint3(0, 0, -5), XPoint3(1, 0, -3), 0},      // below
      {XPoint3(0, 0, 1e-7), XPoint3(1, 0, 3), 1},     // one end on the plane (dead zone)
      {XPoint3(7, 0, 0), XPoint3(9, 0, 0), 1},        // in the plane
  };
  for (const Cas& c : cas) {
    uint8_t reponse = 9;
    PACoupePlan sink(d, &reponse);
    EXPECT_EQ(reponse, 0);
    sink.ActionSeg(c.a, c.b);
    EXPECT_EQ(reponse, c.reponse) << c.a.z << " " << c.b.z;
  }
  // A crossing segment, then one wholly above: the answer follows the last one.
  uint8_t reponse = 0;
  PACoupePlan sink(d, &reponse);
  sink.ActionSeg(XPoint3(0, 0, 5), XPoint3(0, 0, -5));
  sink.ActionSeg(XPoint3(0, 0, 5), XPoint3(1, 0, 5));
  EXPECT_EQ(reponse, 0);
  // The plane is the device's at construction.
  d->SetPlanTravail(XPoint3(0, 0, 5), XVecteur3(0, 0, 1));
  sink.ActionSeg(XPoint3(0, 0, 5), XPoint3(1, 0, 5));
  EXPECT_EQ(reponse, 0);
}

TEST_F(Modele, TestSinksDrawWhatTheyDoNotTest) {
  uint8_t reponse = 0;
  PACoupePlan sink(d, &reponse);
  sink.ActionPathStart();
  sink.ActionPathMoveTo(XPoint3(0, 0, 0));
  sink.ActionPathLineTo(XPoint3(50000, 0, 0));
  sink.ActionPathEnd();
  EXPECT_EQ(reponse, 0);  // a path is drawn, not tested
  EXPECT_EQ(Lignes(port).size(), 1u);
}

TEST_F(Modele, SectionSinkKeepsEverySegmentApartAndIgnoresTheRest) {
  ProcCourbeNiveau sink(d, kModeExplosion);
  sink.ActionPlume(1, 1, 0xFF0000, 0);
  sink.ActionCer(XPoint3(1, 0, 0), XPoint3(-1, 0, 0), XPoint3(0, 1, 0));
  sink.ActionArc(XPoint3(1, 0, 0), XPoint3(-1, 0, 0), XPoint3(0, 1, 0));
  const XPoint3 o;
  sink.ActionFac3(o, o, o);
  sink.ActionFac4(o, o, o, o);
  sink.ActionTxt(o, XVecteur3(0, 1, 0), XVecteur3(1, 0, 0), 0, 0, "a");
  sink.ActionPnt(o);
  EXPECT_EQ(sink.points.GetNbElem(), 0u);
  EXPECT_EQ(sink.segments.GetNbElem(), 0u);
  EXPECT_TRUE(port.log().empty());

  sink.ActionSeg(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  sink.ActionSeg(XPoint3(10, 0, 0), XPoint3(10, 20, 0));
  ASSERT_EQ(sink.points.GetNbElem(), 4u);
  ASSERT_EQ(sink.segments.GetNbElem(), 2u);
  auto point = [&](uint32_t i) { return *static_cast<XPoint3*>(sink.points.GetElementFast(i)); };
  auto paire = [&](uint32_t j) { return static_cast<int32_t*>(sink.segments.GetElementFast(j)); };
  EXPECT_EQ(point(2), point(3));  // the shared end is stored twice
  EXPECT_EQ(point(4), XPoint3(10, 20, 0));
  EXPECT_EQ(paire(1)[0], 1);
  EXPECT_EQ(paire(1)[1], 2);
  EXPECT_EQ(paire(2)[0], 3);
  EXPECT_EQ(paire(2)[1], 4);
}

}  // namespace
