// The framework's clock, key state and sound player.
#include "platform/framework/Services.h"

#include "platform/Clock.h"

namespace platform {

namespace {
// Holds the program-wide clock, double-click time, beep player and key state. Without an installed
// clock, ticks come from tickCount().
const FrameworkClock* gClock = nullptr;
uint32_t gDoubleClickTicks = 30;
std::function<void(int)>& beepPlayer() {
  static std::function<void(int)> player;
  return player;
}
}  // namespace

uint32_t frameworkTicks() { return gClock != nullptr ? gClock->ticks() : tickCount(); }
void setFrameworkClock(const FrameworkClock* clock) { gClock = clock; }

uint32_t doubleClickTicks() { return gDoubleClickTicks; }
void setDoubleClickTicks(uint32_t ticks) { gDoubleClickTicks = ticks; }

KeyboardState::KeyMap KeyboardState::keysDownNow() {
  KeyMap map{};
  // One bit for each key code: code 123 is bit 3 of byte 15. Codes from 128 up have no place in
  // the map.
  for (uint8_t k : down_)
    if (k < 128) map[k / 8] = static_cast<uint8_t>(map[k / 8] | (1u << (k % 8)));
  if (liveKeys) liveKeys(map);
  // Whether the key is down, taken out of the map when it is.
  const auto leaveOut = [&map](uint8_t keyCode) {
    // Answers true for a code outside the map, so such a key is never taken for released.
    if (keyCode == 0 || keyCode >= 128) return true;
    const uint8_t bit = static_cast<uint8_t>(1u << (keyCode % 8));
    const bool down = (map[keyCode / 8] & bit) != 0;
    map[keyCode / 8] = static_cast<uint8_t>(map[keyCode / 8] & ~bit);
    return down;
  };
  // The held key is hidden from the map for as long as it stays down. Once it is found up it is
  // forgotten, and its next press shows again.
  if (heldOver_ != 0 && !leaveOut(heldOver_)) {
    heldOver_ = 0;
    heldReleased_ = 0;
  }
  if (delivered_ != 0 && !leaveOut(delivered_)) delivered_ = 0;
  return map;
}

KeyboardState& keyboardState() {
  static KeyboardState state;
  return state;
}

void playBeeps(int beeps) {
  // Silent without a player or for a count of 0 or less.
  if (beepPlayer() && beeps > 0) beepPlayer()(beeps);
}

void setBeepPlayer(std::function<void(int)> player) { beepPlayer() = std::move(player); }

}  // namespace platform
