// Viseur: the pick sight that the projections hand out by value. A click designates a region of
// space: a square prism along the viewing direction (parallel views), a pyramid from the eye
// (conic views) or a small cube (no viewing direction). The sight holds that region as a mask of
// the hidden-line engine and answers, for any geometry, whether it reaches into the sight, which
// of its points is nearest to the sighted line, and how far that point lies along and across it.
// It sits with the engine, below the database, so that the element root can ask it about its box;
// blocks, contours, circles and dimensions bring their geometry to it from their own folders
// (elements/building/BlocViseur.h, elements/drafting/ViseurDessin.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/XDroite.h"
#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"

class Envelope;
class EqListe;
class PCercle;

class Viseur {
 public:
  // Kinds: prism infinite both ways, prism from the observer on, prism between observer and
  // target, pyramid from the observer, cube around the target, everything, nothing.
  enum : int32_t {
    kIndefini = 0,
    kAxoInfinie = 1,
    kAxoDemi = 2,
    kAxoFinie = 3,
    kConique = 4,
    kPonctuel = 5,
    kToujour = 6,
    kJamais = 7
  };
  // States: unset, geometry set, mask ready, mask failed (the kind was not one of 1 to 7).
  enum : int32_t { kEtatVide = 0, kEtatGeo = 1, kEtatPret = 2, kEtatBug = 3 };
  // Room of the mask inside the record: a header, a fixed member and a set of six planes.
  static constexpr uint32_t kTailleMasque = 1056;

  Viseur();
  Viseur(const Viseur& autre);
  Viseur& operator=(const Viseur& autre);
  ~Viseur();

  // Unset; the kind, points and width stay.
  void Init() { fEtat = kEtatVide; }
  // State, kind, points and width; the mask only from a ready sight.
  void Init(const Viseur& autre);

  // ---- set-up (the state is left as it was: CalculMasque must follow) ----
  // A width of zero or less becomes the coordinate tolerance.
  void SetAxoInfinie(const XPoint3& obs, const XPoint3& cible, double largeur);
  void SetAxoDemi(const XPoint3& obs, const XPoint3& cible, double largeur);
  void SetAxoFinie(const XPoint3& obs, const XPoint3& cible, double largeur);
  void SetConique(const XPoint3& obs, const XPoint3& cible, double largeur);
  void SetAxoInfinie(const XPoint3& obs, const XPoint3& cible) { SetAxoInfinie(obs, cible, 0.0); }
  void SetAxoDemi(const XPoint3& obs, const XPoint3& cible) { SetAxoDemi(obs, cible, 0.0); }
  void SetAxoFinie(const XPoint3& obs, const XPoint3& cible) { SetAxoFinie(obs, cible, 0.0); }
  void SetConique(const XPoint3& obs, const XPoint3& cible) { SetConique(obs, cible, 0.0); }
  // The observer at the origin.
  void SetPonctuel(const XPoint3& cible, double largeur);
  void SetPonctuel(const XPoint3& cible) { SetPonctuel(cible, 0.0); }
  void SetToujour(double largeur);
  void SetJamais(double largeur);
  void SetAxoInfinie() { fType = kAxoInfinie; }
  void SetAxoDemi() { fType = kAxoDemi; }
  void SetAxoFinie() { fType = kAxoFinie; }
  void SetConique() { fType = kConique; }
  void SetPonctuel() { fType = kPonctuel; }
  void SetToujour() { fType = kToujour; }
  void SetJamais() { fType = kJamais; }
  void SetType(int32_t type) { fType = type; }
  void SetObs(const XPoint3& p) { fObs = p; }
  void SetObs() { fObs = XPoint3(); }
  void SetCible(const XPoint3& p) { fCible = p; }
  void SetCible() { fCible = XPoint3(); }
  void SetLargeur(double w);
  void SetLargeur() { SetLargeur(0.0); }
  // Builds the mask of the kind (ready), or nothing for another kind (failed).
  void CalculMasque();

  // ---- state and kind ----
  int32_t GetEtat() const { return fEtat; }
  bool IsGeo() const { return fEtat == kEtatGeo; }
  bool IsReady() const { return fEtat == kEtatPret; }
  bool EstPret() const { return IsReady(); }
  bool IsBug() const { return fEtat == kEtatBug; }
  void SetGeo() { fEtat = kEtatGeo; }
  void SetReady() { fEtat = kEtatPret; }
  void SetBug() { fEtat = kEtatBug; }
  void UnSetState() { fEtat = kEtatVide; }
  int32_t GetType() const { return fType; }
  bool IsAxoInfinie() const { return fType == kAxoInfinie; }
  bool IsAxoDemi() const { return fType == kAxoDemi; }
  bool IsAxoFinie() const { return fType == kAxoFinie; }
  bool IsConique() const { return fType == kConique; }
  bool IsPonctuel() const { return fType == kPonctuel; }
  bool IsToujour() const { return fType == kToujour; }
  bool IsJamais() const { return fType == kJamais; }
  bool IsAxo() const { return fType >= kAxoInfinie && fType <= kAxoFinie; }
  bool IsDroiteVisee() const { return fType >= kAxoInfinie && fType <= kConique; }
  bool IsFixe() const { return fType == kToujour || fType == kJamais; }

