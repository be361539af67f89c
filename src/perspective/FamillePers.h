// The element perspective protocol as the database walk drives it: the family functors, which
// carry a family head and its children into nested sub-groups for volumes, masks and objects, and
// ActionBDD, the per-element driver of one pass (sizes, volumes, masks, then one object sub-group
// per top-level element).
#pragma once

#include <cstdint>

#include "hiddenline/PrmPers.h"

class ElemBase;
class EqPers;

// A child takes part in its family's conversion: not empty, shown (0x7E0), not killed (0x8),
// selected (0x8003) unless everything is taken, with a box that the clip mask does not hide whole.
bool IsChildForPers(ElemBase& e, EqPers* clip, bool tous);
// A top-level element is admitted by the walk: the same, and neither a father nor a mother.
bool IsGoodForPers(ElemBase& e, EqPers* clip, bool tous);

// A family functor: opens the family's sub-context, converts an element, converts a child
// (through the child's own family entry, so that families nest), commits.
class CreePers {
 public:
  virtual ~CreePers() = default;
  virtual bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase& chef) = 0;
  virtual void IncPrm(PrmPers& sous, PrmPers& parent) = 0;
  virtual void ActionObj(PrmPers& prm, ElemBase& e) = 0;
  virtual void ActionEnf(PrmPers& prm, ElemBase& enfant) = 0;
};

// The family walk: a plain element converts itself then each admitted child in the context; a
// head does the same inside a sub-context that the functor opens and commits (anomaly 0, "ElemBase
// Famille", and nothing for the family when it cannot be opened).
void DoFamille(ElemBase& e, PrmPers& prm, CreePers& f);

// Family entries that the element interface leaves to the walk. Transparent elements make no
// volume and no mask (their objects are still built).
void FCreeVolume(ElemBase& e, PrmPers& prm);
void FCreeMasque(ElemBase& e, PrmPers& prm);
void FCreeMasqueCoupe(ElemBase& e, PrmPers& prm);

// The estimate of one element with its family, in the eight counts of the size pass.
struct SizeBufPers {
  uint32_t fVolume = 0, fMasque = 0, fCoupe = 0;
  uint32_t fSeg = 0, fFac = 0, fCer = 0, fPnt = 0, fGroupe = 0;
  void Inc(const SizeBufPers& a);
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
  SizeBufPers CalculeTailleObjet(ElemBase& e);
  SizeBufPers FGetTailleObjet(ElemBase& e);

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
};
