// The drafting tools in the real program on a display: a chain of segments ended by a double
// click, a construction point and an arc of the parameter angles, then the plan's picture: each
// shows where its clicks put it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProgrammeEssai.h"

namespace fs = std::filesystem;

namespace {

using programme_essai::Image;

TEST(ProgrammeDessinTest, AChainAPointAndAnArcShowInThePlan) {
  KIV_SEANCE_PROGRAMME(seance, "programme-dessin");
  const fs::path image = seance.Racine() / "plan.ppm";

  // The plan shows 1 pixel for 5 cm: the arc's default radius of 1 m is 20 pixels, from -90 to
  // 90 degrees, the half on the right of its centre.
  ASSERT_TRUE(seance.Lancer({{"KIV_AUTOMATION_SCRIPT",
                              "1201; VKIV:200,200; VKIV:400,200; VKIV:400,400; VKIV:400,400; "
                              "1900; VKIV:300,460; 1308; VKIV:560,300; shot:VKIV:" +
                                  image.string() + "; 32; 36"},
                             {"KIV_AUTOMATION_FILES", (seance.Racine() / "plan.kiv").string()}}));
  seance.Muette();

  Image vue;
  ASSERT_TRUE(vue.Lire(image)) << "no picture of the plan";
  // The chain's two legs, and nothing past its ends.
  for (int i = 220; i <= 380; i += 20) {
    EXPECT_TRUE(vue.SombrePres(i, 200, true)) << i;
    EXPECT_TRUE(vue.SombrePres(400, i, false)) << i;
  }
  EXPECT_FALSE(vue.SombrePres(190, 200, true));
  EXPECT_FALSE(vue.SombrePres(400, 410, false));
  // The point's marker around its click, and nothing a few pixels away.
  int marque = 0;
  for (int y = 457; y <= 463; ++y)
    for (int x = 297; x <= 303; ++x) marque += vue.Sombre(x, y) ? 1 : 0;
  EXPECT_GT(marque, 0);
  EXPECT_FALSE(vue.Sombre(315, 475));
  // The arc on the right of its centre only (away from the pointer's cross on row 300 and column
  // 560): 20 pixels at 45 degrees is 14 pixels across and up or down.
  auto pres = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (vue.Sombre(x + dx, y + dy)) return true;
    return false;
  };
  EXPECT_TRUE(pres(574, 286));
  EXPECT_TRUE(pres(574, 314));
  EXPECT_FALSE(pres(546, 286));
  EXPECT_FALSE(pres(546, 314));
}

}  // namespace
