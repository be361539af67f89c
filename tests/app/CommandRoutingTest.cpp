// Command numbers through the document: the default tool, the tool command table with its
// repetitive and one-shot slots, finishing a tool, unclaimed numbers, failing tools, undo and redo
// from the menu; the click steps of a tool and its prompts; the drawing view's own device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Fonction.h"
#include "app/RegistreCommandes.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "foundation/Messages.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/framework/Services.h"
#include "platform/framework/Window.h"
#include "platform/gfx/Recorder.h"
#include "platform/headless/HeadlessHost.h"
#include "render/Projection.h"
#include "render/TDessin.h"
#include "support/TempHome.h"

namespace {

// What the test tools saw: "delete <command> <next>" for DoBeforeDelete, "do <command> <step>".
std::vector<std::string>* gVu = nullptr;

class OutilEssai : public FonctionT {
 public:
  OutilEssai(uint32_t commande, bool repetitif, int16_t statut = 0)
      : FonctionT(commande), fRepetitif(repetitif), fStatut(statut) {}
  ~OutilEssai() override {
    if (gVu != nullptr) gVu->push_back("gone " + std::to_string(fCommande));
  }
  int16_t IFonction(TKivDoc* doc, uint32_t commande) override {
    const int16_t r = FonctionT::IFonction(doc, commande);
    return r != 0 ? r : fStatut;
  }
  bool EstRepetitive() override { return fRepetitif; }
  bool UseAutreGreen(XPoint3& origine, XVecteur3& normale) override {
    if (!fAutrePlan) return false;
    origine = XPoint3(0, 0, 0);
    normale = XVecteur3(1, 0, 0);
    return true;
  }
  bool AvecCalage() override { return fCalage; }
  void SwapParam1() override { gVu->push_back("swap1 " + std::to_string(fCommande)); }
  void DoBeforeDelete(int16_t suivante) override {
    if (gVu != nullptr)
      gVu->push_back("delete " + std::to_string(fCommande) + " " + std::to_string(suivante));
  }
  int16_t Do() override {
    gVu->push_back("do " + std::to_string(fEtape));
    if (fRemiseAZero) fEtape = 0;
    return fResultatDo;
  }
  using Fonction::fMemePoint;
  using Fonction::fUseMouseUp;
  bool fRepetitif;
  int16_t fStatut;
  bool fRemiseAZero = true;
  bool fAutrePlan = false;
  bool fCalage = true;
  int16_t fResultatDo = 0;
};

class CommandRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gVu = &vu_;
    ServicesDocument::Installer(&services_);
    std::string error;
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    host_.start();
    ASSERT_TRUE(app_.Lance());
    RegistreCommandes& r = RegistreCommandes::Instance();
    r.Outil(1000, [](int16_t c) { return new OutilEssai(static_cast<uint32_t>(c), true); });
    r.Outil(1001, [](int16_t c) { return new OutilEssai(static_cast<uint32_t>(c), true); });
    r.Outil(31010, [](int16_t c) { return new OutilEssai(static_cast<uint32_t>(c), false); });
    r.Outil(1002, [](int16_t c) { return new OutilEssai(static_cast<uint32_t>(c), true, 7); });
    r.Outil(1004, [](int16_t c) {
      auto* t = new OutilEssai(static_cast<uint32_t>(c), true);
      t->fUseMouseUp = 1;
      return t;
    });
    r.Outil(1003, [](int16_t) -> Fonction* { return nullptr; });
    r.Outil(
        2100, [](int16_t c) { return new OutilEssai(static_cast<uint32_t>(c), true); },
        RegistreCommandes::Documents::kMisesEnPage);
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
    doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    ASSERT_NE(doc_, nullptr);
    app_.processCommands();
  }
  void TearDown() override {
    app_.quit();
    app_.Terminer();
    RegistreCommandes::Instance().Vider();
    ServicesDocument::Installer(nullptr);
    gVu = nullptr;
  }
  std::string Ligne() const { return gAfficheMessageBuffer; }

  kivtest::TempHome temp_{"routing"};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKivDoc* doc_ = nullptr;
  std::vector<std::string> vu_;
};

