// The sun's position: day of the year, declination, half day, sunrise and sunset, and the sun's
// direction in the model frame (x east, y north, z up) turned by the model's orientation.
#include "perspective/Heliodon.h"

#include <cmath>

#include "foundation/BilanPers.h"
#include "foundation/TAngle.h"
#include "params/PersParam.h"

namespace {

constexpr double kPi = TAngle::kPi;
// Lengths of the months of a common year before December.
constexpr int32_t kLongueurMois[11] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30};
constexpr int32_t kJourEquinoxe = 80;  // 21 March

}  // namespace

void Heliodon::Init() {
  fDate.Now();
  fOrientation = 0.0;
  fLatitude = 0.0;
  fOmbre = 50;
  fClaire = 50;
}

void Heliodon::Init(const BDate& date, double latitude, int32_t ombre, int32_t claire) {
  Init(date, latitude, 0.0, ombre, claire);
}

void Heliodon::Init(const BDate& date, double latitude, double orientation, int32_t ombre,
                    int32_t claire) {
  fDate = date;
  fLatitude = latitude;
  fOrientation = orientation;
  fOmbre = ombre;
  fClaire = claire;
}

void Heliodon::Init(const PersParam& param) {
  Init(param.GetDateHeliodon(), param.fLatitude.Get(), -param.fNord.Get(),
       param.fAttenuationOmbre.GetValeur(), param.fAttenuationLumiere.GetValeur());
}

int32_t Heliodon::GetJour(const BDate& d) {
  const int32_t mois = d.GetMois();
  if (mois < 1 || mois > 12) {
    gBilanPers.SetBug(743, __LINE__, "Source/S2/Pers/S/PersApel", "Heliodon");
    return kJourEquinoxe;
  }
  int32_t n = d.GetJour();
  for (int32_t m = 1; m < mois; ++m) n += kLongueurMois[m - 1];
  return n;
}

BDate Heliodon::GetMidi(const BDate& d) const { return AMinute(d, 720); }

BDate Heliodon::AMinute(const BDate& d, int32_t minute) const {
  return BDate(d.GetAn(), d.GetMois(), d.GetJour(), static_cast<int16_t>(minute / 60),
               static_cast<int16_t>(minute % 60), 0);
}

double Heliodon::GetDeclinaison(const BDate& d) const {
  const int32_t n = GetJour(d);
  return std::asin(0.4 * std::sin(2.0 * kPi * (n + 285) / 365.0));
}

double Heliodon::GetDemiJour(const BDate& d) const {
  const double x = -std::tan(fLatitude) * std::tan(GetDeclinaison(d));
  // Beyond the polar circles the sun either never sets or never rises: both give 0.
  return x > -1.0 && x < 1.0 ? std::acos(x) : 0.0;
}

BDate Heliodon::GetLever(const BDate& d) const {
  const double m = (kPi - GetDemiJour(d)) * 1440.0 / (2.0 * kPi);
  return AMinute(d, static_cast<int32_t>(m));
}

BDate Heliodon::GetCoucher(const BDate& d) const {
  const double m = (GetDemiJour(d) + kPi) * 1440.0 / (2.0 * kPi);
  return AMinute(d, static_cast<int32_t>(m));
}

double Heliodon::GetHauteurMidi(const BDate& d) const {
  return kPi / 2.0 - std::fabs(fLatitude) - std::fabs(GetDeclinaison(d));
}

// Angles from the direction with atan2, which is defined in every direction (a ratio under asin
// would leave its domain once the sun stands above 45 degrees or off the x axis).
double Heliodon::GetAzimut(const BDate& d) const {
  const XVecteur3 s = GetDirSoleil(d);
  if (s.x == 0.0) return kPi / 2.0;
  return std::atan2(s.y, s.x);
}

double Heliodon::GetHauteur(const BDate& d) const {
  const XVecteur3 s = GetDirSoleil(d);
  if (s.x == 0.0 && s.y == 0.0) return s.z >= 0.0 ? kPi / 2.0 : -kPi / 2.0;
  return std::atan2(s.z, std::sqrt(s.x * s.x + s.y * s.y));
}

XVecteur3 Heliodon::GetDirSoleil(const BDate& d, double orientation) const {
  const double delta = GetDeclinaison(d);
  const double h = (d.GetHeure() * 60 + d.GetMinute()) * kPi / 720.0 - kPi;
  const double x0 = -std::cos(delta) * std::sin(h);
  const double y0 =
      std::sin(delta) * std::cos(fLatitude) - std::cos(delta) * std::cos(h) * std::sin(fLatitude);
  const double z =
      std::cos(delta) * std::cos(h) * std::cos(fLatitude) + std::sin(delta) * std::sin(fLatitude);
  const double c = std::cos(orientation);
  const double s = std::sin(orientation);
  return XVecteur3(x0 * c - y0 * s, x0 * s + y0 * c, z);
}
