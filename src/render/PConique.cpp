// The conic projections: aiming from an observer, the central projection with its two anomaly
// reports (point at the observer's depth, enlargement beyond a thousand), the conic pick sights,
// the moved eye point, and the curvilinear projection through a sphere around the observer.
#include "render/PConique.h"

#include <cmath>

#include "foundation/BilanPers.h"
#include "foundation/Numeric.h"
#include "geometry/Geo3D.h"

namespace {
const char kFichier[] = "render/PConique";

// Enlargement beyond which the central projection is clamped (and reported).
constexpr double kFacteurMax = 1000.0;

// The crossings of the line through p along v with the sphere of centre c and radius r, written to
// pts[0] (and pts[1]); 0 when the line misses (or has no direction), 1 when it touches or the
// chord has no length, 2 otherwise.
int32_t InterDroiteSphere(XPoint3* pts, const XPoint3& c, double r, const XPoint3& p,
                          const XVecteur3& v) {
  const double a = v * v;
  if (a == 0.0) return 0;
  const XVecteur3 w = p - c;
  const double b = v * w;  // half of the linear coefficient
  const double disc = b * b - a * (w * w - r * r);
  if (disc < 0.0) return 0;
  const double racine = std::sqrt(disc);
  pts[0] = p + v * ((-b - racine) / a);
  pts[1] = p + v * ((-b + racine) / a);
  return pts[0] == pts[1] ? 1 : 2;
}

// The point of the line through p along v nearest to c (p itself for no direction).
XPoint3 PlusProcheSphere(const XPoint3& c, const XPoint3& p, const XVecteur3& v) {
  const double a = v * v;
  if (a == 0.0) return p;
  return p + v * (((c - p) * v) / a);
}
}  // namespace

// ---- PConique ----

PConique::PConique() { Init(); }

void PConique::Init() {
  Projection::Init();
  fType = kPConique;
  fConique = 1;
  fObservateur = fPlanProj.GetOrigine();
  fDistanceObs = 0.0;
}

void PConique::Viser(const XPoint3& observateur, const XPoint3& cible) {
  InitProj(cible, observateur - cible);
  fObservateur = observateur;
  fDistanceObs = fPlanProj.Distance(observateur);
}

PVec3 PConique::GetObs() const {
  PVec3 e;
  return e.Init(fObservateur);
}

bool PConique::EstACouper(const XPoint3* quad) const {
  if (!fCurviligne) return false;
  for (int i = 0; i < 4; ++i)
    if (GetNbPoint(quad[i], quad[(i + 1) % 4], 3) > 2) return true;
  return false;
}

XDroite PConique::GetAxeVisee(const XPoint3& p) const {
  XDroite l;
  l.InitFiniInfini(fObservateur, p);
  return l;
}

Viseur PConique::GetViseur(const XPoint3& p, double r) const {
  Viseur v;
  v.SetConique(fObservateur, p, r);
  v.CalculMasque();
  return v;
}

Viseur PConique::GetViseurProj(const XPoint3& p, double r) const {
  Viseur v;
  v.SetConique(fObservateur, DeplaceProj(p), r);
  v.CalculMasque();
  return v;
}

// ---- ProjectionConique ----

void ProjectionConique::Init() {
  PConique::Init();
  fType = kProjectionConique;
}

void ProjectionConique::Init(const XPoint3& observateur, const XPoint3& cible) {
  Init();
  Viser(observateur, cible);
}

// Central projection of p onto the projection plane:
//  1. a = the plane's signed distance of p (positive on the observer's side); a point of the plane
//     (a exactly 0) is its own image;
//  2. with b the observer's distance, a point at the observer's depth (b - a exactly 0) has no
//     image: reported (443), the target stands for it;
//  3. k = b / (b - a), the enlargement of p - observer: above 1 between the plane and the
//     observer, below 1 beyond the plane, negative behind the observer (the point is mirrored
//     through it). Beyond +-1000 it is reported (930) and clamped;
//  4. the image is observer + k (p - observer).
// Distances are the plane's (normal of length 1000): only their ratio counts.
XPoint3 ProjectionConique::DeplaceProj(const XPoint3& p) const {
  const double a = fPlanProj.Distance(p);
  if (a == 0.0) return p;
  const double d = fDistanceObs - a;
  if (d == 0.0) {
    gBilanPers.SetBug(443, __LINE__, kFichier, "ProjectionConique");
    return GetCible();
  }
  double k = fDistanceObs / d;
  if (k > kFacteurMax || k < -kFacteurMax) {
    gBilanPers.SetBug(930, __LINE__, kFichier, "ProjectionConique");
    k = k > 0.0 ? kFacteurMax : -kFacteurMax;
  }
  return fObservateur + (p - fObservateur) * k;
}

