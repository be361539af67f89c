// Bloc: the wall, slab or prism element — a BlocGeo hexahedron with a composition code and an
// edge-visibility word, rebuilt from its construction history, edited face by face, and the parent
// of its openings, joints, face meshes and edit actions.
#pragma once

#include <cstdint>

#include "database/ElemTypes.h"
#include "elements/building/BlocGeo.h"

class Attribut;
class EqListe;
class EqPers;
class Historique;
class ModifAttribut;
class Ouv;
class PersFace;
class PersSeg;
class PersSur;
class PFace4;
class PHachure;
class PrmPers;
class VolBloc;
struct TrousBloc;
class XDroiteInfinie;

constexpr uint32_t kTailleOrigineBloc = kTailleOrigineBlocGeo + 8;

// Edge-visibility words: the constructors and histories, and the corner initialisers and copies.
constexpr uint32_t kVisibiliteBloc = 0x3FFFF;
constexpr uint32_t kVisibiliteBlocCopie = 0xFFFFF;

// Function numbers of the block constructions.
enum : uint32_t {
  kFnBlocMur = 1000,
  kFnBlocMur2 = 1001,
  kFnBloc4Pt = 1003,
  kFnBloc2PtCentre = 1004,
  kFnBlocCentre = 1005,
  kFnBloc2PtDebut = 1012,
  kFnBloc3Pt = 1020,
  kFnBloc3PtBF = 1021,
  kFnBloc3Pt2 = 1022,
  kFnBloc3PtBF2 = 1023,
  kFnBloc4PtBF = 1024,
  kFnBlocRotVal = 11014,
};

class Bloc : public BlocGeo {
 public:
  Bloc();
  // The box with opposite corners a and b.
  Bloc(const XPoint3& a, const XPoint3& b);
  ~Bloc() override = default;

  // The common part from creation parameters; transparent (0x800000) when asked.
  int16_t IBloc(BaseDD* base, ElemParam* param, uint8_t transparent = 0);
  int16_t IBloc(const XPoint3* bas, const XPoint3* haut, BaseDD* base, ElemParam* param,
                uint32_t composition);
  // A copy of the source's geometry and composition, every edge shown.
  int16_t IBloc(const Bloc& source);

  uint32_t GetComposition() const { return fComposition; }
  void SetComposition(uint32_t c) { fComposition = c; }
  uint32_t GetVisibilite() const { return fVisibilite; }
  void VisibiliteON(uint32_t mask) { fVisibilite |= mask; }
  void VisibiliteOFF(uint32_t mask) { fVisibilite &= ~mask; }
  bool VisibiliteIs(uint32_t mask) const { return (fVisibilite & mask) == mask; }
  void VisibiliteFaceON(int16_t f);
  void VisibiliteFaceOFF(int16_t f);
  uint32_t GetSegIndice(uint32_t* premier, uint32_t* second) const override;
  // The hatch style (its identifier in the base's hatch list, 0 for none) that shows on the
  // block's cut faces in a section, in place of the section's own hatch. It lives in the
  // record's reserved short, so the record keeps its layout on disk; identifiers beyond that
  // short's range are not kept (0).
  uint32_t GetHachure() const { return static_cast<uint16_t>(GetReserve3D()); }
  void SetHachure(uint32_t index) {
    SetReserve3D(static_cast<int16_t>(index <= 0x7FFF ? index : 0));
  }

  // ---- Family ----
  ElemBase* GetFirstOuverture();
  ElemBase* GetNextOuverture(ElemBase* o);
  uint32_t GetNbOuverture();
  ElemBase* GetEnfantMultiFace(int16_t f);
  uint32_t GetEnfantRaccord(int16_t f, ElemBase** joint, uint8_t avecMere);
  bool ExisteEnfantRaccord0(int16_t f, const Bloc* autre, int16_t g);

  // ---- Face edits: 0 when changed, -1 when left as it was ----
  int16_t RotFace(double* angle, int16_t n, int16_t f);
  int16_t RotFace(XPoint3* p, int16_t n, int16_t f);
  int16_t ForceFaceAng(double* angle, int16_t n, int16_t f, uint8_t avecOppose);
  int16_t ChangeCoin(XPoint3* p, int16_t n);

