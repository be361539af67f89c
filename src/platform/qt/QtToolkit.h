// Bringing up the toolkit: whether a display exists, what to say when none does, the fatal failure
// to reach it turned into that message, where Qt keeps its settings, and the key sequence of a menu
// item's key equivalent.
#pragma once

#include <QKeySequence>

#include "platform/Resources.h"

namespace platform {

// True when a display server is named (DISPLAY or WAYLAND_DISPLAY); asked before any Qt object
// exists.
bool displayAvailable();

// The line printed when there is no display.
const char* noDisplayMessage();

// Qt's own settings (what the file dialogs remember) are kept in the preferences folder, as every
// file the program writes, and are the user's alone (0600) as those are; nothing goes to
// ~/.config. Called by beginToolkitStart, before any QSettings or file dialog exists; without a
// preferences folder Qt's default stays.
void keepToolkitSettingsInPreferences();

// Between these two calls (around the construction of the QApplication) a fatal failure of the
// toolkit to reach the display ends the program with its message and the no-display line, status 2,
// instead of an abort.
void beginToolkitStart();
void endToolkitStart();

// The key sequence of a menu item's key equivalent: the old Command key is Ctrl, Option is Alt,
// Control is Meta; an empty sequence when the item has none.
QKeySequence keyEquivalent(const MenuItem& item);

}  // namespace platform
