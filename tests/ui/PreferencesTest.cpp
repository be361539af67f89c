// The preference windows headless: opening and swapping pages, the remembered pages, the toggles
// of the list window, the list and pop-up choosing each other, the layout tables; the pages'
// bindings acting on the document (grid step, units, display modes, layers), the print scale and
// search rules, and the key-shortcut window's paging.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/Fonction.h"
#include "app/PreparationPalette.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "app/TKivDocEtat.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/EnvironnementTrv.h"
#include "database/FichierKiV.h"
#include "foundation/FourCC.h"
#include "foundation/Liste.h"
#include "foundation/Messages.h"
#include "foundation/TAngle.h"
#include "foundation/TKivFile.h"
#include "params/CoupeParam.h"
#include "params/PersParam.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/PrintingParam.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/Images.h"
#include "platform/Memory.h"
#include "platform/Text.h"
#include "platform/framework/Window.h"
#include "platform/gfx/Recorder.h"
#include "platform/headless/HeadlessHost.h"
#include "render/DessinElements.h"
#include "exchange/Old2DMacLoader.h"
#include "support/DialogueScripte.h"
#include "support/FourcheReglages.h"
#include "support/MemoryFile.h"
#include "support/TempHome.h"
#include "ui/BEditVal.h"
#include "ui/BPopItem.h"
#include "ui/BPopMenu.h"
#include "ui/Binders.h"
#include "ui/Controles.h"
#include "ui/DialoguesVues.h"
#include "ui/FenetrePref.h"
#include "ui/FichiersCalques.h"
#include "ui/PagesPreferences.h"
#include "ui/PalettesAtLaunch.h"
#include "ui/TKiVCalqueList.h"
#include "ui/TKiVDrawingFlagList.h"
#include "ui/TPdfView.h"
#include "ui/TPictButton.h"
#include "ui/UBItem.h"

namespace {

using kivtest::Code;

class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    std::string erreur;
    ASSERT_TRUE(app_.buildMenuBar(128, &erreur)) << erreur;
    host_.start();
    ASSERT_TRUE(app_.Lance());
    InitUBItem();
    PreferencesAtLaunch();
    ResetPagesMemorisees();
    SetLastPreferenceAppCommandNumber(32119);
    doc_ = Nouveau(platform::kCommandNew);
    ASSERT_NE(doc_, nullptr);
  }
  void TearDown() override {
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }
  TKivDoc* Nouveau(platform::CommandNumber commande) {
    EXPECT_TRUE(host_.chooseCommand(commande));
    app_.processCommands();
    return dynamic_cast<TKivDoc*>(app_.documents().back().get());
  }
  void Commande(int16_t n, TKivDoc* doc = nullptr) {
    (doc != nullptr ? doc : doc_)->doMenuCommand(n);
    app_.processCommands();
  }
  platform::Window* Fenetre(const char* id, TKivDoc* doc = nullptr) {
    return FenetrePref(doc != nullptr ? doc : doc_, Code(id));
  }
  // A value field of a settings window, by its code; null when either is missing.
  static BEditVal* Champ(platform::Window* w, const char* code) {
    return w != nullptr ? dynamic_cast<BEditVal*>(w->findSubView(Code(code))) : nullptr;
  }
  // Text typed on the keyboard, a character at a time.
  void Taper(const std::string& texte) {
    for (char c : texte) app_.keyDown(platform::KeyEvent::ofChar(static_cast<uint8_t>(c)));
  }
  int32_t Comptes(platform::Window* w) {
    int32_t n = 0;
    for (platform::Window* x : app_.windows())
      if (x->identifier() == w->identifier() && x->isOpen()) ++n;
    return n;
  }
  // A click in a view at a point of its own.
  void Cliquer(platform::View* v, platform::Point p, int32_t clics = 1) {
    platform::Window* w = v->window();
    const platform::Point q = v->localToWindow(p);
    for (int32_t i = 0; i < clics; ++i) {
      app_.mouseDown(*w, q, platform::kNoModifier);
      app_.mouseUp(*w, q, platform::kNoModifier);
    }
    app_.processCommands();
  }

  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKivDoc* doc_ = nullptr;
};

TEST_F(Preferences, TheLastPageCommandsOpenTheirFirstPagesAfterLaunch) {
  struct Cas {
    int16_t commande;
    const char* fenetre;
    int16_t page;
    int32_t ligne;
  };
  for (const Cas& c : {Cas{32199, "PRF2", 32114, 1}, Cas{32189, "PRF1", 32100, 1}}) {
    Commande(c.commande);
    platform::Window* w = Fenetre(c.fenetre);
    ASSERT_NE(w, nullptr) << c.commande;
    TKiVListPrefView* liste = ListePref(w);
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->GetPage(), c.page);
    EXPECT_EQ(liste->PremiereSelection(), c.ligne);
    EXPECT_NE(PagePrefCourante(w), nullptr);
  }
  EXPECT_NE(dynamic_cast<TKiVCalqueList*>(Fenetre("PRF2")->findSubView(Code("LIST"))), nullptr);
  Commande(32198);
  platform::Window* a = FenetrePref(nullptr, Code("PRFA"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->document(), nullptr);
  EXPECT_EQ(ListePref(a)->GetPage(), 32119);
  EXPECT_EQ(ListePref(a)->NbLignes(), 4);
  // A row of the application's list opens its page there.
  Cliquer(ListePref(a), platform::Point{20, 2 * kHauteurLigne + 5});
  EXPECT_EQ(ListePref(a)->GetPage(), 32122);
  EXPECT_EQ(GetLastPreferenceAppCommandNumber(), 32122);
}

// The application's pages name themselves in the message line of the document they were asked
// from; the page command that shows the remembered page names that page.
TEST_F(Preferences, TheApplicationPagesNameThemselvesInTheMessageLine) {
  for (int16_t c : {int16_t(32122), int16_t(32198), int16_t(32115)}) {
    const int16_t page = c == 32198 ? GetLastPreferenceAppCommandNumber() : c;
    const std::string nom = Fonction::GetTexte(static_cast<uint32_t>(page), 0);
    ASSERT_NE(nom, "?") << page;
    gAfficheMessageBuffer[0] = 0;
    Commande(c);
    EXPECT_NE(std::string(gAfficheMessageBuffer).find(nom), std::string::npos)
        << c << ": " << gAfficheMessageBuffer;
  }
}

TEST_F(Preferences, ASecondPageSwapsThePageInTheSameWindow) {
  Commande(32101);
  platform::Window* w = Fenetre("PRF1");
  ASSERT_NE(w, nullptr);
  TKiVListPrefView* liste = ListePref(w);
  EXPECT_EQ(liste->PremiereSelection(), 2);
  EXPECT_NE(w->findSubView(Code("grdx")), nullptr);
  const platform::Rect cadre = PagePrefCourante(w)->frame();
  Commande(32100);
  Commande(32100);
  EXPECT_EQ(Fenetre("PRF1"), w);
  EXPECT_EQ(Comptes(w), 1);
  EXPECT_EQ(liste->PremiereSelection(), 1);
  EXPECT_EQ(liste->NbLignes(), 8);
  EXPECT_EQ(w->findSubView(Code("grdx")), nullptr);
  EXPECT_EQ(PagePrefCourante(w)->frame(), cadre);
  EXPECT_EQ(GetLastPreferenceDocCommandNumber(), 32100);
  // The remembered page reopens.
  Commande(32111);
  Commande(32189);
  EXPECT_EQ(liste->GetPage(), 32111);
}

TEST_F(Preferences, TheDrawingsCommandClosesItsOwnPageAndOpensItAgain) {
  Commande(32108);
  ASSERT_NE(Fenetre("PRF2"), nullptr);
  EXPECT_EQ(ListePref(Fenetre("PRF2"))->GetPage(), 32108);
  Commande(32108);
  EXPECT_EQ(Fenetre("PRF2"), nullptr);
  Commande(32108);
  ASSERT_NE(Fenetre("PRF2"), nullptr);
  EXPECT_EQ(ListePref(Fenetre("PRF2"))->GetPage(), 32108);
  // 32114 always opens the layers; 31028 closes them when asked again.
  Commande(31028);
  EXPECT_EQ(ListePref(Fenetre("PRF2"))->GetPage(), 32114);
  Commande(31028);
  EXPECT_EQ(Fenetre("PRF2"), nullptr);
}

TEST_F(Preferences, TheListAndThePopUpChooseEachOther) {
  Commande(32100);
  platform::Window* w = Fenetre("PRF1");
  TKiVListPrefView* liste = ListePref(w);
  auto* menu = dynamic_cast<BPopMenu*>(w->findSubView(Code("MPRF")));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->NbItems(), 8);
  // A click on row 3 posts the snap page.
  Cliquer(liste, platform::Point{20, 2 * kHauteurLigne + 5});
  EXPECT_EQ(liste->GetPage(), 32102);
  EXPECT_EQ(menu->ItemCourant(), 3);
  // The pop-up's item 2 (the grid) selects row 2.
  menu->SetItemCourant(2);
  ActionMenuPref(menu);
  app_.processCommands();
  EXPECT_EQ(liste->GetPage(), 32101);
  EXPECT_EQ(liste->PremiereSelection(), 2);
}

// The Grid page's colour swatch, pressed, opens its grid in front of the settings window, for
// which it opens (the window system keeps it above that window); the release closes it.
TEST_F(Preferences, TheColourSwatchOpensItsGridInFrontOfTheSettingsWindow) {
  Commande(32101);
  platform::Window* w = Fenetre("PRF1");
  ASSERT_NE(w, nullptr);
  auto* nuancier = dynamic_cast<BPopItem*>(w->findSubView(Code("coul")));
  ASSERT_NE(nuancier, nullptr);
  const platform::Point milieu =
      nuancier->localToWindow(
          platform::Point{nuancier->frame().width() / 2, nuancier->frame().height() / 2});
  app_.mouseDown(*w, milieu, platform::kNoModifier);
  ASSERT_NE(nuancier->GetPopupView(), nullptr) << "no grid";
  platform::Window* grille = nuancier->GetPopupView()->window();
  const auto& ordre = app_.windows();
  const auto rang = [&](platform::Window* x) {
    return std::find(ordre.begin(), ordre.end(), x) - ordre.begin();
  };
  EXPECT_LT(rang(grille), rang(w)) << "the grid opened behind the settings window";
  EXPECT_EQ(grille->owner(), w);
  app_.mouseUp(*w, milieu, platform::kNoModifier);
  app_.processCommands();
  EXPECT_EQ(nuancier->GetPopupView(), nullptr);
}

