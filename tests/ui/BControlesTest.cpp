// The bound controls: radio buttons on one long, a check box on a bit of a word, the logarithmic
// slider, the clip-type radio button without a drawing, the changing static text, the button.
#include <gtest/gtest.h>

#include <cmath>

#include "ItemsEssai.h"
#include "foundation/EValue.h"
#include "ui/BControles.h"

namespace {

using items_essai::Appels;
using items_essai::Items;

TEST_F(Items, RadioButtonsOnOneLongWriteTheValueOfTheOneClicked) {
  auto page = Page();
  int32_t choix = 1;
  Appels::Zero();
  const char* ids[] = {"rad1", "rad2", "rad3"};
  for (int32_t i = 0; i < 3; ++i) page->Item<BRadio>(ids[i])->Init(&choix, i + 1, &Appels::Proc);
  EXPECT_EQ(page->Item<BRadio>("rad1")->value(), 1);
  EXPECT_EQ(page->Item<BRadio>("rad2")->value(), 0);
  page->Presser("rad2").Poser();
  EXPECT_EQ(choix, 2);
  EXPECT_EQ(Appels::n, 1);
  EXPECT_EQ(Appels::dernier, page->Item<BRadio>("rad2"));
  EXPECT_EQ(page->Item<BRadio>("rad1")->value(), 0);
  EXPECT_EQ(page->Item<BRadio>("rad3")->value(), 0);
  choix = 3;
  for (const char* id : ids) page->Item<BRadio>(id)->RestoreValue();
  EXPECT_EQ(page->Item<BRadio>("rad3")->value(), 1);
  EXPECT_EQ(page->Item<BRadio>("rad2")->value(), 0);
}

TEST_F(Items, ACheckBoxOnABitKeepsTheOtherBits) {
  auto page = Page();
  uint16_t mot = 0x0108;
  Appels::Zero();
  BCheckBoxField* bit = page->Item<BCheckBoxField>("bit3");
  bit->Init(&mot, 3, 2, &Appels::Proc);
  EXPECT_EQ(bit->value(), 1);
  page->Presser("bit3").Poser();
  EXPECT_EQ(mot, 0x0100);
  EXPECT_EQ(Appels::n, 1);
  // A 32-bit word, bit 20.
  uint32_t grand = 0;
  bit->Init(&grand, 20, 4, nullptr);
  EXPECT_EQ(bit->value(), 0);
  page->Presser("bit3").Poser();
  EXPECT_EQ(grand, 1u << 20);
  // Any other width neither reads nor writes.
  bit->Init(&grand, 20, 3, nullptr);
  EXPECT_EQ(bit->value(), 0);
  bit->setValue(0);
  EXPECT_TRUE(bit->StoreValue());
  EXPECT_EQ(grand, 1u << 20);
}

TEST_F(Items, ACheckBoxOnAByte) {
  auto page = Page();
  uint8_t drapeau = 7;
  page->Item<BCheckBox>("chk1")->Init(&drapeau, nullptr);
  EXPECT_EQ(page->Item<BCheckBox>("chk1")->value(), 1);
  page->Presser("chk1").Poser();
  EXPECT_EQ(drapeau, 0);
  page->Presser("chk1").Poser();
  EXPECT_EQ(drapeau, 1);
}

TEST_F(Items, TheSliderOfARealIsLogarithmic) {
  auto page = Page();
  BSlider* curseur = page->Item<BSlider>("slid");
  EReel reel(1.0);
  Appels::Zero();
  curseur->Init(&reel, &Appels::Proc);
  EXPECT_EQ(curseur->minimum(), -50);
  EXPECT_EQ(curseur->maximum(), 50);
  EXPECT_EQ(curseur->value(), 0);
  curseur->Deplacer(10);
  EXPECT_DOUBLE_EQ(reel.Get(), std::exp(1.0));
  EXPECT_EQ(Appels::n, 1);
  // Within the value's limits, which stay.
  reel.SetLimits(0.5, 2.0);
  curseur->Deplacer(10);
  EXPECT_EQ(reel.Get(), 2.0);
  EXPECT_EQ(reel.Max(), 2.0);
  // ln 20 = 2.9957...: position 29.
  EReel vingt(20.0);
  curseur->Init(&vingt, nullptr);
  EXPECT_EQ(curseur->value(), 29);
  // A drag along the slider moves the value with it.
  page->PresserA("slid", platform::Point{4, 10}).Poser();
  EXPECT_EQ(curseur->value(), -50);
  EXPECT_NEAR(vingt.Get(), std::exp(-5.0), 1e-12);
}

// A knob dragged past an end of the slider stays at that end, and the release there stores the
// end's value (clamped to the value's limits) as a release on the slider would.
TEST_F(Items, ASliderDraggedPastAnEndStoresThatEnd) {
  auto page = Page();
  BSlider* curseur = page->Item<BSlider>("slid");
  EReel reel(0.5);
  reel.SetLimits(0.001, 10.0);
  Appels::Zero();
  curseur->Init(&reel, &Appels::Proc);
  const struct {
    const char* nom;
    bool droite;
    int32_t position;
    double valeur;
  } cas[] = {{"right end", true, 50, 10.0}, {"left end", false, -50, std::exp(-5.0)}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    page->Etape([&] {
      const platform::Rect r = curseur->frame();
      const platform::Point milieu{r.width() / 2, r.height() / 2};
      const platform::Point dehors{c.droite ? r.width() + 30 : -30, r.height() / 2};
      platform::Window& w = *page->Fenetre();
      app_.mouseDown(w, curseur->localToWindow(milieu), platform::kNoModifier);
      app_.mouseMoved(w, curseur->localToWindow(dehors), platform::kNoModifier);
      app_.mouseUp(w, curseur->localToWindow(dehors), platform::kNoModifier);
    });
    page->Poser();
    EXPECT_EQ(curseur->value(), c.position);
    EXPECT_NEAR(reel.Get(), c.valeur, 1e-12);
    EXPECT_EQ(reel.Max(), 10.0);
  }
  EXPECT_EQ(Appels::n, 2);
}

TEST_F(Items, TheClipRadioButtonWithoutADrawingDoesNothing) {
  auto page = Page();
  auto bouton = std::make_unique<BRadio1>();
  bouton->setIdentifier(kivtest::Code("clps"));
  bouton->setSignature(kSignatureBRadio1);
  bouton->setValue(1);
  BRadio1* clps = static_cast<BRadio1*>(page->Fenetre()->addSubView(std::move(bouton)));
  EXPECT_FALSE(clps->StoreValue());
  clps->RestoreValue();
  EXPECT_EQ(clps->value(), 1);
}

TEST_F(Items, TheChangingTextShowsItsListInTurn) {
  auto page = Page();
  BChangeStaticText* texte = page->Item<BChangeStaticText>("chg1");
  texte->Init(9001, 2);
  gDernierTickTexte = host_.clock().ticks();
  std::vector<std::string> vus;
  for (int i = 0; i < 9; ++i) {
    host_.idle(1, 60);  // one second each time: a change every other idle call
    vus.push_back(texte->text());
  }
  EXPECT_EQ(vus, (std::vector<std::string>{"...", "First", "First", "Second", "Second", "Third",
                                           "Third", "Third", "Third"}));
  host_.idle(1, 120);
  EXPECT_EQ(texte->text(), "First");
}

TEST_F(Items, TheButtonCallsItsCallbackAndDismissesOnlyWhenItShould) {
  auto page = Page();
  Appels::Zero();
  page->Item<BButton>("test")->Init(&Appels::Proc);
  page->Item<BButton>("okok")->Init(&Appels::Proc);
  EXPECT_EQ(page->Presser("test").Poser(), platform::kNoItem);
  EXPECT_EQ(Appels::n, 1);
  EXPECT_EQ(page->Presser("okok").Poser(), kivtest::Code("okok"));
  EXPECT_EQ(Appels::n, 2);
}

}  // namespace
