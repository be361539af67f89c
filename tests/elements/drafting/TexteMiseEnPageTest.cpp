// Text layout: line breaking and measuring, the box and its reference points for every attach
// point and line spacing, a style change rescaling the stored vectors, turning a text over, and
// the hit tests on the box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TexteEssai.h"
#include "foundation/Liste.h"
#include "params/TexteParam.h"

using dessin_essai::BaseTexte;
using dessin_essai::Proche;

namespace {

class TexteMiseEnPage : public BaseTexte {
 protected:
  // Lines of the text: starts and widths (points at 20 points), and the result width and count.
  struct Coupure {
    std::vector<uint32_t> debuts;
    std::vector<double> largeurs;
    double largeur = 0;
    uint32_t n = 0;
  };
  Coupure Couper(uint32_t id) {
    Coupure c;
    Table debuts, largeurs;
    debuts.ITable(sizeof(uint32_t));
    largeurs.ITable(sizeof(double));
    Txt(id)->LargeurTexteNBLigne(&c.largeur, &c.n, &debuts, kTexteDebutsLignes);
    Txt(id)->LargeurTexteNBLigne(&c.largeur, &c.n, &largeurs, kTexteLargeursLignes);
    for (uint32_t i = 1; i <= debuts.GetNbElem(); ++i)
      c.debuts.push_back(*static_cast<uint32_t*>(debuts.GetElement(i)));
    for (uint32_t i = 1; i <= largeurs.GetNbElem(); ++i)
      c.largeurs.push_back(*static_cast<double*>(largeurs.GetElement(i)));
    debuts.UnlockAll();
    largeurs.UnlockAll();
    return c;
  }
};

// Each character is 10 points wide at 20 points; the style height is 1000, so a paragraph width
// of 50 x W gives a wrapping width of W points.
TEST_F(TexteMiseEnPage, LineBreaking) {
  struct Cas {
    std::u16string texte;
    double paragraphe;
    std::vector<uint32_t> debuts;
    std::vector<double> largeurs;
  };
  const Cas cas[] = {
      // No paragraph width: one line per return, each its measured width.
      {u"abc def ghi", 0, {0}, {110}},
      {u"abc\rde", 0, {0, 4}, {30, 20}},
      {u"ab\ncd\r\r", 0, {0, 3, 6, 7}, {20, 20, 0, 0}},
      {u"", 0, {0}, {0}},
      // Wrapped between words (the space hangs), the wrapped lines count the whole width, and so
      // does a last line without a return.
      {u"abc def ghi", 3500, {0, 8}, {70, 70}},
      {u"abc def\rgh", 3500, {0, 8}, {70, 70}},
      {u"abc def\rgh\r", 3500, {0, 8, 11}, {70, 20, 0}},
      // A word wider than the width is cut between characters.
      {u"abcdefghij", 1500, {0, 3, 6, 9}, {30, 30, 30, 30}},
      // A paragraph width too small to express in 16.16 points does not wrap.
      {u"abc def", 1e-9, {0}, {70}},
  };
  for (const Cas& c : cas) {
    const uint32_t id = AjouterTexte(c.texte, XPoint3(), 0, c.paragraphe);
    const Coupure k = Couper(id);
    SCOPED_TRACE(std::string(c.texte.begin(), c.texte.end()) + " / " +
                 std::to_string(c.paragraphe));
    EXPECT_EQ(k.debuts, c.debuts);
    EXPECT_EQ(k.largeurs, c.largeurs);
    EXPECT_EQ(k.n, c.debuts.size());
    double plusLarge = 0;
    for (double w : c.largeurs) plusLarge = std::max(plusLarge, w);
    EXPECT_DOUBLE_EQ(k.largeur, plusLarge / 20 * 1000);
  }
}

// The style's face measures the lines as it draws them: at 20 points a character is 10 points
// wide, 12 in bold, 10 -/+ 20/12 condensed or extended; italic and underline keep the width. A
// wrapping width of 70 points (paragraph 3500) or 60 (3000) then breaks at other words.
TEST_F(TexteMiseEnPage, StyleFaceMeasuresAndBreaksTheLines) {
  constexpr int16_t kGras = 1, kItalique = 2, kSouligne = 4, kCondense = 32, kEtendu = 64;
  const struct {
    int16_t face;
    double paragraphe;
    std::vector<uint32_t> debuts;
    double largeur;  // of the widest line, in points
  } cas[] = {
      {0, 0, {0}, 110},
      {kGras, 0, {0}, 132},
      {kCondense, 0, {0}, 110 - 11 * 20.0 / 12},
      {kEtendu, 0, {0}, 110 + 11 * 20.0 / 12},
      {kItalique | kSouligne, 0, {0}, 110},
      {kCondense | kEtendu, 0, {0}, 110},
      {0, 3500, {0, 8}, 70},
      {kGras, 3500, {0, 4, 8}, 70},
      {0, 3000, {0, 4, 8}, 60},
      {kCondense, 3000, {0, 8}, 60},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.face) + " / " + std::to_string(c.paragraphe));
    Style(fStyle)->SetFace(c.face);
    base.GetListeStyleTxt()->Unlock();
    const uint32_t id = AjouterTexte(u"abc def ghi", XPoint3(), 0, c.paragraphe);
    const Coupure k = Couper(id);
    EXPECT_EQ(k.debuts, c.debuts);
    EXPECT_NEAR(k.largeur, c.largeur / 20 * 1000, 1e-2);
  }
}

