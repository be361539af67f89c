// Free 3D functions: extremes and their tie rules, centroids, normals of point lists, bisectors,
// the four-point face tests, and the anomaly reports of empty or degenerate input.
#include <gtest/gtest.h>

#include <cmath>

#include "GeoTestUtil.h"
#include "geometry/Geo3D.h"
#include "geometry/XPlan.h"

namespace {

// Checks the free functions on XPoint3 and XVecteur3 with small figures whose results can be
// worked out by hand. Besides the returned value, the tests check the anomaly reports: Total
// counts them, Nb counts one code, and AttendRapport expects a code with this source name and a
// class label. A check that Total is 0 therefore has to come before the calls that are meant to
// report. The near and planar tests also depend on the tolerances set through PVX::InitEpsilon and
// XPlan::InitEcart, which stay in force until they are set again.
constexpr char kFichier[] = "Source/S2/Pers/S/PtVecBDD";

// The default tolerance suits results that are exact or nearly so; a caller whose expected figures
// are rounded must pass a wider one.
void ExpectVecGeo3D(const XVecteur3& v, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

using Geo3DTest = GeoTest;

// Vectors are compared by length and one input is returned whole. On a tie the winner depends on
// the overload: for the same four unit vectors the fixed array form gives b and the counted form
// gives d, so the two are not interchangeable.
TEST_F(Geo3DTest, ExtremesOfVectorsKeepOneWholeWithTheirTieRules) {
  EXPECT_EQ(Max(XVecteur3(3, 0, 0), XVecteur3(0, 3, 0)), XVecteur3(0, 3, 0));
  EXPECT_EQ(Min(XVecteur3(1, 0, 0), XVecteur3(0, 0, 2)), XVecteur3(1, 0, 0));
  // Three and four vectors of equal length show the order of the steps.
  const XVecteur3 a(1, 0, 0), b(0, 1, 0), c(0, 0, 1), d(-1, 0, 0);
  EXPECT_EQ(Max(a, b, c), c);
  EXPECT_EQ(Min(a, b, c), b);
  EXPECT_EQ(Max(a, b, c, d), b);
  EXPECT_EQ(Min(a, b, c, d), b);
  const XVecteur3 t[] = {a, b, c, d};
  EXPECT_EQ(Max(t), b);
  EXPECT_EQ(Max(t, 4), d);
  EXPECT_EQ(Min(t, 3), c);
  const XVecteur3 u[] = {{1, 0, 0}, {0, 5, 0}, {0, 0, -2}, {3, 3, 3}};
  EXPECT_EQ(Max(u, 3), XVecteur3(0, 5, 0));
  EXPECT_EQ(Min(u, 4), XVecteur3(1, 0, 0));
  // The Lasso forms work component by component, so the result need not be an input: (3, 5, 3)
  // takes its y from the second vector and the rest from the fourth.
  EXPECT_EQ(MaxLasso(u), XVecteur3(3, 5, 3));
  EXPECT_EQ(MinLasso(u[0], u[1], u[2]), XVecteur3(0, 0, -2));
  // For vectors, a count of zero or less gives the default vector without a report, as the final
  // total confirms.
  EXPECT_EQ(Max(u, 0), XVecteur3());
  EXPECT_EQ(Min(u, -1), XVecteur3());
  EXPECT_EQ(Total(), 0);
}

// Unlike vectors, points are not compared by length: even the plain Max and Min take each
// coordinate separately, so (1,5,0) and (4,2,-1) give (4,5,0).
TEST_F(Geo3DTest, ExtremesOfPointsAreBoxCorners) {
  EXPECT_EQ(Max(XPoint3(1, 5, 0), XPoint3(4, 2, -1)), XPoint3(4, 5, 0));
  EXPECT_EQ(Min(XPoint3(1, 5, 0), XPoint3(4, 2, -1)), XPoint3(1, 2, -1));
  const XPoint3 p[] = {{1, 5, 0}, {4, 2, -1}, {-3, 0, 8}, {0, 9, 0}};
  EXPECT_EQ(MaxLasso(p, 4), XPoint3(4, 9, 8));
  EXPECT_EQ(MinLasso(p), XPoint3(-3, 0, -1));
  EXPECT_EQ(Max(p[0], p[1], p[2]), XPoint3(4, 5, 8));
  EXPECT_EQ(Total(), 0);
}

TEST_F(Geo3DTest, EmptyArraysReportTheirCodes) {
  // Typed null pointers select the point or the vector overload; with a count of zero or less
  // there is no element to read.
  const XPoint3* np = nullptr;
  const XVecteur3* nv = nullptr;
  struct Cas {
    int32_t code;
    const char* classe;
  };
  EXPECT_EQ(Max(np, 0), XPoint3());
  EXPECT_EQ(Min(np, 0), XPoint3());
  EXPECT_EQ(MaxLasso(np, 0), XPoint3());
  EXPECT_EQ(MinLasso(np, -2), XPoint3());
  EXPECT_EQ(Milieu(np, 0), XPoint3());
  EXPECT_EQ(MaxLasso(nv, 0), XVecteur3());
  EXPECT_EQ(MinLasso(nv, 0), XVecteur3());  // reports nothing
  // Seven calls give six reports. With six distinct codes expected below, a total of six leaves no
  // room for a duplicate or a stray one.
  EXPECT_EQ(Total(), 6);
  for (const Cas& c : {Cas{887, "Fonc. Pnt3"}, Cas{886, "Fonc. Pnt3"}, Cas{889, "Fonc. Pnt3"},
                       Cas{888, "Fonc. Pnt3"}, Cas{885, "Fonc. Pnt3"}, Cas{518, "Fonc. Vec3"}})
    AttendRapport(c.code, kFichier, 0, c.classe);
}

TEST_F(Geo3DTest, ScalarFirstOperators) {
  XVecteur3 v(1, 2, 3);
  ExpectVecGeo3D(2.0 * v, 2, 4, 6);
  ExpectVecGeo3D(1.0 + v, 2, 3, 4);
  ExpectVecGeo3D(10.0 - XPoint3(1, 2, 3), 9, 8, 7);
  EXPECT_EQ(1.0 + XPoint3(1, 2, 3), XPoint3(2, 3, 4));
  EXPECT_EQ(Total(), 0);
  // Subtracting a vector from a scalar still gives the component-wise result but reports 618,
  // while the same operation on a point above is silent. It therefore follows the check of the
  // total.
  ExpectVecGeo3D(10.0 - v, 9, 8, 7);
  AttendRapport(618, kFichier, 0, "Fonc. Vec3");
  // Comparisons with a scalar use the vector's length, here 5.
  EXPECT_TRUE(4.0 < XVecteur3(3, 4, 0));
  EXPECT_TRUE(5.0 == XVecteur3(3, 4, 0));
  EXPECT_FALSE(5.0 > XVecteur3(3, 4, 0));
}

TEST_F(Geo3DTest, Centroids) {
  const XPoint3 p[] = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {3, 3, 6}};
  EXPECT_EQ(Milieu(p, 3), XPoint3(1, 1, 0));
  EXPECT_EQ(Milieu(p, 1), XPoint3(0, 0, 0));
  EXPECT_EQ(Milieu(p[0], p[1], p[2]), XPoint3(1, 1, 0));
  // The array form without a count takes four points: each coordinate sums to 6, and 6 / 4 = 1.5.
  EXPECT_EQ(Milieu(p), XPoint3(1.5, 1.5, 1.5));
  EXPECT_EQ(Milieu(p[1], p[3]), XPoint3(3, 1.5, 3));
  EXPECT_EQ(Total(), 0);
  EXPECT_DOUBLE_EQ(Distance(XPoint3(1, 1, 1), XPoint3(4, 5, 1)), 5.0);
  EXPECT_DOUBLE_EQ(Distance(XPoint2(1, 1), XPoint2(4, 5)), 5.0);
}

TEST_F(Geo3DTest, NormalsOfPointLists) {
  // The first three points are collinear, so the normal has to come from a triple that includes
  // the last one.
  const XPoint3 skip[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}};
  EXPECT_EQ(GetNormal(skip, 4), XVecteur3(0, 0, 1));
  const XPoint3 sq[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // The four-point forms give the cross product of the diagonals, (1,1,0) x (-1,1,0) = (0,0,2),
  // twice the area. The three-point and counted forms give length 1 for the same square, so
  // callers must not assume a common length.
  EXPECT_EQ(GetNormal(sq[0], sq[1], sq[2], sq[3]), XVecteur3(0, 0, 2));
  EXPECT_EQ(GetNormal(sq), XVecteur3(0, 0, 2));
  EXPECT_EQ(GetNormalGaranti(sq[0], sq[1], sq[2], sq[3]), XVecteur3(0, 0, 2));
  EXPECT_EQ(GetNormal3(sq), XVecteur3(0, 0, 1));
  EXPECT_EQ(GetNormal(sq, 4), XVecteur3(0, 0, 1));  // not rescaled
  EXPECT_EQ(Total(), 0);
  // Collinear points and too few points both give a zero normal; only the code, 891 or 890, tells
  // them apart.
  const XPoint3 line[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}};
  EXPECT_EQ(GetNormal(line, 4), XVecteur3());
  AttendRapport(891, kFichier, 0, "Fonc. Pnt3");
  EXPECT_EQ(GetNormal(sq, 2), XVecteur3());
  AttendRapport(890, kFichier, 0, "Fonc. Pnt3");
  EXPECT_DOUBLE_EQ(Mixte(XVecteur3(1, 0, 0), XVecteur3(0, 2, 0), XVecteur3(0, 0, 3)), 6.0);
}

