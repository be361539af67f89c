// The application and its documents without a display: start-up and exit with the journal, new
// documents saved, closed and opened again, layouts, files that cannot be read, saves that fail,
// the deferred commands, the automatic save and the window menu.
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/CommandesKiV.h"
#include "app/Fonction.h"
#include "app/RegistreCommandes.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVPrintHandler.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemD.h"
#include "database/EnvironnementTrv.h"
#include "database/FichierKiV.h"
#include "foundation/BilanPers.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "geometry/PVX.h"
#include "hiddenline/Attribut.h"
#include "params/Acc3Param.h"
#include "params/HuiParam.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/Locale.h"
#include "platform/framework/ModalWindow.h"
#include "platform/framework/Printing.h"
#include "platform/framework/Services.h"
#include "platform/framework/Window.h"
#include "platform/gfx/Recorder.h"
#include "platform/headless/HeadlessHost.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "support/ChangementEssai.h"
#include "support/DroitsOrdinaires.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;
using platform::fourCharCode;

namespace {

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    std::string error;
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    host_.start();
    ASSERT_TRUE(app_.Lance());
  }
  void TearDown() override {
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }

  TKivDoc* NewDocument(platform::CommandNumber command = platform::kCommandNew) {
    const size_t before = app_.documents().size();
    EXPECT_TRUE(host_.chooseCommand(command));
    if (app_.documents().size() != before + 1) return nullptr;
    return dynamic_cast<TKivDoc*>(app_.documents().back().get());
  }

  // Saves under a new name through the save dialog's answer; the status.
  int32_t SaveAs(TKivDoc* doc, const fs::path& file,
                 platform::CommandNumber command = platform::kCommandSaveAs) {
    host_.dialogs().answerFile(file);
    return doc->doSave(command);
  }

  fs::path Home() const { return temp_.root(); }
  std::string Journal() const { return ReadAll(temp_.root() / "Journal.txt"); }

  kivtest::TempHome temp_{"appdoc"};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
};

TEST_F(DocumentTest, LaunchAndExitStartTheTablesAndWriteTheJournal) {
  EXPECT_NE(gMess, nullptr);
  EXPECT_NE(gFoncMess, nullptr);
  ASSERT_NE(gPref, nullptr);
  EXPECT_EQ(gPref->fInverseBoutons, 1);
  EXPECT_EQ(PVL::GetEpsilon(), 50);
  EXPECT_EQ(PVX::GetEpsilon(), 2.0);
  EXPECT_TRUE(app_.documents().empty()) << "no document is opened at start";

  const std::string longPath(300, 'p');
  TKivDoc::WriteJournalES(longPath.c_str(), "Read");  // the path is written whole
  app_.Terminer();
  app_.Terminer();  // once only
  EXPECT_EQ(gMess, nullptr);
  EXPECT_EQ(gPref, nullptr);
  const std::vector<std::string> lines = Lines(Journal());
  ASSERT_EQ(lines.size(), 3u) << Journal();
  const std::string date = R"(\d\d/\d\d/\d{4}-\d\d:\d\d:\d\d\t)";
  // The launch line names the application itself, not only its folder.
  const std::string application = fs::read_symlink("/proc/self/exe").filename().string();
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(date + "Launch KIV \"[^\"]+:" +
                                                    application + "\"\t")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(date + "Read \"p{300}\"\t"))) << lines[1];
  // Every document read is named in it: the user's alone.
  struct stat st {};
  ASSERT_EQ(::stat((temp_.root() / "Journal.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_TRUE(std::regex_match(lines[2], std::regex(date + "Quit KIV "))) << lines[2];
}

TEST_F(DocumentTest, NewDocumentSavesClosesAndReopens) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->IsLayout());
  EXPECT_EQ(doc->GetCommandeActive(), TKivDoc::kCommandeOutilDefaut);
  ASSERT_NE(doc->GetKiVView(), nullptr);
  EXPECT_FALSE(doc->isChanged());
  app_.processCommands();
  auto* line =
      dynamic_cast<platform::Control*>(doc->GetKiVWin()->findSubView(fourCharCode("mess")));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), GetKivMessage(TKivDoc::kMessageOuvert));

  const fs::path plan = Home() / "plan.kiv";
  doc->setChanged(true);
  doc->SetCommandeActive(31032);
  ASSERT_EQ(SaveAs(doc, plan), platform::kNoErr);
  EXPECT_FALSE(doc->isChanged());
  EXPECT_EQ(doc->title(), "plan.kiv");
  const std::string saved = ReadAll(plan);
  ASSERT_GT(saved.size(), 64u);
  EXPECT_EQ(saved.substr(0, 32), std::string("10FK1VIKATAD1000000260008000\0\0\0\0", 32));
  // The document's parameter blocks go with it.
  const size_t parameters = saved.find("8MRP");
  ASSERT_NE(parameters, std::string::npos);
  int32_t length = 0;
  std::memcpy(&length, saved.data() + parameters + 4, 4);
  EXPECT_GE(length, kTailleParam);

  EXPECT_TRUE(host_.chooseCommand(platform::kCommandClose));
  EXPECT_TRUE(app_.documents().empty());

  auto* again = dynamic_cast<TKivDoc*>(app_.openFile(plan));
  ASSERT_NE(again, nullptr) << app_.lastError();
  app_.processCommands();
  EXPECT_FALSE(again->isChanged()) << "a document just read is not changed";
  EXPECT_EQ(again->GetBase()->GetCommandeActive(), 31032)
      << "the active tool travels with the file";
  EXPECT_TRUE(host_.messages().empty());
  EXPECT_NE(Journal().find("\tRead \"" + platform::pathToColonName(plan) + "\"\t\n"),
            std::string::npos)
      << Journal();
}

TEST_F(DocumentTest, AReadLineNamesAtMostTheFirst255CharactersOfThePath) {
  fs::path dossier = Home();
  for (char c : {'a', 'b', 'c'}) dossier /= std::string(90, c);
  fs::create_directories(dossier);
  const fs::path plan = dossier / "plan.kiv";
  const std::string nom = platform::pathToColonName(plan);
  ASSERT_GT(nom.size(), 255u);
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(SaveAs(doc, plan), platform::kNoErr);
  EXPECT_TRUE(host_.chooseCommand(platform::kCommandClose));
  ASSERT_NE(app_.openFile(plan), nullptr) << app_.lastError();
  EXPECT_NE(Journal().find("\tRead \"" + nom.substr(0, 255) + "\"\t\n"), std::string::npos)
      << Journal();
}

// A command that acts when it runs (select all here) leaves a tool but is not the document's
// tool: the file keeps the default tool, and a file that holds such a command (an older save) does
// not run it again when it opens.
TEST_F(DocumentTest, ACommandThatActsIsNeverTheDocumentsTool) {
  static int gRuns = 0;
  gRuns = 0;
  RegistreCommandes& registre = RegistreCommandes::Instance();
  registre.Commande(110, [](TKivDoc& doc, int16_t commande) -> int16_t {
    ++gRuns;
    return doc.ActiverOutil(new FonctionT(static_cast<uint32_t>(commande)), 0);
  });
  registre.Passagere(110);
  registre.Outil(1000, [](int16_t c) { return new FonctionT(static_cast<uint32_t>(c)); });
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->doMenuCommand(1000));
  EXPECT_EQ(doc->GetCommandeActive(), 1000);
  EXPECT_TRUE(doc->doMenuCommand(110));
  EXPECT_EQ(gRuns, 1);
  EXPECT_EQ(doc->FonctionActive()->GetCommande(), 110u);
  EXPECT_EQ(doc->GetCommandeActive(), TKivDoc::kCommandeOutilDefaut);

  const fs::path plan = Home() / "plan.kiv";
  ASSERT_EQ(SaveAs(doc, plan), platform::kNoErr);
  doc->SetCommandeActive(110);
  const fs::path ancien = Home() / "ancien.kiv";
  ASSERT_EQ(SaveAs(doc, ancien, TApplicationKiV::kCommandeCopie), platform::kNoErr);
  doc->close();
  for (const fs::path& f : {plan, ancien}) {
    SCOPED_TRACE(f.filename().string());
    auto* again = dynamic_cast<TKivDoc*>(app_.openFile(f));
    ASSERT_NE(again, nullptr) << app_.lastError();
    app_.processCommands();
    EXPECT_EQ(gRuns, 1) << "select all ran again";
    EXPECT_EQ(again->GetCommandeActive(), TKivDoc::kCommandeOutilDefaut);
    if (f == plan) {
      EXPECT_EQ(again->GetBase()->GetCommandeActive(), TKivDoc::kCommandeOutilDefaut);
    }
    again->close();
  }
  registre.Retirer(110);
  registre.Retirer(1000);
}

// The header record of a saved document tells the environment of that save, whatever state the
// program's own record is in (reading a foreign file leaves it empty).
TEST_F(DocumentTest, ASaveWritesItsOwnHeaderRecord) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  const FileEntete avant = gFileEntete;
  gFileEntete = FileEntete();
  const fs::path file = Home() / "entete.kiv";
  ASSERT_EQ(SaveAs(doc, file), 0);
  gFileEntete = avant;
  const std::string octets = ReadAll(file);
  size_t tag = octets.find("KF01", 32);
  if (tag == std::string::npos) tag = octets.find("10FK", 32);
  ASSERT_NE(tag, std::string::npos);
  ASSERT_GE(octets.size(), tag + 8 + FileEntete::kTailleDate);
  // The date text of the record comes first in the chunk's body.
  EXPECT_NE(octets[tag + 8], '\0');
}

TEST_F(DocumentTest, LayoutsComeFromCommandElevenAndFromTheirFirstWord) {
  TKivDoc* sheet = NewDocument(TApplicationKiV::kCommandeLayout);
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->IsLayout());
  EXPECT_EQ(sheet->GetBase()->GetEchelleImp().Get(), 1.0);
  // Every camera slot and the database's camera hold one camera at the sheet's scale.
  const Photo camera(XPoint3(0, 0, 100000), XPoint3(1000000, -1000000, 1100000), 1, 50,
                     XPoint2(0, 0));
  auto* vue = dynamic_cast<TKiVView*>(sheet->GetKiVView());
  ASSERT_NE(vue, nullptr);
  ASSERT_NE(vue->GetDessin(), nullptr);
  for (uint32_t slot = 0; slot < TDessin::kNbPhotos; ++slot) {
    Photo p;
    ASSERT_EQ(vue->GetDessin()->GetPhoto(slot, &p), 0);
    EXPECT_EQ(p, camera) << slot;
  }
  EXPECT_EQ(sheet->GetBase()->GetPhoto(), camera);
  EXPECT_EQ(vue->GetDessin()->GetNum(), 1);
  EXPECT_EQ(vue->GetDessin()->GetDen(), 50);
  const fs::path file = Home() / "sheet.kiv";
  ASSERT_EQ(SaveAs(sheet, file), platform::kNoErr);
  EXPECT_EQ(ReadAll(file).substr(0, 8), "YLFK1VIK");
  sheet->close();

  // Whatever the file's name, its first word decides.
  const fs::path renamed = Home() / "sheet.txt";
  fs::copy_file(file, renamed);
  for (const fs::path& f : {file, renamed}) {
    SCOPED_TRACE(f.string());
    auto* opened = dynamic_cast<TKivDoc*>(app_.openFile(f));
    ASSERT_NE(opened, nullptr) << app_.lastError();
    EXPECT_TRUE(opened->IsLayout());
    opened->close();
  }
  auto* drawing = dynamic_cast<TKivDoc*>(
      app_.openFile(fs::path(KIV_TEST_DATA) / "documents" / "new-document.kiv"));
  ASSERT_NE(drawing, nullptr) << app_.lastError();
  EXPECT_FALSE(drawing->IsLayout());
}

