// The pick sight: its volumes by kind, what a sight that is not ready answers, and the nearest
// points of segments, faces and boxes with their eye and lateral distances and their feet on the
// sighted line; a segment tested through its pieces.
#include <gtest/gtest.h>

#include <cstdint>

#include "Raccourcis.h"
#include "foundation/BilanPers.h"
#include "geometry/PVX.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/Viseur.h"
#include "support/PointsProches.h"

namespace {

class ViseurTest : public ::testing::Test {
 protected:
  void SetUp() override { gBilanPers.RAZGenerale(); }
  void TearDown() override { gBilanPers.RAZGenerale(); }

  // Looking straight down the vertical through (x, y).
  static Viseur Vertical(double x, double y, double largeur = 10) {
    Viseur v;
    v.SetAxoInfinie(P(x, y, 1000), P(x, y, 0), largeur);
    v.CalculMasque();
    return v;
  }
};

TEST_F(ViseurTest, VolumesOfEachKind) {
  struct Cas {
    const char* nom;
    int32_t type;
    XPoint3 dedans, dehors;
  };
  // Observer (0, 0, 1000), target the origin, width 10.
  const Cas cas[] = {
      {"infinite prism", Viseur::kAxoInfinie, P(5, 5, -5000), P(15, 0, 0)},
      {"half prism", Viseur::kAxoDemi, P(0, 0, -5000), P(0, 0, 2000)},
      {"finite prism", Viseur::kAxoFinie, P(0, 0, 500), P(0, 0, -10)},
      {"pyramid", Viseur::kConique, P(15, 0, -1000), P(15, 0, 0)},
  };
  for (const Cas& c : cas) {
    Viseur v;
    v.SetAxoInfinie(P(0, 0, 1000), P(0, 0, 0), 10);
    v.SetType(c.type);
    v.CalculMasque();
    ASSERT_TRUE(v.IsReady()) << c.nom;
    EXPECT_TRUE(v.IsInSight(c.dedans)) << c.nom;
    EXPECT_FALSE(v.IsInSight(c.dehors)) << c.nom;
  }
  // The cube around the target, and a segment crossing it with both ends outside.
  Viseur p;
  p.SetPonctuel(P(100, 100, 100), 10);
  p.CalculMasque();
  EXPECT_TRUE(p.IsInSight(P(105, 95, 108)));
  EXPECT_FALSE(p.IsInSight(P(100, 100, 120)));
  EXPECT_TRUE(p.IsInSight(P(0, 100, 100), P(200, 100, 100)));
  Envelope loin;
  loin.InitMinMax(P(500, 500, 500), P(600, 600, 600));
  EXPECT_FALSE(p.IsInSight(loin));

  Viseur toujours, jamais;
  toujours.SetToujour(1);
  jamais.SetJamais(1);
  toujours.CalculMasque();
  jamais.CalculMasque();
  EXPECT_TRUE(toujours.IsInSight(P(1e6, 0, 0)));
  EXPECT_TRUE(toujours.IsInSight(loin));
  EXPECT_FALSE(jamais.IsInSight(P(0, 0, 0)));
  EXPECT_FALSE(jamais.IsInSight(loin));
  EXPECT_EQ(toujours.DistanceOeil(P(3, 4, 0)), 0.0);
  EXPECT_EQ(jamais.DistanceOeil(P(3, 4, 0)), 0.0);
  EXPECT_EQ(pers_essai::NbBug(447), 2);
  EXPECT_EQ(pers_essai::NbBug(0), 0);
}

TEST_F(ViseurTest, SightNotReadyAnswersYesAndReports) {
  Viseur v;
  v.SetAxoInfinie(P(0, 0, 1000), P(0, 0, 0), 10);
  EXPECT_FALSE(v.IsReady());
  EXPECT_TRUE(v.IsInSight(P(1e6, 1e6, 0)));
  EXPECT_TRUE(v.IsInSight(P(1e6, 0, 0), P(1e6, 1, 0)));
  EXPECT_EQ(v.GetMasque(), nullptr);
  EXPECT_EQ(pers_essai::NbBug(455), 1);
  EXPECT_EQ(pers_essai::NbBug(456), 1);
  EXPECT_EQ(pers_essai::NbBug(529), 1);

  // A kind outside 1 to 7 fails and behaves as not ready.
  v.SetType(9);
  v.CalculMasque();
  EXPECT_TRUE(v.IsBug());
  EXPECT_TRUE(v.IsInSight(P(1e6, 1e6, 0)));
  EXPECT_EQ(pers_essai::NbBug(455), 2);

  // A width of 0 or less is never kept.
  v.SetLargeur(-3);
  EXPECT_EQ(v.GetLargeur(), PVX::GetEpsilon());
}

TEST_F(ViseurTest, TargetAtTheObserverLooksStraightDown) {
  Viseur v;
  v.SetAxoInfinie(P(50, 50, 0), P(50, 50, 0), 10);
  v.CalculMasque();
  ASSERT_TRUE(v.IsReady());
  EXPECT_TRUE(v.IsInSight(P(50, 50, -800)));
  EXPECT_TRUE(v.IsInSight(P(55, 45, 300)));
  EXPECT_FALSE(v.IsInSight(P(80, 50, 0)));
  XDroite d;
  v.GetDroiteVisee(d);
  EXPECT_TRUE(d.GetDir().EstParallele(XVecteur3(0, 0, 1)));
  EXPECT_TRUE(kivtest::Proche(v.GetPointProche(P(0, 50, 100), P(100, 50, 100)), P(50, 50, 100)));
  // A point sight aimed at the origin: its observer.
  Viseur p;
  p.SetPonctuel(P(0, 0, 0), 10);
  p.CalculMasque();
  EXPECT_TRUE(p.IsInSight(P(5, 5, 5)));
  EXPECT_FALSE(p.IsInSight(P(0, 0, 30)));
}

TEST_F(ViseurTest, NearestPointOfSegments) {
  Viseur v = Vertical(0, 0);
  // Crossing the sighted line at 100 from it.
  const XPoint3 q = v.GetPointProche(P(-500, 100, 200), P(500, 100, 200));
  EXPECT_TRUE(kivtest::Proche(q, P(0, 100, 200)));
  EXPECT_NEAR(v.DistanceLat(P(-500, 100, 200), P(500, 100, 200)), 100, 1e-9);
  EXPECT_NEAR(v.DistanceOeil(P(-500, 100, 200), P(500, 100, 200)), 800, 1e-9);
  // Parallel to the sighted line: the end nearer the observer.
  EXPECT_TRUE(kivtest::Proche(v.GetPointProche(P(50, 0, 100), P(50, 0, 600)), P(50, 0, 600)));
  EXPECT_TRUE(kivtest::Proche(v.GetPointProche(P(50, 0, 600), P(50, 0, 100)), P(50, 0, 600)));
  // The crossing with the line observer-target, else the nearer end.
  EXPECT_TRUE(kivtest::Proche(v.GetIntersectionSeg(P(-10, 0, 5), P(10, 0, 5)), P(0, 0, 5)));
  EXPECT_TRUE(kivtest::Proche(v.GetIntersectionSeg(P(30, 0, 5), P(30, 0, 90)), P(30, 0, 90)));

  // A point sight: every foot is the point itself.
  Viseur p;
  p.SetPonctuel(P(0, 0, 100), 10);
  p.CalculMasque();
  const XPoint3 r = p.GetPointProche(P(-50, 30, 100), P(50, 30, 100));
  EXPECT_TRUE(kivtest::Proche(r, P(0, 30, 100)));
  EXPECT_EQ(p.DistanceLat(P(-50, 30, 100), P(50, 30, 100)), 0.0);
  EXPECT_NEAR(p.DistanceOeil(P(-50, 30, 100), P(50, 30, 100)), (r - P(0, 0, 0)).Norme(), 1e-9);
}

TEST_F(ViseurTest, NearestPointOfAFace) {
  const XPoint3 carre[4] = {P(0, 0, 0), P(1000, 0, 0), P(1000, 1000, 0), P(0, 1000, 0)};
  struct Cas {
    double x, y;
    XPoint3 attendu;
  };
  const Cas cas[] = {
      {300, 700, P(300, 700, 0)},      // meets the face inside
      {1500, 500, P(1000, 500, 0)},    // beside edge 1
      {1500, 1500, P(1000, 1000, 0)},  // beyond the end of edge 1: its corner
      {-200, -300, P(0, 0, 0)},        // beyond corner 0
  };
  for (const Cas& c : cas) {
    Viseur v = Vertical(c.x, c.y);
    EXPECT_TRUE(kivtest::Proche(v.GetPointProche4(carre), c.attendu)) << c.x << " " << c.y;
  }
  EXPECT_TRUE(Vertical(300, 700).IsInSight4(carre));
  EXPECT_FALSE(Vertical(1500, 500).IsInSight4(carre));
}

TEST_F(ViseurTest, NearestPointOfABoxAndCopies) {
  Viseur v = Vertical(0, 0);
  Envelope e;
  e.InitMinMax(P(-100, -100, -100), P(100, 100, 100));
  EXPECT_TRUE(kivtest::Proche(v.GetPointProche(e), P(0, 0, 0)));
  Envelope loin;
  loin.InitMinMax(P(900, -100, -100), P(1100, 100, 100));
  const double r = loin.GetRayon();
  EXPECT_TRUE(kivtest::Proche(v.GetPointProche(loin), P(1000 - r, 0, 0)));

  // A copy of a ready sight carries its mask; a copy of one not ready does not become ready.
  Viseur copie(v);
  EXPECT_TRUE(copie.IsReady());
  EXPECT_TRUE(copie.IsInSight(P(5, 5, -3000)));
  EXPECT_FALSE(copie.IsInSight(P(50, 5, 0)));
  Viseur brut;
  brut.SetConique(P(0, 0, 0), P(1, 0, 0), 1);
  copie = brut;
  EXPECT_FALSE(copie.IsReady());
  EXPECT_TRUE(copie.IsConique());
}

// A segment is in sight when a piece of it lies inside, whatever its box says.
TEST_F(ViseurTest, SegmentTestedThroughItsPieces) {
  Viseur v = Vertical(0, 0);
  struct Cas {
    XPoint3 a, b;
    bool attendu;
  };
  const Cas cas[] = {
      {P(-500, 0, 0), P(500, 0, 0), true},        // across, both ends outside
      {P(-500, 50, 0), P(500, 50, 0), false},     // beside
      {P(-500, 100, 0), P(100, -500, 0), false},  // its box holds the line, not the segment
      {P(-5, 0, 10), P(5, 0, -10), true},         // wholly inside
  };
  for (const Cas& c : cas) EXPECT_EQ(v.IsInSightSeg(c.a, c.b), c.attendu) << c.a.x << " " << c.a.y;
  Viseur brut;
  brut.SetAxoInfinie(P(0, 0, 1000), P(0, 0, 0), 10);
  EXPECT_TRUE(brut.IsInSightSeg(P(-500, 50, 0), P(500, 50, 0)));
  EXPECT_EQ(pers_essai::NbBug(446), 1);
}

// The foot of the nearest point on the sighted line, for each form of geometry.
TEST_F(ViseurTest, FootOfTheNearestPoint) {
  Viseur v = Vertical(0, 0);
  EXPECT_TRUE(kivtest::Proche(v.GetPosViseur(P(30, 40, 200)), P(0, 0, 200)));
  EXPECT_TRUE(kivtest::Proche(v.GetPosViseur(P(-500, 100, 200), P(500, 100, 200)), P(0, 0, 200)));
  const XPoint3 carre[4] = {P(-10, -10, 50), P(10, -10, 50), P(10, 10, 50), P(-10, 10, 50)};
  EXPECT_TRUE(kivtest::Proche(v.GetPosViseur4(carre), P(0, 0, 50)));
  EXPECT_TRUE(kivtest::Proche(v.GetPosViseurEnv(P(-100, -100, 0), P(100, 100, 600)), P(0, 0, 300)));
  EXPECT_NEAR(v.DistanceOeilEnv(P(-100, -100, 0), P(100, 100, 600)), 700, 1e-9);
  EXPECT_NEAR(v.DistanceLatEnv(P(-100, -100, 0), P(100, 100, 600)), 0, 1e-9);
  // A point sight: the point is its own foot.
  Viseur p;
  p.SetPonctuel(P(0, 0, 100), 10);
  p.CalculMasque();
  EXPECT_TRUE(kivtest::Proche(p.GetPosViseur(P(3, 4, 100)), P(3, 4, 100)));
}

}  // namespace