TEST_F(Preferences, ALayoutsListWindowHasFivePagesAndNoRowForTheDrawings) {
  TKivDoc* layout = Nouveau(TApplicationKiV::kCommandeLayout);
  ASSERT_NE(layout, nullptr);
  ASSERT_TRUE(layout->IsLayout());
  Commande(32113, layout);
  TKiVListPrefView* liste = ListePref(Fenetre("PRF2", layout));
  ASSERT_NE(liste, nullptr);
  EXPECT_EQ(liste->NbLignes(), 5);
  EXPECT_EQ(liste->PremiereSelection(), 1);
  Commande(32108, layout);
  EXPECT_EQ(liste->GetPage(), 32108);
  EXPECT_EQ(liste->PremiereSelection(), 0);
}

TEST_F(Preferences, TheGridStepTypedOnThePageIsTheDocumentsGridStep) {
  Commande(32101);
  platform::Window* w = Fenetre("PRF1");
  auto* champ = Champ(w, "grdx");
  ASSERT_NE(champ, nullptr);
  champ->becomeTarget();
  champ->setText("250");
  w->becomeTarget();
  Trame* t = doc_->GetPrefs()->fTrame;
  char texte[64] = {};
  t->fPasX.Get(texte, sizeof texte);
  EXPECT_EQ(std::string(texte).substr(0, 3), "250");
}

// The grid's angle folds what is typed into one turn, without a refusal: 450 degrees is 90.
TEST_F(Preferences, AGridAngleBeyondATurnIsFoldedIntoIt) {
  Commande(32101);
  platform::Window* w = Fenetre("PRF1");
  auto* champ = Champ(w, "angl");
  ASSERT_NE(champ, nullptr);
  Trame* t = doc_->GetPrefs()->fTrame;
  const size_t avant = host_.dialogs().posedDialogs().size();
  const struct {
    const char* texte;
    double degres;
  } cas[] = {{"450", 90}, {"-400", -40}, {"720", 0}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    champ->becomeTarget();
    champ->setText(c.texte);
    w->becomeTarget();
    EXPECT_NEAR(t->fAngle.Get(), c.degres * TAngle::kPi / 180.0, 1e-9);
  }
  EXPECT_EQ(host_.dialogs().posedDialogs().size(), avant);
}

// A page refuses a text without a number, or a number outside the field's limits, with the
// field's message, and the field shows its value again; a number within them is taken.
TEST_F(Preferences, AGridStepThatIsNoStepIsRefusedAndShownAgain) {
  Commande(32101);
  platform::Window* w = Fenetre("PRF1");
  auto* champ = Champ(w, "grdx");
  ASSERT_NE(champ, nullptr);
  Trame* t = doc_->GetPrefs()->fTrame;
  const double pas = t->fPasX.Get();
  const std::string montre = champ->text();
  const size_t avant = host_.dialogs().posedDialogs().size();
  for (const char* texte : {"abc", "-5", "0"}) {
    champ->becomeTarget();
    champ->setText(texte);
    w->becomeTarget();
    EXPECT_FALSE(champ->isTarget()) << texte;
    EXPECT_EQ(champ->text(), montre) << texte;
    EXPECT_EQ(t->fPasX.Get(), pas) << texte;
  }
  const auto& poses = host_.dialogs().posedDialogs();
  ASSERT_EQ(poses.size(), avant + 3);
  for (size_t i = avant; i < poses.size(); ++i) {
    EXPECT_EQ(poses[i].templateNumber, 1056);
    const auto texte = poses[i].initial.find(Code("stat"));
    ASSERT_NE(texte, poses[i].initial.end());
  }
  // The message names the field and its limits (a step of a kilometre at most, and more than
  // nothing: the smallest step the unit writes, which the field takes).
  EXPECT_EQ(platform::macRomanToUtf8(poses[avant].initial.at(Code("stat")).text),
            "“Step X” must be a number between 0,1 and 100000,0.");
  for (size_t i : {avant + 1, avant + 2})
    EXPECT_EQ(platform::macRomanToUtf8(poses[i].initial.at(Code("stat")).text),
              "“Step X” must lie between 0,1 and 100000,0.");
  for (const char* texte : {"0,1", "250"}) {
    champ->becomeTarget();
    champ->setText(texte);
    w->becomeTarget();
  }
  EXPECT_EQ(champ->text(), "250,0");  // shown again as the unit writes it
  EXPECT_EQ(host_.dialogs().posedDialogs().size(), avant + 3);
  EXPECT_NE(t->fPasX.Get(), pas);
}

// A click into a field, or Select All, selects its text: what is typed next replaces it.
TEST_F(Preferences, TypingIntoAClickedFieldReplacesItsText) {
  Commande(32101);
  platform::Window* w = Fenetre("PRF1");
  auto* champ = Champ(w, "grdx");
  ASSERT_NE(champ, nullptr);
  ASSERT_FALSE(champ->text().empty());
  Cliquer(champ, {5, 5});
  ASSERT_TRUE(champ->isTarget());
  Taper("30");
  EXPECT_EQ(champ->text(), "30");
  EXPECT_TRUE(app_.menuCommand(110));
  Taper("7");
  EXPECT_EQ(champ->text(), "7");
  // A click in the field being typed in puts the insertion point there: before the "7".
  Cliquer(champ, {5, 5});
  app_.keyDown(platform::KeyEvent::ofChar(platform::kBackspaceChar));
  EXPECT_EQ(champ->text(), "7");
  app_.keyDown(platform::KeyEvent::ofChar(platform::kDeleteChar));
  EXPECT_EQ(champ->text(), "");
  // Tab goes on to the next field, its text selected.
  auto* suivant = Champ(w, "grdy");
  ASSERT_NE(suivant, nullptr);
  app_.keyDown(platform::KeyEvent::ofChar(platform::kTabChar));
  EXPECT_TRUE(suivant->isTarget());
  Taper("55");
  EXPECT_EQ(suivant->text(), "55");
}

// The settings window's OK takes what a field being typed in shows, as Tab would: the window
// closed with the field still taking the keys, which dropped it.
TEST_F(Preferences, OKStoresTheFieldBeingTypedIn) {
  Commande(32101);
  platform::Window* w = Fenetre("PRF1");
  ASSERT_NE(w, nullptr);
  auto* champ = Champ(w, "grdx");
  ASSERT_NE(champ, nullptr);
  Cliquer(champ, {5, 5});
  ASSERT_TRUE(champ->isTarget());
  Taper("55");
  Cliquer(w->findSubView(Code("okok")), {5, 5});
  ASSERT_EQ(Fenetre("PRF1"), nullptr);
  Commande(32101);
  champ = Champ(Fenetre("PRF1"), "grdx");
  ASSERT_NE(champ, nullptr);
  EXPECT_EQ(champ->text(), "55,0");
}

TEST_F(Preferences, OnTheUnitsPageOnlyTheMarkColumnChangesTheUnit) {
  ASSERT_NE(gPref, nullptr);
  const uint32_t avant = gPref->fUnite.GetValeur();
  // The pointer over the drawing, away from the origin: the coordinates window gives its point.
  platform::View* vue = doc_->GetKiVView();
  platform::Window* coordonnees = doc_->GetPal(TKivDoc::kPaletteCoordonnees);
  ASSERT_NE(vue, nullptr);
  ASSERT_NE(coordonnees, nullptr);
  host_.moveMouse(*vue, platform::Point{vue->frame().width() - 40, 40});
  app_.processCommands();
  const auto distance = [&] {
    auto* d = dynamic_cast<platform::Control*>(coordonnees->findSubView(Code("dddd")));
    return d != nullptr ? d->text() : std::string("none");
  };
  const std::string ancienne = distance();
  ASSERT_FALSE(ancienne.empty());
  Commande(32113);
  auto* liste = dynamic_cast<BListElemListe*>(Fenetre("PRF2")->findSubView(Code("LIST")));
  ASSERT_NE(liste, nullptr);
  int32_t ligne = 0;
  uint32_t autre = 0;
  for (int32_t r = 1; r <= liste->NbLignes() && ligne == 0; ++r)
    if (ElemListe* e = liste->RecordA(r); e != nullptr && e->GetID() != avant)
      ligne = r, autre = e->GetID();
  liste->GetListe()->Unlock();
  ASSERT_NE(ligne, 0);
  const int32_t y = (ligne - 1) * kHauteurLigne + 5;
  Cliquer(liste, platform::Point{30, y});
  EXPECT_EQ(liste->DerniereSelection(), ligne);
  EXPECT_EQ(gPref->fUnite.GetValeur(), avant);
  Cliquer(liste, platform::Point{5, y});
  EXPECT_EQ(gPref->fUnite.GetValeur(), autre);
  EXPECT_EQ(doc_->GetBase()->GetUniteLongeurIndex(), autre);
  // Shown in the new unit at once, the pointer still.
  EXPECT_NE(distance(), ancienne) << "the coordinates window keeps the old unit";
  gPref->fUnite.Set(static_cast<double>(avant));
}

