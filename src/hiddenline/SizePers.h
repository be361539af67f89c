// The arena needs of a perspective run: SizeBufPers itemises what one element places in the arena,
// kind by kind; SizePers holds the same folded into the arena's three areas (output objects,
// volumes, masks). Byte counts, in 32-bit unsigned arithmetic: a difference taken through Dec then
// Inc wraps and comes out exact.
#pragma once

#include <cstdint>

class PrmPers;

class SizeBufPers {
 public:
  // Bytes of one output group header.
  static constexpr uint32_t kTailleGroupe = 184;

  SizeBufPers() { RAZ(); }
  void Init() { RAZ(); }
  void RAZ() { fVol = fMasque = fCoupe = fSeg = fFac = fCer = fPnt = fGroupe = 0; }
  void Init(const SizeBufPers& autre) { *this = autre; }

  void Inc(const SizeBufPers& a) {
    fVol += a.fVol;
    fMasque += a.fMasque;
    fCoupe += a.fCoupe;
    fSeg += a.fSeg;
    fFac += a.fFac;
    fCer += a.fCer;
    fPnt += a.fPnt;
    fGroupe += a.fGroupe;
  }
  void Multiplie(int32_t n) {
    const uint32_t m = static_cast<uint32_t>(n);
    fVol *= m;
    fMasque *= m;
    fCoupe *= m;
    MultiplieTailleObj(n);
  }
  void MultiplieTailleObj(int32_t n) {
    const uint32_t m = static_cast<uint32_t>(n);
    fSeg *= m;
    fFac *= m;
    fCer *= m;
    fPnt *= m;
    fGroupe *= m;
  }

  void SetTailleVol(uint32_t n) { fVol = n; }
  void SetTailleMasque(uint32_t n) { fMasque = n; }
  void SetTailleCoupe(uint32_t n) { fCoupe = n; }
  void SetTailleSeg(uint32_t n) { fSeg = n; }
  void SetTailleFac(uint32_t n) { fFac = n; }
  void SetTailleCer(uint32_t n) { fCer = n; }
  void SetTaillePnt(uint32_t n) { fPnt = n; }
  void SetTailleGroupe(uint32_t n) { fGroupe = n; }
  void RAZTailleVol() { fVol = 0; }
  void RAZTailleMasque() { fMasque = 0; }
  void RAZTailleCoupe() { fCoupe = 0; }
  void RAZTailleSeg() { fSeg = 0; }
  void RAZTailleFac() { fFac = 0; }
  void RAZTailleCer() { fCer = 0; }
  void RAZTaillePnt() { fPnt = 0; }
  void RAZTailleGroupe() { fGroupe = 0; }
  void RAZTailleMasques() { fMasque = fCoupe = 0; }
  void RAZTailleObj() { fSeg = fFac = fCer = fPnt = fGroupe = 0; }
  void IncTailleGroupe() { fGroupe += kTailleGroupe; }

  // Segments, faces, circles, points and group headers.
  uint32_t GetTailleObj() const { return fSeg + fFac + fCer + fPnt + fGroupe; }
  uint32_t GetTailleVol() const { return fVol; }
  // The model's masks and those of the section.
  uint32_t GetTailleMasques() const { return fMasque + fCoupe; }
  uint32_t GetSize() const { return fVol + GetTailleMasques() + GetTailleObj(); }

 private:
  uint32_t fVol;
  uint32_t fMasque;
  uint32_t fCoupe;
  uint32_t fSeg;
  uint32_t fFac;
  uint32_t fCer;
  uint32_t fPnt;
  uint32_t fGroupe;
};

class SizePers {
 public:
  SizePers() { RAZ(); }
  void Init() { RAZ(); }
  void RAZ() { fObj = fVol = fMasque = 0; }
  void Init(const SizePers& autre) { *this = autre; }
  void Init(const SizeBufPers& b) {
    fObj = b.GetTailleObj();
    fVol = b.GetTailleVol();
    fMasque = b.GetTailleMasques();
  }
  // The sizes an area triple holds now (0 for an absent area).
  void Init(uint32_t obj, uint32_t vol, uint32_t masque) {
    fObj = obj;
    fVol = vol;
    fMasque = masque;
  }

  // The bytes the block's three areas hold now (0 for an absent one).
  void Init(const PrmPers& prm);
  void Inc(const PrmPers& prm);
  void Dec(const PrmPers& prm);

  void Inc(const SizePers& a) {
    fObj += a.fObj;
    fVol += a.fVol;
    fMasque += a.fMasque;
  }
  void Dec(const SizePers& a) {
    fObj -= a.fObj;
    fVol -= a.fVol;
    fMasque -= a.fMasque;
  }

  void SetTailleObj(uint32_t n) { fObj = n; }
  void SetTailleVol(uint32_t n) { fVol = n; }
  void SetTailleMasque(uint32_t n) { fMasque = n; }
  uint32_t IncTailleObj(uint32_t n) {
    fObj += n;
    return n;
  }
  uint32_t IncTailleVol(uint32_t n) {
    fVol += n;
    return n;
  }
  uint32_t IncTailleMasque(uint32_t n) {
    fMasque += n;
    return n;
  }
  uint32_t GetTailleObj() const { return fObj; }
  uint32_t GetTailleVol() const { return fVol; }
  uint32_t GetTailleMasque() const { return fMasque; }
  uint32_t GetTailleTotale() const { return fObj + fVol + fMasque; }

  // At least one area smaller (larger) than the other's; both can hold for one pair.
  bool ContientInf(const SizePers& a) const {
    return fObj < a.fObj || fVol < a.fVol || fMasque < a.fMasque;
  }
  bool ContientSup(const SizePers& a) const {
    return fObj > a.fObj || fVol > a.fVol || fMasque > a.fMasque;
  }
  bool ContientNegatif() const { return false; }

 private:
  uint32_t fObj;
  uint32_t fVol;
  uint32_t fMasque;
};
