// Space geometry functions: plane equations, the position codes of a line crossing a plane,
// coplanar circles (with the tolerance band beyond tangency), circle centres, distances (with
// their degenerate inputs), frames from a normal and the angle at a point.
#include <gtest/gtest.h>

#include <cmath>

#include "GeoTestUtil.h"
#include "geometry/GeoEspace.h"

namespace {

// Compares the GeoEspace functions with results worked out by hand from small literal inputs. A
// test calls a function, checks the returned code or flag, then passes the output coordinates to
// AttendPoint or AttendVecteur, which allow a small absolute error on each coordinate. Where a
// call must find no solution, its output often starts at (-7, -7, -7), so a stray write would
// show. Angles given a reference direction go through Signe first, because one direction can be
// held under values a full turn apart. The fixture clears the shared report register and resets
// the static tolerances around each test.
void AttendPoint(const XPoint3& p, double x, double y, double z, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

void AttendVecteur(const XVecteur3& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, 1e-12);
  EXPECT_NEAR(v.y, y, 1e-12);
  EXPECT_NEAR(v.z, z, 1e-12);
}

// The radians of an angle folded into [-pi, pi).
double Signe(const TAngle& t) { return TAngle::Plier(t.GetAngleRadian(), -TAngle::kPi); }

}  // namespace

using GeoEspaceTest = GeoTest;

TEST_F(GeoEspaceTest, PlaneEquation) {
  double a, b, c, d;
  EquationPlan(XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(0, 1, 0), a, b, c, d);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(d, 0);
  // Not rescaled.
  EquationPlan(XPoint3(2, 0, 0), XPoint3(0, 2, 0), XPoint3(0, 0, 2), a, b, c, d);
  // The normal is the cross product P1P2 ^ P1P3: (-2, 2, 0) ^ (-2, 0, 2) = (4, 4, 4). The last
  // value is the normal times P1, 4 * 2 = 8, so the plane reads ax + by + cz = d, with d on the
  // right-hand side.
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(c, 4);
  EXPECT_EQ(d, 8);
}

TEST_F(GeoEspaceTest, LineAndPlaneCodes) {
  const XPoint3 P1(0, 0, 0), P2(1, 0, 0), P3(0, 1, 0);
  // The code places the crossing X along A to B: 1 at A or before it, 2 strictly between, 3 at B
  // or after it. An end lying on the plane therefore never gives 2. In the slanted row z falls
  // from 4 to 2 over one step, so it reaches 0 after two steps, at x = 4.
  struct Cas {
    XPoint3 A, B;
    int16_t code;
    XPoint3 X;
  } cas[] = {
      {XPoint3(0, 0, 5), XPoint3(0, 0, 10), 1, XPoint3(0, 0, 0)},  // beyond A
      {XPoint3(3, 1, 5), XPoint3(3, 1, -5), 2, XPoint3(3, 1, 0)},  // between
      {XPoint3(0, 0, 10), XPoint3(0, 0, 5), 3, XPoint3(0, 0, 0)},  // beyond B
      {XPoint3(2, 2, 0), XPoint3(2, 2, 5), 1, XPoint3(2, 2, 0)},   // at A
      {XPoint3(0, 0, 5), XPoint3(4, 0, 0), 3, XPoint3(4, 0, 0)},   // at B
      {XPoint3(0, 0, 4), XPoint3(2, 0, 2), 3, XPoint3(4, 0, 0)},   // slanted
  };
  for (const Cas& c : cas) {
    XPoint3 X;
    EXPECT_EQ(IntersectionDroitePlan(c.A, c.B, P1, P2, P3, X), c.code) << c.A.z << " " << c.B.z;
    AttendPoint(X, c.X.x, c.X.y, c.X.z);
  }
  XPoint3 garde(-7, -7, -7);
  EXPECT_EQ(IntersectionDroitePlan(XPoint3(0, 0, 5), XPoint3(3, 4, 5), P1, P2, P3, garde),
            0);  // parallel
  // P1, P2 and (2, 0, 0) are aligned and define no plane. This gives the same code 0 as a parallel
  // line, and X keeps its previous value in both cases.
  EXPECT_EQ(
      IntersectionDroitePlan(XPoint3(0, 0, 5), XPoint3(0, 0, 1), P1, P2, XPoint3(2, 0, 0), garde),
      0);
  EXPECT_EQ(garde, XPoint3(-7, -7, -7));
}

