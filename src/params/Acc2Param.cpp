// Parameters of the 2D accessories: defaults and the file form in its stored order (114 bytes).
#include "params/Acc2Param.h"

#include "foundation/FileArchive.h"
#include "foundation/TKivFile.h"

// Sets up a placement at scale 1 and zero rotation, then routes writing, reading and sizing
// through one Transfer, so the three cannot disagree on field order.
Acc2Param::Acc2Param()
    : fEchelle(1.0),
      fAngle(0.0),
      fBibliotheque(1),
      fDessin(1),
      fDessinsAffiches(),
      fReglageCalque1(0),
      fCoupe(0) {
  fTitre = kTitreAcc2Param;
  // A default DFlag has drawing 1 on, as ElemParam's fDessins shows, so it is switched off to
  // start empty.
  fDessinsAffiches.SetOFF(1);
}

Acc2Param::~Acc2Param() = default;

template <class Archive>
void Acc2Param::Transfer(Archive& ar) {
  ElemParam::Transfer(ar);
  ar(fEchelle, fAngle, fBibliotheque, fDessin);
}

int16_t Acc2Param::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t Acc2Param::Read(TKivFile* file) { return ReadFields(*this, file); }

void Acc2Param::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
