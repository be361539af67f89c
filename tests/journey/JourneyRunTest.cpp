// Journeys through a hidden-line run of a large building, with real input only (see Journey.h):
// what the windows show while the run holds its document, how the run answers Escape however late
// it comes, what its message line says as it goes and at its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "journey/Journey.h"

namespace {

namespace fs = std::filesystem;
using journey::MessageLine;
using journey::Picture;
using journey::Rect;
using journey::Session;
using journey::Shot;
using journey::ViewOf;
using journey::WaitLineStill;
using journey::WaitScreen;
using Clock = std::chrono::steady_clock;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The wire-frame draws the walls' outlines in green; the hidden-line picture is black alone.
int Green(const Shot& s, const Rect& r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      const uint32_t c = s.at(x, y);
      const int red = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
                b = static_cast<int>(c & 0xFF);
      n += g > red + 40 && g > b + 40 ? 1 : 0;
    }
  return n;
}

// The rightmost inked column of a rectangle, relative to its left; -1 when nothing is inked.
int InkRight(const Shot& s, const Rect& r) {
  for (int x = r.x + r.w - 1; x >= r.x; --x)
    for (int y = r.y; y < r.y + r.h; ++y)
      if (s.inked(x, y)) return x - r.x;
  return -1;
}


long Ms(Clock::duration d) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

// The large building of 64 x 64 walls written by the program's writer, opened and shown in
// axonometry fitted to its window; the window's rectangle, empty when a step failed.
std::optional<Rect> OuvrirBatimentEnAxonometrie(Session& s) {
  const fs::path building = s.folder() / "building.kiv";
  std::string out;
  EXPECT_EQ(journey::Run({KIV_JOURNEY_BUILDING, "64", building.string()}, {}, &out, 120000), 0)
      << out;
  const std::string title = s.OpenDocument(building, 120000);
  EXPECT_EQ(title, "building.kiv") << s.error();
  if (title != "building.kiv") return std::nullopt;
  s.Settle(60000, 500);
  const std::vector<std::string> said = s.Said();
  EXPECT_TRUE(said.empty()) << "the program said: " << said.front();
  const auto w = s.Window(title);
  EXPECT_TRUE(w);
  if (!w) return std::nullopt;
  EXPECT_TRUE(s.Menu("View", "Axonometry from -X -Y")) << s.error();
  EXPECT_TRUE(s.WaitIdle(120000));
  EXPECT_TRUE(s.Menu("View", "Fit Drawing")) << s.error();
  EXPECT_TRUE(s.WaitIdle(120000));
  return w;
}

// Perspective ▸ Hidden Lines from the screen `avant`, waited for until the message line shows the
// run going; the line's picture then (empty, with a failure, when it never changed).
std::string LancerRun(Session& s, const Shot& avant, const Rect& line) {
  const std::string idle = Picture(avant, line);
  EXPECT_TRUE(s.Menu("Perspective", "Hidden Lines")) << s.error();
  const auto going =
      WaitScreen(s, 60000, [&](const Shot& shot) { return Picture(shot, line) != idle; }, 20);
  EXPECT_TRUE(going) << "the message line never changed";
  return going ? Picture(*going, line) : std::string();
}

}  // namespace

