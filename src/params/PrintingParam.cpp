// PrintingParam: defaults and the stored form (pages, frame, then the five pens as width and colour
// pairs).
#include "params/PrintingParam.h"

#include "foundation/FileArchive.h"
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

template <class Archive>
void PrintingParam::Transfer(Archive& ar) {
  ar(fNbPagesH, fNbPagesV, fCadreVisible);
  ar.Colour(fCouleurCadre);
  ar(fCouleurPlumes, fEpaisseurPlumes);
  for (int i = 0; i < kNbPlumes; ++i) {
    ar(fEpaisseur[i]);
    ar.Colour(fCouleur[i]);
  }
}

int16_t PrintingParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t PrintingParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void PrintingParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
