// Three volumes built from the faces of VolPers.h: VolConvexe, a solid or a flat piece made of
// triangle and quadrilateral faces packed after it, whose equations gather the planes of its faces
// into one plane set; VolClip, a clip window of three or four corners, which keeps visible what is
// seen through it; VolCone, a light cone, finite (closed by its base) or infinite, with lateral
// planes through its apex.
#pragma once

#include <cstdint>

#include "hiddenline/VolPers.h"

class PCercle;

class VolConvexe final : public VolPers {
 public:
  VolConvexe() { Init(); }
  static uint32_t EvalueTaille() { return sizeof(VolConvexe); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(VolConvexe); }

  // No face, not flat; then the capacity.
  VolConvexe& Init();
  VolConvexe& Init(uint32_t capacite);
  void SetPlat(bool plat) { fPlat = plat ? 1 : 0; }
  bool EstPlat() const { return fPlat == 1; }
  VolPers* GetFirst() { return static_cast<VolPers*>(GetSuite(sizeof(VolConvexe))); }
  VolPers* GetNext(VolPers* f) { return static_cast<VolPers*>(f->GetSuivant()); }
  // A face of the first points, flags cleared (351/352, 353/354); commit of a face built at the
  // end (350).
  bool AjouteFac3(const XPoint3* t);
  bool AjouteFac4(const XPoint3* t);
  bool AjouteLeSuivant();

  void CalculTaille() override;
  uint32_t GetTailleMini() override { return sizeof(VolConvexe); }
  Envelope GetVolume() override;
  void MAJ(Envelope& e) override;
  bool EstVide() override { return fNbElem == 0; }
  uint32_t GetTailleMasque() override;
  // One plane set of the faces' planes: each face's silhouette flags against this volume, then
  // its equation (face form) or anti-equation (clip form).
  void CalculEqV(EqListe& liste, const PVec3& oeil) override;
  void CalculAntiEq(EqListe& liste, const PVec3& oeil) override;
  CodeVue Voir(const XPlan& q) override;

 private:
  void Equation(EqListe& liste, const PVec3& oeil, bool anti);

  int32_t fPlat = 0;
};

class VolClip final : public VolPers {
 public:
  enum : int16_t { kAucun = 0, kClip = 1, kAntiPapillon = 2, kCoupe = 3 };

  VolClip() { Init(); }
  static uint32_t EvalueTaille() { return sizeof(VolClip); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(VolClip); }

  // No corner, type none.
  VolClip& Init();
  // At most 4 corners, type clip, every corner's edge a border.
  VolClip& Init(const XPoint3* t, int32_t n);
  VolClip& Init(const VolClip& autre);
  void SetClip() { fType = kClip; }
  void SetAntiPapillon() { fType = kAntiPapillon; }
  void SetCoupe() { fType = kCoupe; }
  bool IsClip() const { return fType == kClip; }
  bool IsAntiPapillon() const { return fType == kAntiPapillon; }
  bool IsCoupe() const { return fType == kCoupe; }
  const XPoint3& GetPoint(int32_t i) const { return fPoint[i & 3]; }

  // Flag i; i < 0 every corner's (361, 362 above 3). IsBord reports 360 above 3.
  void SetBord(int32_t i);
  void UnSetBord(int32_t i);
  void SetBord(bool b0, bool b1, bool b2, bool b3);
  bool IsBord(int32_t i);
  // (P1 - P0) x (P2 - P1) at length 1000; the plane of the four corner slots.
  XVecteur3 GetNormal() const;
  void GetFaceSupport(XPlan& q) const;
  // The window shrunk on each border edge, as a clip form appended to the list.
  void CalculEqBord(EqListe& liste);

  void CalculTaille() override { fTaille = sizeof(VolClip); }
  uint32_t GetTailleMini() override { return sizeof(VolClip); }
  Envelope GetVolume() override;
  void MAJ(Envelope& e) override;
  // Type none or fewer than 3 corners (359); fewer than 3 distinct edges; for four corners, a
  // collapsed diagonal (535, 536) or one collapsed edge (537).
  bool EstVide() override;
  uint32_t GetTailleMasque() override;
  // The pencil of sight lines through the window, visible (clip form); the anti-equation hides it.
  void CalculEqV(EqListe& liste, const PVec3& oeil) override;
  void CalculAntiEq(EqListe& liste, const PVec3& oeil) override;
  void CalculMasque(PrmMasque& prm) override;
  void CalculMasqueInterCoupe(PrmMasque& prm, int32_t domaine) override;
  CodeVue Voir(const XPlan& q) override { return VoirPoints(q, fNbElem, fPoint); }

 private:
  int32_t Plans(XPlan* plans, const PVec3& oeil, bool anti);

  int16_t fType = kAucun;
  XPoint3 fPoint[4];
  uint8_t fBord[4] = {0, 0, 0, 0};
};

class VolCone final : public VolPers {
 public:
  enum : int16_t { kVide = 0, kFini = 1, kInfini = 2 };

  VolCone() { Init(); }
  static uint32_t EvalueTaille() { return sizeof(VolCone); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(VolCone); }

  VolCone& Init();
  // Apex, axis (from the apex to the centre of the base), half-angle in radians, lateral faces;
  // infinite.
  VolCone& Init(const XPoint3& sommet, const XVecteur3& axe, double angle, int32_t nbFace);
  VolCone& Init(const VolCone& autre);
  void SetCentre(const XPoint3& p) { fSommet = p; }
  void SetDirection(const XVecteur3& v) { SetDirection(v, v.Norme()); }
  void SetDirection(const XVecteur3& v, double longueur);
  void SetAngle(double a) { fAngle = a; }
  void SetNbFace(int32_t n) { fNbFace = n; }
  void SetFini() { fType = kFini; }
  void SetInfini() { fType = kInfini; }
  bool IsFini() const { return fType == kFini; }
  bool IsInfini() const { return fType == kInfini; }

  // The base circle: centre apex + axis, normal the axis, radius tan(angle) x length.
  void GetCercle(PCercle& c) const;
  // The base point at angle i x 2 pi / faces.
  XPoint3 GetPoint(int32_t i) const;
  // m = min(k, faces) base points evenly spaced from angle 0; m.
  int32_t GetContour(XPoint3* t, int32_t k) const;
  int32_t GetContour(XPoint3* t) const { return GetContour(t, fNbFace); }
  // The m lateral planes through the apex and two neighbouring base points, the cone's inside on
  // their hidden side; m.
  int32_t GetFace(XPlan* plans, int32_t k) const;
  int32_t GetFace(XPlan* plans) const { return GetFace(plans, fNbFace); }
  // The base plane, the apex on its hidden side; 1.
  int32_t GetFaceOuv(XPlan& q) const;

  void CalculTaille() override { fTaille = sizeof(VolCone); }
  uint32_t GetTailleMini() override { return sizeof(VolCone); }
  Envelope GetVolume() override;
  void MAJ(Envelope& e) override { e.Ajoute(GetVolume()); }
  // Type empty, fewer than 3 faces, no axis, or a half-angle outside ]0, pi/2[.
  bool EstVide() override;
  uint32_t GetTailleMasque() override;
  void CalculEqV(EqListe& liste, const PVec3& oeil) override;
  void CalculAntiEq(EqListe& liste, const PVec3& oeil) override;
  void CalculMasque(PrmMasque& prm) override;
  CodeVue Voir(const XPlan& q) override;

 private:
  int16_t fType = kVide;
  XPoint3 fSommet;
  XVecteur3 fDirection;
  double fLongueur = 0.0;
  double fAngle = 0.0;
  int32_t fNbFace = 0;
};
