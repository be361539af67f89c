// The library object and frame tools in the document, on the checked-in library folder: the
// refusal without a library, the history each placing tool writes, copy counts, the insertion-point
// keys, swapping through the library list and opening a library document, and the frames put into
// an opening, tournes, swapped and deleted, each command one undo step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "OutilsEssai.h"
#include "database/BddListe.h"
#include "database/ElemBaseDial.h"
#include "database/FichierKiV.h"
#include "database/Historique.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Ouv.h"
#include "foundation/TFileName.h"
#include "params/Acc3Param.h"
#include "params/HuiParam.h"
#include "params/OuvParam.h"
#include "platform/Files.h"
#include "support/DialogueScripte.h"
#include "support/DocumentMemoire.h"
#include "tools/FoncAcc.h"
#include "tools/FoncHui.h"
#include "tools/FoncOuv.h"
#include "ui/DialoguesElements.h"
#include "ui/UBItem.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;
namespace fs = std::filesystem;

namespace {

const fs::path kBibliotheque = fs::path(KIV_TEST_DATA) / "bibliotheque";

// The library documents of the fixture: one box block each, from the origin to the corner.
struct DocBib {
  const char* chemin;
  XPoint3 coin;
};
const DocBib kDocs[] = {
    {"Meubles/Chaise.kiv", XPoint3(50000, 50000, 90000)},
    {"Meubles/Table.kiv", XPoint3(100000, 80000, 75000)},
    {"Cuisine/Evier.kiv", XPoint3(60000, 60000, 85000)},
    {"Huisseries/Fenetre.kiv", XPoint3(100000, 10000, 100000)},
    {"Huisseries/Porte.kiv", XPoint3(90000, 10000, 210000)},
};

// Writes the library folder again (KIV_WRITE_FIXTURES=1); otherwise checks that it is there.
TEST(BibliothequeFixture, TheLibraryFolderIsCheckedIn) {
  const char* ecrire = std::getenv("KIV_WRITE_FIXTURES");
  if (ecrire != nullptr && std::string(ecrire) == "1") {
    kivtest::ParametresDocument parametres;
    for (const DocBib& d : kDocs) {
      kivtest::EnteteFixe();
      BaseDD lib;
      ASSERT_EQ(lib.IBaseDD(nullptr, 0, 1), 0);
      void* place = lib.GetNouveau(sizeof(Bloc));
      Bloc* bloc = new (place) Bloc(XPoint3(0, 0, 0), d.coin);
      bloc->IElemBase(&lib, nullptr);
      bloc->SetTailleMax(bloc->GetTaille());
      ASSERT_EQ(lib.AjouterElement(bloc, 0, 0), 0);
      lib.Unlock();
      const fs::path p = kBibliotheque / d.chemin;
      fs::create_directories(p.parent_path());
      ASSERT_EQ(SauverDocumentKiV(lib, p, gPrefDataHead), 0);
    }
  }
  for (const DocBib& d : kDocs) EXPECT_TRUE(fs::exists(kBibliotheque / d.chemin)) << d.chemin;
}

class AccTest : public DocumentOutils {
 protected:
  void SetUp() override {
    DocumentOutils::SetUp();
    ElemBddListe::gProfondeur = 0;
  }

  // Names a library document of the fixture in the 3D accessory list (or the frame list).
  uint32_t Nommer(const char* chemin, bool huisserie = false) {
    BddListe* liste = huisserie ? base_->GetHuiListe() : base_->GetAcc3Liste();
    ElemBddListe e;
    const std::string nom = platform::pathToColonName(kBibliotheque / chemin);
    e.IElemBddListe(TFileName(nom.c_str(), false, 0), kBddModeAbsolu,
                    huisserie ? kBddHui : kBddAcc3);
    const uint32_t id = liste->Ajouter(&e);
    liste->Unlock();
    e.OublierBase();
    return id;
  }
  // Chaise (1), Table (2) and Evier (3); the chair chosen.
  void Bibliotheques() {
    ASSERT_EQ(Nommer("Meubles/Chaise.kiv"), 1u);
    ASSERT_EQ(Nommer("Meubles/Table.kiv"), 2u);
    ASSERT_EQ(Nommer("Cuisine/Evier.kiv"), 3u);
    Params().fAccessoire.Set(1);
  }
  Acc3Param& Params() { return *doc_->GetPrefs()->fAcc3Param; }
  HuiParam& ParamsHui() { return *doc_->GetPrefs()->fHuiParam; }
  void Historique1() { doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1; }
  void Poser(double x, double y) {
    host_.moveMouse(*vue_, Pixel(x, y));
    Clic(x, y);
  }
  void Annuler() { ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler)); }

  Accessoire3D Acc(uint32_t id) {
    Accessoire3D copie;
    auto* a = static_cast<Accessoire3D*>(base_->GetElemBase(id));
    if (a != nullptr) copie = *a;
    base_->Unlock();
    return copie;
  }
  // Reference i or parameter j of an element's history.
  XVecteur3 VecHisto(uint32_t id, uint32_t i) {
    XVecteur3 v;
    Historique* h = nullptr;
    ElemBase* e = base_->GetElemBase(id);
    if (e != nullptr && e->GetHistorique(&h) == 0 && h != nullptr) h->GetVec(&v, i);
    base_->Unlock();
    return v;
  }
  double Param(uint32_t id, uint32_t j) {
    double v = -1;
    Historique* h = nullptr;
    ElemBase* e = base_->GetElemBase(id);
    if (e != nullptr && e->GetHistorique(&h) == 0 && h != nullptr) h->GetParam(&v, j);
    base_->Unlock();
    return v;
  }
  uint32_t FonctionHisto(uint32_t id) {
    uint32_t f = 0;
    Historique* h = nullptr;
    ElemBase* e = base_->GetElemBase(id);
    if (e != nullptr && e->GetHistorique(&h) == 0 && h != nullptr) f = h->GetNumFonction();
    base_->Unlock();
    return f;
  }
  std::vector<uint32_t> Objets() { return Vivants(kTypeAccessoire3D); }
};

