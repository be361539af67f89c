// The plane in long integers: normals in lowest terms, exact sides, truncated distances, crossings
// and projections, the one-unit push-out (also along oblique normals), the integer axes and
// clipping.
#include <gtest/gtest.h>

#include "PlanTestUtil.h"
#include "geometry/LPlan.h"
#include "geometry/PVec3.h"

namespace {

// Exercises the integer plane from construction to clipping, with inputs chosen so that truncation
// leaves a visible trace. The constructors reduce the normal, and the side tests, distances,
// shifts, crossings and axes then build on that origin and normal. Points on the normal's side are
// visible and those behind it hidden, a convention that both the adjustments and the clipping
// follow. The nearness tests and EcarterP also read the static margin fEcart, so a value set by
// InitEcart affects later calls on other planes. The path below is the file name expected in the
// plane's reports.
constexpr char kFichierLPlan[] = "Source/S2/Pers/S/PlanLX";

using LPlanTest = PlanTest;

// The plane z = 0, built with a normal of length 7 so that its users also depend on the reduction
// to (0, 0, 1).
LPlan LPlanZ() { return LPlan(Point3(0, 0, 0), Vecteur3(0, 0, 7)); }

TEST_F(LPlanTest, NormalsAreReducedAndSidesExact) {
  EXPECT_EQ(LPlan(Point3(0, 0, 0), Point3(10, 0, 0), Point3(0, 10, 0)).GetNormal(),
            Vecteur3(0, 0, 1));
  EXPECT_EQ(LPlan(Point3(0, 0, 0), Point3(6, 0, 0), Point3(0, 4, 0)).GetNormal(),
            Vecteur3(0, 0, 1));
  // The common divisor 500 is removed and the signs stay: (0, 1500, -1000) becomes (0, 3, -2).
  EXPECT_EQ(LPlan(Point3(1, 1, 1), Vecteur3(0, 1500, -1000)).GetNormal(), Vecteur3(0, 3, -2));
  const LPlan q = LPlanZ();
  EXPECT_EQ(q.GetNormal(), Vecteur3(0, 0, 1));
  EXPECT_EQ(q.Voir(Point3(3, 3, 1)), kCodeVI);
  EXPECT_EQ(q.Voir(Point3(3, 3, -1)), kCodeCA);
  EXPECT_EQ(q.Voir(Point3(3, 3, 0)), kCodePA);
  EXPECT_EQ(q.Voir(Vecteur3(0, 0, -1)), kCodeCA);
  const Point3 t[] = {{0, 0, 1}, {0, 0, 0}, {0, 0, -1}};
  // A point on the plane does not spoil the verdict for a group: one visible point and one on the
  // plane still give VI. Adding the hidden third point gives PA.
  EXPECT_EQ(q.Voir(2, t), kCodeVI);
  EXPECT_EQ(q.Voir(3, t), kCodePA);
  EXPECT_TRUE(q.IntersecteS(t[0], t[2]));
  // The segment ends on the plane. IntersecteS wants its ends strictly on opposite sides, so
  // touching is not enough.
  EXPECT_FALSE(q.IntersecteS(t[0], t[1]));
  EXPECT_FALSE(q.Intersecte(Point3(0, 0, 5), Point3(9, 9, 5)));

  LPlan d;
  d.SetNormal(Vecteur3(1, 1, 0));
  EXPECT_DOUBLE_EQ(d.GetPosDelta(Vecteur3(10, -10, 0)), 0.0);  // signs kept
  d.SetNormal(Vecteur3(1, -2, 2));
  // The factor multiplies the sum of the absolute components: (1 + 2 + 2) * 3 = 15. A signed sum
  // would give 3.
  EXPECT_DOUBLE_EQ(d * 3, 15.0);
  d.Optimiser();
  EXPECT_EQ(d.GetNormal(), Vecteur3(1, -2, 2));
}

TEST_F(LPlanTest, ConstructionsWithoutReports) {
  LPlan q;
  // The first three points are aligned, so they cannot give a normal. The expected origin and
  // normal are those of the last three.
  q.Init(Point3(0, 0, 0), Point3(1, 0, 0), Point3(2, 0, 0), Point3(0, 1, 0));
  EXPECT_EQ(q.GetOrigine(), Point3(1, 0, 0));
  EXPECT_EQ(q.GetNormal(), Vecteur3(0, 0, 1));
  EXPECT_EQ(Total(), 0);

  PVec3 oeil;
  oeil.Init(Point3(0, 0, 300));
  q.Init(Point3(0, 0, 0), oeil);
  EXPECT_EQ(q.GetNormal(), Vecteur3(0, 0, 1));
  EXPECT_EQ(q.Voir(oeil), kCodeVI);
  q.Init(Vecteur3(2, 0, 0), Vecteur3(0, 3, 0), oeil);
  EXPECT_EQ(q.GetOrigine(), Point3(0, 0, 300));
  BipO b1, b2;
  b1.Init(XPoint3(0.5, 0, 0), XPoint3(10.9, 0, 0));
  b2.Init(XPoint3(0, 10, 0), XPoint3());
  // The ends are truncated to integers first, so 0.5 becomes 0 and the origin lands on (0, 0, 0).
  q.Init(b1, b2);
  EXPECT_EQ(q.GetOrigine(), Point3(0, 0, 0));
  EXPECT_EQ(q.GetNormal(), Vecteur3(0, 0, 1));

  // Oriented: the reference ends visible and no listed point hidden.
  const Point3 t[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 1}, {0, 10, 0}};
  q.Init(t, 4, Point3(0, 0, 100), kCodeVI);
  EXPECT_EQ(q.Voir(Point3(0, 0, 100)), kCodeVI);
  for (const Point3& p : t) EXPECT_GE(q.Sens(p), 0);
  EXPECT_EQ(q.Sens(t[3]), 0);
  // The raised corner rules out the easy answer here. The plane z = 0 through the other three,
  // turned to hide the reference, has the normal (0, 0, -1) and would put (10, 10, 1) at -1,
  // hidden too. A plane through the raised corner is needed to keep the whole list at 0 or more.
  q.InitCA(t, Point3(0, 0, 100));
  EXPECT_EQ(q.Voir(Point3(0, 0, 100)), kCodeCA);
  for (const Point3& p : t) EXPECT_GE(q.Sens(p), 0);

