// The visible result of a perspective or section run written into another database as ordinary
// elements (perspective/PersToBaseDD.h). New documents made of a perspective and placed drawings of
// computed views both go through it.
#include "perspective/PersToBaseDD.h"

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/EnvironnementTrv.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PrmPers.h"
#include "params/PersParam.h"

namespace {

// The source list cloned whole in place of the target's, when both exist; both left unlocked.
void ClonerListe(Liste* source, Liste* cible) {
  if (source == nullptr || cible == nullptr) return;
  source->Unlock();
  cible->Unlock();
  source->LClone(cible);
  source->Unlock();
  cible->Unlock();
}

}  // namespace

int16_t PersToBaseDD(BaseDD& source, BaseDD* target, PrmPers* prm, const PersParam* settings,
                     Projection* projection) {
  PersGroupe* groupe = prm != nullptr ? prm->GetObjet() : nullptr;
  if (target == nullptr || groupe == nullptr) return -1;
  if (target->GetNouveau(groupe->GetTailleBDDSeg()) == nullptr) {
    target->Unlock();
    return -1;
  }
  target->Unlock();
  target->Modified(1);
  ClonerListe(source.GetListeEnvTrv(), target->GetListeEnvTrv());
  if (source.GetListeCalque() != nullptr && target->GetListeCalque() != nullptr) {
    ClonerListe(source.GetListeCalque(), target->GetListeCalque());
    LCalque* calques = target->GetListeCalque();
    for (uint32_t i = 1; i <= calques->GetNbElem(); ++i)
      if (auto* c = static_cast<ECalque*>(calques->GetElement(i))) c->SetState(1);
    calques->Unlock();
  }
  ClonerListe(source.GetListeHachure(), target->GetListeHachure());
  ClonerListe(source.GetListeStyleCot(), target->GetListeStyleCot());
  ClonerListe(source.GetListeStyleTxt(), target->GetListeStyleTxt());
  target->SetUniteLongeur(source.GetUniteLongeurIndex());
  groupe->GetBDDLum(target, projection, settings != nullptr && settings->fModeOmbre != 0 ? 1 : 0);
  source.Unlock();
  target->Unlock();
  return 0;
}
