// Points and vectors of the plane in doubles: rescaling, limits, sense and angle tests, extremes,
// centres and the anomaly reports with their reporting lines.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "GeoTestUtil.h"
#include "geometry/Point2.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"

namespace {

// Checks the plane's point and vector arithmetic through small literal cases run on the GeoTest
// fixture. Each test builds its operands, calls the operation and compares components, angles or
// truth values. Suspicious calls are then checked through the fixture: AttendRapport looks for one
// report by number, source path, line and class, and Total() gives the count so far, so a silent
// call is proved by a count that does not move. The tolerance set through PVX::InitEpsilon is
// state outside the operands, and it decides the nearness results.
constexpr char kFichierXPoint2[] = "Source/S2/Pers/S/PtVecX2";

// The default tolerance absorbs division rounding; passing 0 demands the exact values.
void ExpectVec2(const XVecteur2& v, double x, double y, double tol = 1e-12) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
}

using XPoint2Test = GeoTest;

TEST_F(XPoint2Test, Rescaling) {
  struct Cas {
    XVecteur2 v;
    double L;
    XVecteur2 attendu;
  };
  // An empty vector stays empty whatever the length, so its zero norm never reaches a division.
  // Length 0 empties a vector, and a negative length turns it round: (3, 4) at -5 gives (-3, -4).
  const Cas cas[] = {
      {{0, 0}, 7.0, {0, 0}},    {{0, 0}, 0.0, {0, 0}},        {{3, 4}, 0.0, {0, 0}},
      {{3, 4}, -5.0, {-3, -4}}, {{3, 4}, 1000.0, {600, 800}},
  };
  for (const Cas& c : cas) {
    XVecteur2 v = c.v;
    ExpectVec2(v.Normer(c.L), c.attendu.x, c.attendu.y);
  }
  XVecteur2 d(3, 4);
  // Diminuer takes no length and brings the vector to 1000: (3, 4) / 5 * 1000 = (600, 800).
  ExpectVec2(d.Diminuer(), 600, 800);
  XVecteur2 n(1, 1e-9);
  // Normer0 also flushes negligible components: 1e-9 ends as exactly 0, hence the exact
  // comparisons below.
  n.Normer0(1.0);
  EXPECT_EQ(n.x, 1.0);
  EXPECT_EQ(n.y, 0.0);
  XVecteur2 a(3, 4);
  // The argument is added to the length, not multiplied: 5 + 5 = 10, so (3, 4) doubles.
  ExpectVec2(a.Allonger(5.0), 6, 8);
  ExpectVec2(XVecteur2(3, 4).GetFauxVecteur(), 0.6, 0.8);
  ExpectVec2(XVecteur2(3, 4).GetOrtho(), 4, -3);
  // A point has no direction of its own, so its coordinates are ignored and the answer lies along
  // y, scaled by the optional argument.
  ExpectVec2(XPoint2(7, 7).GetFauxVecteur(), 0, 1);
  ExpectVec2(XPoint2(7, 7).GetFauxVecteur(-2.5), 0, -2.5);
}

// A vector near 1e-160 squares to nothing and one near 1e160 to infinity: both still come out of
// the asked length; ordinary vectors keep the old formula's numbers bit for bit.
TEST_F(XPoint2Test, RescalingTinyAndHugeVectorsAndKeepingOrdinaryOnesBitForBit) {
  // 4.9e-324 is the smallest positive double and 1.7e308 is close to the largest, so a plain sum
  // of squares would underflow or overflow.
  const XVecteur2 extremes[] = {{1e-160, -2e-160}, {0, 4.9e-324}, {1e160, 3e159}, {-1.7e308, 0}};
  for (const XVecteur2& e : extremes) {
    for (double L : {1.0, -1000.0}) {
      XVecteur2 v = e;
      v.Normer(L);
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << e.x << " " << e.y;
      EXPECT_NEAR(v.Norme(), std::fabs(L), 1e-15 * std::fabs(L)) << e.x << " " << L;
      // The dot product with the source, times L, is positive only if a negative L reversed the
      // vector. It may overflow to infinity for the largest input and still pass.
      EXPECT_GT((v.x * e.x + v.y * e.y) * L, 0.0);
    }
  }
  const XVecteur2 ordinaires[] = {{3, 4}, {-0.1, 0.2}, {1e-150, 0}, {1e150, -1e150}, {7, -1e-9}};
  for (const XVecteur2& o : ordinaires) {
    for (double L : {1.0, 1000.0, -3.0}) {
      XVecteur2 v = o;
      v.Normer(L);
      // The order of operations matters: dividing by norm / L can round differently from
      // multiplying by L / norm, and the bit comparison would notice.
      const double f = std::sqrt(o.x * o.x + o.y * o.y) / L;
      EXPECT_EQ(std::bit_cast<uint64_t>(v.x), std::bit_cast<uint64_t>(o.x / f)) << o.x << " " << L;
      EXPECT_EQ(std::bit_cast<uint64_t>(v.y), std::bit_cast<uint64_t>(o.y / f)) << o.y << " " << L;
    }
  }
}

