// ElemBase's cloning of families: the clone table that maps each element of the source database
// to its mark and its clone's ID while a selection is duplicated, and the copying and relinking of
// the clones.
#include <cstring>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"

// Duplicates elements in three passes that share one static table, whose entries are found by
// source ID. ClnMarquerFamille and ClnVerifier settle which elements are marked, Cln copies a
// record and notes the new ID in its entry, then ClnMajParent and ClnMajFrere rebuild the family
// links of the clones from those IDs. ClnMajParent has to be done on every clone before
// ClnMajFrere starts, because it clears the child link that ClnMajFrere fills in on owners.
Table* ElemBase::gCloneTable = nullptr;

namespace {

EntreeClone* EntreeCloneDe(uint32_t id) {
  if (ElemBase::gCloneTable == nullptr || id == 0) return nullptr;
  return static_cast<EntreeClone*>(ElemBase::gCloneTable->GetElement(id));
}

}  // namespace

// =============================================================================================
// Cloning of families

int16_t ElemBase::InitCloneTable() {
  // An existing table is kept with its entries, so a new duplication needs EmptyCloneTable to drop
  // the old marks and IDs.
  if (gCloneTable != nullptr) return 0;
  gCloneTable = new Table;
  if (gCloneTable == nullptr) return kMemoPasDeMemoire;
  const int16_t status = gCloneTable->ITable(sizeof(EntreeClone));
  if (status != 0) {
    delete gCloneTable;
    gCloneTable = nullptr;
  }
  return status;
}

void ElemBase::EmptyCloneTable() {
  if (gCloneTable != nullptr) gCloneTable->SetNbElem(0);
}

void ElemBase::UnlockCloneTable() {
  if (gCloneTable != nullptr) gCloneTable->UnlockAll();
}

void ElemBase::DeleteCloneTable() {
  if (gCloneTable == nullptr) return;
  gCloneTable->UnlockAll();
  delete gCloneTable;
  gCloneTable = nullptr;
}

// Entries are looked up by element ID, so they must be appended in step with the source IDs. The
// new entry starts unmarked and without a clone.
uint32_t ElemBase::ClnAjouter() {
  if (gCloneTable == nullptr) return 0;
  const EntreeClone vide{0, 0, 0};
  return gCloneTable->Ajouter(&vide);
}

void ElemBase::ClnMarquerFamille() {
  EntreeClone* e = EntreeCloneDe(GetID());
  if (e == nullptr) return;
  e->fMarque = 1;
  for (ElemBase* c : EnfantsDe(this)) c->ClnMarquerFamille();
}

bool ElemBase::IsClnMarquer() const {
  const EntreeClone* e = EntreeCloneDe(GetID());
  return e != nullptr && e->fMarque == 1;
}

bool ElemBase::ClnAutorisationPere() {
  const EntreeClone* e = EntreeCloneDe(fIDPere);
  return e != nullptr && e->fMarque == 1;
}

bool ElemBase::ClnAutorisationMere() {
  const EntreeClone* e = EntreeCloneDe(fIDMere);
  return e != nullptr && e->fMarque == 1;
}

// Only the direct owners are tested, so an unmarking reaches descendants only if owners are
// checked before their children. An owner ID of 0 sets no condition.
void ElemBase::ClnVerifier(uint8_t sameBase) {
  EntreeClone* e = EntreeCloneDe(GetID());
  if (e == nullptr) return;
  if (sameBase) {
    if (fIDPere != 0 && !ClnAutorisationPere()) e->fMarque = 0;
    if (fIDMere != 0 && !ClnAutorisationMere()) e->fMarque = 0;
  } else {
    const EntreeClone* p = EntreeCloneDe(fIDPere);
    const EntreeClone* m = EntreeCloneDe(fIDMere);
    if (fIDPere != 0 && (p == nullptr || p->fMarque != 1)) e->fMarque = 0;
    if (fIDMere != 0 && (m == nullptr || m->fMarque != 1)) e->fMarque = 0;
  }
}

void ElemBase::MakeCln(ElemBase* target) {
  std::memcpy(static_cast<void*>(target), static_cast<const void*>(this), GetTaille());
  // The raw copy also took the source's list numbers. They are zeroed because the destructor
  // releases an element's lists, and Modified asks for new ones.
  target->fIndexGL = 0;
  target->fIndexGreenGL = 0;
  target->Modified();
}

