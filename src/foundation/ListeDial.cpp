// The dialogs of list records: the name dialog of a named record, and the adding through a dialog
// of a list that has none, which adds nothing. The records and lists themselves are in Liste.cpp.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/Liste.h"
#include "platform/framework/Dialogs.h"

platform::ScreenPoint gElemListeEditLocation;

// The name dialog of a named record: the name (at most 31 characters) in the field 'name'; the
// record takes the text only when the user confirms with 'okok'. The dialog opens where it was last
// closed.
int16_t ElemListe::Edit(TKivDoc*) {
  constexpr uint32_t kTailleNom = 256;
  constexpr int16_t kDialogueNom = 1042;
  constexpr uint32_t kItemNom = platform::fourCharCode("name");
  constexpr uint32_t kItemOk = platform::fourCharCode("okok");
  constexpr size_t kNomMax = 31;
  char nom[kTailleNom] = {};
  GetName(nom);
  nom[kNomMax] = 0;
  std::optional<platform::ScreenPoint> place;
  if (gElemListeEditLocation != platform::ScreenPoint{}) place = gElemListeEditLocation;
  const platform::DialogReply reply =
      platform::poseDialog(kDialogueNom, {{kItemNom, platform::ItemValue::ofText(nom)}}, place);
  if (reply.position) gElemListeEditLocation = *reply.position;
  if (reply.failed() || reply.dismisser != kItemOk) return 0;
  std::string texte;
  const auto it = reply.values.find(kItemNom);
  if (it != reply.values.end()) texte = it->second.text;
  if (texte.size() > kNomMax) texte.resize(kNomMax);
  SetName(texte.c_str());
  return 1;
}

int16_t ElemListe::EditPlus(TKivDoc* doc, Liste*) { return Edit(doc); }

// The number of records: nothing is added.
uint32_t Liste::DialAdd(TKivDoc*) { return fIndex.GetNbElem(); }