TEST_F(AccTest, WithoutALibraryDocumentNoToolIsMadeAndTheMessageNamesWhatIsMissing) {
  const struct {
    int16_t commande;
    int16_t message;
  } cas[] = {{kCmdPoseAcc, kMessageSansAcc3},      {kCmdPoseAccLigne, kMessageSansAcc3},
             {kCmdPoseAccPlan, kMessageSansAcc3},  {kCmdPoseAcc2Pt, kMessageSansAcc3},
             {kCmdPoseAcc3PtLibre, kMessageSansAcc3}, {kCmdPoseAccLigneRepartie, kMessageSansAcc3},
             {kCmdPoseHui, kMessageSansHui}, {kCmdOuvHuis, kMessageSansHui}};
  for (const auto& c : cas) {
    Fonction* avant = doc_->FonctionActive();
    EXPECT_EQ(doc_->DoMenuChoice(c.commande), 3) << c.commande;
    EXPECT_EQ(doc_->FonctionActive(), avant) << c.commande;
    EXPECT_NE(Ligne().find(GetKivMessage(c.message)), std::string::npos) << c.commande;
  }
  // With the library the tool is made.
  Bibliotheques();
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseAcc));
  EXPECT_NE(dynamic_cast<FoncPoseAcc*>(doc_->FonctionActive()), nullptr);
}

TEST_F(AccTest, OneClickPlacesTheObjectWithAxesOfTheScalesAsOneUndoStep) {
  Bibliotheques();
  Historique1();
  Params().fEchelleX.Set(2.0);
  Params().fEchelleZ.Set(0.5);
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseAcc));
  // The object follows the pointer without being added.
  host_.moveMouse(*vue_, Pixel(100000, 100000));
  EXPECT_TRUE(Objets().empty());
  Poser(200000, 100000);
  const std::vector<uint32_t> ids = Objets();
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(FonctionHisto(ids[0]), static_cast<uint32_t>(kCmdPoseAcc));
  EXPECT_NEAR(VecHisto(ids[0], 2).Norme(), 2000.0, 1e-9);
  EXPECT_NEAR(VecHisto(ids[0], 3).Norme(), 1000.0, 1e-9);
  EXPECT_NEAR(VecHisto(ids[0], 4).Norme(), 500.0, 1e-9);
  const Accessoire3D a = Acc(ids[0]);
  EXPECT_EQ(a.GetBibID(), 1u);
  EXPECT_TRUE(Proche(a.GetOrigineStockee(), XPoint3(200000, 100000, 0)));
  Annuler();
  EXPECT_TRUE(Objets().empty());
}

