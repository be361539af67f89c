// The database's edit operations that copy elements: the paste buffer (copy, cut, paste), the
// duplication of a selection with its families through the clone table, grouping and ungrouping,
// the walk that feeds elements to a geometry sink, and the first named drawing of a new document.
#include <cstdio>
#include <cstring>

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/Groupe.h"
#include "database/ServicesElements.h"
#include "foundation/Messages.h"
#include "foundation/TextHelpers.h"

namespace {

// Records start on 8-byte boundaries: a reservation for n records of total size s needs at most
// s + 8 n bytes.
constexpr uint32_t kMargeAlignement = 8;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Paste buffer

void BaseDD::Copier() {
  if (gPressePapier == nullptr || gPressePapier == this) return;
  const uint32_t taille = GetTailleSelection();
  const uint32_t nb = GetNbSelectionFamille();
  // The copies bring the layers they need into the emptied layer list (MajListeAnnexe).
  if (LCalque* calques = gPressePapier->GetListeCalque()) calques->Vider();
  gPressePapier->Vider();
  if (nb == 0) return;
  const uint64_t besoin =
      static_cast<uint64_t>(taille) + static_cast<uint64_t>(nb) * kMargeAlignement;
  if (besoin > UINT32_MAX || gPressePapier->GetNouveau(static_cast<uint32_t>(besoin)) == nullptr) {
    gPressePapier->Unlock();
    return;
  }
  if (Dupliquer(gPressePapier) == 0) gPressePapier->ExecuteAllHistorique(1);
  gPressePapier->Unlock();
}

void BaseDD::Couper() {
  Copier();
  Effacer(0);
}

void BaseDD::Coller(TKivDoc* doc) {
  if (gPressePapier == nullptr || gPressePapier == this) return;
  const uint32_t taille = gPressePapier->GetTailleData();
  if (taille == 0) return;
  if (GetNouveau(taille) == nullptr) {
    Unlock();
    return;
  }
  Unlock();
  DeselectAll(doc, 1);
  if (gPressePapier->Dupliquer(this) == 0) ExecuteAllHistorique(1);
  Unlock();
}

// ---------------------------------------------------------------------------------------------
// Duplication

int16_t BaseDD::Dupliquer(BaseDD* target) {
  if (target == nullptr || ElemBase::gCloneTable == nullptr) return -1;
  Unlock();
  if (target != this) target->Unlock();

  const uint32_t taille = GetTailleSelection();
  const uint32_t nbFamille = GetNbSelectionFamille();
  const uint64_t besoin =
      static_cast<uint64_t>(taille) + static_cast<uint64_t>(nbFamille) * kMargeAlignement;
  if (target->AjouterPossible(nbFamille) != 0 || besoin > UINT32_MAX ||
      target->GetNouveau(static_cast<uint32_t>(besoin)) == nullptr) {
    target->Unlock();
    return -1;
  }

  ElemBase::EmptyCloneTable();
  const uint32_t premierNouveau = target->GetNbElem() + 1;
  const uint32_t nb = GetNbElem();
  const bool memeBase = target == this;

  for (uint32_t id = 1; id <= nb; ++id) ElemBase::ClnAjouter();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e != nullptr && !e->Is(kElemTue) && e->Is(kElemSelectEditable)) e->ClnMarquerFamille();
  }
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e != nullptr) e->ClnVerifier(memeBase ? 1 : 0);
  }
  // The room reserved above keeps both blocks in place while the clones are appended, so the
  // source record stays valid during its own cloning; it is fetched again for each element.
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e != nullptr && e->IsClnMarquer()) e->Cln(target, 0);
  }
  const uint32_t fin = target->GetNbElem();
  for (uint32_t id = premierNouveau; id <= fin; ++id) {
    ElemBase* e = target->GetElemBase(id);
    if (e != nullptr) e->ClnMajParent();
  }
  for (uint32_t id = premierNouveau; id <= fin; ++id) {
    ElemBase* e = target->GetElemBase(id);
    if (e != nullptr) e->ClnMajFrere();
  }

  if (memeBase) {
    for (uint32_t id = 1; id <= nb; ++id) {
      ElemBase* e = GetElemBase(id);
      if (e != nullptr && e->Is(kElemSelectEditable)) {
        e->FlagOFF(kElemSelect);
        e->FlagON(kElemListeGL | kElemListeGreenGL);
      }
    }
  } else {
    for (uint32_t id = premierNouveau; id <= fin; ++id) {
      ElemBase* e = target->GetElemBase(id);
      if (e != nullptr) e->MajListeAnnexe(this);
    }
  }

  Unlock();
  target->Unlock();
  ElemBase::UnlockCloneTable();
  return 0;
}

