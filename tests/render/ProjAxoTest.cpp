// Parallel projections: the view axes seen from the sides, from above and below and from the
// default camera; the plan; re-aiming and re-targeting; the parallel pick sights; the degenerate
// aims and their reports; the view matrix; and the further parallel kinds (fixed elevations, the
// horizontal view, the oblique view from drawn axis angles).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ProjTestUtil.h"
#include "render/ProjAxo.h"

namespace {

using ProjAxoTest = ProjTest;

const XPoint3 kT(500, -300, 100000);

TEST_F(ProjAxoTest, ViewAxesFollowTheDirection) {
  struct Cas {
    XVecteur3 dir;  // target toward observer
    XVecteur3 monde;
    double u, v;
  };
  const double r2 = std::sqrt(2.0), r6 = std::sqrt(6.0);
  const Cas cas[] = {
      // From +x: +y runs to the right, +z up; depth does not count.
      {{100000, 0, 0}, {0, 1, 0}, 1, 0},
      {{100000, 0, 0}, {0, 0, 1}, 0, 1},
      {{100000, 0, 0}, {500, 1, 0}, 1, 0},
      // Straight down: X = +x, Y = +y; straight up: X = -x, Y = +y.
      {{0, 0, 7}, {1, 2, 3}, 1, 2},
      {{0, 0, -7}, {1, 2, 3}, -1, 2},
      // The default camera: +x runs down to the right, +y up to the right, +z straight up.
      {{1000000, -1000000, 1000000}, {1, 0, 0}, 1 / r2, -1 / r6},
      {{1000000, -1000000, 1000000}, {0, 1, 0}, 1 / r2, 1 / r6},
      {{1000000, -1000000, 1000000}, {0, 0, 1}, 0, 2 / r6},
  };
  for (const Cas& c : cas) {
    ProjectionAxo p;
    p.Init(kT + c.dir, kT);
    ExpectPt2(p.Projette(kT + c.monde), c.u, c.v, 1e-9);
    EXPECT_EQ(p.GetType(), Projection::kProjectionAxo);
    EXPECT_EQ(p.GetDirection(), c.dir);
  }
  EXPECT_EQ(Total(), 0);
}

TEST_F(ProjAxoTest, AimingAndRetargeting) {
  const XPoint3 o(1000000, -1000000, 1100000), t(0, 0, 100000);
  ProjectionAxo p;
  p.InitTravail(XPoint3(0, 0, 7), XVecteur3(0, 0, 1));
  p.Init(o, t);
  EXPECT_EQ(p.GetObsClic(), o);
  EXPECT_EQ(p.GetCible(), t);
  EXPECT_TRUE(p.GetObs().IsVecteur());
  EXPECT_EQ(p.GetObs().GetXVecteur(), o - t);
  XPoint3 origine;
  XVecteur3 normale;
  p.GetPlanTravail(origine, normale);
  EXPECT_EQ(origine, XPoint3());  // Init resets the work plane

  // NProj keeps the work plane; Init(P) keeps the observer point.
  p.InitTravail(XPoint3(0, 0, 7), XVecteur3(0, 0, 1));
  p.SetAncienne();
  p.NProj(XPoint3(0, -1000, 0), XPoint3());
  EXPECT_TRUE(p.EstNeuve());
  EXPECT_EQ(p.GetDirection(), XVecteur3(0, -1000, 0));
  p.GetPlanTravail(origine, normale);
  EXPECT_EQ(origine, XPoint3(0, 0, 7));
  p.Init(XPoint3(0, 0, 1000));
  EXPECT_EQ(p.GetCible(), XPoint3(0, 0, 1000));
  EXPECT_EQ(p.GetObsClic(), XPoint3(0, -1000, 0));

  // A vertical direction carries points straight onto a horizontal work plane.
  ProjectionAxo v;
  v.Init(XVecteur3(0, 0, 3), XPoint3());
  v.InitTravail(XPoint3(9, 9, 250), XVecteur3(0, 0, 1));
  EXPECT_EQ(v.DeplaceTravail(XPoint3(12, -4, -80)), XPoint3(12, -4, 250));
}

TEST_F(ProjAxoTest, VerticalityIsExact) {
  const struct {
    XVecteur3 dir;
    bool verticale;
  } cas[] = {{{0, 0, 5}, true}, {{0, 0, -5}, true}, {{0, 1e-9, 1}, false}, {{1, 0, 0}, false}};
  for (const auto& c : cas) {
    ProjectionAxo p;
    p.Init(c.dir, XPoint3());
    EXPECT_EQ(p.IsVerticale(), c.verticale) << c.dir.y;
  }
}

TEST_F(ProjAxoTest, PlanUsesWorldXYWhateverTheTarget) {
  ProjZ p;
  EXPECT_TRUE(p.IsVerticale());
  p.NProj(XPoint3(1e6, 2e6, 3e6), XPoint3(10, 20, 30));
  EXPECT_EQ(p.GetCible(), XPoint3(10, 20, 30));
  EXPECT_EQ(p.GetDirection(), XVecteur3(0, 0, 1));
  const XPoint3 q(100, 200, 300);
  ExpectPt2(p.Projette(q), 100, 200);
  EXPECT_EQ(p.BDDToProj2Z0(q), XPoint3(90, 180, 0));
  EXPECT_EQ(p.DeProjette(4, 5), XPoint3(4, 5, 0));
  p.InitTravail(XPoint3(0, 0, 40), XVecteur3(0, 0, 1));
  EXPECT_EQ(p.DeplaceTravail(q), XPoint3(100, 200, 40));
  EXPECT_TRUE(p.IsVerticale());
}

TEST_F(ProjAxoTest, ParallelPickSights) {
  ProjectionAxo p;
  p.Init(XPoint3(0, -1000, 0), XPoint3());  // looking along +y
  const XPoint3 q(30, 400, 50);
  Viseur v = p.GetViseur(q, 2);
  EXPECT_EQ(v.GetType(), Viseur::kAxoInfinie);
  EXPECT_EQ(v.GetObservateur(), q + XVecteur3(0, -1000, 0));
  EXPECT_EQ(v.GetCible(), q);
  EXPECT_TRUE(v.EstPret());

  v = p.GetViseurProj(q, 2);
  EXPECT_EQ(v.GetCible(), XPoint3(30, 0, 50));
  ExpectPt3(v.GetObservateur(), XPoint3(30, -5e19, 50), 1e5);

  // Long enough to pass both ends of the segment: |q' - m| + |a - b| = 30 + 80.
  v = p.GetViseurProj(q, 2, XPoint3(0, 0, 10), XPoint3(0, 0, 90));
  ExpectPt3(v.GetObservateur(), XPoint3(30, -110, 50));
  ExpectPt3(v.GetCible(), XPoint3(30, 110, 50));

  XDroite axe = p.GetAxeVisee(q);
  EXPECT_TRUE(axe.IsInfini());
  EXPECT_EQ(axe.GetPoint(), q);
  EXPECT_TRUE(axe.GetDir().EstParallele(XVecteur3(0, 1, 0)));
}

TEST_F(ProjAxoTest, DegenerateAimsAreReportedAndCollapse) {
  // Observer on the target: nothing on aiming, then every move is reported and gives the target.
  ProjectionAxo p;
  p.Init(XPoint3(5, 5, 5), XPoint3(5, 5, 5));
  EXPECT_EQ(Total(), 0);
  EXPECT_EQ(p.DeplaceProj(XPoint3(100, 0, 0)), XPoint3(5, 5, 5));
  EXPECT_EQ(Nb(440), 1);

  // An elevation with a horizontal work plane: picks fall on the work plane's origin.
  ProjectionAxo e;
  e.Init(XPoint3(-1000, 0, 0), XPoint3());
  e.InitTravail(XPoint3(1, 2, 3), XVecteur3(0, 0, 1));
  EXPECT_EQ(e.Saisie(XPoint2(50, 60)), XPoint3(1, 2, 3));
  EXPECT_EQ(Nb(440), 2);

  // Parallel views never bend edges: asking is reported.
  const XPoint3 quad[4];
  EXPECT_FALSE(e.EstACouper(quad));
  EXPECT_EQ(Nb(445), 1);
}

// The matrix takes points to (u, v) of BDDToProj2 and their depth toward the observer.
TEST_F(ProjAxoTest, MatrixGivesPlaneCoordinatesAndDepth) {
  ProjectionAxo axo;
  axo.Init(XPoint3(1000000, -1000000, 1100000), XPoint3(0, 0, 100000));
  ProjPara para;
  para.NProj(XPoint3(300, -500, 700), XPoint3(10, 20, 30));
  const Projection* projs[] = {&axo, &para};
  for (const Projection* p : projs) {
    const TMatrice4 m = p->GetMatrice();
    XPlan plan;
    p->GetPlanProj(plan);
    for (const XPoint3& q : {XPoint3(0, 0, 0), XPoint3(123, -456, 789), XPoint3(-5e5, 2e5, 1e4)}) {
      XPoint3 r = q;
      m.Transforme(&r, 1);
      const XPoint2 uv = p->BDDToProj2(q);
      ExpectPt3(r, XPoint3(uv.x, uv.y, plan.DistanceAlgebrique(q)), 1e-6);
    }
  }
}

TEST_F(ProjAxoTest, FixedElevations) {
  const XPoint3 q(1, 2, 3);
  ProjX x;
  ProjY y;
  ExpectPt2(x.Projette(q), 2, 3);
  ExpectPt2(y.Projette(q), 1, 3);
  EXPECT_EQ(x.DeplaceProj(q), XPoint3(0, 2, 3));
  EXPECT_EQ(y.DeplaceProj(q), XPoint3(1, 0, 3));
  EXPECT_EQ(x.DeProjette(2, 3), XPoint3(0, 2, 3));
  EXPECT_EQ(y.DeProjette(1, 3), XPoint3(1, 0, 3));
  EXPECT_EQ(x.GetDirection(), XVecteur3(-1, 0, 0));
  EXPECT_EQ(y.GetDirection(), XVecteur3(0, 1, 0));
  // Re-aiming moves the plane to the target; the direction stays and the observer is not used.
  x.NProj(XPoint3(1e6, 1e6, 1e6), XPoint3(7, 8, 9));
  EXPECT_EQ(x.GetCible(), XPoint3(7, 8, 9));
  EXPECT_EQ(x.GetDirection(), XVecteur3(-1, 0, 0));
  x.SetDepRot(XVecteur2(100, 0), 0);
  ExpectPt2(x.Projette(q), 102, 3);
  EXPECT_FALSE(x.IsVerticale());
  EXPECT_FALSE(y.IsVerticale());
}

TEST_F(ProjAxoTest, HorizontalViewDropsTheVerticalComponent) {
  ProjXY fresh;  // its default observer point lies straight below the origin
  EXPECT_TRUE(fresh.GetDirection().EstVide());
  EXPECT_FALSE(fresh.IsVerticale());

  ProjXY p;
  p.NProj(XPoint3(13, 24, 35), XPoint3(10, 20, 30));
  EXPECT_EQ(p.GetDirection(), XVecteur3(3, 4, 0));
  EXPECT_EQ(p.GetCible(), XPoint3(10, 20, 30));
  // A point straight above the target stays above it: horizontal lines of sight.
  ExpectPt2(p.Projette(XPoint3(10, 20, 80)), 0, 50);
  p.Init(XPoint3(0, 0, 0));  // re-targets keeping the point target + direction
  EXPECT_EQ(p.GetDirection(), XVecteur3(13, 24, 0));
}

TEST_F(ProjAxoTest, ObliqueParametersAndSetUp) {
  PrmParal prm;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(prm.GetAngle(i), 120);
    EXPECT_EQ(prm.GetCoeff(i), 100);
    EXPECT_EQ(prm.GetAngleRadian(i), 2.0943951023866667);  // the system's factor, below pi/180
    EXPECT_NE(prm.GetAngleRadian(i), 2 * std::numbers::pi / 3);
  }
  const int16_t angles[3] = {180, 90, 0}, coeffs[3] = {50, 100, 200};
  prm.Init(angles, coeffs);
  EXPECT_EQ(prm.GetAngleRadian(1), 90 * PrmParal::kDegreRadian);
  // X = (-cx sin ax, cy sin ay, cz sin az), Y = (-cx cos ax, -cy cos ay, -cz cos az).
  XVecteur3 x, y, n;
  prm.GetXYN(x, y, n);
  ExpectPt3(XPoint3(x.x, x.y, x.z), XPoint3(0, 100, 0), 1e-6);
  ExpectPt3(XPoint3(y.x, y.y, y.z), XPoint3(50, 0, -200), 1e-6);
  EXPECT_EQ(n, x ^ y);

