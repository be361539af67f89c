// The Edit menu in the real program on a display: a wall drawn, every shown element hidden by the
// swap and brought back by Undo, points imported from a text file; the plan's pictures show each
// step, and the saved document holds the wall and the points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../app/HeldDisplay.h"
#include "ProgrammeEssai.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

using programme_essai::Image;
using programme_essai::Lancer;
using programme_essai::LireTout;

TEST(ProgrammeEditionTest, SwapHiddenUndoAndImportedPointsShowInThePlan) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  kivtest::HeldDisplay held;
  ASSERT_TRUE(held.held()) << "the test's display cannot be opened";
  kivtest::TempHome home("programme-edition");
  const fs::path cache = home.root() / "cache.ppm";
  const fs::path rendu = home.root() / "rendu.ppm";
  const fs::path points = home.root() / "points.ppm";
  const fs::path fichier = home.root() / "points.txt";
  const fs::path plan = home.root() / "plan.kiv";
  const fs::path erreurs = home.root() / "errors.txt";
  // One point 60 pixels under the view's centre, drawn as a small cross.
  std::ofstream(fichier) << "// x y z in millimetres\n0 -30000 0\n";

  // The plan shows 1 pixel for 5 cm around the model's origin, at the view's centre (392, 284).
  const int statut = Lancer(
      {{"QT_QPA_PLATFORM", "xcb"},
       {"KIV_AUTOMATION_SCRIPT", "1000; VKIV:200,292; VKIV:600,292; 337; shot:VKIV:" +
                                     cache.string() + "; 10101; shot:VKIV:" + rendu.string() +
                                     "; 23012; shot:VKIV:" + points.string() + "; 32; 36"},
       {"KIV_AUTOMATION_FILES", fichier.string() + ";" + plan.string()}},
      erreurs);
  const std::string sortie = LireTout(erreurs);
  ASSERT_EQ(statut, 0) << sortie;
  EXPECT_EQ(sortie.find("kiv:"), std::string::npos) << sortie;

  Image vueCache, vueRendue, vuePoints;
  ASSERT_TRUE(vueCache.Lire(cache));
  ASSERT_TRUE(vueRendue.Lire(rendu));
  ASSERT_TRUE(vuePoints.Lire(points));
  // The wall's long sides, 4 pixels each side of the clicked row (292, the pointer's cross).
  for (int x = 210; x <= 590; x += 20) {
    for (int y : {288, 296}) {
      EXPECT_FALSE(vueCache.SombrePres(x, y, true)) << "hidden " << x;
      EXPECT_TRUE(vueRendue.SombrePres(x, y, true)) << "shown again " << x;
      EXPECT_TRUE(vuePoints.SombrePres(x, y, true)) << "with the points " << x;
    }
  }
  // The point's cross: no point before the import.
  for (int d : {-2, 2}) {
    EXPECT_FALSE(vueRendue.SombrePres(392 + d, 344, true)) << d;
    EXPECT_TRUE(vuePoints.SombrePres(392 + d, 344, true)) << d;
    EXPECT_TRUE(vuePoints.SombrePres(392, 344 + d, false)) << d;
  }

  // The saved document holds them: reopened, it shows the same plan.
  const fs::path rouvert = home.root() / "rouvert.ppm";
  ASSERT_EQ(Lancer({{"QT_QPA_PLATFORM", "xcb"},
                    {"KIV_AUTOMATION_SCRIPT", "20; shot:VKIV:" + rouvert.string() + "; 36"},
                    {"KIV_AUTOMATION_FILES", plan.string()}},
                   erreurs),
            0)
      << LireTout(erreurs);
  Image vueRouverte;
  ASSERT_TRUE(vueRouverte.Lire(rouvert));
  for (int x = 210; x <= 590; x += 20) EXPECT_TRUE(vueRouverte.SombrePres(x, 288, true)) << x;
  for (int d : {-2, 2}) EXPECT_TRUE(vueRouverte.SombrePres(392 + d, 344, true)) << d;
}

}  // namespace
