// Circles tangent to two elements, and the crossings of segments and circles for intersection
// points, with their parallel, tangent and no-solution cases.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DessinEssai.h"
#include "elements/drafting/Intersection.h"

using dessin_essai::BaseDessin;
using dessin_essai::Libre;
using dessin_essai::Proche;
using dessin_essai::Sur;
using dessin_essai::Vecteur;

namespace {

Segment3 Seg(const XPoint3& a, const XPoint3& b) {
  Segment3 s;
  s.SetPt1(&a);
  s.SetPt2(&b);
  return s;
}

Cercle Cer(const XPoint3& c, double r, bool entier = true) {
  Cercle k;
  const XPoint3 d = c + XVecteur3(r, 0, 0), i = c + XVecteur3(0, r, 0), f = c + XVecteur3(-r, 0, 0);
  k.SetPDep(&d);
  k.SetPInter(&i);
  k.SetPFin(&f);
  if (entier) k.FlagON(kCercleEntier);
  return k;
}

struct Points {
  XPoint3 d, i, f;
  explicit Points(const Cercle& c) {
    c.GetPDep(&d);
    c.GetPInter(&i);
    c.GetPFin(&f);
  }
};

TEST(Tangente, TwoSegments) {
  Segment3 x = Seg(XPoint3(-10, 0, 0), XPoint3(10, 0, 0)),
           y = Seg(XPoint3(0, -10, 0), XPoint3(0, 10, 0));
  Cercle c;
  EXPECT_EQ(c.TangSegSeg(XPoint3(3, 5, 0), x, y), 0);
  Points p(c);
  EXPECT_TRUE(Proche(p.d, XPoint3(3, 0, 0)));
  EXPECT_TRUE(Proche(p.f, XPoint3(0, 3, 0)));
  EXPECT_TRUE(Proche(c.GetCentre(), XPoint3(3, 3, 0)));
  const double k = 3 - 3 / std::sqrt(2.0);
  EXPECT_TRUE(Proche(p.i, XPoint3(k, k, 0)));
  // Parallel lines running the same way.
  Segment3 haut = Seg(XPoint3(-10, 10, 0), XPoint3(10, 10, 0));
  EXPECT_EQ(c.TangSegSeg(XPoint3(4, 2, 0), x, haut), 0);
  Points q(c);
  EXPECT_TRUE(Proche(q.d, XPoint3(4, 0, 0)));
  EXPECT_TRUE(Proche(q.f, XPoint3(4, 10, 0)));
  EXPECT_TRUE(Proche(q.i, XPoint3(9, 5, 0)));
}

TEST(Tangente, CircleAndCircle) {
  Cercle k1 = Cer(XPoint3(), 10), k2 = Cer(XPoint3(40, 0, 0), 10);
  Cercle c;
  // Between two circles, from outside the first: a circle through both touching points.
  EXPECT_EQ(c.TangCerCer(XPoint3(5, 15, 0), k1, k2), 0);
  Points p(c);
  XPoint3 t = p.d, u = p.f;
  EXPECT_NEAR(k1.DistPtElem(&t), 0, 1e-9);
  EXPECT_NEAR(k2.DistPtElem(&u), 0, 1e-9);
  // Its centre lies at r + 10 or r - 10 from both centres: it touches both circles.
  const XPoint3 x = c.GetCentre();
  EXPECT_NEAR(std::fabs(Distance(x, XPoint3()) - c.GetRayon()), 10, 1e-6);
  EXPECT_NEAR(std::fabs(Distance(x, XPoint3(40, 0, 0)) - c.GetRayon()), 10, 1e-6);
  // The construction line parallel to the mid-perpendicular plane: -1, nothing written.
  const XPoint3 garde(1, 2, 3);
  c.SetPDep(&garde);
  Cercle k3 = Cer(XPoint3(15, 20, 0), 5);
  EXPECT_EQ(c.TangCerCer(XPoint3(20, 0, 0), k1, k3), -1);
  EXPECT_TRUE(Proche(Points(c).d, garde));
  // Centres and touching points on one line: the radius vectors cancel, -1, nothing written.
  Cercle k4 = Cer(XPoint3(40, 0, 0), 5);
  EXPECT_EQ(c.TangCerCer(XPoint3(20, 0, 0), k1, k4), -1);
  EXPECT_TRUE(Proche(Points(c).d, garde));
}

TEST(Tangente, SegmentAndCircle) {
  Segment3 s = Seg(XPoint3(-50, 0, 0), XPoint3(50, 0, 0));
  Cercle k = Cer(XPoint3(0, 30, 0), 10);
  Cercle c;
  EXPECT_EQ(c.TangSegCer(XPoint3(5, 3, 0), s, k), 0);
  Points p(c);
  XPoint3 t = p.d;
  EXPECT_NEAR(k.DistPtElem(&t), 0, 1e-6);
  EXPECT_NEAR(p.f.y, 0, 1e-9);
  EXPECT_NEAR(c.GetRayon(), Distance(c.GetCentre(), p.f), 1e-6);
  EXPECT_NEAR(c.GetCentre().y, c.GetRayon(), 1e-6);  // touches the segment's line
  // The circle the other way round.
  EXPECT_EQ(c.TangCerSeg(XPoint3(5, 21, 0), k, s), 0);
  Points q(c);
  t = q.d;
  EXPECT_NEAR(k.DistPtElem(&t), 0, 1e-6);
  EXPECT_NEAR(q.f.y, 0, 1e-9);
  EXPECT_NEAR(c.GetCentre().y, c.GetRayon(), 1e-6);
}

TEST(Tangente, SegmentAndCircleParallelConstructionFails) {
  // The segment's perpendicular through T runs parallel to the mid-perpendicular plane of Q and
  // the circle's centre when the centre lies on that perpendicular at the radius offset.
  Segment3 s = Seg(XPoint3(-50, 0, 0), XPoint3(50, 0, 0));
  Cercle k = Cer(XPoint3(20, -10, 0), 10);
  Cercle c;
  const XPoint3 garde(1, 2, 3);
  c.SetPDep(&garde);
  EXPECT_EQ(c.TangSegCer(XPoint3(0, 5, 0), s, k), -1);
  EXPECT_TRUE(Proche(Points(c).d, garde));
}

class TangenteHisto : public BaseDessin {};

TEST_F(TangenteHisto, TwoElementsNearFirstAndSideOfTheArc) {
  const uint32_t x = AjouterSegment(XPoint3(-10, 0, 0), XPoint3(10, 0, 0));
  const uint32_t y = AjouterSegment(XPoint3(0, -10, 0), XPoint3(0, 10, 0));
  const XVecteur3 h(0, 0, 1);
  int16_t r = 1;
  // Equidistant third click: the first element is the near one.
  uint32_t id = AjouterHisto(
      kTypeCercle, sizeof(Cercle), kFnCercleTang2,
      {Vecteur(h), Sur(XPoint3(4, 0, 0), x), Sur(XPoint3(0, 4, 0), y), Libre(XPoint3(4, 4, 0))}, {},
      &r);
  EXPECT_EQ(r, 0);
  Points p(*Cer(id));
  EXPECT_TRUE(Proche(p.d, XPoint3(4, 0, 0)));
  EXPECT_TRUE(Proche(p.f, XPoint3(0, 4, 0)));
  EXPECT_TRUE(Cer(id)->EstEntier());
  // The arc kept is on the side of the chord where the side point lies.
  for (const XPoint3 cote : {XPoint3(0.5, 0.5, 0), XPoint3(8, 8, 0)}) {
    id = AjouterHisto(kTypeCercle, sizeof(Cercle), kFnArcTang2,
                      {Vecteur(h), Sur(XPoint3(4, 0, 0), x), Sur(XPoint3(0, 4, 0), y),
                       Libre(XPoint3(4, 4, 0)), Libre(cote)},
                      {}, &r);
    EXPECT_EQ(r, 0);
    Points q(*Cer(id));
    EXPECT_FALSE(Cer(id)->EstEntier());
    EXPECT_EQ(q.i.x + q.i.y > 4, cote.x > 2);
  }
  // A missing element.
  AjouterHisto(
      kTypeCercle, sizeof(Cercle), kFnCercleTang2,
      {Vecteur(h), Sur(XPoint3(4, 0, 0), x), Libre(XPoint3(0, 4, 0)), Libre(XPoint3(4, 4, 0))}, {},
      &r);
  EXPECT_EQ(r, -1);
}

TEST(Intersection, SegmentsAsInfiniteLines) {
  Segment3 a = Seg(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  struct Cas {
    Segment3 b;
    int16_t r;
    XPoint3 p;
  };
  const Cas cas[] = {
      {Seg(XPoint3(5, -5, 0), XPoint3(5, -1, 0)), 0, XPoint3(5, 0, 0)},  // beyond the second's end
      {Seg(XPoint3(0, 0, 5), XPoint3(0, 10, 5)), 0, XPoint3(0, 0, 0)},   // skew
      {Seg(XPoint3(0, 3, 0), XPoint3(20, 3, 0)), -1, XPoint3(9, 9, 9)},  // parallel
  };
  for (const Cas& c : cas) {
    XPoint3 p(9, 9, 9);
    Segment3 b = c.b;
    EXPECT_EQ(IntersectionSegSeg(&a, &b, &p), c.r);
    EXPECT_TRUE(Proche(p, c.p));
  }
}

TEST(Intersection, SegmentAndCircle) {
  Segment3 s = Seg(XPoint3(-20, 0, 0), XPoint3(20, 0, 0));
  Cercle k = Cer(XPoint3(), 10, false);
  XPoint3 p(8, 1, 0);
  EXPECT_EQ(IntersectionSegCer(&s, &k, &p), 0);
  EXPECT_TRUE(Proche(p, XPoint3(10, 0, 0)));
  p = XPoint3(-8, 1, 0);
  EXPECT_EQ(IntersectionElementDessin(&k, &s, &p), 0);
  EXPECT_TRUE(Proche(p, XPoint3(-10, 0, 0)));
  Segment3 tangente = Seg(XPoint3(-20, 10, 0), XPoint3(20, 10, 0));
  p = XPoint3(3, 3, 0);
  EXPECT_EQ(IntersectionSegCer(&tangente, &k, &p), 0);
  EXPECT_TRUE(Proche(p, XPoint3(0, 10, 0)));
  Segment3 loin = Seg(XPoint3(-20, 11, 0), XPoint3(20, 11, 0));
  p = XPoint3(3, 3, 0);
  EXPECT_EQ(IntersectionSegCer(&loin, &k, &p), -1);
  EXPECT_TRUE(Proche(p, XPoint3(3, 3, 0)));
}

TEST(Intersection, CircleAndCircle) {
  Cercle k1 = Cer(XPoint3(), 10);
  struct Cas {
    Cercle k2;
    XPoint3 ref;
    int16_t r;
    XPoint3 p;
  };
  const double h = std::sqrt(75.0);
  const Cas cas[] = {
      {Cer(XPoint3(10, 0, 0), 10), XPoint3(5, 1, 0), 0, XPoint3(5, h, 0)},
      {Cer(XPoint3(10, 0, 0), 10), XPoint3(5, -1, 0), 0, XPoint3(5, -h, 0)},
      // Touching circles: the touching point, a success.
      {Cer(XPoint3(20, 0, 0), 10), XPoint3(), 0, XPoint3(10, 0, 0)},
      {Cer(XPoint3(30, 0, 0), 10), XPoint3(1, 1, 1), -1, XPoint3(1, 1, 1)},
      // Parallel planes on either side of the first normal are both not coplanar.
      {Cer(XPoint3(10, 0, -1), 10), XPoint3(1, 1, 1), -1, XPoint3(1, 1, 1)},
      {Cer(XPoint3(10, 0, 1), 10), XPoint3(1, 1, 1), -1, XPoint3(1, 1, 1)},
  };
  for (const Cas& c : cas) {
    XPoint3 p = c.ref;
    Cercle k2 = c.k2;
    EXPECT_EQ(IntersectionCerCer(&k1, &k2, &p), c.r);
    EXPECT_TRUE(Proche(p, c.p, 1e-6));
  }
  // Other kinds do not cross.
  PntB b;
  XPoint3 p(1, 1, 1);
  EXPECT_EQ(IntersectionElementDessin(&k1, &b, &p), -1);
}

TEST_F(TangenteHisto, IntersectionPointsFollowTheElements) {
  const uint32_t a = AjouterSegment(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  const uint32_t b = AjouterSegment(XPoint3(5, -5, 0), XPoint3(5, 5, 0));
  PntC c;
  const XPoint3 clic(5, 0.5, 0);
  c.Init(eIntersection, &clic, a, 0, b, 0);
  int16_t r = 1;
  const uint32_t id = AjouterHisto(kTypePntB, sizeof(PntB), kFnPntB, {c}, {20}, &r);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(Proche(static_cast<PntB*>(base.GetElemBase(id))->GetPnt(), XPoint3(5, 0, 0)));
}

}  // namespace
