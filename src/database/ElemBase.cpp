// ElemBase: the element header, drawings and layers, use counting and renumbering, history replay
// through a scratch copy, and the root's answers to the element interface. The family walks are in
// ElemBaseFamille.cpp, the clone table of duplication in ElemBaseClone.cpp, the record header of
// the native file in ElemBaseFichier.cpp.
#include "database/ElemBase.h"

#include <cinttypes>
#include <cmath>
#include <cstring>

#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBaseDial.h"
#include "database/ElemTypes.h"
#include "database/FamillePers.h"
#include "database/Groupe.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Raccord.h"
#include "database/ServicesDocument.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "params/ElemParam.h"
#include "params/PreferenceApp.h"

namespace {

// The one answer of the box test that sends VisibleGlobal on to the element's finer test. It is
// also what the root's ExactVisibleGlobal returns, so a class without its own finer test keeps the
// "partly visible" answer.
constexpr int32_t kVuePartielle = static_cast<int32_t>(FourCC("__PA"));
constexpr double kDistanceInfinie = 2147483647.0;

}  // namespace

// The palette entry stands in while no preferences object exists, so drawing code can ask for the
// colour at any time.
uint32_t CouleurSelection() {
  return gPref != nullptr ? gPref->fCouleurSelection.GetValeur() : ColorFromClut(4);
}

namespace {

// Keeps the lock state of a list: releases on destruction the locks taken since, when the list
// was not locked on entry.
class GardeVerrou {
 public:
  // Build the guard before the first access to the list: the lock state is read here, and a lock
  // taken earlier in the same function would count as the caller's and be kept. A null list is
  // accepted.
  explicit GardeVerrou(Liste* liste)
      : fListe(liste), fEtaitVerrouille(liste && liste->IsLocked()) {}
  // A list that was already locked on entry stays locked, because a caller further up may still
  // hold pointers to its records. With nested guards, only the one that found the list unlocked
  // releases it.
  ~GardeVerrou() {
    if (fListe != nullptr && !fEtaitVerrouille) fListe->Unlock();
  }
  // Not copyable: a second guard on the same entry state would unlock the list while the first is
  // still relying on the lock.
  GardeVerrou(const GardeVerrou&) = delete;
  GardeVerrou& operator=(const GardeVerrou&) = delete;

 private:
  Liste* fListe;
  bool fEtaitVerrouille;
};

}  // namespace

// =============================================================================================
// Construction

ElemBase::ElemBase()
    : fIDPere(0),
      fIDFrereP(0),
      fIDMere(0),
      fIDFrereM(0),
      fIDFils(0),
      fNbUtilisation(0),
      fReserve(0),
      fCalque(0),
      fNumPlan(0),
      fFlag(0),
      fNaissance(0),
      fDeces(0),
      fOption1(0),
      fOption2(0),
      fReference(0),
      fIndexGL(0),
      fIndexGreenGL(0),
      fBase(nullptr),
      fDessins() {
  SetTaille(sizeof(ElemBase));
  SetTailleMax(sizeof(ElemListe));
}

ElemBase& ElemBase::operator=(const ElemBase& other) {
  if (this == &other) return *this;
  ElemListe::operator=(other);
  fIDPere = other.fIDPere;
  fIDFrereP = other.fIDFrereP;
  fIDMere = other.fIDMere;
  fIDFrereM = other.fIDFrereM;
  fIDFils = other.fIDFils;
  fNbUtilisation = other.fNbUtilisation;
  fReserve = other.fReserve;
  fCalque = other.fCalque;
  fNumPlan = other.fNumPlan;
  EcrireFlag(other.fFlag);
  fNaissance = other.fNaissance;
  fDeces = other.fDeces;
  fOption1 = other.fOption1;
  fOption2 = other.fOption2;
  fReference = other.fReference;
  // The destructor releases display lists by index, so the copy starts with none. Taking over the
  // other's indices would have both elements release the same lists.
  fIndexGL = 0;
  fIndexGreenGL = 0;
  fBase = other.fBase;
  fDessins = other.fDessins;
  return *this;
}

