// The X11 key map read on Qt's xcb connection: the server's keycodes of the table's keys are found
// once from the keyboard mapping (the first keysym of each keycode), then each poll asks the
// server which keycodes are down.
#include "platform/qt/QtKeyboard.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

struct ToucheX {
  uint32_t keysym;
  uint8_t keyCode;  // the system's code
};

std::vector<ToucheX> tableTouches() {
  std::vector<ToucheX> table = {
      {XK_Escape, kEscapeKeyCode},       {XK_Left, kLeftArrowKeyCode},
      {XK_Right, kRightArrowKeyCode},    {XK_Up, kUpArrowKeyCode},
      {XK_Down, kDownArrowKeyCode},      {XK_Return, kReturnKeyCode},
      {XK_KP_Enter, kEnterKeyCode},      {XK_Tab, kTabKeyCode},
      {XK_BackSpace, kBackspaceKeyCode}, {XK_Delete, kDeleteKeyCode},
      {XK_Home, kHomeKeyCode},           {XK_End, kEndKeyCode},
      {XK_Prior, kPageUpKeyCode},        {XK_Next, kPageDownKeyCode},
  };
  for (uint32_t i = 0; i < 15; ++i) table.push_back({XK_F1 + i, kFunctionKeyCodes[i]});
  return table;
}

xcb_connection_t* connexion() {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                 : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

// The system's code of each server keycode; 0 for keys outside the table. Made once per
// connection.
struct Correspondance {
  xcb_connection_t* pour = nullptr;
  uint8_t code[256] = {};
};

const Correspondance* correspondance(xcb_connection_t* c) {
  static Correspondance table;
  if (table.pour == c) return &table;
  table = Correspondance{};
  const xcb_setup_t* setup = xcb_get_setup(c);
  const uint8_t premier = setup->min_keycode, dernier = setup->max_keycode;
  xcb_get_keyboard_mapping_reply_t* reponse = xcb_get_keyboard_mapping_reply(
      c, xcb_get_keyboard_mapping(c, premier, static_cast<uint8_t>(dernier - premier + 1)),
      nullptr);
  if (reponse == nullptr) return nullptr;
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reponse);
  const int parCode = reponse->keysyms_per_keycode;
  const std::vector<ToucheX> touches = tableTouches();
  for (int k = premier; k <= dernier && parCode > 0; ++k) {
    const xcb_keysym_t s = keysyms[(k - premier) * parCode];
    for (const ToucheX& t : touches)
      if (t.keysym == s) table.code[k] = t.keyCode;
  }
  std::free(reponse);
  table.pour = c;
  return &table;
}

}  // namespace

bool liveKeyboardAvailable() { return connexion() != nullptr; }

void readLiveKeys(KeyboardState::KeyMap& map) {
  xcb_connection_t* c = connexion();
  if (c == nullptr) return;
  const Correspondance* table = correspondance(c);
  if (table == nullptr) return;
  xcb_query_keymap_reply_t* reponse = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
  if (reponse == nullptr) return;
  for (int k = 0; k < 256; ++k) {
    const uint8_t code = table->code[k];
    if (code == 0 || code >= 128) continue;
    const bool bas = (reponse->keys[k / 8] >> (k % 8)) & 1;
    if (bas) {
      map[code / 8] = static_cast<uint8_t>(map[code / 8] | (1u << (code % 8)));
    } else {
      map[code / 8] = static_cast<uint8_t>(map[code / 8] & ~(1u << (code % 8)));
    }
  }
  std::free(reponse);
}

}  // namespace platform
