// XDroiteInfinie and XDroite: meeting line of two planes, parameters and feet of perpendiculars,
// crossings with planes and with other lines, and the cutting of a bounded line back to the visible
// side of a plane.
#include "geometry/XDroite.h"

#include <cmath>

#include "foundation/BilanPers.h"

namespace {
const char kFichier[] = "Source/S2/Pers/S/Droite";

void Signale(int32_t code, int32_t ligne) {
  gBilanPers.SetBug(code, ligne, kFichier, "XDroiteInfinie");
}
}  // namespace

// ---- XDroiteInfinie ----

// The line where two planes meet:
//  1. D = n1 ^ n2; exactly empty (parallel planes) gives the empty line, without a report;
//  2. D is rescaled to 1000, W = D ^ n1 lies in the first plane across D;
//  3. the origin is where the line of the first plane through its origin along W crosses the second
//     plane (W cannot run along the second plane once step 1 has passed).
XDroiteInfinie& XDroiteInfinie::Init(const XPlan& q1, const XPlan& q2) {
  XVecteur3 d = q1.GetNormal() ^ q2.GetNormal();
  if (d.EstVide()) return Init();
  d.Diminuer();
  XVecteur3 w = d ^ q1.GetNormal();
  return Init(q2.IntersectionC(q1.GetOrigine(), w), d);
}

double XDroiteInfinie::GetCoef(const XPoint3& p) const {
  if (fDirection.EstVide()) {
    Signale(3, __LINE__);
    return 0.0;
  }
  XVecteur3 v = p - fOrigine;
  double c = v.Norme() / fDirection.Norme();
  return fDirection.EstDeMemeSens(v) ? c : -c;
}

double XDroiteInfinie::GetPosition(const XPoint3& p) const {
  if (fDirection.EstVide()) {
    Signale(4, __LINE__);
    return 0.0;
  }
  XVecteur3 v = p - fOrigine;
  return fDirection.EstDeMemeSens(v) ? v.Norme() : -v.Norme();
}

XPoint3 XDroiteInfinie::PlusProche(const XPoint3& p) const {
  return p.PlusProcheD(fOrigine, fDirection);
}

bool XDroiteInfinie::Intersecte(const XPlan& q, double& t) const {
  double x = fDirection * q.GetNormal();
  if (x == 0.0) return false;
  t = -((fOrigine - q.GetOrigine()) * q.GetNormal()) / x;
  return true;
}

bool XDroiteInfinie::Intersection(const XPlan& q, XPoint3& p) const {
  double t;
  if (!Intersecte(q, t)) return false;
  p = GetPoint(t);
  return true;
}

XPoint3 XDroiteInfinie::PlusProche(const XPlan& q) const {
  XPoint3 p;
  return Intersection(q, p) ? p : fOrigine;
}

// The plane through l spanned by l's direction and the common perpendicular of the two lines holds
// the nearest point of l; this line crosses it at the parameter of its own nearest point.
bool XDroiteInfinie::Intersecte(const XDroiteInfinie& l, double& t) const {
  if (EstParallele(l)) return false;
  XPlan q;
  q.Init(l.fOrigine, l.fDirection, l.fDirection ^ fDirection);
  return Intersecte(q, t);
}

bool XDroiteInfinie::Intersection(const XDroiteInfinie& l, XPoint3& p) const {
  double t;
  if (!Intersecte(l, t)) return false;
  p = GetPoint(t);
  return true;
}

XPoint3 XDroiteInfinie::PlusProche(const XDroiteInfinie& l) const {
  XPoint3 p;
  return Intersection(l, p) ? p : fOrigine;
}

CodeVue XDroiteInfinie::VisibleGlobal(const XPlan& q) const {
  if (EstParallele(q)) return q.Voir(fOrigine);
  return kCodePA;
}

// ---- XDroite ----

XDroite& XDroite::InitFini(const XPoint3& p1, const XPoint3& p2) {
  fOrigine = p1;
  fDirection = p2 - p1;
  fExtremG = 0.0;
  fExtremD = 1.0;
  return SetFini();
}

XDroite& XDroite::InitFiniInfini(const XPoint3& p1, const XPoint3& p2) {
  fOrigine = p1;
  fDirection = p2 - p1;
  fExtremG = 0.0;
  fExtremD = 1.0;
  fInfiniG = 0;
  fInfiniD = 1;
  return *this;
}

XPoint3 XDroite::GetCentre() const {
  if (!fInfiniD && !fInfiniG) return GetPoint((fExtremD + fExtremG) / 2.0);
  if (!fInfiniD) return GetPoint(fExtremD);
  if (!fInfiniG) return GetPoint(fExtremG);
  return fOrigine;
}

