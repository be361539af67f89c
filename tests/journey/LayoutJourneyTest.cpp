// The journey a layout sheet with placed drawings, printed and read back from the PDF: a house
// with a plan and a perspective recorded as named drawings, a sheet that places the plan at 1/100
// and the perspective in a frame, with a title; on paper the plan has the house's size where it
// was placed, and the perspective stays inside its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "journey/Journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Rect;
using journey::Session;
using journey::Shot;

// The sheet's page frame on the screen: the rectangle of its cyan outline in the view `v`.
std::optional<Rect> PageFrame(const Shot& shot, const Rect& v) {
  auto cyan = [&](int x, int y) {
    const uint32_t c = shot.at(x, y);
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r < 100 && g > 150 && b > 150;
  };
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
  for (int y = v.y; y < v.y + v.h; ++y)
    for (int x = v.x; x < v.x + v.w; ++x)
      if (cyan(x, y)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 - x0 < 100 || y1 - y0 < 100) return std::nullopt;
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The page frame of the sheet in window `title`, once the screen is still and shows one: a window
// that has just opened may be still for a moment before the program paints its view on a loaded
// machine. The window is measured again at each look, as the window manager may still be placing
// it. When none shows, the screen is kept in the session's folder as `name`.ppm.
std::optional<Rect> WaitPageFrame(Session& s, const std::string& title, const std::string& name) {
  Shot shot;
  for (int waited = 0; waited < 20000; waited += 250) {
    shot = s.Settle();
    if (const auto w = s.Window(title)) {
      if (auto frame = PageFrame(shot, {w->x, w->y + 40, w->w - 20, w->h - 60})) return frame;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  shot.save(s.folder() / (name + ".ppm"));
  return std::nullopt;
}

// The box of the ink of a rectangle of a page; empty (w = 0) when there is none.
Rect PageInkBox(const Shot& page, const Rect& r) {
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (page.inked(x, y)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Names the drawing the view-as-named-drawing command offers and accepts it.
void NameDrawing(Session& s, const std::string& name) {
  ASSERT_TRUE(s.Menu("Perspective", "View as a Named Drawing…")) << s.error();
  const auto field = s.DialogItem("Drawing", "name");
  ASSERT_TRUE(field) << s.error();
  s.Settle();
  s.Click(field->cx(), field->cy());
  s.Key("ctrl+a");
  s.Type(name);
  ASSERT_TRUE(s.DialogButton("Drawing", "okok")) << s.error();
  ASSERT_TRUE(s.WaitGone("Drawing"));
  s.WaitIdle();
  s.Settle();
}

// Chooses the last drawing of the placed drawings' palette's drawing pop-up: its menu opens below
// it, on the drawing chosen or on none; Up takes the last.
void ChooseLastDrawing(Session& s) {
  const auto popup = s.DialogItem("Placed drawings", "popr");
  ASSERT_TRUE(popup) << s.error();
  const Rect below{popup->x, popup->y + popup->h, popup->w, 40};
  const Shot before = s.Settle();
  s.Click(popup->cx(), popup->cy());
  bool open = false;
  for (int waited = 0; !open && waited < 30000; waited += 50) {
    open = s.Screen().differences(before, below) > 100;
    if (!open) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(open) << "the drawings' menu did not open";
  s.Settle();
  s.Key("Up Return");
  s.WaitIdle();
  s.Settle();
}

// File ▸ Print… to the PDF file `pdf`: nothing said but "The drawing was printed." on the message
// line, and one page.
void PrintOnePage(Session& s, const fs::path& pdf) {
  s.Lines();
  ASSERT_TRUE(s.PrintToPdf(pdf)) << s.error();
  JOURNEY_QUIET(s);
  EXPECT_EQ(s.Lines(), std::vector<std::string>{"The drawing was printed."});
  ASSERT_EQ(journey::PdfPages(pdf), 1);
}

}  // namespace

TEST(Journey, Layout) {
  JOURNEY_SESSION(s, "layout");
  const std::string house = s.OpenHouse();
  ASSERT_FALSE(house.empty()) << s.error();
  JOURNEY_QUIET(s);
  const auto hw = s.Window(house);
  ASSERT_TRUE(hw);

  // The house's plan as a named drawing; then a perspective from the front left, computed, as a
  // second one; the house saved.
  NameDrawing(s, "Plan");
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("Perspective", "Perspective Viewpoint")) << s.error();
  s.Settle();
  s.Click(hw->cx() + 100, hw->cy() - 20);
  s.Click(hw->x + 60, hw->y + hw->h - 40);
  ASSERT_TRUE(s.WaitWindow("Perspective camera")) << "no camera dialog";
  s.WaitIdle();
  JOURNEY_QUIET(s);
  s.Lines();
  ASSERT_TRUE(s.DialogButton("Perspective camera", "okok")) << s.error();
  ASSERT_TRUE(s.WaitGone("Perspective camera"));
  s.WaitIdle();
  s.Settle();
  // The run reports its time on the message line alone.
  JOURNEY_QUIET(s);
  {
    const std::vector<std::string> lines = s.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find(" elements: convert ") != std::string::npos &&
             l.find("total ") != std::string::npos;
    })) << "the perspective was not computed";
  }
  NameDrawing(s, "Vue");
  JOURNEY_QUIET(s);
  s.Key("ctrl+s");
  s.WaitIdle();
  s.Settle();
  JOURNEY_QUIET(s);

  // A new layout sheet, saved.
  std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "New Layout")) << s.error();
  const std::string untitled = s.WaitNewWindow(before);
  ASSERT_FALSE(untitled.empty());
  s.SetDocument(untitled);
  s.WaitIdle();
  s.Settle();
  before = s.Titles();
  s.Key("ctrl+s");
  ASSERT_TRUE(s.AnswerFileDialog(before, s.folder() / "sheet.kiv")) << s.error();
  s.SetDocument("sheet.kiv");
  s.WaitIdle();
  const auto w = s.WaitWindow("sheet.kiv");
  ASSERT_TRUE(w);
  const std::optional<Rect> page = WaitPageFrame(s, "sheet.kiv", "sheet");
  JOURNEY_QUIET(s);
  ASSERT_TRUE(page) << "no page frame on the sheet";

  // The placed drawings' palette, from the layout tools' button (a double click, which takes the
  // placing tool too: it says that no library is chosen yet); its library: New… the house.
  const auto tools = s.Window("Layout tools");
  ASSERT_TRUE(tools);
  s.DoubleClick(tools->x + 42, tools->y + 172);
  ASSERT_TRUE(s.WaitWindow("Placed drawings")) << "the placed drawings' palette did not open";
  s.WaitIdle();
  s.Settle();
  {
    const std::vector<std::string> said = s.Said();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("No drawing library"), std::string::npos) << said[0];
  }
  const auto library = s.DialogItem("Placed drawings", "popd");
  ASSERT_TRUE(library) << s.error();
  before = s.Titles();
  s.Click(library->cx(), library->cy());
  s.Settle();
  s.Key("Down Return");
  ASSERT_TRUE(s.AnswerFileDialog(before, s.folder() / house)) << s.error();
  s.WaitIdle();
  s.Settle();
  JOURNEY_QUIET(s);
  const auto palette = s.Window("Placed drawings");
  ASSERT_TRUE(palette);

  // Where things go on the page, by fractions of the page frame.
  auto at = [&](double fx, double fy) {
    return std::pair<int, int>{page->x + static_cast<int>(fx * page->w),
                               page->y + static_cast<int>(fy * page->h)};
  };
  const auto [p0x, p0y] = at(0.12, 0.05);  // the plan's frame
  const auto [p1x, p1y] = at(0.88, 0.47);
  const auto [v0x, v0y] = at(0.20, 0.52);  // the perspective's frame
  const auto [v1x, v1y] = at(0.80, 0.80);
  const auto [tx, ty] = at(0.30, 0.95);    // the title

  // The plan by a click, where its origin goes, at the palette's scale: its corner shows there.
  s.Click(palette->x + 16, palette->y + 16);  // the palette's first button
  s.WaitIdle();
  ASSERT_TRUE(s.CloseByWindowManager("Placed drawings"));
  ASSERT_TRUE(s.WaitGone("Placed drawings"));
  ASSERT_TRUE(s.Menu("Drafting", "Placed Drawing")) << s.error();
  s.Click(p0x + 40, p1y - 40);
  s.WaitIdle();
  s.Move(w->x + w->w - 60, w->y + 60);
  s.WaitIdle();
  const Shot placed = s.Settle();
  JOURNEY_QUIET(s);
  {
    // Full size: the front wall runs right from the click, the left wall up from it, far beyond
    // the view; the inner faces of the walls 40 cm (800 pixels) away lie outside it.
    int along = 0;
    for (int x = p0x + 60; x < p0x + 260; ++x) along += placed.inked(x, p1y - 40) ? 1 : 0;
    EXPECT_GT(along, 180) << "no wall where the plan was placed";
    if (::testing::Test::HasFailure()) s.Record("placed");
  }
  s.Key("ctrl+z");
  s.WaitIdle();
  s.Settle();
  JOURNEY_QUIET(s);

  // The plan again, in a frame, then at 1/100 by its dialog; the frame's outline hidden.
  ASSERT_TRUE(s.Menu("Drafting", "Placed Drawing in a Frame")) << s.error();
  s.Click(p0x, p0y);
  s.Click(p1x, p1y);
  s.WaitIdle();
  s.Settle();
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("Modify", "Select")) << s.error();
  s.Settle();
  s.DoubleClick((p0x + p1x) / 2, (p0y + p1y) / 2);
  ASSERT_TRUE(s.WaitWindow("Placed drawing")) << "no dialog for the placed plan";
  s.WaitIdle();
  {
    const auto scale = s.DialogItem("Placed drawing", "echl");
    ASSERT_TRUE(scale) << s.error();
    s.Settle();
    s.Click(scale->cx(), scale->cy());
    s.Key("ctrl+a");
    s.Type("100");
    const auto frame = s.DialogItem("Placed drawing", "sfrm");
    ASSERT_TRUE(frame) << s.error();
    s.Click(frame->x + 8, frame->cy());
    s.Settle();
    ASSERT_TRUE(s.DialogButton("Placed drawing", "okok")) << s.error();
    ASSERT_TRUE(s.WaitGone("Placed drawing"));
  }
  s.WaitIdle();
  s.Settle();
  JOURNEY_QUIET(s);

  // The perspective, the palette's last drawing, fitted into a frame.
  s.DoubleClick(tools->x + 42, tools->y + 172);
  ASSERT_TRUE(s.WaitWindow("Placed drawings"));
  s.WaitIdle();
  s.Settle();
  ChooseLastDrawing(s);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(s.CloseByWindowManager("Placed drawings"));
  ASSERT_TRUE(s.WaitGone("Placed drawings"));
  ASSERT_TRUE(s.Menu("Drafting", "Placed Drawing in a Frame")) << s.error();
  s.Click(v0x, v0y);
  s.Click(v1x, v1y);
  s.WaitIdle();
  s.Settle();
  JOURNEY_QUIET(s);

  // The title, typed in the texts' palette and placed by a click.
  const std::string title = "MAISON";
  ASSERT_TRUE(s.Menu("Drafting", "Text")) << s.error();
  s.DoubleClick(tools->x + 42, tools->y + 94);
  ASSERT_TRUE(s.WaitWindow("Texts")) << "the texts' palette did not open";
  {
    const auto field = s.DialogItem("Texts", "text");
    ASSERT_TRUE(field) << s.error();
    s.Settle();
    s.Click(field->cx(), field->cy());
    s.Key("ctrl+a");
    s.Type(title);
    s.Key("Tab");
    s.Settle();
  }
  ASSERT_TRUE(s.CloseByWindowManager("Texts"));
  ASSERT_TRUE(s.WaitGone("Texts"));
  s.Click(tx, ty);
  s.Move(w->x + w->w - 60, w->y + 60);
  s.WaitIdle();
  s.Settle();
  JOURNEY_QUIET(s);

  // Printed: the page read back at 100 dots an inch.
  const fs::path pdf = s.folder() / "sheet.pdf";
  ASSERT_NO_FATAL_FAILURE(PrintOnePage(s, pdf));
  const std::vector<Shot> pages = journey::RasterisePdf(pdf, 100);
  ASSERT_EQ(pages.size(), 1u);
  const Shot& paper = pages[0];
  // The page frame on the screen is the printed area, 0.5 mm a pixel, centred on the paper.
  const double mm = 100.0 / 25.4;  // paper pixels a millimetre
  auto onPaper = [&](int sx, int sy) {
    const double dx = (sx - (page->x + page->w / 2.0)) * 0.5, dy = (sy - (page->y + page->h / 2.0)) * 0.5;
    return std::pair<int, int>{static_cast<int>(paper.w / 2.0 + dx * mm),
                               static_cast<int>(paper.h / 2.0 + dy * mm)};
  };
  {
    // The plan: the house's outside, 10.4 m by 8.4 m, is 104 mm by 84 mm, centred in its frame.
    const auto [a0, b0] = onPaper(p0x, p0y);
    const auto [a1, b1] = onPaper(p1x, p1y);
    const Rect ink = PageInkBox(paper, {a0 - 20, b0 - 20, a1 - a0 + 40, b1 - b0 + 40});
    ASSERT_GT(ink.w, 0) << "no plan on the paper";
    EXPECT_NEAR(ink.w / mm, 104.0, 104.0 * 0.02);
    EXPECT_NEAR(ink.h / mm, 84.0, 84.0 * 0.02);
    EXPECT_NEAR(ink.cx(), (a0 + a1) / 2.0, 3 * mm);
    EXPECT_NEAR(ink.cy(), (b0 + b1) / 2.0, 3 * mm);
  }
  {
    // The perspective: its lines inside its frame (whose outline is drawn), none just outside.
    const auto [a0, b0] = onPaper(v0x, v0y);
    const auto [a1, b1] = onPaper(v1x, v1y);
    const Rect inside{a0 + 6, b0 + 6, a1 - a0 - 12, b1 - b0 - 12};
    int ink = 0;
    for (int y = inside.y; y < inside.y + inside.h; ++y)
      for (int x = inside.x; x < inside.x + inside.w; ++x) ink += paper.inked(x, y) ? 1 : 0;
    EXPECT_GT(ink, 500) << "no perspective inside its frame";
    const Rect around = PageInkBox(paper, {a0 - 30, b0 - 30, a1 - a0 + 60, b1 - b0 + 60});
    EXPECT_GE(around.x, a0 - 6);
    EXPECT_LE(around.x + around.w, a1 + 6);
    EXPECT_GE(around.y, b0 - 6);
    EXPECT_LE(around.y + around.h, b1 + 6);
  }
  {
    // The title where it was clicked.
    const auto [a, b] = onPaper(tx, ty);
    const Rect ink = PageInkBox(paper, {a - 10, b - 80, 300, 100});
    EXPECT_GT(ink.w, 10) << "no title on the paper";
  }
  if (::testing::Test::HasFailure()) {
    s.Record("end");
    paper.save(s.folder() / "page.ppm");
  }

  JOURNEY_QUIET(s);
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

