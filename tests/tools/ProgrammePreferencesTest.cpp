// The preference windows in the real program on a display: the grid shown and its step typed on
// the grid page change the plan at once; a unit chosen on the units page is the unit of the next
// run of the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../app/HeldDisplay.h"
#include "ProgrammeEssai.h"
#include "foundation/UniteListe.h"
#include "params/PreferenceApp.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

using programme_essai::Image;
using programme_essai::Lancer;
using programme_essai::LireTout;
using programme_essai::PixelsDifferents;

// The pixels of a picture that are not white.
int Marques(const Image& image) {
  int n = 0;
  for (int y = 0; y < image.hauteur; ++y)
    for (int x = 0; x < image.largeur; ++x) n += image.Couleur(x, y) != 0xFFFFFF ? 1 : 0;
  return n;
}

TEST(ProgrammePreferencesTest, TheGridPageChangesThePlanAndTheUnitIsKeptForTheNextRun) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  kivtest::HeldDisplay held;
  ASSERT_TRUE(held.held()) << "the test's display cannot be opened";
  kivtest::TempHome home("programme-preferences");
  const fs::path sans = home.root() / "sans.ppm";
  const fs::path grille = home.root() / "grille.ppm";
  const fs::path pas = home.root() / "pas.ppm";
  const fs::path erreurs = home.root() / "errors.txt";

  // The plan bare, with the grid shown from the grid page, then with its step typed anew (the
  // field emptied first); 32261 brings the document window back in front. Then the units page,
  // a click in the mark column of its second row (millimetres, the list in its first order), and
  // quit.
  std::string efface;
  for (int i = 0; i < 16; ++i) efface += "key:#8; ";
  const std::string script =
      "shot:VKIV:" + sans.string() + "; 32101; agrd:6,10; 32261; shot:VKIV:" + grille.string() +
      "; 32101; grdx:20,10; " + efface +
      "key:3; key:0; key:0; key:#13; 32261; shot:VKIV:" + pas.string() + "; 32113; LIST:5,20; 36";
  const int statut =
      Lancer({{"QT_QPA_PLATFORM", "xcb"}, {"KIV_AUTOMATION_SCRIPT", script}}, erreurs);
  const std::string sortie = LireTout(erreurs);
  ASSERT_EQ(statut, 0) << sortie;
  EXPECT_EQ(sortie.find("has no view"), std::string::npos) << sortie;

  Image a, b, c;
  ASSERT_TRUE(a.Lire(sans)) << sortie;
  ASSERT_TRUE(b.Lire(grille)) << sortie;
  ASSERT_TRUE(c.Lire(pas)) << sortie;
  // The grid's crosses mark the plan; three times the step across shows fewer of them.
  EXPECT_GT(Marques(b), Marques(a) + 400) << sortie;
  EXPECT_GT(PixelsDifferents(b, c, -1, -1), 0) << sortie;
  EXPECT_LT(Marques(c), Marques(b) * 3 / 4) << sortie;
  EXPECT_GT(Marques(c), Marques(a) + 200) << sortie;

  // The application preferences written at the exit hold the unit chosen.
  PreferenceApp pref;
  ASSERT_EQ(pref.InitPreference(), 0);
  ASSERT_EQ(LirePrefFichier(kNomPrefApp, [&](TKivFile* f) { return pref.Read(f); }), 0);
  const uint32_t unite = pref.fUnite.GetValeur();
  EXPECT_NE(unite, 1u);
  char nom[256] = {};
  if (ElemListe* e = pref.fUniteListe->GetElement(unite)) e->GetName(nom);
  pref.fUniteListe->Unlock();
  EXPECT_NE(std::string(nom).find("mm"), std::string::npos) << nom;
}

}  // namespace
