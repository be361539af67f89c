// The contour tools in the real program on a display: a filled rectangle shows its hatch inside
// its outline, an unfilled one only its outline.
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

TEST(ProgrammeContourTest, AFilledRectangleIsHatchedAndAnOpenOneIsNot) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  kivtest::HeldDisplay held;
  ASSERT_TRUE(held.held()) << "the test's display cannot be opened";
  kivtest::TempHome home("programme-contour");
  const fs::path image = home.root() / "plan.ppm";
  const fs::path erreurs = home.root() / "errors.txt";
  const int statut = Lancer({{"QT_QPA_PLATFORM", "xcb"},
                             {"KIV_AUTOMATION_SCRIPT",
                              "1601; VKIV:100,100; VKIV:260,260; 1603; VKIV:340,100; "
                              "VKIV:500,260; shot:VKIV:" +
                                  image.string() + "; 32; 36"},
                             {"KIV_AUTOMATION_FILES", (home.root() / "plan.kiv").string()}},
                            erreurs);
  const std::string sortie = LireTout(erreurs);
  ASSERT_EQ(statut, 0) << sortie;
  EXPECT_EQ(sortie.find("kiv:"), std::string::npos) << sortie;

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
