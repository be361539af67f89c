// The journeys' two-storey house (Maison.cpp) as the plan shows it in a document window: found
// from the screen's ink, the screen point of a plan point in metres, and the working plane set to
// a storey's height beside it.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "journey/Journey.h"

namespace journey {

// The house as the plan shows it: the box of the ink in the middle of the document window, which
// is the outline of its walls, 10.4 m by 8.4 m, its front wall (y = 0) at the bottom.
struct Plan {
  Rect walls;
  double PixelsPerMetre() const { return walls.w / 10.4; }
  // The screen point of a plan point in metres.
  int X(double x) const { return walls.x + static_cast<int>(std::lround(x * PixelsPerMetre())); }
  int Y(double y) const {
    return walls.y + walls.h - 1 - static_cast<int>(std::lround(y * PixelsPerMetre()));
  }
};

// The ink of the drawing area but for the lines drawn across all of it (the working plane's axes).
inline std::optional<Plan> FindHouse(const Shot& shot, const Rect& window) {
  // Below the message line, clear of the scroll bars.
  const Rect area{window.x + 4, window.y + 50, window.w - 30, window.h - 80};
  std::vector<int> rows(area.h, 0), columns(area.w, 0);
  for (int y = 0; y < area.h; ++y)
    for (int x = 0; x < area.w; ++x)
      if (shot.inked(area.x + x, area.y + y)) ++rows[y], ++columns[x];
  int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
  for (int y = 0; y < area.h; ++y)
    for (int x = 0; x < area.w; ++x)
      if (rows[y] < area.w / 2 && columns[x] < area.h / 2 && shot.inked(area.x + x, area.y + y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return std::nullopt;
  return Plan{{area.x + x0, area.y + y0, x1 - x0 + 1, y1 - y0 + 1}};
}

// The journeys' house opened (Session::OpenHouse), made the document the menus act on, and found in
// its window's plan, large enough to click in; none, with a failure, otherwise.
inline std::optional<Plan> OpenHousePlan(Session& s) {
  const std::string title = s.OpenHouse();
  EXPECT_FALSE(title.empty()) << s.error();
  if (title.empty()) return std::nullopt;
  s.SetDocument(title);
  const std::vector<std::string> said = s.Said();
  EXPECT_TRUE(said.empty()) << "the program said: " << said.front();
  const auto w = s.Window(title);
  EXPECT_TRUE(w);
  if (!w) return std::nullopt;
  const auto house = FindHouse(s.Settle(), *w);
  EXPECT_TRUE(house) << "no house on the screen";
  if (house) {
    EXPECT_GT(house->PixelsPerMetre(), 8) << "the house is too small to click in";
  }
  return house;
}

// The working plane made horizontal at `height` (in cm, typed) through a point typed in the window
// of a secondary click beside the house, away from the points of its elements.
inline void PlaneAt(Session& s, const Plan& plan, const char* height) {
  SCOPED_TRACE(std::string("plane at ") + height);
  ASSERT_TRUE(s.Menu("Plane", "Horizontal Plane Through a Point")) << s.error();
  ASSERT_TRUE(s.WaitIdle());
  s.Click(plan.X(-3), plan.Y(4.2), 3);
  ASSERT_TRUE(s.WaitWindow("Typed point")) << "no typed point asked";
  s.Settle();
  const auto absolute = s.DialogItem("Typed point", "abso");
  const auto z = s.DialogItem("Typed point", "zzzz");
  ASSERT_TRUE(absolute && z) << s.error();
  s.Click(absolute->cx(), absolute->cy());
  s.Settle();
  s.Click(z->cx(), z->cy());
  s.Key("ctrl+a");
  s.Type(height);
  s.Key("Tab");
  s.Settle();
  ASSERT_TRUE(s.DialogButton("Typed point", "okok")) << s.error();
  ASSERT_TRUE(s.WaitGone("Typed point"));
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);
  s.Settle();
}

}  // namespace journey
