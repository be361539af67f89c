// Parameters of the block tools: defaults and the file form in its stored order (229 bytes).
#include "params/BlocParam.h"

#include "foundation/FileArchive.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

namespace {
// Prepares the starting values and length limits of a block, then saves, loads and sizes it
// through one ordered field list that leaves out the limit angles and centre anchor.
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
  // With 100000 units to the metre, the lower limit of 1 is 0.01 mm, which rules out zero
  // dimensions; fBase gets no limits.
  fHauteur.SetLimits(1.0, kLongueurMaxBloc);
  fLongueur.SetLimits(1.0, kLongueurMaxBloc);
  fLargeur.SetLimits(1.0, kLongueurMaxBloc);
}

BlocParam::~BlocParam() = default;

template <class Archive>
void BlocParam::Transfer(Archive& ar) {
  ElemParam::Transfer(ar);
  ar.Colour(fCouleur);
  ar(fAttribut, fBase, fHauteur, fLongueur, fLargeur, fAngle, fReserveLong, fReserveShort,
     fPosition, fJonctionDebut, fJonctionFin, fVert, fTransfert, fOptionJonction, fPente);
}

int16_t BlocParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t BlocParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void BlocParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
