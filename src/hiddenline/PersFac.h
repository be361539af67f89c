// Faces of the output: PersSur, the common base, and PersFac, the plain facet. A face is a
// parallelogram of four corners c0 (the grid origin), c1 (end of the u side), c2 (end of the v
// side) and c3 (the corner opposite c0), with a colour per corner and a face visibility record
// over its fixed-point grid: P(u, v) = c0 + (c1 - c0) u / F + (c2 - c0) v / F, 0 <= u, v <= F.
// The visible part is a set of sub-facets, trapezoids of the grid; every outline, fill, measure,
// sink feed and mask walks them directly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/PVec3.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/PTexte.h"
#include "hiddenline/PersObj.h"
#include "hiddenline/ServicesPers.h"

class BipO;
class ColorLight;
class EqListe;
class PFace4;
class ProcActionP;

// A sink of the quadrilaterals of a surface (the write-back of typed faces); false stops.
class ActionSF {
 public:
  virtual ~ActionSF();
  virtual bool ActionFace4(const XPoint3* quatre) = 0;
};

class PersSur : public PersObj {
 public:
  // The horizontal outline pieces taken per strip boundary.
  static constexpr int32_t kNbSegH = 16;

  // ---- set-up (each leaves the stored size stale) ----
  // Corners in order around a rectangle: c0, c1, c3, c2; wholly visible.
  void InitRectangle(const XPoint3* t);
  void InitRectangle(const PFace4& f);
  // The parallelogram of three points (c3 = c1 + c2 - c0), the record left as it is.
  void SetContour3(const XPoint3* t);
  // A quadrilateral: a corner inside the parallelogram of the three others cuts the parallelogram
  // spanned at the opposite corner down to the quadrilateral itself; without one, the
  // parallelogram of the first, second and fourth points (931, 932: the triangle of the last three
  // points instead).
  void InitContour(const XPoint3* t);
  // A polygon: its enclosing rectangle with everything outside it hidden; unchanged when the
  // rectangle cannot be built.
  void InitContour(const XPoint3* t, int32_t n);
  void SetCoupe(CodeVue code) { fCoupure->Init(code); }
  void Inverser() { fCoupure->Inverser(); }
  void CacherPetiteFacette() { fCoupure->CacherPetiteFacette(); }
  void Simplifier() { fCoupure->Simplifier(); }
  CoupFac& GetCoupure() { return *fCoupure; }
  // The face was moved as bytes, `ecart` bytes on: its record is its own field again.
  void Deplace(std::ptrdiff_t ecart) {
    fCoupure = reinterpret_cast<CoupFac*>(reinterpret_cast<char*>(fCoupure) + ecart);
  }
  const XPoint3& GetCoin(int32_t i) const { return fCoin[i & 3]; }

  // ---- grid ----
  XPoint3 GetPoint(int32_t u, int32_t v) const;
  // The grid position of a point of the face's plane.
  void GetCoord(const XPoint3& p, int32_t& u, int32_t& v) const;
  // The corners of the visible sub-facet at index between rows vb and vt; 4 less the number of
  // neighbouring corner pairs that are near each other. The enlarged form widens the limits by
  // 1000 so that neighbouring sub-facets overlap when filled.
  int32_t GetSousFacette(XPoint3* q, int32_t vb, int32_t vt, int32_t index);
  int32_t GetSousFacetteE(XPoint3* q, int32_t vb, int32_t vt, int32_t index);
  int32_t GetNbSousFacette() { return fCoupure->GetNbSousFacetteVI(); }
  // The part of the face between p and q as an edge record (wholly hidden for a horizontal edge).
  void GetCoupEltContour(CoupFac& out, const XPoint3& p, const XPoint3& q) const;
  void EnleveAutourDe(const XPoint3& p);
  // Moves one connected zone of the tag from this face's record into dest, which takes this
  // face's corners (anomaly 0 when dest gets nothing or the sub-facet counts do not add up).
  void ExtraireUneZone(PersSur& dest, CodeVue tag);
  // False (933, 934, 935) when c0 is near c1, near c2, or the sides are nearly parallel.
  bool EstCoherent() const;

