// The circle of the hidden-line engine: frame, turn parameters, plane crossings and visibility.
#include "hiddenline/PCercle.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "foundation/BilanPers.h"
#include "geometry/Geo3D.h"
#include "geometry/XDroite.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/Envelope.h"

namespace {
const char kFichier[] = "Source/S2/Pers/S/PersGeo";
void Signale(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "PCercle"); }
constexpr double kDeuxPi = 2.0 * std::numbers::pi;
}  // namespace

PCercle& PCercle::Init(const XPoint3& centre, const XVecteur3& normale, double r) {
  *this = PCercle();
  fCentre = centre;
  fNormale = normale;
  fRayon = r;
  fVertic = normale.GetOrtho();
  fVertic.Normer(r);
  fHoriz = normale ^ fVertic;
  fHoriz.Normer(r);
  return *this;
}

PCercle& PCercle::Init(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) {
  XPoint3 c;
  if (!GetCentre(p1, p2, p3, c)) return Init(p1, XVecteur3(), 0.0);
  XVecteur3 n = (p1 - p3) ^ (p1 - p2);
  n.Normer(1.0);
  return Init(c, n, Distance(c, p1));
}

PCercle& PCercle::InitArc(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) {
  Init(p1, p2, p3);
  return SetCoupe(p1, p3, p2);
}

PCercle& PCercle::SetCoupe(const XPoint3& a, const XPoint3& m, const XPoint3& b) {
  const int32_t ca = GetCoeff(a);
  const int32_t cb = GetCoeff(b);
  if (ca == cb) {
    Signale(784, __LINE__);
    return SetEntier();
  }
  const int32_t s = ca < cb ? ca : cb;
  const int32_t e = ca < cb ? cb : ca;
  const int32_t cm = GetCoeff(m);
  return SetArc(s, e, cm < s || cm > e ? kExterne : kInterne);
}

Envelope PCercle::GetVolume() const {
  Envelope e;
  e.Init(fCentre, fRayon);
  return e;
}

XPoint3 PCercle::GetPoint(double a) const {
  return fCentre + fHoriz * std::cos(a) + fVertic * std::sin(a);
}

// Dividing first keeps the quarter and half turns exact: pi / 2pi is 0.5 exactly, whereas
// pi x kTour rounds and the quotient then truncates one below.
int32_t PCercle::GetCoeff(double a) { return SaturerLong(std::trunc(a / kDeuxPi * kTour)); }

double PCercle::GetAngle(int32_t k) { return static_cast<double>(k) * kDeuxPi / kTour; }

// The point is first brought onto the circle (its projection on the circle's plane, scaled to the
// radius from the centre); its components along the two radius vectors are then the cosine and the
// sine of its angle.
double PCercle::GetAngle(const XPoint3& p) const {
  const XVecteur3 r = Projette(p) - fCentre;
  const double x = r.GetComposantLineaire(fHoriz);
  double y = r.GetComposantLineaire(fVertic);
  y = y < -1.0 ? -1.0 : (y > 1.0 ? 1.0 : y);
  double a = std::asin(y);
  if (x < 0.0) a = std::numbers::pi - a;
  if (a < 0.0) a += kDeuxPi;
  return a;
}

bool PCercle::EstDansArc(const XPoint3& p) const {
  if (fEtat == kEntier) return true;
  const int32_t c = GetCoeff(p);
  if (fEtat == kInterne) return fDebut <= c && c <= fFin;
  return c < fDebut || c > fFin;
}

XPoint3 PCercle::Projette(const XPoint3& p) const {
  XPlan q(fCentre, fNormale);
  XVecteur3 v = (fNormale.EstVide() ? p : q.Projette(p)) - fCentre;
  v.Normer(fRayon);
  return fCentre + v;
}

XPoint3 PCercle::GetProche(const XPoint3& p) const {
  const XPoint3 q = Projette(p);
  if (fEtat == kEntier) return q;
  if (fEtat != kInterne && fEtat != kExterne) {
    Signale(256, __LINE__);
    return q;
  }
  const int32_t c = GetCoeff(q);
  const bool dedans = fEtat == kInterne ? fDebut <= c && c <= fFin : c <= fDebut || c >= fFin;
  if (dedans) return q;
  const int64_t ds = std::llabs(static_cast<int64_t>(c) - fDebut);
  const int64_t de = std::llabs(static_cast<int64_t>(c) - fFin);
  return GetPointCoeff(ds < de ? fDebut : fFin);
}

