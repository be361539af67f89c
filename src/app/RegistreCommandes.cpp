// The command table itself: one entry per command number with its tool factory or immediate action,
// the kinds of document that take it, its enable condition, and whether it only passes (does its
// work and is never kept as the document's tool); a number registered twice is noted as a
// duplicate.

#include "app/RegistreCommandes.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Groupe.h"
#include "platform/framework/Menus.h"

RegistreCommandes& RegistreCommandes::Instance() {
  static RegistreCommandes registre;
  return registre;
}

void RegistreCommandes::Noter(int16_t commande) {
  if (!fEnregistrees.insert(commande).second) fDoublons.push_back(commande);
}

void RegistreCommandes::Outil(int16_t commande, Fabrique fabrique, Documents documents) {
  Noter(commande);
  Entree& e = fEntrees[commande];
  e.fabrique = std::move(fabrique);
  e.action = nullptr;
  e.documents = documents;
}

void RegistreCommandes::Outils(int16_t premiere, int16_t derniere, Fabrique fabrique,
                               Documents documents) {
  for (int32_t c = premiere; c <= derniere; ++c)
    Outil(static_cast<int16_t>(c), fabrique, documents);
}

void RegistreCommandes::Commande(int16_t commande, Execution action, Documents documents) {
  Noter(commande);
  Entree& e = fEntrees[commande];
  e.fabrique = nullptr;
  e.action = std::move(action);
  e.documents = documents;
}

void RegistreCommandes::Possible(int16_t commande, Condition condition) {
  fEntrees[commande].possible = std::move(condition);
}

void RegistreCommandes::Passagere(int16_t commande) { fEntrees[commande].passagere = true; }

bool RegistreCommandes::EstPassagere(int16_t commande) const {
  auto trouve = fEntrees.find(commande);
  return trouve != fEntrees.end() && trouve->second.passagere;
}

namespace {
// The elements' survey during a menu set-up, for its document (none outside a set-up).
const TKivDoc* gDocActivation = nullptr;
std::optional<RegistreCommandes::Releve> gReleveActivation;
}  // namespace

RegistreCommandes::Releve RegistreCommandes::Elements(TKivDoc& doc) {
  if (gDocActivation == &doc && gReleveActivation) return *gReleveActivation;
  Releve r;
  BaseDD* base = doc.GetBase();
  // The block held where it is by its first element for the walk.
  if (base != nullptr && base->GetNbElem() > 0) {
    const bool verrouille = base->IsLocked();
    const uint32_t nb = base->GetElemBase(1) != nullptr ? base->GetNbElem() : 0;
    for (uint32_t id = 1; id <= nb; ++id) {
      const auto* e = static_cast<const ElemBase*>(base->GetElementFast(id));
      if (e->Is(kElemSelectEditable)) {
        ++r.selection;
        r.groupe = r.groupe || e->GetType() == kTypeGroupe;
      }
      r.caches = r.caches || (e->Is(kElemVivant) && !e->Is(kElemNonCache));
    }
    if (!verrouille) base->Unlock();
  }
  if (gDocActivation == &doc) gReleveActivation = r;
  return r;
}

bool RegistreCommandes::AvecSelection(TKivDoc& doc) { return NbSelection(doc) > 0; }

void RegistreCommandes::Retirer(int16_t commande) {
  fEntrees.erase(commande);
  fEnregistrees.erase(commande);
}

bool RegistreCommandes::Enregistree(int16_t commande) const {
  auto trouve = fEntrees.find(commande);
  return trouve != fEntrees.end() && (trouve->second.fabrique || trouve->second.action);
}

int16_t RegistreCommandes::Executer(TKivDoc& doc, int16_t commande) const {
  auto trouve = fEntrees.find(commande);
  if (trouve == fEntrees.end()) return 2;
  const Entree& e = trouve->second;
  if (e.documents == Documents::kDessins && doc.IsLayout()) return 2;
  if (e.documents == Documents::kMisesEnPage && !doc.IsLayout()) return 2;
  if (e.action) return e.action(doc, commande);
  if (!e.fabrique) return 2;
  return doc.ActiverOutil(e.fabrique(commande), 0);
}

std::vector<int16_t> RegistreCommandes::Outils() const {
  std::vector<int16_t> outils;
  for (const auto& [numero, entree] : fEntrees)
    if (entree.fabrique) outils.push_back(numero);
  return outils;
}

std::vector<int16_t> RegistreCommandes::Commandes() const {
  std::vector<int16_t> commandes;
  for (const auto& entree : fEntrees) commandes.push_back(entree.first);
  return commandes;
}

void RegistreCommandes::Activer(TKivDoc& doc, platform::MenuSetup& menus) const {
  const bool layout = doc.IsLayout();
  // The set-up changes nothing: the elements are surveyed once for all its conditions.
  struct Compte {
    explicit Compte(const TKivDoc& d) {
      gDocActivation = &d;
      gReleveActivation.reset();
    }
    ~Compte() {
      gDocActivation = nullptr;
      gReleveActivation.reset();
    }
  } compte(doc);
  for (const auto& [commande, e] : fEntrees) {
    if (e.documents == Documents::kDessins && layout) continue;
    if (e.documents == Documents::kMisesEnPage && !layout) continue;
    if (!e.action && !e.fabrique) continue;
    menus.enable(commande, !e.possible || e.possible(doc));
  }
}
