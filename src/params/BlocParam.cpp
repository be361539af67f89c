// Parameters of the block tools: defaults and the file form in its stored order (229 bytes).
#include "params/BlocParam.h"

#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

namespace {
constexpr double kLongueurMaxBloc = 2e20;
}

BlocParam::BlocParam()
    : fCouleur(ColorFromClut(0)),
      fAttribut(0),
      fBase(0.0),
      fHauteur(250000.0),
      fLongueur(100000.0),
      fLargeur(40000.0),
      fAngle(TAngle::kPi / 4.0),
      fReserveLong(0),
      fReserveShort(0),
      fPosition(kBlocCentre),
      fJonctionDebut(kJonctionSimple),
      fJonctionFin(kJonctionSimple),
      fVert(0),
      fTransfert(0),
      fOptionJonction(0),
      fPente(0.0),
      fAngleLimite1(-TAngle::kPi, -TAngle::kPi),
      fAngleLimite2(179.99 / 180.0 * TAngle::kPi, -TAngle::kPi),
      fAncrageCentre(20) {
  fTitre = kTitreBlocParam;
  fHauteur.SetLimits(1.0, kLongueurMaxBloc);
  fLongueur.SetLimits(1.0, kLongueurMaxBloc);
  fLargeur.SetLimits(1.0, kLongueurMaxBloc);
}

BlocParam::~BlocParam() = default;

int16_t BlocParam::Write(TKivFile* file) const {
  int16_t s = ElemParam::Write(file);
  s |= fCouleur.Write(file);
  s |= file->Write(&fAttribut);
  s |= fBase.Write(file);
  s |= fHauteur.Write(file);
  s |= fLongueur.Write(file);
  s |= fLargeur.Write(file);
  s |= fAngle.Write(file);
  s |= file->Write(&fReserveLong);
  s |= file->Write(&fReserveShort);
  s |= file->Write(&fPosition);
  s |= file->Write(&fJonctionDebut);
  s |= file->Write(&fJonctionFin);
  s |= file->Write(&fVert);
  s |= file->Write(&fTransfert);
  s |= file->Write(&fOptionJonction);
  s |= fPente.Write(file);
  return s;
}

int16_t BlocParam::Read(TKivFile* file) {
  int16_t s = ElemParam::Read(file);
  s |= file->ReadEColor(&fCouleur);
  s |= file->Read(&fAttribut);
  s |= fBase.Read(file);
  s |= fHauteur.Read(file);
  s |= fLongueur.Read(file);
  s |= fLargeur.Read(file);
  s |= fAngle.Read(file);
  s |= file->Read(&fReserveLong);
  s |= file->Read(&fReserveShort);
  s |= file->Read(&fPosition);
  s |= file->Read(&fJonctionDebut);
  s |= file->Read(&fJonctionFin);
  s |= file->Read(&fVert);
  s |= file->Read(&fTransfert);
  s |= file->Read(&fOptionJonction);
  s |= fPente.Read(file);
  return s;
}

void BlocParam::DoNeedDiskSpace(int32_t& size) const {
  ElemParam::DoNeedDiskSpace(size);
  fCouleur.DoNeedDiskSpace(size);
  size += 4;  // attribute
  fBase.DoNeedDiskSpace(size);
  fHauteur.DoNeedDiskSpace(size);
  fLongueur.DoNeedDiskSpace(size);
  fLargeur.DoNeedDiskSpace(size);
  fAngle.DoNeedDiskSpace(size);
  size += 4 + 2 + 3 * 4 + 3;  // spare long and short, side, two joins, three switches
  fPente.DoNeedDiskSpace(size);
}