TEST_F(GeoEspaceTest, CoplanarCircles) {
  const XVecteur3 N(0, 0, 1);
  XPoint3 out[2];
  // Exact outer and inner tangency: one point.
  EXPECT_EQ(IntersectionCercleCercle(XPoint3(0, 0, 0), 5, N, XPoint3(8, 0, 0), 3, out), 1);
  AttendPoint(out[0], 5, 0, 0);
  // Inner tangency: the centres are 2 apart, which is 5 - 3. The smaller circle comes first here,
  // so the result must not depend on the larger one being passed first.
  EXPECT_EQ(IntersectionCercleCercle(XPoint3(2, 0, 0), 3, N, XPoint3(0, 0, 0), 5, out), 1);
  AttendPoint(out[0], 5, 0, 0);
  // Within the tolerance band beyond tangency: the tangent point, twice, never NaN.
  for (double e : {8.000001, 8.00000999}) {
    // With e = 8.000001 the usual foot lies at (e * e + 25 - 9) / (2e), about 5.0000004, beyond
    // the radius 5. The squared half chord is then negative and its root would be NaN. The 1e-9
    // check also demands x = 5, not that overshooting foot.
    ASSERT_EQ(IntersectionCercleCercle(XPoint3(0, 0, 0), 5, N, XPoint3(e, 0, 0), 3, out), 2) << e;
    AttendPoint(out[0], 5, 0, 0);
    AttendPoint(out[1], 5, 0, 0);
  }
  ASSERT_EQ(IntersectionCercleCercle(XPoint3(0, 0, 0), 5, N, XPoint3(1.999999, 0, 0), 3, out), 2);
  AttendPoint(out[0], 5, 0, 0, 1e-5);
  AttendPoint(out[1], 5, 0, 0, 1e-5);

  XPoint3 garde[2] = {XPoint3(-7, -7, -7), XPoint3(-7, -7, -7)};
  // Three ways to miss: 8.1 is well over 5 + 3, 1.9 is well under 5 - 3, and concentric circles
  // give no direction between the centres to build on.
  EXPECT_EQ(IntersectionCercleCercle(XPoint3(0, 0, 0), 5, N, XPoint3(8.1, 0, 0), 3, garde), 0);
  EXPECT_EQ(IntersectionCercleCercle(XPoint3(0, 0, 0), 5, N, XPoint3(1.9, 0, 0), 3, garde), 0);
  EXPECT_EQ(IntersectionCercleCercle(XPoint3(1, 1, 1), 5, N, XPoint3(1, 1, 1), 3, garde), 0);
  EXPECT_EQ(garde[0], XPoint3(-7, -7, -7));

  // Two crossings, on the side of N ^ PQ first; in a vertical plane too.
  EXPECT_EQ(IntersectionCercleCercle(XPoint3(0, 0, 0), 5, N, XPoint3(6, 0, 0), 5, out), 2);
  // The centres are 6 apart with equal radii, so the chord crosses at x = 3 and its half length is
  // sqrt(25 - 9) = 4. N ^ PQ = (0, 6, 0) puts the +y point first.
  AttendPoint(out[0], 3, 4, 0);
  AttendPoint(out[1], 3, -4, 0);
  EXPECT_EQ(
      IntersectionCercleCercle(XPoint3(0, 0, 6), 5, XVecteur3(0, 1, 0), XPoint3(0, 0, 0), 5, out),
      2);
  // Here PQ = (0, 0, -6) and N ^ PQ = (-6, 0, 0), so the -x point leads. Reversing N or swapping
  // the circles would swap the two results.
  AttendPoint(out[0], -4, 0, 3);
  AttendPoint(out[1], 4, 0, 3);
}