  // ---- Display and picking (BlocAffichage.cpp) ----
  // Index 0 to 7 of the corner nearest p (the lower index on a tie).
  int32_t CoinProche8(XPoint3* p);
  void Trace(TDessin* device) override;
  void TraceFamille(TDessin* device) override;
  int16_t DoExplosion(ProcAction& sink) const override;
  int16_t DoTrace(ProcDessin& sink) const override;
  int16_t DoExplosionGreen(ProcDessin& sink) const override;
  int16_t CoupeGreen(TDessin* device) override;
  // Index 0 to 26 of the reference point nearest p (the lower index on a tie).
  int32_t CoinProche(XPoint3* p) override;
  // 0 when p is on the block (a cube of half side 1 around it reaches into it), else 2e20.
  double DistPtElem(XPoint3* p) override;
  // In a region when at most four of the eight corners lie outside its first mask.
  bool IsIn(EqListe* masks) override;

  // ---- Element interface ----
  uint32_t GetType() const override { return kTypeBloc; }
  void GetName(char* buffer) override;
  void SetCouleur(uint32_t colour) override;
  // Writes composition, height, length, width and own colour back into the document's block
  // parameters (a BlocParam), then the common part.
  void GetVElemParam(ElemParam* param) override;
  void Ressuciter() override;
  void PointProche(XPoint3*) override {}
  Historique* GetHistoriquePos() override;
  int16_t ExecuteHisto(Historique* h) override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;

  // ---- Perspective (BlocPers.cpp): the block's occluding volume with the holes of its openings,
  // its masks, and its edges, faces and reveals, each cut by the block's own material ----
  void CreeVolume(PrmPers& prm) override;
  // The same with the openings admitted by the clip mask and the selection flag.
  void CreeVolumeBis(PrmPers& prm, EqPers* clip, uint8_t flag);
  // The volume built in the scratch volume group, its masks into the context's list.
  void CreeMasque(PrmPers& prm) override;
  void CreeMasqueBis(PrmPers& prm, EqPers* clip, uint8_t flag);
  // Section masks: none for a block wholly in the removed part, its masks without the section for
  // one wholly in the opaque part, its masks for each opaque domain for one across a plane.
  void CreeMasqueCoupe(PrmPers& prm) override;
  void CreeObj(PrmPers& prm) override;
  void CreeObjBis(PrmPers& prm, EqPers* clip, uint8_t flag);
  // The edges alone with the outlines of every opening's reveals, or the faces alone with the
  // reveal faces, in a sub-group; every opening is taken, whatever its flags.
  void CreeSeg(PrmPers& prm) override;
  void CreeFac(PrmPers& prm) override;
  // Masks by the block volume's second rule: each face turned to the eye less its holes, then
  // the holes' reveals.
  void CreeMasque2(PrmPers& prm);
  // Masks, then the objects cut by those masks only (the section's forms with section masks and
  // objects); a transparent block makes no mask.
  void CreeObjMasque(PrmPers& prm) override;
  void CreeObjMasqueBis(PrmPers& prm, EqPers* clip, uint8_t flag);
  void CreeObjMasqueCoupe(PrmPers& prm) override;
  void CreeObjMasqueCoupeBis(PrmPers& prm, EqPers* clip, uint8_t flag);
  void FCreeObjMasque(PrmPers& prm, EqPers* clip, uint8_t flag) override;
  void FCreeObjMasqueCoupe(PrmPers& prm, EqPers* clip, uint8_t flag) override;
  void FCreeObj(PrmPers& prm, uint8_t flag) override;
  // Section objects: for each useful plane the cut face with its outline, then the block's
  // objects domain by domain, each in a sub-group (BlocCoupePers.cpp).
  void FCreeObjCoupe(PrmPers& prm) override;
  void CreeObjCoupeBis(PrmPers& prm, EqPers* clip, uint8_t flag);
  // The hatch of the block's faces cut on a plane with that override (see BlocCoupePers.cpp);
  // index 0 for none.
  void HachureCoupe(const ModifAttribut* attrPlan, PHachure& h) const;
  // The cut face in plane i (hatched as HachureCoupe says), its outline
  // kept off the faces given to face meshes and off openings without reveals; for a plane that
  // only touches the block, the edge lying in it and the line along which it touches.
  void CreeFaceCoupeSeuleBis(PrmPers& prm, int32_t i, EqPers* clip, uint8_t flag);
  // The cut face in plane i when the block is reached through the generic section operations
  // (inside a library object): the rectangle enclosing the block's section trimmed to its
  // material, with its outline kept off the faces given to face meshes; no hatch, and nothing for
  // a plane that only touches the block.
  void CreeFaceCoupeSeule(PrmPers& prm, int32_t plane) override;
  // The same for a useful plane only (anomaly 575).
  void CreeFaceCoupeBis(PrmPers& prm, int32_t i, EqPers* clip, uint8_t flag);
  // The block's objects inside domain d, faces left out when the domain is not opaque.
  void CreeObjInterCoupeBis(PrmPers& prm, int32_t d, EqPers* clip, uint8_t flag);
  // The block's objects as if there were no section.
  void CreeObjSansCoupeBis(PrmPers& prm, EqPers* clip, uint8_t flag);
  // Keeps the part of a face in the plane that lies in the block's material.
  void CoupeFaceBis(PersSur& face, EqPers* clip, uint8_t flag);
  // The filter that cut outlines are cut by, in a sub-list of the list (anomaly 878).
  void CalculFiltreContour(EqListe& liste);
  // Section multipliers of the size estimates.
  int32_t GetMultiCoupeMasque(PrmPers& prm);
  int32_t GetMultiCoupeObj(PrmPers& prm);
  int32_t GetTailleVolume(PrmPers& prm) override;
  int32_t GetTailleMasque(PrmPers& prm) override;
  int32_t GetTailleMasqueCoupe(PrmPers& prm) override;
  int32_t GetTailleSeg(PrmPers& prm) override;
  int32_t GetTailleFac(PrmPers& prm) override;
  int32_t GetTailleObj(PrmPers& prm) override;
  void MAJTailles(PrmPers& prm) override;
  void MAJTaillesC(PrmPers& prm) override;
  // Face records the block emits: 4 per opening and the pieces of its own faces.
  int32_t GetNbFacPers();
  // The block's volume without holes: its corners, widened over the faces that face meshes
  // replace (those faces switched off), owned by the block.
  void CreeVol(VolBloc& v);
  // Where p stands against the block's material, its openings cut out: '__CA' inside the
  // material, '__PA' on its surface, '__VI' outside it or in an opening.
  CodeVue IsInStone(const XPoint3& p);
  // The block's volume with the holes of its displayable openings, judged against its reveal-test
  // planes; v must have room for them.
  void CreeVolOuv(VolBloc& v);

