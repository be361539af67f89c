// The working context of a calculation: section answers, size totals, arena layout, nested steps.
#include "hiddenline/PrmPers.h"

#include <new>

#include "foundation/BilanPers.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/VolPers.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersApel";

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "PrmPers"); }

// The domain answer from the side of the section plane: domain 0 is the hidden side.
CodeVue Dans(CodeVue cote, int32_t d) {
  if (cote == kCodePA) return kCodePA;
  return (cote == kCodeCA) == (d == 0) ? kCodeCA : kCodeVI;
}

}  // namespace

// ---- section ----

CodeVue PrmPers::IsOpaque(const Envelope& e) { return fCoupe ? e.VisibleGlobal(fPlan) : kCodeCA; }

CodeVue PrmPers::IsOpaque(const XPoint3* t, int32_t n) { return fCoupe ? fPlan.Voir(n, t) : kCodeCA; }

CodeVue PrmPers::IsInInterPlan(int32_t n, const XPoint3* t, int32_t d) {
  return fCoupe ? Dans(fPlan.Voir(n, t), d) : kCodeCA;
}

CodeVue PrmPers::IsInInterPlan(const Envelope& e, int32_t d) {
  return fCoupe ? Dans(e.VisibleGlobal(fPlan), d) : kCodeCA;
}

int32_t PrmPers::GetInterPlan(XPlan* plans, int32_t d) {
  if (!fCoupe) return 0;
  plans[0] = fPlan;
  if (d == 1) plans[0].Inverser();
  return 1;
}

int32_t PrmPers::GetPlanOpaque(XPlan* plans, int32_t d) {
  return fCoupe && d == 0 ? GetInterPlan(plans, 0) : 0;
}

int32_t PrmPers::GetNbDomaine(const Envelope& e) {
  if (!fCoupe) return 1;
  return e.VisibleGlobal(fPlan) == kCodePA ? 2 : 1;
}

// ---- sizes and arena ----

void PrmPers::RAZTailles() {
  fTailleObjet = 2 * PersGroupe::EvalueTaille();
  fTailleVolume = VolGroupe::EvalueTaille();
  fTailleMasque = EqListe::EvalueTaille() + EqFixe::EvalueTaille();
}

void PrmPers::AjusteTailles() {
  const uint32_t t = fTailleObjet + fTailleObjet / 5;
  fTailleObjet = t > kTailleObjetMini ? t : kTailleObjetMini;
}

void PrmPers::SetPlace(void* place, uint32_t taille) {
  uint32_t objets = fTailleObjet & ~7u;
  uint32_t masques = fTailleMasque & ~7u;
  uint32_t volumes = fTailleVolume & ~7u;
  if (taille < GetTaillePlace()) {
    Bug(100, __LINE__);
    objets = masques = volumes = (taille / 3) & ~7u;
  }
  char* p = static_cast<char*>(place);
  fObjet = new (p) PersGroupe;
  fObjet->Init(objets);
  fMasque = new (p + objets) EqListe;
  fMasque->Init(masques, kCodeCA);
  fMasque->AjouteFixe(kCodePA);
  fMasque->SetVue(kCodeCA);
  fVolume = new (p + objets + masques) VolGroupe;
  fVolume->Init(volumes);
}

uint32_t PrmPers::GetTailleActuelle() const { return fObjet == nullptr ? 0 : fObjet->GetTaille(); }

// ---- nested steps ----

bool PrmPers::InitSousObjet(PrmPers& parent) {
  *this = parent;
  if (parent.fObjet == nullptr) {
    Bug(114, __LINE__);
    return false;
  }
  fObjet = parent.fObjet->GetSGroupe();
  if (fObjet == nullptr) {
    Bug(115, __LINE__);
    return false;
  }
  return true;
}

bool PrmPers::InitSousVolume(PrmPers& parent) {
  *this = parent;
  if (parent.fVolume == nullptr) return false;
  fVolume = parent.fVolume->GetSGroupe();
  if (fVolume == nullptr) {
    Bug(102, __LINE__);
    return false;
  }
  return true;
}

bool PrmPers::InitSousMasque(PrmPers& parent, CodeVue reponse) {
  *this = parent;
  if (parent.fMasque == nullptr) {
    Bug(101, __LINE__);
    return false;
  }
  fMasque = parent.fMasque->GetSGroupe(reponse);
  if (fMasque == nullptr) {
    Bug(102, __LINE__);
    return false;
  }
  return true;
}

bool PrmPers::InitSousObjMasque(PrmPers& parent, CodeVue reponse) {
  if (!InitSousObjet(parent)) {
    Bug(106, __LINE__);
    return false;
  }
  PrmPers m;
  if (!m.InitSousMasque(parent, reponse)) {
    Bug(108, __LINE__);
    return false;
  }
  fMasque = m.fMasque;
  return true;
}

void PrmPers::AjouteSousObjet() {
  if (fObjet == nullptr) {
    Bug(116, __LINE__);
    return;
  }
  auto* g = static_cast<PersGroupe*>(fObjet->GetSuivant());
  g->TestVide();
  if (!g->EstVide()) fObjet->AjouteLeSuivant();
}

void PrmPers::AjouteSousVolume() {
  if (fVolume == nullptr) return;
  auto* g = static_cast<VolGroupe*>(fVolume->GetSuivant());
  if (!g->EstVide()) fVolume->AjouteLeSuivant();
}

void PrmPers::AjouteSousMasque() {
  if (fMasque == nullptr) return;
  auto* l = static_cast<EqListe*>(fMasque->GetSuivant());
  if (!l->EstVide()) fMasque->AjouteLeSuivant();
}

// ---- computations ----

void PrmPers::CalculMasque() {
  if (fVolume != nullptr && fMasque != nullptr) fVolume->CalculMasque(*this);
}

void PrmPers::CalculMasqueInterCoupe(int32_t d) {
  if (fVolume != nullptr && fMasque != nullptr) fVolume->CalculMasqueInterCoupe(*this, d);
}

void PrmPers::CalculVisible() {
  if (fObjet == nullptr) {
    Bug(122, __LINE__);
    return;
  }
  if (fMasque != nullptr && !fMasque->EstVide()) fObjet->PartVisible(*fMasque);
  fObjet->KillPetitSeg();
}

void PrmPers::AppliqueClipping() {
  if (fClip == nullptr) return;
  if (fObjet == nullptr) {
    Bug(0, __LINE__);
    return;
  }
  fObjet->PartVisible(*fClip);
}

void PrmPers::AppliqueGrisaille() {
  if (fObsInStone == 0) return;
  if (fObjet == nullptr) {
    Bug(113, __LINE__);
    return;
  }
  ModifAttribut m;
  m.InitGrisaille();
  fObjet->Modifier(m);
}

void PrmPers::InitSp1(const PrmPers& pers, EqListe* liste) {
  InitSp2(pers, liste);
  liste->AjouteFixe(kCodePA);
}

void PrmPers::InitSp2(const PrmPers& pers, EqListe* liste) {
  *this = pers;
  fMasque = liste;
  fMasque->SetVue(kCodeCA);
  fCacheInt = 0;
  fGenreFace = 2;
  fGenreSFace = 1;
  fObs.Init();
}
