// The journey of a plot exported while the view shows hidden lines: the two-storey house in
// axonometry, plotted as the wire-frame, then computed in hidden lines and plotted again. The
// plotter reader takes both plots without a word; every stroke of the second lies on a line of the
// hidden-line picture on the screen, where the wire-frame's plot has many that do not (its hidden
// edges). The view still shows its picture after the export, and a JPEG picture made then is that
// picture too.
//
// A plot of the house made while everything is selected (the plan red on the screen) is the plot
// made with nothing selected, byte for byte and as the plotter reader draws it, and the selection
// is still on the screen after it.
//
// Then the house's hidden-line picture kept while another document runs its own: the house and a
// small building open side by side, hidden lines in each, the house brought forward again by its
// keys. Its view, its message line and its plot are what they were before the other run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "journey/Journey.h"
#include "support/TracesHpgl.h"

namespace {

namespace fs = std::filesystem;
using journey::Rect;
using journey::Session;
using journey::Shot;

using Stroke = kivtest::TraitHpgl;

// The plot's lines, its dots left out. Labels are not strokes.
std::vector<Stroke> Strokes(const std::string& plot) {
  std::vector<Stroke> out;
  for (const Stroke& s : kivtest::TracesHpgl(plot))
    if (!s.EstUnPoint()) out.push_back(s);
  return out;
}

struct Box {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
};

Box Bounds(const std::vector<Stroke>& strokes) {
  Box b;
  for (const Stroke& s : strokes) {
    b.x0 = std::min({b.x0, s.x0, s.x1}), b.x1 = std::max({b.x1, s.x0, s.x1});
    b.y0 = std::min({b.y0, s.y0, s.y1}), b.y1 = std::max({b.y1, s.y0, s.y1});
  }
  return b;
}

// The ink of the view's rectangle: its bounds on the screen.
Rect InkBounds(const Shot& shot, const Rect& r) {
  int x0 = r.x + r.w, y0 = r.y + r.h, x1 = -1, y1 = -1;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (shot.inked(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  return x1 < 0 ? Rect{} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The share (in thousandths) of a plot's strokes, laid over the screen's picture so that the two
// drawings' extents meet, that runs where the screen shows no line within 3 pixels.
int Unmatched(const std::vector<Stroke>& strokes, const Box& plot, const Shot& screen,
              const Rect& ink) {
  const double k = (ink.w - 1) / (plot.x1 - plot.x0);
  const auto near = [&](double x, double y) {
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (screen.inked(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy))
          return true;
    return false;
  };
  long samples = 0, missed = 0;
  for (const Stroke& s : strokes) {
    const double ax = ink.x + (s.x0 - plot.x0) * k, ay = ink.y + (plot.y1 - s.y0) * k;
    const double bx = ink.x + (s.x1 - plot.x0) * k, by = ink.y + (plot.y1 - s.y1) * k;
    const int n = std::max(1, static_cast<int>(std::hypot(bx - ax, by - ay)));
    for (int i = 0; i <= n; ++i) {
      const double t = static_cast<double>(i) / n;
      ++samples;
      missed += near(ax + t * (bx - ax), ay + t * (by - ay)) ? 0 : 1;
    }
  }
  return samples == 0 ? 1000 : static_cast<int>(missed * 1000 / samples);
}

// Export ▸ HPGL/2 Plot… into `file`, waited for.
void Plot(Session& s, const fs::path& file) {
  ASSERT_TRUE(s.WaitIdle());
  const std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("Export", "HPGL/2 Plot…")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, file)) << s.error();
  ASSERT_TRUE(journey::WaitFile(file)) << "nothing written";
  ASSERT_TRUE(s.Running()) << s.Errors();
}

}  // namespace

TEST(Journey, PlotOfASelection) {
  JOURNEY_SESSION(s, "plot-selection");
  const std::string title = s.OpenHouse();
  ASSERT_FALSE(title.empty()) << s.error();
  ASSERT_TRUE(s.Menu("View", "Fit Drawing")) << s.error();
  s.Settle(30000, 500);
  JOURNEY_QUIET(s);
  const auto w = s.Window(title);
  ASSERT_TRUE(w);
  const Rect view = journey::ViewOf(*w);
  // Red pixels in the view: the selection's colour.
  const auto rouges = [&](const Shot& shot) {
    int n = 0;
    for (int y = view.y; y < view.y + view.h; ++y)
      for (int x = view.x; x < view.x + view.w; ++x) {
        const uint32_t c = shot.at(x, y);
        n += ((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80 ? 1 : 0;
      }
    return n;
  };
  const fs::path seul = s.folder() / "seul.hpgl", choisi = s.folder() / "choisi.hpgl";
  ASSERT_EQ(rouges(s.Settle(30000, 500)), 0) << "something is selected already";
  Plot(s, seul);
  s.Settle(30000, 500);
  JOURNEY_QUIET(s);

  s.Key("ctrl+a");
  const Shot selection = s.Settle(30000, 500);
  JOURNEY_QUIET(s);
  ASSERT_GT(rouges(selection), 200) << "Select All showed no selection";
  Plot(s, choisi);
  const Shot apres = s.Settle(30000, 500);
  JOURNEY_QUIET(s);
  EXPECT_GT(rouges(apres), 200) << "the export took the selection off the screen";

  const std::string a = journey::ReadBytes(seul), b = journey::ReadBytes(choisi);
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "the plot of the selection differs from the plain plot";
  // As the plotter reader draws them: the same picture, in black.
  const std::vector<std::string> env = {"DISPLAY=" + s.displayName()};
  std::vector<Shot> dessins;
  for (const fs::path& f : {seul, choisi}) {
    std::string out;
    const fs::path ppm = f.string() + ".ppm";
    ASSERT_EQ(journey::Run({"hp2xx", "-m", "pbm", "-f", (f.string() + ".pbm"), f.string()}, env,
                           &out),
              0)
        << out;
    ASSERT_EQ(journey::Run({"convert", f.string() + ".pbm", ppm.string()}, {}, &out), 0) << out;
    dessins.push_back(journey::ReadPpm(ppm).value_or(Shot{}));
    ASSERT_GT(dessins.back().w, 100) << f;
    EXPECT_GT(dessins.back().inkIn({0, 0, dessins.back().w, dessins.back().h}), 500) << f;
  }
  EXPECT_EQ(dessins[0].differences(dessins[1], {0, 0, dessins[0].w, dessins[0].h}), 0);
  if (::testing::Test::HasFailure()) s.Record("plot-selection");
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

TEST(Journey, PlotAfterHiddenLines) {
  JOURNEY_SESSION(s, "plot-hidden");
  const std::string title = s.OpenHouse();
  ASSERT_FALSE(title.empty()) << s.error();
  s.Settle(30000, 500);
  JOURNEY_QUIET(s);
  for (const char* item : {"Axonometry from -X -Y", "Fit Drawing"}) {
    ASSERT_TRUE(s.Menu("View", item)) << s.error();
    ASSERT_TRUE(s.WaitIdle());
    s.Settle(30000, 500);
  }
  const auto w = s.Window(title);
  ASSERT_TRUE(w);
  const Rect view = journey::ViewOf(*w);
  const Shot wireScreen = s.Settle(30000, 500);
  JOURNEY_QUIET(s);
  const fs::path wire = s.folder() / "wire.hpgl", hidden = s.folder() / "hidden.hpgl";
  Plot(s, wire);
  s.Settle(30000, 500);
  JOURNEY_QUIET(s);

  ASSERT_TRUE(s.Menu("Perspective", "Hidden Lines")) << s.error();
  ASSERT_TRUE(s.WaitIdle(120000));
  const Shot screen = s.Settle(30000, 1000);
  JOURNEY_QUIET(s);
  const Rect ink = InkBounds(screen, view);
  ASSERT_GT(ink.w, 100) << "no picture in the view";

  Plot(s, hidden);
  const Shot after = s.Settle(30000, 500);
  JOURNEY_QUIET(s);
  EXPECT_LT(after.differences(screen, view), 50) << "the view lost its picture to the export";

  // The JPEG picture of the view, made now, is the hidden-line picture too: its ink is nearer the
  // screen's than the wire-frame's.
  {
    const fs::path jpeg = s.folder() / "hidden.jpg";
    const std::vector<std::string> before = s.Titles();
    ASSERT_TRUE(s.Menu("Export", "JPEG Picture…")) << s.error();
    ASSERT_TRUE(s.AnswerFileDialog(before, jpeg)) << s.error();
    ASSERT_TRUE(s.WaitWindow("JPEG Settings")) << "no settings asked";
    ASSERT_TRUE(s.DialogButton("JPEG Settings", "okok")) << s.error();
    ASSERT_TRUE(journey::WaitFile(jpeg)) << "no picture written";
    s.Settle(30000, 500);
    JOURNEY_QUIET(s);
    std::string out;
    const fs::path ppm = s.folder() / "hidden-jpeg.ppm";
    ASSERT_EQ(journey::Run({"convert", jpeg.string(), ppm.string()}, {}, &out), 0) << out;
    const Shot picture = journey::ReadPpm(ppm).value_or(Shot{});
    ASSERT_GT(picture.w, 100);
    const long encre = picture.inkIn({0, 0, picture.w, picture.h});
    const long cachee = screen.inkIn(view), filaire = wireScreen.inkIn(view);
    ASSERT_LT(cachee, filaire) << "the screen shows no hidden-line picture";
    EXPECT_LT(std::abs(encre - cachee), std::abs(encre - filaire))
        << "JPEG " << encre << ", hidden lines " << cachee << ", wire-frame " << filaire;
  }

  // The plotter reader reads both plots and says nothing of them (no pen it does not know).
  const std::vector<std::string> env = {"DISPLAY=" + s.displayName()};
  for (const fs::path& f : {wire, hidden}) {
    std::string out;
    const fs::path png = f.string() + ".png";
    EXPECT_EQ(journey::Run({"hp2xx", "-m", "png", "-f", png.string(), f.string()}, env, &out), 0)
        << out;
    EXPECT_EQ(out.find("Illegal"), std::string::npos) << f << ": " << out;
    EXPECT_TRUE(fs::exists(png)) << f;
  }

  const std::vector<Stroke> plotted = Strokes(journey::ReadBytes(hidden));
  const std::vector<Stroke> framed = Strokes(journey::ReadBytes(wire));
  ASSERT_FALSE(plotted.empty()) << "an empty plot";
  ASSERT_LT(plotted.size(), framed.size()) << "the wire-frame was plotted";
  // The two drawings have the same proportions: the plot is the view.
  const Box b = Bounds(plotted);
  ASSERT_NEAR((b.x1 - b.x0) / (b.y1 - b.y0), static_cast<double>(ink.w) / ink.h, 0.03);
  const int horsHidden = Unmatched(plotted, b, screen, ink);
  const int horsWire = Unmatched(framed, Bounds(framed), screen, ink);
  EXPECT_LT(horsHidden, 20) << "strokes of the plot where the screen shows no line (per mille)";
  EXPECT_GT(horsWire, 50) << "the comparison does not tell the wire-frame from the picture";
  if (::testing::Test::HasFailure()) s.Record("plot-hidden");
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

namespace {


// The document of the Window menu's first (`key` "u") or second ("p") entry brought forward by
// Alt+Ctrl and its letter, held until the program has taken them, as a hand holds them; it becomes
// the document the menus are taken from.
void Forward(Session& s, const std::string& key, const std::string& title) {
  ASSERT_TRUE(s.WaitFocus());
  const std::vector<std::string> env = {"DISPLAY=" + s.displayName()};
  journey::Run({"xdotool", "keydown", "ctrl+alt+" + key}, env);
  s.WaitIdle();
  journey::Run({"xdotool", "keyup", key, "keyup", "alt", "keyup", "ctrl"}, env);
  s.SetDocument(title);
  s.Settle(60000, 500);
}

// Perspective ▸ Hidden Lines in the document in front, in axonometry fitted to its window, run to
// its end; the last text of its message line (the run's summary).
std::string HiddenLines(Session& s) {
  for (const char* item : {"Axonometry from -X -Y", "Fit Drawing"}) {
    EXPECT_TRUE(s.Menu("View", item)) << s.error();
    EXPECT_TRUE(s.WaitIdle(120000));
  }
  s.Settle(30000, 500);
  s.Lines();
  EXPECT_TRUE(s.Menu("Perspective", "Hidden Lines")) << s.error();
  EXPECT_TRUE(s.WaitIdle(240000));
  s.Settle(30000, 1000);
  const std::vector<std::string> lines = s.Lines();
  return lines.empty() ? std::string() : lines.back();
}

}  // namespace

// The house (A) and a building of 3 × 3 rooms (B) open together, A first in the Window menu. Hidden
// lines in A, then in B, then A brought forward: A's view shows the same pixels as after its own
// run, its message line what it last said, and its plot has as many strokes as before.
TEST(Journey, HiddenLinesKeptAcrossDocuments) {
  JOURNEY_SESSION(s, "hidden-kept");
  const std::string a = s.OpenHouse();
  ASSERT_FALSE(a.empty()) << s.error();
  // The empty document of the start closed, so that A and B are the Window menu's first two.
  if (s.Window("Untitled")) {
    ASSERT_TRUE(s.CloseByWindowManager("Untitled"));
    ASSERT_TRUE(s.WaitGone("Untitled"));
  }
  const fs::path building = s.folder() / "building.kiv";
  std::string out;
  ASSERT_EQ(journey::Run({KIV_JOURNEY_BUILDING, "3", building.string()}, {}, &out, 120000), 0)
      << out;
  const std::string b = s.OpenDocument(building);
  ASSERT_EQ(b, "building.kiv") << s.error();
  JOURNEY_QUIET(s);

  ASSERT_NO_FATAL_FAILURE(Forward(s, "u", a));
  JOURNEY_QUIET(s);
  const auto w = s.Window(a);
  ASSERT_TRUE(w);
  const Rect view = journey::ViewOf(*w), line = journey::MessageLine(*w);
  const std::string summary = HiddenLines(s);
  JOURNEY_QUIET(s);
  ASSERT_NE(summary.find("draw "), std::string::npos) << "no summary of the run: " << summary;
  const Shot picture = s.Settle(30000, 1000);
  ASSERT_GT(picture.inkIn(view), 1000) << "no picture in A's view";
  const fs::path before = s.folder() / "before.hpgl", after = s.folder() / "after.hpgl";
  ASSERT_NO_FATAL_FAILURE(Plot(s, before));
  // The export names itself on the message line; the view keeps its picture.
  const Shot held = s.Settle(30000, 1000);
  JOURNEY_QUIET(s);
  ASSERT_EQ(held.differences(picture, view), 0) << "the export changed A's view";

  ASSERT_NO_FATAL_FAILURE(Forward(s, "p", b));
  JOURNEY_QUIET(s);
  const std::string other = HiddenLines(s);
  JOURNEY_QUIET(s);
  ASSERT_NE(other.find("draw "), std::string::npos) << "B's run did not end: " << other;

  ASSERT_NO_FATAL_FAILURE(Forward(s, "u", a));
  JOURNEY_QUIET(s);
  const auto again = s.Window(a);
  ASSERT_TRUE(again);
  ASSERT_EQ(again->x, w->x);
  ASSERT_EQ(again->y, w->y);
  const Shot back = s.Settle(30000, 1000);
  EXPECT_EQ(back.differences(held, view), 0) << "A's view changed after B's run";
  EXPECT_EQ(back.differences(held, line), 0) << "A's message line changed after B's run";
  if (::testing::Test::HasFailure()) {
    s.Record("hidden-kept");
    held.save(s.folder() / "held.ppm");
  }
  ASSERT_NO_FATAL_FAILURE(Plot(s, after));
  s.Settle(30000, 500);
  JOURNEY_QUIET(s);
  const size_t strokes = kivtest::TracesHpgl(journey::ReadBytes(before)).size();
  EXPECT_GT(strokes, 0u) << "an empty plot";
  EXPECT_EQ(kivtest::TracesHpgl(journey::ReadBytes(after)).size(), strokes)
      << "A's plot changed after B's run";
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
