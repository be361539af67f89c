// The application: the one object at the top of the target chain. It registers view classes,
// runs the event loop (with its initial state once at the start), makes documents for the new and
// open commands, keeps the windows in front-to-back order with the active one, routes menu
// commands, keys and presses from the back end along the chain, sets up the menus, runs the
// commands posted during an event once the event is done, follows trackers, and hands out idle
// time. The back end (Qt, or the headless one of the tests) is a WindowSystem it calls.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/framework/Command.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Document.h"
#include "platform/framework/EventHandler.h"
#include "platform/framework/Menus.h"
#include "platform/framework/View.h"
#include "platform/framework/Window.h"

namespace platform {

class Application;
class EditText;

// What the framework asks of a toolkit.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  virtual void windowOpened(Window& window) = 0;
  // The window leaves the screen; it is destroyed after this.
  virtual void windowClosed(Window& window) = 0;
  virtual void windowShown(Window& window, bool shown) = 0;
  // The frame or the title changed.
  virtual void windowChanged(Window& window) = 0;
  // The front-to-back order or the active window changed.
  virtual void windowOrderChanged() = 0;
  // The user chose a collapsed (minimised) window: the window system expands it, and says so
  // through Application::windowCollapsed. A system that collapses no window does nothing.
  virtual void expandWindow(Window&) {}
  // A floating window that takes the keyboard asks for the keys (it has just opened): the window
  // system makes it the window they go to. A system without a keyboard focus does nothing.
  virtual void keyboardTo(Window&) {}
  // Part of a window became invalid: draw it at the next update.
  virtual void invalidated(Window& window, const Rect& area) = 0;
  // Draws the window's invalid area now.
  virtual void updateNow(Window& window) = 0;
  // Items or their enabled states changed.
  virtual void menusChanged() = 0;
  virtual Rect screenBounds() const = 0;
  // The free area of the screen that holds `point` (global coordinates); that of the main screen
  // when no screen holds it. A system with one screen answers screenBounds.
  virtual Rect screenBoundsAt(Point) const { return screenBounds(); }
  // How far the window reaches on the screen beyond its frame on each side (left, top, right,
  // bottom): its menu bar and the window manager's title bar and borders, as far as they are
  // known before it opens. A system that adds nothing around its windows says none.
  virtual Rect frameOutset(const Window&) const { return Rect{}; }
  virtual std::vector<std::string> fontNames() const = 0;  // UTF-8
  // Where the insertion point before character `position` of `field`'s text stands, in pixels from
  // the field's left edge, as the field's text is drawn. A system that draws no text gives each
  // character 7 pixels after a margin of 3.
  // In a field of several lines, from the start of the line that holds the position.
  virtual int32_t caretOffset(const EditText& field, int32_t position) const;
  static int32_t caretOffsetOf(int32_t position) { return 3 + 7 * position; }
  // The height of one line of a field of several lines, and where its first line starts from the
  // field's top. A system that draws no text gives each line 16 pixels after a margin of 2.
  virtual int32_t fieldLineHeight(const EditText& field) const {
    (void)field;
    return 16;
  }
  static constexpr int32_t kFieldTopInset = 2;
  virtual void setCursor(int16_t cursor) = 0;
  // Commands were posted: call Application::processCommands once the current event is done.
  virtual void commandsPosted() = 0;
  // Runs the event loop until quitLoop; the exit status. Calls Application::startLoop first.
  virtual int runLoop(Application& app) = 0;
  virtual void quitLoop(int status) = 0;
  // A failure the user must see (a line on the error stream in scripted runs).
  virtual void showMessage(const std::string& text) = 0;
};

// The Tab key's behaviour: the views it moves the target through.
class Tabber {
 public:
  virtual ~Tabber() = default;
  // The tab targets in the order Tab goes (backwards for Shift-Tab); the default takes those of
  // the active window.
  virtual std::vector<View*> findTargets(bool forward);
};

