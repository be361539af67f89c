// The geometry sinks: base behaviour, the drawing sink on a model device, the pattern sink, the
// database's walk over a sink, and the element root's family walks and passes through the devices'
// services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DessinEssai.h"
#include "database/BaseDD.h"
#include "database/ElemD.h"
#include "database/EnvironnementTrv.h"
#include "database/Groupe.h"
#include "database/StyleTexte.h"
#include "hiddenline/EqListe.h"
#include "platform/gfx/FontService.h"
#include "render/DessinElements.h"
#include "render/Fontes.h"
#include "render/ServicesRendu.h"

using namespace dessin_essai;

namespace {

// Records what it receives, one line per primitive.
struct Journal : ProcAction {
  std::vector<std::string> appels;
  int16_t accepte = 1;
  int16_t ActionOnElem(ElemBase* e) override {
    appels.push_back("elem " + std::to_string(e->GetID()));
    return accepte;
  }
  void ActionPlume(uint32_t t, uint32_t w, uint32_t c, uint32_t b) override {
    appels.push_back("plume " + std::to_string(t) + " " + std::to_string(w) + " " +
                     std::to_string(c) + " " + std::to_string(b));
  }
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
    appels.push_back("seg " + std::to_string(static_cast<int>(a.x)) + " " +
                     std::to_string(static_cast<int>(b.x)));
    return 0;
  }
  int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
    appels.push_back("fac4");
    return 0;
  }
};

TEST(ProcAction, PathsReachActionSegAndTexturedFacesArePlainOnes) {
  Journal j;
  j.ActionPathStart();
  j.ActionPathMoveTo(XPoint3(0, 0, 0));
  j.ActionPathLineTo(XPoint3(10, 0, 0));
  j.ActionPathLineTo(XPoint3(20, 0, 0));
  j.ActionPathEnd();
  const XPoint3 p;
  j.ActionFac4T(p, p, p, p);
  EXPECT_EQ(j.appels, (std::vector<std::string>{"seg 0 10", "seg 10 20", "fac4"}));
}

TEST_F(Modele, DrawingSinkDrawsAPathAsOneConnectedLine) {
  struct Dessin : ProcDessin {
    using ProcDessin::ProcDessin;
    int segs = 0;
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
      ++segs;
      return ProcDessin::ActionSeg(a, b);
    }
  } sink(d, kModeTrace);
  sink.ActionPathStart();
  sink.ActionPathMoveTo(XPoint3(0, 0, 0));
  for (int i = 1; i <= 3; ++i) sink.ActionPathLineTo(XPoint3(i * 50000, 0, 0));
  sink.ActionPathEnd();
  EXPECT_EQ(sink.segs, 0);  // path segments never pass through ActionSeg
  const auto l = Lignes(port);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], (Ligne{400, 300, 410, 300, {}}));
  EXPECT_EQ(l[2], (Ligne{420, 300, 430, 300, {}}));
}

TEST_F(Modele, DrawingSinkSetsThePenAndDrawsPointsAndCircles) {
  ProcDessin sink(d, kModeExplosion);
  sink.ActionPlume(2, 1, 0x00FF00, 5);
  uint32_t t, w, c;
  d->GetPen(&t, &w, &c);
  EXPECT_EQ(t, 2u);
  EXPECT_EQ(w, 1u);
  EXPECT_EQ(c, 0x00FF00u);
  EXPECT_EQ(sink.penColour, 0x00FF00u);
  EXPECT_EQ(sink.brush, 5u);

  sink.ActionPnt(XPoint3(0, 0, 0));  // marker 1: a plus
  EXPECT_EQ(Lignes(port).size(), 2u);

  port.clearLog();
  d->SelectPen(0, 0, 0);
  // A circle of 100 pixels round the view's centre (400, 300): its box (the port's frame takes
  // the pixel past each far side) and the whole turn from 3 o'clock (the port's angles run
  // clockwise from 12 o'clock, in degrees).
  sink.ActionCer(XPoint3(500000, 0, 0), XPoint3(-500000, 0, 0), XPoint3(0, 500000, 0));
  ASSERT_EQ(port.count("frameArc"), 1u);
  EXPECT_EQ(port.only("frameArc")[0].args, (std::vector<double>{300, 200, 501, 401, 90, -360}));
  // The quarter from (500000, 0) round to (0, 500000), counter-clockwise in the model: on the
  // y-down screen it runs from 3 o'clock up to 12 o'clock.
  port.clearLog();
  sink.ActionArc(XPoint3(500000, 0, 0), XPoint3(0, 500000, 0), XPoint3(353553.4, 353553.4, 0));
  ASSERT_EQ(port.count("frameArc"), 1u);
  EXPECT_EQ(port.only("frameArc")[0].args, (std::vector<double>{300, 200, 501, 401, -270, -90}));

  port.clearLog();  // faces and empty texts draw nothing
  const XPoint3 p;
  sink.ActionFac4T(p, p, p, XPoint3(1, 1, 1));
  sink.ActionTxt(p, XVecteur3(0, 1000, 0), XVecteur3(0, 0, 0), 0, 0, "x");
  EXPECT_TRUE(port.log().empty());
}