void ElemBase::SelectionChange(uint32_t flag) {
  // The test is for the whole mask, not for a common bit: a flag word holding only part of
  // kElemSelectEditable is reported as false. An element without a database has nobody to tell.
  if (fBase != nullptr)
    fBase->SelectionChange(this, (flag & kElemSelectEditable) == kElemSelectEditable);
}

ElemBase::~ElemBase() {
  // Index 0 means that no display list was made. The two lists are independent, so each is tested
  // and released by itself.
  if (fIndexGL != 0) ServicesDocument::Actifs().LibererListeGL(fBase, fIndexGL);
  if (fIndexGreenGL != 0) ServicesDocument::Actifs().LibererListeGL(fBase, fIndexGreenGL);
}

int16_t ElemBase::IElemBase(BaseDD* base, ElemParam* param) {
  fBase = base;
  if (param != nullptr) SetElemParam(param);
  // The history flag stays off until GetNewHistorique fills a history. Were it on already,
  // GetHistorique would present an uninitialised area as a valid history.
  EcrireFlag(kElemFlagsDefaut & ~kElemHistorique);
  // The birth mark is the database's current function number, or 0 without a database; a death
  // mark of 0 goes with an element just created.
  fNaissance = base != nullptr ? base->GetNOFonc() : 0;
  fDeces = 0;
  return 0;
}

void ElemBase::SetElemParam(ElemParam* param) {
  // Only the layer number is stored here. UpdateCalque is not called, so the visible and editable
  // flags do not yet reflect the state of the new layer.
  fCalque = param->fCalque.GetValeur();
  fReference = param->fReference.GetValeur();
  fDessins = param->fDessins;
  fNumPlan = param->fNumPlan.GetValeur();
  fOption1 = param->fOption1;
  fOption2 = param->fOption2;
}

void ElemBase::GetElemParam(ElemParam* param) const {
  // These are the element's own stored values, not the inherited ones: for an element with a
  // father, GetCalque and GetDrawingFlag may answer differently from what is written here.
  param->fCalque.Set(fCalque);
  param->fReference.Set(fReference);
  param->fDessins = fDessins;
  param->fNumPlan.Set(fNumPlan);
  param->fOption1 = fOption1;
  param->fOption2 = fOption2;
}

ElemBase* ElemBase::Element(uint32_t id) const {
  // Links use 0 for "none", so callers can pass a family or history ID unchecked and need only
  // test the result for null.
  if (id == 0 || fBase == nullptr) return nullptr;
  return fBase->GetElemBase(id);
}

// =============================================================================================
// Drawings and layers

DFlag ElemBase::GetDrawingFlag() {
  // Each level of the climb builds its own guard. When the guard refuses to go further, the
  // element reached answers with its own flags; otherwise the topmost ancestor that can be found
  // decides for the whole branch.
  const MonteeFamille montee;
  if (!montee.Permise()) return fDessins;
  if (ElemBase* pere = Element(fIDPere)) return pere->GetDrawingFlag();
  return fDessins;
}

// Changes this element's own flags only. While it has a father, GetDrawingFlag goes on answering
// with the ancestor's flags, so the change does not show through that call.
void ElemBase::SetDrawingFlag(uint32_t number, bool on) {
  if (on)
    fDessins.SetON(number);
  else
    fDessins.SetOFF(number);
}

void ElemBase::SetDrawingFlagFamille(uint32_t number, bool on) {
  SetDrawingFlag(number, on);
  // Every descendant gets its own copy of the setting, although GetDrawingFlag reads the ancestor,
  // so that the stored values agree all along the branch.
  for (ElemBase* c : EnfantsDe(this)) c->SetDrawingFlagFamille(number, on);
}

uint16_t ElemBase::GetCalque() const {
  // The climb is the same as in GetDrawingFlag: the layer in force is that of the topmost ancestor
  // reached, and the stored fCalque counts only when there is no father or the climb is stopped.
  const MonteeFamille montee;
  if (!montee.Permise()) return fCalque;
  if (ElemBase* pere = Element(fIDPere)) return pere->GetCalque();
  return fCalque;
}

void ElemBase::SetCalque(uint16_t layer) {
  fCalque = layer;
  // The flags are recomputed from GetCalque, which climbs. For an element with a father they
  // therefore follow the ancestor's layer, not necessarily the number just stored.
  UpdateCalque();
}

