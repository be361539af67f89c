// The command table as the program builds it: every library started as the program starts them,
// each number registered once, and every command of the menus and of the single keys answered by
// someone; the documents' windows as the program makes them: the Window menu's entries and the
// palettes while the program is in the background.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tools/OutilsEssai.h"
#include "app/RegistreCommandes.h"
#include "exchange/ExchangeAtLaunch.h"
#include "foundation/FourCC.h"
#include "platform/Resources.h"
#include "platform/framework/Commands.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Window.h"
#include "ui/FenetrePref.h"
#include "ui/UIAtLaunch.h"

namespace {

class CommandesMenus : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    InstallerBibliothequeEchange();
    InstallerBibliothequeUI();
    DocumentOutils::SetUp();
  }

  // The document's tool and coordinates palettes.
  static std::vector<platform::Window*> Palettes(TKivDoc* doc) {
    return {doc->GetPal(TKivDoc::kPaletteOutils), doc->GetPal(TKivDoc::kPaletteCoordonnees)};
  }
  // A second drawing window opened on `doc` (New Window on Document), now the active window; its
  // tool and coordinates palettes into `palettes`.
  platform::Window* SecondeFenetre(TKivDoc& doc, std::vector<platform::Window*>& palettes) {
    platform::Window* premiere = doc.GetKiVWin();
    EXPECT_EQ(doc.DoMenuChoice(32260), 0);
    app_.processCommands();
    platform::Window* seconde = app_.activeWindow();
    EXPECT_NE(seconde, premiere);
    EXPECT_EQ(seconde->document(), &doc);
    palettes = Palettes(&doc);
    for (platform::Window* w : palettes) EXPECT_NE(w, nullptr);
    return seconde;
  }
  // The fixture's document, then a new document (File > New) in front of it.
  std::pair<TKivDoc*, TKivDoc*> DeuxiemeDocument() {
    auto* derriere = dynamic_cast<TKivDoc*>(app_.documents().front().get());
    EXPECT_TRUE(host_.chooseCommand(platform::kCommandNew));
    app_.processCommands();
    auto* devant = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    EXPECT_NE(devant, derriere);
    return {derriere, devant};
  }
};

// The commands the application framework and the document answer before the command table: new,
// open, save, close, revert, quit, about, page setup, print, undo and redo.
bool DuCadre(int32_t c) {
  return c == platform::kCommandAbout ||
         (c >= platform::kCommandNew && c <= platform::kCommandNewWithChoice) ||
         c == platform::kCommandUndo || c == platform::kCommandPageSetup ||
         c == platform::kCommandPrint || c == TKivDoc::kCommandeAnnuler ||
         c == TKivDoc::kCommandeRefaire;
}

TEST_F(CommandesMenus, EveryNumberIsRegisteredOnceAtStartUp) {
  const std::vector<int16_t>& doublons = RegistreCommandes::Instance().Doublons();
  std::string liste;
  for (int16_t c : doublons) liste += " " + std::to_string(c);
  EXPECT_TRUE(doublons.empty()) << "registered twice:" << liste;
}

TEST_F(CommandesMenus, EveryMenuCommandIsRegistered) {
  const platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  const platform::MenuBar* barre = bundle.findMenuBar(128);
  ASSERT_NE(barre, nullptr);
  std::vector<int16_t> menus(barre->menus.begin(), barre->menus.end());
  std::string absentes;
  int32_t vues = 0;
  for (size_t i = 0; i < menus.size(); ++i) {
    const platform::Menu* menu = bundle.findMenu(menus[i]);
    ASSERT_NE(menu, nullptr) << menus[i];
    for (const platform::MenuItem& item : menu->items) {
      if (item.submenu != 0) menus.push_back(item.submenu);
      if (item.separator || item.command == 0 || DuCadre(item.command)) continue;
      ++vues;
      if (!RegistreCommandes::Instance().Enregistree(static_cast<int16_t>(item.command)))
        absentes += " " + std::to_string(item.command) + " (" + item.text + ")";
    }
  }
  EXPECT_GT(vues, 300);
  EXPECT_TRUE(absentes.empty()) << "not registered:" << absentes;
}

