// The block volume: working corners of planar and warped faces, its questions, its plane sets for
// an eye and the run's masks; the envelope's planes, masks and section rectangle through it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <new>
#include <vector>

#include "SurpluTest.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmMasque.h"
#include "hiddenline/VolBloc.h"
#include "hiddenline/VolTrou.h"

namespace {

// The run; with fCoupe, one hiding section plane: domain 0 on its hidden side, domain 1 on its
// visible side, each opaque or not.
class PrmBloc final : public PrmMasque {
 public:
  PVec3 GetObs() override { return fObs; }
  EqListe* GetMasque() override { return fListe; }
  bool IsCacheInt() override { return fCacheInt; }
  void SetObsInStone() override { fDansPierre = true; }
  bool IsCacheCoupe() override { return fCoupe; }
  void GetPlanPrincipal(XPlan& p) override { p = fPlan; }
  int32_t GetNbInterPlan() override { return 2; }
  bool IsOpaque(int32_t d) override { return fOpaque[d & 1]; }
  CodeVue IsOpaque(const Envelope& e) override { return Classe(e.VisibleGlobal(fPlan)); }
  CodeVue IsOpaque(const XPoint3* t, int32_t n) override { return Classe(fPlan.Voir(n, t)); }
  int32_t GetInterPlan(XPlan* plans, int32_t d) override {
    plans[0] = fPlan;
    if (d == 1) plans[0].Inverser();
    return 1;
  }
  int32_t GetPlanOpaque(XPlan* plans, int32_t d) override {
    return IsOpaque(d) ? GetInterPlan(plans, d) : 0;
  }

  PVec3 fObs;
  EqListe* fListe = nullptr;
  bool fCacheInt = true;
  bool fDansPierre = false;
  bool fCoupe = false;
  XPlan fPlan;
  bool fOpaque[2] = {true, false};

 private:
  // Things on the plane's hidden side lie in domain 0, on its visible side in domain 1.
  CodeVue Classe(CodeVue cote) {
    if (cote == kCodePA && fOpaque[0] != fOpaque[1]) return kCodePA;
    const bool o = cote == kCodeVI ? fOpaque[1] : fOpaque[0];
    return o ? kCodeCA : kCodeVI;
  }
};

// A wall 4800 long, 200 thick, 2500 high, its face 1 (y = 0) towards negative y.
const XPoint3 kBas[4] = {P(0, 0, 0), P(4800, 0, 0), P(4800, 200, 0), P(0, 200, 0)};
const XPoint3 kHaut[4] = {P(0, 0, 2500), P(4800, 0, 2500), P(4800, 200, 2500), P(0, 200, 2500)};
const XPoint3 kDevant = P(2400, -5000, 1250);

class VolBlocTest : public SurpluTest {
 protected:
  void SetUp() override {
    SurpluTest::SetUp();
    fListe = new (fMots) EqListe;
    fListe->Init(sizeof(fMots), kCodeCA);
    fListe->AjouteFixe(kCodePA);
    fMur.Init(kBas, kHaut);
    fPrm.fListe = fListe;
    fPrm.fObs = Oeil(kDevant);
  }

  // The main list emptied: its global entry alone.
  void Vide() {
    fListe->Init(sizeof(fMots), kCodeCA);
    fListe->AjouteFixe(kCodePA);
  }
  struct Cas {
    XPoint3 p;
    CodeVue vue;
  };
  void Verifie(std::initializer_list<Cas> cas) {
    for (const Cas& c : cas)
      EXPECT_EQ(fListe->ExactVoirP(c.p), c.vue) << c.p.x << " " << c.p.y << " " << c.p.z;
  }