void ElemBase::SetCalqueFamille(uint16_t layer) {
  // The father must be set before its children: each child's UpdateCalque reads the layer from the
  // top of the family, and in the reverse order it would compute its flags from the old layer.
  SetCalque(layer);
  for (ElemBase* c : EnfantsDe(this)) c->SetCalqueFamille(layer);
}

void ElemBase::SetCalqueProthese(uint16_t layer) {
  SetCalque(layer);
  // The element itself has already taken the layer; the walk merely goes no deeper below an
  // element without kElemTardif, whose children keep their layers.
  if (!Is(kElemTardif)) return;
  for (ElemBase* c : EnfantsDe(this)) c->SetCalqueProthese(layer);
}

void ElemBase::UpdateCalque() {
  LCalque* layers = fBase != nullptr ? fBase->GetListeCalque() : nullptr;
  if (layers == nullptr) return;
  // A layer number that the list does not know counts as active, so an element with a bad number
  // stays visible and editable instead of vanishing.
  int16_t state = 1;
  {
    GardeVerrou garde(layers);
    if (ECalque* c = layers->GetCalque(GetCalque())) state = c->GetState();
  }
  // 3 is kCalqueCache and 2 is kCalqueVisible. Both also drop the selection, so nothing stays
  // selected that cannot be edited. Going from 3 back to 1 restores the visible and editable flags
  // but not the selection.
  if (state == 3) {
    FlagOFF(kElemCalqueVisible | kElemCalqueEditable | kElemSelect);
  } else if (state == 2) {
    FlagON(kElemCalqueVisible);
    FlagOFF(kElemCalqueEditable | kElemSelect);
  } else {
    FlagON(kElemCalqueVisible | kElemCalqueEditable);
  }
}

// Translates a layer number of the source database into one of this element's database, by way of
// the layer name. For example, if layer 5 of the source has the same name as live layer 2 here,
// the element ends on layer 2; if no live layer has that name, AddElem appends one and its ID is
// taken.
void ElemBase::MajListeAnnexe(BaseDD* source) {
  LCalque* own = fBase != nullptr ? fBase->GetListeCalque() : nullptr;
  LCalque* other = source != nullptr ? source->GetListeCalque() : nullptr;
  if (own == nullptr || other == nullptr) return;
  uint32_t layer = 0;
  {
    // The record c lies in the source list, so that list must not be unlocked before AddElem has
    // finished reading it; the guard's scope ends just after.
    GardeVerrou garde(other);
    if (ECalque* c = other->GetCalque(GetCalque())) layer = own->AddElem(*c);
  }
  // 0 means that the source layer was not found or that there was no room for a new one. Layer 1
  // is then used, since layer IDs start at 1.
  fCalque = static_cast<uint16_t>(layer != 0 ? layer : 1);
}

// =============================================================================================
// Use counting and renumbering

int16_t ElemBase::DecNbUtilisationPntC() {
  Historique* h = nullptr;
  // The status is 1 when there is no history, so a nonzero result here may simply mean that there
  // was nothing to count down.
  const int16_t status = GetHistorique(&h);
  if (status != 0) return status;
  const uint32_t n = h->GetNbPntC();
  for (uint32_t i = 1; i <= n; ++i) {
    PntC* p = nullptr;
    if (h->GetPntCPtr(&p, i) != 0) continue;
    const uint32_t id1 = p->GetId1();
    const uint32_t id2 = p->GetId2();
    // The two IDs are counted separately: a point that names the same element twice takes two uses
    // off it. An ID of 0 gives null and is passed over.
    if (ElemBase* e = Element(id1)) e->DecNbUtilisation();
    if (ElemBase* e = Element(id2)) e->DecNbUtilisation();
  }
  return 0;
}