TEST_F(Geo3DTest, BisectorOfTheAcuteAngle) {
  const double r = std::sqrt(0.5);
  ExpectVecGeo3D(GetDirBissectrice(XVecteur3(1, 0, 0), XVecteur3(0, 1, 0)), r, r, 0);
  // These vectors form an obtuse angle, so the bisector is that of the first and the reversed
  // second, (1, -0.1, 0). The expected figures are rounded to six decimals, hence the wider
  // tolerance.
  XVecteur3 b = GetDirBissectrice(XVecteur3(1, 0, 0), XVecteur3(-1, 0.1, 0));
  ExpectVecGeo3D(b, 0.998758, -0.049814, 0, 1e-6);
  // A zero vector leaves the direction of the other one, at unit length; two zero vectors leave
  // none.
  ExpectVecGeo3D(GetDirBissectrice(XVecteur3(5, 0, 0), XVecteur3(0, 0, 0)), 1, 0, 0);
  EXPECT_TRUE(GetDirBissectrice(XVecteur3(), XVecteur3()).EstVide());
  ExpectVecGeo3D(GetDirBissectrice(XVecteur3(0, 2, 0), XVecteur3(0, -7, 0)), 0, 1, 0);
}

// In the first face, sides ab and cd cross at (0.5, 0.5); exchanging b and c gives a square and
// returns 1. In the second, sides fg and he cross; exchanging g and h returns 3. A face without a
// crossing returns 0 and is left alone.
TEST_F(Geo3DTest, BowTieIsDetectedReportedAndRepaired) {
  XPoint3 a(0, 0, 0), b(1, 1, 0), c(1, 0, 0), d(0, 1, 0);
  EXPECT_TRUE(EstPapillon(a, b, c, d));
  EXPECT_EQ(LigneConcave(a, b, c, d), -1);
  AttendRapport(893, kFichier, 0, "Fonc. groupe XPnt3");
  EXPECT_EQ(EnlevePapillon(a, b, c, d), 1);
  EXPECT_EQ(b, XPoint3(1, 0, 0));
  EXPECT_EQ(c, XPoint3(1, 1, 0));
  EXPECT_FALSE(EstPapillon(a, b, c, d));
  EXPECT_EQ(LigneConcave(a, b, c, d), 0);
  EXPECT_EQ(EnlevePapillon(a, b, c, d), 0);

  XPoint3 e(0, 0, 5), f(1, 0, 5), g(0, 1, 5), h(1, 1, 5);
  EXPECT_EQ(EnlevePapillon(e, f, g, h), 3);
  EXPECT_EQ(g, XPoint3(1, 1, 5));
  EXPECT_EQ(h, XPoint3(0, 1, 5));
  // Only the LigneConcave call on the crossed face reported; detecting and repairing are silent.
  EXPECT_EQ(Nb(893), 1);
}