  // ---- A plane against the block (BlocCoupePers.cpp) ----
  // The first face (bottom, sides 0 to 3, top) whose corners lie on the plane.
  bool FacePose(PFace4& face, const XPlan& plan) const;
  // The rectangle of the plane enclosing the points where it meets the block's edges, when the
  // plane crosses the block's box and meets more than two edges.
  bool GrandeFaceCoupe(PFace4& face, const XPlan& plan) const;
  bool GrandeFaceCoupe(PersSur& face, const XPlan& plan) const;
  // The first edge lying in the plane (verticals, bottom ring, top ring).
  bool AretePose(PersSeg& seg, const XPlan& plan) const;
  // The line along which the plane touches the block: its crossings with the edges, collinear.
  bool AreteCoupe(PersSeg& seg, const XPlan& plan) const;

  // ---- Filters, explosion, measures and line queries (BlocExplosionPers.cpp) ----
  // A neighbour's face filter: face `face` hides, except through the block's openings.
  void CalculFiltre(EqListe& liste, int16_t face) const;
  // The block's air bag (the block swollen by the tolerance, inside hidden).
  void CalculFiltreVoisin(EqListe& liste, int16_t face) const;
  // The clip of the faces given to face meshes.
  void CalculFiltreFaceCachee(EqListe& liste) const;
  // Masks of the block alone, each in a sub-list of the list: visible within the block less its
  // openings' holes; inside the block shrunk by the tolerance; away from its edges.
  void CreeMasqueExt(EqListe& liste) const;
  void CreeMasqueFace(EqListe& liste) const;
  void CreeMasqueArete(EqListe& liste) const;
  // The visible edges (unless the sink wants faces only), the faces with the openings cut out
  // (unless the block is transparent), the openings' reveals and the face meshes' own explosion;
  // the last non-zero status of a face mesh, else 0.
  int16_t DoSegFac34(ProcAction& sink) const;
  void DecomposeAretes(EqListe& x, ProcAction& sink) const;
  void DecomposeArete(PersSeg& s, EqListe& x, ProcAction& sink) const;
  void DecomposeFaces(EqListe& x, EqListe& a, ProcAction& sink) const;
  void DecomposeTableaux(const Ouv& o, const XPlan* plans, EqListe& x, EqListe& f,
                         ProcAction& sink) const;
  // The block's cut face by the working plane, less its openings' holes; 0.
  int16_t DoGreenSegFac34(ProcAction& sink, const XPlan& plan) const;
  // Volume (pyramids from the first bottom corner) and area of the bottom face, model units.
  double GetMesureVolume() const;
  double GetMesureSurface() const;
  // Segment forms answer distances from a, line forms signed distances along the line.
  int32_t InterBip(const XPoint3& a, const XPoint3& b, double* params, int32_t max) override;
  int32_t InterBipSO(const XPoint3& a, const XPoint3& b, double* params, int32_t max) override;
  int32_t InterBip2(XDroite& line, double* params, int32_t max) override;
  int32_t InterDroite(const XPoint3& a, const XPoint3& b, double* params, int32_t max) override;
  int32_t InterDroiteCoupe(const XPoint3& a, const XPoint3& b, double* params, int32_t max,
                           PrmCoupe& coupe) override;
  // InterBip on the stretch [a - 10, b + 10] of the line, answered as positions on the line.
  int32_t InterBip3(const XDroiteInfinie& line, double a, double b, double* params, int32_t max);
  // The line misses the block's box.
  bool EstTropLoin(const XDroiteInfinie& line);
  // The pick sight's answers for its own geometry: its box, then its six faces.
  bool IsInSight(Viseur& sight) override;
  bool GetPointProche(Viseur& sight, XPoint3* out) override;
  double DistanceOeil(Viseur& sight) override;
  double DistanceLat(Viseur& sight) override;

