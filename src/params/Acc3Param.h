// Parameters of the 3D accessories: scale along each axis, object of the document's accessory
// library, spacing of repeated placements, rotation and insertion point.
#pragma once

#include <cstdint>

#include "foundation/ELBDD.h"
#include "params/ElemParam.h"

// 214 bytes on disk.
class Acc3Param : public ElemParam {
 public:
  Acc3Param();
  ~Acc3Param() override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  EReel fEchelleX;  // scale along x, y, z (1, 1, 1)
  EReel fEchelleY;
  EReel fEchelleZ;
  EULong fAccessoire;  // identifier in the accessory library list (0)
  ELBDD fPasX;         // spacing of repeated placements (1 m, 1 m)
  ELBDD fPasY;
  EReel fAngle;            // rotation (0)
  EShort fPointInsertion;  // point of the object's box placed on the click (0)
  uint8_t fVertical;       // (0)
  uint8_t fOptions[3];     // stored, 0
};