TEST_F(AccTest, TheHistoryKeepsTheScalesOfEachPlacingTool) {
  Bibliotheques();
  Historique1();
  Params().fEchelleX.Set(2.0);
  // 1701, 1709, 1702: the X axis vector is 2000 long; 1703: parameter 4 is 2000.
  struct Cas {
    int16_t commande;
    std::vector<XPoint3> clics;
  };
  const Cas cas[] = {
      {kCmdPoseAccLigne, {XPoint3(0, 0, 0), XPoint3(300000, 0, 0)}},
      {kCmdPoseAccLigneRepartie, {XPoint3(0, 200000, 0), XPoint3(300000, 200000, 0)}},
      {kCmdPoseAccPlan,
       {XPoint3(0, 400000, 0), XPoint3(300000, 400000, 0), XPoint3(300000, 600000, 0)}},
      {kCmdPoseAcc2Pt, {XPoint3(500000, 0, 0), XPoint3(600000, 100000, 0)}},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(host_.chooseCommand(c.commande));
    for (const XPoint3& p : c.clics) Poser(p.x, p.y);
    const std::vector<uint32_t> ids = Objets();
    ASSERT_FALSE(ids.empty()) << c.commande;
    const uint32_t id = ids.back();
    EXPECT_EQ(FonctionHisto(id), static_cast<uint32_t>(c.commande));
    if (c.commande == kCmdPoseAcc2Pt)
      EXPECT_EQ(Param(id, 4), 2000.0);
    else
      EXPECT_NEAR(VecHisto(id, static_cast<uint32_t>(c.clics.size()) + 1).Norme(), 2000.0, 1e-9)
          << c.commande;
  }
  EXPECT_EQ(Objets().size(), 4u);
}

TEST_F(AccTest, RowCountsTakeTheObjectsWidthOffAndNeverExceedAHundred) {
  Bibliotheques();
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseAccLigne));
  // 30 cm between the clicks, less than the chair's 50 cm, with a step of 10 cm: one chair.
  Params().fPasX.Set(10000.0);
  Poser(0, 0);
  Poser(30000, 0);
  // 4 m with a step of 1 cm: the row stops at 100.
  Params().fPasX.Set(1000.0);
  Poser(0, 100000);
  Poser(400000, 100000);
  const std::vector<uint32_t> ids = Objets();
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(Acc(ids[0]).GetNbRepX(), 1u);
  EXPECT_EQ(Acc(ids[1]).GetNbRepX(), 100u);
}

TEST_F(AccTest, AGridPreviewsARowAfterItsFirstClickAndTheGridAfterItsSecond) {
  Bibliotheques();
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseAccPlan));
  // Before the first click the cross alone.
  port_.clearLog();
  host_.moveMouse(*vue_, Pixel(-100000, 0));
  const size_t croix = TraitsDuJournal().size();
  Poser(0, 0);
  port_.clearLog();
  host_.moveMouse(*vue_, Pixel(300000, 0));
  const size_t rangee = TraitsDuJournal().size() - croix;
  Poser(300000, 0);
  port_.clearLog();
  host_.moveMouse(*vue_, Pixel(300000, 200000));
  const size_t grille = TraitsDuJournal().size() - croix;
  // A row of three boxes, then a grid of three by two.
  EXPECT_GT(rangee, 0u);
  EXPECT_EQ(rangee % 3, 0u);
  EXPECT_EQ(grille, 2 * rangee);
  EXPECT_TRUE(Objets().empty());
}

// A placed object shows at once, while its tool stays active: the view keeps a picture of the
// model, over which each move of the pointer draws the band; that picture is taken again with the
// object in it, for the one-click tool and for the row tool alike.
TEST_F(AccTest, APlacedObjectShowsWhileItsToolIsActive) {
  Bibliotheques();
  Params().fAccessoire.Set(2);
  // The pictures the view has kept of the model so far.
  const auto prises = [this] {
    auto* image = dynamic_cast<platform::gfx::Recorder*>(vue_->ImageModele());
    size_t n = 0;
    if (image != nullptr)
      for (const platform::gfx::Record& r : image->log()) n += r.op == "copyBits" ? 1 : 0;
    return n;
  };
  for (int16_t commande : {kCmdPoseAcc, kCmdPoseAccLigne}) {
    SCOPED_TRACE(commande);
    ASSERT_TRUE(host_.chooseCommand(commande));
    host_.updateAll();
    const double y = commande == kCmdPoseAcc ? 100000 : 400000;
    if (commande == kCmdPoseAccLigne) Poser(0, y);
    host_.moveMouse(*vue_, Pixel(200000, y));
    const size_t avant = prises(), objets = Objets().size();
    Poser(200000, y);
    ASSERT_EQ(Objets().size(), objets + 1);
    host_.moveMouse(*vue_, Pixel(900000, -300000));
    host_.updateAll();
    EXPECT_TRUE(vue_->ImageModeleValide());
    EXPECT_GT(prises(), avant) << "the view's picture is the one from before the object";
  }
}

TEST_F(AccTest, NothingBuiltIsAFailureThatLeavesTheDocumentAsItWas) {
  Bibliotheques();
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseAccLigne));
  Params().fPasX.Set(0.0);  // a row without step cannot be replayed
  const uint32_t profondeur = base_->GetUndoDepth();
  Poser(0, 0);
  Poser(300000, 0);
  EXPECT_TRUE(Objets().empty());
  EXPECT_EQ(base_->GetUndoDepth(), profondeur);
  EXPECT_NE(Ligne().find(GetKivMessage(5)), std::string::npos);
}

