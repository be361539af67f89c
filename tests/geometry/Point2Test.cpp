// Points and vectors of the plane in long integers: truncations, GCD reduction, whole-number
// limits, length comparisons, integer centres and the anomaly reports with their reporting lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "GeoTestUtil.h"
#include "geometry/Point2.h"
#include "geometry/XPoint2.h"

namespace {

// Pins down the long-integer arithmetic of plane points and vectors: fractions are dropped toward
// zero except in right shifts, and tests with extreme values make sure that products and
// differences do not wrap. Some operations give their result and also raise an anomaly report,
// identified by code, source name, line and class. Reports add up within a test, so a check on
// Total or Nb covers all the calls made before it. The line numbers expected here belong to the
// reports themselves and must stay in step with the code that raises them.
constexpr char kFichierPoint2[] = "Source/S2/Pers/S/PtVecL2";
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

using Point2Test = GeoTest;

TEST_F(Point2Test, ConversionsTruncateTowardZero) {
  Point2 p;
  EXPECT_EQ(p.Init(XPoint2(-2.7, 3.9)), Point2(-2, 3));
  Vecteur2 v;
  EXPECT_EQ(v.Init(XVecteur2(0.99, -0.99)), Vecteur2(0, 0));
  EXPECT_EQ(v.Init(Point3(7, 8, 9)), Vecteur2(7, 8));
}

TEST_F(Point2Test, DiminuerNormerAndLimiter) {
  struct Red {
    Vecteur2 v, attendu;
  };
  // Components are divided by their greatest common divisor, 2 for (6, -4), and keep their signs;
  // the null vector has none and is left alone.
  for (const Red& c :
       {Red{{6, -4}, {3, -2}}, Red{{0, 0}, {0, 0}}, Red{{0, 5}, {0, 1}}, Red{{-7, -7}, {-1, -1}}}) {
    Vecteur2 v = c.v;
    EXPECT_EQ(v.Diminuer(), c.attendu);
  }
  struct Nor {
    Vecteur2 v;
    int32_t L;
    Vecteur2 attendu;
  };
  // Each component is scaled by L / length and then truncated: for (3, 4) and L = 2, 1.2 and 1.6
  // both give 1. A negative L reverses the vector.
  for (const Nor& c : {Nor{{3, 4}, 5, {3, 4}}, Nor{{3, 4}, 2, {1, 1}}, Nor{{3, 4}, 0, {0, 0}},
                       Nor{{0, 0}, 9, {0, 0}}, Nor{{3, 4}, -10, {-6, -8}}}) {
    Vecteur2 v = c.v;
    EXPECT_EQ(v.Normer(c.L), c.attendu) << c.L;
  }
  struct LimV {
    Vecteur2 v, lim, attendu;
  };
  // The vector is divided by the smallest whole number that brings it within both limits: 25
  // against 10 needs 3, giving 25 / 3 = 8 and 5 / 3 = 1. A limit of 0 facing a nonzero component
  // empties the vector.
  for (const LimV& c : {LimV{{25, 5}, {10, 10}, {8, 1}}, LimV{{10, 10}, {10, 10}, {10, 10}},
                        LimV{{0, 7}, {0, 5}, {0, 3}}, LimV{{3, 7}, {0, 5}, {0, 0}}}) {
    Vecteur2 v = c.v;
    EXPECT_EQ(v.Limiter(c.lim), c.attendu);
  }
  struct LimL {
    Vecteur2 v;
    int32_t L;
    Vecteur2 attendu;
  };
  // The magnitude of kMin32 is one more than kMax32, so even here the divisor is 2.
  for (const LimL& c : {LimL{{50, -20}, 100, {50, -20}}, LimL{{250, 40}, 100, {83, 13}},
                        LimL{{250, 40}, 0, {0, 0}}, LimL{{kMin32, 0}, kMax32, {kMin32 / 2, 0}}}) {
    Vecteur2 v = c.v;
    EXPECT_EQ(v.Limiter(c.L), c.attendu);
  }
  EXPECT_EQ(Vecteur2(0, 3).GetFauxVecteur(), Vecteur2(0, 1000));
  // A point gives a fixed direction whatever its position, while a vector is scaled to length
  // 1000.
  EXPECT_EQ(Point2(4, 4).GetFauxVecteur(), Vecteur2(0, 1000));
  EXPECT_EQ(Total(), 0);
}

TEST_F(Point2Test, LengthComparisonsTruncateForEquality) {
  Vecteur2 u(3, 4);
  EXPECT_TRUE(u == 5);
  EXPECT_FALSE(u < 5);
  EXPECT_TRUE(u <= 5);
  Vecteur2 w(1, 1);
  // The length is 1.414: equality truncates it to 1, but the ordering below uses the full value,
  // so == and > both hold.
  EXPECT_TRUE(w == 1);
  EXPECT_TRUE(w > 1);
  EXPECT_TRUE(1 == w);
  EXPECT_FALSE(1 < w);  // scalar on the left: the truncated length
  EXPECT_TRUE(Vecteur2(2, 2).EstPresqueVide());
  EXPECT_FALSE(Vecteur2(3, 1).EstPresqueVide());
}

TEST_F(Point2Test, ParallelOrthogonalAndSense) {
  EXPECT_TRUE(Vecteur2(1, 1).EstOrtho(Vecteur2(1, -1)));
  EXPECT_FALSE(Vecteur2(1, 1).EstOrtho(Vecteur2(1, 1)));
  EXPECT_TRUE(Vecteur2(kMax32, kMax32).EstOrtho(Vecteur2(kMax32, -kMax32)));
  EXPECT_TRUE(Vecteur2(2, 4).EstParallele(Vecteur2(-1, -2)));
  // The product 65536 * 65536 is 2^32, which would wrap to 0 in 32 bits and pass for parallel.
  EXPECT_FALSE(Vecteur2(65536, 0).EstParallele(Vecteur2(0, 65536)));
  // The deviation is relative to length: 999 / 1000000 is accepted, 2 / 1000 is not.
  EXPECT_TRUE(Vecteur2(1000000, 999).EstPresqueParallele(Vecteur2(1, 0)));
  EXPECT_FALSE(Vecteur2(1000, 2).EstPresqueParallele(Vecteur2(1, 0)));
  EXPECT_FALSE(Vecteur2(1, 0).EstPresqueParallele(Vecteur2(-1, 0)));
  EXPECT_TRUE(Vecteur2(1000000, 999).EstPresqueOrtho(Vecteur2(0, 1)));
  // The dot product does not decide: here it is 5 - 9 = -4 and the answer is true, below it is 9
  // and the answer is false.
  EXPECT_TRUE(Vecteur2(5, 1).EstDeMemeSens(Vecteur2(1, -9)));
  EXPECT_FALSE(Vecteur2(5, 1).EstDeMemeSens(Vecteur2(0, 9)));
  EXPECT_EQ(Vecteur2(3, -4).GetOrtho(), Vecteur2(-4, -3));
  // Negatif makes the components negative rather than changing their signs, so -4 stays -4.
  EXPECT_EQ(Negatif(Vecteur2(3, -4)), Vecteur2(-3, -4));
  EXPECT_EQ(Positif(Vecteur2(3, -4)), Vecteur2(3, 4));
}

TEST_F(Point2Test, ArithmeticAndShifts) {
  Vecteur2 a(10, 20);
  a -= Vecteur2(1, 2);
  EXPECT_EQ(a, Vecteur2(9, 18));
  EXPECT_EQ(Vecteur2(7, -7) / 2, Vecteur2(3, -3));
  EXPECT_EQ(Vecteur2(7, -7) * 0.5, Vecteur2(3, -3));
  EXPECT_EQ(Vecteur2(7, -7) / 0.5, Vecteur2(14, -14));
  // A right shift rounds down, so -3 gives -2 where dividing by 2 would give -1. Shift counts are
  // taken modulo 32, so 33 below acts as 1.
  EXPECT_EQ(Vecteur2(-3, 3) >> 1, Vecteur2(-2, 1));
  EXPECT_EQ(Vecteur2(-3, 3) << 33, Vecteur2(-6, 6));
  EXPECT_EQ(Vecteur2(3, 4) & Vecteur2(2, -1), Vecteur2(6, -4));
  EXPECT_DOUBLE_EQ(Vecteur2(kMax32, kMax32) * Vecteur2(kMax32, kMax32),
                   2.0 * kMax32 * static_cast<double>(kMax32));
  EXPECT_EQ(Total(), 0);
}

TEST_F(Point2Test, ReportedFormsCarryTheirLines) {
  Vecteur2 a(10, 20);
  a -= 5;
  EXPECT_EQ(a, Vecteur2(5, 15));
  AttendRapport(600, kFichierPoint2, 902, "Vecteur2");
  a += Vecteur2(1, 1);
  EXPECT_EQ(a, Vecteur2(6, 16));
  AttendRapport(599, kFichierPoint2, 887, "Vecteur2");
  EXPECT_EQ(Vecteur2(1, 2) + 1, Vecteur2(2, 3));
  EXPECT_EQ(Vecteur2(1, 2) - 1, Vecteur2(0, 1));
  a += 1;
  EXPECT_EQ(9 - Vecteur2(1, 2), Vecteur2(8, 7));
  EXPECT_EQ(9 + Vecteur2(1, 2), Vecteur2(10, 11));
  AttendRapport(596, kFichierPoint2, 760, "Vecteur2");
  AttendRapport(597, kFichierPoint2, 782, "Vecteur2");
  AttendRapport(598, kFichierPoint2, 879, "Vecteur2");
  AttendRapport(601, kFichierPoint2, 1036, "Fonc. Vecteur2");
  AttendRapport(602, kFichierPoint2, 1051, "Fonc. Vecteur2");
  Vecteur2 l(3, 4);
  EXPECT_EQ(l.Allonger(5), Vecteur2(6, 8));
  // Allonger has raised 599 again, the code that += with a vector raised earlier.
  EXPECT_EQ(Nb(599), 2);
  // Points take longs silently.
  Point2 p(1, 1);
  p += 1;
  EXPECT_EQ(5 - p, Point2(3, 3));
  // Seven codes plus the second 599 make 8, so the point operations just above added none.
  EXPECT_EQ(Total(), 8);
}

TEST_F(Point2Test, CentresInIntegers) {
  EXPECT_EQ(Milieu(Point2(0, 0), Point2(3, 0)), Point2(1, 0));
  EXPECT_EQ(Total(), 0);
  // Unlike the centre of two points, the centre of three raises the report of vector +=.
  EXPECT_EQ(Milieu(Point2(0, 0), Point2(1, 0), Point2(1, 1)), Point2(0, 0));
  AttendRapport(599, kFichierPoint2, 887, "Vecteur2");
  const Point2 ps[] = {{0, 0}, {5, 0}, {0, 5}, {5, 5}};
  EXPECT_EQ(Milieu(ps, 4), Point2(2, 2));  // each term 5 / 4 truncated on its own
  EXPECT_EQ(Milieu(ps, 1), Point2(0, 0));
  EXPECT_EQ(Milieu(ps), Point2(2, 2));
  EXPECT_EQ(Milieu(ps, 0), Point2(0, 0));
  AttendRapport(461, kFichierPoint2, 349, "Fonc. Point2");
  EXPECT_EQ(Coupe(Point2(0, 0), Point2(100, 200), 524288000), Point2(50, 100));
}

TEST_F(Point2Test, BarycentresInIntegers) {
  Point2 p(9, 9);
  // With no points the result is 0 and the receiver keeps its value; otherwise the sum of the
  // weights is returned.
  EXPECT_EQ(p.Barycentre(nullptr, nullptr, 0), 0);
  EXPECT_EQ(p, Point2(9, 9));
  AttendRapport(460, kFichierPoint2, 241, "Point2");
  // (0 * 1 + 10 * 2) / 3 = 6.67 truncates to 6, and -6.67 to -6.
  EXPECT_EQ(p.Barycentre(Point2(0, 0), 1, Point2(10, -10), 2), 3);
  EXPECT_EQ(p, Point2(6, -6));
  EXPECT_EQ(p.Barycentre(Point2(kMax32, kMin32), 1000, Point2(kMax32, kMin32), 1000), 2000);
  EXPECT_EQ(p, Point2(kMax32, kMin32));
  const Point2 ps[] = {{0, 0}, {4, 0}, {0, 8}};
  const int32_t w[] = {1, 1, 2};
  EXPECT_EQ(p.Barycentre(ps, w, 3), 4);
  EXPECT_EQ(p, Point2(1, 4));
}

TEST_F(Point2Test, ExtremesAndTheirReports) {
  // For vectors Max returns one of the two whole; for points it works per coordinate, so (4, 4) is
  // neither input.
  EXPECT_EQ(Max(Vecteur2(3, 4), Vecteur2(4, 3)), Vecteur2(4, 3));
  EXPECT_EQ(Max(Point2(3, 4), Point2(4, 3)), Point2(4, 4));
  const Point2 ps[] = {{1, 9}, {-3, 2}, {4, -1}, {0, 0}};
  EXPECT_EQ(MinLasso(ps), Point2(-3, -1));
  EXPECT_EQ(Max(ps, 3), Point2(4, 9));
  EXPECT_EQ(Total(), 0);
  // The pointer types select the point or the vector overloads for the null arrays.
  const Point2* np = nullptr;
  const Vecteur2* nv = nullptr;
  Min(np, 0);
  Max(np, 0);
  MinLasso(np, 0);
  MaxLasso(np, 0);
  Max(nv, 0);
  MinLasso(nv, 0);
  MaxLasso(nv, 0);
  EXPECT_EQ(Min(nv, 0), Vecteur2());
  EXPECT_EQ(Total(), 7);  // Min over no vectors reports nothing
  AttendRapport(462, kFichierPoint2, 407, "Fonc. Point2");
  AttendRapport(463, kFichierPoint2, 460, "Fonc. Point2");
  AttendRapport(464, kFichierPoint2, 511, "Fonc. Point2");
  AttendRapport(465, kFichierPoint2, 567, "Fonc. Point2");
  AttendRapport(466, kFichierPoint2, 1208, "Fonc. Vecteur2");
  AttendRapport(467, kFichierPoint2, 1262, "Fonc. Vecteur2");
  AttendRapport(468, kFichierPoint2, 1314, "Fonc. Vecteur2");
}

TEST_F(Point2Test, NearnessWithTheLongTolerance) {
  PVL::InitEpsilon(50);
  // The tolerance is inclusive and applies per axis: (-50, 50) is about 70.7 away and still near.
  EXPECT_TRUE(Point2(0, 0).EstProcheDe(Point2(-50, 50)));
  EXPECT_FALSE(Point2(0, 0).EstProcheDe(Point2(0, 51)));
  // The x difference is 2^32 - 1, which would wrap to a distance of 1 in 32 bits.
  EXPECT_FALSE(Point2(kMin32, 0).EstProcheDe(Point2(kMax32, 0)));
  EXPECT_TRUE(Point2(5, 5).EstEntre(Point2(0, 10), Point2(10, 0)));
  EXPECT_FALSE(Point2(0, 5).EstEntreX(Point2(0, 0), Point2(10, 0)));
}

}  // namespace
