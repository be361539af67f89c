// Journeys through long runs and awkward files, with real input only (see Journey.h): a large
// building opened from the File menu, its hidden lines stopped by Escape and then run to the end,
// its shaded view and back to the plan, a print of many pages stopped by Escape; and files that
// must neither crash nor hang the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "journey/Journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Picture;
using journey::Rect;
using journey::Session;
using journey::Shot;
using journey::WaitLineStill;
using journey::WaitScreen;

// Pixels of the rectangle for which `keep` holds.
template <class Keep>
int CountKept(const Shot& s, const Rect& r, Keep keep) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      const uint32_t c = s.at(x, y);
      n += keep(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>(c & 0xFF))
               ? 1
               : 0;
    }
  return n;
}

// The wire-frame draws the walls' outlines in green; the hidden-line picture is black alone.
int RunsGreen(const Shot& s, const Rect& r) {
  return CountKept(s, r, [](int red, int g, int b) { return g > red + 40 && g > b + 40; });
}
// The shaded view's faces are greys, neither the paper's white nor the lines' black.
int Grey(const Shot& s, const Rect& r) {
  return CountKept(s, r, [](int red, int g, int b) {
    return std::max({red, g, b}) - std::min({red, g, b}) < 24 && red > 60 && red < 230;
  });
}

// The document window's message line, below its menu bar, less its first two pixels and its last
// forty.
Rect RunsMessageLine(const Rect& w) { return {w.x + 2, w.y + 20, w.w - 40, 18}; }

}  // namespace

