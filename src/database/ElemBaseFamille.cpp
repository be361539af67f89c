// ElemBase's families: the walks over an element's children, the upkeep of the child chains,
// killing and transforming a family, and drawing and exploding it. Children are read through the
// database's record list, which stays locked for the length of a walk, so element addresses held
// during a walk stay valid.
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/ServicesDocument.h"

// =============================================================================================
// Family walks

namespace {

// The walks under way on this thread: the owners whose children are being walked, outermost
// first, and the children the walk under way may still give (a walk that goes down from its
// owner's child shares its owner's; one started for another owner, from a body inside a walk, has
// its own).
struct Parcours {
  struct Pas {
    const BaseDD* base;
    uint32_t id;
  };
  int32_t profondeur = 0;
  int64_t reste = 0;
  Pas chemin[kProfondeurMaxFamille];
};

thread_local Parcours gParcours;
thread_local int32_t gMontee = 0;

int64_t Allocation(const BaseDD* base) {
  return 4 * static_cast<int64_t>(base != nullptr ? base->GetNbElem() : 0) + 16;
}

}  // namespace

EnfantsDe::EnfantsDe(ElemBase* owner, bool famille) : fOwner(nullptr), fSurChemin(false) {
  if (owner == nullptr || owner->GetIDFils() == 0) return;
  const BaseDD* base = owner->GetBase();
  if (!famille) {
    fReste = base != nullptr ? base->GetNbElem() : 0;
    fOwner = owner;
    return;
  }
  Parcours& p = gParcours;
  if (p.profondeur >= kProfondeurMaxFamille) return;
  const uint32_t id = owner->GetID();
  for (int32_t i = 0; i < p.profondeur; ++i)
    if (p.chemin[i].base == base && p.chemin[i].id == id) return;
  bool descente = false;
  if (p.profondeur > 0) {
    const Parcours::Pas& haut = p.chemin[p.profondeur - 1];
    descente =
        haut.base == base && (owner->GetIDPere() == haut.id || owner->GetIDMere() == haut.id);
  }
  if (!descente) {
    fResteEnglobant = p.reste;
    fPropre = true;
    p.reste = Allocation(base);
  }
  p.chemin[p.profondeur++] = {base, id};
  fOwner = owner;
  fSurChemin = true;
}

EnfantsDe::~EnfantsDe() {
  if (!fSurChemin) return;
  --gParcours.profondeur;
  if (fPropre) gParcours.reste = fResteEnglobant;
}

// The child given by the walk, counted; none once the walk has given all it may.
ElemBase* EnfantsDe::Compter(ElemBase* c) {
  if (c == nullptr) return nullptr;
  int64_t& reste = fSurChemin ? gParcours.reste : fReste;
  if (reste <= 0) return nullptr;
  --reste;
  return c;
}

EnfantsDe::Iterateur EnfantsDe::begin() {
  return Iterateur(this, fOwner != nullptr ? Compter(fOwner->GetFirstEnfant()) : nullptr);
}

EnfantsDe::Iterateur& EnfantsDe::Iterateur::operator++() {
  fEnfant = fWalk->Compter(fWalk->fOwner->GetNextEnfant(fEnfant));
  return *this;
}

MonteeFamille::MonteeFamille() { ++gMontee; }
MonteeFamille::~MonteeFamille() { --gMontee; }
bool MonteeFamille::Permise() const { return gMontee <= kProfondeurMaxFamille; }

// Element(id) in place: every step of every walk over children takes one.
static ElemBase* Lien(BaseDD* base, uint32_t id) {
  return id != 0 && base != nullptr ? base->GetElemBase(id) : nullptr;
}

ElemBase* ElemBase::GetFirstEnfant() {
  ElemBase* c = Lien(fBase, fIDFils);
  if (c == nullptr || c == this) return nullptr;
  const uint32_t id = GetID();
  return c->fIDPere == id || c->fIDMere == id ? c : nullptr;
}

ElemBase* ElemBase::GetFirstEnfant(uint32_t type) {
  ElemBase* c = GetFirstEnfant();
  // A chain holds each element once at most: the bound ends a damaged chain that loops.
  uint32_t reste = fBase != nullptr ? fBase->GetNbElem() : 0;
  while (c != nullptr && c->GetType() != type && reste-- > 0) c = GetNextEnfant(c);
  return c != nullptr && c->GetType() == type ? c : nullptr;
}

ElemBase* ElemBase::GetNextEnfant(ElemBase* child) {
  if (child == nullptr) return nullptr;
  const uint32_t id = GetID();
  ElemBase* suivant = nullptr;
  if (child->fIDPere == id)
    suivant = Lien(fBase, child->fIDFrereP);
  else if (child->fIDMere == id)
    suivant = Lien(fBase, child->fIDFrereM);
  if (suivant == nullptr || suivant == child || suivant == this) return nullptr;
  return suivant->fIDPere == id || suivant->fIDMere == id ? suivant : nullptr;
}

