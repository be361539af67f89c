// The preparation of a run's parameter block from a document's settings: the observer and the
// conic clip of the projection, the masking kinds of a run, and the section the settings ask for,
// built on the saved view or the working plane.
#include "perspective/PrmPersPreparation.h"

#include <cstdint>

#include "database/BaseDD.h"
#include "database/ElemCoupe.h"
#include "database/EnvironnementTrv.h"
#include "geometry/PVec3.h"
#include "geometry/XPlan.h"
#include "hiddenline/PrmPers.h"
#include "params/CoupeParam.h"
#include "params/PersParam.h"
#include "render/Projection.h"

namespace {

// The masking kinds of a run: the interior hidden, faces pushed in, borders pushed out, on the
// volumes' own planes and on the section planes alike.
void GenresDeCalcul(PrmPers& prm) {
  prm.SetCacheInt(true);
  prm.SetGenres(1, 1);
  prm.SetGenresBord(2, 2);
}

void Standard(PrmPers& prm, Projection& projection, const PersParam& param) {
  prm.Init(param);
  const PVec3 obs = projection.GetObs();
  prm.SetObs(obs);
  if (obs.IsPoint()) {
    EAngle angle = param.fAngleVision;
    prm.InitClipConique(obs.GetPoint(), projection.GetCible(), static_cast<double>(angle));
  } else {
    prm.InitClipConique();
  }
  GenresDeCalcul(prm);
  XPlan plan;
  projection.GetPlanTravail(plan);
  PrmCoupe coupe;
  coupe.Init(plan, 18000.0, 50000.0);
  prm.SetCoupe(coupe);
  prm.UnSetCalculVolume();
}

// The section block of entry `numero` (from 1) of the base's section list; none without one.
const CoupeParam* EntreeCoupe(BaseDD* base, uint32_t numero, CoupeParam& copie) {
  CoupeListe* liste = base != nullptr ? base->GetCoupeListe() : nullptr;
  if (liste == nullptr || numero == 0 || numero > liste->GetNbElem()) return nullptr;
  auto* e = static_cast<ElemCoupe*>(liste->GetElement(numero));
  const bool ok = e != nullptr;
  if (ok) copie = *e->GetCoupeParam();
  liste->Unlock();
  return ok ? &copie : nullptr;
}

// The base plane of the section: the saved view the settings name (its normal reversed with the
// direction flag), else the projection's working plane.
XPlan PlanDeBase(BaseDD* base, Projection& projection, const PersParam& param) {
  XPlan plan;
  EnvListe* vues = base != nullptr ? base->GetListeEnvTrv() : nullptr;
  const uint32_t n = param.fEnvironnement.GetValeur();
  if (vues != nullptr && n != 0 && n <= vues->GetNbElem()) {
    auto* v = static_cast<EnvironnementTrv*>(vues->GetElement(n));
    if (v != nullptr) {
      XVecteur3 normale = v->GetNormale();
      if (param.fSensCoupe != 0) normale = -normale;
      plan.Init(v->GetOrigine(), normale);
      vues->Unlock();
      return plan;
    }
    vues->Unlock();
  }
  projection.GetPlanTravail(plan);
  return plan;
}

}  // namespace

void InitStandard(PrmPers& prm, Projection& projection, const PersParam& param) {
  Standard(prm, projection, param);
  prm.SetCacheCoupe(0);
}

void InitStandardCoupe(PrmPers& prm, Projection& projection, const PersParam& param) {
  Standard(prm, projection, param);
  prm.SetCacheCoupe(1);
}

void PreparerPrmPers(PrmPers& prm, BaseDD* base, Projection* projection, EqPers* clip,
                     const PersParam* param, const CoupeParam* coupe) {
  if (projection == nullptr || param == nullptr) return;
  if (param->fEtatPers == 0 || coupe == nullptr) {
    InitStandard(prm, *projection, *param);
  } else {
    CoupeParam copie;
    const CoupeParam* choisie = EntreeCoupe(base, param->fCoupe.GetValeur(), copie);
    if (choisie == nullptr) choisie = coupe;
    InitStandardCoupe(prm, *projection, *param);
    PrmCoupe fraiche;
    fraiche.Init(*choisie, PlanDeBase(base, *projection, *param), base);
    prm.GetCoupe().Init(fraiche);
  }
  prm.SetCalculVolume(1);
  prm.SetClip(clip);
  prm.SetOnlySelect(param->fSelection);
  prm.SetGrisaille(param->fCouleurOmbrage);
}