// The commands the single keys of the drawing view issue (arrows with and without Option and Shift,
// delete, zoom, snap and grid switches, views, the perspective display cycle, the working plane).
constexpr int16_t kCommandesTouches[] = {
    106,   319,   11021, 11023, 27000, 27001, 31008, 31009, 31018, 31025, 31026, 31027, 31030,
    31031, 31041, 31042, 31045, 31046, 31047, 31048, 31049, 31050, 31051, 31052, 31056, 31057,
    32013, 32123, 32200, 32201, 32202, 32204, 32207, 32211, 32212, 32213, 32214, 32215, 32216,
    32223, 32228, 32230, 32231, 32232, 32233, 32234, 32238, 32244, 32345};

TEST_F(CommandesMenus, EverySingleKeyCommandIsRegistered) {
  std::string absentes;
  for (int16_t c : kCommandesTouches)
    if (!RegistreCommandes::Instance().Enregistree(c)) absentes += " " + std::to_string(c);
  EXPECT_TRUE(absentes.empty()) << "not registered:" << absentes;
}

// The numbers the application answers itself, before or instead of any document: the Window
// menu's whole range and the commands it takes without action.
bool DeLApplication(int32_t c) {
  return (c >= TApplicationKiV::kPremiereFenetre &&
          c < TApplicationKiV::kPremiereFenetre + TApplicationKiV::kNbFenetresMenu) ||
         c == TApplicationKiV::kCommandeSansAction;
}

// The numbers the palettes' picture buttons issue, in every view template of the bundle.
void CommandesBoutons(const platform::ViewNode& vue, std::vector<int32_t>& out) {
  for (uint32_t classe : {FourCC("pctb"), FourCC("ptbs"), FourCC("pcta"), FourCC("pctd"),
                          FourCC("ptbr")})
    if (vue.signature == classe && vue.hasSetting("picture"))
      out.push_back(vue.intSetting("picture"));
  for (const platform::ViewNode& sous : vue.subviews) CommandesBoutons(sous, out);
}

