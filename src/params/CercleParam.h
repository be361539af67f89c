// CercleParam: the values with which the circle and arc tools draw (dash pattern, pen width,
// colour, start and end angles in degrees, radius). An element block: the common element part
// first.
#pragma once

#include <cstdint>

#include "foundation/ELBDD.h"
#include "params/ElemParam.h"

class CercleParam : public ElemParam {
 public:
  CercleParam();
  ~CercleParam() override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // Stored, after the common part, in this order.
  EShort fTexture;    // ('txtr')
  EShort fEpaisseur;  // ('epai')
  EULong fCouleur;    // ('coul')
  EReel fAngleDebut;  // degrees ('angd')
  EReel fAngleFin;    // degrees ('angf')
  EULBDD fRayon;      // ('rayo')
};
