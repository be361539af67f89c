// Command numbers through the document: the default tool, the tool command table with its
// repetitive and one-shot slots, finishing a tool, unclaimed numbers, failing tools, undo and redo
// from the menu; the click steps of a tool and its prompts; the drawing view's own device, its
// presses and scroll bars; the palette buttons of the active tool; the perspective result.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/BoutonImage.h"
#include "app/Fonction.h"
#include "app/RegistreCommandes.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVScrollBar.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "app/TouchesKiV.h"
#include "database/BaseDD.h"
#include "database/EnvironnementTrv.h"
#include "foundation/Messages.h"
#include "foundation/TObject.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/framework/Menus.h"
#include "platform/framework/Services.h"
#include "platform/framework/Window.h"
#include "platform/gfx/Recorder.h"
#include "platform/headless/HeadlessHost.h"
#include "render/DessinElements.h"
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
  bool EqualViewPoint(const PositionVue& a, const PositionVue& b) override {
    return std::abs(a.h - b.h) <= fTolerance && std::abs(a.v - b.v) <= fTolerance;
  }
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
  int32_t fTolerance = 0;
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
  // A selection tool (9997) and the command Escape gives it (318), whose calls land in
  // deselections_.
  void OutilSelection() {
    RegistreCommandes& r = RegistreCommandes::Instance();
    r.Outil(9997, [](int16_t c) { return new OutilEssai(static_cast<uint32_t>(c), true); });
    r.Commande(318, [this](TKivDoc&, int16_t c) -> int16_t {
      deselections_.push_back(c);
      return 0;
    });
  }
  std::vector<int16_t> deselections_;

  kivtest::TempHome temp_{"routing"};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKivDoc* doc_ = nullptr;
  std::vector<std::string> vu_;

  // A press at (60, 60) dragged to (120, 90) for a tool that takes the release: one command, its
  // two points the pixels pressed and let go.
  void GlisserDeuxPoints(TKiVView& vue, Fonction& outil) {
    host_.pressMouse(vue, {60, 60});
    host_.moveMouse(vue, {120, 90});
    host_.releaseMouse(vue, {120, 90});
    EXPECT_EQ(vu_, (std::vector<std::string>{"do 2"}));
    XPoint2 debut(0, 0), fin(0, 0);
    outil.GetPntP(&debut, 1);
    outil.GetPntP(&fin, 2);
    EXPECT_EQ(debut, vue.ViewToUserCoord(60, 60));
    EXPECT_EQ(fin, vue.ViewToUserCoord(120, 90));
  }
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
  EXPECT_EQ(Ligne(), "Wall: Click the start of the wall.");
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

  // Unclaimed numbers (a layout-only number in a drawing among them) are refused and go on to
  // the framework; nothing changes. A command is named as its menu names it (the quotes are Mac
  // Roman); one that no menu holds is not named at all.
  Fonction* avant = doc_->FonctionActive();
  const struct {
    int16_t n;
    const char* ligne;
  } refus[] = {
      {1609, "This command is not available."},
      {1011, "This command is not available."},
      {10010, "This command is not available."},
      {2100, "The command \xD2Placed Drawing\xD3 is not available."},
      {31999, "This command is not available."},
      {330, "The command \xD2L Joint\xD3 is not available."},
  };
  for (const auto& r : refus) {
    SCOPED_TRACE(r.n);
    EXPECT_FALSE(doc_->doMenuCommand(r.n));
    EXPECT_EQ(Ligne(), r.ligne);
    EXPECT_EQ(doc_->FonctionActive(), avant);
  }
  // The framework's own commands go on to it without a word on the message line.
  const std::string avantLigne = Ligne();
  EXPECT_EQ(doc_->DoMenuChoice(platform::kCommandAbout), 2);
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

