// The busy scopes: entering and leaving the foreground run (the outermost clears the stop request),
// serving the window system's events at the run's progress points, the pauses during which no scope
// serves, and the work kept to run once the outermost scope ends.

#include "platform/framework/Busy.h"

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/framework/Events.h"
#include "platform/framework/Services.h"

namespace platform {
namespace {

BusyServer* gServer = nullptr;
int gDepth = 0;
bool gServing = false;
std::thread::id gOwner;
// When the last serving ended (coarse microseconds), or none yet in this run.
std::optional<int64_t> gLastServed;
std::atomic<bool> gStop{false};
std::vector<const void*> gHeld;
std::vector<std::function<void()>> gAtEnd;
std::function<void()> gProgress;
int gPauses = 0;

}  // namespace

void setBusyServer(BusyServer* server) { gServer = server; }

BusyScope::BusyScope() {
  if (gDepth++ == 0) {
    gStop.store(false, std::memory_order_relaxed);
    gOwner = std::this_thread::get_id();
    // The first progress point serves at once.
    gLastServed.reset();
  }
}

BusyScope::~BusyScope() {
  if (gDepth > 0 && --gDepth == 0) {
    gOwner = std::thread::id();
    gHeld.clear();
    gProgress = nullptr;
    // The stop was the run's: later work does not see it.
    gStop.store(false, std::memory_order_relaxed);
    if (gServer != nullptr) gServer->busyEnded();
    std::vector<std::function<void()>> pending;
    pending.swap(gAtEnd);
    for (const auto& work : pending) work();
  }
}

void BusyScope::setProgress(std::function<void()> progress) {
  if (gDepth > 0) gProgress = std::move(progress);
}

void BusyScope::atEnd(std::function<void()> work) {
  if (gDepth == 0) {
    work();
    return;
  }
  gAtEnd.push_back(std::move(work));
}

void BusyScope::serve() {
  if (gDepth == 0) return;
  // Asked at every progress point (tens of thousands of times a second while a picture is traced):
  // the coarse clock, whose steps of a few milliseconds are nothing against the time between two
  // servings.
  if (gLastServed && coarseMicroseconds() - *gLastServed < int64_t{kServeMs} * 1000) return;
  serveNow();
}

BusyScope::Pause::Pause() { ++gPauses; }
BusyScope::Pause::~Pause() { --gPauses; }

void BusyScope::serveNow() {
  if (gDepth == 0 || gPauses > 0 || gServing || gServer == nullptr || std::this_thread::get_id() != gOwner) return;
  // A serving that fails is over all the same: the next progress point serves again.
  struct Serving {
    Serving() { gServing = true; }
    ~Serving() {
      gServing = false;
      gLastServed = coarseMicroseconds();
    }
  } serving;
  if (gProgress) gProgress();
  gServer->serveBusy();
}

void BusyScope::hold(const void* view) {
  if (gDepth > 0 && view != nullptr && !holds(view)) gHeld.push_back(view);
}

bool BusyScope::holds(const void* view) {
  for (const void* v : gHeld)
    if (v == view) return true;
  return false;
}

bool BusyScope::active() { return gDepth > 0; }

bool BusyScope::stopRequested() { return gStop.load(std::memory_order_relaxed); }

void BusyScope::requestStop() {
  if (gDepth > 0) gStop.store(true, std::memory_order_relaxed);
}

void BusyScope::escapePressed(bool repeat, uint32_t when) {
  if (gDepth == 0) return;
  KeyboardState& clavier = keyboardState();
  if (clavier.ownedPress(kEscapeKeyCode, repeat, when)) return;
  clavier.press(kEscapeKeyCode);
  clavier.ownByWork(kEscapeKeyCode, false);
  requestStop();
}

}  // namespace platform
