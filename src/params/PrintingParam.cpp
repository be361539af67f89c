// PrintingParam: defaults and the stored form (pages, frame, then the five pens as width and colour
// pairs).
#include "params/PrintingParam.h"

#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

namespace {
// Print pen n takes colour table entry 250 + n by default.
constexpr int32_t kPremiereCouleurPlume = 250;
// The frame's default colour: base colour 3.
constexpr int32_t kCouleurCadre = 3;
}  // namespace

PrintingParam::PrintingParam()
    : fNbPagesH(1),
      fNbPagesV(1),
      fCadreVisible(0),
      fCouleurCadre(ColorFromClut(kCouleurCadre)),
      fCouleurPlumes(0),
      fEpaisseurPlumes(1) {
  for (int i = 0; i < kNbPlumes; ++i) {
    fEpaisseur[i] = EReel(0.0);
    fCouleur[i] = EULong(ColorFromClut(kPremiereCouleurPlume + i));
  }
}

PrintingParam::~PrintingParam() = default;

int16_t PrintingParam::Write(TKivFile* file) const {
  int16_t s = fNbPagesH.Write(file);
  s |= fNbPagesV.Write(file);
  s |= file->Write(&fCadreVisible);
  s |= fCouleurCadre.Write(file);
  s |= file->Write(&fCouleurPlumes);
  s |= file->Write(&fEpaisseurPlumes);
  for (int i = 0; i < kNbPlumes; ++i) {
    s |= fEpaisseur[i].Write(file);
    s |= fCouleur[i].Write(file);
  }
  return s;
}

int16_t PrintingParam::Read(TKivFile* file) {
  int16_t s = fNbPagesH.Read(file);
  s |= fNbPagesV.Read(file);
  s |= file->Read(&fCadreVisible);
  s |= file->ReadEColor(&fCouleurCadre);
  s |= file->Read(&fCouleurPlumes);
  s |= file->Read(&fEpaisseurPlumes);
  for (int i = 0; i < kNbPlumes; ++i) {
    s |= fEpaisseur[i].Read(file);
    s |= file->ReadEColor(&fCouleur[i]);
  }
  return s;
}

void PrintingParam::DoNeedDiskSpace(int32_t& size) const {
  fNbPagesH.DoNeedDiskSpace(size);
  fNbPagesV.DoNeedDiskSpace(size);
  size += 1;
  fCouleurCadre.DoNeedDiskSpace(size);
  size += 2;
  for (int i = 0; i < kNbPlumes; ++i) {
    fEpaisseur[i].DoNeedDiskSpace(size);
    fCouleur[i].DoNeedDiskSpace(size);
  }
}
