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

// What ModifElem receives for each element: the displacement, the lasso's mask and the direction
// of the lasso's height (the working plane's normal, of unit length; null when it has no height).
struct DonneesLasso {
  XVecteur3 fDeplacement;
  XVecteur3 fAxe;
  EqListe* fMasque = nullptr;
  int32_t fNbAppels = 0;  // elements visited

  // In the lasso: the mask answers anything but visible.
  bool Dedans(const XPoint3& p) const;
  // p moved by the displacement when it lies in the lasso; whether it moved.
  bool Deplacer(XPoint3& p) const;
  // Whether the edge from bas to haut runs along the lasso's height.
  bool Debout(const XPoint3& bas, const XPoint3& haut) const;
  // Whether p, carried along the lasso's height to the level `niveau`, lies in the lasso.
  bool DedansAuNiveau(const XPoint3& p, double niveau) const;
};

// Stretches one element of the database by the lasso (data: a DonneesLasso). The edges of a block
// or an opening that run along the lasso's height (a wall's upright edges in plan) move whole or
// stay: each moves when its place lies in the lasso at the block's middle level. So a block goes
// with the storey of which the lasso holds the greater part, an opening goes with its block, and
// no wall leans. Other points move where they lie.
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
