// The journeys of the document window's bottom bar and of the working-plane palette's step, with
// real input only (see Journey.h): each button of the bar clicked where the window shows it, and
// what it changed read from the screen, the windows and what the program said; a step typed into
// the palette and ended with Tab, then the working plane stepped forward by it and the document
// saved, its plane read back from the file.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "journey/Journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Rect;
using journey::Session;
using journey::Shot;


// The bar's buttons, left to right from the window's bottom left corner, 16 pixels each.
enum Bouton { kHist, kSnap, kGrid, kGrdo, kLayr, kDrwg, kPers, kPipe };
Rect ButtonOf(const Rect& w, Bouton b) { return {w.x + 16 * b, w.y + w.h - 16, 16, 16}; }

bool Contains(const std::vector<std::string>& said, const std::string& text) {
  for (const std::string& s : said)
    if (s.find(text) != std::string::npos) return true;
  return false;
}

// The little-endian bytes of a double, as the document writes its coordinates.
std::string Bytes(double d) {
  std::string b(sizeof d, '\0');
  std::memcpy(b.data(), &d, sizeof d);
  return b;
}

// Clicks the bar's button `b` and waits until the program has done what it asks.
Shot Press(Session& s, const Rect& w, Bouton b) {
  const Rect r = ButtonOf(w, b);
  s.Click(r.cx(), r.cy());
  s.WaitIdle();
  // The pointer off the bar, so that no highlight is read as a state.
  s.Move(w.x + w.w / 2, w.y + w.h / 2);
  return s.Settle(60000, 200);
}

}  // namespace