// A line whose unit direction makes a product below 1e-6 with the plane's unit normal counts as
// parallel; t is written whenever a crossing exists, even one beyond a finite end.
bool XDroite::Intersecte(const XPlan& q, double& t) const {
  XVecteur3 u = q.GetNormal(), w = fDirection;
  u.Normer(1.0);
  w.Normer(1.0);
  if (std::fabs(u * w) < 1e-6) return false;
  t = -((fOrigine - q.GetOrigine()) * q.GetNormal()) / (fDirection * q.GetNormal());
  return !IsApresExtremD(t) && !IsApresExtremG(t);
}

bool XDroite::Intersection(const XPlan& q, XPoint3& p) const {
  double t;
  if (!Intersecte(q, t)) return false;
  p = GetPoint(t);
  return true;
}

XPoint3 XDroite::PlusProche(const XPlan& q) const {
  double x = fDirection * q.GetNormal();
  if (x == 0.0) return GetCentre();
  double t = -((fOrigine - q.GetOrigine()) * q.GetNormal()) / x;
  if (IsApresExtremD(t)) return GetPoint(fExtremD);
  if (IsApresExtremG(t)) return GetPoint(fExtremG);
  return GetPoint(t);
}

XPoint3 XDroite::Borne(double c, const XPoint3& f) const {
  if (IsApresExtremD(c)) return GetPoint(fExtremD);
  if (IsApresExtremG(c)) return GetPoint(fExtremG);
  return f;
}

XPoint3 XDroite::PlusProche(const XPoint3& p) const {
  XPoint3 f = XDroiteInfinie::PlusProche(p);
  if (IsInfini()) return f;
  return Borne(GetCoef(f), f);
}

bool XDroite::Contient(const XPoint3& p) const {
  if (XDroiteInfinie::Distance(p) != 0.0) return false;
  double c = GetCoef(p);
  return !IsApresExtremD(c) && !IsApresExtremG(c);
}

// Keeps the part on the visible side of q:
//  - a line running exactly along q stays whole, or is emptied when its origin is hidden;
//  - otherwise, with t the crossing of the full line, a direction towards the hidden side moves the
//    right end down to t, a direction towards the visible side moves the left end up to t (an end
//    already inside stays); a direction in the dead band cuts nothing. A line wholly hidden ends
//    with its left end above its right end, that is empty.
XDroite& XDroite::Raccourci(const XPlan& q) {
  if (EstParallele(q)) {
    if (q.Voir(fOrigine) == kCodeCA) SetNul();
    return *this;
  }
  double t = 0.0;
  XDroiteInfinie::Intersecte(q, t);
  CodeVue c = q.Voir(fDirection);
  if (c == kCodeCA) {
    if (fInfiniD || t <= fExtremD) SetExtremD(t);
  } else if (c == kCodeVI) {
    if (fInfiniG || t >= fExtremG) SetExtremG(t);
  }
  return *this;
}

// Each end counts hidden, visible or neither (a finite end by its own code, an infinite end by the
// way the direction runs); only hidden gives '__CA', only visible '__VI', anything else '__PA'.
CodeVue XDroite::VisibleGlobal(const XPlan& q) const {
  if (EstParallele(q)) return q.Voir(fOrigine);
  CodeVue dir = q.Voir(fDirection);
  bool cache = false, visible = false;
  auto compte = [&](CodeVue c) {
    if (c == kCodeCA)
      cache = true;
    else if (c == kCodeVI)
      visible = true;
  };
  if (fInfiniD)
    compte(dir == kCodeCA ? kCodeCA : kCodeVI);
  else
    compte(q.Voir(GetPoint(fExtremD)));
  if (fInfiniG)
    compte(dir == kCodeVI ? kCodeCA : kCodeVI);
  else
    compte(q.Voir(GetPoint(fExtremG)));
  if (cache && !visible) return kCodeCA;
  if (visible && !cache) return kCodeVI;
  return kCodePA;
}

bool XDroite::IsIdentique(const XDroite& l) const {
  if (!IsConfondu(l) || fInfiniD != l.fInfiniD || fInfiniG != l.fInfiniG) return false;
  if (!fInfiniD && GetPoint(fExtremD) != l.GetPoint(l.fExtremD)) return false;
  if (!fInfiniG && GetPoint(fExtremG) != l.GetPoint(l.fExtremG)) return false;
  return true;
}

bool XDroite::Intersecte(const XDroiteInfinie& l, double& t) const {
  if (EstParallele(l)) return false;
  XPlan q;
  q.Init(l.GetPoint(), l.GetDir(), l.GetDir() ^ fDirection);
  return Intersecte(q, t);
}

bool XDroite::Intersection(const XDroiteInfinie& l, XPoint3& p) const {
  double t;
  if (!Intersecte(l, t)) return false;
  p = GetPoint(t);
  return true;
}

XPoint3 XDroite::PlusProche(const XDroiteInfinie& l) const {
  XPoint3 f = XDroiteInfinie::PlusProche(l);
  if (IsInfini()) return f;
  return Borne(GetCoef(f), f);
}
