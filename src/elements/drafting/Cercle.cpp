// The circle element: derived centre, radius, normal and arc angles, its record, drawing,
// explosion, extents and picking. Picking and distance treat the element as its whole circle;
// drawing, explosion and extents keep to the arc.
#include "elements/drafting/Cercle.h"

#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "elements/drafting/GeoDessin.h"
#include "foundation/TKivFile.h"
#include "geometry/Geo3D.h"
#include "geometry/GeoEspace.h"
#include "geometry/TMatrice4.h"
#include "geometry/XPlan.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PCercle.h"
#include "params/CercleParam.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

// The size given to SetTaille is that of the whole object, and GetHistoriquePos looks for the
// history exactly that many bytes after the start, so the two must stay in step.
Cercle::Cercle() { SetTaille(static_cast<uint32_t>(sizeof(Cercle))); }

// The arguments come as start, end, intermediate. The points are stored even when IElemBase
// answers a non-zero status, which is passed back unchanged.
int16_t Cercle::ICercle(const XPoint3* dep, const XPoint3* fin, const XPoint3* inter, BaseDD* base,
                        ElemParam* param) {
  const int16_t status = IElemBase(base, param);
  fPDep = *dep;
  fPFin = *fin;
  fPInter = *inter;
  return status;
}

// The three fields hold untransformed points; everything derived from them (centre, radius,
// normal, angles) goes through here first, so that all of it lies in the same space. Without a
// base the stored point is returned as it is.
XPoint3 Cercle::Place(const XPoint3& p) const {
  XPoint3 q = p;
  if (GetBase() != nullptr) GetBase()->TransformePt(&q);
  return q;
}

XPoint3* Cercle::GetPDep(XPoint3* out) const {
  *out = Place(fPDep);
  return out;
}

XPoint3* Cercle::GetPFin(XPoint3* out) const {
  *out = Place(fPFin);
  return out;
}

XPoint3* Cercle::GetPInter(XPoint3* out) const {
  *out = Place(fPInter);
  return out;
}

XPoint3* Cercle::GetCentre(XPoint3* out) const {
  *out = XPoint3();
  CentreCercle3Pt(Place(fPDep), Place(fPFin), Place(fPInter), *out);
  return out;
}

XPoint3 Cercle::GetCentre() const {
  XPoint3 c;
  return *GetCentre(&c);
}

double Cercle::GetRayon() const { return Distance(GetCentre(), Place(fPInter)); }

// The cross product of the two successive chords makes start, intermediate, end turn
// counterclockwise about the result: (1,0,0), (0,1,0), (-1,0,0) give +z. CalculEncombrement relies
// on this to measure the arc's sweep from start to end. The index is ignored.
XVecteur3 Cercle::GetNormal(uint32_t) const {
  const XPoint3 d = Place(fPDep), f = Place(fPFin), i = Place(fPInter);
  XVecteur3 n = (i - d) ^ (f - i);
  return n.Normer(1.0);
}

void Cercle::GetPlan(XPlan& plane, uint32_t) const {
  plane.Init(Place(fPDep), Place(fPFin), Place(fPInter));
}

bool Cercle::IsCoherent() const {
  // The test is written as a negated range so that a NaN coordinate, which fails both comparisons,
  // is refused too.
  for (const XPoint3* p : {&fPDep, &fPFin, &fPInter})
    for (double v : {p->x, p->y, p->z})
      if (!(v >= -1e20 && v <= 1e20)) return false;
  return !(fPInter == fPFin) && !(fPInter == fPDep);
}

// Divides by whichever of cosine and sine is large enough, so the quotient stays bounded. The jump
// in the result is at 135 degrees rather than 180: a direction at 100 degrees gives 100, one at
// 170 gives -190.
double Angle3Vec(const XVecteur3& vx, const XVecteur3& vy, const XVecteur3& v) {
  const double c = v * vx, s = v * vy;
  if (c > 0.707) return std::atan(s / c);
  if (c < -0.707) return std::atan(s / c) - M_PI;
  return s > 0.0 ? std::atan(-c / s) + M_PI / 2.0 : std::atan(-c / s) - M_PI / 2.0;
}

