// The plane in doubles: visibility codes around the dead band, constructions and orientation, the
// push-outs and their offset, guarded intersections and distances, the plane's own axes and the
// clipping of polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "PlanTestUtil.h"
#include "geometry/PVec3.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"

namespace {

// Exercises an oriented plane in doubles, held as an origin and a normal whose side is the visible
// one. Most constructions bring the normal to length 1000, and the side tests use the raw product
// with it, so the normal's length sets how thick the plane looks to them. Distances and the near
// tests work in real units instead, the latter against a static offset shared by all planes.
// Degenerate constructions mostly give an empty normal in silence, while measuring or intersecting
// with no usable answer files a report, which the fixture counts. This constant is the source name
// expected there.
constexpr char kFichierXPlan[] = "Source/S2/Pers/S/PlanLX";

using XPlanTest = PlanTest;

// The constructor turns this unit normal into (0, 0, 1000), so tests that need raw products use
// SetNormal instead.
XPlan PlanZ() { return XPlan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1)); }

TEST_F(XPlanTest, CodesAreFourCharacterLongs) {
  // Each code packs four ASCII characters, first character in the high byte: 5F 5F 56 49 reads
  // "__VI".
  EXPECT_EQ(kCodeVI, 0x5F5F5649);
  EXPECT_EQ(kCodeCA, 0x5F5F4341);
  EXPECT_EQ(kCodePA, 0x5F5F5041);
  EXPECT_EQ(kCodeRF, 0x5F5F5246);
  EXPECT_EQ(kCodeND, 0x5F5F4E44);
}

TEST_F(XPlanTest, SidesUseTheDeadBandOfTheRawProduct) {
  XPlan q;
  q.SetNormal(XVecteur3(0, 0, 1));  // unit normal: the product is the height
  struct Cas {
    double z;
    int16_t sens;
    CodeVue code;
  };
  // The band includes its limits, so 0.001 is still on the plane. NaN fails both comparisons and
  // lands there as well, so kCodePA does not prove that the point is valid.
  const Cas cas[] = {
      {0.001, 0, kCodePA},    {0.0011, 1, kCodeVI}, {-0.001, 0, kCodePA},
      {-0.0011, -1, kCodeCA}, {0.0, 0, kCodePA},    {NAN, 0, kCodePA},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(q.Sens(XPoint3(3, 4, c.z)), c.sens) << c.z;
    EXPECT_EQ(q.Voir(XPoint3(3, 4, c.z)), c.code) << c.z;
    EXPECT_EQ(q.Voir(XVecteur3(1, 1, c.z)), c.code) << c.z;
    EXPECT_EQ(q.Contient(XPoint3(0, 0, c.z)), c.sens == 0) << c.z;
  }
  // With a normal of length 1000 the band is 1e-6 unit thick.
  XPlan r = PlanZ();
  // The product is 1000 * 5e-7 = 5e-4, inside the 0.001 band; at 1.1e-6 it is 1.1e-3, outside.
  EXPECT_EQ(r.Voir(XPoint3(0, 0, 5e-7)), kCodePA);
  EXPECT_EQ(r.Voir(XPoint3(0, 0, 1.1e-6)), kCodeVI);
}

TEST_F(XPlanTest, CodeOfSeveralPoints) {
  const XPlan q = PlanZ();
  const XPoint3 vi(0, 0, 1), ca(0, 0, -1), pa(5, 5, 0);
  struct Cas {
    XPoint3 t[3];
    int32_t n;
    CodeVue code;
  };
  // Points on the plane do not vote: one visible point among them gives VI, and only a mix of both
  // sides gives PA. With a count of 2 the hidden third point is not read, and with 0 the answer is
  // PA.
  const Cas cas[] = {
      {{vi, pa, pa}, 3, kCodeVI}, {{pa, ca, pa}, 3, kCodeCA}, {{pa, pa, pa}, 3, kCodePA},
      {{vi, pa, ca}, 3, kCodePA}, {{vi, vi, ca}, 2, kCodeVI}, {{vi, vi, vi}, 0, kCodePA},
  };
  for (const Cas& c : cas) EXPECT_EQ(q.Voir(c.n, c.t), c.code);
  const XPoint3 quatre[] = {pa, pa, pa, ca};
  EXPECT_EQ(q.Voir(quatre), kCodeCA);
  EXPECT_TRUE(q.IntersecteS(vi, ca));
  // The strict form wants the two points on opposite sides; the other also accepts one end on the
  // plane, but not both.
  EXPECT_FALSE(q.IntersecteS(vi, pa));
  EXPECT_TRUE(q.Intersecte(vi, pa));
  EXPECT_FALSE(q.Intersecte(pa, XPoint3(9, -2, 0)));
}

