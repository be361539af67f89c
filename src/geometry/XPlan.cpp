// XPlan: the out-of-line plane operations (constructions from eyes, lines and point pairs, the
// oriented constructions, the guarded intersections and distances, the plane's own axes and the
// clipping of polygons), with their reports to the anomaly register.
#include "geometry/XPlan.h"

#include <cmath>

#include "foundation/BilanPers.h"
#include "geometry/Geo3D.h"
#include "geometry/PVec3.h"
#include "geometry/PlanProj.h"
#include "geometry/PlanT.h"
#include "geometry/Point3.h"
#include "geometry/XDroite.h"

namespace {
// The source text under which the plane reports are filed in the anomaly register.
const char kFichier[] = "Source/S2/Pers/S/PlanLX";

void Signale(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "XPlan"); }

XPoint3 EnDoubles(const Point3& p) {
  XPoint3 r;
  return r.Init(p);
}

using Commun = PlanT<XPlan, XPoint3, XVecteur3>;
}  // namespace

double XPlan::fEcart = 0.0;

// ---- constructions ----

XPlan& XPlan::Init(const XPoint3& p, const XDroiteInfinie& l) {
  return Init(p, l.GetPoint(), l.GetDir());
}

XPlan& XPlan::InitOrtho(const XPoint3& p, const XDroiteInfinie& l) { return Init(p, l.GetDir()); }

XPlan& XPlan::Init(const XPoint3& p, const PVec3& e) { return Init(p, e.GetVecteur(p)); }

XPlan& XPlan::Init(const XPoint3& p, const XVecteur3& v, const PVec3& e) {
  return Init(p, v, e.GetVecteur(p));
}

XPlan& XPlan::Init(const XPoint3& p1, const XPoint3& p2, const PVec3& e) {
  return Init(p1, p2 - p1, e.GetVecteur(p1));
}

XPlan& XPlan::Init(const XPoint3& p, const PVec3& e1, const PVec3& e2) {
  return Init(p, e1.GetVecteur(p), e2.GetVecteur(p));
}

XPlan& XPlan::Init(const XVecteur3& v1, const XVecteur3& v2, const PVec3& e) {
  return Commun::Init(*this, v1, v2, e);
}

XPlan& XPlan::Init(const XVecteur3& v, const PVec3& e1, const PVec3& e2) {
  return Commun::Init(*this, v, e1, e2);
}

XPlan& XPlan::Init(const PVec3& e1, const PVec3& e2, const PVec3& e3) {
  return Commun::Init(*this, e1, e2, e3);
}

XPlan& XPlan::Init(const BipO& b1, const BipO& b2) {
  XPoint3 a = b1.GetDeb();
  return Init(a, b1.GetFin() - a, b2.GetDeb() - a);
}

XPlan& XPlan::Init(const XPoint3* t, int32_t n) {
  fOrigine = Milieu(t, n);
  fNormale = ::GetNormal(t, n);
  return *this;
}

XPlan& XPlan::Init4(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4) {
  return Commun::Init4(*this, p1, p2, p3, p4);
}

XPlan& XPlan::Init(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3&) {
  Init(p1, p2, p3);
  Signale(438, __LINE__);
  return *this;
}

// Oriented constructions (PlanT.h).
XPlan& XPlan::Init(const XPoint3* t, int32_t n, const XPoint3& ref, CodeVue code) {
  return Commun::InitOriente(*this, t, n, ref, code);
}

XPlan& XPlan::Init(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4,
                   const XPoint3& ref, CodeVue code) {
  const XPoint3 t[4] = {p1, p2, p3, p4};
  return Init(t, 4, ref, code);
}

XPlan& XPlan::InitVI(const XPoint3* t, int32_t n, const XPoint3& ref) {
  return Commun::InitVI(*this, t, n, ref);
}

