// CercleParam: defaults (a 1 m half circle from -90 to 90 degrees) and the stored form.
#include "params/CercleParam.h"

#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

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

int16_t CercleParam::Write(TKivFile* file) const {
  int16_t s = ElemParam::Write(file);
  s |= fTexture.Write(file);
  s |= fEpaisseur.Write(file);
  s |= fCouleur.Write(file);
  s |= fAngleDebut.Write(file);
  s |= fAngleFin.Write(file);
  s |= fRayon.Write(file);
  return s;
}

int16_t CercleParam::Read(TKivFile* file) {
  int16_t s = ElemParam::Read(file);
  s |= fTexture.Read(file);
  s |= fEpaisseur.Read(file);
  s |= file->ReadEColor(&fCouleur);
  s |= fAngleDebut.Read(file);
  s |= fAngleFin.Read(file);
  s |= fRayon.Read(file);
  return s;
}

void CercleParam::DoNeedDiskSpace(int32_t& size) const {
  ElemParam::DoNeedDiskSpace(size);
  fTexture.DoNeedDiskSpace(size);
  fEpaisseur.DoNeedDiskSpace(size);
  fCouleur.DoNeedDiskSpace(size);
  fAngleDebut.DoNeedDiskSpace(size);
  fAngleFin.DoNeedDiskSpace(size);
  fRayon.DoNeedDiskSpace(size);
}