class Application : public EventHandler {
 public:
  Application(uint32_t mainFileType, uint32_t creator);
  ~Application() override;
  // The application of the process; null when none exists.
  static Application* current();

  uint32_t mainFileType() const { return mainFileType_; }
  uint32_t creator() const { return creator_; }

  void setWindowSystem(WindowSystem* system) { windowSystem_ = system; }
  WindowSystem* windowSystem() const { return windowSystem_; }
  const ResourceBundle& bundle() const {
    return bundle_ != nullptr ? *bundle_ : ResourceBundle::shared();
  }
  void setBundle(const ResourceBundle* bundle) { bundle_ = bundle; }
  static ViewRegistry& registry() { return ViewRegistry::shared(); }
  static HandlerRegistry& handlerRegistry() { return sharedHandlerRegistry(); }

  // ---- Loop ----------------------------------------------------------------------------------
  // Runs the event loop of the window system; the exit status.
  virtual int run();
  // Called by the window system as its loop starts: doInitialState, once.
  void startLoop();
  virtual void doInitialState() {}
  bool started() const { return started_; }
  // Closes every document (each may ask to save; a cancel stops the quit) and ends the loop.
  virtual bool quit(int status = 0);
  bool quitting() const { return quitting_; }

  // ---- Routing -------------------------------------------------------------------------------
  EventHandler* target() const { return target_; }
  // Makes `handler` the target (null: the application); false when the old target refused to
  // resign or the new one to become it.
  bool setTarget(EventHandler* handler);
  // A chosen menu item or a posted number: refused (false) when set-up leaves it disabled;
  // otherwise it goes along the chain from the target, then the posted commands run.
  bool menuCommand(CommandNumber command);
  bool doMenuCommand(CommandNumber command) override;
  void doSetupMenus(MenuSetup& menus) override;
  // A key with the Command key held: the choice of the menu item with that key equivalent.
  virtual bool doCommandKeyEvent(const KeyEvent& event);
  // The choice of item `item` (from 1) of menu `menu`: its command, through menuCommand.
  virtual bool menuEvent(int16_t menu, int16_t item);

  // ---- Menus ---------------------------------------------------------------------------------
  bool buildMenuBar(int16_t bar, std::string* error);
  MenuBarModel& menuBar() { return menuBar_; }
  // Runs the set-up along the chain from the target; the states are kept in the menu bar.
  const MenuSetup& setupMenus();
  const MenuSetup& lastMenuSetup() const { return lastSetup_; }
  bool isEnabled(CommandNumber command) { return setupMenus().isEnabled(command); }
  // Fills menu `menu` with the names of the fonts, sending first, first + 1, ...
  bool fillFontMenu(int16_t menu, CommandNumber first);

  // ---- Events from the back end --------------------------------------------------------------
  void keyDown(const KeyEvent& event);
  void keyUp(const KeyEvent& event);
  // Mouse events at a point of a window's content (window coordinates). A press whose button is
  // already up when it is handled comes with `stillDown` false. `displayMs`, where the back end
  // knows it, is the press's own time on the display's clock (ms): two presses then make a double
  // click by the time between them as the hand made them, however long the program took over the
  // first; without it, from the end of the first press's handling to the second's start.
  void mouseDown(Window& window, Point where, Modifiers modifiers, bool stillDown = true,
                 int64_t displayMs = -1);
  void mouseMoved(Window& window, Point where, Modifiers modifiers);
  // The pointer left `window`: the view it was last over is told (doMouseLeft), and later moves
  // sent again where the pointer was (sendMouseMoved) go nowhere until it comes back. A press being
  // followed or dragged keeps the pointer its own until the release.
  void mouseLeft(Window& window);
  void mouseUp(Window& window, Point where, Modifiers modifiers);
  void mouseWheel(Window& window, Point where, int32_t deltaX, int32_t deltaY, Modifiers modifiers);
  // A modifier key went down or up: the pointer is moved again where it is, so that trackers,
  // views and the cursor follow the change at once.
  void modifiersChanged(Modifiers modifiers);
  // A pointer movement to where the pointer is now (after a change that did not move it).
  void sendMouseMoved();
  // Tab, when no handler took it: the target moves to the next tab target (the first one when the
  // target is none of them); false when there is none.
  bool tab(bool forward);
  // Replaces the Tab behaviour (null: Tab moves nothing).
  void setTabber(std::unique_ptr<Tabber> tabber) { tabber_ = std::move(tabber); }
  // Idle time: every handler that asks for it and whose period has run out gets it.
  void idle(IdlePhase phase = IdlePhase::Continue);
  // The click count of the last press.
  int32_t lastClickCount() const { return clickCount_; }
  bool doubleClick() const { return clickCount_ == 2; }
  Point hysteresis() const { return Point{3, 3}; }
  bool inModalState() const { return platform::inModalState(); }
  // The window system says that the program went to the background (another program took the
  // keyboard) or came back. Going, every window is told (aboutToLoseControl); coming back, the
  // windows hidden as it went show again and the active window is activated again, as a click on
  // it would. Repeats of a state do nothing.
  void setInForeground(bool foreground);
  bool inForeground() const { return !background_; }

