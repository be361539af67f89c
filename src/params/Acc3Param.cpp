// Parameters of the 3D accessories: defaults and the file form in its stored order (214 bytes).
#include "params/Acc3Param.h"

#include "foundation/FileArchive.h"
#include "foundation/TKivFile.h"

// Fills in a unit-scale, unrotated object repeated every metre, and lets a single Transfer serve
// saving, loading and measuring.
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
  // The ElemParam constructor has already set its own title, so this must be an assignment in the
  // body.
  fTitre = kTitreAcc3Param;
}

Acc3Param::~Acc3Param() = default;

template <class Archive>
void Acc3Param::Transfer(Archive& ar) {
  // The qualified name matters: a bare Transfer(ar) would call this same method without end.
  ElemParam::Transfer(ar);
  ar(fEchelleX, fEchelleY, fEchelleZ, fAccessoire, fPasX, fPasY, fAngle, fPointInsertion, fVertical,
     fOptions);
}

int16_t Acc3Param::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t Acc3Param::Read(TKivFile* file) { return ReadFields(*this, file); }

void Acc3Param::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