// Code 1 means that b and d lie on the same side of diagonal ac, and code 2 that a and c lie on
// the same side of bd. In the first dart, ac runs along y = 0 while b and d are at y = 1 and y =
// 3. The face in the plane x = 0 fails any test made on x and y alone.
TEST_F(Geo3DTest, ConcavityNamesTheDiagonalThatFailsToSeparate) {
  struct Cas {
    XPoint3 a, b, c, d;
    int32_t attendu;
  };
  const Cas cas[] = {
      {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {2, 3, 0}, 1},  // dart, reflex vertex at b
      {{2, 1, 0}, {4, 0, 0}, {2, 3, 0}, {0, 0, 0}, 2},  // the same dart turned: reflex at a
      {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, 0},
      {{0, 0, 0}, {0, 10, 10}, {0, 20, 0}, {0, 10, -10}, 0},  // in a vertical plane
  };
  for (const Cas& k : cas) {
    EXPECT_FALSE(EstPapillon(k.a, k.b, k.c, k.d));
    EXPECT_EQ(LigneConcave(k.a, k.b, k.c, k.d), k.attendu);
  }
  EXPECT_EQ(Total(), 0);
}

TEST_F(Geo3DTest, NearSidesOfAFace) {
  PVX::InitEpsilon(2.0);
  const XPoint3 quad[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  EXPECT_EQ(GetNombreProche(quad), 0);
  const XPoint3 tri[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 11.5, 0}};
  EXPECT_EQ(GetNombreProche(tri), 1);
  // The bound is inclusive: the repeated point gives one near side and the gap of exactly 2 gives
  // another.
  const XPoint3 seg[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 2}};
  EXPECT_EQ(GetNombreProche(seg), 2);
  // The count is 4 although the closing side is about 3.46 long; its ends differ by exactly 2 on
  // each axis.
  const XPoint3 pt[] = {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  EXPECT_EQ(GetNombreProche(pt), 4);
}

