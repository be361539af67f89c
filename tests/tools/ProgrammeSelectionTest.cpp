// The selection moved and turned in the real program on a display: a wall drawn by two clicks,
// moved by the move tool whose first click selects it, turned half round, the turn undone; two
// walls selected by a box and dragged, one turned, the other deleted, both undone; two walls
// dragged from one document's window into another's. The plan's pictures show each state, the saved
// file reopens as the last one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProgrammeEssai.h"

namespace fs = std::filesystem;

namespace {

using programme_essai::Image;
using programme_essai::PixelsDifferents;
using programme_essai::Rouvrir;

// A wall of the plan along a row: its two long sides 4 pixels each side of the row, from x0 to x1.
bool Mur(const Image& vue, int y, int x0, int x1) {
  for (int x = x0 + 10; x <= x1 - 10; x += 20)
    if (!vue.SombrePres(x, y - 4, true) || !vue.SombrePres(x, y + 4, true)) return false;
  return true;
}
// The pixels of the saved plan's picture `avant` that differ from the reopened one's `relue`
// (outside the pointer's cross at row `ligne` and column `colonne`), where a wall still selected
// when the file was saved counts as drawn like the same wall unselected: the undo gives the walls
// back their selection at once, a reopened file shows none.
constexpr uint32_t kSelection = 0xbb0000;
constexpr uint32_t kMurTrace = 0x00bb00;
int AutresPixels(const Image& relue, const Image& avant, int ligne, int colonne) {
  if (relue.largeur != avant.largeur || relue.hauteur != avant.hauteur) return -1;
  int autres = 0;
  for (int y = 0; y < avant.hauteur; ++y)
    for (int x = 0; x < avant.largeur; ++x) {
      if (y == ligne || x == colonne) continue;
      const uint32_t a = avant.Couleur(x, y), r = relue.Couleur(x, y);
      if (a != r && !(a == kSelection && r == kMurTrace)) ++autres;
    }
  return autres;
}

// Nothing on the row's band between x0 and x1 but the pointer's cross at column croix.
bool Vide(const Image& vue, int y, int x0, int x1, int croix) {
  for (int x = x0; x <= x1; x += 10)
    if (x != croix && (vue.Sombre(x, y - 4) || vue.Sombre(x, y + 4))) return false;
  return true;
}

TEST(ProgrammeSelectionTest, AWallMovedTurnedAndTheTurnUndoneInTheRealProgram) {
  KIV_SEANCE_PROGRAMME(seance, "programme-selection");
  const fs::path tourne = seance.Racine() / "tourne.ppm";
  const fs::path annule = seance.Racine() / "annule.ppm";
  const fs::path plan = seance.Racine() / "plan.kiv";
  const fs::path erreurs = seance.Erreurs();

  // A wall from x 200 to 600 on row 292; moved (11000) from a click on it to row 200; turned
  // half round (11002) about (350, 200): from x 100 to 500; the turn undone (10101).
  ASSERT_TRUE(
      seance.Lancer({{"KIV_AUTOMATION_SCRIPT",
                      "1000; VKIV:200,292; VKIV:600,292; 11000; VKIV:400,292; "
                      "VKIV:400,200; 11002; VKIV:350,200; shot:VKIV:" +
                          tourne.string() + "; 10101; shot:VKIV:" + annule.string() + "; 32; 36"},
                     {"KIV_AUTOMATION_FILES", plan.string()}}));
  seance.Muette();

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
  // The turn was made on the wall the move tool selected: its undo shows the wall selected again.
  EXPECT_EQ(avant.Couleur(400, 196), kSelection);

  // Opened again, the plan is the one after the undo, but for the pointer's cross.
  Image relue;
  std::string rouverture;
  ASSERT_TRUE(Rouvrir(plan, seance.Racine() / "rouverte.ppm", erreurs, &relue, &rouverture))
      << rouverture;
  EXPECT_EQ(AutresPixels(relue, avant, 200, 350), 0)
      << "the reopened plan differs from the one saved";
}

// Draw two walls, select both by a box, drag them, turn one, delete the other, undo twice, save
// and reopen: the plan shows both walls where the drag put them, and the file holds that plan.
TEST(ProgrammeSelectionTest, TwoWallsBoxedDraggedTurnedDeletedAndUndoneInTheRealProgram) {
  KIV_SEANCE_PROGRAMME(seance, "programme-boite");
  const fs::path glisses = seance.Racine() / "glisses.ppm";
  const fs::path tourne = seance.Racine() / "tourne.ppm";
  const fs::path efface = seance.Racine() / "efface.ppm";
  const fs::path annule = seance.Racine() / "annule.ppm";
  const fs::path plan = seance.Racine() / "plan.kiv";
  const fs::path erreurs = seance.Erreurs();

  // Walls A on row 200 and B on row 400, x 200 to 600; the box from (150, 150) to (650, 450)
  // selects both; a drag from A's middle 50 pixels up moves both (rows 150 and 350); a click on
  // nothing, then on B, selects B alone, which turns half round about (300, 350) (x 0 to 400);
  // the selection tool again, a click on A and Delete; then two undos.
  ASSERT_TRUE(seance.Lancer(
      {{"KIV_AUTOMATION_SCRIPT",
        "1000; VKIV:200,200; VKIV:600,200; 1000; VKIV:200,400; VKIV:600,400; 9997; "
        "drag:VKIV:150,150>650,450; drag:VKIV:400,200>400,150; shot:VKIV:" +
            glisses.string() + "; VKIV:700,520; VKIV:400,350; 11002; VKIV:300,350; shot:VKIV:" +
            tourne.string() + "; 9997; VKIV:400,150; 106; shot:VKIV:" + efface.string() +
            "; 10101; 10101; shot:VKIV:" + annule.string() + "; 32; 36"},
       {"KIV_AUTOMATION_FILES", plan.string()}}));
  seance.Muette();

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
  ASSERT_TRUE(Rouvrir(plan, seance.Racine() / "rouverte.ppm", erreurs, &relue, &rouverture))
      << rouverture;
  EXPECT_EQ(AutresPixels(relue, avant, 150, 400), 0)
      << "the reopened plan differs from the one saved";
}

// Two walls drawn and selected in one document, dragged with the pointer from its plan into the
// plan of a second document placed beside it: the second document gets copies moved by the drag
// (the first keeps its own), and its saved file reopens with them.
TEST(ProgrammeSelectionTest, TwoWallsDraggedIntoAnotherDocumentsWindowInTheRealProgram) {
  KIV_SEANCE_PROGRAMME(seance, "programme-glisser");
  const fs::path source = seance.Racine() / "source.kiv";
  const fs::path cible = seance.Racine() / "cible.kiv";
  const fs::path vueSource = seance.Racine() / "source.ppm";
  const fs::path vueCible = seance.Racine() / "cible.ppm";
  const fs::path vueSauvee = seance.Racine() / "sauvee.ppm";
  const fs::path erreurs = seance.Erreurs();

  // Walls from x 200 to 500 on rows 200 and 260, selected by a box, saved; a new document saved
  // and its window moved to the right of the first; the walls dragged from (350, 200) of the
  // first plan to (500, 300) of the second; the second document brought forward by a first click
  // (which only brings it forward), a click on nothing there leaving the copies unselected, and
  // saved.
  ASSERT_TRUE(seance.Lancer(
      {{"KIV_AUTOMATION_SCRIPT",
        "1000; VKIV:200,200; VKIV:500,200; 1000; VKIV:200,260; VKIV:500,260; 9997; "
        "drag:VKIV:150,150>550,310; 32; 10; 32; "
        "move:[cible.kiv]480,400; drag:[source.kiv]VKIV:350,200>[cible.kiv]VKIV:500,300; "
        "shot:[source.kiv]VKIV:" +
            vueSource.string() + "; shot:[cible.kiv]VKIV:" + vueCible.string() +
            "; [cible.kiv]VKIV:690,60; VKIV:700,50; shot:VKIV:" + vueSauvee.string() + "; 30; 36"},
       {"KIV_AUTOMATION_FILES", source.string() + ";" + cible.string()}}));
  seance.Muette();

  Image vue;
  ASSERT_TRUE(vue.Lire(vueSource)) << "no picture of the first plan";
  EXPECT_TRUE(Mur(vue, 200, 200, 500) && Mur(vue, 260, 200, 500))
      << "the first document lost its walls";
  Image copie;
  ASSERT_TRUE(copie.Lire(vueCible)) << "no picture of the second plan";
  EXPECT_TRUE(Mur(copie, 300, 350, 650) && Mur(copie, 360, 350, 650))
      << "no walls at the drop point";
  EXPECT_TRUE(Vide(copie, 200, 100, 700, 500)) << "the copy is not where it was dropped";

  // The second document's file holds the copies: opened again, its plan is the one saved, but for
  // the pointer's cross at the last click.
  Image sauvee, relue;
  ASSERT_TRUE(sauvee.Lire(vueSauvee));
  std::string rouverture;
  ASSERT_TRUE(Rouvrir(cible, seance.Racine() / "rouverte.ppm", erreurs, &relue, &rouverture))
      << rouverture;
  EXPECT_TRUE(Mur(relue, 300, 350, 650) && Mur(relue, 360, 350, 650))
      << "the saved file has no walls at the drop point";
  EXPECT_EQ(PixelsDifferents(relue, sauvee, 50, 700), 0)
      << "the reopened plan differs from the one saved";
}

}  // namespace
