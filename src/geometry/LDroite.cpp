// LDroiteInfinie and LDroite: the integer lines' out-of-line operations, the algorithms of the
// double lines on integer types (products and lengths in doubles, points at a parameter truncated),
// and the integer line's exact crossing test.
#include "geometry/LDroite.h"

#include <cmath>

#include "foundation/BilanPers.h"

namespace {
const char kFichier[] = "Source/S2/Pers/S/Droite";

void Signale(int32_t code, int32_t ligne) {
  gBilanPers.SetBug(code, ligne, kFichier, "LDroiteInfinie");
}
}  // namespace

// ---- LDroiteInfinie ----

// As for the double line, with the direction reduced to lowest terms; parallel planes are reported.
LDroiteInfinie& LDroiteInfinie::Init(const LPlan& q1, const LPlan& q2) {
  Vecteur3 d = q1.GetNormal() ^ q2.GetNormal();
  if (d.EstVide()) {
    Signale(1, __LINE__);
    return Init();
  }
  d.Diminuer();
  Vecteur3 w = d ^ q1.GetNormal();
  return Init(q2.IntersectionC(q1.GetOrigine(), w), d);
}

double LDroiteInfinie::GetCoef(const Point3& p) const {
  if (fDirection.EstVide()) return 0.0;
  Vecteur3 v = p - fOrigine;
  double c = v.Norme() / fDirection.Norme();
  return fDirection.EstDeMemeSens(v) ? c : -c;
}

int32_t LDroiteInfinie::GetPosition(const Point3& p) const {
  if (fDirection.EstVide()) return 0;
  Vecteur3 v = p - fOrigine;
  return SaturerLong(fDirection.EstDeMemeSens(v) ? v.Norme() : -v.Norme());
}

Point3 LDroiteInfinie::PlusProche(const Point3& p) const {
  return p.PlusProcheD(fOrigine, fDirection);
}

int32_t LDroiteInfinie::Distance(const Point3& p) const {
  return SaturerLong((PlusProche(p) - p).Norme());
}

bool LDroiteInfinie::Intersecte(const LPlan& q, double& t) const {
  double x = fDirection * q.GetNormal();
  if (x == 0.0) return false;
  t = -((fOrigine - q.GetOrigine()) * q.GetNormal()) / x;
  return true;
}

bool LDroiteInfinie::Intersection(const LPlan& q, Point3& p) const {
  double t;
  if (!Intersecte(q, t)) return false;
  p = GetPoint(t);
  return true;
}

Point3 LDroiteInfinie::PlusProche(const LPlan& q) const {
  Point3 p;
  return Intersection(q, p) ? p : fOrigine;
}

bool LDroiteInfinie::Intersecte(const LDroiteInfinie& l, double& t) const {
  if (EstParallele(l)) return false;
  LPlan q;
  q.Init(l.fOrigine, l.fDirection, l.fDirection ^ fDirection);
  return Intersecte(q, t);
}

bool LDroiteInfinie::Intersection(const LDroiteInfinie& l, Point3& p) const {
  double t;
  if (!Intersecte(l, t)) return false;
  p = GetPoint(t);
  return true;
}

Point3 LDroiteInfinie::PlusProche(const LDroiteInfinie& l) const {
  Point3 p;
  return Intersection(l, p) ? p : fOrigine;
}

CodeVue LDroiteInfinie::VisibleGlobal(const LPlan& q) const {
  if (EstParallele(q)) return q.Voir(fOrigine);
  return kCodePA;
}

// ---- LDroite ----

LDroite& LDroite::InitFini(const Point3& p1, const Point3& p2) {
  fOrigine = p1;
  fDirection = p2 - p1;
  fExtremG = 0.0;
  fExtremD = 1.0;
  return SetFini();
}

LDroite& LDroite::InitFiniInfini(const Point3& p1, const Point3& p2) {
  fOrigine = p1;
  fDirection = p2 - p1;
  fExtremG = 0.0;
  fExtremD = 1.0;
  fInfiniG = 0;
  fInfiniD = 1;
  return *this;
}

