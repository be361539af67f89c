// The journey of a hipped roof on the two-storey house: the working plane raised near the top of
// the upper walls by a typed point, the roof made with the Hipped Roof tool by two clicks, then the
// house seen in the axonometry presets from -X -Y and +X -Y, wire frame and hidden lines: every
// hip and the ridge are drawn where they lie, and the back corner of the eaves is hidden by the
// roof.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "journey/Journey.h"

namespace {

using journey::Rect;
using journey::Session;
using journey::Shot;

struct P3 {
  double x, y, z;
};

// The house (Maison.cpp) in metres: outside 10.4 by 8.4, walls 40 cm thick up to 5.2 m. The roof
// over the room inside the upper walls (0.4 to 10.0 by 0.4 to 8.0), its eaves 50 cm out at 5.1 m,
// its panes at 45 degrees: a ridge 4.3 m above the eaves, along x from 4.2 to 6.2 at y = 4.2.
constexpr double kEaveX0 = -0.1, kEaveX1 = 10.5, kEaveY0 = -0.1, kEaveY1 = 8.5, kEaveZ = 5.1;
constexpr P3 kRidge0{4.2, 4.2, 9.4}, kRidge1{6.2, 4.2, 9.4};

// The four eave corners counter-clockwise from (x0, y0), and the ridge end each hip rises to.
std::array<P3, 4> Eaves() {
  return {P3{kEaveX0, kEaveY0, kEaveZ}, P3{kEaveX1, kEaveY0, kEaveZ}, P3{kEaveX1, kEaveY1, kEaveZ},
          P3{kEaveX0, kEaveY1, kEaveZ}};
}
std::array<P3, 4> HipTops() { return {kRidge0, kRidge1, kRidge1, kRidge0}; }

// An axonometric preset: the observer's side (sx, sy), looking down 30 degrees. A point shows at
// (cx + k a, cy - k b), a along the view's horizontal axis, b up the view.
struct Axo {
  double sx, sy;
  double cx = 0, cy = 0, k = 1;
  // The view's right: the line of sight (-sx, -sy) turned a quarter clockwise, (-sy, sx).
  double A(const P3& p) const { return (p.x * -sy + p.y * sx) / std::sqrt(2.0); }
  // Up the view: height, and distance away from the observer.
  double B(const P3& p) const {
    const double loin = -(p.x * sx + p.y * sy) / std::sqrt(2.0);
    return p.z * std::cos(M_PI / 6) + loin * std::sin(M_PI / 6);
  }
  double X(const P3& p) const { return cx + k * A(p); }
  double Y(const P3& p) const { return cy - k * B(p); }
};

// The corners of what the view shows: the house's box and the roof.
std::vector<P3> Sommets() {
  std::vector<P3> v;
  for (double x : {0.0, 10.4})
    for (double y : {0.0, 8.4})
      for (double z : {0.0, 5.2}) v.push_back({x, y, z});
  for (const P3& p : Eaves()) v.push_back(p);
  v.push_back(kRidge0);
  v.push_back(kRidge1);
  return v;
}

// The box of the inked pixels within `r`, none when nothing is inked. In an axonometry the view
// also draws the working plane's axes across its whole width, at a slope of one half either way
// (the sine of the 30 degrees it looks down): with `axes`, the pixels on the lines of that slope
// through the ink on the border of `r` are left out.
bool Encre(const Shot& s, const Rect& r, Rect* boite, bool axes = false) {
  std::vector<std::array<int, 2>> bord;
  if (axes) {
    for (int x = r.x; x < r.x + r.w; ++x)
      for (int y : {r.y, r.y + r.h - 1})
        if (s.inked(x, y)) bord.push_back({x, y});
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x : {r.x, r.x + r.w - 1})
        if (s.inked(x, y)) bord.push_back({x, y});
  }
  const auto surAxe = [&](int x, int y) {
    for (const auto& b : bord)
      if (std::fabs(y - b[1] - (x - b[0]) / 2.0) <= 1.5 ||
          std::fabs(y - b[1] + (x - b[0]) / 2.0) <= 1.5)
        return true;
    return false;
  };
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      if (!s.inked(x, y) || surAxe(x, y)) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  if (x1 < 0) return false;
  *boite = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  return true;
}

// Ink within `d` pixels of (x, y).
bool EncrePres(const Shot& s, double x, double y, int d) {
  const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
  for (int dy = -d; dy <= d; ++dy)
    for (int dx = -d; dx <= d; ++dx)
      if (s.inked(px + dx, py + dy)) return true;
  return false;
}

