// The tool command table: every command number the document dispatches is registered at start-up
// by the library that owns it, with a factory of the tool it builds or an action that runs at once,
// and the kinds of document that take it. A number nobody registered is unclaimed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

class Fonction;
class TKivDoc;

namespace platform {
class MenuSetup;
}

class RegistreCommandes {
 public:
  enum class Documents : uint8_t { kTous, kDessins, kMisesEnPage };
  // Builds the tool of a command; null when it cannot be made (out of memory).
  using Fabrique = std::function<Fonction*(int16_t commande)>;
  // Runs a command at once; the result is a dispatch code (0 handled, 2 not taken, 3 handled
  // silently, other values a failure).
  using Execution = std::function<int16_t(TKivDoc& doc, int16_t commande)>;
  // Whether a command can apply to the document now (menus show it disabled otherwise); a command
  // without one is always enabled.
  using Condition = std::function<bool(TKivDoc& doc)>;

  static RegistreCommandes& Instance();

  // Each number is registered once per start-up, by the library that owns it. A later registration
  // of a number still replaces the earlier one, but is noted among the duplicates (see Doublons),
  // since which of the two wins would then depend on the order of the start-ups.
  void Outil(int16_t commande, Fabrique fabrique, Documents documents = Documents::kTous);
  void Outils(int16_t premiere, int16_t derniere, Fabrique fabrique,
              Documents documents = Documents::kTous);
  void Commande(int16_t commande, Execution action, Documents documents = Documents::kTous);
  // The enable condition of a registered number (kept when the number is registered again).
  void Possible(int16_t commande, Condition condition);
  // Marks a command that does something when it runs (select all, paste) besides leaving a tool:
  // the document never keeps it as its tool, and an opened document never runs it again. The
  // mark is kept when the number is registered again.
  void Passagere(int16_t commande);
  bool EstPassagere(int16_t commande) const;
  // Forgets the number (its duplicates noted so far stay noted).
  void Retirer(int16_t commande);
  // The usual condition: at least one element is selected and editable.
  static bool AvecSelection(TKivDoc& doc);
  // What the menus' conditions ask of the elements of the document's base, found in one walk:
  // how many are selected (and editable), whether a group is among them, whether any element is
  // hidden. Walked once for a whole menu set-up (Activer), whose conditions ask for it command
  // after command.
  struct Releve {
    uint32_t selection = 0;
    bool groupe = false;
    bool caches = false;
  };
  static Releve Elements(TKivDoc& doc);
  static uint32_t NbSelection(TKivDoc& doc) { return Elements(doc).selection; }
  void Vider() {
    fEntrees.clear();
    Recenser();
  }
  // Starts the count of registrations anew, the entries kept: the application's launch calls it
  // first, so that a launch after an earlier one in the same process notes only its own
  // duplicates.
  void Recenser() {
    fEnregistrees.clear();
    fDoublons.clear();
  }
  // The numbers registered again while registered since the last count began, in the order
  // of the second registrations.
  const std::vector<int16_t>& Doublons() const { return fDoublons; }
  // Whether the number has a tool factory or an action (for some kind of document).
  bool Enregistree(int16_t commande) const;

  // The command for this kind of document: 2 when nobody registered it for it.
  int16_t Executer(TKivDoc& doc, int16_t commande) const;
  // Every registered number, in increasing order.
  std::vector<int16_t> Commandes() const;
  // The numbers registered with a tool factory, in increasing order.
  std::vector<int16_t> Outils() const;
  // Enables in the menus every command registered for this kind of document.
  void Activer(TKivDoc& doc, platform::MenuSetup& menus) const;

 private:
  struct Entree {
    Fabrique fabrique;
    Execution action;
    Documents documents = Documents::kTous;
    Condition possible;
    bool passagere = false;
  };
  void Noter(int16_t commande);

  std::map<int16_t, Entree> fEntrees;
  std::set<int16_t> fEnregistrees;
  std::vector<int16_t> fDoublons;
};
