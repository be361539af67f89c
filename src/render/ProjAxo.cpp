// The parallel projections: moving points along the view direction, the parallel pick sights, the
// view matrix, the set-up of each parallel kind, and the oblique set-up from drawn axis angles.
#include "render/ProjAxo.h"

#include <cmath>

#include "foundation/BilanPers.h"
#include "geometry/Geo3D.h"

namespace {
const char kFichier[] = "render/ProjAxo";
}  // namespace

// ---- PrmParal ----

void PrmParal::Init(const int16_t angles[3], const int16_t coefficients[3]) {
  SetAngle(angles);
  for (int i = 0; i < 3; ++i) fCoeff[i] = coefficients[i];
}

void PrmParal::SetAngle() {
  const int16_t defaut[3] = {120, 120, 120};
  SetAngle(defaut);
}

void PrmParal::SetAngle(const int16_t angles[3]) {
  for (int i = 0; i < 3; ++i) {
    fDegre[i] = angles[i];
    fRadian[i] = angles[i] * kDegreRadian;
  }
}

void PrmParal::SetCoeff() {
  for (int i = 0; i < 3; ++i) fCoeff[i] = 100;
}

XVecteur3 PrmParal::GetX() const {
  return XVecteur3(-fCoeff[0] * std::sin(fRadian[0]), fCoeff[1] * std::sin(fRadian[1]),
                   fCoeff[2] * std::sin(fRadian[2]));
}

XVecteur3 PrmParal::GetY() const {
  return XVecteur3(-fCoeff[0] * std::cos(fRadian[0]), -fCoeff[1] * std::cos(fRadian[1]),
                   -fCoeff[2] * std::cos(fRadian[2]));
}

void PrmParal::GetXYN(XVecteur3& x, XVecteur3& y, XVecteur3& n) const {
  x = GetX();
  y = GetY();
  n = x ^ y;
}

// ---- ProjAxo ----

ProjAxo::ProjAxo() { Init(); }

void ProjAxo::Init() {
  Projection::Init();
  fType = kProjAxo;
  fAxo = 1;
  fDirection.Init(0.0, 0.0, -1.0);
}

PVec3 ProjAxo::GetObs() const {
  PVec3 e;
  return e.Init(fDirection);
}

// p - D ((p - O) . N) / (D . N); a direction along the plane is reported (440) by the plane and
// gives its origin.
XPoint3 ProjAxo::DeplaceTravail(const XPoint3& p) const {
  return fPlanTravail.Projette(p, fDirection);
}

XPoint3 ProjAxo::DeplaceProjDirection(const XPoint3& p) const {
  return fPlanProj.Projette(p, fDirection);
}

bool ProjAxo::EstACouper(const XPoint3*) const {
  gBilanPers.SetBug(445, __LINE__, kFichier, "ProjAxo");
  return false;
}

XDroite ProjAxo::GetAxeVisee(const XPoint3& p) const {
  XDroite l;
  l.Init(p, fDirection);
  return l;
}

Viseur ProjAxo::GetViseur(const XPoint3& p, double r) const {
  Viseur v;
  v.SetAxoInfinie(p + fDirection, p, r);
  v.CalculMasque();
  return v;
}

// From the point's image, reaching practically to infinity toward the observer.
Viseur ProjAxo::GetViseurProj(const XPoint3& p, double r) const {
  const XPoint3 q = DeplaceProj(p);
  XVecteur3 d(fDirection);
  d.Normer(5e19);
  Viseur v;
  v.SetAxoInfinie(q + d, q, r);
  v.CalculMasque();
  return v;
}

// Long enough on both sides of the point's image to cover the whole segment ab.
Viseur ProjAxo::GetViseurProj(const XPoint3& p, double r, const XPoint3& a,
                              const XPoint3& b) const {
  const XPoint3 q = DeplaceProj(p);
  const double longueur = Distance(q, Milieu(a, b)) + Distance(a, b);
  XVecteur3 d(fDirection);
  d.Normer(longueur);
  Viseur v;
  v.SetAxoInfinie(q + d, q - d, r);
  v.CalculMasque();
  return v;
}

bool ProjAxo::IsVerticale() const { return fDirection.EstParallele(XVecteur3(0.0, 0.0, 1.0)); }