int16_t BaseDD::CreerDupliquer(uint32_t id, ElemBase** out) {
  if (out != nullptr) *out = nullptr;
  ElemBase* e = GetElemBase(id);
  if (e == nullptr) return -1;
  const uint32_t taille = e->GetTaille();
  Unlock();
  void* place = GetNouveau(taille);
  if (place == nullptr) return -1;
  e = GetElemBase(id);  // the block may have moved while it grew
  std::memcpy(place, static_cast<const void*>(e), taille);
  if (out != nullptr) *out = static_cast<ElemBase*>(place);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Groups

void BaseDD::Grouper(ElemParam* param, uint8_t select, uint32_t from, uint8_t snapshot,
                     uint8_t withSelectable) {
  if (from == 0) from = 1;
  if (withSelectable == 0 && GetNbSelection(from) < 2) return;
  const TypeElem* type = TrouverTypeElem(kTypeGroupe);
  if (type == nullptr) return;
  Unlock();
  void* place = GetNouveau(type->fTailleClasse);
  if (place == nullptr) {
    Unlock();
    return;
  }
  ElemBase* groupe = ::ConstruireElem(place, kTypeGroupe);
  if (groupe == nullptr) {
    Unlock();
    return;
  }
  groupe->SetTaille(type->fTailleClasse);
  groupe->SetTailleMax(type->fTailleClasse);
  groupe->IElemBase(this, param);
  if (AjouterElement(groupe, snapshot, 0) == -1) {
    Unlock();
    return;
  }
  const uint32_t g = GetNbElem();

  uint32_t precedent = 0;
  for (uint32_t id = from; id < g; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e == nullptr) continue;
    const bool qualifie = e->Is(kElemSelectEditable) ||
                          (withSelectable != 0 && e->Is(kElemSelectionnable) && !e->Is(kElemTue));
    if (!qualifie) continue;
    e->FlagOFF(kElemCalqueEditable | kElemSelectionnable | kElemSelect);
    e->SetIDPere(g);
    e->SetIDFrereP(0);
    if (precedent == 0) {
      GetElemBase(g)->SetIDFils(id);
    } else {
      GetElemBase(precedent)->SetIDFrereP(id);
    }
    precedent = id;
  }
  groupe = GetElemBase(g);
  groupe->FlagON(select != 0 ? kElemSelectEditableClip : (kElemSelectEditableClip & ~kElemSelect));
  Unlock();
}

int32_t BaseDD::Degrouper() {
  const uint32_t nb = GetNbElem();
  for (uint32_t g = 1; g <= nb; ++g) {
    ElemBase* groupe = GetElemBase(g);
    if (groupe == nullptr || groupe->GetType() != kTypeGroupe || !groupe->Is(kElemSelectEditable))
      continue;
    groupe->FlagOFF(kElemSelectEditableClip & ~kElemSelect);
    uint32_t id = groupe->GetIDFils();
    // A chain holds each element once at most: the bound ends a damaged chain that loops.
    uint32_t reste = nb;
    while (id != 0 && reste-- > 0) {
      ElemBase* membre = GetElemBase(id);
      if (membre == nullptr) break;
      uint32_t suivant = 0;
      if (membre->GetIDPere() == g) {
        suivant = membre->GetIDFrereP();
        membre->SetIDPere(0);
        membre->SetIDFrereP(0);
      } else if (membre->GetIDMere() == g) {
        suivant = membre->GetIDFrereM();
      }
      membre->FlagON(kElemSelectEditableClip);
      id = suivant;
    }
    groupe->SetIDFils(0);
    groupe->Tuer(GetNOFonc());
  }
  Unlock();
  const int32_t resultat = Compacter();
  ContenuChange();
  return resultat;
}

// ---------------------------------------------------------------------------------------------
// Explosion of accessories and chained dimensions, and the conversion of dimensions and texts of
// a perspective. They act on element kinds of the building and drafting folders and on the
// projections, through the element services; until those answer they change nothing.

// The 3D accessory (library database, repetitions, placement) is the building folder's.
void BaseDD::ExploseAcc3D(uint32_t id) {
  if (ServicesElements* services = ServicesElements::Actifs()) services->ExploseAcc3D(this, id);
}

// The linear and angular dimensions are the drafting folder's: their services do the work.
void BaseDD::ExploseCotationL(uint32_t id) {
  if (ServicesElements* services = ServicesElements::Actifs()) services->ExploseCotationL(this, id);
}

int16_t BaseDD::CreerCotaA(CotationA* d, Projection* p) {
  ServicesElements* services = ServicesElements::Actifs();
  return services != nullptr ? services->CreerCotaA(this, d, p) : -1;
}

int16_t BaseDD::CreerCotaL(CotationL* d, Projection* p) {
  ServicesElements* services = ServicesElements::Actifs();
  return services != nullptr ? services->CreerCotaL(this, d, p) : -1;
}

// The text is the drafting folder's: its services explode it through the conversion sink.
int16_t BaseDD::CreerTexte(Texte* t, Projection* p) {
  ServicesElements* services = ServicesElements::Actifs();
  return services != nullptr ? services->CreerTexte(this, t, p) : 0;
}

void BaseDD::GetDrawingAdd(BaseDD* source, DFlag* drawings, Projection* p) {
  if (ServicesElements* services = ServicesElements::Actifs())
    services->GetDrawingAdd(this, source, drawings, p);
}

void BaseDD::Isoler() {
  const bool verrouille = IsLocked();
  const uint32_t nb = GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e != nullptr && e->Is(kElemAffichable) && !e->Is(kElemSelect) && e->GetIDPere() == 0 &&
        e->GetIDMere() == 0)
      e->FlagOFF(kElemNonCache);
  }
  if (!verrouille) Unlock();
  ContenuChange();
}

void BaseDD::Action(ElemListe* e, void*) { static_cast<ElemBase*>(e)->FlagON(kElemDansClip); }

// ---------------------------------------------------------------------------------------------
// First named drawing of a new document

void BaseDD::DoPostCreate() {
  if (fDListe != nullptr && fDListe->GetNbElem() == 0) {
    char nom[ElemD::kTailleNom] = {};
    const char* format = GetKivMessage(13);
    // The message is a format for one integer; a text that does not fit that is taken as it is.
    if (ArgumentsConviennent(format, "i")) {
      std::snprintf(nom, sizeof nom, format, 1);
    } else {
      std::snprintf(nom, sizeof nom, "%s", format);
    }
    CompleterChaine(nom, ElemD::kTailleNom, 0);
    fDListe->AddDListe(nom, GetDocument());
  }
  Modified(0);
}
