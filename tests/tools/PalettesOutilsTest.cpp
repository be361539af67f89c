// The palettes of a drawing document: every tool on a button, the tool palette beside the window,
// the family buttons (a click, a slide into the pop-up, a tear-off), the double clicks, the pages
// bound to the parameter blocks the tools read, and the palettes kept between runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "OutilsEssai.h"
#include "app/CommandesKiV.h"
#include "app/PreparationPalette.h"
#include "app/RegistreCommandes.h"
#include "database/ECalque.h"
#include "database/ElemCoupe.h"
#include "database/ElemTypes.h"
#include "database/StyleHachure.h"
#include "elements/drafting/Texte.h"
#include "foundation/FourCC.h"
#include "params/ElemParam.h"
#include "params/CoupeParam.h"
#include "params/OuvParam.h"
#include "params/PreferenceApp.h"
#include "params/TexteParam.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/framework/HelpTags.h"
#include "support/DialogueScripte.h"
#include "tools/FoncPiece.h"
#include "tools/FoncSegment.h"
#include "tools/FoncTexte.h"
#include "ui/BEditVal.h"
#include "ui/BPopMenu.h"
#include "ui/FenetrePref.h"
#include "ui/PagesPalettes.h"
#include "ui/PalKiV.h"
#include "ui/PalettesAtLaunch.h"
#include "ui/TPictButton.h"
#include "ui/UIAtLaunch.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;