TEST_F(CommandRoutingTest, ToolSlotsFinishingAndUnclaimedNumbers) {
  // The default tool: repetitive, command 0, active from the start.
  Fonction* defaut = doc_->FonctionActive();
  ASSERT_NE(defaut, nullptr);
  EXPECT_EQ(defaut->GetCommande(), 0u);
  EXPECT_TRUE(defaut->EstRepetitive());
  EXPECT_EQ(doc_->DoMenuChoice(0), 0);

  // A repetitive tool replaces the default one and shows its step-0 prompt.
  EXPECT_TRUE(doc_->doMenuCommand(1000));
  Fonction* mur = doc_->FonctionActive();
  ASSERT_NE(mur, defaut);
  EXPECT_EQ(doc_->FonctionRepetitive(), mur);
  EXPECT_EQ(Ligne(), "1000:  Click the start of the wall.");
  EXPECT_EQ(doc_->GetCommandeActive(), 1000);

  // A one-shot tool leaves the repetitive one in its slot.
  EXPECT_EQ(doc_->DoMenuChoice(31010), 0);
  Fonction* etat = doc_->FonctionActive();
  EXPECT_EQ(doc_->FonctionUnique(), etat);
  EXPECT_EQ(doc_->FonctionRepetitive(), mur);
  EXPECT_TRUE(vu_.empty());

  // A new repetitive tool: the old one is told the new number and deleted; the one-shot stays.
  EXPECT_EQ(doc_->DoMenuChoice(1001), 0);
  EXPECT_EQ(vu_, (std::vector<std::string>{"delete 1000 1001", "gone 1000"}));
  EXPECT_EQ(doc_->FonctionUnique(), etat);
  vu_.clear();

  // 32767 with a one-shot tool active deletes it untold and hands back to the repetitive tool.
  EXPECT_EQ(doc_->DoMenuChoice(31010), 0);
  vu_.clear();
  Fonction* repetitif = doc_->FonctionRepetitive();
  EXPECT_EQ(doc_->DoMenuChoice(TKivDoc::kCommandeFinOutil), 0);
  EXPECT_EQ(vu_, (std::vector<std::string>{"gone 31010"}));
  EXPECT_EQ(doc_->FonctionUnique(), nullptr);
  EXPECT_EQ(doc_->FonctionActive(), repetitif);
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageFinOutil));
  vu_.clear();
  // With the repetitive tool active it builds a new default tool (number 0).
  EXPECT_EQ(doc_->DoMenuChoice(TKivDoc::kCommandeFinOutil), 0);
  EXPECT_EQ(vu_, (std::vector<std::string>{"delete 1001 0", "gone 1001"}));
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), 0u);

  // The perspective display cycle steps to the next number.
  std::vector<int16_t> cycle;
  for (int16_t n : {31041, 31042, 31057})
    RegistreCommandes::Instance().Commande(n, [&cycle](TKivDoc&, int16_t c) -> int16_t {
      cycle.push_back(c);
      return 0;
    });
  for (int16_t n : {31041, 31042, 31057}) EXPECT_TRUE(doc_->DoSelPers(n));
  EXPECT_FALSE(doc_->DoSelPers(31040));
  EXPECT_EQ(cycle, (std::vector<int16_t>{31042, 31057, 31041}));

  // Unclaimed numbers (a layout-only number in a drawing among them) show 161 and go on to the
  // framework; nothing changes.
  Fonction* avant = doc_->FonctionActive();
  for (int16_t n : {1609, 1011, 10010, 2100, 31999}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(doc_->doMenuCommand(n));
    EXPECT_EQ(Ligne(), "The command " + std::to_string(n) + " is not available.");
    EXPECT_EQ(doc_->FonctionActive(), avant);
  }
  // The framework's own commands go on to it without a word on the message line.
  const std::string avantLigne = Ligne();
  EXPECT_EQ(doc_->DoMenuChoice(platform::kCommandPageSetup), 2);
  EXPECT_EQ(Ligne(), avantLigne);
}

