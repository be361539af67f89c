// The walk: start-up, the two size passes, the element pass and the objects passes. The element
// pass converts runs of elements the workers may take on the context's threads (Parallele.cpp),
// the others here in turn.
#include "perspective/ParcoursPers.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "foundation/BilanPers.h"
#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/ServicesPers.h"
#include "hiddenline/VolPers.h"
#include "perspective/ActionBDD.h"
#include "perspective/ParcoursInterne.h"

namespace parcours {


// The element and its whole family in the box.
void AjouteEncombrement(ElemBase& e, Envelope& boite) {
  XPoint3 min, max;
  if (e.GetEncombrement(&min, &max)) boite.Ajoute(min, max);
  for (ElemBase* c : EnfantsDe(&e)) AjouteEncombrement(*c, boite);
}

}  // namespace parcours

namespace {

using parcours::AjouteEncombrement;
using parcours::Bug;
using parcours::kRunMini;
using parcours::Parallele;
using parcours::SurFil;

// The needs of an admitted element and its family, raised by a tenth; a family head adds its
// nested groups.
void FMAJTaillesC(ElemBase& e, PrmPers& prm, bool racine) {
  const uint32_t v0 = prm.GetTailleVolume(), m0 = prm.GetTailleMasque(), o0 = prm.GetTailleObjet();
  e.MAJTaillesC(prm);
  if (prm.GetTailleVolume() == v0 && prm.GetTailleMasque() == m0 && prm.GetTailleObjet() == o0) {
    // An element kind without its own rule: its estimates as they stand. In a section its objects
    // come once per domain its box meets, in a block of their own.
    const int32_t coupe = e.GetTailleMasqueCoupe(prm), masque = e.GetTailleMasque(prm);
    const bool section = !prm.IsCacheSansCoupe() && prm.ExistePlanCoupe();
    const int32_t objets = section ? e.GetTailleObjCoupe(prm) : e.GetTailleObj(prm);
    prm.MAJTailles(static_cast<uint32_t>(e.GetTailleVolume(prm)),
                   static_cast<uint32_t>(std::max(coupe, masque)),
                   static_cast<uint32_t>(objets) + PersGroupe::EvalueTaille());
  }
  // A head's family takes a nested volume group, a mask sub-list headed by the mask of the
  // family's box, and an object group.
  if (e.IsChefDeFamille())
    prm.MAJTailles(VolGroupe::EvalueTaille(), EqListe::EvalueTaille() + Faclip::EvalueTaille(11),
                   PersGroupe::EvalueTaille());
  for (ElemBase* c : EnfantsDe(&e)) FMAJTaillesC(*c, prm, false);
  if (racine)
    prm.MAJTailles((prm.GetTailleVolume() - v0) / 10, (prm.GetTailleMasque() - m0) / 10,
                   (prm.GetTailleObjet() - o0) / 10);
}

}  // namespace

uint32_t parcours::ObjetsDuPlan(ElemBase& e, PrmPers& prm) {
  prm.RAZTailles();
  const uint32_t avant = prm.GetTailleObjet();
  FMAJTaillesC(e, prm, true);
  return prm.GetTailleObjet() - avant;
}

