// Contour: a planar outline of polylines and arcs, open or closed, optionally filled with a hatch
// style and carrying a line-end symbol at its start. Its sub-elements are stored inline after the
// fixed part (the history follows them); rooms (ContourPiece) and the four-point contour of the
// hidden-line output (Contour4) derive from it.
#pragma once

#include <cstdint>

#include "database/ElemTypes.h"
#include "database/Element3D.h"

class Attribut;
class EqListe;
class PersFac;
class PrmPers;
class Historique;
class StyleHachure;

// Older record forms of the contour and of the room.
constexpr uint32_t kTypeContour190606 = 0x1000000B;
constexpr uint32_t kTypeContour170200 = 11;
constexpr uint32_t kTypeContourPiece190606 = 0x10B;

// Size of the fixed part in the original layout (record headers store memory sizes in it).
constexpr uint32_t kTailleOrigineContour = kTailleOrigineElement3D + 8 + 52;

// Flags of the contour (besides the root's).
enum : uint32_t {
  kContourFerme = 0x80000000u,      // the outline returns from the last point to the first
  kContourRempli = 0x40000000u,     // the interior is filled by the brush's hatch style
  kContourOption = 0x20000000u,     // tool option, carried only
  kContourTrace = 0x10000000u,      // outline drawn
  kContourCouleurInt = 0x4000000u,  // colour fill: painted with the interior colour
};

// Sub-element kinds.
constexpr int16_t kSousElPolyligne = 1;
constexpr int16_t kSousElArcs = 2;

// The most a fill sends, whatever the contour's extent and the style's spacing: a device is at
// most 32767 pixels across, so more hatch lines than twice that cannot be told apart on any
// device showing the contour whole (65536 lines of 1 cm cover 655 m), and more pattern cells
// than 4096 along a side (8 pixels each) or 2^20 in all show no pattern. Beyond these the fill
// keeps every n-th line or cell of its lattice, n the smallest whole step that fits.
constexpr int64_t kMaxLignesHachure = 65536;
constexpr int64_t kMaxCellulesMotifCote = 4096;
constexpr int64_t kMaxCellulesMotif = int64_t{1} << 20;

// Function numbers of the contour and room constructions (the tools' command numbers).
enum : uint32_t {
  kFnContour = 1600,
  kFnContourRect = 1601,
  kFnContourRectArrondi = 1602,
  kFnContourRectV = 1603,
  kFnContourRectArrondiV = 1604,
  kFnContourV = 1605,
  kFnPiece = 1607,
  kFnPieceAuto = 1608,
  kFnContourPoly = 1613,
  kFnContourPolyV = 1614,
  kFnContourEllipse = 1615,
  kFnContourEllipseV = 1616,
  kFnPieceRemplie = 1617,
  kFnPieceAutoRemplie = 1618,
  kFnContour2Seg = 1619,
  kFnCoupeContour = 1621,
};

// The header of one sub-element; its points (24 bytes each) follow it.
struct SousElContour {
  int16_t fType;
  int16_t fNbPt;
};

class Contour : public ElementTEB {
 public:
  Contour();
  Contour(const Contour&) = default;
  Contour& operator=(const Contour&) = default;
  ~Contour() override = default;

  // ---- Fields ----
  virtual SousElContour* GetFirstSousElem() const;
  virtual uint32_t GetCouleurInt() const;
  void SetCouleurInt(uint32_t c) { fCouleurInt = c; }
  int16_t GetExt0Type() const { return fExt0Type; }
  int16_t GetExt1Type() const { return fExt1Type; }
  int16_t GetExt2Type() const { return fExt2Type; }
  void SetExt0Type(int16_t k) { fExt0Type = k; }
  void SetExt1Type(int16_t k) { fExt1Type = k; }
  void SetExt2Type(int16_t k) { fExt2Type = k; }
  double GetExtVal() const { return fExtVal; }
  void SetExtVal(double v) { fExtVal = v; }
  void SetNormal(const XVecteur3& n) { fNormal = n; }
  const XVecteur3& GetNormalStocke() const { return fNormal; }
  int32_t GetTailleSousElem() const { return fTailleSousElem; }