TEST_F(AccTest, InsertionPointKeysWalkTheCycleBothWays) {
  int16_t v = 0;
  for (int i = 0; i < 28; ++i) v = PointInsertionSuivant(v, true);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(PointInsertionSuivant(0, true), 8);
  EXPECT_EQ(PointInsertionSuivant(26, true), 4);
  EXPECT_EQ(PointInsertionSuivant(-1, true), 0);
  EXPECT_EQ(PointInsertionSuivant(0, false), -1);
  for (int16_t hors : {int16_t{27}, int16_t{-2}, int16_t{99}}) {
    EXPECT_EQ(PointInsertionSuivant(hors, true), hors);
    EXPECT_EQ(PointInsertionSuivant(hors, false), hors);
  }
  // Through the keys of the drawing view.
  Bibliotheques();
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseAcc));
  Params().fPointInsertion.Set(9);
  host_.typeKey(platform::KeyEvent::ofChar('A'));
  EXPECT_EQ(Params().fPointInsertion.GetValeur(), 2);
  host_.typeKey(platform::KeyEvent::ofChar('a'));
  EXPECT_EQ(Params().fPointInsertion.GetValeur(), 9);
}

// ---- Swapping and opening

class PermuteAccTest : public AccTest {
 protected:
  void SetUp() override {
    AccTest::SetUp();
    Bibliotheques();
    ASSERT_TRUE(host_.chooseCommand(kCmdPoseAcc));
    Poser(200000, 200000);
    ASSERT_EQ(Objets().size(), 1u);
    id_ = Objets()[0];
  }
  // The library of the object after one click of the tool (with Option: backwards).
  uint32_t Permuter(int16_t commande, bool option = false) {
    EXPECT_TRUE(host_.chooseCommand(commande));
    const platform::Modifiers m = option ? platform::kOptionKey : platform::kNoModifier;
    host_.changeModifiers(m);
    host_.moveMouse(*vue_, Pixel(210000, 210000), m);
    host_.click(*vue_, Pixel(210000, 210000), m);
    host_.changeModifiers(platform::kNoModifier);
    return Acc(id_).GetBibID();
  }
  void Mettre(uint32_t bib) {
    auto* a = static_cast<Accessoire3D*>(base_->GetElemBase(id_));
    a->SetBibID(bib);
    base_->Unlock();
  }
  uint32_t id_ = 0;
};

TEST_F(PermuteAccTest, SwapWalksTheSortedLibraryListAndWraps) {
  // The sorted list: Cuisine/Evier, Meubles/Chaise, Meubles/Table.
  EXPECT_EQ(Permuter(kCmdPermuteAcc), 2u);  // chair -> table
  EXPECT_EQ(Permuter(kCmdPermuteAcc), 3u);  // table, the last -> sink, the first
  EXPECT_EQ(Permuter(kCmdPermuteAcc, true), 2u);  // sink, the first, backwards -> table
  // In the same folder: the chair and the table swap; the sink is alone in its folder.
  Mettre(1);
  EXPECT_EQ(Permuter(kCmdPermuteAccDossier), 2u);
  EXPECT_EQ(Permuter(kCmdPermuteAccDossier), 1u);
  Mettre(3);
  EXPECT_EQ(Permuter(kCmdPermuteAccDossier), 3u);
}

TEST_F(PermuteAccTest, ASwapIsOneUndoStepAndNeedsAnObjectUnderThePointer) {
  EXPECT_EQ(Permuter(kCmdPermuteAcc), 2u);
  Annuler();
  EXPECT_EQ(Acc(id_).GetBibID(), 1u);
  // A click far from any object.
  host_.moveMouse(*vue_, Pixel(-300000, -300000));
  Clic(-300000, -300000);
  EXPECT_NE(Ligne().find(GetKivMessage(kMessagePasDAcc)), std::string::npos);
  EXPECT_EQ(Acc(id_).GetBibID(), 1u);
}

TEST(BibliothequeSuivanteTest, AnEmptyListGivesNothing) {
  BddListe liste;
  EXPECT_EQ(BibliothequeSuivante(liste, 1, false, false), 0u);
  EXPECT_EQ(BibliothequeSuivante(liste, 0, true, true), 0u);
}