int16_t ElemBase::CleanUpHistorique(Historique* history, BaseDD* source) {
  int16_t status = 0;
  for (uint32_t i = 1; i <= history->GetNbPntC(); ++i) {
    PntC* p = nullptr;
    if (history->GetPntCPtr(&p, i) != 0) {
      status |= -1;
      continue;
    }
    if (p->IsVecteur()) continue;
    XPoint3 position;
    // The position is computed while the point still holds source IDs, since the loop below
    // replaces them.
    status |= p->GetPt(&position, source);
    for (int k = 0; k < 2; ++k) {
      const uint32_t id = k == 0 ? p->GetId1() : p->GetId2();
      if (id == 0) continue;
      const EntreeClone* e = EntreeCloneDe(id);
      if (e == nullptr) status |= -1;
      // A marked element not yet copied also gives 0, so referenced elements must be cloned first.
      const uint32_t nouvel = (e != nullptr && e->fMarque != 0) ? e->fNouvelID : 0;
      if (k == 0)
        p->SetId1(nouvel);
      else
        p->SetId2(nouvel);
    }
    // A point left undefined by lost references falls back on the position saved above.
    if (!p->IsDefined()) {
      p->ForceALaVole();
      if (p->GetType() != eIndefini) p->SetPt(&position);
    }
  }
  return status;
}

// The record is copied into the target database; the clone table receives the clone's ID. The
// target's block may move while room is made, so the source is fetched again by its ID (when the
// target is the source's own database, the caller's record addresses are stale afterwards).
int16_t ElemBase::Cln(BaseDD* target, uint8_t flag) {
  if (target == nullptr) return -1;
  BaseDD* source = fBase;
  const uint32_t id = GetID();
  const uint32_t taille = GetTaille();
  ElemBase* self = this;
  if (target == source) target->Unlock();
  void* place = target->GetNouveau(taille);
  if (place == nullptr) return -1;
  if (source != nullptr) self = source->GetElemBase(id);
  if (self == nullptr) return -1;
  ElemBase* clone = static_cast<ElemBase*>(place);
  self->MakeCln(clone);
  clone->fBase = target;
  clone->fNbUtilisation = 0;
  clone->SetID(0);
  Historique* h = nullptr;
  // A history that cannot be fully remapped is dropped: the record is cut where it begins. With a
  // history starting 160 bytes in, both sizes become 160.
  if (clone->GetHistorique(&h) == 0 && CleanUpHistorique(h, source) != 0) {
    const uint32_t classe =
        static_cast<uint32_t>(reinterpret_cast<char*>(h) - reinterpret_cast<char*>(clone));
    clone->FlagOFF(kElemHistorique);
    clone->SetTaille(classe);
    clone->SetTailleMax(classe);
  }
  const int16_t status = target->AjouterElement(clone, flag, 0);
  if (clone->GetID() != 0) {
    if (EntreeClone* e = EntreeCloneDe(id)) e->fNouvelID = clone->GetID();
  } else if (status == 0) {
    return -1;
  }
  return status;
}

// If owner 5 was cloned as 42, the link becomes 42; if it has an entry but no clone, it stays 5;
// without an entry it becomes 0.
void ElemBase::ClnMajParent() {
  auto map = [](uint32_t owner) -> uint32_t {
    if (owner == 0) return 0;
    const EntreeClone* e = EntreeCloneDe(owner);
    if (e == nullptr) return 0;
    return e->fNouvelID != 0 ? e->fNouvelID : owner;
  };
  fIDPere = map(fIDPere);
  fIDMere = map(fIDMere);
  fIDFils = 0;
  fIDFrereP = 0;
  fIDFrereM = 0;
}

void ElemBase::ClnMajFrere() {
  if (fIDPere != 0) ClnMajGrandFrere(fIDPere);
  if (fIDMere != 0) ClnMajGrandFrere(fIDMere);
}

void ElemBase::ClnMajGrandFrere(uint32_t ownerId) {
  ElemBase* owner = Element(ownerId);
  if (owner == nullptr) return;
  const uint32_t id = GetID();
  const uint32_t last = owner->GetLastEnfantID();
  // Already last in the chain: linking again would make the element its own brother.
  if (last == id) return;
  if (last == 0) {
    owner->fIDFils = id;
    return;
  }
  ElemBase* l = Element(last);
  if (l == nullptr) return;
  // The last child may know this owner as pere or as mother, and each role has its own brother
  // link. If child 50 has pere 42, appending 51 sets the fIDFrereP of 50 to 51.
  if (l->fIDPere == ownerId)
    l->fIDFrereP = id;
  else if (l->fIDMere == ownerId)
    l->fIDFrereM = id;
}
