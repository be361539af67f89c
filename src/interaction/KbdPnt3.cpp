// KbdPnt3: the conversions between the forms of a typed point. Working-plane coordinates are
// taken in the plane's unit frame and then turned into the grid's axes; in relative mode they are
// differences of working-plane coordinates, so a vector converts whatever the reference.
#include "interaction/KbdPnt3.h"

#include <cmath>

namespace {

// An absolute threshold in the stored value's own unit: 0.0009 becomes 0, 0.001 is kept.
constexpr double kZero = 0.001;
constexpr double kDistanceMin = 1e-5;

double Nul(double v) { return std::fabs(v) < kZero ? 0.0 : v; }

// An empty vector comes back unchanged, as it has no direction to scale.
XVecteur3 Unitaire(XVecteur3 v) {
  if (!v.EstVide()) v.Normer(1.0);
  return v;
}

}  // namespace

void Tourne(XPoint3& p, double angle) {
  if (angle == 0) return;
  const double c = std::cos(angle), s = std::sin(angle);
  // The new x waits in a local because the next line still needs the old p.x. With a quarter turn,
  // (1, 0) becomes (0, -1).
  const double x = p.x * c + p.y * s;
  p.y = p.y * c - p.x * s;
  p.x = x;
}

int16_t KbdPnt3::Init(const XPoint3& point, const XPoint3& reference, uint8_t mode,
                      const PlanProj& plan, double angleTrame) {
  fX.Set(point.x);
  fY.Set(point.y);
  fZ.Set(point.z);
  fReference = XVecteur3(reference.x, reference.y, reference.z);
  fMode = kAbsolu;
  fPlan = plan;
  SetMode(mode);
  fAngleTrame = angleTrame;
  // SetMode has already converted, but with the grid angle held before this call. This second pass
  // redoes the working-plane fields with the new angle and gives the status that SetMode drops.
  return RectToOther();
}

// Each call shifts the fields, even when the mode stays the same: x = 5 with reference 3 gives 2
// in relative mode, and a second relative call gives -1. Callers switching an existing record must
// compare GetMode first.
int16_t KbdPnt3::SetMode(uint8_t mode) {
  double x = fX.Get(), y = fY.Get(), z = fZ.Get();
  if (mode == kRelatif) {
    x -= fReference.x, y -= fReference.y, z -= fReference.z;
  } else if (mode == kAbsolu) {
    x += fReference.x, y += fReference.y, z += fReference.z;
  }
  fX.Set(Nul(x));
  fY.Set(Nul(y));
  fZ.Set(Nul(z));
  // Set before the conversion, because BDD2TRV reads fMode to treat the fields as a vector or as a
  // point.
  fMode = mode;
  RectToOther();
  return 1;
}

int16_t KbdPnt3::RectToOther() {
  const double x = fX.Get(), y = fY.Get(), z = fZ.Get();
  const double d = std::sqrt(x * x + y * y + z * z);
  fDistance.Set(d);
  fRayonCyl.Set(std::sqrt(x * x + y * y));
  // atan2(0, 0) would give 0 and overwrite the angle, so a vertical vector keeps its former
  // azimuth.
  const bool azimut = x != 0 || y != 0;
  if (azimut) fAzimut.Set(std::atan2(y, x));
  // Keeps z / d away from a division by zero. The inclination is measured from the z axis: (3, 4,
  // 0) has distance 5 and inclination pi/2.
  const bool inclinaison = d > kDistanceMin;
  if (inclinaison) fInclinaison.Set(std::acos(z / d));
  XPoint3 t(x, y, z);
  BDD2TRV(t);
  fXTrv.Set(t.x);
  fYTrv.Set(t.y);
  fHauteur.Set(t.z);
  fRayonPol.Set(std::sqrt(t.x * t.x + t.y * t.y));
  const bool polaire = t.x != 0 || t.y != 0;
  if (polaire) fAnglePol.Set(std::atan2(t.y, t.x));
  return azimut && inclinaison && polaire ? 0 : -1;
}

int16_t KbdPnt3::TrvRectToOther() {
  const double tx = fXTrv.Get(), ty = fYTrv.Get();
  fRayonPol.Set(std::sqrt(tx * tx + ty * ty));
  fAnglePol.Set(tx != 0 || ty != 0 ? std::atan2(ty, tx) : 0.0);
  XPoint3 p(tx, ty, fHauteur.Get());
  TRV2BDD(p);
  fX.Set(p.x);
  fY.Set(p.y);
  fZ.Set(p.z);
  const double d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  fDistance.Set(d);
  if (d > kDistanceMin) fInclinaison.Set(std::acos(p.z / d));
  return 0;
}

