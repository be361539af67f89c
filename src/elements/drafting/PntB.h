// PntB: the construction point — one point of the model shown as a small three-dimensional cross,
// a snapping target placed through its history at a click, at a distance or a fraction of the way
// between two points, or at a percentage along a segment or circle.
#pragma once

#include <cstdint>

#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "geometry/XPoint3.h"

constexpr uint32_t kTailleOriginePntB = kTailleOrigineElemBase + 36;

enum : uint32_t {
  kFnPntB = 1900,
  kFnPntBDistance = 1901,
  kFnPntBPourcent = 1902,
  kFnPntBDivise = 1903,
  kFnPntBSurElement = 1908,
};

class PntB : public ElemBase {
 public:
  PntB();
  ~PntB() override = default;

  int16_t IPntB(const XPoint3* p, BaseDD* base, ElemParam* param, double force);

  void SetPnt(const XPoint3* p) { fPnt = *p; }
  void SetForce(double f) { fForce = f; }
  double GetForce() const { return fForce; }
  XPoint3 GetPnt() const;

  // ---- Element interface ----
  uint32_t GetType() const override { return kTypePntB; }
  // Its property dialog (DessinDial.h).
  int16_t Edit(TKivDoc* doc) override;
  void GetName(char* buffer) override;
  void GetVElemParam(ElemParam* param) override;
  uint32_t GetCouleur(uint8_t c) const override;
  void SetCouleur(uint32_t colour) override { fCouleur = colour; }
  int16_t DoExplosion(ProcAction& sink) const override;
  void Trace(TDessin* device) override;
  bool CalculEncombrement() override { return true; }
  // A point always holds its geometry, even with a mark of size 0.
  bool EstVide() const override { return false; }
  bool GetEncombrement(XPoint3* min, XPoint3* max) override;
  int16_t ModifierElem(TMatrice4* m, uint8_t mode) override;
  double DistPtElem(XPoint3* p) override;
  Historique* GetHistoriquePos() override;
  int16_t ExecuteHisto(Historique* h) override;
  int16_t GetPt(XPoint3* out, uint32_t i) const override;
  int32_t CoinProche(XPoint3*) override { return 0; }
  // True unless the first equation set of the list sees the point: hidden and on the plane both
  // count as in; false for a list without one.
  bool IsIn(EqListe* masks) override;

  // ---- Perspective and section (PntBPers.cpp): one output point, no volume and no mask. Its
  // records go straight into the block it is given; the walk's own block is counted by the size
  // pass. In a section the point comes with the override of the cut plane it lies on, or of the
  // shown domain it lies in.
  int32_t ExactVisibleGlobal(EqListe& masks) override;
  int32_t GetTaillePnt(PrmPers& prm) override;
  int32_t GetTailleObj(PrmPers& prm) override;
  // Its point and the walk's block that holds it, into the object total only: no volume, no mask.
  // In a section, once for each domain its place meets.
  void MAJTailles(PrmPers& prm) override;
  void MAJTaillesC(PrmPers& prm) override;
  void CreePnt(PrmPers& prm) override;
  void CreeObj(PrmPers& prm) override;
  void CreeObjOrient(PrmPers& prm) override { CreeObj(prm); }
  void CreeObjMasque(PrmPers& prm) override { CreeObj(prm); }
  void CreeObjSansCoupe(PrmPers& prm) override { CreeObj(prm); }
  void CreeObjMasqueCoupe(PrmPers& prm) override { CreeObjCoupe(prm); }
  void CreeMasque(PrmPers&) override {}
  bool IsMasqueCoupe(PrmPers&) override { return false; }
  void CreeMasqueCoupe(PrmPers&) override {}
  bool IsObjCoupe(PrmPers& prm) override;
  void CreeObjCoupe(PrmPers& prm) override;
  void CreeFaceCoupeSeule(PrmPers& prm, int32_t plane) override;
  void CreeObjInterCoupe(PrmPers& prm, int32_t interval) override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;

 private:
  XPoint3 fPnt;
  uint32_t fCouleur;
  double fForce = 0.0;  // half the arm of the cross; also the pick radius
};

int16_t EnregistrerPntB();