  // ---- geometry ----
  XPoint3 GetObs() const { return fObs; }
  XPoint3 GetObservateur() const { return fObs; }
  XPoint3 GetCible() const { return fCible; }
  double GetLargeur() const { return fLargeur; }
  XVecteur3 GetDir() const { return fCible - fObs; }
  // The infinite line through observer and target, whatever the kind.
  void GetDroite(XDroite& d) const;
  // The line of the kind: infinite, ray, segment, ray; kinds 5 to 7 an empty line.
  void GetDroiteVisee(XDroite& d) const;
  // The mask of a ready sight; none otherwise (529).
  EqListe* GetMasque();
  // The square cross-section around the target.
  void GetContourCible(XPoint3* c) const;

  // ---- questions ----
  bool IsInSight(const XPoint3& p);
  bool IsInSight(const XPoint3& p1, const XPoint3& p2);
  bool IsInSight4(const XPoint3* quatre);
  bool IsInSight(const Envelope& e);
  bool IsInSightEnv(const XPoint3& min, const XPoint3& max);
  bool IsInSight(const XPlan& q);
  bool IsInSight(const PCercle& c);
  // A segment cut by the mask as a perspective segment: in sight when some part of it is inside.
  bool IsInSightSeg(const XPoint3& p1, const XPoint3& p2);

  XPoint3 GetPointProche(const XPoint3& p) { return p; }
  XPoint3 GetPointProche(const XPoint3& p1, const XPoint3& p2);
  XPoint3 GetPointProche4(const XPoint3* quatre);
  XPoint3 GetPointProche(const Envelope& e);
  XPoint3 GetPointProcheEnv(const XPoint3& min, const XPoint3& max);
  XPoint3 GetPointProche(const XPlan& q);
  XPoint3 GetPointProche(const PCercle& c);

  // The foot on the sighted line of a point, clamped to the line's finite ends; the point itself
  // for kinds 5 to 7.
  XPoint3 CalculPosViseur(const XPoint3& p) const;
  // From the observer (447 and 0 for kinds 6 and 7).
  double CalculeDistanceOeil(const XPoint3& p) const;
  // From the point to its foot.
  double CalculeDistanceLat(const XPoint3& p) const;
  // The foot on the sighted line, the eye and the lateral distances of the nearest point of a
  // geometry (any geometry GetPointProche takes).
  template <class... G>
  XPoint3 GetPosViseur(const G&... g) {
    return CalculPosViseur(GetPointProche(g...));
  }
  template <class... G>
  double DistanceOeil(const G&... g) {
    return CalculeDistanceOeil(GetPosViseur(g...));
  }
  template <class... G>
  double DistanceLat(const G&... g) {
    return CalculeDistanceLat(GetPointProche(g...));
  }
  XPoint3 GetPosViseur4(const XPoint3* quatre) { return CalculPosViseur(GetPointProche4(quatre)); }
  double DistanceOeil4(const XPoint3* quatre) { return CalculeDistanceOeil(GetPosViseur4(quatre)); }
  double DistanceLat4(const XPoint3* quatre) { return CalculeDistanceLat(GetPointProche4(quatre)); }
  // A box given by its two corners.
  XPoint3 GetPosViseurEnv(const XPoint3& min, const XPoint3& max) {
    return CalculPosViseur(GetPointProcheEnv(min, max));
  }
  double DistanceOeilEnv(const XPoint3& min, const XPoint3& max) {
    return CalculeDistanceOeil(GetPosViseurEnv(min, max));
  }
  double DistanceLatEnv(const XPoint3& min, const XPoint3& max) {
    return CalculeDistanceLat(GetPointProcheEnv(min, max));
  }

  // The crossing of the segment with the line observer-target, else its end nearer the observer.
  XPoint3 GetIntersectionSeg(const XPoint3& p1, const XPoint3& p2) const;

 private:
  void Set(int32_t type, const XPoint3& obs, const XPoint3& cible, double largeur);
  EqListe* Liste();
  EqListe* InitMasque();
  void MasquePlan(const XPlan* plans, int32_t n);
  void PlansCote(XPlan* plans) const;
  void PlanObs(XPlan& q) const;
  void PlanCible(XPlan& q) const;
  // The direction target - observer, straight down when the two coincide.
  XVecteur3 Axe() const;

  int32_t fEtat = kEtatVide;
  int32_t fType = kIndefini;
  XPoint3 fObs;
  XPoint3 fCible;
  double fLargeur = 0.0;
  alignas(16) unsigned char fMasque[kTailleMasque];
};
