// The shortcut key table: filling the key records at launch, comparing a typed key with a record,
// and choosing the menu command a key with its modifiers gives in a drawing view.

#include "app/TouchesKiV.h"

#include <cstring>

// Holds two separate key lookups that share no state. The first is a global array of
// length-prefixed strings, zeroed at start and filled by InitTouchesKiV, which ToucheEgale reads;
// until that filling has run, no typed key matches. The second is a constant table that
// ChoixDeTouche scans in order to turn a letter and its held modifiers into a menu and item, so it
// needs no setup.
ChaineTouche gTouchesKiV[kNbTouchesKiV] = {};

// Each entry names its record, so the table's order need not follow the enum's. A record left out
// keeps length 0.
void InitTouchesKiV() {
  static const struct {
    ToucheKiV record;
    uint8_t c;
  } kTable[] = {
      {gKey_Sup, 0x7F},
      {gKey_Del, 0x08},
      {gKey_Esc, 0x1B},
      {gKey_FG, 0x1C},
      {gKey_FD, 0x1D},
      {gKey_FH, 0x1E},
      {gKey_FB, 0x1F},
      {gKey_Supe, '>'},
      {gKey_Infe, '<'},
      {gKey_M, 'M'},
      {gKey_m, 'm'},
      {gKey_N, 'N'},
      {gKey_n, 'n'},
      {gKey_E, 'E'},
      {gKey_e, 'e'},
      {gKey_R, 'R'},
      {gKey_r, 'r'},
      {gKey_C, 'C'},
      {gKey_c, 'c'},
      {gKey_Hist1, 'D'},
      {gKey_Hist2, 'd'},
      {gKey_Pers1, 'H'},
      {gKey_Pers2, 'h'},
      {gKey_Grid1, 'G'},
      {gKey_Grid2, 'g'},
      {gKey_Snap1, 'S'},
      {gKey_Snap2, 's'},
      {gKey_SnapExtremite1, 'K'},
      {gKey_SnapExtremite2, 'k'},
      {gKey_SnapGreen11, 'I'},
      {gKey_SnapGreen12, 'i'},
      {gKey_SnapGreen21, 'y'},
      {gKey_SnapX, 'X'},
      {gKey_Snapx, 'x'},
      {gKey_SnapO, 'O'},
      {gKey_Snapo, 'o'},
      {gKey_SnapP, 'P'},
      {gKey_Snapp, 'p'},
      {gKey_SnapL, 'L'},
      {gKey_Snapl, 'l'},
      {gKey_SnapZ, 'Z'},
      {gKey_Snapz, 'z'},
      {gKey_SnapV, 'V'},
      {gKey_Snapv, 'v'},
      {gKey_T, 'T'},
      {gKey_t, 't'},
      {gKey_RestoreContexte1, 0xC4},
      {gKey_RestoreContexte2, 0xE1},
      {gKey_SaveContexte1, 'f'},
      {gKey_SaveContexte2, 'F'},
      {gKey_W, 'W'},
      {gKey_w, 'w'},
      {gKey_A, 'A'},
      {gKey_a, 'a'},
      {gKey_1, '1'},
      {gKey_2, '2'},
      {gKey_3, '3'},
      {gKey_4, '4'},
      {gKey_5, '5'},
      {gKey_6, '6'},
      {gKey_7, '7'},
      {gKey_8, '8'},
      {gKey_9, '9'},
      {gKey_0, '0'},
      {gKey_equal, '='},
      {gKey_Espace, ' '},
      {gKey_Etoile, '*'},
      {gKey_Moins, '-'},
      {gKey_Plus, '+'},
  };
  for (const auto& t : kTable) {
    // Length 1 means the third byte is never compared: 'M' is stored as 1, 'M', 0.
    gTouchesKiV[t.record][0] = 1;
    gTouchesKiV[t.record][1] = t.c;
  }
}

bool ToucheEgale(const ChaineTouche& tapee, ToucheKiV record) {
  const ChaineTouche& r = gTouchesKiV[record];
  // The zero test stops an empty typed string from equalling an empty record, and the bound of 2
  // keeps memcmp inside the three-byte arrays. Case counts here, hence separate records for 'M'
  // and 'm'.
  return r[0] != 0 && tapee[0] == r[0] && r[0] <= 2 && std::memcmp(tapee + 1, r + 1, r[0]) == 0;
}

namespace {

constexpr platform::Modifiers kShift = platform::kShiftKey;
constexpr platform::Modifiers kOption = platform::kOptionKey;
constexpr platform::Modifiers kControl = platform::kControlKey;
// Order matters where rows share a letter: with Control, Option and Shift held, 'd' gives 6, 1
// from the first row, not 8, 1.
constexpr ToucheCommande kTouches[] = {
    {kControl | kOption, 'd', 6, 1},
    {kShift, 'a', 3, 10},
    {kShift, 'd', 8, 1},
    {kShift, 'e', 6, 6},
    {kShift, 'h', 6, 9},  // copy by half turn
    {kShift, 'n', 66, 2},
    {kShift, 'p', 2, 11},
    {kShift, 'r', 6, 4},
    {kShift, 's', 2, 6},
    {kShift, 'w', 6, 3},
    {kOption, 'a', 3, 11},
    {kOption, 'b', 3, 15},
    {kOption, 'c', 5, 4},
    {kOption, 'm', 5, 3},
    {kOption, 'n', 5, 1},
    {kOption, 'p', 5, 7},
    {kOption, 'u', 5, 6},
    {kOption, 'w', 5, 5},
    {kOption, 'z', 3, 2},
    {kControl, 'a', 6, 7},
    {kControl, 'e', 3, 24},
};

}  // namespace

std::span<const ToucheCommande> TouchesCommande() { return kTouches; }

// On false, *menu and *item are left as they were.
bool ChoixDeTouche(platform::Modifiers held, char lettre, int16_t* menu, int16_t* item) {
  // Rows hold lower-case letters, while Shift may deliver a capital.
  if (lettre >= 'A' && lettre <= 'Z') lettre = static_cast<char>(lettre - 'A' + 'a');
  for (const ToucheCommande& t : kTouches) {
    // Extra modifiers don't prevent a match: Shift+Option with 'm' still takes the Option row (5,
    // 3), but with 'n' the earlier Shift row wins (66, 2).
    if ((held & t.modifiers) != t.modifiers || t.lettre != lettre) continue;
    *menu = t.menu;
    *item = t.item;
    return true;
  }
  return false;
}
