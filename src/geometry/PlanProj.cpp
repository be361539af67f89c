// Triedre and PlanProj: building frames from one direction, the (u, v) frame of a projection plane,
// the free plane conversions, and the section helpers that find where a plane cuts a small polygon
// and the extent of a polygon flattened to a segment.
#include "geometry/PlanProj.h"

#include "foundation/BilanPers.h"
#include "geometry/Geo3D.h"

namespace {
const char kFichier[] = "Source/S2/Pers/S/Plan";

void Signale(int32_t code, int32_t ligne) {
  gBilanPers.SetBug(code, ligne, kFichier, "Fonc. Plan");
}

double UnSiNul(double l) { return l == 0.0 ? 1.0 : l; }
}  // namespace

// ---- Triedre ----

Triedre& Triedre::Init(const XVecteur3& a1, const XVecteur3& a2, const XVecteur3& a3) {
  fA1 = a1;
  fA2 = a2;
  fA3 = a3;
  fL1 = a1.Norme();
  fL2 = a2.Norme();
  fL3 = a3.Norme();
  return *this;
}

// The second axis is world X, unless v has no x component (every horizontal plane's normal and the
// default frame) or runs along world X itself: world X would then give an empty third axis and
// conversions without a third coordinate, so the second axis is a perpendicular of v instead.
Triedre& Triedre::Init(const XVecteur3& v) {
  const XVecteur3 monde(1.0, 0.0, 0.0);
  XVecteur3 a2 = v.x == 0.0 || (v ^ monde).EstVide() ? v.GetOrtho() : monde;
  return Init(v, a2, v ^ a2);
}

Triedre& Triedre::Normer(double L) {
  XVecteur3 a1(fA1), a2(fA2), a3(fA3);
  return Init(a1.Normer(L), a2.Normer(L), a3.Normer(L));
}

Triedre& Triedre::OrthoNormer(double L) {
  fA3 = fA1 ^ fA2;
  fA2 = fA3 ^ fA1;
  return Normer(L);
}

Triedre Triedre::Converti(const Triedre& t) const {
  Triedre r;
  r.Init(Converti(t.fA1), Converti(t.fA2), Converti(t.fA3));
  return r;
}

Triedre Triedre::Extrait(const Triedre& t) const {
  Triedre r;
  r.Init(Extrait(t.fA1), Extrait(t.fA2), Extrait(t.fA3));
  return r;
}

// ---- PlanProj ----

void PlanProj::SetAxes(const XVecteur3& n, const XVecteur3& x, const XVecteur3& y) {
  fA1 = n;
  fA2 = x;
  fA3 = y;
  fL1 = UnSiNul(n.Norme());
  fL2 = UnSiNul(x.Norme());
  fL3 = UnSiNul(y.Norme());
}

PlanProj& PlanProj::Init(const PlanProj& p) {
  fPlan = p.fPlan;
  fOrigine = p.fOrigine;
  SetAxes(p.fA1, p.fA2, p.fA3);
  return *this;
}

// X = (0, 0, 1) ^ n, horizontal; for a vertical n, world X (reversed when n points down). Y = n ^
// X. A horizontal plane seen from above has u = x, v = y; seen from below u = -x, v = y.
PlanProj& PlanProj::Init(const XPoint3& o, const XVecteur3& n) {
  fPlan.Init(o, n);
  fOrigine = o;
  XVecteur3 x = XVecteur3(0.0, 0.0, 1.0) ^ n;
  if (x.EstVide()) x.Init(n.z >= 0.0 ? 1.0 : -1.0, 0.0, 0.0);
  SetAxes(n, x, n ^ x);
  return *this;
}

PlanProj& PlanProj::Init(const XPoint3& o, const XVecteur3& n, const XVecteur3& x,
                         const XVecteur3& y) {
  fPlan.Init(o, n);
  fOrigine = o;
  SetAxes(n, x, y);
  return *this;
}

XPoint3 PlanProj::Converti(double u, double v) const {
  return fOrigine + fA2 * (u / fL2) + fA3 * (v / fL3);
}

// ---- free plane conversions ----

XVecteur3 Converti(const XPlan& q, const XVecteur3& v) {
  Triedre t;
  t.Init(q);
  return t.Converti(v);
}

XPoint3 Converti(const XPlan& q, const XPoint3& p) {
  Triedre t;
  t.Init(q);
  XVecteur3 v = t.Converti(p - q.GetOrigine());
  return XPoint3(v.x, v.y, v.z);
}

XVecteur3 Extrait(const XPlan& q, const XVecteur3& v) {
  Triedre t;
  t.Init(q);
  return t.Extrait(v);
}

XPoint3 Extrait(const XPlan& q, const XPoint3& p) {
  Triedre t;
  t.Init(q);
  return q.GetOrigine() + t.Extrait(XVecteur3(p.x, p.y, p.z));
}

// ---- polygons cut by a plane ----

// Walks the edges in order: a point on the plane is output itself; an edge from one strict side to
// the other outputs its crossing; an edge ending on the plane outputs nothing (its end comes in its
// own turn). Stops at the second point.
bool GetBipointContour(const XPlan& q, XPoint3 out[2], const XPoint3* p, int32_t n) {
  if (n <= 0) return false;
  bool horsPlan = false;
  for (int32_t i = 0; i < n && !horsPlan; ++i) horsPlan = q.Voir(p[i]) != kCodePA;
  if (!horsPlan) return false;
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t j = (i + 1) % n;
    CodeVue ci = q.Voir(p[i]);
    if (ci == kCodePA) {
      out[k++] = p[i];
    } else {
      CodeVue cj = q.Voir(p[j]);
      XPoint3 x;
      if (cj != kCodePA && cj != ci && q.IntersecS(p[i], p[j], x)) out[k++] = x;
    }
    if (k == 2) return true;
  }
  return false;
}

// Flat as a segment:
//  1. two points are flat unless near each other;
//  2. otherwise the outputs start as the first point and the first later point not near it;
//  3. every further point near neither output must be nearly aligned with them (in one of three
//     orders); when the current length is not greater than both its distances to the outputs, it
//     extends the segment by replacing the output it is nearer to.
bool GetFaceAplatie(XPoint3 out[2], const XPoint3* p, int32_t n) {
  if (n <= 1) {
    Signale(860, __LINE__);
    return false;
  }
  out[0] = p[0];
  if (n == 2) {
    out[1] = p[1];
    return !p[0].EstProcheDe(p[1]);
  }
  int32_t i = 1;
  while (i < n && p[i].EstProcheDe(out[0])) ++i;
  if (i == n) return false;
  out[1] = p[i];
  double longueur = Distance(out[0], out[1]);
  for (++i; i < n; ++i) {
    const XPoint3& q = p[i];
    if (q.EstProcheDe(out[0]) || q.EstProcheDe(out[1])) continue;
    if (!IsPresqueAligne(out[0], out[1], q) && !IsPresqueAligne(out[1], out[0], q) &&
        !IsPresqueAligne(q, out[1], out[0]))
      return false;
    double d0 = Distance(q, out[0]), d1 = Distance(q, out[1]);
    if (longueur > d0 && longueur > d1) continue;
    if (d0 > d1) {
      out[1] = q;
      longueur = d0;
    } else {
      out[0] = q;
      longueur = d1;
    }
  }
  return true;
}