TEST_F(CommandRoutingTest, ToolsThatCannotStartAreDeletedAndReported) {
  Fonction* avant = doc_->FonctionActive();
  // IFonction fails: its status goes up, the tool is deleted, the previous tool stays.
  EXPECT_EQ(doc_->DoMenuChoice(1002), 7);
  EXPECT_EQ(vu_, (std::vector<std::string>{"gone 1002"}));
  EXPECT_EQ(doc_->FonctionActive(), avant);
  EXPECT_FALSE(doc_->doMenuCommand(1002));
  // No tool could be made: message 5 and -1.
  EXPECT_EQ(doc_->DoMenuChoice(1003), -1);
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  EXPECT_EQ(doc_->FonctionActive(), avant);
}

TEST_F(CommandRoutingTest, UndoAndRedoFromTheMenuFollowTheirEnabling) {
  BaseDD* base = doc_->GetBase();
  EXPECT_FALSE(app_.isEnabled(TKivDoc::kCommandeAnnuler));
  EXPECT_FALSE(app_.isEnabled(TKivDoc::kCommandeRefaire));
  ASSERT_EQ(base->ReserveData(), 0);
  base->SetHold(1);
  EXPECT_TRUE(app_.isEnabled(TKivDoc::kCommandeAnnuler));
  EXPECT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(base->GetHold(), 0) << "a menu command releases the hold";
  EXPECT_FALSE(app_.isEnabled(TKivDoc::kCommandeAnnuler));
  EXPECT_TRUE(app_.isEnabled(TKivDoc::kCommandeRefaire));
  EXPECT_TRUE(host_.chooseCommand(TKivDoc::kCommandeRefaire));
  EXPECT_TRUE(app_.isEnabled(TKivDoc::kCommandeAnnuler));
  EXPECT_FALSE(app_.isEnabled(TKivDoc::kCommandeRefaire));
}

TEST_F(CommandRoutingTest, ClickStepsSamePointAndMouseUp) {
  auto* outil = new OutilEssai(1000, true);
  ASSERT_EQ(doc_->ActiverOutil(outil, 0), 0);
  auto clic = [&](double x, double y, bool bas = true) {
    outil->SetLastPntS(XPoint2(x, y), XPoint3(x, y, 0), doc_->GetBase(), nullptr);
    return bas ? outil->DoMouseDown() : outil->DoMouseUp();
  };
  // Without a click, a release records nothing.
  outil->fUseMouseUp = 1;
  EXPECT_EQ(clic(1, 1, false), -1);
  EXPECT_EQ(outil->GetEtape(), 0);
  outil->fUseMouseUp = 0;

  // The first click is always taken; the second at the same view point is ignored.
  EXPECT_EQ(clic(1, 1), 0);
  EXPECT_EQ(outil->GetEtape(), 1);
  EXPECT_EQ(clic(1, 1), -1);
  EXPECT_EQ(outil->GetEtape(), 1);
  EXPECT_TRUE(vu_.empty());
  EXPECT_EQ(clic(5, 1), 0);
  EXPECT_EQ(vu_, (std::vector<std::string>{"do 2"}));
  XPoint3 p(-1, -1, -1);
  EXPECT_EQ(outil->GetPnt3(&p, 2)->x, 5);
  EXPECT_EQ(outil->GetPnt3(&p, 3)->x, 5) << "no third click: left as it was";
  vu_.clear();

  // With the same point accepted the repeated click runs Do.
  outil->fMemePoint = 1;
  EXPECT_EQ(clic(2, 2), 0);
  EXPECT_EQ(clic(2, 2), 0);
  EXPECT_EQ(vu_, (std::vector<std::string>{"do 2"}));
  vu_.clear();
  outil->fMemePoint = 0;

  // A Do that keeps the step: the next click overwrites the last one and runs Do again; a
  // failing Do shows message 5.
  outil->fRemiseAZero = false;
  EXPECT_EQ(clic(3, 3), 0);
  EXPECT_EQ(clic(4, 4), 0);
  outil->fResultatDo = 9;
  EXPECT_EQ(clic(6, 6), 9);
  EXPECT_EQ(outil->GetEtape(), 2);
  EXPECT_EQ(outil->GetNbPntS(), 2u);
  EXPECT_EQ(outil->GetPnt3(&p, 2)->x, 6);
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  outil->fRemiseAZero = true;
  outil->fResultatDo = 0;
  outil->SetEtape(0);
  vu_.clear();

  // A mouse-up tool: a release where the press was is ignored, elsewhere it is the second click.
  outil->fUseMouseUp = 1;
  EXPECT_EQ(clic(7, 7), 0);
  EXPECT_EQ(clic(7, 7, false), -1);
  EXPECT_EQ(outil->GetPhase(), 1);
  EXPECT_EQ(clic(8, 7, false), 0);
  EXPECT_EQ(vu_, (std::vector<std::string>{"do 2"}));

  // The construction-point slots follow the clicks.
  EXPECT_EQ(outil->GetPntC(1).GetPtStocke().x, 7);
  EXPECT_EQ(outil->GetPntC(2).GetPtStocke().x, 8);
  EXPECT_EQ(outil->GetPntC(9).GetPtStocke().x, 7) << "outside 1..5: slot 1";
}

