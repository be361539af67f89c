// The deferred commands' work: a menu command handed to its document (or to the application when it
// names none), and the alerts posted from places that may not show them at once.

#include "app/CommandesKiV.h"

#include <cstring>

#include "app/TKivDoc.h"
#include "foundation/Messages.h"
#include "platform/framework/Application.h"

TCommandKiV::TCommandKiV(platform::CommandNumber number, TKivDoc* doc)
    : Command(number, doc, false, false), fDoc(doc) {}

void TCommandKiV::doIt() {
  if (fDoc != nullptr) {
    fDoc->doMenuCommand(number());
  } else if (platform::Application* app = platform::Application::current()) {
    app->doMenuCommand(number());
  }
}

TCommandAlerteKiV::TCommandAlerteKiV(platform::CommandNumber number, int16_t message)
    : Command(number, nullptr, false, true), fMessage(message) {}

void TCommandAlerteKiV::doIt() { Question1(fMessage); }

TCommandAlerteStrKiV::TCommandAlerteStrKiV(platform::CommandNumber number, const char* text)
    : Command(number, nullptr, false, true) {
  fTexte[0] = '\0';
  if (text != nullptr) {
    std::strncpy(fTexte, text, kTailleTexte - 1);
    fTexte[kTailleTexte - 1] = '\0';
  }
}

void TCommandAlerteStrKiV::doIt() { QuestionStr(1056, fTexte); }

TCommandMessageKiV::TCommandMessageKiV(TKivDoc* doc, int16_t message)
    : Command(0, nullptr, false, true), fDoc(doc), fMessage(message) {}

TCommandMessageKiV::TCommandMessageKiV(TKivDoc* doc, std::string text)
    : Command(0, nullptr, false, true), fDoc(doc), fMessage(0), fTexte(std::move(text)) {}

void TCommandMessageKiV::doIt() {
  if (fDoc != nullptr)
    fDoc->AfficheMessage("%s", fTexte.empty() ? GetKivMessage(fMessage) : fTexte.c_str());
}
