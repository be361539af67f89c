// Contours and rooms rebuilt from their histories: free polyline, rectangle, rounded rectangle,
// regular polygon, ellipse, two segments, the part of another contour and the automatic room,
// each with the cases it refuses; a refused replay leaves the block as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "ContourEssai.h"

using dessin_essai::BaseContour;
using dessin_essai::Libre;
using dessin_essai::Proche;
using dessin_essai::Sur;
using dessin_essai::Vecteur;

namespace {

// Each test replays construction histories on a fresh element and checks the return code together
// with the points it leaves. Histo passes the function code, points and parameters to
// AjouterContourHisto, which writes the history into a block with room for a given number of
// points and runs ExecuteHistos while the element is being created. The ID comes back even when
// the replay refuses, so a test can look the element up with C or P and check that it is still
// empty. Points reads the outline back in order for comparison.
class ContourHistoTest : public BaseContour {
 protected:
  // The block's capacity comes from `points`: lowering it is how the tests reach the refusal for
  // lack of room, while 200 is ample for the ordinary cases.
  uint32_t Histo(uint32_t fn, const std::vector<PntC>& pcs, const std::vector<double>& params,
                 int16_t* r, uint32_t code = kTypeContour, uint32_t points = 200) {
    return AjouterContourHisto(code, fn, pcs, params, r, points);
  }
  // Normal of the XY plane, placed first in the histories that need a plane. Its length is 1000 on
  // purpose visible: the ellipse test finds the same length in the stored normal.
  const PntC kZ = Vecteur(XVecteur3(0, 0, 1000));
};

TEST_F(ContourHistoTest, FreePolylineAndItsStatus) {
  int16_t r = 0;
  // One point is too few for a contour.
  uint32_t id = Histo(kFnContour, {Libre(XPoint3(0, 0, 0))}, {}, &r);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(C(id)->GetNbPt(), 0u);

  // AjouterContourHisto sets the closed and traced flags before the replay, so finding the contour
  // open below shows that this function clears the closed flag itself.
  id = Histo(kFnContourV, {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(10, 0, 0))}, {}, &r);
  EXPECT_EQ(r, 0);
  EXPECT_FALSE(C(id)->Is(kContourFerme));
  EXPECT_TRUE(C(id)->Is(kContourTrace));
  EXPECT_TRUE(C(id)->HasHistorique());

  // The parameters, one per point here and none in the case above, do not disturb the replay.
  id = Histo(kFnContour,
             {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(10, 0, 0)), Libre(XPoint3(0, 10, 0))},
             {1, 2, 3}, &r);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(C(id)->Is(kContourFerme));
  EXPECT_EQ(Points(C(id)).size(), 3u);
  // Adding the normal to the origin turns the vector into a point that Proche can compare. The
  // three points turn counterclockwise, hence +Z, and the length is 1.
  EXPECT_TRUE(Proche(XPoint3() + C(id)->GetNormal(0), XPoint3(0, 0, 1)));

  // A point that fails to resolve fails the replay even when the last one resolves.
  const uint32_t s = AjouterSegment(XPoint3(0, 0, 0), XPoint3(50, 0, 0));
  PntC perdu;
  const XPoint3 o(0, 0, 0);
  // Attaches the point to vertex 9 of a segment that has only two ends.
  perdu.Init(eSommet, &o, s, 9, 0, 0);
  Histo(kFnContour, {perdu, Libre(XPoint3(10, 0, 0)), Libre(XPoint3(0, 10, 0))}, {}, &r);
  EXPECT_NE(r, 0);
  base.Unlock();
}