TEST_F(PermuteAccTest, OpenShowsTheObjectsLibraryDocumentInAWindow) {
  const size_t avant = app_.documents().size();
  ASSERT_TRUE(host_.chooseCommand(kCmdOpenAcc));
  Poser(210000, 210000);
  app_.processCommands();
  ASSERT_EQ(app_.documents().size(), avant + 1);
  // Nothing under the pointer and nothing picked before: the message.
  Suivre(doc_);
  ASSERT_TRUE(host_.chooseCommand(kCmdOpenAcc));
  Poser(-300000, -300000);
  app_.processCommands();
  EXPECT_EQ(app_.documents().size(), avant + 1);
}

// ---- Frames

class HuiTest : public AccTest {
 protected:
  // A wall from (0, 0) to (500000, 0), 40000 thick; a 1.4 m window centred on x = 200000, from
  // 0.8 m to 2 m; the window frame library chosen.
  void SetUp() override {
    AccTest::SetUp();
    ASSERT_EQ(Mur(0, 0, 500000, 0), 1u);
    ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
    Poser(200000, 10000);
    ASSERT_EQ(Vivants(kTypeOuverture).size(), 1u);
    ouv_ = Vivants(kTypeOuverture)[0];
    ASSERT_EQ(Nommer("Huisseries/Fenetre.kiv", true), 1u);
    ASSERT_EQ(Nommer("Huisseries/Porte.kiv", true), 2u);
    ParamsHui().fHuisserie.Set(1);
  }
  // A frame put in by a click on the opening's corner in the plan.
  uint32_t Poser1750() {
    EXPECT_TRUE(host_.chooseCommand(kCmdPoseHui));
    Poser(130000, 20000);
    const std::vector<uint32_t> ids = Objets();
    return ids.empty() ? 0 : ids.back();
  }
  void Cliquer(int16_t commande) {
    EXPECT_TRUE(host_.chooseCommand(commande));
    Poser(200000, 0);
  }
  uint32_t ouv_ = 0;
};

TEST_F(HuiTest, AFrameGoesIntoTheOpeningKeepsItsHistoryAndIsNotSelectable) {
  const uint32_t id = Poser1750();
  ASSERT_NE(id, 0u);
  const Accessoire3D h = Acc(id);
  EXPECT_EQ(h.GetIDPere(), ouv_);
  EXPECT_TRUE(h.Is(kAccHuisserie));
  EXPECT_FALSE(h.Is(kElemSelectionnable));
  EXPECT_TRUE(h.HasHistorique()) << "frames keep their history with the toggle off";
  EXPECT_EQ(FonctionHisto(id), static_cast<uint32_t>(kCmdPoseHui));
  EXPECT_EQ(h.GetBibID(), 1u);
  Annuler();
  EXPECT_TRUE(Objets().empty());
}

TEST_F(HuiTest, AClickOnNoOpeningBuildsNothingAndSaysNothing) {
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseHui));
  const uint32_t profondeur = base_->GetUndoDepth();
  gAfficheMessageBuffer[0] = 0;
  Poser(400000, 300000);
  EXPECT_TRUE(Objets().empty());
  EXPECT_EQ(base_->GetUndoDepth(), profondeur);
  EXPECT_EQ(Ligne().find(GetKivMessage(5)), std::string::npos) << Ligne();
}

// Fitted along X, Y and Z (the frame parameters' default), a frame fills its opening whatever
// point of the opening the click took: a corner on either face, the middle of the far face, a
// point beside a jamb, or a point inside the opening that snaps to none of its points.
TEST_F(HuiTest, AFittedFrameFillsItsOpeningWhereverItIsClicked) {
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseHui));
  const struct {
    const char* nom;
    double x, y;
  } cas[] = {
      {"corner on face 0", 130000, 20000},   {"corner on face 2", 130000, -20000},
      {"middle of face 2", 200000, -20000},  {"beside a jamb", 260000, 20000},
      {"inside, on no point", 160000, 10000},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    gAfficheMessageBuffer[0] = 0;
    Poser(c.x, c.y);
    const std::vector<uint32_t> ids = Objets();
    ASSERT_EQ(ids.size(), 1u) << Ligne();
    XPoint3 mn, mx;
    ElemBase* e = base_->GetElemBase(ids[0]);
    e->CalculEncombrement();
    e->GetEncombrement(&mn, &mx);
    base_->Unlock();
    EXPECT_TRUE(Proche(mn, XPoint3(130000, -20000, 80000), 1.0)) << mn.x << " " << mn.y << " " << mn.z;
    EXPECT_TRUE(Proche(mx, XPoint3(270000, 20000, 200000), 1.0)) << mx.x << " " << mx.y << " " << mx.z;
    // After its mirror too.
    ASSERT_TRUE(host_.chooseCommand(kCmdRotHui));
    Poser(200000, 0);
    e = base_->GetElemBase(ids[0]);
    e->CalculEncombrement();
    e->GetEncombrement(&mn, &mx);
    base_->Unlock();
    EXPECT_TRUE(Proche(mn, XPoint3(130000, -20000, 80000), 1.0)) << mn.x << " " << mn.y << " " << mn.z;
    Annuler();
    Annuler();
    ASSERT_TRUE(Objets().empty());
    ASSERT_TRUE(host_.chooseCommand(kCmdPoseHui));
  }
}

