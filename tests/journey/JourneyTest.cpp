// Journeys through the real program with real input only (see Journey.h): a small house modelled,
// saved, reopened and saved again; every element's dialog opened by a double click, a field of it
// changed and left by Cancel, then by OK, the document saved after each; every preference window
// closed by the window manager's close control; every export read back by the program it is made
// for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "journey/Journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Rect;
using journey::Session;
using journey::Shot;

// The house of the journeys, in the document window `w`: a closed chain of four walls round a
// rectangle 240 by 200 pixels (12 m by 10 m at 5 cm a pixel), its top left corner at `o`.
struct House {
  int x, y;                  // the top left corner of the walls' centre lines
  static constexpr int kW = 240, kH = 200;
  Rect Plan() const { return {x - 30, y - 30, kW + 60, kH + 90}; }
};

House HouseIn(const Rect& w) { return {w.x + 180, w.y + 150}; }

// Draws the house's walls by a closed chain, then joins the closing corner with an L joint.
void DrawWalls(Session& s, const House& h) {
  ASSERT_TRUE(s.Menu("Building", "Chain of Walls")) << s.error();
  for (auto [dx, dy] : {std::pair{0, 0}, {House::kW, 0}, {House::kW, House::kH}, {0, House::kH},
                        {0, 0}})
    s.Click(h.x + dx, h.y + dy);
  s.Key("Escape");
  const Shot walls = s.Settle();
  // Each wall is 40 cm (8 pixels) thick: its two faces are drawn 4 pixels either side.
  for (int t = 20; t < House::kW - 20; t += 20) {
    EXPECT_TRUE(walls.inked(h.x + t, h.y - 4) && walls.inked(h.x + t, h.y + 4)) << t;
    EXPECT_TRUE(walls.inked(h.x + t, h.y + House::kH - 4)) << t;
  }
  for (int t = 20; t < House::kH - 20; t += 20)
    EXPECT_TRUE(walls.inked(h.x - 4, h.y + t) && walls.inked(h.x + House::kW + 4, h.y + t)) << t;
  // The closing corner stays square: the last wall's outer face starts at the corner's centre line.
  EXPECT_FALSE(walls.inked(h.x - 4, h.y - 2));

  ASSERT_TRUE(s.Menu("Building", "L Joint")) << s.error();
  s.Click(h.x, h.y + 20);
  s.Click(h.x + 20, h.y);
  s.Move(h.x + House::kW + 100, h.y + House::kH + 100);
  const Shot joined = s.Settle();
  // Mitred now: the outer faces meet at the outer corner, the mitre runs across the corner.
  EXPECT_TRUE(joined.inked(h.x - 4, h.y - 2));
  EXPECT_TRUE(joined.inked(h.x - 2, h.y - 4));
  EXPECT_TRUE(joined.inked(h.x, h.y) || joined.inked(h.x - 1, h.y - 1) || joined.inked(h.x + 1, h.y + 1));
  if (::testing::Test::HasFailure()) s.Record("walls");
  JOURNEY_QUIET(s);
}

// The house of DrawWalls with a door and two windows: three openings clicked on the walls' inner
// faces; each cuts the wall's faces where it lies.
void CutOpenings(Session& s, const House& h) {
  ASSERT_TRUE(s.Menu("Building", "Opening")) << s.error();
  const std::vector<std::pair<int, int>> places = {
      {h.x + 60, h.y + 4}, {h.x + 170, h.y + 4}, {h.x + House::kW - 4, h.y + 100}};
  for (auto [x, y] : places) {
    const Shot before = s.Settle();
    s.Click(x, y);
    s.Move(h.x + House::kW + 100, h.y + House::kH + 100);
    const Shot after = s.Settle();
    EXPECT_GT(after.differences(before, {x - 20, y - 20, 40, 40}), 10) << x << "," << y;
    JOURNEY_QUIET(s);
  }
}

}  // namespace

