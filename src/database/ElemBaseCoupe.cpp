// What an element makes of a section run, unless its kind says otherwise: on each useful cut plane
// its cut face (the matter of the element lying in the plane, found from its own volumes), in each
// useful domain its ordinary objects clipped to the domain and dressed with the domain's override,
// and masks only from its parts in opaque domains (its volumes' masks, without the section or for
// one domain). Flat elements lying on a cut plane are built whole there; texts and dimensions are
// built whole in every section.
#include <cstdint>
#include <new>

#include "database/ElemBase.h"
#include "database/Element3D.h"
#include "foundation/BilanPers.h"
#include "geometry/XPlan.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PrmCoupe.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/VolPers.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersElem";

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "ElemBase P"); }

// The mask room in which a cut face is reduced by the element's own volumes.
constexpr uint32_t kTailleMasqueFace = 8192;

// The element's box as an envelope; an empty one without a box.
Envelope Boite(ElemBase& e) {
  Envelope b;
  XPoint3 mini, maxi;
  if (e.GetEncombrement(&mini, &maxi)) b.InitMinMax(mini, maxi);
  return b;
}

// The element's volumes built in the scratch group for a copy of the context, their masks made by
// `masques` into the context's list, the scratch group emptied and the observer-in-stone mark
// carried back.
template <class F>
void MasquesDuVolume(ElemBase& e, PrmPers& prm, F masques) {
  VolGroupe* aux = VolPers::fAuxil;
  if (prm.GetMasque() == nullptr || aux == nullptr) return;
  aux->Init();
  PrmPers w(prm);
  w.SetVolume(aux);
  e.CreeVolume(w);
  if (!aux->EstVide()) masques(w);
  aux->Init();
  prm.SetObsInStone(w);
}

}  // namespace

bool ElemBase::IsObjCoupe(PrmPers& prm) {
  return prm.GetCoupe().IsAffichable(Boite(*this)) != kCodeVI;
}

bool ElemBase::IsMasqueCoupe(PrmPers& prm) {
  return prm.GetCoupe().IsOpaque(Boite(*this)) != kCodeVI;
}

int32_t ElemBase::GetTailleObjCoupe(PrmPers& prm) {
  const int32_t n = prm.IsCacheSansCoupe() ? 1 : prm.GetCoupe().GetNbDomaine(Boite(*this));
  if (n == 0) return 0;
  return n * GetTailleObj(prm) + static_cast<int32_t>(PersGroupe::EvalueTaille());
}

void ElemBase::CreeMasqueCoupe(PrmPers& prm) {
  const CodeVue a = prm.IsOpaque(Boite(*this));
  if (a == kCodeVI) return;
  if (a == kCodeCA) {
    CreeMasqueSansCoupe(prm);
    return;
  }
  const int32_t n = prm.GetCoupe().GetNbPlan();
  for (int32_t k = 0; k <= n; ++k)
    if (prm.GetCoupe().IsOpaque(k)) CreeMasqueInterCoupe(prm, k);
}

void ElemBase::CreeMasqueSansCoupe(PrmPers& prm) {
  MasquesDuVolume(*this, prm, [](PrmPers& w) {
    w.UnSetCoupe();
    w.CalculMasque();
  });
}

void ElemBase::CreeMasqueInterCoupe(PrmPers& prm, int32_t interval) {
  MasquesDuVolume(*this, prm, [interval](PrmPers& w) { w.CalculMasqueInterCoupe(interval); });
}

void ElemBase::CreeObjCoupe(PrmPers& prm) {
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    Bug(147, __LINE__);
    return;
  }
  const PrmCoupe& coupe = prm.GetCoupe();
  const int32_t n = coupe.GetNbPlan();
  for (int32_t k = 0; k < n; ++k)
    if (coupe.IsUtilePlan(k)) CreeFaceCoupe(s, k);
  for (int32_t k = 0; k <= n; ++k)
    if (coupe.IsUtileInterPlan(k)) CreeObjInterCoupe(s, k);
  prm.AjouteSousObjet();
}

void ElemBase::CreeFaceCoupe(PrmPers& prm, int32_t plane) {
  if (prm.GetCoupe().IsUtilePlan(plane)) {
    CreeFaceCoupeSeule(prm, plane);
  } else {
    Bug(148, __LINE__);
  }
}

