// XDroiteInfinie and XDroite: what is particular to the double lines: the meeting line of two
// planes, parameters along the line, and the bounded line's crossing test with its tolerance.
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

// ---- XDroite ----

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
