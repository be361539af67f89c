// Parameters of the door and window frames: defaults and the file form in its stored order
// (118 bytes).
#include "params/HuiParam.h"

#include "foundation/FileArchive.h"
#include "foundation/TKivFile.h"

HuiParam::HuiParam()
    : fEchelle(1.0),
      fHuisserie(0),
      fAngle(0.0),
      fPointInsertion(8),
      fAutoX(1),
      fAutoY(1),
      fAutoZ(1),
      fOptionCouleur(0) {
  fTitre = kTitreHuiParam;
}

HuiParam::~HuiParam() = default;

template <class Archive>
void HuiParam::Transfer(Archive& ar) {
  ElemParam::Transfer(ar);
  ar(fEchelle, fHuisserie, fAngle, fPointInsertion, fAutoX, fAutoY, fAutoZ, fOptionCouleur);
}

int16_t HuiParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t HuiParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void HuiParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
