// The contour tools in the real program on a display: a filled rectangle shows its hatch inside
// its outline, an unfilled one only its outline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProgrammeEssai.h"

namespace fs = std::filesystem;

namespace {

using programme_essai::Image;

TEST(ProgrammeContourTest, AFilledRectangleIsHatchedAndAnOpenOneIsNot) {
  KIV_SEANCE_PROGRAMME(seance, "programme-contour");
  const fs::path image = seance.Racine() / "plan.ppm";
  ASSERT_TRUE(seance.Lancer({{"KIV_AUTOMATION_SCRIPT",
                              "1601; VKIV:100,100; VKIV:260,260; 1603; VKIV:340,100; "
                              "VKIV:500,260; shot:VKIV:" +
                                  image.string() + "; 32; 36"},
                             {"KIV_AUTOMATION_FILES", (seance.Racine() / "plan.kiv").string()}}));
  seance.Muette();

  Image vue;
  ASSERT_TRUE(vue.Lire(image)) << "no picture of the plan";
  auto sombres = [&](int x0, int y0) {
    int n = 0;
    for (int y = y0; y < y0 + 40; ++y)
      for (int x = x0; x < x0 + 40; ++x) n += vue.Sombre(x, y) ? 1 : 0;
    return n;
  };
  // Inside the filled one its hatch; inside the open one nothing; both outlines.
  EXPECT_GT(sombres(160, 160), 100);
  EXPECT_EQ(sombres(400, 160), 0);
  for (int y = 140; y <= 220; y += 20) {
    EXPECT_TRUE(vue.SombrePres(340, y, false)) << y;
    EXPECT_TRUE(vue.SombrePres(100, y, false)) << y;
  }
}

}  // namespace
