// MultiFace: a mesh element — points, and over them edges, triangles and quads, all stored inline
// after the fixed part, the history last. A free mesh keeps its own geometry; a face of a block
// (history 1899) is rebuilt from its block's face, openings and joints at each replay. The mesh
// grows in place, within the room its record was given.
#pragma once

#include <cstdint>
#include <cstring>

#include "database/ElemTypes.h"
#include "database/Element3D.h"

class EqListe;
class PersSur;
class PrmPers;
class XPlan;

constexpr uint32_t kTailleOrigineMultiFace = kTailleOrigineElement3D + 24;
// History functions that rebuild a face of a block.
constexpr uint32_t kFnMultiFaceBloc = 1899;
constexpr uint32_t kFnMultiFaceBlocAncien = 331;

class MultiFace : public Element3D {
 public:
  // Bytes of history room kept after the arrays of a face of a block (its empty history).
  static constexpr uint32_t kTailleHistoVide = 12;

  MultiFace();
  ~MultiFace() override = default;

  MultiFace* IMultiFace(BaseDD* base, ElemParam* param, uint32_t p, uint32_t s, uint32_t t,
                        uint32_t q);
  // Bytes a mesh of these counts needs with an empty history.
  static uint32_t EvalueTaille(uint32_t p, uint32_t s, uint32_t t, uint32_t q);
  // The room a face of a block is given: the size of the replay's work zone.
  static uint32_t CalculTailleMax();
  int16_t SetNbPointSegFac3Fac4(uint32_t p, uint32_t s, uint32_t t, uint32_t q);
  // Every count back to 0; -1 when the room is smaller than an empty mesh.
  int16_t SetNbPSFMini() { return SetNbPointSegFac3Fac4(0, 0, 0, 0); }

  int16_t GetTexture() const override { return fTexture; }
  int16_t GetEpaisseur() const override { return fEpaisseur; }
  void SetTexture(uint32_t v) override;
  void SetEpaisseur(uint32_t v) override;
  int16_t GetTypeMF() const { return fTypeMF; }
  void SetTypeMF(int16_t k) { fTypeMF = k; }

  uint32_t GetNbPoint() const { return fNbPoint; }
  uint32_t GetNbSegment() const override { return fNbSegment; }
  uint32_t GetNbFacette3() const { return fNbFacette3; }
  uint32_t GetNbFacette4() const { return fNbFacette4; }
  void SetNbPoint(uint32_t n) { fNbPoint = n; }
  void SetNbSegment(uint32_t n) { fNbSegment = n; }
  void SetNbFacette3(uint32_t n) { fNbFacette3 = n; }
  void SetNbFacette4(uint32_t n) { fNbFacette4 = n; }

  // Point i through the placement; the origin past the count.
  XPoint3 GetPoint(uint32_t i) const;
  int16_t GetPt(XPoint3* out, uint32_t i) const override;
  void SetPoint(uint32_t i, const XPoint3& p);
  void GetSegment(uint32_t i, uint32_t& i1, uint32_t& i2) const;
  void GetSegment(uint32_t i, XPoint3& a, XPoint3& b) const override;
  void SetSegment(uint32_t i, uint32_t i1, uint32_t i2);
  void GetFacette3(uint32_t i, uint32_t& i1, uint32_t& i2, uint32_t& i3) const;
  void GetFacette4(uint32_t i, uint32_t& i1, uint32_t& i2, uint32_t& i3, uint32_t& i4) const;
  void GetFacette3(uint32_t i, XPoint3& a, XPoint3& b, XPoint3& c) const;
  void GetFacette4(uint32_t i, XPoint3& a, XPoint3& b, XPoint3& c, XPoint3& d) const;
  void SetFacette3(uint32_t i, uint32_t i1, uint32_t i2, uint32_t i3);
  void SetFacette4(uint32_t i, uint32_t i1, uint32_t i2, uint32_t i3, uint32_t i4);
  uint32_t GetFlag3(uint32_t i) const;
  uint32_t GetFlag4(uint32_t i) const;
  void SetFlag3(uint32_t i, uint32_t f);
  void SetFlag4(uint32_t i, uint32_t f);
  bool EstConcave() const { return true; }
  bool EstPlan() const { return false; }
  bool EstUnVolume() const { return false; }

  bool EstVide() const override;
  XPoint3 GetCentre() const;
  // Every index of every edge, triangle and quad below the point count.
  bool IsCoherent() const;

