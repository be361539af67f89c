// Elements in perspective: an opening's outlines, depth edges, wire outline and reveal faces; where
// lines and segments meet a segment, with and without a section; a segment picked by a sight, any
// other element by its box; the global mask of an element's box; the room a group takes in the
// size pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Raccourcis.h"
#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/Groupe.h"
#include "database/InterFamille.h"
#include "database/ServicesElements.h"
#include "elements/building/Building.h"
#include "elements/building/Ouv.h"
#include "elements/drafting/Drafting.h"
#include "elements/drafting/Segment3.h"
#include "foundation/BilanPers.h"
#include "geometry/PVec3.h"
#include "geometry/XDroite.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersObj.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmCoupe.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/Viseur.h"
#include "params/ElemParam.h"
#include "perspective/ActionBDD.h"
#include "perspective/ParcoursPers.h"
#include "perspective/ResultatsPers.h"
#include "render/ProcAction.h"
#include "support/PointsProches.h"

namespace {

class ElementsPersTest : public ::testing::Test {
 protected:
  void SetUp() override { gBilanPers.RAZGenerale(); }
  void TearDown() override { gBilanPers.RAZGenerale(); }

  // An opening 1000 wide along x, 400 deep along -y (front at y = 0), from z = 0 to z = hauteur.
  static void Ouverture(Ouv& o, double hauteur) {
    const XPoint3 bas[4] = {P(0, 0, 0), P(1000, 0, 0), P(1000, -400, 0), P(0, -400, 0)};
    const XPoint3 haut[4] = {P(0, 0, hauteur), P(1000, 0, hauteur), P(1000, -400, hauteur),
                             P(0, -400, hauteur)};
    o.SetPtBasHaut(bas, haut);
  }

