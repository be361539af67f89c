// The conversion sink: texts, segments, circles and arcs of one element's explosion made into
// elements of another database, laid into a projection's plane, with the source's pen and
// parameters; texts brought in along a projection and dimensions whose plane is not the view's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TexteEssai.h"
#include "database/StyleCotation.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/ProcExploseElem.h"
#include "hiddenline/EqListe.h"
#include "render/ProjAxo.h"

using dessin_essai::BaseTexte;
using dessin_essai::Proche;

namespace {

class ExploseElemTest : public BaseTexte {
 protected:
  void SetUp() override {
    BaseTexte::SetUp();
    ASSERT_EQ(vue.IBaseDD(nullptr, 0, 1), 0);
    vue.Unlock();
  }
  void TearDown() override {
    vue.Unlock();
    BaseTexte::TearDown();
  }

  // The pen and parameters every new element takes from its source; the source is selected, as
  // the one a user converts is: its own colour, not the selection's, goes over.
  void Habiller(ElemBase* e) {
    e->SetCalque(4);
    e->SetTexture(2);
    e->SetEpaisseur(3);
    e->SetCouleur(0x00AA0000);
    e->FlagON(kElemSelect);
  }

  std::vector<ElemBase*> Elements() {
    std::vector<ElemBase*> out;
    for (uint32_t id = 1; id <= vue.GetNbElem(); ++id) out.push_back(vue.GetElemBase(id));
    return out;
  }

  BaseDD vue;
};

// A framed text of two lines brought into a plan: four frame segments and one text per line, each
// on the plane z = 0 with the vectors it had, its own height, the source's style, pen and layer,
// and none selected.
TEST_F(ExploseElemTest, TextIntoAPlanKeepsItsVectorsOnTheGround) {
  const uint32_t id = AjouterTexte(u"ab\rcd", XPoint3(100, 200, 500));
  Habiller(Txt(id));
  Txt(id)->SetEncadrement(kTexteCadre);
  ProjZ plan;
  ASSERT_EQ(vue.CreerTexte(Txt(id), &plan), 0);
  base.Unlock();

  std::vector<ElemBase*> e = Elements();
  ASSERT_EQ(e.size(), 6u);
  std::string genres;
  for (ElemBase* x : e) {
    genres += x->GetType() == kTypeSegment3 ? 'S' : x->GetType() == kTypeTexte ? 'T' : '?';
    EXPECT_FALSE(x->Is(kElemSelect));
    EXPECT_EQ(x->GetCalque(), 4);
    EXPECT_EQ(x->GetCouleur(1), 0x00AA0000u);
    EXPECT_EQ(x->GetBase(), &vue);
  }
  EXPECT_EQ(genres, "SSSSTT");
  EXPECT_EQ(static_cast<Segment3*>(e[0])->GetPt1().z, 0.0);
  auto* t1 = static_cast<Texte*>(e[4]);
  auto* t2 = static_cast<Texte*>(e[5]);
  EXPECT_EQ(t1->GetCharTexte().substr(0, 2), "ab");
  EXPECT_EQ(t2->GetCharTexte(), "cd");
  EXPECT_TRUE(t1->Is(kTexteHauteurPropre));
  EXPECT_EQ(t1->GetStyleIndex(), fStyle);
  EXPECT_EQ(t1->VecHauteurStocke(), XVecteur3(0, 1000, 0));
  EXPECT_EQ(t1->VecLargeurStocke(), XVecteur3(1000, 0, 0));
  EXPECT_EQ(t1->OrigineStockee().z, 0.0);
  // The second line one line spacing below the first.
  const XVecteur3 pas = t2->OrigineStockee() - t1->OrigineStockee();
  EXPECT_NEAR(pas.x, 0, 1e-6);
  EXPECT_NEAR(pas.y, -1250, 1e-6);
  EXPECT_EQ(pas.z, 0.0);
}

// Segments cut by a clip list keep their visible pieces; circles and arcs are laid into the
// plane whole, the full-circle flag set or cleared; a text of no height makes nothing.
TEST_F(ExploseElemTest, PrimitivesLaidIntoAnElevation) {
  const uint32_t id = AjouterSegment(XPoint3(), XPoint3(1, 0, 0));
  Habiller(Seg(id));
  // The square wall x, z in [-50, 50] at y = 100 seen from the origin hides x in [-150, 150] of
  // a segment at y = 300.
  std::vector<uint64_t> zone(4000 / 8 + 1, 0);
  auto* liste = new (zone.data()) EqListe;
  liste->Init(4000, kCodeCA);
  liste->AjouteFixe(kCodePA);
  XPlan mur[5];
  const XPoint3 c[4] = {XPoint3(-50, 100, -50), XPoint3(50, 100, -50), XPoint3(50, 100, 50),
                        XPoint3(-50, 100, 50)};
  mur[0].Init(c[0], c[1], c[2]);
  for (int i = 0; i < 4; ++i) mur[i + 1].Init(XPoint3(), c[i], c[(i + 1) % 4]);
  for (XPlan& p : mur) p.MakeCach(XPoint3(0, 200, 0));
  ASSERT_TRUE(liste->AjouteFac(5, mur));

  ProjY face;
  {
    ProcExploseElem sink(Seg(id), &vue, &face, liste);
    sink.ActionSeg(XPoint3(-200, 300, 10), XPoint3(200, 300, 10));
    sink.ActionCer(XPoint3(0, 5, 0), XPoint3(100, 5, 100), XPoint3(0, 5, 200));
    sink.ActionArc(XPoint3(0, 5, 0), XPoint3(0, 5, 200), XPoint3(100, 5, 100));
    sink.ActionTxt(XPoint3(), XVecteur3(), XVecteur3(1, 0, 0), 0, 0, "x");
  }
  base.Unlock();
  std::vector<ElemBase*> e = Elements();
  ASSERT_EQ(e.size(), 4u);
  ASSERT_EQ(e[0]->GetType(), kTypeSegment3);
  ASSERT_EQ(e[1]->GetType(), kTypeSegment3);
  const auto* s0 = static_cast<Segment3*>(e[0]);
  const auto* s1 = static_cast<Segment3*>(e[1]);
  EXPECT_TRUE(Proche(s0->GetPt1(), face.BDDToProj2Z0(XPoint3(-200, 300, 10)), 1e-3));
  EXPECT_TRUE(Proche(s0->GetPt2(), face.BDDToProj2Z0(XPoint3(-150, 300, 10)), 1e-3));
  EXPECT_TRUE(Proche(s1->GetPt1(), face.BDDToProj2Z0(XPoint3(150, 300, 10)), 1e-3));
  EXPECT_EQ(s1->GetPt1().z, 0.0);
  ASSERT_EQ(e[2]->GetType(), kTypeCercle);
  ASSERT_EQ(e[3]->GetType(), kTypeCercle);
  auto* cercle = static_cast<Cercle*>(e[2]);
  auto* arc = static_cast<Cercle*>(e[3]);
  EXPECT_TRUE(cercle->EstEntier());
  EXPECT_FALSE(arc->EstEntier());
  XPoint3 p;
  EXPECT_TRUE(Proche(*cercle->GetPInter(&p), face.BDDToProj2Z0(XPoint3(0, 5, 200))));
  EXPECT_TRUE(Proche(*arc->GetPInter(&p), face.BDDToProj2Z0(XPoint3(100, 5, 100))));
  EXPECT_EQ(p.z, 0.0);
  // A segment source gives its line type and width as well (a text has none).
  EXPECT_EQ(e[3]->GetCalque(), 4);
  EXPECT_EQ(e[3]->GetTexture(), 2);
  EXPECT_EQ(e[3]->GetEpaisseur(), 3);
  EXPECT_FALSE(e[3]->Is(kElemSelect));
}

// A linear dimension lying in the plane z = 0 is not parallel to an elevation: it comes over as
// segments and texts on the elevation's plane, its texts in its measure style.
TEST_F(ExploseElemTest, DimensionAcrossTheViewIsExploded) {
  const int16_t styleCot = 1;
  const uint32_t id = Ajouter(kTypeCotationL, sizeof(CotationL) + 64, [&](ElemBase* e0) {
    auto* c = static_cast<CotationL*>(e0);
    c->ICotationL(&base, nullptr, 1);
    c->SetCotation(XPoint3(), XPoint3(1, 0, 0), XVecteur3(0, 0, 1000), styleCot);
    c->Init2(0);
    c->Init3(1, 1000, 0, nullptr, "^0");
  });
  Habiller(base.GetElemBase(id));
  base.Unlock();
  StyleCotation lu;
  ASSERT_TRUE(static_cast<Cotation*>(base.GetElemBase(id))->GetStyleCotation(&lu));
  base.Unlock();

  ProjY face;
  ASSERT_EQ(vue.CreerCotaL(static_cast<CotationL*>(base.GetElemBase(id)), &face), 0);
  base.Unlock();
  int32_t segments = 0, textes = 0;
  for (ElemBase* x : Elements()) {
    if (x->GetType() == kTypeSegment3) {
      ++segments;
      EXPECT_EQ(static_cast<Segment3*>(x)->GetPt1().z, 0.0);
    } else {
      ASSERT_EQ(x->GetType(), kTypeTexte);
      ++textes;
      EXPECT_EQ(static_cast<Texte*>(x)->GetStyleIndex(), lu.GetStyleTexteIndex());
    }
    EXPECT_EQ(x->GetCalque(), 4);
  }
  EXPECT_GT(segments, 0);
  EXPECT_EQ(textes, 1);
}

}  // namespace

