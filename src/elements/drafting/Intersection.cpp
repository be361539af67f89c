// Crossings of segments and circles for intersection construction points. The incoming point is
// the reference: of two crossings the nearer one wins, so that a replay keeps following the
// crossing that was picked. Segments count as infinite lines and arcs as whole circles.
#include "elements/drafting/Intersection.h"

#include <cmath>

#include "elements/drafting/Cercle.h"
#include "elements/drafting/GeoDessin.h"
#include "elements/drafting/Segment3.h"
#include "geometry/Geo3D.h"
#include "geometry/GeoEspace.h"
#include "geometry/XPlan.h"

int16_t IntersectionElementDessin(ElemBase* e1, ElemBase* e2, XPoint3* p) {
  if (e1 == nullptr || e2 == nullptr) return -1;
  const uint32_t t1 = e1->GetType(), t2 = e2->GetType();
  if (t1 == kTypeSegment3 && t2 == kTypeSegment3)
    return IntersectionSegSeg(static_cast<Segment3*>(e1), static_cast<Segment3*>(e2), p);
  if (t1 == kTypeSegment3 && t2 == kTypeCercle)
    return IntersectionSegCer(static_cast<Segment3*>(e1), static_cast<Cercle*>(e2), p);
  if (t1 == kTypeCercle && t2 == kTypeSegment3)
    return IntersectionSegCer(static_cast<Segment3*>(e2), static_cast<Cercle*>(e1), p);
  if (t1 == kTypeCercle && t2 == kTypeCercle)
    return IntersectionCerCer(static_cast<Cercle*>(e1), static_cast<Cercle*>(e2), p);
  return -1;
}

int16_t IntersectionSegSeg(Segment3* s1, Segment3* s2, XPoint3* p) {
  const XPoint3 a1 = s1->GetPt1(), b1 = s1->GetPt2(), a2 = s2->GetPt1(), b2 = s2->GetPt2();
  const XVecteur3 d1 = b1 - a1, d2 = b2 - a2;
  XVecteur3 n = d2 ^ d1;
  n.Diminuer();
  if (n.SomXYZPlus() == 0.0) return -1;
  XPoint3 x;
  if (!dessin::Croise(a1, d1, a2, d2 ^ n, &x)) return -1;
  *p = x;
  return 0;
}

int16_t IntersectionSegCer(Segment3* s, Cercle* k, XPoint3* p) {
  const XPoint3 c = k->GetCentre();
  const XVecteur3 n = k->GetNormal(0);
  const double r = k->GetRayon();
  XPlan plan;
  plan.Init(c, n);
  XVecteur3 vx, vy;
  plan.GetVecDir(vx, vy);
  vx.Normer(1.0);
  vy.Normer(1.0);
  // The segment's line seen along the normal, in the plane's frame around the centre.
  const XVecteur3 a = s->GetPt1() - c, b = s->GetPt2() - c;
  const double ax = a * vx, ay = a * vy, dx = (b * vx) - ax, dy = (b * vy) - ay;
  const double dd = dx * dx + dy * dy;
  if (dd == 0.0) return -1;
  const double t0 = -(ax * dx + ay * dy) / dd;
  const double fx = ax + t0 * dx, fy = ay + t0 * dy;
  const double h2 = fx * fx + fy * fy;
  const double h = std::sqrt(h2);
  if (h > r + 1e-6) return -1;
  auto point = [&](double t) { return c + (vx * (ax + t * dx) + vy * (ay + t * dy)); };
  if (std::fabs(h - r) <= 1e-6) {
    *p = point(t0);
    return 0;
  }
  const double demi = std::sqrt(r * r - h2) / std::sqrt(dd);
  const XPoint3 q1 = point(t0 - demi), q2 = point(t0 + demi);
  *p = Distance(q1, *p) < Distance(q2, *p) ? q1 : q2;
  return 0;
}

int16_t IntersectionCerCer(Cercle* k1, Cercle* k2, XPoint3* p) {
  const XPoint3 c1 = k1->GetCentre(), c2 = k2->GetCentre();
  const XVecteur3 n1 = k1->GetNormal(0), n2 = k2->GetNormal(0);
  const double r1 = k1->GetRayon(), r2 = k2->GetRayon();
  const XVecteur3 v = c2 - c1;
  // Coplanar: parallel normals and the second centre in the first circle's plane, on either side
  // of it within the tolerance (a circle in a parallel plane below the first one has no crossing
  // with it).
  if (!((n1 ^ n2).Norme() < 1e-5 && std::fabs(n1 * v) < 1e-5)) return -1;
  XPoint3 out[2];
  const int16_t k = IntersectionCercleCercle(c1, r1, n1, c2, r2, out);
  if (k == 2) {
    *p = Distance(out[0], *p) < Distance(out[1], *p) ? out[0] : out[1];
    return 0;
  }
  if (k == 1) {
    *p = out[0];
    return 0;
  }
  return -1;
}