void ElemBase::EffaceUtilisation() {
  if (fBase == nullptr) return;
  const uint32_t id = GetID();
  const uint32_t nb = fBase->GetNbElem();
  // Only elements with a higher ID are searched. For element 12 in a list of 40, the loop runs
  // from 13 to 40, and a reference held by an element before 12 would not be touched.
  for (uint32_t i = id + 1; i <= nb; ++i) {
    ElemBase* e = fBase->GetElemBase(i);
    Historique* h = nullptr;
    if (e == nullptr || e->GetHistorique(&h) != 0) continue;
    for (uint32_t k = 1; k <= h->GetNbPntC(); ++k) {
      PntC* p = nullptr;
      if (h->GetPntCPtr(&p, k) == 0 && (p->GetId1() == id || p->GetId2() == id)) p->ForceALaVole();
    }
  }
}

void ElemBase::CorrigeID(Table* map) {
  ElemListe::CorrigeID(map);
  // Entry i of the map holds the new ID of old element i, with 0 for one that is gone. With the
  // map {1, 0, 2}, a link to 3 becomes 2, a link to 2 becomes 0, and a link to 7, beyond the map,
  // also becomes 0.
  auto nouvelId = [map](uint32_t id) -> uint32_t {
    if (id == 0 || id > map->GetNbElem()) return 0;
    return *static_cast<const uint32_t*>(map->GetElementFast(id));
  };
  fIDPere = nouvelId(fIDPere);
  fIDFrereP = nouvelId(fIDFrereP);
  fIDMere = nouvelId(fIDMere);
  fIDFrereM = nouvelId(fIDFrereM);
  fIDFils = nouvelId(fIDFils);
  Historique* h = nullptr;
  if (GetHistorique(&h) != 0) return;
  for (uint32_t i = 1; i <= h->GetNbPntC(); ++i) {
    PntC* p = nullptr;
    if (h->GetPntCPtr(&p, i) != 0) continue;
    // Unlike the family links, a point's ID beyond the end of the map is left as it is instead of
    // being cleared: with a map of three entries, 7 stays 7.
    if (p->GetId1() != 0 && p->GetId1() <= map->GetNbElem()) p->SetId1(nouvelId(p->GetId1()));
    if (p->GetId2() != 0 && p->GetId2() <= map->GetNbElem()) p->SetId2(nouvelId(p->GetId2()));
  }
}

int16_t ElemBase::EClone(Liste* copy) {
  // The twin is looked up under this element's own ID, so the copy must keep the numbering of the
  // original list. A slot that is missing there is not an error.
  ElemBase* twin = copy != nullptr ? static_cast<ElemBase*>(copy->GetElement(GetID())) : nullptr;
  if (twin == nullptr) return 0;
  // Undo slots are plain lists: their elements keep the database they will be swapped back into.
  if (copy->GetType() == BaseDD::kTypeListe) twin->fBase = static_cast<BaseDD*>(copy);
  // The display lists still belong to the original. If the twin kept the indices, its destructor
  // would release lists that the original goes on using.
  twin->fIndexGL = 0;
  twin->fIndexGreenGL = 0;
  return 0;
}

// =============================================================================================
// History

int16_t ElemBase::GetHistorique(Historique** out) {
  Historique* h = GetHistoriquePos();
  // The pointer is handed out even when the answer is 1, for a class that has a place for a
  // history but whose flag is off. Callers must go by the returned status, not by a non-null
  // pointer.
  if (out != nullptr) *out = h;
  return HasHistorique() && h != nullptr ? 0 : 1;
}

uint32_t ElemBase::GetTailleHistorique() {
  Historique* h = nullptr;
  return GetHistorique(&h) == 0 ? h->GetTaille() : 0;
}

int16_t ElemBase::GetNewHistorique(Historique** out, uint32_t function, uint32_t n, uint32_t m) {
  Historique* h = GetHistoriquePos();
  if (out != nullptr) *out = h;
  if (h == nullptr) return -1;  // the class keeps no history
  // Any history already in that place is initialised again, so its former content must no longer
  // be needed when this is called.
  FlagON(kElemHistorique);
  h->Init(function, n, m);
  return 0;
}

