// Contour volumes: their sizes and room checks, the plane sets of a convex outline and the nested
// concave mask of an L-shaped one for an eye point, an eye direction and no eye, the crossings
// with a plane, and an L-shaped outline hiding a segment behind it in the engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

#include "SurpluTest.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmMasque.h"
#include "hiddenline/VolContour.h"

namespace {

PVec3 Direction(const XVecteur3& v) {
  PVec3 e;
  e.Init(v);
  return e;
}

struct CasContour {
  XPoint3 p;
  CodeVue vue;
};

const XPoint3 kCarreContour[4] = {P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)};
// An L whose notch is the square x, y in 1000..2000.
const XPoint3 kL[6] = {P(0, 0),       P(2000, 0),    P(2000, 1000),
                       P(1000, 1000), P(1000, 2000), P(0, 2000)};

class VolContourTest : public SurpluTest {
 protected:
  void SetUp() override {
    SurpluTest::SetUp();
    Vider();
  }
  void Vider() {
    fListe = new (fZone.Debut()) EqListe;
    fListe->Init(fZone.octets, kCodeCA);
    fListe->AjouteFixe(kCodePA);
  }
  // A contour volume of the given class built in place with the given room.
  template <class V>
  V* Volume(const XPoint3* t, int32_t n, uint32_t room) {
    auto* v = new (fVol.Debut()) V;
    v->SetTaille(room);
    v->Init(t, n);
    return v;
  }
  int32_t NbMembres() { return fListe->GetNbElem() - 1; }
  EqPers* Membre(int32_t i) {
    EqPers* m = fListe->GetFirst();
    while (i-- > 0) m = fListe->GetNext(m);
    return m;
  }
  void Verifie(std::initializer_list<CasContour> cas) {
    for (const CasContour& c : cas)
      EXPECT_EQ(fListe->ExactVoirP(c.p), c.vue) << c.p.x << " " << c.p.y << " " << c.p.z;
  }

  Zone fZone{40000};
  Zone fVol{4000};
  EqListe* fListe = nullptr;
};

TEST_F(VolContourTest, SizesAndRoom) {
  EXPECT_EQ(VolContour::EvalueTaille(2), VolContour::EvalueTaille(3));
  EXPECT_EQ(VolContour::EvalueTaille(3), VolContour::EvalueTaille());
  EXPECT_EQ(VolContour::EvalueTaille(5) - VolContour::EvalueTaille(3), 2 * sizeof(XPoint3));

  auto* v = Volume<VolContourCC>(kL, 6, fVol.octets);
  EXPECT_EQ(v->GetNbElem(), 6);
  EXPECT_EQ(v->GetTaille(), VolContour::EvalueTaille(6));
  EXPECT_FALSE(v->EstVide());
  EXPECT_TRUE(Proche(v->GetPoint(5), kL[5]));
  EXPECT_TRUE(Proche(v->GetPoint(6), kL[0]));
  EXPECT_TRUE(Proche(XPoint3() + v->GetVecteur(), P(-2000, 0)));
  EXPECT_TRUE(Proche(v->GetVolume().GetMax(), P(2000, 2000)));

  EXPECT_EQ(Total(), 0);
  EXPECT_TRUE(Volume<VolContourCV>(kL, 2, fVol.octets)->EstVide());
  gBilanPers.RAZGenerale();  // two points make no plane: the kernel says so

  // Room for three corners only.
  v = Volume<VolContourCC>(kL, 6, VolContour::EvalueTaille(3));
  EXPECT_EQ(v->GetNbElem(), 0);
  EXPECT_TRUE(v->EstVide());
  EXPECT_EQ(Nb(0), 1);
  EXPECT_EQ(Classe(0), "VolContour");
  EXPECT_EQ(Fichier(0), "Source/S2/Pers/S/PersVol");
}