void Cercle::GetParam(double& a0, double& a1, double& step, uint32_t& n, XPoint3& centre,
                      XVecteur3& vx, XVecteur3& vy) const {
  const XVecteur3 normale = GetNormal(0);
  const double r = GetRayon();
  centre = GetCentre();
  XPlan plan;
  plan.Init(centre, normale);
  plan.GetVecDir(vx, vy);
  // The angles must be taken while vx and vy still have length 1, because Angle3Vec compares the
  // cosine with 0.707; the frame is stretched to the radius only afterwards.
  auto angle = [&](const XPoint3& p) {
    XVecteur3 v = Place(p) - centre;
    v.Normer(1.0);
    return Angle3Vec(vx, vy, v);
  };
  const double aD = angle(fPDep), aI = angle(fPInter), aF = angle(fPFin);
  vx.Normer(r);
  vy.Normer(r);
  const double tour = 2.0 * M_PI;
  // The order of the three angles tells which way round passes through the intermediate point, and
  // a whole turn is added or removed to keep a0 < a1. With start 1, intermediate 2 and end -2, the
  // sweep runs from 1 to 4.28. In the last three ordered cases it runs from the end point to the
  // start point instead.
  if (aD < aI && aI < aF) {
    a0 = aD, a1 = aF;
  } else if (aF < aD && aD < aI) {
    a0 = aD, a1 = aF + tour;
  } else if (aI < aF && aF < aD) {
    a0 = aD - tour, a1 = aF;
  } else if (aD < aF && aF < aI) {
    a0 = aF, a1 = aD + tour;
  } else if (aI < aD && aD < aF) {
    a0 = aF - tour, a1 = aD;
  } else if (aF < aI && aI < aD) {
    a0 = aF, a1 = aD;
  } else {
    a0 = aD, a1 = aF;
  }
  const double sweep = a1 - a0;
  // Pieces of about 10 degrees, at least two: a sweep of 3.28 gives 18.8, rounded to 19 pieces of
  // 0.173. The clamp comes before the conversion, which would be undefined for a value outside the
  // integer's range.
  double pieces = std::fmax(2.0, std::rint(sweep / (M_PI / 18.0)));
  pieces = std::fmin(std::fmax(pieces, 0.0), 4294967295.0);
  n = static_cast<uint32_t>(pieces);
  step = sweep / n;
}

int16_t Cercle::ModifierElem(TMatrice4* m, uint8_t mode) {
  Modified();
  Historique* h = nullptr;
  // The stored points are transformed directly in mode 1 or when no history can be obtained.
  // Otherwise only the history is changed, and the points keep their old values until ExecuteHisto
  // rebuilds them.
  if (mode == 1 || !HasHistorique() || GetHistorique(&h) != 0 || h == nullptr) {
    m->Transforme(&fPDep, 1);
    m->Transforme(&fPInter, 1);
    m->Transforme(&fPFin, 1);
  } else {
    h->Modifier(m);
  }
  return 1;
}

void Cercle::GetName(char* buffer) { std::strcpy(buffer, "Cercle"); }

void Cercle::GetVElemParam(ElemParam* param) {
  // The caller must pass a CercleParam; the cast does not check it.
  auto* p = static_cast<CercleParam*>(param);
  p->fTexture.Set(GetTexture());
  p->fEpaisseur.Set(GetEpaisseur());
  p->fRayon.Set(GetRayon());
  p->fCouleur.Set(GetCouleur(1));
  GetElemParam(param);
}

Historique* Cercle::GetHistoriquePos() {
  return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(Cercle));
}

// Indices 1 to 3 are the ones CoinProche returns. Any other index than 0 to 3 leaves out
// untouched.
int16_t Cercle::GetPt(XPoint3* out, uint32_t i) const {
  switch (i) {
    case 0: GetCentre(out); return 0;
    case 1: *out = Place(fPDep); return 0;
    case 2: *out = Place(fPInter); return 0;
    case 3: *out = Place(fPFin); return 0;
    default: return -1;
  }
}

