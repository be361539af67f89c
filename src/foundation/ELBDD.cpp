// Length and angle values (see ELBDD.h). Lengths go through the current length unit; angles fold
// with the rule of TAngle.
#include "foundation/ELBDD.h"

#include <cmath>

#include "foundation/TAngle.h"
#include "foundation/TKivFile.h"

namespace {

constexpr double kLongueurMax = 2e20;
constexpr int32_t kErreurType = static_cast<int32_t>(kEValueMauvaisType);

bool ContientChiffre(const char* text) {
  for (const char* p = text; *p != 0; ++p)
    if (Unite::IsChiffre(*p)) return true;
  return false;
}

}  // namespace

Unite ELBDD::gUniteLongueur;

// =============================================================================================
// ELBDD

ELBDD::ELBDD() : EReel(kEValueLongueur, 0.0, -kLongueurMax, kLongueurMax) {}
ELBDD::ELBDD(double v) : EReel(kEValueLongueur, v, -kLongueurMax, kLongueurMax) {}

int32_t ELBDD::Init() {
  SetTypeMot(kEValueLongueur);
  fMin = -kLongueurMax;
  fMax = kLongueurMax;
  return 0;
}

int32_t ELBDD::SetStr(char* text) {
  if (text == nullptr || !ContientChiffre(text)) return 0;
  double v = 0.0;
  gUniteLongueur.PouceToNum(text, &v);
  const double avant = fValue;
  fValue = v;
  return v == avant ? 0 : 1;
}

double ELBDD::Min() { return fMin; }
double ELBDD::Max() { return fMax; }
double ELBDD::Epsilon() { return EReel::Epsilon(); }

int32_t ELBDD::Get(char* out, int32_t taille) {
  if (GetTypeCode() != kEValueLongueur) return kErreurType;
  gUniteLongueur.NumToPouce(fValue, out, taille);
  return 0;
}

ELBDD::operator double() { return LireType(kEValueLongueur) ? fValue : 0.0; }

int32_t ELBDD::SetUnit(const Unite* unit) {
  if (unit == nullptr) return -1;
  gUniteLongueur = *unit;
  return 0;
}

// =============================================================================================
// EULBDD

EULBDD::EULBDD() : ELBDD(0.0, 0.0, kLongueurMax) {}
EULBDD::EULBDD(double v) : ELBDD(v < 0.0 ? 0.0 : v, 0.0, kLongueurMax) {}

int32_t EULBDD::Init() {
  SetTypeMot(kEValueLongueur);
  fMin = 0.0;
  fMax = kLongueurMax;
  return 0;
}

// =============================================================================================
// EAngle

EAngle::EAngle() : EReel(kEValueAngle, 0.0, -TAngle::kPi, TAngle::kPi) {}
EAngle::EAngle(double r) : EReel(kEValueAngle, 0.0, -TAngle::kPi, TAngle::kPi) { Set(r); }

int32_t EAngle::Init() {
  SetTypeMot(kEValueAngle);
  fValue = 0.0;
  fMin = -TAngle::kPi;
  fMax = TAngle::kPi;
  return 0;
}

int32_t EAngle::SetStr(char* text) {
  double degres = 0.0;
  if (!LireReel(text, degres)) return 0;
  const double avant = fValue;
  fValue = TAngle::Plier(degres * TAngle::kPi / 180.0, fMin);
  return fValue == avant ? 0 : 1;
}

int32_t EAngle::Get(char* out, int32_t taille) {
  if (GetTypeCode() != kEValueAngle) return kErreurType;
  EcrireReel(GetAngleDegres(), out, taille);
  return 0;
}

int16_t EAngle::Read(TKivFile* file) {
  int16_t s = file->Read(&fValue);
  s |= file->Read(&fMin);
  s |= file->Read(&fMax);
  // A turn is [minimum, minimum + 2 pi): a minimum lost beside a whole turn (not 0, yet too small
  // to change 2 pi), or a turn lost beside its minimum, gives no such interval, and every reading
  // would fold the value from one end to the other. Such limits become the kind's own.
  const bool tourPerdu = (fMin != 0.0 && fMin + TAngle::kDeuxPi == TAngle::kDeuxPi) ||
                         fMin + TAngle::kDeuxPi == fMin;
  if (!std::isfinite(fMin) || !std::isfinite(fMax) || !(fMin < fMax) || tourPerdu) {
    fMin = -TAngle::kPi;
    fMax = TAngle::kPi;
  }
  // The value stays as stored, inside its turn or not (the next folding operation folds it, as
  // for a value given by SetAnglePente or kept through SetLimits): an angle reads back as it was
  // written. Only a value that is no number at all becomes 0, folded into the turn.
  if (!std::isfinite(fValue)) fValue = TAngle::Plier(0.0, fMin);
  return s;
}

int32_t EAngle::Set(double r) {
  fValue = TAngle::Plier(r, fMin);
  return 0;
}

void EAngle::SetAngleRadian(double r) {
  Init();
  Set(r);
}

void EAngle::SetAngleDegres(double d) {
  Init();
  Set(d * TAngle::kPi / 180.0);
}

bool EAngle::SetAnglePente(double dy, double dx, double* out) {
  Init();
  if (dy == 0.0 && dx == 0.0) return false;
  fValue = TAngle::Plier(std::atan2(dy, dx), 0.0);
  if (out != nullptr) *out = fValue;
  return true;
}

bool EAngle::SetAnglePente(int32_t dy, int32_t dx, double* out) {
  return SetAnglePente(static_cast<double>(dy), static_cast<double>(dx), out);
}

void EAngle::SetAngle(const TAngle* a) {
  Init();
  if (a == nullptr) return;
  fMin = a->GetAngleIntervalleMini();
  fMax = fMin + TAngle::kDeuxPi;
  fValue = a->GetAngleRadian();
}

double EAngle::GetAngle(TAngle* a) {
  if (a == nullptr) return fValue;
  a->SetAngleRadian(fValue, fMin);
  fValue = a->GetAngleRadian();
  return fValue;
}

double EAngle::GetAngleDegres() {
  fValue = TAngle::Plier(fValue, fMin);
  return fValue / TAngle::kPi * 180.0;
}

void EAngle::SetAngleIntervalleMini(double m) {
  fMin = m;
  fMax = m + TAngle::kDeuxPi;
  fValue = TAngle::Plier(fValue, fMin);
}

EAngle::operator double() { return LireType(kEValueAngle) ? fValue : 0.0; }
