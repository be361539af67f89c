// The database's walks behind the Edit, Layer and Drawing commands: selection (all, none, linked
// elements), hiding, layer moves and use counts, one named drawing with a layer preset, dropping
// histories and joints, recentring, library use counts and styles copied from another database.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ElemD.h"
#include "database/Historique.h"
#include "database/Raccord.h"
#include "database/ServicesDocument.h"
#include "database/ServicesElements.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "geometry/TMatrice4.h"

namespace {

constexpr uint32_t kTypePointConstruction = 2;

// Runs f(id, element) over every element of the database and leaves the list's locks as found.
template <class F>
void PourTous(BaseDD& base, F f) {
  const bool verrouille = base.IsLocked();
  const uint32_t nb = base.GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = base.GetElemBase(id);
    if (e != nullptr) f(id, e);
  }
  if (!verrouille) base.Unlock();
}

void EffacerMarqueLien(BaseDD& base) {
  PourTous(base, [](uint32_t, ElemBase* e) { e->FlagOFF(kElemMarqueLien); });
}

void Marquer(BaseDD& base, uint32_t id) {
  if (id == 0) return;
  ElemBase* e = base.GetElemBase(id);
  if (e != nullptr) e->FlagON(kElemMarqueLien);
}

// Whether one of the history's construction points names element id first or second.
bool HistoriqueNomme(ElemBase* e, uint32_t id) {
  Historique* h = nullptr;
  if (e->GetHistorique(&h) != 0 || h == nullptr) return false;
  const uint32_t n = h->GetNbPntC();
  for (uint32_t i = 1; i <= n; ++i) {
    PntC* p = nullptr;
    if (h->GetPntCPtr(&p, i) == 0 && p != nullptr && (p->GetId1() == id || p->GetId2() == id))
      return true;
  }
  return false;
}

bool EstRaccord(uint32_t type) {
  return type == kTypeRaccordL || type == kTypeRaccordT || type == kTypeRaccord0;
}

// A selection change shown on the document's drawing device: one drawing begun before the changes
// and ended after them, each changed family erased before its change and drawn after it. Without a
// document (or a device) the flags alone change.
class Redessin {
 public:
  Redessin(BaseDD& base, TKivDoc* doc, bool redessiner)
      : fBase(base),
        fDoc(doc),
        fServices(ServicesDocument::Actifs()),
        fActif(redessiner && doc != nullptr && fServices.DebutDessinDocument(doc)) {}
  ~Redessin() {
    if (fActif) fServices.FinDessinDocument(fDoc, &fBase);
  }
  Redessin(const Redessin&) = delete;
  Redessin& operator=(const Redessin&) = delete;

  template <class F>
  void Changer(ElemBase* e, F changer) {
    if (fActif) fServices.EffacerFamilleDansDessin(fDoc, e);
    changer();
    if (fActif) fServices.TracerFamilleDansDessin(fDoc, e);
  }

 private:
  BaseDD& fBase;
  TKivDoc* fDoc;
  ServicesDocument& fServices;
  const bool fActif;
};

// Selects every element that has all of `masque` (redrawn) and clears the mark on all.
void SelectionnerMarques(BaseDD& base, TKivDoc* doc, uint32_t masque) {
  Redessin redessin(base, doc, true);
  PourTous(base, [&](uint32_t, ElemBase* e) {
    if (e->Is(masque)) redessin.Changer(e, [e] { e->FlagON(kElemSelect | kElemListeGL); });
    e->FlagOFF(kElemMarqueLien);
  });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Selection: with a document, the changed elements are redrawn on its drawing device.

void BaseDD::SelectAll(TKivDoc* doc) {
  Redessin redessin(*this, doc, true);
  PourTous(*this, [&](uint32_t, ElemBase* e) {
    if (e->Is(kElemSelectEditable & ~kElemSelect) && !e->Is(kElemSelect))
      redessin.Changer(e, [e] { e->FlagON(kElemSelect | kElemListeGL); });
    else if (e->Is(kElemSelectEditable))
      e->FlagON(kElemListeGL);
  });
}

void BaseDD::DeselectAll(TKivDoc* doc, uint8_t redraw) {
  Redessin redessin(*this, doc, redraw != 0);
  PourTous(*this, [&](uint32_t, ElemBase* e) {
    if (e->Is(kElemSelectEditable)) {
      redessin.Changer(e, [e] {
        e->FlagOFF(kElemSelect);
        e->FlagON(kElemListeGL);
      });
    }
  });
}

void BaseDD::SelectConjoint(TKivDoc* doc) {
  EffacerMarqueLien(*this);
  const uint32_t nb = GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e == nullptr || !e->Is(kElemAffichable | kElemSelect)) continue;
    for (ElemBase* c : EnfantsDe(e, false)) {
      if (c->GetIDPere() == id) {
        Marquer(*this, c->GetIDMere());
      } else if (c->GetIDMere() == id) {
        Marquer(*this, c->GetIDPere());
      }
    }
  }
  SelectionnerMarques(*this, doc, kElemMarqueLien);
}