  uint64_t fMots[4000] = {};
  EqListe* fListe = nullptr;
  VolBloc fMur;
  PrmBloc fPrm;
};

TEST_F(VolBlocTest, WorkingCornersOfPlanarAndWarpedFaces) {
  for (int32_t i = 0; i < 6; ++i) EXPECT_TRUE(Proche(fMur.GetInt(i), fMur.GetExt(i))) << i;
  const Envelope e = fMur.GetVolume();
  EXPECT_TRUE(Proche(e.GetMin(), P(0, 0, 0)));
  EXPECT_TRUE(Proche(e.GetMax(), P(4800, 200, 2500)));
  EXPECT_EQ(fMur.GetTailleMasque(),
            EqListe::EvalueTaille() + EqFixe::EvalueTaille() + Faclip::EvalueTaille(11));
  EXPECT_EQ(VolBloc::EvalueTailleMasque(0), fMur.GetTailleMasque());

  // Top corner t2 raised by 100: the top face's plane runs through t0, t1, t2, so t3 lies below
  // it; the inner corner ends 0.1 beyond t3, the outer one stays on the plane.
  XPoint3 haut[4] = {kHaut[0], kHaut[1], P(4800, 200, 2600), kHaut[3]};
  VolBloc v;
  v.Init(kBas, haut);
  XPlan q;
  XPoint3 ref;
  v.GetFace(q, 5, ref);
  q.MakeCach(ref);
  EXPECT_NEAR(q.DistanceAlgebrique(v.GetInt(5)) - q.DistanceAlgebrique(haut[3]), -0.1, 1e-6);
  EXPECT_NEAR(q.DistanceAlgebrique(v.GetExt(5)), 0.0, 1e-6);
}

// Warped blocks: each face's working corners are those of its slab widened step by step from
// the face's start corner (b0, b0, b1, b2, t0, t0), to the bit, whichever way its corners stick
// out, on a face whose start corner is its plane's origin or not (face 4).
TEST_F(VolBlocTest, WarpedFacesWidenToTheBit) {
  auto pousse = [](const XPoint3* c, int32_t k, const XVecteur3& v, XPoint3* out) {
    for (int32_t i = 0; i < 4; ++i) out[i] = c[i];
    out[k] += v;
  };
  struct Forme {
    XPoint3 bas[4], haut[4];
  };
  std::vector<Forme> formes(4);
  pousse(kBas, 1, XVecteur3(0, 0, 0), formes[0].bas);
  pousse(kHaut, 2, XVecteur3(0, 0, 100), formes[0].haut);
  pousse(kBas, 1, XVecteur3(0, -50, 30), formes[1].bas);
  pousse(kHaut, 3, XVecteur3(-70, 40, -20), formes[1].haut);
  pousse(kBas, 3, XVecteur3(60, 0, -45), formes[2].bas);
  pousse(kHaut, 0, XVecteur3(-80, -25, 0), formes[2].haut);
  pousse(kBas, 0, XVecteur3(0.004, -0.003, 0.002), formes[3].bas);
  pousse(kHaut, 0, XVecteur3(0.005, 0.0, -0.004), formes[3].haut);
  for (size_t f = 0; f < formes.size(); ++f) {
    const Forme& fo = formes[f];
    VolBloc v;
    v.Init(fo.bas, fo.haut);
    const XPoint3 depart[6] = {fo.bas[0], fo.bas[0], fo.bas[1], fo.bas[2], fo.haut[0], fo.haut[0]};
    for (int32_t i = 0; i < 6; ++i) {
      XPoint3 c[4];
      v.GetFace(c, i);
      XPlan q;
      XPoint3 ref;
      v.GetFace(q, i, ref);
      const int16_t s = q.Sens(ref);
      XPlan dehors = q, dedans = q;
      dehors.MakeCach(s).AjusterCA(depart[i]);
      dedans.MakeVisi(s).AjusterCA(depart[i]);
      XPoint3 inte = depart[i], ext = depart[i];
      bool sort = false, entre = false;
      for (const XPoint3& p : c) {
        if (dehors.Voir(p) == kCodeVI) dehors.SetOrigine(p), sort = true;
        if (dedans.Voir(p) == kCodeVI) dedans.SetOrigine(p), entre = true;
      }
      if (entre) inte = dedans.EcarterP().GetOrigine();
      if (sort) ext = dehors.EcarterP().GetOrigine();
      EXPECT_EQ(std::memcmp(&inte, &v.GetInt(i), sizeof(XPoint3)), 0) << f << " face " << i;
      EXPECT_EQ(std::memcmp(&ext, &v.GetExt(i), sizeof(XPoint3)), 0) << f << " face " << i;
    }
  }
}

// Two blocks with the same bottom and different tops, and a third with the corners of the first
// and its top slab widened down to 2000, their questions asked in turn: each answers from its
// own face planes (the top face's plane, and reveal tests near the tops).
TEST_F(VolBlocTest, BlocksAskedInTurnAnswerFromTheirOwnFaces) {
  const XPoint3 bas[4] = {kBas[0], kBas[1], kBas[2], kBas[3]};
  XPoint3 haut[4];
  for (int32_t i = 0; i < 4; ++i) haut[i] = kHaut[i] + XVecteur3(0, 0, -1000);
  VolBloc bas1500;
  bas1500.Init(bas, haut);
  // A side across the thickness between z = 1600 and 2000: a reveal of the tall wall only.
  const XPoint3 cote[4] = {P(500, 0, 1600), P(500, 200, 1600), P(500, 200, 2000),
                           P(500, 0, 2000)};
  VolBloc epais;
  epais.Init(kBas, kHaut);
  epais.Epaissir(5, P(100, 100, 2000));
  const XPoint3 haute[4] = {P(500, 0, 2100), P(500, 200, 2100), P(500, 200, 2400),
                            P(500, 0, 2400)};
  for (int32_t tour = 0; tour < 2; ++tour) {
    EXPECT_TRUE(fMur.IsTableau(haute)) << tour;
    EXPECT_FALSE(epais.IsTableau(haute)) << tour;
    XPlan f[6], g[6];
    fMur.CalculFace(f);
    bas1500.CalculFace(g);
    EXPECT_EQ(f[5].Voir(P(100, 100, 2000)), kCodeCA) << tour;
    EXPECT_EQ(g[5].Voir(P(100, 100, 2000)), kCodeVI) << tour;
    EXPECT_TRUE(fMur.IsTableau(cote)) << tour;
    EXPECT_FALSE(bas1500.IsTableau(cote)) << tour;
    EXPECT_EQ(fMur.IsIn(P(100, 100, 2000)), kCodeCA) << tour;
    EXPECT_EQ(bas1500.IsIn(P(100, 100, 2000)), kCodeVI) << tour;
  }
}

// A face gives the border of a hole's region unless it lies beyond one of the region's planes
// (x from x0 to x1, z from z0 to z1, the region on their hidden side); a face lying on such a
// plane, as a door's sill on the bottom face or its jamb on the wall's end, still gives it.
TEST_F(VolBlocTest, FacesBorderingAHolesRegion) {
  auto region = [](double x0, double x1, double z0, double z1) {
    return std::array<XPlan, 4>{XPlan(P(x0, 0, 0), XVecteur3(-1, 0, 0)),
                                XPlan(P(x1, 0, 0), XVecteur3(1, 0, 0)),
                                XPlan(P(0, 0, z0), XVecteur3(0, 0, -1)),
                                XPlan(P(0, 0, z1), XVecteur3(0, 0, 1))};
  };
  const std::array<XPlan, 4> fenetre = region(500, 1900, 800, 2000);
  const std::array<XPlan, 4> porte = region(0, 1000, 0, 2100);
  const struct {
    const char* nom;
    const std::array<XPlan, 4>& plans;
    int32_t face;
    bool borde;
  } cas[] = {
      {"window, front", fenetre, 1, true},  {"window, back", fenetre, 3, true},
      {"window, top", fenetre, 5, false},   {"window, bottom", fenetre, 0, false},
      {"window, end", fenetre, 4, false},   {"door, bottom", porte, 0, true},
      {"door, end", porte, 4, true},        {"door, far end", porte, 2, false},
  };
  for (const auto& c : cas) {
    Vide();
    XPlan q;
    XPoint3 ref;
    fMur.GetFace(q, c.face, ref);
    fMur.BorOuv(fPrm, *fListe, c.face, q, 4, c.plans.data());
    EXPECT_EQ(fListe->GetNbElem() > 1, c.borde) << c.nom;
  }
  // With a plane without normal no face is passed over: its crossings with the plane report it.
  std::array<XPlan, 4> sans = fenetre;
  sans[3] = XPlan(P(0, 0, 2000), XVecteur3(0, 0, 0));
  for (int32_t face : {4, 1}) {
    gBilanPers.RAZGenerale();
    Vide();
    XPlan q;
    XPoint3 ref;
    fMur.GetFace(q, face, ref);
    fMur.BorOuv(fPrm, *fListe, face, q, 4, sans.data());
    EXPECT_EQ(Nb(865), 4) << face;
  }
}

TEST_F(VolBlocTest, EmptyBlocksAddNothing) {
  const XPoint3 plat[4] = {kBas[0], kBas[1], kHaut[2], kBas[3]};
  VolBloc v;
  v.Init(kBas, plat);
  EXPECT_TRUE(v.EstVide());
  v.CalculEqV(*fListe, Oeil(kDevant));
  v.CalculAntiEq(*fListe, Oeil(kDevant));
  XPlan plans[VolBloc::kPlansMax];
  EXPECT_EQ(v.MasqueBlocSeul(fPrm, plans), 0);
  EXPECT_EQ(fListe->GetNbElem(), 1);
  EXPECT_EQ(Nb(388), 1);
  EXPECT_EQ(Nb(394), 1);
  EXPECT_EQ(Nb(402), 1);
  EXPECT_FALSE(fMur.EstVide());
}

TEST_F(VolBlocTest, InsideOutsideAndReveals) {
  EXPECT_EQ(fMur.IsIn(P(100, 100, 100)), kCodeCA);
  EXPECT_EQ(fMur.IsIn(P(100, 0, 100)), kCodePA);
  EXPECT_EQ(fMur.IsIn(P(100, -10, 100)), kCodeVI);
  EXPECT_EQ(fMur.IsInStone(P(100, -10, 100)), kCodeVI);
  EXPECT_EQ(Nb(418), 0);
  EXPECT_EQ(fMur.IsInStone(P(100, 100, 100)), kCodeCA);
  EXPECT_EQ(Nb(418), 1);
  EXPECT_EQ(Fichier(418), "Source/S2/Pers/S/PVolBloc");

  // An opening side across the thickness is a reveal; one in the plane of the wall's face is not.
  const XPoint3 travers[4] = {P(500, 0, 800), P(500, 200, 800), P(500, 200, 2000), P(500, 0, 2000)};
  const XPoint3 surFace[4] = {P(500, 0.05, 800), P(1900, 0.05, 800), P(1900, 0.05, 2000),
                              P(500, 0.05, 2000)};
  EXPECT_TRUE(fMur.IsTableau(travers));
  EXPECT_FALSE(fMur.IsTableau(surFace));

  EXPECT_EQ(fMur.Voir(XPlan(P(0, 100, 0), XVecteur3(0, 1, 0))), kCodePA);
  EXPECT_EQ(fMur.Voir(XPlan(P(0, -100, 0), XVecteur3(0, 1, 0))), kCodeVI);
  EXPECT_EQ(fMur.Voir(XPlan(P(0, 0, 0), XVecteur3(0, -1, 0))), kCodeCA);
}

// The wall seen from the front: one face and its four edges; the region behind it is hidden,
// around it and in front of it visible, for both the equation and the run's mask.
TEST_F(VolBlocTest, WallHidesWhatLiesBehindIt) {
  XPlan plans[VolBloc::kPlansMax];
  EXPECT_EQ(fMur.MasqueBlocSeul(fPrm, plans), 5);

  struct Cas {
    XPoint3 p;
    CodeVue vue;
  };
  const Cas cas[] = {{P(2400, 1000, 1250), kCodeCA},
                     {P(2400, -1000, 1250), kCodeVI},
                     {P(9000, 1000, 1250), kCodeVI},
                     {P(2400, 1000, 9000), kCodeVI},
                     {P(4700, 300, 100), kCodeCA}};
  fMur.CalculMasque(fPrm);
  ASSERT_EQ(fListe->GetNbElem(), 2);
  for (const Cas& c : cas) EXPECT_EQ(fListe->ExactVoirP(c.p), c.vue) << c.p.x << " " << c.p.z;

  fListe->Init(sizeof(fMots), kCodeCA);
  fListe->AjouteFixe(kCodePA);
  fMur.CalculEqV(*fListe, Oeil(kDevant));
  for (const Cas& c : cas) EXPECT_EQ(fListe->ExactVoirP(c.p), c.vue) << c.p.x << " " << c.p.z;
  fListe->Init(sizeof(fMots), kCodeCA);
  fListe->AjouteFixe(kCodePA);
  fMur.CalculAntiEq(*fListe, Oeil(kDevant));
  for (const Cas& c : cas)
    EXPECT_EQ(fListe->ExactVoirP(c.p), c.vue == kCodeCA ? kCodeVI : kCodeCA) << c.p.x;

  // Seen from a corner: three faces and six silhouette edges.
  fPrm.fObs = Oeil(P(-3000, -3000, 6000));
  EXPECT_EQ(fMur.MasqueBlocSeul(fPrm, plans), 9);
}

TEST_F(VolBlocTest, SectionFacesOfTheBlock) {
  const XPlan coupes[2] = {XPlan(P(0, 0, 1000), XVecteur3(0, 0, 1)),
                           XPlan(P(0, 0, 9000), XVecteur3(0, 0, 1))};
  XPoint3 t[4];
  ASSERT_TRUE(fMur.GetFace(t, 6, coupes, 2));
  for (const XPoint3& p : t) EXPECT_NEAR(p.z, 1000.0, 1e-6);
  EXPECT_FALSE(fMur.GetFace(t, 6, coupes, 0));
  EXPECT_EQ(Nb(916), 1);
  EXPECT_FALSE(fMur.GetFace(t, 7, coupes, 2));
  EXPECT_EQ(Nb(918), 1);
}

TEST_F(VolBlocTest, ObserverInTheMasonryGetsNoMask) {
  fPrm.fObs = Oeil(P(100, 100, 100));
  fMur.CalculMasque(fPrm);
  EXPECT_EQ(Nb(398), 1);
  EXPECT_TRUE(fPrm.fDansPierre);
  EXPECT_EQ(fListe->GetNbElem(), 1);
}

TEST_F(VolBlocTest, EnvelopePlanesAndFixedEntries) {
  Envelope nouvelle;
  Envelope vide;
  vide.InitVide();
  Envelope pleine;
  pleine.InitPleine();
  XPlan plans[6];
  EXPECT_EQ(nouvelle.CreeEq(plans), kCodeVI);
  EXPECT_EQ(vide.CreeAntiEq(plans), kCodeCA);
  EXPECT_EQ(pleine.CreeEq(plans), kCodeCA);
  EXPECT_EQ(pleine.CreeAntiEq(plans), kCodeVI);
  vide.CreeEquation(*fListe, Oeil(kDevant));
  pleine.CreeEquation(*fListe, Oeil(kDevant));
  EXPECT_EQ(fListe->GetNbElem(), 3);

  Envelope boite;
  boite.InitMinMax(P(0, 0, 0), P(4800, 200, 2500));
  ASSERT_EQ(boite.CreeEq(plans), kCodePA);
  for (const XPlan& q : plans) EXPECT_EQ(q.Voir(P(2400, 100, 1250)), kCodeCA);
  ASSERT_EQ(boite.CreeAntiEq(plans), kCodePA);
  for (const XPlan& q : plans) EXPECT_EQ(q.Voir(P(2400, 100, 1250)), kCodeVI);
}

// Every ready box gives exactly one entry for an eye, in both senses: the block's plane set, the
// box widened first on a flat axis, or, for a box that holds the eye, the full box's entry.
TEST_F(VolBlocTest, EnvelopeEquationKeepsOneEntryPerReadyBox) {
  const XPoint3 derriere = P(2400, 1000, 1250);
  const XPoint3 aCote = P(9000, 1000, 1250);
  struct Cas {
    const char* nom;
    XPoint3 min, max;
    CodeVue derriere, aCote;  // the equation's answers; the anti-equation gives the opposites
  };
  for (const Cas& c : {Cas{"wall", P(0, 0, 0), P(4800, 200, 2500), kCodeCA, kCodeVI},
                       Cas{"flat", P(0, 100, 0), P(4800, 100, 2500), kCodeCA, kCodeVI},
                       Cas{"line", P(0, 100, 1250), P(4800, 100, 1250), kCodeCA, kCodeVI},
                       Cas{"holds the eye", P(0, -6000, 0), P(4800, 200, 2500), kCodeCA, kCodeCA}}) {
    Envelope boite;
    boite.InitMinMax(c.min, c.max);
    for (const bool anti : {false, true}) {
      if (anti)
        boite.CreeAntiEquation(*fListe, Oeil(kDevant));
      else
        boite.CreeEquation(*fListe, Oeil(kDevant));
      ASSERT_EQ(fListe->GetNbElem(), 2) << c.nom << anti;
      EqPers* e = fListe->GetFirst();
      EXPECT_EQ(e->ExactVoirP(derriere), anti ? VueOpposee(c.derriere) : c.derriere) << c.nom << anti;
      EXPECT_EQ(e->ExactVoirP(aCote), anti ? VueOpposee(c.aCote) : c.aCote) << c.nom << anti;
      fListe->EnleveLeDernier();
    }
  }
  EXPECT_EQ(Total(), 0);
}

TEST_F(VolBlocTest, EnvelopeMaskKeepsOneEntryPerBox) {
  Envelope boite;
  boite.InitMinMax(P(0, 0, 0), P(4800, 200, 2500));
  boite.CalculMasque(fPrm);
  ASSERT_EQ(fListe->GetNbElem(), 2);
  EXPECT_EQ(fListe->ExactVoirP(P(2400, 1000, 1250)), kCodeCA);
  EXPECT_EQ(fListe->ExactVoirP(P(9000, 1000, 1250)), kCodeVI);

  // A flat box is widened first and still hides.
  Envelope plate;
  plate.InitMinMax(P(0, 100, 0), P(4800, 100, 2500));
  plate.CalculMasque(fPrm);
  EXPECT_EQ(fListe->GetNbElem(), 3);
  EXPECT_EQ(Nb(252), 0);

  Envelope point;
  point.Init(P(1, 2, 3));
  Envelope vide;
  vide.InitVide();
  Envelope pleine;
  pleine.InitPleine();
  point.CalculMasque(fPrm);
  vide.CalculMasque(fPrm);
  Envelope().CalculMasque(fPrm);
  pleine.CalculMasque(fPrm);
  EXPECT_EQ(fListe->GetNbElem(), 7);
  for (int32_t code : {250, 249, 534, 251}) EXPECT_EQ(Nb(code), 1) << code;
  EXPECT_EQ(Classe(250), "Envelope");
  fPrm.fListe = nullptr;
  pleine.CalculMasque(fPrm);
  EXPECT_EQ(Nb(248), 1);
}

TEST_F(VolBlocTest, SectionRectangleOfABox) {
  Envelope boite;
  boite.InitMinMax(P(0, 0, 0), P(4800, 200, 2500));
  alignas(8) unsigned char place[4096] = {};
  PersFac* face = new (place) PersFac;
  EXPECT_TRUE(boite.GrandeFaceCoupe(*face, XPlan(P(0, 0, 1000), XVecteur3(0, 0, 1))));
  EXPECT_FALSE(boite.GrandeFaceCoupe(*face, XPlan(P(0, 0, 9000), XVecteur3(0, 0, 1))));
  // The typed face takes the same rectangle.
  PersFace typee;
  ASSERT_TRUE(boite.GrandeFaceCoupe(typee, XPlan(P(0, 0, 1000), XVecteur3(0, 0, 1))));
  EXPECT_NEAR(typee.GetAire(), 4800.0 * 200.0, 1.0);
  EXPECT_FALSE(boite.GrandeFaceCoupe(typee, XPlan(P(0, 0, 9000), XVecteur3(0, 0, 1))));
  Envelope vide;
  vide.InitVide();
  EXPECT_FALSE(vide.GrandeFaceCoupe(*face, XPlan(P(0, 0, 1000), XVecteur3(0, 0, 1))));
}

// The wall with a window 1400 wide from 800 to 2000 high, through its thickness, in a record with
// room for its holes.
class TrouTest : public VolBlocTest {
 protected:
  void SetUp() override {
    VolBlocTest::SetUp();
    fBloc = new (fPlace) VolBloc;
    fBloc->Init(kBas, kHaut);
    fBloc->SetTaille(sizeof(fPlace));
    const XPoint3 deb[4] = {P(500, 0, 800), P(1900, 0, 800), P(1900, 0, 2000), P(500, 0, 2000)};
    const XPoint3 fin[4] = {P(500, 200, 800), P(1900, 200, 800), P(1900, 200, 2000),
                            P(500, 200, 2000)};
    for (int32_t i = 0; i < 4; ++i) fCotes[i].Init(deb[i], fin[i]);
  }
  alignas(16) unsigned char fPlace[4096] = {};
  VolBloc* fBloc = nullptr;
  BipO fCotes[4];
};

TEST_F(TrouTest, HolesAreJudgedAndCounted) {
  ASSERT_TRUE(fBloc->Ajoute(fCotes, 4));
  EXPECT_EQ(fBloc->GetNbElem(), 1);
  EXPECT_EQ(fBloc->GetTaille(), sizeof(VolBloc) + VolTrou::EvalueTaille(4));
  // The hole's record ends where the block's size says; each side past four costs one side.
  VolTrou* premier = fBloc->GetFirst();
  EXPECT_EQ(reinterpret_cast<char*>(premier) + premier->GetTaille(),
            reinterpret_cast<char*>(fBloc) + fBloc->GetTaille());
  EXPECT_EQ(VolTrou::EvalueTaille(6) - VolTrou::EvalueTaille(4), 2 * sizeof(BipO));
  // Mask room: the larger of the volume's recipe (a list with its fixed entry and an 11-plane
  // set for the block, then three times a list with its fixed entry and a 4-plane set per hole)
  // and the element's (three 11-plane sets and two lists, then per hole a 6-plane set, six 8-plane
  // sets and three lists with their entries): with holes the element's is the larger.
  const uint32_t liste = EqListe::EvalueTaille() + EqFixe::EvalueTaille();
  const uint32_t propre = liste + Faclip::EvalueTaille(11) + 3 * (liste + Faclip::EvalueTaille(4));
  const uint32_t element = 3 * Faclip::EvalueTaille(11) + 2 * EqListe::EvalueTaille() +
                           Faclip::EvalueTaille(6) + 6 * Faclip::EvalueTaille(8) + 3 * liste;
  ASSERT_GT(element, propre);
  EXPECT_EQ(fBloc->GetTailleMasque(), element);
  EXPECT_EQ(VolBloc::EvalueTailleMasque(2), 2 * element - 3 * Faclip::EvalueTaille(11) -
                                                2 * EqListe::EvalueTaille());
  VolTrou* t = fBloc->GetFirst();
  for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(t->EstTableau(i)) << i;
  EXPECT_FALSE(t->EstVide());
  EXPECT_EQ(t->IsIn(P(1200, 100, 1400)), kCodeCA);
  EXPECT_EQ(t->IsIn(P(500, 100, 1400)), kCodePA);
  EXPECT_EQ(t->IsIn(P(300, 100, 1400)), kCodeVI);

  // In the opening: in the open, no anomaly; in the masonry next to it: material, 420.
  EXPECT_EQ(fBloc->IsInStone(P(1200, 100, 1400)), kCodeVI);
  EXPECT_EQ(Nb(420), 0);
  EXPECT_EQ(fBloc->IsInStone(P(300, 100, 1400)), kCodeCA);
  EXPECT_EQ(Nb(420), 1);

  // A side lying in the wall's face is no reveal.
  BipO plat[4];
  for (int32_t i = 0; i < 4; ++i) plat[i].Init(fCotes[i].GetDeb(), fCotes[i].GetDeb());
  VolTrou seul;
  seul.Init(plat, 4);
  seul.SetTableaux(*fBloc);
  EXPECT_TRUE(seul.EstVide());

  // Room: a five-sided hole needs its full size.
  BipO cinq[5] = {fCotes[0], fCotes[1], fCotes[2], fCotes[3], fCotes[0]};
  fBloc->SetTaille(fBloc->GetTaille() + VolTrou::EvalueTaille(5) - 1);
  EXPECT_FALSE(fBloc->Ajoute(cinq, 5));
  EXPECT_EQ(Nb(378), 1);
  VolBloc vide;
  const XPoint3 plat2[4] = {kBas[0], kBas[1], kHaut[2], kBas[3]};
  vide.Init(kBas, plat2);
  EXPECT_FALSE(vide.Ajoute(fCotes, 4));
  EXPECT_EQ(Nb(377), 1);
}

// Seen from the front, the window lets through what lies behind it; the wall hides the rest.
TEST_F(TrouTest, WindowLetsThroughWhatIsSeenThroughIt) {
  ASSERT_TRUE(fBloc->Ajoute(fCotes, 4));
  fBloc->CalculMasque(fPrm);
  ASSERT_EQ(fListe->GetNbElem(), 2);
  struct Cas {
    XPoint3 p;
    CodeVue vue;
  };
  const Cas cas[] = {{P(1200, 1000, 1400), kCodeVI}, {P(3500, 1000, 1250), kCodeCA},
                     {P(1200, 1000, 300), kCodeCA},  {P(2400, -1000, 1250), kCodeVI},
                     {P(9000, 1000, 1250), kCodeVI}, {P(1200, 5000, 1400), kCodeVI}};
  for (const Cas& c : cas)
    EXPECT_EQ(fListe->ExactVoirP(c.p), c.vue) << c.p.x << " " << c.p.y << " " << c.p.z;
}

// The block's equation for an eye takes its holes in: seen through the window is outside the
// region the block acts on; the anti-equation answers the other way.
TEST_F(TrouTest, EquationsLetThroughWhatIsSeenThroughTheWindow) {
  ASSERT_TRUE(fBloc->Ajoute(fCotes, 4));
  struct Cas {
    XPoint3 p;
    CodeVue vue;
  };
  const Cas cas[] = {{P(1200, 1000, 1400), kCodeVI},
                     {P(3500, 1000, 1250), kCodeCA},
                     {P(1200, 1000, 300), kCodeCA},
                     {P(2400, -1000, 1250), kCodeVI}};
  for (bool anti : {false, true}) {
    fListe->Init(sizeof(fMots), kCodeCA);
    fListe->AjouteFixe(kCodePA);
    if (anti)
      fBloc->CalculAntiEq(*fListe, Oeil(kDevant));
    else
      fBloc->CalculEqV(*fListe, Oeil(kDevant));
    ASSERT_EQ(fListe->GetNbElem(), 2);
    for (const Cas& c : cas) {
      const CodeVue attendu = anti ? (c.vue == kCodeCA ? kCodeVI : kCodeCA) : c.vue;
      EXPECT_EQ(fListe->ExactVoirP(c.p), attendu) << anti << " " << c.p.x << " " << c.p.z;
    }
  }
}

// The self-hiding mask hides the block's material except where a hole passes through it; the
// filters of switched-off faces add nothing while every face is on.
TEST_F(TrouTest, SelfHidingMaskAndFilters) {
  ASSERT_TRUE(fBloc->Ajoute(fCotes, 4));
  fBloc->CalculAutoCache(*fListe);
  ASSERT_EQ(fListe->GetNbElem(), 2);
  EXPECT_EQ(fListe->ExactVoirP(P(300, 100, 1400)), kCodeCA);
  EXPECT_EQ(fListe->ExactVoirP(P(1200, 100, 1400)), kCodeVI);
  EXPECT_EQ(fListe->ExactVoirP(P(1200, -100, 1400)), kCodeVI);

  fBloc->CalculEqTS(*fListe, 7);
  fBloc->MasqueFiltreRaccord(*fListe);
  fBloc->AntiMasqueFiltreRaccord(*fListe);
  EXPECT_EQ(fListe->GetNbElem(), 2);
  fBloc->UnSetFace(1);
  fBloc->MasqueFiltreRaccord(*fListe);
  EXPECT_EQ(fListe->GetNbElem(), 3);

  VolBloc vide;
  const XPoint3 plat[4] = {kBas[0], kBas[1], kHaut[2], kBas[3]};
  vide.Init(kBas, plat);
  vide.CalculEqT(*fListe, 1);
  vide.CalculAirBagO(*fListe);
  vide.CalculAutoCache(*fListe);
  vide.CalculEqCS(*fListe);
  EXPECT_EQ(fListe->GetNbElem(), 4);
  for (int32_t code : {392, 390, 561}) EXPECT_EQ(Nb(code), 1) << code;
}

// An eye standing in the window: only the reveals hide, what lies behind them.
TEST_F(TrouTest, EyeInsideTheOpening) {
  ASSERT_TRUE(fBloc->Ajoute(fCotes, 4));
  fPrm.fObs = Oeil(P(1200, 100, 1400));
  XPlan plans[VolBloc::kPlansMax];
  EXPECT_EQ(fBloc->MasqueBlocSeul(fPrm, plans), -1);
  fBloc->CalculMasque(fPrm);
  ASSERT_EQ(fListe->GetNbElem(), 2);
  EXPECT_FALSE(fPrm.fDansPierre);
  EXPECT_EQ(fListe->ExactVoirP(P(1200, 5000, 1400)), kCodeVI);
  EXPECT_EQ(fListe->ExactVoirP(P(1200, -5000, 1400)), kCodeVI);
  EXPECT_EQ(fListe->ExactVoirP(P(4000, 300, 1400)), kCodeCA);
  EXPECT_EQ(fListe->ExactVoirP(P(1200, 300, 3000)), kCodeCA);
}

// A section across the wall at x = 1200, through the window: the cut face is the wall's cross
// section less the window, 200 x (800 + 500); an eye on the plane's visible side sees it hide
// what lies behind it, and sees through the window's gap.
TEST_F(TrouTest, CutFaceOfAWallWithAWindow) {
  ASSERT_TRUE(fBloc->Ajoute(fCotes, 4));
  const XPlan plan(P(1200, 0, 0), XVecteur3(-1, 0, 0));
  PersFac face;
  ASSERT_TRUE(fBloc->GetVolume().GrandeFaceCoupe(face, plan));
  EXPECT_NEAR(face.GetAire(), 200.0 * 2500.0, 1.0);
  fBloc->CoupeFace(face);
  EXPECT_NEAR(face.GetAire(), 200.0 * 1200.0, 2000.0) << "the part in the window stays";
  face.Inverser();
  EXPECT_NEAR(face.GetAire(), 200.0 * 1300.0, 2000.0) << "the cut of the material";

  fPrm.fObs = Oeil(P(-2000, 100, 1250));
  fBloc->MasqueBlocPlan(fPrm, plan);
  EXPECT_GE(fListe->GetNbElem(), 3) << "a piece below and one above the window";
  Verifie({{P(3000, 100, 400), kCodeCA},
           {P(2000, 100, 2500), kCodeCA},
           {P(3000, 100, 1400), kCodeVI},
           {P(-500, 100, 400), kCodeVI}});
  // An upright segment behind the cut: seen between the shadows of the two pieces, from z = 1250
  // - 450 x 5000 / 3200 to z = 1250 + 750 x 5000 / 3200.
  PersSeg seg;
  seg.Init(P(3000, 100, 0), P(3000, 100, 2500));
  fListe->PartVisible(seg);
  ASSERT_EQ(seg.GetNbSousElement(), 1);
  EXPECT_NEAR(seg.GetDebutSousElement(0).z, 1250.0 - 450.0 * 5000.0 / 3200.0, 2.0);
  EXPECT_NEAR(seg.GetFinSousElement(0).z, 1250.0 + 750.0 * 5000.0 / 3200.0, 2.0);
  // From the other side of the plane the cut face adds nothing.
  Vide();
  fPrm.fObs = Oeil(P(3000, 100, 1250));
  fBloc->MasqueBlocPlan(fPrm, plan);
  EXPECT_EQ(fListe->GetNbElem(), 1);
}

// A hiding section at x = 2400 across the wall, domain 0 (x < 2400) opaque, domain 1 seen
// through: the wall's material beyond the plane hides nothing, both in the domain's masks and in
// the whole block's masks; the window still lets things through.
TEST_F(TrouTest, SectionDomainsSeeThroughTheMaterialTheyLeaveOut) {
  ASSERT_TRUE(fBloc->Ajoute(fCotes, 4));
  fPrm.fCoupe = true;
  fPrm.fPlan = XPlan(P(2400, 0, 0), XVecteur3(1, 0, 0));
  fPrm.fObs = Oeil(P(3000, -5000, 1250));
  const std::initializer_list<Cas> cas = {
      {P(2000, 1000, 300), kCodeCA},  {P(300, 1000, 300), kCodeCA},
      {P(3500, 1000, 300), kCodeVI},  {P(4500, 1000, 1250), kCodeVI},
      {P(1200, 1000, 1400), kCodeVI}, {P(2000, -1000, 300), kCodeVI}};
  fBloc->CalculMasqueInterCoupe(fPrm, 0);
  ASSERT_EQ(fListe->GetNbElem(), 2);
  Verifie(cas);
  Vide();
  fBloc->CalculMasque(fPrm);
  ASSERT_EQ(fListe->GetNbElem(), 2);
  Verifie(cas);
  // The same wall without the window: the section still opens a nested list.
  Vide();
  fMur.CalculMasque(fPrm);
  Verifie({{P(2000, 1000, 300), kCodeCA}, {P(3500, 1000, 300), kCodeVI}});
  // A block wholly inside the opaque domain is not concerned by the section's borders.
  fPrm.fPlan = XPlan(P(9000, 0, 0), XVecteur3(1, 0, 0));
  Vide();
  fBloc->CalculMasque(fPrm);
  Verifie({{P(3500, 1000, 300), kCodeCA}, {P(1200, 1000, 1400), kCodeVI}});
  // Codes of the section's borders.
  fMur.CalculMasqueC(fPrm);
  fPrm.fCoupe = false;
  fMur.CalculMasqueC(fPrm);
  EXPECT_EQ(Nb(407), 1);
  EXPECT_EQ(Nb(406), 0);
}

// An eye standing in the window with a hiding section whose principal plane, reversed, keeps the
// reveals below z = 1700: the top reveal, above it, hides nothing any more; the side reveal still
// hides below the plane.
TEST_F(TrouTest, EyeInTheOpeningWithASection) {
  ASSERT_TRUE(fBloc->Ajoute(fCotes, 4));
  fPrm.fObs = Oeil(P(1200, 100, 1400));
  fBloc->CalculMasque(fPrm);
  Verifie({{P(1200, 100, 3000), kCodeCA}, {P(4000, 300, 1400), kCodeCA}});
  Vide();
  fPrm.fCoupe = true;
  fPrm.fPlan = XPlan(P(0, 0, 1700), XVecteur3(0, 0, 1));
  fBloc->CalculMasque(fPrm);
  Verifie({{P(1200, 100, 3000), kCodeVI}, {P(4000, 300, 1400), kCodeCA}});
  // The domain form clips by the domain's planes: domain 0 below the plane.
  Vide();
  fBloc->CalculMasqueInterCoupe(fPrm, 0);
  Verifie({{P(1200, 100, 3000), kCodeVI}, {P(4000, 300, 1400), kCodeCA}});
}

// Face-based masks: the faces turned to the eye less the window hide what lies behind them; a
// sight line through the window that meets a reveal on its way is hidden by that reveal. The
// block's own masks agree.
TEST_F(TrouTest, FaceBasedMasksWithTheReveals) {
  ASSERT_TRUE(fBloc->Ajoute(fCotes, 4));
  const std::initializer_list<Cas> devant = {{P(3500, 1000, 1250), kCodeCA},
                                             {P(1200, 1000, 1400), kCodeVI},
                                             {P(2400, -1000, 1250), kCodeVI},
                                             {P(9000, 1000, 1250), kCodeVI}};
  fBloc->CalculMasque2(fPrm);
  ASSERT_EQ(fListe->GetNbElem(), 2);
  Verifie(devant);
  // Seen askew from the left: through the window's front, then against its right reveal.
  const std::initializer_list<Cas> biais = {{P(3400, 1000, 1400), kCodeCA},
                                            {P(2600, 1000, 1400), kCodeVI},
                                            {P(4000, 1000, 300), kCodeCA}};
  fPrm.fObs = Oeil(P(-3000, -3000, 1400));
  for (bool deux : {true, false}) {
    Vide();
    if (deux)
      fBloc->CalculMasque2(fPrm);
    else
      fBloc->CalculMasque(fPrm);
    SCOPED_TRACE(deux);
    Verifie(biais);
  }
  VolBloc vide;
  const XPoint3 plat[4] = {kBas[0], kBas[1], kHaut[2], kBas[3]};
  vide.Init(kBas, plat);
  vide.CalculMasque2(fPrm);
  EXPECT_EQ(Nb(582), 1);
  fPrm.fListe = nullptr;
  fBloc->CalculMasque2(fPrm);
  EXPECT_EQ(Nb(583), 1);
}

// The hole's own prisms: closed with its ends pushed out (CalculEqT), every side as a clip
// (CalculEqC), the reveals hidden 0.01 in (CalculEqCS), the useful reveals narrowed
// (CalculCacheExt); the block's clip of its faces less its holes (CalculEqC) and its widened
// anti-equation (CalculAntiEqLarge). Each set alone in the main list.
TEST_F(TrouTest, PrismsOfTheHoleAndTheBlock) {
  ASSERT_TRUE(fBloc->Ajoute(fCotes, 4));
  VolTrou* t = fBloc->GetFirst();
  const XPoint3 dedans = P(1200, 100, 1400);
  const XPoint3 loin = P(1200, 5000, 1400);
  const XPoint3 bout = P(1200, 200.05, 1400);
  const XPoint3 bord = P(500.05, 100, 1400);
  const XPoint3 mur = P(300, 100, 1400);
  const XPoint3 devant = P(300, -100, 1400);
  const XPoint3 contre = P(300, -0.05, 1400);
  struct Jeu {
    const char* nom;
    std::function<void(EqListe&)> ajoute;
    std::vector<Cas> cas;
  };
  const std::vector<Jeu> jeux = {
      {"trou EqT",
       [&](EqListe& l) { t->CalculEqT(l); },
       {{dedans, kCodeCA}, {bout, kCodeCA}, {loin, kCodeVI}, {mur, kCodeVI}}},
      {"trou EqC", [&](EqListe& l) { t->CalculEqC(l); }, {{loin, kCodeVI}, {mur, kCodeCA}}},
      {"trou EqCS",
       [&](EqListe& l) { t->CalculEqCS(l); },
       {{dedans, kCodeCA}, {loin, kCodeCA}, {mur, kCodeVI}}},
      {"trou CacheExt",
       [&](EqListe& l) { t->CalculCacheExt(l); },
       {{dedans, kCodeCA}, {bord, kCodeVI}, {mur, kCodeVI}}},
      {"bloc EqC",
       [&](EqListe& l) { fBloc->CalculEqC(l); },
       {{mur, kCodeVI}, {dedans, kCodeCA}, {devant, kCodeCA}}},
      {"bloc AntiEqLarge",
       [&](EqListe& l) { fBloc->CalculAntiEqLarge(l); },
       {{mur, kCodeVI}, {contre, kCodeVI}, {dedans, kCodeCA}, {devant, kCodeCA}}},
  };
  for (const Jeu& j : jeux) {
    SCOPED_TRACE(j.nom);
    Vide();
    j.ajoute(*fListe);
    EXPECT_GE(fListe->GetNbElem(), 2);
    for (const Cas& c : j.cas) EXPECT_EQ(fListe->ExactVoirP(c.p), c.vue) << c.p.x << " " << c.p.y;
  }
  // A switched-off face leaves the block's clip open on that side.
  Vide();
  fBloc->UnSetFace(1);
  fBloc->CalculEqC(*fListe);
  EXPECT_EQ(fListe->ExactVoirP(devant), kCodeVI);
  // An empty hole's closed prism and an empty block's widened anti-equation add nothing.
  VolTrou vide;
  BipO deux[2] = {fCotes[0], fCotes[1]};
  vide.Init(deux, 2);
  Vide();
  vide.CalculEqT(*fListe);
  VolBloc plat;
  const XPoint3 h[4] = {kBas[0], kBas[1], kHaut[2], kBas[3]};
  plat.Init(kBas, h);
  plat.CalculAntiEqLarge(*fListe);
  EXPECT_EQ(fListe->GetNbElem(), 1);
  EXPECT_EQ(Nb(396), 1);
}

// The hole's sets for an eye in front of the wall, each alone in the main list: the equation
// forms leave visible only what is seen through the window, the anti forms hide only that. The
// one-sided forms: the outline on the face turned to the eye (Av), or on the face turned away
// with the closed prism (Ar). The widened anti form without an eye is the narrowed prism alone.
TEST_F(TrouTest, HoleSetsForAnEye) {
  ASSERT_TRUE(fBloc->Ajoute(fCotes, 4));
  const VolTrou* t = fBloc->GetFirst();
  const PVec3 oeil = Oeil(kDevant);
  const XPoint3 vu = P(1200, 1000, 1400);
  const XPoint3 cache = P(3500, 1000, 1250);
  using Forme = void (VolTrou::*)(EqListe&, const PVec3&, const VolBloc&) const;
  struct Ligne {
    Forme f;
    bool anti;
  };
  for (const Ligne& l :
       {Ligne{&VolTrou::CalculEq, false}, Ligne{&VolTrou::CalculEqLarge, false},
        Ligne{&VolTrou::CalculEqEtroite, false}, Ligne{&VolTrou::CalculAntiEqu, true},
        Ligne{&VolTrou::CalculAntiEqLarge, true}}) {
    Vide();
    (t->*l.f)(*fListe, oeil, *fBloc);
    ASSERT_EQ(fListe->GetNbElem(), 2);
    EXPECT_EQ(fListe->ExactVoirP(vu), l.anti ? kCodeCA : kCodeVI);
    EXPECT_EQ(fListe->ExactVoirP(cache), l.anti ? kCodeVI : kCodeCA);
  }
  Vide();
  t->CalculEqAv(*fListe, oeil, *fBloc);
  Verifie({{vu, kCodeVI}, {cache, kCodeCA}});
  Vide();
  t->CalculAntiEqAv(*fListe, oeil, *fBloc);
  Verifie({{vu, kCodeCA}, {cache, kCodeVI}});
  Vide();
  t->CalculEqAr(*fListe, oeil, *fBloc);
  Verifie({{P(1200, 100, 1400), kCodeVI}, {vu, kCodeCA}, {cache, kCodeCA}});
  Vide();
  t->CalculAntiEqAr(*fListe, oeil, *fBloc);
  Verifie({{P(1200, 100, 1400), kCodeCA}, {cache, kCodeVI}});
  PVec3 aucun;
  aucun.SetNul();
  Vide();
  t->CalculAntiEqLarge(*fListe, aucun, *fBloc);
  Verifie({{P(1200, 100, 1400), kCodeCA}, {vu, kCodeVI}});
}

// The forms of Ajoute: a side that is not useful is no reveal once judged, keeps its reveal flag
// when not judged; the section form makes a side lying wholly in a part the section does not keep
// opaque no reveal. Each reports its own code on an empty block.
TEST_F(TrouTest, FormsOfAjoute) {
  XPlan plans[6];
  fBloc->FaceTestTableaux(plans);
  XPoint3 deb[4];
  XPoint3 fin[4];
  for (int32_t i = 0; i < 4; ++i) {
    deb[i] = fCotes[i].GetDeb();
    fin[i] = fCotes[i].GetFin();
  }
  ASSERT_TRUE(fBloc->Ajoute(plans, 1, fCotes, 4));
  ASSERT_TRUE(fBloc->Ajoute(1, fCotes, 4));
  ASSERT_TRUE(fBloc->Ajoute(1, deb, fin, 4));
  ASSERT_TRUE(fBloc->Ajoute(deb, fin));
  // Below z = 1000 the section keeps nothing opaque: the bottom reveal (side 0, z = 800) is out.
  fPrm.fCoupe = true;
  fPrm.fPlan = XPlan(P(0, 0, 1000), XVecteur3(0, 0, 1));
  fPrm.fOpaque[0] = false;
  fPrm.fOpaque[1] = true;
  ASSERT_TRUE(fBloc->Ajoute(plans, fCotes, 4, fPrm));
  ASSERT_EQ(fBloc->GetNbElem(), 5);
  const bool attendu[5][4] = {{true, false, true, true},
                              {true, false, true, true},
                              {true, true, true, true},
                              {true, true, true, true},
                              {false, true, true, true}};
  VolTrou* t = fBloc->GetFirst();
  for (int32_t k = 0; k < 5; ++k, t = fBloc->GetNext(t)) {
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(t->EstTableau(i), attendu[k][i]) << k << " " << i;
    EXPECT_EQ(t->EstUtile(1), k >= 3) << k;
  }

  VolBloc vide;
  const XPoint3 h[4] = {kBas[0], kBas[1], kHaut[2], kBas[3]};
  vide.Init(kBas, h);
  EXPECT_FALSE(vide.Ajoute(plans, 1, fCotes, 4));
  EXPECT_FALSE(vide.Ajoute(plans, fCotes, 4, fPrm));
  EXPECT_FALSE(vide.Ajoute(1, fCotes, 4));
  EXPECT_FALSE(vide.Ajoute(1, deb, fin, 4));
  EXPECT_FALSE(vide.Ajoute(deb, fin));
  for (int32_t code : {385, 383, 379, 375, 371}) EXPECT_EQ(Nb(code), 1) << code;

  // The block from two quadrilaterals is the block from their corners.
  VolBloc q;
  q.Init(PFace4(kBas[0], kBas[1], kBas[2], kBas[3]),
         PFace4(kHaut[0], kHaut[1], kHaut[2], kHaut[3]));
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(Proche(q.GetBas(i), kBas[i]));
    EXPECT_TRUE(Proche(q.GetHaut(i), kHaut[i]));
  }
  EXPECT_FALSE(q.EstVide());
}

// A hole of five useful sides exceeds the four-plane sets: each stops at four, with anomaly 0.
TEST_F(TrouTest, SetsOfAHoleOverFourSidesAreBounded) {
  alignas(16) unsigned char place[512] = {};
  VolTrou* t = new (place) VolTrou;
  t->SetTaille(VolTrou::EvalueTaille(5));
  const XPoint3 anneau[5] = {P(500, 0, 800), P(1900, 0, 800), P(1900, 0, 2000), P(1200, 0, 2300),
                             P(500, 0, 2000)};
  XPoint3 fin[5];
  for (int32_t i = 0; i < 5; ++i) fin[i] = anneau[i] + XVecteur3(0, 200, 0);
  t->Init(anneau, fin, 5);
  ASSERT_EQ(t->GetNbElem(), 5);
  t->GetEqTrou2(*fListe);
  EXPECT_EQ(Nb(0), 1);
  EXPECT_EQ(static_cast<Faclip*>(fListe->GetFirst())->GetNbEq(), 4);
  XPlan plans[6];
  EXPECT_EQ(t->GetEqTrouBase(plans, kCodeVI), 6);
  EXPECT_EQ(Nb(0), 2);
}

}  // namespace
