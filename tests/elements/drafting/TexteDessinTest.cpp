// Texts exploded into a geometry sink (frame, style and lines, or the outline), drawn on the model
// device (glyphs, outline, frame), tested against the working plane, and counted as users of
// their style.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TexteEssai.h"
#include "platform/gfx/Recorder.h"
#include "render/DessinEssai.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

using dessin_essai::BaseTexte;
using dessin_essai::Proche;

namespace {

// Writes down what it receives: "plume", "seg", "style" and "txt:<line>".
class JournalTexte : public ProcAction {
 public:
  void ActionPlume(uint32_t, uint32_t, uint32_t, uint32_t) override { fLog.push_back("plume"); }
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
    fLog.push_back("seg");
    fSegs.push_back({a, b});
    return 0;
  }
  int16_t ActionStyleTxt(StyleTexte&) override {
    fLog.push_back("style");
    return 0;
  }
  int16_t ActionTxt(const XPoint3& o, const XVecteur3&, const XVecteur3&, double, double,
                    const char* texte) override {
    fLog.push_back(std::string("txt:") + texte);
    fOrigines.push_back(o);
    return 0;
  }
  std::vector<std::string> fLog;
  std::vector<std::pair<XPoint3, XPoint3>> fSegs;
  std::vector<XPoint3> fOrigines;
};

using Log = std::vector<std::string>;

class TexteExplosion : public BaseTexte {};

TEST_F(TexteExplosion, FrameStyleAndLines) {
  const uint32_t id = AjouterTexte(u"ab\r\rcd", XPoint3());
  JournalTexte j;
  Txt(id)->DoExplosion(j);
  // Every line keeps its return; the empty line sends nothing but still moves the pen down.
  EXPECT_EQ(j.fLog, (Log{"plume", "style", "plume", "style", "txt:ab\r", "style", "txt:\r", "style",
                         "txt:cd"}));
  ASSERT_EQ(j.fOrigines.size(), 3u);
  EXPECT_TRUE(Proche(j.fOrigines[2], XPoint3(0, -2500, 0)));

  Txt(id)->SetEncadrement(kTexteCadre);
  JournalTexte cadre;
  Txt(id)->DoExplosion(cadre);
  EXPECT_EQ(Log(cadre.fLog.begin(), cadre.fLog.begin() + 6),
            (Log{"plume", "seg", "seg", "seg", "seg", "style"}));
  XPoint3 c[4];
  Txt(id)->Get4Pt(c, nullptr);
  EXPECT_EQ(cadre.fSegs[0].first, c[0]);
  EXPECT_EQ(cadre.fSegs[3].second, c[0]);
}

// The outline: one base line per line as long as the line, then the left stroke up to the top of
// the first line.
TEST_F(TexteExplosion, OutlineOfEmptyAndPreviewTexts) {
  JournalTexte vide;
  Txt(AjouterTexte(u"", XPoint3(5, 5, 0)))->DoExplosion(vide);
  EXPECT_EQ(vide.fLog, (Log{"plume", "plume", "seg"}));
  EXPECT_EQ(vide.fSegs[0].first, XPoint3(5, 5, 0));
  EXPECT_EQ(vide.fSegs[0].second, XPoint3(5, 1005, 0));

  const uint32_t id = AjouterTexte(u"abcd\rxy", XPoint3());
  Txt(id)->FlagON(kElemSeul);
  JournalTexte apercu;
  Txt(id)->DoExplosion(apercu);
  EXPECT_EQ(apercu.fLog, (Log{"plume", "plume", "seg", "seg", "seg"}));
  EXPECT_TRUE(Proche(apercu.fSegs[0].first, XPoint3(2000, 0, 0)));
  EXPECT_TRUE(Proche(apercu.fSegs[1].first, XPoint3(1000, -1250, 0)));
  EXPECT_TRUE(Proche(apercu.fSegs[1].second, XPoint3(0, -1250, 0)));
  EXPECT_TRUE(Proche(apercu.fSegs[2].first, XPoint3(0, -1250, 0)));
  EXPECT_TRUE(Proche(apercu.fSegs[2].second, XPoint3(0, 1000, 0)));
}

// A text of no width sends its style but no line.
TEST_F(TexteExplosion, TextOfNoWidthSendsNoLine) {
  JournalTexte j;
  Txt(AjouterTexte(u"\r", XPoint3()))->DoExplosion(j);
  EXPECT_EQ(j.fLog, (Log{"plume", "style", "plume"}));
}

TEST_F(TexteExplosion, StyleUsersAreItsTexts) {
  const uint32_t id = AjouterTexte(u"a", XPoint3());
  AjouterTexte(u"b", XPoint3());
  EXPECT_EQ(Style(fStyle)->IsNotUsed(&base), 0);
  EXPECT_EQ(Style(fStyle)->GetCompteur(), 2);
  Style(1)->MAJNbUsed(&base);
  const int32_t avant = Style(1)->GetCompteur();
  Txt(id)->SetStyleIndex(1);
  Style(1)->MAJNbUsed(&base);
  EXPECT_EQ(Style(1)->GetCompteur(), avant + 1);
  EXPECT_EQ(Style(fStyle)->IsNotUsed(&base), 0);
  Txt(id + 1)->Tuer(1);
  EXPECT_EQ(Style(fStyle)->IsNotUsed(&base), 1);  // a killed text uses nothing
  base.GetListeStyleTxt()->Unlock();
  base.Unlock();
}

