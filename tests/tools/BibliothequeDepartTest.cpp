// The starter library beside the program: a drawing that names no frame or object library is
// offered the starter library's, relative to the program's folder, when a frame or an object is to
// be placed or its palette page opens; the window and the table are chosen, so that Opening with
// Frame puts a window into a wall at once; a drawing that names libraries of its own keeps them;
// each library document reads back whole at the size it is made for; and the real program, started
// with a fresh home, puts a window into a wall by clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OutilsEssai.h"
#include "ProgrammeEssai.h"
#include "app/BibliothequeDepart.h"
#include "app/TApplicationKiV.h"
#include "database/BddListe.h"
#include "database/ElemTypes.h"
#include "database/FichierKiV.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Bloc.h"
#include "foundation/TFileName.h"
#include "params/Acc3Param.h"
#include "params/HuiParam.h"
#include "params/OuvParam.h"
#include "platform/Files.h"
#include "tools/FoncAcc.h"
#include "tools/FoncHui.h"
#include "tools/FoncOuv.h"
#include "ui/PalKiV.h"
#include "ui/UIAtLaunch.h"

namespace {

namespace fs = std::filesystem;
using outils_essai::DocumentOutils;

// The folder of the program the tests run, where the build links the library.
const fs::path kDossierProgramme = fs::path(KIV_EXECUTABLE).parent_path();

// The names of the live entries of a library list, in the order of their identifiers.
std::vector<std::string> Noms(BddListe& liste) {
  std::vector<std::string> noms;
  for (uint32_t id = 1; id <= liste.GetNbElem(); ++id) {
    ElemBddListe* e = liste.GetEntree(id);
    char nom[TFileName::kLgNom];
    if (e != nullptr && !e->EstEffacable()) {
      e->GetName(nom);
      noms.emplace_back(nom);
    }
  }
  liste.Unlock();
  return noms;
}

std::string NomEntree(BddListe& liste, uint32_t id) {
  char nom[TFileName::kLgNom] = {};
  if (ElemBddListe* e = id != 0 && id <= liste.GetNbElem() ? liste.GetEntree(id) : nullptr)
    e->GetName(nom);
  liste.Unlock();
  return nom;
}

// The program's folder is the application's, as it is for the program itself.
class BibliothequeDepart : public DocumentOutils {
 protected:
  void SetUp() override {
    platform::setApplicationFolderForTesting(kDossierProgramme);
    gTFN_Application = TFileName();
    PositionneDirectorieAppl();
    InstallerBibliothequeUI();
    DocumentOutils::SetUp();
    app_.processCommands();
  }
  void TearDown() override {
    DocumentOutils::TearDown();
    ViderDemarrages();
    gTFN_Application = TFileName();
    platform::setApplicationFolderForTesting({});
  }
  PalKiV* Page(uint32_t id) {
    app_.postCommand(std::make_unique<TCmdOpenPalette>(32236, doc_, id, platform::Point{40, 600},
                                                       kTaillePleine));
    app_.processCommands();
    return dynamic_cast<PalKiV*>(doc_->GetPal(id));
  }
  std::string Cadre() {
    return NomEntree(*base_->GetHuiListe(), doc_->GetPrefs()->fHuiParam->fHuisserie.GetValeur());
  }
  std::string Objet() {
    return NomEntree(*base_->GetAcc3Liste(), doc_->GetPrefs()->fAcc3Param->fAccessoire.GetValeur());
  }
};

const std::vector<std::string> kCadres = {"{KiV}:library:Frames:Door.kiv",
                                          "{KiV}:library:Frames:Small Window.kiv",
                                          "{KiV}:library:Frames:Window.kiv"};
const std::vector<std::string> kObjets = {
    "{KiV}:library:Objects:Bed.kiv", "{KiV}:library:Objects:Chair.kiv",
    "{KiV}:library:Objects:Cupboard.kiv", "{KiV}:library:Objects:Table.kiv"};

TEST_F(BibliothequeDepart, PagesAndPlacingToolsOfferTheStarterLibrariesToADrawingWithout) {
  // A new drawing names none until they are wanted.
  EXPECT_TRUE(Noms(*base_->GetHuiListe()).empty());
  EXPECT_TRUE(Noms(*base_->GetAcc3Liste()).empty());

  // Offered, not used: the starter frames named leave a drawing that had nothing to save (its
  // set-up counted as saved) with nothing new to save.
  doc_->setChanged(false);
  ASSERT_TRUE(OffrirBibliothequeDepart(*doc_, kBddHui));
  app_.processCommands();
  EXPECT_FALSE(doc_->isChanged());
  // The Frames page lists the frames, the window chosen (the page's palette keeps its place with
  // the document).
  ASSERT_NE(Page(kPaletteHui), nullptr);
  EXPECT_EQ(Noms(*base_->GetHuiListe()), kCadres);
  EXPECT_EQ(Cadre(), kCadres[2]);
  EXPECT_TRUE(Noms(*base_->GetAcc3Liste()).empty());

  // Placing an object takes its tool at once, the table chosen.
  gAfficheMessageBuffer[0] = 0;
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseAcc));
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), static_cast<uint32_t>(kCmdPoseAcc)) << Ligne();
  EXPECT_EQ(Noms(*base_->GetAcc3Liste()), kObjets);
  EXPECT_EQ(Objet(), kObjets[3]);

  EXPECT_TRUE(host_.dialogs().posedDialogs().empty());

  // A drawing that names an object library of its own is offered nothing: with none chosen, it is
  // asked to choose one.
  Ouvrir();
  const std::string table =
      platform::pathToColonName(fs::path(KIV_TEST_DATA) / "bibliotheque" / "Meubles" / "Table.kiv");
  base_->GetAcc3Liste()->AddAcc(TFileName(table.c_str(), false, 0));
  gAfficheMessageBuffer[0] = 0;
  host_.chooseCommand(kCmdPoseAcc);
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageSansAcc3));
  EXPECT_EQ(Noms(*base_->GetAcc3Liste()).size(), 1u);
}

