// The Edit menu in the real program on a display: a wall drawn, every shown element hidden by the
// swap and brought back by Undo, points imported from a text file; the plan's pictures show each
// step, and the saved document holds the wall and the points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgrammeEssai.h"

namespace fs = std::filesystem;

namespace {

using programme_essai::Image;

TEST(ProgrammeEditionTest, SwapHiddenUndoAndImportedPointsShowInThePlan) {
  KIV_SEANCE_PROGRAMME(seance, "programme-edition");
  const fs::path cache = seance.Racine() / "cache.ppm";
  const fs::path rendu = seance.Racine() / "rendu.ppm";
  const fs::path points = seance.Racine() / "points.ppm";
  const fs::path fichier = seance.Racine() / "points.txt";
  const fs::path plan = seance.Racine() / "plan.kiv";
  // One point 60 pixels under the view's centre, drawn as a small square.
  std::ofstream(fichier) << "// x y z in millimetres\n0 -30000 0\n";

  // The plan shows 1 pixel for 5 cm around the model's origin, at the view's centre (392, 284).
  ASSERT_TRUE(seance.Lancer({{"KIV_AUTOMATION_SCRIPT",
                              "1000; VKIV:200,292; VKIV:600,292; 337; shot:VKIV:" + cache.string() +
                                  "; 10101; shot:VKIV:" + rendu.string() +
                                  "; 23012; shot:VKIV:" + points.string() + "; 32; 36"},
                             {"KIV_AUTOMATION_FILES", fichier.string() + ";" + plan.string()}}));
  seance.Muette();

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
  // The point's square, 4 pixels each side of it: no point before the import.
  for (int d : {-4, 4}) {
    EXPECT_FALSE(vueRendue.SombrePres(392 + d, 344, false)) << d;
    EXPECT_TRUE(vuePoints.SombrePres(392 + d, 344, false)) << d;
    EXPECT_TRUE(vuePoints.SombrePres(392, 344 + d, true)) << d;
  }

  // The saved document holds them: reopened, it shows the same plan.
  const fs::path rouvert = seance.Racine() / "rouvert.ppm";
  ASSERT_TRUE(
      seance.Lancer({{"KIV_AUTOMATION_SCRIPT", "20; shot:VKIV:" + rouvert.string() + "; 36"},
                     {"KIV_AUTOMATION_FILES", plan.string()}}));
  Image vueRouverte;
  ASSERT_TRUE(vueRouverte.Lire(rouvert));
  for (int x = 210; x <= 590; x += 20) EXPECT_TRUE(vueRouverte.SombrePres(x, 288, true)) << x;
  for (int d : {-4, 4}) EXPECT_TRUE(vueRouverte.SombrePres(392 + d, 344, false)) << d;
}

}  // namespace