TEST_F(GeoEspaceTest, CentreOfTheCircleThroughThreePoints) {
  XPoint3 c;
  ASSERT_TRUE(CentreCercle3Pt(XPoint3(0, 0, 0), XPoint3(2, 0, 0), XPoint3(0, 2, 0), c));
  AttendPoint(c, 1, 1, 0);
  ASSERT_TRUE(CentreCercle3Pt(XPoint3(10, 25, 30), XPoint3(10, 20, 35), XPoint3(10, 15, 30), c));
  AttendPoint(c, 10, 20, 30);
  // The three points form an equilateral triangle, whose circle centre is its centroid: 5 / 3 on
  // each axis.
  ASSERT_TRUE(CentreCercle3Pt(XPoint3(5, 0, 0), XPoint3(0, 5, 0), XPoint3(0, 0, 5), c));
  AttendPoint(c, 5.0 / 3, 5.0 / 3, 5.0 / 3);

  XPoint3 garde(-7, -7, -7);
  // Aligned points have no circle through them: the call returns false and leaves the output
  // alone.
  EXPECT_FALSE(CentreCercle3Pt(XPoint3(0, 0, 0), XPoint3(1, 1, 1), XPoint3(3, 3, 3), garde));
  EXPECT_EQ(garde, XPoint3(-7, -7, -7));

  XPoint3 mini(1, 2, 3), maxi(4, 5, 6);
  EXPECT_EQ(EncombrementCercle(XPoint3(0, 0, 0), XPoint3(2, 0, 0), XPoint3(0, 2, 0), mini, maxi),
            0);
  EXPECT_EQ(mini, XPoint3(1, 2, 3));
  EXPECT_EQ(maxi, XPoint3(4, 5, 6));
}

TEST_F(GeoEspaceTest, Distances) {
  EXPECT_NEAR(DisPtDroite(XPoint3(0, 0, 0), XPoint3(10, 0, 0), XPoint3(5, 3, 4)), 5, 1e-9);
  EXPECT_NEAR(DisPtDroite(XPoint3(1, 1, 1), XPoint3(2, 2, 2), XPoint3(1, 1, 1)), 0, 1e-9);
  EXPECT_NEAR(DisPtPlan(XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(0, 1, 0), XPoint3(7, 7, -2)), 2,
              1e-9);
  // The origin gives |0 - 8| / sqrt(48) = 2 / sqrt(3), using the unscaled coefficients (4, 4, 4,
  // 8). The division by the normal's length is therefore essential.
  EXPECT_NEAR(DisPtPlan(XPoint3(2, 0, 0), XPoint3(0, 2, 0), XPoint3(0, 0, 2), XPoint3(0, 0, 0)),
              2 / std::sqrt(3.0), 1e-9);
  // Without a foot point the distance is measured from P1, not from the origin.
  EXPECT_NEAR(DisPtDroite(XPoint3(1, 1, 1), XPoint3(1, 1, 1), XPoint3(4, 5, 1)), 5, 1e-12);
  // The three plane points are aligned, so the normal is null. The answer is the distance from P1
  // to the point, sqrt(9 + 16) = 5.
  EXPECT_NEAR(DisPtPlan(XPoint3(1, 1, 1), XPoint3(2, 1, 1), XPoint3(3, 1, 1), XPoint3(1, 4, 5)), 5,
              1e-12);
}

TEST_F(GeoEspaceTest, FrameFromANormal) {
  XVecteur3 X, Y, Z;
  // A vertical normal of either sign, or a null one, gives the world axes. For (0, 0, -5) the
  // returned Z therefore points opposite to N.
  for (const XVecteur3& N : {XVecteur3(0, 0, -5), XVecteur3(0, 0, 3), XVecteur3()}) {
    GetRepere(N, X, Y, Z);
    EXPECT_EQ(X, XVecteur3(1, 0, 0));
    EXPECT_EQ(Y, XVecteur3(0, 1, 0));
    EXPECT_EQ(Z, XVecteur3(0, 0, 1));
  }
  GetRepere(XVecteur3(1, 0, 0), X, Y, Z);
  AttendVecteur(X, 0, 1, 0);
  AttendVecteur(Y, 0, 0, 1);
  AttendVecteur(Z, 1, 0, 0);
  const double r = std::sqrt(0.5);
  // X is the vertical crossed with N, (0, 0, 1) ^ (0, -1, 1) = (1, 0, 0), and stays horizontal. Y
  // is then Z ^ X, which makes the frame right-handed.
  GetRepere(XVecteur3(0, -1, 1), X, Y, Z);
  AttendVecteur(X, 1, 0, 0);
  AttendVecteur(Y, 0, r, r);
  AttendVecteur(Z, 0, -r, r);
}

