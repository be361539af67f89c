// The value edit field: the exact write-back of an untouched text, the parse of a changed one, the
// cleared field, the reference taken again on RestoreValue, the key rules in a modal dialog and
// elsewhere, and the enable permission.
#include <gtest/gtest.h>

#include "ItemsEssai.h"
#include "foundation/ELBDD.h"
#include "foundation/EValue.h"
#include "foundation/Unite.h"
#include "platform/Locale.h"
#include "platform/framework/Window.h"
#include "ui/BEditVal.h"

namespace {

using items_essai::Appels;
using items_essai::Items;

TEST_F(Items, AnUntouchedFieldWritesTheExactValueBack) {
  EAngle angle(0.5);
  EReel reel(1.23456789012345);
  auto page = Page();
  page->Item<BEditVal>("angl")->Init(&angle, nullptr);
  page->Item<BEditVal>("larg")->Init(&reel, nullptr);
  // What is shown is rounded.
  ASSERT_NE(page->Item<BEditVal>("larg")->text(), "1.23456789012345");
  page->Cibler("angl").Cibler("larg").Cibler("angl").Poser();
  EXPECT_EQ(angle.Get(), 0.5);
  EXPECT_EQ(reel.Get(), 1.23456789012345);
  EXPECT_FALSE(page->Item<BEditVal>("angl")->StoreValue());
  EXPECT_FALSE(page->Item<BEditVal>("larg")->StoreValue());
}

TEST_F(Items, ATypedNumberIsParsedAndReportsAChangeOnlyWhenTheValueDiffers) {
  ELong n(4);
  auto page = Page();
  BEditVal* champ = page->Item<BEditVal>("larg");
  Appels::Zero();
  champ->Init(&n, &Appels::Proc);
  page->Mettre("larg", "17").Poser();
  EXPECT_EQ(n.GetValeur(), 17);
  EXPECT_EQ(Appels::n, 1);
  EXPECT_EQ(Appels::dernier, champ);
  champ->setText("017");
  EXPECT_FALSE(champ->StoreValue());
  EXPECT_EQ(n.GetValeur(), 17);
}

TEST_F(Items, AClearedFieldGivesBackTheValueOfBinding) {
  EReel reel(2.0 / 3.0);
  auto page = Page();
  BEditVal* champ = page->Item<BEditVal>("larg");
  champ->Init(&reel, nullptr);
  champ->setText("5");
  EXPECT_TRUE(champ->StoreValue());
  EXPECT_EQ(reel.Get(), 5.0);
  champ->setText("");
  EXPECT_TRUE(champ->StoreValue());
  EXPECT_EQ(reel.Get(), 2.0 / 3.0);
  EXPECT_FALSE(champ->StoreValue());
  EXPECT_EQ(reel.Get(), 2.0 / 3.0);
}

// Left empty, the field shows the value it gave back, and that text is kept exactly.
TEST_F(Items, AFieldLeftEmptyShowsTheValueItGivesBack) {
  EReel reel(2.0 / 3.0);
  auto page = Page();
  BEditVal* champ = page->Item<BEditVal>("larg");
  champ->Init(&reel, nullptr);
  page->Mettre("larg", "5").Poser();
  ASSERT_EQ(reel.Get(), 5.0);
  page->Mettre("larg", "").Poser();
  EXPECT_EQ(reel.Get(), 2.0 / 3.0);
  EXPECT_EQ(champ->text(), TexteNombre(2.0 / 3.0));
  page->Cibler("larg").Cibler("angl").Poser();
  EXPECT_EQ(reel.Get(), 2.0 / 3.0);
}

// A value changed elsewhere and shown again is the field's new reference: left untouched, it is
// kept exactly.
TEST_F(Items, RestoreValueTakesTheNewValueAsItsReference) {
  EReel reel(1.0);
  auto page = Page();
  BEditVal* champ = page->Item<BEditVal>("larg");
  champ->Init(&reel, nullptr);
  reel.Set(0.123456789123);
  champ->RestoreValue();
  EXPECT_EQ(champ->text(), TexteNombre(reel.Get()));
  EXPECT_FALSE(champ->StoreValue());
  EXPECT_EQ(reel.Get(), 0.123456789123);
  // Cleared, it goes back to that value, not to the one of binding.
  champ->setText("");
  champ->StoreValue();
  EXPECT_EQ(reel.Get(), 0.123456789123);
}

TEST_F(Items, ATextFieldTakesTheTextItself) {
  char depart[] = "wall";
  EVStr texte(depart);
  auto page = Page();
  page->Item<BEditVal>("text")->Init(&texte, nullptr);
  EXPECT_EQ(page->Item<BEditVal>("text")->text(), "wall");
  page->Mettre("text", "door").Poser();
  EXPECT_STREQ(texte.GetPtr(), "door");
}

// In a modal dialog Return and Enter go on to the dialog (its default button), except Return in
// the field 'text'; Escape goes on to the dialog (its cancel button) whatever the mask.
TEST_F(Items, KeysInAModalDialog) {
  struct Cas {
    const char* champ;
    uint8_t touche;
    uint32_t masque;  // 0: the template's
    platform::ItemId attendu;
  };
  const Cas cas[] = {
      {"larg", platform::kReturnChar, 0, kivtest::Code("okok")},
      {"larg", platform::kEnterChar, 0, kivtest::Code("okok")},
      {"text", platform::kEnterChar, 0, kivtest::Code("okok")},
      {"text", platform::kReturnChar, 0, platform::kNoItem},
      {"larg", platform::kEscapeChar, 0, kivtest::Code("cncl")},
      {"larg", platform::kEscapeChar, 1u << 27, kivtest::Code("cncl")},
  };
  for (const Cas& c : cas) {
    EReel reel(1.0);
    auto page = Page();
    BEditVal* champ = page->Item<BEditVal>(c.champ);
    champ->Init(&reel, nullptr);
    champ->SetMasqueControle(champ->GetMasqueControle() | c.masque);
    EXPECT_EQ(page->Cibler(c.champ).Touche(c.touche).Poser(), c.attendu)
        << c.champ << " " << int(c.touche);
  }
}

TEST_F(Items, BackspaceAlwaysWorksAndOtherCharactersAreTyped) {
  EReel reel(1.0);
  auto page = Page();
  BEditVal* champ = page->Item<BEditVal>("larg");
  champ->Init(&reel, nullptr);
  champ->SetMasqueControle(0);
  champ->Init(&reel, nullptr);
  page->Cibler("larg").Etape([&] { champ->setText(""); }).Touche('4').Touche('2').Touche('7');
  page->Touche(platform::kBackspaceChar).Etape([&] { page->Fenetre()->becomeTarget(); }).Poser();
  EXPECT_EQ(reel.Get(), 42.0);
}

// Outside a modal dialog Return and Enter end the typing; a field of no document just takes them.
TEST_F(Items, ReturnEndsTheTypingInAPalette) {
  EReel reel(1.0);
  auto page = Page();
  BEditVal* champ = page->Item<BEditVal>("larg");
  champ->Init(&reel, nullptr);
  champ->becomeTarget();
  EXPECT_TRUE(champ->doKeyEvent(platform::KeyEvent::ofChar(platform::kReturnChar)));
  EXPECT_TRUE(champ->doKeyEvent(platform::KeyEvent::ofChar(platform::kEnterChar)));
  BEditVal* texte = page->Item<BEditVal>("text");
  texte->Init(&reel, nullptr);
  EXPECT_FALSE(texte->doKeyEvent(platform::KeyEvent::ofChar(platform::kReturnChar)));
}

// Tab in the only field of a window (a palette's step) takes what was typed as Tab to another
// field would: the value, the field's action, the text as the value writes it; the field keeps
// the keys with its text chosen.
TEST_F(Items, TabInTheOnlyFieldOfAWindowTakesWhatWasTyped) {
  EReel reel(10.0);
  platform::Window* w = app_.adoptWindow(std::make_unique<platform::Window>(), nullptr);
  auto* champ = static_cast<BEditVal*>(w->addSubView(std::make_unique<BEditVal>()));
  champ->setFrame(platform::Rect{0, 0, 80, 20});
  champ->Init(&reel, Appels::Proc);
  Appels::Zero();
  ASSERT_TRUE(app_.setTarget(champ));
  for (char c : {'2', '7', '0'}) app_.keyDown(platform::KeyEvent::ofChar(c));
  EXPECT_EQ(champ->text(), "270");
  app_.keyDown(platform::KeyEvent::ofChar(platform::kTabChar));
  EXPECT_EQ(reel.Get(), 270.0);
  EXPECT_EQ(Appels::n, 1);
  EXPECT_NE(champ->text(), "270") << "the text is not shown as the value writes it";
  EXPECT_EQ(champ->text().rfind("270", 0), 0u) << champ->text();
  EXPECT_EQ(app_.target(), champ);
  // The next number typed takes the place of the chosen text.
  for (char c : {'5', '0'}) app_.keyDown(platform::KeyEvent::ofChar(c));
  app_.keyDown(platform::KeyEvent::ofChar(platform::kTabChar));
  EXPECT_EQ(reel.Get(), 50.0);
}

// The click that gives a field the keys chooses its text; a click in the field being typed in puts
// the insertion point there, and Home, End and the arrows (allowed without a mask of the
// template's) move it.
TEST_F(Items, AClickInTheFieldBeingTypedInPutsTheInsertionPoint) {
  EReel reel(10.0);
  auto page = Page();
  BEditVal* champ = page->Item<BEditVal>("larg");
  champ->Init(&reel, nullptr);
  champ->setText("2500");
  using platform::Point;
  page->PresserA("larg", Point{40, 10}).Etape([&] {
    EXPECT_EQ(app_.target(), champ);
    EXPECT_TRUE(champ->ToutChoisi());
  });
  // Without a toolkit each character is 7 pixels wide after a margin of 3: "25" ends at 17.
  page->PresserA("larg", Point{16, 10}).Etape([&] {
    EXPECT_FALSE(champ->ToutChoisi());
    EXPECT_EQ(champ->caret(), 2);
  });
  for (uint8_t c : {platform::kBackspaceChar, uint8_t('9'), platform::kHomeChar, uint8_t('1'),
                    platform::kEndChar, uint8_t('0')})
    page->Touche(c);
  page->Etape([&] {
    EXPECT_EQ(champ->text(), "129000");
    champ->ChoisirTout();
  });
  page->Touche(platform::kLeftArrowChar).Touche('-').Poser();
  EXPECT_EQ(champ->text(), "-129000");
}

TEST_F(Items, WithoutPermissionEnablingDisables) {
  auto page = Page();
  BEditVal* champ = page->Item<BEditVal>("larg");
  champ->SetEnable(false);
  EXPECT_FALSE(champ->isEnabled());
  champ->SetEnable(true);
  EXPECT_TRUE(champ->isEnabled());
  champ->SetPermission(0);
  champ->SetEnable(true);
  EXPECT_FALSE(champ->isEnabled());
}

// Reals and angles are written as the document writes lengths: the unit's separator, at least its
// decimals and at most two; a text typed with either separator reads as the number meant.
TEST_F(Items, RealsAndAnglesShowTheUnitsSeparatorAndDecimals) {
  Unite avant;
  avant = *ELBDD::GetUnit();
  // A unit without a separator of its own takes the locale's.
  platform::setLocaleForTesting({'.', ',', platform::DateOrder::DayMonthYear});
  struct Cas {
    void (Unite::*preset)();
    double v;
    const char* texte;
  } cas[] = {
      {&Unite::Initcm, 45.0, "45,0"},           {&Unite::Initcm, 22.5, "22,5"},
      {&Unite::Initcm, 162.474432, "162,47"},   {&Unite::Initcm, -0.001, "0,0"},
      {&Unite::Initcm, -3.25, "-3,25"},         {&Unite::Initmm_100, 1.5, "1,50"},
      {&Unite::Initmm, 45.0, "45"},             {&Unite::Initmm, 0.126, "0.13"},
  };
  for (const Cas& c : cas) {
    Unite u;
    (u.*c.preset)();
    ELBDD::SetUnit(&u);
    EXPECT_EQ(TexteNombre(c.v), c.texte) << c.v;
  }
  Unite cm;
  cm.Initcm();
  ELBDD::SetUnit(&cm);
  EAngle angle;
  angle.SetAngleDegres(45.0);
  EReel reel(0.123456);
  auto page = Page();
  BEditVal* champAngle = page->Item<BEditVal>("angl");
  BEditVal* champReel = page->Item<BEditVal>("larg");
  champAngle->Init(&angle, nullptr);
  champReel->Init(&reel, nullptr);
  EXPECT_EQ(champAngle->text(), "45,0");
  EXPECT_EQ(champReel->text(), "0,12");
  champAngle->setText("30,5");
  EXPECT_TRUE(champAngle->StoreValue());
  EXPECT_NEAR(angle.GetAngleDegres(), 30.5, 1e-9);
  champReel->setText("2.75");
  EXPECT_TRUE(champReel->StoreValue());
  EXPECT_EQ(reel.Get(), 2.75);
  ELBDD::SetUnit(&avant);
  platform::resetLocale();
}

}  // namespace
