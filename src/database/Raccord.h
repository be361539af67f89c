// Joints between two blocks: ElemRelation and its kinds Raccord0 (straight), RaccordL and RaccordT.
// A joint names its first block as pere (face 1) and its second as mere (face 2); it is never shown
// nor picked, and its replay trims the blocks and hides the joined edges through the block services
// of the element folders (ServicesElements).
#pragma once

#include <cstdint>

#include "database/ElemTypes.h"
#include "database/Element3D.h"

// Type codes of the joints (the blocks and multi-faces they work on are in ElemTypes.h).
constexpr uint32_t kTypeRaccordL = 15;
constexpr uint32_t kTypeRaccordT = 16;
constexpr uint32_t kTypeRaccord0 = 18;
// Function number of the history of a multi-face that stands in for a face of its block.
constexpr uint32_t kFonctionFaceDeBloc = 1899;

// Joint flag: the replay leaves the blocks' edges visible (set by the tools on new straight
// joints, cleared on new L and T joints).
constexpr uint32_t kRaccordAretesVisibles = 0x80000000;

// Size of a joint record in the original layout.
constexpr uint32_t kTailleOrigineRaccord = 156;

// Edge bits of a block face: for side face f (0 to 3) its bottom and top edges and the vertical
// edges f and (f + 1) mod 4; face 4 the bottom ring, face 5 the top ring; 0 for other numbers.
uint32_t AretesFaceBloc(int16_t face);

// Joint base.
class ElemRelation : public Element3D {
 public:
  ElemRelation();
  ~ElemRelation() override = default;

  // Common part, pere and mere; a joint is not selectable, not drawable and not alive (0x7E2 off).
  int16_t IElemRelation(BaseDD* base, ElemParam* param, uint32_t pere, uint32_t mere);

  int16_t GetFace1() const { return fFace1; }
  int16_t GetFace2() const { return fFace2; }

  uint16_t GetCalque() const override { return GetCalquePropre(); }
  uint32_t GetCouleur(uint8_t) const override { return 0; }
  int16_t GetTexture() const override { return 0; }
  uint32_t GetBrosse() const override { return 0; }
  int16_t DoExplosion(ProcAction&) const override { return 0; }
  void Trace(TDessin*) override {}
  void TraceEncombrement(TDessin*) override {}
  int16_t Edit(TKivDoc*) override { return 0; }
  bool CalculEncombrement() override { return false; }
  bool GetEncombrement(XPoint3*, XPoint3*) override { return false; }
  int16_t ModifierElem(TMatrice4*, uint8_t) override { return 1; }
  double DistPtElem(XPoint3*) override { return 2147483647.0; }
  // For perspectives a joint is hidden and creates nothing.
  int32_t VisibleGlobal(EqListe&) override;
  void FCreeObj(PrmPers&, uint8_t) override {}
  void FCreeObjMasque(PrmPers&, EqPers*, uint8_t) override {}
  void FCreeObjMasqueCoupe(PrmPers&, EqPers*, uint8_t) override {}
  void FCreeObjCoupe(PrmPers&) override {}

  // Shows the joined faces again on the blocks, kills the joint, then the multi-faces that stood
  // in for the joined faces unless another joint of the block still joins that face.
  void Tuer(uint32_t opNumber) override;

  // The element header only: the box and colour are not stored.
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // The joint kinds' stored fields in order (header, face 1, face 2): one description for their
  // ReadRaccord, WriteRaccord and DoNeedDiskSpaceRaccord.
  template <class Archive>
  void Transfer(Archive& ar);

 protected:
  void SetFaces(int16_t face1, int16_t face2) {
    fFace1 = face1;
    fFace2 = face2;
  }
  // The kinds' initialiser: IElemRelation, then the two faces.
  int16_t IRaccord(BaseDD* base, ElemParam* param, uint32_t pere, uint32_t mere, int16_t face1,
                   int16_t face2);
  // The kinds' record: the header, then face 1 and face 2.
  int16_t ReadRaccord(TKivFile* file);
  int16_t WriteRaccord(TKivFile* file);
  void DoNeedDiskSpaceRaccord(int32_t& size);
  // End of the replay of straight and T joints: hides the edges of face 2 on the mere unless the
  // joint keeps them, and marks the pere modified; -1 when the edges cannot be reached.
  int16_t MasqueFaceMere(ElemBase* pere, ElemBase* mere);

