// The palettes in the real program on a display: the tool palette beside the document window, the
// wall tool picked from its button, its page opened by a double click, the thickness typed on the
// page, and a wall drawn with it; the library objects' page opened from its family button, a scale
// typed on it.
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

TEST(ProgrammePalettesTest, AWallOfThePagesThicknessFromTheToolButton) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  kivtest::HeldDisplay held;
  ASSERT_TRUE(held.held()) << "the test's display cannot be opened";
  kivtest::TempHome home("programme-palettes");
  const fs::path plan = home.root() / "plan.ppm";
  const fs::path ecran = home.root() / "ecran.ppm";
  const fs::path erreurs = home.root() / "errors.txt";

  // The family button of the walls is the first of the tool palette's 'base'; two clicks on it
  // pick the wall and open the walls page at full size. The plan shows 1 pixel for 5 cm, so a wall
  // 80 cm thick is 16 pixels across.
  std::string script = "base:12,12; base:12,12; larg:20,10; ";
  for (int i = 0; i < 8; ++i) script += "key:#8; ";
  script += "key:8; key:0; key:#13; VKIV:200,300; VKIV:500,300; shot:VKIV:" + plan.string() +
            "; shot:SCRN:" + ecran.string() + "; 32; 36";
  const int statut = Lancer({{"QT_QPA_PLATFORM", "xcb"},
                             {"KIV_AUTOMATION_SCRIPT", script},
                             {"KIV_AUTOMATION_FILES", (home.root() / "plan.kiv").string()}},
                            erreurs);
  const std::string sortie = LireTout(erreurs);
  ASSERT_EQ(statut, 0) << sortie;
  EXPECT_EQ(sortie.find("kiv:"), std::string::npos) << sortie;

  Image vue;
  ASSERT_TRUE(vue.Lire(plan)) << "no picture of the plan";
  // The wall's two long sides 8 pixels either side of the clicked line, none where the default
  // 40 cm would put them.
  for (int x = 220; x <= 480; x += 20) {
    EXPECT_TRUE(vue.SombrePres(x, 292, true)) << x;
    EXPECT_TRUE(vue.SombrePres(x, 308, true)) << x;
    EXPECT_FALSE(vue.Sombre(x, 296)) << x;
    EXPECT_FALSE(vue.Sombre(x, 304)) << x;
  }

  // The whole screen: the document window from the left, the palettes on the right of it.
  Image tout;
  ASSERT_TRUE(tout.Lire(ecran)) << "no picture of the screen";
  ASSERT_GE(tout.largeur, 1200);
  // The tool palette's face (light) right of the 800-pixel document window: its template puts it
  // at 440 on a 512-pixel screen, moved right by the rest of the real screen.
  const int gauche = 440 + tout.largeur - 512;
  int clairs = 0;
  for (int y = 40; y < 300; y += 4)
    for (int x = gauche + 2; x < gauche + 52; x += 4)
      if ((tout.Couleur(x, y) & 0xFF) > 0xC0) ++clairs;
  EXPECT_GT(clairs, 100);
}

TEST(ProgrammePalettesTest, TheLibraryObjectsPageOpensFromItsFamilyButton) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  kivtest::HeldDisplay held;
  ASSERT_TRUE(held.held()) << "the test's display cannot be opened";
  kivtest::TempHome home("programme-palettes-biblio");
  const fs::path avant = home.root() / "avant.ppm";
  const fs::path apres = home.root() / "apres.ppm";
  const fs::path erreurs = home.root() / "errors.txt";

  // The library objects' family button of the tool palette (second column, sixth row), clicked
  // twice: its page opens, and its tool takes the starter library's table without a word; the
  // scale along x typed there shows on the page.
  std::string script = "base:42,146; base:42,146; shot:dilx:" + avant.string() + "; dilx:20,10; ";
  for (int i = 0; i < 8; ++i) script += "key:#8; ";
  script += "key:3; key:#13; shot:dilx:" + apres.string() + "; 32; 36";
  const int statut = Lancer({{"QT_QPA_PLATFORM", "xcb"},
                             {"KIV_AUTOMATION_SCRIPT", script},
                             {"KIV_AUTOMATION_FILES", (home.root() / "plan.kiv").string()}},
                            erreurs);
  const std::string sortie = LireTout(erreurs);
  ASSERT_EQ(statut, 0) << sortie;
  EXPECT_EQ(sortie.find("kiv:"), std::string::npos) << sortie;
  Image a, b;
  ASSERT_TRUE(a.Lire(avant)) << "no picture of the scale field";
  ASSERT_TRUE(b.Lire(apres)) << "no picture of the scale field after typing";
  EXPECT_GT(PixelsDifferents(a, b, -1, -1), 5);
}

}  // namespace
