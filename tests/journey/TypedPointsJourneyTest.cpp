// Walls from typed points only: a wall of two points typed absolute, then a chain of four walls
// from a point typed absolute and offsets typed from the last point, ended by the last point typed
// again; every point typed in the window of a right click, the pointer resting on one pixel all
// along. Database Information counts the walls; the saved file holds their corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "journey/Journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Rect;
using journey::Session;

// The little-endian bytes of the doubles of a point, as the document writes its corners.
std::string PointBytes(double x, double y, double z) {
  std::string b;
  for (double d : {x, y, z}) {
    char c[sizeof d];
    std::memcpy(c, &d, sizeof d);
    b.append(c, sizeof d);
  }
  return b;
}

// Types a point in the window of a right click at (x, y): absolute, or as its offset from the
// last point (in cm).
void TypePoint(Session& s, int x, int y, const char* px, const char* py, bool absolute) {
  SCOPED_TRACE(std::string("typed ") + px + ", " + py);
  s.Click(x, y, 3);
  ASSERT_TRUE(s.WaitWindow("Typed point")) << "no typed point asked";
  s.Settle();
  if (absolute) {
    const auto box = s.DialogItem("Typed point", "abso");
    ASSERT_TRUE(box) << s.error();
    s.Click(box->cx(), box->cy());
    s.Settle();
  }
  for (auto [id, text] : {std::pair{"xxxx", px}, {"yyyy", py}, {"zzzz", "0"}}) {
    const auto field = s.DialogItem("Typed point", id);
    ASSERT_TRUE(field) << s.error();
    s.Click(field->cx(), field->cy());
    s.Key("ctrl+a");
    // A leading minus sign by its key: xdotool would read "-1000" as an option.
    const std::string t = text;
    if (t[0] == '-') s.Key("minus");
    s.Type(t[0] == '-' ? t.substr(1) : t);
    s.Key("Tab");
  }
  s.Settle();
  ASSERT_TRUE(s.DialogButton("Typed point", "okok")) << s.error();
  ASSERT_TRUE(s.WaitGone("Typed point"));
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);
}

void ElementsSaid(Session& s, const std::string& count) {
  ASSERT_TRUE(s.Menu("Edit", "Database Information\u2026")) << s.error();
  ASSERT_TRUE(s.AnswerAlert("Elements: " + count + " (")) << s.error();
  ASSERT_TRUE(s.WaitIdle());
}

