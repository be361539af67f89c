// File ▸ Open of legacy files in the application: with the exchange library's start-up, the
// document's reading of a file that is not a document goes through the import; a new document
// holds the elements and the log is in the preferences folder. A damaged file is named in a
// message and opens nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "exchange/ExchangeAtLaunch.h"
#include "exchange/Importation.h"
#include "platform/headless/HeadlessHost.h"
#include "support/TempHome.h"

namespace {

namespace fs = std::filesystem;
const fs::path kDonneesOuverture = fs::path(KIV_TEST_DATA) / "import";

class Ouverture : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    InstallerBibliothequeEchange();
    ReinitialiserJournalImport();
    std::string error;
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    host_.start();
    ASSERT_TRUE(app_.Lance());
  }
  void TearDown() override {
    app_.quit();
    app_.Terminer();
    ViderDemarrages();
    ServicesDocument::Installer(nullptr);
  }

  kivtest::TempHome temp_{"ouverture"};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
};

TEST_F(Ouverture, LegacyDrawingOpensAsANewDocument) {
  auto* doc = dynamic_cast<TKivDoc*>(app_.openFile(kDonneesOuverture / "plan2d.drw"));
  ASSERT_NE(doc, nullptr) << app_.lastError();
  BaseDD* base = doc->GetBase();
  EXPECT_EQ(base->GetNbElem(), 6u);
  char nom[256] = "";
  base->GetListeCalque()->GetCalque(3)->GetName(nom);
  base->GetListeCalque()->Unlock();
  EXPECT_STREQ(nom, "Cotes");
  base->Unlock();
  const std::string journal = kivtest::FileText(temp_.root() / "KivImport.txt");
  EXPECT_NE(journal.find("File : plan2d.drw"), std::string::npos);
  auto* modele = dynamic_cast<TKivDoc*>(app_.openFile(kDonneesOuverture / "maison3d.mod"));
  ASSERT_NE(modele, nullptr) << app_.lastError();
  EXPECT_EQ(modele->GetBase()->GetNbElem(), 4u);
  modele->GetBase()->Unlock();
}

TEST_F(Ouverture, AnImportedDrawingIsSavedUnderANewNameNeverOverTheOldFile) {
  const fs::path ancien = temp_.root() / "plan2d.drw";
  fs::copy_file(kDonneesOuverture / "plan2d.drw", ancien);
  const std::string avant = kivtest::FileText(ancien);
  auto* doc = dynamic_cast<TKivDoc*>(app_.openFile(ancien));
  ASSERT_NE(doc, nullptr) << app_.lastError();
  EXPECT_TRUE(doc->IsImporte());
  // Save asks for a name, as Save As does.
  const fs::path nouveau = temp_.root() / "plan2d.kiv";
  host_.dialogs().answerFile(nouveau);
  ASSERT_EQ(doc->doSave(platform::kCommandSave), platform::kNoErr);
  EXPECT_EQ(kivtest::FileText(ancien), avant);
  EXPECT_EQ(kivtest::FileText(nouveau).substr(0, 4), "10FK");
  EXPECT_EQ(doc->file(), nouveau);
  EXPECT_FALSE(doc->IsImporte());
}

// A file too short to hold a document's header, even an empty one, is tried as an older drawing
// or model like any file that is no document, and the import log names it.
TEST_F(Ouverture, DamagedLegacyFileIsNamedAndOpensNothing) {
  const struct {
    const char* nom;
    std::string octets;
  } cas[] = {
      {"abime.drw", std::string("\0\0\0\4\0\0\0\x40\1\0\0\3", 12)},
      {"vide.drw", std::string()},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const fs::path file = temp_.root() / c.nom;
    std::ofstream(file, std::ios::binary) << c.octets;
    const size_t messages = host_.messages().size();
    EXPECT_EQ(app_.openFile(file), nullptr);
    ASSERT_EQ(host_.messages().size(), messages + 1);
    EXPECT_NE(host_.messages().back().find(c.nom), std::string::npos);
    EXPECT_TRUE(app_.documents().empty());
    const std::string journal = kivtest::FileText(temp_.root() / "KivImport.txt");
    EXPECT_NE(journal.find(std::string("File : ") + c.nom), std::string::npos) << journal;
  }
}

}  // namespace