TEST_F(XPlanTest, ConstructionsRescaleTheNormal) {
  XPlan q(XPoint3(1, 2, 3), XVecteur3(0, 0, 7));
  EXPECT_EQ(q.GetOrigine(), XPoint3(1, 2, 3));
  ExpectVec(q.GetNormal(), 0, 0, 1000);
  XPlan p(XPoint3(0, 0, 0), XPoint3(10, 0, 0), XPoint3(0, 10, 0));
  ExpectVec(p.GetZ(), 0, 0, 1000);
  // SetNormal stores the vector as given, which changes the thickness of the dead band; Normer
  // brings it to length 1 and Optimiser back to 1000.
  p.SetNormal(XVecteur3(0, 0, 3));
  EXPECT_EQ(p.GetNormal(), XVecteur3(0, 0, 3));
  p.Normer();
  EXPECT_EQ(p.GetNormal(), XVecteur3(0, 0, 1));
  p.Optimiser();
  ExpectVec(p.GetNormal(), 0, 0, 1000);
  p.Inverser();
  ExpectVec(p.GetNormal(), 0, 0, -1000);
  p.Init();
  EXPECT_TRUE(p.EstVide());
  EXPECT_EQ(p.GetOrigine(), XPoint3(0, 0, 0));

  XPlan c(XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(2, 0, 0));
  EXPECT_TRUE(c.EstVide());
  XPlan d;
  // The first three points are aligned, so the plane comes from the next three, which is why its
  // origin is the second point, (1, 0, 0).
  d.Init4(XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(2, 0, 0), XPoint3(0, 1, 0));
  EXPECT_EQ(d.GetOrigine(), XPoint3(1, 0, 0));
  ExpectVec(d.GetNormal(), 0, 0, 1000);
  const XPoint3 ligne[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  EXPECT_TRUE(d.Init4(ligne).EstVide());

  // The polygon form keeps the polygon normal's length and sits at the centroid.
  const XPoint3 carre[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  XPlan m;
  m.Init(carre, 4);
  EXPECT_EQ(m.GetOrigine(), XPoint3(5, 5, 0));
  EXPECT_EQ(m.GetNormal(), XVecteur3(0, 0, 100));
  // None of the degenerate cases above filed a report, so EstVide is the only sign of failure.
  EXPECT_EQ(Total(), 0);
}

TEST_F(XPlanTest, FourPointConstructionIsReportedOnEveryCall) {
  XPlan q;
  // The fourth point has no say in the normal, and the report comes even when that point lies on
  // the plane, as in the second call.
  q.Init(XPoint3(0, 0, 0), XPoint3(10, 0, 0), XPoint3(0, 10, 0), XPoint3(50, 50, 50));
  ExpectVec(q.GetNormal(), 0, 0, 1000);
  AttendRapport(438, kFichierXPlan, 0, "XPlan");
  q.Init(XPoint3(0, 0, 0), XPoint3(10, 0, 0), XPoint3(0, 10, 0), XPoint3(0, 0, 0));
  EXPECT_EQ(Nb(438), 2);
}

TEST_F(XPlanTest, ConstructionsFromLinesEyesAndPairs) {
  const XPoint3 p(0, 0, 5);
  const XDroiteInfinie l(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
  XPlan q;
  q.Init(p, l);
  // The plane holds both the point and the line: (0, 0, 5) and the X axis span y = 0.
  ExpectVec(q.GetNormal(), 0, 1000, 0);
  EXPECT_TRUE(q.Contient(XPoint3(7, 0, 0)));
  EXPECT_TRUE(q.Contient(p));
  XDroite seg;
  seg.InitFini(XPoint3(0, 0, 0), XPoint3(0, 4, 0));
  // Here the line gives the normal, so the plane is square to the segment and passes through p.
  q.InitOrtho(p, seg);
  ExpectVec(q.GetNormal(), 0, 1000, 0);
  EXPECT_EQ(q.GetOrigine(), p);

  PVec3 oeil;
  oeil.Init(XPoint3(0, 0, 100));
  // A point eye is looked at from the origin, so the normal runs towards it and the eye is
  // visible; a direction eye is used as the normal itself.
  q.Init(XPoint3(0, 0, 0), oeil);
  ExpectVec(q.GetNormal(), 0, 0, 1000);
  EXPECT_EQ(q.Voir(oeil), kCodeVI);
  PVec3 dir;
  dir.Init(XVecteur3(0, 0, -3));
  q.Init(XPoint3(0, 0, 0), dir);
  ExpectVec(q.GetNormal(), 0, 0, -1000);
  EXPECT_EQ(q.Sens(dir), 1);
  PVec3 rien;
  rien.Init();
  EXPECT_EQ(q.Sens(rien), 0);
  q.Init(XPoint3(0, 0, 0), rien);
  EXPECT_TRUE(q.EstVide());

  // Two vectors and an eye: a point eye gives the place, other eyes empty the normal.
  q.Init(XVecteur3(1, 0, 0), XVecteur3(0, 1, 0), oeil);
  EXPECT_EQ(q.GetOrigine(), XPoint3(0, 0, 100));
  ExpectVec(q.GetNormal(), 0, 0, 1000);
  // Only the normal is emptied. The origin stays where the previous call put it, so an empty plane
  // may still hold an old place.
  q.Init(XVecteur3(1, 0, 0), XVecteur3(0, 1, 0), dir);
  EXPECT_TRUE(q.EstVide());
  EXPECT_EQ(q.GetOrigine(), XPoint3(0, 0, 100));
  // A vertical plane through two points facing a point eye.
  q.Init(XPoint3(0, 0, 0), XPoint3(10, 0, 0), oeil);
  EXPECT_TRUE(q.Contient(XPoint3(5, 0, 0)));
  EXPECT_TRUE(q.Contient(XPoint3(0, 0, 100)));
  // Three eyes: a direction first hands over to the two-eye form.
  PVec3 ex;
  ex.Init(XVecteur3(1, 0, 0));
  // The point eye becomes the origin and the two directions span the plane. The normal is ex ^
  // dir, (1, 0, 0) ^ (0, 0, -3), which points to +Y.
  q.Init(dir, oeil, ex);
  EXPECT_EQ(q.GetOrigine(), XPoint3(0, 0, 100));
  ExpectVec(q.GetNormal(), 0, 1000, 0);
  q.Init(rien, oeil, ex);
  EXPECT_TRUE(q.EstVide());

  BipO b1, b2;
  b1.Init(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  b2.Init(XPoint3(0, 10, 0), XPoint3(3, 3, 3));
  // Both points of b1 and the first of b2 are used; (3, 3, 3) would tilt the normal if it counted.
  q.Init(b1, b2);
  EXPECT_EQ(q.GetOrigine(), XPoint3(0, 0, 0));
  ExpectVec(q.GetNormal(), 0, 0, 1000);
}

TEST_F(XPlanTest, OrientationRules) {
  const XPoint3 dessus(0, 0, 4), dessous(0, 0, -4), sur(9, 9, 0);
  struct Cas {
    XPoint3 p;
    CodeVue code;
    bool inverse;
  };
  const Cas cas[] = {
      {dessus, kCodeCA, true},   {dessus, kCodeVI, false},  {dessous, kCodeVI, true},
      {dessous, kCodeCA, false}, {sur, kCodeVI, false},     {sur, kCodeCA, false},
      {dessus, kCodePA, false},  {dessous, kCodePA, false},
  };
  for (const Cas& c : cas) {
    XPlan q = PlanZ();
    // The plane is reversed only when the point is strictly on the wrong side. A point on the
    // plane, or the code PA, changes nothing.
    q.Orienter(c.p, c.code);
    EXPECT_EQ(q.GetNormal().z < 0, c.inverse);
    // A point on the plane answers PA whatever the orientation, so the requested code can be
    // checked only for points off it.
    if (c.code != kCodePA && q.Sens(c.p) != 0) {
      EXPECT_EQ(q.Voir(c.p), c.code);
    }
  }
  XPlan q = PlanZ();
  q.MakeCach(dessus);
  EXPECT_EQ(q.Voir(dessus), kCodeCA);
  q.MakeVisi(XVecteur3(0, 0, 1));
  EXPECT_EQ(q.Voir(dessus), kCodeVI);
  // This point is on the plane, so the orientation set by the previous call must survive.
  q.MakeVisi(sur);
  EXPECT_EQ(q.Voir(dessus), kCodeVI);
  // A pair: the end decides when its two points disagree.
  BipO b;
  b.Init(dessus, dessous);
  q = PlanZ();
  // The pair starts above and ends below; the plane is turned for the end point, so the start
  // becomes hidden.
  q.Orienter(b, kCodeVI);
  EXPECT_EQ(q.Voir(dessous), kCodeVI);
  q = PlanZ();
  q.MakeCach(b);
  EXPECT_EQ(q.Voir(dessous), kCodeCA);
}

TEST_F(XPlanTest, OrientedConstructionsLeaveNoListedPointHidden) {
  // The fourth point lies under the plane of the first three.
  const XPoint3 t[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 1}, {0, 10, 0}};
  const XPoint3 ref(0, 0, 100);
  auto verifie = [&](const XPlan& q) {
    // On the plane is good enough: the point the plane slid to has a product near 0.
    for (const XPoint3& p : t) EXPECT_GE(q.Sens(p), 0);
    EXPECT_NE(q.Voir(4, t), kCodeCA);
  };
  XPlan q;
  q.Init(t, 4, ref, kCodeVI);
  EXPECT_EQ(q.Voir(ref), kCodeVI);
  EXPECT_EQ(q.Sens(t[3]), 0);  // the plane slid down to the deepest point
  verifie(q);
  // With the normal reversed to hide ref, the fourth point is already in front, so this case
  // reaches the same guarantee from the other side.
  q.Init(t, ref, kCodeCA);
  EXPECT_EQ(q.Voir(ref), kCodeCA);
  verifie(q);
  q.InitVI(t[0], t[1], t[2], t[3], ref);
  EXPECT_EQ(q.Voir(ref), kCodeVI);
  verifie(q);
  q.InitCA(t, ref);
  EXPECT_EQ(q.Voir(ref), kCodeCA);
  verifie(q);
  q.Init(t[0], t[1], t[2], t[3], ref, kCodeCA);
  EXPECT_EQ(q.Voir(ref), kCodeCA);
  verifie(q);
  // A reference on the plane reverses it unless the code is '__PA'.
  XPlan brut(t[0], t[1], t[2]);
  // This differs from Orienter, which leaves the plane alone in that case. The count of 3 keeps
  // the fourth point out.
  q.Init(t, 3, t[0], kCodeVI);
  EXPECT_EQ(q.GetNormal(), -brut.GetNormal());
  q.Init(t, 3, t[0], kCodePA);
  EXPECT_EQ(q.GetNormal(), brut.GetNormal());
  EXPECT_EQ(Total(), 0);
}

TEST_F(XPlanTest, AdjustmentsAndPushOuts) {
  XPlan q = PlanZ();
  // The origin goes to the point plus 0.01 unit along the normal, 5 + 0.01, because a plane put
  // exactly on the point would give PA instead of CA.
  q.AjusterCA(XPoint3(3, 4, 5));
  ExpectPt(q.GetOrigine(), 3, 4, 5.01, 1e-12);
  EXPECT_EQ(q.Voir(XPoint3(3, 4, 5)), kCodeCA);
  const XPoint3 o = q.GetOrigine();
  q.AjusterCA(XPoint3(0, 0, -9));
  // The point was already hidden, so the plane does not move.
  EXPECT_EQ(q.GetOrigine(), o);

  q = PlanZ();
  q.AjusterVI(XPoint3(0, 0, 5));
  EXPECT_EQ(q.GetOrigine(), XPoint3(0, 0, 0));
  BipO b;
  b.Init(XPoint3(1, 1, -5), XPoint3(2, 2, -9));
  // The first point pulls the plane down to z = -5; seen from there, -9 is still hidden and pulls
  // it again. Unlike AjusterCA, no margin is added, since a point on the plane is not hidden.
  q.AjusterVI(b);  // the second test sees the moved origin
  EXPECT_EQ(q.GetOrigine(), XPoint3(2, 2, -9));
  q.AjusterVI(Point3(0, 0, -20));
  EXPECT_EQ(q.GetOrigine(), XPoint3(0, 0, -20));

  q = PlanZ();
  // The shift is in real units whatever the normal's length: -3 moves 3 units, not 3000.
  q.Ecarter(-3);
  ExpectPt(q.GetOrigine(), 0, 0, -3);
  q.EcarterP();  // offset 0.0 at load
  ExpectPt(q.GetOrigine(), 0, 0, -3);
  // The offset is static, so it applies to every plane from here on, temporaries included.
  XPlan::InitEcart(0.1);
  q.EcarterP();
  ExpectPt(q.GetOrigine(), 0, 0, -2.9, 1e-12);
  q.EcarterM();
  q.EcarterM();
  ExpectPt(q.GetOrigine(), 0, 0, -3.1, 1e-12);
  XPlan vide;
  // An empty normal gives no direction to move in, so the origin stays.
  vide.Ecarter(5);
  EXPECT_EQ(vide.GetOrigine(), XPoint3());

  // A negative offset is replaced by 1.0, whereas 0 is accepted and makes the near tests exact.
  XPlan::InitEcart(-2);
  EXPECT_EQ(XPlan::fEcart, 1.0);
  XPlan::InitEcart(0);
  EXPECT_EQ(XPlan::fEcart, 0.0);
  EXPECT_TRUE(PlanZ().ContientPresque(XPoint3(8, 8, 0)));
  // Voir would still call this point on the plane, since 1000 * 1e-9 is far below 0.001: the two
  // tolerances are separate.
  EXPECT_FALSE(PlanZ().ContientPresque(XPoint3(8, 8, 1e-9)));
}

TEST_F(XPlanTest, DistancesAndNearTests) {
  const XPlan q = PlanZ();
  EXPECT_DOUBLE_EQ(q.Distance(XPoint3(1, 2, -7)), 7.0);
  EXPECT_DOUBLE_EQ(q.DistanceAlgebrique(XPoint3(1, 2, -7)), -7.0);
  XPlan::InitEcart(0.1);
  EXPECT_TRUE(q.ContientPresque(XPoint3(0, 0, 0.1)));
  // The offset of 0.1 is the limit for this form; ContientPresqueC, next, accepts 0.15 and so is
  // looser.
  EXPECT_FALSE(q.ContientPresque(XPoint3(0, 0, 0.15)));
  EXPECT_TRUE(q.ContientPresqueC(XPoint3(0, 0, -0.15)));
  const XPoint3 t[] = {{0, 0, 0.05}, {0, 0, -0.1}, {0, 0, 0.2}};
  // All the points counted must be near: the third, at 0.2, fails the larger count, and a count of
  // 0 passes with nothing to refuse.
  EXPECT_TRUE(q.ContientPresque(2, t));
  EXPECT_FALSE(q.ContientPresque(3, t));
  EXPECT_TRUE(q.ContientPresque(0, t));

  // The normal faces the other way, which does not matter for coincidence; only the gap of 0.05
  // does, and it is under the offset.
  XPlan r(XPoint3(5, 5, 0.05), XVecteur3(0, 0, -2));
  EXPECT_FALSE(q.EstConfondu(r));
  EXPECT_TRUE(q.EstPresqueConfondu(r));
  r.SetOrigine(XPoint3(5, 5, 0));
  EXPECT_TRUE(q.EstConfondu(r));
  EXPECT_TRUE(q.EstParallele(r));
  EXPECT_FALSE(q.EstOrtho(r));
  const XPlan v(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
  EXPECT_TRUE(q.EstOrtho(v));
  EXPECT_TRUE(q.EstPresqueOrtho(XPlan(XPoint3(), XVecteur3(1, 0, 1e-9))));
  // With a vector the test is about lying along the plane, a zero product with the normal. With
  // another plane it compares the two normals.
  EXPECT_TRUE(q.EstParallele(XVecteur3(3, 4, 0)));
  EXPECT_TRUE(q.EstPresqueParallele(XVecteur3(3, 4, 1e-9)));
  EXPECT_FALSE(q.EstParallele(XVecteur3(3, 4, 1e-9)));
  EXPECT_TRUE(q.EstOrtho(XVecteur3(0, 0, -2)));
  EXPECT_TRUE(q.EstPresqueOrtho(XVecteur3(1e-9, 0, -2)));
  EXPECT_EQ(Total(), 0);

  // An empty normal is reported and counts as distance 0.
  XPlan vide;
  EXPECT_EQ(vide.Distance(XPoint3(1, 2, 3)), 0.0);
  AttendRapport(864, kFichierXPlan, 0, "XPlan");
  EXPECT_EQ(vide.DistanceAlgebrique(XPoint3(1, 2, 3)), 0.0);
  AttendRapport(865, kFichierXPlan, 0, "XPlan");
  // Distance 0 passes the near test for any point, so a caller that may hold an empty plane should
  // test EstVide first.
  EXPECT_TRUE(vide.ContientPresque(XPoint3(1e6, 0, 0)));
}

TEST_F(XPlanTest, IntersectionsAndProjections) {
  const XPlan q = PlanZ();
  // Going down 10 at 2 per step takes 5 steps, so x = 2 + 5 = 7.
  ExpectPt(q.Intersection(XPoint3(2, 3, 10), XVecteur3(1, 0, -2)), 7, 3, 0);
  ExpectPt(q.Intersection(XPoint3(2, 3, 10), XPoint3(2, 3, 8)), 2, 3, 0);
  ExpectPt(q.IntersectionE(XPoint3(0, 0, 4), XPoint3(4, 0, -4)), 2, 0, 0);
  EXPECT_EQ(Total(), 0);
  // Nearly parallel: the far crossing, without a report; exactly parallel: reported, the origin.
  XPoint3 loin = q.Intersection(XPoint3(0, 0, 10), XVecteur3(1, 0, -1e-12));
  EXPECT_NEAR(loin.x, 1e13, 1e3);
  EXPECT_EQ(Total(), 0);
  XPlan r(XPoint3(4, 4, 4), XVecteur3(0, 0, 1));
  // With no crossing the plane's own origin comes back, a plausible point; only the report tells
  // it from a real answer.
  EXPECT_EQ(r.Intersection(XPoint3(0, 0, 10), XVecteur3(1, 0, 0)), XPoint3(4, 4, 4));
  AttendRapport(440, kFichierXPlan, 0, "XPlan");

  XPlan u;
  u.SetNormal(XVecteur3(0, 0, 1));
  XPoint3 out(-1, -1, -1);
  // An end lying on the plane counts as a crossing for the segment form.
  EXPECT_TRUE(u.IntersecS(XPoint3(1, 1, 0), XPoint3(1, 1, 5), out));
  EXPECT_EQ(out, XPoint3(1, 1, 0));
  out = XPoint3(-1, -1, -1);
  EXPECT_FALSE(u.IntersecS(XPoint3(0, 0, 3), XPoint3(0, 0, 5), out));
  EXPECT_EQ(out, XPoint3(-1, -1, -1));
  // The same two points cross here because Intersec follows the whole line, beyond the segment;
  // IntersecS refused them and left out alone.
  EXPECT_TRUE(u.Intersec(XPoint3(0, 0, 3), XPoint3(0, 0, 5), out));
  EXPECT_EQ(out, XPoint3(0, 0, 0));
  // The plane is 1 of the 4 units of height above the start, so x = 4 / 4 = 1.
  EXPECT_TRUE(u.IntersecS(XPoint3(0, 0, -1), XPoint3(4, 0, 3), out));
  EXPECT_EQ(out, XPoint3(1, 0, 0));
  EXPECT_FALSE(u.Intersec(XPoint3(0, 0, 2), XPoint3(9, 9, 2), out));

  ExpectPt(q.Projette(XPoint3(3, 4, 5)), 3, 4, 0);
  ExpectVec(q.Projette(XVecteur3(3, 4, 5)), 3, 4, 0);
  EXPECT_NEAR(q.GetAngle(XVecteur3(1, 0, 1)), std::numbers::pi / 4, 1e-12);
  XPlan d;
  d.SetNormal(XVecteur3(1, -2, 2));
  // The products are added in absolute value, 1 + 2 + 2 = 5, where the plain product would be -3.
  // A number stands for a vector with equal components: 2 * (1 + 2 + 2) = 10.
  EXPECT_DOUBLE_EQ(d.GetPosDelta(XVecteur3(1, 1, -1)), 5.0);
  EXPECT_DOUBLE_EQ(d * 2.0, 10.0);
  EXPECT_DOUBLE_EQ(2.0 * d, 10.0);
  EXPECT_DOUBLE_EQ(XPoint3(1, 0, 0) * d, 1.0);
  EXPECT_DOUBLE_EQ(XVecteur3(0, 1, 0) * d, -2.0);
}

TEST_F(XPlanTest, AxesOfThePlaneForEachNormal) {
  const double r = std::sqrt(0.5);
  struct Cas {
    XVecteur3 n, x, y, hx, hy, hz;
  };
  // Unless the normal is vertical, X is world Z ^ normal, hence horizontal, and Y is normal ^ X,
  // both of unit length. With a vertical normal that first product vanishes, so the axes are fixed
  // ones.
  const Cas cas[] = {
      // facing up, facing down: the world axes, reversed from below; H keeps them
      {{0, 0, 1000}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 0, -1000}, {-1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      // vertical: Y is the vertical; H turns X to point positive
      {{1000, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{-1000, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      // sloped up: Y climbs, the third axis already points up
      {{0, -1, 1}, {1, 0, 0}, {0, r, r}, {1, 0, 0}, {0, r, r}, {0, -r, r}},
      // sloped down, X pointing negative: X and Z are re-signed
      {{0, 1, -1}, {-1, 0, 0}, {0, r, r}, {1, 0, 0}, {0, r, r}, {0, -r, r}},
      // sloped down, X pointing positive: Y and Z are re-signed
      {{0, -1, -1}, {1, 0, 0}, {0, -r, r}, {1, 0, 0}, {0, r, -r}, {0, r, r}},
  };
  for (const Cas& c : cas) {
    XPlan q(XPoint3(), c.n);
    XVecteur3 x, y, z;
    q.GetVecDir(x, y, z);
    ExpectVec(x, c.x.x, c.x.y, c.x.z, 1e-12);
    ExpectVec(y, c.y.x, c.y.y, c.y.z, 1e-12);
    // GetVecDir returns the stored normal with its length of 1000, not a unit vector; GetVecDirH
    // returns three unit vectors.
    EXPECT_EQ(z, q.GetNormal());
    ExpectVec(q.GetX(), c.x.x, c.x.y, c.x.z, 1e-12);
    ExpectVec(q.GetY(), c.y.x, c.y.y, c.y.z, 1e-12);
    q.GetVecDirH(x, y, z);
    ExpectVec(x, c.hx.x, c.hx.y, c.hx.z, 1e-12);
    ExpectVec(y, c.hy.x, c.hy.y, c.hy.z, 1e-12);
    ExpectVec(z, c.hz.x, c.hz.y, c.hz.z, 1e-12);
    // This is checked for the H form only: from below, GetVecDir gives X ^ Y = +Z while the normal
    // is -Z.
    ExpectVec(x ^ y, z.x, z.y, z.z, 1e-12);  // right-handed
  }
}

TEST_F(XPlanTest, PointsInThePlaneFrame) {
  // Frame of a horizontal normal (0, 0, 1000): axes (0, 0, 1000), (0, -1000, 0), (1e6, 0, 0).
  const XPlan q(XPoint3(1, 2, 3), XVecteur3(0, 0, 1));
  // The offset from the origin is (3, 4, 5); along Z, -Y and X it reads (5, -4, 3), with the axis
  // lengths divided out.
  ExpectPt(q.Converti(XPoint3(4, 6, 8)), 5, -4, 3);
  ExpectVec(q.Converti(XVecteur3(3, 4, 5)), 5, -4, 3);
  ExpectVec(q.Extrait(XVecteur3(1, 0, 0)), 0, 0, 1000);
  // Extrait multiplies by the raw axes, so one unit on the third one moves 1e6. It therefore does
  // not undo Converti, which returns true lengths.
  ExpectPt(q.Extrait(XPoint3(0, 0, 1)), 1e6 + 1, 2, 3);
  // A normal along world X still gives a third coordinate.
  const XPlan x(XPoint3(), XVecteur3(1, 0, 0));
  XPoint3 c = x.Converti(XPoint3(2, 3, 7));
  // The first axis is the normal, here X, and the other two come out as -Y and -Z.
  ExpectPt(c, 2, -3, -7);
}

TEST_F(XPlanTest, ClippingKeepsTheVisiblePart) {
  const XPlan q(XPoint3(5, 0, 0), XVecteur3(1, 0, 0));
  XPolygoneCacher t = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  // The result overwrites the array. The hidden first corner is replaced by the crossing (5, 0, 0)
  // on the edge leaving it, and the last corner by (5, 10, 0).
  ASSERT_EQ(q.Cacher(t, 4), 4);
  EXPECT_EQ(t[0], XPoint3(5, 0, 0));
  EXPECT_EQ(t[1], XPoint3(10, 0, 0));
  EXPECT_EQ(t[2], XPoint3(10, 10, 0));
  EXPECT_EQ(t[3], XPoint3(5, 10, 0));

  // A vertex touching the plane is kept; edges that only touch add no crossing.
  XPolygoneCacher touche = {{5, 5, 0}, {0, 0, 0}, {0, 10, 0}};
  // A single point can come back, so a positive count does not mean that a polygon with a surface
  // is left.
  ASSERT_EQ(q.Cacher(touche, 3), 1);
  EXPECT_EQ(touche[0], XPoint3(5, 5, 0));
  XPolygoneCacher dedans = {{5, 0, 0}, {5, 10, 0}, {5, 10, 10}};
  EXPECT_EQ(q.Cacher(dedans, 3), 3);
  EXPECT_EQ(dedans[2], XPoint3(5, 10, 10));
  XPolygoneCacher cache = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  EXPECT_EQ(q.Cacher(cache, 3), 0);
  XPolygoneCacher vu = {{6, 0, 0}, {9, 0, 0}, {9, 1, 0}};
  EXPECT_EQ(q.Cacher(vu, 3), 3);
  EXPECT_EQ(vu[1], XPoint3(9, 0, 0));
  EXPECT_EQ(q.Cacher(vu, 0), 0);
  EXPECT_EQ(q.Cacher(vu, -3), 0);

  // Only the first ten points take part.
  XPolygoneCacher douze;
  // Every x is at least 6, so the plane removes nothing and a result of 10 can only come from the
  // limit on input points.
  for (int i = 0; i < 12; ++i) douze[i] = XPoint3(6 + i, i * i, 0);
  const XPoint3 onzieme = douze[10];
  EXPECT_EQ(q.Cacher(douze, 12), 10);
  EXPECT_EQ(douze[10], onzieme);

  // Ten points alternating sides give the largest output: 5 kept points and 10 crossings.
  XPolygoneCacher zigzag;
  for (int i = 0; i < 10; ++i) zigzag[i] = XPoint3(i % 2 == 0 ? 15 : -5, i, 0);
  // The array needs room for more points than are passed in: ten go in and fifteen come out.
  ASSERT_EQ(q.Cacher(zigzag, 10), 15);
  for (int i = 0; i < 15; ++i) EXPECT_GE(q.Sens(zigzag[i]), 0) << i;
  EXPECT_EQ(zigzag[0], XPoint3(15, 0, 0));
  // The edge from (15, 0, 0) to (-5, 1, 0) meets x = 5 halfway, at y = 0.5.
  EXPECT_EQ(zigzag[1], XPoint3(5, 0.5, 0));
}

}  // namespace
