// Journeys through the program's windows with real input only (see Journey.h): two documents and
// the one raised by its title bar, the selection tool chosen with nothing selected, previews of
// tools left behind by a redraw, palettes dragged by their title bars, where pages and dialogs
// open, maximise and restore by the window manager, and no warning of Qt's painting on the way.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "journey/Journey.h"

namespace {

using journey::Rect;
using journey::Session;
using journey::Shot;

// Rows of ink along a horizontal line from x0 to x1 at y (a wall's faces are such rows).
int InkAlong(const Shot& shot, int x0, int x1, int y) {
  int n = 0;
  for (int x = x0; x < x1; ++x) n += shot.inked(x, y) ? 1 : 0;
  return n;
}

// A wall drawn from the Building menu by two clicks at (x0, y) and (x1, y) of the document's view.
bool DrawWall(Session& s, int x0, int x1, int y) {
  if (!s.Menu("Building", "Wall")) return false;
  s.WaitIdle();
  s.Click(x0, y);
  s.WaitIdle();
  s.Click(x1, y);
  s.WaitIdle();
  return true;
}

// Rows of the document window's view inked across nearly its whole width: the crosshair of a
// tool's band (no element of the journeys spans the view).
int CrosshairRows(const Shot& shot, const Rect& w) {
  const int x0 = w.x + 5, x1 = w.x + w.w - 30;
  int rows = 0;
  for (int y = w.y + 60; y < w.y + w.h - 60; ++y)
    rows += InkAlong(shot, x0, x1, y) > (x1 - x0) * 95 / 100 ? 1 : 0;
  return rows;
}

// The names in the window manager's state of the top-level window titled `title`
// (_NET_WM_STATE_MAXIMIZED_VERT...), read from the X server of the session.
std::vector<std::string> WmState(const Session& s, const std::string& title) {
  std::vector<std::string> names;
  Display* d = XOpenDisplay(s.displayName().c_str());
  if (d == nullptr) return names;
  const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  const Atom clients = XInternAtom(d, "_NET_CLIENT_LIST", False);
  Atom type;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  XGetWindowProperty(d, DefaultRootWindow(d), clients, 0, 1024, False, XA_WINDOW, &type, &format,
                     &count, &after, &data);
  const std::vector<::Window> list(reinterpret_cast<::Window*>(data),
                                   reinterpret_cast<::Window*>(data) + (data ? count : 0));
  if (data) XFree(data);
  for (::Window w : list) {
    unsigned char* name = nullptr;
    XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &name);
    const std::string text = name ? std::string(reinterpret_cast<char*>(name), count) : "";
    if (name) XFree(name);
    if (text != title) continue;
    unsigned char* atoms = nullptr;
    XGetWindowProperty(d, w, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &atoms);
    for (unsigned long i = 0; atoms && i < count; ++i) {
      char* n = XGetAtomName(d, reinterpret_cast<Atom*>(atoms)[i]);
      if (n) names.emplace_back(n);
      if (n) XFree(n);
    }
    if (atoms) XFree(atoms);
  }
  XCloseDisplay(d);
  return names;
}

// One of the program's windows as the X server stacks them: its title and its client area.
struct Empilee {
  std::string titre;
  Rect client;
  ::Window id = 0;  // the X window: windows of one title (each document's palettes) differ
};

// A window of the program (its class is the program's) at or below `w`, `depth` levels down; 0
// when none.
::Window ClientSous(Display* d, ::Window w, int depth) {
  XClassHint hint{};
  if (XGetClassHint(d, w, &hint)) {
    const bool kiv = hint.res_name != nullptr && std::string(hint.res_name) == "kiv";
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    if (kiv) return w;
  }
  ::Window root, parent, *children = nullptr;
  unsigned int n = 0;
  ::Window found = 0;
  if (depth > 0 && XQueryTree(d, w, &root, &parent, &children, &n))
    for (unsigned int i = 0; i < n && found == 0; ++i)
      found = ClientSous(d, children[i], depth - 1);
  if (children) XFree(children);
  return found;
}

// Waits until `done` holds, looked at every 50 ms, for at most a minute.
template <class F>
bool Attendre(F done) {
  for (int i = 0; i < 1200; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// The program's viewable top-level windows from the bottom of the X server's stack to its top.
std::vector<Empilee> Pile(const Session& s) {
  std::vector<Empilee> pile;
  Display* d = XOpenDisplay(s.displayName().c_str());
  if (d == nullptr) return pile;
  const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  ::Window root, parent, *children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i) {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
      const ::Window client = ClientSous(d, children[i], 3);
      if (client == 0) continue;
      Atom type;
      int format;
      unsigned long count = 0, after;
      unsigned char* name = nullptr;
      XGetWindowProperty(d, client, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &name);
      Empilee e;
      e.id = client;
      e.titre = name ? std::string(reinterpret_cast<char*>(name), count) : "";
      if (name) XFree(name);
      XWindowAttributes c{};
      XGetWindowAttributes(d, client, &c);
      int x = 0, y = 0;
      ::Window child;
      XTranslateCoordinates(d, client, DefaultRootWindow(d), 0, 0, &x, &y, &child);
      e.client = Rect{x, y, c.width, c.height};
      pile.push_back(e);
    }
    if (children) XFree(children);
  }
  XCloseDisplay(d);
  return pile;
}

