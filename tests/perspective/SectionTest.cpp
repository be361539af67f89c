// The section of a calculation: its standard planes, the position of points and boxes in its
// domains, what it shows and what is opaque, its index errors, the masks of its domains and the
// section a document's settings ask for.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Raccourcis.h"
#include "foundation/BilanPers.h"
#include "geometry/XPlan.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PrmCoupe.h"
#include "params/CoupeParam.h"

namespace {

XPlan Horizontal(double z) {
  XPlan p;
  p.Init(P(0, 0, z), XVecteur3(0, 0, 1));
  return p;
}

class SectionTest : public ::testing::Test {
 protected:
  void SetUp() override { gBilanPers.RAZGenerale(); }
  void TearDown() override { gBilanPers.RAZGenerale(); }
};

// Three horizontal planes at z = 0, 50000 and 100000, every plane and domain shown.
PrmCoupe Montante() {
  PrmCoupe c;
  const XPlan t[3] = {Horizontal(0), Horizontal(50000), Horizontal(100000)};
  c.SetPlan(t, 3, 1);
  c.SetAttributPlan();
  c.SetAttributInter();
  c.SetCoupeMulti();
  return c;
}

TEST_F(SectionTest, StandardSectionHasThreePlanesAndShowsOnlyAboveTheLowest) {
  PrmCoupe c;
  c.Init(P(0, 0, 0));
  ASSERT_EQ(c.GetNbPlan(), 3);
  EXPECT_EQ(c.GetPrincipal(), 1);
  EXPECT_TRUE(c.IsCoupeMulti());
  const double z[3] = {50000, 0, -18000};
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(c.GetPlan(k).GetOrigine().z, z[k], 1e-9) << k;
    EXPECT_EQ(c.GetPlan(k).Voir(P(0, 0, z[k] + 1)), kCodeVI) << k;
  }
  EXPECT_EQ(c.IsAffichable(P(0, 0, -20000)), kCodeCA);
  EXPECT_EQ(c.IsAffichable(P(0, 0, -10000)), kCodeVI);
  // On the lowest plane, the only plane whose cut is shown.
  EXPECT_EQ(c.IsAffichable(P(0, 0, -18000)), kCodePA);
  EXPECT_FALSE(c.IsUtilePlan(0));
  EXPECT_TRUE(c.IsUtilePlan(2));
  EXPECT_TRUE(c.IsOpaque(3));
  EXPECT_FALSE(c.IsOpaque(2));
  EXPECT_FALSE(c.IsOpaque(4));
  // The default block is the same section switched off.
  PrmCoupe d;
  EXPECT_FALSE(d.IsCoupe());
  EXPECT_EQ(d.GetNbPlan(), 3);
}

TEST_F(SectionTest, PlaneCountAndPrincipalIndexAreKeptInRange) {
  struct Cas {
    int32_t n, principal, nbAttendu, principalAttendu;
  };
  const Cas cas[] = {{0, 2, 0, 0}, {1, 1, 1, 0}, {6, 5, 4, 3}, {3, 1, 3, 1}, {2, -1, 2, 1}};
  std::vector<XPlan> t;
  for (int i = 0; i < 6; ++i) t.push_back(Horizontal(1000.0 * i));
  for (const Cas& k : cas) {
    PrmCoupe c;
    c.SetPlan(t.data(), k.n, k.principal);
    EXPECT_EQ(c.GetNbPlan(), k.nbAttendu) << k.n;
    EXPECT_EQ(c.GetPrincipal(), k.principalAttendu) << k.n;
  }
  PrmCoupe c;
  c.SetNbPlan(0);
  EXPECT_EQ(c.GetPrincipal(), 0);
  EXPECT_EQ(c.GetNbInterPlan(), 1);
}