TEST_F(Preferences, ImportedSectionsReplaceTheDocumentsAndAForeignFileIsIgnored) {
  kivtest::TempHome home("prefs-coupes");
  // Another document with three sections.
  const std::filesystem::path autre = home.root() / "autre.kiv";
  {
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    CoupeParam p;
    base.GetCoupeListe()->AddCoupeListe("NORD", &p);
    base.GetCoupeListe()->AddCoupeListe("SUD", &p);
    ASSERT_EQ(SauverDocumentKiV(base, autre, gPrefDataHead), 0);
  }
  const std::filesystem::path texte = home.root() / "texte.txt";
  std::ofstream(texte) << "not a document\n";
  const uint32_t avant = doc_->GetBase()->GetCoupeListe()->GetNbElem();
  Commande(32120);
  platform::Window* w = Fenetre("PRF2");
  ASSERT_NE(w, nullptr);
  host_.dialogs().answerFile(texte);
  Cliquer(w->findSubView(Code("impo")), platform::Point{5, 5});
  EXPECT_EQ(doc_->GetBase()->GetCoupeListe()->GetNbElem(), avant);
  host_.dialogs().answerFile(autre);
  Cliquer(w->findSubView(Code("impo")), platform::Point{5, 5});
  EXPECT_EQ(doc_->GetBase()->GetCoupeListe()->GetNbElem(), avant + 2);
  auto* liste = dynamic_cast<BListElemListe*>(w->findSubView(Code("LIST")));
  ASSERT_NE(liste, nullptr);
  EXPECT_EQ(liste->NbLignes(), static_cast<int32_t>(avant + 2));
}

// New on the drawings page of a document that has only its first drawing: the page behind the
// drawing dialog is drawn meanwhile, and OK adds the drawing and its row all the same.
TEST_F(Preferences, NewOnTheDrawingsPageAddsADrawingToADocumentWithOne) {
  InstallerDialoguesVues();
  DListe* dessins = doc_->GetBase()->GetDrawingListe();
  ASSERT_EQ(dessins->GetNbElemTrier(), 1u);
  Commande(32108);
  platform::Window* w = Fenetre("PRF2");
  ASSERT_NE(w, nullptr);
  auto* liste = dynamic_cast<TKiVDrawingFlagList0*>(w->findSubView(Code("LIST")));
  ASSERT_NE(liste, nullptr);
  platform::gfx::Recorder port;
  host_.setSurfaceSource([&](platform::View& v) -> platform::gfx::Surface* {
    return &v == liste ? &port : nullptr;
  });
  for (uint32_t n = 2; n <= 3; ++n) {
    kivtest::DialogueScripte script(app_);
    script.Etape([&] {
      w->invalidateAll();
      host_.updateAll();
    }).Presser("okok");
    Cliquer(w->findSubView(Code("newi")), platform::Point{5, 5});
    EXPECT_EQ(dessins->GetNbElemTrier(), n);
    EXPECT_EQ(liste->NbLignes(), static_cast<int32_t>(n));
  }
  EXPECT_FALSE(port.only("showText").empty()) << "the page was not drawn";
  host_.setSurfaceSource(nullptr);
}

// The open drawings page follows the drawings made or applied elsewhere: a view kept as a named
// drawing gets its row at once, and applying a drawing from its dialog draws the marks again.
TEST_F(Preferences, TheOpenDrawingsPageFollowsDrawingsMadeAndAppliedElsewhere) {
  InstallerDialoguesVues();
  // The program's refresh of its palettes and settings windows, for this test alone.
  InstallerRafraichissementPalette(RafraichirPalKiV);
  struct Retirer {
    ~Retirer() { InstallerRafraichissementPalette(nullptr); }
  } retirer;
  DListe* dessins = doc_->GetBase()->GetDrawingListe();
  Commande(32108);
  platform::Window* w = Fenetre("PRF2");
  ASSERT_NE(w, nullptr);
  auto* liste = dynamic_cast<TKiVDrawingFlagList0*>(w->findSubView(Code("LIST")));
  ASSERT_NE(liste, nullptr);
  ASSERT_EQ(liste->NbLignes(), 1);
  {
    kivtest::DialogueScripte script(app_);
    script.Presser("okok");
    Commande(TKivDoc::kCommandeDessinPers);
    EXPECT_EQ(script.Posees(), std::vector<int16_t>{1063});
  }
  ASSERT_EQ(dessins->GetNbElemTrier(), 2u);
  EXPECT_EQ(liste->NbLignes(), 2);
  w->validateWindow(w->extent());
  ASSERT_TRUE(w->invalidArea().empty());
  kivtest::DialogueScripte script(app_);
  script.Presser("sall").Presser("cncl");
  auto* dessin = static_cast<ElemD*>(dessins->GetElement(2));
  EXPECT_EQ(dessin->Edit(doc_), 0);
  dessins->Unlock();
  const platform::Rect place = liste->localToWindow(liste->extent());
  EXPECT_EQ(w->invalidArea().intersected(place), place) << "the marks are not drawn again";
}

// On the sections page a click on a row makes it the perspective's section, and Del then deletes
// it: the perspective names no section, and a drawing that named a later section still names that
// one under its new number. The last section left is never deleted, and stays the one in use.
TEST_F(Preferences, DeletingTheSectionInUseClearsItAndRenumbersTheOthers) {
  BaseDD* base = doc_->GetBase();
  CoupeListe* coupes = base->GetCoupeListe();
  CoupeParam param;
  ASSERT_EQ(coupes->AddCoupeListe("EST", &param), 0);
  ASSERT_EQ(coupes->AddCoupeListe("OUEST", &param), 0);
  ASSERT_EQ(coupes->GetNbElem(), 3u);
  DListe* dessins = base->GetDrawingListe();
  ASSERT_EQ(dessins->AddDListe("Coupe ouest", doc_), 0);
  const uint32_t dessin = dessins->GetNbElem();
  static_cast<ElemD*>(dessins->GetElement(dessin))->SetCoupe(3);
  dessins->Unlock();
  PersParam& pers = *doc_->GetPrefs()->fPersParam;
  Commande(32120);
  platform::Window* w = Fenetre("PRF2");
  ASSERT_NE(w, nullptr);
  auto* liste = dynamic_cast<BListElemListe*>(w->findSubView(Code("LIST")));
  ASSERT_NE(liste, nullptr);
  const auto ligneDe = [&](const char* nom) {
    int32_t ligne = 0;
    for (int32_t r = 1; r <= liste->NbLignes(); ++r) {
      char n[ElemCoupe::kTailleNom] = {};
      if (ElemListe* e = liste->RecordA(r)) e->GetName(n);
      if (std::string(n) == nom) ligne = r;
    }
    coupes->Unlock();
    return ligne;
  };
  const auto cliquerLigne = [&](const char* nom) {
    const int32_t ligne = ligneDe(nom);
    ASSERT_NE(ligne, 0) << nom;
    Cliquer(liste, platform::Point{40, liste->RectCellule(ligne).top + 6});
  };
  cliquerLigne("EST");
  ASSERT_EQ(pers.fCoupe.GetValeur(), 2u);
  Cliquer(w->findSubView(Code("dele")), platform::Point{5, 5});
  EXPECT_EQ(coupes->GetNbElemTrier(), 2u);
  EXPECT_EQ(ligneDe("EST"), 0);
  EXPECT_EQ(liste->NbLignes(), 2);
  EXPECT_EQ(pers.fCoupe.GetValeur(), 0u);
  const ElemD* d = static_cast<ElemD*>(dessins->GetElement(dessin));
  const auto section = static_cast<uint32_t>(d->GetCoupe());
  dessins->Unlock();
  char nom[ElemCoupe::kTailleNom] = {};
  ElemListe* e = coupes->GetElement(section);
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->EstEffacable());
  e->GetName(nom);
  coupes->Unlock();
  EXPECT_STREQ(nom, "OUEST");

  cliquerLigne("OUEST");
  Cliquer(w->findSubView(Code("dele")), platform::Point{5, 5});
  cliquerLigne("Standard");
  Cliquer(w->findSubView(Code("dele")), platform::Point{5, 5});
  EXPECT_EQ(coupes->GetNbElemTrier(), 1u);
  EXPECT_EQ(liste->NbLignes(), 1);
  EXPECT_EQ(pers.fCoupe.GetValeur(), 1u);
}

// Answers every pop-up menu with one item.
struct ChoixFixe : ui::ChoixMenu {
  int32_t item = 0;
  int32_t Choisir(ui::TPopup&, platform::Modifiers) override { return item; }
};

// With the hidden-line result on display, a change of the section's saved view or of its
// direction computes the result again (the run says its summary on the message line) from the
// drawing view; without it, nothing is computed.
TEST_F(Preferences, TheSectionsViewAndDirectionComputeTheShownResultAgain) {
  auto* vue = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  ASSERT_NE(vue, nullptr);
  EnvironnementTrv e;
  ASSERT_EQ(InitVueDepuisDessin(e, vue->GetDessin(), "Plan"), 0);
  EnvListe* vues = doc_->GetBase()->GetListeEnvTrv();
  const uint32_t id = vues->Ajouter(&e);
  vues->Unlock();
  ASSERT_NE(id, 0u);
  PersParam& pers = *doc_->GetPrefs()->fPersParam;
  pers.fEnvironnement.Set(static_cast<double>(id));
  Commande(32120);
  platform::Window* w = Fenetre("PRF2");
  ASSERT_NE(w, nullptr);
  auto* sens = dynamic_cast<platform::Control*>(w->findSubView(Code("sens")));
  auto* plan = dynamic_cast<BPopMenu*>(w->findSubView(Code("plan")));
  ASSERT_NE(sens, nullptr);
  ASSERT_NE(plan, nullptr);
  ASSERT_TRUE(sens->isShown());
  ChoixFixe choix;
  choix.item = 1;
  ui::ChoixMenu* avant = ui::ChoixMenuInstalle();
  ui::InstallerChoixMenu(&choix);
  struct Cas {
    uint8_t affichee;
    const char* item;
    bool calcul;
  };
  for (const Cas& c : {Cas{0, "sens", false}, Cas{1, "sens", true}, Cas{1, "plan", true}}) {
    pers.fPersAffichee = c.affichee;
    if (c.affichee != 0) {
      // A result held, as the view shows it.
      ASSERT_EQ(doc_->DoMenuChoice(27001), 3);
      ASSERT_NE(doc_->GetPrmPers(), nullptr);
    }
    w->select();
    gAfficheMessageBuffer[0] = 0;
    Cliquer(w->findSubView(Code(c.item)), platform::Point{5, 5});
    const std::string ligne = gAfficheMessageBuffer;
    EXPECT_EQ(ligne.find(" elements: convert ") != std::string::npos, c.calcul)
        << c.item << " " << ligne;
    if (c.calcul) {
      EXPECT_EQ(app_.target(), vue) << c.item;
    }
  }
  EXPECT_EQ(pers.fSensCoupe, 0);
  // The first item of 'plan' is no saved view: the direction box goes.
  EXPECT_EQ(pers.fEnvironnement.GetValeur(), 0u);
  EXPECT_FALSE(sens->isShown());
  ui::InstallerChoixMenu(avant);
}

