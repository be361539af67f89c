// Parameters of the wall joins (L, T, straight and segment joins): the join elements' common part,
// whose layer is 2, the cut length and the join switch.
#pragma once

#include <cstdint>

#include "foundation/ELBDD.h"
#include "params/ElemParam.h"

// 73 bytes on disk.
class RaccordParam : public ElemParam {
 public:
  RaccordParam();
  ~RaccordParam() override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  ELBDD fCoupe;      // cut length (10 cm)
  uint8_t fRaccord;  // read by the join tools, the block cut and the chain rotation (1)
};