TEST_F(BibliothequeDepart, OpeningWithFramePutsTheWindowIntoAWallAtOnce) {
  ASSERT_EQ(Mur(0, 0, 500000, 0), 1u);
  gAfficheMessageBuffer[0] = 0;
  ASSERT_TRUE(host_.chooseCommand(kCmdOuvHuis));
  EXPECT_EQ(Ligne().find(GetKivMessage(kMessageSansHui)), std::string::npos) << Ligne();
  ASSERT_EQ(doc_->FonctionActive()->GetCommande(), static_cast<uint32_t>(kCmdOuvHuis));

  host_.moveMouse(*vue_, Pixel(200000, 10000));
  Clic(200000, 10000);
  const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
  ASSERT_EQ(ouvs.size(), 1u) << Ligne();
  // The window's size at the openings' sill of 80 cm.
  XPoint3 mn(2e20, 2e20, 2e20), mx(-2e20, -2e20, -2e20);
  {
    ElemBase* o = base_->GetElemBase(ouvs[0]);
    o->CalculEncombrement();
    o->GetEncombrement(&mn, &mx);
    base_->Unlock();
  }
  EXPECT_NEAR(mx.x - mn.x, 120000, 1.0);
  EXPECT_NEAR(mn.z, 80000, 1.0);
  EXPECT_NEAR(mx.z, 80000 + 135000, 1.0);
  const std::vector<uint32_t> cadres = Vivants(kTypeAccessoire3D);
  ASSERT_EQ(cadres.size(), 1u) << "the frame is placed";
  auto* cadre = static_cast<Accessoire3D*>(base_->GetElemBase(cadres[0]));
  EXPECT_TRUE(cadre->Is(kFlagHuisserie));
  EXPECT_EQ(cadre->GetIDPere(), ouvs[0]);
  const uint32_t bib = cadre->GetBibID();
  base_->Unlock();
  EXPECT_EQ(NomEntree(*base_->GetHuiListe(), bib), kCadres[2]);
}

// Next Frame in Folder on the window the starter library put into a wall gives it, click after
// click, the door, the small window and the window again (their folder in name order), Alt going
// back; Next Frame goes the same way through the whole list.
TEST_F(BibliothequeDepart, NextFrameInFolderWalksTheStarterFrames) {
  ASSERT_EQ(Mur(0, 0, 500000, 0), 1u);
  ASSERT_TRUE(host_.chooseCommand(kCmdOuvHuis));
  host_.moveMouse(*vue_, Pixel(200000, 10000));
  Clic(200000, 10000);
  const std::vector<uint32_t> cadres = Vivants(kTypeAccessoire3D);
  ASSERT_EQ(cadres.size(), 1u);
  const auto cadre = [&] {
    auto* a = static_cast<Accessoire3D*>(base_->GetElemBase(cadres[0]));
    const uint32_t bib = a->GetBibID();
    base_->Unlock();
    return NomEntree(*base_->GetHuiListe(), bib);
  };
  ASSERT_EQ(cadre(), kCadres[2]);
  const struct {
    int16_t commande;
    platform::Modifiers touches;
    const std::string& attendu;
  } clics[] = {
      {kCmdPermuteHuiDossier, platform::kNoModifier, kCadres[0]},
      {kCmdPermuteHuiDossier, platform::kNoModifier, kCadres[1]},
      {kCmdPermuteHuiDossier, platform::kNoModifier, kCadres[2]},
      {kCmdPermuteHuiDossier, platform::kOptionKey, kCadres[1]},
      {kCmdPermuteHui, platform::kNoModifier, kCadres[2]},
      {kCmdPermuteHui, platform::kNoModifier, kCadres[0]},
  };
  for (const auto& c : clics) {
    SCOPED_TRACE(std::to_string(c.commande) + " to " + c.attendu);
    ASSERT_TRUE(host_.chooseCommand(c.commande));
    host_.changeModifiers(c.touches);
    host_.moveMouse(*vue_, Pixel(200000, 0), c.touches);
    host_.click(*vue_, Pixel(200000, 0), c.touches);
    host_.changeModifiers(platform::kNoModifier);
    EXPECT_EQ(cadre(), c.attendu) << Ligne();
  }
}

