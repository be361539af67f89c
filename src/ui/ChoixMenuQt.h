// Pop-up menus on the display: the items of the pop-up shown under the closed menu, with their
// separators, check marks and dimmed items; the chosen position goes back to the item. A pop-up
// whose items the screen cannot hold as a menu (a list menu over thousands of records) opens as a
// scrolled list, which draws only the rows in sight, so it opens at once whatever its length.
#pragma once

#include <cstdint>

#include "ui/Controles.h"

class ChoixMenuQt : public ui::ChoixMenu {
 public:
  int32_t Choisir(ui::TPopup& menu, platform::Modifiers modifiers) override;
};
