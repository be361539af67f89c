// Points and vectors in long integers: truncation from doubles, the rescaled cross product, GCD
// reduction, shifts, limits, tolerances and the 32-bit limits of the products.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "GeoTestUtil.h"
#include "geometry/Point3.h"
#include "geometry/XPoint3.h"

namespace {

// Covers the space points and vectors held in 32-bit integers, with cases placed at the limits of
// the type, where a wrapped product or difference would give a plausible but wrong answer. Tables
// list inputs beside exact expected values, since truncation makes the results whole numbers.
// Operations that modify their receiver are run on copies or fresh vectors, and some points are
// reused to show that a failed call leaves them alone. The nearness tests set a tolerance shared
// by all points before comparing, and the report checks rely on counts that add up within a test.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

using Point3Test = GeoTest;

TEST_F(Point3Test, ConversionFromDoublesTruncatesTowardZero) {
  Point3 p;
  p.Init(XPoint3(2.9, -2.9, 0.5));
  EXPECT_EQ(p, Point3(2, -2, 0));
  Vecteur3 v;
  v.Init(XVecteur3(-0.99, 1e12, -1e12));  // out of range saturates
  EXPECT_EQ(v, Vecteur3(0, kMax, kMin));
  XPoint3 x;
  x.Init(Point3(kMin, kMax, -7));
  EXPECT_EQ(x, XPoint3(-2147483648.0, 2147483647.0, -7.0));
  EXPECT_EQ(Point3().InitCoef(4, 5), Point3(4, 5, 0));
}

TEST_F(Point3Test, CrossProductIsRescaledUnderTheLimit) {
  struct Cas {
    Vecteur3 a, b, attendu;
  };
  // Past 1073741820 the product keeps its direction and sign but not its length: 100000 * 100000 =
  // 10^10 comes out as the limit itself, while 3 * 4 = 12 is exact.
  const Cas cas[] = {
      {{3, 0, 0}, {0, 4, 0}, {0, 0, 12}},
      {{100000, 0, 0}, {0, 100000, 0}, {0, 0, 1073741820}},
      {{kMax, 0, 0}, {0, kMax, 0}, {0, 0, 1073741820}},
      {{kMin, 0, 0}, {0, kMin, 0}, {0, 0, 1073741820}},
      {{kMax, 0, 0}, {0, kMin, 0}, {0, 0, -1073741820}},
      // Two components over the limit: both scaled by the same factor.
      {{1 << 30, 1 << 30, 0}, {0, 0, 4}, {1073741820, -1073741820, 0}},
      // Exactly at the limit: kept.
      {{1073741820, 0, 0}, {0, 1, 0}, {0, 0, 1073741820}},
      {{1073741821, 0, 0}, {0, 1, 0}, {0, 0, 1073741820}},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.a ^ c.b, c.attendu) << c.a.x << " " << c.b.y;
  // The smaller component follows the same scale: 2^32 -> limit, 2^31 -> half of it.
  Vecteur3 r = Vecteur3(1 << 16, 0, 0) ^ Vecteur3(0, 1 << 15, 1 << 16);
  EXPECT_EQ(r, Vecteur3(0, -1073741820, 536870910));
}

TEST_F(Point3Test, DiminuerReducesToLowestTerms) {
  struct Cas {
    Vecteur3 v, attendu;
  };
  // Zero components do not affect the divisor: 1500 and -1000 share 500, giving (0, 3, -2). A null
  // vector is returned as it is.
  const Cas cas[] = {
      {{0, 1500, -1000}, {0, 3, -2}}, {{0, 0, 0}, {0, 0, 0}},   {{7, 0, 0}, {1, 0, 0}},
      {{-6, 9, 15}, {-2, 3, 5}},      {{5, 7, 11}, {5, 7, 11}},
  };
  for (const Cas& c : cas) {
    Vecteur3 v = c.v;
    EXPECT_EQ(v.Diminuer(), c.attendu);
  }
}

TEST_F(Point3Test, NormerTruncatesAndKeepsEmptyVectors) {
  Vecteur3 v(1, 1, 0);
  // 1000 / sqrt(2) = 707.1 is truncated, so the result is slightly shorter than the length asked
  // for.
  EXPECT_EQ(v.Normer(1000), Vecteur3(707, 707, 0));
  Vecteur3 e;
  EXPECT_TRUE(e.Normer(1000).EstVide());
  Vecteur3 z(3, 4, 0);
  EXPECT_TRUE(z.Normer(0).EstVide());
  Vecteur3 n(3, 4, 0);
  EXPECT_EQ(n.Normer(-10), Vecteur3(-6, -8, 0));
  EXPECT_EQ(Vecteur3(0, 3, 4).GetFauxVecteur(), Vecteur3(0, 600, 800));
  // A point's own position plays no part: it gives the z axis at length 1000.
  EXPECT_EQ(Point3(5, 5, 5).GetFauxVecteur(), Vecteur3(0, 0, 1000));
  // The direction comes back at length 16384 instead of as the raw cross product (0, 0, 1).
  EXPECT_EQ(Vecteur3(1, 0, 0).DirOrtho(Vecteur3(0, 1, 0)), Vecteur3(0, 0, 16384));
  Vecteur3 a(3, 4, 0);
  // Allonger adds to the length: 5 + 5 = 10 doubles both components.
  EXPECT_EQ(a.Allonger(5), Vecteur3(6, 8, 0));
}

TEST_F(Point3Test, ShiftsAreTrueBitShiftsModulo32) {
  EXPECT_EQ(Vecteur3(-3, 3, 0) >> 1, Vecteur3(-2, 1, 0));
  EXPECT_EQ(Vecteur3(-3, 3, 1) << 2, Vecteur3(-12, 12, 4));
  EXPECT_EQ(Vecteur3(-3, 3, 1) << 34, Vecteur3(-12, 12, 4));
  // The sign bit is carried down, so a negative component ends at -1, never at 0.
  EXPECT_EQ(Vecteur3(kMin, -1, 1) >> 31, Vecteur3(-1, -1, 0));
  EXPECT_EQ(Vecteur3(1, 0, 0) << 31, Vecteur3(kMin, 0, 0));
}

TEST_F(Point3Test, ScalarProductsAndDivisions) {
  EXPECT_EQ(Vecteur3(3, -3, 7) * 0.5, Vecteur3(1, -1, 3));
  EXPECT_EQ(Vecteur3(3, -3, 7) / 2, Vecteur3(1, -1, 3));
  EXPECT_EQ(Vecteur3(3, -3, 7) * 2, Vecteur3(6, -6, 14));
  Vecteur3 v(10, -10, 5);
  v /= 2.5;
  EXPECT_EQ(v, Vecteur3(4, -4, 2));
  EXPECT_EQ(Vecteur3(kMin, 4, 4) / -1, Vecteur3(kMin, -4, -4));  // wraps instead of trapping
  // Dividing by 0 leaves the vector unchanged.
  EXPECT_EQ(Vecteur3(4, 4, 4) / 0, Vecteur3(4, 4, 4));
  // Dot products are doubles: no 32-bit overflow.
  EXPECT_EQ(Vecteur3(kMax, kMax, 0) * Vecteur3(kMax, kMax, 0),
            2.0 * kMax * static_cast<double>(kMax));
  EXPECT_EQ(Vecteur3(100, -200, 0).PrdReduit(524288000), Vecteur3(50, -100, 0));
}

TEST_F(Point3Test, EmptinessParallelismAndOrthogonality) {
  EXPECT_TRUE(Vecteur3(2, 2, 1).EstPresqueVide());
  EXPECT_FALSE(Vecteur3(3, 2, 0).EstPresqueVide());
  EXPECT_TRUE(Vecteur3(2, 4, 6).EstParallele(Vecteur3(1, 2, 3)));
  EXPECT_FALSE(Vecteur3(2, 4, 7).EstParallele(Vecteur3(1, 2, 3)));
  // Products beyond 32 bits.
  EXPECT_TRUE(Vecteur3(100000, 200000, 0).EstParallele(Vecteur3(200000, 400000, 0)));
  EXPECT_FALSE(Vecteur3(65536, 0, 0).EstParallele(Vecteur3(0, 65536, 0)));  // 2^32 would wrap to 0
  // Opposite vectors count as nearly parallel here, whereas Vecteur2 refuses them.
  EXPECT_TRUE(Vecteur3(1000, 0, 0).EstPresqueParallele(Vecteur3(1000, 0, 0) * -1));
  EXPECT_TRUE(Vecteur3(1000000, 999, 0).EstPresqueParallele(Vecteur3(1, 0, 0)));
  EXPECT_FALSE(Vecteur3(1000, 2, 0).EstPresqueParallele(Vecteur3(1, 0, 0)));
  EXPECT_TRUE(Vecteur3(1000, 0, 0).EstPresqueOrtho(Vecteur3(0, 1000, 0)));
  EXPECT_TRUE(Vecteur3(1000000, 999, 0).EstPresqueOrtho(Vecteur3(0, 1, 0)));
  EXPECT_FALSE(Vecteur3(1000, 2, 0).EstPresqueOrtho(Vecteur3(0, 1, 0)));
  EXPECT_TRUE(Vecteur3(kMax, 0, 0).EstOrtho(Vecteur3(0, kMax, 0)));
  // As in the plane, the dot product does not decide: it is -10 + 9 - 5 = -6 here and the answer
  // is true, then 10 + 0 + 5 = 15 below and the answer is false.
  EXPECT_TRUE(Vecteur3(2, 9, 1).EstDeMemeSens(Vecteur3(-5, 1, -5)));
  EXPECT_FALSE(Vecteur3(2, 9, 1).EstDeMemeSens(Vecteur3(5, 0, 5)));
}

TEST_F(Point3Test, LimitersUseWholeDivisors) {
  Vecteur3 v(2500, 0, 0);
  // The divisor is the next whole number that fits, 3 for 2500 / 1000, so the result is 833 and
  // not the limit itself.
  EXPECT_EQ(v.Limiter(1000), Vecteur3(833, 0, 0));
  Vecteur3 w(1000, -50, 0);
  EXPECT_EQ(w.Limiter(1000), Vecteur3(1000, -50, 0));
  // Negating kMin does not fit in 32 bits; its magnitude, just over kMax, needs a divisor of 2.
  Vecteur3 m(kMin, 0, 0);
  EXPECT_EQ(m.Limiter(kMax), Vecteur3(kMin / 2, 0, 0));
  Vecteur3 z(1, 2, 3);
  EXPECT_TRUE(z.Limiter(0).EstVide());
  Vecteur3 l(0, 50, 0);
  // 50 / 10 is exact, so the divisor is 5 and the limit is reached.
  EXPECT_EQ(l.Limiter(Vecteur3(0, 10, 10)), Vecteur3(0, 10, 0));
  EXPECT_EQ(Total(), 0);
  Vecteur3 k(1, 0, 0);
  // No divisor brings x = 1 down to a limit of 0, so the vector is emptied. Unlike the same case
  // in Vecteur2, this is reported.
  EXPECT_TRUE(k.Limiter(Vecteur3(0, 10, 10)).EstVide());
  AttendRapport(493, "Source/S2/Pers/S/PtVecL3", 0, "Vecteur3");
}

TEST_F(Point3Test, NearnessWithLaunchToleranceAndAtTheLimits) {
  PVL::InitEpsilon(50);
  Point3 o;
  EXPECT_TRUE(o.EstProcheDe(Point3(50, -50, 50)));
  EXPECT_FALSE(o.EstProcheDe(Point3(51, 0, 0)));
  // The difference of the extremes does not fit in 32 bits; it must not wrap into "near".
  EXPECT_FALSE(Point3(kMin, 0, 0).EstProcheX(Point3(kMax, 0, 0)));
  EXPECT_TRUE(Point3(kMax, 0, 0).EstProcheX(Point3(kMax - 50, 0, 0)));
  // A negative tolerance is brought to 0, after which only equal coordinates are near.
  EXPECT_EQ(PVL::InitEpsilon(-1), 0);
  EXPECT_TRUE(o.EstProcheDe(Point3()));
  EXPECT_FALSE(o.EstProcheDe(Point3(0, 1, 0)));
}

TEST_F(Point3Test, BetweenIsExactAndSafeAtTheLimits) {
  EXPECT_TRUE(Point3(0, 0, 0).EstEntreX(Point3(0, 0, 0), Point3(10, 0, 0)));
  EXPECT_FALSE(Point3(-1, 0, 0).EstEntreX(Point3(0, 0, 0), Point3(10, 0, 0)));
  EXPECT_TRUE(Point3(kMax, 0, 0).EstEntreX(Point3(kMin, 0, 0), Point3(kMax, 0, 0)));
  // Subtracting instead of comparing would wrap: kMin - (kMax - 1) becomes 2, which looks as if it
  // were above the lower bound.
  EXPECT_FALSE(Point3(kMin, 0, 0).EstEntreX(Point3(kMax - 1, 0, 0), Point3(kMax, 0, 0)));
}

TEST_F(Point3Test, LengthComparisonsWithALong) {
  EXPECT_TRUE(Vecteur3(3, 4, 0) == 5);
  // The length is sqrt(26) = 5.099: equality sees the truncated 5, while > on the next line sees
  // the full value.
  EXPECT_TRUE(Vecteur3(3, 4, 1) == 5);
  EXPECT_TRUE(Vecteur3(3, 4, 1) > 5);
  EXPECT_FALSE(Vecteur3(3, 4, 0) < 5);
  EXPECT_TRUE(Vecteur3(3, 4, 0) <= 5);
  EXPECT_TRUE(Vecteur3(3, 4, 1) != 6);
  EXPECT_TRUE(Vecteur3(3, 4, 0) < Vecteur3(0, 0, 6));
}

TEST_F(Point3Test, BarycentresInLongs) {
  Point3 p(1, 1, 1);
  // With a count of 0 the pointers may be null; p must keep its value.
  EXPECT_EQ(p.Barycentre(nullptr, nullptr, 0), 0);
  EXPECT_EQ(p, Point3(1, 1, 1));
  AttendRapport(469, "Source/S2/Pers/S/PtVecL3", 0, "Point3");

  EXPECT_EQ(p.Barycentre(Point3(0, 0, 0), 1, Point3(10, -10, 5), 2), 3);
  EXPECT_EQ(p, Point3(6, -6, 3));
  // Weighted sums beyond 32 bits.
  EXPECT_EQ(
      p.Barycentre(Point3(2000000000, -2000000000, 0), 3, Point3(2000000000, -2000000000, 0), 1),
      4);
  EXPECT_EQ(p, Point3(2000000000, -2000000000, 0));
  const Point3 pts[] = {{0, 0, 0}, {4, 0, 0}, {0, 8, 0}};
  const int32_t w[] = {1, 1, 2};
  EXPECT_EQ(p.Barycentre(pts, w, 3), 4);
  EXPECT_EQ(p, Point3(1, 4, 0));
}

TEST_F(Point3Test, LongOnVectorIsReportedButDone) {
  Vecteur3 v(1, 2, 3);
  EXPECT_EQ(v + 1, Vecteur3(2, 3, 4));
  EXPECT_EQ(v - 1, Vecteur3(0, 1, 2));
  v += 2;
  v -= 1;
  EXPECT_EQ(v, Vecteur3(2, 3, 4));
  // Each of the four operators raises its own code exactly once.
  for (int32_t code : {603, 604, 605, 606}) EXPECT_EQ(Nb(code), 1) << code;
  AttendRapport(603, "Source/S2/Pers/S/PtVecL3", 0, "Vecteur3");
  Point3 p(1, 1, 1);
  p += 1;
  EXPECT_EQ(p - 2, Point3(0, 0, 0));
  // Still 4: adding a long to a point, or subtracting one, is not reported.
  EXPECT_EQ(Total(), 4);
}

TEST_F(Point3Test, DecompositionsInLongs) {
  Vecteur3 t(2, 3, 5);
  Vecteur3 c1, c2, c3;
  // The three parts add up to t: z fixes the third factor at 5, then y gives 3 - 5 = -2 and x
  // gives 2 + 2 = 4.
  t.GetComposant(Vecteur3(1, 0, 0), Vecteur3(1, 1, 0), Vecteur3(0, 1, 1), c1, c2, c3);
  EXPECT_EQ(c1, Vecteur3(4, 0, 0));
  EXPECT_EQ(c2, Vecteur3(-2, -2, 0));
  EXPECT_EQ(c3, Vecteur3(0, 5, 5));
  // With two directions the second part takes all that remains after the first, so it keeps z = 5
  // although the direction passed in has no z.
  t.GetComposant(Vecteur3(1, 0, 0), Vecteur3(0, 1, 0), c1, c2);
  EXPECT_EQ(c1, Vecteur3(2, 0, 0));
  EXPECT_EQ(c2, Vecteur3(0, 3, 5));
  Vecteur3 proj;
  Vecteur3(7, 3, 0).GetComposant(Vecteur3(2, 0, 0), proj);
  EXPECT_EQ(proj, Vecteur3(7, 0, 0));
  // This overload returns the factor of the direction instead of the projected vector: 7 * 2 / 4 =
  // 3.5.
  EXPECT_DOUBLE_EQ(Vecteur3(7, 3, 0).GetComposant(Vecteur3(2, 0, 0)), 3.5);
}

TEST_F(Point3Test, WrapAroundIsExplicit) {
  EXPECT_EQ(Point3(kMax, 0, 0) + Vecteur3(1, 0, 0), Point3(kMin, 0, 0));
  // The opposite of kMin does not fit in 32 bits and wraps back to kMin; Positif below meets the
  // same limit.
  EXPECT_EQ(-Vecteur3(kMin, 1, 0), Vecteur3(kMin, -1, 0));
  EXPECT_EQ(Vecteur3(kMin, -5, 0).Positif(), Vecteur3(kMin, 5, 0));
  EXPECT_EQ(Vecteur3(1, -5, 0).Negatif(), Vecteur3(-1, -5, 0));
  // Without x the vector is turned in the yz plane; with x, as below, in the xy plane. Both
  // results have a zero dot product with their source.
  EXPECT_EQ(Vecteur3(0, 2, 3).GetOrtho(), Vecteur3(0, -3, 2));
  EXPECT_EQ(Vecteur3(1, 2, 3).GetOrtho(), Vecteur3(2, -1, 0));
}

TEST_F(Point3Test, NearestPointsWithIntegerPlanes) {
  const Point3 a(0, 0, 0), b(10, 0, 0);
  // On a segment the foot is held between the ends: x = 15 gives b and x = -3 gives a.
  EXPECT_EQ(Point3(15, 3, 0).PlusProche(a, b), b);
  EXPECT_EQ(Point3(4, 3, 0).PlusProche(a, b), Point3(4, 0, 0));
  EXPECT_EQ(Point3(-3, -1, 0).PlusProche(a, b), a);
  // The foot (0.5, 0.5, 0) is truncated.
  EXPECT_EQ(Point3(1, 0, 0).PlusProcheD(a, Vecteur3(1, 1, 0)), a);
  // PlusProcheD follows the unbounded line, so z = 9 is reached although the second point is at z
  // = -2.
  EXPECT_EQ(Point3(3, 4, 9).PlusProcheD(a, Point3(0, 0, -2)), Point3(0, 0, 9));
  // A vector describes a half-line: behind its start the answer is a, but ahead it goes past the
  // vector's own length, to z = 5 below.
  EXPECT_EQ(Point3(3, 0, -5).PlusProche(a, Vecteur3(0, 0, 1)), a);
  EXPECT_EQ(Point3(3, 0, 5).PlusProche(a, Vecteur3(0, 0, 1)), Point3(0, 0, 5));
  // The foot (3.5, 3.5) truncates onto the far end, which the truncated distances accept.
  EXPECT_EQ(Point3(4, 3, 0).PlusProche(a, Point3(3, 3, 0)), Point3(3, 3, 0));
  EXPECT_EQ(Total(), 0);
  // An empty direction defines no line; the point itself is returned and the call is reported.
  EXPECT_EQ(Point3(1, 2, 3).PlusProcheD(a, Vecteur3()), Point3(1, 2, 3));
  AttendRapport(437, "Source/S2/Pers/S/PlanLX", 0, "LPlan");
}

TEST_F(Point3Test, OnASegmentWithinTheTolerance) {
  const Point3 a(0, 0, 0), b(100, 0, 0);
  struct Cas {
    Point3 p;
    bool entre;
  };
  // A point may lie 1 to the side and 1 past the end, as (101, 1, 0) does, but not 2 to the side.
  // Both orders of the ends must agree.
  const Cas cas[] = {
      {{50, 1, 0}, true},   {{50, 2, 0}, false}, {{101, 1, 0}, true},
      {{150, 0, 0}, false}, {{0, 9, 0}, false},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(c.p.EstEntreL(a, b), c.entre) << c.p.x << " " << c.p.y;
    EXPECT_EQ(c.p.EstEntreL(b, a), c.entre) << c.p.x << " " << c.p.y;
  }
}

}  // namespace
