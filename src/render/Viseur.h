// Viseur: the pick sight that the projections hand out by value: a point sight, an infinite
// parallel sight between an observer point and a target point, or a cone from the observer through
// a point, with its width. Elements test themselves against it when the user picks in a view.
#pragma once

#include <cstdint>
#include <type_traits>

#include "geometry/XPoint3.h"

class Viseur {
 public:
  // Kinds of sight; 0 is the unset state.
  enum : int16_t { kIndefini = 0, kAxoInfinie = 1, kConique = 4, kPonctuel = 5 };
  // State of the mask: not computed, ready, or faulty (no kind set).
  enum : int16_t { kMasqueAFaire = 0, kMasquePret = 1, kMasqueFaux = -1 };

  Viseur() { Init(); }

  // Unset: no kind, both points at the origin, width 0, mask not computed.
  void Init();
  // A width of zero or less becomes the coordinate tolerance PVX::epsilon. Each setter leaves the
  // mask to be computed again.
  void SetPonctuel(const XPoint3& cible, double largeur);
  void SetAxoInfinie(const XPoint3& observateur, const XPoint3& cible, double largeur);
  void SetConique(const XPoint3& observateur, const XPoint3& cible, double largeur);
  // Marks the mask of the sight's kind ready; a sight without a kind is marked faulty.
  void CalculMasque();

  int16_t GetType() const { return fType; }
  int16_t GetEtatMasque() const { return fEtatMasque; }
  bool EstPret() const { return fEtatMasque == kMasquePret; }
  XPoint3 GetObservateur() const { return fObservateur; }
  XPoint3 GetCible() const { return fCible; }
  double GetLargeur() const { return fLargeur; }

 private:
  void Set(int16_t type, const XPoint3& observateur, const XPoint3& cible, double largeur);

  int16_t fType;
  int16_t fEtatMasque;
  XPoint3 fObservateur;
  XPoint3 fCible;
  double fLargeur;
};

static_assert(std::is_trivially_copyable_v<Viseur>);
