// Defaults, copies and file form of the section block: 6 bytes of plane count, five rendering
// records of 31 bytes and four section planes of 65 bytes, 421 in all.
#include "params/CoupeParam.h"

#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

namespace {

// The three override pairs that open both the rendering records and the section planes: colour,
// thickness and texture, each after the byte that says whether it overrides the element's own.
// The colour is read through the file's colour format.
template <class R>
int16_t EcrireSurcharges(const R& r, TKivFile* file) {
  int16_t s = file->Write(&r.fUseCouleur);
  s |= r.fCouleur.Write(file);
  s |= file->Write(&r.fUseEpaisseur);
  s |= r.fEpaisseur.Write(file);
  s |= file->Write(&r.fUseTexture);
  s |= r.fTexture.Write(file);
  return s;
}

template <class R>
int16_t LireSurcharges(R& r, TKivFile* file) {
  int16_t s = file->Read(&r.fUseCouleur);
  s |= file->ReadEColor(&r.fCouleur);
  s |= file->Read(&r.fUseEpaisseur);
  s |= r.fEpaisseur.Read(file);
  s |= file->Read(&r.fUseTexture);
  s |= r.fTexture.Read(file);
  return s;
}

}  // namespace

int16_t CoupeRendu::Write(TKivFile* file) const {
  int16_t s = EcrireSurcharges(*this, file);
  s |= file->Write(&fMode);
  return s;
}

int16_t CoupeRendu::Read(TKivFile* file) {
  int16_t s = LireSurcharges(*this, file);
  s |= file->Read(&fMode);
  return s;
}

int16_t CoupePlan::Write(TKivFile* file) const {
  int16_t s = EcrireSurcharges(*this, file);
  s |= fDecalage.Write(file);
  s |= file->Write(&fUseRemplissage);
  s |= fHachure.Write(file);
  s |= file->Write(&fCacher);
  return s;
}

int16_t CoupePlan::Read(TKivFile* file) {
  int16_t s = LireSurcharges(*this, file);
  s |= fDecalage.Read(file);
  s |= file->Read(&fUseRemplissage);
  s |= fHachure.Read(file);
  s |= file->Read(&fCacher);
  return s;
}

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

int16_t CoupeParam::Write(TKivFile* file) const {
  int16_t s = fNbPlans.Write(file);
  for (const CoupeRendu& r : fRendu) s |= r.Write(file);
  for (const CoupePlan& p : fPlan) s |= p.Write(file);
  return s;
}

int16_t CoupeParam::Read(TKivFile* file) {
  int16_t s = fNbPlans.Read(file);
  for (CoupeRendu& r : fRendu) s |= r.Read(file);
  for (CoupePlan& p : fPlan) s |= p.Read(file);
  return s;
}

void CoupeParam::DoNeedDiskSpace(int32_t& size) const {
  fNbPlans.DoNeedDiskSpace(size);
  size += kNbRendus * CoupeRendu::kTailleDisque + kNbPlans * CoupePlan::kTailleDisque;
}