namespace {

// The size of the first page of a PDF file in points, as pdfinfo reads it; none when it cannot.
std::optional<std::pair<double, double>> PdfPageSize(const fs::path& pdf) {
  std::string out;
  if (journey::Run({"pdfinfo", pdf.string()}, {}, &out) != 0) return std::nullopt;
  const size_t at = out.find("Page size:");
  double w = 0, h = 0;
  if (at == std::string::npos || std::sscanf(out.c_str() + at + 10, " %lf x %lf", &w, &h) != 2)
    return std::nullopt;
  return std::pair<double, double>{w, h};
}

}  // namespace

// A sheet set up on A3 landscape keeps its paper: saved, closed and opened again, its page frame
// is still wider than high, and File > Print... to PDF gives one A3 landscape page that carries a
// title placed where an upright A4 page would have cut it off.
TEST(Journey, LayoutPaper) {
  JOURNEY_SESSION(s, "layoutpaper");
  const std::string drawing = s.document();
  std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "New Layout")) << s.error();
  const std::string untitled = s.WaitNewWindow(before);
  ASSERT_FALSE(untitled.empty());
  s.SetDocument(untitled);
  s.WaitIdle();
  const auto w = s.WaitWindow(untitled);
  ASSERT_TRUE(w);
  // The new sheet's upright A4 page: its centre is the centre of every page of the sheet.
  const std::optional<Rect> a4 = WaitPageFrame(s, untitled, "new-sheet");
  ASSERT_TRUE(a4) << "no page frame on the sheet";
  ASSERT_LT(a4->w, a4->h);
  JOURNEY_QUIET(s);

  // Page setup: A3 (the size above A4 in the list), Landscape, OK.
  ASSERT_TRUE(s.Menu("File", "Page Setup…")) << s.error();
  const auto setup = s.WaitWindow("Page Setup");
  ASSERT_TRUE(setup) << "no page setup dialog";
  s.Settle();
  // The page size list opens on A4: keys sent before it shows would reach the dialog itself.
  auto popup = [&](bool open) {
    for (int waited = 0; s.Popup() != open && waited < 30000; waited += 50)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return s.Popup() == open;
  };
  s.Click(setup->x + 216, setup->y + 78);
  ASSERT_TRUE(popup(true)) << "the page size list did not open";
  s.Settle();
  s.Key("Up Return");
  ASSERT_TRUE(popup(false)) << "the page size list stayed open";
  s.Settle();
  s.Click(setup->x + 30, setup->y + 201);  // Landscape
  s.Settle();
  s.Key("Return");
  if (!s.WaitGone("Page Setup")) {
    s.Record("page-setup");
    FAIL() << "the page setup dialog stayed";
  }
  s.WaitIdle();
  {
    const std::optional<Rect> a3 = WaitPageFrame(s, untitled, "a3-sheet");
    ASSERT_TRUE(a3);
    EXPECT_GT(a3->w, a3->h) << "the page frame is not landscape after page setup";
  }
  JOURNEY_QUIET(s);

  // A title well right of the centre: 150 mm on paper, beyond the half width of an upright A4.
  const int tx = a4->cx() + 300, ty = a4->cy();
  ASSERT_TRUE(s.Menu("Drafting", "Text")) << s.error();
  s.Settle();
  s.Click(tx, ty);
  s.Move(w->x + 60, w->y + w->h - 60);
  s.WaitIdle();
  s.Settle();
  JOURNEY_QUIET(s);

  // Saved, closed, opened again from the drawing's File menu.
  const fs::path file = s.folder() / "a3.kiv";
  before = s.Titles();
  s.Key("ctrl+s");
  ASSERT_TRUE(s.AnswerFileDialog(before, file)) << s.error();
  ASSERT_TRUE(journey::WaitFile(file)) << "nothing saved";
  const std::string saved = s.WaitTitle("a3.kiv");
  ASSERT_FALSE(saved.empty());
  s.SetDocument(saved);
  s.Settle();
  JOURNEY_QUIET(s);
  s.Key("ctrl+w");
  ASSERT_TRUE(s.WaitGone(saved)) << "the saved sheet stayed open";
  s.SetDocument(drawing);
  s.Settle();
  JOURNEY_QUIET(s);
  ASSERT_FALSE(s.OpenDocument(file).empty()) << s.error();
  {
    const auto again = s.WaitWindow(s.document());
    ASSERT_TRUE(again);
    const std::optional<Rect> frame = WaitPageFrame(s, s.document(), "opened-sheet");
    ASSERT_TRUE(frame) << "no page frame on the sheet opened again";
    EXPECT_GT(frame->w, frame->h) << "the sheet opened again is not landscape";
  }
  JOURNEY_QUIET(s);

  // Printed: one A3 landscape page with the title on it, 0.5 mm a pixel from the page's centre.
  const fs::path pdf = s.folder() / "a3.pdf";
  ASSERT_NO_FATAL_FAILURE(PrintOnePage(s, pdf));
  const auto size = PdfPageSize(pdf);
  ASSERT_TRUE(size) << "pdfinfo gives no page size";
  EXPECT_NEAR(size->first, 1191.0, 1.0);
  EXPECT_NEAR(size->second, 842.0, 1.0);
  const std::vector<Shot> pages = journey::RasterisePdf(pdf, 100);
  ASSERT_EQ(pages.size(), 1u);
  const Shot& paper = pages[0];
  const double mm = 100.0 / 25.4;
  const int a = static_cast<int>(paper.w / 2.0 + (tx - a4->cx()) * 0.5 * mm);
  const int b = static_cast<int>(paper.h / 2.0 + (ty - a4->cy()) * 0.5 * mm);
  EXPECT_GT(paper.inkIn({a - 10, b - 80, 300, 100}), 20) << "no title on the paper";
  if (::testing::Test::HasFailure()) {
    s.Record("end");
    paper.save(s.folder() / "page.ppm");
  }
  JOURNEY_QUIET(s);
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