// The place in the stack (from 0 at the bottom) of the first window that `is` picks; -1 for none.
template <class Is>
int Rang(const std::vector<Empilee>& pile, Is is) {
  for (size_t i = 0; i < pile.size(); ++i)
    if (is(pile[i])) return static_cast<int>(i);
  return -1;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A point on a window's title bar: 1/part of the way across its frame, halfway down between the
// frame's top and the client's.
std::pair<int, int> OnTitleBar(const Rect& frame, const Rect& client, int part = 2) {
  return {frame.x + frame.w / part, frame.y + (client.y - frame.y) / 2};
}

}  // namespace

// Two documents: the one behind raised by a click on its title bar takes the menu's command at
// once. The wall drawn there shows in its window and nowhere else, and the other document keeps
// its own tool.
TEST(Journey, WindowsRaised) {
  JOURNEY_SESSION(s, "windows-raised");
  const std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "New")) << s.error();
  const std::string second = s.WaitNewWindow(before);
  ASSERT_FALSE(second.empty()) << "no second document";
  s.Settle();
  JOURNEY_QUIET(s);
  const auto first = s.Window("Untitled");
  const auto frame = s.Frame("Untitled");
  const auto other = s.Window(second);
  ASSERT_TRUE(first && frame && other);
  ASSERT_GT(other->y, first->y) << "the new window covers the first's title bar";

  // The first document raised by its title bar, above the second's frame.
  const auto [fx, fy] = OnTitleBar(*frame, *first, 3);
  s.Click(fx, fy);
  s.SetDocument("Untitled");
  s.Settle();
  const int y = first->y + 300, x0 = first->x + 150, x1 = first->x + 450;
  const Shot before2 = s.Settle();
  ASSERT_TRUE(DrawWall(s, x0, x1, y)) << s.error();
  s.Move(first->x + 600, first->y + 500);
  const Shot after = s.Settle();
  JOURNEY_QUIET(s);
  // The wall's two faces, 4 pixels either side of its line, in the raised window.
  EXPECT_GT(InkAlong(after, x0 + 20, x1 - 20, y - 4), 200) << "no wall in the raised document";
  EXPECT_GT(InkAlong(after, x0 + 20, x1 - 20, y + 4), 200);
  if (::testing::Test::HasFailure()) s.Record("raised");
  (void)before2;

  // The second document brought forward again, by its entry in the Window menu (the first
  // window covers its title bar but for the window manager's buttons), has drawn nothing and has
  // its own tool: a click there draws no wall.
  ASSERT_TRUE(s.MenuAdded("Window", 1, 2)) << s.error();
  s.SetDocument(second);
  s.Settle();
  const auto back = s.Window(second);
  ASSERT_TRUE(back);
  const Shot empty = s.Settle();
  EXPECT_EQ(InkAlong(empty, back->x + 170, back->x + 430, back->y + 280), 0);
  s.Click(back->x + 150, back->y + 200);
  s.Click(back->x + 450, back->y + 200);
  s.Move(back->x + 600, back->y + 500);
  const Shot still = s.Settle();
  JOURNEY_QUIET(s);
  EXPECT_LT(InkAlong(still, back->x + 170, back->x + 430, back->y + 196), 20)
      << "the second document took the first's tool";
  if (::testing::Test::HasFailure()) s.Record("second");
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// Modify ▸ Select with nothing selected, another tool active: the selection tool is the tool, with
// nothing said; the next clicks select, draw nothing and start no other tool.
TEST(Journey, WindowsSelectTool) {
  JOURNEY_SESSION(s, "windows-select");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  ASSERT_TRUE(s.Menu("Building", "Wall")) << s.error();
  s.Settle();
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("Modify", "Select")) << s.error();
  s.Settle();
  JOURNEY_QUIET(s);
  const Shot before = s.Settle();
  s.Click(w->x + 150, w->y + 200);
  s.Click(w->x + 450, w->y + 200);
  s.Move(w->x + 600, w->y + 500);
  const Shot after = s.Settle();
  JOURNEY_QUIET(s);
  EXPECT_LT(InkAlong(after, w->x + 170, w->x + 430, w->y + 200), 20) << "a tool drew";
  if (::testing::Test::HasFailure()) s.Record("select");
  (void)before;
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// The Opening tool's band over a wall, then View ▸ Fit Drawing from the menu: the view drawn anew
// shows the model alone, no door or crosshair left where the pointer was before the camera moved.
TEST(Journey, WindowsStalePreview) {
  JOURNEY_SESSION(s, "windows-preview");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  // A vertical wall, so that no face of it spans the view's width.
  ASSERT_TRUE(s.Menu("Building", "Wall")) << s.error();
  s.Click(w->x + 300, w->y + 120);
  s.Click(w->x + 300, w->y + 320);
  ASSERT_TRUE(s.Menu("Building", "Opening")) << s.error();
  s.Settle();
  s.Move(w->x + 296, w->y + 220);
  const Shot band = s.Settle();
  JOURNEY_QUIET(s);
  ASSERT_GT(CrosshairRows(band, *w), 0) << "no band over the wall";
  ASSERT_TRUE(s.Menu("View", "Fit Drawing")) << s.error();
  const Shot fitted = s.Settle();
  JOURNEY_QUIET(s);
  EXPECT_EQ(CrosshairRows(fitted, *w), 0) << "the band stayed through the new camera";
  EXPECT_GT(fitted.differences(band, {w->x, w->y + 60, w->w - 30, w->h - 120}), 100)
      << "the drawing was not fitted";
  if (::testing::Test::HasFailure()) {
    s.Record("fitted");
    band.save(s.folder() / "band.ppm");
  }
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// The house drawn every way the View and Perspective menus draw it: axonometry, hidden lines,
// OpenGL lines and shaded faces, zoomed in and out, back to plan. Each drawing is made in the
// window's paint: no warning of Qt's painting comes on the error stream (JOURNEY_QUIET fails on
// the first), and every view shows the house.
TEST(Journey, WindowsPainting) {
  JOURNEY_SESSION(s, "windows-painting");
  const std::string title = s.OpenHouse();
  ASSERT_FALSE(title.empty()) << s.error();
  const auto w = s.Window(title);
  ASSERT_TRUE(w);
  const Rect view{w->x + 5, w->y + 60, w->w - 30, w->h - 120};
  const std::pair<const char*, const char*> steps[] = {
      {"View", "Axonometry from -X -Y"}, {"Perspective", "Hidden Lines"},
      {"View", "Zoom In"},               {"View", "Zoom Out"},
      {"View", "OpenGL Lines"},          {"View", "OpenGL Shaded Faces"},
      {"View", "Plain Drawing"},         {"View", "Plan"},
      {"View", "Fit Drawing"},           {"View", "Redraw"},
  };
  for (const auto& [menu, item] : steps) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(s.Menu(menu, item)) << s.error();
    s.Move(view.cx(), view.cy());
    s.Move(view.cx() + 40, view.cy() + 30);
    const Shot shot = s.Settle(60000, 200);
    JOURNEY_QUIET(s);
    EXPECT_GT(shot.inkIn(view), 200) << "nothing drawn";
    if (::testing::Test::HasFailure()) s.Record(std::string("painting-") + item);
  }
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// The document window maximised by a double click on its title bar (the window manager's own
// maximise), then restored the same way: maximised, the whole window stays on the screen with its
// scroll bars and the window manager's state says so; restored, the window has its size and place
// from before, and the view draws in all of it each time.
TEST(Journey, WindowsMaximise) {
  JOURNEY_SESSION(s, "windows-maximise");
  const auto before = s.Window("Untitled");
  const auto frame = s.Frame("Untitled");
  ASSERT_TRUE(before && frame);
  auto [tx, ty] = OnTitleBar(*frame, *before);
  s.DoubleClick(tx, ty);
  s.Settle(60000, 300);
  JOURNEY_QUIET(s);
  const auto big = s.Window("Untitled");
  const auto bigFrame = s.Frame("Untitled");
  ASSERT_TRUE(big && bigFrame);
  const std::vector<std::string> state = WmState(s, "Untitled");
  EXPECT_TRUE(Has(state, "_NET_WM_STATE_MAXIMIZED_VERT") &&
              Has(state, "_NET_WM_STATE_MAXIMIZED_HORZ"))
      << "the window manager does not know the window maximised";
  EXPECT_GT(big->w, before->w);
  EXPECT_GT(big->h, before->h);
  EXPECT_LE(bigFrame->y + bigFrame->h, 1024) << "the window leaves the screen at the bottom";
  EXPECT_LE(big->y + big->h, 1024);
  EXPECT_LE(big->x + big->w, 1280);
  EXPECT_GE(big->x, 0);
  EXPECT_GE(big->y, 0);
  // The horizontal scroll bar's grey runs along the bottom of the window, on the screen.
  const Shot shot = s.Screen();
  const uint32_t bar = shot.at(big->x + big->w / 2, big->y + big->h - 8);
  EXPECT_NE(bar, 0xFFFFFFu) << "no scroll bar at the bottom of the maximised window";
  if (::testing::Test::HasFailure()) s.Record("maximised");

  auto [bx, by] = OnTitleBar(*bigFrame, *big);
  s.DoubleClick(bx, by);
  s.Settle(60000, 300);
  JOURNEY_QUIET(s);
  const auto after = s.Window("Untitled");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->x, before->x);
  EXPECT_EQ(after->y, before->y);
  EXPECT_EQ(after->w, before->w);
  EXPECT_EQ(after->h, before->h);
  EXPECT_FALSE(Has(WmState(s, "Untitled"), "_NET_WM_STATE_MAXIMIZED_VERT"));
  if (::testing::Test::HasFailure()) s.Record("restored");
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// The Placed drawings page, opened by a double click on its button of the Tools palette, dragged
// by its title bar to another place: its pop-ups still open, beside their items where the page is
// now (the Library pop-up's list shows under its item).
TEST(Journey, WindowsDraggedPalette) {
  JOURNEY_SESSION(s, "windows-dragged");
  const auto tools = s.Window("Tools");
  ASSERT_TRUE(tools);
  s.DoubleClick(tools->x + 42, tools->y + 172);
  ASSERT_TRUE(s.WaitWindow("Placed drawings")) << "the page did not open";
  s.Settle();
  JOURNEY_QUIET(s);
  const auto page = s.Window("Placed drawings");
  const auto frame = s.Frame("Placed drawings");
  ASSERT_TRUE(page && frame);
  // Dragged by its title bar 200 pixels left and 150 up.
  const auto [gx, gy] = OnTitleBar(*frame, *page);
  const std::vector<std::string> env = {"DISPLAY=" + s.displayName()};
  journey::Run({"xdotool", "mousemove", "--sync", std::to_string(gx), std::to_string(gy),
                "mousedown", "1"},
               env);
  for (int step = 1; step <= 10; ++step)
    journey::Run({"xdotool", "mousemove", "--sync", std::to_string(gx - 20 * step),
                  std::to_string(gy - 15 * step)},
                 env);
  journey::Run({"xdotool", "mouseup", "1"}, env);
  s.Settle();
  const auto moved = s.Window("Placed drawings");
  ASSERT_TRUE(moved);
  ASSERT_LT(moved->x, page->x - 100) << "the page was not dragged";
  // The Library pop-up, clicked: its list shows under the item.
  const Shot before = s.Settle();
  s.Click(moved->x + 200, moved->y + 96);
  const Shot open = s.Settle();
  JOURNEY_QUIET(s);
  const Rect beside{moved->x + 70, moved->y + 108, 100, 16};
  EXPECT_GT(open.differences(before, beside), 50) << "no pop-up under its item";
  const Rect old{page->x + 70, page->y + 108, 100, 16};
  EXPECT_LT(open.differences(before, old), 10) << "a pop-up where the page was";
  if (::testing::Test::HasFailure()) s.Record("popup");
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// Options > Document Lists..., its Units page, a double click on the first unit: the unit's dialog
// opens above the lists window (the X server stacks it higher), where the user sees it.
TEST(Journey, WindowsDialogAboveItsSettingsWindow) {
  JOURNEY_SESSION(s, "windows-dialog-above");
  ASSERT_TRUE(s.Menu("Options", "Document Lists\u2026")) << s.error();
  const auto lists = s.WaitWindow("Document lists");
  ASSERT_TRUE(lists) << "no lists window";
  s.Settle();
  JOURNEY_QUIET(s);
  // The Units page, the tenth of the page list (rows of 16 pixels from (8, 9) of the window).
  s.Click(lists->x + 40, lists->y + 9 + 9 * 16 + 8);
  s.Settle();
  const std::vector<std::string> avant = s.Titles();
  // The page is laid out at (175, 35) of the window; its list at (8, 8) of the page, the first
  // unit on its top row.
  s.DoubleClick(lists->x + 175 + 8 + 100, lists->y + 35 + 8 + 7);
  const std::string dialogue = s.WaitNewWindow(avant);
  ASSERT_FALSE(dialogue.empty()) << "no dialog opened";
  s.Settle();
  std::vector<Empilee> pile;
  Attendre([&] {
    pile = Pile(s);
    return Rang(pile, [&](const Empilee& e) { return e.titre == dialogue; }) >= 0;
  });
  const int rangDialogue = Rang(pile, [&](const Empilee& e) { return e.titre == dialogue; });
  const int rangListes = Rang(pile, [](const Empilee& e) { return e.titre == "Document lists"; });
  ASSERT_GE(rangDialogue, 0);
  ASSERT_GE(rangListes, 0);
  EXPECT_GT(rangDialogue, rangListes) << "\"" << dialogue << "\" opened under the lists window";
  if (::testing::Test::HasFailure()) s.Record("dialog");
  s.Key("Escape");
  EXPECT_TRUE(s.WaitGone(dialogue));
  s.Settle();
  JOURNEY_QUIET(s);
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// The Walls family's button of the Tools palette, held: its pop-up opens over the palette, its
// first tool under the pointer and in front (the X server stacks it higher); released there, the
// pop-up goes.
TEST(Journey, WindowsFamilyPopUpAboveItsPalette) {
  JOURNEY_SESSION(s, "windows-family-popup");
  const auto tools = s.WaitWindow("Tools");
  ASSERT_TRUE(tools) << "no tool palette";
  s.Settle();
  const int x = tools->x + 16, y = tools->y + 16;
  s.Press(x, y);
  s.Move(x + 2, y + 2);
  s.Settle();
  std::vector<Empilee> pile;
  const auto popUp = [&](const Empilee& e) {
    return e.titre != "Tools" && e.client.contains(x + 2, y + 2) && e.client.w < tools->w * 3;
  };
  Attendre([&] {
    pile = Pile(s);
    return Rang(pile, popUp) >= 0;
  });
  const int rangPopUp = Rang(pile, popUp);
  const int rangOutils = Rang(pile, [](const Empilee& e) { return e.titre == "Tools"; });
  EXPECT_GE(rangPopUp, 0) << "no pop-up under the pointer";
  EXPECT_GT(rangPopUp, rangOutils) << "the pop-up opened behind the tool palette";
  if (::testing::Test::HasFailure()) s.Record("popup");
  s.Release(x + 2, y + 2);
  s.Settle();
  EXPECT_TRUE(Attendre([&] { return Rang(Pile(s), popUp) < 0; })) << "the pop-up stayed";
  JOURNEY_QUIET(s);
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// Pages and dialogs where the user finds them: the Walls and Openings pages opened by double clicks
// on their family buttons of the Tools palette stand one off the other, not one over the other;
// the About box opens over its document window, centred across it.
TEST(Journey, WindowsPlacement) {
  JOURNEY_SESSION(s, "windows-placement");
  const auto tools = s.Window("Tools");
  ASSERT_TRUE(tools);
  s.DoubleClick(tools->x + 16, tools->y + 16);
  ASSERT_TRUE(s.WaitWindow("Walls")) << "the Walls page did not open";
  s.Settle();
  s.DoubleClick(tools->x + 42, tools->y + 42);
  ASSERT_TRUE(s.WaitWindow("Openings")) << "the Openings page did not open";
  s.Settle();
  JOURNEY_QUIET(s);
  const auto walls = s.Window("Walls");
  const auto openings = s.Window("Openings");
  ASSERT_TRUE(walls && openings);
  EXPECT_FALSE(walls->x == openings->x && walls->y == openings->y)
      << "the two pages opened at the same place";
  // The Openings page, opened last, is in front: its title bar shows where the pages overlap.
  const auto frame = s.Frame("Openings");
  ASSERT_TRUE(frame);
  if (::testing::Test::HasFailure()) s.Record("pages");

  const auto doc = s.Window("Untitled");
  ASSERT_TRUE(doc);
  ASSERT_TRUE(s.Menu("Help", "About KiV…")) << s.error();
  const auto about = s.WaitWindow("About KiV");
  ASSERT_TRUE(about) << "no About box";
  s.Settle();
  EXPECT_NEAR(about->cx(), doc->cx(), 20) << "the About box is not centred on its document";
  EXPECT_GT(about->y, doc->y) << "the About box is not over its document";
  EXPECT_LT(about->y + about->h, doc->y + doc->h);
  if (::testing::Test::HasFailure()) s.Record("about");
  ASSERT_TRUE(s.DialogButton("About KiV", "okok")) << s.error();
  EXPECT_TRUE(s.WaitGone("About KiV"));
  JOURNEY_QUIET(s);
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// Twenty-five documents opened one after the other by Ctrl+N: every document window, the window
// manager's title bar and borders included, lies whole on the screen, and none lies exactly over
// another.
TEST(Journey, WindowsCascadeOfManyDocuments) {
  JOURNEY_SESSION(s, "windows-cascade");
  ASSERT_TRUE(s.WaitWindow("Untitled"));
  std::vector<std::string> documents = {"Untitled"};
  for (int i = 1; i < 25; ++i) {
    const std::vector<std::string> before = s.Titles();
    s.Key("ctrl+n");
    const std::string title = s.WaitNewWindow(before);
    ASSERT_FALSE(title.empty()) << "Ctrl+N opened no document after " << i;
    documents.push_back(title);
    s.WaitIdle();
  }
  const Shot screen = s.Settle();
  JOURNEY_QUIET(s);
  std::vector<Rect> frames;
  for (const std::string& title : documents) {
    const auto frame = s.Frame(title);
    const auto inside = s.Window(title);
    ASSERT_TRUE(frame && inside) << title << " is not on the screen";
    EXPECT_TRUE(frame->x >= 0 && frame->y >= 0 && frame->x + frame->w <= screen.w &&
                frame->y + frame->h <= screen.h)
        << title << " at " << frame->x << ", " << frame->y << ", " << frame->w << " by "
        << frame->h << " leaves the screen of " << screen.w << " by " << screen.h;
    for (size_t k = 0; k < frames.size(); ++k)
      EXPECT_FALSE(frames[k].x == frame->x && frames[k].y == frame->y)
          << title << " lies exactly over " << documents[k] << " at " << frame->x << ", "
          << frame->y;
    frames.push_back(*frame);
  }
  if (::testing::Test::HasFailure()) s.Record("cascade");
  // The menus are taken from the front document: the first lies under the others.
  s.SetDocument(documents.back());
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// Options > Document Settings… opens the settings window clear of the document window's menu bar
// and message line, its title bar included: the menus stay within reach while it is open, and its
// OK (at (496, 6) of the window, 74 by 22) closes it; opened again it has the keys, and Escape
// closes it.
TEST(Journey, WindowsSettingsClearOfTheMenus) {
  JOURNEY_SESSION(s, "windows-settings-menus");
  const auto doc = s.Window("Untitled");
  ASSERT_TRUE(doc);
  ASSERT_TRUE(s.Menu("Options", "Document Settings\u2026")) << s.error();
  ASSERT_TRUE(s.WaitWindow("Document settings")) << "no settings window";
  s.Settle();
  JOURNEY_QUIET(s);
  const auto frame = s.Frame("Document settings");
  const auto settings = s.Window("Document settings");
  ASSERT_TRUE(frame && settings);
  // The menu bar and the message line: the top 20 and next 18 pixels of the document window.
  const Rect bars{doc->x, doc->y, doc->w, 38};
  const bool over = frame->x < bars.x + bars.w && frame->x + frame->w > bars.x &&
                    frame->y < bars.y + bars.h && frame->y + frame->h > bars.y;
  EXPECT_FALSE(over) << "the settings window at " << frame->x << ", " << frame->y
                     << " covers the document window's bars from " << bars.y << " to "
                     << bars.y + bars.h;
  if (::testing::Test::HasFailure()) s.Record("settings");
  // A menu of the document window is reached with the settings window open.
  ASSERT_TRUE(s.Menu("Options", "Document Lists\u2026")) << s.error();
  ASSERT_TRUE(s.WaitWindow("Document lists")) << "no lists window";
  s.Settle();
  ASSERT_TRUE(s.CloseByWindowManager("Document lists"));
  ASSERT_TRUE(s.WaitGone("Document lists"));
  s.Settle();
  s.Click(settings->x + 533, settings->y + 17);
  EXPECT_TRUE(s.WaitGone("Document settings")) << "OK left the settings window open";
  // Opened again, it takes the keys as a dialog does: Escape, with no click in it, closes it.
  ASSERT_TRUE(s.Menu("Options", "Document Settings\u2026")) << s.error();
  ASSERT_TRUE(s.WaitWindow("Document settings")) << "no settings window";
  s.Settle();
  s.Key("Escape");
  EXPECT_TRUE(s.WaitGone("Document settings", 20000)) << "Escape left the settings window open";
  if (::testing::Test::HasFailure()) s.Record("settings-escape");
  JOURNEY_QUIET(s);
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// Two documents, the first in front: Alt+Ctrl+P brings the second forward as it is, at its size
// and place, with its palettes where they were and every window of the program still open; the
// first stays where it was too.
TEST(Journey, WindowsSecondDocumentByItsKeys) {
  JOURNEY_SESSION(s, "windows-keys");
  const std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "New")) << s.error();
  const std::string second = s.WaitNewWindow(before);
  ASSERT_FALSE(second.empty()) << "no second document";
  s.Settle();
  JOURNEY_QUIET(s);
  // The second document's windows as it left them, its palettes shown.
  const std::vector<Empilee> laissees = Pile(s);
  // The first document raised by its title bar, above the second.
  const auto first = s.Window("Untitled");
  const auto frame = s.Frame("Untitled");
  ASSERT_TRUE(first && frame);
  const auto [fx, fy] = OnTitleBar(*frame, *first, 3);
  s.Click(fx, fy);
  s.SetDocument("Untitled");
  s.Settle(60000, 300);
  JOURNEY_QUIET(s);
  const std::vector<Empilee> avant = Pile(s);
  const auto estSeconde = [&](const Empilee& e) { return e.titre == second; };
  const auto estPremiere = [](const Empilee& e) { return e.titre == "Untitled"; };
  ASSERT_LT(Rang(avant, estSeconde), Rang(avant, estPremiere)) << "the first is not in front";

  // The keys held down until the program has taken them, as a hand holds them.
  ASSERT_TRUE(s.WaitFocus());
  const std::vector<std::string> env = {"DISPLAY=" + s.displayName()};
  journey::Run({"xdotool", "keydown", "ctrl+alt+p"}, env);
  s.WaitIdle();
  journey::Run({"xdotool", "keyup", "p", "keyup", "alt", "keyup", "ctrl"}, env);
  s.SetDocument(second);
  s.Settle(60000, 300);
  JOURNEY_QUIET(s);
  // The second's palettes come back as it comes forward: on a busy machine the window manager may
  // map them after the program has gone idle.
  std::vector<Empilee> apres;
  Attendre([&] {
    apres = Pile(s);
    return std::all_of(laissees.begin(), laissees.end(), [&](const Empilee& e) {
      return Rang(apres, [&](const Empilee& a) { return a.id == e.id; }) >= 0;
    });
  });
  EXPECT_GT(Rang(apres, estSeconde), Rang(apres, estPremiere)) << "the second is not in front";
  std::vector<std::string> titresAvant, titresApres;
  for (const Empilee& e : avant) titresAvant.push_back(e.titre);
  for (const Empilee& e : apres) titresApres.push_back(e.titre);
  std::sort(titresAvant.begin(), titresAvant.end());
  std::sort(titresApres.begin(), titresApres.end());
  EXPECT_EQ(titresApres, titresAvant) << "a window closed or opened";
  // Every window at its place and size: the documents and the second's palettes as it left them
  // (each document has palettes of its own, of the same titles; the first's are hidden now).
  for (const Empilee& e : laissees) {
    SCOPED_TRACE(e.titre);
    const int i = Rang(apres, [&](const Empilee& a) { return a.id == e.id; });
    EXPECT_GE(i, 0) << "the window is not shown";
    if (i < 0) continue;
    EXPECT_EQ(apres[i].client.x, e.client.x);
    EXPECT_EQ(apres[i].client.y, e.client.y);
    EXPECT_EQ(apres[i].client.w, e.client.w);
    EXPECT_EQ(apres[i].client.h, e.client.h);
  }
  if (::testing::Test::HasFailure()) s.Record("second");
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// Options > Grid... opens the document settings on the Grid page. Its colour swatch, pressed,
// shows its grid of colours above the settings window (the X server stacks it higher, and its
// colours show); Grid by Two Points, clicked twice in the plan, leaves the page selector naming
// the Grid page that is still shown.
TEST(Journey, WindowsSettingsPage) {
  JOURNEY_SESSION(s, "windows-settings");
  const auto doc = s.Window("Untitled");
  ASSERT_TRUE(doc);
  ASSERT_TRUE(s.Menu("Options", "Grid…")) << s.error();
  const auto page = s.WaitWindow("Document settings");
  ASSERT_TRUE(page) << "no settings window";
  s.Settle();
  JOURNEY_QUIET(s);
  // The page lies one pixel right and below the window's marker at (175, 35); the swatch is at
  // (175, 296) of the page, 40 by 20; the selector at (176, 8) of the window, 244 by 20.
  const Rect swatch{page->x + 176 + 175, page->y + 36 + 296, 40, 20};
  const Rect selecteur{page->x + 176, page->y + 8, 244, 20};
  const std::string selecteurAvant = journey::Picture(s.Settle(), selecteur);

  s.Press(swatch.cx(), swatch.cy());
  const Shot open = s.Settle();
  const std::vector<Empilee> pile = Pile(s);
  const int grille = Rang(pile, [&](const Empilee& e) {
    return std::abs(e.client.x - (swatch.x + swatch.w)) <= 1 &&
           std::abs(e.client.y - swatch.y) <= 1;
  });
  const int reglages = Rang(pile, [](const Empilee& e) { return e.titre == "Document settings"; });
  EXPECT_GE(grille, 0) << "no colour grid beside the swatch";
  EXPECT_GT(grille, reglages) << "the colour grid is behind the settings window";
  int couleurs = 0;
  {
    std::vector<uint32_t> vues;
    const Rect g{swatch.x + swatch.w, swatch.y, 160, 160};
    for (int y = g.y; y < g.y + g.h; y += 5)
      for (int x = g.x; x < g.x + g.w; x += 5)
        if (std::find(vues.begin(), vues.end(), open.at(x, y)) == vues.end())
          vues.push_back(open.at(x, y));
    couleurs = static_cast<int>(vues.size());
  }
  EXPECT_GT(couleurs, 100) << "the colour grid does not show";
  if (::testing::Test::HasFailure()) s.Record("grid");
  s.Release(swatch.cx(), swatch.cy());
  s.Settle();
  JOURNEY_QUIET(s);

  // Two clicks in the plan, right of the settings window.
  const int x0 = page->x + page->w + 60, y0 = doc->y + 200;
  ASSERT_LT(x0 + 100, doc->x + doc->w - 30) << "no room in the plan beside the settings window";
  ASSERT_TRUE(s.Menu("Plane", "Grid by Two Points")) << s.error();
  s.Click(x0, y0);
  s.Click(x0 + 100, y0 + 60);
  const Shot apres = s.Settle();
  JOURNEY_QUIET(s);
  EXPECT_TRUE(journey::Picture(apres, selecteur) == selecteurAvant)
      << "the page selector changed while the Grid page stays";
  if (::testing::Test::HasFailure()) s.Record("selector");
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

namespace {

// The title of the window that has the keyboard, as xdotool reads it; empty for none.
std::string Clavier(const Session& s) {
  std::string out;
  if (journey::Run({"xdotool", "getwindowfocus", "getwindowname"}, {"DISPLAY=" + s.displayName()},
                   &out) != 0)
    return {};
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace

// Two documents; the window manager minimises the one in front: its palettes go with it and the
// other document's come, with the keyboard in the other document's window. Both minimised, no
// palette is left; the first restored comes back with its palettes and takes the keyboard.
TEST(Journey, WindowsMinimised) {
  JOURNEY_SESSION(s, "windows-minimised");
  const std::vector<std::string> premieres = s.VisibleWindowIds("Tools");
  ASSERT_EQ(premieres.size(), 1u) << "the first document has no tool palette";
  const std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "New")) << s.error();
  const std::string second = s.WaitNewWindow(before);
  ASSERT_FALSE(second.empty()) << "no second document";
  s.SetDocument(second);
  s.Settle();
  JOURNEY_QUIET(s);
  // On a busy machine the window manager may swap the palettes after the program has gone idle.
  std::vector<std::string> secondes;
  Attendre([&] {
    secondes = s.VisibleWindowIds("Tools");
    return secondes.size() == 1 && secondes != premieres;
  });
  ASSERT_EQ(secondes.size(), 1u);
  ASSERT_NE(secondes, premieres) << "the second document shows the first's palette";
  const std::vector<std::string> env = {"DISPLAY=" + s.displayName()};

  journey::Run({"xdotool", "search", "--onlyvisible", "--name", "^" + second + "$",
                "windowminimize"},
               env);
  ASSERT_TRUE(s.WaitGone(second)) << "the window manager did not minimise the window";
  s.SetDocument("Untitled");
  EXPECT_TRUE(Attendre([&] { return s.VisibleWindowIds("Tools") == premieres; }))
      << "the palettes did not follow the window left in front";
  EXPECT_TRUE(Attendre([&] { return Clavier(s) == "Untitled"; }))
      << "the keyboard is with " << Clavier(s);

  journey::Run({"xdotool", "search", "--onlyvisible", "--name", "^Untitled$", "windowminimize"},
               env);
  ASSERT_TRUE(s.WaitGone("Untitled"));
  EXPECT_TRUE(Attendre([&] { return s.VisibleWindowIds("Tools").empty(); }))
      << "a palette stayed with every document window minimised";

  journey::Run({"xdotool", "search", "--name", "^Untitled$", "windowactivate"}, env);
  ASSERT_TRUE(s.WaitWindow("Untitled")) << "the window manager did not restore the window";
  EXPECT_TRUE(Attendre([&] { return s.VisibleWindowIds("Tools") == premieres; }))
      << "the palettes did not come back with their window";
  EXPECT_TRUE(Attendre([&] { return Clavier(s) == "Untitled"; }))
      << "the keyboard is with " << Clavier(s);
  s.Settle();
  JOURNEY_QUIET(s);
  if (::testing::Test::HasFailure()) s.Record("minimised");
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// One document in two windows: the window manager minimising the one in the back, then the one in
// front, leaves the document's palettes on the screen with the window left, which has the keyboard.
TEST(Journey, WindowsMinimisedSameDocument) {
  JOURNEY_SESSION(s, "windows-minimised-same");
  const std::vector<std::string> palettes = s.VisibleWindowIds("Tools");
  ASSERT_EQ(palettes.size(), 1u) << "the document has no tool palette";
  ASSERT_TRUE(s.Menu("Options", "New Window on Document")) << s.error();
  ASSERT_TRUE(s.WaitWindow("Untitled:2")) << "no second window";
  s.SetDocument("Untitled:2");
  s.Settle();
  JOURNEY_QUIET(s);
  const std::vector<std::string> env = {"DISPLAY=" + s.displayName()};
  const auto minimiser = [&](const std::string& title) {
    journey::Run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$",
                  "windowminimize"},
                 env);
    return s.WaitGone(title);
  };

  ASSERT_TRUE(minimiser("Untitled:1")) << "the window manager did not minimise the window";
  EXPECT_TRUE(Attendre([&] { return Clavier(s) == "Untitled:2"; }))
      << "the keyboard is with " << Clavier(s);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(s.VisibleWindowIds("Tools"), palettes) << "the palette went with the window in the back";

  journey::Run({"xdotool", "search", "--name", "^Untitled:1$", "windowactivate"}, env);
  ASSERT_TRUE(s.WaitWindow("Untitled:1")) << "the window manager did not restore the window";
  s.SetDocument("Untitled:1");
  EXPECT_TRUE(Attendre([&] { return Clavier(s) == "Untitled:1"; }))
      << "the keyboard is with " << Clavier(s);
  s.Settle();
  ASSERT_TRUE(minimiser("Untitled:1"));
  s.SetDocument("Untitled:2");
  EXPECT_TRUE(Attendre([&] { return Clavier(s) == "Untitled:2"; }))
      << "the keyboard is with " << Clavier(s);
  EXPECT_TRUE(Attendre([&] { return s.VisibleWindowIds("Tools") == palettes; }))
      << "the palette did not stay with the window left in front";
  journey::Run({"xdotool", "search", "--name", "^Untitled:1$", "windowactivate"}, env);
  ASSERT_TRUE(s.WaitWindow("Untitled:1"));
  s.SetDocument("Untitled:1");
  s.Settle();
  JOURNEY_QUIET(s);
  if (::testing::Test::HasFailure()) s.Record("minimised-same");
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
