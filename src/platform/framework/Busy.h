// A long run in the foreground: while it goes, the window system's events are served at the run's
// progress points so that the windows stay drawn and movable, while no user input reaches the
// document (it is swallowed) and an Escape press becomes the run's stop request. Scopes nest; the
// outermost clears the stop request on entry. Only the thread that opened the outermost scope
// serves; every thread may read the stop request.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// What the toolkit does when a run serves its events.
class BusyServer {
 public:
  virtual ~BusyServer() = default;
  // Delivers the pending events except timers: paints, exposures, moves and resizes pass, user
  // input (keys, mouse, wheel, menus, closing a window) is swallowed, an Escape press calls
  // BusyScope::requestStop.
  virtual void serveBusy() = 0;
  // The outermost scope ended: what was put off (a window's new size) is done now.
  virtual void busyEnded() {}
};

// The toolkit's server (none: serving does nothing).
void setBusyServer(BusyServer* server);

class BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

  // Serves the events if the last serving is at least kServeMs old (the first call of a run
  // serves); not from another thread, nor from inside a serving.
  static constexpr int kServeMs = 50;
  static void serve();
  // Serves whatever the time of the last serving.
  static void serveNow();

  // A view the run draws from or into: while the run goes it is not drawn again and its pixels
  // stay as they were; the window's other views are drawn.
  static void hold(const void* view);
  static bool holds(const void* view);

  // Called at each serving, before the events are delivered, while the outermost scope lives: a
  // run shows there how long it has been going, so that its message line moves even through a
  // stretch without a step of its own. Null: none.
  static void setProgress(std::function<void()> progress);

  // Runs `work` once the outermost scope has ended (at once when no scope is open).
  static void atEnd(std::function<void()> work);

  static bool active();
  static bool stopRequested();
  static void requestStop();
  // An Escape press served while a run goes: the run's stop request, and the key the run's until
  // its release (KeyboardState::ownByWork). The repeats of an Escape that stopped earlier work,
  // held on since, stop nothing. `repeat` and `when` as in KeyEvent.
  static void escapePressed(bool repeat, uint32_t when);

  // While one lives, nothing is served: work that must not be drawn over halfway (a GL list
  // being compiled in the context the windows draw with) holds one.
  class Pause {
   public:
    Pause();
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;
  };
};

}  // namespace platform