  static Segment3 Seg(const XPoint3& a, const XPoint3& b) {
    Segment3 s;
    s.SetPt1(&a);
    s.SetPt2(&b);
    return s;
  }
};

TEST_F(ElementsPersTest, OpeningOutlinesEdgesAndWireOutline) {
  Ouv o;
  Ouverture(o, 2000);
  XPoint3 av[4], ar[4];
  EXPECT_EQ(o.PointsAvAr(av, ar), 4);
  const XPoint3 avAttendu[4] = {P(0, 0, 0), P(1000, 0, 0), P(1000, 0, 2000), P(0, 0, 2000)};
  const XPoint3 arAttendu[4] = {P(0, -400, 0), P(1000, -400, 0), P(1000, -400, 2000),
                                P(0, -400, 2000)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(kivtest::Proche(av[i], avAttendu[i])) << i;
    EXPECT_TRUE(kivtest::Proche(ar[i], arAttendu[i])) << i;
  }
  BipO cotes[4];
  EXPECT_EQ(o.GetTableau(cotes), 4);
  EXPECT_TRUE(kivtest::Proche(cotes[2].GetDeb(), P(1000, 0, 2000)));
  EXPECT_TRUE(kivtest::Proche(cotes[2].GetFin(), P(1000, -400, 2000)));

  // Twelve segments, for each corner its depth edge, then its front and back edges; a flat
  // opening gives twelve too.
  for (double hauteur : {2000.0, 0.0}) {
    Ouverture(o, hauteur);
    std::vector<uint64_t> zone(4000, 0);
    auto* g = new (zone.data()) PersGroupe;
    g->Init(32000);
    o.CreeSegReticule(*g);
    ASSERT_EQ(g->GetNbElem(), 12) << hauteur;
    PersObj* m = g->GetFirst();
    ASSERT_EQ(m->GetType(), kTypePersSeg);
    auto* s = static_cast<PersSeg*>(m);
    EXPECT_TRUE(kivtest::Proche(s->GetDebut(), P(0, 0, 0)));
    EXPECT_TRUE(kivtest::Proche(s->GetFin(), P(0, -400, 0)));
    s = static_cast<PersSeg*>(g->GetNext(m));
    EXPECT_TRUE(kivtest::Proche(s->GetFin(), P(1000, 0, 0)));
  }
  EXPECT_EQ(pers_essai::NbBug(0), 0);

  Ouverture(o, 2000);
  std::vector<uint64_t> zone(8000, 0);
  auto* g = new (zone.data()) PersGroupe;
  g->Init(64000);
  o.CreeFacX(*g);
  EXPECT_EQ(g->GetNbElem(), 4);
  EXPECT_FALSE(o.IsGoodForRoomDetector());
}

// The reveals into a sink: each reveal's normal into the hole, then its face and, but for a
// faces-only sink, its outline; a reveal the first list hides sends its normal alone.
TEST_F(ElementsPersTest, OpeningRevealsIntoASink) {
  struct Puits : ProcAction {
    int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
      ++segments;
      return 0;
    }
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                       const XPoint3& d) override {
      aire += 0.5 * ((c - a) ^ (d - b)).Norme();
      return 0;
    }
    int16_t ActionNormal(const XVecteur3& n) override {
      normales.push_back(n);
      return 0;
    }
    int segments = 0;
    double aire = 0;
    std::vector<XVecteur3> normales;
  };
  Ouv o;
  Ouverture(o, 2000);
  // Lists of the engine's form: a global '__PA' entry, then nothing (all seen) or a fixed '__CA'
  // member (all hidden).
  std::vector<uint64_t> z1(512, 0), z2(512, 0), z3(512, 0);
  auto liste = [](std::vector<uint64_t>& z, bool cache) {
    auto* l = new (z.data()) EqListe;
    l->Init(static_cast<uint32_t>(z.size() * 8), kCodeCA);
    l->AjouteFixe(kCodePA);
    if (cache) l->AjouteFixe(kCodeCA);
    return l;
  };
  EqListe* vu = liste(z1, false);
  EqListe* contours = liste(z2, false);
  EqListe* cache = liste(z3, true);
  const XVecteur3 attendues[4] = {XVecteur3(0, 0, 1), XVecteur3(-1, 0, 0), XVecteur3(0, 0, -1),
                                  XVecteur3(1, 0, 0)};
  struct Cas {
    EqListe* faces;
    int32_t mode;
    double aire;
    bool segments;
  } cas[] = {{vu, kModeExplosion, 2 * (1000.0 * 400 + 2000.0 * 400), true},
             {vu, kModeFaces, 2 * (1000.0 * 400 + 2000.0 * 400), false},
             {cache, kModeExplosion, 0, false}};
  for (const Cas& c : cas) {
    Puits p;
    p.mode = c.mode;
    EXPECT_EQ(o.Decompose(*c.faces, *contours, p), 0);
    ASSERT_EQ(p.normales.size(), 4u);
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(kivtest::Proche(XPoint3() + p.normales[i], XPoint3() + attendues[i])) << i;
    EXPECT_NEAR(p.aire, c.aire, 1) << c.mode;
    EXPECT_EQ(p.segments > 0, c.segments) << c.mode;
  }
}

// An opening is taken by its block whatever its display and selection flags, as long as it has a
// box (asked for first: a moved opening's box is not computed yet); it answers no section
// question from its own box.
TEST_F(ElementsPersTest, OpeningIsTakenByItsBlockAndAsksNoSection) {
  Ouv o;
  Ouverture(o, 2000);
  o.FlagON(kElemEncombrement);  // moved: its box is to be computed again
  EXPECT_TRUE(o.IsChildForPers(nullptr, false));
  o.FlagOFF(kElemDessinable | kElemSelect);
  EXPECT_TRUE(o.IsChildForPers(nullptr, false));

  PrmPers prm;
  prm.SetCoupe(XPlan(P(500, 0, 0), XVecteur3(1, 0, 0)));
  ASSERT_TRUE(prm.IsCacheCoupe());
  EXPECT_FALSE(o.IsObjCoupe(prm));
  EXPECT_FALSE(o.IsMasqueCoupe(prm));
  EXPECT_EQ(o.GetTailleObj(prm), 0);
}