// A sheet zoomed out and moved, saved and opened again, shows the page where it was left: the same
// scale and centre on the screen as in the file.
TEST_F(DocumentTest, ASheetOpensAtTheZoomItWasSavedWith) {
  TKivDoc* sheet = NewDocument(TApplicationKiV::kCommandeLayout);
  ASSERT_NE(sheet, nullptr);
  auto* vue = dynamic_cast<TKiVView*>(sheet->GetKiVView());
  ASSERT_NE(vue, nullptr);
  ASSERT_NE(vue->GetDessin(), nullptr);
  const XPoint2 centre(12000, -3500);
  vue->GetDessin()->SetScale(&centre, 1, 200, 1);
  const fs::path file = Home() / "zoom.kiv";
  ASSERT_EQ(SaveAs(sheet, file), platform::kNoErr);
  sheet->close();

  auto* opened = dynamic_cast<TKivDoc*>(app_.openFile(file));
  ASSERT_NE(opened, nullptr) << app_.lastError();
  app_.processCommands();
  auto* revue = dynamic_cast<TKiVView*>(opened->GetKiVView());
  ASSERT_NE(revue, nullptr);
  ASSERT_NE(revue->GetDessin(), nullptr);
  EXPECT_EQ(revue->GetDessin()->GetNum(), 1);
  EXPECT_EQ(revue->GetDessin()->GetDen(), 200);
  EXPECT_EQ(revue->GetDessin()->GetCentre().x, centre.x);
  EXPECT_EQ(revue->GetDessin()->GetCentre().y, centre.y);
  // Saved again at once, it is the same file.
  const fs::path again = Home() / "zoom-again.kiv";
  ASSERT_EQ(SaveAs(opened, again, platform::kCommandSaveCopy), platform::kNoErr);
  EXPECT_TRUE(ReadAll(again) == ReadAll(file));
}

// A new drawing and a new layout sheet, saved, opened again and saved under another name: the two
// files hold the same bytes; so too a drawing opened again and saved after another document, which
// left the application preference window elsewhere, was opened.
TEST_F(DocumentTest, ADocumentReopenedAndSavedAgainGivesTheSameBytes) {
  struct Cas {
    platform::CommandNumber commande;
    bool autreOuvert;
  };
  const LRect kCadre{40, 60, 520, 500}, kCadreAutre{40, 60, 520, 488};
  for (const Cas& c : {Cas{platform::kCommandNew, false},
                       Cas{platform::CommandNumber(TApplicationKiV::kCommandeLayout), false},
                       Cas{platform::kCommandNew, true}}) {
    SCOPED_TRACE(std::to_string(c.commande) + (c.autreOuvert ? " after another" : ""));
    const std::string n = std::to_string(c.commande) + (c.autreOuvert ? "-autre" : "");
    const fs::path premier = Home() / ("premier" + n + ".kiv");
    const fs::path second = Home() / ("second" + n + ".kiv");
    const fs::path autre = Home() / ("autre" + n + ".kiv");
    // Each document saved with the application preference window somewhere else, as the user
    // left it.
    auto creer = [&](const fs::path& chemin, const LRect& cadre) {
      TKivDoc* doc = NewDocument(c.commande);
      ASSERT_NE(doc, nullptr);
      const int32_t bords[4] = {cadre.left, cadre.top, cadre.right, cadre.bottom};
      std::memcpy(gPref->fCadrePrefApp, bords, sizeof bords);
      ASSERT_EQ(SaveAs(doc, chemin), platform::kNoErr);
      doc->close();
    };
    creer(premier, kCadre);
    if (c.autreOuvert) creer(autre, kCadreAutre);
    auto* rouvert = dynamic_cast<TKivDoc*>(app_.openFile(premier));
    ASSERT_NE(rouvert, nullptr) << app_.lastError();
    if (c.autreOuvert) {
      auto* deuxieme = dynamic_cast<TKivDoc*>(app_.openFile(autre));
      ASSERT_NE(deuxieme, nullptr) << app_.lastError();
      deuxieme->close();
    }
    ASSERT_EQ(SaveAs(rouvert, second), platform::kNoErr);
    rouvert->close();
    const std::string a = ReadAll(premier), b = ReadAll(second);
    ASSERT_EQ(a.size(), b.size());
    const auto ecart = std::mismatch(a.begin(), a.end(), b.begin());
    EXPECT_EQ(ecart.first, a.end()) << "the files differ from byte " << (ecart.first - a.begin());
  }
}

// A copy is the document's bytes: a Save a Copy made right after a Save writes the same file, for
// a drawing opened again with libraries chosen in its palettes and for a sheet whose view was
// zoomed; and the sheet opened again shows the view it was saved with.
TEST_F(DocumentTest, ASaveACopyIsTheSavedFileAndASheetReopensOnItsView) {
  const fs::path biblio = fs::path(KIV_TEST_DATA) / "bibliotheque";
  for (const platform::CommandNumber commande :
       {platform::kCommandNew, platform::CommandNumber(TApplicationKiV::kCommandeLayout)}) {
    SCOPED_TRACE(commande);
    const std::string n = std::to_string(commande);
    const fs::path premier = Home() / ("premier" + n + ".kiv");
    const fs::path sauve = Home() / ("sauve" + n + ".kiv");
    const fs::path copie = Home() / ("copie" + n + ".kiv");
    TKivDoc* doc = NewDocument(commande);
    ASSERT_NE(doc, nullptr);
    app_.processCommands();
    const bool feuille = doc->IsLayout();
    // The chosen libraries: the second of two objects and the first of two frames.
    auto nommer = [](BddListe* liste, const fs::path& p, uint32_t genre) {
      ElemBddListe e;
      e.IElemBddListe(TFileName(platform::pathToColonName(p).c_str(), false, 0), kBddModeAbsolu,
                      genre);
      liste->Ajouter(&e);
      liste->Unlock();
      e.OublierBase();
    };
    BaseDD* base = doc->GetBase();
    nommer(base->GetAcc3Liste(), biblio / "Meubles" / "Chaise.kiv", kBddAcc3);
    nommer(base->GetAcc3Liste(), biblio / "Meubles" / "Table.kiv", kBddAcc3);
    nommer(base->GetHuiListe(), biblio / "Huisseries" / "Fenetre.kiv", kBddHui);
    nommer(base->GetHuiListe(), biblio / "Huisseries" / "Porte.kiv", kBddHui);
    doc->GetPrefs()->fAcc3Param->fAccessoire.Set(2u);
    doc->GetPrefs()->fHuiParam->fHuisserie.Set(1u);
    // The view zoomed in four times about a point of its own.
    auto* vue = dynamic_cast<TKiVView*>(doc->GetKiVView());
    ASSERT_NE(vue, nullptr);
    TDessin* d = vue->GetDessin();
    const XPoint2 centre(12000, -3000);
    ASSERT_EQ(d->SetScale(&centre, d->GetNum() * 4, d->GetDen(), 0), 0);
    d->SetPhotoScale();
    const int32_t num = d->GetNum(), den = d->GetDen();
    ASSERT_EQ(SaveAs(doc, premier), platform::kNoErr);
    doc->close();

    auto* rouvert = dynamic_cast<TKivDoc*>(app_.openFile(premier));
    ASSERT_NE(rouvert, nullptr) << app_.lastError();
    app_.processCommands();
    EXPECT_EQ(rouvert->GetPrefs()->fAcc3Param->fAccessoire.GetValeur(), 2u);
    EXPECT_EQ(rouvert->GetPrefs()->fHuiParam->fHuisserie.GetValeur(), 1u);
    vue = dynamic_cast<TKiVView*>(rouvert->GetKiVView());
    ASSERT_NE(vue, nullptr);
    d = vue->GetDessin();
    EXPECT_EQ(static_cast<double>(d->GetNum()) / d->GetDen(), static_cast<double>(num) / den);
    EXPECT_NEAR(d->GetCentre().x, centre.x, 1e-6);
    EXPECT_NEAR(d->GetCentre().y, centre.y, 1e-6);
    ASSERT_EQ(SaveAs(rouvert, sauve), platform::kNoErr);
    ASSERT_EQ(SaveAs(rouvert, copie, platform::kCommandSaveCopy), platform::kNoErr);
    rouvert->close();
    const std::string a = ReadAll(sauve), b = ReadAll(copie);
    ASSERT_EQ(a.size(), b.size());
    const auto ecart = std::mismatch(a.begin(), a.end(), b.begin());
    EXPECT_EQ(ecart.first, a.end()) << "the files differ from byte " << (ecart.first - a.begin());
    // Opened again, the document was as it had been saved.
    EXPECT_TRUE(ReadAll(premier) == a) << (feuille ? "sheet" : "drawing");
  }
}

namespace {

// A print host whose page setup chooses A3 landscape, whose job dialog prints to a file and whose
// jobs keep the settings they were opened on.
class HoteA3 : public platform::PrintHost {
 public:
  HoteA3() { platform::setPrintHost(this); }
  ~HoteA3() override { platform::setPrintHost(nullptr); }
  bool hasPrinter() const override { return false; }
  bool poseSetupDialog(platform::PrintSettings& s) override {
    s.paperWidth = 297.0, s.paperHeight = 420.0, s.landscape = true;
    return true;
  }
  bool poseJobDialog(platform::PrintSettings& s) override {
    s.file = "sheet.pdf";
    return true;
  }
  std::unique_ptr<platform::PrintJob> openJob(const platform::PrintSettings& s,
                                              std::string*) override {
    jobs.push_back(s);
    return std::make_unique<Job>();
  }
  std::vector<platform::PrintSettings> jobs;

 private:
  struct Job : platform::PrintJob {
    platform::gfx::Surface* newPage() override { return &page; }
    bool finish(std::string*) override { return true; }
    platform::gfx::Recorder page;
  };
};

}  // namespace