TEST(Journey, House) {
  JOURNEY_SESSION(s, "house");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  const House h = HouseIn(*w);
  DrawWalls(s, h);
  CutOpenings(s, h);

  // A door in the bottom wall: the Openings page opened by a double click on the tool palette's
  // openings button (which takes the opening tool too), its sill typed as 0, then the click.
  {
    const auto tools = s.Window("Tools");
    ASSERT_TRUE(tools);
    s.DoubleClick(tools->x + 42, tools->y + 42);
    ASSERT_TRUE(s.WaitWindow("Openings")) << "the openings page did not open";
    const auto sill = s.DialogItem("Openings", "aleg");
    ASSERT_TRUE(sill) << s.error();
    s.Settle();
    s.Click(sill->cx(), sill->cy());
    s.Key("ctrl+a");
    s.Type("0");
    s.Key("Tab");
    const int x = h.x + 120, y = h.y + House::kH - 4;
    const Shot before = s.Settle();
    s.Click(x, y);
    s.Move(h.x + House::kW + 100, h.y + House::kH + 100);
    const Shot after = s.Settle();
    EXPECT_GT(after.differences(before, {x - 20, y - 20, 40, 40}), 10) << "no door cut";
    if (::testing::Test::HasFailure()) s.Record("door");
    JOURNEY_QUIET(s);
  }

  // A room found within the walls: a point inside, a corner of the search area beyond them, then
  // the place of its label.
  {
    const Shot before = s.Settle();
    ASSERT_TRUE(s.Menu("Drafting", "Room Within Walls")) << s.error();
    s.Click(h.x + 120, h.y + 100);
    s.Click(h.x + House::kW + 40, h.y + House::kH + 40);
    s.Click(h.x + 120, h.y + 100);
    s.Move(w->x + w->w - 60, w->y + w->h - 60);
    const Shot room = s.Settle();
    // Its label where it was clicked.
    EXPECT_GT(room.differences(before, {h.x + 100, h.y + 90, 40, 20}), 0);
    if (::testing::Test::HasFailure()) s.Record("room");
    JOURNEY_QUIET(s);
  }

  // A chain of dimensions along the bottom wall's outer face: four points, the last one clicked
  // again to end the chain, then a click below the wall for the dimension line.
  {
    ASSERT_TRUE(s.Menu("Drafting", "Chain of Dimensions")) << s.error();
    const int face = h.y + House::kH + 4, line = h.y + House::kH + 40;
    for (int dx : {-4, 80, 160, House::kW + 4, House::kW + 4}) s.Click(h.x + dx, face);
    s.Click(h.x + 120, line);
    s.Move(w->x + w->w - 60, w->y + w->h - 60);
    const Shot dims = s.Settle();
    // The dimension line runs along the wall, on the row clicked, from the first point to the last.
    int along = 0;
    for (int x = h.x + 4; x < h.x + House::kW - 4; ++x) {
      bool ink = false;
      for (int dy = -2; dy <= 2; ++dy) ink = ink || dims.inked(x, line + dy);
      along += ink ? 1 : 0;
    }
    EXPECT_GT(along, (House::kW - 8) * 9 / 10) << "the dimension line is not along the wall";
    if (::testing::Test::HasFailure()) s.Record("dimensions");
    JOURNEY_QUIET(s);
  }

  // A text in the living room: the Texts page opened by a double click on the tool palette's text
  // button (which takes the text tool too), the text typed in its field, then the click where it
  // goes. The default style's text is too small to read at this scale: the saved document holds it.
  const std::string words = "Studio";
  {
    const auto tools = s.Window("Tools");
    ASSERT_TRUE(tools);
    s.DoubleClick(tools->x + 42, tools->y + 94);
    ASSERT_TRUE(s.WaitWindow("Texts")) << "the texts page did not open";
    const auto field = s.DialogItem("Texts", "text");
    ASSERT_TRUE(field) << s.error();
    s.Settle();
    const Shot empty = s.Screen();
    s.Click(field->cx(), field->cy());
    s.Type(words);
    const Shot typed = s.Settle();
    // What is typed shows in the field.
    EXPECT_GT(typed.differences(empty, *field), 20) << "nothing typed shows in the text field";
    s.Click(h.x + 60, h.y + 60);
    s.Move(w->x + w->w - 60, w->y + w->h - 60);
    s.Settle();
    if (::testing::Test::HasFailure()) s.Record("text");
    JOURNEY_QUIET(s);
  }

  // Saved by Ctrl+S, its name typed in the file dialog.
  const fs::path saved = s.folder() / "house.kiv", again = s.folder() / "house-again.kiv";
  std::vector<std::string> before = s.Titles();
  s.Key("ctrl+s");
  ASSERT_TRUE(s.AnswerFileDialog(before, saved)) << s.error();
  ASSERT_TRUE(journey::WaitFile(saved)) << "nothing saved";
  EXPECT_EQ(journey::ReadBytes(saved).substr(0, 4), "10FK");
  EXPECT_NE(journey::ReadBytes(saved).find(words), std::string::npos) << "the text typed is not in the document";
  const std::string named = s.WaitTitle("house");
  ASSERT_FALSE(named.empty()) << "the window does not take the document's name";
  s.Settle();
  JOURNEY_QUIET(s);

  // A new document, the house's window closed by its close control, the house opened again from
  // the new document's File menu and saved under another name: the same bytes. The house was
  // just saved: closing it asks nothing.
  before = s.Titles();
  s.Key("ctrl+n");
  const std::string fresh = s.WaitNewWindow(before);
  ASSERT_FALSE(fresh.empty()) << "no new document";
  s.Settle();
  ASSERT_TRUE(s.CloseByWindowManager(named));
  if (!s.WaitGone(named)) {
    s.Record("house-not-closed");
    FAIL() << "the saved house's window stayed open";
  }
  s.SetDocument(fresh);
  before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Open…")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, saved)) << s.error();
  ASSERT_FALSE(s.WaitNewWindow(before).empty()) << "the house did not open again";
  s.SetDocument(s.WaitTitle("house"));
  s.Settle();
  before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Save As…")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, again)) << s.error();
  ASSERT_TRUE(journey::WaitFile(again));
  EXPECT_TRUE(journey::ReadBytes(again) == journey::ReadBytes(saved)) << "the house saved again differs from the house read";
  s.Settle();
  JOURNEY_QUIET(s);

  // Quit: the new document is unchanged, nothing is asked.
  s.Key("ctrl+q");
  EXPECT_EQ(s.WaitExit(120000), 0) << s.Errors();
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// Every preference window of the Options menu, closed by the window manager's close control (the
// button at the right of its title bar): the window goes, and a click where it stood reaches the
// plan: a wall drawn there shows.
TEST(Journey, Preferences) {
  JOURNEY_SESSION(s, "preferences");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  // A wall drawn by two clicks at the plan's foot shows: the clicks reach the wall tool.
  auto wall = [&](int x0, int x1, int y) {
    if (!s.Menu("Building", "Wall")) return false;
    s.Click(x0, y);
    s.Click(x1, y);
    s.Move(w->x + w->w - 40, w->y + w->h - 40);
    const Shot shot = s.Settle();
    int faces = 0;
    for (int x = x0 + 10; x < x1 - 10; x += 10) faces += shot.inked(x, y - 4) && shot.inked(x, y + 4);
    return faces >= (x1 - x0 - 20) / 10 - 1;
  };
  ASSERT_TRUE(wall(w->x + 60, w->x + 400, w->y + w->h - 60)) << "no wall in a plain plan";
  for (const char* item : {"Grid…", "Document Settings…", "Document Lists…",
                           "Application Preferences…", "Key Shortcuts"}) {
    SCOPED_TRACE(item);
    const std::vector<std::string> before = s.Titles();
    ASSERT_TRUE(s.Menu("Options", item)) << s.error();
    const std::string title = s.WaitNewWindow(before);
    ASSERT_FALSE(title.empty()) << "no window opened";
    s.Settle();
    const auto inside = s.Window(title);
    ASSERT_TRUE(inside);
    ASSERT_TRUE(s.CloseByWindowManager(title));
    EXPECT_TRUE(s.WaitGone(title)) << "the window " << title << " stayed";
    // Where the window stood, inside the plan: a wall by two clicks.
    const Rect area{std::max(inside->x, w->x + 40), std::max(inside->y, w->y + 80), 0, 0};
    const int x0 = area.x + 20, x1 = std::min(inside->x + inside->w, w->x + w->w - 60) - 20;
    const int y = std::min(area.y + 60 + 20 * static_cast<int>(before.size() % 5),
                           w->y + w->h - 60);
    EXPECT_TRUE(wall(x0, x1, y)) << "no wall where the window stood";
    if (::testing::Test::HasFailure()) s.Record("after-closing");
    ASSERT_TRUE(s.Running());
    JOURNEY_QUIET(s);
    s.Key("Escape");
    // The next wall one row lower.
    s.Key("ctrl+z");
    s.Settle();
    JOURNEY_QUIET(s);
  }
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// Options > Restore Default Settings with a defaults file damaged past its record: the message line
// says the document keeps its settings, and it does (the document saved after it is the same, byte
// for byte, as saved before it); the same file whole brings the saved defaults back.
TEST(Journey, DamagedDefaults) {
  JOURNEY_SESSION(s, "damaged-defaults");
  ASSERT_TRUE(s.Menu("Options", "Save Settings as Defaults")) << s.error();
  const fs::path defaults = s.folder() / "home" / "KiVUserDoc.prf";
  ASSERT_TRUE(journey::WaitFile(defaults)) << "no defaults saved";
  const std::string whole = journey::ReadBytes(defaults);
  ASSERT_GT(whole.size(), 40u);
  // A setting changed since: history recording switched on, which the program says.
  ASSERT_TRUE(s.Menu("Options", "History Recording")) << s.error();
  s.WaitIdle();
  const std::vector<std::string> history = s.Said();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_NE(history[0].find("History recording is on"), std::string::npos) << history[0];

  auto saveAs = [&s](const std::string& name) {
    const fs::path file = s.folder() / name;
    const std::vector<std::string> before = s.Titles();
    EXPECT_TRUE(s.Menu("File", "Save As…")) << s.error();
    EXPECT_TRUE(s.AnswerFileDialog(before, file)) << s.error();
    EXPECT_TRUE(journey::WaitFile(file)) << "nothing saved as " << name;
    s.SetDocument(s.WaitTitle(name.substr(0, name.find('.'))));
    return journey::ReadBytes(file);
  };
  auto restore = [&s](const std::string& bytes) {
    std::ofstream(s.folder() / "home" / "KiVUserDoc.prf", std::ios::binary | std::ios::trunc)
        << bytes;
    s.Lines();
    EXPECT_TRUE(s.Menu("Options", "Restore Default Settings…")) << s.error();
    EXPECT_TRUE(s.AnswerAlert("Bring back the settings", "okok")) << s.error();
    s.WaitIdle();
    s.Settle();
    return s.Lines();
  };
  const std::string before = saveAs("before.kiv");
  ASSERT_FALSE(before.empty());

  std::string damaged = whole;
  damaged.back() = static_cast<char>(damaged.back() ^ 0x20);
  const std::vector<std::string> said = restore(damaged);
  EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& l) {
    return l.find("cannot be read: the document keeps its settings") != std::string::npos;
  })) << "the message line did not say that nothing came back";
  EXPECT_TRUE(saveAs("after.kiv") == before) << "the damaged defaults changed the document";
  JOURNEY_QUIET(s);

  restore(whole);
  EXPECT_FALSE(saveAs("restored.kiv") == before) << "the whole defaults brought nothing back";
  JOURNEY_QUIET(s);
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// Every element's dialog opened by a double click on the element with the arrow tool, and left
// once by Cancel and once by OK, a field of it changed each time; the document saved after each:
// after Cancel the saved bytes and the drawing are the same as before, after OK the bytes differ
// (and hold the text typed, for a text). The opening's dialog also through Building ▸ Opening
// Properties and a click on the opening.
namespace {

// A change made in an element's dialog: a value typed into the field `item` (at its end, after
// selecting its whole text), or a click on the check box `item`.
struct Change {
  enum Kind { kType, kToggle } kind;
  const char* item;
  const char* value = "";
};

// Makes the change in the dialog titled `dialog`; a failure of the test when it cannot.
void MakeChange(Session& s, const std::string& dialog, const Change& c) {
  const auto item = s.DialogItem(dialog, c.item);
  ASSERT_TRUE(item) << s.error();
  if (c.kind == Change::kType) {
    s.Click(item->x + item->w - 6, item->y + 8);
    s.Key("ctrl+a");
    s.Type(c.value);
  } else {
    s.Click(item->x + 8, item->cy());
  }
}

}  // namespace

