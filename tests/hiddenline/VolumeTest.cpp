// Volumes: the masks a triangle and a quadrilateral give for a point eye and for no eye, their
// degenerate forms with their anomaly codes, the run's masks by masking mode and section domain,
// silhouette flags on a closed solid, prism clips of a warped face, and groups of volumes.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

#include "MoteurTest.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PrmMasque.h"
#include "hiddenline/VolPers.h"

namespace {

// A run seen from a point, with a section domain whose answers the test sets.
class PrmTest final : public PrmMasque {
 public:
  PVec3 GetObs() override { return fObs; }
  EqListe* GetMasque() override { return fListe; }
  bool IsCacheInt() override { return fCacheInt; }
  bool IsOpaque(int32_t) override { return fOpaque; }
  CodeVue IsInInterPlan(int32_t, const XPoint3*, int32_t) override { return fDomaine; }
  CodeVue IsInInterPlan(const Envelope&, int32_t) override { return fDomaine; }
  int32_t GetPlanOpaque(XPlan* plans, int32_t) override {
    plans[0] = fBorne;
    return 1;
  }

  PVec3 fObs;
  EqListe* fListe = nullptr;
  bool fCacheInt = true;
  bool fOpaque = false;
  CodeVue fDomaine = kCodeCA;
  XPlan fBorne;
};

// The triangle (0,0,0) (1000,0,0) (0,1000,0) and an eye above it.
const XPoint3 kTri[3] = {P(0, 0, 0), P(1000, 0, 0), P(0, 1000, 0)};
const XPoint3 kOeil = P(200, 200, 1000);

class VolumeTest : public MoteurTest {
 protected:
  void SetUp() override {
    MoteurTest::SetUp();
    fListe = new (fZone.Debut()) EqListe;
    fListe->Init(fZone.octets, kCodeCA);
    fListe->AjouteFixe(kCodePA);
  }
  // The members after the global entry, in order.
  std::vector<EqPers*> Membres() {
    std::vector<EqPers*> v;
    for (EqPers* m = fListe->GetFirst(); m != nullptr && v.size() + 1 < size_t(fListe->GetNbElem());
         m = fListe->GetNext(m))
      v.push_back(m);
    if (fListe->GetNbElem() >= 2) v.resize(size_t(fListe->GetNbElem() - 1));
    return v;
  }
  Faclip& Plans(size_t i) { return *static_cast<Faclip*>(Membres().at(i)); }

