// The installed system clipboard, with a recording stand-in until a back end installs one.
#include "platform/framework/Clipboard.h"

namespace platform {

namespace {

Clipboard*& installed() {
  static Clipboard* clipboard = nullptr;
  return clipboard;
}

}  // namespace

Clipboard& systemClipboard() {
  static RecordingClipboard standIn;
  Clipboard* c = installed();
  return c != nullptr ? *c : standIn;
}

void setSystemClipboard(Clipboard* clipboard) { installed() = clipboard; }

}  // namespace platform
