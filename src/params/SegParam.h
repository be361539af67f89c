// SegParam: the values with which the segment tools draw single segments and series (dash pattern,
// pen width, colour, series step and count, length and angle of the one-point tools, segment type).
// An element block: the common element part first, then its own fields.
#pragma once

#include <cstdint>

#include "foundation/ELBDD.h"
#include "params/ElemParam.h"

class SegParam : public ElemParam {
 public:
  SegParam();
  ~SegParam() override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // Stored, after the common part, in this order.
  EShort fTexture;       // dash pattern ('txtr')
  EShort fEpaisseur;     // pen width index ('epai')
  EULong fCouleur;       // ('coul')
  EULBDD fPas;           // spacing of a series, 10 to 2e20 ('pas-')
  EULong fNombre;        // segments of a series, 0 to 100 ('nomb')
  EULBDD fLongueur;      // length of the one-point tools, 10 to 2e20 ('long')
  EAngle fAngle;         // direction of the one-point tools
  int32_t fTypeSegment;  // 1 ('typg'), 2 ('typc'), 3 ('typd')
  int32_t fReserve;
};