namespace {

class PalettesOutils : public DocumentOutils {
 protected:
  // The document closed and the file opened again, followed as the test's document; null when it
  // could not be opened (app_.lastError() says why).
  TKivDoc* FermerEtRouvrir(const std::filesystem::path& fichier) {
    doc_->close();
    app_.processCommands();
    auto* rouvert = dynamic_cast<TKivDoc*>(app_.openFile(fichier));
    app_.processCommands();
    if (rouvert != nullptr) Suivre(rouvert);
    return rouvert;
  }
  void SetUp() override {
    InstallerBibliothequeUI();
    DocumentOutils::SetUp();
    app_.processCommands();
  }
  void TearDown() override {
    char defaut[] = "Text";
    gInputTexte.SetStr(defaut);
    DocumentOutils::TearDown();
    ViderDemarrages();
  }
  PalKiV* Palette(uint32_t id) { return dynamic_cast<PalKiV*>(doc_->GetPal(id)); }
  PalKiV* Ouvrir(uint32_t id, uint8_t mode, platform::Point ou = {40, 700}) {
    app_.postCommand(std::make_unique<TCmdOpenPalette>(32236, doc_, id, ou, mode));
    app_.processCommands();
    return Palette(id);
  }
  template <class T>
  T* Item(PalKiV* p, const char* id) {
    return p != nullptr ? dynamic_cast<T*>(p->findSubView(kivtest::Code(id))) : nullptr;
  }
  // Types a value into a field of a palette and ends the typing with Return.
  void Taper(PalKiV* p, const char* id, const char* texte) {
    auto* champ = Item<BEditVal>(p, id);
    ASSERT_NE(champ, nullptr) << id;
    champ->becomeTarget();
    champ->setText(texte);
    host_.typeKey(platform::KeyEvent::ofChar(platform::kReturnChar));
  }
  // The family button of the tool palette that stands for palette `famille`.
  TPictButton* Famille(int16_t famille) {
    TPictButton* trouve = nullptr;
    std::function<void(platform::View&)> f = [&](platform::View& v) {
      if (auto* b = dynamic_cast<TPictButton*>(&v); b != nullptr && b->GetPopViewID() == famille)
        trouve = b;
      for (const auto& s : v.subViews()) f(*s);
    };
    if (PalKiV* outils = Palette(1001)) f(*outils);
    return trouve;
  }
  // The button of a window that shows `picture`.
  static TPictButton* Bouton(platform::View& racine, int32_t picture) {
    for (const auto& s : racine.subViews()) {
      if (auto* b = dynamic_cast<TPictButton*>(s.get()); b != nullptr && b->GetPictID() == picture)
        return b;
      if (TPictButton* b = Bouton(*s, picture)) return b;
    }
    return nullptr;
  }
  int32_t Actif() const {
    return doc_->FonctionActive() != nullptr ? static_cast<int32_t>(doc_->FonctionActive()->GetCommande())
                                             : 0;
  }
};

// The pictures of every button of the palette templates.
void Images(const platform::ViewNode& n, std::set<int32_t>* images) {
  const uint32_t sig = n.signature;
  if (sig == kSignaturePictButton || sig == kSignaturePictButtonState ||
      sig == kSignaturePictArrow || sig == kSignaturePictDiamond)
    images->insert(n.intSetting("picture", 0));
  for (const platform::ViewNode& s : n.subviews) Images(s, images);
}

TEST_F(PalettesOutils, EveryToolIsOnAButton) {
  std::set<int32_t> images;
  for (int16_t id = 1001; id <= 1077; ++id)
    if (const platform::ViewTemplate* t = app_.bundle().findView(id)) Images(t->root, &images);
  std::set<int32_t> avecAlternatives = images;
  for (int32_t i : images) avecAlternatives.insert(ImageAlternative(i));
  std::vector<int16_t> outils = RegistreCommandes::Instance().Outils();
  // The tools that their commands start, beside those made by a factory.
  const std::vector<int16_t> commandes = RegistreCommandes::Instance().Commandes();
  for (int16_t c : {9998, 9997, 9996, 27000, 27012, 27013, 32208, 32219})
    if (std::find(commandes.begin(), commandes.end(), c) != commandes.end()) outils.push_back(c);
  ASSERT_GT(outils.size(), 150u);
  std::string manquants;
  for (int16_t c : outils)
    if (avecAlternatives.count(c) == 0) manquants += " " + std::to_string(c);
  EXPECT_EQ(manquants, "");
}

TEST_F(PalettesOutils, TheToolPaletteFloatsBesideTheDocumentWindow) {
  PalKiV* outils = Palette(1001);
  ASSERT_NE(outils, nullptr);
  EXPECT_TRUE(outils->isFloating());
  EXPECT_TRUE(outils->isShown());
  EXPECT_FALSE(outils->isActive());
  EXPECT_EQ(outils->standardSignature(), kSignaturePalKiV);
  EXPECT_GE(outils->frame().left, vue_->window()->frame().right);
  EXPECT_EQ(outils->title(), GetKivMessage(352));
  EXPECT_NE(Palette(1015), nullptr);
  // Clicking a tool leaves the document window active.
  TPictButton* murs = Famille(1003);
  ASSERT_NE(murs, nullptr);
  // Its help tag is the tool's prompt.
  EXPECT_EQ(platform::helpTextFor(*murs), "Click the start of the wall.");
  host_.click(*murs, platform::Point{5, 5});
  app_.processCommands();
  EXPECT_EQ(Actif(), 1000);
  EXPECT_TRUE(vue_->window()->isActive());
  EXPECT_FALSE(outils->isActive());
  // The active tool's buttons show pressed.
  EXPECT_TRUE(murs->IsEnfonce());
}

TEST_F(PalettesOutils, AFamilyPopUpGivesItsToolOrTearsOff) {
  TPictButton* famille = Famille(1012);
  ASSERT_NE(famille, nullptr);
  ASSERT_EQ(famille->GetPictID(), 1200);
  const platform::Point centre{12, 12};
  // A slide onto a tool of the pop-up: that tool, and the family button shows it.
  host_.pressMouse(*famille, centre);
  host_.moveMouse(*famille, platform::Point{13, 12});
  platform::Window* popup = nullptr;
  for (platform::Window* w : doc_->windows())
    if (auto* p = dynamic_cast<PalKiV*>(w); p != nullptr && p->EstPopUp() && p->isShown()) popup = p;
  ASSERT_NE(popup, nullptr);
  TPictButton* perp = Bouton(*popup, 1202);
  ASSERT_NE(perp, nullptr);
  const platform::Point vers = famille->globalToLocal(perp->localToGlobal(platform::Point{8, 8}));
  host_.moveMouse(*famille, vers);
  host_.releaseMouse(*famille, vers);
  app_.processCommands();
  EXPECT_EQ(Actif(), 1202);
  EXPECT_EQ(famille->GetPictID(), 1202);
  EXPECT_EQ(Palette(1012), nullptr);

  // 5 pixels beyond the pop-up's bottom keeps it and chooses nothing; 20 pixels tear it off.
  for (int32_t dehors : {5, 20}) {
    // Apart in time, so that the press is no double click.
    host_.advanceClock(120);
    host_.pressMouse(*famille, centre);
    host_.moveMouse(*famille, platform::Point{13, 12});
    PalKiV* p = nullptr;
    for (platform::Window* w : doc_->windows())
      if (auto* q = dynamic_cast<PalKiV*>(w); q != nullptr && q->EstPopUp() && q->isShown()) p = q;
    ASSERT_NE(p, nullptr);
    const platform::Point bas{p->frame().left + 10, p->frame().bottom + dehors};
    host_.moveMouse(*famille, famille->globalToLocal(bas));
    host_.moveMouse(*famille, famille->globalToLocal(bas));
    host_.releaseMouse(*famille, famille->globalToLocal(bas));
    app_.processCommands();
    EXPECT_EQ(Actif(), 1202) << dehors;
    PalKiV* detachee = Palette(1012);
    if (dehors == 5) {
      EXPECT_EQ(detachee, nullptr);
    } else {
      ASSERT_NE(detachee, nullptr);
      EXPECT_TRUE(detachee->isShown());
      // Centred on the pointer.
      EXPECT_EQ(detachee->frame().left + detachee->frame().width() / 2, bas.x);
    }
  }
}

// With a family button of the tool palette at the right or the bottom edge of a screen, or both
// (the main screen or a second one beside it), the family's pop-up, its torn-off palette and the
// family palette a double click opens all lie on that screen, and a slide reaches every tool of
// the pop-up.
TEST_F(PalettesOutils, FamilyPalettesStayOnTheScreenOfTheirButton) {
  struct Cas {
    const char* nom;
    platform::Rect ecran;
    bool droite, bas;  // against the right edge, the bottom one
  };
  const Cas cas[] = {
      {"right", {0, 0, 1280, 1024}, true, false},
      {"bottom", {0, 0, 1280, 1024}, false, true},
      {"bottom right corner", {0, 0, 1280, 1024}, true, true},
      {"second screen, right", {1280, 0, 2560, 1024}, true, false},
  };
  const auto dans = [](const platform::Rect& ecran, const platform::Rect& r) {
    return r.left >= ecran.left && r.top >= ecran.top && r.right <= ecran.right &&
           r.bottom <= ecran.bottom;
  };
  const auto popUp = [&]() -> PalKiV* {
    for (platform::Window* w : doc_->windows())
      if (auto* p = dynamic_cast<PalKiV*>(w); p != nullptr && p->EstPopUp() && p->isShown())
        return p;
    return nullptr;
  };
  host_.addScreen(platform::Rect{1280, 0, 2560, 1024});
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    OublierPlacesPages();
    if (PalKiV* ouverte = Palette(1012)) ouverte->close();
    app_.processCommands();
    PalKiV* outils = Palette(1001);
    TPictButton* famille = Famille(1012);
    ASSERT_TRUE(outils != nullptr && famille != nullptr);
    famille->SetPictureRsrcID(1200, false);
    // The palette moved so that the family button stands 2 pixels from the edge.
    const platform::Rect o = outils->frame();
    const platform::Point dansPalette = famille->localToWindow(platform::Point{0, 0});
    const platform::Rect taille = famille->frame();
    const platform::Point coin{
        c.droite ? c.ecran.right - 2 - taille.width() - dansPalette.x : c.ecran.left + 100,
        c.bas ? c.ecran.bottom - 2 - taille.height() - dansPalette.y : c.ecran.top + 100};
    outils->setFrame(platform::Rect{coin.x, coin.y, coin.x + o.width(), coin.y + o.height()},
                     false);

    // The pop-up opens whole on the screen, a tool under the pointer: the tool farthest from the
    // press is chosen by a slide.
    const platform::Point centre{12, 12};
    host_.advanceClock(120);
    host_.pressMouse(*famille, centre);
    host_.moveMouse(*famille, platform::Point{13, 12});
    PalKiV* p = popUp();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(dans(c.ecran, p->frame()));
    const platform::Point presse = famille->localToGlobal(centre);
    TPictButton* loin = nullptr;
    int32_t distance = -1;
    std::function<void(platform::View&)> chercher = [&](platform::View& v) {
      if (auto* b = dynamic_cast<TPictButton*>(&v)) {
        const platform::Point g = b->localToGlobal(platform::Point{8, 8});
        const int32_t d = std::abs(g.x - presse.x) + std::abs(g.y - presse.y);
        if (d > distance) {
          distance = d;
          loin = b;
        }
      }
      for (const auto& s : v.subViews()) chercher(*s);
    };
    chercher(*p);
    ASSERT_NE(loin, nullptr);
    const int32_t outil = loin->GetPictID();
    const platform::Point vers = famille->globalToLocal(loin->localToGlobal(platform::Point{8, 8}));
    host_.moveMouse(*famille, vers);
    host_.releaseMouse(*famille, vers);
    app_.processCommands();
    EXPECT_EQ(Actif(), outil);
    EXPECT_EQ(famille->GetPictID(), outil);
    EXPECT_EQ(Palette(1012), nullptr) << "torn off at the press";

    // Torn off at a far corner of the screen: the palette stays whole on the screen.
    const platform::Point angle{c.ecran.right - 1, c.bas ? c.ecran.top : c.ecran.bottom - 1};
    host_.advanceClock(120);
    host_.pressMouse(*famille, centre);
    host_.moveMouse(*famille, platform::Point{13, 12});
    host_.moveMouse(*famille, famille->globalToLocal(angle));
    host_.moveMouse(*famille, famille->globalToLocal(angle));
    host_.releaseMouse(*famille, famille->globalToLocal(angle));
    app_.processCommands();
    PalKiV* detachee = Palette(1012);
    ASSERT_NE(detachee, nullptr);
    EXPECT_TRUE(dans(c.ecran, detachee->frame()));
    detachee->close();
    app_.processCommands();

    // A double click opens the family palette at full size below the tool palette, on its screen.
    host_.advanceClock(120);
    host_.click(*famille, centre);
    host_.click(*famille, centre);
    app_.processCommands();
    PalKiV* page = Palette(1012);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Taille(), page->TaillePleine());
    EXPECT_TRUE(dans(c.ecran, page->frame()));
  }
  host_.clearScreens();
  OublierPlacesPages();
}

