// The real program on a display opens an old 2D drawing through File ▸ Open: the plan shows its
// lines and the import log is written in the preferences folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../app/HeldDisplay.h"
#include "../tools/ProgrammeEssai.h"
#include "support/TempHome.h"

namespace {

namespace fs = std::filesystem;
using programme_essai::Image;
using programme_essai::Lancer;
using programme_essai::LireTout;

TEST(ProgrammeImport, AnOld2DDrawingOpensInTheRealProgram) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  kivtest::HeldDisplay held;
  ASSERT_TRUE(held.held()) << "the test's display cannot be opened";
  kivtest::TempHome home("programme-import");
  const fs::path image = home.root() / "plan.ppm";
  const fs::path erreurs = home.root() / "errors.txt";
  const fs::path dessin = fs::path(KIV_TEST_DATA) / "import" / "plan2d.drw";
  const int statut = Lancer({{"QT_QPA_PLATFORM", "xcb"},
                             {"KIV_AUTOMATION_SCRIPT", "20; shot:VKIV:" + image.string() + "; 36"},
                             {"KIV_AUTOMATION_FILES", dessin.string()}},
                            erreurs);
  const std::string sortie = LireTout(erreurs);
  ASSERT_EQ(statut, 0) << sortie;
  EXPECT_EQ(sortie.find("kiv:"), std::string::npos) << sortie;
  const std::string journal = LireTout(home.root() / "KivImport.txt");
  EXPECT_NE(journal.find("File : plan2d.drw"), std::string::npos) << journal;
  EXPECT_NE(journal.find("Translated Objects :\t6"), std::string::npos) << journal;
  Image vue;
  ASSERT_TRUE(vue.Lire(image)) << "no picture of the plan";
  int sombres = 0;
  for (int y = 0; y < vue.hauteur; ++y)
    for (int x = 0; x < vue.largeur; ++x) sombres += vue.Sombre(x, y) ? 1 : 0;
  EXPECT_GT(sombres, 100);
}

}  // namespace
