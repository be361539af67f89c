// Journeys of what the screen shows against what the document holds, with real input only: an
// opening undone by its key leaves the wall whole in the plan and lets the same click cut it again;
// every menu closed by a held Escape leaves the plan drawn; the Window menu's third entry brings
// the third document forward.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "journey/Journey.h"

namespace {

using journey::Rect;
using journey::Session;
using journey::Shot;

// Inked pixels along a row from x0 to x1.
int InkOnRow(const Shot& shot, int x0, int x1, int y) {
  int n = 0;
  for (int x = x0; x < x1; ++x) n += shot.inked(x, y) ? 1 : 0;
  return n;
}

// Pixels of the walls' green along a row from x0 to x1.
int GreenOnRow(const Shot& shot, int x0, int x1, int y) {
  int n = 0;
  for (int x = x0; x < x1; ++x) {
    const uint32_t c = shot.at(x, y);
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    n += g > r + 60 && g > b + 60 ? 1 : 0;
  }
  return n;
}

// The first and last rows of ink in the column x between y0 and y1; {-1, -1} without ink.
std::pair<int, int> InkRows(const Shot& shot, int x, int y0, int y1) {
  int first = -1, last = -1;
  for (int y = y0; y < y1; ++y)
    if (shot.inked(x, y)) {
      if (first < 0) first = y;
      last = y;
    }
  return {first, last};
}

// Whether the window titled `a` is stacked above the one titled `b`.
bool StackedAbove(const Session& s, const std::string& a, const std::string& b) {
  const std::vector<std::string> titles = s.Titles();
  const auto ia = std::find(titles.begin(), titles.end(), a);
  const auto ib = std::find(titles.begin(), titles.end(), b);
  return ia != titles.end() && ib != titles.end() && ia > ib;
}

// A wall of 20 m drawn left to right across the document's view at the row y.
void Wall(Session& s, int x0, int x1, int y) {
  ASSERT_TRUE(s.Menu("Building", "Wall")) << s.error();
  s.Click(x0, y);
  s.Click(x1, y);
}

// The view's pixels against those View ▸ Redraw gives for the same document, the pointer put back
// where it stood (at `px`, `py`; outside the view when it was): a picture kept under the name
// `name` when they differ.
int DifferencesFromRedraw(Session& s, const Shot& shown, const Rect& view, int px, int py,
                          const std::string& name) {
  EXPECT_TRUE(s.Menu("View", "Redraw")) << s.error();
  s.Move(px, py);
  const Shot redrawn = s.Settle();
  const int n = shown.differences(redrawn, view);
  if (n != 0) {
    shown.save(s.folder() / (name + "-shown.ppm"));
    redrawn.save(s.folder() / (name + "-redrawn.ppm"));
  }
  return n;
}

}  // namespace

