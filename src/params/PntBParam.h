// PntBParam: the values with which the construction-point tools place points on elements and divide
// them (marker size, colour, distance or percentage along the element, number of dividing points).
// An element block: the common element part first.
#pragma once

#include <cstdint>

#include "foundation/ELBDD.h"
#include "params/ElemParam.h"

class PntBParam : public ElemParam {
 public:
  PntBParam();
  ~PntBParam() override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // Stored, after the common part, in this order.
  ELBDD fTaille;      // marker size ('forc')
  EULong fCouleur;    // read back as stored, without the colour mapping
  ELBDD fPosition;    // distance along the element, strictly positive ('posi')
  EReel fProportion;  // percentage along the element ('prop')
  EULong fNombre;     // dividing points, 2 to 100 ('nomb')
};