// A sheet's paper and orientation are the document's: page setup changes the document, its file
// keeps them, and the sheet opened again prints on them. The same file as written before the page
// set-up was kept opens on the default paper without a word.
TEST_F(DocumentTest, ASheetKeepsItsPaperThroughSaveReopenAndPrint) {
  HoteA3 hote;
  TKivDoc* sheet = NewDocument(TApplicationKiV::kCommandeLayout);
  ASSERT_NE(sheet, nullptr);
  app_.processCommands();
  EXPECT_FALSE(sheet->isChanged());
  EXPECT_TRUE(sheet->doMenuCommand(platform::kCommandPageSetup));
  app_.processCommands();
  EXPECT_TRUE(sheet->isChanged());
  const fs::path file = Home() / "sheet.kiv";
  ASSERT_EQ(SaveAs(sheet, file), platform::kNoErr);
  sheet->close();

  auto* again = dynamic_cast<TKivDoc*>(app_.openFile(file));
  ASSERT_NE(again, nullptr) << app_.lastError();
  app_.processCommands();
  EXPECT_FALSE(again->isChanged());
  ASSERT_NE(again->GetPrintHandler(), nullptr);
  EXPECT_TRUE(again->GetPrintHandler()->Reglages().landscape);
  EXPECT_TRUE(again->doMenuCommand(platform::kCommandPrint));
  ASSERT_EQ(hote.jobs.size(), 1u);
  EXPECT_EQ(hote.jobs[0].pageWidth(), 420.0);
  EXPECT_EQ(hote.jobs[0].pageHeight(), 297.0);
  again->close();

  // Older: the annex chunk ends with the parameter blocks.
  std::string octets = ReadAll(file);
  const size_t prm = octets.find("8MRP");
  ASSERT_NE(prm, std::string::npos);
  uint32_t longueur = 0;
  std::memcpy(&longueur, octets.data() + prm + 4, 4);
  ASSERT_EQ(octets.substr(prm + 8 + longueur - 60, 4), "EGAP");
  octets.erase(prm + 8 + longueur - 60, 60);
  longueur -= 60;
  std::memcpy(octets.data() + prm + 4, &longueur, 4);
  const fs::path older = Home() / "older.kiv";
  std::ofstream(older, std::ios::binary) << octets;
  auto* old = dynamic_cast<TKivDoc*>(app_.openFile(older));
  ASSERT_NE(old, nullptr) << app_.lastError();
  app_.processCommands();
  EXPECT_TRUE(old->IsLayout());
  EXPECT_TRUE(host_.messages().empty());
  EXPECT_TRUE(host_.dialogs().posedDialogs().empty());
  const platform::PrintSettings& s = old->GetPrintHandler()->Reglages();
  EXPECT_EQ(s.pageWidth(), 210.0);
  EXPECT_EQ(s.pageHeight(), 297.0);
}

// A document whose libraries are not found says so and names them, each by its file's name and
// folder as the user reads them; past three, how many more.
TEST_F(DocumentTest, MissingLibrariesAreNamedWhenTheDocumentOpens) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  const std::string biblio = "\xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB";   // Библ
  const std::string stol = "\xD0\xA1\xD1\x82\xD0\xBE\xD0\xBB.kiv";  // Стол.kiv
  const std::vector<fs::path> absentes = {Home() / biblio / stol, Home() / "a" / "b.kiv",
                                          Home() / "c.kiv", Home() / "d.kiv"};
  BaseDD* base = doc->GetBase();
  for (const fs::path& p : absentes) {
    const std::string nom = platform::pathToColonName(p);
    ASSERT_NE(base->GetAcc3Liste()->AddAcc(TFileName(nom.c_str(), false, 0)), 0u);
    base->GetAcc3Liste()->Unlock();
  }
  const std::string cadre = platform::pathToColonName(Home() / "Porte.kiv");
  ASSERT_NE(base->GetHuiListe()->AddAcc(TFileName(cadre.c_str(), false, 0)), 0u);
  base->GetHuiListe()->Unlock();
  const fs::path plan = Home() / "plan.kiv";
  ASSERT_EQ(SaveAs(doc, plan), platform::kNoErr);
  EXPECT_TRUE(host_.chooseCommand(platform::kCommandClose));

  host_.dialogs().answerDialog(platform::kOkItem);
  ASSERT_NE(app_.openFile(plan), nullptr) << app_.lastError();
  ASSERT_EQ(host_.dialogs().posedDialogs().size(), 1u);
  EXPECT_EQ(host_.dialogs().posedDialogs()[0].templateNumber, 1100);
  const std::string dit = platform::shownTextToUtf8(
      host_.dialogs().posedDialogs()[0].initial.at(fourCharCode("stat")).text);
  const std::string suite = platform::shownTextToUtf8(GetKivMessage(1100));
  EXPECT_EQ(dit, std::string(GetKivMessage(213)) + "\r" + stol + " \u2014 " +
                     (Home() / biblio).string() + "\rb.kiv \u2014 " + (Home() / "a").string() +
                     "\rc.kiv \u2014 " + Home().string() + "\r" +
                     suite.substr(0, suite.find("%d")) + "2" + suite.substr(suite.find("%d") + 2));
}

// A library chosen from the program is kept by its name from the program's folder, so that the
// program and its libraries can move together; a file naming it whole, as older files do, still
// finds it.
TEST_F(DocumentTest, LibrariesAreNamedFromTheProgramsFolder) {
  const fs::path chaise = fs::path(KIV_TEST_DATA) / "bibliotheque" / "Meubles" / "Chaise.kiv";
  const std::string absolu = platform::pathToColonName(fs::absolute(chaise));
  char relatif[TFileName::kLgNom] = {};
  ASSERT_EQ(TFileName::GetRelatifNameFromAbsoluteName(absolu.c_str(), relatif, nullptr), 0)
      << "the program's folder is not known after its start";
  ASSERT_EQ(relatif[0], ':') << relatif;
  for (const int16_t mode : {kBddModeApplication, kBddModeAbsolu}) {
    SCOPED_TRACE(mode);
    TKivDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    BddListe* liste = doc->GetBase()->GetAcc3Liste();
    ElemBddListe e;
    e.IElemBddListe(TFileName(absolu.c_str(), false, 0), mode, kBddAcc3);
    liste->Ajouter(&e);
    liste->Unlock();
    e.OublierBase();
    const fs::path plan = Home() / ("plan" + std::to_string(mode) + ".kiv");
    ASSERT_EQ(SaveAs(doc, plan), platform::kNoErr);
    doc->close();
    const std::string octets = ReadAll(plan);
    EXPECT_EQ(octets.find(absolu) != std::string::npos, mode == kBddModeAbsolu);
    EXPECT_EQ(octets.find(relatif) != std::string::npos, mode == kBddModeApplication);
    auto* rouvert = dynamic_cast<TKivDoc*>(app_.openFile(plan));
    ASSERT_NE(rouvert, nullptr) << app_.lastError();
    ElemBddListe* lue = rouvert->GetBase()->GetAcc3Liste()->GetEntree(1);
    ASSERT_NE(lue, nullptr);
    EXPECT_NE(lue->GetBase(), nullptr) << "the library is not found again";
    EXPECT_EQ(lue->CheminFichier(), fs::absolute(chaise).lexically_normal());
    rouvert->GetBase()->GetAcc3Liste()->Unlock();
    rouvert->close();
  }
  EXPECT_TRUE(host_.dialogs().posedDialogs().empty()) << "a library was said missing";
}

TEST_F(DocumentTest, TheProgramsNewDocumentFileReads) {
  const fs::path file = fs::path(KIV_TEST_DATA) / "documents" / "new-document.kiv";
  auto* doc = dynamic_cast<TKivDoc*>(app_.openFile(file));
  ASSERT_NE(doc, nullptr) << app_.lastError();
  EXPECT_FALSE(doc->isChanged());
  EXPECT_EQ(doc->GetBase()->GetNbElem(), 0u);
  ASSERT_NE(doc->GetBase()->GetListeCalque(), nullptr);
  EXPECT_EQ(doc->GetBase()->GetListeCalque()->GetNbElem(), 2u);
  // Written again, it has the same length and the same header.
  const fs::path copy = Home() / "copy.kiv";
  ASSERT_EQ(SaveAs(doc, copy, platform::kCommandSaveCopy), platform::kNoErr);
  const std::string original = ReadAll(file), written = ReadAll(copy);
  EXPECT_EQ(written.size(), original.size());
  EXPECT_EQ(written.substr(0, 32), original.substr(0, 32));
}

TEST_F(DocumentTest, UnreadableFilesAreNamedAndNothingElseIsLost) {
  TKivDoc* kept = NewDocument();
  ASSERT_NE(kept, nullptr);
  kept->setChanged(true);
  const std::string good = ReadAll(fs::path(KIV_TEST_DATA) / "documents" / "new-document.kiv");

  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated.kiv", good.substr(0, 200)},
      {"cut-in-the-header.kiv", good.substr(0, 20)},
      {"empty.kiv", ""},
      {"notes.txt", "Some text of another program\n"},
      // Another creator in an otherwise native header.
      {"other.kiv", std::string("10FKXXXX") + good.substr(8)},
      // An extension that only begins like a picture's.
      {"picture.pdf2", "%PDF-1.4 not ours"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Home() / c.name;
    std::ofstream(file, std::ios::binary) << c.bytes;
    const size_t messages = host_.messages().size();
    EXPECT_EQ(app_.openFile(file), nullptr);
    ASSERT_EQ(host_.messages().size(), messages + 1);
    EXPECT_NE(host_.messages().back().find(c.name), std::string::npos) << host_.messages().back();
    ASSERT_EQ(app_.documents().size(), 1u);
    EXPECT_TRUE(kept->isChanged());
  }
}

// A FIFO named like a document is refused at once: nothing waits for a writer. A name beyond
// ASCII titles the document as it is, and reaches the journal in UTF-8.
TEST_F(DocumentTest, NamesFromTheUserAreCheckedAndKeptInUtf8) {
  TKivDoc* kept = NewDocument();
  ASSERT_NE(kept, nullptr);
  const fs::path tube = Home() / "tube.kiv";
  ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
  EXPECT_EQ(app_.openFile(tube), nullptr);
  EXPECT_EQ(app_.documents().size(), 1u);

  const std::string nom = "Plan d'\u00E9t\u00E9 \u2013 maison \u21161 copy.kiv";
  ASSERT_EQ(SaveAs(kept, Home() / nom), platform::kNoErr);
  EXPECT_EQ(kept->title(), nom);
  EXPECT_TRUE(host_.chooseCommand(platform::kCommandClose));
  auto* again = dynamic_cast<TKivDoc*>(app_.openFile(Home() / nom));
  ASSERT_NE(again, nullptr) << app_.lastError();
  EXPECT_EQ(again->title(), nom);
  app_.setupMenus();
  EXPECT_EQ(again->GetKiVWin()->title(), nom);
  EXPECT_NE(Journal().find("Plan d'\u00E9t\u00E9 \u2013 maison "), std::string::npos) << Journal();
}

