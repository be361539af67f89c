// Parameters of the block tools (walls, slabs, prisms): colour, attribute, base, height, length,
// width and direction of the next block, where the drawn line lies in it, the shapes of a chained
// wall's ends and the switches that its construction history records.
#pragma once

#include <cstdint>

#include "foundation/ELBDD.h"
#include "foundation/TAngle.h"
#include "params/ElemParam.h"

// Where the drawn line lies in the block.
enum : int32_t { kBlocGauche = 1, kBlocCentre = 2, kBlocDroite = 3 };
// Shape of the start or end of a chained wall.
enum : int32_t { kJonctionL = 1, kJonctionSimple = 2, kJonctionT = 3 };

// 229 bytes on disk; the limit angles and the centre anchor are held in memory only.
class BlocParam : public ElemParam {
 public:
  BlocParam();
  ~BlocParam() override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  EULong fCouleur;         // colour of new blocks (base colour 0)
  int32_t fAttribut;       // copied unchanged into every new block
  ELBDD fBase;             // base above the working plane (0)
  EULBDD fHauteur;         // height (2.5 m)
  EULBDD fLongueur;        // length for the one-point tools (1 m)
  EULBDD fLargeur;         // thickness (0.4 m)
  EAngle fAngle;           // direction for the one-point tools (45 degrees)
  int32_t fReserveLong;    // stored, unused
  int16_t fReserveShort;   // stored, unused
  int32_t fPosition;       // kBlocGauche, kBlocCentre, kBlocDroite
  int32_t fJonctionDebut;  // kJonctionL, kJonctionSimple, kJonctionT
  int32_t fJonctionFin;
  uint8_t fVert;            // recorded in each new block's history
  uint8_t fTransfert;       // set by the tool that copies a picked block's values
  uint8_t fOptionJonction;  // passed to the automatic L joins of a wall chain
  EAngle fPente;            // slope angle (0)
  // Held in memory only.
  TAngle fAngleLimite1;   // -180 degrees in [-pi, pi)
  TAngle fAngleLimite2;   // 179.99 degrees in [-pi, pi)
  EShort fAncrageCentre;  // anchor code of the centred-block tool (20)
};