ElemBase* ElemBase::GetNextEnfant(ElemBase* child, uint32_t type) {
  ElemBase* c = GetNextEnfant(child);
  uint32_t reste = fBase != nullptr ? fBase->GetNbElem() : 0;
  while (c != nullptr && c->GetType() != type && reste-- > 0) c = GetNextEnfant(c);
  return c != nullptr && c->GetType() == type ? c : nullptr;
}

uint32_t ElemBase::GetLastEnfantID() {
  uint32_t last = 0;
  for (ElemBase* c : EnfantsDe(this, false)) last = c->GetID();
  return last;
}

uint32_t ElemBase::GetNbElemFamille() {
  uint32_t n = 1;
  for (ElemBase* c : EnfantsDe(this)) n += c->GetNbElemFamille();
  return n;
}

uint32_t ElemBase::GetTailleFamille() {
  uint32_t n = GetTaille();
  for (ElemBase* c : EnfantsDe(this)) n += c->GetTailleFamille();
  return n;
}

// The chain walk written out: at most one child per element of the database, as EnfantsDe(this,
// false) gives them. Every walker asks it of every element it meets.
bool ElemBase::IsChefDeFamille() const {
  if (fIDPere != 0 || fIDMere != 0 || fIDFils == 0) return false;
  auto* moi = const_cast<ElemBase*>(this);
  uint32_t reste = fBase != nullptr ? fBase->GetNbElem() : 0;
  for (ElemBase* c = moi->GetFirstEnfant(); c != nullptr && reste > 0;
       c = moi->GetNextEnfant(c), --reste)
    if (c->GetType() != kTypeOuverture || c->fIDFils != 0) return true;
  return false;
}

// =============================================================================================
// Families: rebuilding, killing, transforming

// The children chain lists the living children in ID order (see the header of the class).
void ElemBase::MiseAJourFamille(uint8_t all) {
  if (fBase == nullptr) return;
  const uint32_t id = GetID();
  fIDFils = 0;
  ElemBase* precedent = nullptr;
  const uint32_t nb = fBase->GetNbElem();
  for (uint32_t i = 1; i <= nb; ++i) {
    ElemBase* e = fBase->GetElemBase(i);
    if (e == nullptr || e->fDeces != 0) continue;
    const bool parPere = e->fIDPere == id;
    const bool parMere = e->fIDMere == id;
    if (parPere) e->fIDFrereP = 0;
    if (parMere) e->fIDFrereM = 0;
    if (!parPere && !parMere) continue;
    if (fIDFils == 0) {
      fIDFils = e->GetID();
    } else if (precedent != nullptr) {
      if (precedent->fIDPere == id)
        precedent->fIDFrereP = e->GetID();
      else if (precedent->fIDMere == id)
        precedent->fIDFrereM = e->GetID();
    }
    if (all == 1) {
      if (e->fIDPere != id) {
        if (ElemBase* p = Element(e->fIDPere)) p->MiseAJourFamille(0);
      }
      if (e->fIDMere != id) {
        if (ElemBase* m = Element(e->fIDMere)) m->MiseAJourFamille(0);
      }
    }
    precedent = e;
  }
}

// Takes this element out of the child chain of `owner`. In that chain a child C continues through
// its next sibling by parent when the owner is its pere, else through its next sibling by mother;
// only that link is compared and replaced, so the other chain C sits in is left intact.
static void RetirerDeChaine(ElemBase* self, ElemBase* owner, uint32_t suite, BaseDD* base) {
  const uint32_t id = self->GetID();
  const uint32_t idOwner = owner->GetID();
  if (owner->GetIDFils() == id) {
    owner->SetIDFils(suite);
    return;
  }
  uint32_t reste = base->GetNbElem();
  ElemBase* c = base->GetElemBase(owner->GetIDFils());
  while (c != nullptr && reste-- > 0) {
    uint32_t* lien = nullptr;
    if (c->GetIDPere() == idOwner)
      lien = c->GetIDFrerePPtr();
    else if (c->GetIDMere() == idOwner)
      lien = c->GetIDFrereMPtr();
    else
      return;
    if (*lien == id) {
      *lien = suite;
      return;
    }
    c = *lien != 0 ? base->GetElemBase(*lien) : nullptr;
  }
}

void ElemBase::Tuer(uint32_t opNumber) {
  if (opNumber != 0) fDeces = opNumber;
  FlagON(kElemTue);
  FlagOFF(kElemVivant);
  Modified();
  DecNbUtilisationPntC();
  if (fBase == nullptr) return;
  if (ElemBase* pere = Element(fIDPere)) RetirerDeChaine(this, pere, fIDFrereP, fBase);
  // A child of the same element by both links sits in its chain once, through its pere link.
  if (fIDMere != fIDPere) {
    if (ElemBase* mere = Element(fIDMere)) RetirerDeChaine(this, mere, fIDFrereM, fBase);
  }
}