  // ---- Documents -----------------------------------------------------------------------------
  // The document for a new command or for a file; null to refuse.
  virtual std::unique_ptr<Document> doMakeDocument(CommandNumber command,
                                                   const std::filesystem::path* file);
  // New (10-19, 41): makes the document and its views.
  Document* openNew(CommandNumber command);
  // Open (20-29, and 41 when the application says so): asks for a file, then openFile.
  Document* openOld(CommandNumber command);
  // Makes a document for `file`, reads it and makes its views; null when the read failed (the
  // document is dropped and the failure shown).
  Document* openFile(const std::filesystem::path& file, CommandNumber command = kCommandOpen);
  virtual std::vector<FileTypeFilter> fileTypeFilters(CommandNumber command) const;
  // The file types a document's save dialog offers for `command`, the documents' own first; none
  // by default.
  virtual std::vector<FileTypeFilter> saveFileTypes(CommandNumber command) const;
  virtual std::string openPrompt(CommandNumber command) const;
  // The file the open dialog of `command` starts at; empty by default.
  virtual std::filesystem::path openStartFile(CommandNumber command) const;
  virtual void doAboutBox() {}
  const std::vector<std::unique_ptr<Document>>& documents() const { return documents_; }
  // The open document (other than `except`) whose file is `file`, under whatever name it was
  // reached (a link, another path); null when none.
  Document* documentOfFile(const std::filesystem::path& file,
                           const Document* except = nullptr) const;
  // Takes the document out of the application (its windows are closed); destroyed after the
  // current event.
  void documentClosed(Document* document);

  // ---- Windows -------------------------------------------------------------------------------
  // Makes the window of 'View' template `templateNumber` with its views for `document` (may be
  // null), not yet open. Null, with the error naming the template and the class, when a class is
  // missing.
  Window* makeWindow(int16_t templateNumber, Document* document, std::string* error = nullptr);
  // Takes a window made by code.
  Window* adoptWindow(std::unique_ptr<Window> window, Document* document);
  // Windows from front to back, floating ones first.
  const std::vector<Window*>& windows() const { return order_; }
  Window* frontWindow() const;
  // The front shown window that is not floating; null when none.
  Window* activeWindow() const { return active_; }
  // The first window (front to back) with the identifier; null when none.
  Window* windowByIdentifier(uint32_t id) const;
  int32_t openWindowCount(bool includeFloating) const;
  // Where the desktop has no menu bar of its own the menus live in the document windows: once
  // the last of them closes, a window of the application's own (titled `title`, holding the menu
  // bar alone) keeps them, so that New, Open and Quit are there still. It goes as a document's
  // window opens; closing it ends the program. Off (the default), the program ends with its last
  // window.
  void setMenuWindow(bool on, std::string title = {});
  // The application's own window while it is open; null otherwise.
  Window* menuWindow() const { return menuWindow_; }