// The snap buttons of the coordinates window and of the snap page each send their switch's
// command, and every one of them shows its switch: from the start, and after each change, however
// it was made.
TEST_F(Preferences, TheSnapButtonsSendTheirSwitchesAndShowThem) {
  InitUPictButton();
  PrefSnap& snap = *doc_->GetPrefs()->fPrefSnap;
  struct Cas {
    const char* id;
    int16_t octet;
    bool coordonnees;  // also on the coordinates window
  };
  const Cas cas[] = {
      {"HIST", PrefSnap::kHistorique, false},     {"AHIS", PrefSnap::kHistoriqueAuto, false},
      {"SNAP", PrefSnap::kSnap, true},            {"SNPK", PrefSnap::kSnapExtremite, true},
      {"SNPI", PrefSnap::kSnapGreen1, true},      {"SNPY", PrefSnap::kSnapGreen2, true},
      {"SNPX", PrefSnap::kSnapX, true},           {"SNPO", PrefSnap::kSnapO, true},
      {"SNPP", PrefSnap::kSnapP, true},           {"SNPL", PrefSnap::kSnapL, true},
      {"SNPZ", PrefSnap::kSnapZ, true},           {"SNPV", PrefSnap::kSnapV, true},
  };
  // Every other switch on before the windows open, so that each shows a mix.
  for (size_t i = 0; i < std::size(cas); ++i) snap.fOption[cas[i].octet] = i % 2 == 0 ? 1 : 0;
  // The coordinates window the document opened with goes first: the one opened here is new.
  app_.processCommands();
  if (platform::Window* w = doc_->GetPal(TKivDoc::kPaletteCoordonnees)) w->close();
  app_.processCommands();
  Commande(TKivDoc::kCommandeCoordonnees);
  platform::Window* coord = doc_->GetPal(TKivDoc::kPaletteCoordonnees);
  ASSERT_NE(coord, nullptr);
  Commande(32102);
  platform::Window* page = Fenetre("PRF1");
  ASSERT_NE(page, nullptr);
  auto bouton = [](platform::Window* w, const char* id) {
    return dynamic_cast<TPictButtonState*>(w->findSubView(Code(id)));
  };
  auto verifier = [&](const Cas& c, const char* quand) {
    const bool on = snap.fOption[c.octet] != 0;
    EXPECT_EQ(bouton(page, c.id)->IsEnfonce(), on) << c.id << " " << quand;
    if (c.coordonnees) {
      EXPECT_EQ(bouton(coord, c.id)->IsEnfonce(), on) << c.id << " " << quand;
    }
  };
  for (const Cas& c : cas) {
    ASSERT_NE(bouton(page, c.id), nullptr) << c.id;
    EXPECT_EQ(bouton(coord, c.id) != nullptr, c.coordonnees) << c.id;
    verifier(c, "at opening");
    for (platform::Window* w : {page, coord}) {
      if (bouton(w, c.id) == nullptr) continue;
      const uint8_t avant = snap.fOption[c.octet];
      Cliquer(bouton(w, c.id), platform::Point{5, 5});
      EXPECT_NE(snap.fOption[c.octet], avant) << c.id;
      verifier(c, "after a click");
    }
  }
  // Through the Options menu the buttons follow as well.
  ASSERT_EQ(doc_->DoMenuChoice(31046), 0);
  verifier(cas[6], "after the menu");
}

TEST_F(Preferences, TheShadowItemShowsTheShadowRows) {
  Commande(32121);
  platform::Window* w = Fenetre("PRF1");
  auto* ombre = dynamic_cast<BPopMenu*>(w->findSubView(Code("ombr")));
  auto* faces = dynamic_cast<platform::Control*>(w->findSubView(Code("face")));
  ASSERT_NE(ombre, nullptr);
  ASSERT_NE(faces, nullptr);
  faces->setValue(1);
  ChoixFixe choix;
  ui::ChoixMenu* avant = ui::ChoixMenuInstalle();
  ui::InstallerChoixMenu(&choix);
  struct Cas {
    int16_t item;
    bool omb1, omb2;
  };
  for (const Cas& c : {Cas{2, true, true}, Cas{3, true, false}, Cas{1, false, false}}) {
    choix.item = c.item;
    Cliquer(ombre, platform::Point{10, 10});
    EXPECT_EQ(doc_->GetPrefs()->fPersParam->fModeOmbre, c.item - 1) << c.item;
    EXPECT_EQ(w->findSubView(Code("omb1"))->isShown(), c.omb1) << c.item;
    EXPECT_EQ(w->findSubView(Code("omb2"))->isShown(), c.omb2) << c.item;
  }
  ui::InstallerChoixMenu(avant);
}

TEST_F(Preferences, TheLayerPageReadsALayerFileOverTheLayers) {
  kivtest::TempHome home("prefs-calques");
  const std::filesystem::path fichier = home.root() / "layers.txt";
  std::ofstream(fichier) << "\tLAYERS[]: 00001\t0x3\tMURS\n"
                         << "broken line\n"
                         << "\tLAYERS[]: 00002\t0x2\tPORTES\n"
                         << "\tLAYERS[]: 00003\t0x1\tTOIT\nFIN\n";
  Commande(32114);
  platform::Window* w = Fenetre("PRF2");
  auto* liste = dynamic_cast<TKiVCalqueList*>(w->findSubView(Code("LIST")));
  ASSERT_NE(liste, nullptr);
  LCalque* calques = doc_->GetBase()->GetListeCalque();
  const uint32_t avant = calques->GetNbElem();
  ASSERT_LT(avant, 3u);
  host_.dialogs().answerDialog(Code("okok"));
  host_.dialogs().answerFile(fichier);
  Cliquer(w->findSubView(Code("read")), platform::Point{5, 5});
  ASSERT_EQ(calques->GetNbElem(), 3u);
  char nom[64] = {};
  calques->GetCalque(1)->GetName(nom);
  EXPECT_STREQ(nom, "MURS");
  EXPECT_EQ(calques->GetCalque(1)->GetState(), kCalqueCache);
  EXPECT_EQ(calques->GetCalque(3)->GetState(), kCalqueActif);
  calques->Unlock();
  EXPECT_EQ(liste->NbLignes(), 3);
  EXPECT_TRUE(doc_->isChanged());
}

TEST_F(Preferences, TheLayerPageReadsTheLayersOfAnotherDrawing) {
  kivtest::TempHome home("prefs-calques-doc");
  // Another drawing with an erased layer between two live ones.
  const std::filesystem::path autre = home.root() / "autre.kiv";
  {
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    LCalque* l = base.GetListeCalque();
    l->Vider();
    l->AddECalque("FACADE");
    l->AddECalque("EFFACE");
    l->AddECalque("JARDIN");
    l->GetCalque(2)->Effacer();
    l->GetCalque(3)->SetState(kCalqueCache);
    l->Unlock();
    ASSERT_EQ(SauverDocumentKiV(base, autre, gPrefDataHead), 0);
  }
  const std::filesystem::path rien = home.root() / "rien.txt";
  std::ofstream(rien) << "neither a drawing nor a layer list\n";
  Commande(32114);
  platform::Window* w = Fenetre("PRF2");
  auto* liste = dynamic_cast<TKiVCalqueList*>(w->findSubView(Code("LIST")));
  ASSERT_NE(liste, nullptr);
  LCalque* calques = doc_->GetBase()->GetListeCalque();
  const uint32_t avant = calques->GetNbElem();
  auto lire = [&](const std::filesystem::path& f, const char* reponse) {
    host_.dialogs().answerDialog(Code(reponse));
    host_.dialogs().answerFile(f);
    Cliquer(w->findSubView(Code("read")), platform::Point{5, 5});
  };
  auto nom = [&](uint32_t i) {
    char n[64] = {};
    calques->GetCalque(i)->GetName(n);
    calques->Unlock();
    return std::string(n);
  };
  gAfficheMessageBuffer[0] = 0;
  lire(rien, "okok");
  EXPECT_EQ(calques->GetNbElem(), avant);
  EXPECT_FALSE(doc_->isChanged());
  EXPECT_NE(std::string(gAfficheMessageBuffer), "");
  // Added after the document's own layers, the erased one left out.
  lire(autre, "addi");
  ASSERT_EQ(calques->GetNbElem(), avant + 2);
  EXPECT_EQ(nom(avant + 1), "FACADE");
  EXPECT_EQ(nom(avant + 2), "JARDIN");
  EXPECT_EQ(calques->GetCalque(avant + 2)->GetState(), kCalqueCache);
  calques->Unlock();
  EXPECT_TRUE(doc_->isChanged());
  EXPECT_EQ(liste->NbLignes(), static_cast<int32_t>(avant + 2));
  // In place of them.
  lire(autre, "okok");
  ASSERT_EQ(calques->GetNbElem(), 2u);
  EXPECT_EQ(nom(1), "FACADE");
  EXPECT_EQ(liste->NbLignes(), 2);
}

