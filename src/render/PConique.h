// The conic projections: PConique, the family base that holds the observer, the perspective
// ProjectionConique of camera slot 2, the perspective with a moved eye point ProjPhoto, and the
// curvilinear perspective PCurviligne with its drawing precision PreciCurv.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "render/Projection.h"

class PConique : public Projection {
 public:
  PConique();

  // Projection::Init, kind 1, conic, observer at the target, observer distance 0.
  void Init();

  PVec3 GetObs() const override;
  XPoint3 GetObsClic() const override { return fObservateur; }
  int32_t GetNbPoint(const XPoint3&, const XPoint3&, int32_t) const override { return 2; }
  int32_t GetNombrePoint(const XPoint3* segment, int32_t n) const override {
    return GetNbPoint(segment[0], segment[1], n);
  }
  // False unless the projection is curvilinear; then true when an edge of the quadrilateral needs
  // more than its two ends.
  bool EstACouper(const XPoint3* quad) const override;
  // The half-line from the observer through p.
  XDroite GetAxeVisee(const XPoint3& p) const override;
  Viseur GetViseur(const XPoint3& p, double r) const override;
  Viseur GetViseurProj(const XPoint3& p, double r) const override;
  using Projection::GetViseurProj;
  bool IsVerticale() const override { return false; }

  XPoint3 GetObservateur() const { return fObservateur; }
  double GetDistanceObs() const { return fDistanceObs; }

 protected:
  // Projection plane through the target facing the observer, the observer and its distance (the
  // plane's distance, 1000 times the Euclidean one); sets the new flag.
  void Viser(const XPoint3& observateur, const XPoint3& cible);

  XPoint3 fObservateur;
  double fDistanceObs;
};

class ProjectionConique : public PConique {
 public:
  ProjectionConique() { Init(); }

  void Init();
  // Both planes reset; the projection aimed from the observer at the target.
  void Init(const XPoint3& observateur, const XPoint3& cible);

  void NProj(const XPoint3& observateur, const XPoint3& cible) override {
    Viser(observateur, cible);
  }
  // Central projection from the observer; see the outline in PConique.cpp.
  XPoint3 DeplaceProj(const XPoint3& p) const override;
  // Along the line through p and the observer onto the work plane.
  XPoint3 DeplaceTravail(const XPoint3& p) const override;
};

// A perspective whose rays are shifted back by a distance along the view axis.
class ProjPhoto : public PConique {
 public:
  ProjPhoto() { Init(); }

  // PConique::Init, kind 4, step back 0.
  void Init();
  void Init(const XPoint3& observateur, const XPoint3& cible, double recul);
  // Keeps the current step back.
  void Init(const XPoint3& observateur, const XPoint3& cible) { Init(observateur, cible, fRecul); }
  // Stores d; the shift is observer - target scaled to length d, the moved eye observer - shift.
  void Reculer(double d);

  void NProj(const XPoint3& observateur, const XPoint3& cible) override;
  XPoint3 DeplaceProj(const XPoint3& p) const override;
  XPoint3 DeplaceTravail(const XPoint3& p) const override;

  double GetRecul() const { return fRecul; }
  XPoint3 GetOeilRecule() const { return fOeil; }

 private:
  double fRecul;
  XVecteur3 fDecalage;
  XPoint3 fOeil;
};

// How finely a curvilinear view subdivides an edge: at most an angle (radians, never below 0.02)
// and a length (database units, never below 1) per piece.
class PreciCurv {
 public:
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* p) noexcept { return p; }

  // 3 radians and 1000 units.
  PreciCurv() { Init(); }

  void Init() { Init(3.0, 1000.0); }
  void Init(double angle, double taille) {
    SetLimAngle(angle);
    SetLimTaille(taille);
  }
  void Init(const PreciCurv& p) { *this = p; }
  void SetLimAngle(double a) { fLimAngle = a > 0.02 ? a : 0.02; }
  void SetLimTaille(double l) { fLimTaille = l > 1.0 ? l : 1.0; }
  double GetLimAngle() const { return fLimAngle; }
  double GetLimTaille() const { return fLimTaille; }
  // Points for an edge seen under angle alpha and of that length: the fewer of
  // trunc((alpha - 0.02) / angle limit) + 2 and trunc((length - 1) / length limit) + 2.
  int32_t GetNbCoupe(double alpha, double longueur) const;

 private:
  double fLimAngle;
  double fLimTaille;
};

static_assert(std::is_trivially_copyable_v<PreciCurv>);

// The curvilinear perspective: points are first carried onto a sphere around the observer whose
// radius is the distance to the target, then along the view axis onto the projection plane, so
// straight edges bend and are drawn subdivided.
class PCurviligne : public PConique {
 public:
  PCurviligne() { Init(); }

  // PConique::Init, kind 5, curvilinear, radius 0, default precision, no direction.
  void Init();
  void Init(const XPoint3& observateur, const XPoint3& cible);
  void Init(const XPoint3& observateur, const XPoint3& cible, const PreciCurv& precision) {
    Init(observateur, cible);
    fPrecision = precision;
  }
  void SetPrec(const PreciCurv& precision) { fPrecision = precision; }

  void NProj(const XPoint3& observateur, const XPoint3& cible) override;
  XPoint3 DeplaceProj(const XPoint3& p) const override;
  XPoint3 DeplaceTravail(const XPoint3& p) const override;
  // max(min(GetNbCoupe(angle at the observer, |b - a|), n), 2).
  int32_t GetNbPoint(const XPoint3& a, const XPoint3& b, int32_t n) const override;

  double GetRayon() const { return fRayon; }
  const PreciCurv& GetPrec() const { return fPrecision; }

 private:
  // Viser, then the view axis and the sphere's radius.
  void ViserCurv(const XPoint3& observateur, const XPoint3& cible);

  PreciCurv fPrecision;
  double fRayon;
  XVecteur3 fDirCurv;  // observer - target
};
