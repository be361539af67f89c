// ActionBDD, the per-element driver of one database pass of a perspective calculation: the
// estimate of an element and its family, then its volumes and masks and one object sub-group of
// its own.
#pragma once

#include <cstdint>

#include "database/FamillePers.h"
#include "hiddenline/PrmPers.h"

class ElemBase;
class EqPers;

// The estimate of one element with its family, in the eight counts of the size pass.
struct TailleFamillePers {
  uint32_t fVolume = 0, fMasque = 0, fCoupe = 0;
  uint32_t fSeg = 0, fFac = 0, fCer = 0, fPnt = 0, fGroupe = 0;
  void Inc(const TailleFamillePers& a);
  void Multiplie(uint32_t n);
  void RAZTailleObj() { fSeg = fFac = fCer = fPnt = fGroupe = 0; }
  uint32_t GetSize() const { return fVolume + fMasque + fCoupe + fSeg + fFac + fCer + fPnt + fGroupe; }
};

class ActionBDD {
 public:
  // Forget the context; no flag; the filter asks for segments only.
  void Init();
  // Keep the context and take its object filter; the flags stay.
  void Init(PrmPers* prm);
  // Volumes and masks (perspective), or volumes and section masks (section).
  void SetPers() { fVolume = 1, fMasque = 1, fMasqueCoupe = 0; }
  void SetCoupe() { fVolume = 1, fMasque = 0, fMasqueCoupe = 1; }

  bool IsRien() const;
  EqPers* GetClip() const { return fPrm->GetClip(); }
  bool GetOnlySelection() const { return fPrm->IsOnlySelect(); }

  void InitTailleObjet() { fPrm->RAZTailles(); }
  void MAJTailleObjet(ElemBase& e);
  uint32_t TermineTailleObjet() {
    fPrm->AjusteTailles();
    return fPrm->GetTailleObjet();
  }
  // Bytes of the result so far; the estimate of one element.
  uint32_t GetTailleObjet() const { return fPrm->GetTailleActuelle(); }
  uint32_t GetTailleObjet(ElemBase& e) { return CalculeTailleObjet(e).GetSize(); }
  TailleFamillePers CalculeTailleObjet(ElemBase& e);
  TailleFamillePers FGetTailleObjet(ElemBase& e);

  // One top-level element: its volumes and masks (unless transparent), then its objects in an
  // object sub-group of its own.
  void ActionObj(ElemBase& e);
  void Cliper() { fPrm->AppliqueClipping(); }
  void InitGrisaille() { fPrm->UnSetObsInStone(); }
  void TermineGrisaille() { fPrm->AppliqueGrisaille(); }

 private:
  uint8_t fVolume = 0, fMasque = 0, fMasqueCoupe = 0;
  bool fSeg = true, fFac = false, fCer = false, fPnt = false;
  PrmPers* fPrm = nullptr;
  // The object sub-context of the element at hand: each element sets it afresh from the context
  // (a whole copy), so one serves them all.
  PrmPers fSous;
};
