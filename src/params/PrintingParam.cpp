// PrintingParam: defaults and the stored form (pages, frame, then the five pens as width and colour
// pairs).
#include "params/PrintingParam.h"

#include <algorithm>

#include "foundation/FileArchive.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

namespace {
// Print pen n takes colour table entry 250 + n by default.
constexpr int32_t kPremiereCouleurPlume = 250;
// The frame's default colour: base colour 3.
constexpr int32_t kCouleurCadre = 3;

// A page count within 1 to kMaxPages, and its limits (which the print page's edit keeps to) within
// them too: narrower limits stay, wider ones or none that fit are brought to 1 to kMaxPages.
void BornerPages(EShort& pages) {
  const double min = std::max<double>(pages.Min(), PrintingParam::kMinPages);
  const double max = std::min<double>(pages.Max(), PrintingParam::kMaxPages);
  if (pages.SetLimits(min, max) != 0)
    pages.SetLimits(PrintingParam::kMinPages, PrintingParam::kMaxPages);
  pages.Set(pages.GetValeur());
}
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
  BornerPages(fNbPagesH);
  BornerPages(fNbPagesV);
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

int16_t PrintingParam::Read(TKivFile* file) {
  const int16_t status = ReadFields(*this, file);
  BornerPages(fNbPagesH);
  BornerPages(fNbPagesV);
  return status;
}

void PrintingParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