// The record keeps start, intermediate, end: not the order of the fields.
int16_t Cercle::Read(TKivFile* file) {
  // The statuses are combined by OR, so a failure does not stop the later reads and stays visible
  // in the result. The order must match Write.
  int16_t status = ElementTEB::Read(file);
  status |= file->Read(&fPDep);
  status |= file->Read(&fPInter);
  status |= file->Read(&fPFin);
  status |= file->Read(&fReserve);
  return status;
}

int16_t Cercle::Write(TKivFile* file) {
  int16_t status = ElementTEB::Write(file);
  status |= file->Write(&fPDep);
  status |= file->Write(&fPInter);
  status |= file->Write(&fPFin);
  status |= file->Write(&fReserve);
  return status;
}

void Cercle::DoNeedDiskSpace(int32_t& size) {
  ElementTEB::DoNeedDiskSpace(size);
  // Three points of three 8-byte coordinates and the 4-byte reserve: 3 * 24 + 4 = 76, the same
  // figure as in kTailleOrigineCercle.
  size += 76;
}

// ---- Drawing, explosion, extents and picking ----

void Cercle::Trace(TDessin* device) {
  if (!Is(0x7E0)) return;
  PrepareTrace(device);
  device->DrawCercle(*this);
}

int16_t Cercle::DoExplosion(ProcAction& sink) const {
  const XPoint3 d = Place(fPDep), f = Place(fPFin), i = Place(fPInter);
  // The pen goes to the sink before the geometry it applies to. The sink's answers are not passed
  // on.
  sink.ActionPlume(static_cast<uint32_t>(GetTexture()), static_cast<uint32_t>(GetEpaisseur()),
                   GetCouleur(sink.ownColour), static_cast<uint32_t>(GetPattern()));
  if (EstEntier())
    sink.ActionCer(d, f, i);
  else
    sink.ActionArc(d, f, i);
  return 0;
}

// Tests the circle or arc against two planes, the working plane shifted by 1 to either side;
// different answers from the two mean that it reaches into the slab between them.
int16_t Cercle::CoupeGreen(TDessin* device) {
  const XPoint3 d = Place(fPDep), f = Place(fPFin), i = Place(fPInter);
  PCercle pc;
  pc.InitArc(d, f, i);  // ends d and f, through i
  if (EstEntier()) pc.SetEntier();
  const XPoint3 c = GetCentre();
  const double r = GetRayon();
  CodeVue vues[2];
  for (int k = 0; k < 2; ++k) {
    XPlan plan;
    device->GetPlanTravail(plan);
    plan.Ecarter(k == 0 ? 1.0 : -1.0);
    // A plane at least a radius away from the centre cannot cross the circle, so the centre's side
    // stands for the whole; otherwise the cut decides, restricted to the arc.
    if (plan.Distance(c) >= r) {
      vues[k] = plan.Voir(c);
    } else {
      CoupSeg coupe;
      pc.Coupe(plan, coupe);
      vues[k] = coupe.VisibleGlobal();
    }
  }
  return (vues[0] == kCodePA || vues[1] == kCodePA || vues[0] != vues[1]) ? 1 : 0;
}

namespace {

// The counterclockwise angle about n from direction a to direction b, in [0, 2pi).
double AngleAutour(const XVecteur3& a, const XVecteur3& b, const XVecteur3& n) {
  // Only n needs length 1, since the lengths of a and b scale both arguments of atan2 alike. With
  // a along x, b along -y and n along z, atan2 gives -pi/2, returned as 3pi/2.
  double t = std::atan2((a ^ b) * n, a * b);
  if (t < 0.0) t += 2.0 * M_PI;
  return t;
}

}  // namespace