void ElemBase::Ressuciter() {
  FlagOFF(kElemTue);
  FlagON(kElemVivant);
}

void ElemBase::TuerFamille(uint32_t opNumber) {
  if (!Is(kElemTue)) Tuer(opNumber);
  // Killing a child unlinks it from this chain but keeps its own links, so the walk goes on.
  for (ElemBase* c : EnfantsDe(this)) c->TuerFamille(opNumber);
}

int16_t ElemBase::ModifierFamille(TMatrice4* m, uint8_t mode) {
  ModifierElem(m, mode);
  if (mode == 1) return 1;
  for (ElemBase* c : EnfantsDe(this)) c->ModifierFamille(m, mode);
  return 1;
}

// =============================================================================================
// Drawing and explosion of families. The device and sink calls (pens, write modes, OpenGL lists)
// go through the drawing devices' services; the walks and the flag tests are here. Drawing one
// family in a pass of its own (TraceUneFamille, EffaceUneFamille, EffaceFamille) is done by the
// devices, in src/render (render/DessinElements.h).

void ElemBase::TraceFamille(TDessin* device) {
  if (!Is(kElemDessinable)) return;
  ServicesDocument& services = ServicesDocument::Actifs();
  if (services.DessinOpenGL(device)) {
    TraceGL(services.SinkDuDessin(device));
    return;
  }
  const bool select = Is(kElemSelect);
  if (select) services.PlumeDessin(device, 2, 0, CouleurSelection());
  Trace(device);
  if (Is(kElemSeul)) return;
  uint32_t ancienne = 0;
  uint8_t ancienOn = 0;
  const bool forcer = select && fBase != nullptr;
  if (forcer) {
    ancienOn = fBase->GetCouleurForcee(&ancienne);
    fBase->SetCouleurForcee(1, CouleurSelection());
  }
  for (ElemBase* c : EnfantsDe(this)) c->TraceFamille(device);
  if (forcer) fBase->SetCouleurForcee(ancienOn, ancienne);
}

int16_t ElemBase::DoExplosionFamille(ProcAction& sink) const {
  if (Is(kElemSelect))
    ServicesDocument::Actifs().PlumeSink(sink, 2, 0, CouleurSelection(),
                                         static_cast<uint32_t>(GetPattern()));
  DoExplosion(sink);
  if (Is(kElemSeul)) return 0;
  for (ElemBase* c : EnfantsDe(const_cast<ElemBase*>(this))) c->DoExplosionFamille(sink);
  return 0;
}

// The selection pen of a walk: line type 2, thin, the selection colour, the element's pattern.
static void PlumeSelection(const ElemBase& e, ProcDessin& sink) {
  ServicesDocument& services = ServicesDocument::Actifs();
  if (ProcAction* action = services.ActionDuSink(&sink))
    services.PlumeSink(*action, 2, 0, CouleurSelection(), static_cast<uint32_t>(e.GetPattern()));
}

int16_t ElemBase::DoTraceFamille(ProcDessin& sink) const {
  if (!Is(kElemAffichable)) return 0;
  if (Is(kElemSelect)) PlumeSelection(*this, sink);
  DoTrace(sink);
  if (Is(kElemSeul)) return 0;
  for (ElemBase* c : EnfantsDe(const_cast<ElemBase*>(this))) c->DoTraceFamille(sink);
  return 0;
}

int16_t ElemBase::DoExplosionGreenFamille(ProcDessin& sink) const {
  if (Is(kElemSelect)) PlumeSelection(*this, sink);
  DoExplosionGreen(sink);
  if (Is(kElemSeul)) return 0;
  for (ElemBase* c : EnfantsDe(const_cast<ElemBase*>(this))) c->DoTraceGreenFamille(sink);
  return 0;
}

int16_t ElemBase::DoTraceGreenFamille(ProcDessin& sink) const {
  if (!Is(kElemAffichable)) return 0;
  return DoExplosionGreenFamille(sink);
}

// The family's OpenGL list; a selected element is compiled in the selection colour.
void ElemBase::TraceGL(ProcDessin* sink) {
  const bool forcer = Is(kElemSelect) && fBase != nullptr;
  uint32_t ancienne = 0;
  uint8_t ancienOn = 0;
  if (forcer) {
    ancienOn = fBase->GetCouleurForcee(&ancienne);
    fBase->SetCouleurForcee(1, CouleurSelection());
  }
  ServicesDocument::Actifs().CompilerListeGL(*this, sink, 0);
  if (forcer) fBase->SetCouleurForcee(ancienOn, ancienne);
}

void ElemBase::TraceGreenGL(ProcDessin* sink) {
  ServicesDocument::Actifs().CompilerListeGL(*this, sink, 1);
}