XPoint3 ProjectionConique::DeplaceTravail(const XPoint3& p) const {
  return fPlanTravail.Projette(p, fObservateur);
}

// ---- ProjPhoto ----

void ProjPhoto::Init() {
  PConique::Init();
  fType = kProjPhoto;
  fRecul = 0.0;
  fDecalage.Init();
  fOeil = fObservateur;
}

void ProjPhoto::Init(const XPoint3& observateur, const XPoint3& cible, double recul) {
  Init();
  Viser(observateur, cible);
  Reculer(recul);
}

void ProjPhoto::Reculer(double d) {
  fRecul = d;
  fDecalage = fObservateur - GetCible();
  fDecalage.Normer(d);  // the zero vector for d = 0
  fOeil = fObservateur - fDecalage;
}

void ProjPhoto::NProj(const XPoint3& observateur, const XPoint3& cible) {
  Viser(observateur, cible);
  Reculer(fRecul);
}

XPoint3 ProjPhoto::DeplaceProj(const XPoint3& p) const {
  return fPlanProj.Projette(p + fDecalage, fObservateur);
}

XPoint3 ProjPhoto::DeplaceTravail(const XPoint3& p) const {
  return fPlanTravail.Projette(p - fDecalage, fOeil);
}

// ---- PreciCurv ----

int32_t PreciCurv::GetNbCoupe(double alpha, double longueur) const {
  const int32_t parAngle = SaturerLong((alpha - 0.02) / fLimAngle) + 2;
  const int32_t parTaille = SaturerLong((longueur - 1.0) / fLimTaille) + 2;
  return parAngle < parTaille ? parAngle : parTaille;
}

// ---- PCurviligne ----

void PCurviligne::Init() {
  PConique::Init();
  fType = kPCurviligne;
  fCurviligne = 1;
  fRayon = 0.0;
  fPrecision.Init();
  fDirCurv.Init();
}

void PCurviligne::Init(const XPoint3& observateur, const XPoint3& cible) {
  Init();
  ViserCurv(observateur, cible);
}

void PCurviligne::NProj(const XPoint3& observateur, const XPoint3& cible) {
  ViserCurv(observateur, cible);
}

void PCurviligne::ViserCurv(const XPoint3& observateur, const XPoint3& cible) {
  Viser(observateur, cible);
  fDirCurv = observateur - cible;
  fRayon = fDirCurv.Norme();
}

// The ray from the observer through p meets the sphere at q (the observer itself for p at the
// observer); q then moves along the view axis onto the projection plane.
XPoint3 PCurviligne::DeplaceProj(const XPoint3& p) const {
  XVecteur3 rayon = p - fObservateur;
  const XPoint3 q = fObservateur + rayon.Normer(fRayon);
  return fPlanProj.Projette(q, fDirCurv);
}

// The inverse road: the line through p along the view axis meets the sphere (touching: that point;
// crossing: the crossing nearer to p; missing: its point nearest to the observer), and the ray from
// the observer through that point meets the work plane.
XPoint3 PCurviligne::DeplaceTravail(const XPoint3& p) const {
  XPoint3 pts[2];
  XPoint3 s;
  switch (InterDroiteSphere(pts, fObservateur, fRayon, p, fDirCurv)) {
    case 1: s = pts[0]; break;
    case 2: s = Distance(p, pts[0]) <= Distance(p, pts[1]) ? pts[0] : pts[1]; break;
    default: s = PlusProcheSphere(fObservateur, p, fDirCurv); break;
  }
  return fPlanTravail.Projette(fObservateur, s);
}

int32_t PCurviligne::GetNbPoint(const XPoint3& a, const XPoint3& b, int32_t n) const {
  const double alpha = (a - fObservateur).Angle(b - fObservateur);
  int32_t k = fPrecision.GetNbCoupe(alpha, Distance(a, b));
  if (k > n) k = n;
  return k < 2 ? 2 : k;
}
