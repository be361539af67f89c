// The application: the loop's start, target and routing, menus, documents, windows, posted
// commands, trackers and idle time.
#include "platform/framework/Application.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>

#include "platform/Text.h"
#include "platform/framework/Services.h"

namespace platform {

namespace {
Application* gCurrent = nullptr;

bool viewIsIn(const EventHandler* handler, const Window* window) {
  for (const View* v = dynamic_cast<const View*>(handler); v != nullptr; v = v->superView())
    if (v == window) return true;
  return false;
}

void collectViews(View& view, std::vector<EventHandler*>& out) {
  out.push_back(&view);
  for (const auto& sub : view.subViews()) collectViews(*sub, out);
}

// Runs `undo` when the scope is left by an exception: what a handler had begun is put back as it
// was, so that the next events find the application as before the failed one.
template <class Undo>
class OnFailure {
 public:
  explicit OnFailure(Undo undo) : undo_(std::move(undo)), count_(std::uncaught_exceptions()) {}
  ~OnFailure() {
    if (std::uncaught_exceptions() > count_) undo_();
  }
  OnFailure(const OnFailure&) = delete;
  OnFailure& operator=(const OnFailure&) = delete;

 private:
  Undo undo_;
  int count_;
};

std::function<std::string()>& failureText() {
  static std::function<std::string()> text;
  return text;
}
}  // namespace

Application::Application(uint32_t mainFileType, uint32_t creator)
    : mainFileType_(mainFileType), creator_(creator) {
  gCurrent = this;
}

Application::~Application() {
  tracker_.reset();
  heldPresses_.clear();
  retiredTrackers_.clear();
  posted_.clear();
  lastCommand_.reset();
  documents_.clear();
  closedDocuments_.clear();
  ownedWindows_.clear();
  closedWindows_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

Application* Application::current() { return gCurrent; }

// ---- Loop ---------------------------------------------------------------------------------------

int Application::run() {
  if (windowSystem_ == nullptr) return 1;
  return windowSystem_->runLoop(*this);
}

void Application::startLoop() {
  if (started_) return;
  started_ = true;
  doInitialState();
  afterEvent();
}

bool Application::quit(int status) {
  if (quitting_ || closingAll_) return true;
  // Every document may refuse (its save question cancelled): the quit stops there.
  closingAll_ = true;
  const OnFailure reopen([this] { closingAll_ = false; });
  while (!documents_.empty()) {
    Document* doc = documents_.back().get();
    if (!doc->close()) {
      closingAll_ = false;
      return false;
    }
    if (!documents_.empty() && documents_.back().get() == doc) documentClosed(doc);
  }
  closingAll_ = false;
  idle(IdlePhase::End);
  quitting_ = true;
  if (windowSystem_ != nullptr) windowSystem_->quitLoop(status);
  return true;
}

// ---- Routing ------------------------------------------------------------------------------------

bool Application::setTarget(EventHandler* handler) {
  if (handler == this) handler = nullptr;
  if (handler == target_) return true;
  EventHandler* old = target_ != nullptr ? target_ : this;
  if (!old->willingToResignTarget()) return false;
  if (handler != nullptr && !handler->willingToBecomeTarget()) return false;
  target_ = handler;
  old->resignedTarget();
  if (handler != nullptr) handler->becameTarget();
  invalidateMenus();
  return true;
}

bool Application::menuCommand(CommandNumber command) {
  if (!setupMenus().isEnabled(command)) return false;
  EventHandler* start = target_ != nullptr ? target_ : this;
  const bool taken = start->doMenuCommand(command);
  afterEvent();
  return taken;
}

bool Application::doMenuCommand(CommandNumber command) {
  if ((command >= kCommandNew && command <= kCommandNewLast) || command == kCommandNewWithChoice) {
    openNew(command);
    return true;
  }
  if (command >= kCommandOpen && command <= kCommandOpenLast) {
    openOld(command);
    return true;
  }
  if (command == kCommandQuit || command == static_cast<CommandNumber>(fourCharCode("quit"))) {
    quit(0);
    return true;
  }
  if (command == kCommandAbout) {
    doAboutBox();
    return true;
  }
  if (command == kCommandUndo && lastCommand_ != nullptr) {
    if (undone_) {
      lastCommand_->redoIt();
    } else {
      lastCommand_->undoIt();
    }
    undone_ = !undone_;
    invalidateMenus();
    return true;
  }
  return false;
}

void Application::doSetupMenus(MenuSetup& menus) {
  menus.enable(kCommandNew);
  menus.enable(kCommandNewWithChoice);
  menus.enable(kCommandOpen);
  menus.enable(kCommandAbout);
  menus.enable(kCommandQuit, !inModalState());
  menus.enable(kCommandUndo, lastCommand_ != nullptr && lastCommand_->canUndo());
}

bool Application::doCommandKeyEvent(const KeyEvent& event) {
  setupMenus();
  const char key = event.text[0] != 0 ? event.text[0] : static_cast<char>(event.charCode);
  int16_t menu = 0, item = 0;
  if (!menuBar_.choiceForKey(key, event.modifiers, &menu, &item)) return false;
  return menuEvent(menu, item);
}

bool Application::menuEvent(int16_t menu, int16_t item) {
  burstSaid_ = false;
  const CommandNumber command = menuBar_.commandAt(menu, item);
  return command != 0 && menuCommand(command);
}

// ---- Menus --------------------------------------------------------------------------------------

bool Application::buildMenuBar(int16_t bar, std::string* error) {
  const bool ok = menuBar_.build(bundle(), bar, error);
  invalidateMenus();
  return ok;
}

const MenuSetup& Application::setupMenus() {
  // Before the set-up, which may change items itself (the window menu).
  const uint32_t before = menuBar_.version();
  MenuSetup setup;
  EventHandler* start = target_ != nullptr ? target_ : this;
  start->doSetupMenus(setup);
  // A chain that stops short of the application still gets the application's commands.
  bool reached = false;
  for (EventHandler* h = start; h != nullptr; h = h->nextHandler())
    if (h == this) reached = true;
  if (!reached) doSetupMenus(setup);
  menuBar_.apply(setup);
  lastSetup_ = std::move(setup);
  menusValid_ = true;
  if (windowSystem_ != nullptr && menuBar_.version() != before) windowSystem_->menusChanged();
  return lastSetup_;
}

bool Application::fillFontMenu(int16_t menu, CommandNumber first) {
  std::vector<std::string> names;
  if (windowSystem_ != nullptr) names = windowSystem_->fontNames();
  const bool ok = menuBar_.fillWithNames(menu, names, first);
  if (ok && windowSystem_ != nullptr) windowSystem_->menusChanged();
  return ok;
}

// ---- Events -------------------------------------------------------------------------------------

void Application::keyDown(const KeyEvent& event) {
  burstSaid_ = false;
  // The key that stopped long work is the work's until its real release.
  if (keyboardState().ownedPress(event.keyCode, event.autoRepeat, event.when)) return;
  if (event.keyCode != 0 && keyboardState().takenByWork(event.keyCode, false, event.when)) return;
  // The repeats of a key held on since the work it stopped are the work's.
  if (keyboardState().pressHeldOver(event.keyCode, event.autoRepeat, event.when)) return;
  keyboardState().setModifiers(event.modifiers);
  if (event.keyCode != 0) keyboardState().press(event.keyCode);
  // An Escape delivered is a key for its receiver, not a stop of the redraw it brings about (two
  // quick Escapes take the selection tool, the second still held as the view is drawn again).
  // The arrows stay stop keys: a held arrow turns the view at each repeat and cuts each of those
  // redraws short to the model's bounding box.
  if (event.keyCode == kEscapeKeyCode) keyboardState().pressDelivered(kEscapeKeyCode);
  if (event.has(kCommandKey)) {
    doCommandKeyEvent(event);
  } else {
    EventHandler* start = target_ != nullptr ? target_ : this;
    if (!start->doKeyEvent(event) && event.charCode == kTabChar) tab(!event.has(kShiftKey));
  }
  afterEvent();
}

std::vector<View*> Tabber::findTargets(bool forward) {
  Application* app = Application::current();
  Window* window = app != nullptr ? app->activeWindow() : nullptr;
  return window != nullptr ? findSubViewTargets(*window, forward) : std::vector<View*>{};
}

bool Application::tab(bool forward) {
  if (tabber_ == nullptr) return false;
  const std::vector<View*> targets = tabber_->findTargets(forward);
  if (targets.empty()) return false;
  auto at = std::find(targets.begin(), targets.end(), target_);
  View* next = at == targets.end() || at + 1 == targets.end() ? targets.front() : *(at + 1);
  return setTarget(next);
}

void Application::keyUp(const KeyEvent& event) {
  const bool owned = keyboardState().ownedRelease(event.keyCode, event.when);
  if (owned ||
      (event.keyCode != 0 && keyboardState().takenByWork(event.keyCode, true, event.when))) {
    keyboardState().release(event.keyCode, event.when);
    return;
  }
  keyboardState().setModifiers(event.modifiers);
  if (event.keyCode != 0) keyboardState().release(event.keyCode, event.when);
  EventHandler* start = target_ != nullptr ? target_ : this;
  start->doKeyUp(event);
  afterEvent();
}

void Application::mouseDown(Window& window, Point where, Modifiers modifiers, bool stillDown,
                            int64_t displayMs) {
  burstSaid_ = false;
  keyboardState().setModifiers(modifiers);
  pointerWindow_ = &window;
  pointer_ = where;
  if (tracking()) endTracking();
  window.mouseEventArriving();
  const bool activates = !window.isFloating() && !window.isActive();
  if (activates) window.select();
  const uint32_t now = frameworkTicks();
  const Point h = hysteresis();
  const bool near =
      std::abs(where.x - lastClickWhere_.x) <= h.x && std::abs(where.y - lastClickWhere_.y) <= h.y;
  // The interval in ticks (1/60 s), or in ms between the presses on the display's clock.
  const bool inTime =
      displayMs >= 0 && lastClickDisplayMs_ >= 0
          ? displayMs - lastClickDisplayMs_ <= int64_t{doubleClickTicks()} * 1000 / 60
          : now - lastClickTime_ <= doubleClickTicks();
  if (clickCount_ > 0 && &window == lastClickWindow_ && near && inTime) {
    ++clickCount_;
  } else {
    clickCount_ = 1;
  }
  lastClickWhere_ = where;
  lastClickWindow_ = &window;
  lastClickDisplayMs_ = displayMs;
  View* view = window.findViewAt(where);
  if (view != nullptr && view->isEnabled()) {
    MouseEvent event;
    event.where = view->windowToLocal(where);
    event.modifiers = modifiers;
    event.clickCount = clickCount_;
    event.when = now;
    event.stillDown = stillDown;
    event.activatesWindow = activates;
    view->doMouseCommand(event.where, event, h);
  }
  // A double click is measured from the end of the handled press.
  lastClickTime_ = frameworkTicks();
  afterEvent();
}

namespace {

// A point of `window` in the coordinates of `own` (the window of the view a press follows): the
// pointer may be over another window of the program, a pop-up's grid say.
Point InWindow(const Window& window, Point where, const Window* own) {
  if (own == nullptr || own == &window) return where;
  return where + window.frame().topLeft() - own->frame().topLeft();
}

}  // namespace

void Application::mouseMoved(Window& window, Point where, Modifiers modifiers) {
  keyboardState().setModifiers(modifiers);
  pointerWindow_ = &window;
  pointer_ = where;
  window.mouseEventArriving();
  // Pointer movements are frequent: the menus are set up again only when something changed them.
  if (tracking() && !dragging_ && &window != trackView_->window() && trackView_->willDrag()) {
    // Over another window the press becomes a drag of what its view gives.
    dragging_ = true;
    dragContent_ = DragContent{};
    dragContent_.source = trackView_;
    trackView_->doAddDragContent(dragContent_);
  }
  if (dragging_) {
    dragTo(&window, where);
  } else if (tracking()) {
    sendMouseToTracker(TrackPhase::Continue,
                       trackView_->windowToLocal(InWindow(window, where, trackView_->window())));
  } else if (View* view = window.findViewAt(where)) {
    const Point local = view->windowToLocal(where);
    view->doMouseMoved(local, modifiers);
    if (windowSystem_ != nullptr) windowSystem_->setCursor(view->cursorAt(local));
  }
  processPosted(false);
  if (!menusValid_ && windowSystem_ != nullptr) setupMenus();
}

void Application::mouseLeft(Window& window) {
  if (pointerWindow_ != &window || tracking() || dragging_) return;
  pointerWindow_ = nullptr;
  if (View* view = window.findViewAt(pointer_)) view->doMouseLeft();
  processPosted(false);
}

void Application::mouseUp(Window& window, Point where, Modifiers modifiers) {
  keyboardState().setModifiers(modifiers);
  window.mouseEventArriving();
  if (dragging_) {
    dragTo(&window, where);
    endDrag(true);
  } else if (tracking()) {
    sendMouseToTracker(TrackPhase::End,
                       trackView_->windowToLocal(InWindow(window, where, trackView_->window())));
  }
  afterEvent();
}

void Application::modifiersChanged(Modifiers modifiers) {
  keyboardState().setModifiers(modifiers);
  sendMouseMoved();
}

void Application::sendMouseMoved() {
  if (pointerWindow_ != nullptr) mouseMoved(*pointerWindow_, pointer_, keyboardState().modifiers());
}

void Application::mouseWheel(Window& window, Point where, int32_t deltaX, int32_t deltaY,
                             Modifiers modifiers) {
  keyboardState().setModifiers(modifiers);
  window.mouseEventArriving();
  View* view = window.findViewAt(where);
  if (view != nullptr) view->doMouseWheel(view->windowToLocal(where), deltaX, deltaY, modifiers);
  afterEvent();
}

void Application::idle(IdlePhase phase) {
  std::vector<EventHandler*> handlers;
  handlers.push_back(this);
  for (const auto& doc : documents_) handlers.push_back(doc.get());
  for (Window* w : order_) collectViews(*w, handlers);
  const uint32_t now = frameworkTicks();
  for (EventHandler* h : handlers) {
    if (h->idleFrequency() == kNoIdle) continue;
    if (phase == IdlePhase::Continue &&
        now - h->lastIdle < static_cast<uint32_t>(h->idleFrequency()))
      continue;
    h->lastIdle = now;
    h->doIdle(phase);
  }
  // Idle time is no user event: the menus are set up again only when something changed them.
  if (phase == IdlePhase::End) return;
  processPosted(false);
  if (!menusValid_ && windowSystem_ != nullptr) setupMenus();
}

// ---- Documents ----------------------------------------------------------------------------------

std::unique_ptr<Document> Application::doMakeDocument(CommandNumber, const std::filesystem::path*) {
  return nullptr;
}

std::vector<FileTypeFilter> Application::fileTypeFilters(CommandNumber) const { return {}; }

std::vector<FileTypeFilter> Application::saveFileTypes(CommandNumber) const { return {}; }

std::string Application::openPrompt(CommandNumber) const { return "Choose a file to open"; }

std::filesystem::path Application::openStartFile(CommandNumber) const { return {}; }

Document* Application::openNew(CommandNumber command) {
  std::unique_ptr<Document> doc = doMakeDocument(command, nullptr);
  if (doc == nullptr) return nullptr;
  if (doc->title().empty()) {
    int32_t untitled = 0;
    for (const auto& d : documents_)
      if (auto* f = dynamic_cast<FileBasedDocument*>(d.get()); f == nullptr || !f->hasFile())
        ++untitled;
    doc->setTitle(untitled == 0 ? "Untitled" : "Untitled " + std::to_string(untitled + 1));
  }
  return finishOpening(std::move(doc), false, nullptr);
}

Document* Application::openOld(CommandNumber command) {
  FileDialogHost* host = fileDialogHost();
  if (host == nullptr) {
    reportFailure("no file dialog is available");
    return nullptr;
  }
  std::optional<std::filesystem::path> chosen;
  {
    ScopedModalState modal;
    chosen = host->chooseFileToOpenAt(openPrompt(command), fileTypeFilters(command),
                                      openStartFile(command));
  }
  if (!chosen) return nullptr;
  return openFile(*chosen, command);
}

Document* Application::documentOfFile(const std::filesystem::path& file,
                                      const Document* except) const {
  for (const auto& doc : documents_) {
    auto* f = dynamic_cast<FileBasedDocument*>(doc.get());
    if (f == nullptr || f == except || !f->hasFile()) continue;
    std::error_code ec;
    if (std::filesystem::equivalent(f->file(), file, ec) && !ec) return doc.get();
  }
  return nullptr;
}

Document* Application::openFile(const std::filesystem::path& file, CommandNumber command) {
  std::unique_ptr<Document> doc = doMakeDocument(command, &file);
  if (doc == nullptr) return nullptr;
  if (auto* f = dynamic_cast<FileBasedDocument*>(doc.get())) f->setFile(file);
  return finishOpening(std::move(doc), true, &file);
}

Document* Application::finishOpening(std::unique_ptr<Document> owned, bool read,
                                     const std::filesystem::path* file) {
  Document* doc = owned.get();
  documents_.push_back(std::move(owned));
  if (read) {
    auto* fileDoc = dynamic_cast<FileBasedDocument*>(doc);
    const int32_t status = fileDoc != nullptr ? fileDoc->readFile(false) : kNoErr;
    if (status != kNoErr) {
      // A document that gave up on its own (kUserCancelled) has said why already.
      if (status != kUserCancelled)
        reportFailure("\"" + shownName(file != nullptr ? file->filename().string() : doc->title()) +
                      "\" could not be opened: " + statusInWords(status));
      documentClosed(doc);
      return nullptr;
    }
    if (fileDoc != nullptr && fileDoc->isStationery()) fileDoc->openAsCopy();
  }
  lastError_.clear();
  doc->doMakeViews(false);
  doc->doPostMakeViews(false);
  // The document's own windows open staggered, the last one made in front (a template that says
  // "showOnOpen": 0 opens hidden).
  for (Window* w : std::vector<Window*>(doc->windows())) {
    if (w->isFloating() || w->isOpen()) continue;
    if (w->title().empty()) w->setTitle(doc->title());
    w->adaptToScreen();
    w->simpleStagger(Window::kStaggerStep, openWindowCount(false));
    if (w->intSetting("showOnOpen", 1) != 0) {
      w->select();
    } else {
      w->open();
    }
  }
  // A document's window holds the menus again.
  if (!doc->windows().empty()) closeMenuWindow();
  invalidateMenus();
  return doc;
}

void Application::documentClosed(Document* document) {
  for (auto it = documents_.begin(); it != documents_.end(); ++it) {
    if (it->get() == document) {
      closedDocuments_.push_back(std::move(*it));
      documents_.erase(it);
      break;
    }
  }
  if (target_ == document) setTarget(nullptr);
  invalidateMenus();
}

// ---- Windows ------------------------------------------------------------------------------------

Window* Application::makeWindow(int16_t templateNumber, Document* document, std::string* error) {
  std::string problem;
  const ViewTemplate* resource = bundle().findView(templateNumber, &problem);
  std::unique_ptr<View> tree;
  if (resource != nullptr)
    tree = makeViewTree(resource->root, templateNumber, registry(), &problem);
  Window* window = tree != nullptr ? dynamic_cast<Window*>(tree.get()) : nullptr;
  if (tree != nullptr && window == nullptr)
    problem = "template " + std::to_string(templateNumber) + ": its class '" +
              fourCharText(tree->signature()) + "' is not a window";
  if (window == nullptr) {
    lastError_ = problem;
    if (error != nullptr) *error = problem;
    return nullptr;
  }
  tree.release();
  window->templateNumber_ = templateNumber;
  window->setMenuBar(window->isFloating() ? 0 : menuBar_.barId());
  Window* adopted = adoptWindow(std::unique_ptr<Window>(window), document);
  const std::function<void(View&)> post = [&](View& v) {
    v.doPostCreate(document);
    for (const auto& sub : v.subViews()) post(*sub);
  };
  post(*adopted);
  return adopted;
}

Window* Application::adoptWindow(std::unique_ptr<Window> window, Document* document) {
  Window* w = window.get();
  ownedWindows_.push_back(std::move(window));
  if (document != nullptr) document->addWindow(w);
  return w;
}

Window* Application::frontWindow() const {
  for (Window* w : order_)
    if (w->isShown()) return w;
  return nullptr;
}

Window* Application::windowByIdentifier(uint32_t id) const {
  for (Window* w : order_)
    if (w->identifier() == id) return w;
  return nullptr;
}

int32_t Application::openWindowCount(bool includeFloating) const {
  int32_t n = 0;
  for (Window* w : order_)
    if (includeFloating || !w->isFloating()) ++n;
  return n;
}

void Application::windowOpened(Window* window) {
  // New windows go to the back of their layer until selected.
  if (window->isFloating()) {
    auto firstPlain =
        std::find_if(order_.begin(), order_.end(), [](Window* w) { return !w->isFloating(); });
    order_.insert(firstPlain, window);
  } else {
    order_.push_back(window);
  }
  if (windowSystem_ != nullptr) windowSystem_->windowOpened(*window);
  invalidateMenus();
}

void Application::windowShown(Window*) {
  updateActiveWindow();
  // In the background a window shown or hidden (the palettes going as another program takes the
  // keyboard) leaves the window system's order alone: set again, it would activate the program's
  // front window and take the keyboard back from the other program.
  if (windowSystem_ != nullptr && !background_) windowSystem_->windowOrderChanged();
}

void Application::windowCollapsed(Window* window, bool collapsed) {
  if (window == nullptr || window->collapsed_ == collapsed || window->closing_) return;
  if (std::find(order_.begin(), order_.end(), window) == order_.end()) return;
  window->collapse(collapsed);
}

void Application::bringToFront(Window* window) {
  auto it = std::find(order_.begin(), order_.end(), window);
  if (it == order_.end()) return;
  order_.erase(it);
  if (window->isFloating()) {
    order_.insert(order_.begin(), window);
  } else {
    auto firstPlain =
        std::find_if(order_.begin(), order_.end(), [](Window* w) { return !w->isFloating(); });
    order_.insert(firstPlain, window);
  }
  updateActiveWindow();
  if (windowSystem_ != nullptr) windowSystem_->windowOrderChanged();
}

void Application::setInForeground(bool foreground) {
  if (foreground != background_) return;
  background_ = !foreground;
  if (background_) {
    // A window may hide itself, or another, as it is told.
    const std::vector<Window*> windows = order_;
    for (Window* w : windows)
      if (std::find(order_.begin(), order_.end(), w) != order_.end()) w->aboutToLoseControl();
  } else {
    const std::vector<Window*> windows = order_;
    for (Window* w : windows)
      if (std::find(order_.begin(), order_.end(), w) != order_.end()) w->regainedControl();
    if (active_ != nullptr) active_->activate(true);
  }
}

void Application::updateActiveWindow() {
  Window* next = nullptr;
  for (Window* w : order_)
    if (!w->isFloating() && w->isShown() && !w->isCollapsed()) {
      next = w;
      break;
    }
  if (next == active_) return;
  Window* old = active_;
  active_ = next;
  if (old != nullptr) old->setActiveState(false);
  if (next != nullptr) {
    next->setActiveState(true);
  } else {
    setTarget(nullptr);
  }
  invalidateMenus();
}

void Application::windowClosed(Window* window) {
  if (trackView_ != nullptr && trackView_->window() == window) endTracking();
  for (HeldPress& held : heldPresses_)
    if (held.view != nullptr && held.view->window() == window) held.view = nullptr;
  if (dragOver_ != nullptr && dragOver_->window() == window) {
    dragTracker_.reset();
    dragOver_ = nullptr;
  }
  const bool heldTarget = viewIsIn(target_, window);
  if (heldTarget) target_ = nullptr;
  if (lastClickWindow_ == window) lastClickWindow_ = nullptr;
  if (pointerWindow_ == window) pointerWindow_ = nullptr;
  order_.erase(std::remove(order_.begin(), order_.end(), window), order_.end());
  const bool wasActive = active_ == window;
  if (wasActive) {
    active_ = nullptr;
    window->active_ = false;
  }
  if (windowSystem_ != nullptr) windowSystem_->windowClosed(*window);
  for (auto it = ownedWindows_.begin(); it != ownedWindows_.end(); ++it)
    if (it->get() == window) {
      closedWindows_.push_back(std::move(*it));
      ownedWindows_.erase(it);
      break;
    }
  updateActiveWindow();
  // The active window that closes is deactivated as any other that leaves the front, once the
  // next front window is known: what it showed while active (its document's palettes) goes unless
  // that window keeps it.
  if (wasActive) window->activate(false);
  // The target was in the window that went (a palette's field, a settings page): it goes back to
  // the active window, so that its commands and keys are there again at once.
  if (heldTarget && target_ == nullptr && active_ != nullptr && !active_->closing_) {
    View* next = active_->targetView() != nullptr ? active_->targetView() : active_;
    next->becomeTarget();
  }
  invalidateMenus();
  const bool wasMenuWindow = window == menuWindow_;
  if (wasMenuWindow) menuWindow_ = nullptr;
  if (started_ && !quitting_ && !closingAll_ && openWindowCount(false) == 0 &&
      windowSystem_ != nullptr) {
    // The menu bar is kept in a window of the application's own, when asked, unless that window
    // is the one closed; otherwise the program ends with its last window.
    if (keepsMenuWindow_ && !wasMenuWindow) {
      openMenuWindow();
    } else {
      quit(0);
    }
  }
}

void Application::setMenuWindow(bool on, std::string title) {
  keepsMenuWindow_ = on;
  menuWindowTitle_ = std::move(title);
}

void Application::openMenuWindow() {
  if (menuWindow_ != nullptr || menuBar_.barId() == 0) return;
  auto made = std::make_unique<Window>();
  made->setTitle(menuWindowTitle_);
  // As wide as a document window, so that every menu title shows; a thin strip beneath.
  made->setFrame(Rect{0, 0, 800, 40}, false);
  made->setResizeLimits(Point{200, 40}, Point{1600, 40});
  made->setMenuBar(menuBar_.barId());
  menuWindow_ = adoptWindow(std::move(made), nullptr);
  menuWindow_->simpleStagger(Window::kStaggerStep, 0);
  // Made by code, the window counts as shown already: it is given to the window system shown.
  menuWindow_->showWindow(true);
  menuWindow_->select();
  invalidateMenus();
}

void Application::closeMenuWindow() {
  Window* window = std::exchange(menuWindow_, nullptr);
  if (window != nullptr) window->close();
}

void Application::handlerGone(EventHandler* handler) {
  if (target_ == handler) target_ = nullptr;
}

// ---- Commands -----------------------------------------------------------------------------------

void Application::postCommand(std::unique_ptr<Command> command) {
  posted_.push_back(std::move(command));
  if (!processing_ && windowSystem_ != nullptr) windowSystem_->commandsPosted();
}

void Application::processCommands() { processPosted(true); }

void Application::processPosted(bool notice) {
  if (processing_) return;
  processing_ = true;
  bool ran = false;
  {
    // A command that fails is dropped; those after it run at the next pass.
    const OnFailure done([this] { processing_ = false; });
    while (!posted_.empty()) {
      std::unique_ptr<Command> command = std::move(posted_.front());
      posted_.pop_front();
      ran = true;
      runCommand(std::move(command));
    }
  }
  processing_ = false;
  closedWindows_.clear();
  closedDocuments_.clear();
  if (notice || ran) noteChanges();
  reportHandlerFailures();
}

void Application::noteChanges() {
  // By index: a document's notice may not open or close documents, but a failing one must not
  // keep the others from theirs.
  for (std::size_t i = 0; i < documents_.size(); ++i) {
    Document* doc = documents_[i].get();
    if (doc == nullptr || doc->isClosing()) continue;
    try {
      doc->noteChanges();
    } catch (...) {
      handlerFailed();
    }
  }
}

void Application::runCommand(std::unique_ptr<Command> command) {
  command->doIt();
  if (command->causesChange()) {
    EventHandler* context = command->context();
    Document* doc = dynamic_cast<Document*>(context);
    if (doc == nullptr)
      if (auto* view = dynamic_cast<View*>(context)) doc = view->document();
    if (doc != nullptr) doc->setChanged(true);
  }
  if (command->canUndo()) {
    if (lastCommand_ != nullptr) lastCommand_->commit();
    lastCommand_ = std::move(command);
    undone_ = false;
  }
  invalidateMenus();
}

void Application::afterEvent() {
  // After each user event the menus are set up again, so that what they show, and the commands
  // their key equivalents reach, follow the new state.
  processCommands();
  invalidateMenus();
  if (windowSystem_ != nullptr) setupMenus();
}

// ---- Trackers -----------------------------------------------------------------------------------

void Application::beginTracking(View& view, std::unique_ptr<Tracker> tracker,
                                const MouseEvent& event) {
  if (tracker_ != nullptr) endTracking();
  tracker_ = std::move(tracker);
  trackView_ = &view;
  anchor_ = previous_ = event.where;
  moved_ = false;
  // A press whose tracker fails ends there, without its end phase.
  const OnFailure end([this] { endTracking(); });
  tracker_->trackFeedback(TrackPhase::Begin, anchor_, anchor_, anchor_, false, true);
  followPress(TrackPhase::Begin, anchor_);
}

void Application::sendMouseToTracker(TrackPhase phase, Point next) {
  Tracker* t = tracker_.get();
  if (t == nullptr) return;
  next = t->trackConstrain(anchor_, previous_, next);
  const Point h = hysteresis();
  if (!moved_ && (std::abs(next.x - anchor_.x) > h.x || std::abs(next.y - anchor_.y) > h.y))
    moved_ = true;
  const OnFailure end([this, t] {
    if (tracker_.get() == t) endTracking();
  });
  t->trackFeedback(phase, anchor_, previous_, previous_, moved_, false);
  followPress(phase, next);
}

void Application::followPress(TrackPhase phase, Point next) {
  Tracker* t = tracker_.get();
  trackerCalls_.push_back(t);
  Tracker* still = nullptr;
  {
    // A phase that fails is no longer running, and its press ends (a press it had put aside for
    // a dialog with it): the tracker goes once no phase runs any more.
    const OnFailure failed([this, t] {
      trackerCalls_.pop_back();
      if (!heldPresses_.empty() && heldPresses_.back().tracker.get() == t) {
        retiredTrackers_.push_back(std::move(heldPresses_.back().tracker));
        heldPresses_.pop_back();
      }
      if (tracker_.get() == t) endTracking();
      if (trackerCalls_.empty()) retiredTrackers_.clear();
    });
    still = t->trackMouse(phase, anchor_, previous_, next, moved_);
  }
  trackerCalls_.pop_back();
  if (trackerCalls_.empty()) retiredTrackers_.clear();

  if (!heldPresses_.empty() && heldPresses_.back().tracker.get() == t) {
    // The phase posed a modal dialog, which had the release: the press comes back to end.
    HeldPress held = std::move(heldPresses_.back());
    heldPresses_.pop_back();
    if (tracker_ != nullptr) endTracking();
    if (held.view == nullptr) return;  // its window closed meanwhile
    tracker_ = std::move(held.tracker);
    trackView_ = held.view;
    anchor_ = held.anchor;
    previous_ = held.previous;
    moved_ = held.moved;
    if (still != nullptr && phase != TrackPhase::End) {
      followPress(TrackPhase::End, previous_);
      return;
    }
  } else if (tracker_.get() != t) {
    return;  // the press ended during the phase
  }
  if (still == nullptr) {
    endTracking();
  } else if (phase == TrackPhase::End) {
    trackView_ = nullptr;
    runCommand(std::move(tracker_));
  } else {
    if (phase == TrackPhase::Continue)
      t->trackFeedback(phase, anchor_, previous_, next, moved_, true);
    previous_ = next;
  }
}

void Application::modalStateBegins() {
  if (tracker_ == nullptr) return;
  if (dragging_) endDrag(false);
  if (tracker_ == nullptr) return;
  if (std::find(trackerCalls_.begin(), trackerCalls_.end(), tracker_.get()) ==
      trackerCalls_.end()) {
    endTracking();
    return;
  }
  heldPresses_.push_back(HeldPress{std::move(tracker_), trackView_, anchor_, previous_, moved_});
  trackView_ = nullptr;
}

void Application::endTracking() {
  if (dragging_) endDrag(false);
  // A tracker whose phase is running is destroyed once no phase runs any more.
  if (tracker_ != nullptr &&
      std::find(trackerCalls_.begin(), trackerCalls_.end(), tracker_.get()) != trackerCalls_.end())
    retiredTrackers_.push_back(std::move(tracker_));
  tracker_.reset();
  trackView_ = nullptr;
}

// ---- Drag and drop ------------------------------------------------------------------------------

void Application::dragMoved(Window* window, Point where, Modifiers modifiers) {
  if (!dragging_) return;
  keyboardState().setModifiers(modifiers);
  if (window != nullptr) {
    pointerWindow_ = window;
    pointer_ = where;
  }
  dragTo(window, where);
  processPosted(false);
}

void Application::dragDropped(Window& window, Point where, Modifiers modifiers) {
  if (!dragging_) return;
  keyboardState().setModifiers(modifiers);
  dragTo(&window, where);
  endDrag(true);
  afterEvent();
}

void Application::dragCancelled() {
  if (!dragging_) return;
  endDrag(false);
  afterEvent();
}

void Application::dragTo(Window* window, Point where) {
  // The innermost view under the pointer that accepts the content, or none.
  View* over = window != nullptr ? window->findViewAt(where) : nullptr;
  while (over != nullptr && !over->acceptsDrag(dragContent_)) over = over->superView();
  if (over != dragOver_) {
    if (dragTracker_ != nullptr) dragTracker_->doDragLeave();
    dragTracker_.reset();
    dragOver_ = over;
    if (over != nullptr) {
      dragTracker_ = over->doMakeDragTracker(dragContent_);
      if (dragTracker_ != nullptr) dragTracker_->doDragEnter();
    }
  }
  if (dragTracker_ != nullptr) dragTracker_->doDragWithin(over->windowToLocal(where));
}

void Application::endDrag(bool drop) {
  if (!dragging_) return;
  // The source is known to the tracker until the drag has left its last view.
  std::unique_ptr<DragTracker> tracker = std::move(dragTracker_);
  std::unique_ptr<Command> command;
  if (drop && tracker != nullptr) {
    command = tracker->doMakeDragDropCommand(dragContent_);
    for (DragItem& item : dragContent_.items)
      if (item.promised) tracker->doFulfillPromise(item);
  }
  if (tracker != nullptr) tracker->doDragLeave();
  dragging_ = false;
  dragOver_ = nullptr;
  dragContent_ = DragContent{};
  // The press the drag came from ends without its end phase.
  endTracking();
  if (command != nullptr) postCommand(std::move(command));
}

// ---- Failures -----------------------------------------------------------------------------------

void Application::reportFailure(const std::string& text) {
  lastError_ = text;
  failures_.push_back(text);
  if (windowSystem_ != nullptr) windowSystem_->showMessage(text);
}

void Application::handlerFailed() noexcept {
  ++failedHandlers_;
  ++unsaidHandlers_;
  // The report runs from the loop, after this event.
  if (reportAsked_ || windowSystem_ == nullptr) return;
  reportAsked_ = true;
  try {
    windowSystem_->commandsPosted();
  } catch (...) {
    // Then the next event's pass says it.
  }
}

void Application::reportHandlerFailures() {
  reportAsked_ = false;
  if (unsaidHandlers_ == 0) return;
  unsaidHandlers_ = 0;
  if (burstSaid_) return;
  burstSaid_ = true;
  std::string text = failureText() ? failureText()() : std::string();
  if (text.empty()) text = "This operation could not be completed.";
  playBeeps(1);
  reportFailure(text);
}

void Application::setHandlerFailureText(std::function<std::string()> text) {
  failureText() = std::move(text);
}

}  // namespace platform