namespace {

// A drawing added to another database brings its live texts and dimensions that show in one of
// the given drawings, laid along the projection; other kinds and drawings stay behind.
TEST_F(ExploseElemTest, DrawingAddBringsTheTextsAndDimensionsOfTheDrawings) {
  const auto dessins = [&](uint32_t id, uint32_t n) {
    DFlag d;
    d.SetOFF(1);
    d.SetON(n);
    base.GetElemBase(id)->SetDrawingFlags(d);
    base.Unlock();
  };
  const uint32_t montre = AjouterTexte(u"oui", XPoint3(0, 0, 700));
  dessins(montre, 2);
  dessins(AjouterTexte(u"non", XPoint3()), 3);
  dessins(AjouterSegment(XPoint3(), XPoint3(1, 0, 0)), 2);
  const uint32_t tue = AjouterTexte(u"tue", XPoint3());
  dessins(tue, 2);
  base.GetElemBase(tue)->FlagON(kElemTue);
  base.Unlock();

  DFlag voulus;
  voulus.SetOFF(1);
  voulus.SetON(2);
  ProjZ plan;
  vue.GetDrawingAdd(&base, &voulus, &plan);
  EXPECT_FALSE(base.IsLocked());
  std::vector<ElemBase*> e = Elements();
  ASSERT_EQ(e.size(), 1u);
  ASSERT_EQ(e[0]->GetType(), kTypeTexte);
  EXPECT_EQ(static_cast<Texte*>(e[0])->GetCharTexte(), "oui");
  EXPECT_EQ(static_cast<Texte*>(e[0])->OrigineStockee().z, 0.0);
}

}  // namespace
