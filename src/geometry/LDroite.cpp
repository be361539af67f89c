// LDroiteInfinie and LDroite: what is particular to the integer lines: the meeting line of two
// planes (reported when they are parallel), parameters and distances (lengths in doubles, then
// truncated), and the bounded line's exact crossing test.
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

int32_t LDroiteInfinie::Distance(const Point3& p) const {
  return SaturerLong((PlusProche(p) - p).Norme());
}

// ---- LDroite ----

// Exact: only a direction running exactly along the plane has no crossing.
bool LDroite::Intersecte(const LPlan& q, double& t) const {
  double x = fDirection * q.GetNormal();
  if (x == 0.0) return false;
  t = -((fOrigine - q.GetOrigine()) * q.GetNormal()) / x;
  return !IsApresExtremD(t) && !IsApresExtremG(t);
}

int32_t LDroite::Distance(const Point3& p) const {
  return SaturerLong((PlusProche(p) - p).Norme());
}