TEST_F(PalettesOutils, AFamilyWithoutItsPaletteIssuesNothing) {
  PalKiV* outils = Palette(1001);
  ASSERT_NE(outils, nullptr);
  platform::ViewNode n;
  n.signature = kSignaturePictButton;
  n.frame = platform::ViewFrame{4, 4, 28, 28};
  n.settings["picture"] = 1000;
  n.settings["popup"] = 1099;
  auto bouton = std::make_unique<TPictButton>();
  bouton->readTemplate(n);
  bouton->doPostCreate(doc_);
  auto* b = static_cast<TPictButton*>(outils->addSubView(std::move(bouton)));
  const int32_t avant = Actif();
  host_.click(*b, platform::Point{5, 5});
  app_.processCommands();
  EXPECT_EQ(Actif(), avant);
  EXPECT_EQ(Ligne(), GetKivMessage(5));
}

TEST_F(PalettesOutils, DoubleClicksSwapAPaletteOrOpenAFamily) {
  TPictButton* famille = Famille(1003);
  ASSERT_NE(famille, nullptr);
  host_.click(*famille, platform::Point{5, 5});
  host_.click(*famille, platform::Point{5, 5});
  app_.processCommands();
  PalKiV* murs = Palette(1003);
  ASSERT_NE(murs, nullptr);
  EXPECT_EQ(murs->Taille(), murs->TaillePleine());
  // Below the tool palette, moved left as far as it needs to stay on the screen.
  const platform::Rect outils = Palette(1001)->frame();
  EXPECT_GT(murs->frame().top, outils.bottom);
  EXPECT_EQ(murs->frame().left,
            std::min(outils.left + 1, host_.screenBounds().right - murs->frame().width()));
  TPictButton* mur = Bouton(*murs, 1000);
  ASSERT_NE(mur, nullptr);
  host_.click(*mur, platform::Point{5, 5});
  host_.click(*mur, platform::Point{5, 5});
  app_.processCommands();
  EXPECT_EQ(Palette(1003), murs);
  EXPECT_EQ(murs->Taille(), murs->TailleReduite());
}

TEST_F(PalettesOutils, OpeningAnOpenPaletteKeepsItAndAppliesTheSizeMode) {
  PalKiV* p = Ouvrir(1003, kTaillePleine);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Taille(), p->TaillePleine());
  EXPECT_EQ(Ouvrir(1003, kTaillePleineAvecOption), p);
  p->MinSize();
  EXPECT_EQ(Ouvrir(1003, kTaillePleineAvecOption), p);
  EXPECT_EQ(p->Taille(), p->TailleReduite());
  EXPECT_EQ(Ouvrir(1003, kTailleEchange), p);
  EXPECT_EQ(p->Taille(), p->TaillePleine());
  // An id without a template opens nothing and says so.
  EXPECT_EQ(Ouvrir(1099, kTaillePleine), nullptr);
  EXPECT_EQ(Ligne(), GetKivMessage(5));
}

// The pages of the tool families open at the same place: the one just opened, or opened again,
// is the one in front, over the others.
TEST_F(PalettesOutils, APageOpenedComesInFrontOfThePagesOpenBefore) {
  auto devant = [&]() -> platform::Window* {
    for (platform::Window* w : app_.windows())
      if (w->isFloating() && w->isShown()) return w;
    return nullptr;
  };
  PalKiV* ouvertures = Ouvrir(1004, kTaillePleine);
  ASSERT_NE(ouvertures, nullptr);
  EXPECT_EQ(devant(), ouvertures);
  PalKiV* textes = Ouvrir(1023, kTaillePleine);
  ASSERT_NE(textes, nullptr);
  EXPECT_EQ(devant(), textes);
  EXPECT_EQ(Ouvrir(1004, kTaillePleine), ouvertures);
  EXPECT_EQ(devant(), ouvertures);
}