// Replay works on a copy so that the class may rebuild its geometry, change its own size and move
// the place of its history; the copy goes back once the replay succeeded.
int16_t ElemBase::ExecuteHistos() {
  Historique* h = nullptr;
  // An element without history counts as replayed with success, so callers can run this over mixed
  // elements.
  if (GetHistorique(&h) != 0) return 0;
  const uint32_t taille = h->GetTaille();
  // The buffer is read as a Historique, hence the alignment. Histories up to this size need no
  // allocation; larger ones go to a memory block, whose size argument is a signed 32-bit number.
  alignas(8) unsigned char pile[kTailleHistoriquePile];
  TMemo bloc;
  char* copie = reinterpret_cast<char*>(pile);
  if (taille > kTailleHistoriquePile) {
    if (taille > static_cast<uint32_t>(INT32_MAX) || bloc.Init(static_cast<int32_t>(taille)) != 0 ||
        bloc.Lock(copie) != 0)
      return -1;
  }
  std::memcpy(copie, static_cast<const void*>(h), taille);
  // While the class replays, GetHistorique answers "none" for this element, since the place of the
  // history may be overwritten by rebuilt geometry. If the replay fails, the flag stays off and
  // the copy is not put back.
  FlagOFF(kElemHistorique);
  Historique* travail = reinterpret_cast<Historique*>(copie);
  const int16_t status = ExecuteHisto(travail);
  if (status == 0) {
    // The place is asked for again because the replay may have moved it, and the length is taken
    // from the working copy because the replay may have changed it. The values read before the
    // replay must not be reused here.
    Historique* place = GetHistoriquePos();
    if (place != nullptr) {
      FlagON(kElemHistorique);
      std::memcpy(static_cast<void*>(place), copie, travail->GetTaille());
    }
  }
  if (bloc.HasBlock()) bloc.UnlockAll();
  return status;
}

// A class that keeps a history must override this; otherwise its replay fails with -1 in
// ExecuteHistos.
int16_t ElemBase::ExecuteHisto(Historique*) { return -1; }

void ElemBase::EffaceHistorique(uint32_t size) {
  FlagOFF(kElemHistorique);
  // Size 0 leaves the record's size alone and only switches the history off. Any other size
  // becomes both the used and the maximum size, so it must cover all the fields that the class
  // keeps.
  if (size != 0) {
    SetTaille(size);
    SetTailleMax(size);
  }
}

void ElemBase::EffaceHist(uint32_t opNumber) {
  // The whole branch below such an element is left out too, as the walk returns before reaching
  // the children.
  if (Is(kElemTardif)) return;
  if (GetType() == kTypeAction) {
    // A history action is not stripped of its history but killed with its family, so its children
    // are not walked here.
    TuerFamille(opNumber);
    return;
  }
  // The uses must be given back before the flag goes off: DecNbUtilisationPntC finds the points
  // through GetHistorique, which answers "none" once the flag is cleared, and the counts of the
  // referenced elements would then stay too high.
  DecNbUtilisationPntC();
  FlagOFF(kElemHistorique);
  for (ElemBase* c : EnfantsDe(this)) c->EffaceHist(opNumber);
}

// =============================================================================================
// Diagnostics

void ElemBase::PrintElem(FILE* out) {
  char nom[256] = {};
  GetName(nom);
  std::fprintf(out, "%14s\t", nom);
  const uint32_t liens[6] = {GetID(), fIDPere, fIDFrereP, fIDMere, fIDFrereM, fIDFils};
  for (uint32_t v : liens) std::fprintf(out, "%6" PRId32 "\t", static_cast<int32_t>(v));
  std::fprintf(out, "%08X\t", fFlag);
  // The flag word is printed a second time bit by bit, highest bit first, to be read beside the
  // hexadecimal column.
  for (int bit = 31; bit >= 0; --bit)
    std::fprintf(out, "%" PRId32, static_cast<int32_t>((fFlag >> bit) & 1u));
  std::fprintf(out, "\t");
  const uint32_t tailles[4] = {GetTaille(), GetTailleMax(), GetTailleHistorique(), fCalque};
  for (uint32_t v : tailles) std::fprintf(out, "%" PRId32 "\t", static_cast<int32_t>(v));
  Historique* h = nullptr;
  // The last column, the function number, appears only for an element with a history, so rows can
  // differ in length.
  if (GetHistorique(&h) == 0)
    std::fprintf(out, "%" PRId32 "\t", static_cast<int32_t>(h->GetNumFonction()));
  std::fprintf(out, "\n");
}

// =============================================================================================
// Start-up and exit

