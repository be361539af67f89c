// The real program on a display: a chain drawn in the plan is exported through the Export menu in
// every format, and each file is read back by the program it is made for (the VRML reader, the
// plotter reader, ImageMagick and Qt's image reader for the pictures); the document is then saved
// in its own format.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tools/ProgrammeEssai.h"
#include "ExportEssai.h"

namespace {

namespace fs = std::filesystem;
using export_essai::Commande;
using programme_essai::LireTout;

TEST(ProgrammeExport, AChainIsExportedInEveryFormatFromTheExportMenu) {
  KIV_SEANCE_PROGRAMME(seance, "programme-export");
  const fs::path d = seance.Racine();
  const fs::path erreurs = d / "errors.txt";
  const std::string fichiers = (d / "plan.wrl").string() + ";" + (d / "plan.hpgl").string() +
                               ";" + (d / "plan.txt").string() + ";" + (d / "bitmap.pict").string() +
                               ";" + (d / "plan.jpg").string() + ";" + (d / "vecteurs.pict").string() +
                               ";" + (d / "plan.kiv").string();
  ASSERT_TRUE(seance.Lancer({{"KIV_AUTOMATION_SCRIPT",
                              "1201; VKIV:200,200; VKIV:400,200; VKIV:400,400; VKIV:400,400; "
                              "10011; 10012; 10013; 10014; 10015; 10016; 32; 36"},
                             {"KIV_AUTOMATION_FILES", fichiers}}));
  const std::string& sortie = seance.Sortie();
  // The JPEG settings were asked, and taken as they were; nothing else was said.
  const std::string reglages =
      "kiv: dialog 1730 (\"Quality (0 to 100):\") answered 'okok' without being shown\n";
  EXPECT_NE(sortie.find(reglages), std::string::npos) << sortie;
  seance.Muette(reglages);

  std::string lu;
  const std::string vrml = LireTout(d / "plan.wrl");
  EXPECT_NE(vrml.find("IndexedLineSet"), std::string::npos) << vrml;
  EXPECT_EQ(Commande("tovrmlx3d '" + (d / "plan.wrl").string() + "' > /dev/null", &lu), 0) << lu;
  EXPECT_EQ(lu, "");

  const std::string plot = LireTout(d / "plan.hpgl");
  EXPECT_NE(plot.find("PD"), std::string::npos) << plot;
  EXPECT_EQ(Commande("hp2xx -q -m png -f - < '" + (d / "plan.hpgl").string() + "' > '" +
                         (d / "plan.png").string() + "'",
                     &lu),
            0)
      << lu;
  EXPECT_GT(fs::file_size(d / "plan.png"), 0u);
  // The survey opens on an empty line and ends its lines with a carriage return alone.
  const std::string metre = LireTout(d / "plan.txt");
  ASSERT_FALSE(metre.empty());
  EXPECT_EQ(metre[0], '\r') << metre;
  EXPECT_EQ(metre.find('\n'), std::string::npos) << metre;

  for (const char* nom : {"bitmap.pict", "vecteurs.pict"}) {
    SCOPED_TRACE(nom);
    const std::string pict = LireTout(d / nom);
    ASSERT_GT(pict.size(), 540u);
    // The header is the picture's start, zeros past a picture shorter than it.
    std::string entete = pict.substr(512, 512);
    entete.resize(512, '\0');
    EXPECT_EQ(pict.substr(0, 512), entete);
    EXPECT_EQ(Commande("identify -format '%m %w' 'PICT:" + (d / nom).string() + "'", &lu), 0)
        << lu;
    EXPECT_EQ(lu.rfind("PICT ", 0), 0u) << lu;
  }
  // The bitmap shows the chain: dark pixels among the white.
  EXPECT_EQ(Commande("convert 'PICT:" + (d / "bitmap.pict").string() +
                         "' -threshold 50% -format '%[fx:mean]' info:",
                     &lu),
            0);
  EXPECT_LT(std::atof(lu.c_str()), 0.9999) << lu;

  EXPECT_EQ(Commande("identify -format '%m %Q' '" + (d / "plan.jpg").string() + "'", &lu), 0)
      << lu;
  EXPECT_EQ(lu, "JPEG 85");  // the quality of the settings
  const QString jpg = QString::fromStdString((d / "plan.jpg").string());
  EXPECT_EQ(QImageReader::imageFormat(jpg), "jpeg");
  QImageReader lecteur(jpg);
  const QImage image = lecteur.read();
  EXPECT_FALSE(image.isNull()) << lecteur.errorString().toStdString();

  // The exports leave the next save in the document's own format.
  EXPECT_EQ(LireTout(d / "plan.kiv").substr(0, 4), "10FK");
}

}  // namespace