int16_t KbdPnt3::TrvPolToOther() {
  const double r = fRayonPol.Get(), a = fAnglePol.Get();
  fXTrv.Set(r * std::cos(a));
  fYTrv.Set(r * std::sin(a));
  XPoint3 p(fXTrv.Get(), fYTrv.Get(), fHauteur.Get());
  TRV2BDD(p);
  fX.Set(p.x);
  fY.Set(p.y);
  fZ.Set(p.z);
  const double d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  fDistance.Set(d);
  if (d > kDistanceMin) fInclinaison.Set(std::acos(p.z / d));
  return 0;
}

int16_t KbdPnt3::SphToOther() {
  const double d = fDistance.Get(), i = fInclinaison.Get(), a = fAzimut.Get();
  // A new distance alone keeps the direction: (3, 4, 0) retyped with distance 10 becomes (6, 8,
  // 0).
  const double x = d * std::sin(i) * std::cos(a), y = d * std::sin(i) * std::sin(a),
               z = d * std::cos(i);
  fX.Set(x);
  fY.Set(y);
  fZ.Set(z);
  fRayonCyl.Set(std::sqrt(x * x + y * y));
  XPoint3 t(x, y, z);
  BDD2TRV(t);
  fXTrv.Set(t.x);
  fYTrv.Set(t.y);
  fHauteur.Set(t.z);
  fRayonPol.Set(std::sqrt(t.x * t.x + t.y * t.y));
  if (t.x != 0 || t.y != 0) fAnglePol.Set(std::atan2(t.y, t.x));
  return 0;
}

int16_t KbdPnt3::CylToOther() {
  const double r = fRayonCyl.Get(), a = fAzimut.Get(), z = fZ.Get();
  const double x = r * std::cos(a), y = r * std::sin(a);
  fX.Set(x);
  fY.Set(y);
  const double d = std::sqrt(x * x + y * y + z * z);
  fDistance.Set(d);
  // By now x, y and the distance are stored; only the inclination keeps its old value.
  if (d <= kDistanceMin) return -1;
  fInclinaison.Set(std::acos(z / d));
  return 0;
}

XPoint3 KbdPnt3::VersPlan(const XPoint3& p) const {
  const XPoint2 uv = fPlan.Converti(p);
  // The product with the unit normal is the signed height; a normal of length 2 would double it.
  const double h = (p - fPlan.GetOrigine()) * Unitaire(fPlan.GetNormal());
  return XPoint3(uv.x, uv.y, h);
}

XPoint3 KbdPnt3::DepuisPlan(const XPoint3& p) const {
  return fPlan.Converti(p.x, p.y) + Unitaire(fPlan.GetNormal()) * p.z;
}

void KbdPnt3::BDD2TRV(XPoint3& p) const {
  if (fMode == kRelatif) {
    const XPoint3 r(fReference.x, fReference.y, fReference.z);
    const XPoint3 a = VersPlan(r + XVecteur3(p.x, p.y, p.z)), b = VersPlan(r);
    // Rounded before the turn, so that a vector along the normal gives exact zeros in the plane
    // and RectToOther sees its polar angle as undefined.
    p = XPoint3(Nul(a.x - b.x), Nul(a.y - b.y), Nul(a.z - b.z));
  } else {
    p = VersPlan(p);
  }
  Tourne(p, fAngleTrame);
}

void KbdPnt3::TRV2BDD(XPoint3& p) const {
  // BDD2TRV turns last, so the way back must undo the turn first.
  Tourne(p, -fAngleTrame);
  if (fMode == kRelatif) {
    const XPoint3 r(fReference.x, fReference.y, fReference.z);
    // The reference serves only as a base point here, its numbers read as plane coordinates, and
    // the subtraction cancels it.
    const XPoint3 a = DepuisPlan(r + XVecteur3(p.x, p.y, p.z)), b = DepuisPlan(r);
    p = XPoint3(a.x - b.x, a.y - b.y, a.z - b.z);
  } else {
    p = DepuisPlan(p);
  }
}
