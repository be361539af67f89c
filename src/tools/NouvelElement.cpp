// A new element's room and history for the creation tools, and where their clicks can be placed.
#include "tools/NouvelElement.h"

#include <cmath>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"
#include "render/Projection.h"
#include "render/TDessin.h"

// Gives a creation tool its element in two steps: room is taken for the fixed part plus a history
// of the stated counts, then that history is filled from the caller's arrays. The counts given to
// both calls should agree, since the room was sized from them. On success neither call unlocks
// before returning, so that is left to the caller.
ElemBase* ReserverElement(BaseDD& base, uint32_t type, uint32_t fixe, uint32_t nbRefs,
                          uint32_t nbParams) {
  const uint32_t taille = fixe + Historique::GetTaille(nbRefs, nbParams);
  base.Unlock();
  void* lieu = base.GetNouveau(taille);
  ElemBase* e = lieu != nullptr ? ConstruireElem(lieu, type) : nullptr;
  if (e == nullptr) {
    base.Unlock();
    return nullptr;
  }
  e->SetTaille(taille);
  e->SetTailleMax(taille);
  return e;
}

bool EcrireHistorique(BaseDD& base, ElemBase& e, uint32_t fonction, const PntC* refs,
                      uint32_t nbRefs, const double* params, uint32_t nbParams) {
  Historique* h = nullptr;
  if (e.GetNewHistorique(&h, fonction, nbRefs, nbParams) != 0 || h == nullptr) {
    base.Unlock();
    return false;
  }
  // Slots count from 1 while the arrays start at 0: refs[0] goes to reference 1, params[2] to
  // parameter 3.
  for (uint32_t i = 0; i < nbRefs; ++i) h->SetPntC(refs[i], i + 1);
  for (uint32_t j = 0; j < nbParams; ++j) h->SetParam(params[j], j + 1);
  return true;
}