TEST_F(XPoint2Test, AnglesAndParallelism) {
  EXPECT_EQ(Angle(XVecteur2(1, 0), XVecteur2(0, 0)), 0.0);
  EXPECT_DOUBLE_EQ(Angle(XVecteur2(1, 0), XVecteur2(-1, 0)), std::numbers::pi);
  // In the plane the nearly-parallel test also asks for the same sense, so opposite vectors fail
  // it, while EstParallele accepts them and accepts an empty vector too.
  EXPECT_FALSE(XVecteur2(1, 0).EstPresqueParallele(XVecteur2(-1, 0)));
  EXPECT_TRUE(XVecteur2(1, 0).EstParallele(XVecteur2(-1, 0)));
  EXPECT_TRUE(XVecteur2(0, 0).EstParallele(XVecteur2(5, 1)));
  // The tolerance on orthogonality lies between 1e-7, accepted, and 1e-5, refused.
  EXPECT_TRUE(XVecteur2(1, 0).EstPresqueOrtho(XVecteur2(1e-7, -1)));
  EXPECT_FALSE(XVecteur2(1, 0).EstPresqueOrtho(XVecteur2(1e-5, 1)));
  EXPECT_TRUE(XVecteur2(1, 2).EstOrtho(XVecteur2(-2, 1)));
  // A cosine rounded past 1 gives the angle 0, not a NaN.
  XVecteur2 u(0.1, 0.6);
  XVecteur2 v = u * 3.0;
  // Guards the premise: if the rounded cosine did not exceed 1, the checks below would prove
  // nothing about bounding it.
  ASSERT_GT((u * v) / (u.Norme() * v.Norme()), 1.0);
  EXPECT_EQ(Angle(u, v), 0.0);
  EXPECT_TRUE(u.EstPresqueParallele(v));
  EXPECT_EQ(Angle(u, -v), std::numbers::pi);
}

// The receiver's larger component picks the axis, and the other vector must have the same sign
// there, beyond a small zero band. (5, 1) picks x, where 0.0005 counts as zero, so the test fails
// although both y are 1. An empty receiver agrees with any sense tried here.
TEST_F(XPoint2Test, SameSenseUsesTheDominantAxisOnly) {
  EXPECT_TRUE(XVecteur2(0, 0).EstDeMemeSens(XVecteur2(-4, 2)));
  EXPECT_TRUE(XVecteur2(5, 0.0005).EstDeMemeSens(XVecteur2(3, -0.0005)));
  EXPECT_FALSE(XVecteur2(5, 1).EstDeMemeSens(XVecteur2(0.0005, 1)));
  EXPECT_TRUE(XVecteur2(1, -5).EstDeMemeSens(XVecteur2(-9, -0.002)));
}

TEST_F(XPoint2Test, BetweenIsStrictBeyondTheZeroBand) {
  // Ends are excluded together with a margin: 0.0005 from the end is still outside, 0.002 is
  // inside. The order of the two bounds does not matter.
  XPoint2 a(0, 0), b(10, 10);
  EXPECT_FALSE(XPoint2(0.0005, 5).EstEntreX(a, b));
  EXPECT_TRUE(XPoint2(0.002, 5).EstEntreX(a, b));
  EXPECT_FALSE(XPoint2(0, 5).EstEntreX(a, b));
  EXPECT_TRUE(XPoint2(5, 5).EstEntre(b, a));
  EXPECT_FALSE(XPoint2(5, 10).EstEntre(a, b));
}

TEST_F(XPoint2Test, NearnessFollowsTheDoubleTolerance) {
  XPoint2 o;
  // Nearness is judged per coordinate: (1, -1) is about 1.41 away yet near, since neither
  // coordinate differs by more than 1.
  EXPECT_TRUE(o.EstProcheDe(XPoint2(1, -1)));
  PVX::InitEpsilon(2.0);
  EXPECT_TRUE(o.EstProcheDe(XPoint2(-2, 2)));
  EXPECT_FALSE(o.EstProcheDe(XPoint2(0, 2.001)));
  EXPECT_TRUE(o.EstLoinDe(XPoint2(2.001, 0)));
}

