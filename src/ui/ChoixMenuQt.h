// Pop-up menus on the display: the items of the pop-up shown as a Qt menu under the closed menu,
// with their separators, check marks and dimmed items; the chosen position goes back to the item.
#pragma once

#include "ui/Controles.h"

class ChoixMenuQt : public ui::ChoixMenu {
 public:
  int16_t Choisir(ui::TPopup& menu, platform::Modifiers modifiers) override;
};
