// The items' common contract: classes made by signature from templates, registration done once,
// unbound items that write nothing, clones bound to the same data, and integers written through
// the bound value's own kind.
#include <gtest/gtest.h>

#include <typeinfo>

#include "ItemsEssai.h"
#include "foundation/EValue.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"
#include "ui/BPopMenu.h"
#include "ui/TKiVDisclosureTriangle.h"
#include "ui/TPdfView.h"

namespace {

using items_essai::Items;
using kivtest::Code;

TEST_F(Items, TemplatesMakeEachItemClassBySignature) {
  auto page = Page();
  const struct {
    const char* id;
    const std::type_info& classe;
  } cas[] = {
      {"larg", typeid(BEditVal)},
      {"chk1", typeid(BCheckBox)},
      {"bit3", typeid(BCheckBoxField)},
      {"rad2", typeid(BRadio)},
      {"slid", typeid(BSlider)},
      {"updn", typeid(BUpDownControl)},
      {"chg1", typeid(BChangeStaticText)},
      {"pop1", typeid(BPopMenu)},
      {"poa1", typeid(BPopMenuAttach)},
      {"cmd1", typeid(BCmdPopMenu)},
      {"tri1", typeid(TKiVDisclosureTriangle)},
      {"pdfv", typeid(TPdfView)},
      {"okok", typeid(BButton)},
  };
  for (const auto& c : cas) {
    platform::View* vue = page->Fenetre()->findSubView(Code(c.id));
    ASSERT_NE(vue, nullptr) << c.id;
    EXPECT_EQ(typeid(*vue), c.classe) << c.id;
  }
  // The framework's behaviour follows the base class, not the signature.
  EXPECT_TRUE(page->Item<BEditVal>("larg")->isTabTarget());
  EXPECT_EQ(page->Item<BRadio>("rad1")->controlKind(), platform::kRadioSignature);
}

TEST_F(Items, ASecondRegistrationChangesNothing) {
  ASSERT_TRUE(UBItemEnregistres());
  platform::ViewRegistry& r = platform::ViewRegistry::shared();
  // A class put in the place of the field's is kept by a second registration.
  r.add<platform::EditText>("BEditVal", kSignatureBEditVal);
  InitUBItem();
  EXPECT_EQ(typeid(*r.make(kSignatureBEditVal)), typeid(platform::EditText));
  r.add<BEditVal>("BEditVal", kSignatureBEditVal);
}

TEST_F(Items, UnboundItemsStoreNothing) {
  auto page = Page();
  page->Item<BEditVal>("larg")->setText("12");
  EXPECT_FALSE(page->Item<BEditVal>("larg")->StoreValue());
  page->Item<BEditVal>("larg")->RestoreValue();
  EXPECT_EQ(page->Item<BEditVal>("larg")->text(), "12");
  EXPECT_FALSE(page->Item<BCheckBox>("chk1")->StoreValue());
  EXPECT_FALSE(page->Item<BCheckBoxField>("bit3")->StoreValue());
  EXPECT_FALSE(page->Item<BRadio>("rad1")->StoreValue());
  EXPECT_FALSE(page->Item<BSlider>("slid")->StoreValue());
  EXPECT_FALSE(page->Item<BPopMenu>("pop1")->StoreValue());
  // Clicked, an unbound check box changes only itself.
  page->Presser("chk1").Poser();
  EXPECT_EQ(page->Item<BCheckBox>("chk1")->value(), 1);
}

TEST_F(Items, AClonePointsAtTheSameData) {
  uint8_t drapeau = 0;
  EReel reel(0.125);
  ELong n(2);
  auto page = Page();
  page->Item<BCheckBox>("chk1")->Init(&drapeau, nullptr);
  std::unique_ptr<BCheckBox> copie = page->Item<BCheckBox>("chk1")->Clone();
  EXPECT_EQ(copie->identifier(), Code("chk1"));
  EXPECT_EQ(copie->frame(), page->Item<BCheckBox>("chk1")->frame());
  copie->setValue(1);
  EXPECT_TRUE(copie->StoreValue());
  EXPECT_EQ(drapeau, 1);

  page->Item<BEditVal>("larg")->Init(&reel, nullptr);
  std::unique_ptr<BEditVal> champ = page->Item<BEditVal>("larg")->Clone();
  champ->setText("3");
  EXPECT_TRUE(champ->StoreValue());
  EXPECT_EQ(reel.Get(), 3.0);

  page->Item<BPopMenu>("pop1")->InitBPopMenu(&n, nullptr, 0, nullptr, nullptr, nullptr);
  std::unique_ptr<BPopMenu> menu = page->Item<BPopMenu>("pop1")->Clone();
  EXPECT_EQ(menu->NbItems(), 3);
  menu->SetItemCourant(3);
  menu->StoreValue();
  EXPECT_EQ(n.GetValeur(), 3);
}

// Integers are written through the bound value's own kind: a signed short stays signed and keeps
// its limits.
TEST_F(Items, IntegersKeepTheirKindSignAndLimits) {
  auto page = Page();
  EShort court;
  court.SetLimits(-10, 10);
  court.Set(0);
  page->Item<BUpDownControl>("updn")->Init(&court, nullptr);
  EXPECT_EQ(page->Item<platform::Control>("nomb")->text(), "0");
  page->Mettre("nomb", "-7").PresserA("updn", platform::Point{8, 3}).Poser();  // one up
  EXPECT_EQ(court.GetValeur(), -6);
  EXPECT_EQ(court.Min(), -10);
  EXPECT_EQ(court.Max(), 10);

  ELong l;
  l.SetLimits(-20, 20);
  l.Set(-3);
  BSlider* curseur = page->Item<BSlider>("slid");
  curseur->Init(&l, nullptr);
  EXPECT_EQ(curseur->minimum(), -20);
  EXPECT_EQ(curseur->value(), -3);
  curseur->Deplacer(-15);
  EXPECT_EQ(l.GetValeur(), -15);
  EXPECT_EQ(l.Min(), -20);
  EXPECT_EQ(l.Max(), 20);
}

}  // namespace
