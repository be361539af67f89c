// The headless window system and the script a test drives it with.
#include "platform/headless/HeadlessHost.h"

#include "platform/framework/Busy.h"

namespace platform {

// Stands in for the screen and the user: the constructor plugs this object, its clock, its beep
// counter and its clipboard into the framework, and the destructor unplugs them. Simulated input
// goes straight to the application's event entry points, with points converted from view to window
// coordinates. Drawing happens only when an update is asked for, and each view drawn is logged.
HeadlessHost::HeadlessHost(Application& app, const ResourceBundle* bundle)
    : app_(app), dialogs_(bundle), hosts_(&dialogs_, &dialogs_), runner_(this) {
  app_.setWindowSystem(this);
  setFrameworkClock(&clock_);
  setBeepPlayer([this](int n) { beeps_ += n; });
  setSystemClipboard(&clipboard_);
  keyboardState().clear();
}

// The window system is withdrawn only if it is still this one. The clock, beep player and
// clipboard refer to members of this object, so they are unset before those members are destroyed.
HeadlessHost::~HeadlessHost() {
  if (app_.windowSystem() == this) app_.setWindowSystem(nullptr);
  setFrameworkClock(nullptr);
  setBeepPlayer(nullptr);
  setSystemClipboard(nullptr);
  keyboardState().clear();
}

Window& HeadlessHost::windowOf(View& view) {
  Window* w = view.window();
  // A view outside any window cannot be clicked: that is a fault of the test.
  if (w == nullptr) std::abort();
  return *w;
}

void HeadlessHost::moveMouse(View& view, Point where, Modifiers modifiers) {
  app_.mouseMoved(windowOf(view), view.localToWindow(where), modifiers);
}

void HeadlessHost::leaveWindow(View& view) { app_.mouseLeft(windowOf(view)); }

void HeadlessHost::pressMouse(View& view, Point where, Modifiers modifiers) {
  app_.mouseDown(windowOf(view), view.localToWindow(where), modifiers);
}

void HeadlessHost::releaseMouse(View& view, Point where, Modifiers modifiers) {
  app_.mouseUp(windowOf(view), view.localToWindow(where), modifiers);
}

void HeadlessHost::click(View& view, Point where, Modifiers modifiers) {
  // The point is converted anew for the release, so if the press scrolls or moves the view, the
  // release still falls on the same point of the view.
  pressMouse(view, where, modifiers);
  releaseMouse(view, where, modifiers);
}

void HeadlessHost::turnWheel(View& view, Point where, int32_t deltaX, int32_t deltaY,
                             Modifiers modifiers) {
  app_.mouseWheel(windowOf(view), view.localToWindow(where), deltaX, deltaY, modifiers);
}

void HeadlessHost::typeKey(const KeyEvent& event) {
  app_.keyDown(event);
  app_.keyUp(event);
}

void HeadlessHost::idle(int times, uint32_t ticksEach) {
  for (int i = 0; i < times; ++i) {
    // The clock moves before the idle call: idle(3, 10) gives idle time at 10, 20 and 30 ticks
    // past the start.
    clock_.advance(ticksEach);
    app_.idle();
  }
}

void HeadlessHost::updateAll() {
  // Loops over a copy of the list, since drawing may change the application's own.
  for (Window* w : std::vector<Window*>(app_.windows()))
    if (w->isShown() && !w->invalidArea().empty()) updateNow(*w);
}

void HeadlessHost::updateNow(Window& window) {
  const Rect area = window.takeInvalidArea();
  if (area.empty() || !window.isShown()) return;
  window.drawContents(area, [this](View& view, const Rect& viewArea) {
    // As on the screen, a view a run holds keeps its picture until the run is over, then is
    // drawn again.
    if (BusyScope::active() && BusyScope::holds(&view)) {
      View* held = &view;
      // The area is captured by value because the callback runs after this call has returned. A
      // held view is not logged in drawn_.
      BusyScope::atEnd([held, viewArea] { held->invalidate(viewArea); });
      return;
    }
    drawn_.push_back(DrawnArea{&view, view.identifier(), viewArea});
    view.draw(surfaceSource_ ? surfaceSource_(view) : nullptr, viewArea);
  });
}

std::vector<Rect> HeadlessHost::drawnAreas(uint32_t identifier) const {
  std::vector<Rect> areas;
  for (const DrawnArea& d : drawn_)
    if (d.identifier == identifier) areas.push_back(d.area);
  return areas;
}

std::vector<std::string> HeadlessHost::fontNames() const {
  return {"Liberation Mono", "Liberation Sans", "Liberation Serif"};
}

// Returns as soon as startLoop does, without waiting for events; the status is 0 unless quitLoop
// has set another.
int HeadlessHost::runLoop(Application& app) {
  app.startLoop();
  return exitStatus_;
}

void HeadlessHost::quitLoop(int status) {
  loopEnded_ = true;
  exitStatus_ = status;
}

}  // namespace platform