// The menu items follow the ring; their keys, pressed with nothing to undo or redo, do nothing but
// say so with a sound, in place of the message of the last change undone.
TEST_F(CommandRoutingTest, UndoAndRedoFromTheMenuFollowTheirEnabling) {
  BaseDD* base = doc_->GetBase();
  EXPECT_FALSE(app_.isEnabled(TKivDoc::kCommandeAnnuler));
  EXPECT_FALSE(app_.isEnabled(TKivDoc::kCommandeRefaire));
  const platform::KeyEvent annuler = platform::KeyEvent::ofChar('z', platform::kCommandKey);
  const platform::KeyEvent refaire =
      platform::KeyEvent::ofChar('Z', platform::kCommandKey | platform::kShiftKey);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(base->ReserveData(), 0);
  const uint32_t avant = base->GetNOFonc();
  for (int i = 0; i < 4; ++i) {
    app_.keyDown(annuler);
    EXPECT_EQ(Ligne(), "Undo: The last change is undone.") << i;
  }
  EXPECT_EQ(base->GetRedoCount(), 4u);
  for (int i = 0; i < 2; ++i) {
    const int bips = host_.beeps();
    app_.keyDown(annuler);
    EXPECT_EQ(Ligne(), "Nothing to undo.");
    EXPECT_GT(host_.beeps(), bips);
  }
  EXPECT_EQ(base->GetRedoCount(), 4u) << "an undo past the ring changed the ring";
  for (int i = 0; i < 4; ++i) app_.keyDown(refaire);
  EXPECT_EQ(Ligne(), "Redo: The change undone is made again.");
  const int bips = host_.beeps();
  app_.keyDown(refaire);
  EXPECT_EQ(Ligne(), "Nothing to redo.");
  EXPECT_GT(host_.beeps(), bips);
  EXPECT_EQ(base->GetUndoDepth(), 4u);
  EXPECT_EQ(base->GetNOFonc(), avant);
  for (int i = 0; i < 4; ++i) host_.chooseCommand(TKivDoc::kCommandeAnnuler);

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

// Every shortcut a menu shows does that item's command and no two items show the same one; every
// row of the command-key table that reaches an item is the shortcut that item shows, so no key
// does what its menu does not say.
TEST_F(CommandRoutingTest, EveryShortcutShownInAMenuDoesThatItemsCommand) {
  auto marques = [](platform::Modifiers m) {
    uint8_t r = 0;
    if (m & platform::kShiftKey) r |= platform::kMenuShift;
    if (m & platform::kOptionKey) r |= platform::kMenuOption;
    if (m & platform::kControlKey) r |= platform::kMenuControl;
    return r;
  };
  platform::MenuBarModel& barre = app_.menuBar();
  std::map<std::pair<uint8_t, char>, int32_t> montrees;
  for (const platform::MenuModel& m : barre.menus()) {
    for (const platform::MenuModelItem& e : m.items) {
      const platform::MenuItem& i = e.item;
      if (i.key == 0 || i.command == 0) continue;
      SCOPED_TRACE(m.title + " > " + i.text);
      const char lettre = static_cast<char>(std::toupper(static_cast<unsigned char>(i.key)));
      EXPECT_TRUE(montrees.emplace(std::make_pair(i.modifiers, lettre), i.command).second)
          << "shown by two items";
      platform::Modifiers tenues = platform::kCommandKey;
      if (i.modifiers & platform::kMenuShift) tenues |= platform::kShiftKey;
      if (i.modifiers & platform::kMenuOption) tenues |= platform::kOptionKey;
      if (i.modifiers & platform::kMenuControl) tenues |= platform::kControlKey;
      const char tapee = (tenues & platform::kShiftKey)
                             ? lettre
                             : static_cast<char>(std::tolower(static_cast<unsigned char>(lettre)));
      int16_t menu = 0, item = 0;
      ASSERT_TRUE(app_.ChoixCommandeTouche(
          platform::KeyEvent::ofChar(static_cast<uint8_t>(tapee), tenues), &menu, &item));
      EXPECT_EQ(barre.commandAt(menu, item), i.command);
    }
  }
  EXPECT_EQ(montrees.count({platform::kMenuShift, 'Z'}), 1u) << "Redo";
  for (const ToucheCommande& t : TouchesCommande()) {
    const int32_t commande = barre.commandAt(t.menu, t.item);
    // The window menu's entries come and go with the windows: their keys are in the README.
    const platform::MenuModel* menu = barre.findMenu(t.menu);
    if (commande == 0 || menu->items[static_cast<size_t>(t.item) - 1].added) continue;
    const char lettre = static_cast<char>(std::toupper(static_cast<unsigned char>(t.lettre)));
    const auto trouvee = montrees.find({marques(t.modifiers), lettre});
    ASSERT_NE(trouvee, montrees.end()) << "a key no menu shows: " << lettre << " for " << commande;
    EXPECT_EQ(trouvee->second, commande) << lettre;
  }

  // Through the keyboard: Shift+Ctrl+Z redoes, Shift+Ctrl+H copies by a half turn.
  RegistreCommandes::Instance().Outil(
      11015, [](int16_t c) { return new OutilEssai(static_cast<uint32_t>(c), true); });
  BaseDD* base = doc_->GetBase();
  ASSERT_EQ(base->ReserveData(), 0);
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  ASSERT_TRUE(app_.isEnabled(TKivDoc::kCommandeRefaire));
  app_.keyDown(platform::KeyEvent::ofChar('Z', platform::kCommandKey | platform::kShiftKey));
  EXPECT_FALSE(app_.isEnabled(TKivDoc::kCommandeRefaire)) << "redone";
  EXPECT_NE(doc_->GetCommandeActive(), 11015);
  app_.keyDown(platform::KeyEvent::ofChar('H', platform::kCommandKey | platform::kShiftKey));
  EXPECT_EQ(doc_->GetCommandeActive(), 11015);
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
      {1000, 0, "Click the start of the wall."},
      {1000, 1, "Click the end of the wall."},
      {1001, 1, "Click the end of the wall; click it again to end the chain."},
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

// The window clips each view to its own area before the view draws; the view's drawing device
// clips to its bounds within that clip and, a pass done, gives back the view's clip rather than
// none, so that nothing drawn after the pass (the band, the overlays) lands on the scroll bars.
TEST_F(CommandRoutingTest, TheDrawingDeviceGivesBackTheClipOfTheView) {
  auto* vue = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  ASSERT_TRUE(vue != nullptr && vue->GetDessin() != nullptr);
  TDessin* d = vue->GetDessin();
  platform::gfx::Recorder port{400, 300};
  const platform::Rect e = vue->extent();
  port.clipToRect(0, 0, e.width(), e.height());
  // The program draws through the drawing context, as it does once started.
  const bool avant = gUseQuartz;
  gUseQuartz = true;
  d->GetDrawPort(&port, 0);
  d->BeginDrawing(1);
  d->EndDrawing(nullptr);
  d->ReleaseDrawPort(&port, 0);
  gUseQuartz = avant;
  EXPECT_EQ(port.count("clipToRect"), 2u) << "the pass clips to the device's bounds";
  EXPECT_EQ(port.count("resetClip"), 0u);
  EXPECT_EQ(port.count("saveState"), port.count("restoreState"));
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
  GlisserDeuxPoints(*vue, *outil);
}

// The press that brings a document's window to the front from behind another document only
// makes its view the target: a still click gives the tool nothing; a press that moves goes on to
// the tool from the pixel pressed.
TEST_F(CommandRoutingTest, TheClickThatBringsAWindowForwardOnlyActivatesIt) {
  auto* vue = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  ASSERT_NE(vue, nullptr);
  doc_->GetPrefs()->fTrame->fActive = 0;
  const auto derriere = [&] {
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
    app_.processCommands();
    ASSERT_FALSE(doc_->GetKiVWin()->isActive());
  };
  ASSERT_EQ(doc_->DoMenuChoice(1000), 0);
  Fonction* outil = doc_->FonctionActive();
  derriere();
  host_.moveMouse(*vue, {100, 100});
  host_.click(*vue, {100, 100});
  EXPECT_TRUE(doc_->GetKiVWin()->isActive());
  EXPECT_EQ(app_.target(), vue);
  EXPECT_EQ(outil->GetEtape(), 0) << "the first end was taken";
  // The window in front, the next click is the tool's.
  host_.click(*vue, {100, 100});
  EXPECT_EQ(outil->GetEtape(), 1);

  ASSERT_EQ(doc_->DoMenuChoice(1004), 0);
  outil = doc_->FonctionActive();
  vu_.clear();
  derriere();
  GlisserDeuxPoints(*vue, *outil);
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
  // The Options menu names it.
  EXPECT_EQ(Ligne(), "The command \xD2Grid Snapping\xD3 is not available.");
  EXPECT_TRUE(recus.empty());

  // Not the target: the keys are not ours.
  ASSERT_TRUE(app_.setTarget(doc_));
  EXPECT_EQ(doc_->BDoKeyDown(reinterpret_cast<const uint8_t*>("\x01"
                                                              "s")),
            2);
}

// The program's first Escape may come within a double click's time of its start (a fast start, a
// quick hand): it is a single Escape. A suite of its own, so that its program has seen no Escape.
class FirstEscapeTest : public CommandRoutingTest {};

TEST_F(FirstEscapeTest, TheFirstEscapeSoonAfterTheStartIsASingleOne) {
  ASSERT_TRUE(app_.setTarget(doc_->GetKiVView()));
  OutilSelection();
  ASSERT_EQ(doc_->DoMenuChoice(9997), 0);
  // Three ticks after the start (kept to the end of the test program, which the host's end unsets).
  static platform::ManualClock debut(3);
  platform::setFrameworkClock(&debut);
  const uint8_t esc[3] = {1, 0x1B, 0};
  EXPECT_EQ(doc_->BDoKeyDown(esc), 0);
  EXPECT_EQ(deselections_, std::vector<int16_t>{318})
      << "the first Escape was taken as a double one";
}

TEST_F(CommandRoutingTest, EscapeAndTheToolKeys) {
  ASSERT_TRUE(app_.setTarget(doc_->GetKiVView()));
  OutilSelection();
  // Every host's clock starts at the same tick: an Escape an earlier test of the program gave is
  // made long past, so that the first one here is a single one.
  host_.advanceClock(100000);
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
  EXPECT_EQ(deselections_, std::vector<int16_t>{318});
  host_.advanceClock(5);
  EXPECT_EQ(doc_->BDoKeyDown(esc), 2);
  EXPECT_EQ(deselections_, std::vector<int16_t>{318});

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

  // A one-shot tool restarts as any tool does, between its clicks and before its first; a second
  // Escape in quick succession is what leaves it.
  host_.advanceClock(100);
  etat->SetEtape(1);
  EXPECT_EQ(doc_->BDoKeyDown(esc), 0);
  ASSERT_NE(doc_->FonctionActive(), etat);
  EXPECT_EQ(doc_->FonctionActive(), doc_->FonctionUnique());
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), 31010u);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  host_.advanceClock(100);
  EXPECT_EQ(doc_->BDoKeyDown(esc), 0);
  ASSERT_NE(doc_->FonctionActive(), nullptr);
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), 31010u);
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
  // The scroll bars follow: 1090 and -2180 units at 918 units a pixel.
  platform::Window* w = doc_->GetKiVWin();
  EXPECT_EQ(
      dynamic_cast<platform::Control*>(w->findSubView(platform::fourCharCode("hsrl")))->value(), 1);
  EXPECT_EQ(
      dynamic_cast<platform::Control*>(w->findSubView(platform::fourCharCode("vsrl")))->value(), 2);
}

