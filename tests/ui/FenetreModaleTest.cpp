// Template windows posed as modal dialogs by the code itself: the dismissing items (buttons unless
// "dismiss": 0, Return, Escape, the close box), the modal state while posed, the place remembered
// per placement, the field that stores as the dialog ends, the headless back end's answers, and on
// the display the Qt back end's nested loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "ItemsEssai.h"
#include "foundation/EValue.h"
#include "platform/framework/ModalWindow.h"
#include "platform/qt/QtWindowSystem.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"

namespace {

using items_essai::Items;
using kivtest::Code;
using platform::ItemId;

// What a dialog's own code does: makes the window, binds a field, poses it.
struct Dialogue {
  ELong valeur{4};
  bool modalPendant = false;
  ItemId Poser(platform::Application& app, int32_t place = 0) {
    platform::Window* w = app.makeWindow(9001, nullptr);
    EXPECT_NE(w, nullptr);
    if (w == nullptr) return platform::kNoItem;
    platform::ModalWindow dialogue(*w, place);
    static_cast<BEditVal*>(w->findSubView(Code("larg")))->Init(&valeur, nullptr);
    return dialogue.pose();
  }
};

TEST_F(Items, APosedWindowEndsWithItsDismissingItem) {
  platform::forgetPositions();
  struct Cas {
    const char* nom;
    std::function<void(kivtest::DialogueScripte&)> etapes;
    ItemId attendu;
  };
  const Cas cas[] = {
      {"OK", [](auto& s) { s.Presser("okok"); }, Code("okok")},
      {"Cancel", [](auto& s) { s.Presser("cncl"); }, Code("cncl")},
      // A button marked not to dismiss leaves the dialog posed.
      {"no dismiss", [](auto& s) { s.Presser("test").Presser("cncl"); }, Code("cncl")},
      {"Return", [](auto& s) { s.Touche(platform::kReturnChar); }, Code("okok")},
      {"Escape", [](auto& s) { s.Touche(platform::kEscapeChar); }, Code("cncl")},
      {"close box",
       [](auto& s) { s.Etape([&s] { EXPECT_FALSE(s.Fenetre()->goAwayByUser()); }); },
       Code("cncl")},
  };
  for (const Cas& c : cas) {
    kivtest::DialogueScripte script(app_);
    Dialogue d;
    script.Etape([&] { d.modalPendant = platform::inModalState(); });
    c.etapes(script);
    EXPECT_EQ(d.Poser(app_), c.attendu) << c.nom;
    EXPECT_TRUE(d.modalPendant) << c.nom;
    EXPECT_FALSE(platform::inModalState());
    EXPECT_EQ(script.Posees(), std::vector<int16_t>{9001}) << c.nom;
    app_.processCommands();
    EXPECT_EQ(app_.windows().size(), 0u) << c.nom << ": the window is closed";
  }
}

TEST_F(Items, TheFieldBeingEditedStoresAsTheDialogEnds) {
  kivtest::DialogueScripte script(app_);
  script.Cibler("larg")
      .Etape([&] { script.Item<platform::Control>("larg")->setText("17"); })
      .Touche(platform::kReturnChar);
  Dialogue d;
  EXPECT_EQ(d.Poser(app_), Code("okok"));
  EXPECT_EQ(d.valeur.GetValeur(), 17);
}

TEST_F(Items, ADialogReopensWhereItWasLeftPerPlacement) {
  platform::forgetPositions();
  // The window it is posed from, 800 by 600: the dialog (420 by 420) goes across its middle and a
  // third of the free height down.
  platform::Window* devant = app_.makeWindow(9002, nullptr);
  ASSERT_NE(devant, nullptr);
  devant->setFrame(platform::Rect{200, 100, 1000, 700}, false);
  devant->select();
  const platform::Point duModele{390, 160};
  kivtest::DialogueScripte script(app_);
  Dialogue d;
  // Never placed: over the front window. Moved, then posed again: there.
  script.Etape([&] { script.Fenetre()->moveTo(platform::Point{300, 240}, false); })
      .Presser("cncl");
  d.Poser(app_);
  EXPECT_EQ(script.OuvertA(), duModele);
  script.Presser("okok");
  d.Poser(app_);
  EXPECT_EQ(script.OuvertA(), (platform::Point{300, 240}));
  // Another placement has its own place; one given explicitly is shared by whoever names it.
  script.Presser("okok");
  d.Poser(app_, 77);
  EXPECT_EQ(script.OuvertA(), duModele);
  EXPECT_EQ(platform::rememberedPosition(9001), (platform::Point{300, 240}));
}

TEST_F(Items, TheHeadlessBackEndAnswersAPosedWindowFromItsScript) {
  platform::forgetPositions();
  uint8_t coche = 0;
  auto poser = [&](ELong& valeur) {
    platform::Window* w = app_.makeWindow(9001, nullptr);
    platform::ModalWindow dialogue(*w);
    static_cast<BEditVal*>(w->findSubView(Code("larg")))->Init(&valeur, nullptr);
    static_cast<BCheckBox*>(w->findSubView(Code("chk1")))->Init(&coche, nullptr);
    return dialogue.pose();
  };
  ELong valeur(4);
  host_.dialogs().answerDialog(Code("okok"),
                               {{Code("larg"), platform::ItemValue::ofText("23")},
                                {Code("chk1"), platform::ItemValue::ofNumber(1)}});
  EXPECT_EQ(poser(valeur), Code("okok"));
  EXPECT_EQ(valeur.GetValeur(), 23);
  EXPECT_EQ(coche, 1);
  // Nothing scripted: cancelled, and the fault is recorded.
  EXPECT_EQ(poser(valeur), Code("cncl"));
  ASSERT_EQ(host_.dialogs().errors().size(), 1u);
  ASSERT_EQ(host_.dialogs().posedDialogs().size(), 2u);
  EXPECT_EQ(host_.dialogs().posedDialogs()[0].templateNumber, 9001);
}

// On the display: the Qt back end runs a nested loop while the window is posed, modal to the
// application; a press of its OK button ends it.
TEST(FenetreModaleQt, TheQtBackEndRunsANestedLoopUntilDismissed) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  static int argc = 1;
  static char nom[] = "test_ui";
  static char* argv[] = {nom, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  platform::ResourceBundle bundle;
  ASSERT_TRUE(bundle.load((std::filesystem::path(KIV_TEST_DATA) / "ui").string()));
  platform::Application app(platform::fourCharCode("KDOC"), platform::fourCharCode("KiV "));
  app.setBundle(&bundle);
  InitUBItem();
  platform::QtWindowSystem systeme(app);
  systeme.setMessageBoxes(false);

  platform::Window* w = app.makeWindow(9001, nullptr);
  ASSERT_NE(w, nullptr);
  platform::ModalWindow dialogue(*w);
  bool modale = false;
  QTimer::singleShot(50, [&] {
    QWidget* haut = systeme.widget(*w);
    modale = haut != nullptr && haut->isVisible() && haut->isModal() && platform::inModalState();
    auto* ok = w->findSubView(Code("okok"));
    const platform::Point centre = ok->localToWindow(platform::Point{5, 5});
    app.mouseDown(*w, centre, platform::kNoModifier);
    app.mouseUp(*w, centre, platform::kNoModifier);
  });
  EXPECT_EQ(dialogue.pose(), Code("okok"));
  EXPECT_TRUE(modale);
  EXPECT_FALSE(platform::inModalState());
}

}  // namespace
