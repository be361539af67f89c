// The keyboard asked directly, between events: under X11 the server's map of the keys down, read
// on Qt's own connection and turned into the system's key codes. Long work polls it for Escape and
// the arrows while no event is delivered.
#pragma once

#include "platform/framework/Services.h"

namespace platform {

// Whether the display's keyboard can be asked (an X11 session); false on other platforms.
bool liveKeyboardAvailable();
// The keys down now on the display's keyboard, written over `map` for the keys the table knows
// (Escape, the arrows, Return, Enter, Tab, Backspace, Delete, Home, End, the page keys and the
// function keys); `map` is left as it is when the keyboard cannot be asked.
void readLiveKeys(KeyboardState::KeyMap& map);

}  // namespace platform