// Pages opened at one place step down and right off the pages standing there; a page closed and
// opened again comes back where it was left, whatever place is asked.
TEST_F(PalettesOutils, PagesOpenWhereTheyWereLeftOrCascaded) {
  OublierPlacesPages();
  const platform::Point ici{300, 200};
  PalKiV* murs = Ouvrir(1003, kTaillePleine, ici);
  PalKiV* ouvertures = Ouvrir(1004, kTaillePleine, ici);
  PalKiV* textes = Ouvrir(1023, kTaillePleine, ici);
  ASSERT_TRUE(murs && ouvertures && textes);
  EXPECT_EQ(murs->frame().topLeft(), ici);
  EXPECT_EQ(ouvertures->frame().topLeft(), (platform::Point{320, 220}));
  EXPECT_EQ(textes->frame().topLeft(), (platform::Point{340, 240}));
  ouvertures->moveTo(platform::Point{500, 100}, false);
  ouvertures->goAwayByUser();
  app_.processCommands();
  ASSERT_EQ(Palette(1004), nullptr);
  ouvertures = Ouvrir(1004, kTaillePleine, ici);
  ASSERT_NE(ouvertures, nullptr);
  EXPECT_EQ(ouvertures->frame().topLeft(), (platform::Point{500, 100}));
  OublierPlacesPages();
}

// A page opened at the palettes' first place and the document's settings window, which open over
// the document window's top where it stands below the screen's top, come below its menu bar and
// message line; the settings window's OK closes it.
TEST_F(PalettesOutils, WindowsOpenClearOfTheDocumentsMenusAndTheSettingsOkClosesThem) {
  OublierPlacesPages();
  platform::Window* fenetre = vue_->window();
  fenetre->setFrame(platform::Rect{22, 60, 822, 660}, false);
  // Clear of the menu bar and the message line, even with a title bar of 24 pixels above.
  const int32_t degage = fenetre->frame().top + 18 + 24;
  PalKiV* dessins = Ouvrir(1039, kTaillePleine, platform::Point{40, 60});
  ASSERT_NE(dessins, nullptr);
  EXPECT_GE(dessins->frame().top, degage);
  EXPECT_EQ(dessins->frame().left, 40) << "moved down only";
  // Elsewhere a page opens where it is asked.
  PalKiV* murs = Ouvrir(1003, kTaillePleine, platform::Point{300, 200});
  ASSERT_NE(murs, nullptr);
  EXPECT_EQ(murs->frame().topLeft(), (platform::Point{300, 200}));

  doc_->doMenuCommand(32189);
  app_.processCommands();
  platform::Window* reglages = FenetrePref(doc_, kivtest::Code("PRF1"));
  ASSERT_NE(reglages, nullptr);
  EXPECT_GE(reglages->frame().top, degage);
  auto* ok = dynamic_cast<platform::Control*>(reglages->findSubView(kivtest::Code("okok")));
  ASSERT_NE(ok, nullptr) << "the settings window has no OK";
  host_.click(*ok, platform::Point{5, 5});
  app_.processCommands();
  EXPECT_EQ(FenetrePref(doc_, kivtest::Code("PRF1")), nullptr);
  OublierPlacesPages();
}

// Every palette of the page table has its template; the views palette holds the three slots and
// the ring of views around the plan, and its buttons show the view they name.
TEST_F(PalettesOutils, EveryPaletteOpensAndTheViewsPaletteShowsItsViews) {
  for (uint32_t id = 1001; id <= 1077; ++id) {
    InitPage page = nullptr;
    int16_t titre = 0;
    if (!PageDeLaPalette(id, &page, &titre)) continue;
    EXPECT_NE(Ouvrir(id, kTaillePleine), nullptr) << id;
  }
  PalKiV* vues = Palette(1077);
  ASSERT_NE(vues, nullptr);
  EXPECT_EQ(vues->title(), GetKivMessage(377));
  for (int32_t c : {32200, 32201, 32202, 32336, 32337, 32338, 32339, 32340, 32341, 32342, 32343, 32344})
    EXPECT_NE(Bouton(*vues, c), nullptr) << c;
  const struct {
    int32_t bouton;
    uint32_t slot;
  } cas[] = {{32338, 5}, {32336, 6}, {32343, 1}, {32344, 0}, {32202, 2}, {32201, 1}, {32200, 0}};
  for (const auto& k : cas) {
    TPictButton* b = Bouton(*vues, k.bouton);
    ASSERT_NE(b, nullptr);
    host_.click(*b, platform::Point{5, 5});
    app_.processCommands();
    EXPECT_EQ(d_->GetIndexPhoto(), k.slot) << k.bouton;
  }
}

TEST_F(PalettesOutils, TheWallPageSetsTheNextWall) {
  PalKiV* p = Ouvrir(1003, kTaillePleine);
  ASSERT_NE(p, nullptr);
  Taper(p, "larg", "20");
  EXPECT_EQ(Blocs().fLargeur.Get(), 20000.0);
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 10000, 0)));
  EXPECT_TRUE(Proche(Coin(mur, 3), XPoint3(0, -10000, 0)));
  // A value changed elsewhere shows on the page again.
  Blocs().fHauteur.Set(300000.0);
  doc_->UpdatePalKiV(1003, 0);
  EXPECT_EQ(Item<BEditVal>(p, "haut")->text().substr(0, 3), "300");
}

