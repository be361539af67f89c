// A text in a perspective: one text face over its frame that carries the characters' placement,
// drawn and written back whole; nothing when the text is seen edge-on.
#include "database/FamillePers.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Texte.h"
#include "foundation/BilanPers.h"
#include "hiddenline/PTexte.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PrmPers.h"

int32_t Texte::GetTailleSeg(PrmPers&) {
  return static_cast<int32_t>(PersFace::EvalueTaille() + PersGroupe::EvalueTaille());
}

int32_t Texte::GetTailleObj(PrmPers& prm) {
  return prm.IsSeg() || prm.IsCer() ? GetTailleSeg(prm) : 0;
}

void Texte::CreeSeg(PrmPers& prm) {
  PersGroupe* g = prm.GetObjet();
  if (g == nullptr) {
    gBilanPers.SetBug(683, __LINE__, "Source/S2/Pers/S/PersBDDC", "Texte");
    return;
  }
  // The eye in the text's plane sees it edge-on.
  const PVec3 oeil = prm.GetObs();
  XPlan plan;
  GetPlan(plan, 0);
  if (!oeil.IsNul() && plan.Voir(oeil) == kCodePA) return;
  XPoint3 coins[4];
  GetContour(coins);
  StyleTexte style;
  GetStyleTexte(style);
  XPoint3 origine;
  XVecteur3 hauteur, largeur;
  double interligne = 0.0, paragraphe = 0.0;
  GetParamDessin(style, origine, hauteur, largeur, interligne, paragraphe);
  PTexte cadre;
  cadre.Init(origine, largeur, hauteur, interligne);
  PersFace f;
  f.Init(coins, GetAttributPers(*this, prm));
  f.SetTexte();
  f.MAJTexte(cadre);
  g->Ajoute(f);
}

void Texte::CreeObj(PrmPers& prm) {
  if (prm.IsSeg() || prm.IsCer()) CreeSeg(prm);
}
