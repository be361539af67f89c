// The work buffer's life: reserving the block at launch, cutting it into the overflow pools and the
// scratch records, emptying it between runs, and giving it back at exit.

#include "hiddenline/BufPers.h"

#include <algorithm>
#include <cstdint>

#include "foundation/BilanPers.h"
#include "foundation/TObject.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PersObj.h"
#include "hiddenline/ServicesPers.h"
#include "hiddenline/VolPers.h"
#include "platform/Memory.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersApel";
constexpr const char* kClasse = "Fonc. globales";

TMemo* gZoneBufPers = nullptr;

}  // namespace

DecoupageBufPers DecoupeBufPers(uint32_t n) {
  n = std::max(n, kTailleBufPersMini);
  const uint32_t a = n - (kTailleAuxilMasque + kTailleAuxilVolume);
  DecoupageBufPers d{};
  // About 20 %, 70 % and 10 % of what the fixed areas leave, each a multiple of 4 bytes.
  d.fSeg = 4 * (a / 20);
  d.fFac = (7 * (a / 10)) & ~3u;
  d.fMasque = kTailleAuxilMasque;
  d.fObjet = 4 * (a / 40);
  d.fVolume = kTailleAuxilVolume;
  return d;
}

char* PlaceDansZone(char* debut, uint32_t& octets) {
  const auto adresse = reinterpret_cast<uintptr_t>(debut);
  const auto ecart = static_cast<uint32_t>((8 - adresse % 8) % 8);
  octets = octets > ecart ? octets - ecart : 0;
  return debut + ecart;
}

uint32_t TailleBufPers() {
  const int32_t libre = platform::freeMemory();
  return std::max(static_cast<uint32_t>(libre > 0 ? libre : 0) / 5, kTailleBufPersMini);
}

int16_t InitBufferPers() { return InitBufferPers(TailleBufPers()); }

int16_t InitBufferPers(uint32_t n) {
  // A block's size is a 32-bit signed figure.
  n = std::min<uint32_t>(std::max(n, kTailleBufPersMini), INT32_MAX);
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
  // The areas lie back to back from the first byte; each record is built at its area's first
  // 8-aligned byte, with the bytes of the area left from there.
  const DecoupageBufPers d = DecoupeBufPers(n);
  auto zone = [&p](uint32_t taille, auto&& init) {
    uint32_t octets = taille;
    char* debut = PlaceDansZone(p, octets);
    init(debut, octets);
    p += taille;
  };
  zone(d.fSeg, [](char* q, uint32_t o) { CoupSeg::InitSurplu(q, o); });
  zone(d.fFac, [](char* q, uint32_t o) { CoupFac::InitSurplu(q, o); });
  zone(d.fMasque, [](char* q, uint32_t o) { EqPers::InitAuxil(q, o); });
  zone(d.fObjet, [](char* q, uint32_t o) { PersObj::InitAuxil(q, o); });
  zone(d.fVolume, [](char* q, uint32_t o) { VolPers::InitAuxil(q, o); });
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