  Zone fZone{20000};
  EqListe* fListe = nullptr;
};

TEST_F(VolumeTest, TriangleHidesWhatLiesBehindItFromAPointEye) {
  VolFac3 t;
  t.Init(kTri);
  t.CalculEqV(*fListe, Oeil(kOeil));
  ASSERT_EQ(Membres().size(), 1u);
  EXPECT_EQ(Plans(0).GetNbEq(), 4);
  EXPECT_EQ(Plans(0).GetVue(), kCodeVI);
  EXPECT_EQ(Plans(0).GetVueInit(), kCodeCA);
  struct Cas {
    XPoint3 p;
    CodeVue vue;
  };
  for (const Cas& c : {Cas{P(250, 250, -100), kCodeCA},    // just behind the middle
                       Cas{P(250, 250, -0.2), kCodeCA},    // beyond the gap
                       Cas{P(250, 250, 100), kCodeVI},     // in front
                       Cas{P(2000, 2000, -100), kCodeVI},  // behind, outside an edge wedge
                       Cas{P(250, 250, 0), kCodeVI},       // in its plane
                       Cas{P(250, 250, -0.05), kCodeVI}})  // within the gap
    EXPECT_EQ(fListe->ExactVoirP(c.p), c.vue) << c.p.x << " " << c.p.y << " " << c.p.z;
  EXPECT_EQ(Total(), 0);

  // The anti-equation: the same region, answers exchanged.
  fListe->EnleveLeDernier();
  t.CalculAntiEq(*fListe, Oeil(kOeil));
  ASSERT_EQ(Membres().size(), 1u);
  EXPECT_EQ(fListe->ExactVoirP(P(250, 250, -100)), kCodeVI);
  EXPECT_EQ(fListe->ExactVoirP(P(250, 250, 100)), kCodeCA);
  EXPECT_EQ(fListe->ExactVoirP(P(2000, 2000, -100)), kCodeCA);
}

TEST_F(VolumeTest, TriangleDegenerateEyesAndCorners) {
  VolFac3 t;
  t.Init(kTri);
  // An eye on the line of edge 0 gives no plane for that edge.
  t.CalculEqV(*fListe, Oeil(P(3000, 0, 0)));
  ASSERT_EQ(Membres().size(), 1u);
  EXPECT_EQ(Plans(0).GetNbEq(), 3);
  fListe->EnleveLeDernier();

  // No eye: the support plane alone; the run's mask is nothing.
  t.CalculEqV(*fListe, SansOeil());
  ASSERT_EQ(Membres().size(), 1u);
  EXPECT_EQ(Plans(0).GetNbEq(), 1);
  fListe->EnleveLeDernier();
  PrmTest prm;
  prm.fObs = SansOeil();
  prm.fListe = fListe;
  t.CalculMasque(prm);
  EXPECT_TRUE(Membres().empty());
  EXPECT_EQ(Total(), 0);

  // Two equal consecutive corners; three collinear ones.
  t.Init(P(0, 0), P(0, 0), P(10, 10));
  t.CalculEqV(*fListe, Oeil(kOeil));
  EXPECT_TRUE(Membres().empty());
  EXPECT_EQ(Nb(337), 1);
  EXPECT_EQ(Classe(337), "VolFac3");
  t.Init(P(0, 0), P(10, 0), P(20, 0));
  t.CalculEqV(*fListe, Oeil(kOeil));
  EXPECT_TRUE(Membres().empty());
  EXPECT_EQ(Nb(338), 1);
}

TEST_F(VolumeTest, QuadrilateralRoutesCollapsedWarpedAndConcaveFaces) {
  struct Cas {
    const char* nom;
    XPoint3 c[4];
    size_t faclips;
    int32_t plans;  // of the first record
    int32_t anomalie;
  };
  const Cas cas[] = {
      {"square", {P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)}, 1, 5, 0},
      {"corners 1 and 2 merged", {P(0, 0), P(1000, 0), P(1000, 1), P(0, 1000)}, 1, 4, 0},
      {"warped", {P(0, 0), P(1000, 0), P(1000, 1000, 300), P(0, 1000)}, 2, 4, 0},
      {"concave", {P(0, 0), P(1000, 0), P(200, 200), P(0, 1000)}, 0, 0, 835},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    gBilanPers.RAZGenerale();
    fListe->Init(fZone.octets, kCodeCA);
    fListe->AjouteFixe(kCodePA);
    VolFac4 q;
    q.Init(c.c);
    q.CalculEqV(*fListe, Oeil(P(300, 300, 1000)));
    ASSERT_EQ(Membres().size(), c.faclips);
    if (c.faclips > 0) {
      EXPECT_EQ(Plans(0).GetNbEq(), c.plans);
    }
    if (c.anomalie != 0) {
      EXPECT_EQ(Nb(c.anomalie), 1);
      EXPECT_EQ(Nb(344), 1);
    } else {
      EXPECT_EQ(Total(), 0);
    }
  }
  // The merged corners work as the triangle (P1, P3, P0).
  VolFac4 q;
  const XPoint3 m[4] = {P(0, 0), P(1000, 0), P(1000, 1), P(0, 1000)};
  q.Init(m);
  VolFac3 t;
  ASSERT_TRUE(q.IsFac3(t));
  EXPECT_TRUE(Proche(t.GetPoint(0), m[1]));
  EXPECT_TRUE(Proche(t.GetPoint(1), m[3]));
  EXPECT_TRUE(Proche(t.GetPoint(2), m[0]));
  // The square hides what lies behind it, its whole area (the support plane moved to the corner
  // farthest behind is the same plane).
  fListe->Init(fZone.octets, kCodeCA);
  fListe->AjouteFixe(kCodePA);
  const XPoint3 carre[4] = {P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)};
  q.Init(carre);
  q.CalculEqV(*fListe, Oeil(P(500, 500, 1000)));
  EXPECT_EQ(fListe->ExactVoirP(P(900, 900, -10)), kCodeCA);
  EXPECT_EQ(fListe->ExactVoirP(P(1200, 900, -10)), kCodeVI);
}