// A frame given another library in its dialog fills its opening again (it kept the box of the
// library before, off the opening's middle by half the difference of their widths, until the
// document was opened again).
TEST_F(HuiTest, AFrameGivenAnotherLibraryInItsDialogFillsItsOpening) {
  const uint32_t id = Poser1750();
  ASSERT_NE(id, 0u);
  InitUBItem();
  InstallerDialoguesElements();
  kivtest::DialogueScripte script(app_);
  script.Choisir("popd", 2).Presser("okok");
  ElemBase* e = base_->GetElemBase(id);
  base_->Unlock();
  EXPECT_EQ(e->Edit(doc_), 1);
  RetirerDialoguesElements();
  ASSERT_EQ(script.Posees().size(), 1u);
  EXPECT_EQ(Acc(id).GetBibID(), 2u);
  XPoint3 mn, mx;
  e = base_->GetElemBase(id);
  e->CalculEncombrement();
  e->GetEncombrement(&mn, &mx);
  base_->Unlock();
  EXPECT_TRUE(Proche(mn, XPoint3(130000, -20000, 80000), 1.0)) << mn.x << " " << mn.y << " " << mn.z;
  EXPECT_TRUE(Proche(mx, XPoint3(270000, 20000, 200000), 1.0)) << mx.x << " " << mx.y << " " << mx.z;
}

// A scale typed in the opening's dialog for an axis taken off automatic stays through a replay of
// every history; the axes left automatic keep following the opening, here raised by 30 cm.
TEST_F(HuiTest, AScaleTypedInTheOpeningDialogSurvivesAReplayOfAllHistories) {
  const uint32_t id = Poser1750();
  ASSERT_NE(id, 0u);
  InitUBItem();
  InstallerDialoguesElements();
  kivtest::DialogueScripte script(app_);
  script.Presser("DISB").Presser("xaut").Mettre("dilx", "2").Presser("okok");
  ElemBase* o = base_->GetElemBase(ouv_);
  base_->Unlock();
  EXPECT_EQ(o->Edit(doc_), 1);
  RetirerDialoguesElements();
  ASSERT_EQ(script.Posees(), std::vector<int16_t>{1036});
  EXPECT_FALSE(Acc(id).Is(kAccAutoX));
  EXPECT_NEAR(Acc(id).GetDirX().Norme(), 2000.0, 1e-6);

  auto* geo = static_cast<BlocGeo*>(base_->GetElemBase(ouv_));
  for (uint32_t i = 0; i < 4; ++i) geo->SetPtHaut(geo->GetPtHaut(i) + XVecteur3(0, 0, 30000), i);
  base_->Unlock();
  ASSERT_EQ(doc_->DoMenuChoice(32229), 0);
  app_.processCommands();
  const Accessoire3D rejoue = Acc(id);
  EXPECT_NEAR(rejoue.GetDirX().Norme(), 2000.0, 1e-6) << "the typed scale is kept";
  EXPECT_NEAR(rejoue.GetDirZ().Norme(), 1500.0, 1e-6) << "Z spans the 1.5 m opening";
  EXPECT_NEAR(rejoue.GetDirY().Norme(), 4000.0, 1e-6) << "Y spans the 40 cm wall";
}

// Both frame tools give a new frame the frame parameters' scale along each axis not fitted.
TEST_F(HuiTest, ANewFrameTakesTheParametersScaleAlongItsManualAxes) {
  ParamsHui().fEchelle.Set(1.5);
  ParamsHui().fAutoX = ParamsHui().fAutoY = ParamsHui().fAutoZ = 0;
  const struct {
    int16_t commande;
    double x;
  } cas[] = {{kCmdPoseHui, 130000}, {kCmdOuvHuis, 400000}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.commande);
    const std::vector<uint32_t> avant = Objets();
    ASSERT_TRUE(host_.chooseCommand(c.commande));
    Poser(c.x, 20000);
    const std::vector<uint32_t> apres = Objets();
    ASSERT_EQ(apres.size(), avant.size() + 1);
    const Accessoire3D a = Acc(apres.back());
    EXPECT_NEAR(a.GetDirX().Norme(), 1500.0, 1e-6);
    EXPECT_NEAR(a.GetDirY().Norme(), 1500.0, 1e-6);
    EXPECT_NEAR(a.GetDirZ().Norme(), 1500.0, 1e-6);
  }
}

