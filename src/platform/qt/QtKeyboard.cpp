// The X11 key map read on Qt's xcb connection: the server's keycodes of the table's keys are found
// once from the keyboard mapping (the first keysym of each keycode), then each poll asks the
// server which keycodes are down and which window has the keyboard. The server's clock is read on
// a connection of its own, where a property changed on a window of its own comes back stamped.
#include "platform/qt/QtKeyboard.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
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

// Whether the window `focus` that has the keyboard is one of the program's: a window of its own
// (document, palette, dialog). With the focus following the pointer, the keyboard is the
// program's while Qt has one of its windows focused.
bool ClavierANous(xcb_window_t focus) {
  if (focus == XCB_NONE) return false;
  if (focus == XCB_INPUT_FOCUS_POINTER_ROOT) return QGuiApplication::focusWindow() != nullptr;
  for (QWindow* w : QGuiApplication::allWindows())
    if (w != nullptr && w->handle() != nullptr && w->winId() == focus) return true;
  return false;
}

uint32_t TicksEnMillisecondes() {
  return static_cast<uint32_t>(static_cast<uint64_t>(frameworkTicks()) * 50 / 3);
}

// The connection that reads the server's clock, and its window; none while it cannot be had. A
// connection refused or lost is asked for again at the next reading of the clock: a moment when
// the server could not take one more client does not leave the program on its own ticks.
struct Horloge {
  xcb_connection_t* c = nullptr;
  xcb_window_t fenetre = XCB_NONE;
};

Horloge& horloge() {
  static Horloge h;
  return h;
}

void ferme(Horloge& h) {
  if (h.c != nullptr) xcb_disconnect(h.c);
  h.c = nullptr;
  h.fenetre = XCB_NONE;
}

bool ouvre(Horloge& h) {
  if (h.c != nullptr) return true;
  if (connexion() == nullptr) return false;
  int numero = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &numero);
  if (c == nullptr) return false;
  if (xcb_connection_has_error(c) != 0) {
    xcb_disconnect(c);
    return false;
  }
  xcb_screen_iterator_t ecrans = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < numero && ecrans.rem > 0; ++i) xcb_screen_next(&ecrans);
  if (ecrans.rem == 0) {
    xcb_disconnect(c);
    return false;
  }
  h.fenetre = xcb_generate_id(c);
  const uint32_t masque = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, 0, h.fenetre, ecrans.data->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &masque);
  h.c = c;
  return true;
}

// The server's time, read on the clock's connection; false when the connection is lost (it is
// then closed).
bool lit(Horloge& h, uint32_t* temps) {
  // An empty append changes nothing but is stamped with the server's time.
  xcb_change_property(h.c, XCB_PROP_MODE_APPEND, h.fenetre, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      0, nullptr);
  xcb_flush(h.c);
  while (xcb_generic_event_t* e = xcb_wait_for_event(h.c)) {
    const bool propriete = (e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
    if (propriete) *temps = reinterpret_cast<xcb_property_notify_event_t*>(e)->time;
    std::free(e);
    if (propriete) return true;
  }
  ferme(h);
  return false;
}

}  // namespace

bool liveKeyboardAvailable() { return connexion() != nullptr; }

uint32_t displayTimeNow() {
  Horloge& h = horloge();
  // A connection lost since the last reading is made again at once, once.
  for (int essai = 0; essai < 2; ++essai) {
    uint32_t temps = 0;
    if (!ouvre(h)) break;
    if (lit(h, &temps)) return temps;
  }
  return TicksEnMillisecondes();
}

void closeDisplayClock() { ferme(horloge()); }

namespace {
bool gSuitLeClavier = true;
}  // namespace

bool followsKeyboardOwner() { return gSuitLeClavier; }
void followKeyboardOwner(bool on) { gSuitLeClavier = on; }

bool keyboardWithAnotherProgram() {
  xcb_connection_t* c = connexion();
  if (c == nullptr) return true;
  xcb_get_input_focus_reply_t* qui = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  if (qui == nullptr) return true;
  const xcb_window_t focus = qui->focus;
  std::free(qui);
  if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT) return false;
  const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t racine = ecran != nullptr ? ecran->root : XCB_NONE;
  if (focus == racine) return false;
  // One of the program's windows, or a window holding one (the window manager's frame).
  for (QWindow* w : QGuiApplication::allWindows()) {
    if (w == nullptr || w->handle() == nullptr) continue;
    xcb_window_t x = static_cast<xcb_window_t>(w->winId());
    for (int niveau = 0; niveau < 8 && x != XCB_NONE && x != racine; ++niveau) {
      if (x == focus) return false;
      xcb_query_tree_reply_t* arbre = xcb_query_tree_reply(c, xcb_query_tree(c, x), nullptr);
      if (arbre == nullptr) break;
      x = arbre->parent;
      std::free(arbre);
    }
  }
  return true;
}

void readLiveKeys(KeyboardState::KeyMap& map) {
  xcb_connection_t* c = connexion();
  if (c == nullptr) return;
  const Correspondance* table = correspondance(c);
  if (table == nullptr) return;
  const xcb_query_keymap_cookie_t touches = xcb_query_keymap(c);
  const xcb_get_input_focus_cookie_t focus = xcb_get_input_focus(c);
  xcb_get_input_focus_reply_t* qui = xcb_get_input_focus_reply(c, focus, nullptr);
  xcb_query_keymap_reply_t* reponse = xcb_query_keymap_reply(c, touches, nullptr);
  const bool nous = qui != nullptr && ClavierANous(qui->focus);
  std::free(qui);
  if (reponse == nullptr) return;
  // Another program's keys: the map keeps what the program's own events said.
  if (!nous) {
    std::free(reponse);
    return;
  }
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