// "abcd" is 40 points, L = 2000; with h 1000 and spacing 1250 the margin is 250, and the box of
// attach point 0 runs from (-250, -500) to (2250, 1250) around the insertion point.
TEST_F(TexteMiseEnPage, BoxAndReferencePointsForEachAttachPoint) {
  const XPoint3 o(10000, 20000, 0);
  const uint32_t id = AjouterTexte(u"abcd", o);
  Texte* t = Txt(id);
  XPoint3 c0[4], r0[14];
  t->Get4Pt(c0, r0);
  const XVecteur3 d(o.x, o.y, 0);
  EXPECT_TRUE(Proche(c0[0], XPoint3(-250, 1250, 0) + d));
  EXPECT_TRUE(Proche(c0[1], XPoint3(-250, -500, 0) + d));
  EXPECT_TRUE(Proche(c0[2], XPoint3(2250, -500, 0) + d));
  EXPECT_TRUE(Proche(c0[3], XPoint3(2250, 1250, 0) + d));
  const XPoint3 attendus[14] = {{0, 0, 0},       {-250, 1250, 0}, {1000, 1250, 0}, {2250, 1250, 0},
                                {-250, 375, 0},  {1000, 375, 0},  {2250, 375, 0},  {-250, -500, 0},
                                {1000, -500, 0}, {2250, -500, 0}, {-250, 500, 0},  {2250, 500, 0},
                                {-250, 500, 0},  {2250, 500, 0}};
  for (int i = 0; i < 14; ++i) EXPECT_TRUE(Proche(r0[i], attendus[i] + d)) << i;
  EXPECT_TRUE(Proche(t->GetOrigineTrace(), o));

  // Each attach point moves its reference point onto the insertion point; the drawing origin
  // (the first base line's start) moves with the box. Values outside 1 to 13 act as 0.
  for (int16_t a : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, -1, 14}) {
    t = Txt(id);
    t->SetAttachPt(a);
    const XVecteur3 s = (a >= 1 && a <= 13) ? r0[a] - o : XVecteur3();
    XPoint3 c[4];
    t->Get4Pt(c, nullptr);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(Proche(c[k], c0[k] - s)) << a << " " << k;
    EXPECT_TRUE(Proche(t->GetOrigineTrace(), o - s)) << a;
    XPoint3 p;
    ASSERT_EQ(t->GetPt(&p, a >= 1 && a <= 13 ? a : 0), 0);
    EXPECT_TRUE(Proche(p, o)) << a;
  }
  XPoint3 p(1, 2, 3);
  EXPECT_EQ(Txt(id)->GetPt(&p, 14), -1);
  EXPECT_EQ(p, XPoint3(1, 2, 3));
}

