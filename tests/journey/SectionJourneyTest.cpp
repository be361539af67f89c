// The journey a section through a two-storey house, on screen and printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "journey/Journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Rect;
using journey::Session;
using journey::Shot;


bool IsGreen(uint32_t c) {
  const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return g > r + 40 && g > b + 40;
}

// The smallest rectangle holding every pixel of `r` for which `keep` holds; none when none does.
template <class Keep>
std::optional<Rect> Extent(const Shot& s, const Rect& r, Keep keep) {
  int x0 = r.x + r.w, y0 = r.y + r.h, x1 = -1, y1 = -1;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (keep(s, x, y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return std::nullopt;
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// A picture of a plane figure of known size in metres, framed by `r`: the pixel of a point given
// in metres from the figure's bottom left corner (u to the right, v upwards).
struct Figure {
  Rect r;
  double largeur, hauteur;  // metres
  int X(double u) const { return r.x + static_cast<int>(std::lround(u / largeur * (r.w - 1))); }
  int Y(double v) const {
    return r.y + r.h - 1 - static_cast<int>(std::lround(v / hauteur * (r.h - 1)));
  }
  // The pixels strictly inside the figure's rectangle from (u0, v0) to (u1, v1), `marge` pixels
  // off its sides.
  Rect Dedans(double u0, double v0, double u1, double v1, int marge) const {
    return {X(u0) + marge, Y(v1) + marge, X(u1) - X(u0) - 2 * marge, Y(v0) - Y(v1) - 2 * marge};
  }
};

// The section across the house at x = 8.5 m, seen face on: 8.4 m wide (the house's depth) and
// 5.2 m high. Its cut faces: the front and back walls of both storeys (0.4 m thick, 2.5 m high)
// and the slab between the storeys (2.5 to 2.7 m). Looking along +x the front wall (y = 0) is on
// the right, along -x on the left: the figure is read in u from its left side either way, and the
// walls are told apart by their hatch.
struct CutFace {
  const char* quoi;
  double u0, v0, u1, v1;
};
const CutFace kCutFaces[] = {
    {"left wall, ground floor", 0.0, 0.0, 0.4, 2.5},
    {"right wall, ground floor", 8.0, 0.0, 8.4, 2.5},
    {"left wall, first floor", 0.0, 2.7, 0.4, 5.2},
    {"right wall, first floor", 8.0, 2.7, 8.4, 5.2},
    {"slab", 0.4, 2.5, 8.0, 2.7},
};

// Inked pixels per hundred in the rectangle.
double Density(const Shot& s, const Rect& r) {
  return r.w > 0 && r.h > 0 ? 100.0 * s.inkIn(r) / (static_cast<double>(r.w) * r.h) : 0.0;
}

// Checks a picture of the section (the screen's view, or a printed page): the figure is the
// section's size, each cut face is hatched inside, the chosen wall's hatch (20 cm apart) is
// sparser than its neighbour's (10 cm apart), and the rooms between the cut walls show nothing of
// what the walls hide. `ou` names the picture in the messages.
void CheckSection(const Shot& shot, const Rect& zone, const std::string& ou) {
  SCOPED_TRACE(ou);
  const auto ink = Extent(shot, zone, [](const Shot& s, int x, int y) {
    return s.inked(x, y) && !IsGreen(s.at(x, y));
  });
  ASSERT_TRUE(ink) << "nothing drawn";
  const Figure f{*ink, 8.4, 5.2};
  const double rapport = static_cast<double>(ink->w) / ink->h;
  ASSERT_NEAR(rapport, 8.4 / 5.2, 0.08) << "the picture is not the section across the house: "
                                        << ink->w << " x " << ink->h;
  ASSERT_GT(ink->w, 200) << "the section is too small to read";
  std::vector<double> densites;
  for (const CutFace& c : kCutFaces) {
    const Rect dedans = f.Dedans(c.u0, c.v0, c.u1, c.v1, 2);
    densites.push_back(Density(shot, dedans));
    EXPECT_GT(densites.back(), 4.0) << c.quoi << ": no hatch inside the cut face";
  }
  // One ground-floor wall carries the hatch chosen in its dialog: about half the lines of the
  // section's hatch on the other walls.
  const double bas = std::min(densites[0], densites[1]), autre = std::max(densites[0], densites[1]);
  EXPECT_LT(bas, 0.75 * autre) << "the wall's own hatch does not show";
  EXPECT_GT(std::min(densites[2], densites[3]), 0.75 * autre) << "the first floor lost its hatch";
  // Between the cut walls, below and above the slab: the far side wall's inner face, plain; no
  // wall is seen through another, no hatch spills out of the cut faces.
  for (const Rect& piece : {f.Dedans(0.4, 0.0, 8.0, 2.5, 6), f.Dedans(0.4, 2.7, 8.0, 5.2, 6)})
    EXPECT_LT(Density(shot, piece), 0.5) << "the room shows what lies behind its walls";
}

}  // namespace

// The house opened; its front wall on the ground floor given the 20 cm hatch in its Block dialog's
// Hatch chooser; View ▸ Section View by a Plane across the house by two clicks in the plan, then
// Perspective ▸ Section: the hidden-line section on the screen, its cut faces hatched (the
// section's own hatch, the chosen wall its own), and printed to a PDF that shows the same.
TEST(Journey, Section) {
  JOURNEY_SESSION(s, "section");
  const std::string title = s.OpenHouse();
  ASSERT_FALSE(title.empty()) << s.error();
  s.SetDocument(title);
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("View", "Fit Drawing")) << s.error();
  ASSERT_TRUE(s.WaitIdle());
  const auto w = s.Window(title);
  ASSERT_TRUE(w);
  const Rect view = journey::ViewOf(*w);
  const Shot plan = s.Settle(60000, 300);
  JOURNEY_QUIET(s);

  // The plan: the walls' outline, 10.4 m by 8.4 m.
  const auto murs = Extent(plan, view, [](const Shot& p, int x, int y) { return p.inked(x, y); });
  ASSERT_TRUE(murs) << "no plan";
  ASSERT_NEAR(static_cast<double>(murs->w) / murs->h, 10.4 / 8.4, 0.06)
      << murs->w << " x " << murs->h;
  const Figure maison{*murs, 10.4, 8.4};

  // The front wall's dialog by a double click on the middle of its thickness, with the arrow
  // tool; its Hatch chooser set to the third style of the document, "H45-200" (after "No Fill"
  // and the separator: three steps down), then OK.
  ASSERT_TRUE(s.Menu("Modify", "Select")) << s.error();
  s.DoubleClick(maison.X(5.0), maison.Y(0.2));
  if (!s.WaitWindow("Block")) {
    s.Record("no-block-dialog");
    FAIL() << "no Block dialog";
  }
  s.WaitIdle();
  s.Settle();
  const auto hach = s.DialogItem("Block", "hach");
  ASSERT_TRUE(hach) << s.error();
  const Shot avant = s.Settle();
  s.Click(hach->cx(), hach->cy());
  const Shot ouvert = s.Settle(60000, 200);
  ASSERT_GT(ouvert.differences(avant, {hach->x, hach->y + hach->h, hach->w, 90}), 100)
      << "the Hatch chooser did not open";
  s.Key("Down Down Down Down");
  s.Settle();
  s.Key("Return");
  const Shot choisi = s.Settle(60000, 200);
  EXPECT_GT(choisi.differences(avant, *hach), 20) << "the chooser does not show the choice";
  s.Record("block-dialog");
  ASSERT_TRUE(s.DialogButton("Block", "okok")) << s.error();
  ASSERT_TRUE(s.WaitGone("Block")) << "the dialog stayed";
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);

  // The section plane across the house at x = 8.5 m, past the openings: two clicks in the plan
  // inside the rooms, then the hidden-line section.
  ASSERT_TRUE(s.Menu("View", "Section View by a Plane")) << s.error();
  s.Click(maison.X(8.5), maison.Y(1.5));
  s.Settle();
  s.Click(maison.X(8.5), maison.Y(6.9));
  ASSERT_TRUE(s.WaitIdle());
  s.Settle(60000, 300);
  JOURNEY_QUIET(s);
  s.Record("section-view");
  ASSERT_TRUE(s.Menu("View", "Fit Drawing")) << s.error();
  ASSERT_TRUE(s.WaitIdle());
  ASSERT_TRUE(s.Menu("Perspective", "Section")) << s.error();
  ASSERT_TRUE(s.WaitIdle(120000)) << "the section never ended";
  const Shot section = s.Settle(20000, 500);
  s.Record("section-screen");
  JOURNEY_QUIET(s);
  CheckSection(section, view, "screen");
  if (::testing::Test::HasFailure()) return;

  // Printed: the page shows the same section.
  const fs::path pdf = s.folder() / "section.pdf";
  ASSERT_TRUE(s.PrintToPdf(pdf)) << s.error();
  JOURNEY_QUIET(s);
  const std::vector<Shot> pages = journey::RasterisePdf(pdf, 100);
  ASSERT_FALSE(pages.empty()) << "no page";
  CheckSection(pages.front(), {0, 0, pages.front().w, pages.front().h}, "printed page");
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
