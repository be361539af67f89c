// Parameters of the door and window frames placed into openings: scale, frame of the document's
// frame library, rotation, insertion point and the automatic fitting along each axis.
#pragma once

#include <cstdint>

#include "params/ElemParam.h"

// 118 bytes on disk.
class HuiParam : public ElemParam {
 public:
  HuiParam();
  ~HuiParam() override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  EReel fEchelle;          // scale (1)
  EULong fHuisserie;       // identifier in the frame library list (0)
  EReel fAngle;            // rotation (0)
  EShort fPointInsertion;  // point of the frame's box placed on the click (8)
  uint8_t fAutoX;          // fitted to the opening along x, y, z (1, 1, 1)
  uint8_t fAutoY;
  uint8_t fAutoZ;
  uint8_t fOptionCouleur;  // (0)
};
