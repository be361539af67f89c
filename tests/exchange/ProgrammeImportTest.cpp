// The real program on a display opens an old 2D drawing through File ▸ Open: the plan shows its
// lines and the import log is written in the preferences folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tools/ProgrammeEssai.h"

namespace {

namespace fs = std::filesystem;
using programme_essai::Image;
using programme_essai::LireTout;

TEST(ProgrammeImport, AnOld2DDrawingOpensInTheRealProgram) {
  KIV_SEANCE_PROGRAMME(seance, "programme-import");
  const fs::path image = seance.Racine() / "plan.ppm";
  const fs::path dessin = fs::path(KIV_TEST_DATA) / "import" / "plan2d.drw";
  ASSERT_TRUE(seance.Lancer({{"KIV_AUTOMATION_SCRIPT", "20; shot:VKIV:" + image.string() + "; 36"},
                             {"KIV_AUTOMATION_FILES", dessin.string()}}));
  seance.Muette();
  const std::string journal = LireTout(seance.Racine() / "KivImport.txt");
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