TEST_F(CommandRoutingTest, PromptLines) {
  struct Cas {
    uint32_t commande;
    int32_t etape;
    const char* attendu;
  } cas[] = {
      {1000, 0, " Click the start of the wall."},
      {1000, 1, " Click the end of the wall."},
      {1001, 1, " Click the end of the wall; click it again to end the chain."},
      {1000, 5, "?"},
      {0, 0, "?"},
      {4242, 0, "?"},
  };
  for (const Cas& c : cas) EXPECT_STREQ(Fonction::GetTexte(c.commande, c.etape), c.attendu);
}

TEST_F(CommandRoutingTest, TheDrawingViewDrawsTheDatabaseThroughItsOwnDevice) {
  auto* vue = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  ASSERT_NE(vue, nullptr);
  ASSERT_NE(vue->GetDessin(), nullptr);
  EXPECT_EQ(services_.DessinDuDocument(doc_), vue->GetDessin());
  // A tool that never drew takes the document's device.
  EXPECT_EQ(doc_->FonctionActive()->GetDessin(), vue->GetDessin());
  platform::gfx::Recorder port{400, 300};
  host_.setSurfaceSource(
      [&](platform::View& v) -> platform::gfx::Surface* { return &v == vue ? &port : nullptr; });
  vue->invalidateAll();
  host_.updateAll();
  const platform::Rect e = vue->extent();
  const Rect2& aire = vue->GetDessin()->GetDrawArea();
  EXPECT_DOUBLE_EQ((aire.xmax - aire.xmin) / vue->GetDessin()->GetPixelTaille(), e.width());
  // Camera and working plane travel through the database.
  Photo camera;
  int32_t slot = -1;
  EXPECT_TRUE(services_.CameraDuDocument(doc_, &camera, &slot));
  EXPECT_EQ(slot, static_cast<int32_t>(vue->GetDessin()->GetIndexPhoto()));
}