// The preset's scale and place on the screen, from the box of what it shows.
::testing::AssertionResult Caler(Axo& a, const Rect& boite) {
  double amin = 1e9, amax = -1e9, bmin = 1e9, bmax = -1e9;
  for (const P3& p : Sommets()) {
    amin = std::min(amin, a.A(p));
    amax = std::max(amax, a.A(p));
    bmin = std::min(bmin, a.B(p));
    bmax = std::max(bmax, a.B(p));
  }
  a.k = (boite.w - 1) / (amax - amin);
  a.cx = boite.x - a.k * amin;
  a.cy = boite.y + boite.h - 1 + a.k * bmin;
  // The height of the picture agrees with its width when the view looks down as the model does.
  const double haut = a.cy - a.k * bmax;
  if (std::fabs(haut - boite.y) > 4)
    return ::testing::AssertionFailure()
           << "the picture's top is at row " << boite.y << ", the model's at " << haut;
  return ::testing::AssertionSuccess();
}

// The segment p-q is drawn: ink near each of its points at a quarter, a half and three quarters.
::testing::AssertionResult Trace(const Shot& s, const Axo& a, const P3& p, const P3& q) {
  for (double t : {0.25, 0.5, 0.75}) {
    const P3 m{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
    if (!EncrePres(s, a.X(m), a.Y(m), 2))
      return ::testing::AssertionFailure() << "nothing drawn at (" << a.X(m) << ", " << a.Y(m)
                                           << "), " << t << " along the edge";
  }
  return ::testing::AssertionSuccess();
}

TEST(Journey, Roof) {
  JOURNEY_SESSION(s, "roof");
  const std::string title = s.OpenHouse();
  ASSERT_FALSE(title.empty()) << s.error();
  JOURNEY_QUIET(s);
  const auto w = s.Window(title);
  ASSERT_TRUE(w);
  // The drawing view: below the menu bar and the message line, left of the scroll bar.
  const Rect vue{w->x + 2, w->y + 44, w->w - 22, w->h - 64};
  // The pointer rests on the view's scroll bar, where the view draws no crosshair for it.
  const int dehorsX = w->x + w->w - 9, dehorsY = w->y + w->h / 2 + 40;
  s.Move(dehorsX, dehorsY);
  Rect plan;
  ASSERT_TRUE(Encre(s.Settle(), vue, &plan));
  // 10.4 m by 8.4 m: the origin at the bottom left corner of the box.
  const double parMetre = (plan.w - 1) / 10.4;
  ASSERT_NEAR((plan.h - 1) / 8.4, parMetre, 0.5);
  const auto pixel = [&](double x, double y) {
    return std::array<int, 2>{static_cast<int>(std::lround(plan.x + x * parMetre)),
                              static_cast<int>(std::lround(plan.y + plan.h - 1 - y * parMetre))};
  };

  // The working plane moved to 5.1 m, 10 cm below the top of the upper walls, where they close
  // the room: a secondary click (the Control-click) for the typed point, its height typed in
  // absolute world coordinates (centimetres).
  ASSERT_TRUE(s.Menu("Plane", "Move the Plane to a Point")) << s.error();
  const auto coin = pixel(2, 2);
  s.Click(coin[0], coin[1], 3);
  ASSERT_TRUE(s.WaitWindow("Typed point")) << "no typed point window";
  s.Settle();
  s.Record("saisie");
  {
    const auto absolu = s.DialogItem("Typed point", "abso");
    ASSERT_TRUE(absolu) << s.error();
    s.Click(absolu->cx(), absolu->cy());
    const auto z = s.DialogItem("Typed point", "zzzz");
    ASSERT_TRUE(z) << s.error();
    s.Click(z->cx(), z->cy());
    s.Key("ctrl+a");
    s.Type("510");
    s.Settle();
    s.Record("saisie2");
    ASSERT_TRUE(s.DialogButton("Typed point", "okok")) << s.error();
    ASSERT_TRUE(s.WaitGone("Typed point"));
  }
  s.WaitIdle();
  JOURNEY_QUIET(s);

  // The roof: a click inside the walls, one beyond them.
  ASSERT_TRUE(s.Menu("Building", "Hipped Roof")) << s.error();
  const auto dedans = pixel(5.2, 4.2), dehors = pixel(13, -3);
  s.Click(dedans[0], dedans[1]);
  s.WaitIdle();
  s.Click(dehors[0], dehors[1]);
  s.WaitIdle();
  s.Move(dehorsX, dehorsY);
  JOURNEY_QUIET(s);
  s.Record("toit");

  struct Preset {
    const char* item;
    double sx, sy;
  };
  for (const Preset& preset : {Preset{"Axonometry from -X -Y", -1, -1},
                               Preset{"Axonometry from +X -Y", 1, -1}}) {
    SCOPED_TRACE(preset.item);
    ASSERT_TRUE(s.Menu("View", preset.item)) << s.error();
    s.WaitIdle();
    s.Move(dehorsX, dehorsY);
    const Shot fil = s.Settle();
    s.Record(std::string("fil") + (preset.sx < 0 ? "-x" : "+x"));
    JOURNEY_QUIET(s);
    Axo a{preset.sx, preset.sy};
    Rect boite;
    ASSERT_TRUE(Encre(fil, vue, &boite, true)) << "nothing drawn";
    ASSERT_TRUE(Caler(a, boite));
    const auto eaves = Eaves();
    const auto tops = HipTops();
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(Trace(fil, a, eaves[i], tops[i])) << "wire frame, hip " << i;
      EXPECT_TRUE(Trace(fil, a, eaves[i], eaves[(i + 1) % 4])) << "wire frame, eave " << i;
    }
    EXPECT_TRUE(Trace(fil, a, kRidge0, kRidge1)) << "wire frame, ridge";

    // Hidden lines: the hips and the ridge seen, the back corner of the eaves hidden (the one
    // farthest from the observer).
    ASSERT_TRUE(s.Menu("Perspective", "Hidden Lines")) << s.error();
    s.WaitIdle();
    s.Move(dehorsX, dehorsY);
    const Shot cache = s.Settle();
    s.Record(std::string("cache") + (preset.sx < 0 ? "-x" : "+x"));
    JOURNEY_QUIET(s);
    int fond = 0;
    double loin = -1e9;
    for (int i = 0; i < 4; ++i)
      if (a.B(eaves[i]) > loin) {
        loin = a.B(eaves[i]);
        fond = i;
      }
    for (int i = 0; i < 4; ++i) {
      if (i == fond) continue;
      EXPECT_TRUE(Trace(cache, a, eaves[i], tops[i])) << "hidden lines, hip " << i;
    }
    EXPECT_TRUE(Trace(cache, a, kRidge0, kRidge1)) << "hidden lines, ridge";
    EXPECT_FALSE(EncrePres(cache, a.X(eaves[fond]), a.Y(eaves[fond]), 1))
        << "the back corner of the eaves shows through the roof";
  }
}

