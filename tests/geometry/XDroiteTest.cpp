// Lines in doubles: segments, rays and full lines, parameters and feet of perpendiculars, the
// meeting line of two planes, crossings with planes and lines, and the cut back to the visible
// side.
#include <gtest/gtest.h>

#include <cmath>

#include "PlanTestUtil.h"
#include "geometry/XDroite.h"

namespace {

// Exercises bounded and unbounded lines in doubles, where a point is the base point plus a
// parameter times the direction. XDroite adds a left and a right end to XDroiteInfinie, and calls
// qualified with the base class show the same line with its ends ignored. The fixture counts error
// reports, so each test can also check that a degenerate case stays silent or gives its own code.
// This constant is the source name expected in those reports.
constexpr char kFichierXDroite[] = "Source/S2/Pers/S/Droite";

using XDroiteTest = PlanTest;

// InitFini keeps the direction as b - a, so the parameter runs from 0 at a to 1 at b. Lines built
// from a point and a vector get a direction of length 1000 instead, so their parameters are in
// thousandths of a unit.
XDroite Segment(const XPoint3& a, const XPoint3& b) {
  XDroite d;
  d.InitFini(a, b);
  return d;
}

TEST_F(XDroiteTest, SegmentsRaysAndLines) {
  XDroite s = Segment(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  EXPECT_EQ(s.GetCentre(), XPoint3(5, 0, 0));
  EXPECT_EQ(s.GetExtremG(), XPoint3(0, 0, 0));
  EXPECT_EQ(s.GetExtremD(), XPoint3(10, 0, 0));
  EXPECT_FALSE(s.Contient(XPoint3(12, 0, 0)));
  EXPECT_TRUE(s.Contient(XPoint3(10, 0, 0)));
  EXPECT_FALSE(s.Contient(XPoint3(-1, 0, 0)));
  EXPECT_FALSE(s.Contient(XPoint3(5, 0, 0.5)));
  // The base class version ignores the ends, so a point left of the segment is on the line.
  EXPECT_TRUE(s.XDroiteInfinie::Contient(XPoint3(-1, 0, 0)));
  EXPECT_FALSE(s.IsInfiniD() || s.IsInfiniG());

  XDroite r;
  r.InitFiniInfini(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  EXPECT_TRUE(r.IsInfiniD());
  EXPECT_FALSE(r.IsInfiniG());
  // With no right end, GetExtremD falls back on the base point, so IsInfiniD must be asked before
  // the result is taken for an end.
  EXPECT_EQ(r.GetExtremD(), XPoint3(0, 0, 0));
  EXPECT_EQ(r.GetCentre(), XPoint3(0, 0, 0));
  EXPECT_FALSE(r.IsApresExtremD(1000));
  EXPECT_TRUE(r.IsApresExtremG(-0.5));
  EXPECT_TRUE(r.Contient(XPoint3(50, 0, 0)));

  XDroite l;
  l.Init(XPoint3(1, 2, 3), XVecteur3(0, 0, 2));
  EXPECT_TRUE(l.IsInfini());
  EXPECT_EQ(l.GetDir(), XVecteur3(0, 0, 1000));
  EXPECT_EQ(l.GetCentre(), XPoint3(1, 2, 3));
  EXPECT_EQ(l.GetPointPosition(5), XPoint3(1, 2, 8));
  // The direction has length 1000, so 0.004 is 4 units: z = 3 + 4 = 7. With a single end set, the
  // centre is that end.
  l.SetExtremD(0.004);
  EXPECT_EQ(l.GetCentre(), XPoint3(1, 2, 7));
  l.SetExtremG(-0.002).SetInfiniD();
  EXPECT_EQ(l.GetCentre(), XPoint3(1, 2, 1));

  s.SetNul();
  EXPECT_TRUE(s.EstVide());
  XDroite vide;
  EXPECT_TRUE(vide.EstVide());
  // A default line is both empty and infinite, so IsInfini alone does not prove that there is a
  // usable line.
  EXPECT_TRUE(vide.IsInfini());
  EXPECT_EQ(Total(), 0);
}

TEST_F(XDroiteTest, ParametersAndFeet) {
  XDroiteInfinie l(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  EXPECT_DOUBLE_EQ(l.GetCoef(XPoint3(-3, 0, 0)), -0.003);
  EXPECT_EQ(l.GetCoef(XPoint3(0, 0, 0)), 0.0);
  EXPECT_DOUBLE_EQ(l.GetPosition(XPoint3(-3, 0, 0)), -3.0);
  // GetPosition is the distance from the base point, signed by the direction, not the projected
  // abscissa: (3, 4, 0) gives 5, not 3.
  EXPECT_DOUBLE_EQ(l.GetPosition(XPoint3(3, 4, 0)), 5.0);
  ExpectPt(l.PlusProche(XPoint3(4, 3, 7)), 4, 0, 0);
  EXPECT_DOUBLE_EQ(l.Distance(XPoint3(4, 3, 4)), 5.0);
  EXPECT_TRUE(l.Contient(XPoint3(-8, 0, 0)));

  const XDroite s = Segment(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  EXPECT_EQ(s.PlusProche(XPoint3(15, 3, 0)), XPoint3(10, 0, 0));
  ExpectPt(s.PlusProche(XPoint3(4, 3, 0)), 4, 0, 0);
  EXPECT_EQ(s.PlusProche(XPoint3(-2, 1, 0)), XPoint3(0, 0, 0));
  // Measured to the clamped foot (10, 0, 0), so it is the root of 3 * 3 + 4 * 4.
  EXPECT_DOUBLE_EQ(s.Distance(XPoint3(13, 4, 0)), 5.0);
  EXPECT_EQ(Total(), 0);

  // An empty direction: the foot is the point itself, reported by the plane; the coefficients
  // report their own codes.
  XDroiteInfinie e;
  EXPECT_EQ(e.GetCoef(XPoint3(1, 1, 1)), 0.0);
  AttendRapport(3, kFichierXDroite, 0, "XDroiteInfinie");
  EXPECT_EQ(e.GetPosition(XPoint3(1, 1, 1)), 0.0);
  AttendRapport(4, kFichierXDroite, 0, "XDroiteInfinie");
  EXPECT_EQ(e.Distance(XPoint3(1, 1, 1)), 0.0);
  EXPECT_EQ(Nb(440), 1);
  XDroite eb;
  eb.InitFini(XPoint3(1, 1, 1), XPoint3(1, 1, 1));
  EXPECT_EQ(eb.PlusProche(XPoint3(5, 5, 5)), XPoint3(5, 5, 5));  // clamped with coefficient 0
  EXPECT_EQ(Nb(440), 2);
  // One report comes from GetCoef above, the other from the clamping in PlusProche, which needs
  // the coefficient too.
  EXPECT_EQ(Nb(3), 2);
}

TEST_F(XDroiteTest, MeetingLineOfTwoPlanes) {
  XDroite d;
  d.Init(XPlan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1)), XPlan(XPoint3(0, 0, 0), XVecteur3(1, 0, 0)));
  EXPECT_TRUE(d.IsInfini());
  EXPECT_EQ(d.GetPoint(), XPoint3(0, 0, 0));
  // The direction is the first normal crossed with the second, (0, 0, 1) ^ (1, 0, 0), brought to
  // length 1000; swapping the planes would reverse it.
  EXPECT_EQ(d.GetDir(), XVecteur3(0, 1000, 0));
  XDroiteInfinie i;
  i.Init(XPlan(XPoint3(0, 0, 5), XVecteur3(0, 0, 1)), XPlan(XPoint3(7, 0, 0), XVecteur3(1, 1, 0)));
  EXPECT_LT(i.Distance(XPoint3(7, 0, 5)), 1e-9);
  EXPECT_TRUE(i.EstParallele(XVecteur3(1, -1, 0)));
  i.Init(XPlan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1)), XPlan(XPoint3(0, 0, 9), XVecteur3(0, 0, -4)));
  // Parallel planes give an empty line without any report, so the caller has to test EstVide.
  EXPECT_TRUE(i.EstVide());
  EXPECT_EQ(Total(), 0);
}

TEST_F(XDroiteTest, CrossingsWithPlanes) {
  // Unit direction and unit normal with a product of 5e-7: parallel for the bounded line only.
  XDroite l;
  l.Init(XPoint3(0, 0, 1), XVecteur3(1, 0, 5e-7));
  const XPlan z(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
  double t = 123.0;
  EXPECT_FALSE(l.Intersecte(z, t));
  // A line refused as parallel leaves t alone, unlike a crossing beyond an end.
  EXPECT_EQ(t, 123.0);
  EXPECT_TRUE(l.XDroiteInfinie::Intersecte(z, t));
  // One step of the parameter climbs 1000 * 5e-7 = 5e-4, so coming down from z = 1 takes -2000
  // steps, which puts x at -2e6.
  EXPECT_NEAR(t, -2000.0, 1e-6);
  XPoint3 p;
  EXPECT_TRUE(l.IntersectionInfinie(z, p));
  EXPECT_NEAR(p.x, -2e6, 1e-3);

  const XDroite s = Segment(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  const XPlan x3(XPoint3(3, 0, 0), XVecteur3(1, 0, 0));
  EXPECT_TRUE(s.Intersection(x3, p));
  ExpectPt(p, 3, 0, 0);
  const XPlan x20(XPoint3(20, 0, 0), XVecteur3(1, 0, 0));
  EXPECT_FALSE(s.Intersecte(x20, t));
  // x = 20 is two segment lengths from the base point.
  EXPECT_DOUBLE_EQ(t, 2.0);  // written, but beyond the right end
  EXPECT_EQ(s.PlusProche(x20), XPoint3(10, 0, 0));
  EXPECT_EQ(s.PlusProche(XPlan(XPoint3(-5, 0, 0), XVecteur3(1, 0, 0))), XPoint3(0, 0, 0));
  ExpectPt(s.PlusProche(x3), 3, 0, 0);
  const XPlan y1(XPoint3(0, 1, 0), XVecteur3(0, 1, 0));
  EXPECT_EQ(s.PlusProche(y1), XPoint3(5, 0, 0));  // parallel: the centre
  EXPECT_EQ(s.XDroiteInfinie::PlusProche(y1), XPoint3(0, 0, 0));
  EXPECT_FALSE(s.XDroiteInfinie::Intersection(y1, p));

  EXPECT_TRUE(s.EstParallele(y1));
  EXPECT_TRUE(s.EstOrtho(x3));
  EXPECT_TRUE(s.EstPresqueParallele(z));
  // Confused with a plane means lying in it: the segment is in z = 0, but runs beside y = 1.
  EXPECT_TRUE(s.IsConfondu(z));
  EXPECT_FALSE(s.IsConfondu(y1));
  // The left end, x = 0, is behind the plane x = 3 and the right end, x = 10, is in front.
  EXPECT_TRUE(s.CacheG(x3));
  EXPECT_FALSE(s.CacheD(x3));
}

TEST_F(XDroiteTest, NearestPointsOfTwoLines) {
  const XDroiteInfinie a(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
  const XDroiteInfinie b(XPoint3(5, 3, 2), XVecteur3(0, 1, 0));  // skew
  double t = 0.0;
  // The lines pass 2 units apart, yet this counts as a crossing: only parallel directions are
  // refused. The parameter and point belong to the calling line, so a and b give different points.
  EXPECT_TRUE(a.Intersecte(b, t));
  EXPECT_NEAR(t, 0.005, 1e-15);
  XPoint3 p;
  EXPECT_TRUE(a.Intersection(b, p));
  ExpectPt(p, 5, 0, 0);
  ExpectPt(a.PlusProche(b), 5, 0, 0);
  ExpectPt(b.PlusProche(a), 5, 0, 2);
  const XDroiteInfinie c(XPoint3(0, 7, 0), XVecteur3(-3, 0, 0));
  EXPECT_FALSE(a.Intersecte(c, t));
  EXPECT_EQ(a.PlusProche(c), XPoint3(0, 0, 0));

  // A bounded line keeps its own ends; the other line's ends play no part.
  const XDroite s = Segment(XPoint3(0, 0, 0), XPoint3(4, 0, 0));
  // The nearest point would be x = 5, beyond the end at 4; PlusProche then stops at that end.
  EXPECT_FALSE(s.Intersecte(b, t));
  EXPECT_EQ(s.PlusProche(b), XPoint3(4, 0, 0));
  const XDroite u = Segment(XPoint3(5, 30, 2), XPoint3(5, 31, 2));
  const XDroite longue = Segment(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  // The foot is at y = 0, well outside u, which runs from y = 30 to 31.
  EXPECT_TRUE(longue.Intersection(u, p));
  ExpectPt(p, 5, 0, 0);
}

TEST_F(XDroiteTest, CutBackToTheVisibleSide) {
  struct Cas {
    XVecteur3 normale;
    XPoint3 g, d;
  };
  const Cas cas[] = {
      {{1000, 0, 0}, {4, 0, 0}, {10, 0, 0}},
      {{-1000, 0, 0}, {0, 0, 0}, {4, 0, 0}},
  };
  // The side the normal points to is kept, so reversing the normal swaps which end moves to x = 4.
  for (const Cas& c : cas) {
    XDroite s = Segment(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
    s.Raccourci(XPlan(XPoint3(4, 0, 0), c.normale));
    EXPECT_FALSE(s.EstVide());
    ExpectPt(s.GetExtremG(), c.g.x, c.g.y, c.g.z);
    ExpectPt(s.GetExtremD(), c.d.x, c.d.y, c.d.z);
  }
  // Wholly hidden: left end above right end.
  XDroite s = Segment(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  // The left end moves to parameter 2 while the right one stays at 1; that crossed order is what
  // marks the line as empty.
  s.Raccourci(XPlan(XPoint3(20, 0, 0), XVecteur3(1, 0, 0)));
  EXPECT_TRUE(s.EstVide());
  // A full line becomes a ray.
  XDroite l;
  l.Init(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
  l.Raccourci(XPlan(XPoint3(4, 0, 0), XVecteur3(-1, 0, 0)));
  EXPECT_FALSE(l.IsInfiniD());
  EXPECT_TRUE(l.IsInfiniG());
  ExpectPt(l.GetExtremD(), 4, 0, 0);
  // Parallel: emptied on the hidden side, untouched on the visible side or on the plane.
  struct Par {
    double z;
    bool vide;
  };
  for (const Par& p : {Par{5, true}, Par{-5, false}, Par{0, false}}) {
    // The segment lies at z = 0 and the normal points up, so a plane at z = 5 hides all of it and
    // one at z = -5 none.
    XDroite q = Segment(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
    q.Raccourci(XPlan(XPoint3(0, 0, p.z), XVecteur3(0, 0, 1)));
    EXPECT_EQ(q.EstVide(), p.vide) << p.z;
    if (!p.vide) {
      EXPECT_EQ(q.GetExtremD(), XPoint3(10, 0, 0));
    }
  }
}

TEST_F(XDroiteTest, GlobalVisibility) {
  const XPlan x4(XPoint3(4, 0, 0), XVecteur3(1, 0, 0));
  const XPlan xm1(XPoint3(-1, 0, 0), XVecteur3(1, 0, 0));
  const XPlan x20(XPoint3(20, 0, 0), XVecteur3(1, 0, 0));
  const XDroite s = Segment(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  EXPECT_EQ(s.VisibleGlobal(x4), kCodePA);
  EXPECT_EQ(s.VisibleGlobal(xm1), kCodeVI);
  EXPECT_EQ(s.VisibleGlobal(x20), kCodeCA);
  XDroite r;
  r.InitFiniInfini(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  EXPECT_EQ(r.VisibleGlobal(xm1), kCodeVI);
  EXPECT_EQ(r.VisibleGlobal(x20), kCodePA);  // runs out of the hidden side
  XDroite l;
  l.Init(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
  // A full line that is not parallel has a part on either side, so it is partly visible wherever
  // the plane stands.
  EXPECT_EQ(l.VisibleGlobal(xm1), kCodePA);
  EXPECT_EQ(l.XDroiteInfinie::VisibleGlobal(xm1), kCodePA);
  const XPlan haut(XPoint3(0, 0, 3), XVecteur3(0, 0, 1));
  EXPECT_EQ(l.VisibleGlobal(haut), kCodeCA);
  EXPECT_EQ(l.XDroiteInfinie::VisibleGlobal(haut), kCodeCA);
}

TEST_F(XDroiteTest, SameLinesAndInclusion) {
  const XDroite s = Segment(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  EXPECT_TRUE(s.IsIdentique(Segment(XPoint3(0, 0, 0), XPoint3(10, 0, 0))));
  EXPECT_FALSE(s.IsIdentique(Segment(XPoint3(0, 0, 0), XPoint3(9, 0, 0))));
  XDroite r;
  r.InitFiniInfini(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  EXPECT_FALSE(s.IsIdentique(r));
  EXPECT_TRUE(s.IsConfondu(r));
  // Neither the ends nor the direction count here: this segment runs the other way and shares no
  // point with s.
  EXPECT_TRUE(s.IsConfondu(Segment(XPoint3(-4, 0, 0), XPoint3(-5, 0, 0))));
  EXPECT_FALSE(s.IsConfondu(Segment(XPoint3(-4, 1, 0), XPoint3(-5, 1, 0))));
  EXPECT_TRUE(s.IsInclu(XDroiteInfinie(XPoint3(5, 0, 0), XVecteur3(2, 0, 0))));
  EXPECT_FALSE(s.IsInclu(XDroiteInfinie(XPoint3(5, 1, 0), XVecteur3(2, 0, 0))));
  // The derived line carries its ends on top of the base data.
  EXPECT_GT(XDroite::GetTaille(), XDroiteInfinie::GetTaille());
}

}  // namespace
