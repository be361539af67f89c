// Arcs and circles cut into points through a temporary circle element, which owns the rules of
// centre, plane and angles.
#include "exchange/Discretisation.h"

#include <cmath>

#include "elements/drafting/Cercle.h"
#include "geometry/XPlan.h"

std::vector<XPoint3> PointsArc(const XPoint3& debut, const XPoint3& fin, const XPoint3& milieu) {
  Cercle c;
  // The temporary element gets its three defining points and its arc flag before GetParam is
  // called, since they are what its centre, angles and step count are worked out from.
  c.SetPDep(&debut);
  c.SetPFin(&fin);
  c.SetPInter(&milieu);
  c.FlagOFF(kCercleEntier);
  double a0 = 0.0, a1 = 0.0, pas = 0.0;
  uint32_t n = 0;
  XPoint3 centre;
  XVecteur3 u, v;
  c.GetParam(a0, a1, pas, n, centre, u, v);
  std::vector<XPoint3> points;
  points.reserve(n + 1);
  // The bound is inclusive: n steps need n + 1 points, so n = 2 yields the start, one point
  // between and the end.
  for (uint32_t i = 0; i <= n; ++i) {
    const double a = a0 + i * pas;
    points.push_back(centre + u * std::cos(a) + v * std::sin(a));
  }
  return points;
}

std::vector<XPoint3> PointsCercle(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) {
  Cercle c;
  c.SetPDep(&p1);
  c.SetPFin(&p2);
  c.SetPInter(&p3);
  c.FlagON(kCercleEntier);
  const XPoint3 centre = c.GetCentre();
  const double r = c.GetRayon();
  XPlan plan;
  plan.Init(centre, c.GetNormal(0));
  XVecteur3 u, v;
  plan.GetVecDir(u, v);
  // Both directions are stretched to the radius here, so the loop needs no further multiplication
  // by r.
  u.Normer(r);
  v.Normer(r);
  constexpr double kPas = 0.17453292519943295;  // 10 degrees
  std::vector<XPoint3> points;
  points.reserve(37);
  double a = 0.0;
  // The integer counter ends the loop, so rounding in the summed angle cannot add or drop a point;
  // the last one matches the first only to within that rounding.
  for (int i = 0; i <= 36; ++i, a += kPas)
    points.push_back(centre + u * std::cos(a) + v * std::sin(a));
  return points;
}
