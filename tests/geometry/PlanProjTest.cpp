// Frames and projection planes: the frame built from one direction (including a direction along
// world X), orthonormalisation, (u, v) coordinates of projection planes seen from every side, and
// the section helpers on polygons cut by a plane or flattened to a segment.
#include <gtest/gtest.h>

#include <cmath>

#include "PlanTestUtil.h"
#include "geometry/PlanProj.h"

namespace {

using PlanProjTest = PlanTest;

// Exercises a frame of three axes and a projection plane by comparing converted coordinates with
// worked values, then going back to space and checking the result again. The last two tests cover
// free functions that reduce a polygon to a pair of points, written to an array of two. The
// PlanTest fixture resets the plane offsets around each test, so the containment checks start from
// zero offsets. Where a call is meant to raise an anomaly report, the count is first checked to be
// zero, so that earlier calls cannot have raised it.
void ExpectPt2(const XPoint2& p, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST_F(PlanProjTest, FrameFromOneDirection) {
  struct Cas {
    XVecteur3 v, a2, a3;
  };
  // The third axis is the cross product of the first two and nothing is normalised, so lengths
  // multiply: (0, 0, 1000) ^ (0, -1000, 0) = (1000000, 0, 0).
  const Cas cas[] = {
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},    {{0, 0, 1000}, {0, -1000, 0}, {1000000, 0, 0}},
      {{1, 1, 0}, {1, 0, 0}, {0, 0, -1}},    // world X: not orthogonal, kept
      {{5, 0, 0}, {0, -5, 0}, {0, 0, -25}},  // along world X: a perpendicular instead
      {{-2, 0, 0}, {0, 2, 0}, {0, 0, -4}},
  };
  for (const Cas& c : cas) {
    Triedre t;
    t.Init(c.v);
    EXPECT_EQ(t.GetA1(), c.v);
    EXPECT_EQ(t.GetA2(), c.a2);
    EXPECT_EQ(t.GetA3(), c.a3);
    EXPECT_DOUBLE_EQ(t.GetL3(), c.a3.Norme());
    EXPECT_FALSE(t.EstVide());
  }
  // Along world X every coordinate is defined.
  Triedre x;
  x.Init(XVecteur3(5, 0, 0));
  // A coordinate is the dot product with an axis divided by that axis's length, so the unequal
  // lengths 5, 5 and 25 cancel out: 7 * -25 / 25 = -7.
  ExpectVec(x.Converti(XVecteur3(2, 3, 7)), 2, -3, -7);

  Triedre d;
  EXPECT_EQ(d.GetA1(), XVecteur3(0, 1, 0));
  EXPECT_EQ(d.GetA2(), XVecteur3(0, 0, 1));
  EXPECT_EQ(d.GetA3(), XVecteur3(1, 0, 0));
  EXPECT_EQ(d.GetL1(), 1.0);
  EXPECT_EQ(d.GetL2(), 1.0);
  EXPECT_EQ(d.GetL3(), 1.0);
  Triedre p;
  p.Init(XPlan(XPoint3(), XVecteur3(0, 0, 3)));
  // The frame takes the plane's normal as the plane holds it, brought from length 3 to length
  // 1000.
  EXPECT_EQ(p.GetA1(), XVecteur3(0, 0, 1000));
  Triedre deux;
  deux.Init(XVecteur3(2, 0, 0), XVecteur3(1, 1, 0));
  EXPECT_EQ(deux.GetA3(), XVecteur3(0, 0, 2));
  Triedre vide;
  // One empty axis is enough to make the whole frame empty, even with the other two set.
  vide.Init(XVecteur3(), XVecteur3(1, 0, 0), XVecteur3(0, 1, 0));
  EXPECT_TRUE(vide.EstVide());
  EXPECT_EQ(vide.GetL1(), 0.0);
}

TEST_F(PlanProjTest, OrthonormalFrameAndConversions) {
  const double r = std::sqrt(0.5);
  Triedre t;
  t.Init(XVecteur3(1, 1, 0), XVecteur3(1, 0, 0), XVecteur3(4, 5, 6));
  // The first axis keeps its direction, the second loses its part along the first, (1, 0, 0) -
  // (0.5, 0.5, 0), and the third is rebuilt as their cross product. The (4, 5, 6) passed in is
  // dropped: it points to +z, the result to -z.
  t.OrthoNormer(1);
  ExpectVec(t.GetA1(), r, r, 0, 1e-12);
  ExpectVec(t.GetA2(), r, -r, 0, 1e-12);
  ExpectVec(t.GetA3(), 0, 0, -1, 1e-12);
  EXPECT_NEAR(t.GetL2(), 1.0, 1e-12);
  // On an orthonormal frame Extrait undoes Converti.
  const XPoint3 p(3, -4, 12);
  ExpectPt(t.Extrait(t.Converti(p)), 3, -4, 12, 1e-12);
  Triedre u = t.Converti(t);
  ExpectVec(u.GetA1(), 1, 0, 0, 1e-12);
  ExpectVec(t.Extrait(u).GetA2(), r, -r, 0, 1e-12);

  Triedre n;
  n.Init(XVecteur3(3, 0, 0), XVecteur3(), XVecteur3(0, 0, 4));
  // Axes are scaled one by one, and the empty one stays empty instead of being divided by a zero
  // length.
  n.Normer(2);
  EXPECT_EQ(n.GetA1(), XVecteur3(2, 0, 0));
  EXPECT_TRUE(n.GetA2().EstVide());
  EXPECT_EQ(n.GetL3(), 2.0);

  // Free conversions in the frame of a plane's normal.
  const XPlan q(XPoint3(1, 2, 3), XVecteur3(0, 0, 1));
  // A point is first taken relative to the plane's origin: (4, 6, 8) - (1, 2, 3) = (3, 4, 5),
  // which gives the same coordinates as the vector (3, 4, 5) below.
  ExpectPt(Converti(q, XPoint3(4, 6, 8)), 5, -4, 3);
  ExpectVec(Converti(q, XVecteur3(3, 4, 5)), 5, -4, 3);
  // Extrait multiplies by the axes without dividing by their lengths, here 1000, 1000 and 1000000,
  // so it does not undo Converti on this frame.
  ExpectVec(Extrait(q, XVecteur3(0, 1, 0)), 0, -1000, 0);
  ExpectPt(Extrait(q, XPoint3(0, 0, 1)), 1000001, 2, 3);
}

TEST_F(PlanProjTest, PlaneCoordinatesFromEverySide) {
  PlanProj d;
  ExpectPt2(d.Converti(XPoint3(5, 7, 9)), 5, 7);
  EXPECT_EQ(d.Converti(5, 7), XPoint3(5, 7, 0));
  EXPECT_EQ(d.Converti(XPoint2(5, 7)), XPoint3(5, 7, 0));

  struct Cas {
    XPoint3 o;
    XVecteur3 n;
    XPoint3 p;
    double u, v;
  };
  const Cas cas[] = {
      {{0, 0, 100}, {0, 0, -1}, {3, 4, 0}, -3, 4},  // from below: u = -x, v = y
      {{0, 0, 0}, {0, -1, 0}, {2, 8, 5}, 2, 5},     // facing -y: u = x, v = z
      {{0, 0, 0}, {0, 0, 7}, {2, 8, 5}, 2, 8},
      {{1, 1, 0}, {1, 0, 0}, {1, 4, 6}, 3, 6},  // facing +x: u = y
  };
  for (const Cas& c : cas) {
    PlanProj p;
    p.Init(c.o, c.n);
    ExpectPt2(p.Converti(c.p), c.u, c.v);
    // The way back lands on the plane, not on the starting point: in the first case (3, 4, 0)
    // returns at z = 100. Only (u, v) can be compared again.
    const XPoint3 retour = p.Converti(c.u, c.v);
    EXPECT_TRUE(p.Contient(retour));
    ExpectPt2(p.Converti(retour), c.u, c.v);
    EXPECT_EQ(p.GetNormal(), c.n);  // as passed in
  }

  PlanProj z;
  z.Init(XPoint3(), XVecteur3(0, 0, 1));
  // The result is scaled by the length of 1000 given to the normal, so a height of 2 reads 2000.
  EXPECT_DOUBLE_EQ(z.Distance(XPoint3(0, 0, 2)), 2000.0);
  EXPECT_DOUBLE_EQ(z.Distance(XVecteur3(0, 0, -1)), -1000.0);

  // Axes passed in are kept; an empty one is stored with length 1 and gives 0.
  PlanProj a;
  a.Init(XPoint3(), XVecteur3(0, 0, 1), XVecteur3(), XVecteur3(0, 2, 0));
  ExpectPt2(a.Converti(XPoint3(5, 7, 0)), 0, 7);
  // u = 3 multiplies an empty axis and vanishes, while v = 7 follows (0, 2, 0) / 2.
  EXPECT_EQ(a.Converti(3, 7), XPoint3(0, 7, 0));
  PlanProj c(a);
  EXPECT_EQ(c.GetY(), XVecteur3(0, 2, 0));
  EXPECT_TRUE(c.GetX().EstVide());
}

TEST_F(PlanProjTest, ConstructionsProjectionsAndTests) {
  PlanProj p;
  p.Init(XPoint3(0, 0, 0), XPoint3(10, 0, 0), XPoint3(0, 10, 0));
  EXPECT_EQ(p.GetNormal(), XVecteur3(0, 0, 100));
  p.Init(XPoint3(0, 0, 0), XPoint3(10, 0, 0), XVecteur3(0, 0, 1));  // contains both points and v
  EXPECT_TRUE(p.Contient(XPoint3(5, 0, 9)));
  p.Init(XVecteur3(1, 0, 0), XVecteur3(0, 1, 0), XPoint3(0, 0, 4));
  EXPECT_EQ(p.GetOrigine(), XPoint3(0, 0, 4));
  ExpectPt(p.Projette(XPoint3(1, 2, 10), XVecteur3(0, 0, -3)), 1, 2, 4);
  // Given a second point, the line runs through both: the step (1, 1, -1) needs 6 steps to go from
  // z = 10 to z = 4.
  ExpectPt(p.Projette(XPoint3(0, 0, 10), XPoint3(1, 1, 9)), 6, 6, 4);
  EXPECT_EQ(Total(), 0);
  // A line parallel to the plane never meets it; the plane's origin is returned and the call is
  // reported.
  EXPECT_EQ(p.Projette(XPoint3(1, 2, 10), XVecteur3(1, 0, 0)), XPoint3(0, 0, 4));
  AttendRapport(440, "Source/S2/Pers/S/PlanLX", 0, "XPlan");

  PlanProj q;
  q.Init(XPlan(XPoint3(7, 7, 4), XVecteur3(0, 0, -2)));
  // Neither the choice of origin nor the sense of the normal counts: (7, 7, 4) also lies on z = 4.
  EXPECT_TRUE(p.IsEgal(q));
  EXPECT_TRUE(p.EstParallele(q));
  EXPECT_FALSE(p.EstOrtho(q));
  q.SetOrigine(XPoint3(0, 0, 5));
  EXPECT_FALSE(p.IsEgal(q));
  XPlan plan;
  q.GetPlan(plan);
  EXPECT_EQ(plan.GetOrigine(), XPoint3(0, 0, 5));
  ExpectVec(plan.GetNormal(), 0, 0, -1000);
  PlanProj v;
  v.Init(XPoint3(), XVecteur3(1, 0, 1e-9));
  EXPECT_TRUE(p.EstPresqueOrtho(v));
  EXPECT_FALSE(p.EstVide());
  XVecteur3 x, y, n;
  p.GetVecDir(x, y, n);
  EXPECT_EQ(x, p.GetX());
  EXPECT_EQ(n, p.GetZ());
}

TEST_F(PlanProjTest, PointPairWherePlaneCutsPolygon) {
  const XPoint3 carre[] = {{0, 0, -1}, {1, 0, -1}, {1, 0, 1}, {0, 0, 1}};
  XPoint3 out[2];
  // Crossings come out in contour order: the edge rising at x = 1 is met before the closing edge
  // at x = 0.
  EXPECT_TRUE(GetBipointContour(XPlan(XPoint3(), XVecteur3(0, 0, 1)), out, carre, 4));
  ExpectPt(out[0], 1, 0, 0);
  ExpectPt(out[1], 0, 0, 0);
  EXPECT_FALSE(GetBipointContour(XPlan(XPoint3(0, 0, 5), XVecteur3(0, 0, 1)), out, carre, 4));
  EXPECT_TRUE(GetBipointContour(XPlan(XPoint3(0, 0, -1), XVecteur3(0, 0, 1)), out, carre, 4));
  EXPECT_EQ(out[0], carre[0]);
  EXPECT_EQ(out[1], carre[1]);
  // A polygon lying in the plane, and one touching it at a single vertex.
  const XPoint3 plat[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  EXPECT_FALSE(GetBipointContour(XPlan(XPoint3(), XVecteur3(0, 0, 1)), out, plat, 3));
  const XPoint3 pointe[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}};
  EXPECT_FALSE(GetBipointContour(XPlan(XPoint3(), XVecteur3(0, 0, 1)), out, pointe, 3));
  EXPECT_FALSE(GetBipointContour(XPlan(XPoint3(), XVecteur3(0, 0, 1)), out, pointe, 0));
}

TEST_F(PlanProjTest, PolygonFlatAsASegment) {
  XPoint3 out[2];
  const XPoint3 ligne[] = {{0, 0, 0}, {5, 0, 0}, {2, 0, 0}, {9, 0, 0}};
  EXPECT_TRUE(GetFaceAplatie(out, ligne, 4));
  EXPECT_EQ(out[0], XPoint3(0, 0, 0));
  EXPECT_EQ(out[1], XPoint3(9, 0, 0));
  const XPoint3 arriere[] = {{5, 5, 5}, {9, 5, 5}, {-3, 5, 5}};
  // The first vertex need not be an end: 5 lies between the extremes -3 and 9.
  EXPECT_TRUE(GetFaceAplatie(out, arriere, 3));
  EXPECT_EQ(out[0], XPoint3(-3, 5, 5));
  EXPECT_EQ(out[1], XPoint3(9, 5, 5));
  const XPoint3 coude[] = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}};
  EXPECT_FALSE(GetFaceAplatie(out, coude, 3));
  const XPoint3 tas[] = {{0, 0, 0}, {0.5, 0, 0}, {0.9, 0.2, 0}};
  // The points are less than 1 apart, too close together to give a segment.
  EXPECT_FALSE(GetFaceAplatie(out, tas, 3));
  EXPECT_TRUE(GetFaceAplatie(out, ligne, 2));
  EXPECT_FALSE(GetFaceAplatie(out, tas, 2));
  EXPECT_EQ(Total(), 0);
  // Fewer than two points is a reported misuse, unlike the shapes above, which are refused
  // silently.
  EXPECT_FALSE(GetFaceAplatie(out, ligne, 1));
  AttendRapport(860, "Source/S2/Pers/S/Plan", 0, "Fonc. Plan");
}

}  // namespace
