// PrmFiltre, what a perspective run produces: which kinds of primitive (a kind counts only when
// its byte holds 1), whether only the selection takes part, and the fixed line and face colours.
// The run's parameter block and the database walker each hold one.
#pragma once

#include <cstdint>

class PrmFiltre {
 public:
  // Only the selection, segments only, both colours variable and palette entry 0 (the caller gives
  // the colour of that entry).
  void Init(uint32_t couleur0 = 0) {
    fOnlySelect = 1;
    fSeg = 1;
    fFac = fCer = fPnt = 0;
    fCouleurSegFixe = fCouleurFacFixe = 0;
    fCouleurSeg = fCouleurFac = couleur0;
  }
  void Init(const PrmFiltre& autre) { *this = autre; }

  void SetOnlySelect(uint8_t f = 1) { fOnlySelect = f; }
  void UnSetOnlySelect() { fOnlySelect = 0; }
  bool IsOnlySelect() const { return fOnlySelect != 0; }

  void SetSeg(uint8_t f = 1) { fSeg = f; }
  void SetFac(uint8_t f = 1) { fFac = f; }
  void SetCer(uint8_t f = 1) { fCer = f; }
  void SetPnt(uint8_t f = 1) { fPnt = f; }
  void UnSetSeg() { fSeg = 0; }
  void UnSetFac() { fFac = 0; }
  void UnSetCer() { fCer = 0; }
  void UnSetPnt() { fPnt = 0; }
  bool IsSeg() const { return fSeg == 1; }
  bool IsFac() const { return fFac == 1; }
  bool IsCer() const { return fCer == 1; }
  bool IsPnt() const { return fPnt == 1; }
  void SetAll() { SetAll(1, 1, 1, 1); }
  void SetAll(uint8_t seg, uint8_t fac, uint8_t cer, uint8_t pnt) {
    fSeg = seg;
    fFac = fac;
    fCer = cer;
    fPnt = pnt;
  }
  void UnSetAll() { SetAll(0, 0, 0, 0); }
  bool IsRien() const { return !IsSeg() && !IsFac() && !IsCer() && !IsPnt(); }

  void SetCouleurSeg(uint32_t c) { fCouleurSeg = c; }
  void SetCouleurSegFixe(uint32_t c) {
    fCouleurSeg = c;
    fCouleurSegFixe = 1;
  }
  void SetCouleurSegVariable() { fCouleurSegFixe = 0; }
  bool IsCouleurSegFixe() const { return fCouleurSegFixe != 0; }
  uint32_t GetCouleurSegFixe() const { return fCouleurSeg; }
  void SetCouleurFac(uint32_t c) { fCouleurFac = c; }
  void SetCouleurFacFixe(uint32_t c) {
    fCouleurFac = c;
    fCouleurFacFixe = 1;
  }
  void SetCouleurFacVariable() { fCouleurFacFixe = 0; }
  bool IsCouleurFacFixe() const { return fCouleurFacFixe != 0; }
  uint32_t GetCouleurFacFixe() const { return fCouleurFac; }

 private:
  uint8_t fOnlySelect = 1;
  uint8_t fSeg = 1;
  uint8_t fFac = 0;
  uint8_t fCer = 0;
  uint8_t fPnt = 0;
  uint8_t fCouleurSegFixe = 0;
  uint32_t fCouleurSeg = 0;
  uint8_t fCouleurFacFixe = 0;
  uint32_t fCouleurFac = 0;
};
