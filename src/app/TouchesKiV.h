// The single-key shortcuts of a drawing view: 70 key records, each a length-prefixed string of at
// most two characters, empty until the launch gives 69 of them their character
// (gKey_SnapGreen22 stays empty and matches nothing).
#pragma once

#include <cstdint>
#include <span>

#include "platform/framework/Events.h"

enum ToucheKiV : int16_t {
  gKey_Sup,
  gKey_Del,
  gKey_Esc,
  gKey_FG,
  gKey_FD,
  gKey_FH,
  gKey_FB,
  gKey_Supe,
  gKey_Infe,
  gKey_M,
  gKey_m,
  gKey_N,
  gKey_n,
  gKey_E,
  gKey_e,
  gKey_R,
  gKey_r,
  gKey_C,
  gKey_c,
  gKey_Hist1,
  gKey_Hist2,
  gKey_Pers1,
  gKey_Pers2,
  gKey_Grid1,
  gKey_Grid2,
  gKey_Snap1,
  gKey_Snap2,
  gKey_SnapExtremite1,
  gKey_SnapExtremite2,
  gKey_SnapGreen11,
  gKey_SnapGreen12,
  gKey_SnapGreen21,
  gKey_SnapGreen22,
  gKey_SnapX,
  gKey_Snapx,
  gKey_SnapO,
  gKey_Snapo,
  gKey_SnapP,
  gKey_Snapp,
  gKey_SnapL,
  gKey_Snapl,
  gKey_SnapZ,
  gKey_Snapz,
  gKey_SnapV,
  gKey_Snapv,
  gKey_T,
  gKey_t,
  gKey_RestoreContexte1,
  gKey_RestoreContexte2,
  gKey_SaveContexte1,
  gKey_SaveContexte2,
  gKey_W,
  gKey_w,
  gKey_A,
  gKey_a,
  gKey_1,
  gKey_2,
  gKey_3,
  gKey_4,
  gKey_5,
  gKey_6,
  gKey_7,
  gKey_8,
  gKey_9,
  gKey_0,
  gKey_equal,
  gKey_Espace,
  gKey_Etoile,
  gKey_Moins,
  gKey_Plus,
  kNbTouchesKiV
};

// Length byte then at most two characters.
using ChaineTouche = uint8_t[3];
extern ChaineTouche gTouchesKiV[kNbTouchesKiV];

// Gives the records their characters (at launch).
void InitTouchesKiV();
// True when the typed string equals the record (same length, same bytes); an empty record
// matches nothing.
bool ToucheEgale(const ChaineTouche& tapee, ToucheKiV record);

// ---- Command keys that the menus do not carry themselves
// Modifiers held with the Command key (Ctrl) and a letter give a menu and an item; the first row
// that matches wins. A row whose item has no command leaves the key to the menus' own equivalents.
// Shift+Ctrl+Z is Redo's, from the Edit menu: no row takes it.
struct ToucheCommande {
  platform::Modifiers modifiers;
  char lettre;  // lower case
  int16_t menu;
  int16_t item;
};
std::span<const ToucheCommande> TouchesCommande();
// The row's menu and item for the modifiers held and the letter typed (either case); false when
// no row matches.
bool ChoixDeTouche(platform::Modifiers held, char lettre, int16_t* menu, int16_t* item);