namespace {

bool Admis(ElemBase* e, PrmPers& prm) {
  return e != nullptr && IsGoodForPers(*e, prm.GetClip(), !prm.IsOnlySelect());
}

// A place in the volume group: member i at v (v the group's end when i is its count).
struct Curseur {
  int32_t i = 0;
  VolPers* v = nullptr;
};

// The box of what the main list's members from `premier` on stand for: the volumes the element
// added from `premierVolume` on and the element's family. A member of an element that gives no
// box keeps a new one: every object meets it. The cursor follows the volume group's end, so that
// each volume is read once.
void NoteBoites(PrmPers& prm, ElemBase& e, int32_t premier, int32_t premierVolume, Curseur& c) {
  std::vector<Envelope>* boites = prm.GetBoitesMasque();
  EqListe* liste = prm.GetMasque();
  VolGroupe* volumes = prm.GetVolume();
  if (boites == nullptr || liste == nullptr) return;
  Envelope boite;
  if (volumes != nullptr) {
    if (c.v == nullptr || c.i > premierVolume) c = Curseur{0, volumes->GetFirst()};
    for (; c.i < premierVolume; ++c.i) c.v = volumes->GetNext(c.v);
    for (; c.i < volumes->GetNbElem(); ++c.i, c.v = volumes->GetNext(c.v)) {
      const Envelope b = c.v->GetVolume();
      if (b.EstPrete()) boite.Ajoute(b);
    }
  }
  const int32_t nb = liste->GetNbElem();
  if (nb <= premier) return;
  if (boite.EstPrete()) AjouteEncombrement(e, boite);
  boites->resize(static_cast<size_t>(premier), Envelope());
  boites->resize(static_cast<size_t>(nb), boite);
}

// One element through the action in the context itself, its boxes noted: the pass as one
// thread makes it, for the kinds the workers leave to the calling thread.
void UnElement(ElemBase& e, ActionBDD& action, PrmPers& prm, Curseur& curseur) {
  const uint32_t avant = action.GetTailleObjet();
  const uint32_t estime = action.GetTailleObjet(e);
  const int32_t masques = prm.GetMasque() != nullptr ? prm.GetMasque()->GetNbElem() : 0;
  const int32_t volumes = prm.GetVolume() != nullptr ? prm.GetVolume()->GetNbElem() : 0;
  action.ActionObj(e);
  NoteBoites(prm, e, masques, volumes, curseur);
  prm.OublieVolumes();
  if (action.GetTailleObjet() > avant + estime) Bug(691, __LINE__);
}

// The objects cut by the context's clip list.
void CliperObjets(PrmPers& prm) {
  if (prm.GetClip() == nullptr || prm.GetObjet() == nullptr) {
    prm.AppliqueClipping();
    return;
  }
  CouperParClip(*prm.GetObjet(), *prm.GetClip());
}

// Outline: the walk takes the admitted elements in the database's order; runs of elements the
// workers may convert go to the threads (a run long enough to be worth them), the others are
// converted here in turn. Each element's volumes, masks (with the boxes of what they stand for)
// and objects follow those of the element before it, whoever converted it.
void DoPers(BaseDD& base, ActionBDD& action, PrmPers& prm) {
  action.InitGrisaille();
  if (std::vector<Envelope>* boites = prm.GetBoitesMasque()) boites->clear();
  std::vector<ElemBase*> elements;
  std::vector<uint8_t> surFil;
  const uint32_t n = base.GetNbElem();
  bool arret = false;
  for (uint32_t i = 1; i <= n && !arret; ++i) {
    if (KbArret()) arret = true;
    ElemBase* e = base.GetElemBase(i);
    if (!Admis(e, prm)) continue;
    elements.push_back(e);
    surFil.push_back(SurFil(*e) ? 1 : 0);
  }
  const size_t total = elements.size();
  auto avance = [&](size_t faits) {
    if (prm.GetSuivi() != nullptr && *prm.GetSuivi() && total > 0)
      (*prm.GetSuivi())(static_cast<double>(faits) / static_cast<double>(total));
  };
  Curseur curseur;
  size_t laisses = 0;
  // The elements from `i` to `fin` converted here in turn; false when a stop was asked for.
  auto ici = [&](size_t i, size_t fin) {
    for (; i < fin; ++i) {
      if (KbArret()) return false;
      UnElement(*elements[i], action, prm, curseur);
      if ((i + 1) % 256 == 0) avance(i + 1);
    }
    return true;
  };
  for (size_t i = 0; i < total && !arret;) {
    size_t j = i;
    while (j < total && surFil[j] != 0) ++j;
    if (j - i >= kRunMini) {
      const size_t debut = i;
      const double part = static_cast<double>(j - i);
      std::function<void(double)> suivi;
      if (prm.GetSuivi() != nullptr && *prm.GetSuivi())
        suivi = [&, debut, part](double p) {
          (*prm.GetSuivi())((static_cast<double>(debut) + p * part) / static_cast<double>(total));
        };
      size_t suite = j;
      arret = !Parallele(elements, i, j, action, prm, suivi, suite);
      laisses += j - suite;
      // The elements the threads left, here.
      if (!arret) arret = !ici(suite, j);
      i = j;
      continue;
    }
    // A short run and the element that ends it, here.
    const size_t fin = std::min(total, j + 1);
    arret = !ici(i, fin);
    i = fin;
  }
  parcours::gLaissesAppelant.store(laisses, std::memory_order_relaxed);
  // A stopped pass's objects are left uncut: the run ends without them.
  if (!arret) CliperObjets(prm);
  base.Unlock();
  if (!arret) action.TermineGrisaille();
}

}  // namespace

bool CouperParClip(PersGroupe& objets, EqPers& clip) {
  if (objets.GetEtat() == kCodeCA) return !KbArret();
  PersObj* m = objets.GetFirst();
  for (int32_t i = 0; i < objets.GetNbElem() && !KbArret(); ++i, m = objets.GetNext(m))
    clip.PartVisible(*m);
  return !KbArret();
}

int16_t InitPers() {
  gBilanPers.Init();
  const int16_t r = InitBufferPers();
  if (r != 0) return r;
  LPlan::InitEcart(30);
  XPlan::InitEcart(0.1);
  PVL::InitEpsilon(50);
  PVX::InitEpsilon(2.0);
  ModifAttribut::GrisailleStandard();
  return 0;
}