// How many times the view's picture of the model was taken (copied into its kept image).
size_t PrisesDuModele(const platform::gfx::Recorder& image) {
  size_t n = 0;
  for (const platform::gfx::Record& r : image.log()) n += r.op == "copyBits" ? 1 : 0;
  return n;
}

// A frame placed shows at once, while its tool stays active: the view's picture of the model is
// taken again with the frame in it.
TEST_F(HuiTest, APlacedFrameShowsAtOnce) {
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseHui));
  host_.updateAll();
  auto* image = dynamic_cast<platform::gfx::Recorder*>(vue_->ImageModele());
  ASSERT_NE(image, nullptr);
  const auto prises = [image] { return PrisesDuModele(*image); };
  const size_t avant = prises();
  Poser(130000, 20000);
  ASSERT_EQ(Objets().size(), 1u);
  host_.moveMouse(*vue_, Pixel(900000, -300000));
  host_.updateAll();
  EXPECT_TRUE(vue_->ImageModeleValide());
  EXPECT_GT(prises(), avant) << "the view's picture is the one from before the frame";
}

TEST_F(HuiTest, TwoTurnsGiveAHalfTurnAndFourRestoreEachAnUndoStep) {
  const uint32_t id = Poser1750();
  ASSERT_NE(id, 0u);
  const Accessoire3D avant = Acc(id);
  ASSERT_TRUE(host_.chooseCommand(kCmdRotHui));
  const uint32_t profondeur = base_->GetUndoDepth();
  Poser(200000, 0);
  EXPECT_TRUE(Acc(id).Is(kAccMiroir));
  EXPECT_GT(base_->GetUndoDepth(), profondeur);
  Poser(200000, 0);
  const Accessoire3D deux = Acc(id);
  EXPECT_FALSE(deux.Is(kAccMiroir));
  EXPECT_EQ(deux.GetOrientationDegres(), avant.GetOrientationDegres() + 180.0);
  Poser(200000, 0);
  Poser(200000, 0);
  const Accessoire3D quatre = Acc(id);
  EXPECT_FALSE(quatre.Is(kAccMiroir));
  EXPECT_EQ(quatre.GetInsertPtType(), avant.GetInsertPtType());
  EXPECT_TRUE(Proche(XPoint3() + quatre.GetDirX(), XPoint3() + avant.GetDirX()));
  EXPECT_EQ(std::fmod(quatre.GetOrientationDegres(), 360.0), avant.GetOrientationDegres());
  // The last turn is undone by itself.
  Annuler();
  EXPECT_TRUE(Acc(id).Is(kAccMiroir));
}

// With history recording on, the opening keeps its history: the quarter turn still turns the
// frame and the opening's corners, shows at once, and is one undo step. Only the stored corners
// turn: a replay of the opening's history builds them again without the turn.
TEST_F(HuiTest, AQuarterTurnInAnOpeningThatKeepsItsHistory) {
  Historique1();
  ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
  Poser(400000, 10000);
  std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
  ASSERT_EQ(ouvs.size(), 2u);
  const uint32_t ouv = ouvs[0] == ouv_ ? ouvs[1] : ouvs[0];
  ASSERT_NE(FonctionHisto(ouv), 0u) << "the opening keeps its history";
  const auto coins = [this, ouv] {
    std::vector<XPoint3> c;
    auto* o = static_cast<BlocGeo*>(base_->GetElemBase(ouv));
    for (uint32_t i = 0; o != nullptr && i < 4; ++i) c.push_back(o->GetPtBas(i));
    for (uint32_t i = 0; o != nullptr && i < 4; ++i) c.push_back(o->GetPtHaut(i));
    base_->Unlock();
    return c;
  };
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseHui));
  Poser(330000, 20000);
  ASSERT_EQ(Objets().size(), 1u);
  const uint32_t id = Objets()[0];
  const Accessoire3D avant = Acc(id);
  const std::vector<XPoint3> droits = coins();
  ASSERT_EQ(droits.size(), 8u);

  ASSERT_TRUE(host_.chooseCommand(kCmdRot2Hui));
  host_.updateAll();
  auto* image = dynamic_cast<platform::gfx::Recorder*>(vue_->ImageModele());
  ASSERT_NE(image, nullptr);
  const auto prises = [image] { return PrisesDuModele(*image); };
  const size_t prisesAvant = prises();
  Poser(400000, 0);
  const Accessoire3D tourne = Acc(id);
  EXPECT_TRUE(Proche(XPoint3() + tourne.GetDirZ(), XPoint3() + avant.GetDirX(), 1e-6));
  EXPECT_NEAR(tourne.GetDirX().Norme(), 1200.0, 1e-6) << "X spans the 1.2 m height";
  const std::vector<XPoint3> tournes = coins();
  // Front face b0 b1 t1 t0 tournes by one corner.
  EXPECT_TRUE(Proche(tournes[0], droits[1]));
  EXPECT_TRUE(Proche(tournes[1], droits[5]));
  EXPECT_TRUE(Proche(tournes[4], droits[0]));
  EXPECT_TRUE(Proche(tournes[5], droits[4]));
  // The view's picture is taken again with the tournes frame.
  host_.moveMouse(*vue_, Pixel(900000, -300000));
  host_.updateAll();
  EXPECT_TRUE(vue_->ImageModeleValide());
  EXPECT_GT(prises(), prisesAvant) << "the view's picture is the one from before the turn";

  // One undo takes the turn back, and only the turn.
  Annuler();
  EXPECT_TRUE(Proche(XPoint3() + Acc(id).GetDirX(), XPoint3() + avant.GetDirX(), 1e-6));
  EXPECT_TRUE(Proche(coins()[0], droits[0]));
  EXPECT_EQ(Objets().size(), 1u);

  // Turned again, then the opening's history replayed: its corners come back unturned.
  Poser(400000, 0);
  EXPECT_TRUE(Proche(coins()[0], droits[1]));
  EXPECT_EQ(base_->ExecuteHistorique(ouv), 0);
  base_->Unlock();
  const std::vector<XPoint3> rejoue = coins();
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(Proche(rejoue[i], droits[i])) << i;
}