// The lines of a layer file that could not be read are counted on the message line, in the
// singular for one.
TEST_F(Preferences, TheSkippedLinesOfALayerFileAreCountedInASentence) {
  kivtest::TempHome home("prefs-lignes");
  Commande(32114);
  platform::Window* w = Fenetre("PRF2");
  ASSERT_NE(w, nullptr);
  const struct {
    int mauvaises;
    const char* message;
  } cas[] = {{1, "1 line of the layer file could not be read and was skipped."},
             {2, "2 lines of the layer file could not be read and were skipped."}};
  for (const auto& c : cas) {
    const std::filesystem::path f = home.root() / ("calques" + std::to_string(c.mauvaises));
    {
      std::ofstream out(f);
      out << "\tLAYERS[]: 00001\t0x1\tMurs\n";
      for (int i = 0; i < c.mauvaises; ++i) out << "\tLAYERS[]: 00002\t0x4\tFaux\n";
      out << "FIN\n";
    }
    gAfficheMessageBuffer[0] = 0;
    host_.dialogs().answerDialog(Code("addi"));
    host_.dialogs().answerFile(f);
    Cliquer(w->findSubView(Code("read")), platform::Point{5, 5});
    EXPECT_EQ(std::string(gAfficheMessageBuffer), c.message);
  }
}

TEST_F(Preferences, AReplacingPresetReadThatGivesNothingKeepsThePresets) {
  kivtest::TempHome home("prefs-reglages");
  LReglageCalque* reglages = doc_->GetBase()->GetReglageCalque();
  ASSERT_EQ(LireTexteReglagesCalques("LAYERSETUP\nGARDE\t12\n", *doc_->GetBase()->GetListeCalque(),
                                     *reglages),
            1);
  const std::filesystem::path vide = home.root() / "vide.txt";
  std::ofstream(vide) << "LAYERSETUP\n// nothing\n";
  const std::filesystem::path deux = home.root() / "deux.txt";
  std::ofstream(deux) << "LAYERSETUP\nA\t1\nB\t3\n";
  host_.dialogs().answerFile(vide);
  EXPECT_EQ(ImportLayerSetup(*doc_, false), 0);
  EXPECT_EQ(doc_->GetBase()->GetReglageCalque()->GetNbElem(), 1u);
  host_.dialogs().answerFile(deux);
  EXPECT_EQ(ImportLayerSetup(*doc_, false), 2);
  EXPECT_EQ(doc_->GetBase()->GetReglageCalque()->GetNbElem(), 2u);
  host_.dialogs().answerFile(deux);
  EXPECT_EQ(ImportLayerSetup(*doc_, true), 2);
  EXPECT_EQ(doc_->GetBase()->GetReglageCalque()->GetNbElem(), 4u);
  // Written back, one line per preset.
  const std::filesystem::path ecrit = home.root() / "ecrit.txt";
  host_.dialogs().answerFile(ecrit);
  ExportLayerSetup(*doc_);
  std::ifstream in(ecrit);
  const std::string texte((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(texte.find("\nA\t1\nB\t3\nA\t1\nB\t3\n//THE END"), std::string::npos) << texte;
}

// Layer files named in the dialogs: a FIFO is passed over without waiting on a writer (and the
// user is told no layer was read), a file too large to be one is refused before it is read, and
// neither reaches the layers or presets.
TEST_F(Preferences, LayerFilesThatAreNoFilesOrTooLargeAreRefused) {
  kivtest::TempHome home("prefs-calques-fifo");
  const std::filesystem::path fifo = home.root() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path grand = home.root() / "grand.txt";
  std::ofstream(grand) << "LAYERSETUP\nA\t1\n";
  std::filesystem::resize_file(grand, kTailleMaxFichierCalques + 1);
  Commande(32114);
  platform::Window* w = Fenetre("PRF2");
  LCalque* calques = doc_->GetBase()->GetListeCalque();
  const uint32_t avant = calques->GetNbElem();
  host_.dialogs().answerDialog(Code("okok"));
  host_.dialogs().answerFile(fifo);
  gAfficheMessageBuffer[0] = 0;
  Cliquer(w->findSubView(Code("read")), platform::Point{5, 5});
  EXPECT_EQ(calques->GetNbElem(), avant);
  // The user is told that nothing was read.
  EXPECT_STREQ(gAfficheMessageBuffer, GetKivMessage(912));
  const uint32_t reglages = doc_->GetBase()->GetReglageCalque()->GetNbElem();
  for (const std::filesystem::path& f : {fifo, grand}) {
    host_.dialogs().answerFile(f);
    EXPECT_EQ(ImportLayerSetup(*doc_, true), 0) << f;
  }
  EXPECT_EQ(doc_->GetBase()->GetReglageCalque()->GetNbElem(), reglages);
}

// A layer file that cannot be written whole (here the file size limit is reached) leaves the file
// at the name as it was, and the failure is said.
TEST_F(Preferences, AFailedLayerWriteKeepsTheOldFileAndSaysSo) {
  kivtest::TempHome home("prefs-calques-ecrire");
  const std::filesystem::path fichier = home.root() / "LAYERS.txt";
  std::ofstream(fichier) << "OLD";
  ASSERT_EQ(LireTexteReglagesCalques("LAYERSETUP\nGARDE\t12\n",
                                     *doc_->GetBase()->GetListeCalque(),
                                     *doc_->GetBase()->GetReglageCalque()),
            1);
  Commande(32114);
  platform::Window* w = Fenetre("PRF2");
  const auto signalAvant = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limite), 0);
  const rlimit petite{16, limite.rlim_max};
  for (int cas = 0; cas < 2; ++cas) {
    const size_t echecs = app_.failures().size();
    host_.dialogs().answerFile(fichier);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &petite), 0);
    if (cas == 0)
      Cliquer(w->findSubView(Code("writ")), platform::Point{5, 5});
    else
      ExportLayerSetup(*doc_);
    ::setrlimit(RLIMIT_FSIZE, &limite);
    std::ifstream in(fichier);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "OLD") << cas;
    EXPECT_EQ(app_.failures().size(), echecs + 1) << cas;
  }
  std::signal(SIGXFSZ, signalAvant);
  // No temporary file left beside it.
  int32_t fichiers = 0;
  for (const auto& e : std::filesystem::directory_iterator(home.root()))
    if (e.path().filename().string().find("LAYERS") != std::string::npos) ++fichiers;
  EXPECT_EQ(fichiers, 1);
}

TEST_F(Preferences, UpdatingAPresetMadeForFewerLayersStoresEveryLayer) {
  LCalque* calques = doc_->GetBase()->GetListeCalque();
  LReglageCalque* reglages = doc_->GetBase()->GetReglageCalque();
  // A preset of one layer, then the document grows to four.
  ASSERT_EQ(LireTexteReglagesCalques("LAYERSETUP\nUN\t2\n", *calques, *reglages), 1);
  while (calques->GetNbElem() < 4) ASSERT_NE(calques->AddECalque("PLUS"), 0u);
  const int16_t etats[] = {kCalqueActif, kCalqueVisible, kCalqueCache, kCalqueVisible};
  for (uint32_t i = 1; i <= 4; ++i) calques->GetCalque(i)->SetState(etats[i - 1]);
  calques->Unlock();
  Commande(32114);
  platform::Window* w = Fenetre("PRF2");
  auto* rcal = dynamic_cast<BPopMenu*>(w->findSubView(Code("rcal")));
  ASSERT_NE(rcal, nullptr);
  ChoixFixe choix;
  choix.item = 3;
  ui::ChoixMenu* avant = ui::ChoixMenuInstalle();
  ui::InstallerChoixMenu(&choix);
  gPref->fInverseOption = 1;
  host_.dialogs().answerDialog(Code("upda"));
  Cliquer(rcal, platform::Point{10, 10});
  gPref->fInverseOption = 0;
  ui::InstallerChoixMenu(avant);
  EReglageCalque* r = reglages->GetReglage(1);
  ASSERT_EQ(r->GetNb(), 4);
  for (uint32_t i = 1; i <= 4; ++i) EXPECT_EQ(*r->GetCalquePos(i), etats[i - 1]) << i;
  reglages->Unlock();
  EXPECT_TRUE(doc_->isChanged());
}

// A legacy drawing's 69,600 presets on the layer page: the pop-up lists them all behind its two
// fixed items, and the preset chosen past 32,767 and past 65,535 items is the one applied.
TEST_F(Preferences, ThePresetsPopUpChoosesPresetsPastSixteenBitPositions) {
  kivtest::TempHome home("prefs-reglages-loin");
  const uint32_t kNb = 69600, kLoin1 = 40000, kLoin2 = 65600;
  const std::filesystem::path dessin = home.root() / "plan.drw";
  kivtest::EcrireDessinReglages(dessin, kNb, {kLoin1, kLoin2});
  LCalque* calques = doc_->GetBase()->GetListeCalque();
  LReglageCalque* reglages = doc_->GetBase()->GetReglageCalque();
  TKivFile f;
  f.Specify(dessin);
  Old2DMacLoader chargeur;
  ASSERT_EQ(chargeur.IOld2DMacLoader(&f), 0);
  ASSERT_EQ(chargeur.LoadLayerPresets(reglages, calques), 0);
  ASSERT_EQ(reglages->GetNbElem(), kNb);
  Commande(32114);
  platform::Window* w = Fenetre("PRF2");
  ASSERT_NE(w, nullptr);
  auto* rcal = dynamic_cast<BPopMenu*>(w->findSubView(Code("rcal")));
  ASSERT_NE(rcal, nullptr);
  ChoixFixe choix;
  ui::ChoixMenu* avant = ui::ChoixMenuInstalle();
  ui::InstallerChoixMenu(&choix);
  for (const uint32_t loin : {kLoin1, kLoin2}) {
    SCOPED_TRACE(loin);
    for (uint32_t i = 1; i <= 2; ++i) calques->GetCalque(i)->SetState(kCalqueActif);
    calques->Unlock();
    choix.item = static_cast<int32_t>(loin) + 2;
    Cliquer(rcal, platform::Point{10, 10});
    ASSERT_EQ(rcal->NbItems(), static_cast<int32_t>(kNb) + 2);
    EXPECT_EQ(rcal->Item(choix.item).texte, " Far " + std::to_string(loin));
    EXPECT_EQ(calques->GetCalque(1)->GetState(), kCalqueCache);
    EXPECT_EQ(calques->GetCalque(2)->GetState(), kCalqueVisible);
    calques->Unlock();
  }
  ui::InstallerChoixMenu(avant);
  EXPECT_TRUE(doc_->isChanged());
}