void BaseDD::SelectAntecedant(TKivDoc* doc) {
  EffacerMarqueLien(*this);
  const uint32_t nb = GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e == nullptr || !e->Is(kElemHistorique | kElemAffichable | kElemSelect)) continue;
    Historique* h = nullptr;
    if (e->GetHistorique(&h) != 0 || h == nullptr) continue;
    const uint32_t n = h->GetNbPntC();
    for (uint32_t i = 1; i <= n; ++i) {
      PntC* p = nullptr;
      if (h->GetPntCPtr(&p, i) != 0 || p == nullptr) continue;
      const uint32_t id1 = p->GetId1();
      const uint32_t id2 = p->GetId2();
      Marquer(*this, id1);
      Marquer(*this, id2);
    }
  }
  SelectionnerMarques(*this, doc, kElemMarqueLien | kElemEditable);
}

void BaseDD::SelectDependant(TKivDoc* doc) {
  EffacerMarqueLien(*this);
  const uint32_t nb = GetNbElem();
  for (uint32_t k = 1; k <= nb; ++k) {
    ElemBase* e = GetElemBase(k);
    if (e == nullptr || !e->Is(kElemAffichable | kElemSelect)) continue;
    for (uint32_t j = k + 1; j <= nb; ++j) {
      ElemBase* d = GetElemBase(j);
      if (d != nullptr && d->Is(kElemEditable | kElemHistorique | kElemAffichable) &&
          HistoriqueNomme(d, k))
        d->FlagON(kElemMarqueLien);
    }
  }
  SelectionnerMarques(*this, doc, kElemMarqueLien);
}

ElemBase* BaseDD::PremierSelectionner(uint32_t type) {
  const bool verrouille = IsLocked();
  const uint32_t nb = GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e != nullptr && e->Is(kElemSelectEditable) && e->GetType() == type) return e;
  }
  if (!verrouille) Unlock();
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Hiding and layers

void BaseDD::Cacher() {
  PourTous(*this, [](uint32_t, ElemBase* e) {
    if (e->Is(kElemSelectEditable)) e->FlagOFF(kElemNonCache);
  });
  ContenuChange();
}

void BaseDD::AnnulerCacher() {
  PourTous(*this, [](uint32_t, ElemBase* e) { e->FlagON(kElemNonCache); });
  ContenuChange();
}

void BaseDD::InverserCacher() {
  PourTous(*this, [](uint32_t, ElemBase* e) {
    if (e->GetIDPere() == 0 && e->GetIDMere() == 0) e->FlagONOFF(kElemNonCache);
  });
  ContenuChange();
}

void BaseDD::CacherParCalque() {
  PourTous(*this, [](uint32_t, ElemBase* e) { e->UpdateCalque(); });
  ContenuChange();
}

uint32_t BaseDD::Selection2Calque(TKivDoc* doc, uint16_t layer, uint8_t family) {
  // The families moved onto a hidden layer are erased from the document's device.
  bool cache = false;
  if (fListeCalque != nullptr) {
    const bool verrouillee = fListeCalque->IsLocked();
    ECalque* cible = fListeCalque->GetCalque(layer);
    cache = cible != nullptr && cible->GetState() == kCalqueCache;
    if (!verrouillee) fListeCalque->Unlock();
  }
  ServicesDocument& services = ServicesDocument::Actifs();
  uint32_t compte = 0;
  PourTous(*this, [&](uint32_t, ElemBase* e) {
    if (!e->Is(kElemSelectEditable)) return;
    if (cache && e->Is(kElemCalqueVisible)) services.EffacerFamilleDuDocument(doc, e);
    if (family != 0) {
      e->SetCalqueFamille(layer);
    } else {
      e->SetCalque(layer);
    }
    ++compte;
  });
  ContenuChange();
  return compte;
}