// Rows: the projection plane's unit axes X and Y applied after the move along the direction D
// onto the plane (unit normal n, origin O), which is p -> p - D ((p - O) . n) / (D . n), so that
// a . (moved p - O) = (a - n (a . D) / (D . n)) . (p - O); the third row is the unmoved point's
// depth along n, which keeps the matrix invertible. The oblique kind's axes need the correction
// (they need not be perpendicular to the normal); for the others it vanishes.
TMatrice4 ProjAxo::GetMatrice() const {
  XVecteur3 ax = fPlanProj.GetX(), ay = fPlanProj.GetY(), an = fPlanProj.GetNormal();
  ax.Normer(1.0);
  ay.Normer(1.0);
  an.Normer(1.0);
  const XPoint3 origine = fPlanProj.GetOrigine();
  const XVecteur3 o(origine.x, origine.y, origine.z);
  const double dn = fDirection * an;
  XVecteur3 lignes[3] = {ax, ay, an};
  if (dn != 0.0)
    for (int i = 0; i < 2; ++i) lignes[i] -= an * ((lignes[i] * fDirection) / dn);
  TMatrice4 m;
  for (int i = 0; i < 3; ++i) {
    m.m[i][0] = lignes[i].x;
    m.m[i][1] = lignes[i].y;
    m.m[i][2] = lignes[i].z;
    m.m[i][3] = -(lignes[i] * o);
  }
  return m;
}

// The drawn axes are expressed in the frame; the plane keeps them as its own (u, v) axes, so the
// angles of the view are those the user gave, not those of an orthogonal frame.
void ProjAxo::InitOblique(const Triedre& repere, const XPoint3& p, const PrmParal& prm) {
  XVecteur3 x, y, n;
  prm.GetXYN(x, y, n);
  x = repere.Extrait(x);
  y = repere.Extrait(y);
  n = repere.Extrait(n);
  fPlanProj.Init(p, n, x, y);
  fNeuve = 1;
  fDirection = n;
}

// ---- ProjectionAxo ----

ProjectionAxo::ProjectionAxo() { Init(); }

void ProjectionAxo::Init() {
  ProjAxo::Init();
  fType = kProjectionAxo;
}

void ProjectionAxo::Init(const XVecteur3& v, const XPoint3& p) {
  Init();
  InitProj(p, v);
  fDirection = v;
}

void ProjectionAxo::Init(const XPoint3& p) {
  const XPoint3 q = GetCible() + fDirection;
  Init(q - p, p);
}

void ProjectionAxo::NProj(const XPoint3& observateur, const XPoint3& cible) {
  fDirection = observateur - cible;
  InitProj(cible, fDirection);
}

// ---- ProjZ ----

void ProjZ::Init(const XPoint3& o) {
  ProjAxo::Init();
  fDirection.Init(0.0, 0.0, 1.0);
  InitProj(o, fDirection);
  fType = kProjZ;
}

void ProjZ::NProj(const XPoint3&, const XPoint3& cible) { InitProj(cible, fDirection); }

XPoint2 ProjZ::Projette(const XPoint3& p) const {
  XPoint2 uv(p.x, p.y);
  if (fDepRot) DoDepRot(uv);
  return uv;
}

// ---- ProjX and ProjY ----

void ProjX::Init(const XPoint3& p) {
  ProjAxo::Init();
  fDirection.Init(-1.0, 0.0, 0.0);
  InitProj(p, fDirection);
  fType = kProjX;
}

void ProjX::NProj(const XPoint3&, const XPoint3& cible) { InitProj(cible, fDirection); }

XPoint2 ProjX::Projette(const XPoint3& p) const {
  XPoint2 uv(p.y, p.z);
  if (fDepRot) DoDepRot(uv);
  return uv;
}

void ProjY::Init(const XPoint3& p) {
  ProjAxo::Init();
  fDirection.Init(0.0, 1.0, 0.0);
  InitProj(p, fDirection);
  fType = kProjY;
}

void ProjY::NProj(const XPoint3&, const XPoint3& cible) { InitProj(cible, fDirection); }

XPoint2 ProjY::Projette(const XPoint3& p) const {
  XPoint2 uv(p.x, p.z);
  if (fDepRot) DoDepRot(uv);
  return uv;
}

// ---- ProjXY ----

void ProjXY::Init(const XVecteur3& v, const XPoint3& p) {
  ProjAxo::Init();
  fDirection.Init(v.x, v.y, 0.0);
  InitProj(p, fDirection);
  fType = kProjXY;
}

void ProjXY::NProj(const XPoint3& observateur, const XPoint3& cible) {
  const XVecteur3 d = observateur - cible;
  fDirection.Init(d.x, d.y, 0.0);
  InitProj(cible, fDirection);
}

// ---- ProjPara ----

void ProjPara::InitPara(const Triedre& repere, const XPoint3& p, const PrmParal& prm) {
  ProjAxo::Init();
  fType = kProjPara;
  fPrm = prm;
  fRepere = repere;
  InitOblique(fRepere, p, fPrm);
}

void ProjPara::Init(const XVecteur3& v, const XPoint3& p) {
  Triedre repere;
  repere.Init(v);
  InitPara(repere, p, PrmParal());
}

void ProjPara::NProj(const XPoint3& observateur, const XPoint3& cible) {
  fRepere.Init(cible - observateur);
  InitOblique(fRepere, cible, fPrm);
}
