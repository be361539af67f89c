// The page set-up record of the annex chunk: written only for a document that has one, read from
// what is left of the annex body once the parameter blocks are read.
#include "database/MiseEnPage.h"

#include <cmath>

#include "foundation/TKivFile.h"

bool MiseEnPage::Valide() const {
  const auto cote = [](double v) { return std::isfinite(v) && v > 0 && v <= kCoteMax; };
  if (!cote(fLargeur) || !cote(fHauteur) || fPaysage > 1) return false;
  for (double m : fMarges)
    if (!std::isfinite(m) || m < 0) return false;
  // The margins are those of the page as printed: landscape turns the paper under them.
  const double l = fPaysage != 0 ? fHauteur : fLargeur;
  const double h = fPaysage != 0 ? fLargeur : fHauteur;
  return fMarges[0] + fMarges[2] < l && fMarges[1] + fMarges[3] < h;
}

int16_t MiseEnPage::Write(TKivFile* file) const {
  if (fPresente == 0) return 0;
  const uint32_t tag = kTag;
  const uint32_t longueur = kLongueur;
  const int32_t paysage = fPaysage != 0 ? 1 : 0;
  int16_t status = file->Write(&tag);
  status |= file->Write(&longueur);
  status |= file->Write(&fLargeur);
  status |= file->Write(&fHauteur);
  status |= file->Write(&paysage);
  for (const double& m : fMarges) status |= file->Write(&m);
  return status;
}

int16_t MiseEnPage::Read(TKivFile* file) {
  *this = MiseEnPage();
  if (file->OctetsRestants() <= 0) return 0;
  uint32_t tag = 0;
  uint32_t longueur = 0;
  int16_t status = file->Read(&tag);
  status |= file->Read(&longueur);
  if (status != 0) return status;
  if (static_cast<int64_t>(longueur) > file->OctetsRestants()) return -1;
  // Something a later version keeps there: not ours to read.
  if (tag != kTag) return 0;
  if (longueur < kLongueur) return -1;
  MiseEnPage lue;
  int32_t paysage = 0;
  status |= file->Read(&lue.fLargeur);
  status |= file->Read(&lue.fHauteur);
  status |= file->Read(&paysage);
  for (double& m : lue.fMarges) status |= file->Read(&m);
  if (status != 0) return status;
  if (paysage != 0 && paysage != 1) return -1;
  lue.fPaysage = static_cast<uint8_t>(paysage);
  if (!lue.Valide()) return -1;
  lue.fPresente = 1;
  *this = lue;
  return 0;
}