// The presets of a legacy drawing that find no room in memory are left out, and the message line
// says how many of how many.
TEST_F(Preferences, LegacyPresetsLeftOutForWantOfMemoryAreCountedAndSaid) {
  kivtest::TempHome home("prefs-reglages-omis");
  const std::filesystem::path dessin = home.root() / "plan.drw";
  kivtest::EcrireDessinReglages(dessin, 3000, {});
  LReglageCalque* reglages = doc_->GetBase()->GetReglageCalque();
  TKivFile f;
  f.Specify(dessin);
  Old2DMacLoader chargeur;
  ASSERT_EQ(chargeur.IOld2DMacLoader(&f), 0);
  ASSERT_NE(chargeur.Ressources(), nullptr);
  gAfficheMessageBuffer[0] = 0;
  uint32_t lus = 0;
  {
    platform::ScopedAllocationLimit limite(64 * 1024);
    EXPECT_EQ(chargeur.LoadLayerPresets(reglages, doc_->GetBase()->GetListeCalque()), 0);
    lus = reglages->GetNbElem();
  }
  ASSERT_GT(lus, 0u);
  ASSERT_LT(lus, 3000u);
  const std::string attendu = std::to_string(3000 - lus) + " of the 3000 layer presets";
  EXPECT_NE(std::string(gAfficheMessageBuffer).find(attendu), std::string::npos)
      << gAfficheMessageBuffer;
}

TEST_F(Preferences, ThePlaneCountShowsTheOptionalPlanesRows) {
  auto fenetre = std::make_unique<platform::Window>();
  fenetre->setFrame(platform::Rect{0, 0, 300, 300});
  platform::Window* w = app_.adoptWindow(std::move(fenetre), doc_);
  auto* menu = static_cast<ui::TPopup*>(w->addSubView(std::make_unique<BPopMenu>()));
  menu->setIdentifier(Code("nbpl"));
  for (const char* t : {"1", "2", "3"}) menu->AjouterItem(t);
  auto vues = [&](std::initializer_list<uint32_t> ids) {
    std::vector<platform::View*> v;
    for (uint32_t id : ids) {
      v.push_back(w->addSubView(std::make_unique<platform::View>()));
      v.back()->setIdentifier(id);
    }
    return v;
  };
  // Rows of the first and of the second optional plane.
  const std::vector<platform::View*> premier =
      vues({Code("sta1"), Code("coi2"), Code("GRP2"), uint32_t(20), uint32_t(22)});
  const std::vector<platform::View*> second = vues({Code("hid2"), Code("txi3"), uint32_t(31)});
  struct Cas {
    int16_t item;
    bool un, deux;
  };
  for (const Cas& c : {Cas{1, false, false}, Cas{2, true, false}, Cas{3, true, true}}) {
    menu->SetItemCourant(c.item);
    ActionPalPersUpdate(menu);
    for (platform::View* v : premier) EXPECT_EQ(v->isShown(), c.un) << c.item;
    for (platform::View* v : second) EXPECT_EQ(v->isShown(), c.deux) << c.item;
  }
}

TEST_F(Preferences, WithTheOptionKeyInvertedTheSortButtonsSortByUse) {
  Commande(32104);
  platform::Window* w = Fenetre("PRF2");
  auto* liste = dynamic_cast<BListElemListe*>(w->findSubView(Code("LIST")));
  ASSERT_NE(liste, nullptr);
  ASSERT_NE(liste->GetListe(), nullptr);
  struct Cas {
    uint8_t inverse;
    int16_t ordre;
  };
  for (const Cas& c : {Cas{0, 1}, Cas{1, 4}}) {
    gPref->fInverseOption = c.inverse;
    Cliquer(w->findSubView(Code("tric")), platform::Point{5, 5});
    EXPECT_EQ(liste->GetListe()->GetOrdre(), c.ordre) << int(c.inverse);
  }
  gPref->fInverseOption = 0;
}

TEST_F(Preferences, TheBehaviourBoxesShowAndSetTheirOwnFlags) {
  struct Cas {
    const char* boite;
    uint8_t PreferenceApp::*drapeau;
  };
  const Cas cas[] = {{"pafo", &PreferenceApp::fPaletteFocus},
                     {"palo", &PreferenceApp::fRouvrePalettes},
                     {"ispb", &PreferenceApp::fInverseBoutons}};
  for (const Cas& c : cas) {
    for (const Cas& autre : cas) gPref->*autre.drapeau = 0;
    gPref->*c.drapeau = 1;
    SelectPalPrefCoul(32119);
    platform::Window* w = FenetrePref(nullptr, Code("PRFA"));
    ASSERT_NE(w, nullptr);
    for (const Cas& autre : cas) {
      auto* boite = dynamic_cast<platform::Control*>(w->findSubView(Code(autre.boite)));
      ASSERT_NE(boite, nullptr) << autre.boite;
      EXPECT_EQ(boite->value(), &autre == &c ? 1 : 0) << c.boite << " set, " << autre.boite;
    }
    // A click on the box turns its own flag off again.
    Cliquer(w->findSubView(Code(c.boite)), platform::Point{5, 5});
    EXPECT_EQ(gPref->*c.drapeau, 0) << c.boite;
  }
}

// Each box and radio button of the settings pages, found by the label the user reads, is the item
// the page binds to the setting that label names: the item's identifier and kind, and a click on
// it changes that setting and no other one of the table.
TEST_F(Preferences, EveryLabelledBoxIsTheItemItSays) {
  PreferenceDoc& d = *doc_->GetPrefs();
  ImportParam& imp = *gPref->fImportParam;
  struct Cas {
    int16_t page;
    const char* libelle;
    const char* id;
    const char* classe;
    uint8_t* octet;   // a check box's flag
    int32_t* mot;     // or a radio button's field
    int32_t vaut;     // and the value it stands for
  };
  const Cas cas[] = {
      {32119, "Inverted buttons", "ispb", "bchk", &gPref->fInverseBoutons, nullptr, 0},
      {32119, "Plane orientation", "orgr", "bchk", &gPref->fOrientationPlan, nullptr, 0},
      {32119, "Double-click palettes", "dbcp", "bchk", &gPref->fDoubleClicPalette, nullptr, 0},
      {32119, "Palette focus", "pafo", "bchk", &gPref->fPaletteFocus, nullptr, 0},
      {32119, "Selection beep", "beep", "bchk", &gPref->fBipSelection, nullptr, 0},
      {32119, "Reopen palettes", "palo", "bchk", &gPref->fRouvrePalettes, nullptr, 0},
      {32119, "Invert Alt key", "iopt", "bchk", &gPref->fInverseOption, nullptr, 0},
      {32119, "Silent messages", "nobp", "bchk", &gPref->fMessagesMuets, nullptr, 0},
      {32116, "Save without settings", "csav", "bchk", &gPref->fSauveSansParam, nullptr, 0},
      {32116, "Save automatically", "asav", "bchk", &gPref->fSauvegardeAuto, nullptr, 0},
      {32116, "Document", "file", "brad", nullptr, &gPref->fModeDossierAcc3, 1},
      {32116, "Absolute", "abso", "brad", nullptr, &gPref->fModeDossierAcc3, 2},
      {32122, "English", "engl", "brad", nullptr, &gPref->fDWGDXFParam->fUnites, 2},
      {32122, "Automatic", "auto", "brad", nullptr, &gPref->fDWGDXFParam->fUnites, 3},
      {32115, "Lines", "line", "bchk", &imp.fImport[0], nullptr, 0},
      {32115, "Circles", "circ", "bchk", &imp.fImport[1], nullptr, 0},
      {32115, "Texts", "text", "bchk", &imp.fImport[2], nullptr, 0},
      {32115, "Dimensions", "cota", "bchk", &imp.fImport[3], nullptr, 0},
      {32115, "Accessories", "acce", "bchk", &imp.fImport[4], nullptr, 0},
      {32115, "Frames", "huis", "bchk", &imp.fImport[5], nullptr, 0},
      {32115, "Rooms", "area", "bchk", &imp.fImport[6], nullptr, 0},
      {32115, "Blocks", "bloc", "bchk", &imp.fImport[7], nullptr, 0},
      {32115, "Openings", "open", "bchk", &imp.fImport[8], nullptr, 0},
      {32100, "Redraw at once", "auto", "bchk", &d.fPrefAff->fRedessinAuto, nullptr, 0},
      {32100, "Force colour", "fcol", "bchk", &d.fPrefAff->fForcerCouleur, nullptr, 0},
      {32101, "Grid shown", "agrd", "bchk", &d.fTrame->fVisible, nullptr, 0},
      {32101, "Triangles", "gri2", "brad", nullptr, &d.fTrame->fType, 2},
      {32101, "Polar", "gri3", "brad", nullptr, &d.fTrame->fType, 3},
      {32102, "Snap while moving", "flye", "bchk",
       &d.fPrefSnap->fOption[PrefSnap::kSnapDeplacement], nullptr, 0},
      {32123, "Smooth lines", "slin", "bchk", &d.fOpenGLParam->fLignesLisses, nullptr, 0},
      {32123, "Directional light", "dirl", "bchk", &d.fOpenGLParam->fLumiereDirect, nullptr, 0},
      {32123, "Light at infinity", "infi", "bchk", &d.fOpenGLParam->fLumiereInfinie, nullptr, 0},
      {32121, "Automatic", "auto", "bchk", &d.fPersParam->fRedessinAuto, nullptr, 0},
      {32121, "Lines", "segm", "bchk", &d.fPersParam->fSegments, nullptr, 0},
      {32121, "One colour", "mono", "bchk", &d.fPersParam->fMonochrome, nullptr, 0},
      {32121, "Faces", "face", "bchk", &d.fPersParam->fFaces, nullptr, 0},
      {32121, "Selection only", "selc", "bchk", &d.fPersParam->fSelection, nullptr, 0},
      {32121, "Automatic centring", "acen", "bchk", &d.fPersParam->fCentrageAuto, nullptr, 0},
      {32110, "Visible box", "bvis", "bchk", &d.fBaseParam->fBoiteVisible, nullptr, 0},
      {32111, "Print frame", "cadv", "bchk", &d.fPrintingParam->fCadreVisible, nullptr, 0},
      {32111, "Pen colours", "scol", "bchk", &d.fPrintingParam->fCouleurPlumes, nullptr, 0},
      {32111, "Pen widths", "sepa", "bchk", &d.fPrintingParam->fEpaisseurPlumes, nullptr, 0},
  };
  auto etat = [&] {
    std::vector<int32_t> v;
    for (const Cas& c : cas) v.push_back(c.octet != nullptr ? *c.octet : *c.mot);
    return v;
  };
  std::function<platform::Control*(platform::View&, const char*)> parLibelle =
      [&](platform::View& v, const char* libelle) -> platform::Control* {
    for (const auto& s : v.subViews()) {
      auto* item = dynamic_cast<platform::Control*>(s.get());
      if (item != nullptr && item->signature() != platform::kStaticTextSignature &&
          item->text() == libelle)
        return item;
      if (platform::Control* trouve = parLibelle(*s, libelle)) return trouve;
    }
    return nullptr;
  };
  const std::vector<int32_t> depart = etat();
  for (const Cas& c : cas) {
    if (c.mot != nullptr) *c.mot = c.vaut == 1 ? 0 : 1;
    platform::Window* w = nullptr;
    if (c.page == 32119 || c.page == 32116 || c.page == 32122 || c.page == 32115) {
      if (c.page == 32119) SelectPalPrefCoul(c.page);
      if (c.page == 32116) SelectPalPrefLib(c.page);
      if (c.page == 32122) SelectPalPrefDWGDXF(c.page);
      if (c.page == 32115) SelectPalPrefImport(c.page);
      w = FenetrePref(nullptr, Code("PRFA"));
    } else {
      Commande(c.page);
      w = Fenetre("PRF1");
    }
    ASSERT_NE(w, nullptr) << c.page;
    platform::Control* item = parLibelle(*w, c.libelle);
    ASSERT_NE(item, nullptr) << c.page << " has no item \"" << c.libelle << "\"";
    EXPECT_EQ(item->identifier(), Code(c.id)) << c.libelle;
    EXPECT_EQ(item->signature(), Code(c.classe)) << c.libelle;
    std::vector<int32_t> attendu = etat();
    const int32_t nouveau = c.octet != nullptr ? (*c.octet != 0 ? 0 : 1) : c.vaut;
    for (size_t j = 0; j < std::size(cas); ++j)
      if (cas[j].octet == c.octet && cas[j].mot == c.mot) attendu[j] = nouveau;
    Cliquer(item, platform::Point{5, 5});
    EXPECT_EQ(etat(), attendu) << c.page << " \"" << c.libelle << "\"";
  }
  for (size_t i = 0; i < std::size(cas); ++i) {
    if (cas[i].octet != nullptr) *cas[i].octet = static_cast<uint8_t>(depart[i]);
    if (cas[i].mot != nullptr) *cas[i].mot = depart[i];
  }
}

