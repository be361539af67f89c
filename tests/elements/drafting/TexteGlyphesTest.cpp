// Texts and dimension texts on the model device: their glyphs start where the text's layout and
// the dimension's explosion put their lines, in the style's font and height, along their
// direction, as wide as the layout measured them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "CotationEssai.h"
#include "TexteEssai.h"
#include "foundation/Liste.h"
#include "platform/Text.h"
#include "platform/gfx/Recorder.h"
#include "render/TDessin.h"

namespace {

// A model device of 800 x 600 pixels in the plan view at 1/5000 around the origin, drawing on a
// recording context.
struct Vue {
  platform::gfx::Recorder ctx{800, 600};
  TDessin* d = nullptr;
  void Ouvrir() {
    gUseQuartz = false;
    d = new TDessin;
    ASSERT_EQ(d->ITDessinDevice(nullptr, 0, 0), 0);
    d->GetDrawPort(&ctx, 0);
    d->SetDrawArea(800, 600);
    ASSERT_EQ(d->MiseAJourClipVol(), 0);
    ASSERT_EQ(d->SelectPhoto(0), 0);
    d->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    d->SetCurrentCGContext(&ctx);
    ctx.clearLog();
  }
  void Fermer() {
    d->SetCurrentCGContext(nullptr);
    d->ReleaseDrawPort(&ctx, 0);
    delete d;
  }
  DevPointReel Pixel(const XPoint3& p) const {
    DevPointReel r{};
    d->User3ToDeviceCoord(&p, &r, 1);
    return r;
  }
};

class TexteGlyphes : public dessin_essai::BaseTexte {
 protected:
  void SetUp() override {
    BaseTexte::SetUp();
    vue.Ouvrir();
    Style(fStyle)->SetHauteurTexte(100000);  // 20 pixels
    Style(fStyle)->SetInterligne(125000);    // 25 pixels
    Style(fStyle)->SetLargeurSurHauteur(1.5);
    base.GetListeStyleTxt()->Unlock();
  }
  void TearDown() override {
    vue.Fermer();
    BaseTexte::TearDown();
  }
  Vue vue;
};

// The runs start on the layout's base lines, one line spacing apart against the height; each is
// as wide on the device as the layout's width of its line.
TEST_F(TexteGlyphes, EachLineOnItsBaseLineAsWideAsTheLayoutMeasuredIt) {
  const XVecteur3 lecture(0, 1000, 0), haut(-1000, 0, 0);
  struct Cas {
    XVecteur3 largeur, hauteur;
    double degres, dx, dy;  // the step to the next line, in pixels
  } cas[] = {{XVecteur3(1000, 0, 0), XVecteur3(0, 1000, 0), 0, 0, 25}, {lecture, haut, 90, 25, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.degres);
    const uint32_t id = AjouterTexte(u"abcd\rxy", XPoint3(50000, 20000, 0));
    Txt(id)->SetVecLargeur(&c.largeur);
    Txt(id)->SetVecHauteur(&c.hauteur);
    Txt(id)->Modified();
    Txt(id)->CalculEncombrement();
    vue.ctx.clearLog();
    Txt(id)->Trace(vue.d);
    const auto t = vue.ctx.only("showText");
    ASSERT_EQ(t.size(), 2u);
    const DevPointReel o = vue.Pixel(Txt(id)->GetOrigineTrace());
    Table largeurs;
    largeurs.ITable(sizeof(double));
    double L = 0.0;
    uint32_t n = 0;
    Txt(id)->LargeurTexteNBLigne(&L, &n, &largeurs, kTexteLargeursLignes);
    const std::u16string lignes[2] = {u"abcd", u"xy"};
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(t[i].text, lignes[i]);
      EXPECT_EQ(t[i].font, "Times");
      EXPECT_NEAR(t[i].args[0], o.x + c.dx * i, 1e-6);
      EXPECT_NEAR(t[i].args[1], o.y + c.dy * i, 1e-6);
      EXPECT_NEAR(t[i].args[2], c.degres, 1e-9);
      EXPECT_NEAR(t[i].args[3], 0, 1e-9);
      // Glyphs 20 pixels high, widened by the style's ratio.
      EXPECT_NEAR(t[i].fontSize * t[i].args[4], 20, 1e-6);
      const double ligne = *static_cast<double*>(largeurs.GetElement(i + 1));
      largeurs.Unlock();
      // The layout's width at 20 points, scaled to the style's height and ratio, in pixels.
      EXPECT_NEAR(AvanceTexte("Times", t[i].fontSize, t[i].text), ligne / 20 * 100000 * 1.5 / 5000,
                  1e-6);
    }
    largeurs.UnlockAll();
  }
}