  // ---- Commands ------------------------------------------------------------------------------
  // Posts a command to run after the current event.
  void postCommand(std::unique_ptr<Command> command);
  // Runs the posted commands in order (ones they post run in the same pass), then drops the closed
  // windows and documents.
  void processCommands();
  // Every open document looks at what changed in it (Document::noteChanges); processCommands
  // ends with it, so it follows every event, command, tool step and dialog. The passes that
  // follow no user action (the pointer moving or leaving, idle time, a drag moving) end with it
  // only when they ran a posted command.
  void noteChanges();
  // Runs a command now: doIt, its document marked changed when it causes a change, kept for undo
  // when it can be undone.
  void runCommand(std::unique_ptr<Command> command);
  Command* lastCommand() const { return lastCommand_.get(); }
  bool undone() const { return undone_; }

  // ---- Trackers ------------------------------------------------------------------------------
  // Follows a press in `view`: the tracker has its begin phase now, a phase at each pointer
  // movement and its end phase at the release, after which it runs as a command.
  //
  // A modal dialog takes the rest of a press: the user lets the button go in it. A dialog posed
  // while a press is followed (modalStateBegins) therefore puts the press aside: the dialog's own
  // presses, moves and release never reach its tracker, nor turn it into a drag. When the tracker's
  // own phase posed the dialog, the tracker lives on until that phase returns; the press then ends
  // where it was last followed, with the end phase it did not have yet, as a release there would
  // end it. A press put aside by anything else ends without its end phase.
  void beginTracking(View& view, std::unique_ptr<Tracker> tracker, const MouseEvent& event);
  bool tracking() const { return tracker_ != nullptr; }
  // A modal dialog is about to be posed (ScopedModalState).
  void modalStateBegins();

  // ---- Drag and drop -------------------------------------------------------------------------
  // A press followed in a view that will drag becomes a drag when the pointer goes over another
  // window; the press's tracker then gets no more phases. The drag ends at the release: over a
  // view that accepts it, with a drop.
  bool dragging() const { return dragging_; }
  // The view the drag started from, and the one it is over now (null over no accepting view).
  View* dragSource() const { return dragging_ ? dragContent_.source : nullptr; }
  View* dragView() const { return dragOver_; }
  const DragContent& dragContent() const { return dragContent_; }
  // Once begun, a drag may be carried by the window system's own drag and drop, which reports
  // instead of the pointer events: the pointer over `window` at `where` (null: over no window of
  // the program), the drop there, or the drag given up (released over nothing that takes it,
  // Escape).
  void dragMoved(Window* window, Point where, Modifiers modifiers);
  void dragDropped(Window& window, Point where, Modifiers modifiers);
  void dragCancelled();

  // ---- Failures ------------------------------------------------------------------------------
  // Shows a failure to the user and keeps it as the last error.
  void reportFailure(const std::string& text);

  // An event's handler let an exception out, which the toolkit's guard stopped: it is kept, and
  // said from the loop once the handler has unwound (never from the guard itself, where a modal
  // alert would serve the very events that fail). The failures of one burst, until the user's next
  // key, press or menu choice, are said once with a sound: a view whose drawing fails at every
  // repaint gives one alert, not one more under each. Safe in the guard: it neither throws nor
  // serves events.
  void handlerFailed() noexcept;
  // Says the failures kept since the last report (processCommands calls it).
  void reportHandlerFailures();
  // The text said for a failed handler (asked at the report: the messages are loaded after the
  // application is made); a plain English text without one.
  static void setHandlerFailureText(std::function<std::string()> text);
  int32_t failedHandlers() const { return failedHandlers_; }
  const std::string& lastError() const { return lastError_; }
  const std::vector<std::string>& failures() const { return failures_; }

