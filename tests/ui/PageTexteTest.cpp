// The text page of a drawing document's palettes, posed as a scripted window: the values typed on
// it are those of the next text the text tool places, the own height shows only while asked, and
// the text shows in the face and colour of the next text.
#include <gtest/gtest.h>

#include <memory>

#include "database/StyleTexte.h"
#include "elements/drafting/Texte.h"
#include "foundation/Palette.h"
#include "params/TexteParam.h"
#include "platform/Text.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"
#include "support/DialogueScripte.h"
#include "tools/FoncTexte.h"
#include "tools/OutilsEssai.h"
#include "ui/BEditVal.h"
#include "ui/PagesPalettes.h"
#include "ui/PalKiV.h"
#include "ui/UIAtLaunch.h"

namespace {

class PageTexte : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    InstallerBibliothequeUI();
    DocumentOutils::SetUp();
    // Texts lay out with fonts of fixed metrics in a style of their own.
    InstallerFontes(nullptr, &polices_);
    style_ = base_->GetListeStyleTxt()->AddStyleTexte(0, "Essai", 1000.0, 1250.0, 1.0, 0, 1, 1,
                                                      "Times", "Times New Roman");
    ASSERT_NE(style_, 0u);
    doc_->GetPrefs()->fTexteParam->fStyle.Set(style_);
  }
  void TearDown() override {
    char defaut[] = "Text";
    gInputTexte.SetStr(defaut);
    InstallerFontes(nullptr, nullptr);
    DocumentOutils::TearDown();
    ViderDemarrages();
  }
  // The text page posed as a scripted window, its items bound as the document binds them.
  std::unique_ptr<kivtest::DialogueScripte> Page() {
    auto page = std::make_unique<kivtest::DialogueScripte>(app_, 1023, doc_);
    auto* palette = dynamic_cast<PalKiV*>(page->Fenetre());
    EXPECT_NE(palette, nullptr);
    if (palette != nullptr) {
      palette->Preparer();
      palette->MaxSize();
    }
    return page;
  }
  // The next text placed at a click.
  Texte* Placer() {
    vue_->window()->select();
    vue_->becomeTarget();
    EXPECT_TRUE(host_.chooseCommand(kCmdTexte));
    Clic(100000, 100000);
    const std::vector<uint32_t> v = Vivants(kTypeTexte);
    return v.empty() ? nullptr : static_cast<Texte*>(base_->GetElemBase(v.back()));
  }

  platform::gfx::FixedFonts polices_{{{"Times", 20}}};
  uint32_t style_ = 0;
};

TEST_F(PageTexte, TheTextAndTheHeightTypedOnThePageGoToTheNextText) {
  TexteParam& t = *doc_->GetPrefs()->fTexteParam;
  t.fAvecHauteur = 0;  // texts at their style's height
  auto page = Page();
  auto* hauteur = page->Item<platform::View>("hau1");
  ASSERT_NE(hauteur, nullptr);
  EXPECT_FALSE(hauteur->isShown());
  page->Presser("hau0").Mettre("hau1", "2").Mettre("text", "Cuisine").Poser();
  EXPECT_TRUE(hauteur->isShown());
  EXPECT_EQ(t.fAvecHauteur, 1);
  EXPECT_DOUBLE_EQ(t.fHauteur.Get(), 2000.0);

  // The palette floats over the drawing: out of the clicks' way.
  page.reset();
  Texte* texte = Placer();
  ASSERT_NE(texte, nullptr);
  EXPECT_TRUE(texte->Is(kTexteHauteurPropre));
  EXPECT_NEAR(texte->GetVecHauteur().Norme(), 2000.0, 1e-6);
  EXPECT_EQ(platform::utf16ToMacRoman(texte->GetTexte()), "Cuisine");
  base_->Unlock();

  // Unticked, the height hides and stays in the block; the next text takes its style's height.
  page = Page();
  hauteur = page->Item<platform::View>("hau1");
  page->Presser("hau0").Poser();
  EXPECT_FALSE(hauteur->isShown());
  page.reset();
  EXPECT_EQ(t.fAvecHauteur, 0);
  EXPECT_DOUBLE_EQ(t.fHauteur.Get(), 2000.0);
  texte = Placer();
  ASSERT_NE(texte, nullptr);
  EXPECT_FALSE(texte->Is(kTexteHauteurPropre));
  base_->Unlock();
}

TEST_F(PageTexte, TheTextShowsInTheStyleAndColourOfTheNextText) {
  TexteParam& t = *doc_->GetPrefs()->fTexteParam;
  const uint32_t gras = base_->GetListeStyleTxt()->AddStyleTexte(
      0, "Gras", 1000.0, 1250.0, 1.0, 1 | 4, 1, 1, "Times", "Times New Roman");
  ASSERT_NE(gras, 0u);
  t.fStyle.Set(gras);
  t.fCouleur.Set(0x00336699u);
  auto page = Page();
  auto* champ = page->Item<BEditVal>("text");
  ASSERT_NE(champ, nullptr);
  EXPECT_EQ(champ->textStyle().face, 1 | 4);
  EXPECT_EQ(champ->textStyle().colour, 0x00336699u);
  EXPECT_EQ(champ->textStyle().size, gSampleTexteSize);
  // Black, the default text colour, is the packed colour 0: the text shows black, not in the
  // first entry of the colour table (white, on the field's white). A style that is not there
  // gives the plain system font.
  t.fCouleur.Set(0u);
  t.fStyle.Set(gras + 100);
  DrawTextSample(champ);
  EXPECT_EQ(champ->textStyle().colour, 0u);
  EXPECT_EQ(champ->textStyle().face, 0);
  EXPECT_EQ(champ->textStyle().font, "");
}

}  // namespace