TEST_F(CommandRoutingTest, StillClicksAndDragsThroughTheView) {
  auto* vue = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  ASSERT_NE(vue, nullptr);
  doc_->GetPrefs()->fTrame->fActive = 0;
  // A two-click tool: a still click is one click; the same pixel again is ignored.
  ASSERT_EQ(doc_->DoMenuChoice(1000), 0);
  Fonction* outil = doc_->FonctionActive();
  host_.click(*vue, {100, 100});
  EXPECT_EQ(outil->GetEtape(), 1);
  host_.click(*vue, {100, 100});
  EXPECT_EQ(outil->GetEtape(), 1);
  EXPECT_TRUE(vu_.empty());
  host_.click(*vue, {200, 100});
  EXPECT_EQ(vu_, (std::vector<std::string>{"do 2"}));
  // The click points: the press positions and the points under the pointer.
  EXPECT_EQ(outil->fPressDerniere, (PositionVue{200, 100}));
  EXPECT_EQ(outil->fPressPrecedente, (PositionVue{100, 100}));
  const XPoint2 p = vue->ViewToUserCoord(200, 100);
  const XPoint3 attendu = vue->GetDessin()->GetProj()->Saisie(p);
  EXPECT_NEAR(outil->fLastClickPt.x, attendu.x, 1e-6);
  EXPECT_NEAR(outil->fLastClickPt.y, attendu.y, 1e-6);
  vu_.clear();

  // A tool that takes the release: a still click is one click, a drag is two.
  ASSERT_EQ(doc_->DoMenuChoice(1004), 0);
  outil = doc_->FonctionActive();
  vu_.clear();
  host_.click(*vue, {50, 50});
  EXPECT_EQ(outil->GetEtape(), 1);
  outil->SetEtape(0);
  host_.pressMouse(*vue, {60, 60});
  host_.moveMouse(*vue, {120, 90});
  host_.releaseMouse(*vue, {120, 90});
  EXPECT_EQ(vu_, (std::vector<std::string>{"do 2"}));
  XPoint2 debut(0, 0), fin(0, 0);
  outil->GetPntP(&debut, 1);
  outil->GetPntP(&fin, 2);
  EXPECT_EQ(debut, vue->ViewToUserCoord(60, 60));
  EXPECT_EQ(fin, vue->ViewToUserCoord(120, 90));
}

TEST_F(CommandRoutingTest, SnappedPointsOnTheGridAndAlongFifteenDegrees) {
  auto* vue = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  ASSERT_NE(vue, nullptr);
  Trame* trame = doc_->GetPrefs()->fTrame;
  trame->fType = kTrameRectangulaire;
  trame->fActive = 1;
  trame->fAngle.Set(0.0);
  const double pas = 10 * vue->GetDessin()->GetPixelTaille();  // ten pixels
  trame->fPasX.Set(pas);
  trame->fPasY.Set(pas);
  ASSERT_EQ(doc_->DoMenuChoice(1000), 0);
  auto* outil = static_cast<OutilEssai*>(doc_->FonctionActive());
  XPoint3 p = doc_->Saisie(vue, 103, 96, true);
  EXPECT_NEAR(std::remainder(p.x, pas), 0, 1e-6);
  EXPECT_NEAR(std::remainder(p.y, pas), 0, 1e-6);
  EXPECT_EQ(outil->fLastPt, p);

  // The constraint: from the last click, the direction is held to a multiple of 15 degrees.
  trame->fActive = 0;
  outil->fCalage = false;
  const XPoint3 a = doc_->Saisie(vue, 100, 100, false);
  doc_->DoTrackMouseBegin(a);
  platform::keyboardState().setModifiers(platform::kShiftKey);
  const XPoint3 b = doc_->Saisie(vue, 200, 70, true);
  const double angle = std::atan2(b.y - a.y, b.x - a.x) * 180 / 3.14159265358979323846;
  EXPECT_NEAR(std::remainder(angle, 15.0), 0, 1e-6) << angle;
  // Over the last click there is no direction: the point stays.
  const XPoint3 meme = doc_->Saisie(vue, 100, 100, true);
  EXPECT_NEAR(meme.x, a.x, 1e-6);
  EXPECT_NEAR(meme.y, a.y, 1e-6);
  platform::keyboardState().setModifiers(platform::kNoModifier);

  // A tool working in its own plane: the device's plane and the grid's origin come back.
  trame->fOrigineX.Set(1234.0);
  outil->fAutrePlan = true;
  XPoint3 origine;
  XVecteur3 normale;
  vue->GetDessin()->GetPlanTravail(origine, normale);
  doc_->Saisie(vue, 150, 150, true);
  XPoint3 origineApres;
  XVecteur3 normaleApres;
  vue->GetDessin()->GetPlanTravail(origineApres, normaleApres);
  EXPECT_EQ(origineApres, origine);
  EXPECT_EQ(normaleApres.x, normale.x);
  EXPECT_EQ(normaleApres.z, normale.z);
  EXPECT_EQ(trame->fOrigineX.Get(), 1234.0);
}

