// The engine's circle: frame and turn parameters, arcs from three points, crossings and visibility
// against a plane, nearest points; and the small text, dimension and hatch values.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "SurpluTest.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/PCercle.h"
#include "hiddenline/PTexte.h"

namespace {

class PCercleTest : public SurpluTest {
 protected:
  // Radius 100 around the origin in the plane z = 0.
  PCercle Cercle() {
    PCercle c;
    c.Init(P(0, 0, 0), XVecteur3(0, 0, 1000), 100.0);
    return c;
  }
};

TEST_F(PCercleTest, FrameAndTurnParameters) {
  const PCercle c = Cercle();
  EXPECT_NEAR(c.GetHoriz().Norme(), 100.0, 1e-9);
  EXPECT_NEAR(c.GetVertic().Norme(), 100.0, 1e-9);
  EXPECT_NEAR(c.GetHoriz() * c.GetVertic(), 0.0, 1e-9);
  for (double a : {0.0, 0.5, 1.7, 3.2, 4.9, 6.2}) {
    SCOPED_TRACE(a);
    EXPECT_NEAR(c.GetAngle(c.GetPoint(a)), a, 1e-9);
    // A point off the circle, outside and above its plane, has the angle of its projection.
    EXPECT_NEAR(c.GetAngle(c.GetPoint(a) + (c.GetPoint(a) - P(0, 0, 0)) + XVecteur3(0, 0, 40)), a,
                1e-9);
  }
  // The quarter, half and whole turns are exact fractions of the fixed-point turn.
  EXPECT_EQ(PCercle::GetCoeff(std::numbers::pi / 2), FULL / 4);
  EXPECT_EQ(PCercle::GetCoeff(std::numbers::pi), FULL / 2);
  EXPECT_EQ(PCercle::GetCoeff(2 * std::numbers::pi), FULL);
  EXPECT_TRUE(Proche(c.GetPointCoeff(FULL / 4), c.GetPoint(std::numbers::pi / 2)));
  const Envelope e = c.GetVolume();
  EXPECT_TRUE(Proche(e.GetMax(), P(100, 100, 100)));
  Envelope f;
  f.Ajoute(c);
  EXPECT_TRUE(Proche(f.GetMin(), P(-100, -100, -100)));
}

TEST_F(PCercleTest, ThreePointsAndArcs) {
  PCercle c;
  c.Init(P(100, 0), P(0, 100), P(-100, 0));
  EXPECT_TRUE(Proche(c.GetCentre(), P(0, 0)));
  EXPECT_NEAR(c.GetRayon(), 100.0, 1e-9);

  XPoint3 o;
  EXPECT_FALSE(PCercle::GetCentre(P(0, 0), P(1, 1), P(2, 2), o));
  c.Init(P(0, 0), P(1, 1), P(2, 2));
  EXPECT_TRUE(c.EstVide());
  EXPECT_TRUE(Proche(c.GetCentre(), P(0, 0)));

  // The arc from a to b through m: state 1 when m lies on the way that does not pass the
  // parameter 0, state 2 otherwise.
  const PCercle r = Cercle();
  const XPoint3 a = r.GetPointCoeff(Fr(0.1)), b = r.GetPointCoeff(Fr(0.4));
  PCercle arc;
  arc.InitArc(a, b, r.GetPointCoeff(Fr(0.25)));
  EXPECT_EQ(arc.GetEtat(), PCercle::kInterne);
  arc.InitArc(a, b, r.GetPointCoeff(Fr(0.7)));
  EXPECT_EQ(arc.GetEtat(), PCercle::kExterne);
  arc.InitArc(a, a, r.GetPointCoeff(Fr(0.7)));
  EXPECT_EQ(arc.GetEtat(), PCercle::kEntier);
  EXPECT_EQ(Nb(784), 1);
}

TEST_F(PCercleTest, MiddleAndNearestPointsOfArcs) {
  PCercle c = Cercle();
  c.SetArcExterne(Fr(0.1), Fr(0.9));
  EXPECT_TRUE(Proche(c.GetMilieuArc(), c.GetPointCoeff(0)));
  c.SetArcInterne(Fr(0.1), Fr(0.3));
  EXPECT_TRUE(Proche(c.GetMilieuArc(), c.GetPointCoeff(Fr(0.2))));
  // Just past the end: the end itself.
  EXPECT_TRUE(Proche(c.GetProche(c.GetPointCoeff(Fr(0.32)) + XVecteur3(0, 0, 5)),
                     c.GetPointCoeff(Fr(0.3))));
  EXPECT_TRUE(Proche(c.GetProche(c.GetPointCoeff(Fr(0.2))), c.GetPointCoeff(Fr(0.2))));
  EXPECT_TRUE(Proche(c.GetProche(c.GetPointCoeff(Fr(0.05))), c.GetPointCoeff(Fr(0.1))));
}

TEST_F(PCercleTest, CrossingsAndVisibilityAgainstAPlane) {
  PCercle c = Cercle();
  // Through the centre, visible for x > 0: two halves of FULL / 2 each.
  const XPlan q(P(0, 0, 0), XVecteur3(1000, 0, 0));
  XPoint3 x[2];
  EXPECT_EQ(c.CoupeEntier(q, x), 2);
  CoupSegE s;
  c.Coupe(q, s);
  ASSERT_EQ(s.VisibleGlobal(), kCodePA);
  EXPECT_EQ(s.GetNbSousSegment(), 2);
  EXPECT_EQ(s.GetDebutSousSegment(0), 0);
  EXPECT_NEAR(s.GetFinSousSegment(0), FULL / 4, 1);
  // Turn parameters are truncated: each half is FULL / 2 within one unit.
  EXPECT_NEAR(s.GetDebutSousSegment(1) - s.GetFinSousSegment(0), FULL / 2, 1);
  EXPECT_EQ(c.Voir(q), kCodePA);

  // Centre 100 from the plane with radius 100: the centre's side, no cut.
  const XPlan loin(P(-100, 0, 0), XVecteur3(1000, 0, 0));
  EXPECT_EQ(c.Voir(loin), kCodeVI);
  EXPECT_EQ(c.CoupeEntier(loin, x), 1);
  const XPlan parallele(P(0, 0, -5), XVecteur3(0, 0, 1000));
  EXPECT_EQ(c.CoupeEntier(parallele, x), 0);
  c.Coupe(parallele, s);
  EXPECT_EQ(s.VisibleGlobal(), kCodeVI);

  // An arc wholly on the hidden side of a cutting plane is hidden.
  c.SetArcInterne(Fr(0.4), Fr(0.6));
  EXPECT_EQ(c.Voir(q), kCodeCA);
  EXPECT_EQ(c.Coupe(q, x), 0);
  c.SetArcInterne(Fr(0.1), Fr(0.4));
  EXPECT_EQ(c.Coupe(q, x), 1);
  EXPECT_EQ(c.Voir(q), kCodePA);
}

TEST_F(PCercleTest, TextDimensionAndHatchValues) {
  PTexte t;
  t.Init(P(1, 2, 3), XVecteur3(1, 0, 0), XVecteur3(0, 1, 0), 12.0);
  PTexte u(t);
  EXPECT_EQ(u.GetOrigine(), P(1, 2, 3));
  EXPECT_EQ(u.GetTaille(), 12.0);
  u.Init();
  EXPECT_EQ(u.GetTaille(), 0.0);
  PCotation d;
  TMatrice4 m;
  m.InitTranslate(5, 6, 7);
  d.SetMatrice(m);
  EXPECT_EQ(d.GetMatrice().m[0][3], 5.0);
  d.Init();
  EXPECT_EQ(d.GetMatrice().m[0][3], 0.0);
  PHachure h;
  h.Init(4, nullptr);
  EXPECT_EQ(PHachure(h).GetIndex(), 4u);
}

}  // namespace
