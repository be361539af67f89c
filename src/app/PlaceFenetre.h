// Where a window the program opens by itself (a palette, a settings window) goes: never over the
// menu bar of its document's window, whose menus must stay within reach.
#pragma once

#include "platform/framework/Events.h"

class TKivDoc;
namespace platform {
class Window;
}

// `cadre` (a window's content, in screen coordinates) moved down, when its title bar would lie
// over the menu bar or the message line of the document window of `doc` (of the front document
// window when `doc` is null), to just below them; unchanged otherwise.
platform::Rect SousLaBarreDeMenus(const TKivDoc* doc, platform::Rect cadre);

// `cadre` moved clear of the document window of `doc` (of the front one when `doc` is null), its
// title bar included, when it would lie over any of it: below the window when the screen has room
// there, else beside it on the right; unchanged when it is clear already or the screen has room
// for neither.
platform::Rect HorsDeLaFenetre(const TKivDoc* doc, platform::Rect cadre);

// `cadre` (the frame of the palette `soi` of `doc`) where it covers none of the document's other
// floating windows shown: as it is when it covers none, else beside one of them, below or on its
// left, clear of the document window when such a place is on the screen; unchanged when the
// screen has no such place.
platform::Rect HorsDesPalettes(const TKivDoc& doc, const platform::Window& soi,
                               platform::Rect cadre);