TEST_F(VolumeTest, RunMaskFollowsTheMaskingModeAndTheSectionDomain) {
  VolFac3 t;
  t.Init(kTri);
  PrmTest prm;
  prm.fObs = Oeil(kOeil);
  prm.fListe = fListe;
  for (bool cacheInt : {true, false}) {
    fListe->Init(fZone.octets, kCodeCA);
    fListe->AjouteFixe(kCodePA);
    prm.fCacheInt = cacheInt;
    t.CalculMasque(prm);
    ASSERT_EQ(Membres().size(), 1u);
    EXPECT_EQ(Plans(0).GetVue(), cacheInt ? kCodeVI : kCodeCA);
    EXPECT_EQ(Plans(0).GetVueInit(), cacheInt ? kCodeCA : kCodeVI);
    // Either way the region behind the face is the one the list hides.
    EXPECT_EQ(fListe->ExactVoirP(P(250, 250, -100)), cacheInt ? kCodeCA : kCodeVI);
    EXPECT_EQ(fListe->ExactVoirP(P(250, 250, 100)), cacheInt ? kCodeVI : kCodeCA);
  }

  // An opaque domain bounded by x = 500: nothing for a face outside it, the plain mask inside,
  // one more plane across its boundary.
  prm.fCacheInt = true;
  prm.fOpaque = true;
  prm.fBorne.Init(P(500, 0, 0), XVecteur3(-1, 0, 0));
  struct Cas {
    CodeVue domaine;
    size_t faclips;
    int32_t plans;
  };
  for (const Cas& c : {Cas{kCodeVI, 0, 0}, Cas{kCodeCA, 1, 4}, Cas{kCodePA, 1, 5}}) {
    fListe->Init(fZone.octets, kCodeCA);
    fListe->AjouteFixe(kCodePA);
    prm.fDomaine = c.domaine;
    t.CalculMasqueInterCoupe(prm, 1);
    ASSERT_EQ(Membres().size(), c.faclips);
    if (c.faclips > 0) {
      EXPECT_EQ(Plans(0).GetNbEq(), c.plans);
    }
  }
  // Across the boundary only the part of the face inside the domain masks.
  EXPECT_EQ(fListe->ExactVoirP(P(600, 100, -100)), kCodeCA);
  EXPECT_EQ(fListe->ExactVoirP(P(150, 100, -100)), kCodeVI);
}

TEST_F(VolumeTest, OutlineMeetsAPlane) {
  VolFac3 t;
  t.Init(kTri);
  XPoint3 deux[2];
  // Through P0 and across the opposite edge.
  XPlan q(P(0, 0, 0), XVecteur3(1, -1, 0));
  ASSERT_EQ(t.GetBip(deux, q), 2);
  EXPECT_TRUE(Proche(deux[0], P(0, 0)));
  EXPECT_TRUE(Proche(deux[1], P(500, 500)));
  EXPECT_EQ(t.GetBip(deux, XPlan(P(5000, 0, 0), XVecteur3(1, 0, 0))), 0);
}

