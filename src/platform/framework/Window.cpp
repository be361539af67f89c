// Windows: opening, showing, selecting, closing, placement and the invalid area.
#include "platform/framework/Window.h"

#include <algorithm>

#include "platform/Text.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Document.h"
#include "platform/framework/ModalWindow.h"

namespace platform {

namespace {
// Carries a window from opening through showing and selecting to closing, and keeps its placement
// and invalid rectangle. Selecting opens and shows the window first if needed, and showing opens
// it first, so later steps can rely on earlier ones. Changes go into the window's own fields
// before the window system or the application hears of them, because either may be absent and a
// call back must find the new state. Placement is worked out from the screen bounds, with a fixed
// rectangle standing in when there is no window system. Drawing walks the view tree from the
// window down, then validates what was drawn.
WindowSystem* windowSystem() {
  Application* app = Application::current();
  return app != nullptr ? app->windowSystem() : nullptr;
}
}  // namespace

Window::~Window() = default;

void Window::readTemplate(const ViewNode& node) {
  View::readTemplate(node);
  title_ = macRomanToUtf8(node.textSetting("title"));
  closeBox_ = node.intSetting("closeBox", 1) != 0;
  takesKeyboard_ = node.intSetting("keyboard", takesKeyboard_ ? 1 : 0) != 0;
  // A setting of 0 does not clear a flag that is already set, whereas the keyboard setting above
  // works both ways.
  if (node.intSetting("floating", floating_ ? 1 : 0) != 0) floating_ = true;
  // A window is hidden until it is shown; the template says whether opening shows it.
  show(false, false);
}

EventHandler* Window::nextHandler() const {
  if (EventHandler* explicitNext = EventHandler::nextHandler()) return explicitNext;
  if (document_ != nullptr) return document_;
  return Application::current();
}

void Window::doSetupMenus(MenuSetup& menus) {
  // Returns before the views are asked, so in the modal state nothing below enables a command.
  if (inModalState()) {
    menus.enable(kCommandQuit, false);
    return;
  }
  View::doSetupMenus(menus);
  if (closeBox_) menus.enable(kCommandClose);
}

bool Window::doMenuCommand(CommandNumber command) {
  // Repeats the conditions of doSetupMenus, so a command that arrives without the menu cannot
  // close the window either. It counts as handled even if the close is then refused.
  if (command == kCommandClose && closeBox_ && !inModalState()) {
    goAwayByUser();
    return true;
  }
  return View::doMenuCommand(command);
}

View* Window::requiredSubView(uint32_t id, uint32_t signature, std::string* error) {
  View* view = findSubView(id);
  if (view != nullptr && (signature == 0 || view->signature() == signature)) return view;
  if (error != nullptr) {
    const std::string name = templateNumber_ != 0
                                 ? "template " + std::to_string(templateNumber_)
                                 : std::string("window '") + fourCharText(identifier()) + "'";
    const std::string wanted =
        signature != 0 ? " of class '" + fourCharText(signature) + "'" : std::string();
    *error = view == nullptr
                 ? name + " has no view '" + fourCharText(id) + "'" + wanted
                 : name + ": view '" + fourCharText(id) + "' is of class '" +
                       fourCharText(view->signature()) + "', not '" + fourCharText(signature) + "'";
  }
  return nullptr;
}

void Window::setTitle(std::string title) {
  title_ = std::move(title);
  if (open_)
    if (WindowSystem* ws = windowSystem()) ws->windowChanged(*this);
  if (Application* app = Application::current()) app->invalidateMenus();
}

void Window::open() {
  if (open_) return;
  // Set before the application is told, so a call back into open() from there returns at once.
  open_ = true;
  if (Application* app = Application::current()) app->windowOpened(this);
}

void Window::showWindow(bool on) {
  // A window not yet open goes on even if its shown flag already matches: showWindow(false) on a
  // new window opens it hidden.
  if (isShown() == on && open_) return;
  if (!open_) open();
  // Must come before invalidateWindow, which reports to the window system only for a window that
  // is open and shown.
  show(on, false);
  if (WindowSystem* ws = windowSystem()) ws->windowShown(*this, on);
  if (on) invalidateWindow(extent());
  if (Application* app = Application::current()) app->windowShown(this);
}

void Window::aboutToLoseControl() {
  if (!floating_ || !open_ || !isShown()) return;
  showWindow(false);
  // Marks only windows hidden here; a palette that was already hidden returned above and stays
  // hidden when the program comes back.
  hiddenInBackground_ = true;
}

void Window::regainedControl() {
  if (!hiddenInBackground_) return;
  hiddenInBackground_ = false;
  if (open_ && !closing_) showWindow(true);
}

void Window::collapse(bool collapsed) {
  // Set before select(), which would otherwise find the window still collapsed and ask the window
  // system to expand it again.
  collapsed_ = collapsed;
  Application* app = Application::current();
  if (app == nullptr) return;
  // A posed dialog stays in front: the window expanded under it waits behind it.
  if (collapsed || floating_ || inModalState()) {
    app->windowShown(this);
  } else {
    select();
  }
}

bool Window::doKeyEvent(const KeyEvent& event) {
  if (event.charCode == kEscapeChar && floating_ && takesKeyboard_ && closeBox_ && open_ &&
      !inModalState() && modalDialogOf(this) == nullptr) {
    goAwayByUser();
    return true;
  }
  return View::doKeyEvent(event);
}

void Window::takeKeyboard() {
  if (!open_ || !isShown() || !floating_ || !takesKeyboard_ || inModalState()) return;
  (targetView_ != nullptr ? targetView_ : this)->becomeTarget();
  Application* app = Application::current();
  if (app != nullptr && app->windowSystem() != nullptr) app->windowSystem()->keyboardTo(*this);
}

void Window::select() {
  // Needed although showWindow opens too: a window whose shown flag is already set skips that
  // call.
  if (!open_) open();
  if (!isShown()) showWindow(true);
  Application* app = Application::current();
  if (app == nullptr) return;
  if (collapsed_ && app->windowSystem() != nullptr) app->windowSystem()->expandWindow(*this);
  app->bringToFront(this);
}

void Window::setActiveState(bool active) {
  if (active_ == active) return;
  active_ = active;
  activate(active);
  if (active) {
    View* t = targetView_ != nullptr ? targetView_ : this;
    t->becomeTarget();
  }
  if (Application* app = Application::current()) app->invalidateMenus();
}

bool Window::close() {
  if (closing_) return true;
  // A posed dialog closes itself once dismissed; a close asked of it (its close box) cancels it.
  if (ModalWindow* dialog = modalDialogOf(this); dialog != nullptr && !dialog->closing()) {
    dialog->dismiss(dialog->cancelItem());
    // False because this call has not closed the window; it has only dismissed the dialog.
    return false;
  }
  Document* doc = document_;
  // Without the isClosing test, a window closed while its document is closing would ask the
  // document to close again.
  if (doc != nullptr && closesDocument_ && !floating_ && !doc->isClosing()) {
    // The document closes with the last of its windows that closes it.
    int32_t others = 0;
    for (Window* w : doc->windows())
      if (w != this && w->closesDocument_ && w->open_ && !w->floating_) ++others;
    // With two such windows open, closing the first counts one other and goes on below; closing
    // the second counts none, and the document's answer becomes the result.
    if (others == 0) return doc->close();
  }
  // Set before the document and the application are told, so a close that comes back from them
  // returns true at once.
  closing_ = true;
  if (doc != nullptr) doc->forgetWindow(this);
  if (Application* app = Application::current()) app->windowClosed(this);
  return true;
}

void Window::setFrame(const Rect& frame, bool invalidate) {
  // Compared before View::setFrame replaces the old frame. A pure move invalidates nothing here,
  // but the window system is still told of it.
  const bool resized =
      frame.width() != this->frame().width() || frame.height() != this->frame().height();
  View::setFrame(frame, false);
  if (invalidate && resized) invalidateWindow(extent());
  if (open_)
    if (WindowSystem* ws = windowSystem()) ws->windowChanged(*this);
}

void Window::setResizeLimits(Point minimum, Point maximum) {
  minimumSize_ = minimum;
  // The maximum is raised to the minimum where it is smaller, since std::clamp in
  // standardStateFrame needs ordered limits. A minimum of 200 by 100 with a maximum of 150 by 300
  // gives a maximum of 200 by 300.
  maximumSize_ = Point{std::max(minimum.x, maximum.x), std::max(minimum.y, maximum.y)};
  if (open_)
    if (WindowSystem* ws = windowSystem()) ws->windowChanged(*this);
}

Rect Window::standardStateFrame() const {
  WindowSystem* ws = windowSystem();
  const Rect screen = ws != nullptr ? ws->screenBounds() : Rect{0, 0, 1280, 1024};
  const int32_t w = std::clamp(screen.width(), minimumSize_.x, maximumSize_.x);
  const int32_t h = std::clamp(screen.height(), minimumSize_.y, maximumSize_.y);
  return Rect{screen.left, screen.top, screen.left + w, screen.top + h};
}

void Window::zoom() {
  if (zoomed_) {
    zoomed_ = false;
    setFrame(userFrame_);
  } else {
    // Saved before setFrame overwrites it; the next zoom returns to this frame.
    userFrame_ = frame();
    zoomed_ = true;
    setFrame(standardStateFrame());
  }
}

Rect Window::dynamicMoveBounds() const {
  WindowSystem* ws = windowSystem();
  const Rect screen = ws != nullptr ? ws->screenBounds() : Rect{0, 0, 1280, 1024};
  // For a 200 by 100 window on a 1280 by 1024 screen at 0, 0, the corner may go from -180 to 1260
  // across and from 0 to 1014 down, which leaves at least 20 across and 10 down on the screen.
  const int32_t w = frame().width(), h = frame().height();
  // The top never goes above the screen; nine tenths of the window may leave it elsewhere.
  return Rect{screen.left - 9 * w / 10, screen.top, screen.right + 9 * w / 10 - w,
              screen.bottom + 9 * h / 10 - h};
}

void Window::dragTo(Point location) {
  const Rect bounds = dynamicMoveBounds();
  // The inner max keeps the clamp valid when an override returns bounds with right below left; the
  // corner is then held at the left.
  location.x = std::clamp(location.x, bounds.left, std::max(bounds.left, bounds.right));
  location.y = std::clamp(location.y, bounds.top, std::max(bounds.top, bounds.bottom));
  const Rect avant = frame();
  moveTo(location, false);
  if (frame().left != avant.left || frame().top != avant.top) dragged_ = true;
}

void Window::simpleStagger(Point offset, int32_t count) {
  WindowSystem* ws = windowSystem();
  const Rect screen = ws != nullptr ? ws->screenBounds() : Rect{0, 0, 1280, 1024};
  // The window's whole extent on the screen, its bars and the window manager's frame included:
  // the steps place its outer corner.
  const Rect outset = ws != nullptr ? ws->frameOutset(*this) : Rect{};
  const int32_t w = frame().width() + outset.left + outset.right;
  const int32_t h = frame().height() + outset.top + outset.bottom;
  // The steps down at which the whole window stays in the screen's free area, and those across.
  // A window larger than the screen takes the first step.
  const auto fit = [](int32_t room, int32_t step) {
    // A step of zero or less sets no limit on its axis, which also avoids dividing by zero.
    return step > 0 ? std::max(room / step, int32_t{1}) : kMaxStaggerSteps;
  };
  const int32_t across = fit(screen.width() - w, offset.x);
  int32_t steps = std::min(across, fit(screen.height() - h, offset.y));
  if (offset.x <= 0 && offset.y <= 0) steps = 1;
  // Keeps steps between 1 and the maximum, so the division for the rounds below gives at least 1
  // and the places never exceed kMaxStaggerSteps.
  steps = std::clamp(steps, int32_t{1}, kMaxStaggerSteps);
  // After the last step the cascade starts again one step further right, as long as the round's
  // last step stays on the screen; then at the left again.
  const int32_t rounds =
      offset.x > 0 ? std::clamp(across - steps + 1, int32_t{1}, kMaxStaggerSteps / steps) : 1;
  const int32_t places = steps * rounds;
  const auto place = [&](int32_t index) {
    // With a 1100 by 900 window, no outset, a 1280 by 1024 screen at 0, 0 and steps of 20, 9 steps
    // fit across and 6 down: 6 steps, 4 rounds, 24 places. Index 6 starts the second round at 40,
    // 20; index 23 lies at 180, 120, its right edge exactly on the screen's.
    const int32_t step = index % steps + 1, round = index / steps;
    return Point{screen.left + outset.left + offset.x * (step + round),
                 screen.top + outset.top + offset.y * step};
  };
  // A place where another window lies exactly would hide it: the next step is taken, as long as
  // one is free.
  const auto taken = [&](Point at) {
    const Application* app = Application::current();
    if (app == nullptr) return false;
    for (const Window* other : app->windows())
      if (other != this && !other->isFloating() && other->frame().topLeft() == at) return true;
    return false;
  };
  // A negative count is taken as 0, and counts past the last place wrap to the first.
  const int32_t first = std::max(count, 0) % places;
  Point at = place(first);
  // Tries each place once, wrapping past the end; if all are taken, the window keeps the first
  // choice.
  for (int32_t i = 0; i < places; ++i) {
    const Point candidate = place((first + i) % places);
    if (!taken(candidate)) {
      at = candidate;
      break;
    }
  }
  moveTo(at, false);
}

void Window::center(bool horizontally, bool vertically, bool forDialog) {
  WindowSystem* ws = windowSystem();
  Rect reference = ws != nullptr ? ws->screenBounds() : Rect{0, 0, 1280, 1024};
  if (forDialog) {
    Application* app = Application::current();
    Window* front = app != nullptr ? app->activeWindow() : nullptr;
    // With no active window, or when this window is itself the active one, the screen remains the
    // reference.
    if (front != nullptr && front != this) reference = front->frame();
  }
  moveTo(centredIn(reference, Point{frame().width(), frame().height()}, horizontally, vertically,
                   forDialog, frame().topLeft()),
         false);
}

Point centredIn(const Rect& reference, Point size, bool horizontally, bool vertically,
                bool forDialog, Point current) {
  Point at = current;
  if (horizontally) at.x = reference.left + (reference.width() - size.x) / 2;
  // A 300 by 200 window over an 800 by 600 reference at 0, 0 goes to 250, 133 as a dialog and 250,
  // 200 otherwise.
  if (vertically) at.y = reference.top + (reference.height() - size.y) / (forDialog ? 3 : 2);
  return at;
}

void Window::invalidateWindow(const Rect& area) {
  const Rect clipped = area.intersected(extent());
  if (clipped.empty()) return;
  // The area grows even while the window is hidden or not open; only the report to the window
  // system waits on that. Two distant areas merge into one rectangle that also covers the space
  // between them.
  invalid_ = invalid_.united(clipped);
  if (open_ && isShown())
    if (WindowSystem* ws = windowSystem()) ws->invalidated(*this, clipped);
}

void Window::validateWindow(const Rect& area) {
  // The invalid area is kept as one rectangle: validating all of it empties it.
  const Rect both = invalid_.intersected(area);
  // Validating only a part leaves the whole rectangle invalid, so the next update may draw too
  // much but not too little.
  if (both == invalid_) invalid_ = Rect{};
}

Rect Window::takeInvalidArea() {
  const Rect area = invalid_;
  // Emptied as it is handed over, so the caller must draw it; later invalidations collect for the
  // next update.
  invalid_ = Rect{};
  return area;
}

namespace {
void drawTree(View& view, const Rect& areaInView,
              const std::function<void(View&, const Rect&)>& drawView) {
  // A hidden view hides its whole subtree. Parents draw before their subviews, and the area is
  // clipped at each level, so a subview is not asked to draw outside its parents.
  if (!view.isShown()) return;
  const Rect mine = areaInView.intersected(view.extent());
  if (mine.empty()) return;
  drawView(view, mine);
  for (const auto& sub : view.subViews()) {
    // Converts to the subview's own coordinates: for a subview at 30, 40, the parent's point 50,
    // 50 becomes 20, 10.
    const Rect subArea = mine.offset(Point{0, 0} - sub->frame().topLeft());
    drawTree(*sub, subArea, drawView);
  }
}
}  // namespace

void Window::drawContents(const Rect& area,
                          const std::function<void(View&, const Rect&)>& drawView) {
  drawTree(*this, area, drawView);
  validateWindow(area);
}

}  // namespace platform