// Ticking "Reopen palettes" on a first launch's preferences writes the reopen switch to the
// preference file (byte 112) and leaves palette focus (byte 95) as it was.
TEST_F(Preferences, TheReopenBoxWritesTheReopenByte) {
  gPref->fTexte[0] = 0;
  gPref->fPaletteFocus = 0;
  gPref->fRouvrePalettes = 0;
  SelectPalPrefCoul(32119);
  platform::Window* w = FenetrePref(nullptr, Code("PRFA"));
  ASSERT_NE(w, nullptr);
  platform::View* boite = nullptr;
  for (const char* id : {"ispb", "orgr", "dbcp", "pafo", "beep", "palo"}) {
    auto* c = dynamic_cast<platform::Control*>(w->findSubView(Code(id)));
    if (c != nullptr && c->text() == "Reopen palettes") boite = c;
  }
  ASSERT_NE(boite, nullptr);
  Cliquer(boite, platform::Point{5, 5});
  const std::vector<uint8_t> octets =
      kivtest::EcrireAvec([](TKivFile* f) { return gPref->Write(f); });
  ASSERT_GT(octets.size(), 112u);
  EXPECT_EQ(octets[95], 0);
  EXPECT_EQ(octets[112], 1);
  gPref->fRouvrePalettes = 0;
}

// The screen flush interval takes 0 to 60 seconds: a number outside is refused with a message
// naming the field and its limits, the field shows the value again; one inside is taken.
TEST_F(Preferences, TheFlushIntervalKeepsWithinItsLimits) {
  SelectPalPrefCoul(32119);
  platform::Window* w = FenetrePref(nullptr, Code("PRFA"));
  ASSERT_NE(w, nullptr);
  auto* champ = dynamic_cast<BEditVal*>(w->findSubView(Code("flus")));
  ASSERT_NE(champ, nullptr);
  const double avant = gPref->fIntervalleFlush.Get();
  const std::string montre = champ->text();
  const size_t poses = host_.dialogs().posedDialogs().size();
  for (const char* texte : {"-1", "99999999"}) {
    champ->becomeTarget();
    champ->setText(texte);
    w->becomeTarget();
    EXPECT_EQ(champ->text(), montre) << texte;
    EXPECT_EQ(gPref->fIntervalleFlush.Get(), avant) << texte;
  }
  const auto& posees = host_.dialogs().posedDialogs();
  ASSERT_EQ(posees.size(), poses + 2);
  EXPECT_EQ(platform::macRomanToUtf8(posees.back().initial.at(Code("stat")).text),
            "“Flush interval” must lie between 0,0 and 60,0.");
  champ->becomeTarget();
  champ->setText("2");
  w->becomeTarget();
  EXPECT_EQ(gPref->fIntervalleFlush.Get(), 2.0);
  EXPECT_EQ(host_.dialogs().posedDialogs().size(), poses + 2);
}

TEST_F(Preferences, PrintScaleItems) {
  struct Cas {
    const char* texte;
    bool pris;
    double echelle;
  };
  for (const Cas& c : {Cas{"1/50", true, 50}, Cas{"2/1", true, 0.5}, Cas{"50", false, 0},
                       Cas{"", false, 0}, Cas{"0/5", false, 0}, Cas{"1/", false, 0}}) {
    double e = -1;
    EXPECT_EQ(EchelleImpression(c.texte, &e), c.pris) << c.texte;
    if (c.pris) {
      EXPECT_DOUBLE_EQ(e, c.echelle) << c.texte;
    }
  }
}

// What the document keeps of its setting pages makes it changed once the user changes it on a
// page, so that closing it asks to save; opening a page, passing through a field without typing,
// or a setting the file does not keep, changes nothing.
TEST_F(Preferences, ASettingChangedOnAPageMakesTheDocumentChanged) {
  enum Geste { kTaper, kCliquer, kChoisir };
  struct Cas {
    int16_t page;
    const char* item;
    Geste geste;
    const char* texte;  // typed, or the text of the item chosen
    bool garde = true;  // the file keeps the setting (the OpenGL light is stored nowhere)
  };
  const Cas cas[] = {{32111, "nbpv", kTaper, "2"},       {32111, "nbph", kTaper, "3"},
                     {32111, "scal", kChoisir, "1/50"},  {32111, "cadv", kCliquer, nullptr},
                     {32101, "grdx", kTaper, "250"},     {32101, "gri2", kCliquer, nullptr},
                     {32102, "flye", kCliquer, nullptr}, {32123, "infi", kCliquer, nullptr, false},
                     {32121, "mono", kCliquer, nullptr}, {32121, "visi", kTaper, "40"},
                     {32121, "mnuH", kChoisir, "15"},    {32110, "bvis", kCliquer, nullptr},
                     {32100, "auto", kCliquer, nullptr}};
  kivtest::TempHome home("prefs-change");
  ChoixFixe choix;
  ui::ChoixMenu* avant = ui::ChoixMenuInstalle();
  ui::InstallerChoixMenu(&choix);
  for (const Cas& c : cas) {
    // Saved: what the document now holds is what its file holds.
    ASSERT_EQ(doc_->doWrite(home.root() / "reglages.kiv", false), 0) << c.item;
    doc_->setChanged(false);  // as the framework marks a save
    app_.processCommands();
    ASSERT_FALSE(doc_->isChanged()) << c.item;
    Commande(c.page);
    platform::Window* w = Fenetre("PRF1");
    ASSERT_NE(w, nullptr) << c.item;
    EXPECT_FALSE(doc_->isChanged()) << "opening page " << c.page;
    platform::View* v = w->findSubView(Code(c.item));
    ASSERT_NE(v, nullptr) << c.item;
    if (c.geste == kTaper) {
      auto* champ = dynamic_cast<BEditVal*>(v);
      ASSERT_NE(champ, nullptr) << c.item;
      champ->becomeTarget();
      w->becomeTarget();
      app_.processCommands();
      EXPECT_FALSE(doc_->isChanged()) << c.item << " passed through";
      champ->becomeTarget();
      champ->setText(c.texte);
      w->becomeTarget();
    } else if (c.geste == kChoisir) {
      auto* menu = dynamic_cast<ui::TPopup*>(v);
      ASSERT_NE(menu, nullptr) << c.item;
      choix.item = 0;
      for (int32_t i = 1; i <= menu->NbItems(); ++i)
        if (menu->Item(i).texte == c.texte) choix.item = i;
      ASSERT_NE(choix.item, 0) << c.item << " has no item " << c.texte;
      Cliquer(v, platform::Point{10, 10});
    } else {
      Cliquer(v, platform::Point{5, 5});
    }
    // The notice that follows every event.
    app_.processCommands();
    EXPECT_EQ(doc_->isChanged(), c.garde) << c.item;
  }
  ui::InstallerChoixMenu(avant);
  // What the print page shows is what the document now holds.
  EXPECT_EQ(doc_->GetPrefs()->fPrintingParam->fNbPagesV.GetValeur(), 2);
  EXPECT_EQ(doc_->GetPrefs()->fPrintingParam->fNbPagesH.GetValeur(), 3);
  EXPECT_DOUBLE_EQ(doc_->GetBase()->GetEchelleImp().Get(), 50.0);
}