// Start-up of the element module: the clone table, and the element classes of the database itself
// (groups, joints, history actions) in the type-code table; the element folders register theirs.
int16_t ElemBase::AtLaunch() {
  // Each step runs only if those before it returned 0, and the first failing status is the one
  // handed back.
  int16_t status = InitCloneTable();
  if (status == 0) status = EnregistrerGroupe();
  if (status == 0) status = EnregistrerRaccords();
  if (status == 0) status = EnregistrerAction();
  return status;
}

void ElemBase::AtExit() {
  EmptyCloneTable();
  DeleteCloneTable();
}

// =============================================================================================
// The root's answers to the element interface

bool ElemBase::EstEffacable() { return fNbUtilisation == 0 && Is(kElemTue); }
// An element marked dead but still used, say with a use count of 2, is not erasable and so answers
// true here. The layer's visibility is kept apart, in the flags set by UpdateCalque.
bool ElemBase::EstAffichable() { return !EstEffacable(); }
// The dialog installed for the element's kind; a kind without one says so: message 5, nothing
// changed.
int16_t ElemBase::Edit(TKivDoc* doc) {
  if (DialogueElement dialogue = DialogueElementDe(GetType())) return dialogue(*this, doc);
  PrintMessage("%s", GetKivMessage(5));
  return 0;
}

void ElemBase::GetVElemParam(ElemParam* param) { GetElemParam(param); }
uint32_t ElemBase::GetCouleur(uint8_t) const { return 0; }
// Face and segment colours fall back on GetCouleur, so a class with a single colour needs to
// override only that one.
uint32_t ElemBase::GetCouleurFac() const { return GetCouleur(0); }
uint32_t ElemBase::GetCouleurSeg() const { return GetCouleur(0); }
void ElemBase::SetCouleur(uint32_t) {}
int16_t ElemBase::GetEpaisseur() const { return 0; }
int16_t ElemBase::GetTexture() const { return 0; }
uint32_t ElemBase::GetBrosse() const { return 0; }
int16_t ElemBase::GetPattern() const { return 0; }
void ElemBase::SetBrosse(uint32_t) {}
void ElemBase::SetTexture(uint32_t) {}
void ElemBase::SetEpaisseur(uint32_t) {}

int16_t ElemBase::DoExplosion(ProcAction&) const { return 0; }
// The root draws nothing on a drawing sink; each element kind draws its own geometry.
// A drawing sink receives the element's explosion.
int16_t ElemBase::DoTrace(ProcDessin& sink) const {
  // A sink without an associated action is not an error: nothing is drawn and 0 is returned.
  ProcAction* action = ServicesDocument::Actifs().ActionDuSink(&sink);
  return action != nullptr ? DoExplosion(*action) : 0;
}
int16_t ElemBase::DoExplosionGreen(ProcDessin&) const { return 0; }
int16_t ElemBase::CoupeGreen(TDessin*) { return 0; }
void ElemBase::Trace(TDessin*) {}
void ElemBase::TraceEncombrement(TDessin*) {}
bool ElemBase::CalculEncombrement() { return false; }
bool ElemBase::GetEncombrement(XPoint3*, XPoint3*) { return false; }

