// The small values that output faces carry for texts, dimensions and cut hatching: a text's frame
// (PTexte), a dimension's placement matrix (PCotation) and a hatch style reference (PHachure).
#pragma once

#include <cstdint>
#include <type_traits>

#include "geometry/TMatrice4.h"
#include "geometry/XPoint3.h"
#include "hiddenline/PGeo.h"

class BaseDD;

class PTexte : public PGeo {
 public:
  PTexte() = default;
  PTexte(const PTexte& t) = default;
  PTexte& operator=(const PTexte& t) = default;

  PTexte& Init() {
    *this = PTexte();
    return *this;
  }
  PTexte& Init(const XPoint3& origine, const XVecteur3& base, const XVecteur3& haut,
               double taille) {
    fOrigine = origine;
    fBase = base;
    fHaut = haut;
    fTaille = taille;
    return *this;
  }
  PTexte& Init(const PTexte& t) {
    *this = t;
    return *this;
  }

  XPoint3 GetOrigine() const { return fOrigine; }
  XVecteur3 GetBase() const { return fBase; }
  XVecteur3 GetHaut() const { return fHaut; }
  double GetTaille() const { return fTaille; }

 private:
  XPoint3 fOrigine;
  XVecteur3 fBase;  // along the base line
  XVecteur3 fHaut;  // up the characters
  double fTaille = 0.0;
};

class PCotation : public PGeo {
 public:
  PCotation() = default;
  PCotation(const PCotation& c) = default;
  PCotation& operator=(const PCotation& c) = default;

  PCotation& Init() {
    fMatrice.Identite();
    return *this;
  }
  PCotation& Init(const PCotation& c) {
    *this = c;
    return *this;
  }
  void SetMatrice(const TMatrice4& m) { fMatrice = m; }
  const TMatrice4& GetMatrice() const { return fMatrice; }

 private:
  TMatrice4 fMatrice;
};

// A hatch style index and the database whose hatch style list it indexes (not owned).
class PHachure : public PGeo {
 public:
  PHachure() = default;
  PHachure(const PHachure& h) = default;
  PHachure& operator=(const PHachure& h) = default;

  PHachure& Init() {
    fIndex = 0;
    fBase = nullptr;
    return *this;
  }
  PHachure& Init(uint32_t index, BaseDD* base) {
    fIndex = index;
    fBase = base;
    return *this;
  }
  PHachure& Init(const PHachure& h) {
    *this = h;
    return *this;
  }
  uint32_t GetIndex() const { return fIndex; }
  BaseDD* GetBase() const { return fBase; }

 private:
  uint32_t fIndex = 0;
  // The four bytes before the pointer, named so that every copy carries the same value: a record
  // that holds the pattern is then the same bytes whoever built it.
  uint32_t fLibre = 0;
  BaseDD* fBase = nullptr;
};

static_assert(std::is_trivially_copyable_v<PTexte> && std::is_trivially_copyable_v<PCotation> &&
              std::is_trivially_copyable_v<PHachure>);
