// A layout sheet in the real program on a display: a sheet made with the placing tool, holding a
// plan of another document and a PDF page in frames, is opened, saved and opened again; the plan's
// outline and the page's black band show inside their frames, and the same picture comes back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../app/HeldDisplay.h"
#include "OutilsEssai.h"
#include "ProgrammeEssai.h"
#include "database/BddListe.h"
#include "database/ElemD.h"
#include "database/FichierKiV.h"
#include "elements/building/Accessoire2D.h"
#include "foundation/TFileName.h"
#include "params/Acc2Param.h"
#include "platform/Files.h"
#include "tools/FoncDessinPlace.h"

namespace fs = std::filesystem;

namespace {

using outils_essai::DocumentOutils;
using programme_essai::Image;
using programme_essai::Lancer;
using programme_essai::LireTout;
using programme_essai::PixelsDifferents;
using programme_essai::Rouvrir;

// A one-page PDF of 200 x 100 points with a black band from (20, 20) to (180, 80).
void EcrirePdf(const fs::path& p) {
  const std::string contenu = "0 0 0 rg 20 20 160 60 re f\n";
  std::vector<std::string> objets = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>",
      "<< /Length " + std::to_string(contenu.size()) + " >>\nstream\n" + contenu + "endstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> positions;
  for (size_t i = 0; i < objets.size(); ++i) {
    positions.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objets[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 5\n0000000000 65535 f \n";
  for (size_t pos : positions) {
    char ligne[32];
    std::snprintf(ligne, sizeof ligne, "%010zu 00000 n \n", pos);
    pdf += ligne;
  }
  pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  std::ofstream(p, std::ios::binary) << pdf;
}

class ProgrammeDessinPlaceTest : public DocumentOutils {
 protected:
  void Nommer(const fs::path& p) {
    ElemBddListe e;
    const std::string nom = platform::pathToColonName(p);
    e.IElemBddListe(TFileName(nom.c_str(), false, 0), kBddModeAbsolu, kBddAcc2);
    base_->GetAcc2Liste()->Ajouter(&e);
    base_->GetAcc2Liste()->Unlock();
    e.OublierBase();
    // Chosen in the drawings palette, as adding it there chooses it.
    doc_->GetPrefs()->fAcc2Param->fBibliotheque.Set(1u);
  }
  void Glisser(double x0, double y0, double x1, double y1) {
    host_.moveMouse(*vue_, Pixel(x0, y0));
    host_.pressMouse(*vue_, Pixel(x0, y0));
    host_.moveMouse(*vue_, Pixel(x1, y1));
    host_.releaseMouse(*vue_, Pixel(x1, y1));
  }
};

TEST_F(ProgrammeDessinPlaceTest, ASheetWithAPlanAndAPdfPageOpensSavesAndOpensAgainTheSame) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  const fs::path plan = temp_.root() / "Plan.kiv";
  const fs::path page = temp_.root() / "Page.pdf";
  const fs::path feuille = temp_.root() / "Feuille.kiv";
  const fs::path erreurs = temp_.root() / "errors.txt";
  EcrirePdf(page);
  ASSERT_TRUE(outils_essai::EcrirePlanUnBloc(plan));
  // The sheet: the plan fitted into (-9000, -5000)-(-1000, 1000), 1.6 times its size, its outline
  // from y = -4000 to y = 0; the page fitted into (1000, -4000)-(9000, 0).
  ASSERT_TRUE(host_.chooseCommand(11));
  app_.processCommands();
  Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
  ElemBddListe::gProfondeur = 0;
  Nommer(plan);
  Nommer(page);
  Acc2Param& p = *doc_->GetPrefs()->fAcc2Param;
  p.fBibliotheque.Set(1);
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawingFit));
  Glisser(-9000, -5000, -1000, 1000);
  p.fBibliotheque.Set(2);
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawingFit));
  Glisser(1000, -4000, 9000, 0);
  ASSERT_EQ(Vivants(kTypeAccessoire2D).size(), 2u);
  ASSERT_EQ(SauverDocumentKiV(*base_, feuille, gPrefDataHeadLay), 0);
  base_->Unlock();

  kivtest::HeldDisplay held;
  ASSERT_TRUE(held.held()) << "the test's display cannot be opened";
  Image avant, apres;
  std::string sortie;
  ASSERT_TRUE(Rouvrir(feuille, temp_.root() / "avant.ppm", erreurs, &avant, &sortie)) << sortie;
  // The sheet shows 1 pixel for 50 units around the origin, at (392, 284). The plan's outline:
  // its top at row 284 and its bottom at row 364, between columns 212 and 372; the frames' sides.
  for (int x = 230; x <= 350; x += 30) {
    EXPECT_TRUE(avant.SombrePres(x, 284, true)) << x;
    EXPECT_TRUE(avant.SombrePres(x, 364, true)) << x;
    EXPECT_TRUE(avant.SombrePres(x, 384, true)) << x;  // the plan's frame, y = -5000
  }
  // The page's black band around the middle of its frame (492, 324).
  EXPECT_TRUE(avant.Sombre(492, 324));
  EXPECT_TRUE(avant.Sombre(470, 320));
  EXPECT_FALSE(avant.Sombre(492, 270)) << "above the page's frame";

  // Saved by the program, then opened again: the same picture.
  const int statut = Lancer({{"QT_QPA_PLATFORM", "xcb"},
                             {"KIV_AUTOMATION_SCRIPT", "20; 30; 36"},
                             {"KIV_AUTOMATION_FILES", feuille.string()}},
                            erreurs);
  ASSERT_EQ(statut, 0) << LireTout(erreurs);
  ASSERT_TRUE(Rouvrir(feuille, temp_.root() / "apres.ppm", erreurs, &apres, &sortie)) << sortie;
  EXPECT_EQ(PixelsDifferents(avant, apres, -1, -1), 0);
}

}  // namespace
