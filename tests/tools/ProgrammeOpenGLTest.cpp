// The shaded OpenGL view in the real program, on the machine's OpenGL (Mesa's software renderer
// under Xvfb): a room of four walls in an axonometry, its faces lit, the near wall hiding the far
// one; the choice of OpenGL is not kept in the document.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProgrammeEssai.h"

namespace fs = std::filesystem;

namespace {

using programme_essai::Image;
using programme_essai::Rouvrir;

bool Gris(uint32_t c) {
  const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return r == g && g == b && r > 60 && r < 250;
}

TEST(ProgrammeOpenGLTest, ARoomOfFourWallsIsShadedWithItsHiddenFacesRemoved) {
  KIV_SEANCE_PROGRAMME(seance, "opengl");
  const fs::path image = seance.Racine() / "salle.ppm";
  const fs::path plan = seance.Racine() / "salle.kiv";
  const fs::path erreurs = seance.Erreurs();

  // A room of 10 m by 10 m around the origin (1 pixel for 5 cm, the origin at (392, 284)); the
  // near walls of the axonometry from -X +Y (west, then north) are drawn first, so that only
  // the depth buffer keeps them in front of the far ones drawn after them.
  const std::string murs =
      "1000; VKIV:292,384; VKIV:292,184; 1000; VKIV:292,184; VKIV:492,184; "
      "1000; VKIV:492,184; VKIV:492,384; 1000; VKIV:492,384; VKIV:292,384; ";
  ASSERT_TRUE(seance.Lancer(
      {{"LIBGL_ALWAYS_SOFTWARE", "1"},
       // The software renderer's driver is unloaded at exit with two blocks of its own still
       // allocated, and their frames can no longer be named for a suppression.
       {"ASAN_OPTIONS", "detect_leaks=0"},
       {"KIV_AUTOMATION_SCRIPT", murs + "32337; 32352; shot:VKIV:" + image.string() + "; 32; 36"},
       {"KIV_AUTOMATION_FILES", plan.string()}}));
  seance.Muette();

  Image vue;
  ASSERT_TRUE(vue.Lire(image)) << "no picture of the view";
  // The axonometry looks down 30 degrees along (1, -1): the north wall's outer face (normal +y) at
  // the lower left, the west wall's (normal -x) at the lower right, each 2.5 m (43 pixels) high
  // and running at a slope of one half from the near corner below the middle. The walls are black, drawn light
  // grey (0xEFFF); the light comes from (-1, -3, 2) at infinity with the default parameters:
  // global ambient 0.2, ambient 0.5, diffuse 0.2 (the scale's factor cancels against the shrunken
  // normals). So the north face, turned from the light, is lit by the ambient parts alone and the
  // west face also by its diffuse part.
  const double gris = 0xEFFF / 65535.0;
  const double diffus = 0.2 * 1.0 / std::sqrt(14.0);  // n . L of the west face
  const int nord = static_cast<int>(std::lround(255 * gris * 0.7));
  const int ouest = static_cast<int>(std::lround(255 * gris * (0.7 + diffus)));
  ASSERT_GT(ouest - nord, 8);
  auto teinte = [&vue](int x, int y) { return static_cast<int>(vue.Couleur(x, y) & 0xFF); };
  // Down the faces from 4 pixels below their top edge, which rises to the left face's back end
  // (at 260, row 266) and to the right face's (at 525, row 265).
  int vus = 0;
  for (int k = 4; k <= 34; k += 6)
    for (int x = 0; x <= 120; x += 10) {
      const int d = x / 2;
      EXPECT_TRUE(Gris(vue.Couleur(260 + x, 266 + d + k))) << 260 + x << "," << 266 + d + k;
      EXPECT_NEAR(teinte(260 + x, 266 + d + k), nord, 2) << 260 + x << "," << 266 + d + k;
      EXPECT_NEAR(teinte(405 + x, 325 - d + k), ouest, 2) << 405 + x << "," << 325 - d + k;
      ++vus;
    }
  EXPECT_EQ(vus, 78);
  // Each wall's other long face has the same normal the other way round, and the far walls
  // (south and east), drawn after the near ones, have the near ones' normals reversed: without
  // the depth buffer the faces behind would change the shades. Above and below the room, and on
  // the floor inside it, the background stays white.
  EXPECT_EQ(vue.Couleur(392, 150), 0xFFFFFFu);
  EXPECT_EQ(vue.Couleur(392, 280), 0xFFFFFFu);
  EXPECT_EQ(vue.Couleur(392, 400), 0xFFFFFFu);

  // The OpenGL mode is not kept with the document: opened again, the view is drawn plain.
  Image rouverte;
  std::string rouverture;
  ASSERT_TRUE(Rouvrir(plan, seance.Racine() / "rouverte.ppm", erreurs, &rouverte, &rouverture))
      << rouverture;
  int ombres = 0;
  for (int y = 0; y < rouverte.hauteur; ++y)
    for (int x = 0; x < rouverte.largeur; ++x) {
      const int t = static_cast<int>(rouverte.Couleur(x, y) & 0xFF);
      if (Gris(rouverte.Couleur(x, y)) && (std::abs(t - nord) <= 2 || std::abs(t - ouest) <= 2))
        ++ombres;
    }
  EXPECT_EQ(ombres, 0);
}

}  // namespace