  // ---- Sub-element block ----
  // With cur empty, *next = the first sub-element, else the one after cur; true while *next lies
  // whole inside the block.
  bool GetSousElem(const SousElContour* cur, SousElContour** next) const;
  // Points of one sub-element: n for a polyline, 2n for arcs, none for other kinds.
  static uint32_t NbPtSousElem(const SousElContour* s);
  // Append a header or a point at the end of the block: 0, or -1 (nothing added) when the room of
  // the element cannot hold it.
  int16_t AddNewType(int16_t type, int16_t n);
  int16_t AddPt(const XPoint3* p);
  // Empties the block.
  void ViderSousElem() { fTailleSousElem = 0; }
  // Counts delta more points (or fewer) in the first sub-element and in the block, once the
  // record has been grown or shrunk around them.
  void AjusterPremierSousElem(int16_t delta);
  // Whether the block is one polyline, the form whose points can be inserted and deleted.
  bool EstUnePolyligne() const;
  uint32_t GetNbPt() const;
  XPoint3 GetPnt(const SousElContour* s, XPoint3* out, uint32_t i) const;
  void SetPnt(SousElContour* s, const XPoint3* p, uint32_t i) const;
  int16_t SetPt(const XPoint3* p, uint32_t i) const;
  // Byte offset of the block from the element's start.
  uint32_t OffsetSousElem() const;
  // The element's size without history: the fixed part and the block.
  uint32_t CalculTailleSansHist() const { return OffsetSousElem() + fTailleSousElem; }

  // ---- Element interface ----
  uint32_t GetType() const override { return kTypeContour; }
  // Its property dialog (DessinDial.h).
  int16_t Edit(TKivDoc* doc) override;
  void GetName(char* buffer) override;
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  void GetVElemParam(ElemParam* param) override;
  int16_t DoExplosion(ProcAction& sink) const override;
  int16_t CoupeGreen(TDessin* device) override;
  void Trace(TDessin* device) override;
  bool CalculEncombrement() override;
  int16_t ModifierElem(TMatrice4* m, uint8_t mode) override;
  double DistPtElem(XPoint3* p) override;
  Historique* GetHistoriquePos() override;
  int16_t ExecuteHisto(Historique* h) override;
  int16_t GetPt(XPoint3* out, uint32_t i) const override;
  int32_t CoinProche(XPoint3* p) override;
  void PointProche(XPoint3* p) override;
  void GetPlan(XPlan& plane, uint32_t i) const override;
  bool IsPlan() const override;
  void MajListeAnnexe(BaseDD* source) override;
  XVecteur3 GetNormal(uint32_t i) const override;

