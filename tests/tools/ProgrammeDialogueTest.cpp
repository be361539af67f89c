// The block dialog in the real program on a display: a wall drawn and seen in axonometry, then
// double-clicked in plan with the selection tool, its dialog shown (its picture taken), the edge box
// ticked and OK pressed; the axonometry then shows none of the wall's edges but its footprint.
#include <gtest/gtest.h>

#include <cmath>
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

TEST(ProgrammeDialogueTest, ADoubleClickedWallIsChangedThroughItsDialog) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  kivtest::HeldDisplay held;
  ASSERT_TRUE(held.held()) << "the test's display cannot be opened";
  kivtest::TempHome home("programme-dialogue");
  const fs::path avant = home.root() / "avant.ppm";
  const fs::path dialogue = home.root() / "dialogue.ppm";
  const fs::path apres = home.root() / "apres.ppm";
  const fs::path erreurs = home.root() / "errors.txt";

  // 32337 shows the axonometry, 32200 the plan again; the wall's long side is at row 288 of the
  // plan, the edge box at the dialog's left; the click at (700, 100) drops the selection.
  const int statut = Lancer(
      {{"QT_QPA_PLATFORM", "xcb"},
       {"KIV_AUTOMATION_SCRIPT",
        "1000; VKIV:200,292; VKIV:600,292; 32337; shot:VKIV:" + avant.string() +
            "; 32200; 9997; VKIV:400,288; VKIV:400,288; shot:DIAL:" + dialogue.string() +
            "; nseg:8,10; okok:10,10; VKIV:700,100; 32337; shot:VKIV:" + apres.string() +
            "; 36"}},
      erreurs);
  const std::string sortie = LireTout(erreurs);
  ASSERT_EQ(statut, 0) << sortie;
  EXPECT_EQ(sortie.find("has no view"), std::string::npos) << sortie;

  Image vueAvant, vueDialogue, vueApres;
  ASSERT_TRUE(vueAvant.Lire(avant));
  ASSERT_TRUE(vueDialogue.Lire(dialogue)) << sortie;
  ASSERT_TRUE(vueApres.Lire(apres));
  // The dialog's picture has its template's size and shows its items.
  EXPECT_EQ(vueDialogue.largeur, 580);
  int sombres = 0;
  for (int y = 0; y < vueDialogue.hauteur; ++y)
    for (int x = 0; x < vueDialogue.largeur; ++x) sombres += vueDialogue.Sombre(x, y) ? 1 : 0;
  EXPECT_GT(sombres, 200);
  // The axonometry looks down 30 degrees along (1, -1): the wall's long edges run down to the
  // right at a slope of one half (the sine of 30 degrees). Through the middle column (392) its two
  // top edges are at rows 249 and 255 and its footprint's outer edge at row 298; once the edges
  // are hidden only the footprint is left.
  for (int x = 300; x <= 500; x += 40) {
    const int d = static_cast<int>(std::lround((x - 392) / 2.0));
    for (int haut : {249, 255}) {
      EXPECT_TRUE(vueAvant.SombrePres(x, haut + d, true)) << x << "," << haut + d;
      EXPECT_FALSE(vueApres.SombrePres(x, haut + d, true)) << x << "," << haut + d;
    }
    EXPECT_TRUE(vueAvant.SombrePres(x, 298 + d, true)) << x << "," << 298 + d;
    EXPECT_TRUE(vueApres.SombrePres(x, 298 + d, true)) << x << "," << 298 + d;
  }
}

}  // namespace