// The layer pop-up's first item opens the destination dialog and chooses no layer: the pop-up
// shows a layer again afterwards, the block keeps its layer (or takes the first one shown when
// its own is gone), and the next wall lands on it.
TEST_F(PalettesOutils, TheLayerPopUpsDialogItemLeavesTheBlockOnARealLayer) {
  LCalque& calques = *base_->GetListeCalque();
  const uint32_t murs = calques.AddECalque("WALLS");
  ASSERT_NE(murs, 0u);
  calques.Unlock();
  PalKiV* p = Ouvrir(1003, kTaillePleine);
  auto* pop = Item<BPopMenu>(p, "lmnu");
  ASSERT_NE(pop, nullptr);
  const uint32_t premier = pop->IdentifiantItem(3);
  ASSERT_NE(premier, 0u);
  const struct {
    uint32_t avant;
    const char* bouton;
    uint32_t attendu;
  } cas[] = {{murs, "okok", murs}, {murs, "cncl", murs}, {0, "okok", premier}, {999, "cncl", premier}};
  for (const auto& c : cas) {
    Blocs().fCalque.Set(static_cast<uint16_t>(c.avant));
    pop->RestoreValue();
    kivtest::DialogueScripte script(app_);
    script.Presser(c.bouton);
    pop->SetItemCourant(1, false);
    pop->doEvent(platform::kPopupHit, pop);
    EXPECT_EQ(script.Posees(), std::vector<int16_t>{1049}) << c.avant;
    EXPECT_EQ(Blocs().fCalque.GetValeur(), c.attendu) << c.avant << c.bouton;
    EXPECT_EQ(pop->IdentifiantItem(pop->ItemCourant()), c.attendu) << c.avant << c.bouton;
  }
  Blocs().fCalque.Set(static_cast<uint16_t>(murs));
  pop->RestoreValue();
  kivtest::DialogueScripte script(app_);
  script.Presser("okok");
  pop->SetItemCourant(1, false);
  pop->doEvent(platform::kPopupHit, pop);
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  EXPECT_EQ(base_->GetElemBase(mur)->GetCalquePropre(), murs);
  base_->Unlock();
}

TEST_F(PalettesOutils, TheOpeningPageComputesTheLintel) {
  PalKiV* p = Ouvrir(1004, kTaillePleine);
  ASSERT_NE(p, nullptr);
  auto* radio = Item<TPictRadio>(p, "call");
  ASSERT_NE(radio, nullptr);
  host_.click(*radio, platform::Point{4, 4});
  OuvParam& o = *doc_->GetPrefs()->fOuvParam;
  EXPECT_EQ(o.fCalcul, kOuvCalculLinteau);
  EXPECT_FALSE(Item<BEditVal>(p, "lint")->isEnabled());
  EXPECT_TRUE(Item<BEditVal>(p, "aleg")->isEnabled());
  EXPECT_EQ(radio->GetPictID(), 700);
  EXPECT_EQ(Item<TPictRadio>(p, "cala")->GetPictID(), 701);
  Taper(p, "haut", "120");
  Taper(p, "aleg", "80");
  EXPECT_DOUBLE_EQ(o.fLinteau.Get(), 200000.0);
  EXPECT_EQ(Item<BEditVal>(p, "lint")->text().substr(0, 3), "200");
  // Another choice: the sill is computed from the lintel and the height.
  host_.click(*Item<TPictRadio>(p, "cala"), platform::Point{4, 4});
  EXPECT_FALSE(Item<BEditVal>(p, "aleg")->isEnabled());
  EXPECT_TRUE(Item<BEditVal>(p, "lint")->isEnabled());
  Taper(p, "lint", "210");
  EXPECT_DOUBLE_EQ(o.fAllege.Get(), 90000.0);
}

// The field given back its permission by a computed-value radio is drawn enabled at once, and the
// one that loses it is drawn greyed at once, without a click on them.
TEST_F(PalettesOutils, TheOpeningFieldsAreDrawnAtOnceWhenTheComputedValueChanges) {
  PalKiV* p = Ouvrir(1004, kTaillePleine);
  ASSERT_NE(p, nullptr);
  host_.click(*Item<TPictRadio>(p, "call"), platform::Point{4, 4});
  host_.updateAll();
  host_.clearDrawn();
  host_.click(*Item<TPictRadio>(p, "cala"), platform::Point{4, 4});
  host_.updateAll();
  EXPECT_TRUE(Item<BEditVal>(p, "lint")->isEnabled());
  EXPECT_FALSE(host_.drawnAreas(kivtest::Code("lint")).empty());
  EXPECT_FALSE(Item<BEditVal>(p, "aleg")->isEnabled());
  EXPECT_FALSE(host_.drawnAreas(kivtest::Code("aleg")).empty());
}

// A command chosen while a field of a palette is being typed in acts on what is typed: the text
// tool is refused for a text just emptied, and places a text just typed.
TEST_F(PalettesOutils, ACommandChosenWhileTypingActsOnTheTypedText) {
  PalKiV* p = Ouvrir(1023, kTaillePleine);
  auto* champ = Item<BEditVal>(p, "text");
  ASSERT_NE(champ, nullptr);
  const struct {
    const char* tape;
    bool outil;
  } cas[] = {{"", false}, {"Cuisine", true}};
  for (const auto& c : cas) {
    ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
    champ->becomeTarget();
    champ->setText(c.tape);
    gAfficheMessageBuffer[0] = 0;
    host_.chooseCommand(kCmdTexte);
    char saisi[64] = "";
    gInputTexte.Get(saisi, sizeof saisi);
    EXPECT_STREQ(saisi, c.tape);
    EXPECT_EQ(dynamic_cast<FoncCrTexte*>(doc_->FonctionActive()) != nullptr, c.outil) << c.tape;
    EXPECT_EQ(Ligne() == GetKivMessage(kMessageTexteVide), !c.outil) << Ligne();
    Clic(100000, 100000);
    EXPECT_EQ(Vivants(kTypeTexte).size(), c.outil ? 1u : 0u) << c.tape;
  }
}

