// The exports of a document through the Export menu and the save dialog: a house exported in every
// format and read back by the program each format is made for, the notice of the 3D-scene format,
// and exports that fail (a folder without write permission, a view without a picture, a folder
// that does not exist) leaving a message, no file and the document as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ExportEssai.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKivDoc.h"
#include "database/ApercuDocument.h"
#include "exchange/EcritureExport.h"
#include "exchange/ExchangeAtLaunch.h"
#include "exchange/ExportImage.h"
#include "exchange/Metre.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "platform/Text.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Window.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/qt/QtSurface.h"
#include "support/DroitsOrdinaires.h"
#include "support/TempHome.h"

namespace {

namespace fs = std::filesystem;
using namespace export_essai;

class ExportDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    InstallerBibliothequeEchange();
    std::string error;
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    host_.start();
    ASSERT_TRUE(app_.Lance());
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
    doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    ASSERT_NE(doc_, nullptr);
  }
  void TearDown() override {
    app_.quit();
    app_.Terminer();
    ViderDemarrages();
    ServicesDocument::Installer(nullptr);
  }

  // The house in the document, which then counts as saved.
  void Maison() {
    BaseDD& base = *doc_->GetBase();
    const uint32_t style = base.GetListeStyleTxt()->AddStyleTexte(
        0, "Essai", 1000.0, 1250.0, 1.0, 0, 1, 1, "Times", "Times New Roman");
    base.GetListeStyleTxt()->Unlock();
    export_essai::Maison(base, style);
    base.Unlock();
    base.Modified(0);
    doc_->setChanged(false);
  }
  // The export command with the save dialog's answer.
  void Exporter(int16_t commande, const fs::path& fichier) {
    host_.dialogs().answerFile(fichier);
    EXPECT_TRUE(host_.chooseCommand(commande));
    app_.processCommands();
  }
  void ExpectInchange() {
    EXPECT_FALSE(doc_->isChanged());
    EXPECT_FALSE(doc_->GetBase()->IsModified());
    doc_->GetBase()->Unlock();
    EXPECT_EQ(doc_->file(), fs::path());
  }

  kivtest::TempHome temp_{"exports"};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKivDoc* doc_ = nullptr;
};

TEST_F(ExportDocument, AHouseIsExportedInEveryFormatAndReadBackByItsProgram) {
  Maison();
  std::string sortie;

  const fs::path wrl = temp_.root() / "maison.wrl";
  Exporter(10011, wrl);
  const std::string vrml = Lire(wrl);
  EXPECT_EQ(vrml.rfind("#VRML V2.0 utf8\n", 0), 0u);
  EXPECT_NE(vrml.find("IndexedLineSet"), std::string::npos);
  EXPECT_EQ(Commande("tovrmlx3d '" + wrl.string() + "' > /dev/null", &sortie), 0) << sortie;
  EXPECT_EQ(sortie, "") << "the VRML reader warns";

  const fs::path hpgl = temp_.root() / "maison.hpgl2";
  Exporter(10012, hpgl);
  const std::string plot = Lire(hpgl);
  EXPECT_EQ(plot.rfind("BP\n", 0), 0u);
  EXPECT_NE(plot.find("\nLB600"), std::string::npos);  // the dimension's measure
  const fs::path png = temp_.root() / "maison.png";
  // The plotter reader takes every pen the plot selects: none is refused as unknown.
  EXPECT_EQ(
      Commande("(hp2xx -m png -f - < '" + hpgl.string() + "' > '" + png.string() + "')", &sortie),
      0)
      << sortie;
  EXPECT_EQ(sortie.find("Illegal"), std::string::npos) << sortie;
  EXPECT_EQ(Commande("identify -format '%m' '" + png.string() + "'", &sortie), 0) << sortie;
  EXPECT_EQ(sortie, "PNG");

  const fs::path txt = temp_.root() / "maison.txt";
  Exporter(10013, txt);
  const std::string metre = Lire(txt);
  const size_t blocs = metre.find(std::string(GetKivMessage(kMessageMetreBlocsColonnes)) + "\r");
  ASSERT_NE(blocs, std::string::npos) << metre;
  EXPECT_EQ(metre.find('\n'), std::string::npos);
  int rangees = 0;
  for (size_t i = blocs; i < metre.size(); ++i) rangees += metre[i] == '\r' ? 1 : 0;
  EXPECT_EQ(rangees, 5) << metre;  // the heading and the four walls
  EXPECT_NE(metre.find("Living"), std::string::npos) << metre;

  const fs::path pict = temp_.root() / "maison.pict";
  Exporter(10016, pict);
  const std::string vecteurs = Lire(pict);
  ASSERT_GT(vecteurs.size(), 560u);
  std::string entete = vecteurs.substr(512, 512);  // the header: the picture's start
  entete.resize(512, '\0');
  EXPECT_EQ(vecteurs.substr(0, 512), entete);
  EXPECT_EQ(vecteurs.substr(512 + 10, 4), std::string("\x00\x11\x02\xFF", 4));  // version 2
  EXPECT_EQ(Commande("identify 'PICT:" + pict.string() + "'", &sortie), 0) << sortie;
  EXPECT_NE(sortie.find(" PICT "), std::string::npos) << sortie;

  ExpectInchange();
  EXPECT_TRUE(host_.messages().empty()) << host_.messages().front();
}

