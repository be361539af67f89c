// The colouring rules of the lighting pass. Every rule works on the 16-bit channels of the colours
// (each byte times 257), computed in double, truncated, and packed back from the high bytes.
#include "hiddenline/ColorLight.h"

#include <cmath>

#include "foundation/BilanPers.h"
#include "hiddenline/PersGroupe.h"

namespace {
const char kFichier[] = "Source/S2/Pers/S/PersApel";
// The caller passes its own __LINE__, so the report points at the place that met the anomaly and
// not at this helper.
void Signale(int32_t code, int32_t ligne) {
  gBilanPers.SetBug(code, ligne, kFichier, "ColorLight");
}

// A channel computed in double, truncated and kept in 16 bits. The distance rules grow without
// bound with the distance, so the value is clamped to the channel's range.
uint16_t Canal(double v) {
  // Written as a negated test so that NaN also gives 0; converting NaN or an out-of-range double
  // to an integer is undefined in C++, so both tests must come before the cast.
  if (!(v > 0.0)) return 0;
  if (v >= 65535.0) return 65535;
  return static_cast<uint16_t>(v);
}

// Applies f to red, green and blue in turn. The second argument, 0 to 2, lets a rule pick its own
// matching channel from a table in the same order.
template <class F>
uint32_t ParCanal(uint32_t c, F f) {
  const RGBColour rgb = BColor2RGBColor(c);
  const RGBColour r{f(rgb.red, 0), f(rgb.green, 1), f(rgb.blue, 2)};
  return RGBColor2BColor(r);
}
}  // namespace

// The common base of the other set-ups: it rewrites the position, radius, coefficient, kind and
// colour, so nothing of an earlier rule survives. Callers set their own kind, coefficient or
// colour after it, since it would overwrite them.
ColorLight& ColorLight::InitNoColor() {
  SetPosition();
  fRayon = 100.0;
  fCoeff = 0;
  fType = kLumInactive;
  SetCouleurStd();
  return *this;
}

ColorLight& ColorLight::InitObjetFixe() {
  InitNoColor();
  fType = kLumObjetFixe;
  return *this;
}

ColorLight& ColorLight::InitFixe() {
  InitNoColor();
  fType = kLumFixe;
  return *this;
}

ColorLight& ColorLight::InitFixe(uint32_t c) {
  InitFixe();
  // Must follow InitFixe(), which puts the standard colour back.
  SetCouleur(c);
  return *this;
}

ColorLight& ColorLight::InitAttenue(int32_t p) {
  InitNoColor();
  fType = kLumAttenue;
  // A percentage, stored unchecked; a value outside 0 to 100 is only bounded when Canal clamps the
  // computed channel.
  fCoeff = p;
  return *this;
}

ColorLight& ColorLight::InitAmplifie(int32_t p) {
  InitNoColor();
  fType = kLumAmplifie;
  fCoeff = p;
  return *this;
}

// fCouleur and the three channels must change together: the fixed rule returns the packed colour,
// while the mean and distance rules read the channels.
void ColorLight::SetCouleur(uint32_t c) {
  fCouleur = c;
  const RGBColour rgb = BColor2RGBColor(c);
  fRouge = rgb.red;
  fVert = rgb.green;
  fBleu = rgb.blue;
}

// Clears the position but leaves the radius alone, unlike the overloads that take a position.
void ColorLight::SetPosition() { fPosition.Init(); }

void ColorLight::SetPosition(const PVec3& p) {
  fPosition.Init(p);
  fRayon = 100.0;
}

void ColorLight::SetPosition(const XVecteur3& v) {
  fPosition.Init(v);
  fRayon = 100.0;
}

void ColorLight::SetPosition(const XPoint3& p, double r) {
  fPosition.Init(p);
  SetRayon(r);
}

// The coefficient is stored before the kind is checked, so it holds even when the rule is
// converted.
void ColorLight::SetAttenuation(int32_t p) {
  fCoeff = p;
  if (fType != kLumAttenue) {
    Signale(696, __LINE__);
    fType = kLumAttenue;
  }
}

void ColorLight::SetAmplification(int32_t p) {
  fCoeff = p;
  if (fType != kLumAmplifie) {
    Signale(697, __LINE__);
    fType = kLumAmplifie;
  }
}

bool ColorLight::IsAmbiante() const {
  // The range test relies on the order of the enum: a new kind placed between these two bounds
  // would count as ambient.
  if (fType >= kLumInactive && fType <= kLumAmplifie) return true;
  if (fType == kLumDistance || fType == kLumDistance2) return false;
  Signale(698, __LINE__);
  return true;
}

void ColorLight::Colorer(PersGroupe& g) const { g.Colorer(*this); }

// The answer of a GetCouleur overload when the rule needs an input which that overload does not
// receive.
uint32_t ColorLight::Gris() { return ColorFromClut(3); }

// Reached when fType holds none of the enum's values: the switches list each kind and have no
// default, so an unknown one falls through to here.
uint32_t ColorLight::Rouge(int32_t code, int32_t ligne) {
  Signale(code, ligne);
  return ColorFromClut(2);
}