// Building ▸ Opening cuts a window into the wall; Ctrl+Z, the pointer still there, takes it away:
// the view shows at once what View ▸ Redraw shows, and a click at the same place cuts it again
// without a word.
TEST(Journey, ScreenOpeningUndone) {
  JOURNEY_SESSION(s, "screen-opening-undone");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  const Rect view = journey::ViewOf(*w);
  const int y = w->y + 250, x0 = w->x + 150, x1 = w->x + 550, xo = w->x + 350;
  Wall(s, x0, x1, y);
  s.Move(w->x + 600, w->y + 500);
  const Shot mur = s.Settle();
  JOURNEY_QUIET(s);
  const auto [top, bottom] = InkRows(mur, x0 + 40, y - 20, y + 20);
  ASSERT_GT(bottom - top, 2) << "no wall drawn";
  // The wall's faces, green, where the opening goes; the opening's frame is drawn in black.
  auto faces = [&](const Shot& shot) {
    return GreenOnRow(shot, xo - 10, xo + 10, top) + GreenOnRow(shot, xo - 10, xo + 10, bottom);
  };
  ASSERT_EQ(faces(mur), 40);
  const int yo = (top + bottom) / 2;

  ASSERT_TRUE(s.Menu("Building", "Opening")) << s.error();
  s.Move(xo, yo);
  s.Click(xo, yo);
  const Shot ouverte = s.Settle();
  JOURNEY_QUIET(s);
  if (faces(ouverte) >= 40) s.Record("opening");
  ASSERT_LT(faces(ouverte), 40) << "the opening does not break the wall's faces";

  // Control held, as when undoing step after step: its release, which would snap the pointer
  // again, comes after the view is read.
  s.KeyDown("ctrl");
  s.Key("z");
  const Shot annulee = s.Settle();
  s.KeyUp("ctrl");
  JOURNEY_QUIET(s);
  EXPECT_EQ(DifferencesFromRedraw(s, annulee, view, xo, yo, "undone"), 0)
      << "the view after the undo is not what a redraw shows";

  // The same click, the pointer back where it was, cuts the opening again.
  s.Click(xo, yo);
  const Shot encore = s.Settle();
  JOURNEY_QUIET(s);
  EXPECT_LT(faces(encore), 40) << "the same click cuts no opening";
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// Each menu of the bar opened by a click on its title and closed by Escape held as a hand holds
// it: the view under it shows what View ▸ Redraw shows.
TEST(Journey, ScreenMenusClosedByEscape) {
  JOURNEY_SESSION(s, "screen-menus-escape");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  const Rect view = journey::ViewOf(*w);
  const int y = w->y + 250, x0 = w->x + 150, x1 = w->x + 550;
  Wall(s, x0, x1, y);
  s.Move(w->x + 600, w->y + 500);
  const Shot mur = s.Settle();
  JOURNEY_QUIET(s);
  ASSERT_GT(InkOnRow(mur, x0 + 10, x1 - 10, InkRows(mur, x0 + 40, y - 20, y + 20).first), 300)
      << "no wall drawn";
  const std::vector<std::pair<std::string, std::string>> menus = {
      {"Edit", "Undo"},
      {"Modify", "Select"},
      {"Building", "Wall"},
      {"Drafting", "Segment"},
      {"View", "Previous View"},
      {"Plane", "Previous Working Plane"},
      {"Options", "History Recording"}};
  for (const auto& [menu, item] : menus) {
    SCOPED_TRACE(menu);
    ASSERT_TRUE(s.OpenMenu(menu, item)) << s.error();
    s.HoldKey("Escape", 300);
    // The pointer stays on the menu's title, outside the view.
    const Shot apres = s.Settle();
    EXPECT_FALSE(s.Popup()) << "the menu stayed open";
    const int n = DifferencesFromRedraw(s, apres, view, w->x + 10, w->y + 5, "escape-" + menu);
    EXPECT_EQ(n, 0) << "the view after the menu closed is not what a redraw shows";
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// Three documents: the Window menu's third entry brings the third forward and opens nothing else.
TEST(Journey, ScreenWindowMenuThirdDocument) {
  JOURNEY_SESSION(s, "screen-window-third");
  std::vector<std::string> documents = {"Untitled"};
  for (int i = 0; i < 2; ++i) {
    const std::vector<std::string> before = s.Titles();
    ASSERT_TRUE(s.Menu("File", "New")) << s.error();
    const std::string title = s.WaitNewWindow(before);
    ASSERT_FALSE(title.empty()) << "no new document";
    documents.push_back(title);
    s.SetDocument(title);
    s.Settle();
  }
  JOURNEY_QUIET(s);
  // The first document in front, its menus used.
  s.SetDocument(documents[0]);
  // Raised by a click on its title bar, which the later windows leave uncovered.
  const auto premiere = s.Frame(documents[0]);
  ASSERT_TRUE(premiere);
  s.Click(premiere->x + 100, premiere->y + 5);
  s.Settle(60000, 300);
  ASSERT_TRUE(StackedAbove(s, documents[0], documents[2]));
  std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.MenuAdded("Window", 2, 3)) << s.error();
  s.WaitIdle();
  s.Settle(60000, 300);
  JOURNEY_QUIET(s);
  std::vector<std::string> after = s.Titles();
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before) << "a window opened or closed";
  EXPECT_TRUE(StackedAbove(s, documents[2], documents[0])) << "the third document is not in front";
  EXPECT_TRUE(StackedAbove(s, documents[2], documents[1])) << "the third document is not in front";
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
