// Parameters of the 2D accessories: defaults and the file form in its stored order (114 bytes).
#include "params/Acc2Param.h"

#include "foundation/TKivFile.h"

Acc2Param::Acc2Param()
    : fEchelle(1.0),
      fAngle(0.0),
      fBibliotheque(1),
      fDessin(1),
      fDessinsAffiches(),
      fReglageCalque1(0),
      fReglageCalque2(0) {
  fTitre = kTitreAcc2Param;
  fDessinsAffiches.SetOFF(1);
}

Acc2Param::~Acc2Param() = default;

int16_t Acc2Param::Write(TKivFile* file) const {
  int16_t s = ElemParam::Write(file);
  s |= fEchelle.Write(file);
  s |= fAngle.Write(file);
  s |= fBibliotheque.Write(file);
  s |= fDessin.Write(file);
  return s;
}

int16_t Acc2Param::Read(TKivFile* file) {
  int16_t s = ElemParam::Read(file);
  s |= fEchelle.Read(file);
  s |= fAngle.Read(file);
  s |= fBibliotheque.Read(file);
  s |= fDessin.Read(file);
  return s;
}

void Acc2Param::DoNeedDiskSpace(int32_t& size) const {
  ElemParam::DoNeedDiskSpace(size);
  fEchelle.DoNeedDiskSpace(size);
  fAngle.DoNeedDiskSpace(size);
  fBibliotheque.DoNeedDiskSpace(size);
  fDessin.DoNeedDiskSpace(size);
}
