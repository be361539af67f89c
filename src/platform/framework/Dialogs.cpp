// The current dialog hosts and the small helpers shared by both back ends.
#include "platform/framework/Dialogs.h"

#include "platform/framework/Application.h"

namespace platform {

namespace {
// Holds the process-wide dialog hosts and the count of modal states that are open. Posing a dialog
// opens such a state and passes the request to the installed host, while the scoped types change
// these globals and undo it when they end. The hosts are borrowed pointers, not deleted here.
DialogHost* gDialogHost = nullptr;
FileDialogHost* gFileDialogHost = nullptr;
int gModalDepth = 0;
}  // namespace

std::string fourCharText(uint32_t code) {
  std::string text(4, ' ');
  // The high byte comes first: 0x6F6B2020 shifted by 24, 16, 8 and 0 gives "ok  ".
  for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
  return text;
}

DialogHost* dialogHost() { return gDialogHost; }
void setDialogHost(DialogHost* host) { gDialogHost = host; }
FileDialogHost* fileDialogHost() { return gFileDialogHost; }
void setFileDialogHost(FileDialogHost* host) { gFileDialogHost = host; }

DialogReply poseDialog(int16_t templateNumber, const DialogValues& initial,
                       std::optional<ScreenPoint> position) {
  if (gDialogHost == nullptr) {
    DialogReply reply;
    reply.error = "no dialog host is installed (dialog " + std::to_string(templateNumber) + ")";
    return reply;
  }
  // Lives until the host has returned, so the modal state covers the whole dialog.
  ScopedModalState modal;
  return gDialogHost->poseDialogAt(templateNumber, initial, position);
}

bool inModalState() { return gModalDepth > 0; }
ScopedModalState::ScopedModalState() {
  // The dialog takes the rest of the press being followed.
  if (Application* app = Application::current()) app->modalStateBegins();
  ++gModalDepth;
}
ScopedModalState::~ScopedModalState() { --gModalDepth; }

ScopedDialogHosts::ScopedDialogHosts(DialogHost* dialogs, FileDialogHost* files)
    : previousDialogs_(gDialogHost), previousFiles_(gFileDialogHost) {
  gDialogHost = dialogs;
  gFileDialogHost = files;
}

// Puts back the hosts found at construction, so nested scopes must end in reverse order.
ScopedDialogHosts::~ScopedDialogHosts() {
  gDialogHost = previousDialogs_;
  gFileDialogHost = previousFiles_;
}

}  // namespace platform