void BaseDD::ActionSetCalque(ElemListe* e, void* layer) {
  ElemBase* elem = static_cast<ElemBase*>(e);
  if (elem->Is(kElemSelectEditable)) elem->SetCalque(*static_cast<uint16_t*>(layer));
}

void BaseDD::ActionSetDFlag(ElemListe* e, void* drawings) {
  ElemBase* elem = static_cast<ElemBase*>(e);
  if (elem->Is(kElemSelectEditable)) elem->SetDrawingFlags(*static_cast<DFlag*>(drawings));
}

void BaseDD::MAJListeCalque() {
  if (fListeCalque == nullptr) return;
  const uint32_t nbCalques = fListeCalque->GetNbElem();
  for (uint32_t i = 1; i <= nbCalques; ++i) fListeCalque->GetCalque(i)->SetTailleUtilise(0);
  PourTous(*this, [&](uint32_t, ElemBase* e) {
    ECalque* calque = fListeCalque->GetCalque(e->GetCalque());
    if (calque != nullptr)
      calque->SetTailleUtilise(calque->GetTailleUtilise() + static_cast<int32_t>(e->GetTaille()));
  });
  fListeCalque->Unlock();
}

// ---------------------------------------------------------------------------------------------
// Named drawings

void BaseDD::ShowAllDrawing(ElemListe* e, void*) {
  static_cast<ElemBase*>(e)->FlagON(kElemDessinCourant);
}

void BaseDD::ShowOnlyDrawing(ElemListe* e, void* n) {
  ElemBase* elem = static_cast<ElemBase*>(e);
  elem->SetFlag(kElemDessinCourant, elem->GetDrawingFlagPtr()->IsOn(*static_cast<uint32_t*>(n)));
}

void BaseDD::ActionCompterDrawing(ElemListe* e, void* counts) {
  const DFlag* dessins = static_cast<ElemBase*>(e)->GetDrawingFlagPtr();
  uint32_t* compteurs = static_cast<uint32_t*>(counts);
  for (uint32_t i = 1; i <= kMaxRecordsDessin; ++i)
    if (dessins->IsOn(i)) ++compteurs[i];
}

void BaseDD::ShowOnlyDrawingAndLayer(int32_t n, int16_t preset) {
  EReglageCalque* reglage = nullptr;
  if (fListeCalque != nullptr) {
    if (fReglageCalque != nullptr && preset > 0)
      reglage = fReglageCalque->GetReglage(static_cast<uint32_t>(preset));
    if (reglage != nullptr) {
      reglage->GetState(fListeCalque);
    } else {
      const uint32_t nbCalques = fListeCalque->GetNbElem();
      for (uint32_t i = 1; i <= nbCalques; ++i) fListeCalque->GetCalque(i)->SetState(kCalqueActif);
    }
  }
  const uint32_t dessin = n > 0 ? static_cast<uint32_t>(n) : 0;
  PourTous(*this, [&](uint32_t, ElemBase* e) {
    e->FlagON(kElemDessinable);
    e->FlagOFF(kElemDessinCourant | kElemCalqueVisible);
    if (dessin != 0 && e->GetDrawingFlagPtr()->IsOn(dessin)) e->FlagON(kElemDessinCourant);
    if (reglage == nullptr) {
      e->FlagON(kElemCalqueVisible);
    } else {
      // A layer the preset does not hold is hidden, as applying the preset left it. The 8 that a
      // stored state carries for a layer left out of the palette does not hide its elements:
      // the preset applied the state without it.
      const int16_t* etatStocke = reglage->GetCalquePos(e->GetCalque());
      const int16_t etat = etatStocke != nullptr
                               ? static_cast<int16_t>(*etatStocke & ~kCalqueNonAffichable)
                               : kCalqueCache;
      if (etat == kCalqueActif || etat == kCalqueVisible) e->FlagON(kElemCalqueVisible);
    }
    e->FlagOFF(kElemSelect);
    if (e->GetType() == kTypePointConstruction) e->FlagOFF(kElemFiltreType);
  });
  if (fListeCalque != nullptr) fListeCalque->Unlock();
  if (fReglageCalque != nullptr) fReglageCalque->Unlock();
  ContenuChange();
}

int16_t BaseDD::CompacteListe() {
  if (fDListe == nullptr) return 0;
  uint32_t compteurs[kMaxRecordsDessin + 1] = {};
  DoToAll(ActionCompterDrawing, compteurs);
  const uint32_t nbDessins = fDListe->GetNbElem();
  for (uint32_t i = 1; i <= kMaxRecordsDessin && i <= nbDessins; ++i) {
    ElemListe* dessin = fDListe->GetElement(i);
    if (dessin != nullptr && compteurs[i] == 0) dessin->Effacer();
  }
  fDListe->Unlock();
  fDListe->Trier(0);
  return 0;
}

