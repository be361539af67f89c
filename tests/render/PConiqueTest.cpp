// Conic projections: the central projection at, behind and far from the observer with its two
// reports, aiming and the observer's eye and sights, the degenerate aim, the moved eye point, and
// the curvilinear projection with its subdivision of edges.
#include <gtest/gtest.h>

#include <cmath>

#include "ProjTestUtil.h"
#include "render/PConique.h"

namespace {

using PConiqueTest = ProjTest;

// Looking along +y from ten metres: view X is +x, Y is +z; the observer distance is 1e9 (the
// plane's distance, 1000 times the Euclidean one).
const XPoint3 kObsConique(0, -1000000, 100000);
const XPoint3 kCibleConique(0, 0, 100000);

ProjectionConique Conique() {
  ProjectionConique p;
  p.Init(kObsConique, kCibleConique);
  return p;
}

TEST_F(PConiqueTest, CentralProjectionAcrossDepths) {
  const ProjectionConique p = Conique();
  EXPECT_EQ(p.GetDistanceObs(), 1e9);
  struct Cas {
    const char* nom;
    XPoint3 q, image;
  };
  const Cas cas[] = {
      // On the projection plane: itself, exactly.
      {"in plane", {100000, 0, 100000}, {100000, 0, 100000}},
      // Behind the target on the line of sight: factor 2/3, onto the target.
      {"on axis", {0, 500000, 100000}, {0, 0, 100000}},
      // Halfway to the observer: enlarged twice.
      {"halfway", {1000, -500000, 100500}, {2000, 0, 101000}},
      // Far beyond the target: shrinks toward it.
      {"far", {1e6, 1e9, 100000}, {1e6 * 1e6 / (1e9 + 1e6), 0, 100000}},
      // Behind the observer: factor -1, drawn on the opposite side of the target.
      {"behind", {1000, -2000000, 100000}, {-1000, 0, 100000}},
      // One thousandth of the observer distance in front of it: factor 1000, not clamped.
      {"k = 1000", {1000, -999000, 100000}, {1000000, 0, 100000}},
  };
  for (const Cas& c : cas) {
    ExpectPt3(p.DeplaceProj(c.q), c.image, 1e-6);
    EXPECT_EQ(Total(), 0) << c.nom;
  }
  ExpectPt2(p.Projette(XPoint3(1000, -2000000, 100300)), -1000, -300, 1e-9);
}

TEST_F(PConiqueTest, ObserverDepthAndLargeFactorsAreReported) {
  const ProjectionConique p = Conique();
  // At the observer's depth: no image, the target stands for it.
  EXPECT_EQ(p.DeplaceProj(XPoint3(500, -1000000, 0)), kCibleConique);
  EXPECT_EQ(Nb(443), 1);
  // Half a thousandth in front of and behind the observer: factors +-2000, clamped to +-1000.
  ExpectPt3(p.DeplaceProj(XPoint3(1000, -999500, 100000)), XPoint3(1e6, -500000, 100000), 1e-6);
  ExpectPt3(p.DeplaceProj(XPoint3(1000, -1000500, 100000)), XPoint3(-1e6, -500000, 100000), 1e-6);
  EXPECT_EQ(Nb(930), 2);
  EXPECT_EQ(Total(), 3);
}

TEST_F(PConiqueTest, AimingEyeAndSights) {
  ProjectionConique p;
  p.InitTravail(XPoint3(0, 0, 40), XVecteur3(0, 0, 1));
  p.Init(kObsConique, kCibleConique);
  XPoint3 o;
  XVecteur3 n;
  p.GetPlanTravail(o, n);
  EXPECT_EQ(o, XPoint3());  // Init resets the work plane
  EXPECT_EQ(p.GetObsClic(), kObsConique);
  EXPECT_TRUE(p.GetObs().IsPoint());
  EXPECT_EQ(p.GetObs().GetXPoint(), kObsConique);
  EXPECT_FALSE(p.IsVerticale());

  // Re-aiming keeps the work plane; straight above the target is still not a plan.
  p.InitTravail(XPoint3(0, 0, 40), XVecteur3(0, 0, 1));
  p.SetAncienne();
  p.NProj(XPoint3(0, 0, 2000000), kCibleConique);
  EXPECT_TRUE(p.EstNeuve());
  EXPECT_FALSE(p.IsVerticale());
  EXPECT_EQ(p.GetDistanceObs(), 1.9e9);
  p.GetPlanTravail(o, n);
  EXPECT_EQ(o, XPoint3(0, 0, 40));
  // Along the ray from the observer onto the work plane.
  ExpectPt3(p.DeplaceTravail(XPoint3(1000, 0, 1000020)), XPoint3(2000, 0, 40), 1e-6);

  const XPoint3 q(300, 400, 1000000);
  Viseur v = p.GetViseur(q, 3);
  EXPECT_EQ(v.GetType(), Viseur::kConique);
  EXPECT_EQ(v.GetObservateur(), p.GetObservateur());
  EXPECT_EQ(v.GetCible(), q);
  v = p.GetViseurProj(q, 3);
  EXPECT_EQ(v.GetCible(), p.DeplaceProj(q));
  XDroite axe = p.GetAxeVisee(q);
  EXPECT_EQ(axe.GetExtremG(), p.GetObservateur());
  EXPECT_FALSE(axe.IsInfiniG());
  EXPECT_TRUE(axe.IsInfiniD());
  const XPoint3 quad[4] = {{0, 0, 0}, {1e6, 0, 0}, {1e6, 1e6, 0}, {0, 1e6, 0}};
  EXPECT_FALSE(p.EstACouper(quad));
  EXPECT_EQ(p.GetNbPoint(quad[0], quad[2], 50), 2);
  EXPECT_EQ(Total(), 0);
}

TEST_F(PConiqueTest, ObserverOnTheTargetLeavesPointsAlone) {
  ProjectionConique p;
  p.Init(kCibleConique, kCibleConique);
  const XPoint3 q(12, -34, 56);
  EXPECT_EQ(p.DeplaceProj(q), q);
  EXPECT_EQ(Total(), 0);
}

TEST_F(PConiqueTest, MovedEyePoint) {
  const ProjectionConique c = Conique();
  ProjPhoto zero;
  zero.Init(kObsConique, kCibleConique, 0);
  EXPECT_EQ(zero.GetType(), Projection::kProjPhoto);
  for (const XPoint3& q : {XPoint3(1000, -500000, 100500), XPoint3(-7000, 300000, 90000)})
    ExpectPt3(zero.DeplaceProj(q), c.DeplaceProj(q), 1e-6);

  // Stepping back 10000 shifts every ray by 10000 toward the observer: a point that far in front
  // of the target projects as the target's plane point would without the step.
  ProjPhoto p;
  p.Init(kObsConique, kCibleConique, 10000);
  EXPECT_EQ(p.GetOeilRecule(), XPoint3(0, -990000, 100000));
  ExpectPt3(p.DeplaceProj(XPoint3(2000, 10000, 100000)), XPoint3(2000, 0, 100000), 1e-6);
  // Re-aiming keeps the step back.
  p.NProj(XPoint3(0, -2000000, 100000), kCibleConique);
  EXPECT_EQ(p.GetRecul(), 10000);
  EXPECT_EQ(p.GetOeilRecule(), XPoint3(0, -1990000, 100000));
  p.Init(kObsConique, kCibleConique);
  EXPECT_EQ(p.GetRecul(), 10000);
}

// Observer 1000 in front of the target: the sphere has radius 1000 and the plane touches it at the
// target, so a point seen at angle a from the axis is drawn at 1000 sin a.
TEST_F(PConiqueTest, CurvilinearBendsRaysThroughTheSphere) {
  PCurviligne p;
  p.Init(XPoint3(0, -1000, 0), XPoint3());
  EXPECT_EQ(p.GetRayon(), 1000);
  EXPECT_EQ(p.GetPrec().GetLimAngle(), 3);
  EXPECT_EQ(p.GetPrec().GetLimTaille(), 1000);
  for (double a : {0.0, 0.3, 0.7854, 1.2}) {
    const XPoint3 q(5000 * std::sin(a), -1000 + 5000 * std::cos(a), 0);
    ExpectPt2(p.Projette(q), 1000 * std::sin(a), 0, 1e-9);
  }
  // The observer itself falls on the target.
  ExpectPt3(p.DeplaceProj(XPoint3(0, -1000, 0)), XPoint3(), 1e-9);
  EXPECT_EQ(Total(), 0);
}

TEST_F(PConiqueTest, CurvilinearSubdivision) {
  PreciCurv faible;
  faible.Init(0, 0);
  EXPECT_EQ(faible.GetLimAngle(), 0.02);
  EXPECT_EQ(faible.GetLimTaille(), 1);

  // Observer at the origin; a segment seen under angle a at distance 10000, of length ~2 d sin a/2.
  auto segment = [](double a, XPoint3* s) {
    s[0].Init(10000, 0, 0);
    s[1].Init(10000 * std::cos(a), 10000 * std::sin(a), 0);
  };
  struct Cas {
    double lAngle, lTaille, a;
    int32_t n, attendu;
  };
  const Cas cas[] = {
      // 1.5 rad, ~13633 long, default precision: min(1.48 / 3 + 2, 13632 / 1000 + 2) = min(2, 15).
      {3, 1000, 1.5, 10, 2},
      // By angle: (0.55 - 0.02) / 0.1 + 2 = 7, capped by n.
      {0.1, 1, 0.55, 100, 7},
      {0.1, 1, 0.55, 5, 5},
      // By length: the chord 2 sin 0.25 * 10000 = 4948 gives 4947 / 1000 + 2 = 6.
      {0.02, 1000, 0.5, 100, 6},
      // Never fewer than 2.
      {0.1, 1, 0.55, 1, 2},
  };
  for (const Cas& c : cas) {
    PreciCurv prec;
    prec.Init(c.lAngle, c.lTaille);
    PCurviligne p;
    p.Init(XPoint3(), XPoint3(0, 0, -1000), prec);
    XPoint3 s[2];
    segment(c.a, s);
    EXPECT_EQ(p.GetNbPoint(s[0], s[1], c.n), c.attendu) << c.a << " " << c.n;
    EXPECT_EQ(p.GetNombrePoint(s, c.n), c.attendu);
  }

  // A quadrilateral is cut when one edge needs more than its ends.
  PreciCurv prec;
  prec.Init(0.1, 1);
  PCurviligne p;
  p.Init(XPoint3(), XPoint3(0, 0, -1000), prec);
  XPoint3 large[4], petit[4];
  segment(0.55, large);
  large[2] = large[1] + XVecteur3(0, 0, -1);
  large[3] = large[0] + XVecteur3(0, 0, -1);
  segment(0.01, petit);
  petit[2] = petit[1] + XVecteur3(0, 0, -1);
  petit[3] = petit[0] + XVecteur3(0, 0, -1);
  EXPECT_TRUE(p.EstACouper(large));
  EXPECT_FALSE(p.EstACouper(petit));
}

}  // namespace
