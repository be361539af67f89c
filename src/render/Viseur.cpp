// Viseur: setting a pick sight's kind, points and width, and marking its mask.
#include "render/Viseur.h"

#include "geometry/PVX.h"

void Viseur::Init() { Set(kIndefini, XPoint3(), XPoint3(), 0.0); }

// Init and the three setters all go through here, so a change of kind, points or width puts the
// mask back to kMasqueAFaire, and EstPret stays false until CalculMasque runs again.
void Viseur::Set(int16_t type, const XPoint3& observateur, const XPoint3& cible, double largeur) {
  fType = type;
  fEtatMasque = kMasqueAFaire;
  fObservateur = observateur;
  fCible = cible;
  // The unset kind keeps the width it is given, which lets Init store 0; for the other kinds 0 or
  // -2 becomes PVX::epsilon.
  fLargeur = type != kIndefini && largeur <= 0.0 ? PVX::epsilon : largeur;
}

void Viseur::SetPonctuel(const XPoint3& cible, double largeur) {
  Set(kPonctuel, cible, cible, largeur);
}

void Viseur::SetAxoInfinie(const XPoint3& observateur, const XPoint3& cible, double largeur) {
  Set(kAxoInfinie, observateur, cible, largeur);
}

void Viseur::SetConique(const XPoint3& observateur, const XPoint3& cible, double largeur) {
  Set(kConique, observateur, cible, largeur);
}

void Viseur::CalculMasque() {
  fEtatMasque =
      fType == kPonctuel || fType == kAxoInfinie || fType == kConique ? kMasquePret : kMasqueFaux;
}
