// What the framework passes along with a key or a mouse event: the modifier keys held, the key as
// the system codes it (the typed character and the key's own code), and the place and click count
// of a press. Both back ends translate their toolkit's events into these.
#pragma once

#include <cstdint>

namespace platform {

// Modifier keys, as bits. The old keyboard's Command key is Ctrl here, Option is Alt and Control
// is Meta (the back ends map them).
enum Modifier : uint16_t {
  kNoModifier = 0,
  kShiftKey = 0x01,
  kCommandKey = 0x02,
  kOptionKey = 0x04,
  kControlKey = 0x08,
  kCapsLockKey = 0x10,
};
using Modifiers = uint16_t;

// Character codes of the keys that type no letter, as the system's key events carry them.
inline constexpr uint8_t kEnterChar = 0x03;
inline constexpr uint8_t kBackspaceChar = 0x08;
inline constexpr uint8_t kTabChar = 0x09;
inline constexpr uint8_t kReturnChar = 0x0D;
inline constexpr uint8_t kFunctionKeyChar = 0x10;  // every function key; its key code tells which
inline constexpr uint8_t kEscapeChar = 0x1B;
inline constexpr uint8_t kLeftArrowChar = 0x1C;
inline constexpr uint8_t kRightArrowChar = 0x1D;
inline constexpr uint8_t kUpArrowChar = 0x1E;
inline constexpr uint8_t kDownArrowChar = 0x1F;
inline constexpr uint8_t kDeleteChar = 0x7F;  // forward delete
inline constexpr uint8_t kHomeChar = 0x01;
inline constexpr uint8_t kEndChar = 0x04;
inline constexpr uint8_t kPageUpChar = 0x0B;
inline constexpr uint8_t kPageDownChar = 0x0C;

// Key codes of the keys the system tells apart by position rather than by character.
inline constexpr uint8_t kEscapeKeyCode = 0x35;
inline constexpr uint8_t kLeftArrowKeyCode = 0x7B;
inline constexpr uint8_t kRightArrowKeyCode = 0x7C;
inline constexpr uint8_t kDownArrowKeyCode = 0x7D;
inline constexpr uint8_t kUpArrowKeyCode = 0x7E;
inline constexpr uint8_t kReturnKeyCode = 0x24;
inline constexpr uint8_t kEnterKeyCode = 0x4C;
inline constexpr uint8_t kTabKeyCode = 0x30;
inline constexpr uint8_t kBackspaceKeyCode = 0x33;
inline constexpr uint8_t kDeleteKeyCode = 0x75;
inline constexpr uint8_t kHomeKeyCode = 0x73;
inline constexpr uint8_t kEndKeyCode = 0x77;
inline constexpr uint8_t kPageUpKeyCode = 0x74;
inline constexpr uint8_t kPageDownKeyCode = 0x79;
// Function keys F1 to F15 in order.
inline constexpr uint8_t kFunctionKeyCodes[15] = {0x7A, 0x78, 0x63, 0x76, 0x60, 0x61, 0x62, 0x64,
                                                  0x65, 0x6D, 0x67, 0x6F, 0x69, 0x6B, 0x71};

// One key pressed or released. `text` holds the typed characters (Mac Roman, at most two, as the
// system's key handlers compare them); `keyCode` is 0 for keys known by their character alone.
struct KeyEvent {
  uint8_t charCode = 0;
  uint8_t keyCode = 0;
  Modifiers modifiers = kNoModifier;
  bool autoRepeat = false;
  char text[3] = {0, 0, 0};
  // When the key went down or up, in milliseconds of the display's clock (see
  // KeyboardState::eventTimeNow): the key's own time, however late its event is delivered. 0 when
  // unknown.
  uint32_t when = 0;

  static KeyEvent ofChar(uint8_t c, Modifiers m = kNoModifier, uint8_t keyCode = 0) {
    KeyEvent e;
    e.charCode = c;
    e.keyCode = keyCode;
    e.modifiers = m;
    e.text[0] = static_cast<char>(c);
    return e;
  }
  bool has(Modifiers m) const { return (modifiers & m) == m; }
};

// A point in a view's own coordinates, or in global coordinates on the screen: x to the right,
// y down, in pixels.
struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
  Point operator+(Point o) const { return Point{x + o.x, y + o.y}; }
  Point operator-(Point o) const { return Point{x - o.x, y - o.y}; }
};

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Rect offset(Point d) const { return Rect{left + d.x, top + d.y, right + d.x, bottom + d.y}; }
  Rect united(const Rect& o) const;
  Rect intersected(const Rect& o) const;
  Point topLeft() const { return Point{left, top}; }
};

// A press or release of the mouse button in a view. `clickCount` is 1 for a single click, 2 for a
// double click (a press close in time and place to the previous one), and so on.
struct MouseEvent {
  Point where;  // in the view's coordinates
  Modifiers modifiers = kNoModifier;
  int32_t clickCount = 1;
  uint32_t when = 0;  // ticks of the framework clock
  // False when the button was already up by the time the press reached the view (nothing is left
  // to track: the press and its release are one).
  bool stillDown = true;
  // The press brought its window to the front: the window was not active when it came.
  bool activatesWindow = false;
};

// Phases of a tracked press, numbered as the trackers' users store them.
enum class TrackPhase : int16_t { Begin = 0, Continue = 1, End = 2 };

// Phases of idle time: begin, ordinary idle, and end (the application is about to quit).
enum class IdlePhase : int16_t { Begin = 0, Continue = 1, End = 2 };

}  // namespace platform
