// Plane geometry functions: signed angles, circle/circle and circle/line intersections (with the
// near-tangent cases), distance to a line, the position codes of line crossings, and the
// point-in-polygon test on convex, concave and diagonal-edged polygons.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Geo2D.h"

namespace {

constexpr double kPi = TAngle::kPi;

void AttendPoint2(const XPoint2& p, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

}  // namespace

TEST(Geo2DTest, SignedAngles) {
  struct Cas {
    XPoint2 A, O, B;
    double angle;
  } cas[] = {
      {XPoint2(1, 0), XPoint2(0, 0), XPoint2(0, 1), kPi / 2},
      {XPoint2(1, 0), XPoint2(0, 0), XPoint2(0, -3), -kPi / 2},
      {XPoint2(1, 0), XPoint2(0, 0), XPoint2(-1, 0), kPi},
      {XPoint2(-1, 0), XPoint2(0, 0), XPoint2(1, 0), kPi},  // a negative zero cross product
      {XPoint2(5, 5), XPoint2(4, 4), XPoint2(3, 5), kPi / 2},
  };
  for (const Cas& c : cas) {
    double a = 99;
    EXPECT_EQ(Angle(c.A, c.O, c.B, a), 0);
    EXPECT_NEAR(a, c.angle, 1e-12) << c.A.x << " " << c.B.x << " " << c.B.y;
  }
  double a = 99;
  EXPECT_EQ(Angle(XPoint2(1, 0), XPoint2(1, 0), XPoint2(0, 1), a), -1);
  EXPECT_EQ(Angle(XPoint2(1, 0), XPoint2(0, 1), XPoint2(0, 1), a), -1);
  EXPECT_EQ(a, 99);

  EXPECT_EQ(Angle2Pt(XPoint2(0, 0), XPoint2(0, -5), a), 0);
  EXPECT_NEAR(a, -kPi / 2, 1e-12);
  EXPECT_EQ(Angle2Pt(XPoint2(3, 3), XPoint2(2, 3), a), 0);
  EXPECT_NEAR(a, kPi, 1e-12);
  a = 99;
  EXPECT_EQ(Angle2Pt(XPoint2(3, 3), XPoint2(3, 3), a), -1);
  EXPECT_EQ(a, 99);
}

TEST(Geo2DTest, AngleFromThreePointsIsFoldedFromMinusPi) {
  struct Cas {
    XPoint2 A, O, B;
    double angle;
  } cas[] = {
      {XPoint2(1, 0), XPoint2(0, 0), XPoint2(0, -1), -kPi / 2},
      {XPoint2(1, 0), XPoint2(0, 0), XPoint2(-1, 0), -kPi},  // the half-turn is -pi here
      {XPoint2(0, -1), XPoint2(0, 0), XPoint2(1, 0), kPi / 2},
      {XPoint2(-1, -1), XPoint2(0, 0), XPoint2(-1, 1), -kPi / 2},  // across the cut of atan2
      {XPoint2(0, 0), XPoint2(0, 0), XPoint2(0, 1), kPi / 2},      // an empty OA counts as 0
  };
  for (const Cas& c : cas) {
    TAngle t = Angle3Pt(c.A, c.O, c.B);
    EXPECT_NEAR(t.GetAngleRadian(), c.angle, 1e-12) << c.A.x << " " << c.A.y << " " << c.B.x;
    EXPECT_EQ(t.GetAngleIntervalleMini(), -kPi);
  }
}

TEST(Geo2DTest, CircleCircle) {
  XPoint2 out[2];
  // Outer tangency, in either argument order: the point 5 from the larger centre.
  EXPECT_EQ(IntersectionCercleCercle(XPoint2(0, 0), 5, XPoint2(8, 0), 3, out), 1);
  AttendPoint2(out[0], 5, 0);
  EXPECT_EQ(IntersectionCercleCercle(XPoint2(0, 8), 3, XPoint2(0, 0), 5, out), 1);
  AttendPoint2(out[0], 0, 5);
  // Inner tangency: the tangent point twice.
  EXPECT_EQ(IntersectionCercleCercle(XPoint2(0, 0), 5, XPoint2(2, 0), 3, out), 2);
  AttendPoint2(out[0], 5, 0);
  AttendPoint2(out[1], 5, 0);
  // Two crossings, the one counter-clockwise from the centre line first.
  EXPECT_EQ(IntersectionCercleCercle(XPoint2(0, 0), 5, XPoint2(6, 0), 5, out), 2);
  AttendPoint2(out[0], 3, 4);
  AttendPoint2(out[1], 3, -4);

  out[0] = XPoint2(-7, -7);
  for (double d : {9.0, 1.0, 0.0})
    EXPECT_EQ(IntersectionCercleCercle(XPoint2(0, 0), 5, XPoint2(d, 0), 3, out), 0) << d;
  EXPECT_EQ(out[0], XPoint2(-7, -7));
}

TEST(Geo2DTest, CircleCircleNearTangencyGivesNoNaN) {
  // Rounding carries the cosine to 1.0000000000000002 here: the tangent point comes twice.
  const XPoint2 C1(-575.1005160110205, 813.125353463365), C2(-931.7094103783766, 732.7975660013428);
  const double r1 = 669.8201954956256, r2 = 304.27613935402746;
  XPoint2 out[2];
  ASSERT_EQ(IntersectionCercleCercle(C1, r1, C2, r2, out), 2);
  for (const XPoint2& p : out) {
    ASSERT_FALSE(std::isnan(p.x) || std::isnan(p.y));
    EXPECT_NEAR((p - C1).Norme(), r1, 1e-6);
    EXPECT_NEAR((p - C2).Norme(), r2, 1e-6);
  }
  AttendPoint2(out[0], out[1].x, out[1].y, 1e-6);
}

TEST(Geo2DTest, CircleLine) {
  XPoint2 out[2];
  struct Cas {
    XPoint2 P1, P2, C;
    double r;
    int16_t n;
    XPoint2 a, b;
  } cas[] = {
      // Slanted: the roots of the quadratic, larger x first.
      {XPoint2(0, 0), XPoint2(20, 0), XPoint2(10, 0), 5, 2, XPoint2(15, 0), XPoint2(5, 0)},
      {XPoint2(0, 0), XPoint2(1, 2), XPoint2(0, 0), 5, 2, XPoint2(2, 4),
       XPoint2(-2, -4)},  // x = +-2.236
      // Coordinates are truncated toward zero.
      {XPoint2(0, 0), XPoint2(1, 0), XPoint2(-10.5, 0), 5, 2, XPoint2(-5, 0), XPoint2(-15, 0)},
      // Missing by less than the truncation still touches: distance 10.5 -> 10 = r, 11.9 -> 11 = r
      // + 1.
      {XPoint2(-20, 10.5), XPoint2(20, 10.5), XPoint2(0, 0), 10, 1, XPoint2(0, 10), XPoint2()},
      {XPoint2(-20, 11.9), XPoint2(20, 11.9), XPoint2(0, 0), 10, 1, XPoint2(0, 11), XPoint2()},
      {XPoint2(-20, 12), XPoint2(20, 12), XPoint2(0, 0), 10, 0, XPoint2(), XPoint2()},
      // Vertical lines.
      {XPoint2(3, -9), XPoint2(3, 9), XPoint2(0, 0), 5, 2, XPoint2(3, 4), XPoint2(3, -4)},
      {XPoint2(5, -9), XPoint2(5, 9), XPoint2(0, 0.5), 5, 1, XPoint2(5, 0), XPoint2()},
      {XPoint2(6, -9), XPoint2(6, 9), XPoint2(0, 0), 5, 0, XPoint2(), XPoint2()},
  };
  for (const Cas& c : cas) {
    out[0] = out[1] = XPoint2(-77, -77);
    ASSERT_EQ(IntersectionCercleDroite(c.P1, c.P2, c.C, c.r, out), c.n) << c.P1.x << " " << c.P1.y;
    if (c.n >= 1) AttendPoint2(out[0], c.a.x, c.a.y);
    if (c.n == 2) AttendPoint2(out[1], c.b.x, c.b.y);
    if (c.n == 0) {
      EXPECT_EQ(out[0], XPoint2(-77, -77));
    }
  }
}

TEST(Geo2DTest, CircleSegmentKeepsThePointsBetweenTheEnds) {
  XPoint2 out[2];
  EXPECT_EQ(IntersectionCercleSegment(XPoint2(0, 0), XPoint2(20, 0), XPoint2(10, 0), 5, out), 2);
  AttendPoint2(out[0], 15, 0);
  AttendPoint2(out[1], 5, 0);
  // Only the second point lies on the segment: it comes first.
  EXPECT_EQ(IntersectionCercleSegment(XPoint2(12, 0), XPoint2(0, 0), XPoint2(10, 0), 5, out), 1);
  AttendPoint2(out[0], 5, 0);
  // An end on the circle counts.
  EXPECT_EQ(IntersectionCercleSegment(XPoint2(3, 0), XPoint2(3, 4), XPoint2(0, 0), 5, out), 1);
  AttendPoint2(out[0], 3, 4);
  out[0] = XPoint2(-77, -77);
  EXPECT_EQ(IntersectionCercleSegment(XPoint2(6, 0), XPoint2(14, 0), XPoint2(10, 0), 5, out), 0);
  EXPECT_EQ(out[0], XPoint2(-77, -77));
}

TEST(Geo2DTest, DistanceToALineIsTruncated) {
  EXPECT_EQ(DisPtDroite(XPoint2(0, 0), XPoint2(10, 0), XPoint2(5, 3.7)), 3);
  EXPECT_EQ(DisPtDroite(XPoint2(0, 0), XPoint2(10, 10), XPoint2(0, 10)), 7);  // 7.07
  EXPECT_EQ(DisPtDroite(XPoint2(0, 0), XPoint2(10, 0), XPoint2(50, -2.2)), 2);
  EXPECT_EQ(DisPtDroite(XPoint2(1, 1), XPoint2(1, 1), XPoint2(4, 5.5)), 5);  // from P1: 5.4
}

TEST(Geo2DTest, LineCrossingCodes) {
  const XPoint2 P1(0, 0), P2(10, 0);
  struct Cas {
    XPoint2 P3, P4;
    int16_t code;
    XPoint2 X;
  } cas[] = {
      {XPoint2(5, -5), XPoint2(5, 5), 11, XPoint2(5, 0)},
      {XPoint2(5, 1), XPoint2(5, 5), 1, XPoint2(5, 0)},
      {XPoint2(15, -5), XPoint2(15, 5), 10, XPoint2(15, 0)},
      {XPoint2(15, 1), XPoint2(15, 5), 0, XPoint2(15, 0)},
      {XPoint2(10.04, -1), XPoint2(10.04, 1), 11, XPoint2(10.04, 0)},  // within 0.1 of the end
      {XPoint2(-1, -1), XPoint2(1, 1), 11, XPoint2(0, 0)},
  };
  for (const Cas& c : cas) {
    XPoint2 X;
    EXPECT_EQ(IntDroit(P1, P2, c.P3, c.P4, X), c.code) << c.P3.x << " " << c.P3.y;
    AttendPoint2(X, c.X.x, c.X.y);
  }

  XPoint2 garde(-7, -7);
  EXPECT_EQ(IntDroit(P1, P2, XPoint2(0, 1), XPoint2(10, 1), garde), 99);  // parallel
  // Slopes 1 and 1.005 agree within 1 %: parallel too.
  EXPECT_EQ(IntDroit(XPoint2(0, 0), XPoint2(100, 100), XPoint2(0, 10), XPoint2(100, 110.5), garde),
            99);
  EXPECT_EQ(IntDroit(P1, P1, XPoint2(5, -5), XPoint2(5, 5), garde), 99);  // no first line
  EXPECT_EQ(IntDroit(P1, P2, 1.0, 0.0, 1e30, garde), 99);                 // too far
  EXPECT_EQ(garde, XPoint2(-7, -7));

  XPoint2 X;
  EXPECT_EQ(IntDroit(P1, P2, 1.0, 0.0, 5.0, X), 1);  // x = 5
  AttendPoint2(X, 5, 0);
  EXPECT_EQ(IntDroit(P1, P2, 0.0, 2.0, 6.0, X), 99);  // y = 3: parallel
}

TEST(Geo2DTest, IntegerLineCrossingTestsTheTruncatedPoint) {
  Point2 X(-7, -7);
  // (5, 1.5) lies 0.5 beyond the second segment's end; truncated to (5, 1) it lies on it.
  EXPECT_EQ(IntDroit(Point2(0, 0), Point2(10, 3), Point2(5, -5), Point2(5, 1), X), 11);
  EXPECT_EQ(X, Point2(5, 1));
  EXPECT_EQ(IntDroit(Point2(0, 0), Point2(-10, -3), Point2(-5, -5), Point2(-5, 5), X), 11);
  EXPECT_EQ(X, Point2(-5, -1));
  // The double form sees no second-segment hit there.
  XPoint2 Y;
  EXPECT_EQ(IntDroit(XPoint2(0, 0), XPoint2(10, 3), XPoint2(5, -5), XPoint2(5, 1), Y), 1);

  EXPECT_EQ(IntDroit(Point2(0, 0), Point2(10, 3), 1.0, 0.0, 20.0, X), 0);
  EXPECT_EQ(X, Point2(20, 6));
  Point2 garde(-7, -7);
  EXPECT_EQ(IntDroit(Point2(0, 0), Point2(10, 0), Point2(0, 1), Point2(10, 1), garde), 99);
  EXPECT_EQ(garde, Point2(-7, -7));
}

TEST(Geo2DTest, PointInPolygon) {
  const XPoint2 carre[] = {XPoint2(0, 0), XPoint2(10, 0), XPoint2(10, 10), XPoint2(0, 10)};
  const XPoint2 carreFerme[] = {XPoint2(0, 0), XPoint2(10, 0), XPoint2(10, 10), XPoint2(0, 10),
                                XPoint2(0, 0)};
  // An L: the notch (4..10, 4..10) lies inside the box but outside the polygon.
  const XPoint2 enL[] = {XPoint2(0, 0), XPoint2(10, 0), XPoint2(10, 4),
                         XPoint2(4, 4), XPoint2(4, 10), XPoint2(0, 10)};
  // Diagonal edges only, clockwise.
  const XPoint2 losange[] = {XPoint2(5, 0), XPoint2(0, 5), XPoint2(5, 10), XPoint2(10, 5)};
  const XPoint2 triangle[] = {XPoint2(0, 0), XPoint2(10, 0), XPoint2(0, 10)};

  struct Cas {
    const XPoint2* V;
    int32_t n;
    XPoint2 P;
    bool dedans;
  } cas[] = {
      {carre, 4, XPoint2(5, 5), true},
      {carre, 4, XPoint2(0, 5), true},    // on an edge
      {carre, 4, XPoint2(10, 10), true},  // on a vertex
      {carre, 4, XPoint2(5, 0.5), true},  // within a unit of an edge: on it after truncation
      {carre, 4, XPoint2(5, 11), false},  // outside the box
      {carreFerme, 5, XPoint2(5, 5), true},
      {carreFerme, 5, XPoint2(0, 5), true},
      {carreFerme, 5, XPoint2(10, 10), true},
      {carreFerme, 5, XPoint2(5, 0.5), true},
      {carreFerme, 5, XPoint2(5, 11), false},
      {enL, 6, XPoint2(2, 2), true},
      {enL, 6, XPoint2(2, 8), true},
      {enL, 6, XPoint2(8, 2), true},
      {enL, 6, XPoint2(7, 7), false},
      {enL, 6, XPoint2(4, 7), true},  // on the notch's edges
      {enL, 6, XPoint2(7, 4), true},
      {enL, 6, XPoint2(9, 5), false},
      {losange, 4, XPoint2(5, 5), true},
      {losange, 4, XPoint2(7, 3), true},
      {losange, 4, XPoint2(3, 8), true},
      {losange, 4, XPoint2(1, 1), false},
      {losange, 4, XPoint2(9, 9), false},
      {losange, 4, XPoint2(2, 2), false},
      {losange, 4, XPoint2(7, 2), true},  // on an edge
      {triangle, 3, XPoint2(3, 3), true},
      {triangle, 3, XPoint2(5, 5), true},  // on the long side
      {triangle, 3, XPoint2(6, 6), false},
      {triangle, 3, XPoint2(9, 0.5), true},
      {triangle, 3, XPoint2(8, 3), false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(PtInOnRgn(c.P, c.V, c.n), c.dedans) << c.n << ": " << c.P.x << " " << c.P.y;

  // The first and the last vertex both on an axis through P (the closing edge runs along the
  // half-axis upwards, or to the right): the first vertex takes the side the walk gives it on
  // the way back, or the parity breaks and a point well inside reads as outside.
  const XPoint2 fermeEnHaut[] = {XPoint2(0, 10),    XPoint2(10, 10),  XPoint2(10, -10),
                                 XPoint2(-10, -10), XPoint2(-10, 20), XPoint2(0, 20)};
  const XPoint2 fermeADroite[] = {XPoint2(10, 0),   XPoint2(10, -10), XPoint2(-10, -10),
                                  XPoint2(-10, 10), XPoint2(20, 10),  XPoint2(20, 0)};
  const XPoint2 fermeEnHautRepete[] = {XPoint2(0, 10),    XPoint2(10, 10),  XPoint2(10, -10),
                                       XPoint2(-10, -10), XPoint2(-10, 20), XPoint2(0, 20),
                                       XPoint2(0, 10)};
  struct CasAxe {
    const XPoint2* V;
    int32_t n;
    XPoint2 P;
    bool dedans;
  } surAxe[] = {
      {fermeEnHaut, 6, XPoint2(0, 0), true},     {fermeEnHaut, 6, XPoint2(-5, 15), true},
      {fermeEnHaut, 6, XPoint2(5, 15), false},   {fermeEnHautRepete, 7, XPoint2(0, 0), true},
      {fermeADroite, 6, XPoint2(0, 0), true},    {fermeADroite, 6, XPoint2(15, 5), true},
      {fermeADroite, 6, XPoint2(15, -5), false},
  };
  for (const CasAxe& c : surAxe)
    EXPECT_EQ(PtInOnRgn(c.P, c.V, c.n), c.dedans) << c.n << ": " << c.P.x << " " << c.P.y;

  // The caller's box decides first.
  EXPECT_FALSE(PtInOnRgn(XPoint2(5, 5), carre, 4, XPoint2(0, 0), XPoint2(4, 4)));
}

TEST(Geo2DTest, PointOutCodes) {
  const XPoint2 carre[] = {XPoint2(0, 0), XPoint2(10, 0), XPoint2(10, 10), XPoint2(0, 10)};
  const XPoint2 enL[] = {XPoint2(0, 0), XPoint2(10, 0), XPoint2(10, 4),
                         XPoint2(4, 4), XPoint2(4, 10), XPoint2(0, 10)};
  struct Cas {
    const XPoint2* V;
    int32_t n;
    XPoint2 P;
    int32_t code;
  } cas[] = {
      {carre, 4, XPoint2(5, 5), 16}, {carre, 4, XPoint2(10, 5), 16}, {carre, 4, XPoint2(-1, 12), 9},
      {carre, 4, XPoint2(11, 5), 2}, {carre, 4, XPoint2(5, -1), 4},  {carre, 4, XPoint2(11, -1), 6},
      {enL, 6, XPoint2(7, 7), 0},    {enL, 6, XPoint2(2, 7), 16},
  };
  for (const Cas& c : cas) EXPECT_EQ(PtOutRgn(c.P, c.V, c.n), c.code) << c.P.x << " " << c.P.y;
  EXPECT_EQ(PtOutRgn(XPoint2(5, 5), carre, 4, XPoint2(6, 0), XPoint2(10, 10)), 1);
}
