// PntBParam: defaults (2 cm markers, 1 m along, halfway, four dividing points) and the stored form.
#include "params/PntBParam.h"

#include <limits>

#include "foundation/FileArchive.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

// Sets the point tools' defaults and limits, and stores them behind the common element fields
// through one Transfer shared by reading, writing and sizing.
PntBParam::PntBParam()
    : fTaille(20000.0),
      fCouleur(ColorFromClut(0)),
      fPosition(100000.0),
      fProportion(50.0),
      fNombre(4) {
  fTitre = kTitrePntBParam;
  // For a double, min() is the smallest positive normal value, not the most negative, so zero is
  // excluded.
  fPosition.SetLimits(std::numeric_limits<double>::min(), std::numeric_limits<double>::max());
  fNombre.SetLimits(2.0, 100.0);
}

PntBParam::~PntBParam() = default;

template <class Archive>
void PntBParam::Transfer(Archive& ar) {
  // The common part must come first, as existing files hold it there.
  ElemParam::Transfer(ar);
  ar(fTaille, fCouleur, fPosition, fProportion, fNombre);
}

int16_t PntBParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t PntBParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void PntBParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
