// Polygons and hipped roofs: area, orientation and aligned points of an outline, the inward offset
// of its corners, the limits of a ring of panes, the whole roof over squares, rectangles and an
// L-shaped outline; the small point set with use counts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MoteurTest.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/PContour.h"

namespace {

// The panes and edges a roof is made of, as given.
class Toit final : public RecepteurPans {
 public:
  void AjouterSegment(const XPoint3& a, const XPoint3& b) override { fAretes.push_back({a, b}); }
  void AjouterFacette4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                       const XPoint3& d) override {
    fPans.push_back({a, b, c, d});
  }
  // The panes' area seen from above: a hipped roof covers its outline exactly once.
  double AirePlan() const {
    double s = 0;
    for (const auto& q : fPans) {
      double a = 0;
      for (int i = 0; i < 4; ++i) a += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
      s += std::fabs(a) / 2;
    }
    return s;
  }
  double HauteurMax() const {
    double h = 0;
    for (const auto& q : fPans)
      for (const auto& p : q) h = std::max(h, p.z);
    return h;
  }
  std::vector<std::vector<XPoint3>> fPans;
  std::vector<std::vector<XPoint3>> fAretes;
};

class PContourTest : public MoteurTest {
 protected:
  void SetUp() override {
    MoteurTest::SetUp();
    ASSERT_EQ(InitBufferPers(), 0);
  }
  void TearDown() override {
    DeleteBufPers();
    MoteurTest::TearDown();
  }
};

const double kPente = 0.5;  // radians

std::vector<XPoint3> Rectangle(double l, double h, bool horaire = false) {
  std::vector<XPoint3> t = {P(0, 0), P(l, 0), P(l, h), P(0, h)};
  if (horaire) std::swap(t[1], t[3]);
  return t;
}

TEST_F(PContourTest, AreaOrientationAndAlignedPoints) {
  std::vector<XPoint3> t = Rectangle(10000, 10000);
  PContour c;
  c.Init(t.data(), 4);
  EXPECT_DOUBLE_EQ(c.GetAire(), 1e8);
  EXPECT_TRUE(c.IsTrigo());
  EXPECT_GT(c.GetNormal().z, 0.0);
  std::vector<XPoint3> h = Rectangle(10000, 10000, true);
  PContour ch;
  ch.Init(h.data(), 4);
  EXPECT_TRUE(ch.IsHoraire());
  EXPECT_GT(ch.GetNormal().z, 0.0);

  // A point in the middle of a side, another within the tolerance of a corner, and the first
  // point itself in the middle of the closing side: all dropped.
  std::vector<XPoint3> s = {P(0, 5000),  P(0, 0),         P(5000, 0), P(10000, 0),
                            P(10000, 1), P(10000, 10000), P(0, 10000)};
  PContour c2;
  c2.Init(s.data(), static_cast<int32_t>(s.size()));
  ASSERT_EQ(c2.EnleveAligne(), 4);
  EXPECT_NEAR(c2.GetAire(), 1e8, 1e4);
  EXPECT_EQ(Total(), 0);
}

TEST_F(PContourTest, OutlineWithoutAreaIsTakenCounterClockwise) {
  std::vector<XPoint3> t = {P(0, 0), P(5000, 0), P(10000, 0)};
  PContour c;
  c.Init(t.data(), 3);
  EXPECT_EQ(c.GetAire(), 0.0);
  EXPECT_TRUE(c.IsTrigo());
  EXPECT_EQ(Nb(0), 1);
  EXPECT_EQ(Classe(0), "PContour");
  EXPECT_EQ(Fichier(0), "Source/S2/Pers/S/PersGeo");
}

// The offset goes inwards whatever the orientation, and outwards for a negative distance.
TEST_F(PContourTest, CornersMoveInwardsInEitherOrientation) {
  for (bool horaire : {false, true}) {
    std::vector<XPoint3> t = Rectangle(10000, 10000, horaire), in(4);
    PContourRoof r;
    r.Init(t.data(), in.data(), 4);
    r.GetContourInterne(1000, 300);
    for (int32_t i = 0; i < 4; ++i) {
      const XPoint3 attendu(t[i].x == 0 ? 1000 : 9000, t[i].y == 0 ? 1000 : 9000, 300);
      EXPECT_TRUE(Proche(in[i], attendu, 1e-6)) << horaire << " " << i;
    }
    r.Elargir(1000);
    EXPECT_DOUBLE_EQ(r.GetAire(), 12000.0 * 12000.0);
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(std::fabs(t[i].x - 5000), 6000, 1e-6) << i;
      EXPECT_NEAR(std::fabs(t[i].y - 5000), 6000, 1e-6) << i;
      EXPECT_EQ(t[i].z, 0.0);
    }
  }
  // A re-entrant corner moves towards the inside too.
  std::vector<XPoint3> l = {P(0, 0),         P(20000, 0),     P(20000, 10000),
                            P(10000, 10000), P(10000, 20000), P(0, 20000)},
                       in(6);
  PContourRoof r;
  r.Init(l.data(), in.data(), 6);
  EXPECT_TRUE(Proche(r.GetPointInterne(3, 1000, 0), P(9000, 9000), 1e-6));
  EXPECT_TRUE(Proche(r.GetPointInterne(0, 1000, 0), P(1000, 1000), 1e-6));
}