  // A negative margin is replaced by 1.
  LPlan::InitEcart(-7);
  EXPECT_EQ(LPlan::fEcart, 1);
  LPlan::InitEcart(30);
  EXPECT_EQ(LPlan::fEcart, 30);
}

TEST_F(LPlanTest, DistancesAreTruncated) {
  const LPlan q(Point3(0, 0, 0), Vecteur3(0, 3, 4));
  EXPECT_EQ(q.Distance(Point3(0, 0, 7)), 5);  // 28 / 5 = 5.6
  EXPECT_EQ(q.DistanceAlgebrique(Point3(0, 0, -7)), -5);
  // This needs a margin below 5 on entry. The margin is static and other tests raise it to 30, so
  // it must be back to a small value before this test runs.
  EXPECT_FALSE(q.ContientPresque(Point3(0, 0, 7)));
  LPlan::InitEcart(30);
  EXPECT_TRUE(q.ContientPresque(Point3(0, 0, 7)));
  // The distance is 70 * 4 / 5 = 56. ContientPresqueC accepts up to twice the margin, 60, whereas
  // ContientPresque stops at 30.
  EXPECT_TRUE(q.ContientPresqueC(Point3(0, 0, 70)));  // 56 <= 60
  EXPECT_FALSE(q.ContientPresque(Point3(0, 0, 70)));
  const Point3 t[] = {{0, 0, 7}, {0, 0, 70}};
  EXPECT_TRUE(q.ContientPresque(1, t));
  EXPECT_FALSE(q.ContientPresque(2, t));
  // The planes are 20 * 4 / 5 = 16 apart, within the margin of 30, and their opposite normals do
  // not matter. Once the origin is (0, 4, -3), where 3 * 4 - 4 * 3 = 0, they coincide exactly.
  LPlan r(Point3(0, 0, 20), Vecteur3(0, -6, -8));
  EXPECT_TRUE(q.EstPresqueConfondu(r));
  EXPECT_FALSE(q.EstConfondu(r));
  r.SetOrigine(Point3(0, 4, -3));
  EXPECT_TRUE(q.EstConfondu(r));
  EXPECT_TRUE(q.EstParallele(r));
  // For a vector, EstOrtho means collinear with the normal, and EstParallele means lying along the
  // plane: 4 * 3 - 3 * 4 = 0.
  EXPECT_TRUE(q.EstOrtho(Vecteur3(0, 6, 8)));
  EXPECT_TRUE(q.EstParallele(Vecteur3(5, 4, -3)));
  EXPECT_EQ(Total(), 0);

  // A default plane has no normal to divide by. Both distances answer 0, each under its own report
  // code.
  LPlan vide;
  EXPECT_EQ(vide.Distance(Point3(1, 2, 3)), 0);
  AttendRapport(861, kFichierLPlan, 0, "LPlan");
  EXPECT_EQ(vide.DistanceAlgebrique(Point3(1, 2, 3)), 0);
  AttendRapport(862, kFichierLPlan, 0, "LPlan");
}