// The drawing sink's texts on the plan view's port (1 pixel for 5000 units around the origin),
// with a font service whose characters advance half their size.
struct Textes : Modele {
  platform::gfx::FixedFonts service{{{"Times", 20}}};
  Fontes fontes;
  ProcDessin sink{nullptr, kModeTrace};
  void SetUp() override {
    Modele::SetUp();
    ASSERT_EQ(d->SelectPhoto(0), 0);
    d->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    fontes.Init(service);
    InstallerFontes(&fontes, &service);
    sink.device = d;
    port.clearLog();
  }
  void TearDown() override {
    InstallerFontes(nullptr, nullptr);
    Modele::TearDown();
  }
  // A text 20 pixels high from the pixel (420, 290), 30 pixels between lines.
  void Texte(const char* t, XVecteur3 h = XVecteur3(0, 100000, 0),
             XVecteur3 w = XVecteur3(1000, 0, 0), double paragraphe = 0) {
    sink.ActionTxt(XPoint3(100000, 50000, 0), h, w, 150000, paragraphe, t);
  }
};

TEST_F(Textes, LinesFollowEachOtherInTheStyleFontAndPenColour) {
  sink.ActionPlume(0, 0, 0xFF0000, 0);
  Texte("Caf\x8E\rno\r");
  const auto t = port.only("showText");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, u"Caf\u00E9");  // Mac Roman turned to Unicode, the return left out
  EXPECT_EQ(t[1].text, u"no");
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(t[i].args[0], 420, 1e-6);
    EXPECT_NEAR(t[i].args[1], 290 + 30 * i, 1e-6);
    EXPECT_NEAR(t[i].args[2], 0, 1e-9);  // reads along x
    EXPECT_NEAR(t[i].args[3], 0, 1e-9);  // upright
    EXPECT_NEAR(t[i].args[4], 1, 1e-9);
    EXPECT_NEAR(t[i].fontSize, 20, 1e-6);
    EXPECT_EQ(t[i].font, "Times");
    EXPECT_EQ(std::vector<double>(t[i].fill, t[i].fill + 4), (std::vector<double>{1, 0, 0, 1}));
  }
}

// Direction, mirror and width ratio come from the vectors and the style.
TEST_F(Textes, DirectionMirrorAndWidthRatio) {
  struct Cas {
    XVecteur3 h, w;
    double ratio, degres, echelle, taille;
  } cas[] = {
      {XVecteur3(0, 100000, 0), XVecteur3(1000, 0, 0), 2, 0, 0.5, 40},
      {XVecteur3(-100000, 0, 0), XVecteur3(0, 1000, 0), 1, 90, 1, 20},
      {XVecteur3(0, -100000, 0), XVecteur3(1000, 0, 0), 1, 0, -1, 20},
      {XVecteur3(0, 100000, 0), XVecteur3(-1000, 0, 0), 1, 180, -1, 20},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.degres);
    StyleTexte style;
    style.SetLargeurSurHauteur(c.ratio);
    d->SetStyleTexte(style);
    port.clearLog();
    Texte("ab", c.h, c.w);
    const auto t = port.only("showText");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0].args[2], c.degres, 1e-9);
    EXPECT_NEAR(t[0].args[3], 0, 1e-9);
    EXPECT_NEAR(t[0].args[4], c.echelle, 1e-9);
    EXPECT_NEAR(t[0].fontSize, c.taille, 1e-6);
  }
}