// The house opened: each bottom button clicked once or more. History and snap turn over, each
// button showing its new state (history said with its sound); the grid shows in the view; the
// grid origin's tool and the pipette's are taken (their buttons pressed); the layers button opens
// the layer list and closes it again; the drawing button shows the current drawing alone or opens
// the drawing list; the perspective button turns the plan into the perspective, the section, then
// the plan again, its picture changing each time; the pipette, clicked on a wall, brings up the
// block palette.
TEST(Journey, Bar) {
  JOURNEY_SESSION(s, "bar");
  const std::string title = s.OpenHouse();
  ASSERT_FALSE(title.empty()) << s.error();
  s.SetDocument(title);
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("View", "Fit Drawing")) << s.error();
  ASSERT_TRUE(s.WaitIdle());
  ASSERT_TRUE(s.Menu("Modify", "Select")) << s.error();
  ASSERT_TRUE(s.WaitIdle());
  const auto win = s.Window(title);
  ASSERT_TRUE(win);
  const Rect w = *win;
  const Rect view = journey::ViewOf(w);
  s.Move(w.x + w.w / 2, w.y + w.h / 2);
  const Shot plan = s.Settle(60000, 300);
  s.Record("bar-plan");
  JOURNEY_QUIET(s);
  ASSERT_GT(plan.inkIn(view), 500) << "no plan";
  for (int b = kHist; b <= kPipe; ++b)
    EXPECT_GT(plan.inkIn(ButtonOf(w, static_cast<Bouton>(b))), 4) << "button " << b << " shows nothing";

  // History: each click turns it over, says so with its sound and shows the button's new state.
  Shot avant = plan;
  std::vector<std::string> dits;
  for (int fois = 0; fois < 2; ++fois) {
    const Shot apres = Press(s, w, kHist);
    const std::vector<std::string> said = s.Said();
    ASSERT_EQ(said.size(), 1u) << (said.empty() ? "nothing said" : said.back());
    dits.push_back(said.front());
    EXPECT_GT(apres.differences(avant, ButtonOf(w, kHist)), 10) << "the history button shows no change";
    avant = apres;
  }
  EXPECT_TRUE((Contains({dits[0]}, "History recording is on.") &&
               Contains({dits[1]}, "History recording is off.")) ||
              (Contains({dits[0]}, "History recording is off.") &&
               Contains({dits[1]}, "History recording is on.")))
      << dits[0] << " / " << dits[1];

  // Snap: the button shows each change, and a second click gives the first picture back.
  const Shot snap1 = Press(s, w, kSnap);
  JOURNEY_QUIET(s);
  EXPECT_GT(snap1.differences(avant, ButtonOf(w, kSnap)), 10) << "the snap button shows no change";
  const Shot snap2 = Press(s, w, kSnap);
  JOURNEY_QUIET(s);
  EXPECT_LT(snap2.differences(avant, ButtonOf(w, kSnap)), 3) << "the snap button did not come back";

  // The grid: its button and the grid's points in the view; off again, the plan as it was.
  const Shot grille = Press(s, w, kGrid);
  JOURNEY_QUIET(s);
  s.Record("bar-grid");
  EXPECT_GT(grille.differences(snap2, ButtonOf(w, kGrid)), 10) << "the grid button shows no change";
  EXPECT_GT(grille.differences(snap2, view), 200) << "no grid in the view";
  const Shot sansGrille = Press(s, w, kGrid);
  JOURNEY_QUIET(s);
  EXPECT_LT(sansGrille.differences(snap2, view), 50) << "the grid stayed";

  // The grid origin's tool: its button pressed while it is the tool, released once the selection
  // is the tool again.
  const Shot origine = Press(s, w, kGrdo);
  JOURNEY_QUIET(s);
  EXPECT_GT(origine.differences(sansGrille, ButtonOf(w, kGrdo)), 10) << "the grid origin's button not pressed";
  ASSERT_TRUE(s.Menu("Modify", "Select")) << s.error();
  s.WaitIdle();
  s.Move(w.x + w.w / 2, w.y + w.h / 2);
  const Shot rendu = s.Settle(60000, 200);
  JOURNEY_QUIET(s);
  EXPECT_LT(rendu.differences(sansGrille, ButtonOf(w, kGrdo)), 3) << "the grid origin's button stayed pressed";

  // The layers: the list opens, and a second click closes it.
  std::vector<std::string> titres = s.Titles();
  Press(s, w, kLayr);
  const std::string calques = s.WaitNewWindow(titres);
  JOURNEY_QUIET(s);
  ASSERT_FALSE(calques.empty()) << "no layer list";
  Press(s, w, kLayr);
  EXPECT_TRUE(s.WaitGone(calques)) << "the layer list stayed";
  JOURNEY_QUIET(s);

  // The named drawing: without a drawing shown alone, the drawing list (close it again); with
  // one, its button shows it.
  titres = s.Titles();
  const Shot avantDessin = s.Settle();
  const Shot dessin = Press(s, w, kDrwg);
  JOURNEY_QUIET(s);
  const std::string dessins = s.WaitNewWindow(titres);
  if (!dessins.empty()) {
    EXPECT_TRUE(s.CloseByWindowManager(dessins));
    EXPECT_TRUE(s.WaitGone(dessins));
  } else {
    EXPECT_GT(dessin.differences(avantDessin, ButtonOf(w, kDrwg)), 10) << "the drawing button shows nothing";
    Press(s, w, kDrwg);
  }
  s.WaitIdle();
  JOURNEY_QUIET(s);

  // The perspective display: perspective, section, plan, each said on the message line, the
  // button's picture changing at each (in plan the hidden-line picture is the plan's own).
  Shot precedent = s.Settle(60000, 300);
  const Rect pers = ButtonOf(w, kPers);
  const Rect ligne{w.x, w.y + 22, w.w / 2, 16};
  std::vector<Shot> vues;
  for (const char* quoi : {"perspective", "section", "plan"}) {
    SCOPED_TRACE(quoi);
    const Rect r = ButtonOf(w, kPers);
    s.Click(r.cx(), r.cy());
    ASSERT_TRUE(s.WaitIdle(120000)) << "the display never ended";
    s.Move(w.x + w.w / 2, w.y + w.h / 2);
    const Shot vue = s.Settle(20000, 500);
    s.Record(std::string("bar-") + quoi);
    JOURNEY_QUIET(s);
    EXPECT_GT(vue.differences(precedent, pers), 4) << "the button's picture did not change";
    EXPECT_GT(vue.differences(precedent, ligne), 20) << "the message line says nothing new";
    vues.push_back(vue);
    precedent = vue;
  }
  EXPECT_LT(vues[2].differences(plan, view), 200) << "the plan did not come back";
  EXPECT_LT(vues[2].differences(plan, pers), 3) << "the button did not come back to its first picture";

  // The pipette: its button pressed; a click on the front wall brings up the block palette.
  const Shot pipette = Press(s, w, kPipe);
  JOURNEY_QUIET(s);
  EXPECT_GT(pipette.differences(vues[2], ButtonOf(w, kPipe)), 10) << "the pipette's button not pressed";
  titres = s.Titles();
  // The house fills the view's width: its front wall runs along the plan's bottom (looked for a
  // third of the way across, off the pointer's cross).
  int x = view.x + view.w / 3, y = -1;
  for (int yy = view.y + view.h - 1; yy > view.y && y < 0; --yy)
    if (plan.inked(x, yy)) y = yy - 3;
  ASSERT_GT(y, 0) << "no front wall";
  s.Click(x, y);
  s.WaitIdle();
  const std::string palette = s.WaitNewWindow(titres);
  s.Record("bar-pipette");
  JOURNEY_QUIET(s);
  EXPECT_FALSE(palette.empty()) << "no block palette";
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