TEST_F(CommandRoutingTest, SingleKeysReachTheirCommands) {
  platform::View* vue = doc_->GetKiVView();
  ASSERT_TRUE(app_.setTarget(vue));
  std::vector<int16_t> recus;
  auto noter = [&recus](TKivDoc&, int16_t c) -> int16_t {
    recus.push_back(c);
    return 0;
  };
  struct Cas {
    uint8_t touche;
    platform::Modifiers modificateurs;
    int16_t commande;
  } cas[] = {
      {0x08, 0, 106},
      {0x7F, 0, 106},
      {'<', 0, 31018},
      {'>', 0, 31009},
      {'c', 0, 32244},
      {'M', 0, 11021},
      {'m', 0, 11023},
      {'e', 0, 319},
      {'R', 0, 32228},
      {'d', 0, 31025},
      {'h', 0, 31042},
      {'w', 0, 32230},
      {'G', 0, 31027},
      {'s', 0, 31026},
      {'K', 0, 31050},
      {'I', 0, 31051},
      {'y', 0, 31052},
      {'x', 0, 31046},
      {'O', 0, 31048},
      {'p', 0, 31047},
      {'L', 0, 31049},
      {'z', 0, 31045},
      {'V', 0, 31056},
      {'T', 0, 32223},
      {'t', 0, 32238},
      {'f', 0, 31030},
      {0xC4, 0, 31031},
      {'1', 0, 32200},
      {'2', 0, 32204},
      {'3', 0, 32207},
      {'4', 0, 32201},
      {'5', 0, 27000},
      {'6', 0, 27001},
      {'7', 0, 32202},
      {'=', 0, 32013},
      {'8', 0, 32345},
      {'0', 0, 32123},
      {0x1C, 0, 32211},
      {0x1D, 0, 32212},
      {0x1E, 0, 32213},
      {0x1F, 0, 32214},
      {0x1C, platform::kOptionKey, 32231},
      {0x1E, platform::kOptionKey | platform::kShiftKey, 32215},
  };
  for (const Cas& c : cas) RegistreCommandes::Instance().Commande(c.commande, noter);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.touche);
    recus.clear();
    platform::keyboardState().setModifiers(c.modificateurs);
    host_.pressKey(platform::KeyEvent::ofChar(c.touche, c.modificateurs));
    platform::keyboardState().setModifiers(platform::kNoModifier);
    EXPECT_EQ(recus, std::vector<int16_t>{c.commande});
  }
  // An arrow's release redraws.
  recus.clear();
  host_.releaseKey(platform::KeyEvent::ofChar(0x1C));
  EXPECT_EQ(recus, std::vector<int16_t>{32228});

  // '9', 'Y' and the empty record match nothing; a command nobody has shows 161, no more.
  recus.clear();
  EXPECT_EQ(doc_->BDoKeyDown(reinterpret_cast<const uint8_t*>("\x01"
                                                              "9")),
            2);
  EXPECT_EQ(doc_->BDoKeyDown(reinterpret_cast<const uint8_t*>("\x01"
                                                              "Y")),
            2);
  EXPECT_EQ(doc_->BDoKeyDown(reinterpret_cast<const uint8_t*>("\x00")), 2);
  RegistreCommandes::Instance().Retirer(31027);
  EXPECT_EQ(doc_->BDoKeyDown(reinterpret_cast<const uint8_t*>("\x01"
                                                              "g")),
            0);
  EXPECT_EQ(Ligne(), "The command 31027 is not available.");
  EXPECT_TRUE(recus.empty());

  // Not the target: the keys are not ours.
  ASSERT_TRUE(app_.setTarget(doc_));
  EXPECT_EQ(doc_->BDoKeyDown(reinterpret_cast<const uint8_t*>("\x01"
                                                              "s")),
            2);
}