XPlan& XPlan::InitVI(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4,
                     const XPoint3& ref) {
  const XPoint3 t[4] = {p1, p2, p3, p4};
  return InitVI(t, 4, ref);
}

XPlan& XPlan::InitCA(const XPoint3* t, int32_t n, const XPoint3& ref) {
  return Commun::InitCA(*this, t, n, ref);
}

XPlan& XPlan::InitCA(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4,
                     const XPoint3& ref) {
  const XPoint3 t[4] = {p1, p2, p3, p4};
  return InitCA(t, 4, ref);
}

XPlan& XPlan::Init(const XPoint3& p1, const XPoint3& p2, const PVec3& e, const XPoint3& r1,
                   const XPoint3& r2, CodeVue code) {
  return Commun::InitOeil(*this, p1, p2, e, r1, r2, code);
}

// ---- products and sides ----

double XPlan::GetPosDelta(const XVecteur3& v) const {
  return std::fabs(fNormale.x * v.x) + std::fabs(fNormale.y * v.y) + std::fabs(fNormale.z * v.z);
}

int16_t XPlan::Sens(const PVec3& e) const { return Commun::Sens(*this, e); }

CodeVue XPlan::Voir(int32_t n, const XPoint3* t) const { return Commun::Voir(*this, n, t); }

bool XPlan::IntersecteS(const XPoint3& p1, const XPoint3& p2) const {
  return Commun::IntersecteS(*this, p1, p2);
}

// ---- orientation and origin adjustment ----

XPlan& XPlan::Orienter(int16_t s, CodeVue code) { return Commun::Orienter(*this, s, code); }

XPlan& XPlan::Orienter(const BipO& b, CodeVue code) { return Commun::Orienter(*this, b, code); }

XPlan& XPlan::MakeVisi(const BipO& b) { return Commun::MakeVisi(*this, b); }

XPlan& XPlan::MakeCach(const BipO& b) { return Commun::MakeCach(*this, b); }

XPlan& XPlan::AjusterVI(const Point3& p) { return AjusterVI(EnDoubles(p)); }

XPlan& XPlan::AjusterVI(const BipO& b) { return Commun::AjusterVI(*this, b); }

XPlan& XPlan::AjusterCA(const XPoint3& p) {
  if (Sens(p) >= 0) {
    fOrigine = p;
    Ecarter(0.01);
  }
  return *this;
}

XPlan& XPlan::AjusterCA(const Point3& p) { return AjusterCA(EnDoubles(p)); }

XPlan& XPlan::AjusterCA(const BipO& b) { return Commun::AjusterCA(*this, b); }

// ---- distances ----

double XPlan::NormaleNulle(int32_t code, int32_t ligne) {
  Signale(code, ligne);
  return 0.0;
}

bool XPlan::ContientPresque(int32_t n, const XPoint3* t) const {
  return Commun::ContientPresque(*this, n, t);
}

// ---- intersections ----

XPoint3 XPlan::Intersection(const XPoint3& p, const XVecteur3& v) const {
  if (v * fNormale == 0.0) {
    Signale(440, __LINE__);
    return fOrigine;
  }
  return IntersectionC(p, v);
}

bool XPlan::IntersecS(const XPoint3& p1, const XPoint3& p2, XPoint3& out) const {
  return Commun::IntersecS(*this, p1, p2, out);
}

bool XPlan::Intersec(const XPoint3& p1, const XPoint3& p2, XPoint3& out) const {
  return Commun::Intersec(*this, p1, p2, out);
}

// ---- the plane's own axes ----