  // ---- Growing in place ----
  uint32_t AjouterPoint(const XPoint3& p);
  uint32_t AjouterSegment(const XPoint3& a, const XPoint3& b);
  uint32_t AjouterFacette3(const XPoint3& a, const XPoint3& b, const XPoint3& c);
  uint32_t AjouterFacette4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);
  // ---- A face of a block (MultiFaceBloc.cpp) ----
  // The visible pieces of a-b through the mask list, each an edge: their number; a missing or
  // empty list adds it whole (1).
  uint32_t AjoutSegmentFiltre(XPoint3 a, XPoint3 b, EqListe* masque);
  // a-b cut by l1, then by l2 unless it is already hidden or l2 is empty: each piece an edge.
  void AddSegFiltre(const XPoint3& a, const XPoint3& b, EqListe& l1, EqListe& l2);
  // The visible sub-facets of a facet as quads; their sides and the facet's horizontal outline
  // pieces as edges, filtered by the two lists.
  void AjouterPersSur(PersSur& facette, EqListe& l1, EqListe& l2);
  // The lines along which the block's L joints meet this face, as edges.
  void AjoutSegments(EqListe* masque, uint32_t idBloc);
  int16_t FaceDeBloc(Historique* h);
  // The mask lists of a face of the block idBloc. Each empties its list first (hiding by default
  // behind a fixed '__PA' entry).
  //  - Enfant: the block's displayable openings hide their hole, and the blocks joined on this
  //    face (joints 15, 16 and 18) hide their joined face; with flag 1 that face of theirs is
  //    also switched off.
  //  - Voisin1, Voisin2: the volumes (air bags; larger for 2) of the blocks joined by joints 16
  //    and 18 on other faces; a list left without members hides nothing ('__VI').
  //  - Ouv, OuvSansTab: every opening's hole narrowed by the tolerance (only those without
  //    reveals for the second), as anti-equations.
  void CalculFiltreEnfant(EqListe& liste, uint32_t idBloc, uint8_t flag);
  void CalculFiltreVoisin1(EqListe& liste, uint32_t idBloc);
  void CalculFiltreVoisin2(EqListe& liste, uint32_t idBloc);
  void CalculFiltreOuv(EqListe& liste, uint32_t idBloc);
  void CalculFiltreOuvSansTab(EqListe& liste, uint32_t idBloc);
  // The same in a new list filling the database's second work buffer; none without that buffer.
  EqListe* CalculFiltreOuvSansTableau(uint32_t idBloc);

  // ---- Perspective (MultiFacePers.cpp): a mesh always taken as concave; its facets occlude one
  // by one, its edges and facets are its objects ----
  // Every part of the mesh asked of the masks: '__PA' as soon as two answers differ.
  int32_t ExactVisibleGlobal(EqListe& masks) override;
  // A nested volume group of its triangles and quadrilaterals.
  void CreeVolume(PrmPers& prm) override;
  // A mask sub-list holding each facet's equation (or anti-equation) for the observer.
  void CreeMasque(PrmPers& prm) override;
  void CreeSeg(PrmPers& prm) override;
  void CreeFac(PrmPers& prm) override;
  // Its edges and facets, as the filter asks, in a sub-group of its own.
  void CreeObj(PrmPers& prm) override;
  int32_t GetTailleSeg(PrmPers& prm) override;
  int32_t GetTailleFac(PrmPers& prm) override;
  int32_t GetTailleVolume(PrmPers& prm) override;
  int32_t GetTailleMasque(PrmPers& prm) override;
  // Sections: masks only where the mesh's box meets opaque parts, one per opaque domain it
  // crosses; the cut of plane i is the edges and facets lying in it and the lines where it cuts
  // the other facets, in a nested group dressed with the plane's attribute.
  bool IsMasqueCoupe(PrmPers& prm) override;
  void CreeMasqueCoupe(PrmPers& prm) override;
  void CreeMasqueSansCoupe(PrmPers& prm) override;
  void CreeMasqueInterCoupe(PrmPers& prm, int32_t interval) override;
  void CreeObjCoupe(PrmPers& prm) override;
  void CreeObjSansCoupe(PrmPers& prm) override;
  void CreeFaceCoupeSeule(PrmPers& prm, int32_t plane) override;
  int32_t GetTailleMasqueCoupe(PrmPers& prm) override;
  // Where a segment or a line crosses the facets: distances from the segment's first point, or
  // positions along the line. Once max crossings are found they are sorted without repeats;
  // below that the segment forms answer them in the order found.
  int32_t InterBip(const XPoint3& a, const XPoint3& b, double* params, int32_t max) override;
  int32_t InterBipSO(const XPoint3& a, const XPoint3& b, double* params, int32_t max) override;
  int32_t InterDroite(const XPoint3& a, const XPoint3& b, double* params, int32_t max) override;
  int32_t InterDroiteCoupe(const XPoint3& a, const XPoint3& b, double* params, int32_t max,
                           PrmCoupe& section) override;
  int32_t InterBip2(XDroite& line, double* params, int32_t max) override;
  int32_t InterDroite2(XDroite& line, double* params, int32_t max) override;
  // Its edges (unless it replaces a block face and the sink wants faces only), triangles and
  // quadrilaterals, each facet after its normal: the block face's for a face of a block, else its
  // own; the last non-zero status of the sink, else 0.
  int16_t DoSegFac34(ProcAction& sink) const;
  bool HasFacettes() const { return GetNbFacette3() + GetNbFacette4() > 0; }

  // ---- Element interface ----
  uint32_t GetType() const override { return kTypeMultiFace; }
  void GetName(char* buffer) override;
  Historique* GetHistoriquePos() override;
  int16_t ChangeTaille() override;
  int16_t ExecuteHisto(Historique* h) override;

  // ---- Display, extents and picking (MultiFaceAffichage.cpp) ----
  // A face of a block (0x800) keeps its block's pen, draws no facets and is not exploded.
  void Trace(TDessin* device) override;
  // The section of the first quads by the device's working plane (at most 5 segments).
  void TraceGreen(TDessin* device);
  int16_t DoExplosion(ProcAction& sink) const override;
  int16_t DoExplosionGreen(ProcDessin& sink) const override;
  int16_t CoupeGreen(TDessin* device) override;
  // The box of the ends of the non-degenerate edges and the corners of the non-degenerate
  // facets; false, the box unchanged, when none contributes.
  bool CalculEncombrement() override;
  // The distance to the nearest edge or facet side (0 inside a facet); 2e20 for an empty mesh.
  double DistPtElem(XPoint3* p) override;
  // p becomes the nearest point of the mesh (the origin for a mesh without point).
  void PointProche(XPoint3* p) override;
  // The points (force 1, or no history) or the history's construction points.
  int16_t ModifierElem(TMatrice4* m, uint8_t mode) override;
  // p lies inside the polygon of n corners: the turning of the corners seen from p, against the
  // polygon's normal, makes an odd number of whole turns.
  static bool FaceContient(const XPoint3& p, const XPoint3* coins, uint16_t n);

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // The current record and the 1999 record (16-bit counts and indices), their variable parts
  // checked against the record's end and the room before anything is read into the room.
  int16_t LireBorne(TKivFile* file, const BornesLecture& bornes);
  int16_t Read151099(TKivFile* file, const BornesLecture& bornes);

 private:
  // Point i as stored, without the placement.
  XPoint3 PointStocke(uint32_t i) const {
    XPoint3 p;
    std::memcpy(&p, Donnees() + 24 * i, 24);
    return p;
  }
  char* Donnees() { return reinterpret_cast<char*>(this) + sizeof(MultiFace); }
  const char* Donnees() const { return reinterpret_cast<const char*>(this) + sizeof(MultiFace); }
  uint32_t* Seg(uint32_t i) { return reinterpret_cast<uint32_t*>(Donnees() + OffSeg()) + 2 * i; }
  const uint32_t* Seg(uint32_t i) const {
    return reinterpret_cast<const uint32_t*>(Donnees() + OffSeg()) + 2 * i;
  }
  uint32_t* Fac3(uint32_t i) { return reinterpret_cast<uint32_t*>(Donnees() + OffFac3()) + 4 * i; }
  const uint32_t* Fac3(uint32_t i) const {
    return reinterpret_cast<const uint32_t*>(Donnees() + OffFac3()) + 4 * i;
  }
  uint32_t* Fac4(uint32_t i) { return reinterpret_cast<uint32_t*>(Donnees() + OffFac4()) + 5 * i; }
  const uint32_t* Fac4(uint32_t i) const {
    return reinterpret_cast<const uint32_t*>(Donnees() + OffFac4()) + 5 * i;
  }
  uint32_t OffSeg() const { return 24 * fNbPoint; }
  uint32_t OffFac3() const { return OffSeg() + 8 * fNbSegment; }
  uint32_t OffFac4() const { return OffFac3() + 16 * fNbFacette3; }
  uint32_t OffFin() const { return OffFac4() + 20 * fNbFacette4; }
  // Opens `n` bytes at offset `at` of the arrays, moving what follows; false without room.
  bool Ouvrir(uint32_t at, uint32_t n);
  int16_t LireTableaux(TKivFile* file, bool court);
  bool CompteOk(uint64_t disque, int32_t mark, const BornesLecture& bornes) const;

  int16_t fTexture;
  int16_t fEpaisseur;
  int16_t fTypeMF;
  uint32_t fNbPoint;
  uint32_t fNbSegment;
  uint32_t fNbFacette3;
  uint32_t fNbFacette4;
  bool fPlaceManquee = false;  // an add was refused for room since the rebuilding began
};

// Registers the mesh under its current code and under the older one.
int16_t EnregistrerMultiFace();
// Puts the face-mesh drawer into the model device's drawer table.
void InstallerDessinMultiFace();