void ElemBase::CreeFaceCoupeSeule(PrmPers& prm, int32_t plane) {
  if (!prm.ExistePlanCoupe()) {
    Bug(149, __LINE__);
    return;
  }
  XPlan plan;
  prm.GetCoupe().GetPlan(plan, plane);
  PersFac face;
  face.Init();
  if (!Boite(*this).GrandeFaceCoupe(face, plan)) return;
  CoupeFace(face);
  ModifAttribut m;
  prm.GetCoupe().GetAttributPlan(m, plane);
  face.Modifier(m);
  PersGroupe* g = prm.GetObjet();
  if (g == nullptr) return;
  if (prm.IsFac()) g->Ajoute(face);
  if (prm.IsSeg()) face.GetSegContour(*g);
}

void ElemBase::CoupeFace(PersFac& face) const {
  alignas(16) unsigned char zone[kTailleMasqueFace];
  auto* liste = new (zone) EqListe;
  liste->Init(kTailleMasqueFace, kCodeCA);
  liste->AjouteFixe(kCodePA);
  PrmPers s;
  s.InitSp6(VolPers::fAuxil, liste);
  auto* moi = const_cast<ElemBase*>(this);
  moi->CreeVolume(s);
  s.CalculMasque();
  if (VolPers::fAuxil != nullptr) VolPers::fAuxil->Init();
  // Without a volume of its own the element has no matter in the plane.
  if (liste->EstVide()) {
    face.Vider();
    return;
  }
  liste->PartVisible(face);
}

void ElemBase::CreeObjInterCoupe(PrmPers& prm, int32_t interval) {
  const PrmCoupe& coupe = prm.GetCoupe();
  if (!coupe.IsUtileInterPlan(interval)) {
    Bug(150, __LINE__);
    return;
  }
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    Bug(151, __LINE__);
    return;
  }
  // A see-through domain shows only lines.
  if (!coupe.IsOpaque(interval)) s.UnSetFac();
  CreeObjSansCoupe(s);
  EqListe* aux = EqPers::fAuxil;
  if (aux != nullptr) {
    aux->Init(kCodeCA);
    aux->AjouteFixe(kCodePA);
    s.SetMasque(aux);
    coupe.CreeMasqueInterPlan(*aux, interval);
    s.CalculVisibleIci();
    aux->Init(kCodeCA);
  }
  ModifAttribut m;
  coupe.GetAttributInter(m, interval);
  s.ModifierObjet(m);
  prm.AjouteSousObjet();
}

// =============================================================================================
// Flat elements

bool ElementPlat::IsOnPlan(const XPlan& plane) {
  XPlan propre;
  GetPlan(propre, 0);
  XPoint3 bas[4], haut[4];
  Boite(*this).GetBasHaut(bas, haut);
  for (int32_t i = 0; i < 4; ++i) {
    if (!plane.ContientPresque(propre.Projette(bas[i]))) return false;
    if (!plane.ContientPresque(propre.Projette(haut[i]))) return false;
  }
  return true;
}

void ElementPlat::CreeObjCoupe(PrmPers& prm) {
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    gBilanPers.SetBug(685, __LINE__, kFichier, "ElementPlat");
    return;
  }
  const PrmCoupe& coupe = prm.GetCoupe();
  const int32_t n = coupe.GetNbPlan();
  bool dansUnPlan = false;
  for (int32_t k = 0; k < n && !dansUnPlan; ++k)
    dansUnPlan = coupe.IsUtilePlan(k) && IsOnPlan(coupe.GetPlan(k));
  if (dansUnPlan) {
    CreeObj(s);
  } else {
    for (int32_t k = 0; k <= n; ++k)
      if (coupe.IsUtileInterPlan(k)) CreeObjInterCoupe(s, k);
  }
  prm.AjouteSousObjet();
}

void ElementPlat::CreeFaceCoupeSeule(PrmPers& prm, int32_t plane) {
  if (!IsOnPlan(prm.GetCoupe().GetPlan(plane))) return;
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    gBilanPers.SetBug(205, __LINE__, kFichier, "ElementPlat");
    return;
  }
  CreeObj(s);
  prm.AjouteSousObjet();
}

void ElementPlat::CreeObjCoupeEntier(PrmPers& prm) {
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    gBilanPers.SetBug(884, __LINE__, kFichier, "ElementTx");
    return;
  }
  CreeObj(s);
  prm.AjouteSousObjet();
}
