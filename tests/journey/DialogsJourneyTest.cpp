// Journeys through the element dialogs and the text tool with real input only (see Journey.h): a
// wall's colour chosen from its dialog's colour swatch and seen on the plan; a text typed after
// Drafting > Text, placed, saved, then retyped in its dialog after Ctrl+A.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "journey/Journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Rect;
using journey::Session;
using journey::Shot;

// Two colours are the same to the eye (the screen may round a component by one).
bool Near(uint32_t a, uint32_t b) {
  for (int shift : {16, 8, 0})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return false;
  return true;
}

// The pixels of the rectangle that have colour `c`.
int Count(const Shot& shot, const Rect& r, uint32_t c) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += Near(shot.at(x, y), c) ? 1 : 0;
  return n;
}

// The colours of the rectangle, told apart.
int Colours(const Shot& shot, const Rect& r) {
  std::vector<uint32_t> seen;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      const uint32_t c = shot.at(x, y);
      bool known = false;
      for (uint32_t s : seen) known = known || s == c;
      if (!known) seen.push_back(c);
    }
  return static_cast<int>(seen.size());
}

}  // namespace

// The Block dialog opens again where it was left. Its colour swatch, pressed, shows its grid of
// colours beside it above the dialog; a colour chosen there by dragging onto it and releasing
// becomes the swatch's; OK closes the dialog and the wall has that colour.
TEST(Journey, ColourSwatch) {
  JOURNEY_SESSION(s, "colour-swatch");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  const int y = w->y + 300, x0 = w->x + 150, x1 = w->x + 450;
  ASSERT_TRUE(s.Menu("Building", "Wall")) << s.error();
  s.Click(x0, y);
  s.Click(x1, y);
  ASSERT_TRUE(s.Menu("Modify", "Select")) << s.error();
  s.Settle();
  JOURNEY_QUIET(s);

  // On the wall's face (the wall is 8 pixels thick about its line). The dialog opens again where
  // it was left, not lower each time.
  s.DoubleClick((x0 + x1) / 2, y - 4);
  const auto first = s.WaitWindow("Block");
  ASSERT_TRUE(first) << "no dialog";
  s.Settle();
  ASSERT_TRUE(s.DialogButton("Block", "cncl")) << s.error();
  ASSERT_TRUE(s.WaitGone("Block")) << "Cancel does not answer";
  s.DoubleClick((x0 + x1) / 2, y - 4);
  const auto again = s.WaitWindow("Block");
  ASSERT_TRUE(again) << "no dialog";
  EXPECT_EQ(again->x, first->x);
  EXPECT_EQ(again->y, first->y) << "the dialog opened lower";
  const auto swatch = s.DialogItem("Block", "coul");
  ASSERT_TRUE(swatch) << s.error();
  s.Settle();
  JOURNEY_QUIET(s);

  // The grid opens touching the swatch's right side, top-aligned with it: 16 by 16 cells of 10
  // pixels.
  const Rect grid{swatch->x + swatch->w, swatch->y, 160, 160};
  s.Press(swatch->cx(), swatch->cy());
  const Shot open = s.Settle();
  if (Colours(open, grid) < 100) {
    s.Release(swatch->cx(), swatch->cy());
    s.Record("no-grid");
    FAIL() << "the colour grid is not shown beside the swatch";
  }
  // A cell well inside the grid, away from the black, white and grey ones of its first rows.
  const int cx = grid.x + 7 * 10 + 5, cy = grid.y + 9 * 10 + 5;
  const uint32_t chosen = open.at(cx, cy);
  s.Move(cx - 2, cy - 2);
  s.Release(cx, cy);
  const Shot after = s.Settle();
  if (Count(after, {swatch->x + 4, swatch->y + 4, swatch->w - 8, swatch->h - 8}, chosen) == 0) {
    open.save(s.folder() / "grid-open.ppm");
    after.save(s.folder() / "grid-released.ppm");
  }
  EXPECT_GT(Count(after, {swatch->x + 4, swatch->y + 4, swatch->w - 8, swatch->h - 8}, chosen),
            (swatch->w - 8) * (swatch->h - 8) / 2)
      << "the swatch does not show the colour chosen";
  JOURNEY_QUIET(s);

  ASSERT_TRUE(s.DialogButton("Block", "okok")) << s.error();
  if (!s.WaitGone("Block")) {
    s.Record("block-stayed");
    FAIL() << "OK does not answer";
  }
  JOURNEY_QUIET(s);
  // The wall's dialog, opened again, shows the wall's colour: the one chosen.
  s.DoubleClick((x0 + x1) / 2, y - 4);
  ASSERT_TRUE(s.WaitWindow("Block")) << "no dialog";
  const auto shown = s.DialogItem("Block", "coul");
  ASSERT_TRUE(shown) << s.error();
  const Shot reopened = s.Settle();
  EXPECT_GT(Count(reopened, {shown->x + 4, shown->y + 4, shown->w - 8, shown->h - 8}, chosen),
            (shown->w - 8) * (shown->h - 8) / 2)
      << "the wall does not have the colour chosen";
  if (::testing::Test::HasFailure()) s.Record("reopened");
  ASSERT_TRUE(s.DialogButton("Block", "cncl")) << s.error();
  ASSERT_TRUE(s.WaitGone("Block")) << "Cancel does not answer";
  JOURNEY_QUIET(s);
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// Drafting > Text: what is typed next is the text placed (never the plan's one-key commands, which
// would switch the snaps shown in the window's state buttons); the text is saved. Its dialog then
// replaces the whole text after Ctrl+A.
TEST(Journey, TextTyped) {
  JOURNEY_SESSION(s, "text-typed");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  // The state buttons at the window's foot (below the plan, whose crosshair stays above them)
  // show the snaps.
  const Rect states{w->x, w->y + w->h - 14, 200, 12};
  const Shot before = s.Settle();

  ASSERT_TRUE(s.Menu("Drafting", "Text")) << s.error();
  ASSERT_TRUE(s.WaitWindow("Texts")) << "no place to type the text";
  s.Settle();
  // Letters that are one-key commands of the plan (snaps, the reference, the tool's options).
  s.Type("Exit plan");
  const int px = w->x + 300, py = w->y + 250;
  s.Click(px, py);
  s.Move(w->x + 60, w->y + w->h - 40);
  const Shot placed = s.Settle();
  EXPECT_EQ(placed.differences(before, states), 0) << "the keys typed switched the snaps";
  if (::testing::Test::HasFailure()) {
    before.save(s.folder() / "states-before.ppm");
    placed.save(s.folder() / "states-after.ppm");
  }
  JOURNEY_QUIET(s);

  const fs::path file = s.folder() / "text.kiv";
  {
    const std::vector<std::string> titles = s.Titles();
    s.Key("ctrl+s");
    ASSERT_TRUE(s.AnswerFileDialog(titles, file)) << s.error();
    ASSERT_TRUE(journey::WaitFile(file)) << "nothing saved";
    s.SetDocument(s.WaitTitle("text"));
    s.Settle();
    JOURNEY_QUIET(s);
  }
  std::string bytes = journey::ReadBytes(file);
  EXPECT_NE(bytes.find("Exit plan"), std::string::npos) << "the text typed is not the one placed";
  if (::testing::Test::HasFailure()) s.Record("placed");

  // The text's dialog: Ctrl+A in its text box, then a new text typed over it.
  ASSERT_TRUE(s.Menu("Modify", "Select")) << s.error();
  s.DoubleClick(px, py);
  if (!s.WaitWindow("Text")) {
    s.Record("no-text-dialog");
    FAIL() << "no dialog \"Text\"";
  }
  const auto box = s.DialogItem("Text", "MLTE");
  ASSERT_TRUE(box) << s.error();
  s.Click(box->cx(), box->cy());
  s.Key("ctrl+a");
  s.Type("Hall");
  ASSERT_TRUE(s.DialogButton("Text", "okok")) << s.error();
  ASSERT_TRUE(s.WaitGone("Text")) << "the dialog stayed";
  JOURNEY_QUIET(s);
  s.Key("ctrl+s");
  s.WaitIdle();
  s.Settle();
  JOURNEY_QUIET(s);
  bytes = journey::ReadBytes(file);
  EXPECT_NE(bytes.find(std::string("Hall") + '\0'), std::string::npos)
      << "the text typed after Ctrl+A is not the whole text";
  EXPECT_EQ(bytes.find("Exit plan"), std::string::npos) << "Ctrl+A did not choose the old text";
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// A document saved by an older version with a tool that no command answers any more opens with the
// default tool, without a word about a command that is not available.
TEST(Journey, OlderDocument) {
  JOURNEY_SESSION(s, "older-document");
  const fs::path file = s.folder() / "older.kiv";
  fs::copy_file(fs::path(KIV_TEST_DATA) / "documents" / "older.kiv", file);
  s.Lines();
  const std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Open…")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, file)) << s.error();
  // The libraries it names are not on this machine: the program says so, one alert after the
  // other, and that is all it says.
  std::vector<std::string> said;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(s.WaitWindow("KiV")) << "no alert";
    s.Settle();
    for (const std::string& line : s.Said()) said.push_back(line);
    s.Key("Return");
    s.Settle();
  }
  ASSERT_TRUE(s.WaitGone("KiV")) << "an alert stayed";
  for (const std::string& line : s.Said()) said.push_back(line);
  ASSERT_EQ(said.size(), 2u) << ::testing::PrintToString(said);
  for (const std::string& line : said)
    EXPECT_NE(line.find("libraries of this document were not found"), std::string::npos) << line;
  ASSERT_EQ(s.WaitNewWindow(before), "older.kiv");
  s.SetDocument("older.kiv");
  s.Settle();
  for (const std::string& line : s.Lines())
    EXPECT_EQ(line.find("not available"), std::string::npos) << line;
  JOURNEY_QUIET(s);
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
