// A small house in the real program, seen in perspective with its hidden lines: four walls drawn by
// clicks with a window in the south wall, the viewpoint placed by two clicks and its camera dialog
// confirmed (which computes the hidden lines), the same view as a wire-frame after a redraw, then a
// section, and the result as a new document. The pictures are taken from the window.
#include <gtest/gtest.h>

#include <algorithm>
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

// The dark pixels of a picture, outside the rows and columns of the pointer's cross through
// (px, py) and the square of `marge` pixels around it.
struct Sombres {
  int nombre = 0;
  int gauche = 1 << 30, haut = 1 << 30, droite = -1, bas = -1;
};

bool HorsPointeur(int x, int y, int px, int py, int marge) {
  const int dx = std::abs(x - px), dy = std::abs(y - py);
  return dx > 1 && dy > 1 && (dx > marge || dy > marge);
}

Sombres Compter(const Image& image, int px, int py, int marge) {
  Sombres s;
  for (int y = 0; y < image.hauteur; ++y)
    for (int x = 0; x < image.largeur; ++x) {
      if (!HorsPointeur(x, y, px, py, marge) || !image.Sombre(x, y)) continue;
      ++s.nombre;
      s.gauche = std::min(s.gauche, x);
      s.droite = std::max(s.droite, x);
      s.haut = std::min(s.haut, y);
      s.bas = std::max(s.bas, y);
    }
  return s;
}

// The share of the dark pixels of `a` that lie within one pixel of a dark pixel of `b`.
double PartDans(const Image& a, const Image& b, int px, int py, int marge) {
  int n = 0, dans = 0;
  for (int y = 0; y < a.hauteur; ++y)
    for (int x = 0; x < a.largeur; ++x) {
      if (!HorsPointeur(x, y, px, py, marge) || !a.Sombre(x, y)) continue;
      ++n;
      bool proche = false;
      for (int dy = -1; dy <= 1 && !proche; ++dy)
        for (int dx = -1; dx <= 1 && !proche; ++dx) proche = b.Sombre(x + dx, y + dy);
      dans += proche ? 1 : 0;
    }
  return n == 0 ? 0.0 : static_cast<double>(dans) / n;
}

TEST(ProgrammePersTest, AHouseInPerspectiveWithItsHiddenLinesThenASectionAndANewDocument) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  kivtest::HeldDisplay held;
  ASSERT_TRUE(held.held()) << "the test's display cannot be opened";
  kivtest::TempHome home("programme-pers");
  const fs::path cachees = home.root() / "cachees.ppm", filDeFer = home.root() / "fil.ppm",
                 coupe = home.root() / "coupe.ppm", nouveau = home.root() / "nouveau.ppm",
                 rouvert = home.root() / "rouvert.ppm", fichier = home.root() / "resultat.kiv",
                 erreurs = home.root() / "errors.txt";

  // The plan shows 5 cm a pixel around the origin at (392, 284): a room of 10 m by 10 m between
  // (292, 184) and (492, 384), a window clicked on the south wall. The point looked at is the
  // room's middle, the eye 12 m south of it (pixel row 524), both raised 1.68 m: the south wall,
  // 2.5 m high, hides the north wall but through the window.
  const std::string murs =
      "1000; VKIV:292,384; VKIV:292,184; 1000; VKIV:292,184; VKIV:492,184; "
      "1000; VKIV:492,184; VKIV:492,384; 1000; VKIV:492,384; VKIV:292,384; ";
  const int statut = Lancer(
      {{"QT_QPA_PLATFORM", "xcb"},
       {"KIV_AUTOMATION_SCRIPT",
        murs + "1100; VKIV:392,386; 27000; VKIV:392,284; VKIV:392,524; okok:10,10; shot:VKIV:" +
            cachees.string() + "; 31013; shot:VKIV:" + filDeFer.string() + "; 27003; shot:VKIV:" +
            coupe.string() + "; 27011; shot:VKIV:" + nouveau.string() + "; 32; 36"},
       {"KIV_AUTOMATION_FILES", fichier.string()}},
      erreurs);
  const std::string sortie = LireTout(erreurs);
  ASSERT_EQ(statut, 0) << sortie;
  // Nothing is said but the answers to the questions before closing the changed documents.
  std::string reste = sortie;
  const std::string question = "kiv: dialog 150";
  for (size_t i = 0; (i = reste.find(question)) != std::string::npos;)
    reste.erase(i, question.size());
  EXPECT_EQ(reste.find("kiv:"), std::string::npos) << sortie;

  Image vuCache, vuFil, vuCoupe, vuNouveau;
  ASSERT_TRUE(vuCache.Lire(cachees));
  ASSERT_TRUE(vuFil.Lire(filDeFer));
  ASSERT_TRUE(vuCoupe.Lire(coupe));
  ASSERT_TRUE(vuNouveau.Lire(nouveau));
  // The pointer last stood at the eye's click.
  const Sombres c = Compter(vuCache, 392, 524, 12), f = Compter(vuFil, 392, 524, 12);
  // The hidden lines are drawn: the near wall's outline spans the same box as in the wire-frame.
  ASSERT_GT(c.nombre, 200);
  EXPECT_NEAR(c.gauche, f.gauche, 4);
  EXPECT_NEAR(c.droite, f.droite, 4);
  EXPECT_NEAR(c.haut, f.haut, 4);
  EXPECT_NEAR(c.bas, f.bas, 4);
  // What is drawn lies on the wire-frame's lines, and the lines behind the walls are gone.
  EXPECT_GT(PartDans(vuCache, vuFil, 392, 524, 12), 0.9);
  EXPECT_LT(c.nombre, f.nombre * 8 / 10) << c.nombre << " of " << f.nombre;
  // The section shows something, and the new document holds the result as its elements, saved
  // and read again as they were.
  EXPECT_GT(Compter(vuCoupe, 392, 524, 12).nombre, 100);
  const Sombres n = Compter(vuNouveau, -100, -100, 0);
  EXPECT_GT(n.nombre, 200);
  Image vuRouvert;
  std::string sortieRouvert;
  ASSERT_TRUE(programme_essai::Rouvrir(fichier, rouvert, erreurs, &vuRouvert, &sortieRouvert))
      << sortieRouvert;
  EXPECT_NEAR(Compter(vuRouvert, -100, -100, 0).nombre, n.nombre, n.nombre / 10);
}

}  // namespace