// A building of 64 × 64 rooms (8,320 walls, two windows each), written by the program's own
// writer, opened by File ▸ Open…. Its hidden lines, chosen from the Perspective menu, are stopped
// by one press of Escape while the message line shows the run's steps: the view draws the
// wire-frame again and no alert shows. Chosen again and run to the end, the message line changes
// as the run goes (its steps and its bar) and the view shows the picture; a third time, the very
// same picture; after a run in another document, brought forward again, the same picture still.
// The shaded view shows
// its faces, and the plain drawing and the plan come back. A print of 400 pages is stopped by
// Escape as its message line counts the pages: fewer pages are written, and no alert shows.
TEST(Journey, LargeBuilding) {
  JOURNEY_SESSION(s, "large-building");
  const fs::path building = s.folder() / "building.kiv";
  std::string out;
  ASSERT_EQ(journey::Run({KIV_JOURNEY_BUILDING, "64", building.string()}, {}, &out, 240000), 0)
      << out;

  std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Open…")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, building)) << s.error();
  const std::string title = s.WaitNewWindow(before, 120000);
  ASSERT_EQ(title, "building.kiv") << "the building did not open";
  s.SetDocument(title);
  ASSERT_TRUE(s.WaitWindow(title));
  s.Settle(120000, 1000);
  // Where the window manager has put it.
  const auto w = s.Window(title);
  ASSERT_TRUE(w);
  const Rect line = RunsMessageLine(*w), view = journey::ViewOf(*w);
  // A view command redraws the whole building, which takes a while: the new picture is waited
  // for, then a still screen.
  auto redrawn = [&](const char* item) -> Shot {
    const Shot was = s.Settle(60000, 1000);
    if (!s.Menu("View", item)) {
      ADD_FAILURE() << s.error();
      return was;
    }
    if (!s.WaitIdle(120000)) ADD_FAILURE() << item << ": the program stays busy";
    const Shot now = s.Settle(60000, 500);
    if (now.differences(was, view) < 1000) ADD_FAILURE() << item << ": the view did not change";
    return now;
  };
  redrawn("Axonometry from -X -Y");
  const Shot wire = redrawn("Fit Drawing");
  ASSERT_GT(RunsGreen(wire, view), 2000) << "no wire-frame of the building";
  before = s.Titles();

  // Hidden lines, stopped by Escape as soon as the message line shows the run going.
  {
    const std::string idle = Picture(s.Screen(), line);
    ASSERT_TRUE(s.Menu("Perspective", "Hidden Lines")) << s.error();
    std::set<std::string> seen;
    const auto going = WaitScreen(s, 60000, [&](const Shot& shot) {
      return Picture(shot, line) != idle && RunsGreen(shot, view) > 0;
    });
    ASSERT_TRUE(going) << "the message line never changed";
    seen.insert(Picture(*going, line));
    s.Interrupt("Escape");
    ASSERT_TRUE(WaitLineStill(s, line, 2000, 120000)) << "the message line never settles";
    // The stop is told by an alert too (Pb=1).
    ASSERT_TRUE(s.AnswerAlert("Pb=1")) << s.error();
    const Shot stopped = s.Settle(60000, 1000);
    EXPECT_FALSE(seen.count(Picture(stopped, line))) << "the stop says nothing";
    EXPECT_GT(RunsGreen(stopped, view), 2000) << "the run was not stopped: its picture shows";
    EXPECT_EQ(s.Titles(), before) << "a window opened: an alert?";
    JOURNEY_QUIET(s);
    // The run is over: the next command's menu opens (no input reaches the program while a run
    // goes).
    if (::testing::Test::HasFailure()) s.Record("hidden-lines-stopped");
  }

  // Hidden lines run to the end: the message line changes as it goes, then the picture shows.
  Shot hidden;
  {
    const std::string idle = Picture(s.Screen(), line);
    ASSERT_TRUE(s.Menu("Perspective", "Hidden Lines")) << s.error();
    std::set<std::string> lines;
    const auto done = WaitScreen(s, 240000, [&](const Shot& shot) {
      const std::string l = Picture(shot, line);
      if (l != idle) lines.insert(l);
      return RunsGreen(shot, view) == 0;
    });
    if (!done) s.Record("hidden-lines");
    ASSERT_TRUE(done) << "the hidden-line picture never showed";
    const Shot picture = s.Settle(30000, 1000);
    // The steps and the bar, then the run's summary.
    EXPECT_GE(lines.size(), 3u) << "the message line did not change while the run went";
    EXPECT_EQ(RunsGreen(picture, view), 0);
    EXPECT_GT(picture.inkIn(view), 20000) << "no picture";
    EXPECT_EQ(s.Titles(), before) << "a window opened: an alert?";
    JOURNEY_QUIET(s);
    if (::testing::Test::HasFailure()) s.Record("hidden-lines");
    hidden = picture;
  }

  // Chosen again, the run gives the very same picture: the threads trace the result's objects in
  // chunks, whichever thread takes which, and the lists are drawn in the objects' order.
  {
    const std::string summary = Picture(s.Screen(), line);
    ASSERT_TRUE(s.Menu("Perspective", "Hidden Lines")) << s.error();
    const auto going = WaitScreen(s, 60000, [&](const Shot& shot) {
      return Picture(shot, line) != summary;
    });
    ASSERT_TRUE(going) << "the message line never changed";
    ASSERT_TRUE(s.WaitIdle(240000)) << "the run never ended";
    ASSERT_TRUE(WaitLineStill(s, line, 2000, 120000)) << "the message line never settles";
    const Shot again = s.Settle(30000, 1000);
    EXPECT_EQ(RunsGreen(again, view), 0) << "the second run's picture did not show";
    EXPECT_EQ(again.differences(hidden, view), 0) << "the second run drew another picture";
    EXPECT_EQ(s.Titles(), before) << "a window opened: an alert?";
    JOURNEY_QUIET(s);
    if (::testing::Test::HasFailure()) s.Record("hidden-lines-again");
  }

  // Hidden lines in another document, a house: its run empties the pools where the building's
  // picture keeps its longer lists, which the building's result takes out first. Brought forward
  // again from the Window menu, the building shows the very same picture.
  {
    const std::string house = s.OpenHouse();
    ASSERT_FALSE(house.empty()) << s.error();
    s.SetDocument(house);
    s.Settle(30000, 1000);
    ASSERT_TRUE(s.Menu("Perspective", "Hidden Lines")) << s.error();
    ASSERT_TRUE(s.WaitIdle(120000)) << "the house's run never ended";
    s.Settle(30000, 1000);
    // The entries: the untitled document of the start, the building, the house.
    ASSERT_TRUE(s.MenuAdded("Window", 1, 3)) << s.error();
    s.SetDocument(title);
    ASSERT_TRUE(s.WaitIdle(120000));
    const Shot back = s.Settle(30000, 1000);
    EXPECT_EQ(RunsGreen(back, view), 0) << "the building shows its wire frame again";
    EXPECT_EQ(back.differences(hidden, view), 0) << "the building's picture changed";
    JOURNEY_QUIET(s);
    if (::testing::Test::HasFailure()) s.Record("another-documents-run");
    before = s.Titles();
  }

  // The shaded view, then the plain drawing and the plan again.
  {
    ASSERT_TRUE(s.Menu("View", "OpenGL Shaded Faces")) << s.error();
    const auto shaded =
        WaitScreen(s, 240000, [&](const Shot& shot) { return Grey(shot, view) > 20000; });
    if (!shaded) s.Record("shaded");
    ASSERT_TRUE(shaded) << "no shaded faces";
    s.Settle(30000, 1000);
    ASSERT_TRUE(s.Menu("View", "Plain Drawing")) << s.error();
    const auto plain =
        WaitScreen(s, 120000, [&](const Shot& shot) { return Grey(shot, view) < 1000; });
    if (!plain) s.Record("plain");
    ASSERT_TRUE(plain) << "the shaded faces stay";
    s.Settle(60000, 1000);
    const Shot plan = redrawn("Plan");
    EXPECT_GT(RunsGreen(plan, view), 1000) << "no walls in the plan";
    EXPECT_LT(Grey(plan, view), 1000);
    if (::testing::Test::HasFailure()) s.Record("plan");
  }

  // A print of 20 × 20 pages, set on the print page of the document settings, to a PDF file
  // named in the print dialog; stopped by Escape once the message line has counted two pages.
  {
    ASSERT_TRUE(s.Menu("Options", "Document Settings…")) << s.error();
    const auto settings = s.WaitWindow("Document settings");
    ASSERT_TRUE(settings) << "no document settings";
    s.Settle();
    // The list of pages at the left, 16 pixels a row: the print page is the sixth. Its fields are
    // laid out from (175, 35) of the window.
    s.Click(settings->x + 48, settings->y + 15 + 5 * 16);
    s.Settle();
    for (int field : {104, 128}) {  // pages across, pages down
      s.Click(settings->x + 175 + 235, settings->y + 35 + field + 10);
      s.Key("ctrl+a");
      s.Type("20");
      s.Key("Tab");
    }
    s.Settle();
    ASSERT_TRUE(s.CloseByWindowManager("Document settings"));
    ASSERT_TRUE(s.WaitGone("Document settings"));
    s.Settle();

    const fs::path pdf = s.folder() / "pages.pdf";
    before = s.Titles();
    const std::string idle = Picture(s.Screen(), line);
    ASSERT_TRUE(s.Menu("File", "Print…")) << s.error();
    const auto dialog = s.WaitWindow("Print");
    ASSERT_TRUE(dialog) << "no print dialog";
    s.Settle();
    // The dialog prints to a PDF file here (no printer): its output file field, then Return for
    // its default button, Print.
    s.Click(dialog->x + 188, dialog->y + 119);
    s.Key("ctrl+a");
    s.Type(pdf.string());
    s.Settle();
    ASSERT_FALSE(s.Popup()) << "a list covers the file field";
    s.Key("Return");
    if (!s.WaitGone("Print")) {
      s.Record("print-dialog");
      FAIL() << "the print dialog stayed";
    }
    // The building is larger than the pages chosen: the program says so before printing, and
    // prints them when told to.
    ASSERT_TRUE(s.AnswerAlert("partly outside the pages", "okok")) << s.error();
    std::set<std::string> pages;
    const auto counting = WaitScreen(s, 120000, [&](const Shot& shot) {
      const std::string l = Picture(shot, line);
      if (l != idle) pages.insert(l);
      return pages.size() >= 2;
    });
    if (!counting) s.Record("print");
    ASSERT_TRUE(counting) << "the message line does not count the pages";
    s.Interrupt("Escape");
    ASSERT_TRUE(WaitLineStill(s, line, 2000, 240000));
    const Shot stopped = s.Settle(30000);
    EXPECT_FALSE(pages.count(Picture(stopped, line))) << "the stop says nothing";
    ASSERT_TRUE(fs::exists(pdf)) << "the pages done were not written";
    const int written = journey::PdfPages(pdf);
    EXPECT_GE(written, 2);
    EXPECT_LT(written, 400) << "Escape did not stop the print";
    EXPECT_EQ(s.Titles(), before) << "a window opened: an alert?";
    JOURNEY_QUIET(s);
    if (::testing::Test::HasFailure()) s.Record("print-stopped");
  }
  ASSERT_TRUE(s.Running());
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

namespace {

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The centres of the groups of pixels of the rectangle that differ from `base`, left to right:
// pixels within `gap` of each other make one group.
std::vector<std::pair<double, double>> Groups(const Shot& shot, const Shot& base, const Rect& r,
                                              int gap = 6) {
  std::vector<std::pair<int, int>> ink;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (shot.at(x, y) != base.at(x, y)) ink.emplace_back(x, y);
  std::vector<int> group(ink.size(), -1);
  std::vector<std::pair<double, double>> centres;
  for (size_t i = 0; i < ink.size(); ++i) {
    if (group[i] >= 0) continue;
    const int g = static_cast<int>(centres.size());
    std::vector<size_t> todo = {i};
    group[i] = g;
    double sx = 0, sy = 0;
    int n = 0;
    while (!todo.empty()) {
      const size_t k = todo.back();
      todo.pop_back();
      sx += ink[k].first;
      sy += ink[k].second;
      ++n;
      for (size_t j = 0; j < ink.size(); ++j)
        if (group[j] < 0 && std::abs(ink[j].first - ink[k].first) <= gap &&
            std::abs(ink[j].second - ink[k].second) <= gap) {
          group[j] = g;
          todo.push_back(j);
        }
    }
    centres.emplace_back(sx / n, sy / n);
  }
  std::sort(centres.begin(), centres.end());
  return centres;
}

// The message line showed `text` since the last look.
::testing::AssertionResult Showed(Session& s, const std::string& text) {
  const std::vector<std::string> lines = s.Lines();
  if (std::find(lines.begin(), lines.end(), text) != lines.end())
    return ::testing::AssertionSuccess();
  ::testing::AssertionResult r = ::testing::AssertionFailure();
  r << "the message line did not show \"" << text << "\"; it showed:";
  for (const std::string& l : lines) r << "\n  " << l;
  return r;
}

}  // namespace

// Files that must neither crash nor hang the program (it is built with the address sanitizer
// here): an old drawing whose block has extreme coordinates, opened by File ▸ Open… and exported
// as a VRML model and an HPGL plot; a FIFO chosen for the layer page's Read, which says that no
// layer was read and leaves the program answering; point files with "nan" and "inf" lines
// imported from the Edit menu into a new document: the finite points are added where their
// numbers put them, and the message counts the lines skipped.
TEST(Journey, Files) {
  JOURNEY_SESSION(s, "files");
  const fs::path drawing = s.folder() / "block.drw";
  fs::copy_file(fs::path(KIV_JOURNEY_FUZZ) / "import_suite" / "legacy-block-fusionruban-overread.bin",
                drawing);
  std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Open…")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, drawing)) << s.error();
  const std::string title = s.WaitNewWindow(before, 60000);
  ASSERT_FALSE(title.empty()) << "the old drawing did not open" << s.Errors();
  s.SetDocument(title);
  ASSERT_TRUE(s.WaitIdle()) << s.Errors();
  s.Settle(30000, 500);
  JOURNEY_QUIET(s);

  // Its block exploded by the exports.
  for (const auto& [item, file] : {std::pair{"VRML 2.0 Model…", "block.wrl"},
                                   std::pair{"HPGL/2 Plot…", "block.hpgl"}}) {
    SCOPED_TRACE(item);
    before = s.Titles();
    ASSERT_TRUE(s.Menu("Export", item)) << s.error();
    ASSERT_TRUE(s.AnswerFileDialog(before, s.folder() / file)) << s.error();
    ASSERT_TRUE(s.WaitIdle()) << s.Errors();
    EXPECT_TRUE(journey::WaitFile(s.folder() / file)) << "nothing written";
    s.Settle();
    EXPECT_EQ(s.Titles(), before) << "a window opened";
    JOURNEY_QUIET(s);
    ASSERT_TRUE(s.Running()) << s.Errors();
    ASSERT_TRUE(s.ErrorsClean()) << s.Errors();
  }

  // The layer page's Read of a FIFO: the question answered Add, the FIFO named in the file
  // dialog; the program says no layer was read and goes on answering.
  {
    const fs::path fifo = s.folder() / "layers";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(s.Menu("Options", "Document Lists…")) << s.error();
    const auto lists = s.WaitWindow("Document lists");
    ASSERT_TRUE(lists) << "no document lists";
    s.Settle();
    JOURNEY_QUIET(s);
    s.Lines();
    before = s.Titles();
    // The layer page is the first; its Read button is laid out at (72, 354) of the page, and the
    // page at (175, 35) of the window.
    s.Click(lists->x + 175 + 72 + 30, lists->y + 35 + 354 + 10);
    ASSERT_TRUE(s.AnswerAlert("add its layers, or replace", "addi")) << s.error();
    ASSERT_TRUE(s.AnswerFileDialog(before, fifo)) << s.error();
    EXPECT_TRUE(s.WaitIdle(20000)) << "the program hangs on the FIFO";
    ASSERT_TRUE(s.CloseByWindowManager("Document lists"));
    ASSERT_TRUE(s.WaitGone("Document lists"));
    s.Settle(60000, 300);
    JOURNEY_QUIET(s);
    EXPECT_TRUE(Showed(s, "The chosen file holds no layers: the document's layers are unchanged."));
    if (::testing::Test::HasFailure()) s.Record("layers-fifo");
  }

  // Points, in a new document: two files, with two and three lines of non-finite numbers among
  // finite ones. The message counts the lines skipped, and each file's finite points are added:
  // on one diagonal, each as far right of the last as it is above it.
  {
    before = s.Titles();
    s.Key("ctrl+n");
    const std::string fresh = s.WaitNewWindow(before);
    ASSERT_FALSE(fresh.empty()) << "no new document";
    s.SetDocument(fresh);
    ASSERT_TRUE(s.WaitWindow(fresh));
    // Where the window manager has put it.
    s.Settle();
    const auto w = s.Window(fresh);
    ASSERT_TRUE(w);
    const Rect view = journey::ViewOf(*w);
    s.Move(w->x + w->w - 10, w->y + w->h - 10);
    const Shot empty = s.Settle();
    JOURNEY_QUIET(s);
    const fs::path two = s.folder() / "two.txt", three = s.folder() / "three.txt";
    Write(two, "4000 8000 0\nnan 1 2\n16000 20000 0\ninf 5 6\n");
    Write(three, "4000 8000 0\nnan 1 2\n1 nan 3\n-inf 0 0\n28000 32000 0\n");
    struct Case {
      fs::path file;
      int skipped;
      size_t points;  // the places of the document's points after it
    };
    for (const Case& c : {Case{two, 2, 2}, Case{three, 3, 3}}) {
      SCOPED_TRACE(c.file.filename().string());
      s.Lines();
      before = s.Titles();
      ASSERT_TRUE(s.Menu("Edit", "Import Points…")) << s.error();
      ASSERT_TRUE(s.AnswerFileDialog(before, c.file)) << s.error();
      ASSERT_TRUE(s.WaitIdle()) << s.Errors();
      s.Settle(60000, 300);
      JOURNEY_QUIET(s);
      EXPECT_TRUE(Showed(s, std::to_string(c.skipped) +
                                " lines of the point file could not be read (they do not start "
                                "with three finite numbers) and were skipped."));
      s.Move(w->x + w->w - 10, w->y + w->h - 10);
      const Shot shot = s.Settle(60000, 300);
      const auto points = Groups(shot, empty, view);
      if (points.size() != c.points) {
        s.Record("points-" + c.file.stem().string());
        std::string where;
        for (const auto& [px, py] : points) where += " (" + std::to_string(px) + ", " + std::to_string(py) + ")";
        FAIL() << points.size() << " points, not " << c.points << ":" << where;
      }
      // From left to right, each a step right and up from the last, the steps alike.
      const double dx = points[1].first - points[0].first, dy = points[1].second - points[0].second;
      EXPECT_GT(dx, 20);
      EXPECT_NEAR(dy, -dx, 2) << "not 2 m across for 2 m up";
      for (size_t i = 2; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].first - points[i - 1].first, dx, 2) << i;
        EXPECT_NEAR(points[i].second - points[i - 1].second, dy, 2) << i;
      }
      if (::testing::Test::HasFailure()) s.Record("points-" + c.file.stem().string());
    }
  }
  ASSERT_TRUE(s.Running());
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// A document with an odd coordinate saved as a quantity survey: a room whose outline has a point
// that is no number. The survey is read back as a table: no field holds "nan", "inf" or a wrapped
// integer; the room's area and volume are left empty and every other number parses.
TEST(Journey, OddSurvey) {
  JOURNEY_SESSION(s, "oddsurvey");
  const fs::path document = s.folder() / "room.kiv";
  fs::copy_file(fs::path(KIV_JOURNEY_FUZZ) / "suite" / "survey-nan-room-area.kiv", document);
  const std::string title = s.OpenDocument(document);
  ASSERT_FALSE(title.empty()) << s.error() << s.Errors();
  ASSERT_TRUE(s.WaitIdle()) << s.Errors();
  JOURNEY_QUIET(s);
  const fs::path survey = s.folder() / "room.txt";
  const std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("Export", "Quantity Survey…")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, survey)) << s.error();
  ASSERT_TRUE(journey::WaitFile(survey)) << "no survey written";
  ASSERT_TRUE(s.WaitIdle()) << s.Errors();
  JOURNEY_QUIET(s);

  std::ifstream in(survey, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* faux : {"nan", "inf", "2147483648"})
    EXPECT_EQ(text.find(faux), std::string::npos) << faux << " in\n" << text;
  // The rooms' rows, between their headings and the next empty line: five fields each.
  std::vector<std::vector<std::string>> lignes(1, std::vector<std::string>(1));
  for (char c : text) {
    if (c == '\r')
      lignes.emplace_back(1);
    else if (c == '\t')
      lignes.back().emplace_back();
    else
      lignes.back().back() += c;
  }
  ASSERT_GE(lignes.size(), 4u) << text;
  std::vector<std::vector<std::string>> pieces;
  for (size_t i = 3; i < lignes.size() && lignes[i].size() > 1; ++i) pieces.push_back(lignes[i]);
  ASSERT_EQ(pieces.size(), 1u) << text;
  ASSERT_EQ(pieces[0].size(), 5u) << text;
  EXPECT_EQ(pieces[0][2], "") << "the area: " << text;
  EXPECT_EQ(pieces[0][3], "") << "the volume: " << text;
  for (const std::string& champ : {pieces[0][0], pieces[0][1]}) {
    std::string t = champ;
    std::replace(t.begin(), t.end(), ',', '.');
    char* fin = nullptr;
    std::strtod(t.c_str(), &fin);
    EXPECT_TRUE(fin != t.c_str() && *fin == '\0') << champ;
  }
  ASSERT_TRUE(s.Running());
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
