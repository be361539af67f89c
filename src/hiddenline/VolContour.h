// Contour volumes: the volume of a planar polygon of any number of corners, the counterpart of the
// triangle and quadrilateral volumes for longer outlines. VolContour holds the outline and its
// plane; VolContourCV gives the masks of a convex outline as one plane set, VolContourCC those of
// any outline through a concave mask counted along the outline's counting direction.
#pragma once

#include <cstdint>

#include "hiddenline/VolPers.h"

class PersFac;

class VolContour : public VolPers {
 public:
  // Room for three corners in the record itself; each further corner takes one point more.
  static uint32_t EvalueTaille();
  static uint32_t EvalueTaille(int32_t n);

  // No corner.
  VolContour& Init();
  // The outline of n corners, its plane through their centroid and the counting direction
  // P0 - P1; with too little room for them, no corner (anomaly 0).
  VolContour& Init(const XPoint3* t, int32_t n);
  VolContour& Init(const XPoint3& p0, const XPoint3& p1, const XPoint3& p2);
  VolContour& Init(const XPoint3& p0, const XPoint3& p1, const XPoint3& p2, const XPoint3& p3);

  const XPoint3& GetPoint(int32_t i) const { return Points()[Indice(i)]; }
  const XPlan& GetPlan() const { return fPlan; }
  const XVecteur3& GetVecteur() const { return fVecteur; }

  void CalculTaille() override { fTaille = EvalueTaille(fNbElem); }
  uint32_t GetTailleMini() override { return EvalueTaille(); }
  Envelope GetVolume() override;
  void MAJ(Envelope& e) override;
  // Fewer than three corners.
  bool EstVide() override { return fNbElem < 3; }
  CodeVue Voir(const XPlan& q) override { return VoirPoints(q, fNbElem, Points()); }
  // The volume's equation for the run's observer in the run's list.
  void CalculMasque(PrmMasque& prm) override;
  // Where the outline meets the plane: 0, 1 or 2 points, the two farthest apart when it meets
  // the plane more often.
  int32_t GetBip(XPoint3* deux, const XPlan& q) const;
  // The face enclosing the outline in its plane; for an opaque section domain, with what lies
  // outside the domain hidden, and true; false otherwise.
  bool GetFaceInterCoupe(PersFac& face, PrmMasque& prm, int32_t domaine);
  // For an opaque domain: hides a point only where both the outline's equation and the masks of
  // the outline's part inside the domain hide it.
  void CalculMasqueInterCoupe(PrmMasque& prm, int32_t domaine) override;

 protected:
  VolContour();
  const XPoint3* Points() const { return fPoint; }
  XPoint3* Points() { return fPoint; }
  int32_t Indice(int32_t i) const {
    const int32_t n = fNbElem > 0 ? fNbElem : 1;
    return ((i % n) + n) % n;
  }
  static void Bug(int32_t ligne, const char* classe);

  XPlan fPlan;
  XVecteur3 fVecteur;
  XPoint3 fPoint[3];  // last: further corners follow in the record's room
};

class VolContourCV final : public VolContour {
 public:
  VolContourCV() = default;
  // One plane set of n + 1 planes.
  uint32_t GetTailleMasque() override;
  // Face form: with an eye, the support plane with the eye visible and one plane per edge
  // through the eye, the centroid hidden; without, the edge planes along the plane's normal.
  void CalculEqV(EqListe& liste, const PVec3& oeil) override;
  // Clip form of the same region.
  void CalculAntiEq(EqListe& liste, const PVec3& oeil) override;

 private:
  void Equation(EqListe& liste, const PVec3& oeil, bool anti);
};

class VolContourCC final : public VolContour {
 public:
  VolContourCC() = default;
  // A nested list, a concave mask of one face per edge and a one-plane set.
  uint32_t GetTailleMasque() override;
  // A nested list escaping '__VI': the outline's pencil from the eye (a concave mask, '__VI'
  // outside) and, with an eye, the region beyond the support plane; hidden where both hide.
  void CalculEqV(EqListe& liste, const PVec3& oeil) override;
  // The same region as a clip: seen only inside the pencil and beyond the plane.
  void CalculAntiEq(EqListe& liste, const PVec3& oeil) override;

 private:
  void Equation(EqListe& liste, const PVec3& oeil, bool anti);
};

static_assert(sizeof(VolContourCV) == sizeof(VolContour));
static_assert(sizeof(VolContourCC) == sizeof(VolContour));
