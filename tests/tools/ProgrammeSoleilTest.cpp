// A small house in the real program, in perspective under the morning sun: the user's saved
// perspective settings (faces drawn in grey, sun shadows, 9 o'clock on 14 July at 45 degrees
// north) taken into the document, four walls with a window drawn by clicks, the viewpoint placed from the
// south-east and its camera dialog confirmed, which computes the perspective. The walls' faces
// show in at least two clearly different shades, none of them black.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ProgrammeEssai.h"
#include "params/BlocParam.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"

namespace fs = std::filesystem;

namespace {

using programme_essai::Image;

// The colours of the picture's pixels that are neither the white background nor a line (dark),
// counted, in the box between (x0, y0) and (x1, y1).
std::map<uint32_t, int> Teintes(const Image& image, int x0, int y0, int x1, int y1) {
  std::map<uint32_t, int> teintes;
  for (int y = std::max(y0, 0); y < std::min(y1, image.hauteur); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, image.largeur); ++x) {
      const uint32_t c = image.Couleur(x, y);
      if (c != 0xFFFFFF) ++teintes[c];
    }
  return teintes;
}

int Somme(uint32_t c) { return static_cast<int>((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)); }

TEST(ProgrammeSoleilTest, AHouseInTheMorningSunShowsShadedFaces) {
  KIV_SEANCE_PROGRAMME(seance, "programme-soleil");
  const fs::path pers = seance.Racine() / "soleil.ppm";

  // The user's saved document settings, which 31031 takes into the document: light grey walls,
  // faces drawn and lit by the sun, at 9:00 (the hour is kept plus one).
  {
    PreferenceDoc defauts;
    defauts.InitPreference(nullptr);
    PersParam& p = *defauts.fPersParam;
    p.fFaces = 1;
    p.fCouleurOmbrage.Set(0xC0C0C0);
    defauts.fBlocParam->fCouleur.Set(0xE0E0E0);
    p.fModeOmbre = 1;
    p.fJour.Set(14);
    p.fMois.Set(7);
    p.fHeure.Set(10);
    p.fMinute.Set(1);
    p.fLatitude.SetAngleDegres(45.0);
    ASSERT_EQ(defauts.SaveDocumentPrefs(kNomPrefDoc), 0);
  }

  // The plan shows 5 cm a pixel around the origin at (392, 284): a room of 10 m by 10 m between
  // (292, 184) and (492, 384), a window clicked on the south wall. The point looked at is the
  // room's middle, the eye 10 m west and 11 m south of it: the south and the west walls show
  // their outer faces; the morning sun, in the east, lights the first and not the second.
  const std::string murs =
      "1000; VKIV:292,384; VKIV:292,184; 1000; VKIV:292,184; VKIV:492,184; "
      "1000; VKIV:492,184; VKIV:492,384; 1000; VKIV:492,384; VKIV:292,384; ";
  ASSERT_TRUE(seance.Lancer(
      {{"KIV_AUTOMATION_SCRIPT", "31031; " + murs +
                                     "1100; VKIV:392,386; 27000; VKIV:392,284; VKIV:192,504; "
                                     "okok:10,10; shot:VKIV:" +
                                     pers.string() + "; 36"}}));
  // Nothing is said but the answers to the question of 31031 and to the one before closing.
  std::string reste = seance.Sortie();
  for (const std::string question : {"kiv: dialog 1055", "kiv: dialog 150"})
    if (const size_t i = reste.find(question); i != std::string::npos) reste.erase(i, question.size());
  EXPECT_EQ(reste.find("kiv:"), std::string::npos) << seance.Sortie();

  Image vue;
  ASSERT_TRUE(vue.Lire(pers));
  const std::map<uint32_t, int> teintes = Teintes(vue, 0, 0, vue.largeur, vue.hauteur);
  // The faces: colours that fill an area, not the lines' few pixels.
  std::vector<uint32_t> faces;
  for (const auto& [c, n] : teintes)
    if (n >= 400) faces.push_back(c);
  std::string vues;
  for (uint32_t c : faces) vues += " " + std::to_string(c) + ":" + std::to_string(teintes.at(c));
  ASSERT_GE(faces.size(), 2u) << vues;
  int ecart = 0;
  for (uint32_t a : faces)
    for (uint32_t b : faces) ecart = std::max(ecart, std::abs(Somme(a) - Somme(b)));
  EXPECT_GE(ecart, 60) << vues;
  for (uint32_t c : faces) EXPECT_GT(Somme(c), 3 * 40) << vues;
}

}  // namespace