  // With the world frame the drawn axes are the plane's own: world x is drawn along
  // (X.x / |X|, Y.x / |Y|), and so on.
  Triedre monde;
  monde.Init(XVecteur3(1, 0, 0), XVecteur3(0, 1, 0), XVecteur3(0, 0, 1));
  ProjPara p;
  p.InitPara(monde, XPoint3(1, 2, 3), prm);
  EXPECT_EQ(p.GetType(), Projection::kProjPara);
  EXPECT_EQ(p.GetCible(), XPoint3(1, 2, 3));
  EXPECT_EQ(p.GetDirection(), n);
  const double lx = x.Norme(), ly = y.Norme();
  ExpectPt2(p.Projette(XPoint3(2, 2, 3)), x.x / lx, y.x / ly, 1e-9);
  ExpectPt2(p.Projette(XPoint3(1, 2, 4)), x.z / lx, y.z / ly, 1e-9);

  // Re-aiming keeps the parameters; new parameters wait for the next set-up.
  p.SetPrm();
  EXPECT_EQ(p.GetDirection(), n);
  p.NProj(XPoint3(0, -1000, 0), XPoint3());
  EXPECT_EQ(p.GetPrm().GetAngle(0), 120);
  EXPECT_EQ(p.GetCible(), XPoint3());
  // The same set-up on an axonometric projection keeps its kind.
  ProjectionAxo a;
  a.InitPara(monde, XPoint3(1, 2, 3), prm);
  EXPECT_EQ(a.GetType(), Projection::kProjectionAxo);
  ExpectPt2(a.Projette(XPoint3(2, 2, 3)), x.x / lx, y.x / ly, 1e-9);
}

}  // namespace
