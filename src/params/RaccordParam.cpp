// Parameters of the wall joins: defaults (the join elements go to layer 2) and the file form in
// its stored order (73 bytes).
#include "params/RaccordParam.h"

#include "foundation/TKivFile.h"

RaccordParam::RaccordParam() : fCoupe(10000.0), fRaccord(1) {
  fTitre = kTitreRaccordParam;
  fCalque.Set(2);
}

RaccordParam::~RaccordParam() = default;

int16_t RaccordParam::Write(TKivFile* file) const {
  int16_t s = ElemParam::Write(file);
  s |= fCoupe.Write(file);
  s |= file->Write(&fRaccord);
  return s;
}

int16_t RaccordParam::Read(TKivFile* file) {
  int16_t s = ElemParam::Read(file);
  s |= fCoupe.Read(file);
  s |= file->Read(&fRaccord);
  return s;
}

void RaccordParam::DoNeedDiskSpace(int32_t& size) const {
  ElemParam::DoNeedDiskSpace(size);
  fCoupe.DoNeedDiskSpace(size);
  size += 1;  // join switch
}