  // ---- Room detector (the perspective generation, src/perspective, trims its probe face with
  // the block's interior mask) ----
  // Every block trims the detector's probe face.
  bool IsGoodForRoomDetector() const { return true; }

 private:
  // The constructions from history (function numbers above).
  int16_t FCreaBloc(Historique* h);
  int16_t FCreaBlocCentre(Historique* h);
  int16_t FCreaBloc3Pt(Historique* h);
  int16_t FCreaBloc3PtBF(Historique* h);
  int16_t FCreaBloc4Pt(Historique* h);
  int16_t FCreaBloc4PtBF(Historique* h);
  int16_t FCreaBlocRotVal(Historique* h);
  // Writes the eight corners from a bottom outline and two offsets along the block's up direction.
  void PoserCoins(const XPoint3 bas[4], const XPoint3 haut[4]);
  // Edges, faces and the reveals of every opening into the group of the context.
  // trous, when given, holds the hiding planes of the openings' holes, made once for the block.
  void CreeSegSeul(PrmPers& prm, const Attribut& a, const TrousBloc* trous = nullptr);
  void CreeFacSeul(PrmPers& prm, const Attribut& a);
  // plans are the block's reveal-test planes and trous its holes' hiding planes, made once for
  // all its openings; the auxiliary mask list holds the block's material (its anti-volume).
  void CreeObjPourUneOuv(ElemBase* ouv, const Attribut& fac, const Attribut& seg, PrmPers& prm,
                         const XPlan* plans, const TrousBloc& trous);
  void FamilleObjMasque(PrmPers& prm, EqPers* clip, uint8_t flag, bool coupe, int32_t code);
  void CreeSegOuFac(PrmPers& prm, bool seg);
  // Where the plane meets the twelve edges; their number.
  int32_t PointsCoupe(const XPlan& plan, XPoint3* out) const;
  // The pieces of a-b in the material (with or without the openings' holes); their filtered ends,
  // or every end in pairs.
  int32_t CoupeSegment(const XPoint3& a, const XPoint3& b, double* out, int32_t max, bool trous,
                       bool filtre) const;
  // Moves edge n's two corners to where the new planes of its two faces meet the end faces.
  int16_t DeplacerArete(int16_t n, const XPlan& q0, const XPlan& q1, bool marquerAvant);

  uint32_t fComposition;
  uint32_t fVisibilite;
};

// Registers the block in the table of element type codes.
int16_t EnregistrerBloc();
