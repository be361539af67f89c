// Parameters of the openings: defaults, the derived one of sill, height and lintel, and the file
// form in its stored order (178 bytes).
#include "params/OuvParam.h"

#include "foundation/TKivFile.h"

namespace {
constexpr double kLongueurMaxOuv = 2e20;
}

OuvParam::OuvParam()
    : fLargeur(140000.0),
      fHauteur(120000.0),
      fAllege(80000.0),
      fLinteau(200000.0),
      fProfondeur(200000.0),
      fCalcul(kOuvCalculLinteau),
      fOptions{0, 0, 0, 1},
      fSansTableau(0),
      fGardeHistorique(0),
      fOptionBase(0),
      fVert(0) {
  fTitre = kTitreOuvParam;
  fLargeur.SetLimits(1.0, kLongueurMaxOuv);
  fHauteur.SetLimits(1.0, kLongueurMaxOuv);
}

OuvParam::~OuvParam() = default;

void OuvParam::Calculer() {
  switch (fCalcul) {
    case kOuvCalculAllege: fAllege.Set(fLinteau.Get() - fHauteur.Get()); break;
    case kOuvCalculHauteur: fHauteur.Set(fLinteau.Get() - fAllege.Get()); break;
    case kOuvCalculLinteau: fLinteau.Set(fAllege.Get() + fHauteur.Get()); break;
    default: break;
  }
}

int16_t OuvParam::Write(TKivFile* file) const {
  int16_t s = ElemParam::Write(file);
  s |= fLargeur.Write(file);
  s |= fHauteur.Write(file);
  s |= fAllege.Write(file);
  s |= fLinteau.Write(file);
  s |= fProfondeur.Write(file);
  s |= file->Write(&fCalcul);
  for (const uint8_t& option : fOptions) s |= file->Write(&option);
  s |= file->Write(&fSansTableau);
  s |= file->Write(&fGardeHistorique);
  return s;
}

int16_t OuvParam::Read(TKivFile* file) {
  int16_t s = ElemParam::Read(file);
  s |= fLargeur.Read(file);
  s |= fHauteur.Read(file);
  s |= fAllege.Read(file);
  s |= fLinteau.Read(file);
  s |= fProfondeur.Read(file);
  s |= file->Read(&fCalcul);
  for (uint8_t& option : fOptions) s |= file->Read(&option);
  s |= file->Read(&fSansTableau);
  s |= file->Read(&fGardeHistorique);
  return s;
}

void OuvParam::DoNeedDiskSpace(int32_t& size) const {
  ElemParam::DoNeedDiskSpace(size);
  fLargeur.DoNeedDiskSpace(size);
  fHauteur.DoNeedDiskSpace(size);
  fAllege.DoNeedDiskSpace(size);
  fLinteau.DoNeedDiskSpace(size);
  fProfondeur.DoNeedDiskSpace(size);
  size += 4 + 4 + 2;  // computed value, option bytes, two switches
}
