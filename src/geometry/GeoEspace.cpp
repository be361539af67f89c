// Space geometry: plane equations and crossings, coplanar circles, circle centres, distances,
// frames from a normal and the angle at a point. The constructions go through the planes and lines
// of the kernel (XPlan, XDroite) and the plane frames (PlanProj).
#include "geometry/GeoEspace.h"

#include <cmath>

#include "geometry/Geo2D.h"
#include "geometry/Geo3D.h"
#include "geometry/PlanProj.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"

void EquationPlan(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, double& a, double& b,
                  double& c, double& d) {
  XVecteur3 n = (P2 - P1) ^ (P3 - P1);
  a = n.x;
  b = n.y;
  c = n.z;
  d = n * XVecteur3(P3.x, P3.y, P3.z);
}

// The line is A + t u with u = A - B, so t = 0 at A and t = -1 at B.
int16_t IntersectionDroitePlan(const XPoint3& A, const XPoint3& B, const XPoint3& P1,
                               const XPoint3& P2, const XPoint3& P3, XPoint3& out) {
  double a, b, c, d;
  EquationPlan(P1, P2, P3, a, b, c, d);
  const XVecteur3 n(a, b, c);
  const XVecteur3 u = A - B;
  const double nu = n * u;
  if (nu == 0.0) return 0;
  const double t = (d - n * XVecteur3(A.x, A.y, A.z)) / nu;
  out = A + u * t;
  if (t >= 0.0) return 1;
  if (t > -1.0) return 2;
  return 3;
}

// Outline: the larger circle first (P, R), the other (Q, rho). A band of 1e-5 beyond tangency is
// accepted; u runs from P towards Q and v across it in the plane, both of length R; the points lie
// at +-alpha from u. Inside the band the cosine of alpha leaves [-1, 1]: it is bounded so that the
// tangent point comes out (twice) instead of two NaN points.
int16_t IntersectionCercleCercle(const XPoint3& C1, double r1, const XVecteur3& N,
                                 const XPoint3& C2, double r2, XPoint3* out) {
  XPoint3 P = C1, Q = C2;
  double R = r1, rho = r2;
  if (r2 > r1) {
    P = C2;
    Q = C1;
    R = r2;
    rho = r1;
  }
  if (P == Q) return 0;
  const double e = Distance(P, Q);
  if ((R - rho) - e > 1e-5 || e - (R + rho) > 1e-5) return 0;
  XVecteur3 u = Q - P;
  XVecteur3 v = N ^ (Q - P);
  u.Normer(R);
  v.Normer(R);
  if (e == R + rho || e == R - rho) {
    out[0] = P + u;
    return 1;
  }
  double c = (R * R - rho * rho + e * e) * 0.5 / e / R;
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  const double alpha = std::acos(c);
  const XVecteur3 uc = u * std::cos(alpha), vs = v * std::sin(alpha);
  out[0] = P + uc + vs;
  out[1] = P + uc - vs;
  return 2;
}

// The centre is where the plane of the three points meets the common line of the two
// mid-perpendicular planes of P1 P2 and P2 P3.
bool CentreCercle3Pt(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, XPoint3& out) {
  XPlan plan;
  plan.Init(P1, P2, P3);
  XPlan m1, m2;
  m1.Init(Milieu(P1, P2), P2 - P1);
  m2.Init(Milieu(P2, P3), P3 - P2);
  XDroite axe;
  axe.Init(m1, m2);
  if (axe.EstVide()) return false;
  return axe.Intersection(plan, out);
}

int16_t EncombrementCercle(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, XPoint3& min,
                           XPoint3& max) {
  (void)min;
  (void)max;
  XPoint3 centre;
  (void)CentreCercle3Pt(P1, P2, P3, centre);
  return 0;
}

// Without a foot point (aligned points) the distance is measured from P1.
double DisPtPlan(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, const XPoint3& Q) {
  const XVecteur3 N = (P2 - P1) ^ (P2 - P3);
  XPlan plan;
  plan.Init(P2, N);
  XDroite ligne;
  ligne.Init(Q, N);
  XPoint3 pied;
  if (N.EstVide() || !ligne.Intersection(plan, pied)) return Distance(Q, P1);
  return Distance(pied, Q);
}

// Without a foot point (P1 = P2) the distance is measured from P1.
double DisPtDroite(const XPoint3& P1, const XPoint3& P2, const XPoint3& Q) {
  const XVecteur3 u = P2 - P1;
  XPlan plan;
  plan.Init(Q, u);
  XDroite ligne;
  ligne.Init(P1, P2);
  XPoint3 pied;
  if (u.EstVide() || !ligne.Intersection(plan, pied)) return Distance(Q, P1);
  return Distance(pied, Q);
}

void GetRepere(const XVecteur3& N, XVecteur3& X, XVecteur3& Y, XVecteur3& Z) {
  XVecteur3 A(N);
  A.Normer(1.0);
  X.Init(1.0, 0.0, 0.0);
  Y.Init(0.0, 1.0, 0.0);
  Z.Init(0.0, 0.0, 1.0);
  XVecteur3 B = XVecteur3(0.0, 0.0, 1.0) ^ A;
  if (B.Norme() >= 1e-5) {
    X = B;
    X.Normer(1.0);
    Z = A;
    Y = Z ^ X;
    Y.Normer(1.0);
  }
}

void GetRepereACAD(const XVecteur3& N, XVecteur3& X, XVecteur3& Y, XVecteur3& Z) {
  const double limite = 1.0 / 64.0;
  const XVecteur3 W = (std::fabs(N.x) < limite && std::fabs(N.y) < limite)
                          ? XVecteur3(0.0, 1.0, 0.0)
                          : XVecteur3(0.0, 0.0, 1.0);
  X = W ^ N;
  X.Normer(1.0);
  Y = N ^ X;
  Y.Normer(1.0);
  Z = N;
  Z.Normer(1.0);
}

// Outline: the three points are seen in the plane through O of normal N = OA ^ OB, in that
// plane's own 2D frame (first axis from the vertical and N, second N ^ first). That frame turns
// counter-clockwise about N, so the plane angle from OA to OB lies between 0 and pi.
TAngle Angle3Pt(const XPoint3& A, const XPoint3& O, const XPoint3& B) {
  const XVecteur3 a = A - O, b = B - O;
  const XVecteur3 N = a ^ b;
  if (N.EstVide()) {
    TAngle t;
    t.SetAngleRadian(a.EstDeMemeSens(b) ? 0.0 : TAngle::kPi);
    return t;
  }
  PlanProj plan;
  plan.Init(O, N);
  return Angle3Pt(plan.Converti(A), plan.Converti(O), plan.Converti(B));
}

TAngle Angle3Pt(const XPoint3& A, const XPoint3& O, const XPoint3& B, const XVecteur3& V) {
  const TAngle t = Angle3Pt(A, O, B);
  const XVecteur3 N = (A - O) ^ (B - O);
  return N.EstDeMemeSens(V) ? t : -t;
}