TEST_F(DocumentTest, APictureOpensEmptyAndIsNeverWrittenOver) {
  const fs::path picture = Home() / "scan.PDF";
  std::ofstream(picture, std::ios::binary) << "%PDF-1.4 a scanned plan";
  auto* doc = dynamic_cast<TKivDoc*>(app_.openFile(picture));
  ASSERT_NE(doc, nullptr) << app_.lastError();
  EXPECT_TRUE(host_.messages().empty());
  EXPECT_TRUE(doc->IsImageLiee());
  EXPECT_EQ(doc->GetBase()->GetNbElem(), 0u);

  // Save asks for a name, as Save As does.
  doc->setChanged(true);
  const fs::path drawing = Home() / "traced.kiv";
  ASSERT_EQ(SaveAs(doc, drawing, platform::kCommandSave), platform::kNoErr);
  EXPECT_EQ(ReadAll(picture), "%PDF-1.4 a scanned plan");
  EXPECT_EQ(ReadAll(drawing).substr(0, 4), "10FK");
  EXPECT_EQ(doc->file(), drawing);
  EXPECT_FALSE(doc->IsImageLiee());
}

// A locked document (mode 444, its folder writable) opens as an untitled copy: Save asks for a
// name, and choosing the locked file in the save dialog is refused with a message, the file and its
// protection untouched.
TEST_F(DocumentTest, ALockedDocumentOpensAsAnUntitledCopyAndIsNeverReplaced) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  const fs::path plan = Home() / "plan.kiv";
  ASSERT_EQ(SaveAs(doc, plan), platform::kNoErr);
  EXPECT_TRUE(host_.chooseCommand(platform::kCommandClose));
  fs::permissions(plan, fs::perms(0444));
  const std::string before = ReadAll(plan);

  auto* copy = dynamic_cast<TKivDoc*>(app_.openFile(plan));
  ASSERT_NE(copy, nullptr) << app_.lastError();
  EXPECT_FALSE(copy->hasFile());
  EXPECT_EQ(copy->title(), GetKivMessage(505));
  EXPECT_FALSE(copy->isChanged());
  // The message line says why the document is untitled.
  host_.idle();
  EXPECT_STREQ(gAfficheMessageBuffer,
               "\xD2plan.kiv\xD3 is locked: it was opened as an untitled copy, which you can save "
               "under another name.");

  // Save asks for a name, and the copy goes there.
  const fs::path elsewhere = Home() / "plan 2.kiv";
  ASSERT_EQ(SaveAs(copy, elsewhere, platform::kCommandSave), platform::kNoErr);
  EXPECT_EQ(copy->file(), elsewhere);
  EXPECT_EQ(ReadAll(plan), before);

  // Saving onto the locked file is refused with a message.
  copy->setChanged(true);
  EXPECT_EQ(SaveAs(copy, plan), kFilePermission);
  EXPECT_EQ(host_.messages().back(),
            "\xD2plan.kiv\xD3 is locked and was not replaced. Save the document under another name.");
  EXPECT_EQ(ReadAll(plan), before);
  EXPECT_EQ(fs::status(plan).permissions(), fs::perms(0444));
  EXPECT_EQ(copy->file(), elsewhere);
  EXPECT_TRUE(copy->isChanged());
}

TEST_F(DocumentTest, FailedSavesKeepTheOldFileAndTheChange) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  const fs::path plan = Home() / "plan.kiv";
  ASSERT_EQ(SaveAs(doc, plan), platform::kNoErr);
  const std::string before = ReadAll(plan);
  doc->setChanged(true);

  // Without the exchange library no export is written: each is refused before the save dialog,
  // with one message; the next write is native.
  for (int16_t format : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
    SCOPED_TRACE(format);
    const size_t messages = host_.messages().size();
    doc->SetFormatSortie(format);
    EXPECT_EQ(doc->doSave(TApplicationKiV::kCommandeCopie), TKivDoc::kExportRefusee);
    EXPECT_EQ(doc->GetFormatSortie(), 1);
    EXPECT_EQ(ReadAll(plan), before);
    EXPECT_TRUE(doc->isChanged());
    ASSERT_EQ(host_.messages().size(), messages + 1);
    EXPECT_EQ(host_.messages().back(), GetKivMessage(189));
  }
  EXPECT_EQ(host_.dialogs().posedFileDialogs().size(), 1u) << "only the first save's";
  const fs::path missing = Home() / "no-such-folder" / "plan.kiv";
  EXPECT_NE(SaveAs(doc, missing), platform::kNoErr);
  EXPECT_TRUE(doc->isChanged());
  EXPECT_EQ(doc->file(), plan);
  EXPECT_FALSE(host_.messages().empty());

  EXPECT_EQ(doc->doSave(platform::kCommandSave), platform::kNoErr);
  EXPECT_FALSE(doc->isChanged());
  EXPECT_EQ(ReadAll(plan).substr(0, 4), "10FK");
}

// A Save As that is refused (the folder is missing, or the user may not write there) leaves an
// unchanged document unchanged, with its file, its name and its window's title, so that closing
// it asks nothing; a changed document stays changed.
TEST_F(DocumentTest, ARefusedSaveAsLeavesTheDocumentAsItWas) {
  const fs::path plan = Home() / "b.kiv";
  {
    TKivDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(SaveAs(doc, plan), platform::kNoErr);
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandClose));
  }
  const fs::path ferme = Home() / "locked";
  fs::create_directory(ferme);
  fs::permissions(ferme, fs::perms(0555));
  const struct {
    const char* cause;
    fs::path cible;
    bool ordinaire;
  } cas[] = {
      {"missing folder", Home() / "nonexist" / "c.kiv", false},
      {"folder not writable", ferme / "c.kiv", true},
  };
  for (const auto& c : cas) {
    for (const bool change : {false, true}) {
      SCOPED_TRACE(std::string(c.cause) + (change ? ", changed" : ", unchanged"));
      auto* doc = dynamic_cast<TKivDoc*>(app_.openFile(plan));
      ASSERT_NE(doc, nullptr) << app_.lastError();
      app_.processCommands();
      if (change) kivtest::ChangerDocument(*doc, app_);
      ASSERT_EQ(doc->isChanged(), change);
      app_.setupMenus();
      ASSERT_EQ(doc->GetKiVWin()->title(), "b.kiv");
      const std::string octets = ReadAll(plan);
      const size_t messages = host_.messages().size();
      host_.dialogs().answerFile(c.cible);
      const auto sauver = [&] { EXPECT_TRUE(host_.chooseCommand(platform::kCommandSaveAs)); };
      if (c.ordinaire)
        ASSERT_TRUE(kivtest::CommeUtilisateurOrdinaire(sauver));
      else
        sauver();
      app_.processCommands();
      app_.setupMenus();
      EXPECT_EQ(host_.messages().size(), messages + 1);
      EXPECT_FALSE(fs::exists(c.cible));
      EXPECT_EQ(doc->isChanged(), change);
      EXPECT_EQ(doc->file(), plan);
      EXPECT_EQ(doc->title(), "b.kiv");
      EXPECT_EQ(doc->GetKiVWin()->title(), "b.kiv");
      EXPECT_EQ(ReadAll(plan), octets);
      // Closing an unchanged document asks nothing; a changed one is asked about (and not saved).
      if (change) host_.dialogs().answerDialog(platform::kDontSaveItem);
      const size_t questions = host_.dialogs().posedDialogs().size();
      ASSERT_TRUE(host_.chooseCommand(platform::kCommandClose));
      EXPECT_EQ(host_.dialogs().posedDialogs().size(), questions + (change ? 1u : 0u));
      EXPECT_TRUE(app_.documents().empty());
    }
  }
}

// A plan that only its owner may write (mode 0200) and that has a second hard link, saved again by
// its owner. Root, who may read it, writes it over in place: both names show the new version. An
// ordinary user, who may not read it, cannot keep its previous contents aside while writing over
// it: the plan is replaced whole, and the message line says that the other name still shows the
// previous version. Either way the plan keeps its mode and opens again.
TEST_F(DocumentTest, APlanOnlyItsOwnerMayWriteWithASecondLinkIsSavedWhole) {
  for (const bool ordinaire : {false, true}) {
    if (!ordinaire && ::geteuid() != 0) continue;
    SCOPED_TRACE(ordinaire ? "an ordinary user" : "root");
    const fs::path dossier = Home() / (ordinaire ? "ordinaire" : "racine");
    fs::create_directory(dossier);
    const fs::path plan = dossier / "plan.kiv", lien = dossier / "lien.kiv";
    TKivDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(SaveAs(doc, plan), platform::kNoErr);
    const std::string ancien = ReadAll(plan);
    fs::create_hard_link(plan, lien);
    fs::permissions(plan, fs::perms(0200));
    doc->GetPrefs()->fAcc3Param->fEchelleX.Set(2.5);
    doc->setChanged(true);
    int32_t status = -1;
    const auto sauver = [&] { status = doc->doSave(platform::kCommandSave); };
    if (ordinaire)
      ASSERT_TRUE(kivtest::CommeUtilisateurOrdinaire(sauver));
    else
      sauver();
    EXPECT_EQ(status, platform::kNoErr);
    EXPECT_FALSE(doc->isChanged());
    host_.idle();
    const std::string ligne = gAfficheMessageBuffer;
    EXPECT_NE(ligne.find(ordinaire ? "\xD2plan.kiv\xD3 was saved as a new file: its other names"
                                   : "\xD2plan.kiv\xD3 was saved by writing over the file"),
              std::string::npos)
        << ligne;
    const std::string nouveau = ReadAll(plan);
    EXPECT_NE(nouveau, ancien);
    EXPECT_EQ(ReadAll(lien), ordinaire ? ancien : nouveau);
    EXPECT_EQ(fs::hard_link_count(plan), ordinaire ? 1u : 2u);
    EXPECT_EQ(fs::status(plan).permissions(), fs::perms(0200));
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandClose));
    fs::permissions(plan, fs::perms(0600));
    auto* rouvert = dynamic_cast<TKivDoc*>(app_.openFile(plan));
    ASSERT_NE(rouvert, nullptr) << app_.lastError();
    EXPECT_EQ(rouvert->GetPrefs()->fAcc3Param->fEchelleX.Get(), 2.5);
    rouvert->close();
  }
}

