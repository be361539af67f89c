// Parameters of the block-widening and deforming tools: defaults and the file form (48 bytes).
#include "params/ElargirBlocParam.h"

#include "foundation/FileArchive.h"
#include "foundation/TAngle.h"
#include "foundation/TKivFile.h"

// Starts with a widening of 10000 units and an angle of about 0.262 radians, and uses one field
// list to save, load and size them.
ElargirBlocParam::ElargirBlocParam()
    : fElargissement(10000.0), fAngle(15.0 / 180.0 * TAngle::kPi) {}

ElargirBlocParam::~ElargirBlocParam() = default;

template <class Archive>
void ElargirBlocParam::Transfer(Archive& ar) {
  // These two values are the whole record: no common element part comes first, unlike in the
  // element blocks.
  ar(fElargissement, fAngle);
}

int16_t ElargirBlocParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t ElargirBlocParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void ElargirBlocParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