// The box of the circle's own extreme points along each axis: C +- R unit(e - (e.n)n), none when
// the circle's plane is perpendicular to that axis; an arc keeps its ends and those extreme points
// strictly inside its sweep.
bool Cercle::CalculEncombrement() {
  const XPoint3 c = GetCentre();
  const double r = GetRayon();
  const XVecteur3 n = GetNormal(0);
  const XPoint3 d = Place(fPDep), f = Place(fPFin);
  XPoint3 mn, mx;
  auto etendre = [&](const XPoint3& p) {
    mn = XPoint3(std::fmin(mn.x, p.x), std::fmin(mn.y, p.y), std::fmin(mn.z, p.z));
    mx = XPoint3(std::fmax(mx.x, p.x), std::fmax(mx.y, p.y), std::fmax(mx.z, p.z));
  };
  const bool entier = EstEntier();
  if (entier) {
    // The centre is a valid seed for a whole circle because the extreme points come in opposite
    // pairs around it; it also supplies the coordinate along an axis that is skipped below. An arc
    // may not contain its centre, so it starts from its ends.
    mn = mx = c;
  } else {
    mn = mx = d;
    etendre(f);
  }
  const double balayage = entier ? 0.0 : AngleAutour(d - c, f - c, n);
  const XVecteur3 axes[3] = {XVecteur3(1, 0, 0), XVecteur3(0, 1, 0), XVecteur3(0, 0, 1)};
  for (const XVecteur3& e : axes) {
    XVecteur3 u = e - n * (e * n);
    // Normalising a vector this short would turn rounding noise into a full radius.
    if (u.EstVide() || u.Norme() < 1e-12) continue;
    u.Normer(r);
    for (const XVecteur3& w : {u, -u}) {
      const XPoint3 p = c + w;
      if (!entier) {
        const double a = AngleAutour(d - c, w, n);
        // For an arc from 45 to 135 degrees, only the extreme point at 90 passes, and it raises
        // the box to the full radius there.
        if (!(a > 0.0 && a < balayage)) continue;
      }
      etendre(p);
    }
  }
  SetEncombrement(mn, mx);
  return true;
}

// Distance to the whole circle: sqrt(h^2 + (rho - R)^2), h along the normal and rho the distance
// from the axis.
double Cercle::DistPtElem(XPoint3* p) {
  const XPoint3 c = GetCentre();
  const XVecteur3 n = GetNormal(0);
  const double r = GetRayon();
  const XVecteur3 v = *p - c;
  // With R = 5, a point 4 above the plane and 2 from the axis is at sqrt(16 + 9) = 5.
  const double h = v * n;
  const XVecteur3 plan = v - n * h;
  const double rho = plan.Norme();
  return std::sqrt(h * h + (rho - r) * (rho - r));
}

// Replaces *p by its nearest point on the whole circle: projection onto the plane, then the
// direction from the centre brought to length R.
void Cercle::PointProche(XPoint3* p) {
  const XPoint3 c = GetCentre();
  const XVecteur3 n = GetNormal(0);
  const double r = GetRayon();
  XVecteur3 v = dessin::Projette(*p, c, n) - c;
  // On the axis (within the rounding of the derived centre) the start gives the direction.
  if (v.Norme() <= 1e-9 * r) v = Place(fPDep) - c;
  *p = c + v.Normer(r);
}

// The result is the radius vector at the nearest point, pointing outwards with length R, not 1.
// The first argument is ignored and *p is left alone, as the work is done on a copy.
XVecteur3 Cercle::VecteurNormal(XVecteur3, XPoint3* p) {
  XPoint3 q = *p;
  PointProche(&q);
  return q - GetCentre();
}

int32_t Cercle::CoinProche(XPoint3* p) {
  // Also the limit of the search: 0 is returned when no point is nearer than this. On equal
  // distances the lower index wins.
  double meilleur = 134217727.0;
  int32_t indice = 0;
  for (uint32_t i = 1; i <= 3; ++i) {
    XPoint3 q;
    GetPt(&q, i);
    const double d = Distance(*p, q);
    if (d < meilleur) {
      meilleur = d;
      indice = static_cast<int32_t>(i);
    }
  }
  return indice;
}

int16_t EnregistrerCercle() {
  return EnregistrerTypeElem<Cercle>(kTypeCercle, kTailleOrigineCercle);
}
