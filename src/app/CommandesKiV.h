// Deferred commands: work that must not run inside a tracker, a dialog or a tool's own action is
// posted as one of these and runs once the current event is over.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/Command.h"

class TKivDoc;

// A command number handed later to the document's menu handling, or to the application's when
// there is no document. It does not mark the document changed by itself: the command it carries
// does when it changes the drawing.
class TCommandKiV : public platform::Command {
 public:
  TCommandKiV(platform::CommandNumber number, TKivDoc* doc);
  void doIt() override;
  TKivDoc* document() const { return fDoc; }

 private:
  TKivDoc* fDoc;
};

// Alert n of the general message list, shown in the one-button question box.
class TCommandAlerteKiV : public platform::Command {
 public:
  TCommandAlerteKiV(platform::CommandNumber number, int16_t message);
  void doIt() override;
  int16_t message() const { return fMessage; }

 private:
  int16_t fMessage;
};

// An alert whose text is given; the text is copied and cut to kTailleTexte - 1 characters.
class TCommandAlerteStrKiV : public platform::Command {
 public:
  static constexpr int kTailleTexte = 512;
  TCommandAlerteStrKiV(platform::CommandNumber number, const char* text);
  void doIt() override;
  const char* texte() const { return fTexte; }

 private:
  char fTexte[kTailleTexte];
};

// Message n of the general list shown on the document's message line.
class TCommandMessageKiV : public platform::Command {
 public:
  TCommandMessageKiV(TKivDoc* doc, int16_t message);
  // A text of its own (Mac Roman, composed already) in place of a message number.
  TCommandMessageKiV(TKivDoc* doc, std::string text);
  void doIt() override;

 private:
  TKivDoc* fDoc;
  int16_t fMessage;
  std::string fTexte;
};
