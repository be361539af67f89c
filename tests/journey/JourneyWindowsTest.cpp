// Journeys through the program's windows with real input only (see Journey.h): two documents and
// the one raised by its title bar, the selection tool chosen with nothing selected, previews of
// tools left behind by a redraw, palettes dragged by their title bars, where pages and dialogs
// open, maximise and restore by the window manager, and no warning of Qt's painting on the way.
#include <gtest/gtest.h>

#include <string>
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
  s.Click(frame->x + frame->w / 3, frame->y + (first->y - frame->y) / 2);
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

  // The second document brought forward again the same way has drawn nothing and has its own
  // tool: a click there draws no wall.
  const auto frame2 = s.Frame(second);
  ASSERT_TRUE(frame2);
  s.Click(frame2->x + frame2->w / 2, frame2->y + (other->y - frame2->y) / 2);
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