void BaseDD::MAJListeElemD() {
  if (fDListe == nullptr) return;
  const uint32_t nbDessins = fDListe->GetNbElem();
  const uint32_t borne = nbDessins < kMaxRecordsDessin ? nbDessins : kMaxRecordsDessin;
  for (uint32_t i = 1; i <= nbDessins; ++i)
    static_cast<ElemD*>(fDListe->GetElement(i))->SetTailleUtilisee(0);
  PourTous(*this, [&](uint32_t, ElemBase* e) {
    const DFlag* dessins = e->GetDrawingFlagPtr();
    for (uint32_t i = 1; i <= borne; ++i) {
      if (!dessins->IsOn(i)) continue;
      ElemD* d = static_cast<ElemD*>(fDListe->GetElement(i));
      d->SetTailleUtilisee(d->GetTailleUtilisee() + static_cast<int32_t>(e->GetTaille()));
    }
  });
  fDListe->Unlock();
}

// ---------------------------------------------------------------------------------------------
// Histories, joints, placement

int32_t BaseDD::EffaceHist() {
  const uint32_t pas = GetNOFonc();
  PourTous(*this, [pas](uint32_t, ElemBase* e) {
    if (e->Is(kElemSelectEditable)) e->EffaceHist(pas);
  });
  Unlock();
  const int32_t resultat = Compacter();
  ContenuChange();
  return resultat;
}

int32_t BaseDD::EffaceAllHist() {
  const uint32_t pas = GetNOFonc();
  PourTous(*this, [pas](uint32_t, ElemBase* e) { e->EffaceHist(pas); });
  Unlock();
  const int32_t resultat = Compacter();
  ContenuChange();
  return resultat;
}

int32_t BaseDD::EffaceLiaison() {
  const uint32_t pas = GetNOFonc();
  PourTous(*this, [this, pas](uint32_t, ElemBase* e) {
    if (!e->Is(kElemSelectEditable)) return;
    ElemBase* c = e->GetFirstEnfant();
    // A chain holds each element once at most: the bound ends a damaged chain that loops.
    uint32_t reste = GetNbElem();
    while (c != nullptr && reste-- > 0) {
      // Killing unlinks the child from the chain but keeps its own links: take the next first.
      ElemBase* suivant = e->GetNextEnfant(c);
      if (EstRaccord(c->GetType())) c->TuerFamille(pas);
      c = suivant;
    }
  });
  IncNOFonc();
  Unlock();
  const int32_t resultat = Compacter();
  ContenuChange();
  return resultat;
}

void BaseDD::Recentre() {
  XPoint3 min;
  XPoint3 max;
  GetEncombrement(&min, &max);
  TMatrice4 m;
  m.InitTranslate(-0.5 * (min.x + max.x), -0.5 * (min.y + max.y), -0.5 * (min.z + max.z));
  // Each element moves itself; its history's points move with it, so that the next replay builds
  // it where it now stands. An edit action moves the points of its history itself.
  PourTous(*this, [&m](uint32_t, ElemBase* e) {
    e->ModifierFamille(&m, 1);
    Historique* h = nullptr;
    if (e->GetType() != kTypeAction && e->HasHistorique() && e->GetHistorique(&h) == 0 &&
        h != nullptr)
      h->Modifier(&m);
  });
  ContenuChange();
}

// ---------------------------------------------------------------------------------------------
// Library documents. Placed 2D drawings recompute their content through their own element kind,
// which comes with the building elements (the element services): every living one, or only
// those marked for automatic recomputation. Each is looked up again by its identifier, since a
// recomputation may ask the user (a library file missing) while the records are unlocked.

void BaseDD::RecalculAcc2(uint8_t all) {
  ServicesElements* services = ServicesElements::Actifs();
  if (services == nullptr) return;
  // The element flag of a placed drawing marked for automatic recomputation.
  constexpr uint32_t kRecalculAuto = 0x10000000u;
  std::vector<uint32_t> dessins;
  PourTous(*this, [&](uint32_t id, ElemBase* e) {
    if (e->GetType() == kTypeAccessoire2D && !e->Is(kElemTue) &&
        (all != 0 || e->Is(kRecalculAuto)))
      dessins.push_back(id);
  });
  for (uint32_t id : dessins) services->RecalculAcc2(this, id);
  if (!dessins.empty()) ContenuChange();
}

