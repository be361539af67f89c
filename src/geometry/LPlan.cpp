// LPlan: the out-of-line integer plane operations. Products and ratios are taken in doubles; every
// step that lands on integer coordinates (crossings, projections, push-outs, frame conversions) is
// truncated toward zero.
#include "geometry/LPlan.h"

#include <cmath>

#include "foundation/BilanPers.h"
#include "geometry/LDroite.h"
#include "geometry/PVec3.h"
#include "geometry/PlanProj.h"
#include "geometry/PlanT.h"
#include "geometry/XPoint3.h"

namespace {
const char kFichier[] = "Source/S2/Pers/S/PlanLX";

void Signale(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "LPlan"); }

Point3 Tronque(const XPoint3& p) {
  Point3 r;
  return r.Init(p);
}

XVecteur3 EnDoubles(const Vecteur3& v) {
  XVecteur3 r;
  return r.Init(v);
}

Triedre RepereDe(const Vecteur3& n) {
  Triedre t;
  t.Init(EnDoubles(n));
  return t;
}

using Commun = PlanT<LPlan, Point3, Vecteur3>;
}  // namespace

int32_t LPlan::fEcart = 0;

// ---- constructions ----

LPlan& LPlan::Init(const Point3& p, const LDroiteInfinie& l) {
  return Init(p, l.GetPoint(), l.GetDir());
}

LPlan& LPlan::InitOrtho(const Point3& p, const LDroiteInfinie& l) { return Init(p, l.GetDir()); }

LPlan& LPlan::Init(const Point3& p, const PVec3& e) { return Init(p, e.GetVecteur(p)); }

LPlan& LPlan::Init(const Point3& p, const Vecteur3& v, const PVec3& e) {
  return Init(p, v, e.GetVecteur(p));
}

LPlan& LPlan::Init(const Point3& p1, const Point3& p2, const PVec3& e) {
  return Init(p1, p2 - p1, e.GetVecteur(p1));
}

LPlan& LPlan::Init(const Point3& p, const PVec3& e1, const PVec3& e2) {
  return Init(p, e1.GetVecteur(p), e2.GetVecteur(p));
}

LPlan& LPlan::Init(const Vecteur3& v1, const Vecteur3& v2, const PVec3& e) {
  return Commun::Init(*this, v1, v2, e);
}

LPlan& LPlan::Init(const Vecteur3& v, const PVec3& e1, const PVec3& e2) {
  return Commun::Init(*this, v, e1, e2);
}

LPlan& LPlan::Init(const PVec3& e1, const PVec3& e2, const PVec3& e3) {
  return Commun::Init(*this, e1, e2, e3);
}

LPlan& LPlan::Init(const BipO& b1, const BipO& b2) {
  Point3 a = b1.GetLDeb();
  return Init(a, b1.GetLVec(), b2.GetLDeb() - a);
}

LPlan& LPlan::Init4(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4) {
  return Commun::Init4(*this, p1, p2, p3, p4);
}

// Oriented constructions (PlanT.h).
LPlan& LPlan::Init(const Point3* t, int32_t n, const Point3& ref, CodeVue code) {
  return Commun::InitOriente(*this, t, n, ref, code);
}

LPlan& LPlan::Init(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4,
                   const Point3& ref, CodeVue code) {
  const Point3 t[4] = {p1, p2, p3, p4};
  return Init(t, 4, ref, code);
}

LPlan& LPlan::InitVI(const Point3* t, int32_t n, const Point3& ref) {
  return Commun::InitVI(*this, t, n, ref);
}

LPlan& LPlan::InitVI(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4,
                     const Point3& ref) {
  const Point3 t[4] = {p1, p2, p3, p4};
  return InitVI(t, 4, ref);
}

LPlan& LPlan::InitCA(const Point3* t, int32_t n, const Point3& ref) {
  return Commun::InitCA(*this, t, n, ref);
}

LPlan& LPlan::InitCA(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4,
                     const Point3& ref) {
  const Point3 t[4] = {p1, p2, p3, p4};
  return InitCA(t, 4, ref);
}

LPlan& LPlan::Init(const Point3& p1, const Point3& p2, const PVec3& e, const Point3& r1,
                   const Point3& r2, CodeVue code) {
  return Commun::InitOeil(*this, p1, p2, e, r1, r2, code);
}

// ---- products and sides ----

double LPlan::operator*(int32_t s) const {
  return static_cast<double>(s) *
         (std::fabs(static_cast<double>(fNormale.x)) + std::fabs(static_cast<double>(fNormale.y)) +
          std::fabs(static_cast<double>(fNormale.z)));
}

double LPlan::GetPosDelta(const Vecteur3& v) const {
  return std::fabs(static_cast<double>(fNormale.x)) * v.x +
         std::fabs(static_cast<double>(fNormale.y)) * v.y +
         std::fabs(static_cast<double>(fNormale.z)) * v.z;
}

int16_t LPlan::Sens(const PVec3& e) const { return Commun::Sens(*this, e); }

CodeVue LPlan::Voir(int32_t n, const Point3* t) const { return Commun::Voir(*this, n, t); }

bool LPlan::IntersecteS(const Point3& p1, const Point3& p2) const {
  return Commun::IntersecteS(*this, p1, p2);
}

// ---- orientation and origin adjustment ----

LPlan& LPlan::Orienter(int16_t s, CodeVue code) { return Commun::Orienter(*this, s, code); }

