// The construction point in a perspective or a section: one output point with its own mark size,
// straight into the block it is given. In a section a point lying on a useful cut plane takes that
// plane's override; one inside a useful domain takes the domain's; elsewhere it is not shown.
#include "database/FamillePers.h"
#include "elements/drafting/PntB.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersObj.h"
#include "hiddenline/PrmCoupe.h"
#include "hiddenline/PrmPers.h"

namespace {

// Appends the point with the attribute; nothing without an output group.
void Ajouter(PrmPers& prm, const XPoint3& p, double taille, const Attribut& a) {
  PersGroupe* g = prm.GetObjet();
  if (g == nullptr) return;
  PersPnt pnt;
  pnt.Init(p, taille, kCodeVI);
  pnt.SetAttribut(a);
  g->AjoutePnt(pnt);
}

}  // namespace

int32_t PntB::ExactVisibleGlobal(EqListe& masks) { return masks.ExactVoirP(GetPnt()); }

int32_t PntB::GetTaillePnt(PrmPers&) { return static_cast<int32_t>(PersPnt::EvalueTaille()); }

int32_t PntB::GetTailleObj(PrmPers& prm) { return prm.IsPnt() ? GetTaillePnt(prm) : 0; }

void PntB::MAJTailles(PrmPers& prm) {
  prm.MAJTaiObj(static_cast<uint32_t>(GetTailleObj(prm)) + PersGroupe::EvalueTaille());
}

void PntB::MAJTaillesC(PrmPers& prm) {
  if (prm.IsCacheSansCoupe() || !prm.ExistePlanCoupe()) return MAJTailles(prm);
  prm.MAJTaiObj(static_cast<uint32_t>(GetTailleObjCoupe(prm)) + PersGroupe::EvalueTaille());
}

void PntB::CreePnt(PrmPers& prm) { Ajouter(prm, GetPnt(), fForce, GetAttributPers(*this, prm)); }

void PntB::CreeObj(PrmPers& prm) {
  if (prm.IsPnt()) CreePnt(prm);
}

bool PntB::IsObjCoupe(PrmPers& prm) { return prm.GetCoupe().IsAffichable(GetPnt()) != kCodeVI; }

// Like a segment's: the cut planes first, then every domain; each asks where the point lies.
void PntB::CreeObjCoupe(PrmPers& prm) {
  const PrmCoupe& coupe = prm.GetCoupe();
  const int32_t n = coupe.GetNbPlan();
  for (int32_t k = 0; k < n; ++k)
    if (coupe.IsUtilePlan(k)) CreeFaceCoupe(prm, k);
  for (int32_t k = 0; k <= n; ++k) CreeObjInterCoupe(prm, k);
}

void PntB::CreeFaceCoupeSeule(PrmPers& prm, int32_t plane) {
  const XPoint3 p = GetPnt();
  if (!prm.IsPnt() || !prm.GetCoupe().GetPlan(plane).ContientPresque(p)) return;
  Attribut a = GetAttributPers(*this, prm);
  ModifAttribut m;
  prm.GetCoupe().GetAttributPlan(m, plane);
  m.Modifier(a);
  Ajouter(prm, p, fForce, a);
}

void PntB::CreeObjInterCoupe(PrmPers& prm, int32_t interval) {
  const PrmCoupe& coupe = prm.GetCoupe();
  const XPoint3 p = GetPnt();
  if (!prm.IsPnt() || !coupe.IsUtileInterPlan(interval) ||
      coupe.IsInInterPlan(p, interval) != kCodeCA)
    return;
  Attribut a = GetAttributPers(*this, prm);
  ModifAttribut m;
  coupe.GetAttributInter(m, interval);
  m.Modifier(a);
  Ajouter(prm, p, fForce, a);
}
