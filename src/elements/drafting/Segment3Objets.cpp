// A segment in a perspective or a section: one output segment with the element's attribute,
// straight into the block it is given. In a section it is also cut domain by domain, each piece
// dressed with its domain's override; a domain whose override hides all hides its piece.
#include "database/FamillePers.h"
#include "elements/drafting/Segment3.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmCoupe.h"
#include "hiddenline/PrmPers.h"

int32_t Segment3::GetTailleSeg(PrmPers&) { return static_cast<int32_t>(PersSeg::EvalueTaille()); }

int32_t Segment3::GetTailleObj(PrmPers& prm) { return prm.IsSeg() ? GetTailleSeg(prm) : 0; }

void Segment3::CreeSeg(PrmPers& prm) {
  if (PersGroupe* g = prm.GetObjet()) g->AjouteSeg(GetPt1(), GetPt2(), GetAttributPers(*this, prm));
}

void Segment3::CreeObj(PrmPers& prm) {
  if (prm.IsSeg()) CreeSeg(prm);
}

void Segment3::CreeObjCoupe(PrmPers& prm) {
  const PrmCoupe& coupe = prm.GetCoupe();
  const int32_t n = coupe.GetNbPlan();
  for (int32_t k = 0; k < n; ++k)
    if (coupe.IsUtilePlan(k)) CreeFaceCoupe(prm, k);
  for (int32_t k = 0; k <= n; ++k) CreeObjInterCoupe(prm, k);
}

void Segment3::CreeFaceCoupeSeule(PrmPers& prm, int32_t plane) {
  const XPoint3 deux[2] = {GetPt1(), GetPt2()};
  PersGroupe* g = prm.GetObjet();
  if (!prm.IsSeg() || g == nullptr || !prm.GetCoupe().GetPlan(plane).ContientPresque(2, deux))
    return;
  PersSeg s;
  s.Init(deux[0], deux[1], GetAttributPers(*this, prm));
  if (!s.EstVide()) g->AjouteSeg(s);
}

void Segment3::CreeObjInterCoupe(PrmPers& prm, int32_t interval) {
  PersGroupe* g = prm.GetObjet();
  EqListe* aux = EqPers::fAuxil;
  if (!prm.IsSeg() || g == nullptr || aux == nullptr) return;
  PersSeg s;
  s.Init(GetPt1(), GetPt2(), GetAttributPers(*this, prm));
  const PrmCoupe& coupe = prm.GetCoupe();
  aux->Init(kCodeCA);
  aux->AjouteFixe(kCodePA);
  coupe.CreeMasqueInterPlan(*aux, interval);
  aux->PartVisible(s);
  aux->Init(kCodeCA);
  ModifAttribut m;
  coupe.GetAttributInter(m, interval);
  s.Modifier(m);
  if (!s.EstVide()) g->AjouteSeg(s);
}