TEST_F(SectionTest, DomainsLieBetweenSuccessivePlanes) {
  const PrmCoupe c = Montante();
  struct Cas {
    double z;
    CodeVue attendu[4];
  };
  const Cas cas[] = {
      {-10, {kCodeCA, kCodeVI, kCodeVI, kCodeVI}},
      {25000, {kCodeVI, kCodeCA, kCodeVI, kCodeVI}},
      {75000, {kCodeVI, kCodeVI, kCodeCA, kCodeVI}},
      {200000, {kCodeVI, kCodeVI, kCodeVI, kCodeCA}},
  };
  for (const Cas& k : cas)
    for (int32_t d = 0; d < 4; ++d)
      EXPECT_EQ(c.IsInInterPlan(P(5, 5, k.z), d), k.attendu[d]) << k.z << " " << d;

  // A box across plane 1 straddles domains 1 and 2 only.
  Envelope e;
  e.InitMinMax(P(0, 0, 40000), P(10, 10, 60000));
  const CodeVue boite[4] = {kCodeVI, kCodePA, kCodePA, kCodeVI};
  for (int32_t d = 0; d < 4; ++d) EXPECT_EQ(c.IsInInterPlan(e, d), boite[d]) << d;
  const XPoint3 deux[2] = {P(0, 0, 40000), P(0, 0, 60000)};
  EXPECT_EQ(c.IsInInterPlan(2, deux, 1), kCodePA);
  // It touches a shown cut plane: one piece more than its domains.
  EXPECT_EQ(c.GetNbDomaine3D(e), 2);
  EXPECT_EQ(c.GetNbDomaine(e), 3);

  XPlan b[2];
  const int32_t nb[4] = {1, 2, 2, 1};
  for (int32_t d = 0; d < 4; ++d) EXPECT_EQ(c.GetContourIP(b, d), nb[d]) << d;
  // Domain 1's planes keep it on their hidden side.
  c.GetContourIP(b, 1);
  EXPECT_EQ(b[0].Voir(P(0, 0, 25000)), kCodeCA);
  EXPECT_EQ(b[1].Voir(P(0, 0, 25000)), kCodeCA);
  EXPECT_EQ(c.GetContourIP(b, 4), 0);
  EXPECT_EQ(pers_essai::NbBug(788), 1);

  // Without planes everything lies in domain 0.
  PrmCoupe vide = Montante();
  vide.SetNbPlan(0);
  EXPECT_EQ(vide.IsInInterPlan(P(1, 2, 3), 0), kCodeCA);
}

TEST_F(SectionTest, KindClipAndOpaqueAnswers) {
  PrmCoupe c = Montante();
  c.UnSetCoupe();
  Envelope e;
  e.InitMinMax(P(0, 0, 10), P(10, 10, 20));
  EXPECT_EQ(c.IsAffichable(P(0, 0, 10)), kCodeVI);
  EXPECT_EQ(c.IsOpaque(P(0, 0, 10)), kCodeCA);
  EXPECT_EQ(c.GetNbDomaine(e), 1);

  // A clip plane hiding the point: not shown, not opaque, no domain.
  c.SetCoupeMulti();
  c.UnSetOpaque(0);
  c.SetOpaque(1);
  XPlan clip = Horizontal(0);
  clip.Inverser();
  clip.Ecarter(-5);  // keeps z < 5 visible
  c.SetClip(&clip, 1);
  EXPECT_TRUE(c.IsClip());
  EXPECT_EQ(c.IsAffichable(P(0, 0, 10)), kCodeCA);
  EXPECT_EQ(c.IsOpaque(P(0, 0, 10)), kCodeVI);
  EXPECT_EQ(c.GetNbDomaine(e), 0);
  c.UnsetClip();
  EXPECT_EQ(c.IsOpaque(P(0, 0, 10)), kCodeCA);  // inside opaque domain 1
  EXPECT_EQ(c.IsOpaque(P(0, 0, -10)), kCodeVI);
  const XPoint3 deux[2] = {P(0, 0, 10), P(0, 0, -10)};
  EXPECT_EQ(c.IsOpaque(2, deux), kCodePA);
  // A domain whose override hides everything is neither useful nor opaque.
  c.AttributInter(1).SetEpaisFixe(-1);
  EXPECT_FALSE(c.IsOpaque(1));
  EXPECT_FALSE(c.IsUtileInterPlan(1));

  // A simple section: the side of the principal plane; a box across it makes three pieces.
  PrmCoupe s = Montante();
  s.SetCoupeSimple();
  Envelope a;
  a.InitMinMax(P(0, 0, 40000), P(10, 10, 60000));
  EXPECT_EQ(s.IsAffichable(P(0, 0, 60000)), kCodeVI);
  EXPECT_EQ(s.IsAffichable(P(0, 0, 40000)), kCodeCA);
  EXPECT_EQ(s.GetNbDomaine(a), 3);
  EXPECT_EQ(s.GetNbDomaine3D(a), 2);
}

