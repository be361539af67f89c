// Parameters of the wall joins: defaults (the join elements go to layer 2) and the file form in
// its stored order (73 bytes).
#include "params/RaccordParam.h"

#include "foundation/FileArchive.h"
#include "foundation/TKivFile.h"

RaccordParam::RaccordParam() : fCoupe(10000.0), fRaccord(1) {
  fTitre = kTitreRaccordParam;
  fCalque.Set(2);
}

RaccordParam::~RaccordParam() = default;

template <class Archive>
void RaccordParam::Transfer(Archive& ar) {
  ElemParam::Transfer(ar);
  ar(fCoupe, fRaccord);
}

int16_t RaccordParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t RaccordParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void RaccordParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
