// Parameters of the 3D accessories: defaults and the file form in its stored order (214 bytes).
#include "params/Acc3Param.h"

#include "foundation/TKivFile.h"

Acc3Param::Acc3Param()
    : fEchelleX(1.0),
      fEchelleY(1.0),
      fEchelleZ(1.0),
      fAccessoire(0),
      fPasX(100000.0),
      fPasY(100000.0),
      fAngle(0.0),
      fPointInsertion(0),
      fVertical(0),
      fOptions{0, 0, 0} {
  fTitre = kTitreAcc3Param;
}

Acc3Param::~Acc3Param() = default;

int16_t Acc3Param::Write(TKivFile* file) const {
  int16_t s = ElemParam::Write(file);
  s |= fEchelleX.Write(file);
  s |= fEchelleY.Write(file);
  s |= fEchelleZ.Write(file);
  s |= fAccessoire.Write(file);
  s |= fPasX.Write(file);
  s |= fPasY.Write(file);
  s |= fAngle.Write(file);
  s |= fPointInsertion.Write(file);
  s |= file->Write(&fVertical);
  for (const uint8_t& option : fOptions) s |= file->Write(&option);
  return s;
}

int16_t Acc3Param::Read(TKivFile* file) {
  int16_t s = ElemParam::Read(file);
  s |= fEchelleX.Read(file);
  s |= fEchelleY.Read(file);
  s |= fEchelleZ.Read(file);
  s |= fAccessoire.Read(file);
  s |= fPasX.Read(file);
  s |= fPasY.Read(file);
  s |= fAngle.Read(file);
  s |= fPointInsertion.Read(file);
  s |= file->Read(&fVertical);
  for (uint8_t& option : fOptions) s |= file->Read(&option);
  return s;
}

void Acc3Param::DoNeedDiskSpace(int32_t& size) const {
  ElemParam::DoNeedDiskSpace(size);
  fEchelleX.DoNeedDiskSpace(size);
  fEchelleY.DoNeedDiskSpace(size);
  fEchelleZ.DoNeedDiskSpace(size);
  fAccessoire.DoNeedDiskSpace(size);
  fPasX.DoNeedDiskSpace(size);
  fPasY.DoNeedDiskSpace(size);
  fAngle.DoNeedDiskSpace(size);
  fPointInsertion.DoNeedDiskSpace(size);
  size += 1 + 3;  // vertical and the option bytes
}