// The text page offers the attach points and frames of the text dialog, and the next text takes
// the ones chosen there: the point of its box named in the attach menu lies on the click.
TEST_F(PalettesOutils, TheTextPageChoosesTheAttachPointAndFrameOfTheNextText) {
  PalKiV* p = Ouvrir(1023, kTaillePleine);
  const platform::ViewTemplate* dialogue = app_.bundle().findView(1041);
  ASSERT_NE(dialogue, nullptr);
  for (const char* id : {"atch", "enca"}) {
    auto* pop = Item<BPopMenu>(p, id);
    ASSERT_NE(pop, nullptr) << id;
    const platform::ViewNode* item = dialogue->root.find(kivtest::Code(id));
    ASSERT_NE(item, nullptr) << id;
    std::string textes;
    for (const ui::ItemMenu& i : pop->Items()) textes += (textes.empty() ? "" : ";") + i.texte;
    EXPECT_EQ(textes, item->textSetting("items")) << id;
  }
  auto* cadre = Item<BPopMenu>(p, "enca");
  cadre->SetItemCourant(2, false);
  cadre->doEvent(platform::kPopupHit, cadre);

  const struct {
    const char* choix;
    int16_t attache;
  } cas[] = {{"Baseline start", 0}, {"Top left", 1}, {"Centre", 5}, {"Bottom right", 9}};
  auto* attache = Item<BPopMenu>(p, "atch");
  const TexteParam& t = *doc_->GetPrefs()->fTexteParam;
  double x = 100000;
  for (const auto& c : cas) {
    int16_t position = 0;
    for (int16_t i = 1; i <= static_cast<int16_t>(attache->Items().size()); ++i) {
      if (attache->Items()[static_cast<size_t>(i - 1)].texte == c.choix) position = i;
    }
    ASSERT_NE(position, 0) << c.choix;
    attache->SetItemCourant(position, false);
    attache->doEvent(platform::kPopupHit, attache);
    EXPECT_EQ(t.fAttache.GetValeur(), c.attache) << c.choix;

    const std::vector<uint32_t> avant = Vivants(kTypeTexte);
    ASSERT_TRUE(host_.chooseCommand(kCmdTexte));
    Clic(x, 100000);
    std::vector<uint32_t> textes = Vivants(kTypeTexte);
    ASSERT_EQ(textes.size(), avant.size() + 1) << c.choix;
    auto* texte = static_cast<Texte*>(base_->GetElemBase(textes.back()));
    EXPECT_EQ(texte->GetAttachPt(), c.attache) << c.choix;
    EXPECT_EQ(texte->GetEncadrement(), 2);
    XPoint3 pt;
    ASSERT_EQ(texte->GetPt(&pt, static_cast<uint32_t>(c.attache)), 0);
    EXPECT_NEAR(pt.x, x, 1) << c.choix;
    EXPECT_NEAR(pt.y, 100000, 1) << c.choix;
    base_->Unlock();
    x += 200000;
  }
}

TEST_F(PalettesOutils, OpenPalettesAreKeptAndReopened) {
  PalKiV* p = Ouvrir(1003, kTaillePleine, platform::Point{900, 500});
  ASSERT_NE(p, nullptr);
  const platform::Rect cadre = p->frame();
  doc_->SetPalPrefsKiv();
  const WindowParam& w = *doc_->GetPrefs()->fWindowParam;
  EXPECT_EQ(w.fPalette[1].left, cadre.left);
  EXPECT_EQ(w.fPalette[1].top, cadre.top);
  EXPECT_EQ(w.fPleineTaille[1], 1);
  p->close();
  ASSERT_EQ(Palette(1003), nullptr);
  gPref->fRouvrePalettes = 1;
  doc_->RouvrirPalettes();
  app_.processCommands();
  gPref->fRouvrePalettes = 0;
  PalKiV* q = Palette(1003);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->frame(), cadre);
}