  // ---- Bookkeeping from windows and handlers ---------------------------------------------------
  void windowOpened(Window* window);
  void windowClosed(Window* window);
  // A window shown, hidden, collapsed or expanded: the active window is chosen again.
  void windowShown(Window* window);
  // The window system collapsed `window` (minimised it) or expanded it again; the window answers
  // the change (Window::collapse). Repeats of a state do nothing.
  void windowCollapsed(Window* window, bool collapsed);
  void bringToFront(Window* window);
  void handlerGone(EventHandler* handler);
  void invalidateMenus() { menusValid_ = false; }

 private:
  void updateActiveWindow();
  void afterEvent();
  void openMenuWindow();
  void closeMenuWindow();
  Document* finishOpening(std::unique_ptr<Document> document, bool read,
                          const std::filesystem::path* file);
  void endTracking();
  void sendMouseToTracker(TrackPhase phase, Point inView);
  // Gives the tracker of the press one phase and carries out what it answered.
  void followPress(TrackPhase phase, Point next);
  void dragTo(Window* window, Point where);
  void endDrag(bool drop);

  uint32_t mainFileType_;
  uint32_t creator_;
  WindowSystem* windowSystem_ = nullptr;
  const ResourceBundle* bundle_ = nullptr;
  bool started_ = false;
  bool quitting_ = false;
  bool closingAll_ = false;

  EventHandler* target_ = nullptr;
  std::unique_ptr<Tabber> tabber_ = std::make_unique<Tabber>();
  MenuBarModel menuBar_;
  MenuSetup lastSetup_;
  bool menusValid_ = false;

  std::vector<std::unique_ptr<Document>> documents_;
  std::vector<std::unique_ptr<Document>> closedDocuments_;
  std::vector<std::unique_ptr<Window>> ownedWindows_;
  std::vector<std::unique_ptr<Window>> closedWindows_;
  std::vector<Window*> order_;
  Window* active_ = nullptr;
  bool background_ = false;
  bool keepsMenuWindow_ = false;
  std::string menuWindowTitle_;
  Window* menuWindow_ = nullptr;

  std::deque<std::unique_ptr<Command>> posted_;
  // Runs the posted commands; the notice follows when `notice` or when a command ran.
  void processPosted(bool notice);
  bool processing_ = false;
  std::unique_ptr<Command> lastCommand_;
  bool undone_ = false;

  // The press being followed.
  std::unique_ptr<Tracker> tracker_;
  View* trackView_ = nullptr;
  Point anchor_, previous_;
  bool moved_ = false;
  // The trackers whose phase is running, innermost last; the ones ended meanwhile, destroyed when
  // no phase runs any more; the presses put aside by a modal dialog that their own phase posed,
  // innermost last (the view becomes null when its window closes meanwhile).
  struct HeldPress {
    std::unique_ptr<Tracker> tracker;
    View* view;
    Point anchor, previous;
    bool moved;
  };
  std::vector<Tracker*> trackerCalls_;
  std::vector<std::unique_ptr<Tracker>> retiredTrackers_;
  std::vector<HeldPress> heldPresses_;
  // The last press, for click counting.
  uint32_t lastClickTime_ = 0;
  int64_t lastClickDisplayMs_ = -1;
  Point lastClickWhere_;
  Window* lastClickWindow_ = nullptr;
  // Where the pointer was last seen.
  Window* pointerWindow_ = nullptr;
  Point pointer_;
  int32_t clickCount_ = 0;
  // The drag under way.
  bool dragging_ = false;
  DragContent dragContent_;
  View* dragOver_ = nullptr;
  std::unique_ptr<DragTracker> dragTracker_;

  std::string lastError_;
  std::vector<std::string> failures_;
  // Failed handlers: all of them, those not yet said, and whether the burst has been said.
  int32_t failedHandlers_ = 0;
  int32_t unsaidHandlers_ = 0;
  bool burstSaid_ = false;
  bool reportAsked_ = false;
};

}  // namespace platform
