// The group dialogs of the database's selection. Until the group dialogs exist, they answer that
// there is no dialog: message 5 on the message line, nothing changed.
#include "database/BaseDD.h"
#include "foundation/Messages.h"

namespace {
constexpr int16_t kMessageRefus = 5;
}

int16_t BaseDD::EditAll(TKivDoc*) {
  PrintMessage("%s", GetKivMessage(kMessageRefus));
  return 0;
}

int16_t BaseDD::EditAllPntB(TKivDoc*) {
  PrintMessage("%s", GetKivMessage(kMessageRefus));
  return 0;
}
