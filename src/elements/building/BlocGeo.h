// BlocGeo: the hexahedron that walls, slabs and openings share — four bottom and four top corners,
// the numbering of its faces, edges and reference points, face planes with outward normals, sizes,
// the coherence check every construction runs, and the editing core that moves whole faces onto
// planes (AjusteSurPlan, Elargir, ForceLargeur, ForceLargeurSym, Dep4Faces).
#pragma once

#include <cstdint>

#include "database/Element3D.h"
#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"

class XPlan;

// Original-layout size of the class part (record headers store memory sizes in it).
constexpr uint32_t kTailleOrigineBlocGeo = kTailleOrigineElement3D + 192;

class BlocGeo : public Element3D {
 public:
  // All eight corners at the origin.
  BlocGeo();
  BlocGeo(const BlocGeo& other) = default;
  // Header, Element3D part and corners; both display lists of the copy are reset.
  BlocGeo& operator=(const BlocGeo& other);
  ~BlocGeo() override = default;

  // ---- Corners (getters pass through the database's placement; setters store as given) ----
  XPoint3 GetPtBas(uint32_t i) const;
  XPoint3 GetPtHaut(uint32_t i) const;
  XPoint3* GetPtBas(XPoint3* out, uint32_t i) const;
  XPoint3* GetPtHaut(XPoint3* out, uint32_t i) const;
  void GetPtBasHaut(XPoint3 bas[4], XPoint3 haut[4]) const;
  // The middle of the eight corners.
  XPoint3 GetCentre() const;
  // Corner k (0..3 bottom, 4..7 top); -1 without writing for k > 7.
  int16_t GetPt8(XPoint3* out, uint32_t k) const;
  void SetPtBas(const XPoint3& p, uint32_t i) { fPtBas[i & 3] = p; }
  void SetPtHaut(const XPoint3& p, uint32_t i) { fPtHaut[i & 3] = p; }
  void SetPtBasHaut(const XPoint3 bas[4], const XPoint3 haut[4]);
  // The stored corners, without the placement.
  void GetCoins(XPoint3 bas[4], XPoint3 haut[4]) const {
    for (int i = 0; i < 4; ++i) {
      bas[i] = fPtBas[i];
      haut[i] = fPtHaut[i];
    }
  }
  const XPoint3& PtBas(uint32_t i) const { return fPtBas[i & 3]; }
  const XPoint3& PtHaut(uint32_t i) const { return fPtHaut[i & 3]; }
  // The four stored corners of face f in the order of the face table; nothing for f outside 0..5.
  void GetContourFace(int16_t f, XPoint3 out[4]) const;
  // The twelve edges as corner-index pairs: bottom ring, top ring, verticals; 12.
  virtual uint32_t GetSegIndice(uint32_t* premier, uint32_t* second) const;

  // ---- Topology (pure functions of the numbers) ----
  static int16_t GetFaceOppose(int16_t f);
  static void GetFaceLateral(int16_t f, int16_t out[4]);
  static void GetSegLateral(int16_t e, int16_t out[2]);
  static void GetFaceLateralSeg(int16_t e, int16_t out[2]);
  static void GetSegLateralFace(int16_t f, int16_t out[4]);
  static void GetFaceExtremiteSeg(int16_t e, int16_t out[2]);
  static int16_t GetSegOpposeFace(int16_t e, int16_t f);
  // Corner indices (0..7) of the two ends of edge e (0..11).
  static void GetCoinsSeg(int16_t e, int16_t* a, int16_t* b);

  // ---- Planes, normals and sizes ----
  // A corner of face f and a normal of length 1000 taken from three of its corners.
  void GetPlanCN(int16_t f, XPoint3* p, XVecteur3* n) const;
  void GetPlanOppose(XPlan& plane, uint32_t f) const;
  XVecteur3 GetVerticaleLocale() const;
  double GetLongeur() const;
  double GetHauteur() const;
  double GetLargeur() const;
  bool IsCoherent() const;
  // The coherence check on eight corners given as they are (no placement).
  static bool IsCoherent(const XPoint3 bas[4], const XPoint3 haut[4]);

  // ---- Editing core ----
  bool AjusteSurPlan(XPlan* plane, int16_t f, uint8_t check);
  // Face f moved by distance along its outward normal, or through p when the distance is 0; with
  // avecOppose the opposite face follows, so the block keeps its size. A place the coherence check
  // refuses is tried once more 100 units further in. 0 when applied, -1 otherwise.
  int16_t Elargir(XPoint3* p, double distance, int16_t f, uint8_t avecOppose);
  // Face f through p and its opposite face moved outward by as much: the block widens or narrows
  // by the same amount on both sides, about its middle. 0 when applied, -1 otherwise.
  int16_t ElargirSym(XPoint3* p, int16_t f);
  int16_t ForceLargeur(double largeur, int16_t f);
  int16_t ForceLargeurSym(double largeur, int16_t f);
  int16_t Dep4Faces(XPoint3* p1, XPoint3* p2);

  // ---- Display and picking (BlocAffichage.cpp) ----
  // The section by the device's working plane: its segments' ends a[k], b[k]; their number (0-6).
  int32_t GetSegGreen(TDessin* device, XPoint3 a[6], XPoint3 b[6]) const;
  // The section drawn in the working-plane colour, with markers at its ends on a selected block.
  void TraceGreen(TDessin* device);
  // The nearest of the four faces lateral to face f; -1 when none is found.
  int32_t Face2LatProche(int16_t f, XPoint3* p, TDessin* device, uint32_t exclusion);
  // Where a cube of half side r around c lies against the block's volume: '__CA' wholly inside,
  // '__PA' across its surface, '__VI' wholly outside.
  CodeVue Voir(const XPoint3& c, double r) const;
  // The six face planes: bottom, sides 0 to 3, top.
  void CalculFaceS(XPlan* planes) const;
  // Each face plane turned so that the block lies on its hidden side.
  void MakeCachCentre(XPlan* planes) const;
  int32_t SegProche(XPoint3* p, TDessin* device) override;
  int32_t FaceProche(XPoint3* p, TDessin* device, uint32_t exclusion) override;
  int16_t DoExplosion(ProcAction& sink) const override;
  int16_t DoTrace(ProcDessin& sink) const override;
  int16_t DoExplosionGreen(ProcDessin& sink) const override;
  int16_t CoupeGreen(TDessin* device) override;

  // ---- Element interface ----
  bool CalculEncombrement() override;
  // What CalculEncombrement stores, from the corners as GetPtBasHaut gives them.
  void EncombrementDe(const XPoint3 bas[4], const XPoint3 haut[4]);
  int16_t ModifierElem(TMatrice4* m, uint8_t force) override;
  int16_t GetPt(XPoint3* out, uint32_t p) const override;
  void GetPlan(XPlan& plane, uint32_t f) const override;
  uint32_t GetNbSegment() const override { return 12; }
  void GetSegment(uint32_t e, XPoint3& a, XPoint3& b) const override;
  XVecteur3 GetNormal(uint32_t f) const override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;

 protected:
  XPoint3 Transforme(const XPoint3& p) const;
  // Corner k (0..7) as stored.
  XPoint3& Coin(int16_t k) { return k < 4 ? fPtBas[k & 3] : fPtHaut[k & 3]; }
  const XPoint3& Coin(int16_t k) const { return k < 4 ? fPtBas[k & 3] : fPtHaut[k & 3]; }

 private:
  XPoint3 fPtBas[4];
  XPoint3 fPtHaut[4];
};