// The tetrahedron A B C D seen from below its base: the outline is A B C, D projects inside it.
TEST_F(VolumeTest, SilhouetteFlagsOfAClosedSolidMarkItsOutline) {
  const XPoint3 A = P(0, 0, 0), B = P(1000, 0, 0), C = P(0, 1000, 0), D = P(0, 0, 1000);
  const XPoint3 faces[4][3] = {{A, B, C}, {A, B, D}, {A, C, D}, {B, C, D}};
  Zone z(2000);
  auto* g = new (z.Debut()) VolGroupe;
  g->Init(z.octets);
  for (const auto& f : faces) ASSERT_TRUE(g->AjouteFac3(f));
  const PVec3 oeil = Oeil(P(300, 300, -1000));
  auto contour = [&](const XPoint3& p, const XPoint3& q) {
    auto est = [&](const XPoint3& a, const XPoint3& b) {
      return (p == a && q == b) || (p == b && q == a);
    };
    return est(A, B) || est(B, C) || est(C, A);
  };
  int32_t total = 0;
  for (const auto& f : faces) {
    VolFac3 t;
    t.Init(f);
    t.SetBord(*g, oeil);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(t.IsBord(i), contour(t.GetPoint(i), t.GetPoint(i + 1)));
      total += t.IsBord(i);
    }
  }
  EXPECT_EQ(total, 6);
}

// A face that is not flat gives a prism clip per triangle, so that a line through either half is
// caught.
TEST_F(VolumeTest, WarpedQuadrilateralGivesAPrismClipPerTriangle) {
  Zone z1(Faclip::EvalueTaille(5)), z2(Faclip::EvalueTaille(5));
  auto* f = new (z1.Debut()) Faclip;
  f->SetTaille(z1.octets);
  auto* g = new (z2.Debut()) Faclip;
  g->SetTaille(z2.octets);
  VolFac4 q;
  const XPoint3 c[4] = {P(0, 0), P(1000, 0), P(1000, 1000, 300), P(0, 1000)};
  q.Init(c);
  ASSERT_EQ(q.CalculEqC(*f, g), 2);
  // (P0, P1, P2) covers the corner near P1, (P2, P3, P0) the corner near P3.
  EXPECT_EQ(f->ExactVoirP(P(900, 100, 30)), kCodeVI);
  EXPECT_EQ(g->ExactVoirP(P(900, 100, 30)), kCodeCA);
  EXPECT_EQ(f->ExactVoirP(P(100, 900, 30)), kCodeCA);
  EXPECT_EQ(g->ExactVoirP(P(100, 900, 30)), kCodeVI);
  // A flat face fills one record; an incoherent one clears it and reports 847.
  const XPoint3 carre[4] = {P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)};
  q.Init(carre);
  ASSERT_EQ(q.CalculEqC(*f, g), 1);
  EXPECT_EQ(f->GetNbEq(), 4);
  EXPECT_EQ(f->ExactVoirP(P(500, 500, 900)), kCodeVI);
  EXPECT_EQ(f->ExactVoirP(P(1500, 500, 0)), kCodeCA);
  const XPoint3 concave[4] = {P(0, 0), P(1000, 0), P(200, 200), P(0, 1000)};
  q.Init(concave);
  EXPECT_EQ(q.CalculEqC(*f), 0);
  EXPECT_EQ(f->GetNbEq(), 0);
  EXPECT_EQ(Nb(847), 1);
}

// Groups are seen from higher up: their flat box, widened by its own mask, must not hold the eye.
const XPoint3 kHaut = P(200, 200, 3000);

