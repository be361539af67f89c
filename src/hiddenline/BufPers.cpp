// The work buffer's life: reserving the block at launch, cutting it into the overflow pools and the
// scratch records, emptying it between runs, and giving it back at exit.

#include "hiddenline/BufPers.h"

#include <algorithm>

#include "foundation/BilanPers.h"
#include "foundation/TObject.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PersObj.h"
#include "hiddenline/ServicesPers.h"
#include "hiddenline/VolPers.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersApel";
constexpr const char* kClasse = "Fonc. globales";

TMemo* gZoneBufPers = nullptr;

}  // namespace

DecoupageBufPers DecoupeBufPers(uint32_t n) {
  n = std::max(n, kTailleBufPersMini);
  const uint32_t a = n - (kTailleAuxilMasque + kTailleAuxilVolume);
  DecoupageBufPers d{};
  // About 20 %, 70 % and 10 % of what the fixed areas leave; each area is cut to a multiple of 8
  // so that every area, and the records packed in it, starts 8-aligned.
  d.fSeg = (4 * (a / 20)) & ~7u;
  d.fFac = (7 * (a / 10)) & ~7u;
  d.fMasque = kTailleAuxilMasque;
  d.fObjet = (4 * (a / 40)) & ~7u;
  d.fVolume = kTailleAuxilVolume;
  return d;
}

int16_t InitBufferPers(uint32_t n) {
  n = std::max(n, kTailleBufPersMini);
  // The wrapper itself lives in a block of its own, which may be refused like the buffer.
  auto* memo = new TMemo;
  if (memo == nullptr) {
    gBilanPers.SetBug(89, __LINE__, kFichier, kClasse);
    return kMemoPasDeMemoire;
  }
  int16_t err = memo->Init(static_cast<int32_t>(n));
  if (err != 0) {
    gBilanPers.SetBug(89, __LINE__, kFichier, kClasse);
    delete memo;
    return err;
  }
  char* p = nullptr;
  err = memo->Lock(p);
  if (err != 0) {
    gBilanPers.SetBug(90, __LINE__, kFichier, kClasse);
    delete memo;
    return err;
  }
  gZoneBufPers = memo;
  const DecoupageBufPers d = DecoupeBufPers(n);
  CoupSeg::InitSurplu(p, d.fSeg);
  p += d.fSeg;
  CoupFac::InitSurplu(p, d.fFac);
  p += d.fFac;
  EqPers::InitAuxil(p, d.fMasque);
  p += d.fMasque;
  PersObj::InitAuxil(p, d.fObjet);
  p += d.fObjet;
  VolPers::InitAuxil(p, d.fVolume);
  return 0;
}

void RAZBufPers() {
  if (ServicesPers* s = GetServicesPers()) s->LibereMemoirePers();
  CoupSeg::RAZSurplu();
  CoupFac::RAZSurplu();
}

void DeleteBufPers() {
  if (gZoneBufPers != nullptr) {
    CoupSeg::FinSurplu();
    CoupFac::FinSurplu();
    EqPers::fAuxil = nullptr;
    PersObj::fAuxil = nullptr;
    VolPers::fAuxil = nullptr;
    gZoneBufPers->UnlockAll();
    delete gZoneBufPers;
    gZoneBufPers = nullptr;
  } else {
    gBilanPers.SetBug(91, __LINE__, kFichier, kClasse);
  }
  gBilanPers.WriteFile();
}

TMemo* GetBufPers() { return gZoneBufPers; }
