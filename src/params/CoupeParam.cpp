// Defaults, copies and file form of the section block: 6 bytes of plane count, five rendering
// records of 31 bytes and four section planes of 65 bytes, 421 in all.
#include "params/CoupeParam.h"

#include "foundation/FileArchive.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

namespace {

// The three override pairs that open both the rendering records and the section planes: colour,
// thickness and texture, each after the byte that says whether it overrides the element's own.
// The colour is read through the file's colour format.
template <class Archive, class R>
void TransfererSurcharges(Archive& ar, R& r) {
  ar(r.fUseCouleur);
  ar.Colour(r.fCouleur);
  ar(r.fUseEpaisseur, r.fEpaisseur, r.fUseTexture, r.fTexture);
}

}  // namespace

template <class Archive>
void CoupeRendu::Transfer(Archive& ar) {
  TransfererSurcharges(ar, *this);
  ar(fMode);
}

int16_t CoupeRendu::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t CoupeRendu::Read(TKivFile* file) { return ReadFields(*this, file); }

template <class Archive>
void CoupePlan::Transfer(Archive& ar) {
  TransfererSurcharges(ar, *this);
  ar(fDecalage, fUseRemplissage, fHachure, fCacher);
}

int16_t CoupePlan::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t CoupePlan::Read(TKivFile* file) { return ReadFields(*this, file); }

CoupeParam::CoupeParam() : fNbPlans(1) {
  for (int n = 0; n < kNbRendus; ++n) {
    CoupeRendu& r = fRendu[n];
    const int32_t index = n == 0 ? 0 : n == 1 ? 7 : n + 1;
    r.fUseCouleur = n == 1 ? 1 : 0;
    r.fCouleur = EULong(ColorFromClut(index));
    r.fUseEpaisseur = 0;
    r.fEpaisseur = EShort(0);
    r.fUseTexture = 0;
    r.fTexture = EShort(0);
    r.fMode = n == 0 ? CoupeRendu::kMode3 : CoupeRendu::kMode1;
  }
  for (int n = 0; n < kNbPlans; ++n) {
    CoupePlan& p = fPlan[n];
    p.fUseCouleur = n == 0 ? 1 : 0;
    p.fCouleur = EULong(ColorFromClut(n == 0 ? 0 : 50 + n));
    p.fUseEpaisseur = 1;
    p.fEpaisseur = EShort(1);
    p.fUseTexture = 0;
    p.fTexture = EShort(0);
    p.fDecalage = ELBDD(50000.0 * n);  // planes half a metre apart
    p.fUseRemplissage = n == 0 ? 1 : 0;
    p.fHachure = EULong(n == 0 ? 1 : 0);
    p.fCacher = 1;
  }
}

CoupeParam::CoupeParam(const CoupeParam& other) : TObject() { *this = other; }

CoupeParam& CoupeParam::operator=(const CoupeParam& other) {
  fNbPlans = other.fNbPlans;
  for (int n = 0; n < kNbRendus; ++n) fRendu[n] = other.fRendu[n];
  for (int n = 0; n < kNbPlans; ++n) fPlan[n] = other.fPlan[n];
  return *this;
}

CoupeParam::~CoupeParam() = default;

template <class Archive>
void CoupeParam::Transfer(Archive& ar) {
  ar(fNbPlans);
  for (CoupeRendu& r : fRendu) r.Transfer(ar);
  for (CoupePlan& p : fPlan) p.Transfer(ar);
}

int16_t CoupeParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t CoupeParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void CoupeParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