// Every number a user can issue (menus, the Window menu's whole range, the palettes' buttons, the
// preference windows' pages, the single keys) has at most one handler: the framework, the
// application or the command table. A second one would answer it in place of the first.
TEST_F(CommandesMenus, NoNumberHasTwoHandlers) {
  const platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  std::vector<int32_t> numeros;
  const platform::MenuBar* barre = bundle.findMenuBar(128);
  ASSERT_NE(barre, nullptr);
  std::vector<int16_t> menus(barre->menus.begin(), barre->menus.end());
  for (size_t i = 0; i < menus.size(); ++i)
    if (const platform::Menu* menu = bundle.findMenu(menus[i]))
      for (const platform::MenuItem& item : menu->items) {
        if (item.submenu != 0) menus.push_back(item.submenu);
        if (!item.separator && item.command != 0) numeros.push_back(item.command);
      }
  const size_t avantFenetres = numeros.size();
  for (int32_t i = 0; i < TApplicationKiV::kNbFenetresMenu; ++i)
    numeros.push_back(TApplicationKiV::kPremiereFenetre + i);
  const size_t avantBoutons = numeros.size();
  for (int16_t id = 128; id < 10000; ++id)
    if (const platform::ViewTemplate* t = bundle.findView(id)) CommandesBoutons(t->root, numeros);
  EXPECT_GT(numeros.size() - avantBoutons, 200u) << "the palettes' buttons were not found";
  auto pages = [&](const PagePref* table, size_t n) {
    for (size_t i = 0; i < n; ++i) numeros.push_back(table[i].commande);
  };
  pages(gPictPref1DocList, std::size(gPictPref1DocList));
  pages(gPictPref2DocList, std::size(gPictPref2DocList));
  pages(gPictPref1DocLayoutList, std::size(gPictPref1DocLayoutList));
  pages(gPictPref2DocLayoutList, std::size(gPictPref2DocLayoutList));
  pages(gPictPrefAppList, std::size(gPictPrefAppList));
  numeros.insert(numeros.end(), std::begin(kCommandesTouches), std::end(kCommandesTouches));

  std::string doubles;
  for (int32_t c : numeros) {
    // Page setup and print are the document's before the framework's, by design.
    if (c == platform::kCommandPageSetup || c == platform::kCommandPrint) continue;
    const int handlers =
        (DuCadre(c) ? 1 : 0) + (DeLApplication(c) ? 1 : 0) +
        (RegistreCommandes::Instance().Enregistree(static_cast<int16_t>(c)) ? 1 : 0);
    if (handlers > 1 && doubles.find(" " + std::to_string(c) + " ") == std::string::npos)
      doubles += " " + std::to_string(c) + " ";
  }
  EXPECT_TRUE(doubles.empty()) << "answered twice:" << doubles;
  // The Window menu's entries are the application's alone: no menu item, button, page or key
  // issues a number of their range, whoever would answer it.
  const int32_t premiere = TApplicationKiV::kPremiereFenetre;
  const int32_t derniere = premiere + TApplicationKiV::kNbFenetresMenu - 1;
  std::string partages;
  for (size_t i = 0; i < numeros.size(); ++i)
    if ((i < avantFenetres || i >= avantBoutons) && numeros[i] >= premiere &&
        numeros[i] <= derniere)
      partages += " " + std::to_string(numeros[i]);
  EXPECT_TRUE(partages.empty()) << "issued beside the Window menu:" << partages;
}

// With three documents, the Window menu's third entry brings the third forward: it opens no page
// of the first.
TEST_F(CommandesMenus, TheWindowMenusThirdEntryBringsTheThirdDocumentForward) {
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
    app_.processCommands();
  }
  ASSERT_EQ(app_.documents().size(), 3u);
  auto* premier = dynamic_cast<TKivDoc*>(app_.documents().front().get());
  auto* troisieme = dynamic_cast<TKivDoc*>(app_.documents().back().get());
  ASSERT_NE(premier, nullptr);
  ASSERT_NE(troisieme, nullptr);
  premier->GetKiVWin()->select();
  app_.setupMenus();
  ASSERT_EQ(app_.FenetreDuMenu(TApplicationKiV::kPremiereFenetre + 2), troisieme->GetKiVWin());
  EXPECT_TRUE(host_.chooseCommand(TApplicationKiV::kPremiereFenetre + 2));
  app_.processCommands();
  EXPECT_EQ(FenetrePref(premier, FourCC("PRF2")), nullptr);
  EXPECT_EQ(FenetrePref(troisieme, FourCC("PRF2")), nullptr);
}

}  // namespace

// While another program has the keyboard the palettes hide; back in front, the active
// document's show again, and another document's stay hidden with its window in the back. A
// floating window of no document hides and comes back as well.
TEST_F(CommandesMenus, PalettesHideWhileTheProgramIsInTheBackground) {
  const auto [derriere, devant] = DeuxiemeDocument();
  ASSERT_FALSE(HasFailure());
  ASSERT_NE(derriere, nullptr);
  ASSERT_NE(devant, nullptr);
  std::string erreur;
  platform::Window* libre = app_.makeWindow(TKivDoc::kPaletteCoordonnees, nullptr, &erreur);
  ASSERT_NE(libre, nullptr) << erreur;
  libre->open();
  libre->showWindow(true);
  for (TKivDoc* doc : {derriere, devant})
    for (platform::Window* w : Palettes(doc)) ASSERT_NE(w, nullptr);
  for (platform::Window* w : Palettes(devant)) EXPECT_TRUE(w->isShown());
  for (platform::Window* w : Palettes(derriere)) EXPECT_FALSE(w->isShown());

  app_.setInForeground(false);
  EXPECT_FALSE(app_.inForeground());
  for (TKivDoc* doc : {derriere, devant})
    for (platform::Window* w : Palettes(doc)) EXPECT_FALSE(w->isShown());
  EXPECT_TRUE(devant->GetKiVWin()->isShown());
  EXPECT_FALSE(libre->isShown());

  app_.setInForeground(true);
  for (platform::Window* w : Palettes(devant)) EXPECT_TRUE(w->isShown());
  for (platform::Window* w : Palettes(derriere)) EXPECT_FALSE(w->isShown());
  EXPECT_TRUE(libre->isShown());
  EXPECT_EQ(app_.activeWindow(), devant->GetKiVWin());
}