// The expected divisors follow (c + limit - 1) / limit, with c the largest component: (25 + 9) /
// 10 = 3.4 and (50 + 99) / 100 = 1.49. A divisor of 1 or less leaves the vector alone.
TEST_F(XPoint2Test, Limiters) {
  XVecteur2 a(25, 0);
  ExpectVec2(a.Limiter(XVecteur2(10, 0)), 25 / 3.4, 0);
  XVecteur2 b(5, 7);
  // The y limit is 0 while y is 7, so no shrinking can satisfy it and the whole vector becomes
  // empty, without a report.
  ExpectVec2(b.Limiter(XVecteur2(10, 0)), 0, 0);
  XVecteur2 c(3, 4);
  ExpectVec2(c.Limiter(0.0), 0, 0);
  XVecteur2 d(0.5, -0.2);
  ExpectVec2(d.Limiter(100.0), 0.5, -0.2, 0);
  XVecteur2 e(50, -20);
  ExpectVec2(e.Limiter(100.0), 50 / 1.49, -20 / 1.49);
  // Within the limits yet shrunk a little: the factor is not rounded.
  XVecteur2 f(5, 5);
  // By the same divisor, (5 + 9) / 10 = 1.4 takes 5 down to about 3.57.
  f.Limiter(XVecteur2(10, 10));
  EXPECT_LT(f.x, 5.0);
  EXPECT_EQ(Total(), 0);
}

TEST_F(XPoint2Test, ExtremesOfPointsAndVectors) {
  // Vectors are ranked by length, and on a tie the second argument wins for Max and Min alike.
  EXPECT_EQ(Max(XVecteur2(3, 4), XVecteur2(4, 3)), XVecteur2(4, 3));
  EXPECT_EQ(Min(XVecteur2(3, 4), XVecteur2(4, 3)), XVecteur2(4, 3));
  // Points are folded coordinate by coordinate, so the result need not be one of the inputs.
  EXPECT_EQ(Max(XPoint2(3, 4), XPoint2(4, 3)), XPoint2(4, 4));
  EXPECT_EQ(Min(XPoint2(3, 4), XPoint2(4, 3)), XPoint2(3, 3));
  const XVecteur2 vs[] = {{1, 0}, {0, 5}, {-5, 0}, {2, 2}};
  EXPECT_EQ(Max(vs), XVecteur2(-5, 0));  // the last of the longest
  EXPECT_EQ(Max(vs, 2), XVecteur2(0, 5));
  EXPECT_EQ(Min(vs[0], vs[1], vs[2]), XVecteur2(1, 0));
  // The Lasso forms treat vectors per component as well: x = 2 comes from the last vector and y =
  // 5 from the second.
  EXPECT_EQ(MaxLasso(vs), XVecteur2(2, 5));
  EXPECT_EQ(MinLasso(vs, 3), XVecteur2(-5, 0));
  const XPoint2 ps[] = {{1, 9}, {-3, 2}, {4, -1}, {0, 0}};
  EXPECT_EQ(MaxLasso(ps, 3), XPoint2(4, 9));
  EXPECT_EQ(Min(ps), XPoint2(-3, -1));
  EXPECT_EQ(Max(ps, 1), XPoint2(1, 9));
  EXPECT_EQ(Total(), 0);
}

TEST_F(XPoint2Test, EmptyFoldsReportWithTheirLines) {
  EXPECT_EQ(MaxLasso(static_cast<const XPoint2*>(nullptr), 0), XPoint2());
  AttendRapport(501, kFichierXPoint2, 543, "Fonc. XPoint2");
  EXPECT_EQ(Min(static_cast<const XPoint2*>(nullptr), 0), XPoint2());
  EXPECT_EQ(Total(), 1);  // Min over no points reports nothing
  // A negative count is handled as an empty array. These six calls raise one report each, which
  // with the first makes the total of 7.
  Max(static_cast<const XPoint2*>(nullptr), -1);
  MinLasso(static_cast<const XPoint2*>(nullptr), 0);
  Min(static_cast<const XVecteur2*>(nullptr), 0);
  Max(static_cast<const XVecteur2*>(nullptr), 0);
  MinLasso(static_cast<const XVecteur2*>(nullptr), 0);
  MaxLasso(static_cast<const XVecteur2*>(nullptr), 0);
  AttendRapport(499, kFichierXPoint2, 438, "Fonc. XPoint2");
  AttendRapport(500, kFichierXPoint2, 491, "Fonc. XPoint2");
  AttendRapport(502, kFichierXPoint2, 1098, "Fonc. XVecteur2");
  AttendRapport(503, kFichierXPoint2, 1150, "Fonc. XVecteur2");
  AttendRapport(504, kFichierXPoint2, 1204, "Fonc. XVecteur2");
  AttendRapport(505, kFichierXPoint2, 1256, "Fonc. XVecteur2");
  EXPECT_EQ(Milieu(static_cast<const XPoint2*>(nullptr), 0), XPoint2());
  EXPECT_EQ(Total(), 7);  // the centroid of no points reports nothing
}