// A plane facing up or down takes the world axes (reversed when it faces down). Otherwise X is the
// horizontal direction (-ny, nx, 0) and Y climbs the slope (normal ^ X), or is the vertical for a
// vertical plane. Both come out with length 1.
void XPlan::GetVecDir(XVecteur3& x, XVecteur3& y) const {
  if (fNormale.EstPresqueParallele(XVecteur3(0.0, 0.0, 1.0))) {
    if (fNormale.z > 0.0) {
      x.Init(1.0, 0.0, 0.0);
      y.Init(0.0, 1.0, 0.0);
    } else {
      x.Init(-1.0, 0.0, 0.0);
      y.Init(0.0, -1.0, 0.0);
    }
    return;
  }
  x.Init(-fNormale.y, fNormale.x, 0.0);
  if (std::fabs(fNormale.z) > 1e-6) {
    y = fNormale ^ x;
    y.Normer(1.0);
  } else {
    y.Init(0.0, 0.0, 1.0);
  }
  x.Normer(1.0);
}

namespace {
// X points towards negative coordinates: negative x, or x = 0 and negative y.
bool PointeNegatif(const XVecteur3& x) { return x.x < 0.0 || (x.x == 0.0 && x.y < 0.0); }
}  // namespace

// Re-signs the axes of GetVecDir so that the third axis points up. Each re-signing negates exactly
// two of the three axes (the triple stays right-handed); a horizontal Y (both X and Y horizontal
// cannot come from GetVecDir, but the rule stands) swaps X and Y.
void XPlan::GetVecDirH(XVecteur3& x, XVecteur3& y, XVecteur3& z) const {
  GetVecDir(x, y);
  x.Clean0();
  y.Clean0();
  z = x ^ y;
  if (z.z > 0.0) return;
  if (z.z < 0.0) {
    z = -z;
    if (PointeNegatif(x))
      x = -x;
    else
      y = -y;
    return;
  }
  if (y.z > 0.0) {
    if (PointeNegatif(x)) {
      x = -x;
      z = -z;
    }
  } else if (y.z < 0.0) {
    y = -y;
    if (PointeNegatif(x))
      x = -x;
    else
      z = -z;
  } else {
    Swap(x, y);
  }
}

XPoint3 XPlan::Converti(const XPoint3& p) const {
  Triedre t;
  t.Init(fNormale);
  return t.Converti(XPoint3(p.x - fOrigine.x, p.y - fOrigine.y, p.z - fOrigine.z));
}

XVecteur3 XPlan::Converti(const XVecteur3& v) const {
  Triedre t;
  t.Init(fNormale);
  return t.Converti(v);
}

XPoint3 XPlan::Extrait(const XPoint3& p) const {
  Triedre t;
  t.Init(fNormale);
  return fOrigine + t.Extrait(XVecteur3(p.x, p.y, p.z));
}

XVecteur3 XPlan::Extrait(const XVecteur3& v) const {
  Triedre t;
  t.Init(fNormale);
  return t.Extrait(v);
}

// ---- clipping ----

// Clipping to the visible half-space, in place:
//  1. only the first m = min(n, 10) points take part; they are copied with their codes;
//  2. walking the edges i -> i + 1 (cyclically), a visible or on-plane point is kept, and an edge
//     from one strict side to the other adds its crossing; an edge touching the plane adds none;
//  3. the count k is returned. At most m + m / 2 points come out (15 for 10), which the array type
//     holds.
int32_t XPlan::Cacher(XPolygoneCacher& t, int32_t n) const {
  int32_t m = n < kCacherEntreesMax ? n : kCacherEntreesMax;
  if (m <= 0) return 0;
  XPoint3 p[kCacherEntreesMax];
  CodeVue c[kCacherEntreesMax];
  for (int32_t i = 0; i < m; ++i) {
    p[i] = t[i];
    c[i] = Voir(p[i]);
  }
  int32_t k = 0;
  for (int32_t i = 0; i < m; ++i) {
    int32_t j = (i + 1) % m;
    if (c[i] != kCodeCA) t[k++] = p[i];
    if ((c[i] == kCodeVI && c[j] == kCodeCA) || (c[i] == kCodeCA && c[j] == kCodeVI))
      t[k++] = IntersectionI(p[i], p[j]);
  }
  return k;
}