// With palettes reopened with their documents, a document saved with an option palette open
// opens with it again, where it was and at its size; saved again as it is, its file keeps the
// same bytes.
TEST_F(PalettesOutils, APaletteOpenAtTheSaveComesBackWithTheDocument) {
  gPref->fRouvrePalettes = 1;
  PalKiV* p = Ouvrir(1003, kTaillePleine, platform::Point{900, 500});
  ASSERT_NE(p, nullptr);
  const platform::Rect cadre = p->frame();
  const std::filesystem::path premier = temp_.root() / "palettes.kiv";
  const std::filesystem::path second = temp_.root() / "palettes2.kiv";
  host_.dialogs().answerFile(premier);
  ASSERT_EQ(doc_->doSave(platform::kCommandSaveAs), platform::kNoErr);
  EXPECT_FALSE(doc_->isChanged());
  ASSERT_NE(FermerEtRouvrir(premier), nullptr) << app_.lastError();
  PalKiV* q = Palette(1003);
  ASSERT_NE(q, nullptr) << "the palette open at the save is not open again";
  EXPECT_EQ(q->frame(), cadre);
  EXPECT_FALSE(doc_->isChanged());
  host_.dialogs().answerFile(second);
  ASSERT_EQ(doc_->doSave(platform::kCommandSaveAs), platform::kNoErr);
  auto lire = [](const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  gPref->fRouvrePalettes = 0;
  EXPECT_TRUE(lire(premier) == lire(second)) << "the same document saved again differs";
}

// A document saved with a tool in hand opens with it again, the message line asking for what the
// tool needs, as when the tool was chosen.
TEST_F(PalettesOutils, AToolTakenUpAgainAsTheDocumentOpensShowsItsPrompt) {
  ASSERT_TRUE(host_.chooseCommand(1000));
  app_.processCommands();
  const std::string invite = Ligne();
  ASSERT_NE(invite.find("wall"), std::string::npos) << invite;
  const std::filesystem::path fichier = temp_.root() / "outil.kiv";
  host_.dialogs().answerFile(fichier);
  ASSERT_EQ(doc_->doSave(platform::kCommandSaveAs), platform::kNoErr);
  ASSERT_NE(FermerEtRouvrir(fichier), nullptr) << app_.lastError();
  EXPECT_EQ(Actif(), 1000);
  EXPECT_EQ(Ligne(), invite);
}

// Palettes the user moved come back where they were saved, whether or not option palettes are
// reopened with their documents: the tool palette, the coordinates, the working plane. Saved
// again with nothing moved, the document is the same file; so is one whose palettes were never
// moved, whatever palettes it opened since its last save.
TEST_F(PalettesOutils, MovedPalettesComeBackWhereTheyWereSaved) {
  ASSERT_EQ(gPref->fRouvrePalettes, 0);
  auto lire = [](const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto sauver = [&](const std::filesystem::path& f) {
    host_.dialogs().answerFile(f);
    EXPECT_EQ(doc_->doSave(platform::kCommandSaveAs), platform::kNoErr);
    EXPECT_FALSE(doc_->isChanged());
    return lire(f);
  };
  struct Deplacee {
    uint32_t id;
    int16_t commande;
    platform::Point coin;
  } palettes[] = {{1001, 31000, {}}, {1002, 32235, {}}, {1015, 32230, {}}};
  auto ouvrir = [&](const Deplacee& d) -> platform::Window* {
    if (doc_->GetPal(d.id) == nullptr) {
      EXPECT_TRUE(host_.chooseCommand(d.commande)) << d.id;
    }
    app_.processCommands();
    return doc_->GetPal(d.id);
  };
  for (const Deplacee& d : palettes) ASSERT_NE(ouvrir(d), nullptr) << d.id;
  const std::string intacte = sauver(temp_.root() / "intacte.kiv");
  ASSERT_NE(Ouvrir(1003, kTaillePleine, platform::Point{900, 500}), nullptr);
  EXPECT_TRUE(sauver(temp_.root() / "intacte2.kiv") == intacte)
      << "palettes never moved changed the file";

  for (Deplacee& d : palettes) {
    platform::Window* p = doc_->GetPal(d.id);
    ASSERT_NE(p, nullptr) << d.id;
    d.coin = platform::Point{p->frame().left + 37 + 10 * static_cast<int32_t>(d.id % 10),
                             p->frame().top + 23};
    p->dragTo(d.coin);
    ASSERT_EQ(p->frame().topLeft(), d.coin) << d.id;
  }
  const std::filesystem::path fichier = temp_.root() / "deplacees.kiv";
  const std::string deplacees = sauver(fichier);
  ASSERT_NE(FermerEtRouvrir(fichier), nullptr) << app_.lastError();
  for (const Deplacee& d : palettes) {
    platform::Window* q = ouvrir(d);
    ASSERT_NE(q, nullptr) << d.id;
    EXPECT_EQ(q->frame().topLeft(), d.coin) << d.id;
  }
  EXPECT_FALSE(doc_->isChanged());
  EXPECT_TRUE(sauver(temp_.root() / "deplacees2.kiv") == deplacees)
      << "the document saved again as it was read differs";
}

}  // namespace

namespace {

// A hatch style is in use while a section plane fills with it, the document's or a saved one's.
TEST_F(PalettesOutils, AHatchThatSectionsFillWithIsInUse) {
  SHachureListe* hachures = base_->GetListeHachure();
  ASSERT_NE(hachures, nullptr);
  // A style nothing uses yet (the document's own section planes fill with some).
  StyleHachure* style = nullptr;
  for (uint32_t i = 1; i <= hachures->GetNbElem() && style == nullptr; ++i) {
    auto* s = static_cast<StyleHachure*>(hachures->GetElement(i));
    if (s != nullptr && s->IsNotUsed(base_) == 1) style = s;
  }
  ASSERT_NE(style, nullptr);
  const uint32_t id = style->GetID();
  CoupeParam& coupe = *doc_->GetPrefs()->fCoupeParam;
  coupe.fPlan[2].fHachure.Set(id);
  EXPECT_EQ(style->IsNotUsed(base_), 0);
  EXPECT_EQ(style->GetCompteur(), 1);
  // Saved with a section, then cleared in the document: still in use.
  ASSERT_EQ(base_->GetCoupeListe()->AddCoupeListe("A", &coupe), 0);
  coupe.fPlan[2].fHachure.Set(0u);
  style = static_cast<StyleHachure*>(hachures->GetElement(id));
  EXPECT_EQ(style->IsNotUsed(base_), 0);
  hachures->Unlock();
}

}  // namespace

namespace {

TEST_F(PalettesOutils, PalettesShowOnlyWithTheirDocument) {
  PalKiV* premiere = Palette(1001);
  ASSERT_NE(premiere, nullptr);
  platform::Window* fenetre = vue_->window();
  TKivDoc* premier = doc_;
  DocumentOutils::Ouvrir();
  app_.processCommands();
  ASSERT_NE(doc_, premier);
  EXPECT_FALSE(premiere->isShown());
  ASSERT_NE(Palette(1001), nullptr);
  EXPECT_TRUE(Palette(1001)->isShown());
  fenetre->select();
  EXPECT_TRUE(premiere->isShown());
  EXPECT_FALSE(Palette(1001)->isShown());
}

// The pages a tool or a key changes are shown again, each by the tool that changed it.
class RafraichissementPages : public PalettesOutils {
 protected:
  static std::vector<uint32_t>& Vus() {
    static std::vector<uint32_t> vus;
    return vus;
  }
  void SetUp() override {
    PalettesOutils::SetUp();
    for (uint32_t id : {1003u, 1012u}) ASSERT_NE(Ouvrir(id, kTaillePleine), nullptr) << id;
    Vus().clear();
    InstallerRafraichissementPalette([](platform::Window& w, uint32_t cle) {
      Vus().push_back(w.identifier());
      RafraichirPalKiV(w, cle);
    });
  }
  void TearDown() override {
    InstallerRafraichissementPalette(RafraichirPalKiV);
    PalettesOutils::TearDown();
  }
  std::vector<uint32_t> Prendre() { return std::exchange(Vus(), {}); }
};

TEST_F(RafraichissementPages, TheParameterKeysRefreshTheActiveToolsPage) {
  struct Cas {
    int16_t outil;
    char touche;
    uint32_t page;
  };
  for (const Cas& c : {Cas{1000, 'A', 1003}, Cas{1000, 'a', 1003}, Cas{1200, 'A', 1012},
                       Cas{1200, 'a', 1012}}) {
    ASSERT_TRUE(host_.chooseCommand(c.outil));
    Prendre();
    host_.typeKey(platform::KeyEvent::ofChar(c.touche));
    EXPECT_EQ(Prendre(), std::vector<uint32_t>{c.page}) << c.outil << ' ' << c.touche;
  }
}

TEST_F(RafraichissementPages, TakingAWallsSizesShowsThemOnTheWallPage) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  Blocs().fHauteur.Set(1.0);
  PalKiV* p = Palette(1003);
  doc_->UpdatePalKiV(1003, 0);
  const std::string avant = Item<BEditVal>(p, "haut")->text();
  ASSERT_TRUE(host_.chooseCommand(1002));
  Prendre();
  Clic(250000, 0);
  EXPECT_EQ(Prendre(), std::vector<uint32_t>{1003});
  EXPECT_NE(Blocs().fHauteur.Get(), 1.0);
  EXPECT_NE(Item<BEditVal>(p, "haut")->text(), avant);
}

TEST_F(RafraichissementPages, ThePipetteOpensOrRefreshesThePageOfTheElementsKind) {
  Blocs().fReference.Set(42);
  ASSERT_NE(Mur(0, 0, 500000, 0), 0u);
  // The wall page is open: it shows the wall's values again.
  ASSERT_TRUE(host_.chooseCommand(31054));
  Prendre();
  Clic(250000, 0);
  EXPECT_EQ(Prendre(), std::vector<uint32_t>{1003});
  // Closed, it opens.
  Palette(1003)->close();
  app_.processCommands();
  ASSERT_EQ(Palette(1003), nullptr);
  Clic(250000, 0);
  app_.processCommands();
  ASSERT_NE(Palette(1003), nullptr);
  // The common part refreshes every open page, and the element page of the preferences when
  // that is the page shown.
  ASSERT_TRUE(host_.chooseCommand(31055));
  ASSERT_TRUE(host_.chooseCommand(32103));
  platform::Window* prefs = FenetrePref(doc_, FourCC("PRF1"));
  ASSERT_NE(prefs, nullptr);
  auto reference = [&] {
    auto* champ = dynamic_cast<BEditVal*>(prefs->findSubView(FourCC("refe")));
    return champ != nullptr ? champ->text() : std::string("no field");
  };
  const std::string avant = reference();
  // The preference window away from the wall clicked.
  const platform::Rect f = prefs->frame();
  prefs->setFrame(platform::Rect{3000, 3000, 3000 + f.width(), 3000 + f.height()}, false);
  doc_->GetKiVWin()->select();
  ASSERT_TRUE(app_.setTarget(vue_));
  Prendre();
  Clic(250000, 0);
  const std::vector<uint32_t> vus = Prendre();
  EXPECT_EQ(std::set<uint32_t>(vus.begin(), vus.end()), (std::set<uint32_t>{1003, 1012}));
  EXPECT_EQ(doc_->GetPrefs()->fElemParam->fReference.GetValeur(), 42);
  EXPECT_NE(reference(), avant);
  EXPECT_EQ(reference(), "42");
}

TEST_F(RafraichissementPages, TakingAnOpeningsSizesRefreshesTheOpeningPage) {
  ASSERT_NE(Ouvrir(1004, kTaillePleine), nullptr);
  ASSERT_NE(Mur(0, 0, 500000, 0), 0u);
  auto poser = [&](double x, double y) {
    host_.moveMouse(*vue_, Pixel(x, y));
    Clic(x, y);
  };
  ASSERT_TRUE(host_.chooseCommand(1100));
  poser(200000, 10000);
  ASSERT_FALSE(Vivants(kTypeOuverture).empty());
  ASSERT_TRUE(host_.chooseCommand(1106));
  Prendre();
  poser(200000, 0);
  EXPECT_EQ(Prendre(), std::vector<uint32_t>{1004});
}

}  // namespace