// With a paragraph width the lines wrap at it, and those not ended by a return spread their words
// over it: "a b " and "cc" at 40 pixels (40 points at the breaker's 20 for a 20-unit height).
TEST_F(Textes, ParagraphWidthWrapsAndJustifies) {
  Texte("a b cc", XVecteur3(0, 100000, 0), XVecteur3(1000, 0, 0), 200000);
  const auto t = port.only("showText");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].text, u"a");
  EXPECT_EQ(t[1].text, u"b");
  EXPECT_EQ(t[2].text, u"cc");
  EXPECT_NEAR(t[0].args[0], 420, 1e-6);
  EXPECT_NEAR(t[1].args[0], 420 + 20 + 10, 1e-6);  // "a b" is 30 wide: its space takes 10 more
  EXPECT_NEAR(t[2].args[0], 420, 1e-6);
  EXPECT_NEAR(t[2].args[1], 320, 1e-6);
}

// Nothing for a text seen edge-on, without height or width, or hidden at its origin by the clip.
TEST_F(Textes, NothingForTextsThatCannotShow) {
  Texte("ab", XVecteur3(0, 0, 100000));
  Texte("ab", XVecteur3(0, 0, 0));
  Texte("ab", XVecteur3(0, 100000, 0), XVecteur3(0, 0, 0));
  EXPECT_EQ(port.count("showText"), 0u);
  d->SetTypeClip(kClipCoupe);
  ASSERT_EQ(d->MiseAJourClipVol(), 0);
  ASSERT_NE(d->GetClip(), nullptr);
  const XPoint3 dessus(100000, 50000, 100000), dessous(100000, 50000, -100000);
  const bool dessusCache = d->GetClip()->ExactVoirP(dessus) == kCodeCA;
  ASSERT_NE(dessusCache, d->GetClip()->ExactVoirP(dessous) == kCodeCA);
  sink.ActionTxt(dessusCache ? dessus : dessous, XVecteur3(0, 100000, 0), XVecteur3(1000, 0, 0), 0,
                 0, "ab");
  EXPECT_EQ(port.count("showText"), 0u);
  sink.ActionTxt(dessusCache ? dessous : dessus, XVecteur3(0, 100000, 0), XVecteur3(1000, 0, 0), 0,
                 0, "ab");
  EXPECT_EQ(port.count("showText"), 1u);
}

TEST_F(Modele, PatternSinkMovesEachSegmentByTheCurrentOffset) {
  XPoint3 offset(50000, 100000, 0);
  ProcPatVec sink(d, &offset);
  sink.ActionSeg(XPoint3(0, 0, 0), XPoint3(25000, 0, 0));
  offset = XPoint3(0, 0, 0);  // the caller moves the point between explosions
  sink.ActionSeg(XPoint3(0, 0, 0), XPoint3(25000, 0, 0));
  const auto l = Lignes(port);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], (Ligne{410, 280, 415, 280, {}}));
  EXPECT_EQ(l[1], (Ligne{400, 300, 405, 300, {}}));
}

// ---- Walks of the database and of families ------------------------------------------------------

struct Walks : Modele {
  ServicesRendu services;
  BaseDD base;
  void SetUp() override {
    Modele::SetUp();
    ServicesDocument::Installer(&services);
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    AjouterBoite(base, XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    AjouterBoite(base, XPoint3(200000, 0, 0), XPoint3(300000, 0, 0));
  }
  void TearDown() override {
    ServicesDocument::Installer(nullptr);
    Modele::TearDown();
  }
};

TEST_F(Walks, DatabaseWalkByModeAndAcceptance) {
  Journal j;
  j.mode = 4;  // no such mode: nothing visited
  EXPECT_EQ(ParcourirBase(base, j), 0);
  EXPECT_TRUE(j.appels.empty());

  j.mode = kModeExplosion;
  j.accepte = 0;
  ParcourirBase(base, j);
  EXPECT_EQ(j.appels, (std::vector<std::string>{"elem 1", "elem 2"}));
  EXPECT_FALSE(base.IsLocked());

  j.appels.clear();
  j.accepte = 1;
  ParcourirBase(base, j);
  EXPECT_EQ(j.appels, (std::vector<std::string>{"elem 1", "plume 1 2 255 3", "seg 0 100000",
                                                "seg 0 100000", "elem 2", "plume 1 2 255 3",
                                                "seg 200000 300000", "seg 200000 300000"}));

  // Mode 3 traces each element through its drawing stream (the root's: its explosion).
  struct Trace : ProcDessin {
    using ProcDessin::ProcDessin;
    int segs = 0;
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
      ++segs;
      return ProcDessin::ActionSeg(a, b);
    }
  } dessin(d, kModeTrace);
  ParcourirBase(base, dessin);
  EXPECT_EQ(dessin.segs, 4);
  EXPECT_FALSE(port.log().empty());
}