TEST_F(CommandRoutingTest, EscapeAndTheToolKeys) {
  ASSERT_TRUE(app_.setTarget(doc_->GetKiVView()));
  RegistreCommandes& r = RegistreCommandes::Instance();
  r.Outil(9997, [](int16_t c) { return new OutilEssai(static_cast<uint32_t>(c), true); });
  std::vector<int16_t> recus;
  r.Commande(318, [&recus](TKivDoc&, int16_t c) -> int16_t {
    recus.push_back(c);
    return 0;
  });
  const uint8_t esc[3] = {1, 0x1B, 0};
  // The default tool (number 0): Escape issues 0, which does nothing.
  Fonction* defaut = doc_->FonctionActive();
  EXPECT_EQ(doc_->BDoKeyDown(esc), 0);
  EXPECT_EQ(doc_->FonctionActive(), defaut);
  host_.advanceClock(100);

  // One Escape restarts the wall tool; a second one soon after takes the selection tool.
  ASSERT_EQ(doc_->DoMenuChoice(1000), 0);
  Fonction* mur = doc_->FonctionActive();
  EXPECT_EQ(doc_->BDoKeyDown(esc), 0);
  ASSERT_NE(doc_->FonctionActive(), mur);
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), 1000u);
  host_.advanceClock(5);
  EXPECT_EQ(doc_->BDoKeyDown(esc), 0);
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), 9997u);
  // With the selection tool: Escape deselects, twice quickly nothing more.
  host_.advanceClock(100);
  EXPECT_EQ(doc_->BDoKeyDown(esc), 0);
  EXPECT_EQ(recus, std::vector<int16_t>{318});
  host_.advanceClock(5);
  EXPECT_EQ(doc_->BDoKeyDown(esc), 2);
  EXPECT_EQ(recus, std::vector<int16_t>{318});

  // 'A' goes to the repetitive tool even while a one-shot tool is active, and on to the
  // framework; 'N' makes the pointer the last click without recording one.
  ASSERT_EQ(doc_->DoMenuChoice(31010), 0);
  vu_.clear();
  EXPECT_EQ(doc_->BDoKeyDown(reinterpret_cast<const uint8_t*>("\x01"
                                                              "A")),
            2);
  EXPECT_EQ(vu_, std::vector<std::string>{"swap1 9997"});
  Fonction* etat = doc_->FonctionActive();
  etat->fLastPt = XPoint3(1, 2, 3);
  EXPECT_EQ(doc_->BDoKeyDown(reinterpret_cast<const uint8_t*>("\x01"
                                                              "n")),
            0);
  EXPECT_EQ(etat->fLastClickPt, XPoint3(1, 2, 3));
  EXPECT_EQ(etat->GetEtape(), 0);
}

TEST_F(CommandRoutingTest, WheelZoomsByTenPercentAboutTheLastPointer) {
  auto* vue = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  ASSERT_NE(vue, nullptr);
  TDessin* d = vue->GetDessin();
  const XPoint2 centre(0, 0);
  ASSERT_EQ(d->SetScale(&centre, 1, 1000, 0), 0);
  doc_->FonctionActive()->SetLastPntS(XPoint2(10000, -20000), XPoint3(0, 0, 0), nullptr, nullptr);
  struct Cas {
    int32_t dx, dy;
    int32_t num, den;
    XPoint2 centre;
  } cas[] = {
      // 1/1000 in by 10 %: 0.0011 -> 1/909; the centre a tenth of the way towards the pointer.
      {0, 500, 1, 909, XPoint2(1000, -2000)},
      // Out from there: 0.0011 x 0.9 -> 1/1010, a tenth of the way away again.
      {0, -1, 1, 1010, XPoint2(100, -200)},
      // A horizontal turn zooms too.
      {3, 0, 1, 918, XPoint2(1090, -2180)},
  };
  for (const Cas& c : cas) {
    host_.turnWheel(*vue, {10, 10}, c.dx, c.dy);
    EXPECT_EQ(d->GetNum(), c.num);
    EXPECT_EQ(d->GetDen(), c.den);
    EXPECT_NEAR(d->GetCentre().x, c.centre.x, 1e-6);
    EXPECT_NEAR(d->GetCentre().y, c.centre.y, 1e-6);
  }
}

