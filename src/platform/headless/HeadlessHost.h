// The headless back end: the application's window system for tests. It keeps no windows of its
// own; a test opens documents and windows through the application, posts menu commands, moves,
// presses and releases the mouse at a point of a view with modifiers, types keys, answers modal
// and file dialogs from a script, advances the clock and idle time, and reads back which areas of
// which views were drawn (through the surface source, what they drew), the beeps, the cursor and
// the messages shown and what the program put on the system clipboard.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/Application.h"
#include "platform/framework/Clipboard.h"
#include "platform/framework/Services.h"
#include "platform/headless/HeadlessDialogs.h"

namespace platform {

class HeadlessHost : public WindowSystem, public ModalRunner {
 public:
  // Becomes the window system of `app`, its dialog and file-dialog host, the framework's clock
  // and sound player and the system clipboard, until destroyed.
  explicit HeadlessHost(Application& app, const ResourceBundle* bundle = nullptr);
  ~HeadlessHost() override;

  Application& app() { return app_; }
  // Starts the loop: the application's initial state runs.
  void start() { app_.startLoop(); }

  // ---- Script --------------------------------------------------------------------------------
  // Chooses a menu command; false when it was disabled or no handler took it.
  bool chooseCommand(CommandNumber command) { return app_.menuCommand(command); }
  // The mouse at a point of `view` (its own coordinates).
  void moveMouse(View& view, Point where, Modifiers modifiers = kNoModifier);
  // The pointer goes out of the window of `view`.
  void leaveWindow(View& view);
  void pressMouse(View& view, Point where, Modifiers modifiers = kNoModifier);
  void releaseMouse(View& view, Point where, Modifiers modifiers = kNoModifier);
  // Press and release at one point.
  void click(View& view, Point where, Modifiers modifiers = kNoModifier);
  void turnWheel(View& view, Point where, int32_t deltaX, int32_t deltaY,
                 Modifiers modifiers = kNoModifier);
  // Modifier keys pressed or released alone.
  void changeModifiers(Modifiers modifiers) { app_.modifiersChanged(modifiers); }
  // A key pressed and released.
  void typeKey(const KeyEvent& event);
  void pressKey(const KeyEvent& event) { app_.keyDown(event); }
  void releaseKey(const KeyEvent& event) { app_.keyUp(event); }
  HeadlessDialogs& dialogs() { return dialogs_; }
  ManualClock& clock() { return clock_; }
  void advanceClock(uint32_t ticks) { clock_.advance(ticks); }
  // Idle time `times` times, the clock advanced by `ticksEach` before each.
  void idle(int times = 1, uint32_t ticksEach = 0);
  // The update event: every window draws its invalid area.
  void updateAll();

  // ---- Record --------------------------------------------------------------------------------
  struct DrawnArea {
    const View* view;
    uint32_t identifier;
    Rect area;  // in the view's coordinates
  };
  const std::vector<DrawnArea>& drawn() const { return drawn_; }
  void clearDrawn() { drawn_.clear(); }
  // The areas drawn of the view with `identifier`.
  std::vector<Rect> drawnAreas(uint32_t identifier) const;
  const std::vector<std::string>& messages() const { return messages_; }
  int beeps() const { return beeps_; }
  RecordingClipboard& clipboard() { return clipboard_; }
  int16_t cursor() const { return cursor_; }
  bool loopEnded() const { return loopEnded_; }
  int exitStatus() const { return exitStatus_; }
  int menuChanges() const { return menuChanges_; }

  // Where each view's drawing goes: the drawing interface of a view (e.g. a recording surface);
  // views draw with a null surface while none is set.
  void setSurfaceSource(std::function<gfx::Surface*(View&)> source) { surfaceSource_ = source; }
  void setScreen(const Rect& screen) { screen_ = screen; }
  // A screen beside the main one (its free area, global coordinates); none after clearScreens.
  void addScreen(const Rect& screen) { screens_.push_back(screen); }
  void clearScreens() { screens_.clear(); }
  // What a window manager and a menu bar would add around every window (left, top, right, bottom).
  void setFrameOutset(const Rect& outset) { outset_ = outset; }

  // ---- Window system -------------------------------------------------------------------------
  void windowOpened(Window&) override {}
  void windowClosed(Window&) override {}
  void windowShown(Window&, bool) override {}
  void windowChanged(Window&) override {}
  void windowOrderChanged() override {}
  void invalidated(Window&, const Rect&) override {}
  void updateNow(Window& window) override;
  void menusChanged() override { ++menuChanges_; }
  Rect screenBounds() const override { return screen_; }
  Rect screenBoundsAt(Point point) const override {
    for (const Rect& s : screens_)
      if (point.x >= s.left && point.x < s.right && point.y >= s.top && point.y < s.bottom)
        return s;
    return screen_;
  }
  Rect frameOutset(const Window&) const override { return outset_; }
  std::vector<std::string> fontNames() const override;
  void setCursor(int16_t cursor) override { cursor_ = cursor; }
  void commandsPosted() override {}
  int runLoop(Application& app) override;
  void quitLoop(int status) override;
  void showMessage(const std::string& text) override { messages_.push_back(text); }
  // A modal window takes the next scripted dialog answer (HeadlessDialogs::answerWindow).
  void runModal(ModalWindow& dialog) override { dialogs_.answerWindow(dialog); }

 private:
  Window& windowOf(View& view);

  Application& app_;
  HeadlessDialogs dialogs_;
  ScopedDialogHosts hosts_;
  ScopedModalRunner runner_;
  ManualClock clock_;
  std::vector<DrawnArea> drawn_;
  std::vector<std::string> messages_;
  std::function<gfx::Surface*(View&)> surfaceSource_;
  Rect screen_{0, 0, 1280, 1024};
  std::vector<Rect> screens_;
  Rect outset_{};
  int beeps_ = 0;
  RecordingClipboard clipboard_;
  int16_t cursor_ = kArrowCursor;
  bool loopEnded_ = false;
  int exitStatus_ = 0;
  int menuChanges_ = 0;
};

}  // namespace platform
