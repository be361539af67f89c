// Posing a template window as a modal dialog: placement, the modal state, the dismissing items and
// the runner of the back end.
#include "platform/framework/ModalWindow.h"

#include <map>

#include "platform/framework/Application.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/Window.h"

namespace platform {

namespace {
// Runs a window as a modal dialog: the constructor puts the dialog behind the window in the target
// chain, so events the window passes on arrive here. pose() places and opens the window, enters
// the modal state and hands over to the installed runner, whose loop lasts until an item is
// recorded as the dismisser. Buttons and keys all end in dismiss(), which first makes the edited
// field let go and then tells the runner to stop. The runner, the remembered positions and the
// table of dialogs are shared by the whole program.
ModalRunner* gModalRunner = nullptr;

std::map<int32_t, Point>& positions() {
  static std::map<int32_t, Point> places;
  return places;
}

std::map<const Window*, ModalWindow*>& dialogs() {
  static std::map<const Window*, ModalWindow*> taken;
  return taken;
}
}  // namespace

// A window is listed from the construction of its dialog to the destruction, not just while it is
// posed.
ModalWindow* modalDialogOf(const Window* window) {
  auto found = dialogs().find(window);
  return found != dialogs().end() ? found->second : nullptr;
}

ModalRunner* modalRunner() { return gModalRunner; }
void setModalRunner(ModalRunner* runner) { gModalRunner = runner; }

ScopedModalRunner::ScopedModalRunner(ModalRunner* runner) : previous_(gModalRunner) {
  gModalRunner = runner;
}
ScopedModalRunner::~ScopedModalRunner() { gModalRunner = previous_; }

Point rememberedPosition(int32_t key) {
  auto found = positions().find(key);
  return found != positions().end() ? found->second : Point{0, 0};
}
void rememberPosition(int32_t key, Point where) { positions()[key] = where; }
void forgetPositions() { positions().clear(); }

ModalWindow::ModalWindow(Window& window, int32_t placement)
    : window_(&window), placement_(placement != 0 ? placement : window.templateNumber()) {
  window.setMenuBar(0);
  window.setClosesDocument(false);
  window.setNextHandler(this);
  dialogs()[&window] = this;
}

ModalWindow::~ModalWindow() {
  if (!closed_) {
    // Set before the call, so that closing() is already true while the window closes. The window
    // must outlive this object: it is still used after the close.
    closed_ = true;
    window_->close();
  }
  dialogs().erase(window_);
  window_->setNextHandler(nullptr);
}

int16_t ModalWindow::templateNumber() const { return window_->templateNumber(); }

namespace {
// Null without an application or for a window with template number 0; the default item is then
// kNoItem and the cancel item kCancelItem.
const ViewTemplate* templateOf(const Window& window) {
  Application* app = Application::current();
  if (app == nullptr || window.templateNumber() == 0) return nullptr;
  return app->bundle().findView(window.templateNumber());
}
}  // namespace

ItemId ModalWindow::defaultItem() const {
  const ViewTemplate* t = templateOf(*window_);
  return t != nullptr ? platform::defaultItem(*t) : kNoItem;
}

ItemId ModalWindow::cancelItem() const {
  const ViewTemplate* t = templateOf(*window_);
  return t != nullptr ? platform::cancelItem(*t) : kCancelItem;
}

ItemId ModalWindow::pose() {
  Application* app = Application::current();
  if (gModalRunner == nullptr) {
    if (app != nullptr)
      app->reportFailure("no modal runner is installed (dialog " +
                         std::to_string(templateNumber()) + ")");
    return cancelItem();
  }
  // Where the user left it last; the first time, over the window it is posed from (the front
  // document window), centred across it and a third of the free height down.
  const Point place = rememberedPosition(placement_);
  if (place.x != 0 || place.y != 0) {
    window_->moveTo(place, false);
  } else {
    window_->center(true, true, true);
  }
  window_->open();
  gModalRunner->prepareModal(*this);
  {
    // The inner block bounds the modal state, which is over before the window is closed below.
    ScopedModalState modal;
    // Set before the window is selected, so a dismissal from here on also reaches the runner's
    // endModal.
    posing_ = true;
    window_->select();
    // The keys go to the first field the user can type in (shown and enabled), its text chosen:
    // what is typed at once replaces it.
    if (window_->targetView() == nullptr) {
      const std::vector<View*> fields = findSubViewTargets(*window_, true);
      if (!fields.empty()) {
        window_->setTargetView(fields.front());
        if (window_->isActive()) fields.front()->becomeTarget();
        if (auto* field = dynamic_cast<EditText*>(fields.front())) field->chooseAll();
      }
    }
    // Selecting the window or moving the target may already have dismissed the dialog; the loop
    // would then have nothing to wait for.
    if (!dismissed()) gModalRunner->runModal(*this);
    posing_ = false;
  }
  // A loop that ended without a dismissal counts as cancelled.
  if (!dismissed()) dismisser_ = cancelItem();
  rememberPosition(placement_, window_->frame().topLeft());
  if (!closed_) {
    closed_ = true;
    window_->close();
  }
  return dismisser_;
}

bool ModalWindow::dismiss(ItemId item) {
  if (dismissed()) return true;
  // kNoItem cannot be stored as the dismisser, since dismissed() would stay false; it stands for
  // cancel.
  const ItemId ending = item != kNoItem ? item : cancelItem();
  // The field being edited stores its text as it lets the target go, or refuses.
  if (!closed_)
    if (Application* app = Application::current(); app != nullptr && app->target() != window_) {
      // Set just for the time of the question, so that the field can ask cancelling(). With
      // Escape, ending_ equals the cancel item and it answers true. After a refusal dismisser_ is
      // still unset and the dialog goes on.
      ending_ = ending;
      const bool released = window_->becomeTarget();
      ending_ = kNoItem;
      if (!released) return false;
    }
  dismisser_ = ending;
  if (posing_ && gModalRunner != nullptr) gModalRunner->endModal(*this);
  return true;
}

// The chain runs from the window to this dialog, then to the window's document or, without one, to
// the application.
EventHandler* ModalWindow::nextHandler() const {
  if (Document* doc = window_->document()) return doc;
  return Application::current();
}

void ModalWindow::doEvent(int32_t eventNumber, EventHandler* source) {
  auto* button = dynamic_cast<Control*>(source);
  if (eventNumber == kButtonHit && button != nullptr &&
      button->controlKind() == kButtonSignature && button->identifier() != kNoItem &&
      button->intSetting("dismiss", 1) != 0) {
    // The hit is used up even when a field refuses to let go and the dialog stays.
    dismiss(button->identifier());
    return;
  }
  EventHandler::doEvent(eventNumber, source);
}

bool ModalWindow::doKeyEvent(const KeyEvent& event) {
  if (event.charCode == kReturnChar || event.charCode == kEnterChar) {
    const ItemId item = defaultItem();
    // Without a default item, Return and Enter travel on along the chain; Escape is used up in
    // either case.
    if (item != kNoItem) {
      dismiss(item);
      return true;
    }
  }
  if (event.charCode == kEscapeChar) {
    dismiss(cancelItem());
    return true;
  }
  return EventHandler::doKeyEvent(event);
}

}  // namespace platform