// Five of the operator forms mixing a vector and a scalar report, yet still give the componentwise
// result. Only += stays silent, as the unchanged total after it shows.
TEST_F(XPoint2Test, ScalarOnVectorIsReportedExceptPlusAssign) {
  XVecteur2 u(1, 2);
  ExpectVec2(u - 1.0, 0, 1);
  EXPECT_EQ(Total(), 1);
  AttendRapport(609, kFichierXPoint2, 754, "XVecteur2");
  XVecteur2 w = u;
  w += 1.0;
  EXPECT_EQ(Total(), 1);
  ExpectVec2(w, 2, 3);
  ExpectVec2(u + 1.0, 2, 3);
  ExpectVec2(w -= 1.0, 1, 2);
  ExpectVec2(5.0 - u, 4, 3);
  ExpectVec2(5.0 + u, 6, 7);
  AttendRapport(610, kFichierXPoint2, 769, "XVecteur2");
  AttendRapport(611, kFichierXPoint2, 848, "XVecteur2");
  AttendRapport(612, kFichierXPoint2, 985, "Fonc. XVecteur2");
  AttendRapport(613, kFichierXPoint2, 998, "Fonc. XVecteur2");
  // Points take scalars silently in every form.
  XPoint2 p(1, 1);
  p += 2.0;
  p -= 1.0;
  EXPECT_EQ(p + 1.0, XPoint2(3, 3));
  EXPECT_EQ(1.0 + p, XPoint2(3, 3));
  EXPECT_EQ(10.0 - p, XPoint2(8, 8));
  EXPECT_EQ(Total(), 5);
}

TEST_F(XPoint2Test, CentresAndBarycentres) {
  EXPECT_EQ(Milieu(XPoint2(0, 0), XPoint2(3, 0), XPoint2(0, 3)), XPoint2(1, 1));
  const XPoint2 ps[] = {{0, 0}, {3, 0}, {0, 3}, {3, 3}};
  EXPECT_EQ(Milieu(ps, 1), XPoint2(0, 0));
  EXPECT_EQ(Milieu(ps, 4), XPoint2(1.5, 1.5));
  EXPECT_EQ(Milieu(ps), XPoint2(1.5, 1.5));
  EXPECT_EQ(Milieu(ps[1], ps[2]), XPoint2(1.5, 1.5));

  XPoint2 p(7, 7);
  // With no points the weight returned is 0 and the receiver keeps its value, so the null weights
  // are harmless here.
  EXPECT_EQ(p.Barycentre(ps, nullptr, 0), 0.0);
  EXPECT_EQ(p, XPoint2(7, 7));
  AttendRapport(498, kFichierXPoint2, 234, "XPoint2");
  const double w[] = {1, 1, 2};
  // Returns the sum of weights, 1 + 1 + 2 = 4, and moves p to the weighted mean: x = 3 / 4, y = (2
  // * 3) / 4.
  EXPECT_EQ(p.Barycentre(ps, w, 3), 4.0);
  EXPECT_EQ(p, XPoint2(0.75, 1.5));
}

TEST_F(XPoint2Test, LassoAndConversions) {
  XPoint2 mn, mx;
  // The box corners start at the origin, so the origin stays inside: only the lower x and the
  // upper y move.
  XPoint2(-1, 5).MAJLasso(mn, mx);
  EXPECT_EQ(mn, XPoint2(-1, 0));
  EXPECT_EQ(mx, XPoint2(0, 5));
  XPoint2 p;
  EXPECT_EQ(p.Init(Point2(-2, 3)), XPoint2(-2.0, 3.0));
  // Going from space to the plane drops z, and the way back sets z to 0.
  EXPECT_EQ(p.Init(XPoint3(1, 2, 3)), XPoint2(1, 2));
  XPoint3 q;
  EXPECT_EQ(q.Init(XPoint2(4, 5)), XPoint3(4, 5, 0));
  // The bound of 1e20 is itself accepted, on either sign.
  EXPECT_TRUE(XPoint2(1e20, -1e20).IsCoherent());
  EXPECT_FALSE(XVecteur2(0, 2e20).IsCoherent());
  EXPECT_TRUE(XVecteur2(1e-9, 0).EstPresqueVide());
  EXPECT_FALSE(XVecteur2(2e-9, 0).EstPresqueVide());
}

TEST_F(XPoint2Test, LengthComparisons) {
  XVecteur2 u(3, 4);
  EXPECT_TRUE(u == 5.0);
  EXPECT_TRUE(5.0 == u);
  EXPECT_TRUE(4.0 < u);
  EXPECT_FALSE(u < 5.0);
  // Ordering compares lengths, so (3, 4) and (4, 3) are level: >= holds and > does not.
  EXPECT_TRUE(u >= XVecteur2(4, 3));
  EXPECT_FALSE(u > XVecteur2(4, 3));
}

}  // namespace