TEST_F(SectionTest, SectionShowsOnlyTheCutWhileCutShowsTheVisibleSide) {
  PrmCoupe section;
  section.InitSection(Horizontal(0));
  PrmCoupe coupe;
  coupe.InitCoupe(Horizontal(0));
  for (const PrmCoupe* c : {&section, &coupe}) {
    EXPECT_EQ(c->GetNbPlan(), 1);
    EXPECT_EQ(c->IsAffichable(P(0, 0, -10)), kCodeCA);
    EXPECT_EQ(c->IsAffichable(P(0, 0, 0)), kCodePA);
    EXPECT_TRUE(c->IsOpaque(1) == (c == &coupe));
  }
  EXPECT_EQ(section.IsAffichable(P(0, 0, 10)), kCodeCA);
  EXPECT_EQ(coupe.IsAffichable(P(0, 0, 10)), kCodeVI);
}

TEST_F(SectionTest, IndexErrorsAreReportedAndAnswerNothing) {
  const PrmCoupe c = Montante();
  XPlan b[2];
  EXPECT_FALSE(c.IsUtilePlan(3));
  EXPECT_TRUE(c.IsUtileInterPlan(3));
  EXPECT_FALSE(c.IsUtileInterPlan(4));
  EXPECT_FALSE(c.IsOpaque(4));
  EXPECT_EQ(c.GetNbPlanOpaque(4), 0);
  EXPECT_EQ(c.GetPlanOpaque(b, 4), 0);
  for (int32_t code : {92, 93, 94, 95, 96}) EXPECT_EQ(pers_essai::NbBug(code), 1) << code;
}

TEST_F(SectionTest, DomainMasksHideOutsideOrInside) {
  const PrmCoupe c = Montante();
  std::vector<uint64_t> zone(1000, 0);
  auto* l = new (zone.data()) EqListe;
  l->Init(8000, kCodeCA);
  l->AjouteFixe(kCodePA);
  c.CreeMasqueInterPlan(*l, 1);
  EXPECT_EQ(l->ExactVoirP(P(0, 0, 25000)), kCodeVI);
  EXPECT_EQ(l->ExactVoirP(P(0, 0, 75000)), kCodeCA);
  EXPECT_EQ(l->ExactVoirP(P(0, 0, -5)), kCodeCA);

  l->Init(8000, kCodeCA);
  l->AjouteFixe(kCodePA);
  c.CreeAntiMasqueInterPlan(*l, 1);
  EXPECT_EQ(l->ExactVoirP(P(0, 0, 25000)), kCodeCA);
  EXPECT_EQ(l->ExactVoirP(P(0, 0, 75000)), kCodeVI);

  PrmCoupe vide = Montante();
  vide.SetNbPlan(0);
  vide.CreeMasqueInterPlan(*l, 0);
  vide.CreeAntiMasqueInterPlan(*l, 0);
  EXPECT_EQ(pers_essai::NbBug(97), 1);
  EXPECT_EQ(pers_essai::NbBug(98), 1);
}