  // ---- walks ----
  // The outline of the visible part: each sub-facet's left then right side, then the horizontal
  // pieces boundary by boundary from the bottom border to the top.
  void BalayageContour(ProcActionP& sink);
  // The visible sub-facets with more than 2 distinct corners, as they are or enlarged.
  void BalayageSousFac(ProcActionP& sink);
  void BalayageSousFacE(ProcActionP& sink);
  // The outline pieces cut by a mask list, their visible parts to the sink.
  void BalayageContour(ProcActionP& sink, EqPers& masques);
  // The outline pieces appended to a group as segments with this face's attribute, wholly visible
  // or cut by a mask list.
  void GetSegContour(PersGroupe& out);
  void GetSegContour(PersGroupe& out, EqPers& masques);
  void Balayage(ProcActionP& sink) {
    BalayageSousFac(sink);
    BalayageContour(sink);
  }
  // Every visible sub-facet with more than 2 distinct corners to the face action; false after the
  // first refusal (anomaly 778).
  bool DoExploseSousFacK(ActionSF& action);
  bool DoExploseSousFac(ActionSF& action) { return DoExploseSousFacK(action); }
  // Fills on a device with the enlarged sub-facets: plain, or lit with the first corner's colour
  // (anomaly 0 and nothing for an attribute with nothing to draw with).
  void TraceFaceSimple(DessinPers* d) { TraceFace(d, false); }
  void TraceFaceEclairee(DessinPers* d) { TraceFace(d, true); }
  double GetAire();
  double GetPerimetre();
  // One closed outline, or every outline in one path, of at most max points; the count written.
  int32_t GetContourVI(XPoint3* out, int32_t max);
  int32_t GetMultiContourVI(XPoint3* out, int32_t max);

  // ---- masks and planes ----
  // Each visible sub-facet's quadrilateral volume adds its equation for the observer.
  void CreeMasque(EqListe& masques, const PVec3& observateur);
  // In a nested group of the list escaping '__VI' (580 when there is none), the side planes of
  // each visible sub-facet swept along the face's normal.
  void CreeMasqueClip(EqListe& masques);
  // The outward normal of the block face the attribute names when it comes from a block (asked
  // of the installed services), otherwise the normal of the four corners.
  XVecteur3 GetNormal() const;
  // The crossing of a plane with the face, in grid positions; 0 when the plane does not cross.
  int32_t GetBipoint(int32_t out[2][2], const XPlan& q) const;
  int32_t IntersectionS(BipO& b, const XPlan& q) const;
  void Intersection(PersGroupe& out, const XPlan& q) override;

  // ---- lighting ----
  void InitLum(uint32_t k);
  void InitLum(const PersSur& autre);
  // Colour-table entry 0 at every corner.
  void InitLum();
  // Each corner's colour mixed half and half with colour entry k.
  void AjouteLum(uint32_t k);
  uint32_t GetLum(int32_t i) const { return fCouleur[i & 3]; }
  void LumiereSimple() override { InitLum(GetAttribut().GetCouleurFac()); }
  void Colorer(const ColorLight& l) override;

  // ---- the object slots ----
  Envelope GetVolume() override;
  void MAJVolume(Envelope& e) override;
  bool EstVide() override { return fCoupure->EstVide() || fCoupure->VisibleGlobal() == kCodeCA; }
  bool EstPlein() override { return fCoupure->VisibleGlobal() == kCodeVI; }
  void Vider() override { fCoupure->Vider(); }
  CodeVue VisibleGlobal() override { return EstVide() ? kCodeCA : fCoupure->VisibleGlobal(); }
  void CacherTout() override;
  void PartVisible(EqPers& masque) override;
  void PartieVisible(PersGroupe& out, EqPers& masque) override;
  void PartieCache(PersGroupe& out, EqPers& masque) override;
  void PartieVisibleCache(PersGroupe& vis, PersGroupe& cac, EqPers& masque) override;
  // Appends a copy of this face with the given record.
  virtual void SaveNewDecoupage(PersGroupe& out, CoupFac& coupe) = 0;

 protected:
  PersSur() = default;
  static void Bug(int32_t code, int32_t ligne);
  void CopieSur(const PersSur& autre);
  void TraceFace(DessinPers* d, bool eclaire);
  // The write-back through the installed services; lit with the first corner's colour.
  void Ecrit(BaseDD* b, Projection* p, EcritureFace quoi, bool eclaire = false);

  uint32_t fCouleur[4] = {0, 0, 0, 0};
  XPoint3 fCoin[4];
  CoupFac* fCoupure = nullptr;
};