// The model device of the render tests (800 x 600 at 1/5000 around the origin) over the text
// database; texts of the test style made 100 times larger.
class TexteTrace : public BaseTexte {
 protected:
  void SetUp() override {
    BaseTexte::SetUp();
    gUseQuartz = false;
    d = new TDessin;
    ASSERT_EQ(d->ITDessinDevice(nullptr, 0, 0), 0);
    d->GetDrawPort(&port, 0);
    d->SetDrawArea(800, 600);
    ASSERT_EQ(d->MiseAJourClipVol(), 0);
    ASSERT_EQ(d->SelectPhoto(0), 0);
    d->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    Style(fStyle)->SetHauteurTexte(100000);
    Style(fStyle)->SetInterligne(125000);
    base.GetListeStyleTxt()->Unlock();
  }
  void TearDown() override {
    d->ReleaseDrawPort(&port, 0);
    delete d;
    BaseTexte::TearDown();
  }
  size_t Lignes(uint32_t id) {
    port.clearLog();
    Txt(id)->Trace(d);
    return dessin_essai::Lignes(port).size();
  }
  platform::gfx::Recorder port{800, 600};
  TDessin* d = nullptr;
};

TEST_F(TexteTrace, GlyphsOutlineAndFrame) {
  const uint32_t id = AjouterTexte(u"abcd\rxy", XPoint3());
  Txt(id)->CalculEncombrement();
  // Glyphs draw no line; a frame draws its four sides; a selected text is framed.
  EXPECT_EQ(Lignes(id), 0u);
  Txt(id)->SetEncadrement(kTexteCadre);
  EXPECT_EQ(Lignes(id), 4u);
  Txt(id)->SetEncadrement(kTexteSansCadre);
  Txt(id)->FlagON(kElemSelect);
  EXPECT_EQ(Lignes(id), 4u);
  Txt(id)->FlagOFF(kElemSelect);
  // A preview draws its outline: two base lines and the left stroke.
  Txt(id)->FlagON(kElemSeul);
  EXPECT_EQ(Lignes(id), 3u);
  Txt(id)->FlagOFF(kElemSeul);
  // Not displayable: nothing.
  Txt(id)->FlagOFF(0x20);
  EXPECT_EQ(Lignes(id), 0u);
}

// A text standing in a vertical plane is seen edge-on from above: drawn as its outline.
TEST_F(TexteTrace, TextSeenEdgeOnIsItsOutline) {
  const uint32_t id = AjouterTexte(u"abcd", XPoint3());
  const XVecteur3 debout(0, 0, 100000);
  Txt(id)->SetVecHauteur(&debout);
  Txt(id)->Modified();
  EXPECT_GE(Lignes(id), 1u);
}

// A text built only for the time of its drawing draws exactly as the text element of the same
// fields in the same base: its placement, style and attach point.
TEST_F(TexteTrace, ATemporaryTextDrawsAsTheSameTextElement) {
  const uint32_t id = AjouterTexte(u"Vide", XPoint3(150000, 200000, 0), 5);
  const XVecteur3 hauteur(0, 100000, 0), largeur(100000, 0, 0);
  Txt(id)->SetVecHauteur(&hauteur);
  Txt(id)->SetVecLargeur(&largeur);
  Txt(id)->FlagON(0xC0000000u);
  d->DrawTexte(*Txt(id));  // the pen is applied at the first drawing
  port.clearLog();
  d->DrawTexte(*Txt(id));
  const std::vector<platform::gfx::Record> element = port.log();
  ASSERT_FALSE(element.empty());

  TexteTemporaire t;
  t.base = &base;
  t.texte = "Vide";
  t.origine = XPoint3(150000, 200000, 0);
  t.hauteur = hauteur;
  t.largeur = largeur;
  t.attache = 5;
  t.flags = 0xC0000000u;
  t.style = fStyle;
  port.clearLog();
  d->DrawTexteTemporaire(t);
  ASSERT_EQ(port.log().size(), element.size());
  for (size_t i = 0; i < element.size(); ++i) {
    EXPECT_EQ(port.log()[i].op, element[i].op);
    EXPECT_EQ(port.log()[i].args, element[i].args);
    EXPECT_EQ(port.log()[i].text, element[i].text);
  }
  base.Unlock();
}

TEST_F(TexteTrace, WorkingPlaneMeetsTheBox) {
  const uint32_t id = AjouterTexte(u"abcd", XPoint3(0, 0, 0));
  EXPECT_EQ(Txt(id)->CoupeGreen(d), 1);
  const XPoint3 haut(0, 0, 500);
  Txt(id)->SetOrigine(&haut);
  Txt(id)->Modified();
  EXPECT_EQ(Txt(id)->CoupeGreen(d), 0);
  EXPECT_EQ(Txt(id)->GetEncadrement(), kTexteSansCadre);  // restored
}

}  // namespace