// A square of side 10 m: every edge can move 5 m; one ring of four panes rises to one apex, after
// which nothing is left.
TEST_F(PContourTest, SquareRoofRisesToOneApex) {
  std::vector<XPoint3> t = Rectangle(10000, 10000), in(4);
  PContourRoof r;
  r.Init(t.data(), in.data(), 4);
  EXPECT_NEAR(r.GetLimiteMaxi(), 10000 * std::sqrt(2.0), 1e-6);
  for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(r.GetLimite(i), 5000, 1e-6) << i;
  EXPECT_NEAR(r.GetLimite(), 5000, 1e-6);

  Toit toit;
  ASSERT_EQ(r.GetTourPan(toit, kPente), 0);
  ASSERT_EQ(toit.fPans.size(), 4u);
  EXPECT_EQ(toit.fAretes.size(), 12u);
  const XPoint3 sommet(5000, 5000, 5000 * std::tan(kPente));
  for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(Proche(in[i], sommet, 1e-6)) << i;
  r.TransfertContour();
  EXPECT_EQ(r.EnleveAligne(), 0);

  std::vector<XPoint3> t2 = Rectangle(10000, 10000, true), in2(4);
  PContourRoof r2;
  r2.Init(t2.data(), in2.data(), 4);
  Toit toit2;
  r2.GetToutPan(toit2, kPente);
  EXPECT_EQ(toit2.fPans.size(), 4u);
  EXPECT_NEAR(toit2.AirePlan(), 1e8, 1e-3);
  EXPECT_NEAR(toit2.HauteurMax(), sommet.z, 1e-6);
  EXPECT_EQ(Total(), 0);
}

// A rectangle of 20 m by 10 m: the ring stops at 5 m where the inner outline has become the ridge.
TEST_F(PContourTest, RectangleRoofEndsOnARidge) {
  std::vector<XPoint3> t = Rectangle(20000, 10000), in(4);
  PContourRoof r;
  r.Init(t.data(), in.data(), 4);
  EXPECT_NEAR(r.GetLimite(), 5000, 1e-6);
  Toit toit;
  r.GetToutPan(toit, kPente);
  ASSERT_EQ(toit.fPans.size(), 4u);
  const double h = 5000 * std::tan(kPente);
  EXPECT_TRUE(Proche(in[0], P(5000, 5000, h), 1e-6));
  EXPECT_TRUE(Proche(in[1], P(15000, 5000, h), 1e-6));
  EXPECT_TRUE(Proche(in[2], P(15000, 5000, h), 1e-6));
  EXPECT_TRUE(Proche(in[3], P(5000, 5000, h), 1e-6));
  EXPECT_NEAR(toit.AirePlan(), 2e8, 1e-3);
  EXPECT_EQ(Total(), 0);
}

// Outlines with a re-entrant corner: the panes still cover the outline exactly once, no higher
// than half the narrowest width allows.
TEST_F(PContourTest, LShapedAndUShapedRoofsCoverTheirOutline) {
  struct Cas {
    const char* nom;
    std::vector<XPoint3> t;
    double aire;
  } cas[] = {
      {"L",
       {P(0, 0), P(20000, 0), P(20000, 10000), P(10000, 10000), P(10000, 20000), P(0, 20000)},
       3e8},
      {"U",
       {P(0, 0), P(30000, 0), P(30000, 20000), P(20000, 20000), P(20000, 10000), P(10000, 10000),
        P(10000, 20000), P(0, 20000)},
       5e8},
  };
  for (auto& c : cas) {
    std::vector<XPoint3> in(c.t.size());
    PContourRoof r;
    r.Init(c.t.data(), in.data(), static_cast<int32_t>(c.t.size()));
    Toit toit;
    r.GetToutPan(toit, kPente);
    EXPECT_GE(toit.fPans.size(), c.t.size()) << c.nom;
    EXPECT_NEAR(toit.AirePlan(), c.aire, c.aire * 1e-6) << c.nom;
    EXPECT_NEAR(toit.HauteurMax(), 5000 * std::tan(kPente), 1e-3) << c.nom;
    EXPECT_EQ(Total(), 0) << c.nom;
  }
}

TEST_F(PContourTest, PointSetWithUseCounts) {
  const XPoint3 t[3] = {P(0, 0, 0), P(100, 0, 0), P(0, 0, 100)};
  MultiPnt m;
  EXPECT_TRUE(m.EstVide());
  m.Init(t, 3);
  EXPECT_EQ(m.GetNbUsePoint(), 3);
  m.SetNbPoint(12);
  EXPECT_EQ(m.GetNbPoint(), 8);
  EXPECT_EQ(m.GetNbUsePoint(), 3);
  m.SetNbPoint(3);
  EXPECT_TRUE(Proche(m.GetProche(P(90, 0, 10)), t[1]));

  XPlan q;
  q.Init(P(50, 0, 0), XVecteur3(1, 0, 0));  // x > 50 on one side
  const CodeVue cote = q.Voir(t[1]);
  EXPECT_EQ(m.Voir(q), kCodePA);
  m.RAZUsePoint(0);
  m.RAZUsePoint(2);
  EXPECT_EQ(m.Voir(q), cote);
  CodeVue chacun[3];
  m.Voir(q, chacun);
  EXPECT_NE(chacun[0], cote);
  m.DecUsePoint(1);
  EXPECT_TRUE(m.EstVide());

  struct Compte final : ActionPersObjK {
    int32_t Action(const XPoint3&) override { return ++n == 2 ? 1 : 0; }
    int32_t n = 0;
  } compte;
  m.Init(t, 3);
  m.BalayageK(compte);
  EXPECT_EQ(compte.n, 2);
  EXPECT_EQ(Nb(0), 1);
  EXPECT_EQ(Classe(0), "MultiPnt");
}

}  // namespace
