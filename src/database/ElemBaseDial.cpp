// The table of element dialogs that the palettes and dialogs library fills at start-up.
#include "database/ElemBaseDial.h"

#include <map>

namespace {
// Built on the first call, so an installer run during another unit's static initialisation still
// finds a constructed map.
std::map<uint32_t, DialogueElement>& Table() {
  static std::map<uint32_t, DialogueElement> table;
  return table;
}
DialogueSelection gDialogueSelection = nullptr;
DialogueHauteurs gDialogueHauteurs = nullptr;
}  // namespace

void InstallerDialogueElement(uint32_t type, DialogueElement dialogue) {
  // Erasing, rather than storing null, lets the type fall back to entry 0 again.
  if (dialogue == nullptr)
    Table().erase(type);
  else
    Table()[type] = dialogue;
}

DialogueElement DialogueElementDe(uint32_t type) {
  auto found = Table().find(type);
  // With entries 0 and 7 only, type 9 gets entry 0's dialog.
  if (found == Table().end()) found = Table().find(0);
  return found != Table().end() ? found->second : nullptr;
}

void InstallerDialogueSelection(DialogueSelection dialogue) { gDialogueSelection = dialogue; }
DialogueSelection DialogueSelectionInstalle() { return gDialogueSelection; }

// A later call replaces the earlier dialog; null uninstalls it.
void InstallerDialogueHauteurs(DialogueHauteurs dialogue) { gDialogueHauteurs = dialogue; }
DialogueHauteurs DialogueHauteursInstalle() { return gDialogueHauteurs; }
