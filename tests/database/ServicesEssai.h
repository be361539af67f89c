// Stand-ins for what the database asks of the program and of the element folders: a document (the
// database only passes documents along), document services that give a test's parameter blocks,
// and element services that answer as if the elements asked about had nothing to say.
#pragma once

#include <cstdint>
#include <vector>

#include "database/ServicesDocument.h"
#include "database/ServicesElements.h"
#include "geometry/XPoint3.h"
#include "support/ServicesEssai.h"

class TKivDoc {};

// The document's parameter blocks are the test's; deferred alerts go to fAlertes.
class DocumentEssai : public ServicesDocument {
 public:
  explicit DocumentEssai(PreferenceDoc* prefs = nullptr) : fPrefs(prefs) {}
  PreferenceDoc* PreferenceDuDocument(TKivDoc*) override { return fPrefs; }
  void AlerteDifferee(int16_t n) override { fAlertes.push_back(n); }
  void AlerteDiffereeNombre(int16_t n, int32_t nombre) override {
    fAlertes.push_back(n);
    fNombres.push_back(nombre);
  }

  PreferenceDoc* fPrefs;
  std::vector<int16_t> fAlertes;
  std::vector<int32_t> fNombres;  // the numbers of the alerts that take one
};

// Every block is consistent and unchanged by what is asked of it, a multi-face stands in for no
// face, nothing is outside its wall or a library element, segments and circles are consistent and
// read as points at the origin, no two elements cross and no style has a user. A test overrides
// what its stand-in elements answer.
class ElementsEssai : public ServicesElements {
 public:
  bool IntersectionBlocT(ElemBase*, ElemBase*, int16_t, int16_t) override { return true; }
  bool IntersectionBlocL(ElemBase*, ElemBase*, int16_t*, int16_t*) override { return true; }
  void VisibiliteON(ElemBase*, uint32_t) override {}
  void VisibiliteOFF(ElemBase*, uint32_t) override {}
  void VisibiliteFaceON(ElemBase*, int16_t) override {}
  void VisibiliteFaceOFF(ElemBase*, int16_t) override {}
  bool BlocIsCoherent(ElemBase*) override { return true; }
  void BlocGetPtBasHaut(ElemBase*, XPoint3*, XPoint3*) override {}
  void BlocAjusteSurPlan(ElemBase*, XPlan*, int16_t) override {}
  int16_t Elargir(ElemBase*, XPoint3*, double, int16_t, uint8_t) override { return 0; }
  int16_t ForceLargeur(ElemBase*, double, int16_t) override { return 0; }
  int16_t ForceLargeurSym(ElemBase*, double, int16_t) override { return 0; }
  int16_t Dep4Faces(ElemBase*, XPoint3*, XPoint3*) override { return 0; }
  int16_t ChangeCoin(ElemBase*, XPoint3*, int16_t) override { return 0; }
  int16_t RotFacePoint(ElemBase*, XPoint3*, int16_t, int16_t) override { return 0; }
  int16_t RotFaceAngle(ElemBase*, double*, int16_t, int16_t) override { return 0; }
  int16_t ForceFaceAng(ElemBase*, double*, int16_t, int16_t, uint8_t) override { return 0; }
  int16_t GetTypeMF(ElemBase*) override { return -1; }
  bool MultiFaceIsCoherent(ElemBase*) override { return true; }
  bool OuvertureHorsPere(ElemBase*, ElemBase*) override { return false; }
  uint32_t LireBibID(ElemBase*) override { return 0; }
  void GetPts(ElemBase*, XPoint3* p1, XPoint3* p2) override { *p1 = *p2 = XPoint3(0, 0, 0); }
  void SetPts(ElemBase*, const XPoint3*, const XPoint3*) override {}
  void GetCercle(ElemBase*, XPoint3* dep, XPoint3* fin, XPoint3* inter, XPoint3* centre,
                 double* rayon) override {
    *dep = *fin = *inter = *centre = XPoint3(0, 0, 0);
    *rayon = 0.0;
  }
  bool SegmentIsCoherent(ElemBase*) override { return true; }
  bool CercleIsCoherent(ElemBase*) override { return true; }
  int16_t IntersectionElement(ElemBase*, ElemBase*, XPoint3*) override { return -1; }
  void CotationGetPoints(ElemBase*, XPoint3* origine, XPoint3* extremite) override {
    *origine = XPoint3(0, 0, 0);
    *extremite = XPoint3(1, 0, 0);
  }
  int32_t CompterStyleTexte(BaseDD*, uint32_t) override { return 0; }
  int32_t CompterStyleCotation(BaseDD*, uint32_t) override { return 0; }
  int32_t CompterStyleHachure(BaseDD*, uint32_t) override { return 0; }
};