TEST_F(ElementsPersTest, SegmentMetBySegmentsAndLines) {
  Segment3 s = Seg(P(0, 0, 0), P(1000, 0, 0));
  double t[4] = {-1, -1, -1, -1};
  // A query crossing at x = 300, passing 50 and 51 units over the segment.
  struct Cas {
    double dz;
    int32_t n;
  };
  for (const Cas& c : {Cas{0, 1}, Cas{50, 1}, Cas{51, 0}}) {
    EXPECT_EQ(s.InterBip(P(300, -500, c.dz), P(300, 500, c.dz), t, 4), c.n) << c.dz;
    if (c.n == 1) {
      // From the query's first point to the crossing on the segment.
      EXPECT_NEAR(t[0], std::sqrt(500.0 * 500.0 + c.dz * c.dz), 1e-6);
    }
  }
  // Parallel or beyond the segment's end: nothing.
  EXPECT_EQ(s.InterBip(P(0, 10, 0), P(1000, 10, 0), t, 4), 0);
  EXPECT_EQ(s.InterBip(P(1300, -500, 0), P(1300, 500, 0), t, 4), 0);
  // No room: reported for the segment forms.
  EXPECT_EQ(s.InterBip(P(300, -500, 0), P(300, 500, 0), t, 0), 0);
  EXPECT_EQ(pers_essai::NbBug(170), 1);

  // The infinite line through two points: the signed distance from the first.
  EXPECT_EQ(s.InterDroite(P(700, -100, 0), P(700, -50, 0), t, 4), 1);
  EXPECT_NEAR(t[0], 100, 1e-6);
  EXPECT_EQ(s.InterDroite(P(700, -100, 0), P(700, -150, 0), t, 4), 1);
  EXPECT_NEAR(t[0], -100, 1e-6);
  EXPECT_EQ(s.InterDroite(P(-100, 5, 0), P(100, 5, 0), t, 4), 0);

  // A bounded line given no room writes nothing.
  XDroite l;
  l.Init(P(700, -100, 0), P(700, -50, 0));
  t[0] = -7;
  EXPECT_EQ(s.InterBip2(l, t, 0), 0);
  EXPECT_EQ(t[0], -7);
  EXPECT_EQ(s.InterBip2(l, t, 1), 1);
}

// A mask over a corner of the segment's box that the segment itself passes by.
TEST_F(ElementsPersTest, SegmentAnswersVisibilityFromItsEndsNotItsBox) {
  std::vector<uint64_t> zone(1000, 0);
  auto* l = new (zone.data()) EqListe;
  l->Init(8000, kCodeCA);
  l->AjouteFixe(kCodePA);
  XPlan coin;
  coin.Init(P(900, 900, 0), XVecteur3(-1, -1, 0));  // hides x + y > 1800
  l->AjouteFac(1, &coin);
  Segment3 s = Seg(P(0, 1000, 0), P(1000, 0, 0));
  Envelope boite;
  boite.InitMinMax(P(0, 0, 0), P(1000, 1000, 0));
  EXPECT_EQ(l->ExactVoir(boite), kCodePA);
  EXPECT_EQ(s.VisibleGlobal(*l), kCodeVI);
  Segment3 cache = Seg(P(950, 950, 0), P(1000, 900, 0));
  EXPECT_EQ(cache.VisibleGlobal(*l), kCodeCA);
}

TEST_F(ElementsPersTest, GroupWithoutMembersIsSeenAndReported) {
  std::vector<uint64_t> zone(1000, 0);
  auto* l = new (zone.data()) EqListe;
  l->Init(8000, kCodeCA);
  l->AjouteFixe(kCodePA);
  Groupe g;
  EXPECT_EQ(g.ExactVisibleGlobal(*l), kCodeVI);
  EXPECT_EQ(pers_essai::NbBug(528), 1);
}

// In the size pass a group counts one output group header for each kind of object wanted, beside
// the headers every element gets; as an object of its own it counts nothing.
TEST_F(ElementsPersTest, GroupCountsAHeaderForEachKindOfObjectWanted) {
  const uint32_t h = PersGroupe::EvalueTaille();
  struct Cas {
    bool seg, fac, cer;
    uint32_t attendu;
  };
  for (const Cas& c : {Cas{true, false, false, h}, Cas{true, true, true, 3 * h},
                       Cas{false, true, false, h}, Cas{false, false, true, h}}) {
    Groupe g;
    PrmPers prm;
    prm.SetFiltre(c.seg, c.fac, c.cer, true);
    ActionBDD action;
    action.Init(&prm);
    const TailleFamillePers t = action.FGetTailleObjet(g);
    EXPECT_EQ(t.fSeg + t.fFac + t.fCer + t.fPnt, c.attendu) << c.seg << c.fac << c.cer;
    EXPECT_EQ(t.fGroupe, 2 * h);
    EXPECT_EQ(g.GetTailleObj(prm), 0);
  }
}