TEST_F(VolContourTest, ConvexOutlineIsOnePlaneSet) {
  auto* v = Volume<VolContourCV>(kCarreContour, 4, fVol.octets);
  v->CalculEqV(*fListe, Oeil(P(500, 500, 1000)));
  ASSERT_EQ(NbMembres(), 1);
  auto* f = static_cast<Faclip*>(Membre(0));
  EXPECT_EQ(f->GetNbEq(), 5);
  EXPECT_EQ(f->GetVueInit(), kCodeCA);
  EXPECT_LE(f->GetTaille(), v->GetTailleMasque());
  Verifie(
      {{P(500, 500, -1000), kCodeCA}, {P(500, 500, 500), kCodeVI}, {P(2500, 500, -1000), kCodeVI}});

  Vider();
  v->CalculEqV(*fListe, SansOeil());
  ASSERT_EQ(NbMembres(), 1);
  EXPECT_EQ(static_cast<Faclip*>(Membre(0))->GetNbEq(), 4);
  Verifie({{P(500, 500, -1000), kCodeCA},
           {P(500, 500, 1000), kCodeCA},
           {P(1500, 500, -1000), kCodeVI}});

  // The anti-equation shows the pencil beyond the outline and hides the rest.
  Vider();
  v->CalculAntiEq(*fListe, Oeil(P(500, 500, 1000)));
  Verifie(
      {{P(500, 500, -1000), kCodeVI}, {P(500, 500, 500), kCodeCA}, {P(2500, 500, -1000), kCodeCA}});
}

// The L's concave mask has a face for each edge across the counting direction (edges 1, 3 and 5);
// what lies beyond the notch stays visible.
TEST_F(VolContourTest, ConcaveOutlineHidesThroughItsPencilOnly) {
  auto* v = Volume<VolContourCC>(kL, 6, fVol.octets);
  const PVec3 oeil = Oeil(P(1000, 1000, 5000));
  v->CalculEqV(*fListe, oeil);
  ASSERT_EQ(NbMembres(), 1);
  auto* g = static_cast<EqListe*>(Membre(0));
  ASSERT_EQ(g->GetNbElem(), 3);
  EXPECT_EQ(g->GetVue(), kCodeVI);
  EXPECT_EQ(g->GetGlobal()->GetVue(), kCodePA);
  auto* c = static_cast<EqConcave*>(g->GetFirst());
  EXPECT_EQ(c->GetNbElem(), 3);
  auto* f = static_cast<Faclip*>(g->GetNext(c));
  EXPECT_EQ(f->GetNbEq(), 1);
  EXPECT_EQ(f->GetVueInit(), kCodeCA);
  EXPECT_LE(g->GetTaille(), v->GetTailleMasque());
  // The estimate is what is built, the nested list's fixed entry included, with a face for every
  // edge; the edges along the counting direction leave theirs unused.
  EXPECT_EQ(g->GetTaille() + (6 - c->GetNbElem()) * EqConcave::TailleFace(),
            v->GetTailleMasque());
  Verifie({{P(500, 500, -1000), kCodeCA},
           {P(1500, 1500, -1000), kCodeVI},
           {P(500, 500, 1000), kCodeVI},
           {P(2600, 600, -1000), kCodeVI}});

  // A parallel view from above, and no eye at all: the prism under the outline.
  for (const PVec3& e : {Direction(XVecteur3(0, 0, 1)), SansOeil()}) {
    Vider();
    v->CalculEqV(*fListe, e);
    Verifie({{P(500, 500, -1000), kCodeCA},
             {P(1500, 500, -1000), kCodeCA},
             {P(1500, 1500, -1000), kCodeVI},
             {P(2500, 500, -1000), kCodeVI}});
  }

  // The anti-equation: only what is seen through the L beyond it.
  Vider();
  v->CalculAntiEq(*fListe, oeil);
  Verifie({{P(500, 500, -1000), kCodeVI},
           {P(1500, 1500, -1000), kCodeCA},
           {P(500, 500, 1000), kCodeCA}});

  // Through the run's parameters.
  struct Run final : PrmMasque {
    PVec3 oeil;
    EqListe* liste;
    PVec3 GetObs() override { return oeil; }
    EqListe* GetMasque() override { return liste; }
    bool IsCacheInt() override { return true; }
  };
  Vider();
  Run run;
  run.oeil = oeil;
  run.liste = fListe;
  v->CalculMasque(run);
  Verifie({{P(500, 500, -1000), kCodeCA}, {P(1500, 1500, -1000), kCodeVI}});
  EXPECT_EQ(Total(), 0);
}