TEST_F(CommandRoutingTest, ViewCommandsEnabledByKindOfDocument) {
  ASSERT_TRUE(app_.setTarget(doc_->GetKiVView()));
  EXPECT_TRUE(app_.isEnabled(31007));
  EXPECT_TRUE(app_.isEnabled(32200));
  EXPECT_FALSE(app_.isEnabled(2100)) << "the 2D drawing command belongs to layouts";
  ASSERT_TRUE(host_.chooseCommand(11));  // a layout
  auto* layout = dynamic_cast<TKivDoc*>(app_.documents().back().get());
  ASSERT_TRUE(layout != nullptr && layout->IsLayout());
  ASSERT_TRUE(app_.setTarget(layout->GetKiVView()));
  EXPECT_TRUE(app_.isEnabled(2100));
  EXPECT_FALSE(app_.isEnabled(32200));
  EXPECT_TRUE(app_.isEnabled(31044));
}

TEST_F(CommandRoutingTest, TheWindowGivesAChangeOfSizeToTheDrawingView) {
  platform::Window* w = doc_->GetKiVWin();
  platform::View* vue = doc_->GetKiVView();
  platform::View* ligne = w->findSubView(platform::fourCharCode("mess"));
  ASSERT_TRUE(vue != nullptr && ligne != nullptr);
  const platform::Rect v0 = vue->frame(), l0 = ligne->frame(), f0 = w->frame();
  w->setFrame(platform::Rect{f0.left, f0.top, f0.right + 100, f0.bottom + 50});
  EXPECT_EQ(vue->frame().width(), v0.width() + 100);
  EXPECT_EQ(vue->frame().height(), v0.height() + 50);
  EXPECT_EQ(ligne->frame().width(), l0.width() + 100);
  EXPECT_EQ(ligne->frame().top, l0.top) << "the message line keeps its place";
  EXPECT_EQ(ligne->frame().height(), l0.height());
}

TEST_F(CommandRoutingTest, ControlClickGoesThroughTheTypedEntry) {
  static uint32_t sFin = 0;
  TKivDoc::InstallerSaisieClavier([](TKivDoc&, XPoint3* point, const XPoint3&) {
    *point = XPoint3(7, 8, 9);
    return sFin;
  });
  ASSERT_EQ(doc_->DoMenuChoice(1000), 0);
  Fonction* outil = doc_->FonctionActive();
  outil->fLastClickPt = XPoint3(1, 1, 1);
  platform::keyboardState().setModifiers(platform::kControlKey);
  sFin = platform::fourCharCode("ignr");
  doc_->DoTrackMouseBegin(XPoint3(3, 3, 3));
  EXPECT_EQ(outil->GetEtape(), 0);
  EXPECT_EQ(outil->fLastClickPt, XPoint3(1, 1, 1)) << "an ignored entry touches nothing";
  sFin = platform::fourCharCode("okok");
  doc_->DoTrackMouseBegin(XPoint3(3, 3, 3));
  EXPECT_EQ(outil->GetEtape(), 1);
  EXPECT_EQ(outil->fLastClickPt, XPoint3(7, 8, 9));
  EXPECT_EQ(outil->fPreviousClickPt, XPoint3(1, 1, 1));
  platform::keyboardState().setModifiers(platform::kNoModifier);
  TKivDoc::InstallerSaisieClavier(nullptr);
}

}  // namespace
