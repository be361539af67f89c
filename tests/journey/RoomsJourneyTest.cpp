// The journey rooms within walls on two storeys and the quantity survey read back as a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "journey/Journey.h"
#include "journey/PlanMaison.h"

namespace {

namespace fs = std::filesystem;
using journey::Rect;
using journey::Session;
using journey::Shot;

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == sep)
      out.emplace_back();
    else if (c != '\r')
      out.back() += c;
  }
  return out;
}

using journey::FindHouse;
using journey::Plan;
using journey::PlaneAt;

// Room Within Walls: a click in the middle of the storey, a corner of the search area beyond the
// walls, then the label's place; nothing said on the way.
void RoomWithinWalls(Session& s, const Plan& plan, const char* storey) {
  SCOPED_TRACE(storey);
  ASSERT_TRUE(s.WaitIdle());
  ASSERT_TRUE(s.Menu("Drafting", "Room Within Walls")) << s.error();
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);
  const Shot before = s.Settle();
  s.Click(plan.X(5.2), plan.Y(4.2));
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);
  // With the pointer where the second click goes, the search area shows: the rectangle centred on
  // the first click with a corner at the pointer, its far sides at x = -0.8 m and y = 9.4 m.
  s.Move(plan.X(11.2), plan.Y(-1.0));
  ASSERT_TRUE(s.WaitIdle());
  const Shot band = s.Settle();
  // Drawn now within a pixel across the side, and not before.
  auto drawn = [&](int x, int y, int dx, int dy) {
    bool ink = false, was = false;
    for (int d = -1; d <= 1; ++d) {
      ink = ink || band.inked(x + d * dx, y + d * dy);
      was = was || before.inked(x + d * dx, y + d * dy);
    }
    return ink && !was;
  };
  int left = 0, top = 0, n = 0;
  for (double t = 0.1; t < 0.9; t += 0.05, ++n) {
    left += drawn(plan.X(-0.8), plan.Y(9.4 - t * 10.4), 1, 0) ? 1 : 0;
    top += drawn(plan.X(-0.8 + t * 12.0), plan.Y(9.4), 0, 1) ? 1 : 0;
  }
  EXPECT_GT(left, n * 9 / 10) << "the search area's side does not show";
  EXPECT_GT(top, n * 9 / 10) << "the search area's side does not show";
  if (::testing::Test::HasFailure()) s.Record(std::string("band-") + storey);
  s.Click(plan.X(11.2), plan.Y(-1.0));
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);
  s.Click(plan.X(3.0), plan.Y(storey[0] == 'g' ? 2.0 : 6.0));
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);
  s.Settle();
}

}  // namespace

TEST(Journey, Rooms) {
  JOURNEY_SESSION(s, "rooms");
  const auto house = journey::OpenHousePlan(s);
  ASSERT_TRUE(house && house->PixelsPerMetre() > 8);
  const Plan plan = *house;
  EXPECT_NEAR(static_cast<double>(plan.walls.w) / plan.walls.h, 10.4 / 8.4, 0.05);

  RoomWithinWalls(s, plan, "ground floor");

  // The working plane raised to the slab's top, 2.7 m: the horizontal plane through a point typed
  // in the window of a secondary click beside the house (away from its elements, whose points
  // the plane would snap to), its height 270 cm.
  PlaneAt(s, plan, "270");

  RoomWithinWalls(s, plan, "first floor");

  // The survey through the Export menu, its file named in the save dialog.
  const fs::path survey = s.folder() / "house.txt";
  const std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("Export", "Quantity Survey…")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, survey)) << s.error();
  ASSERT_TRUE(journey::WaitFile(survey)) << "no survey written";
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);

  std::ifstream in(survey, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Lines end with a carriage return alone.
  EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  const std::vector<std::string> lines = Split(text, '\r');
  ASSERT_GE(lines.size(), 4u) << text;
  // An empty line, the rooms' title, then their headings, each naming its unit.
  EXPECT_EQ(lines[0], "") << text;
  EXPECT_EQ(lines[1], "Rooms") << text;
  const std::vector<std::string> headings = Split(lines[2], '\t');
  ASSERT_EQ(headings.size(), 5u) << lines[2];
  auto unit = [](const std::string& heading) {
    const size_t open = heading.find('('), close = heading.rfind(')');
    return open == std::string::npos || close < open ? std::string()
                                                     : heading.substr(open + 1, close - open - 1);
  };
  const std::string length = unit(headings[1]);
  const double metres = length == "cm" ? 0.01 : length == "mm" ? 0.001 : length == "m" ? 1 : 0;
  ASSERT_GT(metres, 0) << "the perimeter's unit: " << headings[1];
  EXPECT_EQ(unit(headings[2]), "m2");
  EXPECT_EQ(unit(headings[3]), "m3");

  // One row per room; one decimal separator in the numbers and in the labels.
  std::vector<std::vector<std::string>> rooms;
  for (size_t i = 3; i < lines.size() && !lines[i].empty(); ++i)
    rooms.push_back(Split(lines[i], '\t'));
  ASSERT_EQ(rooms.size(), 2u) << text;
  char separator = 0;
  auto number = [&](const std::string& field) {
    std::string t = field;
    for (char& c : t)
      if (c == ',' || c == '.') {
        if (separator == 0) separator = c;
        EXPECT_EQ(c, separator) << "two decimal separators: " << text;
        c = '.';
      }
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    EXPECT_TRUE(end != t.c_str() && *end == 0) << "not a number: " << field;
    return v;
  };
  for (const auto& room : rooms) {
    ASSERT_EQ(room.size(), headings.size()) << text;
    EXPECT_NEAR(number(room[2]), 72.96, 0.01) << text;
    EXPECT_NEAR(number(room[1]) * metres, 34.4, 0.01) << text;
    // The label's area, "Room 73,0 m2", with the same separator.
    const std::string& label = room[4];
    const size_t digits = label.find_first_of("0123456789");
    ASSERT_NE(digits, std::string::npos) << label;
    const size_t blank = label.find(' ', digits);
    EXPECT_NEAR(number(label.substr(digits, blank - digits)), 72.96, 0.05) << label;
  }

  // The blocks: a heading for every column, and the walls' volumes net of their openings.
  size_t blocks = 0;
  while (blocks < lines.size() && lines[blocks] != "Blocks") ++blocks;
  ASSERT_LT(blocks + 1, lines.size()) << text;
  const size_t columns = Split(lines[blocks + 1], '\t').size();
  EXPECT_NE(lines[blocks + 1].back(), '\t');
  std::vector<std::vector<std::string>> rows;
  for (size_t i = blocks + 2; i < lines.size() && !lines[i].empty(); ++i) {
    rows.push_back(Split(lines[i], '\t'));
    // A row ends with a sixth field, 0, that has no heading.
    EXPECT_EQ(rows.back().size(), columns + 1) << lines[i];
    EXPECT_EQ(rows.back().back(), "0") << lines[i];
  }
  ASSERT_EQ(rows.size(), 9u) << text;
  // The front wall, 10.4 m x 0.4 m x 2.5 m, less its door, 0.9 m x 2.1 m; the back wall less its
  // window, 1.4 m x 1.2 m; a side wall whole.
  EXPECT_NEAR(number(rows[0].at(3)), 10.4 - 0.9 * 0.4 * 2.1, 1e-4) << lines[blocks + 2];
  EXPECT_NEAR(number(rows[1].at(3)), 10.4 - 1.4 * 0.4 * 1.2, 1e-4);
  EXPECT_NEAR(number(rows[2].at(3)), 7.6 * 0.4 * 2.5, 1e-4);

  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
