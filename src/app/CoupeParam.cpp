// Defaults, copies and file form of the section block: 6 bytes of plane count, five rendering
// records of 31 bytes and four section planes of 65 bytes, 421 in all.
#include "app/CoupeParam.h"

#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

// The results are joined with a bitwise |, which does not short-circuit: each field is attempted
// even after one fails. The result is 0 only when each call gave 0, and a nonzero value may mix
// several error codes.
int16_t CoupeRendu::Write(TKivFile* file) const {
  return static_cast<int16_t>(file->Write(&fUseCouleur) | fCouleur.Write(file) |
                              file->Write(&fUseEpaisseur) | fEpaisseur.Write(file) |
                              file->Write(&fUseTexture) | fTexture.Write(file) |
                              file->Write(&fMode));
}

// The colour comes in through the file's ReadEColor although Write uses the colour's own Write, so
// the two must agree on its bytes. Nothing is rolled back on an error: go by the result before
// using the record.
int16_t CoupeRendu::Read(TKivFile* file) {
  return static_cast<int16_t>(file->Read(&fUseCouleur) | file->ReadEColor(&fCouleur) |
                              file->Read(&fUseEpaisseur) | fEpaisseur.Read(file) |
                              file->Read(&fUseTexture) | fTexture.Read(file) | file->Read(&fMode));
}

int16_t CoupePlan::Write(TKivFile* file) const {
  return static_cast<int16_t>(file->Write(&fUseCouleur) | fCouleur.Write(file) |
                              file->Write(&fUseEpaisseur) | fEpaisseur.Write(file) |
                              file->Write(&fUseTexture) | fTexture.Write(file) |
                              fDecalage.Write(file) | file->Write(&fUseRemplissage) |
                              fHachure.Write(file) | file->Write(&fCacher));
}

// Takes the same fields as CoupePlan::Write; a field added to one must be added to the other and
// counted in kTailleDisque.
int16_t CoupePlan::Read(TKivFile* file) {
  return static_cast<int16_t>(file->Read(&fUseCouleur) | file->ReadEColor(&fCouleur) |
                              file->Read(&fUseEpaisseur) | fEpaisseur.Read(file) |
                              file->Read(&fUseTexture) | fTexture.Read(file) |
                              fDecalage.Read(file) | file->Read(&fUseRemplissage) |
                              fHachure.Read(file) | file->Read(&fCacher));
}

// One plane is counted at first, yet all the records get defaults, since Write saves them whatever
// the count.
CoupeParam::CoupeParam() : fNbPlans(1) {
  for (int n = 0; n < kNbRendus; ++n) {
    CoupeRendu& r = fRendu[n];
    // Palette entries for records 0 to 4: 0, 7, 3, 4, 5.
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
    // Plane 0 takes palette entry 0, planes 1 to 3 entries 51 to 53.
    p.fCouleur = EULong(ColorFromClut(n == 0 ? 0 : 50 + n));
    p.fUseEpaisseur = 1;
    p.fEpaisseur = EShort(1);
    p.fUseTexture = 0;
    p.fTexture = EShort(0);
    // Offsets run 0, 50000, 100000, 150000, so a unit is a hundredth of a millimetre.
    p.fDecalage = ELBDD(50000.0 * n);  // planes half a metre apart
    p.fUseRemplissage = n == 0 ? 1 : 0;
    p.fHachure = EULong(n == 0 ? 1 : 0);
    p.fCacher = 1;
  }
}

// Copying is left to the assignment, so a new field needs adding only there.
CoupeParam::CoupeParam(const CoupeParam& other) : TObject() { *this = other; }

CoupeParam& CoupeParam::operator=(const CoupeParam& other) {
  fNbPlans = other.fNbPlans;
  for (int n = 0; n < kNbRendus; ++n) fRendu[n] = other.fRendu[n];
  for (int n = 0; n < kNbPlans; ++n) fPlan[n] = other.fPlan[n];
  return *this;
}

CoupeParam::~CoupeParam() = default;

// Unused planes are written too, which keeps the block's size constant.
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

// Adds to size without resetting it; the records make up 5 x 31 + 4 x 65 = 415 bytes.
void CoupeParam::DoNeedDiskSpace(int32_t& size) const {
  fNbPlans.DoNeedDiskSpace(size);
  size += kNbRendus * CoupeRendu::kTailleDisque + kNbPlans * CoupePlan::kTailleDisque;
}
