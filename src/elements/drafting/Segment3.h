// Segment3: the straight drafting line between two points in space, rebuilt from its construction
// history (two points, a length, perpendicular or parallel to another segment, tangent to a
// circle). Its points are stored as computed and read back through the database's placement.
#pragma once

#include <cstdint>

#include "database/ElemTypes.h"
#include "database/Element3D.h"

class Historique;

constexpr uint32_t kTailleOrigineSegment3 = kTailleOrigineElement3D + 4 + 48;

// Function numbers of the segment constructions.
enum : uint32_t {
  kFnSeg2Pt = 1200,
  kFnSegChaine = 1201,
  kFnSegPerp = 1202,
  kFnSegPar = 1203,
  kFnSegTang = 1204,
  kFnSegLongueur = 1205,
  kFnSegCentre = 1206,
  kFnSeg2PtB = 1207,
  kFnSeg2PtC = 1208,
};

class Segment3 : public ElementTE {
 public:
  Segment3();
  Segment3(const Segment3& other) = default;
  Segment3& operator=(const Segment3& other) = default;
  ~Segment3() override = default;

  int16_t ISegment3(const XPoint3* p1, const XPoint3* p2, BaseDD* base, ElemParam* param);

  void SetPt1(const XPoint3* p) { fPt1 = *p; }
  void SetPt2(const XPoint3* p) { fPt2 = *p; }
  XPoint3 GetPt1() const;
  XPoint3 GetPt2() const;
  XPoint3* GetPt1(XPoint3* out) const;
  XPoint3* GetPt2(XPoint3* out) const;
  XVecteur3 GetDir() const { return GetPt2() - GetPt1(); }
  // The stored ends, without placement.
  const XPoint3& Pt1Stocke() const { return fPt1; }
  const XPoint3& Pt2Stocke() const { return fPt2; }
  bool IsCoherent() const { return !(fPt1 == fPt2); }
  // Moves one end (Pt2 when end is not 0) to the foot of the perpendicular from p on the line;
  // -1 and nothing changed when the ends are equal.
  int16_t Allonger(XPoint3 p, int16_t end);

  // ---- Element interface ----
  uint32_t GetType() const override { return kTypeSegment3; }
  // Its property dialog (DessinDial.h).
  int16_t Edit(TKivDoc* doc) override;
  void GetName(char* buffer) override;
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
  XVecteur3 VecteurNormal(XVecteur3 v, XPoint3* p) override;
  uint32_t GetNbSegment() const override { return 1; }
  void GetSegment(uint32_t i, XPoint3& a, XPoint3& b) const override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;

  // ---- line queries and picking in perspective (Segment3Pers.cpp) ----
  // The list's answer for the two end points, without asking the box first.
  int32_t VisibleGlobal(EqListe& masks) override { return ExactVisibleGlobal(masks); }
  int32_t ExactVisibleGlobal(EqListe& masks) override;
  // The segment met by the segment ab within 50 units of it: its distance from a.
  int32_t InterBip(const XPoint3& a, const XPoint3& b, double* params, int32_t max) override;
  int32_t InterBipSO(const XPoint3& a, const XPoint3& b, double* params, int32_t max) override;
  // The infinite line through a and b: the signed distance from a of the crossing.
  int32_t InterDroite(const XPoint3& a, const XPoint3& b, double* params, int32_t max) override;
  // The same, kept only where the section shows the crossing (the value is written either way).
  int32_t InterDroiteCoupe(const XPoint3& a, const XPoint3& b, double* params, int32_t max,
                           PrmCoupe& section) override;
  // The bounded line crossing the segment: the signed distance along it; nothing without room.
  int32_t InterBip2(XDroite& line, double* params, int32_t max) override;
  // The line first cut back to the segment's box, widened in its flat directions.
  int32_t InterDroite2(XDroite& line, double* params, int32_t max) override;
  bool IsInSight(Viseur& sight) override;
  bool GetPointProche(Viseur& sight, XPoint3* out) override;
  double DistanceOeil(Viseur& sight) override;
  double DistanceLat(Viseur& sight) override;

  // ---- objects in perspective and section (Segment3Objets.cpp): one output segment, no volume
  // and no mask; its records go straight into the block it is given. In a section a segment lying
  // on a useful cut plane comes whole with its own attribute, and in every domain the piece that
  // domain holds, with the domain's override.
  int32_t GetTailleSeg(PrmPers& prm) override;
  int32_t GetTailleObj(PrmPers& prm) override;
  void CreeSeg(PrmPers& prm) override;
  void CreeObj(PrmPers& prm) override;
  void CreeObjOrient(PrmPers& prm) override { CreeObj(prm); }
  void CreeObjMasque(PrmPers& prm) override { CreeObj(prm); }
  void CreeObjMasqueCoupe(PrmPers& prm) override { CreeObjCoupe(prm); }
  bool IsMasqueCoupe(PrmPers&) override { return false; }
  void CreeMasqueCoupe(PrmPers&) override {}
  void CreeObjCoupe(PrmPers& prm) override;
  void CreeFaceCoupeSeule(PrmPers& prm, int32_t plane) override;
  void CreeObjInterCoupe(PrmPers& prm, int32_t interval) override;

  int16_t FCreaSeg(Historique* h);
  int16_t FCreaSegPerPar(Historique* h);
  int16_t FCreaSegTang(Historique* h);

 private:
  XPoint3 fPt1;
  XPoint3 fPt2;
};

// The tangent points T[0], T[1] on the circle of centre C, radius R and unit normal N, seen from P:
// the number of points (1 or 2), 0 when there is none, -1 when P lies inside the circle.
int16_t PointTangentCercle(const XPoint3& C, double R, const XVecteur3& N, const XPoint3& P,
                           XPoint3* T);

int16_t EnregistrerSegment3();
