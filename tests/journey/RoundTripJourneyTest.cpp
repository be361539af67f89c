// The journey a session of mixed steps saved, reopened and saved again byte for byte; undo past its ring.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "journey/Journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Rect;
using journey::Session;
using journey::Shot;

// Where two files first differ and how many bytes differ, for the failure's message.
std::string Difference(const std::string& a, const std::string& b) {
  size_t first = std::string::npos, count = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) {
      if (first == std::string::npos) first = i;
      ++count;
    }
  std::string text = std::to_string(a.size()) + " and " + std::to_string(b.size()) + " bytes, " +
                     std::to_string(count) + " differ";
  if (first != std::string::npos) {
    char at[96];
    std::snprintf(at, sizeof at, ", the first at %zu: 0x%02X and 0x%02X", first,
                  static_cast<unsigned char>(a[first]), static_cast<unsigned char>(b[first]));
    text += at;
  }
  return text;
}

// A person's steps: each waits until the program has handled the last one, and every step must
// pass without a word from the program.
class Steps {
 public:
  explicit Steps(Session& s) : s_(s) {}

  void Click(int x, int y) {
    s_.WaitIdle();
    s_.Click(x, y);
  }
  // Two clicks of a two-point tool.
  void Two(int x0, int y0, int x1, int y1) {
    Click(x0, y0);
    Click(x1, y1);
  }
  // A press on (x0, y0), the pointer taken by a hand's steps to (x1, y1), the release there.
  void Drag(int x0, int y0, int x1, int y1) {
    s_.WaitIdle();
    s_.Move(x0, y0);
    XdoTool({"mousedown", "1"});
    for (int i = 1; i <= 8; ++i)
      s_.Move(x0 + (x1 - x0) * i / 8, y0 + (y1 - y0) * i / 8);
    XdoTool({"mouseup", "1"});
  }
  void Key(const std::string& keys) {
    s_.WaitIdle();
    s_.Key(keys);
  }
  // Opens the dialog of the element under (x, y) by a double click and leaves it by OK.
  void DialogOk(int x, int y, const std::string& dialog) {
    s_.WaitIdle();
    s_.DoubleClick(x, y);
    ASSERT_TRUE(s_.WaitWindow(dialog)) << "no dialog \"" << dialog << "\"";
    s_.WaitIdle();
    s_.Settle();
    ASSERT_TRUE(s_.DialogButton(dialog, "okok")) << s_.error();
    ASSERT_TRUE(s_.WaitGone(dialog)) << "the dialog \"" << dialog << "\" stayed";
  }

 private:
  void XdoTool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    std::string out;
    ASSERT_EQ(journey::Run(args, {"DISPLAY=" + s_.displayName()}, &out), 0) << out;
  }
  Session& s_;
};

}  // namespace