// A style's face reaches the glyphs: a bold, underlined text wrapped at its paragraph width draws
// each line in that face, from the base lines of the layout measured in the same face (bold
// characters are wider, so "abc def" no longer fits 70 points and the text takes three lines).
TEST_F(TexteGlyphes, LinesDrawnInTheStyleFaceTheyWereMeasuredIn) {
  constexpr int16_t kGrasSouligne = platform::gfx::kBold | platform::gfx::kUnderline;
  Style(fStyle)->SetFace(kGrasSouligne);
  base.GetListeStyleTxt()->Unlock();
  const uint32_t id = AjouterTexte(u"abc def ghi", XPoint3(50000, 20000, 0), 0, 350000);
  Txt(id)->CalculEncombrement();
  vue.ctx.clearLog();
  Txt(id)->Trace(vue.d);
  const auto t = vue.ctx.only("showText");
  std::u16string lignes;
  for (const auto& r : t) {
    EXPECT_EQ(r.face, kGrasSouligne);
    lignes += r.text + u"|";
  }
  EXPECT_EQ(lignes, u"abc |def |ghi|");
  const DevPointReel o = vue.Pixel(Txt(id)->GetOrigineTrace());
  ASSERT_EQ(t.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(t[i].args[1], o.y + 25 * i, 1e-6);
}

class CotationGlyphes : public cotation_essai::BaseCotation {
 protected:
  void SetUp() override {
    BaseCotation::SetUp();
    InstallerFontes(nullptr, &fPolices);
    vue.Ouvrir();
  }
  void TearDown() override {
    vue.Fermer();
    InstallerFontes(nullptr, nullptr);
    BaseCotation::TearDown();
  }
  platform::gfx::FixedFonts fPolices{{{"Times", 20}, {"Liberation Serif", 21}}};
  Vue vue;
};

// The dimension's text shows where its explosion sends it, reading along the dimension, at the
// height of its text style.
TEST_F(CotationGlyphes, TextWhereTheExplosionSendsItAlongTheDimension) {
  for (const XPoint3& bout : {XPoint3(500000, 0, 0), XPoint3(0, 500000, 0)}) {
    SCOPED_TRACE(bout.y);
    const uint32_t id = AjouterCotL(XPoint3(0, 0, 0), bout, {300000}, 1);
    const cotation_essai::Enregistreur r = Exploser(CotL(id));
    ASSERT_EQ(r.textes.size(), 1u);
    const auto& envoye = r.textes[0];
    vue.ctx.clearLog();
    CotL(id)->Trace(vue.d);
    const auto t = vue.ctx.only("showText");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(envoye.texte, Unite(300000));  // the measured value
    EXPECT_EQ(t[0].text, platform::macRomanToUtf16(envoye.texte));
    const DevPointReel o = vue.Pixel(envoye.origine);
    EXPECT_NEAR(t[0].args[0], o.x, 1e-6);
    EXPECT_NEAR(t[0].args[1], o.y, 1e-6);
    EXPECT_NEAR(t[0].args[2], std::atan2(bout.y, bout.x) * 180 / std::numbers::pi, 1e-6);
    EXPECT_NEAR(t[0].args[3], 0, 1e-9);
    EXPECT_NEAR(t[0].args[4] * t[0].fontSize, envoye.hauteur.Norme() / 5000, 1e-6);
  }
}

}  // namespace
