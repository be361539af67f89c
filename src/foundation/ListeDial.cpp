// The dialogs of list records: the name dialog of a named record (through the installed window, or
// the plain dialog of its template), and the adding through a dialog of a list that has none,
// which adds nothing. The records and lists themselves are in Liste.cpp.
#include "foundation/ListeDial.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/Liste.h"
#include "platform/framework/Dialogs.h"

platform::ScreenPoint gElemListeEditLocation;

namespace {

DialogueNom gDialogueNom = nullptr;

constexpr uint32_t kItemNom = platform::fourCharCode("name");
constexpr uint32_t kItemOk = platform::fourCharCode("okok");

// The plain dialog: opens where it was last closed (one place for every plain name dialog).
bool NomSimple(const DemandeNom& demande, std::string* nom) {
  std::optional<platform::ScreenPoint> place;
  if (gElemListeEditLocation != platform::ScreenPoint{}) place = gElemListeEditLocation;
  const platform::DialogReply reply = platform::poseDialog(
      demande.modele, {{kItemNom, platform::ItemValue::ofText(*nom)}}, place);
  if (reply.position) gElemListeEditLocation = *reply.position;
  if (reply.failed() || reply.dismisser != kItemOk) return false;
  const auto it = reply.values.find(kItemNom);
  *nom = it != reply.values.end() ? it->second.text : std::string();
  return true;
}

}  // namespace

void InstallerDialogueNom(DialogueNom dialogue) { gDialogueNom = dialogue; }
DialogueNom DialogueNomInstalle() { return gDialogueNom; }

bool DemanderNom(const DemandeNom& demande, std::string* nom) {
  const bool ok = gDialogueNom != nullptr ? gDialogueNom(demande, nom) : NomSimple(demande, nom);
  if (ok && demande.longueurMax >= 0 && nom->size() > static_cast<size_t>(demande.longueurMax))
    nom->resize(static_cast<size_t>(demande.longueurMax));
  return ok;
}

// The name dialog of a named record: the name (at most 31 characters) in the field 'name'; the
// record takes the text only when the user confirms with 'okok'.
int16_t ElemListe::Edit(TKivDoc*) {
  constexpr uint32_t kTailleNom = 256;
  constexpr size_t kNomMax = 31;
  char texte[kTailleNom] = {};
  GetName(texte);
  texte[kNomMax] = 0;
  std::string nom = texte;
  if (!DemanderNom(DemandeNom{}, &nom)) return 0;
  SetName(nom.c_str());
  return 1;
}

int16_t ElemListe::EditPlus(TKivDoc* doc, Liste*) { return Edit(doc); }

// The number of records: nothing is added.
uint32_t Liste::DialAdd(TKivDoc*) { return fIndex.GetNbElem(); }