LPlan& LPlan::Orienter(const BipO& b, CodeVue code) { return Commun::Orienter(*this, b, code); }

LPlan& LPlan::MakeVisi(const BipO& b) { return Commun::MakeVisi(*this, b); }

LPlan& LPlan::MakeCach(const BipO& b) { return Commun::MakeCach(*this, b); }

LPlan& LPlan::AjusterVI(const XPoint3& p) { return AjusterVI(Tronque(p)); }

LPlan& LPlan::AjusterVI(const BipO& b) { return Commun::AjusterVI(*this, b); }

// The point becomes the origin and the plane moves one unit along its normal. A unit step along an
// oblique normal truncates to nothing (each component is below one), which would leave the point on
// the plane; the plane then moves by the sign of each normal component instead, the smallest
// integer step that puts the point on the hidden side.
LPlan& LPlan::AjusterCA(const Point3& p) {
  if (Sens(p) < 0) return *this;
  fOrigine = p;
  Ecarter(1);
  if (Sens(p) >= 0) {
    fOrigine = p;
    fOrigine += Vecteur3(Signe(fNormale.x), Signe(fNormale.y), Signe(fNormale.z));
  }
  return *this;
}

LPlan& LPlan::AjusterCA(const XPoint3& p) { return AjusterCA(Tronque(p)); }

LPlan& LPlan::AjusterCA(const BipO& b) { return Commun::AjusterCA(*this, b); }

LPlan& LPlan::Ecarter(int32_t x) {
  Vecteur3 d(fNormale);
  fOrigine += d.Normer(x);
  return *this;
}

// ---- distances ----

int32_t LPlan::Distance(const Point3& p) const {
  double n = fNormale.Norme();
  if (n == 0.0) {
    Signale(861, __LINE__);
    return 0;
  }
  return SaturerLong(std::fabs(*this * p) / n);
}

int32_t LPlan::DistanceAlgebrique(const Point3& p) const {
  double n = fNormale.Norme();
  if (n == 0.0) {
    Signale(862, __LINE__);
    return 0;
  }
  return SaturerLong((*this * p) / n);
}

bool LPlan::ContientPresque(int32_t n, const Point3* t) const {
  return Commun::ContientPresque(*this, n, t);
}

// ---- intersections and projections ----

// p - v times ((p - origin) . normal) / (v . normal), the step truncated toward zero; unguarded.
Point3 LPlan::IntersectionC(const Point3& p, const Vecteur3& v) const {
  return p - v * ((*this * p) / (v * fNormale));
}

Point3 LPlan::Intersection(const Point3& p, const Vecteur3& v) const {
  if (v * fNormale == 0.0) {
    Signale(437, __LINE__);
    return fOrigine;
  }
  return IntersectionC(p, v);
}

bool LPlan::IntersecS(const Point3& p1, const Point3& p2, Point3& out) const {
  return Commun::IntersecS(*this, p1, p2, out);
}

bool LPlan::Intersec(const Point3& p1, const Point3& p2, Point3& out) const {
  return Commun::Intersec(*this, p1, p2, out);
}

Point3 LPlan::Projette(const Point3& p) const {
  return p - fNormale * ((*this * p) / (fNormale * fNormale));
}

// ---- the plane's own axes ----

// Integer axes that follow the normal (a, b, c): the world axes scaled by c for a horizontal plane;
// otherwise X = (-b, a, 0) and Y = (normal ^ X) / c, or the vertical (0, 0, 1000) for a vertical
// plane.
void LPlan::GetVecDir(Vecteur3& x, Vecteur3& y) const {
  int32_t a = fNormale.x, b = fNormale.y, c = fNormale.z;
  if (a == 0 && b == 0) {
    x.Init(c, 0, 0);
    y.Init(0, c, 0);
    return;
  }
  x.Init(Entier32::Oppose(b), a, 0);
  if (c != 0) {
    double da = a, db = b;
    y.Init(Entier32::Oppose(a), Entier32::Oppose(b), SaturerLong((da * da + db * db) / c));
  } else {
    y.Init(0, 0, 1000);
  }
}

Point3 LPlan::Converti(const Point3& p) const {
  XVecteur3 v;
  v.Init(p - fOrigine);
  return Tronque(RepereDe(fNormale).Converti(XPoint3(v.x, v.y, v.z)));
}

Vecteur3 LPlan::Converti(const Vecteur3& v) const {
  Vecteur3 r;
  return r.Init(RepereDe(fNormale).Converti(EnDoubles(v)));
}

Point3 LPlan::Extrait(const Point3& p) const {
  XPoint3 d;
  d.Init(p);
  return Tronque(RepereDe(fNormale).Extrait(d)) + Vecteur3(fOrigine.x, fOrigine.y, fOrigine.z);
}

Vecteur3 LPlan::Extrait(const Vecteur3& v) const {
  Vecteur3 r;
  return r.Init(RepereDe(fNormale).Extrait(EnDoubles(v)));
}

// ---- clipping ----

// As XPlan::Cacher, on integer points: at most 10 inputs, at most 15 outputs.
int32_t LPlan::Cacher(LPolygoneCacher& t, int32_t n) const {
  int32_t m = n < kCacherEntreesMax ? n : kCacherEntreesMax;
  if (m <= 0) return 0;
  Point3 p[kCacherEntreesMax];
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
