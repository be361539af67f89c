// The main road through the real program on a display: the wall command, two clicks in the plan,
// the plan's picture taken from the window, the document saved; the wall's outline shows where
// the clicks put it, and again once the document is reopened.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgrammeEssai.h"

namespace fs = std::filesystem;

namespace {

using programme_essai::Image;
using programme_essai::PixelsDifferents;
using programme_essai::Rouvrir;

TEST(ProgrammeTest, AWallByTwoClicksShowsInThePlanOfTheRealProgram) {
  KIV_SEANCE_PROGRAMME(seance, "programme");
  const fs::path image = seance.Racine() / "plan.ppm";
  const fs::path plan = seance.Racine() / "plan.kiv";
  const fs::path erreurs = seance.Erreurs();

  // The plan shows 1 pixel for 5 cm around the model's origin, at the view's centre (392, 284):
  // the clicks draw a wall of 20 m along x, 40 cm below the origin and 40 cm (8 pixels) thick.
  ASSERT_TRUE(
      seance.Lancer({{"KIV_AUTOMATION_SCRIPT",
                      "1000; VKIV:200,292; VKIV:600,292; shot:VKIV:" + image.string() + "; 32; 36"},
                     {"KIV_AUTOMATION_FILES", plan.string()}}));
  seance.Muette();
  EXPECT_GT(fs::file_size(plan), 32u);

  Image vue;
  ASSERT_TRUE(vue.Lire(image)) << "no picture of the plan";
  // The window's view, less its scroll bars.
  EXPECT_EQ(vue.largeur, 784);
  EXPECT_EQ(vue.hauteur, 568);
  // Its long sides at 4 pixels each side of the clicked line, its ends at the clicks.
  for (int x = 210; x <= 590; x += 20) {
    EXPECT_TRUE(vue.SombrePres(x, 288, true)) << x;
    EXPECT_TRUE(vue.SombrePres(x, 296, true)) << x;
    EXPECT_FALSE(vue.Sombre(x, 280)) << x;
    EXPECT_FALSE(vue.Sombre(x, 304)) << x;
  }
  for (int y = 289; y <= 295; ++y) {
    EXPECT_TRUE(vue.SombrePres(200, y, false)) << y;
    EXPECT_TRUE(vue.SombrePres(600, y, false)) << y;
  }
  // Nothing beyond its ends (the pointer's cross, at the last click, runs along row 292 and
  // column 600).
  for (int y : {288, 296}) {
    EXPECT_FALSE(vue.Sombre(190, y)) << y;
    EXPECT_FALSE(vue.Sombre(610, y)) << y;
  }

  // Opened again in a new run, the plan shows the same picture but for the pointer's cross, in
  // the same colours too: one colour rule whether the wall was just drawn or read back.
  Image rouverte;
  std::string rouverture;
  ASSERT_TRUE(Rouvrir(plan, seance.Racine() / "plan2.ppm", erreurs, &rouverte, &rouverture))
      << rouverture;
  EXPECT_EQ(PixelsDifferents(rouverte, vue, 292, 600), 0)
      << "the reopened plan is drawn differently";
}

// A scripted run never waits on a dialog: quitting with a changed document answers the save
// question "Don't Save" on the error stream and ends, leaving no file behind.
TEST(ProgrammeTest, AScriptedQuitWithUnsavedChangesEndsWithoutWaiting) {
  KIV_SEANCE_PROGRAMME(seance, "programme-quit");
  EXPECT_TRUE(seance.Lancer({{"KIV_AUTOMATION_SCRIPT", "1000; VKIV:200,292; VKIV:600,292; 36"}}));
  const std::string& sortie = seance.Sortie();
  EXPECT_NE(sortie.find("dialog 150 (\"Save the changes to \"Untitled\" before closing?\") "
                        "answered 'nsav'"),
            std::string::npos)
      << sortie;
}

}  // namespace