XPoint3 PCercle::GetMilieuArc() const {
  int32_t k = 0;
  if (fEtat == kInterne) {
    k = static_cast<int32_t>((static_cast<int64_t>(fDebut) + fFin) / 2);
  } else if (fEtat == kExterne) {
    const int64_t s = static_cast<int64_t>(fDebut) + fFin;
    k = static_cast<int32_t>(s < kTour ? (s + kTour) / 2 : (s - kTour) / 2);
  } else if (fEtat != kEntier) {
    Signale(254, __LINE__);
  }
  return GetPointCoeff(k);
}

XPoint3 PCercle::GetCentreArc() const {
  if (fEtat == kEntier) return fCentre;
  if (fEtat != kInterne && fEtat != kExterne) {
    Signale(253, __LINE__);
    return fCentre;
  }
  const XPoint3 bouts = Milieu(GetPointCoeff(fDebut), GetPointCoeff(fFin));
  return Milieu(GetMilieuArc(), bouts);
}

bool PCercle::GetCentre(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, XPoint3& out) {
  const XPoint3 m1 = Milieu(p1, p3);
  const XPoint3 m2 = Milieu(p3, p2);
  const XVecteur3 e = p3 - p1;
  const XVecteur3 f = p2 - p3;
  const XVecteur3 n = e ^ f;
  const XVecteur3 w = f ^ n;
  const double k = w * e;
  if (k == 0.0) {
    out = p1;
    return false;
  }
  out = m2 + w * (((m1 - m2) * e) / k);
  return true;
}

// The plane meets the circle's plane in a line; its point q nearest to the centre is at distance d,
// and the crossings lie on the line at sqrt(r^2 - d^2) on either side of q.
int32_t PCercle::CoupeEntier(const XPlan& q, XPoint3* out) const {
  if (q.EstOrtho(fNormale)) return 0;
  XPlan propre(fCentre, fNormale);
  XDroiteInfinie l;
  l.Init(q, propre);
  const XPoint3 m = l.PlusProche(fCentre);
  const double d = Distance(m, fCentre);
  out[0] = m;
  if (d > fRayon) return 0;
  if (d == fRayon) return 1;
  XVecteur3 v = l.GetDir();
  v.Normer(std::sqrt(fRayon * fRayon - d * d));
  out[0] = m + v;
  out[1] = m - v;
  return 2;
}

int32_t PCercle::Coupe(const XPlan& q, XPoint3* out) const {
  const int32_t n = CoupeEntier(q, out);
  if (n == 1) return EstDansArc(out[0]) ? 1 : 0;
  if (n != 2) return 0;
  const bool d0 = EstDansArc(out[0]);
  const bool d1 = EstDansArc(out[1]);
  if (d0 && d1) return 2;
  if (d0) return 1;
  if (d1) {
    out[0] = out[1];
    return 1;
  }
  return 0;
}

int32_t PCercle::Coupe(const XPlan& q, double* angles) const {
  XPoint3 p[2];
  const int32_t n = Coupe(q, p);
  for (int32_t i = 0; i < n; ++i) angles[i] = GetAngle(p[i]);
  return n;
}

// Two crossings split the turn in two; the part between them takes the side of its middle point
// and the rest the other side. Otherwise the whole circle is on the centre's side.
void PCercle::Coupe(const XPlan& q, CoupSeg& seg) const {
  XPoint3 p[2];
  if (CoupeEntier(q, p) == 2) {
    const double a1 = GetAngle(p[0]);
    const double a2 = GetAngle(p[1]);
    const XPoint3 m = GetPoint((a1 + a2) / 2.0);
    int32_t c1 = GetCoeff(a1);
    int32_t c2 = GetCoeff(a2);
    if (c1 > c2) std::swap(c1, c2);
    seg.InitCentre(q.Voir(m), c1, c2);
    return;
  }
  seg.Init(q.Voir(fCentre) == kCodeVI ? kCodeVI : kCodeCA);
}

void PCercle::GetCoupInterne(CoupSeg& seg) const {
  if (fEtat == kEntier)
    seg.Init(kCodeVI);
  else if (fEtat == kInterne)
    seg.InitCentre(kCodeVI, fDebut, fFin);
  else if (fEtat == kExterne)
    seg.InitCentre(kCodeCA, fDebut, fFin);
  else {
    Signale(255, __LINE__);
    seg.Init(kCodeVI);
  }
}

CodeVue PCercle::Voir(const XPlan& q) const {
  if (q.Distance(fCentre) >= fRayon) return q.Voir(fCentre);
  CoupSegE s;
  Coupe(q, s);
  const CodeVue g = s.VisibleGlobal();
  if (g == kCodeVI || g == kCodeCA) return g;
  CoupSegE arc;
  GetCoupInterne(arc);
  CoupSegE r;
  r.AjouterPA(arc, s, kCodeCA);
  return r.VisibleGlobal();
}