// Thirty steps of a session (walls, a joint, openings, segments, a circle, a point, a contour, a
// selection dragged, elements deleted, dialogs left by OK, a look in OpenGL), saved, closed by the
// window's close control, opened again and saved under another name: the same bytes. Then Undo
// pressed more often than the ring holds changes: the presses past it say that there is nothing
// to undo.
TEST(Journey, RoundTrip) {
  JOURNEY_SESSION(s, "roundtrip");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  Steps step(s);
  // The walls round a rectangle of 240 by 200 pixels; the drafting to their right.
  const int hx = w->x + 180, hy = w->y + 150, hw = 240, hh = 200;
  const int x = w->x + 480, y = w->y + 130;

  ASSERT_TRUE(s.Menu("Building", "Chain of Walls")) << s.error();
  for (auto [dx, dy] : {std::pair{0, 0}, {hw, 0}, {hw, hh}, {0, hh}, {0, 0}})
    step.Click(hx + dx, hy + dy);
  step.Key("Escape");
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("Building", "L Joint")) << s.error();
  step.Two(hx, hy + 20, hx + 20, hy);
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("Building", "Opening")) << s.error();
  step.Click(hx + 60, hy + 4);
  step.Click(hx + hw - 4, hy + 100);
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("Drafting", "Segment")) << s.error();
  for (int row : {0, 40, 80, 120}) step.Two(x, y + row, x + 220, y + row);
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("Drafting", "Circle by Centre and Point")) << s.error();
  step.Two(x + 60, y + 180, x + 100, y + 180);
  ASSERT_TRUE(s.Menu("Drafting", "Point")) << s.error();
  step.Click(x + 180, y + 180);
  ASSERT_TRUE(s.Menu("Drafting", "Rectangle")) << s.error();
  step.Two(x, y + 240, x + 120, y + 300);
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("Drafting", "Chain of Segments")) << s.error();
  for (auto [dx, dy] : {std::pair{140, 240}, {220, 240}, {220, 300}, {160, 300}, {160, 300}})
    step.Click(x + dx, y + dy);
  step.Key("Escape");
  JOURNEY_QUIET(s);

  // The first segment selected and dragged 20 pixels down; the second selected and deleted; the
  // third's dialog, and a wall's, left by OK.
  ASSERT_TRUE(s.Menu("Modify", "Select")) << s.error();
  step.Click(x + 110, y);
  step.Drag(x + 110, y, x + 110, y + 20);
  JOURNEY_QUIET(s);
  step.Click(x + 110, y + 40);
  step.Key("Delete");
  JOURNEY_QUIET(s);
  // The middle segment of the chain, which the chain's joints are built on, deleted too.
  step.Click(x + 220, y + 270);
  step.Key("Delete");
  JOURNEY_QUIET(s);
  step.DialogOk(x + 110, y + 80, "Segment");
  JOURNEY_QUIET(s);
  step.DialogOk(hx - 4, hy + 100, "Block");
  JOURNEY_QUIET(s);
  // A look at the model in OpenGL, then back to the plain drawing.
  ASSERT_TRUE(s.Menu("View", "OpenGL Shaded Faces")) << s.error();
  s.WaitIdle();
  s.Settle();
  ASSERT_TRUE(s.Menu("View", "Plain Drawing")) << s.error();
  JOURNEY_QUIET(s);
  step.Click(w->x + w->w - 60, w->y + w->h - 60);  // nothing there: the selection is dropped
  ASSERT_TRUE(s.Menu("Drafting", "Segment")) << s.error();
  step.Two(x, y + 340, x + 220, y + 340);
  JOURNEY_QUIET(s);
  // The pointer's cross-hair away from what is looked at.
  s.Move(w->x + w->w - 60, w->y + 100);
  const Shot session = s.Settle();
  // The dragged segment lies 20 pixels lower, the deleted one is gone.
  EXPECT_TRUE(session.inked(x + 110, y + 20) && !session.inked(x + 110, y)) << "not dragged";
  EXPECT_FALSE(session.inked(x + 110, y + 40)) << "not deleted";
  if (::testing::Test::HasFailure()) s.Record("session");

  // Saved by Ctrl+S; a new document, the session's window closed by its close control, the
  // session opened again from the new document's File menu and saved under another name.
  const fs::path saved = s.folder() / "roundtrip.kiv", again = s.folder() / "roundtrip-again.kiv";
  std::vector<std::string> before = s.Titles();
  step.Key("ctrl+s");
  ASSERT_TRUE(s.AnswerFileDialog(before, saved)) << s.error();
  ASSERT_TRUE(journey::WaitFile(saved)) << "nothing saved";
  const std::string named = s.WaitTitle("roundtrip");
  ASSERT_FALSE(named.empty()) << "the window does not take the document's name";
  JOURNEY_QUIET(s);
  before = s.Titles();
  step.Key("ctrl+n");
  const std::string fresh = s.WaitNewWindow(before);
  ASSERT_FALSE(fresh.empty()) << "no new document";
  s.WaitIdle();
  ASSERT_TRUE(s.CloseByWindowManager(named));
  ASSERT_TRUE(s.WaitGone(named)) << "the saved document's window stayed open";
  s.SetDocument(fresh);
  ASSERT_EQ(s.OpenDocument(saved), "roundtrip.kiv") << s.error();
  JOURNEY_QUIET(s);
  before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Save As…")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, again)) << s.error();
  ASSERT_TRUE(journey::WaitFile(again)) << "nothing saved";
  s.SetDocument(s.WaitTitle("roundtrip-again"));
  JOURNEY_QUIET(s);
  const std::string first = journey::ReadBytes(saved), second = journey::ReadBytes(again);
  EXPECT_TRUE(first == second) << "the document read and saved again differs: "
                               << Difference(first, second);

  // Undo past the ring: a document just opened has nothing to undo. Three segments, the first
  // dragged, the second deleted: five changes, of which the last four are undone; the first
  // segment stays where it was drawn, and the presses after the fourth say that nothing is left.
  const auto v = s.Window(s.document());
  ASSERT_TRUE(v);
  const int ux = v->x + 60, uy = v->y + 420;
  step.Key("ctrl+z");
  s.WaitIdle();
  std::vector<std::string> said = s.Said();
  ASSERT_EQ(said.size(), 1u) << "an opened document: Undo says nothing";
  EXPECT_NE(said[0].find("othing to undo"), std::string::npos) << said[0];
  ASSERT_TRUE(s.Menu("Drafting", "Segment")) << s.error();
  for (int row : {0, 30, 60}) step.Two(ux, uy + row, ux + 200, uy + row);
  ASSERT_TRUE(s.Menu("Modify", "Select")) << s.error();
  step.Click(ux + 100, uy);
  step.Drag(ux + 100, uy, ux + 100, uy + 15);
  step.Click(ux + 100, uy + 30);
  step.Key("Delete");
  JOURNEY_QUIET(s);
  for (int press = 1; press <= 6; ++press) {
    SCOPED_TRACE("Undo press " + std::to_string(press));
    step.Key("ctrl+z");
    s.WaitIdle();
    said = s.Said();
    if (press <= 4) {
      EXPECT_TRUE(said.empty()) << "the program said: " << said.front();
    } else {
      ASSERT_EQ(said.size(), 1u) << "nothing said past the ring";
      EXPECT_NE(said[0].find("othing to undo"), std::string::npos) << said[0];
    }
  }
  s.Move(v->x + v->w - 60, v->y + 100);
  const Shot undone = s.Settle();
  EXPECT_TRUE(undone.inked(ux + 100, uy)) << "the first segment is not back where it was drawn";
  EXPECT_FALSE(undone.inked(ux + 100, uy + 15)) << "the drag is not undone";
  EXPECT_FALSE(undone.inked(ux + 100, uy + 60)) << "the third segment is not undone";
  if (::testing::Test::HasFailure()) s.Record("undone");

  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
