// The keyboard asked directly, between events: under X11 the server's map of the keys down, read
// on Qt's own connection and turned into the system's key codes, and the server's clock, which
// stamps the key events. Long work polls the keys for Escape and the arrows while no event is
// delivered.
#pragma once

#include "platform/framework/Services.h"

namespace platform {

// Whether the display's keyboard can be asked (an X11 session); false on other platforms.
bool liveKeyboardAvailable();
// The keys down now on the display's keyboard, written over `map` for the keys the table knows
// (Escape, the arrows, Return, Enter, Tab, Backspace, Delete, Home, End, the page keys and the
// function keys); `map` is left as it is when the keyboard cannot be asked. Only while a window of
// the program has the keyboard: keys typed into another program's window are not ours.
void readLiveKeys(KeyboardState::KeyMap& map);

// The display's clock now (the X server's time, in milliseconds, which stamps the key events),
// asked of the server; the framework's ticks in milliseconds when it cannot be asked. A connection
// to the server refused or lost is asked for again at the next call.
uint32_t displayTimeNow();
// Closes the connection that reads the server's clock (the next reading opens one again).
void closeDisplayClock();

// Whether the display's keyboard is with another program: its focus on a window that is neither
// the program's (nor the frame the window manager put around one) nor none or the root, where a
// window manager may leave it while a palette's title bar is dragged. True when the display
// cannot be asked.
bool keyboardWithAnotherProgram();

// Whether the program goes to the background as another program takes the keyboard (true unless
// a scripted session, which says itself what it works in, turned it off).
bool followsKeyboardOwner();
void followKeyboardOwner(bool on);

}  // namespace platform
