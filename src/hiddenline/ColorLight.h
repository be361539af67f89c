// ColorLight, a colouring rule of the lighting pass: from an output object's current colour, its
// attribute colour and its position, the colour the object takes (keep, attribute, fixed, mean,
// attenuated, amplified, or by distance from the light). Light sources hold three of them: out of
// reach, in shadow and lit.
#pragma once

#include <cstdint>

#include "foundation/Palette.h"
#include "geometry/PVec3.h"
#include "geometry/XPoint3.h"

class PersGroupe;

enum TypeColorLight : int32_t {
  kLumInactive = 0,   // keep the object's colour
  kLumObjetFixe = 1,  // the attribute's colour
  kLumFixe = 2,       // the rule's own colour
  kLumMoyenne = 3,    // mean of the own colour and the object's
  kLumAttenue = 4,    // the attribute's colour darkened by the coefficient
  kLumAmplifie = 5,   // the attribute's colour lightened by the coefficient
  kLumDistance = 6,   // by the distance from the position
  kLumDistance2 = 7,  // by the distance, squared rule
};

class ColorLight {
 public:
  ColorLight() { Init(); }
  ColorLight(const ColorLight&) = default;
  ColorLight& operator=(const ColorLight&) = default;

  // ---- set-up: every Init clears the position and sets the radius to 100 ----
  ColorLight& Init() { return InitNoColor(); }
  ColorLight& InitNoColor();
  ColorLight& InitObjetFixe();
  ColorLight& InitFixe();
  ColorLight& InitFixe(uint32_t c);
  ColorLight& InitAttenue(int32_t p);
  ColorLight& InitAmplifie(int32_t p);
  ColorLight& Init(const ColorLight& c) {
    *this = c;
    return *this;
  }

  // The colour and its 16-bit channels together.
  void SetCouleur(uint32_t c);
  void SetCouleurStd() { SetCouleur(ColorFromClut(1)); }
  void SetCouleurGris() { SetCouleur(ColorFromClut(7)); }
  void SetCouleurNoir() { SetCouleur(ColorFromClut(0)); }
  uint32_t GetCouleurPropre() const { return fCouleur; }

  void SetPosition();
  void SetPosition(const PVec3& p);
  void SetPosition(const XVecteur3& v);
  void SetPosition(const XPoint3& p, double r);
  // A radius of 0 or less is stored as 100.
  void SetRayon(double r) { fRayon = r > 0.0 ? r : 100.0; }
  double GetRayon() const { return fRayon; }
  void SetCoeff(int32_t c) { fCoeff = c; }
  int32_t GetCoeff() const { return fCoeff; }
  void SetType(TypeColorLight t) { fType = t; }
  bool IsType(TypeColorLight t) const { return fType == t; }
  TypeColorLight GetType() const { return fType; }
  // The coefficient; a rule of another kind is reported (696, 697) and becomes one of this kind.
  void SetAttenuation(int32_t p);
  void SetAmplification(int32_t p);

  bool IsInactive() const { return fType == kLumInactive; }
  // Kinds 0 to 5; another unknown kind is reported (698) and answers true.
  bool IsAmbiante() const;

  void Colorer(PersGroupe& g) const;

  // ---- colour queries: p the object's point, a its current colour, b its attribute colour ----
  uint32_t GetCouleur(const XPoint3& p, uint32_t a, uint32_t b) const;
  uint32_t GetCouleur(uint32_t a, uint32_t b) const;
  uint32_t GetCouleur(const XPoint3& p, uint32_t a) const;
  uint32_t GetCouleur(uint32_t a) const;
  uint32_t GetCouleur(const XPoint3& p) const;
  uint32_t GetCouleur() const;

 private:
  uint32_t Moyenne(uint32_t c) const;
  uint32_t Attenue(uint32_t c) const;
  uint32_t Amplifie(uint32_t c) const;
  // The distance rules (carre: the squared one) on the object's colour c.
  uint32_t Distance(const XPoint3& p, uint32_t c, bool carre) const;
  static uint32_t Gris();
  static uint32_t Rouge(int32_t code, int32_t ligne);

  PVec3 fPosition;
  double fRayon = 100.0;
  int32_t fCoeff = 0;
  TypeColorLight fType = kLumInactive;
  uint32_t fCouleur = 0;
  uint16_t fRouge = 0;
  uint16_t fVert = 0;
  uint16_t fBleu = 0;
};
