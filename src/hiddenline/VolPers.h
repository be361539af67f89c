// Volumes: records of the volume area that stand for something able to hide other things from a
// point of view. A volume answers no visibility question itself: for an eye it appends masks to a
// mask list, its equation (CalculEqV: the region it acts on, in its own sense) or its anti-equation
// (CalculAntiEq: the same region, answers exchanged), or for the run's observer the masks the run's
// masking mode asks for (CalculMasque). VolGroupe holds volumes one after another, possibly nested
// groups; VolFac3 and VolFac4 are the volumes of one planar face, the building blocks of the
// others.
//
// The eye is a PVec3: a point, a direction, or empty. Sides are those of XPlan::Voir: '__VI' the
// visible side, '__CA' the hidden side, '__PA' on the plane.
#pragma once

#include <cstdint>

#include "geometry/PVec3.h"
#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/PersElem.h"

class EqListe;
class Faclip;
class PFace4;
class PrmMasque;
class VolGroupe;

class VolPers : public PersElem {
 public:
  // The scratch group of the work buffer, empty between two uses; each thread has its own (none
  // on a thread that was given none).
  static thread_local VolGroupe* fAuxil;
  static void InitAuxil(void* buffer, uint32_t octets);

  // The volume the walk's element has just committed in its volumes pass, whole (every part
  // built, no anomaly), for its masks to be computed from it rather than from a copy built again
  // in the scratch group. A Retenue lives around one element of the walk and keeps the element's
  // own volume only, built once: the record lies in the run's volume area, which the next run lays
  // out afresh, and an element built more than once (or within another's placements) may stand
  // elsewhere each time.
  class Retenue {
   public:
    explicit Retenue(const void* element);
    ~Retenue();
    Retenue(const Retenue&) = delete;
    Retenue& operator=(const Retenue&) = delete;

   private:
    const void* fAvant;
  };
  // Keeps v as the volume of the element for the clip; the kept volume of that element and clip,
  // or none.
  static void Retiens(const void* element, const void* clip, VolPers& v);
  static VolPers* Retenu(const void* element, const void* clip);
  // The same whatever the clip, for what does not depend on it.
  static VolPers* Retenu(const void* element);

  static uint32_t EvalueTaille() { return sizeof(VolPers); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(VolPers); }

  // A bounding box of the volume; widens a box by the volume.
  virtual Envelope GetVolume() = 0;
  virtual void MAJ(Envelope& e) = 0;
  // The volume is degenerate: it then appends no plane.
  virtual bool EstVide() = 0;
  // The room the masks of the volume may take in a list.
  virtual uint32_t GetTailleMasque() = 0;
  virtual void CalculEqV(EqListe& liste, const PVec3& oeil) = 0;
  virtual void CalculAntiEq(EqListe& liste, const PVec3& oeil) = 0;
  virtual void CalculMasque(PrmMasque&) {}
  virtual void CalculMasqueInterCoupe(PrmMasque&, int32_t) {}
  // '__VI' when no defining point is on the plane's hidden side, '__CA' when some is and none on
  // the visible side, '__PA' when points lie on both sides; points on the plane count for neither.
  virtual CodeVue Voir(const XPlan& q) = 0;

 protected:
  VolPers() = default;
  static void Signale(int32_t code, int32_t ligne, const char* classe);
  // The rule of Voir over n points.
  static CodeVue VoirPoints(const XPlan& q, int32_t n, const XPoint3* t);
};

// A triangle: three corners and a border flag per edge (edge i from corner i to corner i+1). An
// edge with its flag set gets a plane through it and the eye in the plane sets; a cleared flag is
// an inner edge shared with a neighbouring face of the same solid.
class VolFac3 final : public VolPers {
 public:
  VolFac3() { fTaille = fTailleMax = sizeof(VolFac3); }
  static uint32_t EvalueTaille() { return sizeof(VolFac3); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(VolFac3); }

  // Copy the corners and clear every flag.
  VolFac3& Init(const XPoint3& p0, const XPoint3& p1, const XPoint3& p2);
  VolFac3& Init(const XPoint3* t) { return Init(t[0], t[1], t[2]); }
  const XPoint3& GetPoint(int32_t i) const { return fPoint[i % 3]; }
  bool IsBord(int32_t i) const { return fBord[i % 3] != 0; }