Point3 LDroite::GetCentre() const {
  if (!fInfiniD && !fInfiniG) return GetPoint((fExtremD + fExtremG) / 2.0);
  if (!fInfiniD) return GetPoint(fExtremD);
  if (!fInfiniG) return GetPoint(fExtremG);
  return fOrigine;
}

// Exact: only a direction running exactly along the plane has no crossing.
bool LDroite::Intersecte(const LPlan& q, double& t) const {
  double x = fDirection * q.GetNormal();
  if (x == 0.0) return false;
  t = -((fOrigine - q.GetOrigine()) * q.GetNormal()) / x;
  return !IsApresExtremD(t) && !IsApresExtremG(t);
}

bool LDroite::Intersection(const LPlan& q, Point3& p) const {
  double t;
  if (!Intersecte(q, t)) return false;
  p = GetPoint(t);
  return true;
}

Point3 LDroite::PlusProche(const LPlan& q) const {
  double x = fDirection * q.GetNormal();
  if (x == 0.0) return GetCentre();
  double t = -((fOrigine - q.GetOrigine()) * q.GetNormal()) / x;
  if (IsApresExtremD(t)) return GetPoint(fExtremD);
  if (IsApresExtremG(t)) return GetPoint(fExtremG);
  return GetPoint(t);
}

Point3 LDroite::Borne(double c, const Point3& f) const {
  if (IsApresExtremD(c)) return GetPoint(fExtremD);
  if (IsApresExtremG(c)) return GetPoint(fExtremG);
  return f;
}

Point3 LDroite::PlusProche(const Point3& p) const {
  Point3 f = LDroiteInfinie::PlusProche(p);
  if (IsInfini()) return f;
  return Borne(GetCoef(f), f);
}

int32_t LDroite::Distance(const Point3& p) const {
  return SaturerLong((PlusProche(p) - p).Norme());
}

bool LDroite::Contient(const Point3& p) const {
  if (LDroiteInfinie::Distance(p) != 0) return false;
  double c = GetCoef(p);
  return !IsApresExtremD(c) && !IsApresExtremG(c);
}

// As XDroite::Raccourci.
LDroite& LDroite::Raccourci(const LPlan& q) {
  if (EstParallele(q)) {
    if (q.Voir(fOrigine) == kCodeCA) SetNul();
    return *this;
  }
  double t = 0.0;
  LDroiteInfinie::Intersecte(q, t);
  CodeVue c = q.Voir(fDirection);
  if (c == kCodeCA) {
    if (fInfiniD || t <= fExtremD) SetExtremD(t);
  } else if (c == kCodeVI) {
    if (fInfiniG || t >= fExtremG) SetExtremG(t);
  }
  return *this;
}

CodeVue LDroite::VisibleGlobal(const LPlan& q) const {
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

bool LDroite::IsIdentique(const LDroite& l) const {
  if (!IsConfondu(l) || fInfiniD != l.fInfiniD || fInfiniG != l.fInfiniG) return false;
  if (!fInfiniD && GetPoint(fExtremD) != l.GetPoint(l.fExtremD)) return false;
  if (!fInfiniG && GetPoint(fExtremG) != l.GetPoint(l.fExtremG)) return false;
  return true;
}

bool LDroite::Intersecte(const LDroiteInfinie& l, double& t) const {
  if (EstParallele(l)) return false;
  LPlan q;
  q.Init(l.GetPoint(), l.GetDir(), l.GetDir() ^ fDirection);
  return Intersecte(q, t);
}

bool LDroite::Intersection(const LDroiteInfinie& l, Point3& p) const {
  double t;
  if (!Intersecte(l, t)) return false;
  p = GetPoint(t);
  return true;
}

Point3 LDroite::PlusProche(const LDroiteInfinie& l) const {
  Point3 f = LDroiteInfinie::PlusProche(l);
  if (IsInfini()) return f;
  return Borne(GetCoef(f), f);
}