// The plain facet: the faces of blocks, openings, free faces and filled contours, and every
// temporary face built to cut, fill or measure. Its record is the last field: a facet built with
// a larger capacity keeps more values in place.
class PersFac final : public PersSur {
 public:
  static uint32_t EvalueTaille() { return EvalueTaille(CoupFac::kRoomMin); }
  static uint32_t EvalueTaille(int32_t n) { return Arrondi(Fixe() + CoupFac::EvalueTaille(n)); }

  PersFac() {
    fCoupure = &fCoupe;
    Init();
  }
  // The face of four corners, as a new face after Init(quatre).
  explicit PersFac(const XPoint3* quatre) {
    fCoupure = &fCoupe;
    PersObj::Init();
    fCoupe.Init(kCodeCA);
    Init(quatre);
  }
  PersFac(const PersFac&) = delete;
  PersFac& operator=(const PersFac&) = delete;

  // Attribute cleared, corners at the origin, wholly hidden.
  PersFac& Init();
  PersFac& Init(const XPoint3* quatre);
  PersFac& Init(const XPoint3* quatre, const Attribut& a);
  PersFac& Init(const XPoint3* t, int32_t n);
  PersFac& Init(const XPoint3* t, int32_t n, const Attribut& a);
  // The triangle of three points: the half of the parallelogram on c0's side of the diagonal.
  PersFac& Init3(const XPoint3* trois);
  // The quadrilateral, then wholly hidden.
  PersFac& Init0(const XPoint3* quatre);
  PersFac& Init(PersFac& autre) { return Init(autre, autre.fCoupe); }
  PersFac& Init(const PersFac& autre, CoupFac& coupe);

  void CalculTaille() override { fTaille = Arrondi(Fixe() + fCoupe.GetTailleMax()); }
  uint32_t GetTailleMini() override { return EvalueTaille(); }
  uint32_t GetTailleCopie() override { return EvalueTaille(fCoupe.GetNbCoupure()); }
  uint32_t SetTaille(uint32_t n) override;
  void SetVraieTaille() override;

  PersObj* Copie(void* dest, uint32_t capacite) override;
  int32_t GetType() override { return kTypePersFac; }
  // Filled, lit with the first corner's colour or plain; no line work of its own.
  void Trace(DessinPers* d) override { TraceFace(d, false); }
  void TraceLin(DessinPers*) override {}
  void TraceSur(DessinPers* d, uint8_t eclaire) override { TraceFace(d, eclaire != 0); }
  void SaveNewDecoupage(PersGroupe& out, CoupFac& coupe) override;

  // Write-back: one multi-face of the visible sub-facets (lit: with the first corner's colour,
  // anomaly 770 or 771 for an attribute with nothing to draw with); nothing for line work.
  void GetBDD(BaseDD* b) override;
  void GetBDD(BaseDD* b, Projection* p) override;
  void GetBDDLum(BaseDD* b, uint8_t eclaire) override;
  void GetBDDLum(BaseDD* b, Projection* p, uint8_t eclaire) override;
  void GetBDDSur(BaseDD* b) override { GetBDD(b); }
  void GetBDDSur(BaseDD* b, Projection* p) override { GetBDD(b, p); }

 private:
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static uint32_t Fixe() { return static_cast<uint32_t>(offsetof(PersFac, fCoupe)); }
#pragma GCC diagnostic pop
  static uint32_t Arrondi(uint32_t n) { return (n + 7u) & ~7u; }

  CoupFac fCoupe;  // last: its further values follow in the record's room
};

// The typed face: a face that knows what it stands for, so that tracing and write-back treat it by
// kind: a simple face, a cut face filled with a hatch, a text or a dimension. Texts and dimensions
// are atomic: a text is drawn only when wholly visible, a dimension whenever anything of it is,
// and both are written back whole.
class PersFace final : public PersSur {
 public:
  enum TypePersFace : uint32_t {
    kFaceSimple = 0,
    kFaceCoupe = 1,
    kFaceContour = 4,
    kFaceTexte = 5,
    kFaceCotation = 6
  };

  static uint32_t EvalueTaille() { return EvalueTaille(CoupFac::kRoomMin); }
  static uint32_t EvalueTaille(int32_t n) { return Arrondi(Fixe() + CoupFac::EvalueTaille(n)); }

  PersFace() {
    fCoupure = &fCoupe;
    Init();
  }
  PersFace(const PersFace&) = delete;
  PersFace& operator=(const PersFace&) = delete;

