// The group dialogs of the database's selection: the one the palettes and dialogs library installs;
// without it, message 5 on the message line, nothing changed.
#include "database/BaseDD.h"
#include "database/ElemBaseDial.h"
#include "foundation/Messages.h"

namespace {
constexpr int16_t kMessageRefus = 5;
}

int16_t BaseDD::EditAll(TKivDoc* doc) {
  if (DialogueSelection dialogue = DialogueSelectionInstalle()) return dialogue(*this, doc, false);
  PrintMessage("%s", GetKivMessage(kMessageRefus));
  return 0;
}

int16_t BaseDD::EditAllPntB(TKivDoc* doc) {
  if (DialogueSelection dialogue = DialogueSelectionInstalle()) return dialogue(*this, doc, true);
  PrintMessage("%s", GetKivMessage(kMessageRefus));
  return 0;
}