// A picture or a plot of the view carries the view's preview beside it, as the document's own
// file does; the quantity survey and the 3D world, which do not show the view, carry none.
TEST_F(ExportDocument, PicturesAndPlotsCarryThePreviewOfTheView) {
  Maison();
  platform::View* vue = doc_->GetKiVView();
  ASSERT_NE(vue, nullptr);
  std::unique_ptr<platform::QtSurface> page;
  host_.setSurfaceSource([&](platform::View& v) -> platform::gfx::Surface* {
    if (&v != vue) return nullptr;
    page = std::make_unique<platform::QtSurface>(v.extent().width(), v.extent().height());
    return page.get();
  });
  const struct {
    int16_t commande;
    const char* nom;
    bool apercu;
  } cas[] = {
      {10014, "bitmap.pict", true}, {10016, "vecteurs.pict", true}, {10012, "plan.hpgl2", true},
      {10013, "metre.txt", false},  {10011, "monde.wrl", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const fs::path fichier = temp_.root() / c.nom;
    // The view as the screen shows it.
    vue->invalidateAll();
    host_.updateAll();
    Exporter(c.commande, fichier);
    ASSERT_TRUE(fs::exists(fichier));
    const std::vector<uint8_t> apercu = LireApercuDocument(fichier);
    EXPECT_EQ(!apercu.empty(), c.apercu);
    EXPECT_EQ(fs::exists(temp_.root() / ("._" + std::string(c.nom))), c.apercu);
    if (!apercu.empty()) {
      ASSERT_GE(apercu.size(), 2u);
      EXPECT_EQ(apercu[0], 0xFF);  // a JPEG picture of the view
      EXPECT_EQ(apercu[1], 0xD8);
    }
  }
  host_.setSurfaceSource(nullptr);
  ExpectInchange();
}

// The files written for other programs do not carry the screen's selection: a selected house is
// written byte for byte as an unselected one (the selection's colour in them before), and stays
// selected after.
TEST_F(ExportDocument, TheSelectionIsNotWrittenAndStaysOnTheScreen) {
  Maison();
  BaseDD& base = *doc_->GetBase();
  for (const auto& [commande, suffixe] :
       {std::pair<int16_t, const char*>{10011, ".wrl"}, {10012, ".hpgl2"}, {10016, ".pict"}}) {
    base.DeselectAll(doc_, 0);
    const fs::path seul = temp_.root() / (std::string("seul") + suffixe);
    Exporter(commande, seul);
    base.SelectAll(doc_);
    const uint32_t choisis = base.GetNbSelection(1);
    ASSERT_GT(choisis, 0u);
    const fs::path choisi = temp_.root() / (std::string("choisi") + suffixe);
    Exporter(commande, choisi);
    EXPECT_TRUE(Lire(choisi) == Lire(seul)) << commande << ": the selection is written";
    EXPECT_EQ(base.GetNbSelection(1), choisis) << commande;
  }
  EXPECT_TRUE(host_.messages().empty()) << host_.messages().front();
}

// The 3D scene format is not written: it is refused with its message before any file dialog,
// and no file is made.
TEST_F(ExportDocument, The3DSceneFormatIsRefusedAndWritesNothing) {
  Maison();
  const fs::path scene = temp_.root() / "maison.q3d";
  const size_t messages = host_.messages().size();
  Exporter(10019, scene);
  EXPECT_TRUE(host_.dialogs().posedDialogs().empty());
  ASSERT_EQ(host_.messages().size(), messages + 1);
  EXPECT_EQ(host_.messages().back(), GetKivMessage(189));
  EXPECT_FALSE(fs::exists(scene));
  ExpectInchange();
}

// Pictures of a view that has no offscreen picture here: the vector picture is framed as the
// view is, whatever its size (the drawing fills it), and of an empty database holds the frame, the
// clip and the colours only; the bitmap export finds no picture of the view and writes nothing,
// without failing.
TEST_F(ExportDocument, PicturesOfAViewWithoutAnOffscreenPicture) {
  platform::View* vue = doc_->GetKiVView();
  ASSERT_NE(vue, nullptr);
  // The frame (top, left, bottom, right) of the picture after the file's 512-byte header.
  const auto cadre = [](const std::string& pict) {
    std::array<int, 4> c{};
    for (size_t i = 0; i < 4; ++i)
      c[i] = static_cast<uint8_t>(pict[512 + 2 + 2 * i]) << 8 |
             static_cast<uint8_t>(pict[512 + 3 + 2 * i]);
    return c;
  };
  int16_t status = -1;
  for (const auto& [largeur, hauteur] : {std::pair{784, 568}, std::pair{300, 1100}}) {
    SCOPED_TRACE(testing::Message() << largeur << " x " << hauteur);
    vue->resize(largeur, hauteur);
    status = -1;
    const std::string vecteurs =
        Ecrit([&](TKivFile* f) { return WritePICTvecFile(f, doc_); }, &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(vecteurs.size(), 512u + 72u);
    EXPECT_EQ(cadre(vecteurs), (std::array<int, 4>{0, 0, hauteur, largeur}));
    EXPECT_EQ(vecteurs.substr(512 + 10, 4), std::string("\x00\x11\x02\xFF", 4));
  }

  status = -1;
  EXPECT_EQ(Ecrit([&](TKivFile* f) { return WritePICTbmpFile(f, doc_); }, &status), "");
  EXPECT_EQ(status, 0);
}

// A JPEG quality outside 0 to 100, or no number, is refused with a message naming the field and
// its limits, and the quality dialog comes back with what was typed; a quality within them is kept.
TEST_F(ExportDocument, AJpegQualityOutsideItsLimitsIsRefusedAndAskedAgain) {
  const int32_t avant = QualiteJPEG();
  const platform::ItemId qualite = FourCC("qual"), ok = FourCC("okok");
  host_.dialogs().answerDialog(ok, {{qualite, platform::ItemValue::ofText("150")}});
  host_.dialogs().answerDialog(ok);
  host_.dialogs().answerDialog(ok, {{qualite, platform::ItemValue::ofText("-1x")}});
  host_.dialogs().answerDialog(ok);
  host_.dialogs().answerDialog(ok, {{qualite, platform::ItemValue::ofText("40")}});
  DemanderQualiteJPEG();
  EXPECT_TRUE(host_.dialogs().scriptDone());
  const auto& posees = host_.dialogs().posedDialogs();
  ASSERT_EQ(posees.size(), 5u);
  const int16_t modeles[] = {1730, 1056, 1730, 1056, 1730};
  for (size_t i = 0; i < posees.size(); ++i) EXPECT_EQ(posees[i].templateNumber, modeles[i]) << i;
  EXPECT_EQ(platform::macRomanToUtf8(posees[1].initial.at(FourCC("stat")).text),
            "“Quality” must lie between 0 and 100.");
  EXPECT_EQ(posees[2].initial.at(qualite).text, "150");
  EXPECT_EQ(QualiteJPEG(), 40);
  SetQualiteJPEG(avant);
}

TEST_F(ExportDocument, AFailedExportLeavesAMessageNoFileAndTheDocumentAsItWas) {
  Maison();
  // A folder the program may not write in: one an ordinary user may only read, and for the
  // super-user, whom permissions do not stop, a folder of the kernel's that refuses every new file.
  const fs::path lecture = temp_.root() / "lecture";
  fs::create_directories(lecture);
  fs::permissions(lecture, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  size_t dits = 0;
  for (const fs::path& dossier : {lecture, fs::path("/sys")}) {
    SCOPED_TRACE(dossier.string());
    const bool racine = dossier == "/sys";
    if (racine && geteuid() != 0) continue;
    const fs::path interdit = dossier / "maison.wrl";
    if (racine)
      Exporter(10011, interdit);
    else
      ASSERT_TRUE(kivtest::CommeUtilisateurOrdinaire([&] { Exporter(10011, interdit); }));
    ASSERT_EQ(host_.messages().size(), ++dits);
    EXPECT_NE(host_.messages().back().find("maison.wrl"), std::string::npos);
    EXPECT_EQ(host_.messages().back().find("error"), std::string::npos) << host_.messages().back();
    EXPECT_FALSE(fs::exists(interdit));
  }
  const size_t dejaDits = host_.messages().size();

  // A writer that fails after the file was begun (the view has no picture to compress here):
  // neither a new file nor an older one of the name is touched.
  const fs::path jpeg = temp_.root() / "maison.jpg";
  Exporter(10015, jpeg);
  EXPECT_EQ(host_.messages().size(), dejaDits + 1);
  EXPECT_FALSE(fs::exists(jpeg));
  { std::ofstream(jpeg) << "ancienne"; }
  Exporter(10015, jpeg);
  ASSERT_EQ(host_.messages().size(), dejaDits + 2);
  EXPECT_EQ(Lire(jpeg), "ancienne");
  EXPECT_NE(host_.messages().back().find("previous version is unchanged"), std::string::npos)
      << host_.messages().back();
  // Into a folder that does not exist: nothing stood there, so nothing is said of a previous
  // version.
  const fs::path absent = temp_.root() / "absent" / "maison.wrl";
  Exporter(10011, absent);
  ASSERT_EQ(host_.messages().size(), dejaDits + 3);
  EXPECT_NE(host_.messages().back().find("maison.wrl"), std::string::npos);
  EXPECT_NE(host_.messages().back().find("folder"), std::string::npos) << host_.messages().back();
  EXPECT_EQ(host_.messages().back().find("previous version"), std::string::npos)
      << host_.messages().back();
  EXPECT_FALSE(fs::exists(absent.parent_path()));
  for (const auto& f : fs::directory_iterator(temp_.root()))
    EXPECT_EQ(f.path().filename().string().find(".maison"), std::string::npos) << f.path();
  ExpectInchange();
  fs::permissions(temp_.root() / "lecture", fs::perms::owner_all, fs::perm_options::replace);
}

// The format of an export is its document's: another document saved while the export's dialog is
// up (a posted save served by the dialog's own event loop) writes itself, and the export writes
// its format.
TEST_F(ExportDocument, AnotherDocumentSavedDuringAnExportWritesItself) {
  Maison();
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
  auto* autre = dynamic_cast<TKivDoc*>(app_.documents().back().get());
  ASSERT_TRUE(autre != nullptr && autre != doc_);
  const fs::path plan = temp_.root() / "autre.kiv";
  host_.dialogs().answerFile(plan);
  ASSERT_EQ(autre->doSave(platform::kCommandSaveAs), platform::kNoErr);
  autre->setChanged(true);
  // The house's window in front: the export is its document's.
  doc_->GetKiVWin()->select();

  struct SauveAutre : platform::FileDialogHost {
    TKivDoc* autre;
    fs::path reponse;
    int32_t statut = -1;
    std::optional<fs::path> chooseFileToOpen(
        const std::string&, const std::vector<platform::FileTypeFilter>&) override {
      return std::nullopt;
    }
    std::optional<fs::path> chooseNameToSave(const std::string&, const std::string&) override {
      statut = autre->doSave(platform::kCommandSave);
      return reponse;
    }
  } dialogue;
  dialogue.autre = autre;
  dialogue.reponse = temp_.root() / "maison.txt";
  {
    const platform::ScopedDialogHosts hotes(&host_.dialogs(), &dialogue);
    EXPECT_TRUE(host_.chooseCommand(10013));
    app_.processCommands();
  }
  EXPECT_EQ(dialogue.statut, platform::kNoErr);
  EXPECT_EQ(Lire(plan).substr(0, 4), "10FK") << "the other document was not written as itself";
  EXPECT_FALSE(autre->isChanged());
  const std::string metre = Lire(dialogue.reponse);
  EXPECT_NE(metre.find(std::string(GetKivMessage(kMessageMetreBlocsColonnes)) + "\r"),
            std::string::npos)
      << "the export did not write its format";
  EXPECT_NE(metre.find("Living"), std::string::npos) << "the export is not its document's";
  EXPECT_EQ(doc_->GetFormatSortie(), 1);
  EXPECT_EQ(autre->GetFormatSortie(), 1);
}

}  // namespace

// A writer that throws half-way leaves the file at the name as it was and no temporary file
// beside it; the exception goes on to the caller.
TEST(EcritureExport, AWriterThatThrowsLeavesTheOldFileAndNoTemporary) {
  kivtest::TempHome home("export-exception");
  const std::filesystem::path f = home.root() / "plan.txt";
  std::ofstream(f) << "OLD";
  EXPECT_THROW(EcrireFichierExport(f, FourCC("TEXT"),
                                   [](TKivFile* k) -> int16_t {
                                     int32_t n = 3;
                                     k->Write("NEW", &n);
                                     throw std::runtime_error("writer failed");
                                   }),
               std::runtime_error);
  std::ifstream in(f);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "OLD");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.root()),
                          std::filesystem::directory_iterator()),
            1);
}
