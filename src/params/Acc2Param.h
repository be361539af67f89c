// Parameters of the 2D accessories, drawings placed from other documents: scale, rotation, source
// document in the 2D library list and which of its named drawings is placed.
#pragma once

#include <cstdint>

#include "params/ElemParam.h"

// 114 bytes on disk; the drawings shown and the layer setting are held in memory only.
class Acc2Param : public ElemParam {
 public:
  Acc2Param();
  ~Acc2Param() override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  EReel fEchelle;        // scale (1)
  EReel fAngle;          // rotation (0)
  EULong fBibliotheque;  // identifier of the source document in the 2D library list (1)
  EShort fDessin;        // named drawing of the source document that is placed (1)
  // Held in memory only.
  DFlag fDessinsAffiches;  // empty
  EULong fReglageCalque1;  // layer setting of the source document (0)
  EULong fCoupe;           // saved section of the source document (0)
};
