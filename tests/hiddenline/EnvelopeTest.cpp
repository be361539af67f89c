// Envelopes through their states and widening, their quick plane tests, and the sphere's line
// crossings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "MoteurTest.h"
#include "geometry/XDroite.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/PFace4.h"

namespace {

class EnvelopeTest : public MoteurTest {
 protected:
  static Envelope Boite(const XPoint3& min, const XPoint3& max) {
    Envelope e;
    e.InitMinMax(min, max);
    return e;
  }
  static Envelope Vide() { return Envelope().InitVide(); }
  static Envelope Pleine() { return Envelope().InitPleine(); }
};

}  // namespace

TEST_F(EnvelopeTest, PointsWidenANewBox) {
  Envelope e;
  EXPECT_TRUE(e.EstNouvelle());
  EXPECT_FALSE(e.EstLimite());
  EXPECT_EQ(e.GetRayon(), 0.0);
  e.Ajoute(P(100, 200, 300));
  EXPECT_TRUE(e.EstPoint());
  EXPECT_EQ(e.GetRayon(), 0.0);
  EXPECT_EQ(e.GetMin(), P(100, 200, 300));
  e.Ajoute(P(-100, 200, 300));
  EXPECT_TRUE(e.EstVolume());
  EXPECT_DOUBLE_EQ(e.GetRayon(), 100.0);  // half the distance between the points
  EXPECT_EQ(e.GetCentre(), P(0, 200, 300));
  EXPECT_EQ(e.GetDelta(), XVecteur3(100, 0, 0));

  const XPoint3 t[3] = {P(0, 0, 0), P(50, 500, 0), P(0, -500, 600)};
  e.Ajoute(3, t);
  EXPECT_EQ(e.GetMin(), P(-100, -500, 0));
  EXPECT_EQ(e.GetMax(), P(100, 500, 600));
  EXPECT_EQ(e.GetCentre(), P(0, 0, 300));
  e.Ajoute(0, t);  // no point: unchanged
  EXPECT_EQ(e.GetMax(), P(100, 500, 600));

  const PFace4 f(P(0, 0, 0), P(1000, 0, 0), P(1000, 0, 50), P(0, 0, 50));
  e.Ajoute(f);
  EXPECT_EQ(e.GetMax(), P(1000, 500, 600));
  Envelope g;
  g.Init(f);
  EXPECT_EQ(g.GetMin(), P(0, 0, 0));
  EXPECT_EQ(g.GetMax(), P(1000, 0, 50));
  EXPECT_TRUE(Envelope().Init(0, t).EstVide());
}

// Adding one box to another: a new box adds nothing, a full one fills the target, a target that
// holds nothing yet becomes a copy, a full target stays full.
TEST_F(EnvelopeTest, AddingBoxesThroughTheStates) {
  const Envelope a = Boite(P(0, 0, 0), P(10, 10, 10));
  const Envelope b = Boite(P(20, -5, 0), P(30, 0, 5));
  enum Attendu { kNouvelle, kVide, kPleine, kA, kB, kAB };
  const struct {
    Envelope cible, ajout;
    Attendu attendu;
  } cas[] = {
      {Envelope(), Envelope(), kNouvelle},
      {Envelope(), Vide(), kVide},
      {Envelope(), a, kA},
      {Vide(), Envelope(), kVide},
      {Vide(), Vide(), kVide},
      {Vide(), b, kB},
      {Vide(), Pleine(), kPleine},
      {a, Envelope(), kA},
      {a, Vide(), kA},
      {a, Pleine(), kPleine},
      {a, b, kAB},
      {Pleine(), a, kPleine},
      {Pleine(), Vide(), kPleine},
      {Pleine(), Envelope(), kPleine},
  };
  for (const auto& c : cas) {
    Envelope e(c.cible);
    e.Ajoute(c.ajout);
    switch (c.attendu) {
      case kNouvelle: EXPECT_TRUE(e.EstNouvelle()); break;
      case kVide: EXPECT_TRUE(e.EstVide()); break;
      case kPleine: EXPECT_TRUE(e.EstPleine()); break;
      case kA: EXPECT_EQ(e.GetMax(), a.GetMax()); break;
      case kB: EXPECT_EQ(e.GetMax(), b.GetMax()); break;
      case kAB:
        EXPECT_EQ(e.GetMin(), P(0, -5, 0));
        EXPECT_EQ(e.GetMax(), P(30, 10, 10));
        break;
    }
  }
  // Points and corners leave a full box full.
  Envelope p = Pleine();
  p.Ajoute(P(1, 2, 3)).Ajoute(P(0, 0, 0), P(5, 5, 5)).AjouteMinMax(P(0, 0, 0), P(9, 9, 9));
  EXPECT_TRUE(p.EstPleine());
  EXPECT_EQ(p.GetCentre(), P(0, 0, 0));
  // An empty box takes what is added.
  Envelope v = Vide();
  v.AjouteMinMax(P(1, 1, 1), P(3, 3, 3));
  EXPECT_EQ(v.GetCentre(), P(2, 2, 2));
}