TEST_F(ElementsPersTest, SectionRemovesCrossingsItDoesNotShow) {
  Segment3 haut = Seg(P(0, 0, 30000), P(1000, 0, 30000));
  Segment3 bas = Seg(P(0, 0, -30000), P(1000, 0, -30000));
  PrmCoupe c;
  c.Init(P(0, 0, 0));  // shows only what lies above z = -18000
  double t[2] = {0, 0};
  EXPECT_EQ(haut.InterDroiteCoupe(P(500, -100, 30000), P(500, 100, 30000), t, 2, c), 1);
  t[0] = -1;
  EXPECT_EQ(bas.InterDroiteCoupe(P(500, -100, -30000), P(500, 100, -30000), t, 2, c), 0);
  EXPECT_NEAR(t[0], 100, 1e-6);
}

TEST_F(ElementsPersTest, SegmentAnswersTheSight) {
  Segment3 s = Seg(P(-500, 100, 200), P(500, 100, 200));
  Viseur v;
  v.SetAxoInfinie(P(0, 90, 1000), P(0, 90, 0), 20);
  v.CalculMasque();
  EXPECT_TRUE(s.IsInSight(v));
  XPoint3 q;
  EXPECT_TRUE(s.GetPointProche(v, &q));
  EXPECT_TRUE(kivtest::Proche(q, P(0, 100, 200)));
  EXPECT_NEAR(s.DistanceLat(v), 10, 1e-9);
  EXPECT_NEAR(s.DistanceOeil(v), 800, 1e-9);
  Viseur loin;
  loin.SetAxoInfinie(P(0, 300, 1000), P(0, 300, 0), 20);
  loin.CalculMasque();
  EXPECT_FALSE(s.IsInSight(loin));
}

// An element without a finer geometry of its own (here an opening alone) answers the sight by its
// box; a sight that is not ready gets no answer.
TEST_F(ElementsPersTest, RootAnswersTheSightByItsBox) {
  Ouv o;
  Ouverture(o, 2000);  // the box (0, -400, 0) to (1000, 0, 2000)
  o.CalculEncombrement();
  Viseur v;
  v.SetAxoInfinie(P(500, -200, 10000), P(500, -200, 0), 20);
  v.CalculMasque();
  EXPECT_TRUE(o.IsInSight(v));
  XPoint3 q;
  ASSERT_TRUE(o.GetPointProche(v, &q));
  EXPECT_TRUE(kivtest::Proche(q, P(500, -200, 1000)));  // the line passes through the sphere
  EXPECT_NEAR(o.DistanceOeil(v), 9000, 1e-9);
  EXPECT_NEAR(o.DistanceLat(v), 0, 1e-9);

  Viseur loin;
  loin.SetAxoInfinie(P(5000, 5000, 10000), P(5000, 5000, 0), 20);
  loin.CalculMasque();
  EXPECT_FALSE(o.IsInSight(loin));
  EXPECT_GT(o.DistanceLat(loin), 4000);

  Viseur brut;
  brut.SetAxoInfinie(P(500, -200, 10000), P(500, -200, 0), 20);
  EXPECT_FALSE(o.IsInSight(brut));
  EXPECT_EQ(pers_essai::NbBug(144), 1);

  // Declared ready without its mask ever being built: no mask to ask, whatever the geometry.
  brut.SetReady();
  EXPECT_FALSE(o.IsInSight(brut));
  EXPECT_EQ(pers_essai::NbBug(526), 1);
  EXPECT_EQ(pers_essai::NbBug(144), 1);
}

// The global mask of an element: its box's mask, or one member answering "partly" for an element
// without a box; without a mask list, an anomaly.
TEST_F(ElementsPersTest, GlobalMaskOfTheBoxOrPartly) {
  std::vector<uint64_t> zone(2000, 0);
  auto* l = new (zone.data()) EqListe;
  l->Init(16000, kCodeCA);
  l->AjouteFixe(kCodePA);
  PrmPers prm;
  prm.SetMasque(l);
  Action vide;  // an element without a box
  vide.CreeMasqueGlobal(prm);
  EXPECT_EQ(l->GetNbElem(), 2);
  EXPECT_EQ(l->ExactVoirP(P(1e6, 0, 0)), kCodePA);

  Ouv o;
  Ouverture(o, 2000);
  o.CalculEncombrement();
  o.CreeMasqueGlobal(prm);
  EXPECT_EQ(l->GetNbElem(), 3);
  EXPECT_EQ(pers_essai::NbBug(146), 0);

  PrmPers sansListe;
  sansListe.SetMasque(nullptr);
  vide.CreeMasqueGlobal(sansListe);
  EXPECT_EQ(pers_essai::NbBug(146), 1);
}