// Each document of the library, read as a library is read: its blocks, every one alive, and its
// extents. Frames stand from the origin, width along x, depth along y, height along z.
TEST_F(BibliothequeDepart, EachLibraryDocumentReadsBackWholeAtItsSize) {
  struct Cas {
    const char* fichier;
    uint32_t blocs;
    double x, y, z;  // extents from the origin, in metres
  } const cas[] = {
      {"Frames/Door.kiv", 4, 0.9, 0.2, 2.15},        {"Frames/Window.kiv", 14, 1.2, 0.2, 1.35},
      {"Frames/Small Window.kiv", 9, 0.6, 0.2, 0.8}, {"Objects/Table.kiv", 5, 1.6, 0.9, 0.75},
      {"Objects/Chair.kiv", 6, 0.45, 0.45, 0.9},     {"Objects/Bed.kiv", 3, 1.4, 2.0, 0.9},
      {"Objects/Cupboard.kiv", 3, 1.0, 0.6, 2.0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fichier);
    const fs::path chemin = kDossierProgramme / "library" / c.fichier;
    BaseDD* lue = nullptr;
    ASSERT_EQ(LireDocumentBibliotheque(
                  TFileName(platform::pathToColonName(chemin).c_str(), false, 0), &lue),
              0);
    ASSERT_NE(lue, nullptr);
    uint32_t blocs = 0;
    for (uint32_t id = 1; id <= lue->GetNbElem(); ++id) {
      ElemBase* e = lue->GetElemBase(id);
      ASSERT_NE(e, nullptr);
      EXPECT_FALSE(e->Is(kElemTue));
      if (e->GetType() == kTypeBloc) ++blocs;
    }
    EXPECT_EQ(blocs, c.blocs);
    EXPECT_EQ(blocs, lue->GetNbElem());
    lue->Unlock();
    XPoint3 mn, mx;
    lue->GetEncombrement(&mn, &mx);
    EXPECT_NEAR(mn.x, 0, 1.0);
    EXPECT_NEAR(mn.y, 0, 1.0);
    EXPECT_NEAR(mn.z, 0, 1.0);
    EXPECT_NEAR(mx.x, c.x * 100000, 1.0);
    EXPECT_NEAR(mx.y, c.y * 100000, 1.0);
    EXPECT_NEAR(mx.z, c.z * 100000, 1.0);
    delete lue;
  }
  EXPECT_TRUE(host_.dialogs().posedDialogs().empty());
}

// The real program with a home of its own and no preferences: a wall and Opening with Frame on it
// by clicks, then the drawing saved. The file holds the opening and the window in it, named by the
// starter library, and the program never said that no frame library was loaded.
TEST_F(BibliothequeDepart, TheProgramWithAFreshHomePutsAWindowIntoAWallByClicks) {
  KIV_SEANCE_PROGRAMME(seance, "bibliotheque-depart");
  const fs::path plan = seance.Racine() / "plan.kiv";
  ASSERT_TRUE(seance.Lancer(
      {{"KIV_AUTOMATION_SCRIPT", "1000; VKIV:200,292; VKIV:600,292; 1121; VKIV:400,291; 32; 36"},
       {"KIV_AUTOMATION_FILES", plan.string()},
       {"KIV_ECHO_MESSAGE_LINE", "1"}}));
  EXPECT_EQ(seance.Sortie().find("No frame library"), std::string::npos) << seance.Sortie();

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(LireDocumentKiV(lue, plan, nullptr), 0);
  uint32_t ouvertures = 0, cadres = 0, bib = 0;
  for (uint32_t id = 1; id <= lue.GetNbElem(); ++id) {
    ElemBase* e = lue.GetElemBase(id);
    if (e == nullptr || e->Is(kElemTue)) continue;
    if (e->GetType() == kTypeOuverture) ++ouvertures;
    if (e->GetType() == kTypeAccessoire3D && e->Is(kFlagHuisserie)) {
      ++cadres;
      bib = static_cast<Accessoire3D*>(e)->GetBibID();
    }
  }
  lue.Unlock();
  EXPECT_EQ(ouvertures, 1u);
  ASSERT_EQ(cadres, 1u);
  EXPECT_EQ(NomEntree(*lue.GetHuiListe(), bib), kCadres[2]);
}

}  // namespace