// Only the library documents already loaded are marked: loading one here could ask the user about
// a missing file in the middle of a perspective, and a document loaded later arrives with every
// element inside the clip.
void BaseDD::SetAccListeVisibleClip() {
  for (BddListe* liste : {fAcc3Liste, fHuiListe, fAcc2Liste}) {
    if (liste == nullptr) continue;
    const uint32_t nb = liste->GetNbElem();
    for (uint32_t id = 1; id <= nb; ++id) {
      BaseDD* bibliotheque = liste->GetEntree(id)->GetBaseChargee();
      if (bibliotheque != nullptr) bibliotheque->DoToAll(Action, nullptr);
    }
    liste->Unlock();
  }
}

BaseDD* BaseDD::GetAcc3Base(uint32_t n) {
  return fAcc3Liste != nullptr ? fAcc3Liste->GetAccBase(n) : nullptr;
}
BaseDD* BaseDD::GetHuiBase(uint32_t n) {
  return fHuiListe != nullptr ? fHuiListe->GetAccBase(n) : nullptr;
}
BaseDD* BaseDD::GetAcc2Base(uint32_t n) {
  return fAcc2Liste != nullptr ? fAcc2Liste->GetAccBase(n) : nullptr;
}

int16_t BaseDD::SetAcc3Base() {
  return fAcc3Liste != nullptr ? static_cast<int16_t>(fAcc3Liste->SetAccBase(GetDocument())) : 0;
}
int16_t BaseDD::SetHuiBase() {
  return fHuiListe != nullptr ? static_cast<int16_t>(fHuiListe->SetAccBase(GetDocument())) : 0;
}
int16_t BaseDD::SetAcc2Base() {
  return fAcc2Liste != nullptr ? static_cast<int16_t>(fAcc2Liste->SetAccBase(GetDocument())) : 0;
}

// The placed elements of library n of one kind (CompterAcc tells them by type, frame flag and
// library number).
static uint32_t CompterPlaces(BaseDD& base, uint32_t n, uint32_t quoi) {
  CompteBib compte{n, quoi, 0};
  base.DoToAll(CompterAcc, &compte);
  return compte.fNombre;
}

uint32_t BaseDD::GetNbUseAcc(uint32_t n) { return CompterPlaces(*this, n, kBddAcc3); }
uint32_t BaseDD::GetNbUseHui(uint32_t n) { return CompterPlaces(*this, n, kBddHui); }
uint32_t BaseDD::GetNbUseAcc2D(uint32_t n) { return CompterPlaces(*this, n, kBddAcc2); }

// ---------------------------------------------------------------------------------------------
// Styles from another database. The style is copied out of the other list first, so that adding
// it may grow this database's list even when both are the same.

uint32_t BaseDD::CopyStyleTexteFromBase(BaseDD* other, uint32_t n) {
  if (other == nullptr || other->fStyleTxt == nullptr || fStyleTxt == nullptr) return 0;
  StyleTexte* source = static_cast<StyleTexte*>(other->fStyleTxt->GetElement(n));
  if (source == nullptr) return 0;
  StyleTexte copie(*source);
  other->fStyleTxt->Unlock();
  return fStyleTxt->AddElem(copie);
}

uint32_t BaseDD::CopyStyleCotationFromBase(BaseDD* other, uint32_t n) {
  if (other == nullptr || other->fStyleCot == nullptr || fStyleCot == nullptr) return 0;
  StyleCotation* source = static_cast<StyleCotation*>(other->fStyleCot->GetElement(n));
  if (source == nullptr) return 0;
  StyleCotation copie(*source);
  other->fStyleCot->Unlock();
  return fStyleCot->AddElem(copie);
}

uint32_t BaseDD::CopyStyleHachureFromBase(BaseDD* other, uint32_t n) {
  if (other == nullptr || other->fHachure == nullptr || fHachure == nullptr) return 0;
  StyleHachure* source = static_cast<StyleHachure*>(other->fHachure->GetElement(n));
  if (source == nullptr) return 0;
  StyleHachure copie(*source);
  other->fHachure->Unlock();
  return fHachure->AddElem(copie);
}

int16_t BaseDD::Chercher(void*) { return 0; }
int16_t BaseDD::ChercherEncore(void*) { return 0; }
int16_t BaseDD::SetFileAutoPersParam(TKivDoc*) { return 0; }
int16_t BaseDD::ReCalculAutoPers() { return -1; }