TEST_F(HuiTest, SwapAndDeleteActOnTheFrameOfTheOpening) {
  const uint32_t id = Poser1750();
  ASSERT_NE(id, 0u);
  Cliquer(kCmdPermuteHui);
  EXPECT_EQ(Acc(id).GetBibID(), 2u);
  Cliquer(kCmdPermuteHuiDossier);
  EXPECT_EQ(Acc(id).GetBibID(), 1u);
  Annuler();
  EXPECT_EQ(Acc(id).GetBibID(), 2u);
  Cliquer(kCmdEffaceHui);
  EXPECT_TRUE(Objets().empty());
  EXPECT_EQ(Vivants(kTypeOuverture).size(), 1u);
  // Without a frame the other tools say so; far from any opening they ask for one.
  Cliquer(kCmdRotHui);
  EXPECT_NE(Ligne().find(GetKivMessage(kMessagePasDeHuisserie)), std::string::npos);
  ASSERT_TRUE(host_.chooseCommand(kCmdRotHui));
  Poser(400000, 300000);
  EXPECT_NE(Ligne().find(GetKivMessage(kMessagePasDOuverture)), std::string::npos);
  Annuler();
  EXPECT_EQ(Objets().size(), 1u);
}

TEST_F(HuiTest, EditingAFrameOpensItsDialogAndAsksForAnOpening) {
  const uint32_t id = Poser1750();
  ASSERT_NE(id, 0u);
  std::vector<uint32_t> edites;
  static std::vector<uint32_t>* gEdites = nullptr;
  gEdites = &edites;
  InstallerDialogueElement(kTypeHuisserie, [](ElemBase& e, TKivDoc*) -> int16_t {
    gEdites->push_back(e.GetID());
    return 0;
  });
  Cliquer(kCmdEditHui);
  EXPECT_EQ(edites, std::vector<uint32_t>{id});
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), static_cast<uint32_t>(kCmdEditHui));
  // Far from any opening: asked for one, no dialog.
  Poser(400000, 300000);
  EXPECT_EQ(edites.size(), 1u);
  EXPECT_NE(Ligne().find(GetKivMessage(kMessagePasDOuverture)), std::string::npos);
  InstallerDialogueElement(kTypeHuisserie, nullptr);
  gEdites = nullptr;
}

TEST_F(HuiTest, TakingTheFrameSettingsIsAOneShotTool) {
  const uint32_t id = Poser1750();
  ASSERT_NE(id, 0u);
  {
    auto* a = static_cast<Accessoire3D*>(base_->GetElemBase(id));
    a->SetBibID(2);
    a->SetReference(42);
    base_->Unlock();
  }
  Cliquer(kCmdReprendHui);
  EXPECT_EQ(ParamsHui().fHuisserie.GetValeur(), 2u);
  EXPECT_EQ(ParamsHui().fReference.GetValeur(), 42);
  EXPECT_EQ(doc_->FonctionActive(), doc_->FonctionRepetitive());
}

}  // namespace