// The area unit and precision chosen on the units page show at once in the labels of the rooms of
// every open document, not only once a room is changed.
TEST_F(PalettesOutils, RoomLabelsTakeTheAreaUnitChosenOnTheUnitsPage) {
  ASSERT_NE(gPref, nullptr);
  const int32_t systeme = gPref->fSystemeSurface, decimales = gPref->fDecimalesSurface;
  gPref->fSystemeSurface = 0;
  gPref->fDecimalesSurface = 6;
  ASSERT_NE(Mur(0, 0, 400000, 0), 0u);
  ASSERT_NE(Mur(400000, 0, 400000, 300000), 0u);
  ASSERT_NE(Mur(400000, 300000, 0, 300000), 0u);
  ASSERT_NE(Mur(0, 300000, 0, 0), 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdPieceAuto));
  Clic(200000, 150000);
  Clic(800000, 700000);
  Clic(150000, 100000);
  const std::vector<uint32_t> textes = Vivants(kTypeTexte);
  ASSERT_EQ(textes.size(), 1u);
  auto etiquette = [&] {
    const std::string s =
        platform::utf16ToMacRoman(static_cast<Texte*>(base_->GetElemBase(textes[0]))->GetTexte());
    base_->Unlock();
    return s;
  };
  ASSERT_EQ(etiquette(), "Room 9,36 m2");

  doc_->doMenuCommand(32113);
  app_.processCommands();
  platform::Window* page = FenetrePref(doc_, kivtest::Code("PRF2"));
  ASSERT_NE(page, nullptr);
  auto choisir = [&](const char* id) {
    auto* radio = dynamic_cast<platform::Control*>(page->findSubView(kivtest::Code(id)));
    ASSERT_NE(radio, nullptr) << id;
    host_.click(*radio, platform::Point{5, 5});
    app_.processCommands();
  };
  const struct {
    const char* radio;
    const char* attendu;
  } cas[] = {{"foo2", "Room 100,75 sq ft"}, {"pre5", "Room 100,8 sq ft"}, {"met2", "Room 9,4 m2"}};
  for (const auto& c : cas) {
    choisir(c.radio);
    EXPECT_EQ(etiquette(), c.attendu) << c.radio;
  }
  gPref->fSystemeSurface = systeme;
  gPref->fDecimalesSurface = decimales;
}
