// Services the code above the framework polls or calls: the clock of the event loop (injectable,
// so that headless runs are deterministic), the double-click time, the keys that are down now
// (Escape and the arrows for interruption polls, Option for the pictures of palette buttons), and
// the sound player. The back ends keep the key state up to date and install their beep.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>

#include "platform/framework/Events.h"

namespace platform {

class FrameworkClock {
 public:
  virtual ~FrameworkClock() = default;
  virtual uint32_t ticks() const = 0;  // 1/60 s
};

// A clock that moves only when told: the headless back end's.
class ManualClock : public FrameworkClock {
 public:
  explicit ManualClock(uint32_t start = 1000) : now_(start) {}
  uint32_t ticks() const override { return now_; }
  void advance(uint32_t ticks) { now_ += ticks; }

 private:
  uint32_t now_;
};

// The clock the framework measures with: the installed one, else the process's tick count.
uint32_t frameworkTicks();
void setFrameworkClock(const FrameworkClock* clock);

// Two presses closer in time than this (ticks) count as one double click; 30 ticks by default.
uint32_t doubleClickTicks();
void setDoubleClickTicks(uint32_t ticks);

// The keys down now, by key code, and the modifiers held now. The back ends keep it from every key
// event, wherever the key focus is.
class KeyboardState {
 public:
  // One bit per key code: bit k % 8 of byte k / 8.
  using KeyMap = std::array<uint8_t, 16>;

  void press(uint8_t keyCode) { down_.insert(keyCode); }
  void release(uint8_t keyCode) { down_.erase(keyCode); }
  void setModifiers(Modifiers modifiers) { modifiers_ = modifiers; }
  void clear() {
    down_.clear();
    modifiers_ = kNoModifier;
    taken_ = 0;
  }
  bool isDown(uint8_t keyCode) const { return down_.count(keyCode) != 0; }
  // The modifiers held now: asked of the back end when it gives a source (it knows them even
  // between events), else those of the last event.
  Modifiers modifiers() const { return modifierSource ? modifierSource() : modifiers_; }
  bool optionDown() const { return (modifiers() & kOptionKey) != 0; }
  std::function<Modifiers()> modifierSource;
  // The keys down at this very moment. Events are not delivered while long work runs, so a poll
  // during that work asks the keyboard itself through `liveKeys` when the back end gives it: the
  // source overwrites, in a map filled from the events, the keys it can see.
  KeyMap keysDownNow() const;
  std::function<void(KeyMap&)> liveKeys;
  bool escapeDown() const { return isDown(kEscapeKeyCode); }
  // A key that long work saw going down while no event came in, and took as its own (Escape that
  // stopped it): the press and release queued meanwhile, delivered until the tick `until`, reach
  // no one. A key whose press was delivered already is no queued press: nothing is taken.
  void takeByWork(uint8_t keyCode, uint32_t until) {
    if (isDown(keyCode)) return;
    taken_ = keyCode;
    takenUntil_ = until;
  }
  // Whether the event of `keyCode` at tick `now` is one that work took; its release ends the take.
  bool takenByWork(uint8_t keyCode, bool release, uint32_t now) {
    if (taken_ == 0 || keyCode != taken_) return false;
    if (static_cast<int32_t>(now - takenUntil_) > 0) {
      taken_ = 0;
      return false;
    }
    if (release) taken_ = 0;
    return true;
  }
  bool arrowDown() const {
    return isDown(kLeftArrowKeyCode) || isDown(kRightArrowKeyCode) || isDown(kUpArrowKeyCode) ||
           isDown(kDownArrowKeyCode);
  }

 private:
  std::set<uint8_t> down_;
  Modifiers modifiers_ = kNoModifier;
  uint8_t taken_ = 0;
  uint32_t takenUntil_ = 0;
};

KeyboardState& keyboardState();

// The sound player: `beeps` system beeps. The back end installs it; without one nothing sounds.
void playBeeps(int beeps);
void setBeepPlayer(std::function<void(int)> player);

}  // namespace platform