TEST_F(CommandRoutingTest, ViewCommandsEnabledByKindOfDocument) {
  ASSERT_TRUE(app_.setTarget(doc_->GetKiVView()));
  EXPECT_TRUE(app_.isEnabled(31007));
  EXPECT_TRUE(app_.isEnabled(32200));
  EXPECT_FALSE(app_.isEnabled(2100)) << "the 2D drawing command belongs to layouts";
  // A command with a condition is enabled only while it holds; registering it again keeps it.
  bool possible = false;
  RegistreCommandes::Instance().Possible(1001, [&possible](TKivDoc&) { return possible; });
  EXPECT_FALSE(app_.isEnabled(1001));
  possible = true;
  EXPECT_TRUE(app_.isEnabled(1001));
  RegistreCommandes::Instance().Outil(
      1001, [](int16_t c) { return new OutilEssai(static_cast<uint32_t>(c), true); });
  possible = false;
  EXPECT_FALSE(app_.isEnabled(1001));
  EXPECT_FALSE(RegistreCommandes::AvecSelection(*doc_)) << "an empty drawing has no selection";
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

TEST_F(CommandRoutingTest, AFirstClickTargetsAndAReleasedPressClicksWhereThePointerWas) {
  auto* vue = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  ASSERT_NE(vue, nullptr);
  doc_->GetPrefs()->fTrame->fActive = 0;
  ASSERT_EQ(doc_->DoMenuChoice(1000), 0);
  Fonction* outil = doc_->FonctionActive();
  // Not the target: the click only makes the view the target.
  ASSERT_TRUE(app_.setTarget(doc_));
  host_.click(*vue, {100, 100});
  EXPECT_EQ(app_.target(), vue);
  EXPECT_EQ(outil->GetEtape(), 0);
  // The target in a palette (a field of it, here the palette itself): the view becomes the target
  // and the click goes on to the tool.
  platform::Window* palette = app_.adoptWindow(std::make_unique<platform::Window>(), doc_);
  palette->setFloating(true);
  palette->setFrame(platform::Rect{600, 0, 640, 40});
  palette->open();
  palette->showWindow(true);
  ASSERT_TRUE(app_.setTarget(palette));
  host_.advanceClock(100);
  host_.click(*vue, {100, 100});
  EXPECT_EQ(app_.target(), vue);
  EXPECT_EQ(outil->GetEtape(), 1);
  outil->SetEtape(0);
  palette->close();
  app_.processCommands();

  // A press already released: one click at the current point, not snapped again where the press
  // happened.
  host_.moveMouse(*vue, {150, 120});
  const XPoint3 courant = vue->PointCourant();
  app_.mouseDown(*doc_->GetKiVWin(), vue->localToWindow(platform::Point{300, 300}),
                 platform::kNoModifier, false);
  EXPECT_EQ(outil->GetEtape(), 1);
  EXPECT_EQ(outil->fLastClickPt, courant);
  XPoint2 p(0, 0);
  EXPECT_EQ(*outil->GetPntP(&p, 1), vue->ViewToUserCoord(150, 120));
  EXPECT_FALSE(app_.tracking());
}

TEST_F(CommandRoutingTest, APressHoldsWhileTheToolCountsThePointerStillAndPalettesHideTheView) {
  auto* vue = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  ASSERT_NE(vue, nullptr);
  doc_->GetPrefs()->fTrame->fActive = 0;
  ASSERT_EQ(doc_->DoMenuChoice(1004), 0);  // takes the release
  auto* outil = static_cast<OutilEssai*>(doc_->FonctionActive());
  outil->fTolerance = 3;
  vu_.clear();
  // Moving within the tool's tolerance keeps the press position exactly: the release there is the
  // press again, and ignored.
  host_.moveMouse(*vue, {100, 100});
  host_.pressMouse(*vue, {100, 100});
  host_.moveMouse(*vue, {102, 101});
  EXPECT_EQ(outil->GetLastPntP(), vue->ViewToUserCoord(100, 100));
  host_.releaseMouse(*vue, {102, 101});
  EXPECT_EQ(outil->GetEtape(), 1);
  EXPECT_TRUE(vu_.empty());
  // Once the pointer leaves it, the hold is gone even when it comes back.
  outil->SetEtape(0);
  host_.pressMouse(*vue, {100, 100});
  host_.moveMouse(*vue, {110, 100});
  host_.moveMouse(*vue, {101, 100});
  EXPECT_EQ(outil->GetLastPntP(), vue->ViewToUserCoord(101, 100));
  host_.releaseMouse(*vue, {101, 100});
  EXPECT_EQ(vu_, (std::vector<std::string>{"do 2"}));

  // A palette over the view: the pointer there is not snapped and the point stays.
  platform::Window* palette = app_.adoptWindow(std::make_unique<platform::Window>(), doc_);
  palette->setFloating(true);
  const platform::Point g = vue->localToGlobal(platform::Point{200, 200});
  palette->setFrame(platform::Rect{g.x - 20, g.y - 20, g.x + 20, g.y + 20});
  palette->open();
  palette->showWindow(true);
  host_.moveMouse(*vue, {150, 150});
  const XPoint3 avant = vue->PointCourant();
  host_.moveMouse(*vue, {200, 200});
  EXPECT_EQ(vue->PointCourant(), avant);
  EXPECT_EQ(outil->GetLastPntP(), vue->ViewToUserCoord(150, 150));
  host_.moveMouse(*vue, {250, 250});
  EXPECT_EQ(outil->GetLastPntP(), vue->ViewToUserCoord(250, 250));
}

TEST_F(CommandRoutingTest, ScrollBarsShowAndMoveTheCentreInPixels) {
  auto* vue = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  platform::Window* w = doc_->GetKiVWin();
  auto* verticale = dynamic_cast<TKiVScrollBar*>(w->findSubView(platform::fourCharCode("vsrl")));
  auto* horizontale = dynamic_cast<TKiVScrollBar*>(w->findSubView(platform::fourCharCode("hsrl")));
  ASSERT_TRUE(vue != nullptr && verticale != nullptr && horizontale != nullptr);
  TDessin* d = vue->GetDessin();
  const platform::Rect e = vue->extent();

  // A centre at 0 is value 0; the ranges are the bars' whole range; the page is 90 % of the view.
  XPoint2 centre(0, 0);
  ASSERT_EQ(d->SetScale(&centre, 1, 100, 0), 0);
  doc_->UpdateScrolls();
  EXPECT_EQ(verticale->value(), 0);
  EXPECT_EQ(horizontale->minimum(), -32767);
  EXPECT_EQ(horizontale->maximum(), 32767);
  EXPECT_EQ(horizontale->GetPageStep(), static_cast<int32_t>(std::rint(e.width() * 0.9)));
  EXPECT_EQ(verticale->GetPageStep(), static_cast<int32_t>(std::rint(e.height() * 0.9)));

  // 100 units a pixel: the value is the centre in pixels, the vertical one negated.
  centre = XPoint2(5000, 3000);
  ASSERT_EQ(d->SetScale(&centre, 1, 100, 0), 0);
  doc_->UpdateScrolls();
  EXPECT_EQ(horizontale->value(), 50);
  EXPECT_EQ(verticale->value(), -30);
  EXPECT_EQ(d->GetCentre(), centre) << "setting the bars moves nothing";

  // An arrow moves the view by an eighth of a page, the page area by a page; the view before is
  // remembered for the previous-view command.
  const int32_t page = horizontale->GetPageStep();
  const platform::Rect barre = horizontale->extent();
  host_.click(*horizontale, {barre.right - 2, 8});
  EXPECT_EQ(horizontale->value(), 50 + page / 8);
  EXPECT_EQ(d->GetCentre().x, (50 + page / 8) * 100);
  EXPECT_EQ(d->GetCentre().y, 3000);
  ASSERT_EQ(d->SetOldScale(), 0);
  EXPECT_EQ(d->GetCentre().x, 5000);
  ASSERT_EQ(d->SetOldScale(), 0);
  const int32_t avant = horizontale->value();
  host_.click(*horizontale, {horizontale->thumb().right + 4, 8});
  EXPECT_EQ(horizontale->value(), avant + page);
  // Down the vertical bar the view goes down the drawing.
  const int32_t pageV = verticale->GetPageStep();
  host_.click(*verticale, {8, verticale->extent().bottom - 2});
  EXPECT_EQ(verticale->value(), -30 + pageV / 8);
  EXPECT_EQ(d->GetCentre().y, -((-30 + pageV / 8) * 100));

  // A resize sets the page again.
  platform::Rect f = w->frame();
  w->setFrame(platform::Rect{f.left, f.top, f.right - 100, f.bottom});
  EXPECT_EQ(horizontale->GetPageStep(), static_cast<int32_t>(std::rint((e.width() - 100) * 0.9)));

  // The page step is rounded to the bar's granularity when its maximum exceeds 32767.
  struct Cas {
    int32_t maximum, pas, attendu;
  } cas[] = {{32767, 1001, 1001}, {100000, 1001, 992}, {100000, 3, 3}};
  TKiVScrollBar libre;
  for (const Cas& c : cas) {
    libre.SetValues(0, 0, c.maximum, false);
    libre.SetPageStep(c.pas);
    EXPECT_EQ(libre.GetPageStep(), c.attendu) << c.maximum << " " << c.pas;
  }
}

// Both bars stay in every view, a perspective's too, and pan it as they pan the plan: going from
// the plan to a perspective and back keeps them shown and working.
TEST_F(CommandRoutingTest, ScrollBarsStayInEveryViewAndPanThePerspective) {
  auto* vue = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  platform::Window* w = doc_->GetKiVWin();
  ASSERT_TRUE(vue != nullptr && w != nullptr);
  auto* horizontale = dynamic_cast<TKiVScrollBar*>(w->findSubView(platform::fourCharCode("hsrl")));
  platform::View* barres[] = {w->findSubView(platform::fourCharCode("vsrl")), horizontale};
  // The camera slots of the plan (0), the axonometry (1) and the perspective (2).
  for (uint32_t slot : {2u, 0u, 2u, 1u, 0u}) {
    SCOPED_TRACE(slot);
    vue->GetDessin()->SelectPhoto(slot);
    doc_->UpdateScrolls();
    ASSERT_NE(vue->GetDessin()->GetProj(), nullptr);
    EXPECT_EQ(vue->GetDessin()->GetProj()->EstDeTypeConique() != 0, slot == 2);
    for (platform::View* b : barres) {
      ASSERT_NE(b, nullptr);
      EXPECT_TRUE(b->isShown());
      EXPECT_TRUE(b->isEnabled());
    }
    if (slot != 2) continue;
    // An arrow of the horizontal bar moves the perspective's centre by an eighth of a page.
    TDessin* d = vue->GetDessin();
    const double avant = d->GetCentre().x;
    const int32_t valeur = horizontale->value(), page = horizontale->GetPageStep();
    host_.click(*horizontale, {horizontale->extent().right - 2, 8});
    EXPECT_EQ(horizontale->value(), valeur + page / 8);
    EXPECT_GT(d->GetCentre().x, avant);
  }
}

// The view state a document brings back (its camera's centre and scale) shows on the bars at once:
// a page scroll then starts from the centre shown, not from the one before.
TEST_F(CommandRoutingTest, ScrollBarsFollowTheViewADocumentBringsBack) {
  auto* vue = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  platform::Window* w = doc_->GetKiVWin();
  auto* horizontale = dynamic_cast<TKiVScrollBar*>(w->findSubView(platform::fourCharCode("hsrl")));
  ASSERT_TRUE(vue != nullptr && horizontale != nullptr && DessinDuDocument() != nullptr);
  TDessin* d = vue->GetDessin();
  Photo camera;
  d->GetCurrentPhoto(&camera);
  camera.fNumerateur = 1;
  camera.fDenominateur = 100;
  camera.fCentre = XPoint2(40000, 0);
  doc_->GetBase()->GetPhoto() = camera;
  doc_->GetBase()->SetIndexPhoto(static_cast<int32_t>(d->GetIndexPhoto()));
  DessinDuDocument()->EtatDepuisBase(*doc_, *doc_->GetBase());
  ASSERT_EQ(d->GetCentre(), XPoint2(40000, 0));
  EXPECT_EQ(horizontale->value(), 400);
  const int32_t page = horizontale->GetPageStep();
  host_.click(*horizontale, {horizontale->thumb().right + 4, 8});
  EXPECT_EQ(d->GetCentre().x, (400 + page) * 100);
}

// (27011 turns the result into a document and then frees it itself.)
TEST_F(CommandRoutingTest, EveryCommandButTheResultsOwnFreesThePerspectiveResult) {
  for (int16_t garde : {TKivDoc::kCommandeDessinPers, int16_t{0}}) {
    SCOPED_TRACE(garde);
    ASSERT_EQ(doc_->AlloueMemoirePers(256), 0);
    doc_->DoMenuChoice(garde);
    EXPECT_NE(doc_->GetMemoirePers(), nullptr);
  }
  // It goes even for a number nobody takes.
  EXPECT_EQ(doc_->DoMenuChoice(1609), 2);
  EXPECT_EQ(doc_->GetMemoirePers(), nullptr);
  ASSERT_EQ(doc_->AlloueMemoirePers(256), 0);
  EXPECT_EQ(doc_->DoMenuChoice(1000), 0);
  EXPECT_EQ(doc_->GetMemoirePers(), nullptr);
}

// A picture button as the palettes give them.
class BoutonEssai : public platform::View, public BoutonImage {
 public:
  BoutonEssai(int32_t image, int16_t palette) : fImage(image), fPalette(palette) {}
  int32_t GetPictID() const override { return fImage; }
  void SetPictureRsrcID(int32_t image, bool) override { fImage = image; }
  int16_t GetPopViewID() const override { return fPalette; }
  bool IsEnfonce() const override { return fEnfonce; }
  void SetEnfonce(bool enfonce) override { fEnfonce = enfonce; }
  int32_t fImage;
  int16_t fPalette;
  bool fEnfonce = false;
};

TEST_F(CommandRoutingTest, TheToolPaletteFollowsTheActiveTool) {
  auto fenetre = [this](uint32_t id) {
    platform::Window* w = app_.adoptWindow(std::make_unique<platform::Window>(), doc_);
    w->setIdentifier(id);
    w->setFloating(true);
    return w;
  };
  auto bouton = [](platform::View* dans, int32_t image, int16_t palette = 0) {
    return static_cast<BoutonEssai*>(
        dans->addSubView(std::make_unique<BoutonEssai>(image, palette)));
  };
  // The block palette with two tools; the tool palette with the block and text family buttons.
  platform::Window* blocs = fenetre(1003);
  BoutonEssai* mur = bouton(blocs, 1000);
  BoutonEssai* bloc = bouton(blocs, 1001);
  platform::Window* outils = fenetre(TKivDoc::kPaletteOutils);
  platform::View* base = outils->addSubView(std::make_unique<platform::View>());
  base->setIdentifier(platform::fourCharCode("base"));
  BoutonEssai* familleBlocs = bouton(base, 1002, 1003);
  BoutonEssai* familleTextes = bouton(base, 1400, 1012);

  ASSERT_EQ(doc_->DoMenuChoice(1000), 0);
  EXPECT_TRUE(mur->fEnfonce);
  EXPECT_FALSE(bloc->fEnfonce);
  EXPECT_EQ(familleBlocs->fImage, 1000);
  EXPECT_TRUE(familleBlocs->fEnfonce);
  EXPECT_EQ(familleTextes->fImage, 1400);
  EXPECT_FALSE(familleTextes->fEnfonce);

  ASSERT_EQ(doc_->DoMenuChoice(1001), 0);
  EXPECT_FALSE(mur->fEnfonce);
  EXPECT_TRUE(bloc->fEnfonce);
  EXPECT_EQ(familleBlocs->fImage, 1001);
  EXPECT_TRUE(familleBlocs->fEnfonce);

  // A one-shot tool without a button releases them all; once it is finished the block tool's
  // come back.
  ASSERT_EQ(doc_->DoMenuChoice(31010), 0);
  EXPECT_FALSE(bloc->fEnfonce);
  EXPECT_FALSE(familleBlocs->fEnfonce);
  ASSERT_EQ(doc_->DoMenuChoice(TKivDoc::kCommandeFinOutil), 0);
  EXPECT_TRUE(bloc->fEnfonce);
  EXPECT_TRUE(familleBlocs->fEnfonce);
}

TEST_F(CommandRoutingTest, SpaceZoomsAndTheStarMinusAndPlusKeysRestoreSavedViews) {
  auto* vue = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  ASSERT_TRUE(app_.setTarget(vue));
  TDessin* d = vue->GetDessin();
  const uint8_t espace[3] = {1, ' ', 0};
  std::vector<int16_t> recus;
  RegistreCommandes::Instance().Commande(31008, [&recus](TKivDoc&, int16_t c) -> int16_t {
    recus.push_back(c);
    return 0;
  });
  EXPECT_EQ(doc_->BDoKeyDown(espace), 0);
  EXPECT_EQ(recus, std::vector<int16_t>{31008});
  RegistreCommandes::Instance().Retirer(31008);
  EXPECT_EQ(doc_->BDoKeyDown(espace), 0);
  EXPECT_EQ(Ligne(),
            "The command \xD2"
            "Centre on Pointer\xD3 is not available.");

  // Two saved views, "B" at 1/50 and "A" at 1/20, listed by name.
  EnvListe* vues = doc_->GetBase()->GetListeEnvTrv();
  ASSERT_NE(vues, nullptr);
  for (auto [nom, den] : {std::pair{"B", 50}, std::pair{"A", 20}}) {
    const XPoint2 c(1000.0 * den, 0);
    ASSERT_EQ(d->SetScale(&c, 1, den, 0), 0);
    EnvironnementTrv v;
    ASSERT_EQ(InitVueDepuisDessin(v, d, nom), 0);
    ASSERT_NE(vues->Ajouter(&v), 0u);
    vues->Unlock();
  }
  vues->Trier(kTriNomCroissant);
  platform::Window* plan = app_.adoptWindow(std::make_unique<platform::Window>(), doc_);
  plan->setIdentifier(TKivDoc::kPalettePlan);
  auto* popup =
      static_cast<platform::Control*>(plan->addSubView(std::make_unique<platform::Control>()));
  popup->setIdentifier(platform::fourCharCode("popg"));
  // The coordinates window shows the scale of the view restored, the pointer still (the one the
  // document opened with gives its place to one made here).
  if (platform::Window* ouverte = doc_->GetPal(TKivDoc::kPaletteCoordonnees)) ouverte->close();
  app_.processCommands();
  auto fenetre = std::make_unique<platform::Window>();
  fenetre->setIdentifier(1002);
  fenetre->setFloating(true);
  fenetre->setClosesDocument(false);
  auto* echelle =
      static_cast<platform::Control*>(fenetre->addSubView(std::make_unique<platform::Control>()));
  echelle->setIdentifier(platform::fourCharCode("zoom"));
  app_.adoptWindow(std::move(fenetre), doc_)->open();
  const XPoint2 ailleurs(0, 0);
  ASSERT_EQ(d->SetScale(&ailleurs, 1, 1000, 0), 0);

  struct Cas {
    uint8_t touche;
    int32_t den;
    int32_t popg;
  } cas[] = {{'*', 20, 3}, {'-', 50, 4}, {'+', 50, 4}};  // no third view: nothing changes
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.touche);
    const uint8_t touche[3] = {1, c.touche, 0};
    EXPECT_EQ(doc_->BDoKeyDown(touche), 0);
    EXPECT_EQ(d->GetDen(), c.den);
    EXPECT_EQ(d->GetCentre().x, 1000.0 * c.den);
    EXPECT_EQ(popup->value(), c.popg);
    EXPECT_EQ(echelle->text(), "1 / " + std::to_string(c.den));
  }
  EXPECT_FALSE(vues->IsLocked());
}

}  // namespace