// A document window collapsed by the window system takes its palettes along and hands the keyboard
// to the next document window, whose palettes show; expanded, it is the front window again with its
// palettes and the keyboard. The last window collapsed leaves the keyboard with the application.
TEST_F(CommandesMenus, ACollapsedWindowTakesItsPalettesAndHandsOnTheKeyboard) {
  const auto [derriere, devant] = DeuxiemeDocument();
  ASSERT_FALSE(HasFailure());
  ASSERT_NE(derriere, nullptr);
  ASSERT_NE(devant, nullptr);
  const auto montrees = [&](TKivDoc* doc, bool attendu) {
    for (platform::Window* w : Palettes(doc)) {
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->isShown(), attendu) << platform::fourCharText(w->identifier());
    }
  };
  platform::Window* fenetre = devant->GetKiVWin();
  platform::Window* autre = derriere->GetKiVWin();
  ASSERT_EQ(app_.activeWindow(), fenetre);

  app_.windowCollapsed(fenetre, true);
  EXPECT_TRUE(fenetre->isCollapsed());
  montrees(devant, false);
  montrees(derriere, true);
  EXPECT_EQ(app_.activeWindow(), autre);
  EXPECT_EQ(app_.target(), derriere->GetKiVView());

  app_.windowCollapsed(fenetre, false);
  montrees(devant, true);
  montrees(derriere, false);
  EXPECT_EQ(app_.activeWindow(), fenetre);
  EXPECT_EQ(app_.target(), devant->GetKiVView());

  // Both collapsed: no window is active and no palette shows.
  app_.windowCollapsed(fenetre, true);
  app_.windowCollapsed(autre, true);
  montrees(devant, false);
  montrees(derriere, false);
  EXPECT_EQ(app_.activeWindow(), nullptr);
  EXPECT_EQ(app_.target(), nullptr) << "the target stayed in a collapsed window";
  app_.windowCollapsed(autre, false);
  montrees(derriere, true);
  montrees(devant, false);
  EXPECT_EQ(app_.activeWindow(), autre);
  EXPECT_EQ(app_.target(), derriere->GetKiVView());
}

// Collapsing a document's other drawing window leaves the palettes with the window the user works
// in, whether the collapsed window was in the back or in front.
TEST_F(CommandesMenus, CollapsingAnotherWindowOfTheDocumentKeepsItsPalettes) {
  auto* doc = dynamic_cast<TKivDoc*>(app_.documents().front().get());
  ASSERT_NE(doc, nullptr);
  platform::Window* premiere = doc->GetKiVWin();
  std::vector<platform::Window*> palettes;
  platform::Window* seconde = SecondeFenetre(*doc, palettes);
  ASSERT_FALSE(HasFailure());
  for (platform::Window* w : palettes) ASSERT_TRUE(w->isShown());

  app_.windowCollapsed(premiere, true);
  for (platform::Window* w : palettes) EXPECT_TRUE(w->isShown());
  EXPECT_EQ(app_.activeWindow(), seconde);
  app_.windowCollapsed(premiere, false);
  app_.windowCollapsed(seconde, true);
  for (platform::Window* w : palettes) EXPECT_TRUE(w->isShown());
  EXPECT_EQ(app_.activeWindow(), premiere);
  EXPECT_EQ(doc->GetKiVWin(), premiere);
}

