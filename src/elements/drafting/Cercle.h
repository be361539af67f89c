// Cercle: the circle or circular arc of the drafting elements. It stores three points of its
// circle — start, intermediate and end — and derives centre, radius, normal, plane and the arc's
// angles from them on demand; flag 0x80000000 makes it the whole circle. Rebuilt from its
// construction history (centre and radius, diameter, three points, tangent to one or two
// elements).
#pragma once

#include <cstdint>

#include "database/ElemTypes.h"
#include "database/Element3D.h"

class CoupSeg;
class PCercle;
class PersCer;
class PrmPers;
class Historique;
class Segment3;

constexpr uint32_t kTailleOrigineCercle = kTailleOrigineElement3D + 8 + 76;
constexpr uint32_t kCercleEntier = 0x80000000;

// Function numbers of the circle constructions.
enum : uint32_t {
  kFnCercleCentre = 1300,
  kFnCercleDiametre = 1301,
  kFnCercle3Pt = 1302,
  kFnCercleCentrePt = 1303,
  kFnCercleTang1 = 1304,
  kFnCercleTang2 = 1305,
  kFnCercleCentrePtB = 1306,
  kFnArc3Pt = 1307,
  kFnArcCentre = 1308,
  kFnArcTang1 = 1309,
  kFnArcTang2 = 1310,
  kFnArcCentrePt = 1311,
  kFnArcCentreRayon = 1312,
  kFnArcCentreDir = 1313,
};

class Cercle : public ElementTEB {
 public:
  Cercle();
  Cercle(const Cercle& other) = default;
  Cercle& operator=(const Cercle& other) = default;
  ~Cercle() override = default;

  int16_t ICercle(const XPoint3* dep, const XPoint3* fin, const XPoint3* inter, BaseDD* base,
                  ElemParam* param);

  void SetPDep(const XPoint3* p) { fPDep = *p; }
  void SetPFin(const XPoint3* p) { fPFin = *p; }
  void SetPInter(const XPoint3* p) { fPInter = *p; }
  XPoint3* GetPDep(XPoint3* out) const;
  XPoint3* GetPFin(XPoint3* out) const;
  XPoint3* GetPInter(XPoint3* out) const;
  int32_t GetReserve() const { return fReserve; }
  bool EstEntier() const { return Is(kCercleEntier); }

  // Centre of the circle through the three placed points; the origin when they are aligned.
  XPoint3* GetCentre(XPoint3* out) const;
  XPoint3 GetCentre() const;
  double GetRayon() const;
  // Arc discretisation: angles a0 < a1 of the counterclockwise sweep in the frame vx, vy (length
  // R) that passes through the intermediate point, n pieces of `step`, and the centre.
  void GetParam(double& a0, double& a1, double& step, uint32_t& n, XPoint3& centre, XVecteur3& vx,
                XVecteur3& vy) const;
  bool IsCoherent() const;

  // Tangent circles to a near and a far element around the reference point P; 0, or -1 with
  // nothing written.
  int16_t TangSegSeg(XPoint3 P, Segment3& proche, Segment3& loin);
  int16_t TangCerCer(XPoint3 P, Cercle& proche, Cercle& loin);
  int16_t TangSegCer(XPoint3 P, Segment3& proche, Cercle& loin);
  int16_t TangCerSeg(XPoint3 P, Cercle& proche, Segment3& loin);

  // ---- Element interface ----
  uint32_t GetType() const override { return kTypeCercle; }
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
  void GetPlan(XPlan& plane, uint32_t i) const override;
  bool IsPlan() const override { return true; }
  XVecteur3 GetNormal(uint32_t i) const override;

  // ---- Perspective (CerclePers.cpp): the circle or arc as perspective circles ----
  int32_t GetTailleCer(PrmPers& prm) override;
  int32_t GetTailleObj(PrmPers& prm) override;
  void CreeCer(PrmPers& prm) override;
  void CreeObj(PrmPers& prm) override;
  // A circle hides nothing: in the objects-and-masks pass of a section it is built as in any
  // section, cut domain by domain (or whole on a cut plane), and it never asks for section masks.
  void CreeObjMasqueCoupe(PrmPers& prm) override { CreeObjCoupe(prm); }
  bool IsMasqueCoupe(PrmPers&) override { return false; }
  // The whole circle through the centre, with the normal and radius; the arc on it (the whole turn
  // for a full circle); the arc as the visible part of a perspective circle's turn ('__CA', with
  // an anomaly, when start and end meet); the perspective circle carrying that cut.
  void GetSupport(PCercle& c) const;
  void GetCoup(PCercle& c) const;
  void GetSupportArc(PCercle& c) const;
  void GetCoup(const PersCer& c, CoupSeg& coupe) const;
  void GetCercleSeul(PersCer& c) const;
  // The masks' answer for the whole support circle.
  int32_t ExactVisibleGlobal(EqListe& masks) override;
  // The pick sight's answers for its own geometry: its support arc.
  bool IsInSight(Viseur& sight) override;
  bool GetPointProche(Viseur& sight, XPoint3* out) override;
  double DistanceOeil(Viseur& sight) override;
  double DistanceLat(Viseur& sight) override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;

  int16_t FCreaCercle(Historique* h);

 private:
  XPoint3 Place(const XPoint3& p) const;

  // The constructions from history, one per history function (two functions may share one);
  // each takes the status code so far and returns it with its own reads', or -1.
  using Construction = int16_t (Cercle::*)(Historique* h, int16_t code);
  static const Construction kConstructions[kFnArcCentreDir - kFnCercleCentre + 1];
  int16_t FCreaCentre(Historique* h, int16_t code);
  int16_t FCreaArcCentre(Historique* h, int16_t code);
  int16_t FCreaArcCentrePt(Historique* h, int16_t code);
  int16_t FCreaDiametre(Historique* h, int16_t code);
  int16_t FCreaCentrePt(Historique* h, int16_t code);
  int16_t FCreaCercle3Pt(Historique* h, int16_t code);
  int16_t FCreaArc3Pt(Historique* h, int16_t code);
  int16_t FCreaArcRayon(Historique* h, int16_t code);
  int16_t FCreaArcDir(Historique* h, int16_t code);
  int16_t FCreaTang1(Historique* h, int16_t code);
  int16_t FCreaTang2(Historique* h, int16_t code);
  void PoseAutour(const XVecteur3& hn, const XPoint3& c, double r, double debut, double fin,
                  bool entier);
  int16_t PoseTroisPoints(Historique* h, int16_t code);
  int16_t PoseDirections(Historique* h, int16_t code, bool avecRayon);

  XPoint3 fPDep;
  XPoint3 fPFin;
  XPoint3 fPInter;
  int32_t fReserve = 0;  // carried in the record, never interpreted
};

// The angle of the unit direction v in the unit frame vx, vy, in (-5pi/4, 3pi/4].
double Angle3Vec(const XVecteur3& vx, const XVecteur3& vy, const XVecteur3& v);

int16_t EnregistrerCercle();