TEST_F(VolumeTest, GroupNestsTheMasksOfSeveralMembers) {
  Zone z(4000);
  auto* g = new (z.Debut()) VolGroupe;
  g->Init(z.octets);
  EXPECT_EQ(g->GetTaille(), sizeof(VolGroupe));
  // No member: nothing.
  g->CalculEqV(*fListe, Oeil(kHaut));
  EXPECT_TRUE(Membres().empty());
  // One member: its own mask, no nested list.
  ASSERT_TRUE(g->AjouteFac3(kTri));
  g->CalculEqV(*fListe, Oeil(kHaut));
  ASSERT_EQ(Membres().size(), 1u);
  EXPECT_EQ(Plans(0).GetNbEq(), 4);
  fListe->EnleveLeDernier();
  // Two: one nested list, a global entry then both faces' masks.
  const XPoint3 tri2[3] = {P(2000, 0, 0), P(3000, 0, 0), P(2000, 1000, 0)};
  ASSERT_TRUE(g->AjouteFac3(tri2));
  EXPECT_EQ(g->GetTaille(), sizeof(VolGroupe) + 2 * sizeof(VolFac3));
  g->SetIDElem(77);
  g->CalculEqV(*fListe, Oeil(kHaut));
  ASSERT_EQ(Membres().size(), 1u);
  auto* l = static_cast<EqListe*>(Membres()[0]);
  EXPECT_EQ(l->GetNbElem(), 3);
  EXPECT_EQ(l->GetIDElem(), 77);
  EXPECT_EQ(l->GetVue(), kCodeCA);
  EXPECT_EQ(fListe->ExactVoirP(P(250, 250, -100)), kCodeCA);
  EXPECT_EQ(fListe->ExactVoirP(P(2250, 250, -100)), kCodeCA);
  EXPECT_EQ(fListe->ExactVoirP(P(1500, 250, -100)), kCodeVI);
  // The flat box's equation heads the list: it answers alone for what lies beside both faces, and
  // lets the members answer within its shadow.
  EXPECT_EQ(l->VoirP(P(1500, 5000, -100)), kCodeVI);
  EXPECT_EQ(l->VoirP(P(1500, 250, -100)), kCodePA);
  fListe->EnleveLeDernier();
  // The anti-equation: the same region, answers exchanged.
  g->CalculAntiEq(*fListe, Oeil(kHaut));
  ASSERT_EQ(Membres().size(), 1u);
  l = static_cast<EqListe*>(Membres()[0]);
  EXPECT_EQ(l->GetVue(), kCodeVI);
  EXPECT_EQ(l->ExactVoirP(P(2250, 250, -100)), kCodeVI);
  EXPECT_EQ(l->ExactVoirP(P(1500, 250, -100)), kCodeCA);
  EXPECT_EQ(l->VoirP(P(1500, 5000, -100)), kCodeCA);

  // The box covers every corner; Voir answers from the box, then from the members.
  const Envelope e = g->GetVolume();
  EXPECT_TRUE(Proche(e.GetMin(), P(0, 0, 0)));
  EXPECT_TRUE(Proche(e.GetMax(), P(3000, 1000, 0)));
  EXPECT_EQ(g->Voir(XPlan(P(0, 0, -10), XVecteur3(0, 0, 1))), kCodeVI);
  EXPECT_EQ(g->Voir(XPlan(P(1500, 0, 0), XVecteur3(1, 0, 0))), kCodePA);
  EXPECT_EQ(Total(), 0);
}

TEST_F(VolumeTest, GroupRoomChecks) {
  // A nested group needs its own bytes free: one fewer is refused (328).
  const uint32_t t = sizeof(VolGroupe);
  Zone z(2 * t);
  auto* g = new (z.Debut()) VolGroupe;
  g->Init(2 * t - 1);
  EXPECT_EQ(g->GetSGroupe(), nullptr);
  EXPECT_EQ(Nb(328), 1);
  g->Init(2 * t);
  VolGroupe* s = g->GetSGroupe();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetTailleMax(), t);
  EXPECT_FALSE(s->AjouteFac3(kTri));
  EXPECT_EQ(Nb(330), 1);
  EXPECT_TRUE(g->AjouteLeSuivant());
  EXPECT_EQ(g->GetNbElem(), 1);
  // No room for a member: nothing changes.
  g->Init(t + sizeof(VolFac4) - 8);
  EXPECT_FALSE(g->AjouteFac4(kTri));
  EXPECT_EQ(Nb(332), 1);
  EXPECT_EQ(g->GetNbElem(), 0);
}

