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
  // `when`: the release's own time on the display's clock (KeyEvent::when), 0 when unknown.
  void release(uint8_t keyCode, uint32_t when = 0) {
    down_.erase(keyCode);
    if (keyCode == delivered_) delivered_ = 0;
    if (keyCode != heldOver_) return;
    // A release and a press at the same moment are a repeat of a held key: the press tells.
    if (when != 0) {
      heldReleased_ = when;
    } else {
      heldOver_ = 0;
    }
  }
  void setModifiers(Modifiers modifiers) { modifiers_ = modifiers; }
  void clear() {
    down_.clear();
    modifiers_ = kNoModifier;
    taken_ = 0;
    heldOver_ = 0;
    heldReleased_ = 0;
    owned_ = 0;
    ownedPressQueued_ = false;
    ownedReleased_ = 0;
    delivered_ = 0;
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
  // A key held from the stop it made is left out (see holdOver), and so is one whose press was
  // delivered (see pressDelivered).
  KeyMap keysDownNow();
  std::function<void(KeyMap&)> liveKeys;
  // The key that has just stopped long work, while the hand still holds it: it stopped that work
  // and stops no other, the redraw that follows the stop first. The maps of keysDownNow leave it
  // out until it is seen up there or its release comes; its presses until then (its repeats, which
  // the display may send as a release and a press at the same moment) reach no one.
  void holdOver(uint8_t keyCode) {
    heldOver_ = keyCode;
    heldReleased_ = 0;
  }
  // Whether a press of `keyCode` at the display's time `when` is a repeat of the key held on
  // (marked so, or at the moment of its release); any other press of it ends the hold.
  bool pressHeldOver(uint8_t keyCode, bool repeat, uint32_t when) {
    if (keyCode == 0 || keyCode != heldOver_) return false;
    if (repeat || (heldReleased_ != 0 && heldReleased_ == when)) {
      heldReleased_ = 0;
      return true;
    }
    heldOver_ = 0;
    heldReleased_ = 0;
    return false;
  }
  // A key whose press has been delivered as a key event and handled (an Escape that left a tool or
  // dropped the selection): what it asked for is done, and the drawing that follows while the
  // hand still holds the key is not stopped by it. The maps of keysDownNow leave it out until its
  // release comes or it is seen up there; a press after that is seen again.
  void pressDelivered(uint8_t keyCode) { delivered_ = keyCode; }
  bool escapeDown() const { return isDown(kEscapeKeyCode); }
  // The display's clock now, in milliseconds: the clock of the key events' own times
  // (KeyEvent::when). The back end that knows it installs `eventClock`; else the framework's ticks
  // stand in.
  uint32_t eventTimeNow() const {
    return eventClock ? eventClock()
                      : static_cast<uint32_t>(static_cast<uint64_t>(frameworkTicks()) * 50 / 3);
  }
  std::function<uint32_t()> eventClock;
  // A key that long work takes as its own up to a moment just after its end (an Escape pressed as
  // a run's picture reached the screen): a press of it made by the display's time `until`
  // (KeyEvent::when), however late its event is delivered, reaches no one, nor does its release. A
  // press made after is the user's again. A key whose press was delivered already is no queued
  // press: nothing is taken.
  void takeByWork(uint8_t keyCode, uint32_t until) {
    if (isDown(keyCode)) return;
    taken_ = keyCode;
    takenUntil_ = until;
    takenPress_ = false;
  }
  // Whether the event of `keyCode` made at the display's time `when` (0: unknown, taken as now) is
  // one that work took; the release ends the take.
  bool takenByWork(uint8_t keyCode, bool release, uint32_t when) {
    if (taken_ == 0 || keyCode != taken_) return false;
    if (release && takenPress_) {
      taken_ = 0;
      return true;
    }
    if (when == 0) when = eventTimeNow();
    if (static_cast<int32_t>(when - takenUntil_) > 0) {
      taken_ = 0;
      return false;
    }
    if (release) {
      taken_ = 0;
    } else {
      takenPress_ = true;
    }
    return true;
  }
  // A key whose press stopped long work (Escape): the work owns it from that press until the key's
  // real release, however long it is held and however late its events come. The press itself
  // reaches no one (`pressQueued`: it is still on its way, the work having seen the key down on
  // the keyboard; else it was delivered or served already), nor do its repeats, nor its release.
  // A release followed by a press at the same moment is a repeat; the first press after a real
  // release is the user's again.
  void ownByWork(uint8_t keyCode, bool pressQueued) {
    owned_ = keyCode;
    ownedPressQueued_ = pressQueued && !isDown(keyCode);
    ownedReleased_ = 0;
  }
  bool ownedByWork(uint8_t keyCode) const { return keyCode != 0 && keyCode == owned_; }
  // Whether a press of `keyCode` (`repeat`: marked as the display's repeat; `when`: its time on
  // the display's clock, 0 when unknown) is the owning work's.
  bool ownedPress(uint8_t keyCode, bool repeat, uint32_t when) {
    if (!ownedByWork(keyCode)) return false;
    if (ownedPressQueued_) {
      ownedPressQueued_ = false;
      return true;
    }
    if (ownedReleased_ != 0) {
      const bool pair = repeat || (when != 0 && when == ownedReleased_);
      ownedReleased_ = 0;
      if (pair) return true;
      owned_ = 0;
      return false;
    }
    // Held: its repeats. A press that is none follows a release that went elsewhere.
    if (repeat) return true;
    owned_ = 0;
    return false;
  }
  // Whether a release of `keyCode` is the owning work's. A release whose time is unknown cannot
  // be told from a repeat's: it ends the hold at once.
  bool ownedRelease(uint8_t keyCode, uint32_t when) {
    if (!ownedByWork(keyCode)) return false;
    if (ownedPressQueued_ || when == 0) {
      owned_ = 0;
      ownedPressQueued_ = false;
      return true;
    }
    ownedReleased_ = when;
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
  bool takenPress_ = false;
  uint8_t heldOver_ = 0;
  uint32_t heldReleased_ = 0;  // the time of its last release, when a press may follow at once
  uint8_t owned_ = 0;
  bool ownedPressQueued_ = false;
  uint32_t ownedReleased_ = 0;  // the time of a release of the owned key, when a press may follow
  uint8_t delivered_ = 0;
};

KeyboardState& keyboardState();

// The sound player: `beeps` system beeps. The back end installs it; without one nothing sounds.
void playBeeps(int beeps);
void setBeepPlayer(std::function<void(int)> player);

}  // namespace platform
