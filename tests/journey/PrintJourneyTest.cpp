// The journey of a plan printed to PDF and read back: the two-storey house on one page at 1:100,
// whole and at its size; the same house at 1:20 tiled over 3 × 2 pages that join without a cut
// and carry no stray mark; an axonometry in hidden lines printed as the hidden-line picture the
// view shows, not as the wire-frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "journey/Journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Rect;
using journey::Session;
using journey::Shot;

// The pages are rasterised at the job's own resolution, so that a printer dot is a pixel.
constexpr int kDpi = 300;
// A4 with margins of 10 mm at 300 dpi: the printable area in dots, and where the PDF writer puts
// it on the page (on whole points: 28.08 pt from the top left).
constexpr int kLargeur = 2244, kHauteur = 3271, kMarge = 117;

double Mm(int px) { return px * 25.4 / kDpi; }

int PageGreen(const Shot& s) {
  int n = 0;
  for (uint32_t c : s.rgb) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    n += g > r + 40 && g > b + 40 ? 1 : 0;
  }
  return n;
}

int Ink(const Shot& s) {
  int n = 0;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) n += s.inked(x, y) ? 1 : 0;
  return n;
}

// The bounds of the ink of a page; w = 0 when it is blank.
Rect PageInkBounds(const Shot& s) {
  int x0 = s.w, y0 = s.h, x1 = -1, y1 = -1;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (s.inked(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  return x1 < 0 ? Rect{} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The print page of Options ▸ Document Settings…: the print scale, the print origin (centimetres)
// and the pages across and down, typed into their fields; the window closed by its close control.
void SetPrint(Session& s, const std::string& scale, const std::string& x, const std::string& y,
              const std::string& across, const std::string& down) {
  ASSERT_TRUE(s.WaitIdle());
  ASSERT_TRUE(s.Menu("Options", "Document Settings…")) << s.error();
  const auto settings = s.WaitWindow("Document settings");
  ASSERT_TRUE(settings) << "no document settings";
  s.Settle();
  // The list of pages at the left, 16 pixels a row: the print page is the sixth. Its fields are
  // laid out from (175, 35) of the window.
  s.Click(settings->x + 48, settings->y + 15 + 5 * 16);
  s.Settle();
  for (auto [field, text] : {std::pair{8, scale}, {56, x}, {80, y}, {104, across}, {128, down}}) {
    s.Click(settings->x + 175 + 235, settings->y + 35 + field + 10);
    s.Key("ctrl+a");
    s.Type(text);
    s.Key("Tab");
  }
  s.Settle();
  ASSERT_TRUE(s.CloseByWindowManager("Document settings"));
  ASSERT_TRUE(s.WaitGone("Document settings"));
  s.Settle();
}

// The pages of a print, rasterised; each must hold its ink inside the printable area.
std::vector<Shot> Pages(Session& s, const fs::path& pdf, int expected) {
  std::vector<Shot> pages = journey::RasterisePdf(pdf, kDpi);
  EXPECT_EQ(static_cast<int>(pages.size()), expected);
  for (size_t i = 0; i < pages.size(); ++i) {
    const Rect ink = PageInkBounds(pages[i]);
    if (ink.w == 0) continue;
    EXPECT_GE(ink.x, kMarge - 1) << "page " << i + 1;
    EXPECT_GE(ink.y, kMarge - 1) << "page " << i + 1;
    EXPECT_LE(ink.x + ink.w, kMarge + kLargeur + 1) << "page " << i + 1;
    EXPECT_LE(ink.y + ink.h, kMarge + kHauteur + 1) << "page " << i + 1;
  }
  if (::testing::Test::HasFailure()) s.Record("pages");
  return pages;
}

}  // namespace

TEST(Journey, Print) {
  JOURNEY_SESSION(s, "print");
  const std::string title = s.OpenHouse();
  ASSERT_FALSE(title.empty()) << s.error();
  s.Settle(30000, 500);
  JOURNEY_QUIET(s);

  // One page at 1:100 centred on the house: the whole house, 104 mm by 84 mm, in the middle of the
  // printable area.
  SetPrint(s, "100", "520", "420", "1", "1");
  JOURNEY_QUIET(s);
  {
    const fs::path pdf = s.folder() / "one.pdf";
    ASSERT_TRUE(s.PrintToPdf(pdf)) << s.error();
    JOURNEY_QUIET(s);
    const std::vector<Shot> pages = Pages(s, pdf, 1);
    ASSERT_EQ(pages.size(), 1u);
    const Rect ink = PageInkBounds(pages[0]);
    EXPECT_NEAR(Mm(ink.w), 104.0, 104.0 * 0.01);
    EXPECT_NEAR(Mm(ink.h), 84.0, 84.0 * 0.01);
    EXPECT_NEAR(ink.cx(), kMarge + kLargeur / 2, 3);
    EXPECT_NEAR(ink.cy(), kMarge + kHauteur / 2, 3);
  }

  // At 1:20 the house is 520 mm by 420 mm: 3 pages across and 2 down, laid out about its centre.
  SetPrint(s, "20", "520", "420", "3", "2");
  JOURNEY_QUIET(s);
  {
    const fs::path pdf = s.folder() / "tiles.pdf";
    ASSERT_TRUE(s.PrintToPdf(pdf)) << s.error();
    JOURNEY_QUIET(s);
    const std::vector<Shot> pages = Pages(s, pdf, 6);
    ASSERT_EQ(pages.size(), 6u);
    // The printable areas side by side, the first row at the top, as the tiles are put together.
    const int W = 3 * kLargeur, H = 2 * kHauteur;
    std::vector<uint8_t> mosaic(static_cast<size_t>(W) * H, 0);
    for (int p = 0; p < 6; ++p) {
      EXPECT_GT(Ink(pages[p]), 0) << "tile " << p + 1 << " is blank";
      const int ox = (p % 3) * kLargeur, oy = (p / 3) * kHauteur;
      for (int y = 0; y < kHauteur; ++y)
        for (int x = 0; x < kLargeur; ++x)
          if (pages[p].inked(kMarge + x, kMarge + y))
            mosaic[static_cast<size_t>(oy + y) * W + ox + x] = 1;
    }
    const auto at = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < W && y < H && mosaic[static_cast<size_t>(y) * W + x] != 0;
    };
    // Together the tiles hold the whole house at its size, centred on them; nothing beyond it.
    int x0 = W, y0 = H, x1 = -1, y1 = -1;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (at(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    ASSERT_GE(x1, 0) << "no ink on the tiles";
    EXPECT_NEAR(Mm(x1 - x0 + 1), 520.0, 520.0 * 0.01);
    EXPECT_NEAR(Mm(y1 - y0 + 1), 420.0, 420.0 * 0.01);
    EXPECT_NEAR((x0 + x1) / 2.0, W / 2.0, 6);
    EXPECT_NEAR((y0 + y1) / 2.0, H / 2.0, 6);
    // The room inside is empty (the tiles' corners fall in it or outside the house): no mark.
    const int marge = static_cast<int>(std::lround(40 / 25.4 * kDpi));  // the walls and 20 mm
    int dedans = 0;
    for (int y = y0 + marge; y <= y1 - marge; ++y)
      for (int x = x0 + marge; x <= x1 - marge; ++x) dedans += at(x, y) ? 1 : 0;
    EXPECT_EQ(dedans, 0) << "marks inside the room";
    // A line that crosses from one tile into the next goes on there: the last column of a tile and
    // the first of its neighbour are inked on the same rows, and likewise across rows of tiles.
    int coupes = 0, traverses = 0;
    for (int k = 1; k < 3; ++k) {
      const int X = k * kLargeur;
      for (int y = 0; y < H; ++y) {
        const bool a = at(X - 1, y), b = at(X, y);
        traverses += a && b ? 1 : 0;
        if (a != b && !(a ? at(X, y - 1) || at(X, y + 1) : at(X - 1, y - 1) || at(X - 1, y + 1)))
          ++coupes;
      }
    }
    const int Y = kHauteur;
    for (int x = 0; x < W; ++x) {
      const bool a = at(x, Y - 1), b = at(x, Y);
      traverses += a && b ? 1 : 0;
      if (a != b && !(a ? at(x - 1, Y) || at(x + 1, Y) : at(x - 1, Y - 1) || at(x + 1, Y - 1)))
        ++coupes;
    }
    EXPECT_GT(traverses, 0) << "no line crosses between the tiles";
    EXPECT_EQ(coupes, 0) << "lines cut between the tiles";
    if (::testing::Test::HasFailure()) s.Record("tiles");
  }

  // An axonometry, printed as the wire-frame, then in hidden lines: the print is the view's
  // hidden-line picture, black alone and with fewer lines than the wire-frame.
  SetPrint(s, "200", "0", "0", "1", "1");
  JOURNEY_QUIET(s);
  for (const char* item : {"Axonometry from -X -Y", "Fit Drawing"}) {
    ASSERT_TRUE(s.Menu("View", item)) << s.error();
    ASSERT_TRUE(s.WaitIdle());
    s.Settle(30000, 500);
  }
  JOURNEY_QUIET(s);
  const fs::path filaire = s.folder() / "wire.pdf";
  ASSERT_TRUE(s.PrintToPdf(filaire)) << s.error();
  JOURNEY_QUIET(s);
  const std::vector<Shot> wire = Pages(s, filaire, 1);
  ASSERT_EQ(wire.size(), 1u);
  ASSERT_GT(PageGreen(wire[0]), 0) << "the wire-frame has no green walls to tell it by";

  ASSERT_TRUE(s.Menu("Perspective", "Hidden Lines")) << s.error();
  ASSERT_TRUE(s.WaitIdle(120000));
  const Shot screen = s.Settle(30000, 1000);
  JOURNEY_QUIET(s);
  const auto w = s.Window(title);
  ASSERT_TRUE(w);
  const Rect view = journey::ViewOf(*w);
  int vert = 0;
  for (int y = view.y; y < view.y + view.h; ++y)
    for (int x = view.x; x < view.x + view.w; ++x) {
      const uint32_t c = screen.at(x, y);
      const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      vert += g > r + 40 && g > b + 40 ? 1 : 0;
    }
  ASSERT_EQ(vert, 0) << "the view does not show the hidden-line picture";
  ASSERT_GT(screen.inkIn(view), 1000) << "no picture in the view";

  const fs::path cachees = s.folder() / "hidden.pdf";
  ASSERT_TRUE(s.PrintToPdf(cachees)) << s.error();
  JOURNEY_QUIET(s);
  const std::vector<Shot> hidden = Pages(s, cachees, 1);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(PageGreen(hidden[0]), 0) << "the wire-frame was printed";
  EXPECT_GT(Ink(hidden[0]), 0) << "a blank page";
  EXPECT_LT(Ink(hidden[0]), Ink(wire[0])) << "no fewer lines than the wire-frame";
  // The same house, the same place and size on paper.
  const Rect a = PageInkBounds(wire[0]), b = PageInkBounds(hidden[0]);
  EXPECT_NEAR(a.x, b.x, 3);
  EXPECT_NEAR(a.y, b.y, 3);
  EXPECT_NEAR(a.w, b.w, 6);
  EXPECT_NEAR(a.h, b.h, 6);
  // The view still shows its picture after the print.
  const Shot after = s.Settle(30000, 500);
  EXPECT_LT(after.differences(screen, view), 50);
  if (::testing::Test::HasFailure()) s.Record("hidden");
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