// The scale pop-up of the print page shows the document's own print scale: a choice made in one
// document is not what another document's page shows, and a scale of no item shows none.
TEST_F(Preferences, ThePrintScalePopUpShowsTheDocumentsOwnScale) {
  auto popup = [&](TKivDoc* doc) {
    Commande(32100, doc);
    Commande(32111, doc);
    platform::Window* w = Fenetre("PRF1", doc);
    return w != nullptr ? dynamic_cast<BPopMenu*>(w->findSubView(Code("scal"))) : nullptr;
  };
  BPopMenu* a = popup(doc_);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(doc_->GetBase()->GetEchelleImp().Get(), 100.0);
  EXPECT_EQ(a->TexteFerme(), "1/100");
  a->SetItemCourant(4);
  a->doEvent(platform::kPopupHit, a);
  EXPECT_EQ(doc_->GetBase()->GetEchelleImp().Get(), 50.0);

  TKivDoc* b = Nouveau(platform::kCommandNew);
  ASSERT_NE(b, nullptr);
  BPopMenu* pb = popup(b);
  ASSERT_NE(pb, nullptr);
  EXPECT_EQ(pb->TexteFerme(), "1/100");
  b->GetBase()->GetEchelleImp().Set(75.0);
  pb = popup(b);
  EXPECT_EQ(pb->ItemCourant(), 0);
  EXPECT_EQ(pb->TexteFerme(), "");
  EXPECT_EQ(popup(doc_)->TexteFerme(), "1/50");
}

// Two documents' print pages open at once keep their own choice of scale: a choice in one leaves
// what the other shows, and its document's scale, as they were, through the refreshes of both.
TEST_F(Preferences, TwoOpenPrintPagesKeepTheirOwnScaleChoice) {
  auto popup = [&](TKivDoc* doc) {
    Commande(32111, doc);
    platform::Window* w = Fenetre("PRF1", doc);
    return w != nullptr ? dynamic_cast<BPopMenu*>(w->findSubView(Code("scal"))) : nullptr;
  };
  TKivDoc* b = Nouveau(platform::kCommandNew);
  ASSERT_NE(b, nullptr);
  BPopMenu* pa = popup(doc_);
  BPopMenu* pb = popup(b);
  ASSERT_TRUE(pa != nullptr && pb != nullptr && pa != pb);
  pa->SetItemCourant(4);
  pa->doEvent(platform::kPopupHit, pa);
  EXPECT_EQ(doc_->GetBase()->GetEchelleImp().Get(), 50.0);
  UpdateValue(Fenetre("PRF1", b), Code("scal"));
  EXPECT_EQ(pb->TexteFerme(), "1/100");
  pb->SetItemCourant(6);
  pb->doEvent(platform::kPopupHit, pb);
  EXPECT_EQ(b->GetBase()->GetEchelleImp().Get(), 200.0);
  UpdateValue(Fenetre("PRF1"), Code("scal"));
  EXPECT_EQ(pa->TexteFerme(), "1/50");
  EXPECT_EQ(doc_->GetBase()->GetEchelleImp().Get(), 50.0);
}

// Document Settings takes the keys as its window opens, as a dialog does: Escape then closes it as
// its close box does, from the window or from a field of the page, and what was written stays.
TEST_F(Preferences, TheSettingsWindowTakesTheKeysAndEscapeClosesIt) {
  const platform::KeyEvent escape = platform::KeyEvent::ofChar(platform::kEscapeChar);
  // With the window the target.
  Commande(32189);
  platform::Window* w = Fenetre("PRF1");
  ASSERT_NE(w, nullptr);
  auto* cible = dynamic_cast<platform::View*>(app_.target());
  ASSERT_NE(cible, nullptr);
  EXPECT_EQ(cible->window(), w);
  host_.typeKey(escape);
  app_.processCommands();
  EXPECT_EQ(Fenetre("PRF1"), nullptr) << "Escape left the settings window open";
  // From a field, a value written before.
  Commande(32101);
  w = Fenetre("PRF1");
  ASSERT_NE(w, nullptr);
  auto* champ = Champ(w, "grdx");
  ASSERT_NE(champ, nullptr);
  champ->becomeTarget();
  champ->setText("250");
  host_.typeKey(platform::KeyEvent::ofChar(platform::kTabChar));
  ASSERT_NE(app_.target(), champ);
  auto* suivant = dynamic_cast<BEditVal*>(app_.target());
  ASSERT_NE(suivant, nullptr);
  EXPECT_EQ(suivant->window(), w);
  host_.typeKey(escape);
  app_.processCommands();
  EXPECT_EQ(Fenetre("PRF1"), nullptr) << "Escape in a field left the settings window open";
  char texte[64] = {};
  doc_->GetPrefs()->fTrame->fPasX.Get(texte, sizeof texte);
  EXPECT_EQ(std::string(texte).substr(0, 3), "250");
}

TEST_F(Preferences, TheSearchSelectsTheFirstNameBeginningWithTheText) {
  EXPECT_EQ(LigneRecherche({"ATTIC", "DOORS", "WALL"}, "DOOR", 0), 2);
  EXPECT_EQ(LigneRecherche({"ATTIC", "WALL"}, "door", 0), 1);
  EXPECT_EQ(LigneRecherche({"WALL", "ZINC"}, "DOOR", 2), 2);
}

TEST_F(Preferences, HidingEveryKindCountsEveryElementHidden) {
  BaseDD* base = doc_->GetBase();
  EXPECT_EQ(UpdateFlagAffichageBDD(base, 3, 4), 1);
  Commande(32100);
  platform::Window* w = Fenetre("PRF1");
  // A drawing document hides the row of placed drawings.
  EXPECT_FALSE(w->findSubView(123)->isShown());
  EXPECT_TRUE(w->findSubView(43)->isShown());
}

TEST_F(Preferences, TheLayerButtonsSetTheStatesOfTheSelectedLayers) {
  Commande(32114);
  platform::Window* w = Fenetre("PRF2");
  auto* liste = dynamic_cast<TKiVCalqueList*>(w->findSubView(Code("LIST")));
  ASSERT_NE(liste, nullptr);
  ASSERT_GE(liste->NbLignes(), 2);
  liste->SelectionnerLigne(1, false);
  Cliquer(w->findSubView(Code("phid")), platform::Point{5, 5});
  EXPECT_EQ(liste->CalqueA(1)->GetState(), kCalqueCache);
  EXPECT_NE(liste->CalqueA(2)->GetState(), kCalqueCache);
  Cliquer(w->findSubView(Code("pinv")), platform::Point{5, 5});
  EXPECT_EQ(liste->CalqueA(1)->GetState(), kCalqueActif);
  liste->GetListe()->Unlock();
}

// A reader of three pages of 200 × 100 points.
class LecteurTroisPages : public platform::PictureReader {
 public:
  bool imageSize(const std::vector<uint8_t>&, double*, double*) override { return false; }
  int32_t pdfPageCount(const std::vector<uint8_t>&) override { return 3; }
  bool pdfPageBox(const std::vector<uint8_t>&, int32_t page, bool,
                  platform::PageBox* box) override {
    if (page < 1 || page > 3) return false;
    *box = platform::PageBox{0, 0, 200, 100};
    return true;
  }
  std::vector<uint8_t> pdfPageImage(const std::vector<uint8_t>&, int32_t, bool, double) override {
    return {};
  }
};

TEST_F(Preferences, TheShortcutWindowPagesAndZooms) {
  LecteurTroisPages lecteur;
  platform::PictureReader* avant = platform::pictureReader();
  platform::installPictureReader(&lecteur);
  Commande(31053);
  Commande(31053);
  platform::Window* w = nullptr;
  int32_t n = 0;
  for (platform::Window* x : app_.windows())
    if (x->identifier() == uint32_t(kGabaritRaccourcis) && x->isOpen()) w = x, ++n;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(n, 1);
  auto* vue = dynamic_cast<TPdfView*>(w->findSubView(Code("pdff")));
  ASSERT_NE(vue, nullptr);
  EXPECT_EQ(vue->GetPage(), 1);
  ActionPage(w->findSubView(Code("<<<<")));
  EXPECT_EQ(vue->GetPage(), 1);
  ActionPage(w->findSubView(Code(">>>I")));
  const int32_t derniere = vue->GetPage();
  ActionPage(w->findSubView(Code(">>>>")));
  EXPECT_EQ(vue->GetPage(), derniere);
  const platform::Rect a10 = vue->frame();
  vue->GetZoom().Set(20.0);
  ActionPage(w->findSubView(Code("echl")));
  EXPECT_EQ(a10.width(), 200);
  EXPECT_EQ(vue->frame(), (platform::Rect{0, 0, 400, 200}));
  EXPECT_EQ(vue->GetPage(), 3);
  platform::installPictureReader(avant);
}

}  // namespace
