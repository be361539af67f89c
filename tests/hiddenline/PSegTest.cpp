// The plain segment: its side of a plane, nearest points and the bisector of two segments.
#include <gtest/gtest.h>

#include <cmath>

#include "MoteurTest.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/PSeg.h"

namespace {
using PSegTest = MoteurTest;
}  // namespace

TEST_F(PSegTest, SideOfAPlane) {
  const XPlan plan(P(0, 0, 0), XVecteur3(0, 0, 1));
  const struct {
    double z0, z1;
    CodeVue vue;
  } cas[] = {
      {10, 20, kCodeVI}, {-10, -20, kCodeCA}, {0, 20, kCodeVI},   {-10, 0, kCodeCA},
      {0, 0, kCodePA},   {-10, 10, kCodePA},  {10, -10, kCodePA},
  };
  for (const auto& c : cas) {
    const PSeg s(P(0, 0, c.z0), P(5, 5, c.z1));
    EXPECT_EQ(s.Voir(plan), c.vue) << c.z0 << " " << c.z1;
  }

  const PSeg s(P(0, 0, -10), P(0, 0, 30));
  XPoint3 x;
  ASSERT_TRUE(s.Coupe(plan, x));
  EXPECT_EQ(x, P(0, 0, 0));
  EXPECT_FALSE(PSeg(P(0, 0, 10), P(0, 0, 30)).Coupe(plan, x));
  ASSERT_TRUE(PSeg(P(0, 0, 10), P(0, 0, 30)).Projette(plan, x));  // the line still crosses
  EXPECT_EQ(x, P(0, 0, 0));
  EXPECT_FALSE(PSeg(P(0, 0, 10), P(9, 0, 10)).Projette(plan, x));

  const Envelope e = s.GetVolume();
  EXPECT_EQ(e.GetMin(), P(0, 0, -10));
  EXPECT_EQ(e.GetMax(), P(0, 0, 30));
}

TEST_F(PSegTest, NearestPoints) {
  const PSeg s(P(0, 0, 0), P(1000, 0, 0));
  const struct {
    XPoint3 p, proche;
  } cas[] = {
      {P(-50, 30, 0), P(0, 0, 0)},       // before the start
      {P(1200, -30, 7), P(1000, 0, 0)},  // past the end
      {P(400, 300, 0), P(400, 0, 0)},    // beside the segment: the foot
      {P(0, 500, 0), P(0, 0, 0)},        // level with the start
  };
  for (const auto& c : cas) EXPECT_TRUE(Proche(s.GetProche(c.p), c.proche)) << c.p.x;
  EXPECT_TRUE(Proche(s.GetProcheDemiDroite(P(400, 300, 0), P(0, 0, 0)), P(400, 0, 0)));
  // Of two points, the one whose nearest point is nearer to it.
  EXPECT_TRUE(Proche(s.GetProche(P(300, 500, 0), P(700, 20, 0)), P(700, 0, 0)));
  EXPECT_TRUE(Proche(s.GetProche(P(300, 5, 0), P(700, 20, 0)), P(300, 0, 0)));
  // The foot on the line, beyond the ends too.
  EXPECT_TRUE(Proche(s.Projette(P(1500, 40, 0)), P(1500, 0, 0)));
  EXPECT_EQ(Nb(780), 0);
  EXPECT_EQ(PSeg(P(1, 1, 1), P(1, 1, 1)).Projette(P(5, 6, 7)), P(5, 6, 7));
  EXPECT_EQ(Nb(780), 1);
  EXPECT_EQ(Fichier(780), "Source/S2/Pers/S/PersGeo");
  EXPECT_EQ(Classe(780), "PSeg");
  EXPECT_EQ(PSeg(P(1, 1, 1), P(1, 1, 1)).GetProche(P(5, 6, 7)), P(1, 1, 1));
}

TEST_F(PSegTest, NearestPointToALine) {
  const PSeg s(P(0, 0, 0), P(1000, 0, 0));
  // A line along y passing over x = 300: the segment's nearest point is under it.
  EXPECT_TRUE(Proche(s.GetProcheDroite(P(300, -500, 100), P(300, 500, 100)), P(300, 0, 0)));
  // A line passing over x = 1400, beyond the end: the end nearer to it.
  EXPECT_TRUE(Proche(s.GetProcheDroite(P(1400, -500, 100), P(1400, 500, 100)), P(1000, 0, 0)));
  EXPECT_TRUE(Proche(s.GetProcheDroite(P(-10, 0, 100), P(-10, 9, 100)), P(0, 0, 0)));
}

TEST_F(PSegTest, Bisector) {
  PSeg b;
  // Parallel segments: the segment joining the midpoints of their starts and of their ends.
  EXPECT_EQ(b.GetBisectrice(PSeg(P(0, 0, 0), P(1000, 0, 0)), PSeg(P(0, 200, 0), P(1000, 200, 0))),
            0);
  EXPECT_EQ(b.GetPoint(0), P(0, 100, 0));
  EXPECT_EQ(b.GetPoint(1), P(1000, 100, 0));
  EXPECT_EQ(b.GetBisectrice(PSeg(P(0, 0, 0), P(1000, 0, 0)), PSeg(P(2000, 0, 0), P(3000, 0, 0))),
            0);
  EXPECT_EQ(b.GetPoint(0), P(1000, 0, 0));

  // Two segments from a common corner at right angles: the bisector runs from the corner along
  // the diagonal, as long as the mean of the two.
  EXPECT_EQ(b.GetBisectrice(PSeg(P(0, 0, 0), P(1000, 0, 0)), PSeg(P(0, 0, 0), P(0, 600, 0))), 3);
  EXPECT_TRUE(Proche(b.GetPoint(0), P(0, 0, 0)));
  const XVecteur3 d = b.GetDir();
  EXPECT_NEAR(d.Norme(), 800.0, 1e-9);
  EXPECT_NEAR(d.x, d.y, 1e-9);
  EXPECT_EQ(d.z, 0.0);

  // Skew lines: from the middle of their common perpendicular (0, 0, 200), the bisector starts
  // along its direction at the mean distance of each start to the foot on the other line (400).
  EXPECT_EQ(b.GetBisectrice(PSeg(P(0, 0, 0), P(1000, 0, 0)), PSeg(P(0, 0, 400), P(0, 1000, 400))),
            4);
  const double a = 400.0 / std::sqrt(2.0);
  EXPECT_TRUE(Proche(b.GetPoint(0), P(a, a, 200)));
  EXPECT_NEAR(b.GetDir().Norme(), 1000.0, 1e-9);
  EXPECT_EQ(Total(), 0);
}