TEST_F(VolContourTest, PlaneCrossingsKeepTheFarthestTwo) {
  // A comb of two teeth crossed by the line y = 500: four crossings at x = 0, 1000, 2000, 3000.
  const XPoint3 peigne[8] = {P(0, 0),      P(3000, 0),   P(3000, 1000), P(2000, 1000),
                             P(2000, 200), P(1000, 200), P(1000, 1000), P(0, 1000)};
  auto* v = Volume<VolContourCC>(peigne, 8, fVol.octets);
  XPlan q;
  q.Init(P(0, 500), XVecteur3(0, 1, 0));
  XPoint3 deux[2];
  ASSERT_EQ(v->GetBip(deux, q), 2);
  const double xmin = std::min(deux[0].x, deux[1].x), xmax = std::max(deux[0].x, deux[1].x);
  EXPECT_NEAR(xmin, 0, 1e-6);
  EXPECT_NEAR(xmax, 3000, 1e-6);
  q.Init(P(0, 5000), XVecteur3(0, 1, 0));
  EXPECT_EQ(v->GetBip(deux, q), 0);
}

// In the engine: the segment under the L, seen from above, is hidden where the L covers it and
// visible where it runs under the notch.
TEST_F(VolContourTest, LShapedVolumeHidesTheSegmentBehindIt) {
  auto* v = Volume<VolContourCC>(kL, 6, fVol.octets);
  v->CalculEqV(*fListe, Oeil(P(1000, 1000, 5000)));
  PersSeg s;
  s.SetContour(P(0, 0, -1000), P(2400, 2400, -1000));
  fListe->PartVisible(s);
  ASSERT_EQ(s.GetNbSousElement(), 1);
  // Seen from the eye, the point (x, x, -1000) lies over (1000 + (x - 1000) 5/6) on the L's plane:
  // inside the L below x = 1000, over the notch and beyond after it.
  EXPECT_NEAR(s.GetDebutSousElement(0).x, 1000, 10);
  EXPECT_TRUE(Proche(s.GetFinSousElement(0), P(2400, 2400, -1000), 1e-3));

  // The same segment in front of the L is not hidden.
  PersSeg devant;
  devant.SetContour(P(0, 0, 1000), P(2400, 2400, 1000));
  fListe->PartVisible(devant);
  EXPECT_EQ(devant.VisibleGlobal(), kCodeVI);
}

}  // namespace

namespace {

// A section that keeps the half-space x < 1000 as its one opaque domain.
struct Coupe final : PrmMasque {
  PVec3 oeil;
  EqListe* liste = nullptr;
  bool opaque = true;
  PVec3 GetObs() override { return oeil; }
  EqListe* GetMasque() override { return liste; }
  bool IsCacheInt() override { return true; }
  bool IsOpaque(int32_t) override { return opaque; }
  int32_t GetInterPlan(XPlan* plans, int32_t) override {
    plans[0].Init(P(1000, 0), XVecteur3(1, 0, 0));
    return 1;
  }
};

// Within a section domain the outline hides only through its part inside the domain.
TEST_F(VolContourTest, InASectionDomainOnlyThePartInsideHides) {
  std::vector<uint64_t> aux(20000 / 8);
  EqListe* avant = EqPers::fAuxil;
  EqPers::InitAuxil(aux.data(), 20000);
  const XPoint3 carre[4] = {P(0, 0), P(2000, 0), P(2000, 2000), P(0, 2000)};
  auto* v = Volume<VolContourCV>(carre, 4, fVol.octets);
  Coupe c;
  c.oeil = Oeil(P(1000, 1000, 5000));
  c.liste = fListe;
  v->CalculMasqueInterCoupe(c, 0);
  ASSERT_EQ(NbMembres(), 1);
  Verifie(
      {{P(500, 1000, -10), kCodeCA}, {P(1500, 1000, -10), kCodeVI}, {P(500, 1000, 10), kCodeVI}});

  // A domain that is not opaque appends nothing.
  Vider();
  c.opaque = false;
  v->CalculMasqueInterCoupe(c, 0);
  EXPECT_EQ(NbMembres(), 0);
  EqPers::fAuxil = avant;
  EXPECT_EQ(Total(), 0);
}

}  // namespace
