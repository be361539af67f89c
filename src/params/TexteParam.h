// TexteParam: the values with which the text tools place texts (colour, text style, own height,
// extremity, the room label positions, extension, attach point, frame and offset). An element
// block: the common element part first.
#pragma once

#include <cstdint>

#include "foundation/ELBDD.h"
#include "params/ElemParam.h"

class TexteParam : public ElemParam {
 public:
  TexteParam();
  ~TexteParam() override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // Stored, after the common part, in this order.
  EULong fCouleur;        // ('coul')
  EULong fStyle;          // text style ('styl')
  ELBDD fHauteur;         // used instead of the style's height when fAvecHauteur is set ('hau1')
  uint8_t fAvecHauteur;   // ('hau0')
  EShort fExtremite;      // ('ext0')
  EShort fPosEtiquette1;  // where the room tool places a room's label
  EShort fPosEtiquette2;
  ELBDD fExtension;  // ('extv')
  EShort fAttache;   // attach point ('atch')
  EShort fCadre;     // frame drawn around the text ('enca')
  ELBDD fDecalage;   // offset ('deca')
};