// The formats nobody writes (drawing exchange, the 3D scene) are refused before any dialog, by
// Save a Copy and by Save As alike, with the exchange library there: the file the user would have
// chosen is neither made nor emptied. The written formats still reach the exchange library.
TEST_F(DocumentTest, FormatsThatAreNotWrittenNeverTouchAFile) {
  TKivDoc::InstallerExportation([](TKivDoc&, int16_t format, const fs::path& path) -> int32_t {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "export " << format;
    return 0;
  });
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  const fs::path scene = Home() / "scene.Q3DB";
  std::ofstream(scene, std::ios::binary) << "kept";
  for (const platform::CommandNumber command :
       {TApplicationKiV::kCommandeCopie, platform::kCommandSaveAs}) {
    for (int16_t format : {2, 3, 9, 10}) {
      SCOPED_TRACE(testing::Message() << command << " " << format);
      const size_t poses = host_.dialogs().posedFileDialogs().size();
      host_.dialogs().answerFile(scene);
      doc->SetFormatSortie(format);
      EXPECT_EQ(doc->doSave(command), TKivDoc::kExportRefusee);
      EXPECT_EQ(doc->GetFormatSortie(), 1);
      EXPECT_EQ(ReadAll(scene), "kept");
      ASSERT_FALSE(host_.messages().empty());
      EXPECT_EQ(host_.messages().back(), GetKivMessage(189));
      EXPECT_EQ(host_.messages().back().find("FINIR"), std::string::npos);
      // No dialog was posed: its answer is still waiting.
      EXPECT_EQ(host_.dialogs().posedFileDialogs().size(), poses);
      EXPECT_EQ(host_.dialogs().chooseNameToSave("", ""), scene);
    }
  }
  const fs::path image = Home() / "vue.PICT";
  host_.dialogs().answerFile(image);
  doc->SetFormatSortie(6);
  EXPECT_EQ(doc->doSave(TApplicationKiV::kCommandeCopie), platform::kNoErr);
  EXPECT_EQ(ReadAll(image), "export 6");
  TKivDoc::InstallerExportation(nullptr);
}

TEST_F(DocumentTest, SaveDialogAndFileFollowTheOutputFormat) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  const platform::CommandNumber copie = TApplicationKiV::kCommandeCopie;
  const struct {
    int16_t format;
    platform::CommandNumber command;
    uint32_t type;
    int16_t prompt;  // 0: the framework's
    const char* name;
  } cases[] = {
      {1, copie, fourCharCode("KF01"), 0, nullptr},
      {2, copie, 0, 191, "Untitled.DWG"},
      {3, copie, fourCharCode("TEXT"), 190, "Untitled.DXF"},
      {4, copie, fourCharCode("PICT"), 192, "Untitled.PICT"},
      {5, copie, fourCharCode("JPEG"), 199, "Untitled.jpg"},
      {8, copie, fourCharCode("TEXT"), 194, "Untitled.HPGL2"},
      {10, copie, fourCharCode("KF01"), 196, "Untitled.Q3DT"},
      {11, copie, fourCharCode("TEXT"), 198, "Untitled.WRL"},
      {5, platform::kCommandSaveAs, fourCharCode("KF01"), 199, "Untitled.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    doc->SetFormatSortie(c.format);
    EXPECT_EQ(TApplicationKiV::DoMakeFile(c.command, c.format).type, c.type);
    // The save dialog offers the document's types for a document only.
    EXPECT_EQ(doc->saveFileTypes(c.command).empty(), c.type != fourCharCode("KF01"));
    if (c.prompt != 0) {
      EXPECT_EQ(doc->savePrompt(c.command), GetKivMessage(c.prompt));
      EXPECT_EQ(doc->proposedSaveName(c.command), c.name);
    } else {
      EXPECT_EQ(doc->proposedSaveName(c.command),
                doc->FileBasedDocument::proposedSaveName(c.command));
    }
  }
  doc->SetFormatSortie(1);
}

TEST_F(DocumentTest, DeferredCommands) {
  // A long alert text is cut, never overrun.
  const std::string longText(600, 'x');
  TCommandAlerteStrKiV alert(TKivDoc::kCommandeAlerte, longText.c_str());
  EXPECT_EQ(std::strlen(alert.texte()), 511u);
  TCommandAlerteStrKiV none(TKivDoc::kCommandeAlerte, nullptr);
  EXPECT_STREQ(none.texte(), "");

  // Without a document the number goes to the application.
  app_.postCommand(std::make_unique<TCommandKiV>(TApplicationKiV::kCommandeLayout, nullptr));
  app_.processCommands();
  ASSERT_EQ(app_.documents().size(), 1u);
  EXPECT_TRUE(dynamic_cast<TKivDoc*>(app_.documents().front().get())->IsLayout());

  // Alerts of the folders below are shown once the current event is over.
  host_.dialogs().answerDialog(platform::kOkItem);
  PostAlerte(5);
  EXPECT_TRUE(host_.dialogs().posedDialogs().empty());
  app_.processCommands();
  ASSERT_EQ(host_.dialogs().posedDialogs().size(), 1u);
  EXPECT_EQ(host_.dialogs().posedDialogs()[0].templateNumber, 1056);
  EXPECT_EQ(host_.dialogs().posedDialogs()[0].initial.at(fourCharCode("stat")).text,
            GetKivMessage(5));
}

TEST_F(DocumentTest, AutomaticSaveOnlyForChangedDocumentsWithAFile) {
  ASSERT_NE(gPref, nullptr);
  gPref->fSauvegardeAuto = 1;
  TKivDoc::ResetAutoSave();
  TKivDoc* untitled = NewDocument();
  ASSERT_NE(untitled, nullptr);
  kivtest::ChangerDocument(*untitled, app_);
  host_.advanceClock(700);
  untitled->AutoSave();
  app_.processCommands();
  EXPECT_TRUE(host_.dialogs().posedFileDialogs().empty()) << "an untitled document asks nothing";
  EXPECT_TRUE(untitled->isChanged());

  TKivDoc* titled = NewDocument();
  ASSERT_NE(titled, nullptr);
  const fs::path plan = Home() / "plan.kiv";
  ASSERT_EQ(SaveAs(titled, plan), platform::kNoErr);
  const size_t dialogs = host_.dialogs().posedFileDialogs().size();
  kivtest::ChangerDocument(*titled, app_);
  host_.advanceClock(100);
  titled->AutoSave();  // within the period that the other document's check started
  app_.processCommands();
  EXPECT_TRUE(titled->isChanged());
  host_.advanceClock(600);
  titled->AutoSave();
  app_.processCommands();
  EXPECT_FALSE(titled->isChanged()) << "saved in place";
  EXPECT_EQ(host_.dialogs().posedFileDialogs().size(), dialogs);

  gPref->fSauvegardeAuto = 0;
  kivtest::ChangerDocument(*titled, app_);
  host_.advanceClock(700);
  titled->AutoSave();
  app_.processCommands();
  EXPECT_TRUE(titled->isChanged());
}

// Work done with the mouse alone is saved too: a pointer move, a press and a wheel turn in the
// document's window each check the automatic save.
TEST_F(DocumentTest, AutomaticSaveIsCheckedOnEveryMouseEventOfTheWindow) {
  ASSERT_NE(gPref, nullptr);
  gPref->fSauvegardeAuto = 1;
  TKivDoc::ResetAutoSave();
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  const fs::path plan = Home() / "souris.kiv";
  ASSERT_EQ(SaveAs(doc, plan), platform::kNoErr);
  platform::View* vue = doc->GetKiVView();
  ASSERT_NE(vue, nullptr);
  const struct {
    const char* nom;
    std::function<void()> geste;
  } cas[] = {
      {"move", [&] { host_.moveMouse(*vue, {120, 90}); }},
      {"click", [&] { host_.click(*vue, {130, 95}); }},
      {"wheel", [&] { host_.turnWheel(*vue, {140, 100}, 0, 1); }},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    kivtest::ChangerDocument(*doc, app_);
    ASSERT_TRUE(doc->isChanged());
    const std::string avant = ReadAll(plan);
    host_.advanceClock(700);
    k.geste();
    app_.processCommands();
    EXPECT_FALSE(doc->isChanged());
    EXPECT_NE(ReadAll(plan), avant) << "the change was written";
  }
  gPref->fSauvegardeAuto = 0;
}

TEST_F(DocumentTest, WindowMenuNamesMainWindowsAndHoldsThirtyTwo) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  app_.setupMenus();
  EXPECT_EQ(app_.DerniereFenetreMenu(), TApplicationKiV::kPremiereFenetre + 1);
  EXPECT_EQ(doc->GetKiVWin()->title(), "Untitled");

  platform::Window* second = doc->makeWindow(TKivDoc::kGabaritFenetre);
  ASSERT_NE(second, nullptr);
  second->setIdentifier(fourCharCode("WIND"));
  second->select();
  app_.setupMenus();
  EXPECT_EQ(doc->windows()[0]->title(), "Untitled:1");
  EXPECT_EQ(second->title(), "Untitled:2");
  EXPECT_EQ(app_.FenetreDuMenu(TApplicationKiV::kPremiereFenetre + 1), second);
  EXPECT_TRUE(app_.menuCommand(TApplicationKiV::kPremiereFenetre));
  // In front of the document windows (the coordinates window it opened with floats above them).
  EXPECT_EQ(app_.activeWindow(), doc->windows()[0]);

  // Level 3 redraws the main drawing view alone, level 1 every drawing view.
  app_.processCommands();
  host_.clearDrawn();
  doc->Tracer(3);
  ASSERT_EQ(host_.drawnAreas(fourCharCode("VKIV")).size(), 1u);
  for (const auto& drawn : host_.drawn()) {
    if (drawn.identifier == fourCharCode("VKIV")) {
      EXPECT_EQ(drawn.view, doc->GetKiVView());
    }
  }
  host_.clearDrawn();
  doc->Tracer(1);
  EXPECT_EQ(host_.drawnAreas(fourCharCode("VKIV")).size(), 2u);
  host_.clearDrawn();
  doc->Tracer(5);
  EXPECT_TRUE(host_.drawn().empty());

  // With Option, the document's windows go back to their places and the others close.
  platform::Window* tools = doc->makeWindow(TKivDoc::kGabaritFenetre);
  tools->setIdentifier(TApplicationKiV::kPaletteOutils);
  platform::Window* other = doc->makeWindow(TKivDoc::kGabaritFenetre);
  other->setIdentifier(fourCharCode("XXXX"));
  second->setFrame(platform::Rect{0, 0, 300, 200});
  platform::keyboardState().setModifiers(platform::kOptionKey);
  EXPECT_TRUE(app_.menuCommand(TApplicationKiV::kPremiereFenetre + 1));
  platform::keyboardState().setModifiers(platform::kNoModifier);
  EXPECT_EQ(second->frame(), (platform::Rect{72, 43, 633, 473}));
  EXPECT_EQ(tools->frame().topLeft(), (platform::Point{5, 35}));
  // The other window closed, and so did the coordinates window the document opened with.
  EXPECT_EQ(doc->windows().size(), 3u) << "the other window closed";

  for (int i = 0; i < 40; ++i)
    doc->makeWindow(TKivDoc::kGabaritFenetre)->setIdentifier(fourCharCode("WIND"));
  app_.setupMenus();
  EXPECT_EQ(app_.DerniereFenetreMenu(),
            TApplicationKiV::kPremiereFenetre + TApplicationKiV::kNbFenetresMenu);
  EXPECT_EQ(app_.FenetreDuMenu(TApplicationKiV::kPremiereFenetre + 32), nullptr);
}

