// The unit dialog, as installed by the palettes and dialogs library, and the adding of a unit to the
// unit list through it. The records and the list are in UniteListe.cpp.
#include <new>

#include "foundation/Messages.h"
#include "foundation/ServicesProgramme.h"
#include "foundation/UniteListe.h"
#include "platform/FourCharCode.h"

namespace {
constexpr uint32_t kOkok = platform::fourCharCode("okok");
DialogueUnite gDialogue = nullptr;
}  // namespace

void InstallerDialogueUnite(DialogueUnite dialogue) { gDialogue = dialogue; }

// =============================================================================================
// ElemUnite

int16_t ElemUnite::Edit(TKivDoc* doc) {
  if (gDialogue != nullptr) return gDialogue(*this, doc);
  PrintMessage("%s", GetKivMessage(5));
  return 0;
}

// =============================================================================================
// UniteListe

// Outline: a working unit (the document's, else centimetres) is edited in a new record that is not
// yet in the list; a unit whose name is already in the list is offered instead (message 220), and
// the dialog comes back when the user declines it. The new record is appended only when its name
// is new.
uint32_t UniteListe::DialAdd(TKivDoc* doc) {
  Unite travail;
  const Unite* duDocument = ServicesProgramme::Actifs().UniteDuDocument(doc);
  if (duDocument != nullptr) travail.IUnite(duDocument);

  void* place = GetNouveau(sizeof(ElemUnite));
  if (place == nullptr) return 0;
  ElemUnite* rec = new (place) ElemUnite;
  rec->IElemUnite(&travail);
  rec->SetTailleMax(sizeof(ElemUnite));
  rec->SetTaille(sizeof(ElemUnite));

  // The list stays locked from GetNouveau on, so rec keeps its address through the loop.
  uint32_t result = 0;
  bool ajoute = false;
  for (;;) {
    if (rec->Edit(doc) == 0) {
      if (result != 0) break;
      rec->~ElemUnite();
      Unlock();
      return 0;
    }
    const uint32_t existe = ExisteElem(rec);
    if (existe == 0) {
      result = AjouterNouveau();
      if (result == 0) {
        rec->~ElemUnite();
        Unlock();
        return 0;
      }
      ajoute = true;
      break;
    }
    result = existe;
    if (Question2(kMessageUniteExiste) == kOkok) {
      GetElement(result);
      break;
    }
  }
  if (!ajoute) rec->~ElemUnite();
  Modified(1);
  Unlock();
  return result;
}