TEST_F(VolumeTest, GroupRunMaskOpensASubListForSeveralMembers) {
  Zone z(4000);
  auto* g = new (z.Debut()) VolGroupe;
  g->Init(z.octets);
  const XPoint3 tri2[3] = {P(2000, 0, 0), P(3000, 0, 0), P(2000, 1000, 0)};
  ASSERT_TRUE(g->AjouteFac3(kTri));
  ASSERT_TRUE(g->AjouteFac3(tri2));
  PrmTest prm;
  prm.fObs = Oeil(kHaut);
  prm.fListe = fListe;
  g->CalculMasque(prm);
  ASSERT_EQ(Membres().size(), 1u);
  auto* l = static_cast<EqListe*>(Membres()[0]);
  EXPECT_EQ(l->GetNbElem(), 3);
  EXPECT_EQ(fListe->ExactVoirP(P(250, 250, -100)), kCodeCA);
  EXPECT_EQ(fListe->ExactVoirP(P(1500, 250, -100)), kCodeVI);
  // The box's own mask comes first and answers alone beside the group.
  EXPECT_EQ(l->VoirP(P(1500, 5000, -100)), kCodeVI);
  EXPECT_EQ(l->VoirP(P(1500, 250, -100)), kCodePA);
  // Without the hide-interior flag the same region is the inside of a clip form.
  fListe->EnleveLeDernier();
  prm.fCacheInt = false;
  g->CalculMasque(prm);
  ASSERT_EQ(Membres().size(), 1u);
  l = static_cast<EqListe*>(Membres()[0]);
  EXPECT_EQ(l->GetVue(), kCodeVI);
  EXPECT_EQ(l->ExactVoirP(P(250, 250, -100)), kCodeVI);
  EXPECT_EQ(l->ExactVoirP(P(1500, 250, -100)), kCodeCA);
  EXPECT_EQ(l->VoirP(P(1500, 5000, -100)), kCodeCA);
  EXPECT_EQ(Total(), 0);
  prm.fCacheInt = true;
  // A run without a list cannot open the sub-list.
  prm.fListe = nullptr;
  g->CalculMasque(prm);
  EXPECT_EQ(Nb(336), 1);
  // A box wholly outside the section domain gives nothing.
  prm.fListe = fListe;
  fListe->EnleveLeDernier();
  prm.fDomaine = kCodeVI;
  g->CalculMasqueInterCoupe(prm, 0);
  EXPECT_TRUE(Membres().empty());
}

}  // namespace

// The walk keeps the volume its element has just built, for that element and clip (or any clip),
// while the element is walked; an element built twice (placements) keeps none, nor does a build outside
// the walk or of another element.
TEST(VolumeRetenuTest, KeptOnceForTheWalkedElementOnly) {
  VolFac3 a;
  VolFac3 b;
  const int element = 0, autre = 0, clip = 0;
  VolPers::Retiens(&element, &clip, a);
  EXPECT_EQ(VolPers::Retenu(&element, &clip), nullptr);
  {
    const VolPers::Retenue marche(&element);
    VolPers::Retiens(&autre, &clip, b);
    EXPECT_EQ(VolPers::Retenu(&autre, &clip), nullptr);
    VolPers::Retiens(&element, &clip, a);
    EXPECT_EQ(VolPers::Retenu(&element, &clip), &a);
    EXPECT_EQ(VolPers::Retenu(&element, nullptr), nullptr);
    EXPECT_EQ(VolPers::Retenu(&element), &a);
    VolPers::Retiens(&element, &clip, b);
    EXPECT_EQ(VolPers::Retenu(&element, &clip), nullptr);
    EXPECT_EQ(VolPers::Retenu(&element), nullptr);
  }
  const VolPers::Retenue suivante(&element);
  EXPECT_EQ(VolPers::Retenu(&element, &clip), nullptr);
}