  // ---- Perspective (ContourPers.cpp): the outline with its end symbols and the hatch lines as
  // segments; a pattern fill as one facet covering the inside ----
  // Filled with an existing style of kind 2 (a pattern).
  bool IsOpaque() const;
  int32_t GetTailleSeg(PrmPers& prm) override;
  int32_t GetTailleFac(PrmPers& prm) override;
  int32_t GetTailleObj(PrmPers& prm) override;
  void CreeObj(PrmPers& prm) override;
  void CreeSeg(PrmPers& prm) override;
  void CreeFac(PrmPers& prm) override;
  // An opaque contour hides what lies behind it from the observer: a mask sub-list of the
  // triangles of its whole outline, arcs followed in steps; nothing for an empty observer or a
  // contour seen edge-on.
  void CreeMasque(PrmPers& prm) override;
  int32_t GetTailleMasque(PrmPers& prm) override;
  // In a section run the same masks, from its parts in opaque domains only; their room once per
  // domain its box meets.
  void CreeMasqueCoupe(PrmPers& prm) override;
  void CreeMasqueSansCoupe(PrmPers& prm) override;
  void CreeMasqueInterCoupe(PrmPers& prm, int32_t interval) override;
  int32_t GetTailleMasqueCoupe(PrmPers& prm) override;
  // Only an opaque contour takes part in an oriented pass.
  void CreeObjOrient(PrmPers& prm) override;
  // Its arcs as the segments joining their points in order, from the first point on.
  void CreeCer(PrmPers& prm) override;
  int32_t GetTailleCer(PrmPers& prm) override;
  // '__PA' as soon as one edge gets an answer; '__VI' with an anomaly when none does.
  int32_t ExactVisibleGlobal(EqListe& masks) override;
  // The attribute of the fill: the interior colour for a solid fill, else the style's pen and
  // colour; the contour's own when the style cannot be found.
  void SetAttributHachure(Attribut& a) const;
  // The pick sight's answers for its own geometry: its plane, inside and outline.
  bool IsInSight(Viseur& sight) override;
  bool GetPointProche(Viseur& sight, XPoint3* out) override;
  double DistanceOeil(Viseur& sight) override;
  double DistanceLat(Viseur& sight) override;
  // The rectangle enclosing the outline in the contour's plane; false (201) without a plane or
  // (748) when the outline cannot be walked.
  bool GetFaceEnglobante(XPoint3* quatre) const;
  // The contour's plane; false when it is not planar or its plane is empty.
  bool GetPlanSupport(XPlan& plane) const;
  // The facet showing exactly the contour's inside (arcs followed in steps), in the attribute of
  // its fill; false when there is no enclosing rectangle or the outline cannot be walked.
  bool Converti(PersFac& facet) const;
  // The faces through the sides of the first sub-element (closed back to its first point) swept
  // towards the eye or along the direction, as one concave set of the list: answering '__CA' by
  // escape and '__VI' by default (GetFac, the mask of the edges), or the reverse (GetClip, the
  // clip of the outline, which skips a side of length 0).
  void GetFac(EqListe& masks, const XPoint3& eye, const XVecteur3& v) const;
  void GetFac(EqListe& masks, const XVecteur3& direction, const XVecteur3& v) const;
  void GetClip(EqListe& masks, const XPoint3& eye, const XVecteur3& v) const;
  void GetClip(EqListe& masks, const XVecteur3& direction, const XVecteur3& v) const;

  // ---- Records: the current form and the two older ones, each checked against the record's
  // end and the element's room ----
  int16_t LireBorne(TKivFile* file, const BornesLecture& bornes);
  int16_t Read190606(TKivFile* file, const BornesLecture& bornes);
  int16_t Read170200(TKivFile* file, const BornesLecture& bornes);
  // The fixed fields after the brush part (with or without the interior colour), then the block.
  int16_t LireContour(TKivFile* file, const BornesLecture& bornes, bool couleurInt);
  int16_t LireSousElem(TKivFile* file, const BornesLecture& bornes);
  int16_t EcrireContour(TKivFile* file);

  // ---- Explosion (fill, outline, symbol) ----
  int16_t DoExplosionContour(ProcAction& sink) const;
  int16_t DoExplosionContourBase(ProcAction& sink) const;
  int16_t DoExplosionFace(ProcAction& sink) const;
  // Lines closer than ecartMin (model units; 0 for none) keep every n-th line of the lattice, n
  // the smallest whole step that spaces them at least that far.
  int16_t DoExplosionHachure(ProcAction& sink, double ecartMin = 0.0) const;
  int16_t DoExplosionPatVec(ProcAction& sink) const;
  // A copy of the hatch style at the brush index into out; false when the contour has no base,
  // list or style there. The list is left locked as it was found.
  bool CopieStyle(StyleHachure* out) const;