TEST_F(EnvelopeTest, StateRadiiAndCube) {
  EXPECT_EQ(Vide().GetRayon(), -1.0);
  EXPECT_EQ(Pleine().GetRayon(), 0.0);
  EXPECT_TRUE(Vide().EstLimite());
  EXPECT_FALSE(Pleine().EstLimite());

  Envelope c;
  c.Init(P(100, 100, 100), 10.0);
  EXPECT_EQ(c.GetRayon(), 10.0);  // the half-side, not the half-diagonal
  EXPECT_EQ(c.GetMin(), P(90, 90, 90));
  EXPECT_EQ(c.GetMax(), P(110, 110, 110));
  EXPECT_EQ(c.GetDelta(), XVecteur3(10, 10, 10));
  c.Init(P(0, 0, 0), -5.0);  // a negative half-side would read as a state: taken as 0
  EXPECT_TRUE(c.EstPoint());

  Envelope s;
  s.Init(P(3, 3, 3));
  EXPECT_TRUE(s.Contient(P(3, 3, 3)));
  EXPECT_FALSE(s.Contient(P(3, 3, 4)));
  const Envelope b = Boite(P(0, 0, 0), P(10, 20, 30));
  EXPECT_TRUE(b.Contient(P(10, 0, 15)));
  EXPECT_FALSE(b.Contient(P(10, 21, 15)));
  EXPECT_TRUE(Pleine().Contient(P(1e9, 0, 0)));
  EXPECT_FALSE(Vide().Contient(P(0, 0, 0)));
  EXPECT_FALSE(Envelope().Contient(P(0, 0, 0)));

  XPoint3 bas[4], haut[4];
  b.GetBasHaut(bas, haut);
  EXPECT_EQ(bas[0], P(0, 0, 0));
  EXPECT_EQ(bas[1], P(10, 0, 0));
  EXPECT_EQ(bas[2], P(10, 20, 0));
  EXPECT_EQ(bas[3], P(0, 20, 0));
  EXPECT_EQ(haut[2], P(10, 20, 30));
}

// Several arrays at once give the very bytes of one call per array, from every state, with
// signed zeros, infinities and NaN among the coordinates, and with an empty array among them.
TEST_F(EnvelopeTest, SeveralArraysAsOneCallPerArray) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Envelope cube;
  cube.Init(P(5, 5, 5), 2.0);  // its radius is the half-side: a needless recentring would show
  const Envelope depart[] = {Envelope(), Vide(), Pleine(), cube, Boite(P(-1, 0, 0), P(0, 2, 3))};
  const std::vector<std::vector<XPoint3>> cas[] = {
      {{P(1, 2, 3), P(-4, 0, 9)}, {P(7, -1, 0)}, {}},
      {{P(0, 0, 0)}, {P(-0.0, 1, -0.0)}, {P(0, -0.0, 0)}},
      {{P(-0.0, -0.0, -0.0)}, {P(0, 1, 0)}},  // against the box's own +0 extremes
      {{P(1, 1, 1)}, {P(inf, 0, 0), P(-inf, 0, 0)}, {P(2, 2, 2)}},
      {{P(nan, 1, 1)}, {P(3, nan, 1), P(0, 0, 0)}},
      {{}, {}},
  };
  for (const Envelope& e0 : depart) {
    for (const auto& lots : cas) {
      std::vector<int32_t> n;
      std::vector<const XPoint3*> t;
      Envelope attendue = e0;
      for (const auto& lot : lots) {
        n.push_back(static_cast<int32_t>(lot.size()));
        t.push_back(lot.data());
        attendue.Ajoute(n.back(), lot.data());
      }
      Envelope e = e0;
      e.Ajoute(static_cast<int32_t>(n.size()), n.data(), t.data());
      EXPECT_EQ(std::memcmp(&e, &attendue, sizeof(Envelope)), 0)
          << "state " << e0.GetRayon() << ", " << lots.size() << " arrays";
    }
  }
}