  void SetBordExt() { fBord[0] = fBord[1] = fBord[2] = 1; }
  void SetBordInt() { fBord[0] = fBord[1] = fBord[2] = 0; }
  void SetBordExt(int32_t i) { fBord[i % 3] = 1; }
  void SetBordInt(int32_t i) { fBord[i % 3] = 0; }
  // The silhouette flags: edge i is a border when the whole volume lies on one side of the plane
  // through the edge and the eye; all cleared for an empty eye.
  void SetBord(VolPers& volume, const PVec3& oeil);

  void CalculTaille() override { fTaille = sizeof(VolFac3); }
  uint32_t GetTailleMini() override { return sizeof(VolFac3); }
  Envelope GetVolume() override;
  void MAJ(Envelope& e) override;
  // Two consecutive corners exactly equal (anomaly 337).
  bool EstVide() override;
  uint32_t GetTailleMasque() override;
  void CalculEqV(EqListe& liste, const PVec3& oeil) override;
  void CalculAntiEq(EqListe& liste, const PVec3& oeil) override;
  void CalculMasque(PrmMasque& prm) override;
  void CalculMasqueInterCoupe(PrmMasque& prm, int32_t domaine) override;
  CodeVue Voir(const XPlan& q) override { return VoirPoints(q, 3, fPoint); }

  // The equation for the eye as planes (room for 4), with the flags as they are: the support plane
  // with the eye visible, then a plane per border edge with the opposite corner hidden. Returns
  // the count; 0 for collinear corners (anomaly 338).
  int32_t CalculVEq(XPlan* plans, const PVec3& oeil);
  // The anti-equation: support plane with the eye hidden, edge planes with the opposite corner
  // visible, no gap (anomaly 339).
  int32_t CalculAntiEqS(XPlan* plans, const PVec3& oeil);
  // The same into a given record, every flag first set by the eye: face form, clip form.
  void CalculVEq(Faclip& f, const PVec3& oeil);
  void CalculAntiEqS(Faclip& f, const PVec3& oeil);
  // The infinite prism standing on the triangle, as a clip form.
  void CalculEqC(Faclip& f);
  // The planes of the run's mask (room for 4; the flags are not used).
  int32_t GetPlanMasque(XPlan* plans, PrmMasque& prm, const PVec3& oeil);
  // Where the outline meets a plane: 0, 1 or 2 points.
  int32_t GetBip(XPoint3* deux, const XPlan& q);

 private:
  void SetBordOeil(const PVec3& oeil) { fBord[0] = fBord[1] = fBord[2] = oeil.IsNul() ? 0 : 1; }

  XPoint3 fPoint[3];
  uint8_t fBord[3] = {0, 0, 0};
};

// A quadrilateral, the same over four corners. A quadrilateral with a collapsed edge works as its
// triangle, one that is not flat as its two triangles (P0, P1, P2) and (P2, P3, P0).
class VolFac4 final : public VolPers {
 public:
  VolFac4() { fTaille = fTailleMax = sizeof(VolFac4); }
  static uint32_t EvalueTaille() { return sizeof(VolFac4); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(VolFac4); }

  VolFac4& Init(const XPoint3* t);
  VolFac4& Init(const PFace4& f);
  const XPoint3& GetPoint(int32_t i) const { return fPoint[i & 3]; }
  bool IsBord(int32_t i) const { return fBord[i & 3] != 0; }

  void SetBordExt() { fBord[0] = fBord[1] = fBord[2] = fBord[3] = 1; }
  void SetBordInt() { fBord[0] = fBord[1] = fBord[2] = fBord[3] = 0; }
  void SetBordExt(int32_t i) { fBord[i & 3] = 1; }
  void SetBordInt(int32_t i) { fBord[i & 3] = 0; }
  void SetBord(VolPers& volume, const PVec3& oeil);

  // The first corner close to the next one makes the triangle (Pi, Pi+2, Pi+3).
  bool IsFac3(VolFac3& t);
  // Corners not coplanar: the triangles (P0, P1, P2) and (P2, P3, P0).
  bool IsGauche(VolFac3& t1, VolFac3& t2);

