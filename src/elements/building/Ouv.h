// Ouv: a door, window or niche cut into a block. The same hexahedron as a block, a child of its
// block, rebuilt from its history out of the block's face planes so that it always spans the wall
// between a face and the opposite one and follows the wall when the wall is edited. It draws as a
// temporary block; its frames (3D accessories) are its children.
#pragma once

#include <cstdint>

#include "database/ElemTypes.h"
#include "elements/building/BlocGeo.h"

class BipO;
class EqListe;
class EqPers;
class Historique;
class PersGroupe;
class VolTrou;

constexpr uint32_t kTailleOrigineOuv = kTailleOrigineBlocGeo + 8;

// An opening without reveals (class bit of the element flags).
constexpr uint32_t kOuvSansTableau = 0x80000000u;

// Function numbers of the opening constructions.
enum : uint32_t {
  kFnOuv = 1100,      // width, height and sill on a side face
  kFnOuv4Pt = 1118,   // four points on a face
  kFnOuv2Pt = 1119,   // two diagonal corners on a face, along an edge
  kFnOuvVert = 1120,  // size along the face's second direction, sill from a second face
  kFnOuvHuis = 1121,  // sized by a frame of the frame library
};

class Ouv : public BlocGeo {
 public:
  // All eight corners at the origin, both longs 0.
  Ouv();
  ~Ouv() override = default;

  // The common part from creation parameters; the block idBloc is its pere; not selectable by
  // itself. The third argument is not used.
  int16_t IOuv(BaseDD* base, ElemParam* param, uint32_t dernierEnfant, uint32_t idBloc);
  // The same with four bottom and four top corners.
  int16_t IOuv(const XPoint3* bas, const XPoint3* haut, BaseDD* base, ElemParam* param,
               uint32_t dernierEnfant, uint32_t idBloc);

  void SetOuvSansTab(uint8_t sansTableau);
  bool IsOuvSansTab() const { return Is(kOuvSansTableau); }
  // The two longs that the temporary block of the drawing takes as composition and edge word.
  int32_t GetComposition() const { return fComposition; }
  void SetComposition(int32_t c) { fComposition = c; }
  int32_t GetVisibilite() const { return fVisibilite; }
  void SetVisibilite(int32_t v) { fVisibilite = v; }

  // The width split of the constructions: the width w along n x u, cut into a left and a right
  // part by the alignment a (1, 2 centred, 3), mirrored on faces 2, 3 and 5 so that an alignment
  // extends the opening the same way in the world from either face of a wall. Other alignments
  // and faces keep the unscaled cross product in both.
  static void GetPlan2Vec(double w, int32_t a, int16_t k, const XVecteur3& n, const XVecteur3& u,
                          XVecteur3& gauche, XVecteur3& droite);

  // ---- Element interface ----
  uint32_t GetType() const override { return kTypeOuverture; }
  void GetName(char* buffer) override;
  // Its frames, each through its own explosion; the opening itself sends nothing.
  int16_t DoExplosion(ProcAction& sink) const override;
  // As a block with every edge shown, in the opening's own colour and layer.
  void Trace(TDessin* device) override;
  // Forced or without a history: each corner as its database places it, through m; otherwise
  // the history's points move and the next replay places the corners.
  int16_t ModifierElem(TMatrice4* m, uint8_t force) override;
  // 0 when p is in the opening (a cube of half side 1 around it reaches into it), else 2e20.
  double DistPtElem(XPoint3* p) override;
  // Index 0 to 3 of the bottom corner nearest p (the lower index on a tie).
  int32_t CoinProche(XPoint3* p) override;
  Historique* GetHistoriquePos() override;
  int16_t ExecuteHisto(Historique* h) override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;

  // ---- the hole in perspective (OuvPers.cpp): the opening builds nothing itself; its block asks
  // it for the geometry of the hole ----
  // The front outline (b0, b1, h1, h0) and the back outline (b3, b2, h2, h3); point i of each are
  // the two ends of depth edge i.
  void PointsAv(XPoint3* t) const;
  void PointsAr(XPoint3* t) const;
  int32_t PointsAvAr(XPoint3* av, XPoint3* ar) const;
  int32_t GetTableau(XPoint3* av, XPoint3* ar) const { return PointsAvAr(av, ar); }
  // The four depth edges, front point first; the caller gives room for four.
  int32_t GetTableau(BipO* cotes, int32_t n) const;
  int32_t GetTableau(BipO* cotes) const { return GetTableau(cotes, 4); }
  // The hole volume of the four depth edges, owned by the opening; side k left out when given.
  void CreeVol(VolTrou& trou) const;
  void CreeVol(VolTrou& trou, int32_t k) const;
  // Taken by its block even when unselected or hidden: not empty, with a box not hidden whole by
  // the clip. The flag is not read.
  bool IsChildForPers(EqPers* clip, bool tous) const;
  // The opening builds nothing by itself, in a perspective or a section: its block takes its hole.
  // Its own box never decides a section question.
  int32_t GetTailleObj(PrmPers&) override { return 0; }
  bool IsObjCoupe(PrmPers&) override { return false; }
  bool IsMasqueCoupe(PrmPers&) override { return false; }
  void CreeObj(PrmPers&) override {}
  void CreeObjOrient(PrmPers&) override {}
  void CreeVolume(PrmPers&) override {}
  void CreeMasque(PrmPers&) override {}
  void CreeObjMasque(PrmPers&) override {}
  void CreeMasqueCoupe(PrmPers&) override {}
  void CreeMasqueSansCoupe(PrmPers&) override {}
  void CreeMasqueInterCoupe(PrmPers&, int32_t) override {}
  void CreeObjCoupe(PrmPers&) override {}
  void CreeObjSansCoupe(PrmPers&) override {}
  void CreeFaceCoupe(PrmPers&, int32_t) override {}
  void CreeFaceCoupeSeule(PrmPers&, int32_t) override {}
  void CreeObjInterCoupe(PrmPers&, int32_t) override {}
  bool IsGoodForRoomDetector() const { return false; }
  // The wire outline: for each i the depth edge, the front edge and the back edge, twelve
  // segments in the opening's attribute (the group takes it when still empty).
  void CreeSegReticule(PersGroupe& groupe) const;
  // The four reveals (A[i], A[i+1], B[i+1], B[i]) as faces, reveal 0 (the bottom) first.
  void CreeFacX(PersGroupe& groupe) const;
  // The reveals into a geometry sink, for the explosion of the block: for each one its normal,
  // pointing into the hole (sent even when nothing of it is left), then the parts of it the first
  // list leaves visible as faces and, unless the sink wants faces only, their outlines cut by the
  // second list as segments. The last non-zero answer of the sink, else 0.
  int16_t Decompose(EqListe& faces, EqListe& contours, ProcAction& sink) const;

 private:
  // The constructions from history (function numbers above), in OuvHisto.cpp.
  int16_t FCreaOuv(Historique* h);
  int16_t FCreaOuv4Pt(Historique* h);
  int16_t FCreaOuv2Pt(Historique* h);
  int16_t FCreaOuvVert(Historique* h);
  int16_t FCreaOuvHuis(Historique* h);

  int32_t fComposition;
  int32_t fVisibilite;
};

// Registers the opening in the table of element type codes.
int16_t EnregistrerOuv();