uint32_t ColorLight::Moyenne(uint32_t c) const {
  const uint16_t propre[3] = {fRouge, fVert, fBleu};
  return ParCanal(c, [&](uint16_t v, int i) {
    // The sum is made in 32 bits because two channels can reach 131070. The shift drops the half:
    // 65535 and 0 give 32767.
    return static_cast<uint16_t>((static_cast<uint32_t>(propre[i]) + v) >> 1);
  });
}

// Keeps fCoeff percent of each channel: at 40, a channel of 65535 becomes 26214.
uint32_t ColorLight::Attenue(uint32_t c) const {
  return ParCanal(c,
                  [&](uint16_t v, int) { return Canal(static_cast<double>(v) * fCoeff / 100.0); });
}

// Moves each channel fCoeff percent of the way to full: at 40, 10000 gains 22214 and becomes
// 32214; at 100 it reaches 65535.
uint32_t ColorLight::Amplifie(uint32_t c) const {
  return ParCanal(c, [&](uint16_t v, int) { return Canal(v + (65535.0 - v) * fCoeff / 100.0); });
}

// Up to the radius, the rule's own colour replaces the object's; beyond it, the own colour times k
// is added to the object's. With radius 100 and distance 200, k is 2, or 0.02 when carre divides
// by the radius twice: own 20000 on 5000 gives 45000 or 5400. The setters keep the radius above 0,
// so the division holds.
uint32_t ColorLight::Distance(const XPoint3& p, uint32_t c, bool carre) const {
  const double d = fPosition.Distance(p);
  if (fRayon >= d) return fCouleur;
  const double k = carre ? d / fRayon / fRayon : d / fRayon;
  const uint16_t propre[3] = {fRouge, fVert, fBleu};
  return ParCanal(c, [&](uint16_t v, int i) { return Canal(propre[i] * k + v); });
}

// The distance rules add to the current colour a, whereas the mean, attenuated and amplified rules
// start from the attribute colour b.
uint32_t ColorLight::GetCouleur(const XPoint3& p, uint32_t a, uint32_t b) const {
  switch (fType) {
    case kLumInactive: return a;
    case kLumObjetFixe: return b;
    case kLumFixe: return fCouleur;
    case kLumMoyenne: return Moyenne(b);
    case kLumAttenue: return Attenue(b);
    case kLumAmplifie: return Amplifie(b);
    case kLumDistance: return Distance(p, a, false);
    case kLumDistance2: return Distance(p, a, true);
  }
  return Rouge(727, __LINE__);
}

uint32_t ColorLight::GetCouleur(uint32_t a, uint32_t b) const {
  switch (fType) {
    case kLumInactive: return a;
    case kLumObjetFixe: return b;
    case kLumFixe: return fCouleur;
    case kLumMoyenne: return Moyenne(b);
    case kLumAttenue: return Attenue(b);
    case kLumAmplifie: return Amplifie(b);
    case kLumDistance:
    case kLumDistance2: return Gris();
  }
  return Rouge(715, __LINE__);
}

uint32_t ColorLight::GetCouleur(const XPoint3& p, uint32_t a) const {
  switch (fType) {
    case kLumInactive: return a;
    case kLumFixe: return fCouleur;
    case kLumObjetFixe:
    case kLumMoyenne:
    case kLumAttenue:
    case kLumAmplifie: return Gris();
    case kLumDistance: return Distance(p, a, false);
    case kLumDistance2: return Distance(p, a, true);
  }
  return Rouge(726, __LINE__);
}

// With a single colour at hand, the mean is taken with a; the overloads that receive b use b
// instead.
uint32_t ColorLight::GetCouleur(uint32_t a) const {
  switch (fType) {
    case kLumInactive: return a;
    case kLumFixe: return fCouleur;
    case kLumMoyenne: return Moyenne(a);
    case kLumObjetFixe:
    case kLumAttenue:
    case kLumAmplifie:
    case kLumDistance:
    case kLumDistance2: return Gris();
  }
  return Rouge(712, __LINE__);
}

uint32_t ColorLight::GetCouleur(const XPoint3& p) const {
  switch (fType) {
    case kLumFixe: return fCouleur;
    case kLumInactive:
    case kLumObjetFixe:
    case kLumMoyenne:
    case kLumAttenue:
    case kLumAmplifie: return Gris();
    // There is no object colour here, so 0 serves as the base to which the scaled own colour is
    // added.
    case kLumDistance: return Distance(p, 0, false);
    case kLumDistance2: return Distance(p, 0, true);
  }
  return Rouge(721, __LINE__);
}

uint32_t ColorLight::GetCouleur() const {
  switch (fType) {
    case kLumFixe: return fCouleur;
    case kLumInactive:
    case kLumObjetFixe:
    case kLumMoyenne:
    case kLumAttenue:
    case kLumAmplifie:
    case kLumDistance:
    case kLumDistance2: return Gris();
  }
  return Rouge(706, __LINE__);
}
