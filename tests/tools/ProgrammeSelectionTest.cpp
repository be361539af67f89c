// The selection moved and turned in the real program on a display: a wall drawn by two clicks,
// moved by the move tool whose first click selects it, turned half round, the turn undone; two
// walls selected by a box and dragged, one turned, the other deleted, both undone. The plan's
// pictures show each state, the saved file reopens as the last one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../app/HeldDisplay.h"
#include "ProgrammeEssai.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

using programme_essai::Image;
using programme_essai::Lancer;
using programme_essai::LireTout;
using programme_essai::PixelsDifferents;
using programme_essai::Rouvrir;

// A wall of the plan along a row: its two long sides 4 pixels each side of the row, from x0 to x1.
bool Mur(const Image& vue, int y, int x0, int x1) {
  for (int x = x0 + 10; x <= x1 - 10; x += 20)
    if (!vue.SombrePres(x, y - 4, true) || !vue.SombrePres(x, y + 4, true)) return false;
  return true;
}
// Nothing on the row's band between x0 and x1 but the pointer's cross at column croix.
bool Vide(const Image& vue, int y, int x0, int x1, int croix) {
  for (int x = x0; x <= x1; x += 10)
    if (x != croix && (vue.Sombre(x, y - 4) || vue.Sombre(x, y + 4))) return false;
  return true;
}

TEST(ProgrammeSelectionTest, AWallMovedTurnedAndTheTurnUndoneInTheRealProgram) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  kivtest::HeldDisplay held;
  ASSERT_TRUE(held.held()) << "the test's display cannot be opened";
  kivtest::TempHome home("programme-selection");
  const fs::path tourne = home.root() / "tourne.ppm";
  const fs::path annule = home.root() / "annule.ppm";
  const fs::path plan = home.root() / "plan.kiv";
  const fs::path erreurs = home.root() / "errors.txt";

  // A wall from x 200 to 600 on row 292; moved (11000) from a click on it to row 200; turned
  // half round (11002) about (350, 200): from x 100 to 500; the turn undone (10101).
  const int statut =
      Lancer({{"QT_QPA_PLATFORM", "xcb"},
              {"KIV_AUTOMATION_SCRIPT",
               "1000; VKIV:200,292; VKIV:600,292; 11000; VKIV:400,292; "
               "VKIV:400,200; 11002; VKIV:350,200; shot:VKIV:" +
                   tourne.string() + "; 10101; shot:VKIV:" + annule.string() + "; 32; 36"},
              {"KIV_AUTOMATION_FILES", plan.string()}},
             erreurs);
  const std::string sortie = LireTout(erreurs);
  ASSERT_EQ(statut, 0) << sortie;
  EXPECT_EQ(sortie.find("kiv:"), std::string::npos) << sortie;

  Image vue;
  ASSERT_TRUE(vue.Lire(tourne)) << "no picture of the turned wall";
  EXPECT_TRUE(Mur(vue, 200, 100, 500));
  EXPECT_TRUE(Vide(vue, 200, 520, 700, 350));
  EXPECT_TRUE(Vide(vue, 292, 100, 700, 350)) << "the wall left its first place";

  Image avant;
  ASSERT_TRUE(avant.Lire(annule)) << "no picture after the undo";
  EXPECT_TRUE(Mur(avant, 200, 200, 600));
  EXPECT_TRUE(Vide(avant, 200, 100, 180, 350));
  EXPECT_TRUE(Vide(avant, 292, 100, 700, 350));

  // Opened again, the plan is the one after the undo, but for the pointer's cross.
  Image relue;
  std::string rouverture;
  ASSERT_TRUE(Rouvrir(plan, home.root() / "rouverte.ppm", erreurs, &relue, &rouverture))
      << rouverture;
  EXPECT_EQ(PixelsDifferents(relue, avant, 200, 350), 0)
      << "the reopened plan differs from the one saved";
}

// Draw two walls, select both by a box, drag them, turn one, delete the other, undo twice, save
// and reopen: the plan shows both walls where the drag put them, and the file holds that plan.
TEST(ProgrammeSelectionTest, TwoWallsBoxedDraggedTurnedDeletedAndUndoneInTheRealProgram) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  kivtest::HeldDisplay held;
  ASSERT_TRUE(held.held()) << "the test's display cannot be opened";
  kivtest::TempHome home("programme-boite");
  const fs::path glisses = home.root() / "glisses.ppm";
  const fs::path tourne = home.root() / "tourne.ppm";
  const fs::path efface = home.root() / "efface.ppm";
  const fs::path annule = home.root() / "annule.ppm";
  const fs::path plan = home.root() / "plan.kiv";
  const fs::path erreurs = home.root() / "errors.txt";

  // Walls A on row 200 and B on row 400, x 200 to 600; the box from (150, 150) to (650, 450)
  // selects both; a drag from A's middle 50 pixels up moves both (rows 150 and 350); a click on
  // nothing, then on B, selects B alone, which turns half round about (300, 350) (x 0 to 400);
  // the selection tool again, a click on A and Delete; then two undos.
  const int statut = Lancer(
      {{"QT_QPA_PLATFORM", "xcb"},
       {"KIV_AUTOMATION_SCRIPT",
        "1000; VKIV:200,200; VKIV:600,200; 1000; VKIV:200,400; VKIV:600,400; 9997; "
        "drag:VKIV:150,150>650,450; drag:VKIV:400,200>400,150; shot:VKIV:" +
            glisses.string() + "; VKIV:700,520; VKIV:400,350; 11002; VKIV:300,350; shot:VKIV:" +
            tourne.string() + "; 9997; VKIV:400,150; 106; shot:VKIV:" + efface.string() +
            "; 10101; 10101; shot:VKIV:" + annule.string() + "; 32; 36"},
       {"KIV_AUTOMATION_FILES", plan.string()}},
      erreurs);
  const std::string sortie = LireTout(erreurs);
  ASSERT_EQ(statut, 0) << sortie;
  EXPECT_EQ(sortie.find("kiv:"), std::string::npos) << sortie;

  Image vue;
  ASSERT_TRUE(vue.Lire(glisses));
  EXPECT_TRUE(Mur(vue, 150, 200, 600) && Mur(vue, 350, 200, 600)) << "the drag moved not both";
  EXPECT_TRUE(Vide(vue, 200, 100, 700, 400) && Vide(vue, 400, 100, 700, 400));
  ASSERT_TRUE(vue.Lire(tourne));
  EXPECT_TRUE(Mur(vue, 150, 200, 600)) << "the wall not selected moved";
  EXPECT_TRUE(Mur(vue, 350, 0, 400) && Vide(vue, 350, 420, 700, 300)) << "B is not turned";
  ASSERT_TRUE(vue.Lire(efface));
  EXPECT_TRUE(Vide(vue, 150, 100, 700, 400)) << "A is not deleted";
  EXPECT_TRUE(Mur(vue, 350, 0, 400));

  Image avant;
  ASSERT_TRUE(avant.Lire(annule));
  EXPECT_TRUE(Mur(avant, 150, 200, 600) && Mur(avant, 350, 200, 600)) << "the undos left "
                                                                         "another plan";
  EXPECT_TRUE(Vide(avant, 350, 20, 180, 400));

  // Opened again, the plan is the one saved, but for the pointer's cross at the last click.
  Image relue;
  std::string rouverture;
  ASSERT_TRUE(Rouvrir(plan, home.root() / "rouverte.ppm", erreurs, &relue, &rouverture))
      << rouverture;
  EXPECT_EQ(PixelsDifferents(relue, avant, 150, 400), 0)
      << "the reopened plan differs from the one saved";
}

}  // namespace
