// The palette windows without a document: the reduced and full sizes from the items, the size
// changes and the items they cut off, the placement for the real screen and the drag bounds, the
// option pictures of the buttons, and the direction pads and picture radios.
#include <gtest/gtest.h>

#include <utility>

#include "ItemsEssai.h"
#include "params/PreferenceApp.h"
#include "ui/BEditVal.h"
#include "ui/Binders.h"
#include "ui/PalKiV.h"
#include "ui/TPictButton.h"

namespace {

class Palettes : public items_essai::Items {
 protected:
  void SetUp() override {
    Items::SetUp();
    InitUPalKiV();
    InitUPictButton();
    host_.setScreen(platform::Rect{0, 0, 1280, 1024});
  }
  PalKiV* Faire(int16_t id) {
    std::string erreur;
    auto* p = dynamic_cast<PalKiV*>(app_.makeWindow(id, nullptr, &erreur));
    EXPECT_NE(p, nullptr) << erreur;
    if (p != nullptr) p->Preparer();
    return p;
  }
};

TEST_F(Palettes, SizesComeFromTheButtonsAndTheShownItems) {
  struct Cas {
    int16_t id;
    platform::Point reduite, pleine;  // (width, height)
  } const cas[] = {
      // Buttons from (4, 4) to (76, 40): the same margins right and below.
      {9101, {80, 44}, {80, 44}},
      // The field (10, 50)-(110, 70) counts 4 pixels more right and below.
      {9102, {80, 44}, {118, 78}},
      // A field that is the first item counts as it is; without buttons both sizes are one.
      {9103, {120, 40}, {120, 40}},
  };
  for (const Cas& c : cas) {
    PalKiV* p = Faire(c.id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->TailleReduite(), c.reduite) << c.id;
    EXPECT_EQ(p->TaillePleine(), c.pleine) << c.id;
    EXPECT_EQ(p->Taille(), c.reduite) << c.id;
    EXPECT_EQ(p->minimumSize(), c.reduite) << c.id;
    EXPECT_EQ(p->maximumSize(), c.pleine) << c.id;
  }
}

TEST_F(Palettes, SizeChangesEnableOnlyTheItemsInside) {
  PalKiV* p = Faire(9102);
  ASSERT_NE(p, nullptr);
  auto* champ = dynamic_cast<BEditVal*>(p->findSubView(kivtest::Code("larg")));
  ASSERT_NE(champ, nullptr);
  EXPECT_FALSE(champ->isEnabled());
  p->SwapSize();
  EXPECT_EQ(p->Taille(), p->TaillePleine());
  EXPECT_TRUE(champ->isEnabled());
  p->SwapSize();
  EXPECT_EQ(p->Taille(), p->TailleReduite());
  EXPECT_FALSE(champ->isEnabled());
  // A size the user gives it by its border shows usable items only: the field is enabled as soon
  // as a part of it shows, and disabled again once the border cuts it off.
  const platform::Rect f = p->frame();
  const struct {
    int32_t largeur, hauteur;
    bool actif;
  } tailles[] = {
      {118, 78, true}, {80, 44, false}, {80, 50, false}, {80, 51, true}, {100, 60, true},
  };
  for (const auto& t : tailles) {
    p->setFrame(platform::Rect{f.left, f.top, f.left + t.largeur, f.top + t.hauteur});
    EXPECT_EQ(champ->isEnabled(), t.actif) << t.largeur << " x " << t.hauteur;
  }
  // A size the user gave it swaps to the reduced one.
  p->SwapSize();
  EXPECT_EQ(p->Taille(), p->TailleReduite());
  // The zoom box swaps too.
  p->zoom();
  EXPECT_EQ(p->Taille(), p->TaillePleine());
}

// With the preference that sends the typing to a palette shown at its full size, the typing goes
// to its first field that can take it: a hidden field before it is passed over.
TEST_F(Palettes, FullSizeSendsTheTypingToTheFirstFieldShown) {
  PreferenceApp prefs;
  prefs.fPaletteFocus = 1;
  PreferenceApp* avant = std::exchange(gPref, &prefs);
  PalKiV* p = Faire(9106);
  ASSERT_NE(p, nullptr);
  p->select();
  p->MaxSize();
  gPref = avant;
  auto* cache = dynamic_cast<BEditVal*>(p->findSubView(kivtest::Code("hau1")));
  auto* champ = dynamic_cast<BEditVal*>(p->findSubView(kivtest::Code("larg")));
  ASSERT_TRUE(cache != nullptr && champ != nullptr);
  EXPECT_EQ(p->GetFirstBEditVal(), champ);
  EXPECT_TRUE(champ->isTarget());
  EXPECT_FALSE(cache->isTarget());
}

TEST_F(Palettes, PalettesMoveForTheRealScreen) {
  struct Cas {
    platform::Rect ecran;
    int32_t gauche;  // the palette's left edge, 100 in its template
  } const cas[] = {
      {{0, 0, 512, 342}, 100},    // the screen of the templates, the palette on it
      {{0, 0, 1024, 768}, 612},   // 512 pixels more
      {{0, 0, 1280, 1024}, 868},  // 768 more
  };
  for (const Cas& c : cas) {
    host_.setScreen(c.ecran);
    PalKiV* p = Faire(9101);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->frame().left, c.gauche) << c.ecran.right;
    EXPECT_EQ(p->frame().top, 100);
  }
}