// A segment heading a family of two segment children, all crossed by one query line.
class FamilleInterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BaseDD::AtLaunch(), 0);
    ASSERT_EQ(ElemBase::AtLaunch(), 0);
    ASSERT_EQ(BuildingAtLaunch(), 0);
    ASSERT_EQ(DraftingAtLaunch(), 0);
    ServicesElements::Installer(&fElements);
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    base.Unlock();
    gBilanPers.RAZGenerale();
    Attribut a;
    a.Init();
    for (double y : {0.0, 100.0, 200.0}) {
      const XPoint3 p = P(0, y, 0), q = P(1000, y, 0);
      ElemParam param;
      ASSERT_TRUE(AjouteSegResultat(base, &p, &q, a, &param));
    }
    base.Unlock();
    ElemBase* chef = base.GetElemBase(1);
    chef->SetIDFils(2);
    base.GetElemBase(2)->SetIDPere(1);
    base.GetElemBase(2)->SetIDFrereP(3);
    base.GetElemBase(3)->SetIDPere(1);
    base.Unlock();
  }
  void TearDown() override {
    ServicesElements::Installer(nullptr);
    base.Unlock();
    ElemBase::AtExit();
    BaseDD::AtExit();
    gBilanPers.RAZGenerale();
  }

  BaseDD base;
  ServicesDessin fElements;
};

TEST_F(FamilleInterTest, ChildrenValuesFollowTheHeadsWithinTheRoom) {
  const XPoint3 a = P(500, -100, 0), b = P(500, 500, 0);
  double t[4] = {0, 0, 0, 0};
  EXPECT_EQ(FInterBip(*base.GetElemBase(1), a, b, t, 4), 3);
  EXPECT_NEAR(t[0], 100, 1e-6);
  EXPECT_NEAR(t[1], 200, 1e-6);
  EXPECT_NEAR(t[2], 300, 1e-6);
  EXPECT_EQ(pers_essai::NbBug(152), 0);
  // Room for the head and its first child: the walk stops before the second, once reported.
  t[2] = -1;
  EXPECT_EQ(FInterBip(*base.GetElemBase(1), a, b, t, 2), 2);
  EXPECT_EQ(t[2], -1);
  EXPECT_EQ(pers_essai::NbBug(152), 1);
  XDroite l;
  l.Init(a, b);
  EXPECT_EQ(FInterDroite2(*base.GetElemBase(1), l, t, 2), 2);
  EXPECT_EQ(pers_essai::NbBug(156), 1);
  base.Unlock();
}

// An element written from a result keeps the attribute's pen and layer and shows in drawing 1 only.
TEST_F(FamilleInterTest, ResultElementShowsInTheFirstDrawingOnly) {
  Attribut a;
  a.Init();
  a.SetLayer(3);
  a.SetCouleurSeg(0x00112233);
  a.SetEpais(2);
  DFlag septieme;
  septieme.SetOFF(DFlag::kTous);
  septieme.SetON(7);
  a.SetLayerD(septieme);
  const XPoint3 p = P(0, 0, 0), q = P(10, 0, 0);
  ElemParam param;
  ASSERT_TRUE(AjouteSegResultat(base, &p, &q, a, &param));
  base.Unlock();
  ElemBase* e = base.GetElemBase(base.GetNbElem());
  EXPECT_EQ(e->GetCalque(), 3);
  EXPECT_EQ(e->GetCouleur(0), 0x00112233u);
  EXPECT_EQ(e->GetEpaisseur(), 2);
  const DFlag d = e->GetDrawingFlag();
  EXPECT_TRUE(d.IsOn(1));
  EXPECT_FALSE(d.IsOn(7));
  base.Unlock();
}