TEST(Journey, Dialogs) {
  JOURNEY_SESSION(s, "dialogs");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  const House h = HouseIn(*w);
  DrawWalls(s, h);
  ASSERT_TRUE(s.Menu("Building", "Opening")) << s.error();
  s.Click(h.x + 60, h.y + 4);
  ASSERT_TRUE(s.Menu("Drafting", "Room Within Walls")) << s.error();
  s.Click(h.x + 120, h.y + 100);
  s.Click(h.x + House::kW + 40, h.y + House::kH + 40);
  s.Click(h.x + 120, h.y + 100);
  // Right of the house: a segment, a circle, a point, a rectangle and a dimension.
  const int x = w->x + 480, y = w->y + 150;
  ASSERT_TRUE(s.Menu("Drafting", "Segment")) << s.error();
  s.Click(x, y);
  s.Click(x + 220, y);
  ASSERT_TRUE(s.Menu("Drafting", "Circle by Centre and Point")) << s.error();
  s.Click(x + 60, y + 100);
  s.Click(x + 100, y + 100);
  ASSERT_TRUE(s.Menu("Drafting", "Point")) << s.error();
  s.Click(x + 180, y + 100);
  ASSERT_TRUE(s.Menu("Drafting", "Rectangle")) << s.error();
  s.Click(x, y + 170);
  s.Click(x + 120, y + 250);
  ASSERT_TRUE(s.Menu("Drafting", "Dimension Between Two Points")) << s.error();
  s.Click(x + 160, y + 170);
  s.Click(x + 260, y + 170);
  s.Click(x + 210, y + 200);
  ASSERT_TRUE(s.Menu("Modify", "Select")) << s.error();
  s.Settle();
  JOURNEY_QUIET(s);

  // The drawing with nothing selected (a click on the empty plan, far from every element), and
  // the document saved: the file's bytes.
  const fs::path file = s.folder() / "elements.kiv";
  auto drawn = [&] {
    s.Click(w->x + 60, w->y + w->h - 60);
    s.Move(w->x + 60, w->y + w->h - 40);
    return s.Settle();
  };
  auto saved = [&] {
    s.Key("ctrl+s");
    s.WaitIdle();
    return journey::ReadBytes(file);
  };
  drawn();
  {
    const std::vector<std::string> before = s.Titles();
    s.Key("ctrl+s");
    ASSERT_TRUE(s.AnswerFileDialog(before, file)) << s.error();
    ASSERT_TRUE(journey::WaitFile(file)) << "nothing saved";
    s.SetDocument(s.WaitTitle("elements"));
    s.Settle();
    JOURNEY_QUIET(s);
  }

  struct Case {
    const char* element;
    const char* dialog;
    int px, py;
    Change change;
    Rect area;  // where the element is drawn
  };
  const Case cases[] = {
      {"wall", "Block", h.x - 4, h.y + 100, {Change::kToggle, "tran"}, h.Plan()},
      // On its jamb, which is its own line.
      {"opening", "Opening", h.x + 46, h.y, {Change::kToggle, "stab"}, {h.x + 20, h.y - 30, 80, 60}},
      // The room's label is a text of its own.
      {"room's label", "Text", h.x + 120, h.y + 100, {Change::kType, "MLTE", "Hall"},
       {h.x + 70, h.y + 80, 100, 40}},
      // Anywhere inside the room, far from its outline.
      {"room", "Room", h.x + 40, h.y + 40, {Change::kType, "text", "Kitchen"}, h.Plan()},
      {"segment", "Segment", x + 110, y, {Change::kType, "refe", "7"}, {x - 10, y - 20, 240, 40}},
      {"circle", "Circle", x + 60, y + 60, {Change::kType, "refe", "8"}, {x + 10, y + 50, 100, 100}},
      {"point", "Point", x + 180, y + 100, {Change::kType, "forc", "4"}, {x + 160, y + 80, 40, 40}},
      {"contour", "Contour", x + 60, y + 170, {Change::kToggle, "cont"}, {x - 10, y + 160, 140, 100}},
      {"dimension", "Linear dimension", x + 210, y + 200, {Change::kType, "text", "Bay"},
       {x + 150, y + 160, 120, 60}},
  };
  for (const Case& c : cases) {
    Shot was = drawn();
    std::string bytes = journey::ReadBytes(file);
    for (const char* button : {"cncl", "okok"}) {
      SCOPED_TRACE(std::string(c.element) + " " + button);
      s.DoubleClick(c.px, c.py);
      if (!s.WaitWindow(c.dialog)) {
        s.Record(std::string("no-dialog-") + c.element);
        FAIL() << "no dialog \"" << c.dialog << "\""
               << (s.Running() ? "" : "; the program ended:\n" + s.Errors().substr(0, 3000));
      }
      MakeChange(s, c.dialog, c.change);
      if (::testing::Test::HasFatalFailure()) return;
      ASSERT_TRUE(s.DialogButton(c.dialog, button)) << s.error();
      // A dimension that keeps its construction history says so once its change is made (the
      // notice's one button, its default).
      if (std::string(c.element) == "dimension" && std::string(button) == "okok") {
        ASSERT_TRUE(s.AnswerAlert("keeps its construction history")) << s.error();
      }
      if (!s.WaitGone(c.dialog)) {
        s.Record(std::string("dialog-stayed-") + c.element);
        FAIL() << "the dialog stayed";
      }
      ASSERT_TRUE(s.Running()) << s.Errors();
      JOURNEY_QUIET(s);
      const Shot now = drawn();
      const std::string after = saved();
      JOURNEY_QUIET(s);
      if (std::string(button) == "cncl") {
        EXPECT_EQ(now.differences(was, c.area), 0) << "Cancel changed the drawing";
        EXPECT_TRUE(after == bytes) << "Cancel changed the document";
      } else {
        EXPECT_FALSE(after == bytes) << "OK did not change the document";
        if (c.change.kind == Change::kType && std::string(c.change.value).size() > 1) {
          EXPECT_NE(after.find(c.change.value), std::string::npos) << "the text typed is not saved";
        }
      }
      if (::testing::Test::HasFailure()) s.Record(std::string("changed-") + c.element + "-" + button);
      was = now;
      bytes = after;
    }
  }
  // The opening's dialog through its command, a click on the opening; its reveals put back.
  Shot was = drawn();
  std::string bytes = journey::ReadBytes(file);
  for (const char* button : {"cncl", "okok"}) {
    SCOPED_TRACE(std::string("Opening Properties ") + button);
    ASSERT_TRUE(s.Menu("Building", "Opening Properties")) << s.error();
    s.Click(h.x + 60, h.y + 4);
    ASSERT_TRUE(s.WaitWindow("Opening")) << "no dialog";
    MakeChange(s, "Opening", {Change::kToggle, "stab"});
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(s.DialogButton("Opening", button)) << s.error();
    ASSERT_TRUE(s.WaitGone("Opening")) << "the dialog stayed";
    ASSERT_TRUE(s.Running()) << s.Errors();
    JOURNEY_QUIET(s);
    ASSERT_TRUE(s.Menu("Modify", "Select")) << s.error();
    const Shot now = drawn();
    const std::string after = saved();
    JOURNEY_QUIET(s);
    if (std::string(button) == "cncl") {
      EXPECT_EQ(now.differences(was, {h.x + 20, h.y - 30, 80, 60}), 0) << "Cancel changed the drawing";
      EXPECT_TRUE(after == bytes) << "Cancel changed the document";
    } else {
      EXPECT_FALSE(after == bytes) << "OK did not change the document";
    }
    was = now;
    bytes = after;
  }
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// Every item of the Export menu, its file named in the save dialog, read back by the program made
// for it: the VRML reader, the plotter reader, ImageMagick. The plot holds the whole house (its
// drawn extent has the house's proportions) and the model shows the walls' pen. The 3D scene,
// which the program does not write, is refused before any file is asked for.
TEST(Journey, Exports) {
  JOURNEY_SESSION(s, "exports");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  const House h = HouseIn(*w);
  DrawWalls(s, h);
  struct Case {
    const char* item;
    const char* file;
  };
  const Case cases[] = {
      {"VRML 2.0 Model…", "house.wrl"},   {"HPGL/2 Plot…", "house.hpgl"},
      {"Quantity Survey…", "house.txt"},  {"Bitmap Picture…", "bitmap.pict"},
      {"JPEG Picture…", "house.jpg"},     {"Vector Picture…", "vector.pict"},
      {"3D Scene…", "scene.kiv"},
  };
  const std::vector<std::string> env = {"DISPLAY=" + s.displayName()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const fs::path file = s.folder() / c.file;
    const std::vector<std::string> before = s.Titles();
    ASSERT_TRUE(s.Menu("Export", c.item)) << s.error();
    if (std::string(c.item) == "3D Scene…") {
      // Not written: the program says so before any file is asked for, and makes none.
      ASSERT_EQ(s.WaitNewWindow(before), "KiV") << "no alert, or a file dialog";
      // Its one button, its default.
      ASSERT_TRUE(s.AnswerAlert("does not write this format")) << s.error();
      s.Settle();
      JOURNEY_QUIET(s);
      for (const auto& entry : fs::directory_iterator(s.folder()))
        EXPECT_EQ(entry.path().filename().string().find("scene"), std::string::npos)
            << entry.path() << " left behind";
      continue;
    }
    ASSERT_TRUE(s.AnswerFileDialog(before, file)) << s.error();
    if (std::string(c.item) == "JPEG Picture…") {
      ASSERT_TRUE(s.WaitWindow("JPEG Settings")) << "no settings asked";
      ASSERT_TRUE(s.DialogButton("JPEG Settings", "okok")) << s.error();
    }
    if (!journey::WaitFile(file)) {
      s.Record(std::string("export-") + c.file);
      ADD_FAILURE() << "nothing written";
    }
    ASSERT_TRUE(s.Running()) << s.Errors();
    s.Settle();
    JOURNEY_QUIET(s);
  }
  const fs::path d = s.folder();
  std::string out;
  EXPECT_EQ(journey::Run({"tovrmlx3d", (d / "house.wrl").string()}, env, &out), 0) << out;
  // Every shape shows its wall's pen colour, black here, as its diffuse and its emissive colour.
  const std::string vrml = journey::ReadBytes(d / "house.wrl");
  int shapes = 0, pen = 0;
  for (size_t at = vrml.find("diffuseColor "); at != std::string::npos;
       at = vrml.find("diffuseColor ", at + 1)) {
    double r = 0, g = 0, b = 0, er = 1, eg = 1, eb = 1;
    ++shapes;
    if (std::sscanf(vrml.c_str() + at, "diffuseColor %lf %lf %lf emissiveColor %lf %lf %lf", &r, &g,
                    &b, &er, &eg, &eb) == 6 &&
        r == er && g == eg && b == eb && r + g + b == 0)
      ++pen;
  }
  EXPECT_GT(shapes, 0);
  EXPECT_EQ(pen, shapes) << "shapes not in the walls' black pen";

  // The plotter reader draws the plot: the whole outline of the walls, 12.4 m by 10.4 m, fills
  // its picture, and each of the outline's four sides is drawn whole (nothing cut at the plot's
  // window, which is the drawing's extent).
  EXPECT_EQ(journey::Run({"hp2xx", "-q", "-m", "png", "-f", (d / "plot.png").string(),
                          (d / "house.hpgl").string()},
                         env, &out),
            0)
      << out;
  EXPECT_EQ(journey::Run({"convert", (d / "plot.png").string(), "-trim", "+repage",
                          (d / "plot.ppm").string()},
                         env, &out),
            0)
      << out;
  const Shot plot = journey::ReadPpm(d / "plot.ppm").value_or(Shot{});
  ASSERT_GT(plot.h, 100) << "nothing drawn in the plot";
  EXPECT_NEAR(static_cast<double>(plot.w) / plot.h, 12.4 / 10.4, 0.05)
      << "the plot's drawing, " << plot.w << " by " << plot.h << ", is not the house";
  auto drawn = [&](int x0, int y0, int dx, int dy, int n) {
    int ink = 0;
    for (int i = 0; i < n; ++i) {
      const uint32_t c = plot.at(x0 + i * dx, y0 + i * dy);
      ink += ((c >> 16) & 0xFF) < 250 || ((c >> 8) & 0xFF) < 250 || (c & 0xFF) < 250;
    }
    return ink * 100 / n;
  };
  EXPECT_GT(drawn(0, 0, 1, 0, plot.w), 95) << "top";
  EXPECT_GT(drawn(0, plot.h - 1, 1, 0, plot.w), 95) << "bottom";
  EXPECT_GT(drawn(0, 0, 0, 1, plot.h), 95) << "left";
  EXPECT_GT(drawn(plot.w - 1, 0, 0, 1, plot.h), 95) << "right";
  if (::testing::Test::HasFailure()) plot.save(d / "plot-read.ppm");

  // The survey, read as a table: its sections' titles, each followed by its headings and its
  // rows, tab-separated, a blank line after each. No room, opening or accessory; the four walls as
  // blocks, 40 cm thick and 2.5 m high: 12 m and 10 m long on the centre lines (the mitred corners
  // add to one face what they take from the other), volumes of 12 and 10 m3 on footprints of 4.8
  // and 4 m2, in the order they were drawn.
  {
    std::map<std::string, std::vector<std::vector<std::string>>> sections;
    std::vector<std::string> titles;
    std::string section;
    const std::string survey = journey::ReadBytes(d / "house.txt");
    size_t begin = 0;
    for (size_t end; begin < survey.size(); begin = end + 1) {
      end = survey.find('\r', begin);
      if (end == std::string::npos) end = survey.size();
      const std::string line = survey.substr(begin, end - begin);
      if (line.empty()) {
        section.clear();
      } else if (section.empty()) {
        section = line;
        titles.push_back(line);
        sections[section];
      } else {
        std::vector<std::string> fields(1);
        for (char c : line) {
          if (c == '\t') fields.emplace_back();
          else fields.back() += c;
        }
        sections[section].push_back(fields);
      }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Rooms", "Door and window frames", "Accessories",
                                                "Blocks"}))
        << survey;
    for (const char* empty : {"Rooms", "Door and window frames", "Accessories"})
      EXPECT_LE(sections[empty].size(), 1u) << empty << " has rows:\n" << survey;
    const auto& blocks = sections["Blocks"];
    ASSERT_EQ(blocks.size(), 5u) << "not four walls:\n" << survey;
    EXPECT_EQ(blocks[0], (std::vector<std::string>{"Number", "Reference", "Layer", "Volume (m3)",
                                                   "Area (m2)"}));
    auto number = [](std::string field) {
      std::replace(field.begin(), field.end(), ',', '.');
      return std::strtod(field.c_str(), nullptr);
    };
    const double volumes[] = {12, 10, 12, 10};
    for (size_t i = 1; i < blocks.size(); ++i) {
      SCOPED_TRACE("wall " + std::to_string(i));
      ASSERT_EQ(blocks[i].size(), 6u);
      EXPECT_EQ(blocks[i][0], std::to_string(i));
      EXPECT_EQ(blocks[i][5], "0");
      EXPECT_NEAR(number(blocks[i][3]), volumes[i - 1], 1e-3);
      EXPECT_NEAR(number(blocks[i][4]), volumes[i - 1] * 0.4, 1e-3);
    }
  }
  for (const char* pict : {"bitmap.pict", "vector.pict"}) {
    EXPECT_EQ(journey::Run({"identify", "-format", "%m", std::string("PICT:") + (d / pict).string()},
                           env, &out),
              0)
        << pict << ": " << out;
    EXPECT_EQ(out.rfind("PICT", 0), 0u) << pict << ": " << out;
  }
  EXPECT_EQ(journey::Run({"identify", "-format", "%m", (d / "house.jpg").string()}, env, &out), 0);
  EXPECT_EQ(out, "JPEG");
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
