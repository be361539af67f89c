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
       {"KIV_AUTOMATION_SCRIPT", murs + "32337; 32272; shot:VKIV:" + image.string() + "; 32; 36"},
       {"KIV_AUTOMATION_FILES", plan.string()}}));
  seance.Muette();

  Image vue;
  ASSERT_TRUE(vue.Lire(image)) << "no picture of the view";
  // The axonometry looks along (1, -1, 0): the north wall's outer face (normal +y) on the left
  // of the middle, the west wall's (normal -x) on the right, 2.5 m (50 pixels) high. The walls
  // are black, drawn light grey (0xEFFF); the light comes from (-1, -3, 2) at infinity with the
  // default parameters: global ambient 0.2, ambient 0.5, diffuse 0.2 (the scale's factor cancels
  // against the shrunken normals). So the north face, turned from the light, is lit by the
  // ambient parts alone and the west face also by its diffuse part.
  const double gris = 0xEFFF / 65535.0;
  const double diffus = 0.2 * 1.0 / std::sqrt(14.0);  // n . L of the west face
  const int nord = static_cast<int>(std::lround(255 * gris * 0.7));
  const int ouest = static_cast<int>(std::lround(255 * gris * (0.7 + diffus)));
  ASSERT_GT(ouest - nord, 8);
  auto teinte = [&vue](int x, int y) { return static_cast<int>(vue.Couleur(x, y) & 0xFF); };
  int vus = 0;
  for (int y = 262; y <= 296; y += 6)
    for (int x = 0; x <= 120; x += 10) {
      EXPECT_TRUE(Gris(vue.Couleur(260 + x, y))) << 260 + x << "," << y;
      EXPECT_NEAR(teinte(260 + x, y), nord, 2) << 260 + x << "," << y;
      EXPECT_NEAR(teinte(405 + x, y), ouest, 2) << 405 + x << "," << y;
      ++vus;
    }
  EXPECT_EQ(vus, 78);
  // The far walls (south and east) face the viewer with the same normals the other way round:
  // drawn after the near ones, they would swap the two shades without the depth buffer. Above
  // and below the walls the background stays white.
  EXPECT_EQ(vue.Couleur(392, 230), 0xFFFFFFu);
  EXPECT_EQ(vue.Couleur(392, 330), 0xFFFFFFu);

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