// The family walk of the objects: a head and its admitted children in one sub-group; a killed
// child (still in the chain, as a file holds it), a hidden one and, with the selection only, an
// unselected one give nothing, while the head's own objects are built.
TEST_F(FamilleInterTest, KilledHiddenOrUnselectedChildrenGiveNoObjects) {
  struct Cas {
    const char* nom;
    std::function<void(ElemBase&)> regle;
    bool selection;
  };
  const Cas cas[] = {{"killed", [](ElemBase& e) { e.FlagON(kElemTue); }, false},
                     {"hidden", [](ElemBase& e) { e.FlagOFF(0x40); }, false},
                     {"unselected", [](ElemBase& e) { e.FlagOFF(kElemSelect); }, true}};
  for (const Cas& c : cas) {
    for (bool masque : {false, true}) {
      SCOPED_TRACE(std::string(c.nom) + (masque ? " with masks" : ""));
      for (uint32_t id = 1; id <= 3; ++id) {
        base.GetElemBase(id)->FlagON(kElemDessinable | 0x8003);
        base.GetElemBase(id)->FlagOFF(kElemTue);
      }
      c.regle(*base.GetElemBase(3));
      base.Unlock();
      PrmPers prm;
      prm.SetFiltre(true, false, false, false);
      prm.SetOnlySelect(c.selection);
      prm.RAZTailles();
      prm.MAJTailles(0, 100000, 100000);
      prm.AjusteTailles();
      ArenePers arene;
      ASSERT_TRUE(arene.Reserve(prm.GetTaillePlace()));
      prm.SetPlace(arene.fZone.get(), arene.fTaille);
      ElemBase* chef = base.GetElemBase(1);
      ASSERT_TRUE(chef->IsChefDeFamille());
      if (masque)
        chef->FCreeObjMasque(prm, nullptr, c.selection ? 0 : 1);
      else
        chef->FCreeObj(prm, c.selection ? 0 : 1);
      base.Unlock();
      PersGroupe& tout = *prm.GetObjet();
      ASSERT_EQ(tout.GetNbElem(), 1);
      ASSERT_TRUE(tout.GetFirst()->IsType(kTypePersGroupe));
      auto& famille = static_cast<PersGroupe&>(*tout.GetFirst());
      EXPECT_EQ(famille.GetNbElem(), 2);
      std::vector<double> y;
      PersObj* m = famille.GetFirst();
      for (int32_t i = 0; i < famille.GetNbElem(); ++i, m = famille.GetNext(m))
        if (m->IsType(kTypePersSeg)) y.push_back(static_cast<PersSeg*>(m)->GetDebut().y);
      EXPECT_EQ(y, (std::vector<double>{0.0, 100.0}));
      EXPECT_EQ(pers_essai::NbBug(0), 0);
    }
  }
}

// A run that draws every line in one colour gives it to the segments it builds, whatever their
// own; without it each keeps its own.
TEST_F(FamilleInterTest, OneColourRunColoursEverySegment) {
  for (uint32_t id = 1; id <= 3; ++id) {
    base.GetElemBase(id)->FlagON(kElemDessinable | 0x8003);
    base.GetElemBase(id)->SetCouleur(0x00112233);
  }
  // Their own colour, not the selection's that they show in while selected.
  const uint32_t propre = base.GetElemBase(1)->GetCouleur(1);
  ASSERT_EQ(propre, 0x00112233u);
  base.Unlock();
  for (bool fixe : {false, true}) {
    SCOPED_TRACE(fixe ? "one colour" : "own colours");
    PrmPers prm;
    prm.SetFiltre(true, false, false, false);
    if (fixe) prm.SetCouleurSegFixe(0x00ABCDEF);
    prm.RAZTailles();
    prm.MAJTailles(0, 100000, 100000);
    prm.AjusteTailles();
    ArenePers arene;
    ASSERT_TRUE(arene.Reserve(prm.GetTaillePlace()));
    prm.SetPlace(arene.fZone.get(), arene.fTaille);
    base.GetElemBase(1)->FCreeObj(prm, 1);
    base.Unlock();
    auto& famille = static_cast<PersGroupe&>(*prm.GetObjet()->GetFirst());
    ASSERT_EQ(famille.GetNbElem(), 3);
    PersObj* m = famille.GetFirst();
    for (int32_t i = 0; i < famille.GetNbElem(); ++i, m = famille.GetNext(m)) {
      EXPECT_EQ(m->GetAttribut().GetCouleurSeg(), fixe ? 0x00ABCDEFu : propre);
      if (fixe) {
        EXPECT_EQ(m->GetAttribut().GetCouleurFac(), 0x00ABCDEFu);
      }
    }
  }
}

}  // namespace