// The margin is |h - il| in whole units; T = (N - 1) il + h; reference point 12 lies h/2 above
// the last base line.
TEST_F(TexteMiseEnPage, MarginsAndLineSpacing) {
  struct Cas {
    double interligne, marge;
  };
  for (const Cas& c : {Cas{1250, 250}, Cas{1000.6, 0}, Cas{999.4, 0}, Cas{600, 400}}) {
    Style(fStyle)->SetInterligne(c.interligne);
    base.GetListeStyleTxt()->Unlock();
    const uint32_t id = AjouterTexte(u"ab\rcd\ref", XPoint3());
    XPoint3 k[4], r[14];
    Txt(id)->Get4Pt(k, r);
    const double T = 2 * c.interligne + 1000;
    EXPECT_TRUE(Proche(k[0], XPoint3(-c.marge, 1000 + c.marge, 0))) << c.interligne;
    EXPECT_TRUE(Proche(k[1], XPoint3(-c.marge, 1000 - T - c.marge - 250, 0))) << c.interligne;
    EXPECT_TRUE(Proche(k[2], XPoint3(1000 + c.marge, 1000 - T - c.marge - 250, 0)));
    EXPECT_TRUE(Proche(r[12], XPoint3(-c.marge, -2 * c.interligne + 500, 0))) << c.interligne;
    EXPECT_TRUE(Proche(r[10], XPoint3(-c.marge, 500, 0))) << c.interligne;
  }
}

// Without width the box has no horizontal margin: the zero width vector stays zero.
TEST_F(TexteMiseEnPage, TextWithoutWidthHasOnlyItsHeight) {
  for (const std::u16string& s : {std::u16string(), std::u16string(u"\r\r")}) {
    XPoint3 k[4];
    Txt(AjouterTexte(s, XPoint3()))->Get4Pt(k, nullptr);
    EXPECT_TRUE(Proche(k[0], k[3]));
    EXPECT_TRUE(Proche(k[1], k[2]));
    EXPECT_DOUBLE_EQ(k[0].x, 0);
  }
}

// A style twice as high doubles both stored vectors of its texts without own height at their next
// layout, and further layouts leave them; a style height of no size or below zero leaves them as
// they are however often the text is laid out (rescaled by such a factor it would turn over).
TEST_F(TexteMiseEnPage, StyleChangeRescalesTheStoredVectorsOnce) {
  const uint32_t libre = AjouterTexte(u"abc", XPoint3());
  const uint32_t propre = AjouterTexte(u"abc", XPoint3());
  Txt(propre)->FlagON(kTexteHauteurPropre);
  auto stockes = [&](uint32_t id) {
    const Texte* t = Txt(id);
    return std::vector<XVecteur3>{t->OrigineStockee() - XPoint3(), t->VecHauteurStocke(),
                                  t->VecLargeurStocke()};
  };
  const auto avantPropre = stockes(propre);
  XPoint3 k[4];
  Txt(libre)->Get4Pt(k, nullptr);
  const double hauteur1000 = (k[0] - k[1]).Norme();
  struct Cas {
    double hs, attendue;
  };
  for (const Cas& c : {Cas{2000, 2000}, Cas{-1000, 2000}, Cas{0, 2000}, Cas{500, 500}}) {
    SCOPED_TRACE(c.hs);
    Style(fStyle)->SetHauteurTexte(c.hs);
    base.GetListeStyleTxt()->Unlock();
    for (int fois = 0; fois < 3; ++fois) {
      for (uint32_t id : {libre, propre}) Txt(id)->CalculEncombrement();
      Txt(libre)->Get4Pt(k, nullptr);
      EXPECT_EQ(Txt(libre)->VecHauteurStocke(), XVecteur3(0, c.attendue, 0)) << fois;
      EXPECT_EQ(Txt(libre)->VecLargeurStocke(), XVecteur3(c.attendue, 0, 0)) << fois;
      EXPECT_EQ(Txt(libre)->GetVecHauteur(), XVecteur3(0, c.attendue, 0)) << fois;
      EXPECT_EQ(stockes(propre), avantPropre);
    }
    if (c.hs == 2000.0) {
      EXPECT_GT((k[0] - k[1]).Norme(), 1.9 * hauteur1000);
    }
  }
  // The own height measures the text: 3 characters at height 1000 are 1500 wide, and the spacing
  // follows the height (625), so the margin is 375.
  Style(fStyle)->SetHauteurTexte(2000);
  base.GetListeStyleTxt()->Unlock();
  Txt(propre)->Get4Pt(k, nullptr);
  EXPECT_NEAR(k[3].x - k[0].x, 1500 + 2 * 375, 1e-9);
}