 private:
  void TuerMultiface(uint32_t opNumber);

  int16_t fFace1;  // face of the pere
  int16_t fFace2;  // face of the mere
};

// The three joint kinds share their record (header, face 1, face 2), their history place after
// the joint part and an empty ExecuteHisto; each replays its own geometry in ExecuteHistos.
#define KIV_PARTIE_RACCORD(Classe)                                                        \
  int16_t ExecuteHisto(Historique*) override { return 0; }                                \
  Historique* GetHistoriquePos() override {                                               \
    return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(Classe)); \
  }                                                                                       \
  int16_t Read(TKivFile* file) override { return ReadRaccord(file); }                     \
  int16_t Write(TKivFile* file) override { return WriteRaccord(file); }                   \
  void DoNeedDiskSpace(int32_t& size) override { DoNeedDiskSpaceRaccord(size); }

// Straight joint: no geometry change; it hides the joined edges of the mere.
class Raccord0 : public ElemRelation {
 public:
  Raccord0();
  ~Raccord0() override = default;

  int16_t IRaccord0(BaseDD* base, ElemParam* param, uint32_t pere, uint32_t mere, int16_t face1,
                    int16_t face2) {
    return IRaccord(base, param, pere, mere, face1, face2);
  }
  uint32_t GetType() const override { return kTypeRaccord0; }
  void GetName(char* buffer) override;
  int16_t ExecuteHistos() override;
  // Duplicated with its first block alone.
  bool ClnAutorisationMere() override { return true; }
  KIV_PARTIE_RACCORD(Raccord0)
};

// L joint: trims both blocks to each other.
class RaccordL : public ElemRelation {
 public:
  RaccordL();
  ~RaccordL() override = default;

  int16_t IRaccordL(BaseDD* base, ElemParam* param, uint32_t pere, uint32_t mere, int16_t face1,
                    int16_t face2) {
    return IRaccord(base, param, pere, mere, face1, face2);
  }
  uint32_t GetType() const override { return kTypeRaccordL; }
  void GetName(char* buffer) override;
  int16_t ExecuteHistos() override;
  KIV_PARTIE_RACCORD(RaccordL)
};

// T joint: moves face 1 of the pere onto the plane of face 2 of the mere.
class RaccordT : public ElemRelation {
 public:
  RaccordT();
  ~RaccordT() override = default;

  int16_t IRaccordT(BaseDD* base, ElemParam* param, uint32_t pere, uint32_t mere, int16_t face1,
                    int16_t face2) {
    return IRaccord(base, param, pere, mere, face1, face2);
  }
  uint32_t GetType() const override { return kTypeRaccordT; }
  void GetName(char* buffer) override;
  int16_t ExecuteHistos() override;
  bool ClnAutorisationMere() override { return true; }
  KIV_PARTIE_RACCORD(RaccordT)
};

#undef KIV_PARTIE_RACCORD

// Joint look-ups among a block's children (faces compared on their low byte). GetEnfantRaccord:
// the type code (15, 16 or 18) of the first joint on face f, the block being its pere through
// face 1, or its mere through face 2 (always for L joints, for T and straight joints only with
// avecMere); 0 when there is none. ExisteEnfantRaccord0: a straight joint already joins face f of
// the block to face g of block idAutre.
uint32_t GetEnfantRaccord(ElemBase* bloc, int16_t f, ElemBase** joint, uint8_t avecMere);
bool ExisteEnfantRaccord0(ElemBase* bloc, int16_t f, uint32_t idAutre, int16_t g);

// Registers the three joint kinds in the table of element type codes.
int16_t EnregistrerRaccords();
