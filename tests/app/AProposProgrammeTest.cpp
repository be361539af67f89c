// The about box in the real program on a display: chosen from its menu, it shows its template's
// window with the version and the build day, and OK closes it.
#include <gtest/gtest.h>

#include <string>

#include "tools/ProgrammeEssai.h"

namespace {

TEST(AProposProgrammeTest, TheAboutBoxIsItsTemplatesWindow) {
  KIV_SEANCE_PROGRAMME(seance, "a-propos");
  const auto image = seance.Racine() / "apropos.ppm";
  ASSERT_TRUE(seance.Lancer(
      {{"KIV_AUTOMATION_SCRIPT", "1; shot:DIAL:" + image.string() + "; okok:10,10; 36"}}));
  programme_essai::Image boite;
  ASSERT_TRUE(boite.Lire(image)) << seance.Sortie();
  EXPECT_EQ(boite.largeur, 360);
  EXPECT_EQ(boite.hauteur, 170);
  // The texts of the version and build day rows (from x = 128, rows 52 to 100) are drawn.
  int sombres = 0;
  for (int y = 52; y < 100; ++y)
    for (int x = 128; x < 344; ++x) sombres += boite.Sombre(x, y) ? 1 : 0;
  EXPECT_GT(sombres, 40);
  seance.Muette();
}

}  // namespace