// The working-plane palette's step: 375 typed and ended with Tab, then Plane ▸ Step Forward moves
// the working plane 3.75 m along its normal, as the saved document's plane tells.
TEST(Journey, PlaneStep) {
  JOURNEY_SESSION(s, "planestep");
  const std::string title = s.OpenHouse();
  ASSERT_FALSE(title.empty()) << s.error();
  s.SetDocument(title);
  JOURNEY_QUIET(s);
  const auto reduite = s.WaitWindow("Working plane");
  ASSERT_TRUE(reduite) << "no working-plane palette";
  s.WaitIdle();
  s.Settle();
  // The palette opens at its reduced size, its buttons alone: a double click on the working-plane
  // family's button of the tool palette (at (4, 212)-(28, 236) in it) gives it its full size, with
  // the step field.
  const auto outils = s.WaitWindow("Tools");
  ASSERT_TRUE(outils) << "no tool palette";
  s.DoubleClick(outils->x + 16, outils->y + 224);
  s.WaitIdle();
  s.Settle(60000, 200);
  ASSERT_TRUE(s.Menu("Modify", "Select")) << s.error();
  s.WaitIdle();
  const auto palette = s.Window("Working plane");
  ASSERT_TRUE(palette);
  ASSERT_GE(palette->h, 82) << "the palette did not open out";
  // The field 'pas-' at (66, 62)-(136, 82) of the palette.
  s.Click(palette->x + 100, palette->y + 72);
  s.Settle();
  s.Type("375");
  s.Key("Tab");
  s.WaitIdle();
  s.Settle();
  JOURNEY_QUIET(s);
  s.Record("step-typed");
  ASSERT_TRUE(s.Menu("Plane", "Step Forward")) << s.error();
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);
  const std::string avant = journey::ReadBytes(s.folder() / "house.kiv");
  ASSERT_FALSE(avant.empty());
  ASSERT_EQ(avant.find(Bytes(375000.0)), std::string::npos);
  ASSERT_NE(avant.find(Bytes(0.0) + Bytes(0.0) + Bytes(0.0) + Bytes(0.0) + Bytes(0.0) + Bytes(1.0)),
            std::string::npos)
      << "the house's plane is not the ground";
  // Saved under a new name (moving the plane changes no element, so Save has nothing to do).
  const fs::path saved = s.folder() / "house-step.kiv";
  const std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Save As…")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, saved)) << s.error();
  ASSERT_TRUE(journey::WaitFile(saved)) << "nothing saved";
  s.SetDocument(s.WaitTitle("house-step"));
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);
  const std::string bytes = journey::ReadBytes(saved);
  ASSERT_FALSE(bytes.empty());
  // The plane, its origin then its normal: from the ground (0, 0, 0) it went up 375 cm (375000
  // units) along its normal, which the step gives the length of a million.
  const std::string plan = Bytes(0.0) + Bytes(0.0) + Bytes(375000.0) + Bytes(0.0) + Bytes(0.0) +
                           Bytes(1000000.0);
  EXPECT_NE(bytes.find(plan), std::string::npos) << "the plane did not move by 375 cm";
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}