// A document whose last shown window closes while its other window is collapsed takes its
// palettes off the screen, whether no window comes to the front or another document's does;
// expanded, the remaining window brings them back.
TEST_F(CommandesMenus, ClosingTheLastShownWindowOfADocumentHidesItsPalettes) {
  auto* premierDocument = dynamic_cast<TKivDoc*>(app_.documents().front().get());
  ASSERT_NE(premierDocument, nullptr);
  for (const bool autreDocument : {false, true}) {
    SCOPED_TRACE(autreDocument ? "another document comes forward" : "no window comes forward");
    TKivDoc* autre = nullptr;
    if (autreDocument) {
      ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
      app_.processCommands();
      autre = premierDocument;
    }
    auto* doc = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    ASSERT_NE(doc, nullptr);
    platform::Window* premiere = doc->GetKiVWin();
    ASSERT_EQ(app_.activeWindow(), premiere);
    std::vector<platform::Window*> palettes;
    platform::Window* seconde = SecondeFenetre(*doc, palettes);
    ASSERT_FALSE(HasFailure());

    app_.windowCollapsed(seconde, true);
    ASSERT_EQ(app_.activeWindow(), premiere);
    for (platform::Window* w : palettes) ASSERT_TRUE(w->isShown());
    ASSERT_TRUE(premiere->close());
    ASSERT_EQ(app_.documents().size(), autreDocument ? 2u : 1u) << "the document closed";
    for (platform::Window* w : palettes)
      EXPECT_FALSE(w->isShown()) << "palette " << w->identifier();
    if (autre != nullptr) {
      EXPECT_EQ(app_.activeWindow(), autre->GetKiVWin());
      EXPECT_TRUE(autre->GetPal(TKivDoc::kPaletteOutils)->isShown());
    } else {
      EXPECT_EQ(app_.activeWindow(), nullptr);
    }

    app_.windowCollapsed(seconde, false);
    EXPECT_EQ(app_.activeWindow(), seconde);
    for (platform::Window* w : palettes) EXPECT_TRUE(w->isShown());
    if (autre != nullptr) {
      EXPECT_FALSE(autre->GetPal(TKivDoc::kPaletteOutils)->isShown());
    }
  }
}

// The palettes of the Window menu, opened anew or brought forward, leave the message line as it
// was: the active tool's step stays in view instead of a description of the palette.
TEST_F(CommandesMenus, TheWindowMenusPalettesLeaveTheMessageLineAsItWas) {
  ASSERT_TRUE(host_.chooseCommand(1000));
  app_.processCommands();
  const std::string etape = gAfficheMessageBuffer;
  ASSERT_NE(etape.find("Wall"), std::string::npos) << etape;
  const struct {
    platform::CommandNumber commande;
    uint32_t palette;
  } cas[] = {{TKivDoc::kCommandeOutils, TKivDoc::kPaletteOutils},
             {TKivDoc::kCommandeCoordonnees, TKivDoc::kPaletteCoordonnees},
             {32230, TKivDoc::kPalettePlan},
             {32126, 1068}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.commande);
    if (platform::Window* w = doc_->GetPal(c.palette)) {
      ASSERT_TRUE(w->close());
    }
    for (const char* fois : {"opened", "brought forward"}) {
      doc_->GetKiVWin()->select();
      ASSERT_TRUE(host_.chooseCommand(c.commande)) << fois;
      app_.processCommands();
      ASSERT_NE(doc_->GetPal(c.palette), nullptr) << fois;
      EXPECT_EQ(std::string(gAfficheMessageBuffer), etape) << fois;
    }
  }
}