TEST_F(Walks, SelectedFamilyGetsTheSelectionPenFirst) {
  Boite(base, 1)->FlagON(kElemSelect);
  Boite(base, 2)->SetIDPere(1);
  Boite(base, 1)->MiseAJourFamille(0);
  Journal j;
  Boite(base, 1)->DoExplosionFamille(j);
  base.Unlock();
  const std::string selection = "plume 2 0 " + std::to_string(CouleurSelection()) + " 7";
  ASSERT_EQ(j.appels.size(), 7u);
  EXPECT_EQ(j.appels[0], selection);
  EXPECT_EQ(j.appels[1], "plume 1 2 255 3");
  EXPECT_EQ(j.appels[4], "plume 1 2 255 3");  // the child, not selected
}

// A selected group draws its box (the union of its members') in a pass of its own.
TEST_F(Walks, SelectedGroupDrawsItsBoxInItsOwnPass) {
  base.Unlock();
  void* place = base.GetNouveau(sizeof(Groupe));
  ASSERT_NE(place, nullptr);
  auto* g = new (place) Groupe;
  g->SetTailleMax(sizeof(Groupe));
  g->IElemBase(&base, nullptr);
  ASSERT_EQ(base.AjouterElement(g, 0, 0), 0);
  const uint32_t id = base.GetNbElem();
  Boite(base, 1)->fMax.y = 50000;
  for (uint32_t m : {1u, 2u}) Boite(base, m)->SetIDPere(id);
  g = static_cast<Groupe*>(base.GetElemBase(id));
  g->MiseAJourFamille(0);
  g->FlagON(kElemSelect | kElemEncombrement);

  TraceUneFamille(*g, d);
  base.Unlock();
  EXPECT_FALSE(d->IsDrawing());
  auto* ecran = dynamic_cast<platform::gfx::Recorder*>(d->GetOffScreen());
  const auto l = Lignes(ecran != nullptr ? *ecran : port);
  ASSERT_EQ(l.size(), 4u);  // the box (0, 0)-(300000, 50000) seen from above
  EXPECT_EQ(l[0], (Ligne{400, 300, 460, 300, {}}));
  EXPECT_EQ(l[2], (Ligne{460, 290, 400, 290, {}}));
}

}  // namespace

// ---- Named drawings on the device ------------------------------------------------------------

// The document of the tests is the database itself.
struct ServicesBase : ServicesRendu {
  BaseDD* base = nullptr;
  BaseDD* BaseDuDocument(TKivDoc*) override { return base; }
};

TEST_F(Modele, NamedDrawingTakesItsSavedViewsPlaneAndBecomesCurrent) {
  BaseDD base;
  ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
  ServicesBase services;
  services.base = &base;
  ServicesDocument::Installer(&services);

  EnvironnementTrv vue;
  vue.IEnvironnementTrv("niveau 1");
  const XPoint3 niveau(0, 0, 280000);
  vue.SetVue(XPoint2(0, 0), 1, 5000, niveau, XVecteur3(0, 0, 1), XPoint3(), XPoint3(), 10, 0);
  ASSERT_EQ(base.GetListeEnvTrv()->Ajouter(&vue), 1u);
  base.GetListeEnvTrv()->Unlock();

  ElemD dessin;
  dessin.IElemD("coupe");
  dessin.SetPhoto(Photo(XPoint3(0, 0, 0), XPoint3(0, -1000, 0), 1, 2000, XPoint2(10, 20)));
  dessin.SetIndexPhoto(6);
  struct Cas {
    int16_t env;
    XPoint3 origine;
  } cas[] = {{1, niveau}, {9, XPoint3(0, 0, 0)}};  // view 9 does not exist: the default plane
  for (const Cas& c : cas) {
    dessin.SetEnv(c.env);
    base.SetDrawingCourant(-5);
    AppliquerDessin(dessin, d, nullptr);
    XPoint3 o;
    XVecteur3 n;
    d->GetPlanTravail(o, n);
    EXPECT_EQ(o, c.origine);
    EXPECT_EQ(d->GetIndexPhoto(), 6u);
    EXPECT_EQ(d->GetDen(), 2000);
    EXPECT_EQ(base.GetDrawingCourant(), static_cast<int32_t>(dessin.GetID()));
  }
  ServicesDocument::Installer(nullptr);
}
