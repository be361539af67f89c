// Projection: the base's construction, plane set-up, shift-rotation, the segment polyline
// (Projetter) and the default bodies of its virtual operations; ProjRien's few own bodies.
#include "render/Projection.h"

#include <cmath>

Projection::Projection() : fRotation(0.0) { Init(); }

Projection::~Projection() = default;

void Projection::Init() {
  fPlanProj.Init();
  fPlanTravail.Init();
  fType = kProjRien;
  fAxo = 0;
  fConique = 0;
  fCurviligne = 0;
  fNeuve = 1;
  fDepRot = 0;
}

// ---- virtual operations: the base's bodies ----

XPoint3 Projection::BDDToProj2Z0(const XPoint3& p) const {
  XPoint2 uv = fPlanProj.Converti(DeplaceProj(p));
  return XPoint3(uv.x, uv.y, 0.0);
}

PVec3 Projection::GetObs() const {
  PVec3 e;
  return e.Init();
}

XPoint2 Projection::Projette(const XPoint3& p) const {
  XPoint2 uv = fPlanProj.Converti(DeplaceProj(p));
  if (fDepRot) DoDepRot(uv);
  return uv;
}

Viseur Projection::GetViseur(const XPoint3& p, double r) const {
  Viseur v;
  v.SetPonctuel(p, r);
  v.CalculMasque();
  return v;
}

Viseur Projection::GetViseurProj(const XPoint3& p, double r) const {
  Viseur v;
  v.SetPonctuel(DeplaceProj(p), r);
  v.CalculMasque();
  return v;
}

Viseur Projection::GetViseurProj(const XPoint3& p, double r, const XPoint3&, const XPoint3&) const {
  return GetViseurProj(p, r);
}

bool Projection::IsVerticale() const { return fType == kProjZ; }

TMatrice4 Projection::GetMatrice() const { return TMatrice4(); }

// ---- shift-rotation and planes ----

void Projection::SetDepRot(const XVecteur2& deplacement, double angle) {
  fDeplacement = deplacement;
  fRotation = angle;
  fDepRot = 1;
}

XPoint2& Projection::DoDepRot(XPoint2& uv) const {
  const double c = std::cos(fRotation), s = std::sin(fRotation);
  const double u = uv.x, v = uv.y;
  uv.x = c * u - s * v + fDeplacement.x;
  uv.y = s * u + c * v + fDeplacement.y;
  return uv;
}

void Projection::GetPlanProj(XPoint3& origine, XVecteur3& normale) const {
  origine = fPlanProj.GetOrigine();
  normale = fPlanProj.GetNormal();
}

void Projection::GetPlanTravail(XPoint3& origine, XVecteur3& normale) const {
  origine = fPlanTravail.GetOrigine();
  normale = fPlanTravail.GetNormal();
}

void Projection::InitProj(const XPoint3& o, const XVecteur3& n) {
  fPlanProj.Init(o, n);
  fNeuve = 1;
}

void Projection::InitTravail(const XPoint3& o, const XVecteur3& n) {
  fPlanTravail.Init(o, n);
  fNeuve = 1;
}

// The intermediate points are spaced evenly along the segment in database space (by repeated
// steps, as the drawing code has always placed them), so a bending view gets a smooth polyline.
int32_t Projection::Projetter(const XPoint3& a, const XPoint3& b, XPoint2* points,
                              int32_t n) const {
  const int32_t k = GetNbPoint(a, b, n);
  points[0] = Projette(a);
  if (k > 2) {
    const XVecteur3 pas = (b - a) / static_cast<double>(k - 1);
    XPoint3 q = a;
    for (int32_t i = 1; i <= k - 2; ++i) {
      q += pas;
      points[i] = Projette(q);
    }
  }
  points[k - 1] = Projette(b);
  return k;
}

// ---- ProjRien ----

XDroite ProjRien::GetAxeVisee(const XPoint3& p) const {
  XDroite l;
  l.Init(p, XVecteur3());
  return l;
}