TEST_F(Geo3DTest, AlignmentCommonCoordinatesAndCut) {
  EXPECT_TRUE(IsAligne(XPoint3(0, 0, 0), XPoint3(1, 1, 1), XPoint3(-3, -3, -3)));
  EXPECT_FALSE(IsAligne(XPoint3(0, 0, 0), XPoint3(1, 1, 1), XPoint3(3, 3, 3.0000001)));
  EXPECT_TRUE(IsPresqueAligne(XPoint3(0, 0, 0), XPoint3(1, 1, 1), XPoint3(3, 3, 3.0000001)));
  EXPECT_FALSE(IsPresqueAligne(XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(1, 1e-5, 0)));
  EXPECT_TRUE(IsXYZCommun(XPoint3(0, 5, 9), XPoint3(1, 5.0000001, 2)));
  EXPECT_FALSE(IsXYZCommun(XPoint3(0, 5, 9), XPoint3(1, 5.00001, 2)));
  // The third argument is a position along the segment: 0 gives the first point, 1048576000 the
  // second, and half of that the midpoint.
  EXPECT_EQ(Coupe(XPoint3(0, 0, 0), XPoint3(10, -20, 4), 524288000), XPoint3(5, -10, 2));
  EXPECT_EQ(Coupe(XPoint3(1, 1, 1), XPoint3(9, 9, 9), 0), XPoint3(1, 1, 1));
  EXPECT_EQ(Coupe(XPoint3(1, 1, 1), XPoint3(9, 9, 9), 1048576000), XPoint3(9, 9, 9));
}

// The key is the y of each pair's first point, and the second point must travel with it. Pairs
// with equal keys do not keep their input order here: 6 comes before 7, and 3 before 0.
TEST_F(Geo3DTest, TriSurYSortsPairsWhole) {
  XPoint3 p[][2] = {
      {{0, 5, 0}, {1, 1, 0}},
      {{7, 2, 0}, {8, 9, 0}},
      {{3, 5, 0}, {4, 0, 0}},
      {{6, 2, 0}, {5, 3, 0}},
  };
  TriSurY(p, 4);
  EXPECT_EQ(p[0][0], XPoint3(6, 2, 0));
  EXPECT_EQ(p[0][1], XPoint3(5, 3, 0));
  EXPECT_EQ(p[1][0], XPoint3(7, 2, 0));
  EXPECT_EQ(p[1][1], XPoint3(8, 9, 0));
  EXPECT_EQ(p[2][0], XPoint3(3, 5, 0));
  EXPECT_EQ(p[2][1], XPoint3(4, 0, 0));
  EXPECT_EQ(p[3][0], XPoint3(0, 5, 0));
  // An empty list must be accepted without touching the array.
  TriSurY(p, 0);
}

