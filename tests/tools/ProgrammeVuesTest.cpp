// One wall seen three ways in the real program: in plan, from an axonometric preset, and in a
// perspective placed by two clicks. Each picture is taken from the window; the wall's pixels lie
// where each projection puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "ProgrammeEssai.h"

namespace fs = std::filesystem;

namespace {

using programme_essai::Image;

// The box around the dark pixels of a picture, leaving out the row and the column through the
// pointer (its cross) and the square of `marge` pixels around it (its markers).
struct Boite {
  int gauche = 1 << 30, haut = 1 << 30, droite = -1, bas = -1, nombre = 0;
};

// `ailleurs` leaves out more pixels (lines drawn across the whole view).
Boite Encadrer(const Image& image, int px, int py, int marge,
               const std::function<bool(int, int)>& ailleurs = nullptr) {
  Boite b;
  for (int y = 0; y < image.hauteur; ++y)
    for (int x = 0; x < image.largeur; ++x) {
      const int dx = std::abs(x - px), dy = std::abs(y - py);
      if (dx <= 1 || dy <= 1 || (dx <= marge && dy <= marge) || !image.Sombre(x, y)) continue;
      if (ailleurs && ailleurs(x, y)) continue;
      b.gauche = std::min(b.gauche, x);
      b.droite = std::max(b.droite, x);
      b.haut = std::min(b.haut, y);
      b.bas = std::max(b.bas, y);
      ++b.nombre;
    }
  return b;
}

TEST(ProgrammeVuesTest, AWallInPlanInAxonometryAndInPerspective) {
  KIV_SEANCE_PROGRAMME(seance, "programme-vues");
  const fs::path plan = seance.Racine() / "plan.ppm", axo = seance.Racine() / "axo.ppm",
                 pers = seance.Racine() / "pers.ppm";

  // The plan shows 5 cm a pixel around the origin at (392, 284): a wall of 20 m along x, 40 cm
  // below the origin, 40 cm thick and 2.5 m high. The axonometric preset looks down from -X +Y
  // at a point 1 m above the origin, at the same scale. The perspective's eye is 10 m before the wall,
  // looking along +y at a point 4.2 m beyond it, both at 1.68 m. The viewpoint, once its camera
  // dialog is confirmed, computes the hidden lines, cut to the field of view; the redraw after it
  // shows the whole wire-frame.
  ASSERT_TRUE(seance.Lancer(
      {{"KIV_AUTOMATION_SCRIPT",
        "1000; VKIV:200,292; VKIV:600,292; shot:VKIV:" + plan.string() +
            "; 32337; shot:VKIV:" + axo.string() +
            "; 32200; 27000; VKIV:392,200; VKIV:392,484; okok:10,10; 31013; shot:VKIV:" + pers.string() +
            "; 36"}}));
  // Nothing is said but the answer to the question before closing the changed document.
  seance.Muette("kiv: dialog 150");

  Image enPlan, enAxo, enPers;
  ASSERT_TRUE(enPlan.Lire(plan));
  ASSERT_TRUE(enAxo.Lire(axo));
  ASSERT_TRUE(enPers.Lire(pers));
  // Seen from above, the working plane's axes show: through the wall's first end (at (250, 225)
  // in the axonometry) they run at a slope of one half either way across the whole view.
  const auto axes = [](int x, int y) {
    const double montee = (x - 250) / 2.0;
    return std::fabs(y - (225 + montee)) <= 1.5 || std::fabs(y - (225 - montee)) <= 1.5;
  };
  const Boite p = Encadrer(enPlan, 600, 292, 1), a = Encadrer(enAxo, 600, 292, 1, axes),
              v = Encadrer(enPers, 392, 484, 12);

  // Plan: a thin band 8 pixels high from the first click to the second.
  EXPECT_NEAR(p.gauche, 200, 2);
  EXPECT_NEAR(p.droite, 600, 2);
  EXPECT_NEAR(p.haut, 288, 2);
  EXPECT_NEAR(p.bas, 296, 2);

  // Axonometry along (1, -1), looking down 30 degrees: the 20.4 m of the wall's length and
  // thickness shortened to 2 x 144 pixels around the middle. A metre up raises the picture by
  // 20 cos 30 pixels, a metre further from the eye by 20 sin 30: the wall's highest corner (1.5 m
  // above the point looked at, 7.78 m beyond it) is 104 pixels above the middle, its lowest (1 m
  // below, 6.65 m nearer) 84 below.
  EXPECT_NEAR(a.gauche, 392 - 144, 3);
  EXPECT_NEAR(a.droite, 392 + 144, 3);
  EXPECT_NEAR(a.haut, 284 - 104, 3);
  EXPECT_NEAR(a.bas, 284 + 84, 3);

  // Perspective: the wall's near face, 9.4 m from the eye, is drawn on the plane through the
  // point looked at, 14.2 m away: enlarged 1.51 times, its 20 m span 604 pixels wide from 290
  // pixels left of the middle, its floor 50 pixels below the middle (the eye's height) and its
  // top 25 above.
  EXPECT_NEAR(v.gauche, 392 - 290, 3);
  EXPECT_NEAR(v.droite, 392 + 314, 3);
  EXPECT_NEAR(v.bas, 284 + 51, 3);
  EXPECT_NEAR(v.haut, 284 - 25, 3);
}

}  // namespace
