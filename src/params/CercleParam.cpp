// CercleParam: defaults (a 1 m half circle from -90 to 90 degrees) and the stored form.
#include "params/CercleParam.h"

#include "foundation/FileArchive.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

// Starts the arc tools at a radius of 100000 units, and describes the stored fields once for
// saving, loading and sizing.
CercleParam::CercleParam()
    : fTexture(0),
      fEpaisseur(0),
      fCouleur(ColorFromClut(0)),
      fAngleDebut(-90.0),
      fAngleFin(90.0),
      fRayon(100000.0) {
  fTitre = kTitreCercleParam;
}

CercleParam::~CercleParam() = default;

template <class Archive>
void CercleParam::Transfer(Archive& ar) {
  ElemParam::Transfer(ar);
  ar(fTexture, fEpaisseur);
  // The colour needs its own call because it goes through the file's colour format, and it must
  // stay between the pen width and the angles to keep the stored order.
  ar.Colour(fCouleur);
  ar(fAngleDebut, fAngleFin, fRayon);
}

int16_t CercleParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t CercleParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void CercleParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