void FinPers() {
  DeleteBufPers();
  LibereGardePers();
}

int32_t GetTaillePers(BaseDD& base, PrmPers& prm) {
  prm.RAZTailles();
  int32_t compte = 0;
  // Volumes that do not outlive their element need the room of the largest family only.
  uint32_t famille = 0;
  if (!prm.IsRien()) {
    const uint32_t n = base.GetNbElem();
    // The stop request asked (and the windows served) as the pass goes: once stopped, the
    // elements are only counted, the run ending after the pass without its sizes.
    bool arrete = false;
    for (uint32_t i = 1; i <= n; ++i) {
      ElemBase* e = base.GetElemBase(i);
      if (!Admis(e, prm)) continue;
      ++compte;
      if (arrete || (arrete = KbArret())) continue;
      const uint32_t v0 = prm.GetTailleVolume();
      FMAJTaillesC(*e, prm, true);
      if (!prm.GardeVolumes()) famille = std::max(famille, prm.RameneTailleVolume(v0));
    }
  }
  prm.MAJTaiVol(famille);
  prm.AjusteTailles();
  base.Unlock();
  return compte;
}

uint32_t GetTailleEltPers(BaseDD& base, PrmPers& prm) {
  ActionBDD action;
  action.Init(&prm);
  if (prm.IsCacheSansCoupe()) {
    action.SetPers();
  } else if (prm.ExistePlanCoupe()) {
    action.SetCoupe();
  } else {
    Bug(690, __LINE__);
    action.SetPers();
  }
  action.InitTailleObjet();
  if (!prm.IsRien()) {
    const uint32_t n = base.GetNbElem();
    for (uint32_t i = 1; i <= n && !KbArret(); ++i) {
      ElemBase* e = base.GetElemBase(i);
      if (Admis(e, prm)) action.MAJTailleObjet(*e);
    }
  }
  base.Unlock();
  return action.TermineTailleObjet();
}

void GetEltPers(BaseDD& base, PrmPers& prm) {
  if (prm.IsRien()) return;
  if (!prm.IsObjet()) {
    Bug(692, __LINE__);
    return;
  }
  ActionBDD action;
  action.Init(&prm);
  if (prm.IsCacheSansCoupe()) {
    action.SetPers();
  } else if (prm.ExistePlanCoupe()) {
    action.SetCoupe();
  } else {
    Bug(693, __LINE__);
    action.SetPers();
  }
  DoPers(base, action, prm);
}

namespace {

// The objects pass over the admitted elements, each through f; the grey shading unless stopped.
void PasseObjets(BaseDD& base, PrmPers& prm, int32_t code,
                 const std::function<void(ElemBase&)>& f) {
  if (prm.IsRien()) return;
  if (!prm.IsObjet()) {
    Bug(code, __LINE__);
    return;
  }
  prm.UnSetObsInStone();
  const uint32_t n = base.GetNbElem();
  bool arret = false;
  for (uint32_t i = 1; i <= n; ++i) {
    if (KbArret()) {
      arret = true;
      break;
    }
    ElemBase* e = base.GetElemBase(i);
    if (Admis(e, prm)) f(*e);
  }
  base.Unlock();
  if (!arret) prm.AppliqueGrisaille();
}

}  // namespace

void GetObj(BaseDD& base, PrmPers& prm) {
  const uint8_t tous = prm.IsOnlySelect() ? 0 : 1;
  PasseObjets(base, prm, 531, [&](ElemBase& e) { e.FCreeObj(prm, tous); });
}

void GetObjMasqueSansCoupe(BaseDD& base, PrmPers& prm) {
  const uint8_t tous = prm.IsOnlySelect() ? 0 : 1;
  PasseObjets(base, prm, 530,
              [&](ElemBase& e) { e.FCreeObjMasque(prm, prm.GetClip(), tous); });
}

void GetObjMasque(BaseDD& base, PrmPers& prm) {
  if (prm.IsRien()) return;
  if (!prm.IsObjet()) {
    Bug(532, __LINE__);
    return;
  }
  if (prm.IsCacheSansCoupe()) return GetObjMasqueSansCoupe(base, prm);
  if (!prm.ExistePlanCoupe()) {
    Bug(533, __LINE__);
    return GetObjMasqueSansCoupe(base, prm);
  }
  const uint8_t tous = prm.IsOnlySelect() ? 0 : 1;
  PasseObjets(base, prm, 532,
              [&](ElemBase& e) { e.FCreeObjMasqueCoupe(prm, prm.GetClip(), tous); });
}
