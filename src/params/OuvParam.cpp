// Parameters of the openings: defaults, the derived one of sill, height and lintel, and the file
// form in its stored order (178 bytes).
#include "params/OuvParam.h"

#include "foundation/FileArchive.h"
#include "foundation/TKivFile.h"

namespace {
// Keeps an opening's sill, height and lintel linked by lintel = sill + height, with fCalcul
// choosing which one Calculer derives; one field list serves saving, loading and sizing.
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

// Call this after changing one of the three values. With the defaults, 80000 + 120000 gives a
// lintel of 200000; an unknown fCalcul changes nothing.
void OuvParam::Calculer() {
  switch (fCalcul) {
    case kOuvCalculAllege: fAllege.Set(fLinteau.Get() - fHauteur.Get()); break;
    case kOuvCalculHauteur: fHauteur.Set(fLinteau.Get() - fAllege.Get()); break;
    case kOuvCalculLinteau: fLinteau.Set(fAllege.Get() + fHauteur.Get()); break;
    default: break;
  }
}

template <class Archive>
void OuvParam::Transfer(Archive& ar) {
  ElemParam::Transfer(ar);
  // All three linked values are stored with fCalcul and none is recomputed here. fOptionBase and
  // fVert are left out, so loading does not touch them.
  ar(fLargeur, fHauteur, fAllege, fLinteau, fProfondeur, fCalcul, fOptions, fSansTableau,
     fGardeHistorique);
}

int16_t OuvParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t OuvParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void OuvParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
