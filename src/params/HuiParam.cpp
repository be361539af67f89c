// Parameters of the door and window frames: defaults and the file form in its stored order
// (118 bytes).
#include "params/HuiParam.h"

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

int16_t HuiParam::Write(TKivFile* file) const {
  int16_t s = ElemParam::Write(file);
  s |= fEchelle.Write(file);
  s |= fHuisserie.Write(file);
  s |= fAngle.Write(file);
  s |= fPointInsertion.Write(file);
  s |= file->Write(&fAutoX);
  s |= file->Write(&fAutoY);
  s |= file->Write(&fAutoZ);
  s |= file->Write(&fOptionCouleur);
  return s;
}

int16_t HuiParam::Read(TKivFile* file) {
  int16_t s = ElemParam::Read(file);
  s |= fEchelle.Read(file);
  s |= fHuisserie.Read(file);
  s |= fAngle.Read(file);
  s |= fPointInsertion.Read(file);
  s |= file->Read(&fAutoX);
  s |= file->Read(&fAutoY);
  s |= file->Read(&fAutoZ);
  s |= file->Read(&fOptionCouleur);
  return s;
}

void HuiParam::DoNeedDiskSpace(int32_t& size) const {
  ElemParam::DoNeedDiskSpace(size);
  fEchelle.DoNeedDiskSpace(size);
  fHuisserie.DoNeedDiskSpace(size);
  fAngle.DoNeedDiskSpace(size);
  fPointInsertion.DoNeedDiskSpace(size);
  size += 4;  // automatic x, y, z and the colour option
}
