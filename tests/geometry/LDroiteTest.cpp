// Lines in long integers: directions in lowest terms, points at a parameter and feet truncated
// toward zero, the exact crossing test, the report for parallel planes, and the shared algorithms.
#include <gtest/gtest.h>

#include "PlanTestUtil.h"
#include "geometry/LDroite.h"
#include "geometry/XDroite.h"

namespace {

using LDroiteTest = PlanTest;

// Checks integer lines, infinite or bounded, on cases where truncation or the segment's ends
// change the answer. LSegment builds a line closed at both ends, while the LDroiteInfinie
// constructors give one without ends. The tests query points, feet and positions, then cross lines
// with planes and other lines, and finally shorten them by planes. Report counts accumulate within
// a test, so the order of the calls matters to the Total and Nb checks.
LDroite LSegment(const Point3& a, const Point3& b) {
  LDroite d;
  d.InitFini(a, b);
  return d;
}

TEST_F(LDroiteTest, DirectionsAndTruncatedPoints) {
  LDroiteInfinie l(Point3(0, 0, 0), Point3(10, 20, 0));
  EXPECT_EQ(l.GetDir(), Vecteur3(1, 2, 0));
  EXPECT_EQ(LSegment(Point3(0, 0, 0), Point3(3, 3, 0)).GetPoint(0.5), Point3(1, 1, 0));
  EXPECT_EQ(LSegment(Point3(0, 0, 0), Point3(3, 3, 0)).GetCentre(), Point3(1, 1, 0));
  // The argument is a length along the line, not a multiple of its direction: 10 / sqrt(2) = 7.07
  // on each axis, truncated to 7.
  EXPECT_EQ(LDroiteInfinie(Point3(0, 0, 0), Vecteur3(5, 5, 0)).GetPointPosition(10),
            Point3(7, 7, 0));

  // The foot (0.5, 0.5, 0) truncates to the origin: distance 1, although the true one is 0.71.
  const LDroiteInfinie d(Point3(0, 0, 0), Vecteur3(1, 1, 0));
  EXPECT_EQ(d.PlusProche(Point3(1, 0, 0)), Point3(0, 0, 0));
  EXPECT_EQ(d.Distance(Point3(1, 0, 0)), 1);
  EXPECT_FALSE(d.Contient(Point3(1, 0, 0)));
  EXPECT_TRUE(d.Contient(Point3(-4, -4, 0)));

  const LDroiteInfinie x(Point3(0, 0, 0), Vecteur3(7, 0, 0));
  EXPECT_EQ(x.GetDir(), Vecteur3(1, 0, 0));
  // The coefficient counts steps of the reduced direction (1, 0, 0). With the given (7, 0, 0) it
  // would have been -3 / 7.
  EXPECT_DOUBLE_EQ(x.GetCoef(Point3(-3, 0, 0)), -3.0);
  // The value is the full distance from the line's origin to the point, sqrt(9 + 16) = 5, not its
  // projection 3. The sign tells which side of the origin the point projects to.
  EXPECT_EQ(x.GetPosition(Point3(3, 4, 0)), 5);
  EXPECT_EQ(x.GetPosition(Point3(-3, 4, 0)), -5);

  LDroite r;
  // The line starts at the first point and runs on past the second: G is the closed end and D the
  // open one.
  r.InitFiniInfini(Point3(0, 0, 0), Point3(10, 0, 0));
  EXPECT_TRUE(r.IsInfiniD());
  EXPECT_FALSE(r.IsInfiniG());
  const LDroite s = LSegment(Point3(0, 0, 0), Point3(10, 0, 0));
  EXPECT_FALSE(s.IsInfiniD() || s.IsInfiniG());
  EXPECT_TRUE(s.Contient(Point3(10, 0, 0)));
  EXPECT_FALSE(s.Contient(Point3(12, 0, 0)));
  // The foot on the infinite line would be (15, 0, 0), so it is brought back to the end at 10. The
  // distance from (13, 4, 0) is likewise taken to that end: sqrt(9 + 16) = 5.
  EXPECT_EQ(s.PlusProche(Point3(15, 3, 0)), Point3(10, 0, 0));
  EXPECT_EQ(s.Distance(Point3(13, 4, 0)), 5);
  LDroite n = s;
  n.SetNul();
  EXPECT_TRUE(n.EstVide());
  EXPECT_EQ(Total(), 0);
}

TEST_F(LDroiteTest, EmptyDirectionAndParallelPlanes) {
  // The coefficients answer 0 without a report; the foot goes through the integer plane's report.
  const LDroiteInfinie e;
  // A default line has a null direction, so a coefficient would need a division by its zero
  // squared length.
  EXPECT_EQ(e.GetCoef(Point3(1, 1, 1)), 0.0);
  EXPECT_EQ(e.GetPosition(Point3(1, 1, 1)), 0);
  EXPECT_EQ(Total(), 0);
  EXPECT_EQ(e.PlusProche(Point3(1, 2, 3)), Point3(1, 2, 3));
  EXPECT_EQ(Nb(437), 1);

  LDroite l;
  // The normals (0, 0, 1) and (0, 0, -3) have a null cross product, so the planes share no single
  // line. The result is empty yet still counts as infinite.
  l.Init(LPlan(Point3(0, 0, 0), Vecteur3(0, 0, 1)), LPlan(Point3(0, 0, 5), Vecteur3(0, 0, -3)));
  EXPECT_TRUE(l.EstVide());
  EXPECT_TRUE(l.IsInfini());
  AttendRapport(1, "Source/S2/Pers/S/Droite", 0, "LDroiteInfinie");

  l.Init(LPlan(Point3(0, 0, 0), Vecteur3(0, 0, 4)), LPlan(Point3(6, 0, 0), Vecteur3(2, 0, 0)));
  // The reduced normals give (0, 0, 1) ^ (1, 0, 0) = (0, 1, 0). The count of code 1 staying at 1
  // below shows that this second Init filed nothing.
  EXPECT_EQ(l.GetDir(), Vecteur3(0, 1, 0));
  EXPECT_EQ(l.GetPoint(), Point3(6, 0, 0));
  EXPECT_EQ(Nb(1), 1);
}

TEST_F(LDroiteTest, ExactCrossingWithoutTolerance) {
  const LPlan z(Point3(0, 0, 0), Vecteur3(0, 0, 1));
  LDroite l;
  // From z = 1, t = -1 brings the line down to z = 0 and moves x by -10000000. The line is nearly
  // parallel to the plane, but in integers a product of 1 is simply not zero.
  l.Init(Point3(0, 0, 1), Vecteur3(10000000, 0, 1));  // direction . normal = 1
  double t = 0.0;
  EXPECT_TRUE(l.Intersecte(z, t));
  EXPECT_DOUBLE_EQ(t, -1.0);
  Point3 p;
  EXPECT_TRUE(l.Intersection(z, p));
  EXPECT_EQ(p, Point3(-10000000, 0, 0));
  // The double twin counts the same line as parallel.
  XDroite x;
  x.Init(XPoint3(0, 0, 1), XVecteur3(10000000, 0, 1));
  EXPECT_FALSE(x.Intersecte(XPlan(XPoint3(), XVecteur3(0, 0, 1)), t));

  const LDroite s = LSegment(Point3(0, 0, 0), Point3(10, 0, 0));
  const LPlan x20(Point3(20, 0, 0), Vecteur3(1, 0, 0));
  // The crossing at x = 20 lies past the end at 10, so the bounded test refuses it.
  // IntersectionInfinie ignores the ends, and PlusProche settles for the nearer end.
  EXPECT_FALSE(s.Intersecte(x20, t));
  EXPECT_TRUE(s.IntersectionInfinie(x20, p));
  EXPECT_EQ(p, Point3(20, 0, 0));
  EXPECT_EQ(s.PlusProche(x20), Point3(10, 0, 0));
  // A parallel plane is equally far from the whole segment, so the middle is returned.
  EXPECT_EQ(s.PlusProche(LPlan(Point3(0, 3, 0), Vecteur3(0, 1, 0))), Point3(5, 0, 0));
  EXPECT_FALSE(s.Intersecte(LPlan(Point3(0, 3, 0), Vecteur3(0, 1, 0)), t));
}

TEST_F(LDroiteTest, LinesCutAndClassifiedByPlanes) {
  LDroite s = LSegment(Point3(0, 0, 0), Point3(10, 0, 0));
  const LPlan x4(Point3(4, 0, 0), Vecteur3(1, 0, 0));
  // PA means the plane splits the segment, VI that the segment lies on the side the normal points
  // to. Raccourci keeps the visible part, here x from 4 to 10, and leaves an empty line when
  // nothing is visible.
  EXPECT_EQ(s.VisibleGlobal(x4), kCodePA);
  EXPECT_EQ(s.VisibleGlobal(LPlan(Point3(-1, 0, 0), Vecteur3(1, 0, 0))), kCodeVI);
  EXPECT_TRUE(s.CacheG(x4));
  s.Raccourci(x4);
  EXPECT_EQ(s.GetExtremG(), Point3(4, 0, 0));
  EXPECT_EQ(s.GetExtremD(), Point3(10, 0, 0));
  s.Raccourci(LPlan(Point3(20, 0, 0), Vecteur3(1, 0, 0)));
  EXPECT_TRUE(s.EstVide());
  LDroite p = LSegment(Point3(0, 0, 0), Point3(10, 0, 0));
  p.Raccourci(LPlan(Point3(0, 0, 2), Vecteur3(0, 0, 1)));  // parallel, on the hidden side
  EXPECT_TRUE(p.EstVide());

  const LDroiteInfinie a(Point3(0, 0, 0), Vecteur3(1, 0, 0));
  const LDroiteInfinie b(Point3(5, 3, 2), Vecteur3(0, 1, 0));
  double t = 0.0;
  // The lines pass 2 apart in z and never meet. For two lines, Intersecte accepts this and gives
  // the parameter of the closest approach, x = 5. A segment ending at 4 does not reach it, so
  // below it is refused and PlusProche stops at 4.
  EXPECT_TRUE(a.Intersecte(b, t));
  EXPECT_DOUBLE_EQ(t, 5.0);
  EXPECT_EQ(a.PlusProche(b), Point3(5, 0, 0));
  EXPECT_EQ(LSegment(Point3(0, 0, 0), Point3(4, 0, 0)).PlusProche(b), Point3(4, 0, 0));
  EXPECT_FALSE(LSegment(Point3(0, 0, 0), Point3(4, 0, 0)).Intersecte(b, t));

  const LDroite q = LSegment(Point3(0, 0, 0), Point3(10, 0, 0));
  EXPECT_TRUE(q.IsIdentique(LSegment(Point3(0, 0, 0), Point3(10, 0, 0))));
  EXPECT_FALSE(q.IsIdentique(LSegment(Point3(0, 0, 0), Point3(20, 0, 0))));
  EXPECT_TRUE(q.IsInclu(LDroiteInfinie(Point3(-5, 0, 0), Vecteur3(3, 0, 0))));
  EXPECT_TRUE(q.IsConfondu(LPlan(Point3(0, 0, 0), Vecteur3(0, 0, 1))));
  EXPECT_GT(LDroite::GetTaille(), LDroiteInfinie::GetTaille());
}

}  // namespace
