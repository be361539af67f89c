// The journey of two documents' hidden lines: the two-storey house (A) and a building of 3 × 3
// rooms (B), both in axonometry. Hidden lines in A, then in B, then A brought forward by its title
// bar: A's view shows the picture it showed before B's run, its message line still the summary of
// its own run, and its HPGL plot is the one it gave before, stroke for stroke.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "journey/Journey.h"
#include "support/TracesHpgl.h"

namespace {

namespace fs = std::filesystem;
using journey::Picture;
using journey::Rect;
using journey::Session;
using journey::Shot;

Rect MessageLine(const Rect& w) { return {w.x + 2, w.y + 20, w.w - 40, 18}; }
Rect ViewOf(const Rect& w) { return {w.x + 5, w.y + 45, w.w - 40, w.h - 80}; }

// A point of the window manager's title bar over the window.
std::pair<int, int> OnTitleBar(const Rect& frame, const Rect& client) {
  return {frame.x + frame.w / 3, frame.y + (client.y - frame.y) / 2};
}

// The document `title` brought forward by its title bar and made the one the menus are taken from.
void Raise(Session& s, const std::string& title) {
  const auto frame = s.Frame(title);
  const auto client = s.Window(title);
  ASSERT_TRUE(frame && client) << title;
  const auto [x, y] = OnTitleBar(*frame, *client);
  s.Click(x, y);
  s.SetDocument(title);
  ASSERT_TRUE(s.WaitIdle());
  s.Settle(30000, 500);
}

// The view in axonometry, the drawing fitted.
void Axonometry(Session& s) {
  for (const char* item : {"Axonometry from -X -Y", "Fit Drawing"}) {
    ASSERT_TRUE(s.Menu("View", item)) << s.error();
    ASSERT_TRUE(s.WaitIdle());
    s.Settle(30000, 500);
  }
}

// Perspective ▸ Hidden Lines, waited for.
void HiddenLines(Session& s) {
  ASSERT_TRUE(s.Menu("Perspective", "Hidden Lines")) << s.error();
  ASSERT_TRUE(s.WaitIdle(120000));
  s.Settle(30000, 1000);
}

// Export ▸ HPGL/2 Plot… into `file`; its strokes, dots left out.
std::vector<kivtest::TraitHpgl> Plot(Session& s, const fs::path& file) {
  std::vector<kivtest::TraitHpgl> out;
  EXPECT_TRUE(s.WaitIdle());
  const std::vector<std::string> before = s.Titles();
  if (!s.Menu("Export", "HPGL/2 Plot…") || !s.AnswerFileDialog(before, file)) {
    ADD_FAILURE() << s.error();
    return out;
  }
  if (!journey::WaitFile(file)) {
    ADD_FAILURE() << "nothing written";
    return out;
  }
  s.Settle(30000, 500);
  for (const kivtest::TraitHpgl& t : kivtest::TracesHpgl(journey::ReadBytes(file)))
    if (!t.EstUnPoint()) out.push_back(t);
  return out;
}

bool Same(const std::vector<kivtest::TraitHpgl>& p, const std::vector<kivtest::TraitHpgl>& q) {
  return std::equal(p.begin(), p.end(), q.begin(), q.end(), [](const auto& a, const auto& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
  });
}

}  // namespace

TEST(Journey, HeldResults) {
  JOURNEY_SESSION(s, "held-results");
  const fs::path building = s.folder() / "building.kiv";
  std::string out;
  ASSERT_EQ(journey::Run({KIV_JOURNEY_BUILDING, "3", building.string()}, {}, &out, 120000), 0)
      << out;
  const std::string a = s.OpenHouse();
  ASSERT_FALSE(a.empty()) << s.error();
  s.Settle(30000, 500);
  JOURNEY_QUIET(s);
  Axonometry(s);
  const std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Open…")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, building)) << s.error();
  const std::string b = s.WaitNewWindow(before, 60000);
  ASSERT_EQ(b, "building.kiv") << "the building did not open";
  s.SetDocument(b);
  s.Settle(30000, 500);
  Axonometry(s);
  JOURNEY_QUIET(s);

  Raise(s, a);
  const auto w = s.Window(a);
  ASSERT_TRUE(w);
  const Rect view = ViewOf(*w), line = MessageLine(*w);
  const Shot wire = s.Settle(30000, 500);
  HiddenLines(s);
  const Shot first = s.Settle(30000, 500);
  JOURNEY_QUIET(s);
  ASSERT_GT(first.differences(wire, view), 1000) << "no hidden-line picture in A";
  const std::vector<kivtest::TraitHpgl> plotFirst = Plot(s, s.folder() / "a1.hpgl");
  JOURNEY_QUIET(s);
  ASSERT_FALSE(plotFirst.empty());
  const Shot shown = s.Settle(30000, 500);

  Raise(s, b);
  HiddenLines(s);
  JOURNEY_QUIET(s);

  Raise(s, a);
  const Shot again = s.Settle(30000, 500);
  JOURNEY_QUIET(s);
  EXPECT_LT(again.differences(shown, view), 50) << "A's view lost its picture to B's run";
  EXPECT_EQ(Picture(again, line), Picture(shown, line)) << "A's message line changed";
  const std::vector<kivtest::TraitHpgl> plotAgain = Plot(s, s.folder() / "a2.hpgl");
  JOURNEY_QUIET(s);
  EXPECT_EQ(plotAgain.size(), plotFirst.size());
  EXPECT_TRUE(Same(plotAgain, plotFirst)) << "A's plot is not the one it gave before";
  if (::testing::Test::HasFailure()) s.Record("held-results");
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