TEST_F(DocumentTest, NewDocumentsAreNamedApartAndTheWindowMenuFollows) {
  std::vector<TKivDoc*> docs;
  for (int i = 0; i < 3; ++i) docs.push_back(NewDocument());
  ASSERT_NE(docs[2], nullptr);
  const auto titres = [&] {
    std::vector<std::string> t;
    for (const auto& d : app_.documents()) t.push_back(d->title());
    return t;
  };
  const auto entrees = [&] {
    std::vector<std::string> noms;
    for (const auto& i : app_.menuBar().findMenu(TApplicationKiV::kMenuFenetres)->items)
      if (i.added) noms.push_back(i.item.text);
    return noms;
  };
  EXPECT_EQ(titres(), (std::vector<std::string>{"Untitled", "Untitled 2", "Untitled 3"}));
  EXPECT_EQ(entrees(), titres());

  // A name given up is given again.
  docs[1]->close();
  TKivDoc* encore = NewDocument();
  ASSERT_NE(encore, nullptr);
  EXPECT_EQ(encore->title(), "Untitled 2");
  EXPECT_EQ(entrees(), titres());

  // A new name in the window menu reaches the window system, though no item changed state.
  app_.setupMenus();
  const int avant = host_.menuChanges();
  docs[0]->setTitle("plan.kiv");
  app_.setupMenus();
  EXPECT_EQ(entrees().front(), "plan.kiv");
  EXPECT_GT(host_.menuChanges(), avant);
}

// New document windows open down a cascade that goes round within the screen's free area, their
// whole extent counted (a menu bar and a window manager's frame around them), each round one step
// further right than the last until a round would leave the screen, never exactly over an open
// window while a place is free, and no larger than the screen holds from their place. Each case
// opens documents, closes some (by their rank) and then opens one more window: a document, or a
// second window on the front document (32260).
TEST_F(DocumentTest, NewWindowsCascadeWithinTheScreenAndNeverExactlyOverAnother) {
  using platform::Point;
  using platform::Rect;
  // On 1024 by 768 with nothing around the windows: 8 steps down, 4 rounds across.
  const Rect petit{0, 0, 1024, 768}, grand{0, 0, 1280, 1024};
  // A menu bar of 19 and a window manager's title bar of 20, borders of 1 and a foot of 5: 19
  // steps down on 1280 by 1024, and 5 rounds.
  const Rect bords{1, 39, 1, 5};
  const struct Cas {
    const char* nom;
    Rect ecran;
    Rect autour;
    int ouverts;
    std::vector<int> fermes;
    bool secondeFenetre;
    Point attendu;
    Point taille;
  } cas[] = {
      {"first", petit, {}, 0, {}, false, {20, 20}, {800, 600}},
      {"down the cascade", petit, {}, 3, {}, false, {80, 80}, {800, 600}},
      {"last step that fits", petit, {}, 7, {}, false, {160, 160}, {800, 600}},
      {"a new round one step right", petit, {}, 8, {}, false, {40, 20}, {800, 600}},
      {"past the taken steps", petit, {}, 8, {2}, false, {40, 20}, {800, 600}},
      {"the last round's last step", petit, {}, 31, {}, false, {220, 160}, {800, 600}},
      {"back to the left when the screen is full", petit, {}, 32, {0}, false, {20, 20}, {800, 600}},
      {"a step given up is taken again", petit, {}, 32, {9}, false, {60, 40}, {800, 600}},
      {"screen moved by a panel", {0, 30, 1024, 798}, {}, 8, {0}, false, {40, 50}, {800, 600}},
      {"round after the 21st", grand, {}, 21, {0}, false, {40, 20}, {800, 600}},
      {"first, under its bars", grand, bords, 0, {}, false, {21, 59}, {800, 600}},
      {"last step whose foot is on the screen", grand, bords, 18, {}, false, {381, 419},
       {800, 600}},
      {"a new round under its bars", grand, bords, 19, {}, false, {41, 59}, {800, 600}},
      {"a second window", petit, {}, 1, {}, true, {40, 40}, {800, 600}},
      {"a second window past a taken step", petit, {}, 2, {0}, true, {60, 60}, {800, 600}},
      {"a screen smaller than the window", {0, 0, 640, 480}, {}, 0, {}, false, {20, 20},
       {620, 460}},
      {"a screen smaller than the window and its bars", {0, 0, 640, 480}, bords, 0, {}, false,
       {21, 59}, {618, 416}},
  };
  for (const Cas& c : cas) {
    host_.setScreen(c.ecran);
    host_.setFrameOutset(c.autour);
    std::vector<TKivDoc*> docs;
    for (int i = 0; i < c.ouverts; ++i) docs.push_back(NewDocument());
    for (int rang : c.fermes) docs[static_cast<size_t>(rang)]->close();
    platform::Window* w = nullptr;
    if (c.secondeFenetre) {
      TKivDoc* doc = docs.back();
      ASSERT_EQ(doc->DoMenuChoice(32260), 0) << c.nom;
      w = doc->windows().back();
    } else {
      TKivDoc* doc = NewDocument();
      ASSERT_NE(doc, nullptr) << c.nom;
      w = doc->GetKiVWin();
    }
    ASSERT_NE(w, nullptr) << c.nom;
    const Rect f = w->frame();
    EXPECT_EQ(f.topLeft(), c.attendu) << c.nom;
    EXPECT_EQ((Point{f.width(), f.height()}), c.taille) << c.nom;
    const Rect entier{f.left - c.autour.left, f.top - c.autour.top, f.right + c.autour.right,
                      f.bottom + c.autour.bottom};
    EXPECT_EQ(entier.intersected(c.ecran), entier) << c.nom << ": off the screen";
    for (platform::Window* autre : app_.windows()) {
      if (autre != w && !autre->isFloating()) {
        EXPECT_NE(autre->frame().topLeft(), f.topLeft()) << c.nom << ": over " << autre->title();
      }
    }
    while (!app_.documents().empty()) app_.documents().back()->close();
  }
  host_.setFrameOutset(Rect{});
}

TEST_F(DocumentTest, AFileOpenAlreadyComesToTheFront) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  const fs::path plan = Home() / "plan.kiv";
  ASSERT_EQ(SaveAs(doc, plan), platform::kNoErr);
  TKivDoc* autre = NewDocument();
  ASSERT_NE(autre, nullptr);
  EXPECT_EQ(app_.activeWindow(), autre->GetKiVWin());
  // The same file, under another spelling of its path.
  EXPECT_EQ(app_.openFile(Home() / "." / "plan.kiv"), nullptr);
  EXPECT_EQ(app_.documents().size(), 2u);
  EXPECT_EQ(app_.activeWindow(), doc->GetKiVWin());
  EXPECT_TRUE(host_.messages().empty()) << host_.messages().front();
}

// The texts are the bundle's, in Mac Roman: the quotes are the bytes D2 and D3.
TEST_F(DocumentTest, FilesThatCannotBeOpenedOrSavedSayWhy) {
  fs::create_directory(Home() / "plans.kiv");
  EXPECT_EQ(app_.openFile(Home() / "plans.kiv"), nullptr);
  ASSERT_EQ(host_.messages().size(), 1u);
  EXPECT_EQ(host_.messages().back(), "\xD2plans.kiv\xD3 is a folder, not a KiV document.");
  // A file the user may not read, as an ordinary user meets it whoever runs the tests.
  const fs::path ferme = Home() / "locked.kiv";
  std::ofstream(ferme) << "10FK";
  fs::permissions(ferme, fs::perms::none);
  ASSERT_TRUE(kivtest::CommeUtilisateurOrdinaire([&] { EXPECT_EQ(app_.openFile(ferme), nullptr); }));
  EXPECT_EQ(host_.messages().back(),
            "The document \xD2locked.kiv\xD3 cannot be opened: you do not have permission to "
            "read it.");

  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  const struct {
    int32_t status;
    const char* texte;
  } sauvegardes[] = {
      {-54,
       "\xD2plan.kiv\xD3 could not be saved: you do not have permission to write there. The "
       "previous version is unchanged."},
      {-34,
       "\xD2plan.kiv\xD3 could not be saved: the disk is full. The previous version is "
       "unchanged."},
      {-36, "\xD2plan.kiv\xD3 could not be saved. The previous version is unchanged."},
  };
  // A previous version stands at the name...
  std::ofstream(Home() / "plan.kiv") << "10FK";
  for (const auto& s : sauvegardes)
    EXPECT_EQ(doc->saveFailureText(Home() / "plan.kiv", s.status), s.texte) << s.status;
  // ...or none does.
  fs::remove(Home() / "plan.kiv");
  EXPECT_EQ(doc->saveFailureText(Home() / "plan.kiv", -36), "\xD2plan.kiv\xD3 could not be saved.");
  // A real failure is said in those words, without a status number.
  doc->setChanged(true);
  EXPECT_NE(SaveAs(doc, Home() / "no-such-folder" / "plan.kiv"), platform::kNoErr);
  EXPECT_EQ(host_.messages().back().rfind("\xD2plan.kiv\xD3 could not be saved", 0), 0u)
      << host_.messages().back();
  EXPECT_EQ(host_.messages().back().find("error"), std::string::npos);
}

// File > Open offers, beside KiV documents, the older drawings and models the import reads and
// text files, all at once at first.
TEST_F(DocumentTest, OpenOffersTheOlderDrawingsAndModels) {
  const auto filtres = app_.fileTypeFilters(platform::kCommandOpen);
  // The dialog starts on its first choice: every kind Open reads shows there at once.
  ASSERT_FALSE(filtres.empty());
  const auto auDebut = [&](const std::string& nom) {
    for (const std::string& motif : filtres.front().patterns)
      if (motif != "*" && fnmatch(motif.c_str(), nom.c_str(), 0) == 0) return true;
    return false;
  };
  for (const char* nom : {"plan.kiv", "feuille.kfly", "plan2d.drw", "plan2d.bin", "maison3d.mod",
                          "notes.txt"})
    EXPECT_TRUE(auDebut(nom)) << nom;
  EXPECT_FALSE(auDebut("photo.jpg"));
  // Each kind can be chosen alone too.
  auto seul = [&](const std::string& nom) {
    for (size_t i = 1; i < filtres.size(); ++i)
      if (filtres[i].patterns != std::vector<std::string>{"*"})
        for (const std::string& motif : filtres[i].patterns)
          if (fnmatch(motif.c_str(), nom.c_str(), 0) == 0) return filtres[i].label;
    return std::string();
  };
  EXPECT_EQ(seul("plan.kiv"), "KiV documents");
  for (const char* ancien : {"plan2d.drw", "plan2d.bin", "maison3d.mod"}) {
    ASSERT_TRUE(fs::exists(fs::path(KIV_TEST_DATA) / "import" / ancien)) << ancien;
    EXPECT_EQ(seul(ancien), "Older drawings and models") << ancien;
  }
  EXPECT_EQ(filtres.back().patterns, std::vector<std::string>{"*"});
}