TEST_F(TexteMiseEnPage, TurningOverTwiceGivesTheOriginal) {
  const uint32_t id = AjouterTexte(u"abcd\rxy", XPoint3(300, 700, 50), 7);
  Texte* t = Txt(id);
  const XPoint3 o = t->OrigineStockee();
  const XVecteur3 vh = t->VecHauteurStocke(), vl = t->VecLargeurStocke();
  XPoint3 min0, max0;
  t->CalculEncombrement();
  t->GetEncombrement(&min0, &max0);
  EXPECT_EQ(t->Retourner(), 1);
  // Read from the other side: the reading direction reverses, the normal flips, the box stays.
  EXPECT_TRUE(Proche(XPoint3() + t->VecLargeurStocke(), XPoint3() - vl));
  EXPECT_TRUE(Proche(XPoint3() + t->VecHauteurStocke(), XPoint3() + vh));
  EXPECT_TRUE(Proche(XPoint3() + t->GetNormal(0), XPoint3(0, 0, -1)));
  XPoint3 min1, max1;
  t->GetEncombrement(&min1, &max1);
  EXPECT_TRUE(Proche(min1, min0, 1e-6));
  EXPECT_TRUE(Proche(max1, max0, 1e-6));
  EXPECT_EQ(t->Retourner(), 1);
  EXPECT_TRUE(Proche(t->OrigineStockee(), o, 1e-6));
  EXPECT_TRUE(Proche(XPoint3() + t->VecHauteurStocke(), XPoint3() + vh, 1e-9));
  EXPECT_TRUE(Proche(XPoint3() + t->VecLargeurStocke(), XPoint3() + vl, 1e-9));
}

TEST_F(TexteMiseEnPage, TurningOverATextWithoutMeasuredWidth) {
  // No glyph measured (no font service): the box has no width, the text still turns about its
  // insertion line.
  InstallerFontes(nullptr, nullptr);
  const uint32_t id = AjouterTexte(u"abcd", XPoint3(300, 700, 50));
  Texte* t = Txt(id);
  const XPoint3 o = t->OrigineStockee();
  const XVecteur3 vh = t->VecHauteurStocke(), vl = t->VecLargeurStocke();
  XPoint3 c[4];
  t->Get4Pt(c, nullptr);
  ASSERT_TRUE(Proche(c[0], c[3]));
  EXPECT_EQ(t->Retourner(), 1);
  EXPECT_TRUE(Proche(XPoint3() + t->VecLargeurStocke(), XPoint3() - vl));
  EXPECT_TRUE(Proche(XPoint3() + t->VecHauteurStocke(), XPoint3() + vh));
  EXPECT_TRUE(Proche(t->OrigineStockee(), o, 1e-6));
  EXPECT_TRUE(Proche(XPoint3() + t->GetNormal(0), XPoint3(0, 0, -1)));
}

// The box of "abcd" runs from (-250, -500) to (2250, 1250).
TEST_F(TexteMiseEnPage, HitTests) {
  const uint32_t id = AjouterTexte(u"abcd", XPoint3());
  Texte* t = Txt(id);
  struct Cas {
    XPoint3 p;
    bool dedans;
  };
  for (const Cas& c :
       {Cas{{-249, 0, 0}, true}, Cas{{-251, 0, 0}, false}, Cas{{1000, 1249, 0}, true},
        Cas{{1000, 1251, 0}, false}, Cas{{2249, -499, 0}, true}, Cas{{5000, 5000, 0}, false}}) {
    XPoint3 p = c.p;
    EXPECT_EQ(t->Contient(&p), c.dedans) << p.x << " " << p.y;
    EXPECT_EQ(t->DistPtElem(&p) == 0.0, c.dedans) << p.x << " " << p.y;
  }
  // Past a corner the nearest place is the corner itself, not a point of an edge's line.
  XPoint3 p(3000, 2000, 0);
  t->PointProche(&p);
  EXPECT_TRUE(Proche(p, XPoint3(2250, 1250, 0)));
  p = XPoint3(3000, 2000, 0);
  EXPECT_NEAR(t->DistPtElem(&p), std::hypot(750, 750), 1e-9);
  // Beside an edge, the foot on it; inside, the point stays.
  p = XPoint3(1000, -900, 0);
  t->PointProche(&p);
  EXPECT_TRUE(Proche(p, XPoint3(1000, -500, 0)));
  p = XPoint3(1000, 0, 300);
  t->PointProche(&p);
  EXPECT_EQ(p, XPoint3(1000, 0, 300));
  // Nearest reference point; the insertion point wins over the coinciding ones after it.
  XPoint3 q(1010, 380, 0);
  EXPECT_EQ(t->CoinProche(&q), 5);
  q = XPoint3(0, 0, 0);
  EXPECT_EQ(t->CoinProche(&q), 0);
  q = XPoint3(-250, 510, 0);
  EXPECT_EQ(t->CoinProche(&q), 10);  // 10 and 12 coincide on one line: the first wins
}