TEST_F(SectionTest, SettingsGiveOffsetPlanesDomainKindsAndClosedLastDomain) {
  CoupeParam param;
  param.fNbPlans.Set(static_cast<int16_t>(4));
  const double decalage[4] = {0, 50000, 100000, 150000};
  for (int i = 0; i < 4; ++i) {
    param.fPlan[i].fDecalage.Set(decalage[i]);
    param.fPlan[i].fUseRemplissage = i == 1 ? 1 : 0;
  }
  const int32_t modes[5] = {1, 2, 3, 7, 7};
  for (int i = 0; i < 5; ++i) param.fRendu[i].fMode = modes[i];
  PrmCoupe c;
  c.Init(param, Horizontal(1000), nullptr);
  ASSERT_EQ(c.GetNbPlan(), 4);
  EXPECT_EQ(c.GetPrincipal(), 1);
  EXPECT_TRUE(c.IsCoupeMulti());
  for (int32_t k = 0; k < 4; ++k)
    EXPECT_NEAR(c.GetPlan(k).GetOrigine().z, 1000 + decalage[k], 1e-6);
  // Only the filled plane shows its cut.
  EXPECT_FALSE(c.IsUtilePlan(0));
  EXPECT_TRUE(c.IsUtilePlan(1));
  // Kind 1 hides, 2 and 3 decide opacity, other kinds keep the standard flags (3 opaque, 4 not).
  EXPECT_FALSE(c.IsUtileInterPlan(0));
  const bool opaque[5] = {false, false, true, true, false};
  for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(c.IsOpaque(k), opaque[k]) << k;
}

// What the settings do not free stays fixed at the attribute defaults: a cut face comes on layer 1
// with brush 0; a domain leaves the layer to the element. Colour, texture and thickness are fixed
// only where their switches are on, the element's own otherwise.
TEST_F(SectionTest, SettingsFixLayerAndBrushAndLeaveUnsetPensToTheElement) {
  CoupeParam param;
  param.fNbPlans.Set(static_cast<int16_t>(2));
  param.fPlan[0].fUseRemplissage = 1;
  param.fPlan[0].fUseCouleur = 1;
  param.fPlan[0].fCouleur.Set(0x123456u);
  param.fPlan[0].fUseEpaisseur = 0;
  param.fRendu[1].fUseCouleur = 0;
  param.fRendu[1].fMode = 2;
  param.fRendu[1].fUseEpaisseur = 1;
  param.fRendu[1].fEpaisseur.Set(static_cast<int16_t>(3));
  PrmCoupe c;
  c.Init(param, Horizontal(0), nullptr);
  auto applique = [](const ModifAttribut& m) {
    Attribut a;
    a.Init();
    a.SetLayer(5);
    a.SetBrosse(7);
    a.SetCouleur(0xABCDEF);
    a.SetTexture(2);
    a.SetEpais(4);
    m.Modifier(a);
    return a;
  };
  ModifAttribut m;
  c.GetAttributPlan(m, 0);
  const Attribut face = applique(m);
  EXPECT_EQ(face.GetLayer(), 1u);
  EXPECT_EQ(face.GetBrosse(), 0u);
  EXPECT_EQ(face.GetCouleurSeg(), 0x123456u);
  EXPECT_EQ(face.GetTexture(), 2);
  EXPECT_EQ(face.GetEpais(), 4);
  c.GetAttributInter(m, 1);
  const Attribut domaine = applique(m);
  EXPECT_EQ(domaine.GetLayer(), 5u);
  EXPECT_EQ(domaine.GetBrosse(), 0u);
  EXPECT_EQ(domaine.GetCouleurSeg(), 0xABCDEFu);
  EXPECT_EQ(domaine.GetTexture(), 2);
  EXPECT_EQ(domaine.GetEpais(), 3);
}

}  // namespace