TEST_F(EnvelopeTest, GonfleThickensFlatAxesOnly) {
  Envelope e = Boite(P(0, 0, 50), P(100, 200, 50));
  const XPoint3 centre = e.GetCentre();
  e.Gonfle();
  EXPECT_EQ(e.GetMin(), P(0, 0, -950));
  EXPECT_EQ(e.GetMax(), P(100, 200, 1050));
  EXPECT_EQ(e.GetCentre(), centre);
  EXPECT_DOUBLE_EQ(e.GetRayon(), XVecteur3(50, 100, 1000).Norme());
  // A point swells on every axis; a real box and the states do not change.
  Envelope p;
  p.Init(P(1, 1, 1));
  p.Gonfle();
  EXPECT_EQ(p.GetDelta(), XVecteur3(1000, 1000, 1000));
  Envelope b = Boite(P(0, 0, 0), P(1, 1, 1));
  b.Gonfle();
  EXPECT_EQ(b.GetMax(), P(1, 1, 1));
  Envelope v = Vide();
  v.Gonfle();
  EXPECT_TRUE(v.EstVide());
}

TEST_F(EnvelopeTest, VisibleGlobalAndCentral) {
  // A tilted plane through the origin with normal (1, 1, 0): the box's extent along it is
  // |nx hx| + |ny hy| with h its half-diagonal.
  const XPlan plan(P(0, 0, 0), XVecteur3(1, 1, 0));
  const struct {
    Envelope e;
    CodeVue global, central;
  } cas[] = {
      {Boite(P(100, 100, 0), P(200, 200, 50)), kCodeVI, kCodeVI},
      {Boite(P(-200, -200, 0), P(-100, -100, 50)), kCodeCA, kCodeCA},
      {Boite(P(-50, 20, 0), P(150, 220, 0)), kCodePA, kCodeVI},  // across the plane
      {Boite(P(0, 0, 0), P(100, 100, 0)), kCodePA, kCodeVI},     // touching at one corner
      {Boite(P(-10, -10, 0), P(10, 10, 0)), kCodePA, kCodePA},   // centred on it
      {Boite(P(1, 1, 0), P(1, 1, 0)), kCodeVI, kCodeVI},         // a point off the plane
      {Pleine(), kCodePA, kCodePA},
      {Vide(), kCodeCA, kCodeCA},
      {Envelope(), kCodeCA, kCodeCA},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(c.e.VisibleGlobal(plan), c.global) << c.e.GetCentre().x;
    EXPECT_EQ(c.e.VisibleCentral(plan), c.central) << c.e.GetCentre().x;
  }
}

TEST_F(EnvelopeTest, DistanceFromALine) {
  const Envelope e = Boite(P(-30, -40, 0), P(30, 40, 0));  // radius 50 around the origin
  EXPECT_EQ(Distance(XDroiteInfinie(P(0, -1000, 0), P(0, 1000, 0)), e), 0.0);
  EXPECT_EQ(Distance(XDroiteInfinie(P(40, -1000, 0), P(40, 1000, 0)), e), 0.0);
  EXPECT_NEAR(Distance(XDroiteInfinie(P(80, -1000, 0), P(80, 1000, 0)), e), 30.0, 1e-9);
}

