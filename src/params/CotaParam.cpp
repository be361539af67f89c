// CotaParam: defaults (dimension style 1, history kept) and the stored form.
#include "params/CotaParam.h"

#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

CotaParam::CotaParam() : fCouleur(ColorFromClut(0)), fStyle(1), fHistorique(1), fReserve(0) {
  fTitre = kTitreCotaParam;
}

CotaParam::~CotaParam() = default;

int16_t CotaParam::Write(TKivFile* file) const {
  int16_t s = ElemParam::Write(file);
  s |= fCouleur.Write(file);
  s |= fStyle.Write(file);
  for (const EULBDD& longueur : fLongueur) s |= longueur.Write(file);
  s |= fAngle.Write(file);
  s |= file->Write(&fHistorique);
  return s;
}

int16_t CotaParam::Read(TKivFile* file) {
  int16_t s = ElemParam::Read(file);
  s |= file->ReadEColor(&fCouleur);
  s |= fStyle.Read(file);
  for (EULBDD& longueur : fLongueur) s |= longueur.Read(file);
  s |= fAngle.Read(file);
  s |= file->Read(&fHistorique);
  return s;
}

void CotaParam::DoNeedDiskSpace(int32_t& size) const {
  ElemParam::DoNeedDiskSpace(size);
  fCouleur.DoNeedDiskSpace(size);
  fStyle.DoNeedDiskSpace(size);
  for (const EULBDD& longueur : fLongueur) longueur.DoNeedDiskSpace(size);
  fAngle.DoNeedDiskSpace(size);
  size += 1;
}
