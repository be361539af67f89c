// The snap grid's page (command 32101): the grid's fields posed in a window; choosing the
// point-file kind asks for the file and reads its points.
#pragma once

#include <cstdint>

class TKivDoc;

inline constexpr int16_t kFenetreTrame = 1029;

// Poses the page for the document's grid and applies what the user confirmed; the view is drawn
// again. A dispatch code: 3 (handled, nothing more to show), 2 without a grid.
int16_t PageTrame(TKivDoc& doc, int16_t commande);