TEST_F(EnvelopeTest, SphereLineCrossings) {
  Sphere s;
  s.Init(P(0, 0, 0), 100.0);
  XPoint3 out[2];
  // A line through the centre crosses twice, the far crossing along the direction first.
  ASSERT_EQ(s.InterDroite(out, P(-500, 0, 0), XVecteur3(1, 0, 0)), 2);
  EXPECT_TRUE(Proche(out[0], P(100, 0, 0)));
  EXPECT_TRUE(Proche(out[1], P(-100, 0, 0)));
  // Tangent, missing, and with no direction from inside.
  EXPECT_EQ(s.InterDroite(out, P(-500, 100, 0), XVecteur3(1, 0, 0)), 1);
  EXPECT_TRUE(Proche(out[0], P(0, 100, 0)));
  EXPECT_EQ(s.InterDroite(out, P(-500, 150, 0), XVecteur3(1, 0, 0)), 0);
  EXPECT_TRUE(Proche(out[0], P(0, 150, 0)));
  EXPECT_EQ(s.InterDroite(out, P(10, 10, 10), XVecteur3()), 1);
  EXPECT_EQ(out[0], P(10, 10, 10));
  EXPECT_EQ(Total(), 0);
  // The two-point form runs along p - q.
  ASSERT_EQ(s.InterDroite(out, P(0, 500, 0), P(0, -500, 0)), 2);
  EXPECT_TRUE(Proche(out[0], P(0, 100, 0)));

  // A half-line from inside keeps the crossing ahead; a segment keeps the crossings between its
  // ends.
  ASSERT_EQ(s.InterDemiDroite(out, P(0, 0, 0), XVecteur3(0, 0, 1)), 1);
  EXPECT_TRUE(Proche(out[0], P(0, 0, 100)));
  EXPECT_EQ(s.InterDemiDroite(out, P(0, 0, 200), XVecteur3(0, 0, 1)), 0);
  EXPECT_EQ(s.InterDemiDroite(out, P(0, 0, -200), XVecteur3(0, 0, 1)), 2);
  ASSERT_EQ(s.InterSegment(out, P(0, 0, 0), P(300, 0, 0)), 1);
  EXPECT_TRUE(Proche(out[0], P(100, 0, 0)));
  EXPECT_EQ(s.InterSegment(out, P(-300, 0, 0), P(300, 0, 0)), 2);
  EXPECT_EQ(s.InterSegment(out, P(10, 0, 0), P(20, 0, 0)), 0);
}

TEST_F(EnvelopeTest, SphereRadiusAndSides) {
  Sphere s;
  s.Init(P(0, 0, 0), -4.0);
  EXPECT_TRUE(s.EstVide());
  EXPECT_EQ(s.GetRayon(), 0.0);
  s.SetRayon(10.0);
  EXPECT_EQ(s.Voir(P(11, 0, 0)), kCodeVI);
  EXPECT_EQ(s.Voir(P(0, 9, 0)), kCodeCA);
  EXPECT_EQ(s.Voir(P(0, 0, 10)), kCodePA);
  EXPECT_TRUE(s.EstSur(P(0, 0, 10)) && s.EstDans(P(0, 0, 10)) && s.EstHors(P(0, 0, 10)));
  EXPECT_FALSE(s.EstHors(P(0, 0, 9)));
  EXPECT_EQ(Sphere::GetTaille(), static_cast<int32_t>(sizeof(Sphere)));

  // From an envelope: its centre and radius, an empty one answering as nothing at all.
  s.Init(Boite(P(0, 0, 0), P(60, 80, 0)));
  EXPECT_EQ(s.GetCentre(), P(30, 40, 0));
  EXPECT_EQ(s.GetRayon(), 50.0);
  s.Init(Vide());
  EXPECT_TRUE(s.EstVide());
  XPoint3 out[2];
  EXPECT_EQ(s.InterDroite(out, P(0, 0, 0), XVecteur3(1, 0, 0)), 0);
}
