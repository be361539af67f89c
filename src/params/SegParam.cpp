// SegParam: defaults (a 1 m segment at 45 degrees, series of one at 10 cm) and the stored form.
#include "params/SegParam.h"

#include "foundation/FileArchive.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

// Keeps the starting values of the segment tools and moves them to and from a file, with Write,
// Read and DoNeedDiskSpace all driven by the one field list in Transfer.
SegParam::SegParam()
    : fTexture(0),
      fEpaisseur(0),
      fCouleur(ColorFromClut(0)),
      fPas(10000.0),
      fNombre(1),
      fLongueur(100000.0),
      fTypeSegment(3),
      fReserve(1) {
  fTitre = kTitreSegParam;
  // With 100000 to the metre, the lower limit of 10 is 0.1 mm.
  fPas.SetLimits(10.0, 2e20);
  fNombre.SetLimits(0.0, 100.0);
  fLongueur.SetLimits(10.0, 2e20);
  fAngle.SetAngleDegres(45.0);
}

SegParam::~SegParam() = default;

template <class Archive>
void SegParam::Transfer(Archive& ar) {
  // The common part leads the stored form, so moving it would misread existing files.
  ElemParam::Transfer(ar);
  ar(fTexture, fEpaisseur);
  ar.Colour(fCouleur);
  ar(fPas, fNombre, fLongueur, fAngle, fTypeSegment, fReserve);
}

int16_t SegParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t SegParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void SegParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