  void CalculTaille() override { fTaille = sizeof(VolFac4); }
  uint32_t GetTailleMini() override { return sizeof(VolFac4); }
  Envelope GetVolume() override;
  void MAJ(Envelope& e) override;
  // The corners make no coherent face (anomaly 344).
  bool EstVide() override;
  uint32_t GetTailleMasque() override;
  void CalculEqV(EqListe& liste, const PVec3& oeil) override;
  void CalculAntiEq(EqListe& liste, const PVec3& oeil) override;
  void CalculMasque(PrmMasque& prm) override;
  void CalculMasqueInterCoupe(PrmMasque& prm, int32_t domaine) override;
  CodeVue Voir(const XPlan& q) override { return VoirPoints(q, 4, fPoint); }

  // Plane arrays (room for 5): support plane through P0, P1, P2 moved to the corner farthest
  // behind it, edge planes turned with both off-edge corners (anomaly 347 for the anti-equation).
  int32_t CalculVEq(XPlan* plans, const PVec3& oeil);
  int32_t CalculAntiEqS(XPlan* plans, const PVec3& oeil);
  // Into a given record (a face that is not flat leaves its second triangle there).
  void CalculVEq(Faclip& f, const PVec3& oeil);
  void CalculAntiEqS(Faclip& f, const PVec3& oeil);
  // The prism clip of the face; returns how many records were filled. A face that is not flat
  // gives one clip per triangle, (P0, P1, P2) into f and (P2, P3, P0) into g, so that a line
  // meeting either half is caught; without g only the first triangle is given.
  int32_t CalculEqC(Faclip& f, Faclip* g = nullptr);
  int32_t GetPlanMasque(XPlan* plans, PrmMasque& prm, const PVec3& oeil);
  int32_t GetBip(XPoint3* deux, const XPlan& q);
  // Clips of the edges swept along v: all four, 0 and 2, 1 and 3.
  void CalculEqContour(EqListe& liste, const XVecteur3& v);
  void CalculEqContour02(EqListe& liste, const XVecteur3& v);
  void CalculEqContour13(EqListe& liste, const XVecteur3& v);

 private:
  void SetBordOeil(const PVec3& oeil) {
    fBord[0] = fBord[1] = fBord[2] = fBord[3] = oeil.IsNul() ? 0 : 1;
  }
  void EqContour(EqListe& liste, const XVecteur3& v, int32_t debut, int32_t pas);

  XPoint3 fPoint[4];
  uint8_t fBord[4] = {0, 0, 0, 0};
};

// A group of volumes packed one after another, with the box of all of them.
class VolGroupe final : public VolPers {
 public:
  VolGroupe() { Init(); }
  static uint32_t EvalueTaille() { return sizeof(VolGroupe); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(VolGroupe); }

  // No member, a new box; then the capacity.
  VolGroupe& Init();
  VolGroupe& Init(uint32_t capacite);
  VolPers* GetFirst() { return static_cast<VolPers*>(GetSuite(sizeof(VolGroupe))); }
  VolPers* GetNext(VolPers* m) { return static_cast<VolPers*>(m->GetSuivant()); }
  // A nested group opened at the end with all the free room; none when fewer than its own bytes
  // are free (anomaly 328). The parent's AjouteLeSuivant commits it.
  VolGroupe* GetSGroupe();
  // A triangle or quadrilateral of the first points, flags cleared (330/331, 332/333).
  bool AjouteFac3(const XPoint3* t);
  bool AjouteFac4(const XPoint3* t);
  // Commits the volume built at the end (329 when it does not fit); the box grows by it.
  bool AjouteLeSuivant();

  void CalculTaille() override;
  uint32_t GetTailleMini() override { return sizeof(VolGroupe); }
  Envelope GetVolume() override { return fEnvelope; }
  void MAJ(Envelope& e) override { e.Ajoute(fEnvelope); }
  bool EstVide() override { return fNbElem == 0; }
  uint32_t GetTailleMasque() override;
  // One member: its own masks. More: a nested list whose global entry answers for the box.
  void CalculEqV(EqListe& liste, const PVec3& oeil) override;
  void CalculAntiEq(EqListe& liste, const PVec3& oeil) override;
  void CalculMasque(PrmMasque& prm) override;
  void CalculMasqueInterCoupe(PrmMasque& prm, int32_t domaine) override;
  CodeVue Voir(const XPlan& q) override;

 private:
  template <class B, class F>
  void Liste(EqListe& liste, CodeVue v, int32_t code, B boite, F membre);

  Envelope fEnvelope;
};
