// SegParam: defaults (a 1 m segment at 45 degrees, series of one at 10 cm) and the stored form.
#include "params/SegParam.h"

#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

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
  fPas.SetLimits(10.0, 2e20);
  fNombre.SetLimits(0.0, 100.0);
  fLongueur.SetLimits(10.0, 2e20);
  fAngle.SetAngleDegres(45.0);
}

SegParam::~SegParam() = default;

int16_t SegParam::Write(TKivFile* file) const {
  int16_t s = ElemParam::Write(file);
  s |= fTexture.Write(file);
  s |= fEpaisseur.Write(file);
  s |= fCouleur.Write(file);
  s |= fPas.Write(file);
  s |= fNombre.Write(file);
  s |= fLongueur.Write(file);
  s |= fAngle.Write(file);
  s |= file->Write(&fTypeSegment);
  s |= file->Write(&fReserve);
  return s;
}

int16_t SegParam::Read(TKivFile* file) {
  int16_t s = ElemParam::Read(file);
  s |= fTexture.Read(file);
  s |= fEpaisseur.Read(file);
  s |= file->ReadEColor(&fCouleur);
  s |= fPas.Read(file);
  s |= fNombre.Read(file);
  s |= fLongueur.Read(file);
  s |= fAngle.Read(file);
  s |= file->Read(&fTypeSegment);
  s |= file->Read(&fReserve);
  return s;
}

void SegParam::DoNeedDiskSpace(int32_t& size) const {
  ElemParam::DoNeedDiskSpace(size);
  fTexture.DoNeedDiskSpace(size);
  fEpaisseur.DoNeedDiskSpace(size);
  fCouleur.DoNeedDiskSpace(size);
  fPas.DoNeedDiskSpace(size);
  fNombre.DoNeedDiskSpace(size);
  fLongueur.DoNeedDiskSpace(size);
  fAngle.DoNeedDiskSpace(size);
  size += 4 + 4;
}
