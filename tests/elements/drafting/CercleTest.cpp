// Circles and arcs: derived centre and radius, arc angles, record order, constructions from
// history with their refusals, extents in both turning directions, distance and picking.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "DessinEssai.h"
#include "foundation/TKivFile.h"
#include "geometry/TMatrice4.h"
#include "render/ProcAction.h"

using dessin_essai::BaseDessin;
using dessin_essai::Libre;
using dessin_essai::Proche;
using dessin_essai::Sur;
using dessin_essai::Vecteur;

namespace {

// Takes the three points in the order start, intermediate, end. The intermediate point picks which
// of the two arcs between the ends is meant. A whole circle needs the flag as well, since points
// alone describe an arc.
Cercle Fait(const XPoint3& d, const XPoint3& i, const XPoint3& f, bool entier = false) {
  Cercle c;
  c.SetPDep(&d);
  c.SetPInter(&i);
  c.SetPFin(&f);
  if (entier) c.FlagON(kCercleEntier);
  return c;
}

// Gives a point in the plane z = 0, with the angle counterclockwise from +x, so Polaire(10, 90) is
// (0, 10, 0) up to rounding. That rounding is why results built from it are mostly compared with a
// tolerance.
XPoint3 Polaire(double r, double degres) {
  return XPoint3(r * std::cos(degres * std::numbers::pi / 180),
                 r * std::sin(degres * std::numbers::pi / 180), 0);
}

// Fixture for the circles built from a history; tests on a bare Cercle use plain TEST instead.
class CercleTest : public BaseDessin {
 protected:
  // Adds a circle whose points come from running construction fn on the given points and
  // parameters, and returns its number for Cer. The outcome goes to r, 0 when built and -1 when
  // refused; r may be null when the caller does not want it.
  uint32_t Histo(uint32_t fn, const std::vector<PntC>& pts, const std::vector<double>& prm,
                 int16_t* r) {
    return AjouterHisto(kTypeCercle, sizeof(Cercle), fn, pts, prm, r);
  }
  void Points(uint32_t id, XPoint3* d, XPoint3* i, XPoint3* f) {
    Cer(id)->GetPDep(d);
    Cer(id)->GetPInter(i);
    Cer(id)->GetPFin(f);
  }
};

// The angle from vx towards vy runs below -pi instead of wrapping there. For (-1, 0.1) the usual
// answer would be pi - e; here it is a full turn less, -pi - e. Callers that compare it with an
// arc's range must allow for that turn.
TEST(CercleAngle, Angle3VecRanges) {
  const XVecteur3 vx(1, 0, 0), vy(0, 1, 0);
  struct Cas {
    XVecteur3 v;
    double angle;
  };
  // The angle between -x and (-1, +-0.1), about 0.0997 radians, used on both sides of -x below.
  const double e = std::atan(0.1);
  const Cas cas[] = {
      {XVecteur3(1, 0, 0), 0},
      {XVecteur3(0, 1, 0), std::numbers::pi / 2},
      {XVecteur3(0, -1, 0), -std::numbers::pi / 2},
      {XVecteur3(-1, 0, 0), -std::numbers::pi},
      // Just short of -x on the +y side comes out near -pi, not +pi.
      {XVecteur3(-1, 0.1, 0).Normer(1), -std::numbers::pi - e},
      {XVecteur3(-1, -0.1, 0).Normer(1), -std::numbers::pi + e},
  };
  for (const Cas& c : cas) EXPECT_NEAR(Angle3Vec(vx, vy, c.v), c.angle, 1e-12);
}

// Whatever the turning direction, the start angle is below the end angle and their difference is
// the sweep. These arcs are cut into pieces of 10 degrees, so 90 degrees gives 9 and 270 gives 27;
// 12 degrees takes 2 pieces of 6.
TEST(CercleParam, SweepAndPiecesInBothDirections) {
  struct Cas {
    Cercle c;
    double balayage;
    uint32_t n;
  };
  // Each sweep is decided by the intermediate point: from 0 to 270 through 200 is the long way
  // round, 270 degrees, not the 90 degrees on the other side. Swapping the ends must leave the
  // sweep and the count unchanged.
  const Cas cas[] = {
      {Fait(Polaire(10, 0), Polaire(10, 45), Polaire(10, 90)), std::numbers::pi / 2, 9},
      {Fait(Polaire(10, 90), Polaire(10, 45), Polaire(10, 0)), std::numbers::pi / 2, 9},
      {Fait(Polaire(10, 0), Polaire(10, 90), Polaire(10, 180)), std::numbers::pi, 18},
      {Fait(Polaire(10, 0), Polaire(10, 6), Polaire(10, 12)), 12 * std::numbers::pi / 180, 2},
      {Fait(Polaire(10, 0), Polaire(10, 200), Polaire(10, 270)), 3 * std::numbers::pi / 2, 27},
      {Fait(Polaire(10, 270), Polaire(10, 200), Polaire(10, 0)), 3 * std::numbers::pi / 2, 27},
  };
  for (const Cas& c : cas) {
    double a0, a1, pas;
    uint32_t n;
    XPoint3 centre;
    XVecteur3 vx, vy;
    c.c.GetParam(a0, a1, pas, n, centre, vx, vy);
    EXPECT_LT(a0, a1);
    EXPECT_NEAR(a1 - a0, c.balayage, 1e-9);
    EXPECT_EQ(n, c.n);
    EXPECT_NEAR(pas, c.balayage / c.n, 1e-12);
    // vx carries the radius as its length, so centre + vx cos a + vy sin a lands on the circle
    // with no further scaling.
    EXPECT_NEAR(vx.Norme(), 10, 1e-9);
    // The generated points run between the two ends and pass through the intermediate point.
    XPoint3 premier = centre + (vx * std::cos(a0) + vy * std::sin(a0));
    XPoint3 dernier = centre + (vx * std::cos(a1) + vy * std::sin(a1));
    XPoint3 d, f, i;
    c.c.GetPDep(&d);
    c.c.GetPFin(&f);
    c.c.GetPInter(&i);
    // Since a0 is below a1 even for clockwise arcs, the generated points may run from the end to
    // the start, and both pairings are accepted.
    EXPECT_TRUE((Proche(premier, d, 1e-6) && Proche(dernier, f, 1e-6)) ||
                (Proche(premier, f, 1e-6) && Proche(dernier, d, 1e-6)));
    XVecteur3 vi = i - centre;
    vi.Normer(1);
    // Reduced to unit length after premier and dernier are computed, because those needed the
    // radius held in vx and vy.
    vx.Normer(1);
    vy.Normer(1);
    // Angle3Vec may answer a full turn below the arc's range, so turns are added until the angle
    // reaches a0. The intermediate point is on the arc if that first value is still under a1.
    double ai = Angle3Vec(vx, vy, vi);
    while (ai < a0) ai += 2 * std::numbers::pi;
    EXPECT_LT(ai, a1);
  }
}

// An unflagged arc whose ends coincide has a sweep of zero, not a full turn, even with its
// intermediate point a quarter turn away. The piece count stays at 2, so a caller dividing by it
// gets a step of 0.
TEST(CercleParam, StartOnEndGivesNoSweep) {
  const Cercle c = Fait(Polaire(10, 0), Polaire(10, 90), Polaire(10, 0));
  double a0, a1, pas;
  uint32_t n;
  XPoint3 centre;
  XVecteur3 vx, vy;
  c.GetParam(a0, a1, pas, n, centre, vx, vy);
  EXPECT_EQ(a0, a1);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(pas, 0.0);
}

// No circle passes through three distinct aligned points. The centre then falls back to the origin
// and the radius is sqrt(800), about 28.28, yet the element still counts as coherent.
TEST(CercleElement, AlignedPointsAndIndices) {
  Cercle c = Fait(XPoint3(10, 10, 0), XPoint3(20, 20, 0), XPoint3(30, 30, 0));
  EXPECT_TRUE(Proche(c.GetCentre(), XPoint3()));
  EXPECT_NEAR(c.GetRayon(), std::sqrt(800.0), 1e-9);
  EXPECT_TRUE(c.IsCoherent());
  const XPoint3 a(1, 1, 1);
  c.SetPInter(&a);
  // Intermediate and end now coincide, and that is what makes the element incoherent.
  c.SetPFin(&a);
  EXPECT_FALSE(c.IsCoherent());
  XPoint3 garde(7, 7, 7);
  // An index out of range answers -1 and must leave the caller's point untouched, which the value
  // in garde shows.
  EXPECT_EQ(c.GetPt(&garde, 4), -1);
  EXPECT_TRUE(Proche(garde, XPoint3(7, 7, 7)));
}

// Fixes the stored layout: start, intermediate and end as nine doubles, then a zero long. Changing
// the order of the fields would make existing records read back with their points exchanged.
TEST(CercleElement, RecordKeepsStartIntermediateEndAndAZeroReserve) {
  Cercle c = Fait(XPoint3(1, 2, 3), XPoint3(4, 5, 6), XPoint3(7, 8, 9));
  std::vector<uint8_t> octets;
  TKivFile f;
  f.SpecifyMemory(&octets);
  ASSERT_EQ(f.OpenDataFork(kPermReadWrite), 0);
  ASSERT_EQ(c.Write(&f), 0);
  f.CloseDataFork();
  int32_t taille = 0;
  c.DoNeedDiskSpace(taille);
  ASSERT_EQ(octets.size(), static_cast<size_t>(taille));
  // The circle's own part is the last 76 bytes: 9 doubles of 8 bytes, then 4 bytes of reserve.
  const size_t debut = octets.size() - 76;
  double v[9];
  std::memcpy(v, octets.data() + debut, sizeof v);
  const double attendu[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(v[k], attendu[k]);
  // Starts at -1 so that the zero has to come from the record.
  int32_t reserve = -1;
  std::memcpy(&reserve, octets.data() + debut + 72, 4);
  EXPECT_EQ(reserve, 0);
  Cercle lu;
  TKivFile g;
  g.SpecifyMemory(&octets);
  ASSERT_EQ(g.OpenDataFork(kPermRead), 0);
  int32_t tete[3];  // the record's leading longs are read by the database
  // Skips 12 bytes; without this the element's reader would take the leading longs for its own
  // fields.
  for (int32_t& t : tete) g.Read(&t);
  ASSERT_EQ(lu.Read(&g), 0);
  g.CloseDataFork();
  XPoint3 p;
  EXPECT_TRUE(Proche(*lu.GetPInter(&p), XPoint3(4, 5, 6)));
  EXPECT_TRUE(Proche(*lu.GetPFin(&p), XPoint3(7, 8, 9)));
}

// Parameters are the radius, then the start and end angles in degrees. Angles that are equal or
// exactly 360 apart, such as 90 and -270, make a whole circle, whose points no longer depend on
// the start angle.
TEST_F(CercleTest, CentreRadiusAndAngles) {
  struct Cas {
    uint32_t fn;
    XVecteur3 h;
    std::vector<double> prm;
    XPoint3 d, i, f;
    bool entier;
  };
  const XPoint3 c(100, 200, 0);
  const double r2 = 10 / std::sqrt(2.0);
  // A whole circle about +z keeps its start at -90 degrees, its intermediate at 0 and its end at
  // 90. An arc keeps its middle as intermediate: 0 to 90 with radius 10 gives 45 degrees, (7.07,
  // 7.07) from the centre.
  const Cas cas[] = {
      {kFnCercleCentre,
       XVecteur3(0, 0, 1),
       {10},
       c + XVecteur3(0, -10, 0),
       c + XVecteur3(10, 0, 0),
       c + XVecteur3(0, 10, 0),
       true},
      // Downward normal: Z = (0, R, 0), Y = (-R, 0, 0).
      {kFnCercleCentre,
       XVecteur3(0, 0, -1),
       {10},
       c + XVecteur3(0, -10, 0),
       c + XVecteur3(-10, 0, 0),
       c + XVecteur3(0, 10, 0),
       true},
      {kFnArcCentre,
       XVecteur3(0, 0, 1),
       {10, 0, 90},
       c + XVecteur3(10, 0, 0),
       c + XVecteur3(r2, r2, 0),
       c + XVecteur3(0, 10, 0),
       false},
      {kFnArcCentre,
       XVecteur3(0, 0, 1),
       {10, 30, 30},
       c + XVecteur3(0, -10, 0),
       c + XVecteur3(10, 0, 0),
       c + XVecteur3(0, 10, 0),
       true},
      {kFnArcCentre,
       XVecteur3(0, 0, 1),
       {10, 0, 360},
       c + XVecteur3(0, -10, 0),
       c + XVecteur3(10, 0, 0),
       c + XVecteur3(0, 10, 0),
       true},
      {kFnArcCentre,
       XVecteur3(0, 0, 1),
       {10, 90, -270},
       c + XVecteur3(0, -10, 0),
       c + XVecteur3(10, 0, 0),
       c + XVecteur3(0, 10, 0),
       true},
      // 450 degrees apart is no whole turn: 270 degrees clockwise, through 225.
      {kFnArcCentre,
       XVecteur3(0, 0, 1),
       {10, 0, 450},
       c + XVecteur3(10, 0, 0),
       c + XVecteur3(-r2, -r2, 0),
       c + XVecteur3(0, 10, 0),
       false},
  };
  for (const Cas& k : cas) {
    // Set to 1 so that a 0 afterwards was written by the construction.
    int16_t r = 1;
    const uint32_t id = Histo(k.fn, {Vecteur(k.h), Libre(c)}, k.prm, &r);
    EXPECT_EQ(r, 0);
    XPoint3 d, i, f;
    Points(id, &d, &i, &f);
    EXPECT_TRUE(Proche(d, k.d)) << k.fn;
    EXPECT_TRUE(Proche(i, k.i)) << k.fn;
    EXPECT_TRUE(Proche(f, k.f)) << k.fn;
    EXPECT_EQ(Cer(id)->EstEntier(), k.entier) << k.fn;
  }
  // Centre, a point giving the radius, and angles.
  int16_t r = 1;
  const uint32_t id =
      Histo(kFnArcCentrePt, {Vecteur(XVecteur3(0, 0, 1)), Libre(c), Libre(c + XVecteur3(0, 5, 0))},
            {0, 90}, &r);
  EXPECT_EQ(r, 0);
  EXPECT_NEAR(Cer(id)->GetRayon(), 5, 1e-9);
  XPoint3 d, i, f;
  Points(id, &d, &i, &f);
  // The point given at (0, 5, 0) from the centre sets the radius but not the origin of the angles:
  // angle 0 still falls on +x.
  EXPECT_TRUE(Proche(d, c + XVecteur3(5, 0, 0)));
  EXPECT_FALSE(Cer(id)->EstEntier());
}

TEST_F(CercleTest, PointConstructions) {
  const XVecteur3 h(0, 0, 1);
  int16_t r = 1;
  XPoint3 d, i, f;
  // Diameter.
  uint32_t id = Histo(kFnCercleDiametre,
                      {Vecteur(h), Libre(XPoint3(-10, 0, 0)), Libre(XPoint3(10, 0, 0))}, {}, &r);
  EXPECT_EQ(r, 0);
  Points(id, &d, &i, &f);
  EXPECT_TRUE(Proche(i, XPoint3(0, 10, 0)));
  EXPECT_TRUE(Cer(id)->EstEntier());
  // Centre and a point: both function numbers build the same whole circle.
  for (uint32_t fn : {kFnCercleCentrePt, kFnCercleCentrePtB}) {
    id = Histo(fn, {Vecteur(h), Libre(XPoint3()), Libre(XPoint3(10, 0, 0))}, {}, &r);
    EXPECT_EQ(r, 0);
    Points(id, &d, &i, &f);
    EXPECT_TRUE(Proche(f, XPoint3(-10, 0, 0))) << fn;
    EXPECT_TRUE(Proche(i, XPoint3(0, -10, 0))) << fn;
    EXPECT_TRUE(Cer(id)->EstEntier()) << fn;
  }
  // Three points: 1302 whole, 1307 the arc; the clicks are start, end, then between.
  for (uint32_t fn : {kFnCercle3Pt, kFnArc3Pt}) {
    id = Histo(fn, {Libre(XPoint3(10, 0, 0)), Libre(XPoint3(0, 10, 0)), Libre(XPoint3(-10, 0, 0))},
               {0}, &r);
    EXPECT_EQ(r, 0);
    Points(id, &d, &i, &f);
    // The second point given comes back as the intermediate and the third as the end.
    EXPECT_TRUE(Proche(i, XPoint3(0, 10, 0)));
    EXPECT_TRUE(Proche(f, XPoint3(-10, 0, 0)));
    EXPECT_EQ(Cer(id)->EstEntier(), fn == kFnCercle3Pt);
  }
  // Centre, start, end direction collinear with the start: the half circle about H.
  id = Histo(kFnArcCentreDir,
             {Libre(XPoint3()), Libre(XPoint3(-5, 0, 0)), Libre(XPoint3(10, 0, 0)), Vecteur(h)},
             {0}, &r);
  EXPECT_EQ(r, 0);
  Points(id, &d, &i, &f);
  EXPECT_TRUE(Proche(i, XPoint3(0, 10, 0)));
  // The point at distance 5 gives a direction; the end itself is put at the start's radius, so
  // (-5, 0, 0) becomes (-10, 0, 0).
  EXPECT_TRUE(Proche(f, XPoint3(-10, 0, 0)));
  // With a radius: the start moves to it; an end clockwise of the start takes the major arc.
  id = Histo(kFnArcCentreRayon,
             {Libre(XPoint3()), Libre(XPoint3(0, -3, 0)), Libre(XPoint3(10, 0, 0)), Vecteur(h)},
             {20}, &r);
  EXPECT_EQ(r, 0);
  Points(id, &d, &i, &f);
  // Both clicks are moved to radius 20. The arc runs counterclockwise about H from 0 to 270
  // degrees, so its middle is at 135 degrees, (-14.14, 14.14, 0).
  EXPECT_TRUE(Proche(d, XPoint3(20, 0, 0)));
  EXPECT_TRUE(Proche(f, XPoint3(0, -20, 0)));
  // The intermediate point lies opposite the bisector of the two rays, whatever the distances
  // of the clicks.
  EXPECT_TRUE(Proche(i, XPoint3() - XVecteur3(1, -1, 0).Normer(20)));
}

TEST_F(CercleTest, TangentToOneElement) {
  const uint32_t s = AjouterSegment(XPoint3(-100, 0, 0), XPoint3(100, 0, 0));
  const XVecteur3 h(0, 0, 1);
  int16_t r = 1;
  uint32_t id = Histo(kFnCercleTang1,
                      {Vecteur(h), Sur(XPoint3(5, 3, 0), s), Libre(XPoint3(0, 4, 0))}, {}, &r);
  EXPECT_EQ(r, 0);
  XPoint3 d, i, f;
  Points(id, &d, &i, &f);
  // The click (5, 3, 0) is brought onto the segment at (5, 0, 0). The centre lies straight above
  // it at height R, and passing through (0, 4, 0) requires 25 + (R - 4)^2 = R^2, hence R = 41 / 8
  // = 5.125.
  EXPECT_TRUE(Proche(d, XPoint3(5, 0, 0)));
  EXPECT_TRUE(Proche(Cer(id)->GetCentre(), XPoint3(5, 5.125, 0)));
  EXPECT_NEAR(Cer(id)->GetRayon(), 5.125, 1e-9);
  EXPECT_TRUE(Cer(id)->EstEntier());
  // Tangent to a circle: the radius direction of the touched circle.
  const uint32_t k = AjouterCercle(XPoint3(10, 0, 0), XPoint3(-10, 0, 0), XPoint3(0, 10, 0), true);
  id = Histo(kFnArcTang1, {Vecteur(h), Sur(XPoint3(20, 0, 0), k), Libre(XPoint3(30, 10, 0))}, {},
             &r);
  EXPECT_EQ(r, 0);
  // The click (20, 0, 0) touches the circle of radius 10 at (10, 0, 0), so the new centre stays on
  // the x axis. At 22.5 the radius is 12.5, which is also the distance to (30, 10, 0): 7.5^2 +
  // 10^2 = 12.5^2.
  EXPECT_TRUE(Proche(Cer(id)->GetCentre(), XPoint3(22.5, 0, 0)));
  EXPECT_FALSE(Cer(id)->EstEntier());
  // No element: refused.
  Histo(kFnCercleTang1, {Vecteur(h), Libre(XPoint3(5, 3, 0)), Libre(XPoint3(0, 4, 0))}, {}, &r);
  EXPECT_EQ(r, -1);
  // The second point on the construction line, straight across from the touching point: the
  // circle of that diameter, its intermediate point a quarter turn counterclockwise.
  id = Histo(kFnCercleTang1, {Vecteur(h), Sur(XPoint3(5, 3, 0), s), Libre(XPoint3(5, 10, 0))}, {},
             &r);
  EXPECT_EQ(r, 0);
  Points(id, &d, &i, &f);
  EXPECT_TRUE(Proche(Cer(id)->GetCentre(), XPoint3(5, 5, 0)));
  EXPECT_TRUE(Proche(i, XPoint3(10, 5, 0)));
}

// Two refusals answer -1: a function number that builds no circle, and a known construction given
// two coinciding points.
TEST_F(CercleTest, OtherFunctionsAndIncoherentResultsFail) {
  int16_t r = 0;
  Histo(1314, {Libre(XPoint3(10, 0, 0))}, {}, &r);
  EXPECT_EQ(r, -1);
  Histo(kFnArc3Pt, {Libre(XPoint3(10, 0, 0)), Libre(XPoint3(10, 0, 0)), Libre(XPoint3(0, 10, 0))},
        {0}, &r);
  EXPECT_EQ(r, -1);
}

// Moving an element that has a history leaves its points where they were and carries the move into
// the history. Code that reads the centre before ExecuteHisto still gets the old position.
TEST_F(CercleTest, MovingWithHistoryWaitsForTheReplay) {
  const uint32_t id =
      Histo(kFnCercleCentre, {Vecteur(XVecteur3(0, 0, 1)), Libre(XPoint3())}, {10}, nullptr);
  TMatrice4 m;
  m.InitTranslate(5, 0, 0);
  Cer(id)->ModifierElem(&m, 0);
  EXPECT_TRUE(Proche(Cer(id)->GetCentre(), XPoint3()));
  Historique* h = nullptr;
  ASSERT_EQ(Cer(id)->GetHistorique(&h), 0);
  EXPECT_EQ(Cer(id)->ExecuteHisto(h), 0);
  EXPECT_TRUE(Proche(Cer(id)->GetCentre(), XPoint3(5, 0, 0)));
}

// An arc's box takes in an extreme of the circle when the sweep passes over it. From 0 to 180
// through 90 the lowest y is 0; through -90 it is -10. Three quarters of a turn from 0 already
// reach the whole circle's box, and a closed arc without the flag shrinks to its single end point.
TEST(CercleBoite, ExtentsOfCirclesAndArcs) {
  struct Cas {
    const char* nom;
    Cercle c;
    XPoint3 min, max;
  };
  const double q = 10 / std::sqrt(2.0);
  const Cas cas[] = {
      {"horizontal", Fait(Polaire(10, 0), Polaire(10, 90), Polaire(10, 180), true),
       XPoint3(-10, -10, 0), XPoint3(10, 10, 0)},
      // In the vertical plane x = y the circle reaches z = +-R.
      {"vertical", Fait(XPoint3(q, q, 0), XPoint3(0, 0, 10), XPoint3(-q, -q, 0), true),
       XPoint3(-q, -q, -10), XPoint3(q, q, 10)},
      {"counterclockwise", Fait(Polaire(10, 0), Polaire(10, 90), Polaire(10, 180)),
       XPoint3(-10, 0, 0), XPoint3(10, 10, 0)},
      {"clockwise", Fait(Polaire(10, 0), Polaire(10, -90), Polaire(10, 180)), XPoint3(-10, -10, 0),
       XPoint3(10, 0, 0)},
      {"three quarters", Fait(Polaire(10, 0), Polaire(10, 135), Polaire(10, 270)),
       XPoint3(-10, -10, 0), XPoint3(10, 10, 0)},
      {"closed arc", Fait(Polaire(10, 0), Polaire(10, 90), Polaire(10, 0)), Polaire(10, 0),
       Polaire(10, 0)},
  };
  for (const Cas& k : cas) {
    // Works on a copy because the extents are stored in the element and the cases are const.
    Cercle c = k.c;
    EXPECT_TRUE(c.CalculEncombrement());
    XPoint3 mn, mx;
    c.GetEncombrement(&mn, &mx);
    EXPECT_TRUE(Proche(mn, k.min, 1e-9)) << k.nom;
    EXPECT_TRUE(Proche(mx, k.max, 1e-9)) << k.nom;
  }
}

// Distances combine the gap in the circle's plane with the height above it: (0, -13, 4) is 3
// outside and 4 up, hence 5.
TEST(CerclePique, DistanceNearestAndCorners) {
  Cercle c = Fait(Polaire(10, 0), Polaire(10, 90), Polaire(10, 180));
  struct Cas {
    XPoint3 p;
    double d;
  };
  // Picking treats the arc as its whole circle; on the axis every point of the circle is at the
  // same distance.
  for (const Cas& k : {Cas{XPoint3(0, 0, 5), std::sqrt(125.0)}, Cas{XPoint3(), 10},
                       Cas{XPoint3(0, -13, 4), 5}, Cas{XPoint3(6, 0, 0), 4}}) {
    XPoint3 p = k.p;
    EXPECT_NEAR(c.DistPtElem(&p), k.d, 1e-9);
  }
  XPoint3 p(0, 0, 7);
  // The nearest point replaces the one passed in, so p is set again before each further query.
  c.PointProche(&p);
  EXPECT_TRUE(Proche(p, XPoint3(10, 0, 0)));  // the start's direction
  p = XPoint3(0, -20, 3);
  c.PointProche(&p);
  EXPECT_TRUE(Proche(p, XPoint3(0, -10, 0)));
  p = XPoint3(0, -20, 3);
  // The normal here runs from the centre to the nearest point with the radius as its length, not
  // 1; the centre being the origin, adding it to XPoint3() gives that point.
  EXPECT_TRUE(Proche(XPoint3() + c.VecteurNormal(XVecteur3(), &p), XPoint3(0, -10, 0)));
  p = XPoint3(0, -5, 0);  // equidistant from start and end
  // A tie between the two ends answers 1. The intermediate point is corner 2: (0, 12, 0) is 2 away
  // from it and about 15.6 from either end.
  EXPECT_EQ(c.CoinProche(&p), 1);
  p = XPoint3(0, 12, 0);
  EXPECT_EQ(c.CoinProche(&p), 2);
}

// Records what an explosion emits. Both handlers write to the same pts, so after several calls it
// holds the points of the last one, while the counters tell circles from arcs.
struct JournalCercle : ProcAction {
  int cercles = 0, arcs = 0;
  XPoint3 pts[3];
  int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override {
    ++cercles;
    pts[0] = a, pts[1] = b, pts[2] = c;
    return 0;
  }
  int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override {
    ++arcs;
    pts[0] = a, pts[1] = b, pts[2] = c;
    return 0;
  }
};

// The same element is exploded as an arc, then as a circle once flagged. The points checked are
// those of the second call, and they arrive as start, end, intermediate, unlike the order Fait
// takes.
TEST(CercleExplosion, WholeOrArcStartEndIntermediate) {
  Cercle c = Fait(Polaire(10, 0), Polaire(10, 90), Polaire(10, 180));
  JournalCercle j;
  c.DoExplosion(j);
  c.FlagON(kCercleEntier);
  c.DoExplosion(j);
  EXPECT_EQ(j.arcs, 1);
  EXPECT_EQ(j.cercles, 1);
  EXPECT_TRUE(Proche(j.pts[1], Polaire(10, 180)));
  EXPECT_TRUE(Proche(j.pts[2], Polaire(10, 90)));
}

}  // namespace