TEST_F(TexteMiseEnPage, OrientationInItsPlane) {
  const uint32_t id = AjouterTexte(u"ab", XPoint3(5, 5, 0));
  TAngle a;
  EXPECT_EQ(Txt(id)->GetOrientation(a), 0);
  EXPECT_NEAR(a.GetAngleDegres(), 0, 1e-9);
  TAngle quart(M_PI / 2, 0);
  EXPECT_EQ(Txt(id)->SetOrientation(quart), 0);
  EXPECT_TRUE(Proche(XPoint3() + Txt(id)->VecLargeurStocke(), XPoint3(0, 1000, 0), 1e-9));
  EXPECT_TRUE(Proche(XPoint3() + Txt(id)->VecHauteurStocke(), XPoint3(-1000, 0, 0), 1e-9));
  Txt(id)->GetOrientation(a);
  EXPECT_NEAR(a.GetAngleDegres(), 90, 1e-9);
}

// What devices and sinks draw with, and what the palettes get back.
TEST_F(TexteMiseEnPage, DrawingParametersAndPaletteValues) {
  const uint32_t id = AjouterTexte(u"ab", XPoint3(), 5, 4000);
  Texte* t = Txt(id);
  StyleTexte style;
  ASSERT_TRUE(t->GetStyleTexte(style));
  XPoint3 o;
  XVecteur3 h, l;
  double il = 0, par = 0;
  t->GetParamDessin(style, o, h, l, il, par);
  EXPECT_TRUE(Proche(o, t->GetOrigineTrace()));
  EXPECT_EQ(h, XVecteur3(0, 1000, 0));
  EXPECT_EQ(l, XVecteur3(1000, 0, 0));
  EXPECT_EQ(il, 1250);
  EXPECT_EQ(par, 4000);
  // With its own height the spacing follows the height.
  const XVecteur3 double_(0, 2000, 0);
  t->SetVecHauteur(&double_);
  t->FlagON(kTexteHauteurPropre);
  t->GetParamDessin(style, o, h, l, il, par);
  EXPECT_EQ(h, double_);
  EXPECT_EQ(il, 2500);

  TexteParam p;
  t->SetEncadrement(kTexteCadre);
  t->GetVElemParam(&p);
  EXPECT_EQ(p.fStyle.GetValeur(), fStyle);
  EXPECT_EQ(p.fAttache.GetValeur(), 5);
  EXPECT_EQ(p.fCadre.GetValeur(), kTexteCadre);
  EXPECT_EQ(p.fAvecHauteur, 1);
  EXPECT_EQ(p.fHauteur.EReel::Get(), 2000);
}

// A text coming from another database takes its style along: the same style found by name and
// values, or a copy appended.
TEST_F(TexteMiseEnPage, StyleFollowsATextFromAnotherBase) {
  BaseDD autre;
  ASSERT_EQ(autre.IBaseDD(nullptr, 0, 1), 0);
  const uint32_t sien = autre.GetListeStyleTxt()->AddStyleTexte(0, "Other", 700, 900, 1, 0, 1, 1,
                                                                "Times", "Times New Roman");
  autre.GetListeStyleTxt()->Unlock();
  const uint32_t id = AjouterTexte(u"ab", XPoint3());
  Txt(id)->SetStyleIndex(sien);
  Txt(id)->MajListeAnnexe(&autre);
  const uint32_t nouveau = Txt(id)->GetStyleIndex();
  EXPECT_EQ(nouveau, fStyle + 1);
  EXPECT_EQ(Style(nouveau)->GetHauteurTexte(), 700);
  Txt(id)->SetStyleIndex(3);  // a default style, the same in both
  Txt(id)->MajListeAnnexe(&autre);
  EXPECT_EQ(Txt(id)->GetStyleIndex(), 3u);
  base.GetListeStyleTxt()->Unlock();
}

}  // namespace
