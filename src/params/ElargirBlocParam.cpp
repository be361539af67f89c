// Parameters of the block-widening and deforming tools: defaults and the file form (48 bytes).
#include "params/ElargirBlocParam.h"

#include "foundation/TAngle.h"
#include "foundation/TKivFile.h"

ElargirBlocParam::ElargirBlocParam()
    : fElargissement(10000.0), fAngle(15.0 / 180.0 * TAngle::kPi) {}

ElargirBlocParam::~ElargirBlocParam() = default;

int16_t ElargirBlocParam::Write(TKivFile* file) const {
  int16_t s = fElargissement.Write(file);
  s |= fAngle.Write(file);
  return s;
}

int16_t ElargirBlocParam::Read(TKivFile* file) {
  int16_t s = fElargissement.Read(file);
  s |= fAngle.Read(file);
  return s;
}

void ElargirBlocParam::DoNeedDiskSpace(int32_t& size) const {
  fElargissement.DoNeedDiskSpace(size);
  fAngle.DoNeedDiskSpace(size);
}