TEST_F(Palettes, APaletteLeavesATenthOnTheScreenWhenDragged) {
  PalKiV* p = Faire(9104);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->frame().width(), 200);
  p->dragTo(platform::Point{-1000, -50});
  EXPECT_EQ(p->frame().left, -180);
  EXPECT_EQ(p->frame().top, 0);
}

TEST_F(Palettes, TheOptionKeyShowsTheAlternatePicture) {
  PalKiV* p = Faire(9101);
  ASSERT_NE(p, nullptr);
  TPictButton* ouverture = nullptr;
  for (const auto& v : p->subViews())
    if (auto* b = dynamic_cast<TPictButton*>(v.get()); b != nullptr && b->GetPictID() == 1100)
      ouverture = b;
  ASSERT_NE(ouverture, nullptr);
  EXPECT_EQ(ouverture->SetUpPict(true), 1);
  EXPECT_EQ(ouverture->GetPictID(), 1120);
  EXPECT_EQ(ouverture->SetUpPict(true), 0);
  EXPECT_EQ(ouverture->SetUpPict(false), 1);
  EXPECT_EQ(ouverture->GetPictID(), 1100);
  // Pairs at both ends of the table, and a picture without one.
  EXPECT_EQ(ImageAlternative(1122), 1102);
  EXPECT_EQ(ImageAlternative(32193), 1519);
  EXPECT_EQ(ImageAlternative(2107), 2108);
  EXPECT_EQ(ImageAlternative(1000), 1000);
}

TEST_F(Palettes, PadsChooseTheirDirectionFromThePress) {
  PalKiV* p = Faire(9105);
  ASSERT_NE(p, nullptr);
  auto* pad = dynamic_cast<TPictButton*>(p->findSubView(kivtest::Code("diam")));
  auto* fleche = dynamic_cast<TPictButton*>(p->findSubView(kivtest::Code("arro")));
  ASSERT_NE(pad, nullptr);
  ASSERT_NE(fleche, nullptr);
  EXPECT_EQ(pad->standardSignature(), kSignaturePictButton);
  struct Cas {
    platform::Point ou;
    int32_t commande;
  } const cas[] = {{{38, 22}, 3002}, {{2, 20}, 3004}, {{22, 38}, 3003}, {{20, 2}, 3001}};
  for (const Cas& c : cas) {
    pad->TrackMouse(platform::TrackPhase::Begin, c.ou);
    EXPECT_EQ(pad->GetPictID(), c.commande) << c.ou.x << "," << c.ou.y;
  }
  // On a diagonal the choice stays; the release goes back to the middle.
  pad->TrackMouse(platform::TrackPhase::Begin, platform::Point{30, 30});
  EXPECT_EQ(pad->GetPictID(), 3001);
  pad->TrackMouse(platform::TrackPhase::End, platform::Point{30, 30});
  EXPECT_EQ(pad->GetPictID(), 3000);
  fleche->TrackMouse(platform::TrackPhase::Begin, platform::Point{8, 10});
  EXPECT_EQ(fleche->GetPictID(), 3022);
  fleche->TrackMouse(platform::TrackPhase::Begin, platform::Point{8, 30});
  EXPECT_EQ(fleche->GetPictID(), 3021);
}

TEST_F(Palettes, APictureRadioStoresItsValueWithoutBevel) {
  PalKiV* p = Faire(9105);
  ASSERT_NE(p, nullptr);
  auto* radio = dynamic_cast<TPictRadio*>(p->findSubView(kivtest::Code("radi")));
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->GetKind(), 2);
  EXPECT_EQ(radio->StoreValue(), 0);
  int32_t choix = 0;
  items_essai::Appels::Zero();
  radio->Init(&choix, 2, &items_essai::Appels::Proc);
  p->open();
  p->showWindow(true);
  p->MaxSize();
  host_.click(*radio, platform::Point{4, 4});
  EXPECT_EQ(choix, 2);
  EXPECT_EQ(items_essai::Appels::n, 1);
  EXPECT_EQ(items_essai::Appels::dernier, radio);
  // A refresh shows the value set elsewhere: the chosen radio calls back (as a click would) and
  // stores nothing; a radio that is not chosen stays quiet.
  const struct {
    int32_t valeur;
    uint32_t id;
    int32_t appels;
  } cas[] = {{2, 0, 1}, {2, kivtest::Code("radi"), 1}, {1, 0, 0}, {2, kivtest::Code("autr"), 0}};
  for (const auto& k : cas) {
    choix = k.valeur;
    items_essai::Appels::Zero();
    UpdateValue(p, k.id);
    EXPECT_EQ(items_essai::Appels::n, k.appels) << k.valeur << " " << k.id;
    EXPECT_EQ(choix, k.valeur);
  }
}

}  // namespace
