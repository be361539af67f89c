// The plain segment: its plane tests, nearest points and the bisector of two segments.
#include "hiddenline/PSeg.h"

#include <cmath>

#include "foundation/BilanPers.h"
#include "geometry/Geo3D.h"
#include "hiddenline/Envelope.h"

namespace {
const char kFichier[] = "Source/S2/Pers/S/PersGeo";
const char kClasse[] = "PSeg";

void Signale(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, kClasse); }
}  // namespace

Envelope PSeg::GetVolume() const {
  Envelope e;
  e.Init(fP0, fP1);
  return e;
}

CodeVue PSeg::Voir(const XPlan& q) const {
  const CodeVue a = q.Voir(fP0);
  const CodeVue b = q.Voir(fP1);
  if (a == b || a == kCodePA) return b;
  if (b == kCodePA) return a;
  return kCodePA;
}

XPoint3 PSeg::Projette(const XPoint3& p) const {
  const XVecteur3 d = GetDir();
  if (d.EstVide()) {
    Signale(780, __LINE__);
    return p;
  }
  return p.PlusProcheD(fP0, d);
}

// The plane through p across the segment's direction sorts the ends: an end on it is the answer;
// both ends on one side give the nearer end; ends on both sides give the crossing, which is the
// foot of the perpendicular from p.
XPoint3 PSeg::GetProche(const XPoint3& p) const {
  const XVecteur3 d = GetDir();
  if (d.EstVide()) return fP0;
  const XPlan q(p, d);
  const CodeVue a = q.Voir(fP0);
  const CodeVue b = q.Voir(fP1);
  if (a == kCodePA) return fP0;
  if (b == kCodePA) return fP1;
  if (a == b) return Distance(p, fP1) < Distance(p, fP0) ? fP1 : fP0;
  return q.Projette(fP0);
}

XPoint3 PSeg::GetProche(const XPoint3& p, const XPoint3& q) const {
  const XPoint3 a = GetProche(p);
  const XPoint3 b = GetProche(q);
  return Distance(a, p) < Distance(b, q) ? a : b;
}

// The plane through the line p q that contains the common perpendicular's direction (w ^ d) meets
// the segment at its point nearest to the line; when it misses the segment, the end nearer to that
// plane is the answer.
XPoint3 PSeg::GetProcheDroite(const XPoint3& p, const XPoint3& q) const {
  const XVecteur3 w = p - q;
  XPlan plan;
  plan.Init(p, w, w ^ GetDir());
  XPoint3 x;
  if (plan.IntersecS(fP0, fP1, x)) return x;
  return std::fabs(plan * fP1) < std::fabs(plan * fP0) ? fP1 : fP0;
}

// Outline:
// 1. Nearly parallel directions: the segment of the midpoints of the starts and of the ends (0).
// 2. Otherwise n, the common normal of the unit directions, and b, the bisector direction.
// 3. X2, where s2's line crosses the plane through s1 containing n, and X1, where s1's line crosses
//    the plane through s2 containing n: the feet of the common perpendicular. A missing crossing
//    is reported and the result is a copy of s1 (1) or of s2 (2).
// 4. From M, the middle of X1 and X2, the bisector starts at the mean distance of the starts to
//    the crossings and runs for the mean length of the two segments.
// 5. 3 when X1 and X2 are near (the lines meet), 4 otherwise.
int32_t PSeg::GetBisectrice(const PSeg& s1, const PSeg& s2) {
  XVecteur3 d1 = s1.GetDir();
  XVecteur3 d2 = s2.GetDir();
  if (d1.EstPresqueParallele(d2)) {
    Init(Milieu(s1.fP0, s2.fP0), Milieu(s1.fP1, s2.fP1));
    return 0;
  }
  d1.Normer(1.0);
  d2.Normer(1.0);
  const XVecteur3 n = d1 ^ d2;
  const XVecteur3 b = GetDirBissectrice(d1, d2);

  XPlan plan1, plan2;
  plan1.Init(s1.fP0, s1.fP1, n);
  XPoint3 x2;
  if (!plan1.Intersec(s2.fP0, s2.fP1, x2)) {
    Signale(0, __LINE__);
    *this = s1;
    return 1;
  }
  plan2.Init(s2.fP0, s2.fP1, n);
  XPoint3 x1;
  if (!plan2.Intersec(s1.fP0, s1.fP1, x1)) {
    Signale(0, __LINE__);
    *this = s2;
    return 2;
  }

  const XPoint3 m = Milieu(x1, x2);
  const double e1 = (Distance(s1.fP0, x2) + Distance(s2.fP0, x1)) / 2.0;
  const double e2 = (Distance(s1.fP0, s1.fP1) + Distance(s2.fP0, s2.fP1)) / 2.0;
  XVecteur3 v1(b), v2(b);
  fP0 = m + v1.Normer(e1);
  fP1 = fP0 + v2.Normer(e2);
  return x1.EstProcheDe(x2) ? 3 : 4;
}