// The save dialog offers a KiV document: the document's name with ".kiv", that type first.
TEST_F(DocumentTest, TheSaveDialogProposesAKiVDocument) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  const auto proposed = [&](platform::CommandNumber command) {
    host_.dialogs().cancelFile();
    EXPECT_EQ(doc->doSave(command), platform::kUserCancelled);
    return host_.dialogs().posedFileDialogs().back();
  };
  const auto untitled = proposed(platform::kCommandSaveAs);
  EXPECT_EQ(untitled.proposedName, "Untitled.kiv");
  ASSERT_FALSE(untitled.filters.empty());
  EXPECT_EQ(untitled.filters.front().label, "KiV documents");
  EXPECT_EQ(untitled.filters.front().patterns, std::vector<std::string>{"*.kiv"});
  ASSERT_EQ(SaveAs(doc, Home() / "plan.kiv"), platform::kNoErr);
  EXPECT_EQ(proposed(platform::kCommandSaveAs).proposedName, "plan.kiv");
  EXPECT_EQ(proposed(platform::kCommandSaveCopy).proposedName, "plan copy.kiv");
}

// The save dialog opens where the user can write: beside the document's file; for a document
// without one, in the folder of the last save of this run (a copy's included), else at home; a
// last folder since removed counts no more. Never the program's working folder.
TEST_F(DocumentTest, TheSaveDialogOpensBesideTheFileElseWhereTheLastSaveWentElseAtHome) {
  platform::forgetLastSaveFolder();
  const fs::path maison = Home() / "maison", plans = Home() / "plans", autres = Home() / "autres";
  for (const fs::path& d : {maison, plans, autres}) fs::create_directories(d);
  kivtest::ScopedEnv env;
  env.set("HOME", maison.c_str());
  const auto ouvertDans = [&](TKivDoc* doc, platform::CommandNumber command) {
    host_.dialogs().cancelFile();
    EXPECT_EQ(doc->doSave(command), platform::kUserCancelled);
    return host_.dialogs().posedFileDialogs().back().startAt;
  };
  TKivDoc* a = NewDocument();
  TKivDoc* b = NewDocument();
  ASSERT_TRUE(a != nullptr && b != nullptr);
  EXPECT_EQ(ouvertDans(a, platform::kCommandSave), maison);
  EXPECT_EQ(ouvertDans(a, platform::kCommandSaveAs), maison);
  ASSERT_EQ(SaveAs(a, plans / "a.kiv"), platform::kNoErr);
  EXPECT_EQ(ouvertDans(b, platform::kCommandSave), plans);
  ASSERT_EQ(SaveAs(b, autres / "b.kiv", platform::kCommandSaveCopy), platform::kNoErr);
  EXPECT_FALSE(b->hasFile());
  EXPECT_EQ(ouvertDans(b, platform::kCommandSaveAs), autres);
  EXPECT_EQ(ouvertDans(a, platform::kCommandSaveAs), plans);
  fs::remove_all(autres);
  EXPECT_EQ(ouvertDans(b, platform::kCommandSave), maison);
  platform::forgetLastSaveFolder();
}

TEST_F(DocumentTest, TheMenusHoldSaveACopyRevertAndAbout) {
  for (platform::CommandNumber c :
       {platform::kCommandSaveCopy, platform::kCommandRevert, platform::kCommandAbout})
    EXPECT_NE(app_.menuBar().findCommand(c), nullptr) << c;
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(SaveAs(doc, Home() / "plan.kiv"), platform::kNoErr);
  kivtest::ChangerDocument(*doc, app_);
  // Revert asks before it drops the changes; cancelled, they stay.
  host_.dialogs().answerDialog(platform::kCancelItem);
  EXPECT_TRUE(host_.chooseCommand(platform::kCommandRevert));
  EXPECT_TRUE(doc->isChanged());
  host_.dialogs().answerDialog(platform::kRevertItem);
  EXPECT_TRUE(host_.chooseCommand(platform::kCommandRevert));
  EXPECT_FALSE(doc->isChanged());
  EXPECT_TRUE(host_.dialogs().scriptDone());
  EXPECT_TRUE(host_.dialogs().errors().empty());

  // The about box is its template's window, posed with the version and the build day in its
  // fields.
  struct Lecteur : platform::ModalRunner {
    int16_t modele = 0;
    std::string version, date;
    void runModal(platform::ModalWindow& boite) override {
      modele = boite.templateNumber();
      auto texte = [&](uint32_t id) {
        auto* champ = dynamic_cast<platform::Control*>(boite.window().findSubView(id));
        return champ != nullptr ? champ->text() : std::string();
      };
      version = texte(fourCharCode("vers"));
      date = texte(fourCharCode("date"));
      boite.dismiss(fourCharCode("okok"));
    }
  } lecteur;
  {
    platform::ScopedModalRunner portee(&lecteur);
    EXPECT_TRUE(host_.chooseCommand(platform::kCommandAbout));
  }
  EXPECT_EQ(lecteur.modele, TApplicationKiV::kGabaritAPropos);
  EXPECT_EQ(lecteur.version, "0.1");
  EXPECT_TRUE(std::regex_match(lecteur.date, std::regex(R"(\d{4}-\d{1,3})"))) << lecteur.date;
  // The build date as the year and the day of the year, the months counted without a leap day.
  const struct {
    const char* date;
    const char* vu;
  } dates[] = {{"Apr  5 2018", "2018-95"},  {"Jan  1 2020", "2020-1"},
               {"Mar  1 2024", "2024-60"},  {"Dec 18 2026", "2026-352"},
               {"Dec 31 2024", "2024-365"}, {"Xyz 31 2024", ""},
               {"", ""}};
  for (const auto& d : dates) EXPECT_EQ(TApplicationKiV::DateAPropos(d.date), d.vu) << d.date;
}

TEST_F(DocumentTest, CommandKeysOfTheTableAndOfTheMenus) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  doc->setChanged(true);
  // Command-Shift-S: the table's row names a menu this bundle lacks, so the menus' own Save As
  // takes it.
  host_.dialogs().cancelFile();
  EXPECT_TRUE(app_.doCommandKeyEvent(
      platform::KeyEvent::ofChar('s', platform::kCommandKey | platform::kShiftKey)));
  ASSERT_EQ(host_.dialogs().posedFileDialogs().size(), 1u);
  EXPECT_EQ(host_.dialogs().posedFileDialogs()[0].kind,
            platform::HeadlessDialogs::FileDialogKind::Save);
  // Pop-up menus of palettes and dialogs are not menu choices.
  EXPECT_FALSE(app_.menuEvent(1000, 1));
  EXPECT_FALSE(app_.menuEvent(2015, 1));
  // Alt+Ctrl+U brings the first window of the Window menu's list forward: the application's
  // entry, which the document passes on without calling it a command that is not available.
  auto* line =
      dynamic_cast<platform::Control*>(doc->GetKiVWin()->findSubView(fourCharCode("mess")));
  ASSERT_NE(line, nullptr);
  doc->AfficheMessage("%s", "");
  EXPECT_TRUE(app_.doCommandKeyEvent(
      platform::KeyEvent::ofChar('u', platform::kCommandKey | platform::kOptionKey)));
  EXPECT_EQ(line->text(), "");
  EXPECT_EQ(app_.activeWindow(), doc->GetKiVWin());
}

// Alt+Ctrl+U and Alt+Ctrl+P bring the first and the second document forward as they are: the
// Option of the combination does not put the document's windows back to their first places,
// close its other windows or move its palettes.
TEST_F(DocumentTest, AWindowBroughtForwardByItsKeysKeepsItsPlaceAndItsPalettes) {
  TKivDoc* docs[2] = {NewDocument(), NewDocument()};
  ASSERT_NE(docs[0], nullptr);
  ASSERT_NE(docs[1], nullptr);
  std::vector<std::pair<platform::Window*, platform::Rect>> cadres;
  for (int i = 0; i < 2; ++i) {
    TKivDoc* doc = docs[i];
    doc->GetKiVWin()->setFrame(platform::Rect{200 + 40 * i, 120, 800, 600});
    platform::Window* outils = doc->makeWindow(TKivDoc::kGabaritFenetre);
    outils->setIdentifier(TApplicationKiV::kPaletteOutils);
    outils->setFrame(platform::Rect{700, 100 + 10 * i, 760, 400});
    doc->makeWindow(TKivDoc::kGabaritFenetre)->setIdentifier(fourCharCode("PRF1"));
    for (platform::Window* w : doc->windows()) cadres.emplace_back(w, w->frame());
  }
  const char touches[2] = {'u', 'p'};
  for (int i : {1, 0, 1}) {
    SCOPED_TRACE(touches[i]);
    app_.keyDown(
        platform::KeyEvent::ofChar(touches[i], platform::kCommandKey | platform::kOptionKey));
    platform::keyboardState().setModifiers(platform::kNoModifier);
    EXPECT_EQ(app_.activeWindow(), docs[i]->GetKiVWin());
    // Its window, the coordinates window it opened with, and the palette and page made here.
    for (TKivDoc* doc : docs) EXPECT_EQ(doc->windows().size(), 4u) << "a window closed";
    for (const auto& [w, cadre] : cadres) EXPECT_EQ(w->frame(), cadre) << "a window moved";
  }
}

// A window of the same document in front (the typed-point window of a Control-click, say) leaves
// the document's palettes shown; another document's window in front hides them.
TEST_F(DocumentTest, PalettesStayWhileAWindowOfTheirDocumentIsInFront) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  app_.processCommands();
  platform::Window* coord = doc->GetPal(TKivDoc::kPaletteCoordonnees);
  ASSERT_NE(coord, nullptr);
  ASSERT_TRUE(coord->isShown());
  platform::Window* saisie = doc->makeWindow(1028);
  ASSERT_NE(saisie, nullptr);
  saisie->select();
  ASSERT_EQ(app_.activeWindow(), saisie);
  EXPECT_TRUE(coord->isShown());
  saisie->close();
  app_.processCommands();
  ASSERT_NE(NewDocument(), nullptr);
  app_.processCommands();
  EXPECT_FALSE(coord->isShown());
}

}  // namespace

namespace {

TEST_F(DocumentTest, MessagesAndElementCountsOnTheMessageLine) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  auto* line =
      dynamic_cast<platform::Control*>(doc->GetKiVWin()->findSubView(fourCharCode("mess")));
  ASSERT_NE(line, nullptr);
  doc->CompterElement();
  EXPECT_EQ(line->text(),
            "Blocks 0, openings 0, segments 0, circles 0, texts 0, dimensions 0, accessories 0, "
            "frames 0, contours 0, rooms 0, multi-faces 0, joints 0");
  // A long text is cut to the line's 255 characters.
  const std::string longText(400, 'm');
  doc->AfficheMessage("%s", longText.c_str());
  EXPECT_EQ(line->text(), longText.substr(0, 255));
}