TEST_F(ContourHistoTest, RectangleRunsFromTheFirstCornerToTheOpposite) {
  int16_t r = 0;
  // The two corners give the diagonal and the last vector the direction of the first side: 400
  // along X, then 300 across it.
  const uint32_t id =
      Histo(kFnContourRect,
            {kZ, Libre(XPoint3(0, 0, 0)), Libre(XPoint3(400, 300, 0)), Vecteur(XVecteur3(1, 0, 0))},
            {}, &r);
  ASSERT_EQ(r, 0);
  const std::vector<XPoint3> pts = Points(C(id));
  const std::vector<XPoint3> attendus = {XPoint3(0, 0, 0), XPoint3(400, 0, 0), XPoint3(400, 300, 0),
                                         XPoint3(0, 300, 0)};
  ASSERT_EQ(pts.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(Proche(pts[i], attendus[i])) << i;
  // Without a direction the plane's own axes are used.
  const uint32_t sans =
      Histo(kFnContourRectV, {kZ, Libre(XPoint3(0, 0, 0)), Libre(XPoint3(400, 300, 0))}, {}, &r);
  EXPECT_EQ(r, 0);
  // Points 0 and 2 are the given corners whichever axis the first side follows, so only these two
  // are compared.
  EXPECT_TRUE(Proche(Points(C(sans))[0], XPoint3(0, 0, 0)));
  EXPECT_TRUE(Proche(Points(C(sans))[2], XPoint3(400, 300, 0)));
  // A missing corner.
  Histo(kFnContourRect, {kZ, Libre(XPoint3(0, 0, 0))}, {}, &r);
  EXPECT_NE(r, 0);
  base.Unlock();
}

TEST_F(ContourHistoTest, RoundedRectangleKeepsItsArcsWhenTheRadiusIsTooLarge) {
  int16_t r = 0;
  // The radius of 500 exceeds both sides of the 400 by 300 rectangle, yet the replay accepts it.
  const uint32_t id =
      Histo(kFnContourRectArrondi,
            {kZ, Libre(XPoint3(0, 0, 0)), Libre(XPoint3(400, 300, 0)), Vecteur(XVecteur3(1, 0, 0))},
            {500}, &r);
  ASSERT_EQ(r, 0);
  const std::vector<XPoint3> pts = Points(C(id));
  // Four corner arcs of seven points each.
  ASSERT_EQ(pts.size(), 28u);
  // No straight parts: every point lies at the radius from the centre.
  for (const XPoint3& p : pts) EXPECT_NEAR(Distance(p, XPoint3(200, 150, 0)), 500, 1e-9);
  // Index 6 ends the first arc and index 7 starts the second. With no straight side between them
  // they coincide, and both are kept.
  EXPECT_TRUE(Proche(pts[6], pts[7]));
  base.Unlock();
}

TEST_F(ContourHistoTest, RegularPolygonAndItsRefusals) {
  int16_t r = 0;
  const XPoint3 c(100, 100, 0), p0(200, 100, 0);
  // The number of sides is truncated, not rounded: 6.9 gives a hexagon.
  const uint32_t id = Histo(kFnContourPoly, {kZ, Libre(c), Libre(p0)}, {6.9}, &r);
  ASSERT_EQ(r, 0);
  const std::vector<XPoint3> pts = Points(C(id));
  ASSERT_EQ(pts.size(), 6u);
  EXPECT_TRUE(Proche(pts[0], p0));
  for (const XPoint3& p : pts) EXPECT_NEAR(Distance(p, c), 100, 1e-9);
  // The second vertex is a sixth of a turn counterclockwise from the first: 100 + 100 cos 60° =
  // 150 and 100 + 100 sin 60° = 100 + 50√3.
  EXPECT_TRUE(Proche(pts[1], XPoint3(150, 100 + 50 * std::sqrt(3.0), 0)));

  // Each row spoils one input of a polygon that would otherwise replay. 40000 is above 32767, the
  // largest signed 16-bit value, and 50 sides are asked of a block with room for 20.
  struct {
    const char* nom;
    XPoint3 sommet;
    double n;
    uint32_t place;
  } refus[] = {{"first vertex at the centre", c, 6, 200},
               {"two vertices", p0, 2, 200},
               {"beyond 16 bits", p0, 40000, 200},
               {"more than the room holds", p0, 50, 20},
               {"not a number", p0, std::nan(""), 200}};
  for (const auto& k : refus) {
    const uint32_t e =
        Histo(kFnContourPoly, {kZ, Libre(c), Libre(k.sommet)}, {k.n}, &r, kTypeContour, k.place);
    EXPECT_EQ(r, -1) << k.nom;
    EXPECT_EQ(C(e)->GetNbPt(), 0u) << k.nom;
  }
  base.Unlock();
}

TEST_F(ContourHistoTest, EllipseAndItsRefusals) {
  int16_t r = 0;
  // The points after the normal are the centre, the end of the first axis, and a point whose
  // distance from that axis, here 100, is the second half-axis. The ellipse need not pass through
  // that last point: at x = 50 it only reaches y = -96.8.
  const uint32_t id =
      Histo(kFnContourEllipse,
            {kZ, Libre(XPoint3(0, 0, 0)), Libre(XPoint3(200, 0, 0)), Libre(XPoint3(50, -100, 0))},
            {8}, &r);
  ASSERT_EQ(r, 0);
  const std::vector<XPoint3> pts = Points(C(id));
  ASSERT_EQ(pts.size(), 8u);
  EXPECT_TRUE(Proche(pts[0], XPoint3(200, 0, 0)));
  // Eight points are 45 degrees apart, so index 2 is a quarter turn on, towards the side of the
  // fourth point.
  EXPECT_TRUE(Proche(pts[2], XPoint3(0, -100, 0)));
  // The outline turns clockwise here, but the stored normal remains the one given, neither
  // reversed nor normalised.
  EXPECT_EQ(C(id)->GetNormalStocke(), XVecteur3(0, 0, 1000));
  // The fourth point on the first axis, or the first axis empty.
  Histo(kFnContourEllipse,
        {kZ, Libre(XPoint3(0, 0, 0)), Libre(XPoint3(200, 0, 0)), Libre(XPoint3(-80, 0, 0))}, {8},
        &r);
  EXPECT_EQ(r, -1);
  Histo(kFnContourEllipse,
        {kZ, Libre(XPoint3(0, 0, 0)), Libre(XPoint3(0, 0, 0)), Libre(XPoint3(0, 50, 0))}, {8}, &r);
  EXPECT_EQ(r, -1);
  base.Unlock();
}

TEST_F(ContourHistoTest, QuadrilateralBetweenTwoSegments) {
  const uint32_t s1 = AjouterSegment(XPoint3(0, 0, 0), XPoint3(100, 0, 0));
  const uint32_t s2 = AjouterSegment(XPoint3(0, 50, 0), XPoint3(100, 50, 0));
  const uint32_t s3 = AjouterSegment(XPoint3(100, 50, 0), XPoint3(0, 50, 0));
  int16_t r = 0;
  // The positions given to Sur are left at the origin: the corners come from the ends of the
  // segments named by ID.
  uint32_t id = Histo(kFnContour2Seg, {Sur(XPoint3(), s1), Sur(XPoint3(), s2)}, {}, &r);
  ASSERT_EQ(r, 0);
  // The second segment is walked backwards, from (100, 50) to (0, 50). Taken forwards, the sides
  // joining the two segments would cross.
  EXPECT_EQ(Points(C(id)), (std::vector<XPoint3>{XPoint3(0, 0, 0), XPoint3(100, 0, 0),
                                                 XPoint3(100, 50, 0), XPoint3(0, 50, 0)}));
  EXPECT_TRUE(C(id)->Is(kContourFerme | kContourRempli | kContourOption));
  // The traced flag was set before the replay, so the replay has removed it.
  EXPECT_FALSE(C(id)->Is(kContourTrace));
  // Drawn the other way, the second segment is taken as it is so as not to cross.
  id = Histo(kFnContour2Seg, {Sur(XPoint3(), s1), Sur(XPoint3(), s3)}, {}, &r);
  ASSERT_EQ(r, 0);
  EXPECT_EQ(Points(C(id))[2], XPoint3(100, 50, 0));
  EXPECT_EQ(Points(C(id))[3], XPoint3(0, 50, 0));
  // A free point names no segment, and no element has the ID 999 used next.
  Histo(kFnContour2Seg, {Sur(XPoint3(), s1), Libre(XPoint3())}, {}, &r);
  EXPECT_EQ(r, -1);
  Histo(kFnContour2Seg, {Sur(XPoint3(), s1), Sur(XPoint3(), 999)}, {}, &r);
  EXPECT_EQ(r, -1);
  base.Unlock();
}

TEST_F(ContourHistoTest, PartOfAnotherContourBetweenTwoIndices) {
  // A zigzag of ten distinct points, so that a wrong index shows up in the comparison.
  std::vector<XPoint3> dix;
  for (int i = 0; i < 10; ++i) dix.emplace_back(i * 10.0, (i % 2) * 10.0, 0);
  const uint32_t source = AjouterContour(dix, kContourFerme);
  int16_t r = 0;
  // Both indices are included. When the first is the larger, the walk passes from 9 to 0: 5 to 2
  // gives eight points. Equal indices mean a full turn that repeats its start, eleven points in
  // all.
  struct {
    double i1, i2;
    std::vector<int> indices;
  } cas[] = {{2, 5, {2, 3, 4, 5}},
             {5, 2, {5, 6, 7, 8, 9, 0, 1, 2}},
             {3, 3, {3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3}}};
  for (const auto& k : cas) {
    const uint32_t id = Histo(kFnCoupeContour, {Sur(XPoint3(), source)}, {k.i1, k.i2}, &r);
    ASSERT_EQ(r, 0);
    std::vector<XPoint3> attendus;
    for (int i : k.indices) attendus.push_back(dix[static_cast<size_t>(i)]);
    EXPECT_EQ(Points(C(id)), attendus) << k.i1 << " " << k.i2;
  }
  // Valid indices run from 0 to 9, so 10 is the first one refused, at either end. Naming std::pair
  // once lets the loop deduce the type of the other entries.
  for (auto [i1, i2] : {std::pair{10.0, 2.0}, {2.0, 10.0}, {-1.0, 2.0}, {std::nan(""), 2.0}}) {
    const uint32_t id = Histo(kFnCoupeContour, {Sur(XPoint3(), source)}, {i1, i2}, &r);
    EXPECT_EQ(r, -1) << i1 << " " << i2;
    EXPECT_EQ(C(id)->GetNbPt(), 0u);
  }
  // Ten points do not fit a room for five; a missing source.
  Histo(kFnCoupeContour, {Sur(XPoint3(), source)}, {0, 9}, &r, kTypeContour, 5);
  EXPECT_EQ(r, -1);
  Histo(kFnCoupeContour, {Sur(XPoint3(), 999)}, {0, 3}, &r);
  EXPECT_EQ(r, -1);
  base.Unlock();
}

TEST_F(ContourHistoTest, UnknownFunctionsAndTheRoomsOwnList) {
  int16_t r = 0;
  const std::vector<PntC> trois = {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(10, 0, 0)),
                                   Libre(XPoint3(0, 10, 0))};
  // The first code belongs to no construction. The next ones show that contour and room each
  // accept their own polyline function and refuse the other's.
  Histo(1200, trois, {}, &r);
  EXPECT_EQ(r, -1);
  Histo(kFnPiece, trois, {}, &r);
  EXPECT_EQ(r, -1);
  const uint32_t piece = Histo(kFnPiece, trois, {0, 0, 0}, &r, kTypeContourPiece);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(P(piece)->GetNbPt(), 3u);
  Histo(kFnContour, trois, {}, &r, kTypeContourPiece);
  EXPECT_EQ(r, -1);
  base.Unlock();
}