bool ElemBase::GetCentreRayonEncombrement(XPoint3* centre, double* radius) {
  XPoint3 min(0, 0, 0), max(0, 0, 0);
  const bool ok = GetEncombrement(&min, &max);
  const XPoint3 c((min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2);
  if (centre != nullptr) *centre = c;
  if (radius != nullptr)
    *radius = std::fabs(max.x - c.x) + std::fabs(max.y - c.y) + std::fabs(max.z - c.z);
  return ok;
}

bool ElemBase::EstVide() const { return true; }
int16_t ElemBase::ModifierElem(TMatrice4*, uint8_t) { return 0; }
// An element without geometry answers with a huge distance, so that it loses against real ones in
// a search for the nearest.
double ElemBase::DistPtElem(XPoint3*) { return kDistanceInfinie; }
Historique* ElemBase::GetHistoriquePos() { return nullptr; }
int16_t ElemBase::ChangeTaille() { return 0; }
int16_t ElemBase::GetPt(XPoint3*, uint32_t) const { return -1; }
int32_t ElemBase::CoinProche(XPoint3*) { return 0; }

void ElemBase::GetSeg(XDroite& line, uint32_t i) {
  XPoint3 a, b;
  // Goes through the virtual GetSegment, so a class that supplies its segments there gets this
  // form as well.
  GetSegment(i, a, b);
  line.Init(a, b);
}

// Nearest segment: by distance to the segment's line, or, on a device, by distance to where the
// line meets the device's working plane. Only a strictly smaller distance replaces the kept one.
int32_t ElemBase::SegProche(XPoint3* p, TDessin* device) {
  XPlan plan;
  const bool surPlan =
      device != nullptr && ServicesDocument::Actifs().PlanTravailDessin(device, &plan);
  // A device that has no working plane gives no answer at all; there is no fallback to the plain
  // distance.
  if (device != nullptr && !surPlan) return -1;
  double meilleure = 2e20;
  int32_t indice = -1;
  const uint32_t n = GetNbSegment();
  for (uint32_t i = 0; i < n; ++i) {
    XPoint3 a, b;
    GetSegment(i, a, b);
    // The line is unbounded, so the ends of the segment do not limit the match. For the segment
    // from (0,0,0) to (1,0,0) and the point (10,1,0), the distance is 1, although the segment
    // itself is about 9 away.
    XDroiteInfinie ligne(a, b);
    double d;
    if (surPlan) {
      XPoint3 rencontre;
      // A line that does not meet the plane has no distance to compare, so its segment is left out
      // of the search.
      if (!ligne.Intersection(plan, rencontre)) continue;
      d = (rencontre - *p).Norme();
    } else {
      d = ligne.Distance(*p);
    }
    if (d < meilleure) {
      meilleure = d;
      // Indices start at 0, and -1 remains when there is no segment or none was near enough. Of
      // several equal distances, the lowest index wins.
      indice = static_cast<int32_t>(i);
    }
  }
  return indice;
}

int32_t ElemBase::FaceProche(XPoint3*, TDessin*, uint32_t) { return -1; }
void ElemBase::PointProche(XPoint3*) {}
XVecteur3 ElemBase::VecteurNormal(XVecteur3, XPoint3*) { return XVecteur3(1, 0, 0); }
void ElemBase::GetPlan(XPlan& plane, uint32_t) const { plane = XPlan(); }
bool ElemBase::IsPlan() const { return false; }
uint32_t ElemBase::GetNbSegment() const { return 0; }
void ElemBase::GetSegment(uint32_t, XPoint3& a, XPoint3& b) const {
  a = XPoint3(0, 0, 0);
  b = XPoint3(0, 0, 0);
}
bool ElemBase::IsIn(EqListe*) { return false; }
XVecteur3 ElemBase::GetNormal(uint32_t) const { return XVecteur3(0, 0, 1); }
void ElemBase::GetOrigine(XPoint3* out) const {
  if (out != nullptr) *out = XPoint3(0, 0, 0);
}

// ---- Perspective and section. The root contributes no object of the hidden-line engine and
// answers "partly visible" for its box.
// The box first: only a box the list sees in part asks the element's own, finer answer.
int32_t ElemBase::VisibleGlobal(EqListe& masks) {
  XPoint3 min, max;
  // Without a box there is nothing to test roughly, so the decision goes straight to the element's
  // own answer.
  if (!GetEncombrement(&min, &max)) return ExactVisibleGlobal(masks);
  Envelope boite;
  boite.InitMinMax(min, max);
  const CodeVue a = masks.ExactVoir(boite);
  return a == kVuePartielle ? ExactVisibleGlobal(masks) : a;
}
int32_t ElemBase::ExactVisibleGlobal(EqListe&) { return kVuePartielle; }
int32_t ElemBase::InterBip(const XPoint3&, const XPoint3&, double*, int32_t) { return 0; }
int32_t ElemBase::InterBipSO(const XPoint3&, const XPoint3&, double*, int32_t) { return 0; }
int32_t ElemBase::InterDroite(const XPoint3&, const XPoint3&, double*, int32_t) { return 0; }
int32_t ElemBase::InterDroiteCoupe(const XPoint3&, const XPoint3&, double*, int32_t, PrmCoupe&) {
  return 0;
}
int32_t ElemBase::InterBip2(XDroite&, double*, int32_t) { return 0; }
// The line is first cut back to the box by its six planes, each seen from inside the box; the
// origin stays, so the answers keep their positions along the caller's line.
int32_t ElemBase::InterDroite2(XDroite& line, double* params, int32_t max) {
  XPoint3 min, maxi;
  // An element without a box reports no intersection, even if its class overrides InterBip2; such
  // a class must supply GetEncombrement too.
  if (!GetEncombrement(&min, &maxi)) return 0;
  XDroite coupee(line);
  // Only the directions matter. Each one serves twice: as it is for the plane through the minimum
  // corner, and reversed for the plane through the maximum corner, so that both normals point into
  // the box.
  const XVecteur3 axes[3] = {XVecteur3(1000, 0, 0), XVecteur3(0, 1000, 0), XVecteur3(0, 0, 1000)};
  for (const XVecteur3& axe : axes) {
    coupee.Raccourci(XPlan(min, axe));
    coupee.Raccourci(XPlan(maxi, -axe));
  }
  // Nothing left after the six cuts means that the line misses the box, and the costlier InterBip2
  // is spared.
  if (coupee.EstVide()) return 0;
  return InterBip2(coupee, params, max);
}
void ElemBase::MAJTailles(PrmPers&) {}
void ElemBase::MAJTaillesC(PrmPers&) {}
int32_t ElemBase::GetTailleSeg(PrmPers&) { return 0; }
int32_t ElemBase::GetTailleFac(PrmPers&) { return 0; }
int32_t ElemBase::GetTailleCer(PrmPers&) { return 0; }
int32_t ElemBase::GetTaillePnt(PrmPers&) { return 0; }
int32_t ElemBase::GetTailleObj(PrmPers& prm) {
  // These are the same four parts that CreeObj creates. A class that changes one of the Cree
  // methods must keep the matching size in step with it.
  return GetTailleSeg(prm) + GetTailleFac(prm) + GetTailleCer(prm) + GetTaillePnt(prm);
}
int32_t ElemBase::GetTailleVolume(PrmPers&) { return 0; }
int32_t ElemBase::GetTailleMasque(PrmPers&) { return 0; }
int32_t ElemBase::GetTailleMasqueCoupe(PrmPers&) { return 0; }
void ElemBase::CreeSeg(PrmPers&) {}
void ElemBase::CreeFac(PrmPers&) {}
void ElemBase::CreeCer(PrmPers&) {}
void ElemBase::CreePnt(PrmPers&) {}
void ElemBase::CreeObj(PrmPers& prm) {
  CreeSeg(prm);
  CreeFac(prm);
  CreeCer(prm);
  CreePnt(prm);
}
// This and the other object variants below fall back on CreeObj, so a class overrides one only
// where its result must differ from the plain object.
void ElemBase::CreeObjOrient(PrmPers& prm) { CreeObj(prm); }
void ElemBase::CreeVolume(PrmPers&) {}
void ElemBase::CreeMasque(PrmPers& prm) { CreeVolume(prm); }
void ElemBase::CreeObjMasque(PrmPers& prm) { CreeObj(prm); }
void ElemBase::CreeObjMasqueCoupe(PrmPers& prm) { CreeObj(prm); }
void ElemBase::CreeObjSansCoupe(PrmPers& prm) { CreeObj(prm); }

void ElemBase::FCreeObj(PrmPers& prm, uint8_t flag) { FCreeObjFamille(*this, prm, flag); }
void ElemBase::FCreeObjMasque(PrmPers& prm, EqPers* mask, uint8_t flag) {
  // The last argument is what separates the two masked walks: false here, true for the cut form
  // below.
  FCreeObjMasqueFamille(*this, prm, mask, flag, false);
}
void ElemBase::FCreeObjMasqueCoupe(PrmPers& prm, EqPers* mask, uint8_t flag) {
  FCreeObjMasqueFamille(*this, prm, mask, flag, true);
}
void ElemBase::FCreeObjCoupe(PrmPers& prm) { FCreeObjCoupeFamille(*this, prm); }