// The shaded view of the house, with the OpenGL palette open as it comes ("Accelerated" off):
// the house's faces fill in greys the box where the wire frame shows it, chosen from the View
// menu in a run driven by real input (a view drawn while the lists compile, or lists compiled in
// another window's context, once left some faces or all of them out).
TEST(Journey, RoofShaded) {
  JOURNEY_SESSION(s, "roof-shaded");
  const std::string title = s.OpenHouse();
  ASSERT_FALSE(title.empty()) << s.error();
  JOURNEY_QUIET(s);
  const auto w = s.Window(title);
  ASSERT_TRUE(w);
  const Rect vue{w->x + 2, w->y + 44, w->w - 22, w->h - 64};
  const int dehorsX = w->x + w->w - 9, dehorsY = w->y + w->h / 2 + 40;
  ASSERT_TRUE(s.Menu("View", "Axonometry from +X -Y")) << s.error();
  s.WaitIdle();
  s.Move(dehorsX, dehorsY);
  Rect maison;
  ASSERT_TRUE(Encre(s.Settle(), vue, &maison, true));
  JOURNEY_QUIET(s);
  // The palette by its key (the Window menu lists the open windows too).
  s.WaitIdle();
  s.Key("ctrl+alt+w");
  ASSERT_TRUE(s.WaitWindow("OpenGL")) << "no OpenGL palette";
  s.WaitIdle();
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("View", "OpenGL Shaded Faces")) << s.error();
  s.WaitIdle();
  s.Move(dehorsX, dehorsY);
  const Shot faces = s.Settle(60000, 200);
  s.Record("faces");
  JOURNEY_QUIET(s);
  int gris = 0;
  for (int y = maison.y; y < maison.y + maison.h; ++y)
    for (int x = maison.x; x < maison.x + maison.w; ++x) {
      const uint32_t c = faces.at(x, y);
      const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      if (r == g && g == b && r > 60 && r < 240) ++gris;
    }
  EXPECT_GT(gris, maison.w * maison.h / 3)
      << "the shaded faces do not show in (" << maison.x << ", " << maison.y << ", " << maison.w
      << ", " << maison.h << "): " << std::hex << faces.at(maison.cx(), maison.cy());
}

}  // namespace
