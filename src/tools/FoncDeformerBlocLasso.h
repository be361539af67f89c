// The lasso stretch: a box dragged over the plan (the lasso), then a displacement dragged; every
// point of every free element (no history, shown, on the active layer, selectable) that lies in
// the lasso's volume moves by the displacement, the points outside stay. ModifElem does it to one
// element; the tool runs it over the whole database as one undo step.
#pragma once

#include <cstdint>

#include "app/Fonction.h"
#include "elements/building/Bloc.h"
#include "geometry/XPoint3.h"

class ElemListe;
class EqListe;

constexpr int16_t kCmdDeformerLasso = 1014;

// What ModifElem receives for each element: the displacement and the lasso's mask.
struct DonneesLasso {
  XVecteur3 fDeplacement;
  EqListe* fMasque = nullptr;
  int32_t fNbAppels = 0;  // elements visited

  // In the lasso: the mask answers anything but visible.
  bool Dedans(const XPoint3& p) const;
  // p moved by the displacement when it lies in the lasso; whether it moved.
  bool Deplacer(XPoint3& p) const;
};

// Stretches one element of the database by the lasso (data: a DonneesLasso).
void ModifElem(ElemListe* element, void* data);

class FoncDeformerBlocLasso : public FonctionT {
 public:
  explicit FoncDeformerBlocLasso(uint32_t commande = kCmdDeformerLasso);

  // The cross, then the lasso box while it is dragged (step 1) and the displacement line while
  // that is dragged (step 3).
  void Reticule(XPoint3& point) override;
  // Stretches the database: the undo snapshot's status, or -1 when the lasso has no volume.
  int16_t Do() override;

 private:
  Bloc fBoite;  // the lasso box of the rubber band, never added
};
