// The journey a hipped roof seen in the axonometry presets, wire frame and hidden lines.
#include <gtest/gtest.h>

#include <cstdlib>

#include "journey/Journey.h"

namespace {

using journey::Rect;
using journey::Session;
using journey::Shot;

TEST(Journey, Roof) {
  JOURNEY_SESSION(s, "roof");
  const std::string title = s.OpenHouse();
  ASSERT_FALSE(title.empty()) << s.error();
  JOURNEY_QUIET(s);
  const auto w = s.Window(title);
  ASSERT_TRUE(w);
  std::printf("window %d %d %d %d\n", w->x, w->y, w->w, w->h);
  s.Record("plan");
}

}  // namespace