TEST_F(Geo3DTest, SwapExchangesValues) {
  XPoint3 a(1, 2, 3), b(4, 5, 6);
  Swap(a, b);
  EXPECT_EQ(a, XPoint3(4, 5, 6));
  XVecteur3 u(1, 0, 0), v(0, 1, 0);
  Swap(u, v);
  EXPECT_EQ(u, XVecteur3(0, 1, 0));
}

TEST_F(Geo3DTest, NearlyCoplanarFaces) {
  XPlan::InitEcart(0.0);
  const XPoint3 carre[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  const XPoint3 tordu[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0.05}};
  // The last point is 50 units off, yet a line and one point always share a plane.
  const XPoint3 ligne[] = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {0, 100, 50}};
  EXPECT_TRUE(EstPresqueCoplanaire(carre));
  EXPECT_TRUE(IsPresqueCoplanaire(carre));
  EXPECT_FALSE(EstPresqueCoplanaire(tordu[0], tordu[1], tordu[2], tordu[3]));
  EXPECT_FALSE(IsPresqueCoplanaire(tordu));
  EXPECT_TRUE(EstPresqueCoplanaire(ligne));  // a collinear triple counts as planar
  // The 0.05 lift of one corner is refused at tolerance 0 and accepted at 0.1. The tolerance is
  // then put back, since it would otherwise carry over to later calls.
  XPlan::InitEcart(0.1);
  EXPECT_TRUE(IsPresqueCoplanaire(tordu));
  XPlan::InitEcart(0.0);
}

// A coherent face is planar, not concave, and has at most one near side, which is how a triangle
// stored with a repeated corner passes.
TEST_F(Geo3DTest, CoherentFaces) {
  XPlan::InitEcart(0.0);
  struct Cas {
    XPoint3 t[4];
    bool coherent;
  };
  const Cas cas[] = {
      {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, true},
      {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {100, 100, 0}}, true},   // a triangle
      {{{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 0, 0}}, false},      // two near sides
      {{{0, 0, 0}, {200, 100, 0}, {400, 0, 0}, {200, 300, 0}}, false},  // concave dart
      {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 30}}, false},   // not planar
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(IsCoherent(c.t), c.coherent);
    EXPECT_EQ(IsCoherent(c.t[0], c.t[1], c.t[2], c.t[3]), c.coherent);
  }
  EXPECT_EQ(Total(), 0);
  // The crossed face is tried last because its refusal also leaves a report, which would upset the
  // total checked above.
  const XPoint3 papillon[] = {{0, 0, 0}, {100, 100, 0}, {100, 0, 0}, {0, 100, 0}};
  EXPECT_FALSE(IsCoherent(papillon));
  EXPECT_EQ(Nb(893), 1);
}

// Near is within the point tolerance: a triangle one unit wide has every side near at the
// tolerance of load (1) and of launch (2), so it is a speck, not a face; only a tolerance below
// its size lets it count as a triangle.
TEST_F(Geo3DTest, AFaceWithinThePointToleranceIsNotCoherent) {
  XPlan::InitEcart(0.0);
  const XPoint3 triangle[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}};
  for (double epsilon : {1.0, 2.0}) {
    PVX::InitEpsilon(epsilon);
    EXPECT_EQ(GetNombreProche(triangle), 4) << epsilon;
    EXPECT_FALSE(IsCoherent(triangle)) << epsilon;
  }
  // At 0.5 only the repeated corner is near, since the other sides measure 1 or more, and one near
  // side is what a triangle is allowed.
  PVX::InitEpsilon(0.5);
  EXPECT_EQ(GetNombreProche(triangle), 1);
  EXPECT_TRUE(IsCoherent(triangle));
  EXPECT_EQ(Total(), 0);
}

TEST_F(Geo3DTest, PlaneOfAPointList) {
  const XPoint3 carre[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  XPlan q;
  GetPlan(q, carre, 4);
  // The plane's origin is the centroid of the points and its normal is scaled to length 1000,
  // unlike the result of GetNormal.
  EXPECT_EQ(q.GetOrigine(), XPoint3(5, 5, 0));
  ExpectVecGeo3D(q.GetNormal(), 0, 0, 1000);
  EXPECT_EQ(Total(), 0);
  // The plane from the first call is reused on purpose: a failed call must empty it rather than
  // leave the old plane in place.
  GetPlan(q, carre, 2);
  EXPECT_TRUE(q.EstVide());
  AttendRapport(890, kFichier, 0, "Fonc. Pnt3");
}

}  // namespace