TEST_F(GeoEspaceTest, ArbitraryAxisFrame) {
  struct Cas {
    XVecteur3 N, X, Y, Z;
  } cas[] = {
      {XVecteur3(0, 0, 1), XVecteur3(1, 0, 0), XVecteur3(0, 1, 0), XVecteur3(0, 0, 1)},
      {XVecteur3(0, 0, -1), XVecteur3(-1, 0, 0), XVecteur3(0, 1, 0), XVecteur3(0, 0, -1)},
      {XVecteur3(1, 0, 0), XVecteur3(0, 1, 0), XVecteur3(0, 0, 1), XVecteur3(1, 0, 0)},
      {XVecteur3(0, 0, 0), XVecteur3(), XVecteur3(), XVecteur3()},
  };
  // Unlike GetRepere, this frame keeps the sign of a downward normal: X turns to (-1, 0, 0) so
  // that the axes stay right-handed. A null normal gives three null vectors instead of the world
  // axes.
  for (const Cas& c : cas) {
    XVecteur3 X, Y, Z;
    GetRepereACAD(c.N, X, Y, Z);
    AttendVecteur(X, c.X.x, c.X.y, c.X.z);
    AttendVecteur(Y, c.Y.x, c.Y.y, c.Y.z);
    AttendVecteur(Z, c.Z.x, c.Z.y, c.Z.z);
  }
}

TEST_F(GeoEspaceTest, AngleAtAPoint) {
  const XPoint3 O(0, 0, 0), A(1, 0, 0);
  struct Cas {
    XPoint3 A, O, B;
    double angle;
  } cas[] = {
      {A, O, XPoint3(0, 1, 0), TAngle::kPi / 2},
      {A, O, XPoint3(0, -1, 0), TAngle::kPi / 2},  // measured in the plane of the points: 0..pi
      {A, O, XPoint3(-1, 1, 0), 3 * TAngle::kPi / 4},
      {XPoint3(0, 1, 0), O, XPoint3(0, 0, 1), TAngle::kPi / 2},
      {XPoint3(11, 21, 30), XPoint3(10, 20, 30), XPoint3(10, 20, 31), TAngle::kPi / 2},
      {A, O, XPoint3(-2, 0, 0), TAngle::kPi},
      {A, O, XPoint3(3, 0, 0), 0},
  };
  for (const Cas& c : cas) {
    TAngle t = Angle3Pt(c.A, c.O, c.B);
    EXPECT_NEAR(t.GetAngleRadian(), c.angle, 1e-9) << c.B.x << " " << c.B.y << " " << c.B.z;
  }
  TAngle demi = Angle3Pt(A, O, XPoint3(-2, 0, 0));
  EXPECT_EQ(demi.GetAngleDegres(), 180);
  EXPECT_EQ(demi.GetAngleIntervalleMini(), 0);

  // Signed against a reference direction.
  EXPECT_NEAR(Signe(Angle3Pt(A, O, XPoint3(0, 1, 0), XVecteur3(0, 0, -1))), -TAngle::kPi / 2, 1e-9);
  // OA ^ OB points along +z, the same way as the reference, so the angle is positive. The
  // reference's length of 5 has no effect.
  EXPECT_NEAR(Signe(Angle3Pt(A, O, XPoint3(0, 1, 0), XVecteur3(0, 0, 5))), TAngle::kPi / 2, 1e-9);
  EXPECT_NEAR(Signe(Angle3Pt(A, O, XPoint3(0, -1, 0), XVecteur3(0, 0, 1))), -TAngle::kPi / 2, 1e-9);
}