TEST_F(LPlanTest, AdjustmentsPushOneUnit) {
  LPlan q = LPlanZ();
  // A point on the plane is not hidden yet. The origin moves to that point and then one unit along
  // the normal, leaving the point just behind.
  q.AjusterCA(Point3(5, 5, 0));
  EXPECT_EQ(q.GetOrigine(), Point3(5, 5, 1));
  EXPECT_EQ(q.Voir(Point3(5, 5, 0)), kCodeCA);
  q.AjusterCA(Point3(0, 0, -4));  // hidden already
  EXPECT_EQ(q.GetOrigine(), Point3(5, 5, 1));

  // Along an oblique normal a unit step truncates to nothing; the point must still end hidden.
  const Vecteur3 obliques[] = {{1, 1, 1}, {3, 4, 0}, {1, 2, -2}, {-2, 0, 7}};
  for (const Vecteur3& n : obliques) {
    LPlan r(Point3(0, 0, 0), n);
    const Point3 p(0, 0, 0);
    r.AjusterCA(p);
    EXPECT_EQ(r.Voir(p), kCodeCA) << n.x << " " << n.y << " " << n.z;
    r.AjusterCA(XPoint3(0.9, 0.9, 0.9));  // truncated to the same point: nothing moves
    EXPECT_EQ(r.Voir(p), kCodeCA);
  }

  q = LPlanZ();
  // The point is truncated to (0, 0, -2) and the plane is moved onto it without a further unit:
  // being on the plane is enough here, whereas AjusterCA needs the point strictly behind.
  q.AjusterVI(XPoint3(0.5, 0, -2.9));
  EXPECT_EQ(q.GetOrigine(), Point3(0, 0, -2));
  BipO b;
  b.Init(XPoint3(0, 0, 3.5), XPoint3(0, 0, -3.5));
  q = LPlanZ();
  q.Orienter(b, kCodeVI);
  EXPECT_EQ(q.Voir(Point3(0, 0, -3)), kCodeVI);

  q = LPlanZ();
  q.Ecarter(-4);
  EXPECT_EQ(q.GetOrigine(), Point3(0, 0, -4));
  LPlan::InitEcart(30);
  q.EcarterP();
  // EcarterP shifts by the margin along the normal: -4 + 30 = 26.
  EXPECT_EQ(q.GetOrigine(), Point3(0, 0, 26));
  LPlan d(Point3(0, 0, 0), Vecteur3(1, 1, 0));
  d.Ecarter(10);
  EXPECT_EQ(d.GetOrigine(), Point3(7, 7, 0));
}

TEST_F(LPlanTest, CrossingsAndProjectionsTruncateTheirSteps) {
  const LPlan q = LPlanZ();
  // From z = 3 with a slope of -2 the line needs 1.5 steps: x = 3 and y = 1.5, truncated to 1.
  EXPECT_EQ(q.IntersectionC(Point3(0, 0, 3), Vecteur3(2, 1, -2)),
            Point3(3, 1, 0));  // 1.5 truncated
  EXPECT_EQ(q.Intersection(Point3(0, 0, 3), Point3(2, 1, 1)), Point3(3, 1, 0));
  EXPECT_EQ(Total(), 0);
  LPlan r(Point3(4, 4, 4), Vecteur3(0, 0, 1));
  // The line runs parallel to the plane, so the plane's own origin is returned and a report is
  // filed.
  EXPECT_EQ(r.Intersection(Point3(0, 0, 9), Vecteur3(1, 0, 0)), Point3(4, 4, 4));
  AttendRapport(437, kFichierLPlan, 0, "LPlan");

  Point3 out(-1, -1, -1);
  // The crossing lies a quarter of the way along. The step (1.25, 1, 1) truncates to (1, 1, 1)
  // before it is added to the start.
  EXPECT_TRUE(q.IntersecS(Point3(0, 0, -1), Point3(5, 4, 3), out));
  EXPECT_EQ(out, Point3(1, 1, 0));
  EXPECT_FALSE(q.IntersecS(Point3(0, 0, 1), Point3(5, 4, 3), out));
  // Both ends are above the plane. IntersecS refuses such a segment, while Intersec extends it and
  // finds the origin.
  EXPECT_TRUE(q.Intersec(Point3(0, 0, 1), Point3(0, 0, 3), out));
  EXPECT_EQ(out, Point3(0, 0, 0));

  const LPlan d(Point3(0, 0, 0), Vecteur3(1, 1, 0));
  // The shift of 1.5 along each axis is truncated to 1 before being subtracted, hence (2, -1, 0).
  // Truncating the exact foot instead would give (1, -1, 0).
  EXPECT_EQ(d.Projette(Point3(3, 0, 0)), Point3(2, -1, 0));  // exact foot (1.5, -1.5, 0)
  EXPECT_EQ(q.Projette(Vecteur3(3, 4, 5)), Vecteur3(3, 4, 0));
}