  // Those that copy no other face give type 0 and clear the hatch and the text frame.
  PersFace& Init();
  PersFace& Init(const XPoint3* quatre);
  PersFace& Init(const XPoint3* quatre, const Attribut& a);
  PersFace& Init3(const XPoint3* trois);
  PersFace& Init0(const XPoint3* quatre);
  // The other's attribute, hatch, colours and corners, text frame cleared, wholly hidden.
  PersFace& Init0(const PersFace& autre);
  PersFace& Init(PersFace& autre) { return Init(autre, autre.fCoupe); }
  PersFace& Init(const PersFace& autre, CoupFac& coupe);

  uint32_t GetTypeFace() const { return fType; }
  void SetTypeFace(uint32_t t) { fType = t; }
  void SetFaceSimple() { fType = kFaceSimple; }
  void SetFaceCoupe(const PHachure& h) {
    fType = kFaceCoupe;
    fHachure = h;
  }
  void SetContour() { fType = kFaceContour; }
  void SetTexte() { fType = kFaceTexte; }
  void SetCotation() { fType = kFaceCotation; }
  bool IsFaceSimple() const { return fType == kFaceSimple; }
  bool IsFaceCoupe() const { return fType == kFaceCoupe; }
  bool IsContour() const { return fType == kFaceContour; }
  bool IsTexte() const { return fType == kFaceTexte; }
  bool IsCotation() const { return fType == kFaceCotation; }
  void MAJTexte(const PTexte& t) { fTexte = t; }
  void MAJCotation(const TMatrice4& m) { fCotation.SetMatrice(m); }
  const PHachure& GetHachure() const { return fHachure; }
  const PTexte& GetPTexte() const { return fTexte; }
  const PCotation& GetPCotation() const { return fCotation; }
  // A cut face whose hatch is a fill pattern (drawn and written with the surfaces); one with any
  // other hatch, a style its list does not name included (drawn and written with the lines).
  bool IsContourBitMap();
  bool IsVraieHachure();
  // The origin element of a contour, text or dimension face (its list left locked for the caller
  // to release); none, after 313, 314 or 315, for a face of another type.
  ElemBase* GetContour();
  ElemBase* GetTexte();
  ElemBase* GetCotation();

  void CalculTaille() override { fTaille = Arrondi(Fixe() + fCoupe.GetTailleMax()); }
  uint32_t GetTailleMini() override { return EvalueTaille(); }
  uint32_t GetTailleCopie() override { return EvalueTaille(fCoupe.GetNbCoupure()); }
  uint32_t SetTaille(uint32_t n) override;
  void SetVraieTaille() override;

  PersObj* Copie(void* dest, uint32_t capacite) override;
  int32_t GetType() override { return kTypePersFace; }
  void Trace(DessinPers* d) override;
  void TraceLin(DessinPers* d) override;
  void TraceSur(DessinPers* d, uint8_t eclaire) override;
  void SaveNewDecoupage(PersGroupe& out, CoupFac& coupe) override;
  // A light does not split a text or a dimension: the face goes whole, as the eye sees it, to
  // the lit group when any of it is lit, else to the shadowed one. Other faces split.
  void PartieVisibleCache(PersGroupe& vis, PersGroupe& cac, EqPers& masque) override;

  void GetBDD(BaseDD* b) override { GetBDD(b, nullptr); }
  void GetBDD(BaseDD* b, Projection* p) override;
  void GetBDDSur(BaseDD* b) override { GetBDDSur(b, nullptr); }
  void GetBDDSur(BaseDD* b, Projection* p) override;
  void GetBDDLin(BaseDD* b) override { GetBDDLin(b, nullptr); }
  void GetBDDLin(BaseDD* b, Projection* p) override;

 private:
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static uint32_t Fixe() { return static_cast<uint32_t>(offsetof(PersFace, fCoupe)); }
#pragma GCC diagnostic pop
  static uint32_t Arrondi(uint32_t n) { return (n + 7u) & ~7u; }
  void Efface();
  // Texts only when wholly visible; dimensions whenever the face is not empty.
  void TraceSupport(DessinPers* d);
  ElemBase* Origine(uint32_t type, int32_t code, int32_t ligne);

  uint32_t fType = kFaceSimple;
  PHachure fHachure;
  PTexte fTexte;
  PCotation fCotation;
  CoupFac fCoupe;  // last: its further values follow in the record's room
};
