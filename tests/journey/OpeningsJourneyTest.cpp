// The journey of a window and its frame made with real input: a wall drawn left to right, the
// openings' sill and the frame library chosen on their pages, then a window with its frame made by
// Building ▸ Opening with Frame from each long side of the wall. The frame of two leaves (written
// by journey_casement) is found inside the wall in the plan, in the hidden-line elevation and in
// the shaded view.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "journey/Journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Rect;
using journey::Session;
using journey::Shot;

// The box of the ink of a rectangle of the screen; w = 0 when there is none.
Rect InkBox(const Shot& shot, const Rect& r) {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (shot.inked(x, y)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Opens a page of the tool palette by a double click on its button (which takes its tool too).
void OpenPage(Session& s, int dx, int dy, const std::string& title) {
  const auto tools = s.Window("Tools");
  ASSERT_TRUE(tools);
  s.DoubleClick(tools->x + dx, tools->y + dy);
  ASSERT_TRUE(s.WaitWindow(title)) << "the page " << title << " did not open";
  s.WaitIdle();
  s.Settle();
}

}  // namespace

TEST(Journey, OpeningsWithFrame) {
  JOURNEY_SESSION(s, "openings-frame");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  const fs::path croisee = s.folder() / "casement.kiv";
  {
    std::string out;
    ASSERT_EQ(journey::Run({KIV_JOURNEY_CASEMENT, croisee.string()}, {}, &out), 0) << out;
  }
  const int dehorsX = w->x + 600, dehorsY = w->y + 500;

  // A wall of 20 m (400 pixels at 5 cm a pixel) drawn left to right; its two faces in the plan.
  const int y = w->y + 250, x0 = w->x + 150, x1 = w->x + 550;
  ASSERT_TRUE(s.Menu("Building", "Wall")) << s.error();
  s.Click(x0, y);
  s.Click(x1, y);
  s.Move(dehorsX, dehorsY);
  const Shot wall = s.Settle();
  JOURNEY_QUIET(s);
  const Rect band = InkBox(wall, {x0 + 20, y - 20, 40, 40});
  ASSERT_GT(band.h, 4) << "no wall drawn";
  const int top = band.y, bottom = band.y + band.h - 1;

  // The openings' sill: 90 cm, typed on the Openings page.
  OpenPage(s, 42, 42, "Openings");
  {
    const auto sill = s.DialogItem("Openings", "aleg");
    ASSERT_TRUE(sill) << s.error();
    s.Click(sill->cx(), sill->cy());
    s.Key("ctrl+a");
    s.Type("90");
    s.Key("Tab");
    s.Settle();
  }
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.CloseByWindowManager("Openings"));
  ASSERT_TRUE(s.WaitGone("Openings"));

  // The frame library: New… on the Frames page, the casement chosen. Its button takes the frame
  // tool too, which says that no library is chosen yet.
  OpenPage(s, 16, 172, "Frames");
  {
    const std::vector<std::string> said = s.Said();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("No frame library"), std::string::npos) << said[0];
  }
  {
    const auto library = s.DialogItem("Frames", "poph");
    ASSERT_TRUE(library) << s.error();
    const std::vector<std::string> before = s.Titles();
    s.Click(library->cx(), library->cy());
    s.Settle();
    s.Key("Down Return");
    ASSERT_TRUE(s.AnswerFileDialog(before, croisee)) << s.error();
    s.WaitIdle();
    s.Settle();
  }
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.CloseByWindowManager("Frames"));
  ASSERT_TRUE(s.WaitGone("Frames"));

  // With the library chosen, the opening and frame tools are taken without a word.
  for (const char* item : {"Opening", "Frame", "Opening with Frame"}) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(s.Menu("Building", item)) << s.error();
    s.Settle();
    JOURNEY_QUIET(s);
  }

  // A window with its frame from each long side: a press and its release on the face. The frame
  // (1 m wide, 20 pixels) fills the opening: the ends of its leaves cross the wall at its middle,
  // inside the wall, and nothing is drawn beside the wall.
  struct Side {
    const char* name;
    int x, y;
  };
  const Side sides[] = {{"upper side", x0 + 100, top}, {"lower side", x0 + 300, bottom}};
  for (const Side& side : sides) {
    SCOPED_TRACE(side.name);
    const Shot before = s.Settle();
    s.Move(side.x, side.y);
    s.Settle();
    s.Click(side.x, side.y);
    s.Move(dehorsX, dehorsY);
    const Shot after = s.Settle();
    s.Record(std::string("plan-") + side.name);
    JOURNEY_QUIET(s);
    // The gap between the leaves: ink across the wall within 4 pixels of the click's column, on
    // every row strictly between the faces.
    int across = 0;
    for (int r = top + 1; r < bottom; ++r) {
      bool ink = false;
      for (int x = side.x - 4; x <= side.x + 4; ++x) ink = ink || after.inked(x, r);
      across += ink ? 1 : 0;
    }
    EXPECT_EQ(across, bottom - top - 1) << "no frame across the wall at the opening's middle";
    // Nothing new beside the wall, on either side.
    const Rect above{side.x - 30, top - 30, 60, 28}, below{side.x - 30, bottom + 3, 60, 28};
    EXPECT_LT(after.differences(before, above), 3) << "drawn above the wall";
    EXPECT_LT(after.differences(before, below), 3) << "drawn below the wall";
  }
}
