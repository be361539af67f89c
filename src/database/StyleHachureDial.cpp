// The hatch style dialog, as installed by the palettes and dialogs library, and the adding of a
// style to the list through it. The record and the list are in StyleHachure.cpp.
#include "database/AjoutListe.h"
#include "database/StyleHachure.h"
#include "database/StylesDial.h"
#include "foundation/Messages.h"

namespace {
DialogueStyleHachure gDialogue = nullptr;
}  // namespace

void InstallerDialogueStyleHachure(DialogueStyleHachure dialogue) { gDialogue = dialogue; }

// =============================================================================================
// StyleHachure

int16_t StyleHachure::Edit(TKivDoc* doc) {
  if (gDialogue != nullptr) return gDialogue(*this, doc);
  PrintMessage("%s", GetKivMessage(5));
  return 0;
}

// =============================================================================================
// SHachureListe

uint32_t SHachureListe::DialAdd(TKivDoc* doc) {
  const uint32_t efface = PremierEfface(*this);
  Unlock();

  StyleHachure style;
  if (style.Edit(doc) == 0) return 0;
  uint32_t id = 0;
  if (!PoserNouveau(*this, style, efface, &id)) return 0;
  Trier(kTriCourant);
  return id;
}
