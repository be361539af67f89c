// The document window: its content follows a change of size so that the message line keeps its
// place and spans the width, the drawing view takes the whole change, the scroll bars follow the
// right and bottom edges and the buttons stay at the bottom left. The document's palettes show
// while the window is active and hide when it is not.
#pragma once

#include "platform/framework/Window.h"

class TKiVWin : public platform::Window {
 public:
  void setFrame(const platform::Rect& frame, bool invalidate = true) override;
  void activate(bool active) override;
};