// Surface generator that reports success but returns only two points and no area, so the refusal
// has to come from the replay's own check of the result.
int16_t DeuxPoints(BaseDD*, const XPoint3& p, const XVecteur3&, const XVecteur3&, int32_t,
                   XPoint3* out, int32_t& count, double& area) {
  out[0] = p;
  out[1] = p + XVecteur3(10, 0, 0);
  count = 2;
  area = 0;
  return 0;
}

TEST_F(ContourHistoTest, AutomaticRoomTakesTheRegionAroundItsSeed) {
  int16_t r = 0;
  const std::vector<PntC> pcs = {kZ, Libre(XPoint3(1000, 1000, 0)), Libre(XPoint3(1300, 1400, 0))};
  // The third point lies 300 and 400 from the seed, and the region extends that far on both sides:
  // 700 to 1300 in X, 600 to 1400 in Y.
  const uint32_t id = Histo(kFnPieceAuto, pcs, {0, 0, 0}, &r, kTypeContourPiece);
  ASSERT_EQ(r, 0);
  EXPECT_EQ(Points(P(id)), (std::vector<XPoint3>{XPoint3(700, 600, 0), XPoint3(1300, 600, 0),
                                                 XPoint3(1300, 1400, 0), XPoint3(700, 1400, 0)}));
  // The size covers the four points actually stored plus a history of three points and three
  // parameters, not the room reserved for 200 points.
  EXPECT_EQ(P(id)->GetTaille(), P(id)->CalculTailleSansHist() + Historique::GetTaille(3, 3));

  InstallerGenerateurSurface(DeuxPoints);
  Histo(kFnPieceAutoRemplie, pcs, {0, 0, 0}, &r, kTypeContourPiece);
  // The generator is shared state that outlasts the test, so it is removed as soon as the replay
  // is done.
  InstallerGenerateurSurface(nullptr);
  EXPECT_EQ(r, -1);
  base.Unlock();
}

TEST_F(ContourHistoTest, ReplayFollowsTheSegmentsItIsAttachedTo) {
  const uint32_t s1 = AjouterSegment(XPoint3(0, 0, 0), XPoint3(100, 0, 0));
  const uint32_t s2 = AjouterSegment(XPoint3(0, 50, 0), XPoint3(100, 50, 0));
  int16_t r = 0;
  const uint32_t id = Histo(kFnContour2Seg, {Sur(XPoint3(), s1), Sur(XPoint3(), s2)}, {}, &r);
  ASSERT_EQ(r, 0);
  const XPoint3 loin(100, 80, 0);
  // Moving the segment does not touch the contour by itself; the explicit replay below picks up
  // the new end. It lands at index 2 because the second segment is walked backwards.
  Seg(s2)->SetPt2(&loin);
  ASSERT_EQ(C(id)->ExecuteHistos(), 0);
  EXPECT_EQ(Points(C(id))[2], loin);
  // The history must survive its own replay, or the contour could follow only one change.
  EXPECT_TRUE(C(id)->HasHistorique());
  base.Unlock();
}

}  // namespace