TEST(Journey, TypedPoints) {
  JOURNEY_SESSION(s, "typed-points");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  // Where the pointer rests for every right click.
  const int x = w->x + w->w / 2 + 150, y = w->y + w->h / 2 + 150;

  // A wall from (0, 0) to (45, 0).
  ASSERT_TRUE(s.Menu("Building", "Wall")) << s.error();
  ASSERT_NO_FATAL_FAILURE(TypePoint(s, x, y, "0", "0", true));
  ASSERT_NO_FATAL_FAILURE(TypePoint(s, x, y, "45", "0", true));
  ASSERT_NO_FATAL_FAILURE(ElementsSaid(s, "1"));

  // A chain round 10 m by 8 m from (0, 200), ended by its last point typed again.
  ASSERT_TRUE(s.Menu("Building", "Chain of Walls")) << s.error();
  ASSERT_NO_FATAL_FAILURE(TypePoint(s, x, y, "0", "200", true));
  for (auto [dx, dy] : {std::pair{"1000", "0"}, {"0", "800"}, {"-1000", "0"}, {"0", "-800"}})
    ASSERT_NO_FATAL_FAILURE(TypePoint(s, x, y, dx, dy, false));
  ASSERT_NO_FATAL_FAILURE(TypePoint(s, x, y, "0", "0", false));
  ASSERT_NO_FATAL_FAILURE(ElementsSaid(s, "5"));

  const fs::path file = s.folder() / "typed.kiv";
  const std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Save As\u2026")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, file)) << s.error();
  ASSERT_TRUE(journey::WaitFile(file)) << "nothing saved";
  s.SetDocument(s.WaitTitle("typed"));
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);
  const std::string bytes = journey::ReadBytes(file);
  ASSERT_FALSE(bytes.empty());
  // Walls 40 cm thick, 2.5 m high, centred on the typed line (1 cm is 1000 units); each corner is
  // written at the bottom, then at the top.
  struct Corner {
    const char* what;
    double x, y;
  } corners[] = {
      {"the wall's end", 45000, 20000},
      {"the chain's start", 0, 220000},
      {"the chain's first corner, mitred", 980000, 220000},
      {"the chain's second corner, mitred", 1020000, 1020000},
      {"the chain's last wall at its end", -20000, 200000},
  };
  for (const Corner& c : corners)
    EXPECT_NE(bytes.find(PointBytes(c.x, c.y, 0) + PointBytes(c.x, c.y, 250000)), std::string::npos)
        << c.what << " is not at (" << c.x << ", " << c.y << ")";
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// The typed point window by mouse and keys: ticking Absolute turns the fields from offsets into
// coordinates and changes the line under them; each point's window opens again on offsets from the
// last point, unticked, saying so; Escape closes it and drops the click.
TEST(Journey, TypedPointWindow) {
  JOURNEY_SESSION(s, "typed-point-window");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  const int x = w->x + w->w / 2 + 150, y = w->y + w->h / 2 + 150;
  const std::string titre = "Typed point";
  ASSERT_TRUE(s.Menu("Building", "Wall")) << s.error();
  s.Lines();

  // What the window shows of the tick, the line under the fields and a world field.
  struct Vue {
    journey::Shot shot;
    Rect box, line, field;
  };
  auto ouvrir = [&](Vue* v) {
    s.Click(x, y, 3);
    ASSERT_TRUE(s.WaitWindow(titre)) << "no typed point asked";
    const auto box = s.DialogItem(titre, "abso");
    const auto line = s.DialogItem(titre, "mrel");
    // World y: the field that does not have the keys, so no caret blinks in it.
    const auto field = s.DialogItem(titre, "yyyy");
    ASSERT_TRUE(box && line && field) << s.error();
    v->box = *box;
    v->line = *line;
    v->field = *field;
    v->shot = s.Settle();
  };
  auto cocher = [&](Vue* v) {
    s.Click(v->box.cx(), v->box.cy());
    v->shot = s.Settle();
  };

  // First point: unticked, then ticked; typed as (100, 50) from the origin.
  Vue a1, b1;
  ASSERT_NO_FATAL_FAILURE(ouvrir(&a1));
  b1 = a1;
  ASSERT_NO_FATAL_FAILURE(cocher(&b1));
  EXPECT_GT(b1.shot.differences(a1.shot, a1.box), 0) << "the box did not tick";
  EXPECT_GT(b1.shot.differences(a1.shot, a1.line), 0) << "the line under the fields stayed";
  for (auto [id, text] : {std::pair{"xxxx", "100"}, {"yyyy", "50"}, {"zzzz", "0"}}) {
    const auto field = s.DialogItem(titre, id);
    ASSERT_TRUE(field) << s.error();
    s.Click(field->cx(), field->cy());
    s.Key("ctrl+a");
    s.Type(text);
    s.Key("Tab");
  }
  ASSERT_TRUE(s.DialogButton(titre, "okok")) << s.error();
  ASSERT_TRUE(s.WaitGone(titre));
  ASSERT_TRUE(s.WaitIdle());

  // Second point: the window opens unticked on the offsets from (100, 50), and says so; ticked,
  // its fields show the coordinates instead.
  Vue a2, b2;
  ASSERT_NO_FATAL_FAILURE(ouvrir(&a2));
  EXPECT_EQ(a2.shot.differences(a1.shot, a1.box), 0) << "the window opened ticked";
  EXPECT_EQ(a2.shot.differences(a1.shot, a1.line), 0) << "the line does not say offsets";
  b2 = a2;
  ASSERT_NO_FATAL_FAILURE(cocher(&b2));
  EXPECT_EQ(b2.shot.differences(b1.shot, b1.box), 0) << "the box did not tick";
  EXPECT_EQ(b2.shot.differences(b1.shot, b1.line), 0) << "the line does not say coordinates";
  EXPECT_GT(b2.shot.differences(a2.shot, a2.field), 0) << "the fields kept the offsets";

  // Escape closes it as its cancel does: the press goes on with the point under the pointer,
  // which ends the wall begun at (100, 50).
  s.Key("Escape");
  ASSERT_TRUE(s.WaitGone(titre)) << "Escape left the window open";
  ASSERT_TRUE(s.WaitIdle());
  ASSERT_NO_FATAL_FAILURE(ElementsSaid(s, "1"));
  JOURNEY_QUIET(s);
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

}  // namespace