namespace {

// The inked pixels of the first page of a PDF file at 100 dots an inch; -1 when it has no page.
int PageInk(const fs::path& pdf) {
  const std::vector<Shot> pages = journey::RasterisePdf(pdf, 100);
  if (pages.empty()) return -1;
  return pages[0].inkIn({0, 0, pages[0].w, pages[0].h});
}

}  // namespace

// A sheet placing a plan that holds a table of the starter library, at 1/20 on the middle of the
// page: printed, zoomed out, saved under a name of its own, closed and opened again, it shows the
// view it was left at and prints the table as before.
TEST(Journey, LayoutReopened) {
  JOURNEY_SESSION(s, "layoutreopened");
  const std::string drawing = s.document();
  const fs::path plan = s.folder() / "furnished.kiv", sheet = s.folder() / "sheet.kiv";
  {
    std::string out;
    ASSERT_EQ(journey::Run({KIV_JOURNEY_FURNISHED, plan.string(), sheet.string(), KIV_STARTER_TABLE},
                           {}, &out, 60000),
              0)
        << out;
  }
  ASSERT_FALSE(s.OpenDocument(sheet).empty()) << s.error();
  const std::optional<Rect> page = WaitPageFrame(s, s.document(), "sheet");
  ASSERT_TRUE(page) << "no page frame on the sheet";
  JOURNEY_QUIET(s);

  // The table on paper: the only ink of the page.
  const fs::path first = s.folder() / "first.pdf";
  ASSERT_NO_FATAL_FAILURE(PrintOnePage(s, first));
  const int ink = PageInk(first);
  ASSERT_GT(ink, 200) << "no table on the paper";

  // View ▸ Zoom Out Around the Centre: the page frame at half its size.
  ASSERT_TRUE(s.Menu("View", "Zoom Out Around the Centre")) << s.error();
  s.WaitIdle();
  const std::optional<Rect> zoomed = WaitPageFrame(s, s.document(), "zoomed");
  ASSERT_TRUE(zoomed) << "no page frame once zoomed out";
  EXPECT_NEAR(zoomed->w, page->w / 2.0, 3);
  JOURNEY_QUIET(s);

  // Saved as another file, closed, opened again.
  const fs::path again = s.folder() / "again.kiv";
  std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Save As…")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, again)) << s.error();
  ASSERT_TRUE(journey::WaitFile(again)) << "nothing saved";
  const std::string saved = s.WaitTitle("again.kiv");
  ASSERT_FALSE(saved.empty());
  s.SetDocument(saved);
  s.Settle();
  JOURNEY_QUIET(s);
  s.Key("ctrl+w");
  ASSERT_TRUE(s.WaitGone(saved)) << "the saved sheet stayed open";
  s.SetDocument(drawing);
  s.Settle();
  JOURNEY_QUIET(s);
  ASSERT_FALSE(s.OpenDocument(again).empty()) << s.error();
  const std::optional<Rect> reopened = WaitPageFrame(s, s.document(), "reopened");
  ASSERT_TRUE(reopened) << "no page frame on the sheet opened again";
  EXPECT_NEAR(reopened->w, zoomed->w, 2) << "the sheet did not open at the view it was saved with";
  EXPECT_NEAR(reopened->h, zoomed->h, 2);
  JOURNEY_QUIET(s);

  // The same table on paper.
  const fs::path second = s.folder() / "second.pdf";
  ASSERT_NO_FATAL_FAILURE(PrintOnePage(s, second));
  EXPECT_NEAR(PageInk(second), ink, ink / 50) << "the table is not on the paper any more";
  if (::testing::Test::HasFailure()) s.Record("end");
  JOURNEY_QUIET(s);
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