  // ---- Measures ----
  void CalculNormal() const;
  bool Contient(XPoint3* p);
  int32_t CoteProche(XPoint3* p);
  double GetSurface(XPlan* plane);
  double GetPerimetrePiece();
  bool GetEncombrementSousElContour(const SousElContour* s, XPoint3* min, XPoint3* max) const;
  // The nearest point of the outline (straight parts and, for a closed contour, the closing one).
  XPoint3 GetProche(const XPoint3& p) const;
  // The quantities as texts and values, which rooms and the quantity export ask of any contour.
  void GetTextePerimetre(char* out);
  void GetTexteSurface(char* out);
  double GetValeurSurface();

  // ---- Constructions from history ----
  int16_t FCrCont(Historique* h);
  int16_t FCrContR(Historique* h);
  int16_t FCrContR2(Historique* h);
  int16_t FCrContPoly(Historique* h);
  int16_t FCrContEllipse(Historique* h);
  int16_t FCrCont2Seg(Historique* h);
  int16_t FCoupeContour2(Historique* h);
  // Replaces the block by one polyline of the n points: -1 (block unchanged) unless
  // 1 <= n <= 32767 and the points and the history (of `histo` bytes) fit the room.
  int16_t RemplacerPolyligne(const XPoint3* pts, int32_t n, uint32_t histo);
  // The largest number of points one polyline can have in the room, with a history of `histo`
  // bytes after it.
  int32_t PlacePoints(uint32_t histo) const;

 protected:
  // After a construction: modified, extents recomputed, used size = block plus history.
  void FinConstruction(const Historique* h);
  // The normal handling of the free constructions: recomputed, the old one kept when none.
  void RecalculNormal();

 private:
  char* Bloc() const { return reinterpret_cast<char*>(GetFirstSousElem()); }

  uint32_t fCouleurInt;
  int16_t fExt0Type;
  int16_t fExt1Type;
  int16_t fExt2Type;
  double fExtVal;
  mutable XVecteur3 fNormal;
  int32_t fReserve;
  int32_t fTailleSousElem;
};

// The four-point contour with which the hidden-line output hatches faces: one polyline of four
// points held in the object itself.
class Contour4 : public Contour {
 public:
  Contour4();
  ~Contour4() override = default;
  // Keeps the points that are not near the previous kept one: four make the outline, three make it
  // with the third repeated, fewer leave it unchanged; the normal is then recomputed.
  void Set4Pt(const XPoint3 p[4]);

 private:
  alignas(8) char fPlace[4 + 4 * 24 + 4];
};

// ---- The contour on the model device (the device's contour drawer) ----
// Fill and outline as the flags say: filled unless wireframe (0x2000), outlined when asked, in
// wireframe or selected. The fill follows the colour-fill flag, else the hatch style's kind (line
// hatch, bitmap brush, vector pattern; lines with the current pen when the brush finds no style).
// The pen is left as it was found and the brush solid.
void DrawContour(TDessin& device, Contour& c);
// Hatch lines, in the style's pen; none when the style's spacing is not positive.
void DrawContourHachure(TDessin& device, Contour& c);
// The style's vector pattern; none when a tile side is not positive.
void DrawContourPatVec1(TDessin& device, Contour& c);
// One polyline sub-element filled solid in the interior colour (colour-fill flag) or with the
// style's bitmap brush; the brush is left solid in the contour's colour.
void DrawContourPatBit(TDessin& device, Contour& c, const SousElContour* s);
// The style's vector pattern, or its text, stamped at every corner of a grid of the style's tile
// over the contour's box (in the contour's plane: the horizontal of the plane, then the
// direction across it), inside the sub-element's outline by the surface's clip; without a style
// tiles of 50 cm and no pattern. The clip and pen come back as they were. Nothing draws them
// from the contour drawer.
void DrawContourPatVec2(TDessin& device, Contour& c, const SousElContour* s);
void DrawContourPatChar(TDessin& device, Contour& c, const SousElContour* s);

// Registers the contour under its three codes.
int16_t EnregistrerContour();

// The nearest point of the segment ab to p.
XPoint3 PlusProcheSegment(const XPoint3& a, const XPoint3& b, const XPoint3& p);
