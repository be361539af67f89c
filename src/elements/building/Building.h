// Start-up of the building elements and what the database asks of blocks and multi-faces: the
// classes registered by type code, the geometric cores of the T and L joints, and the building
// folder's part of the element services.
#pragma once

#include <cstdint>

#include "database/ServicesElements.h"

class Bloc;

// Registers Bloc (1), MultiFace (0x10000004, and 4 for the 1999 record), Ouv (6) and
// Accessoire3D (5) and installs the block, face-mesh and accessory drawers of the model device. 0
// on success.
int16_t BuildingAtLaunch();
// Puts the block drawers into the model device's drawer table.
void InstallerDessinBatiment();

// The geometric cores of the T and L joints.
// T: face fa of block a goes onto the plane of face fb of block b; true on success.
bool IntersectionBlocT(Bloc* a, Bloc* b, int16_t fa, int16_t fb);
// L: both blocks are trimmed to their mitre plane; the first face number gets the kept side in its
// high byte. On failure both blocks are left as they were.
bool IntersectionBlocL(Bloc* a, Bloc* b, int16_t* fa, int16_t* fb);

// The answers of blocks, multi-faces and openings to the database: joints, edge visibility, the
// edit actions that histories replay and the consistency check. An element of another kind gets the
// answers of the folder below (the database doing without).
class ServicesBatiment : public ServicesElements {
 public:
  bool IntersectionBlocT(ElemBase* a, ElemBase* b, int16_t fa, int16_t fb) override;
  bool IntersectionBlocL(ElemBase* a, ElemBase* b, int16_t* fa, int16_t* fb) override;
  void VisibiliteON(ElemBase* bloc, uint32_t bits) override;
  void VisibiliteOFF(ElemBase* bloc, uint32_t bits) override;
  void VisibiliteFaceON(ElemBase* bloc, int16_t face) override;
  void VisibiliteFaceOFF(ElemBase* bloc, int16_t face) override;
  bool BlocIsCoherent(ElemBase* bloc) override;
  void BlocGetPtBasHaut(ElemBase* bloc, XPoint3* bas, XPoint3* haut) override;
  void BlocAjusteSurPlan(ElemBase* bloc, XPlan* plan, int16_t face) override;
  int16_t Elargir(ElemBase* e, XPoint3* p, double d, int16_t face, uint8_t mode) override;
  int16_t ElargirSym(ElemBase* e, XPoint3* p, int16_t face) override;
  int16_t ForceLargeur(ElemBase* e, double largeur, int16_t face) override;
  int16_t ForceLargeurSym(ElemBase* e, double largeur, int16_t face) override;
  int16_t Dep4Faces(ElemBase* e, XPoint3* p1, XPoint3* p2) override;
  int16_t ChangeCoin(ElemBase* e, XPoint3* p, int16_t coin) override;
  int16_t RotFacePoint(ElemBase* e, XPoint3* p, int16_t a, int16_t b) override;
  int16_t RotFaceAngle(ElemBase* e, double* angle, int16_t a, int16_t b) override;
  int16_t ForceFaceAng(ElemBase* e, double* angle, int16_t a, int16_t b, uint8_t mode) override;
  int16_t GetTypeMF(ElemBase* multiFace) override;
  bool MultiFaceIsCoherent(ElemBase* multiFace) override;
  // No piece of the opening's twelve edges lies in its block swollen by the coordinate tolerance.
  bool OuvertureHorsPere(ElemBase* ouverture, ElemBase* pere) override;
  // A 3D accessory's class word (the frame flag) and library number.
  uint32_t ClasseAccessoire(ElemBase* accessoire) override;
  uint32_t LireBibID(ElemBase* elem) override;
  // Each repetition of the accessory becomes a copy of its library's elements, placed, on the
  // accessory's layer and drawings; the accessory is then killed. Nothing without room.
  void ExploseAcc3D(BaseDD* base, uint32_t id) override;
  // The placed drawing's recomputation (Accessoire2D::RecalculPers); its extent is measured again
  // and its display list made stale.
  void RecalculAcc2(BaseDD* base, uint32_t id) override;
};