// A named drawing brought back on a document's device finds its saved view through the program's
// own services: the device takes the view's working plane.
TEST_F(DocumentTest, NamedDrawingFindsTheDocumentsSavedView) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(services_.BaseDuDocument(doc), doc->GetBase());
  EXPECT_EQ(services_.BaseDuDocument(nullptr), nullptr);
  TDessin* device = services_.DessinDuDocument(doc);
  ASSERT_NE(device, nullptr);

  EnvironnementTrv vue;
  vue.IEnvironnementTrv("niveau 1");
  const XPoint3 niveau(0, 0, 280000);
  vue.SetVue(XPoint2(0, 0), 1, 100, niveau, XVecteur3(0, 0, 1), XPoint3(), XPoint3(), 10, 0);
  const uint32_t n = doc->GetBase()->GetListeEnvTrv()->Ajouter(&vue);
  ASSERT_NE(n, 0u);
  doc->GetBase()->GetListeEnvTrv()->Unlock();

  ElemD dessin;
  dessin.IElemD("niveau");
  dessin.SetEnv(static_cast<int16_t>(n));
  AppliquerDessin(dessin, device, doc);
  XPoint3 o;
  XVecteur3 normale;
  device->GetPlanTravail(o, normale);
  EXPECT_EQ(o, niveau);
}

}  // namespace

namespace {

// Start-up that fails at its first step.
class FailingLaunch : public TApplicationKiV {
 protected:
  int16_t Lancer() override {
    TKivDoc_AtLaunch();
    return -1;
  }
};

TEST(LaunchFailureTest, SaysSoReleasesAndQuits) {
  kivtest::TempHome temp("appfail");
  ServicesKiv services;
  ServicesDocument::Installer(&services);
  {
    FailingLaunch app;
    platform::HeadlessHost host(app);
    host.start();
    EXPECT_TRUE(app.quitting());
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_NE(host.messages()[0].find("cannot start"), std::string::npos) << host.messages()[0];
    EXPECT_EQ(gMess, nullptr);
    EXPECT_EQ(gPref, nullptr);
    EXPECT_TRUE(app.documents().empty());
  }
  ServicesDocument::Installer(nullptr);
  const std::vector<std::string> lines = Lines(ReadAll(temp.root() / "Journal.txt"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("\tQuit KIV "), std::string::npos) << lines[1];
}

}  // namespace

// A name outside Mac Roman reads as itself in what the user is shown: the close question, the
// Window menu, a save's alert and the message line.
TEST_F(DocumentTest, ANameOutsideMacRomanIsShownWholeEverywhere) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  const std::string nom = "\xD0\xA1\xD1\x82\xD0\xBE\xD0\xBB.kiv";  // Стол.kiv
  const fs::path fichier = Home() / nom;
  ASSERT_EQ(SaveAs(doc, fichier), platform::kNoErr);
  app_.setupMenus();
  std::vector<std::string> entrees;
  for (const auto& i : app_.menuBar().findMenu(TApplicationKiV::kMenuFenetres)->items)
    if (i.added) entrees.push_back(platform::shownTextToUtf8(i.item.text));
  EXPECT_EQ(entrees, std::vector<std::string>{nom});

  // A save refused: the alert names the file.
  fs::permissions(fichier, fs::perms(0444));
  doc->setChanged(true);
  EXPECT_EQ(doc->doSave(platform::kCommandSave), kFilePermission);
  ASSERT_FALSE(host_.messages().empty());
  EXPECT_EQ(platform::shownTextToUtf8(host_.messages().back()).rfind("\u201C" + nom + "\u201D", 0),
            0u)
      << platform::shownTextToUtf8(host_.messages().back());

  // The close question, cancelled.
  host_.dialogs().answerDialog(platform::kCancelItem);
  EXPECT_FALSE(doc->close());
  ASSERT_FALSE(host_.dialogs().posedDialogs().empty());
  const platform::DialogValues& posees = host_.dialogs().posedDialogs().back().initial;
  ASSERT_EQ(posees.count(fourCharCode("stat")), 1u);
  EXPECT_NE(platform::shownTextToUtf8(posees.at(fourCharCode("stat")).text).find("\"" + nom + "\""),
            std::string::npos)
      << platform::shownTextToUtf8(posees.at(fourCharCode("stat")).text);
  fs::permissions(fichier, fs::perms(0644));
  doc->setChanged(false);
}

// Two documents of one name in two folders: their windows and the Window menu add the folder that
// tells them apart, as few folders as it takes, and drop it once the other has closed.
TEST_F(DocumentTest, DocumentsOfOneNameAreToldApartByTheirFolder) {
  const struct {
    fs::path file;
    const char* shown;
  } cas[] = {
      {Home() / "a" / "p" / "doc.kiv", "doc.kiv \u2014 a/p"},
      {Home() / "b" / "p" / "doc.kiv", "doc.kiv \u2014 b/p"},
      {Home() / "c" / "doc.kiv", "doc.kiv \u2014 c"},
  };
  std::vector<TKivDoc*> docs;
  for (const auto& c : cas) {
    fs::create_directories(c.file.parent_path());
    docs.push_back(NewDocument());
    ASSERT_NE(docs.back(), nullptr);
    ASSERT_EQ(SaveAs(docs.back(), c.file), platform::kNoErr);
  }
  TKivDoc* autre = NewDocument();
  ASSERT_NE(autre, nullptr);
  app_.setupMenus();
  std::vector<std::string> entrees;
  for (const auto& i : app_.menuBar().findMenu(TApplicationKiV::kMenuFenetres)->items)
    if (i.added) entrees.push_back(platform::shownTextToUtf8(i.item.text));
  ASSERT_EQ(entrees.size(), 4u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(entrees[k], cas[k].shown);
    EXPECT_EQ(docs[k]->GetKiVWin()->title(), cas[k].shown);
  }
  EXPECT_EQ(entrees[3], autre->title());
  // An export proposes the file's own name, without the folders.
  docs[0]->SetFormatSortie(11);
  EXPECT_EQ(docs[0]->proposedSaveName(TApplicationKiV::kCommandeCopie), "doc.kiv.WRL");
  docs[0]->SetFormatSortie(1);
  // Saved as another open document's file: refused, that file and both documents as they were.
  const std::string avant = ReadAll(cas[1].file);
  docs[0]->setChanged(true);
  EXPECT_EQ(SaveAs(docs[0], cas[1].file), platform::kFileOpenElsewhere);
  EXPECT_NE(app_.lastError().find("is open in another window"), std::string::npos)
      << app_.lastError();
  EXPECT_EQ(ReadAll(cas[1].file), avant);
  EXPECT_EQ(docs[0]->file(), cas[0].file);
  EXPECT_TRUE(docs[0]->isChanged());
  EXPECT_EQ(SaveAs(docs[0], cas[1].file, TApplicationKiV::kCommandeCopie),
            platform::kFileOpenElsewhere);
  EXPECT_EQ(ReadAll(cas[1].file), avant);
  docs[0]->setChanged(false);
  // Save As opens in the document's own folder.
  host_.dialogs().cancelFile();
  docs[0]->doSave(platform::kCommandSaveAs);
  ASSERT_FALSE(host_.dialogs().posedFileDialogs().empty());
  EXPECT_EQ(host_.dialogs().posedFileDialogs().back().startAt, cas[0].file.parent_path());

  // The close question of a document behind another comes over its window, brought forward, and
  // names it with its folder.
  docs[1]->setChanged(true);
  docs[0]->GetKiVWin()->select();
  host_.dialogs().answerDialog(platform::kDontSaveItem);
  EXPECT_TRUE(docs[1]->close());
  ASSERT_FALSE(host_.dialogs().posedDialogs().empty());
  const platform::DialogValues& question = host_.dialogs().posedDialogs().back().initial;
  ASSERT_EQ(question.count(fourCharCode("stat")), 1u);
  EXPECT_NE(platform::shownTextToUtf8(question.at(fourCharCode("stat")).text)
                .find("\"doc.kiv \u2014 b/p\""),
            std::string::npos)
      << platform::shownTextToUtf8(question.at(fourCharCode("stat")).text);
  docs[2]->close();
  app_.setupMenus();
  EXPECT_EQ(docs[0]->GetKiVWin()->title(), "doc.kiv");
}

// The documents named on the command line open at launch as File > Open opens them, each with
// its message; a name that opens nothing is said, and the new document is made only when none
// opened.
class DocumentsAuLancementTest : public DocumentTest {
 protected:
  void SetUp() override {}
  void Lancer(std::vector<fs::path> fichiers) {
    ServicesDocument::Installer(&services_);
    std::string error;
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    app_.SetNouveauAuDemarrage(true);
    app_.SetFichiersAuDemarrage(std::move(fichiers));
    host_.start();
    ASSERT_TRUE(app_.Lance());
  }
};

TEST_F(DocumentsAuLancementTest, NamedDocumentsOpen) {
  const fs::path modele = fs::path(KIV_TEST_DATA) / "documents" / "new-document.kiv";
  const std::string nom = "\xD0\xA1\xD1\x82\xD0\xBE\xD0\xBB.kiv";
  fs::copy_file(modele, Home() / "plan.kiv");
  fs::copy_file(modele, Home() / nom);
  Lancer({Home() / "plan.kiv", Home() / "absent.kiv", Home() / nom});
  std::vector<std::string> titres;
  for (const auto& d : app_.documents()) titres.push_back(d->title());
  EXPECT_EQ(titres, (std::vector<std::string>{"plan.kiv", nom}));
  ASSERT_EQ(host_.messages().size(), 1u);
  EXPECT_NE(host_.messages().back().find("absent.kiv"), std::string::npos) << host_.messages().back();
}

TEST_F(DocumentsAuLancementTest, ANewDocumentWhenNoneOpened) {
  Lancer({Home() / "absent.kiv"});
  ASSERT_EQ(app_.documents().size(), 1u);
  EXPECT_EQ(app_.documents().front()->title(), "Untitled");
  EXPECT_EQ(host_.messages().size(), 1u);
}

// The launch starts the hidden-line engine whole: a register left with reports is cleared and the
// grey shading takes its defaults, whatever an earlier run left in them.
TEST(LaunchTest, StartsTheHiddenLineEngineWithItsDefaults) {
  kivtest::TempHome temp("applaunch");
  ServicesKiv services;
  ServicesDocument::Installer(&services);
  ModifAttribut::fGrisailleTexture = 7;
  ModifAttribut::fGrisailleEpais = 99;
  ModifAttribut::fGrisailleCouleur = 0x123456;
  gBilanPers.SetBug(0, __LINE__, "launch", "test");
  {
    TApplicationKiV app;
    platform::HeadlessHost host(app);
    std::string error;
    ASSERT_TRUE(app.buildMenuBar(128, &error)) << error;
    host.start();
    ASSERT_TRUE(app.Lance());
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    EXPECT_EQ(ModifAttribut::fGrisailleTexture, 1);
    EXPECT_EQ(ModifAttribut::fGrisailleEpais, 5);
    EXPECT_EQ(ModifAttribut::fGrisailleCouleur, ColorFromClut(4));
    app.quit();
    app.Terminer();
  }
  ServicesDocument::Installer(nullptr);
}
