// The journey of a plan stretch on the two-storey house: Building ▸ Stretch over the east wall
// with the working plane on the ground, undone, then again with the plane on the slab, each read
// back through the quantity survey the user exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "journey/Journey.h"
#include "journey/PlanMaison.h"

namespace {

namespace fs = std::filesystem;
using journey::Rect;
using journey::Session;
using journey::Shot;

using journey::FindHouse;
using journey::Plan;
using journey::PlaneAt;

// A press at one point, the pointer carried in steps to another and released there.
void Drag(Session& s, int x0, int y0, int x1, int y1) {
  s.Move(x0, y0);
  const std::vector<std::string> env = {"DISPLAY=" + s.displayName()};
  journey::Run({"xdotool", "mousedown", "1"}, env);
  for (int step = 1; step <= 8; ++step)
    journey::Run({"xdotool", "mousemove", "--sync", std::to_string(x0 + (x1 - x0) * step / 8),
                  std::to_string(y0 + (y1 - y0) * step / 8)},
                 env);
  journey::Run({"xdotool", "mouseup", "1"}, env);
  s.WaitIdle();
}

// Building ▸ Stretch: the lasso dragged over the east wall and the east ends of the walls and the
// slab that meet it, then a displacement of a metre east dragged in front of the house.
void StretchEast(Session& s, const Plan& plan) {
  ASSERT_TRUE(s.Menu("Building", "Stretch")) << s.error();
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);
  Drag(s, plan.X(9.0), plan.Y(-1.0), plan.X(12.0), plan.Y(9.4));
  JOURNEY_QUIET(s);
  Drag(s, plan.X(2.0), plan.Y(-3.0), plan.X(3.0), plan.Y(-3.0));
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);
  s.Settle();
}

struct Row {
  double volume = 0, area = 0;
};

// Export ▸ Quantity Survey… to `name`, its blocks read back as a table: the rows under "Blocks"
// and its headings, by block number.
std::map<int, Row> Survey(Session& s, const std::string& name) {
  const fs::path file = s.folder() / name;
  const std::vector<std::string> before = s.Titles();
  std::map<int, Row> rows;
  EXPECT_TRUE(s.Menu("Export", "Quantity Survey…")) << s.error();
  EXPECT_TRUE(s.AnswerFileDialog(before, file)) << s.error();
  EXPECT_TRUE(journey::WaitFile(file)) << "no survey written";
  s.WaitIdle();
  const std::string text = journey::ReadBytes(file);
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == '\r') {
      lines.push_back(fields);
      fields.assign(1, "");
    } else if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  auto number = [](std::string field) {
    std::replace(field.begin(), field.end(), ',', '.');
    return std::strtod(field.c_str(), nullptr);
  };
  size_t i = 0;
  while (i < lines.size() && lines[i] != std::vector<std::string>{"Blocks"}) ++i;
  EXPECT_LT(i + 1, lines.size()) << "no blocks:\n" << text;
  for (i += 2; i < lines.size() && lines[i] != std::vector<std::string>{""}; ++i) {
    // Five headed fields and a sixth, 0, that closes a block's row.
    EXPECT_EQ(lines[i].size(), 6u) << text;
    if (lines[i].size() == 6u)
      rows[std::atoi(lines[i][0].c_str())] = {number(lines[i][3]), number(lines[i][4])};
  }
  EXPECT_EQ(rows.size(), 9u) << text;
  return rows;
}

// The house's blocks by number: the four ground-floor walls (front, back, west, east), the slab,
// the four first-floor walls; their heights, the volume their openings take from them, their
// storey (none for the slab) and whether the lasso takes one end of them only.
struct Block {
  int number;
  const char* name;
  double height, openings;
  int storey;
  bool oneEnd;
};
constexpr Block kBlocks[] = {
    {1, "ground front", 2.5, 0.9 * 0.4 * 2.1, 0, true},
    {2, "ground back", 2.5, 1.4 * 0.4 * 1.2, 0, true},
    {3, "ground west", 2.5, 0, 0, false},
    {4, "ground east", 2.5, 0, 0, false},
    {7, "slab", 0.2, 0, -1, true},
    {8, "first front", 2.5, 1.4 * 0.4 * 1.2, 1, true},
    {9, "first back", 2.5, 1.4 * 0.4 * 1.2, 1, true},
    {10, "first west", 2.5, 0, 1, false},
    {11, "first east", 2.5, 0, 1, false},
};

// What a plan stretch of the east end by about a metre gave, with the storey the lasso holds
// (the slab with either): every block upright (its volume its footprint times its height, less
// its openings); the held storey's front and back walls a metre longer and its east wall moved
// whole; the other storey as it was.
void CheckStretch(const std::map<int, Row>& before, const std::map<int, Row>& after, int storey) {
  ASSERT_TRUE(after.count(7)) << "no slab";
  // The displacement the pointer gave, from the slab's footprint, 8.4 m deep.
  const double dx = after.at(7).area / 8.4 - 10.4;
  EXPECT_NEAR(dx, 1.0, 0.1) << "the slab was not lengthened by a metre";
  for (const Block& b : kBlocks) {
    SCOPED_TRACE(b.name);
    ASSERT_TRUE(before.count(b.number) && after.count(b.number));
    const Row& was = before.at(b.number);
    const Row& is = after.at(b.number);
    EXPECT_NEAR(is.volume, is.area * b.height - b.openings, 1e-4) << "not upright";
    if (b.storey < 0) continue;
    const bool lengthened = b.storey == storey && b.oneEnd;
    EXPECT_NEAR(is.area, was.area + (lengthened ? 0.4 * dx : 0), 1e-4);
    EXPECT_NEAR(is.volume, was.volume + (lengthened ? 0.4 * dx * b.height : 0), 1e-4);
  }
}

}  // namespace

TEST(Journey, Stretch) {
  JOURNEY_SESSION(s, "stretch");
  const auto house = journey::OpenHousePlan(s);
  ASSERT_TRUE(house && house->PixelsPerMetre() > 8);
  const Plan plan = *house;
  const std::map<int, Row> before = Survey(s, "before.txt");
  JOURNEY_QUIET(s);

  // The house's working plane is the ground: the lasso holds the ground floor and the slab.
  StretchEast(s, plan);
  {
    SCOPED_TRACE("plane on the ground");
    CheckStretch(before, Survey(s, "ground.txt"), 0);
    JOURNEY_QUIET(s);
    if (::testing::Test::HasFailure()) s.Record("stretched-ground");
  }
  ASSERT_TRUE(s.Menu("Edit", "Undo")) << s.error();
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);

  // On the slab, 2.7 m: the first floor and the slab.
  PlaneAt(s, plan, "270");
  StretchEast(s, plan);
  {
    SCOPED_TRACE("plane on the slab");
    CheckStretch(before, Survey(s, "slab.txt"), 1);
    JOURNEY_QUIET(s);
    if (::testing::Test::HasFailure()) s.Record("stretched-slab");
  }
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
