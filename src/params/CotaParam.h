// CotaParam: the values with which the dimension tools make dimensions (colour, dimension style,
// three lengths, angle, whether the new dimension keeps its construction history). An element
// block: the common element part first.
#pragma once

#include <cstdint>

#include "foundation/ELBDD.h"
#include "params/ElemParam.h"

class CotaParam : public ElemParam {
 public:
  static constexpr int kNbLongueurs = 3;

  CotaParam();
  ~CotaParam() override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // Stored, after the common part, in this order.
  EULong fCouleur;
  EULong fStyle;  // dimension style ('styl')
  EULBDD fLongueur[kNbLongueurs];
  EAngle fAngle;
  uint8_t fHistorique;  // new dimensions keep their construction history ('hist')
  // Held in memory only.
  uint8_t fReserve;
};