// A building of 64 × 64 rooms, written by the program's own writer and opened by File ▸ Open…, in
// axonometry, with a second window on it (Options ▸ New Window on Document) beside the first.
//  - Hidden lines run to the end while the second window is moved by the window manager: the run
//    holds the document, so the second window shows its last picture (the wire-frame) and the
//    run's picture shows in the first. The message line changes as the run goes (the longest still
//    stretch is printed), and the summary it ends with fits in the window's default width.
//  - Hidden lines stopped by Escape as soon as the line shows the run going: the view draws the
//    wire-frame again, the line says the stop (the time from the key to the stop is printed).
//  - Hidden lines with Escape pressed once the visibility is done, the line's shorter step-3 text
//    showing: whether the run stops or its picture is already being traced, the key is the run's,
//    never a plain Escape after it (whose "Select the elements first" message the program would
//    say with a sound); the line then keeps what the run said.
TEST(Journey, Run) {
  JOURNEY_SESSION(s, "run");
  const std::string title = "building.kiv";
  const auto w = OuvrirBatimentEnAxonometrie(s);
  ASSERT_TRUE(w);
  const Rect line = MessageLine(*w), view = ViewOf(*w);
  s.Settle(60000, 500);
  JOURNEY_QUIET(s);

  // The second window (the two windows of the document are then named after it with their rank,
  // ":1" and ":2", and the new one opens in front), then the first brought back in front by its
  // title bar.
  const std::vector<std::string> one = s.VisibleWindowIds(title);
  ASSERT_EQ(one.size(), 1u);
  const auto frame = s.Frame(title);
  ASSERT_TRUE(frame);
  ASSERT_TRUE(s.Menu("Options", "New Window on Document")) << s.error();
  ASSERT_EQ(s.WaitTitle(title + ":1"), title + ":1") << "the first window keeps its name";
  s.SetDocument(title + ":1");
  std::string second;
  for (int i = 0; i < 600 && second.empty(); ++i) {
    for (const std::string& id : s.VisibleWindowIds(title + ":2"))
      if (id != one.front()) second = id;
    if (second.empty()) Pause(100);
  }
  ASSERT_FALSE(second.empty()) << "no second window";
  s.Settle(60000, 500);
  // Moved down to the right, beside the first window's view, which it covers no more.
  // Returns once the server has the window at its new place.
  const auto move = [&](const std::string& id, int x, int y) {
    std::string o;
    EXPECT_EQ(journey::Run({"xdotool", "windowmove", "--sync", id, std::to_string(x),
                            std::to_string(y)},
                           {"DISPLAY=" + s.displayName()}, &o),
              0)
        << o;
  };
  move(second, w->x + 780, w->y + 600);
  s.Settle(60000, 500);
  std::string geometry;
  journey::Run({"xdotool", "getwindowgeometry", "--shell", second},
               {"DISPLAY=" + s.displayName()}, &geometry);
  Rect w2 = *w;
  for (const char* key : {"X=", "Y="}) {
    const size_t at = geometry.find(std::string("\n") + key);
    const size_t p = at != std::string::npos ? at + 1 : (geometry.rfind(key, 0) == 0 ? 0 : at);
    ASSERT_NE(p, std::string::npos) << geometry;
    (key[0] == 'X' ? w2.x : w2.y) = std::atoi(geometry.c_str() + p + 2);
  }
  std::printf("[ windows  ] first at %d,%d, second at %d,%d\n", w->x, w->y, w2.x, w2.y);
  ASSERT_GT(w2.x, w->x + 700) << geometry;
  s.Click(frame->x + 60, frame->y + 5);
  s.Settle(60000, 500);
  JOURNEY_QUIET(s);
  const Shot start = s.Screen();
  ASSERT_GT(Green(start, view), 2000) << "no wire-frame of the building in the first window";
  const std::vector<std::string> before = s.Titles();

  // 1. To the end, the second window moved while the run goes.
  {
    s.Lines();
    const std::string idle = Picture(start, line);
    ASSERT_TRUE(s.Menu("Perspective", "Hidden Lines")) << s.error();
    const auto going = WaitScreen(s, 60000, [&](const Shot& shot) {
      return Picture(shot, line) != idle && Green(shot, view) > 0;
    }, 20);
    ASSERT_TRUE(going) << "the message line never changed";
    // The second window moved while the run goes: it shows the picture it had, drawn there
    // before the run ends.
    move(second, w2.x - 40, w2.y - 20);
    const Rect view2 = ViewOf(Rect{w2.x - 40, w2.y - 20, 1280 - (w2.x - 40), 1024 - (w2.y - 20)});
    const auto moved = WaitScreen(s, 60000, [&](const Shot& shot) {
      return Green(shot, view2) > 500 || Green(shot, view) == 0;
    }, 20);
    ASSERT_TRUE(moved) << "the second window shows no picture after its move";
    EXPECT_GT(Green(*moved, view2), 500) << "the second window lost its picture during the run";
    std::string last = Picture(s.Screen(), line);
    auto changed = Clock::now();
    long stillest = 0;
    const auto done = WaitScreen(s, 240000, [&](const Shot& shot) {
      const std::string l = Picture(shot, line);
      if (l != last) {
        stillest = std::max(stillest, Ms(Clock::now() - changed));
        last = l;
        changed = Clock::now();
      }
      return Green(shot, view) == 0;
    }, 20);
    if (!done) s.Record("run-end");
    ASSERT_TRUE(done) << "the hidden-line picture never showed";
    ASSERT_TRUE(WaitLineStill(s, line, 1500, 60000, 50));
    const Shot picture = s.Settle(30000, 500);
    std::printf("[ figures  ] message line still at most %ld ms while the run went\n", stillest);
    EXPECT_GT(picture.inkIn(view), 10000) << "no picture";
    // The summary ends well before the window's right edge, where the scroll bar begins.
    const int right = InkRight(picture, line);
    EXPECT_GT(right, 200) << "no summary";
    EXPECT_LT(right, line.w - 40) << "the summary is cut off at the window's edge";
    // The line's texts: the steps in their order, the picture's tracing shown on its bar (the
    // step-3 text more than once), and the summary last, which times the tracing.
    const std::vector<std::string> said = s.Lines();
    ASSERT_FALSE(said.empty());
    int step = 0, step3 = 0;
    for (const std::string& l : said)
      for (int k : {1, 2, 3})
        if (l.find("step " + std::to_string(k) + " of 4") != std::string::npos) {
          EXPECT_GE(k, step) << "the steps out of order: " << l;
          step = k;
          step3 += k == 3 ? 1 : 0;
        }
    EXPECT_EQ(step, 3);
    EXPECT_GT(step3, 1) << "the line did not move while the picture was traced";
    const std::string& summary = said.back();
    const size_t draw = summary.find("draw ");
    ASSERT_NE(draw, std::string::npos) << summary;
    EXPECT_NE(summary.substr(draw + 5, 10), "0:00:00.00") << "the tracing is not timed: " << summary;
    EXPECT_EQ(s.Titles(), before) << "a window opened: an alert?";
    JOURNEY_QUIET(s);
    if (::testing::Test::HasFailure()) s.Record("run-end");
  }

  // 2. Stopped by Escape as soon as the line shows the run going.
  {
    ASSERT_TRUE(s.Menu("View", "Fit Drawing")) << s.error();
    ASSERT_TRUE(s.WaitIdle(120000));
    const Shot wire = s.Settle(60000, 500);
    ASSERT_GT(Green(wire, view), 2000);
    const std::string running = LancerRun(s, wire, line);
    ASSERT_FALSE(running.empty());
    s.Lines();
    s.Key("Escape");
    const auto pressed = Clock::now();
    // The line as it was after the key, until it is still.
    std::vector<std::pair<Clock::time_point, std::string>> lines;
    auto since = Clock::now();
    while (Clock::now() - since < std::chrono::milliseconds(1500) &&
           Clock::now() - pressed < std::chrono::seconds(120)) {
      std::string l = Picture(s.Screen(), line);
      if (lines.empty() || l != lines.back().second) {
        lines.emplace_back(Clock::now(), std::move(l));
        since = Clock::now();
      }
      Pause(10);
    }
    // The stop is told by an alert too (Pb=1), once the line has said it.
    ASSERT_TRUE(s.AnswerAlert("Pb=1")) << s.error();
    const Shot stopped = s.Settle(60000, 500);
    const std::string said = Picture(stopped, line);
    for (const auto& [when, l] : lines)
      if (l == said) {
        std::printf("[ figures  ] Escape in step 1-2: the stop seen %ld ms after the key was sent\n",
                    Ms(when - pressed));
        break;
      }
    EXPECT_NE(said, running) << "the stop says nothing";
    // The stop is the line's last word.
    const std::vector<std::string> texts = s.Lines();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("stopped"), std::string::npos) << texts.back();
    EXPECT_GT(Green(stopped, view), 2000) << "the run was not stopped: its picture shows";
    EXPECT_EQ(s.Titles(), before) << "a window opened: an alert?";
    JOURNEY_QUIET(s);
    if (::testing::Test::HasFailure()) s.Record("run-stopped");
  }

  // 3. Escape once the visibility is done: the step-3 text is shorter than the steps before it.
  {
    s.Lines();
    const std::string idle = Picture(s.Screen(), line);
    ASSERT_TRUE(s.Menu("Perspective", "Hidden Lines")) << s.error();
    int widest = 0;
    bool late = false;
    const auto step3 = WaitScreen(s, 240000, [&](const Shot& shot) {
      if (Picture(shot, line) == idle) return false;
      const int right = InkRight(shot, line);
      widest = std::max(widest, right);
      late = Green(shot, view) == 0;
      return late || (widest > 0 && right < widest - 100);
    }, 20);
    ASSERT_TRUE(step3) << "the run never reached its third step";
    s.Key("Escape");
    ASSERT_TRUE(WaitLineStill(s, line, 2000, 120000, 50)) << "the message line never settles";
    // The run's last word: the stop (the key came while the picture was traced), told by an alert
    // too, or, the picture being shown already, the summary.
    const std::vector<std::string> texts = s.Lines();
    ASSERT_FALSE(texts.empty());
    const std::string& last = texts.back();
    if (last.find("stopped") != std::string::npos) {
      ASSERT_TRUE(s.AnswerAlert("Pb=1")) << s.error();
    }
    const Shot after = s.Settle(60000, 500);
    if (late) std::printf("[ figures  ] the picture showed before step 3 was seen\n");
    // The run's own word stays: no plain Escape after the run, whose refusal comes with a sound.
    JOURNEY_QUIET(s);
    EXPECT_GT(InkRight(after, line), 100) << "the line says nothing";
    EXPECT_TRUE(last.find("stopped") != std::string::npos ||
                last.find(" elements: convert ") != std::string::npos)
        << last;
    EXPECT_EQ(s.Titles(), before) << "a window opened: an alert?";
    if (::testing::Test::HasFailure()) s.Record("run-late-escape");
  }
  ASSERT_TRUE(s.Running());
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// The same building, hidden lines stopped by an Escape held as a hand holds it, from a quarter of a
// second to nearly two fifths (key down, then up), as soon as the message line shows the run going;
// then again, held past the keyboard's repeat delay. While the key is still down the view shows the
// wire-frame again and the message line says the run was stopped, without a step the run does not
// have; once the key is up both stay, and neither the key nor its repeats reached the tool: the
// program says nothing but the alert that tells the stop (Pb=1). Then a plain Escape, with
// nothing selected, says nothing either.
TEST(Journey, RunEscapeHeld) {
  JOURNEY_SESSION(s, "run-escape-held");
  const std::string title = "building.kiv";
  const auto w = OuvrirBatimentEnAxonometrie(s);
  ASSERT_TRUE(w);
  const Rect line = MessageLine(*w), view = ViewOf(*w);
  const Shot wire = s.Settle(60000, 500);
  JOURNEY_QUIET(s);
  ASSERT_GT(Green(wire, view), 2000) << "no wire-frame of the building";
  const std::vector<std::string> before = s.Titles();
  const auto key = [&](const char* how) {
    std::string o;
    journey::Run({"xdotool", how, "Escape"}, {"DISPLAY=" + s.displayName()}, &o);
  };

  for (const int hold : {250, 310, 380, 1200}) {
    SCOPED_TRACE(testing::Message() << "Escape held " << hold << " ms");
    const Shot shown = s.Settle(60000, 500);
    ASSERT_GT(Green(shown, view), 2000) << "no wire-frame before the run";
    const std::string running = LancerRun(s, shown, line);
    ASSERT_FALSE(running.empty());
    s.Lines();
    key("keydown");
    const auto down = Clock::now();
    // The screen and the line while the key is down: from the moment the line says the stop, the
    // view must show the wire-frame (the run kept the view's pixels until then), and the line's
    // pictures are kept to find the stop's among them.
    long stopAt = -1;
    int blank = 0;
    std::vector<std::string> saidDown, linesDown;
    const auto look = [&] {
      Shot shot = s.Screen();
      for (std::string& l : s.Lines()) saidDown.push_back(std::move(l));
      if (!saidDown.empty() && saidDown.back().find("stopped") != std::string::npos) {
        if (stopAt < 0) stopAt = Ms(Clock::now() - down);
        blank += Green(shot, view) > 2000 ? 0 : 1;
        linesDown.push_back(Picture(shot, line));
      }
      return shot;
    };
    while (Clock::now() - down < std::chrono::milliseconds(hold)) {
      look();
      Pause(10);
    }
    const Shot held = look();
    key("keyup");
    std::printf("[ figures  ] Escape held %d ms: the stop said %ld ms after the key went down\n",
                hold, stopAt);
    // The stop is told by an alert too (Pb=1); a repeat of the held key, still queued when the
    // alert came up, may have answered it, before or while it is looked for.
    if (!s.WaitWindow("KiV", 2000) || !s.AnswerAlert("Pb=1")) {
      const std::vector<std::string> told = s.Said();
      ASSERT_EQ(told.size(), 1u);
      EXPECT_NE(told[0].find("Pb=1"), std::string::npos) << told[0];
    }
    const Shot after = s.Settle(60000, 500);
    ASSERT_FALSE(saidDown.empty()) << "the line said nothing while the key was down";
    const std::string& stop = saidDown.back();
    EXPECT_NE(stop.find("stopped"), std::string::npos)
        << "the line did not say the stop while the key was down: " << stop;
    EXPECT_EQ(stop.find("step 5"), std::string::npos) << stop;
    EXPECT_EQ(blank, 0) << "the view was blank while the key was down";
    EXPECT_GT(Green(held, view), 2000) << "the view is blank as the key comes up";
    EXPECT_GT(Green(after, view), 2000) << "the view is blank after the stop";
    // The line that stays is one the screen showed while the key was down.
    const std::string last = Picture(after, line);
    EXPECT_TRUE(last != running) << "the stop is not on the line";
    EXPECT_TRUE(std::find(linesDown.begin(), linesDown.end(), last) != linesDown.end())
        << "the line's last word showed only once the key came up";
    const std::vector<std::string> later = s.Lines();
    EXPECT_TRUE(later.empty()) << "the line changed after the key came up: " << later.back();
    EXPECT_EQ(s.Titles(), before) << "a window opened: an alert?";
    JOURNEY_QUIET(s);
    if (::testing::Test::HasFailure()) {
      s.Record("run-escape-held");
      break;
    }
  }
  s.Key("Escape");
  ASSERT_TRUE(s.WaitIdle(60000));
  JOURNEY_QUIET(s);
  EXPECT_EQ(s.Titles(), before) << "a window opened: an alert?";
  ASSERT_TRUE(s.Running());
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