TEST_F(LPlanTest, IntegerAxes) {
  struct Cas {
    Vecteur3 n, x, y;
  };
  // For a slanted normal, X is (-ny, nx, 0) and Y is (-nx, -ny, (nx * nx + ny * ny) / nz). With
  // (1, 2, 2) the last term is 5 / 2, cut to 2, so Y is only nearly perpendicular. A vertical
  // normal puts nz on both axes, and nz = 0 takes a fixed (0, 0, 1000) to avoid dividing by zero.
  const Cas cas[] = {
      {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},   {{0, 0, 5}, {5, 0, 0}, {0, 5, 0}},
      {{1, 2, 2}, {-2, 1, 0}, {-1, -2, 2}},    // 5 / 2 truncated
      {{1, 2, -2}, {-2, 1, 0}, {-1, -2, -2}},  // descends the slope
      {{3, 4, 0}, {-4, 3, 0}, {0, 0, 1000}},
  };
  for (const Cas& c : cas) {
    LPlan q;
    // SetNormal stores the vector as given, so (0, 0, 5) comes back unreduced and the axes scale
    // with it.
    q.SetNormal(c.n);
    Vecteur3 x, y, z;
    q.GetVecDir(x, y, z);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(z, c.n);
    EXPECT_EQ(q.GetX(), c.x);
    EXPECT_EQ(q.GetY(), c.y);
  }
  // The frame of a unit normal: Extrait undoes Converti.
  const LPlan q(Point3(1, 2, 3), Vecteur3(0, 0, 9));
  // The offset from the origin is (3, 4, 5). Converti puts the part along the normal first, then
  // minus the Y part, then the X part: (5, -4, 3). The vector overloads leave out the origin.
  EXPECT_EQ(q.Converti(Point3(4, 6, 8)), Point3(5, -4, 3));
  EXPECT_EQ(q.Extrait(Point3(5, -4, 3)), Point3(4, 6, 8));
  EXPECT_EQ(q.Converti(Vecteur3(3, 4, 5)), Vecteur3(5, -4, 3));
  EXPECT_EQ(q.Extrait(Vecteur3(5, -4, 3)), Vecteur3(3, 4, 5));
}

TEST_F(LPlanTest, ClippingInIntegers) {
  const LPlan q(Point3(5, 0, 0), Vecteur3(3, 0, 0));
  LPolygoneCacher t = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  // Clipping works in place and keeps x >= 5. The two edges that cross the plane supply the new
  // corners at x = 5, and the order around the square is kept.
  ASSERT_EQ(q.Cacher(t, 4), 4);
  EXPECT_EQ(t[0], Point3(5, 0, 0));
  EXPECT_EQ(t[1], Point3(10, 0, 0));
  EXPECT_EQ(t[2], Point3(10, 10, 0));
  EXPECT_EQ(t[3], Point3(5, 10, 0));
  LPolygoneCacher zigzag;
  // Six visible corners and twelve crossings would need 18 points, but the result stops at 15.
  for (int i = 0; i < 12; ++i) zigzag[i] = Point3(i % 2 == 0 ? 15 : -5, 2 * i, 0);
  EXPECT_EQ(q.Cacher(zigzag, 12), 15);  // ten inputs alternating: the full capacity
  EXPECT_EQ(zigzag[1], Point3(5, 1, 0));
  LPolygoneCacher cache = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  EXPECT_EQ(q.Cacher(cache, 3), 0);
}

}  // namespace
