// Points and vectors in doubles: rescaling, limits, angle and sense tests, tolerances, barycentres
// and the anomaly reports of suspicious uses.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "GeoTestUtil.h"
#include "geometry/XPoint3.h"

namespace {

// Checks the point and vector arithmetic of space, from rescaling and tolerance tests to
// decompositions and nearest points on lines. Results go through this helper or through exact
// equality; its default tolerance of 0 demands exact components, so cases that round pass their
// own. Anomalies are read from the GeoTest fixture, by report number or by total count, after the
// call that should raise them. The nearness tests also depend on the tolerance held by PVX, which
// a test may change midway, so the order of its lines matters.
void ExpectVecX3(const XVecteur3& v, double x, double y, double z, double tol = 0.0) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

using XPoint3Test = GeoTest;

TEST_F(XPoint3Test, RescalingKeepsEmptyVectorsAndHonoursSignOfLength) {
  struct Cas {
    XVecteur3 v;
    double L;
    XVecteur3 attendu;
  };
  // The empty vector is kept for any length, zero length empties, and a negative length reverses:
  // (3, 4, 0) at -5 becomes (-3, -4, 0).
  const Cas cas[] = {
      {{0, 0, 0}, 5.0, {0, 0, 0}},    {{0, 0, 0}, 0.0, {0, 0, 0}},  {{3, 4, 0}, 0.0, {0, 0, 0}},
      {{3, 4, 0}, -5.0, {-3, -4, 0}}, {{3, 4, 0}, 10.0, {6, 8, 0}},
  };
  for (const Cas& c : cas) {
    XVecteur3 v = c.v;
    v.Normer(c.L);
    ExpectVecX3(v, c.attendu.x, c.attendu.y, c.attendu.z, 1e-12);
  }
  XVecteur3 d(0, 0, 7);
  ExpectVecX3(d.Diminuer(), 0, 0, 1000);
  // DirOrtho gives the direction of the cross product at the fixed length 16384. Parallel operands
  // have no such direction, and the result is then empty.
  ExpectVecX3(XVecteur3(1, 0, 0).DirOrtho(XVecteur3(0, 1, 0)), 0, 0, 16384);
  EXPECT_TRUE(XVecteur3(2, 0, 0).DirOrtho(XVecteur3(-5, 0, 0)).EstVide());
  XVecteur3 n(1, 1e-9, 0);
  // Normer0 clears the negligible y to exactly 0, which the tolerance of this check would not
  // show; the next line does.
  ExpectVecX3(n.Normer0(1.0), 1, 0, 0, 1e-15);
  EXPECT_EQ(n.y, 0.0);
  XVecteur3 a(3, 4, 0);
  // The length 5 plus -10 is -5, so the vector comes out reversed at length 5. An empty vector has
  // no direction to lengthen and stays empty.
  ExpectVecX3(a.Allonger(-10.0), -3, -4, 0, 1e-12);
  XVecteur3 e;
  EXPECT_TRUE(e.Allonger(5.0).EstVide());
}

// Squaring the components of a vector near 1e-160 gives 0 and near 1e160 gives infinity: such a
// vector must still come out of the asked length. Ordinary vectors keep the length as it was
// always taken, bit for bit.
TEST_F(XPoint3Test, RescalingTinyAndHugeVectorsAndKeepingOrdinaryOnesBitForBit) {
  // The last entry mixes both scales: 1e200 overflows when squared while 1e-200 vanishes, so
  // scaling must follow the largest component.
  const XVecteur3 extremes[] = {{1e-160, 2e-160, -3e-161}, {0, 0, 4.9e-324}, {-3e-170, 0, 0},
                                {1e160, -1e160, 5e159},    {0, 1.7e308, 0},  {1e200, 1e-200, 0}};
  for (const XVecteur3& e : extremes) {
    for (double L : {1.0, 1000.0, -2.0}) {
      XVecteur3 v = e;
      v.Normer(L);
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
          << e.x << " " << e.y << " " << e.z;
      EXPECT_NEAR(v.Norme(), std::fabs(L), 1e-15 * std::fabs(L)) << e.x << " " << L;
      // Same direction: each component keeps its share of the largest one.
      EXPECT_GT(v * e * L, 0.0);
    }
  }

  // The old formula, written out: f = |v| / L, each component divided by f.
  const auto ancien = [](XVecteur3 v, double L) {
    // Dividing by norm / L is kept as written, because another order of operations could change
    // the last bit.
    const double f = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) / L;
    return XVecteur3(v.x / f, v.y / f, v.z / f);
  };
  // These values stay where squaring is harmless. The last entry is close to the edge: 2e-154
  // squares to 4e-308, just above the smallest normal double, about 2.2e-308.
  const XVecteur3 ordinaires[] = {{3, 4, 0},      {1, 1, 1},          {-0.1, 0.2, 0.3},
                                  {1e-150, 0, 0}, {1e150, 1e150, 1},  {123456.789, -1e-9, 7},
                                  {0, 0, -1e-5},  {2e-154, 3e-154, 0}};
  for (const XVecteur3& o : ordinaires) {
    for (double L : {1.0, 1000.0, -3.0, 0.1}) {
      XVecteur3 v = o;
      v.Normer(L);
      const XVecteur3 a = ancien(o, L);
      EXPECT_EQ(std::bit_cast<uint64_t>(v.x), std::bit_cast<uint64_t>(a.x)) << o.x << " " << L;
      EXPECT_EQ(std::bit_cast<uint64_t>(v.y), std::bit_cast<uint64_t>(a.y)) << o.y << " " << L;
      EXPECT_EQ(std::bit_cast<uint64_t>(v.z), std::bit_cast<uint64_t>(a.z)) << o.z << " " << L;
    }
  }
}

TEST_F(XPoint3Test, OrthoAndSignForms) {
  // With x = 0 the swap is made in y and z; otherwise x and y are swapped with one sign changed
  // and z is dropped. Either way the dot product with the source is 0: 1 * 2 - 2 * 1.
  ExpectVecX3(XVecteur3(0, 2, 3).GetOrtho(), 0, -3, 2);
  ExpectVecX3(XVecteur3(1, 2, 3).GetOrtho(), 2, -1, 0);
  // Negatif forces each component to be negative and Positif forces it positive; neither simply
  // flips signs.
  ExpectVecX3(XVecteur3(1, -2, 3).Negatif(), -1, -2, -3);
  ExpectVecX3(XVecteur3(1, -2, -3).Positif(), 1, 2, 3);
  ExpectVecX3(XVecteur3(3, 4, 0).GetFauxVecteur(), 0.6, 0.8, 0, 1e-15);
  // A point gives the z axis whatever its coordinates, scaled by the optional argument.
  ExpectVecX3(XPoint3(5, 6, 7).GetFauxVecteur(), 0, 0, 1);
  ExpectVecX3(XPoint3(5, 6, 7).GetFauxVecteur(-4), 0, 0, -4);
}

TEST_F(XPoint3Test, EmptinessThresholds) {
  // The nearly-empty bound includes 1e-9 itself, whereas EstVide accepts exact zeros only: even
  // 1e-300 is not empty.
  EXPECT_TRUE(XVecteur3(1e-9, 0, 0).EstPresqueVide());
  EXPECT_FALSE(XVecteur3(2e-9, 0, 0).EstPresqueVide());
  EXPECT_FALSE(XVecteur3(1e-300, 0, 0).EstVide());
  EXPECT_TRUE(XVecteur3(0, 0, 0).EstVide());
  EXPECT_TRUE(XPoint3(1e20, -1e20, 0).IsCoherent());
  EXPECT_FALSE(XPoint3(1.0000001e20, 0, 0).IsCoherent());
  EXPECT_FALSE(XVecteur3(0, 0, -1.0000001e20).IsCoherent());
}

TEST_F(XPoint3Test, ParallelAndOrthogonalTests) {
  XVecteur3 v(1, 2, 3);
  // Unlike the plane's version, this nearly-parallel test accepts opposite vectors.
  EXPECT_TRUE(v.EstPresqueParallele(-v));
  EXPECT_TRUE(v.EstPresqueParallele(v * 7.0));
  EXPECT_FALSE(XVecteur3(1, 0, 0).EstPresqueParallele(XVecteur3(1, 1e-5, 0)));
  EXPECT_TRUE(XVecteur3(1, 0, 0).EstPresqueParallele(XVecteur3(1, 1e-7, 0)));
  // An empty vector counts as both orthogonal and parallel to another, so callers needing a real
  // direction must test for emptiness first.
  EXPECT_TRUE(XVecteur3(0, 0, 0).EstPresqueOrtho(v));
  EXPECT_TRUE(XVecteur3(0, 0, 0).EstParallele(v));
  EXPECT_TRUE(XVecteur3(1, 0, 0).EstOrtho(XVecteur3(0, 5, 5)));
  // EstOrtho has no tolerance: a dot product of 1e-300 is enough to refuse.
  EXPECT_FALSE(XVecteur3(1, 0, 0).EstOrtho(XVecteur3(1e-300, 5, 5)));
  EXPECT_TRUE(XVecteur3(1, 0, 0).EstPresqueOrtho(XVecteur3(1e-7, 1, 0)));
  EXPECT_FALSE(XVecteur3(1, 0, 0).EstPresqueOrtho(XVecteur3(1e-5, 1, 0)));
}

// Rounding carries the cosine of these parallel vectors to 1.0000000000000002: the angle is 0, not
// a NaN, and the nearly-parallel test still holds.
TEST_F(XPoint3Test, AngleOfRoundedParallelVectorsIsBounded) {
  XVecteur3 u(0.1, 0.6, 0);
  XVecteur3 v = u * 3.0;
  // Makes sure rounding really pushes the cosine over 1 before the bounding is tested.
  ASSERT_GT((u * v) / (u.Norme() * v.Norme()), 1.0);
  EXPECT_EQ(u.Angle(v), 0.0);
  EXPECT_EQ(u.Angle(-v), std::numbers::pi);
  EXPECT_TRUE(u.EstPresqueParallele(v));
  EXPECT_TRUE(u.EstPresqueParallele(-v));
  // The angle with an empty vector is defined as 0, which avoids 0 / 0.
  EXPECT_EQ(XVecteur3(1, 0, 0).Angle(XVecteur3()), 0.0);
  EXPECT_DOUBLE_EQ(XVecteur3(1, 0, 0).Angle(XVecteur3(0, 3, 0)), std::numbers::pi / 2);
}

TEST_F(XPoint3Test, SameSenseFollowsDominantAxisWithZeroBand) {
  EXPECT_FALSE(XVecteur3(5, 1, 0).EstDeMemeSens(XVecteur3(0.0005, 9, 9)));
  EXPECT_TRUE(XVecteur3(5, 1, 0).EstDeMemeSens(XVecteur3(0.0011, -9, -9)));
  EXPECT_TRUE(XVecteur3(1, 1, 5).EstDeMemeSens(XVecteur3(-3, -3, 2)));  // z dominates
  EXPECT_FALSE(XVecteur3(1, 5, 5).EstDeMemeSens(XVecteur3(1, -1, 9)));  // y wins a tie with z
  // An empty receiver has no dominant axis and agrees with the vector given.
  EXPECT_TRUE(XVecteur3().EstDeMemeSens(XVecteur3(-1, -1, -1)));
}

TEST_F(XPoint3Test, NearnessUsesTheCurrentTolerance) {
  XPoint3 o;
  // Each coordinate is compared on its own and the tolerance is inclusive: differences of 1 on all
  // three axes pass, a single 1.001 does not.
  EXPECT_TRUE(o.EstProcheDe(XPoint3(1, -1, 1)));
  EXPECT_FALSE(o.EstProcheDe(XPoint3(1.001, 0, 0)));
  PVX::InitEpsilon(2.0);
  EXPECT_TRUE(o.EstProcheDe(XPoint3(2, -2, 2)));
  EXPECT_FALSE(o.EstProcheDe(XPoint3(2.001, 0, 0)));
  EXPECT_TRUE(o.EstLoinDe(XPoint3(0, 0, -2.001)));
  // The XY form ignores z, here 50 away.
  EXPECT_TRUE(o.EstProcheXY(XPoint3(2, 2, 50)));
  // A negative tolerance is stored as 0. Nearness then means equality, and 1e-300 is already too
  // far.
  PVX::InitEpsilon(-3.0);
  EXPECT_EQ(PVX::GetEpsilon(), 0.0);
  EXPECT_TRUE(o.EstProcheDe(XPoint3()));
  EXPECT_FALSE(o.EstProcheDe(XPoint3(1e-300, 0, 0)));
}

TEST_F(XPoint3Test, BetweenIncludesEndsWithinTheZeroBand) {
  XPoint3 a(0, 0, 0), b(10, 10, 10);
  // Here the zero band widens the interval, whereas in the plane it narrows it: -0.0009 is still
  // between 0 and 10, -0.0011 is not.
  EXPECT_TRUE(XPoint3(-0.0009, 5, 5).EstEntreX(a, b));
  EXPECT_FALSE(XPoint3(-0.0011, 5, 5).EstEntreX(a, b));
  EXPECT_TRUE(XPoint3(10.0009, 5, 5).EstEntre(a, b));
  EXPECT_TRUE(XPoint3(5, 5, 5).EstEntre(b, a));
  EXPECT_FALSE(XPoint3(5, 5, 11).EstEntre(a, b));
  EXPECT_TRUE(XPoint3(5, 5, 11).EstEntreXY(a, b));
}

TEST_F(XPoint3Test, LimiterByLength) {
  XVecteur3 v(3000, 0, 0);
  // The divisor is (largest component + limit - 1) / limit: (3000 + 999) / 1000 = 3.999, which
  // leaves about 750 and not 1000.
  ExpectVecX3(v.Limiter(1000.0), 3000 / 3.999, 0, 0, 1e-9);
  // The factor is not rounded: a vector inside the limit is shrunk as well once its largest
  // component exceeds 1, and left alone below that.
  XVecteur3 w(500, 0, 0);
  ExpectVecX3(w.Limiter(1000.0), 500 / 1.499, 0, 0, 1e-9);
  XVecteur3 u(0.5, -0.25, 0);
  // (0.5 + 999) / 1000 is below 1, so the vector is returned exactly as it was.
  ExpectVecX3(u.Limiter(1000.0), 0.5, -0.25, 0);
  XVecteur3 z(7, 8, 9);
  // A zero limit empties the vector at once and is not an anomaly.
  EXPECT_TRUE(z.Limiter(0.0).EstVide());
  EXPECT_EQ(Total(), 0);
}

TEST_F(XPoint3Test, LimiterByVectorReportsUnreachableLimit) {
  XVecteur3 v(0, 50, 0);
  // The x limit of 0 does no harm because x is 0 as well; y alone sets the divisor, (50 + 9) / 10
  // = 5.9.
  ExpectVecX3(v.Limiter(XVecteur3(0, 10, 10)), 0, 50 / 5.9, 0, 1e-9);
  EXPECT_EQ(Total(), 0);
  XVecteur3 w(1, 0, 0);
  // x is 1 where the limit allows 0, which no divisor can reach: the result is empty and report
  // 517 is raised. The plane's version empties the vector silently.
  EXPECT_TRUE(w.Limiter(XVecteur3(0, 10, 10)).EstVide());
  AttendRapport(517, "Source/S2/Pers/S/PtVecX3", 0, "XVecteur3");
}

// In space += reports as well, so the four operators used here give four different numbers. Each
// count of 1 shows that no form reports twice by calling another.
TEST_F(XPoint3Test, ScalarOnVectorIsReportedButDone) {
  XVecteur3 v(1, 2, 3);
  ExpectVecX3(v + 1.0, 2, 3, 4);
  ExpectVecX3(v - 1.0, 0, 1, 2);
  XVecteur3 a = v;
  ExpectVecX3(a += 2.0, 3, 4, 5);
  ExpectVecX3(a -= 4.0, -1, 0, 1);
  EXPECT_EQ(Nb(907), 1);
  EXPECT_EQ(Nb(614), 1);
  EXPECT_EQ(Nb(616), 1);
  EXPECT_EQ(Nb(617), 1);
  AttendRapport(907, "Source/S2/Pers/S/PtVecX3", 0, "XVecteur3");
  // Points take a scalar silently.
  XPoint3 p(1, 1, 1);
  p += 1.0;
  p -= 0.5;
  EXPECT_EQ(p + 1.0, XPoint3(2.5, 2.5, 2.5));
  EXPECT_EQ(Total(), 4);
}

TEST_F(XPoint3Test, ShiftsDoubleOrHalveAndIgnoreNonPositiveCounts) {
  XVecteur3 v(1, -2, 3);
  // A shift by n multiplies or divides each component by 2 to the n: 1 << 3 is 8, and -2 >> 2 is
  // -0.5. Fractions are kept, unlike with integer shifts.
  ExpectVecX3(v << 3, 8, -16, 24);
  ExpectVecX3(v >> 2, 0.25, -0.5, 0.75);
  // A negative count does not shift the other way; the vector comes back unchanged.
  ExpectVecX3(v >> -2, 1, -2, 3);
  ExpectVecX3(v << 0, 1, -2, 3);
  XVecteur3 w = v;
  ExpectVecX3(w <<= 1, 2, -4, 6);
  // Huge counts end at infinity or 0 without walking two billion steps.
  XVecteur3 big = v << 2000000000;
  // y is checked for its sign too, since the overflow must keep the direction.
  EXPECT_TRUE(std::isinf(big.x) && big.y < 0 && std::isinf(big.z));
  ExpectVecX3(v >> 2000000000, 0, 0, 0);
}

TEST_F(XPoint3Test, LengthComparisons) {
  XVecteur3 v(3, 4, 0);
  EXPECT_TRUE(v == 5.0);
  EXPECT_FALSE(v != 5.0);
  EXPECT_TRUE(v > 4.99);
  EXPECT_TRUE(v <= 5.0);
  // Comparisons between vectors go by length, so (3, 4, 0) is level with (0, 5, 0) and with (0,
  // -5, 0).
  EXPECT_TRUE(v < XVecteur3(0, 0, 5.1));
  EXPECT_TRUE(v >= XVecteur3(0, 5, 0));
  EXPECT_FALSE(v > XVecteur3(0, -5, 0));
  // Adds the absolute values, 1 + 2 + 3; the signed sum would be 2.
  EXPECT_DOUBLE_EQ(XVecteur3(1, -2, 3).SomXYZPlus(), 6.0);
}

TEST_F(XPoint3Test, Barycentres) {
  XPoint3 p(9, 9, 9);
  // A count of 0 must return before the null arrays are read. The point keeps its value and the
  // weight returned is 0.
  EXPECT_EQ(p.Barycentre(nullptr, nullptr, 0), 0.0);
  EXPECT_EQ(p, XPoint3(9, 9, 9));
  AttendRapport(506, "Source/S2/Pers/S/PtVecX3", 0, "XPoint3");

  const XPoint3 pts[] = {{0, 0, 0}, {4, 0, 0}, {0, 8, 0}};
  const double w1[] = {2.5};
  // A single point comes back exactly, whatever its weight, and the weight itself is returned.
  EXPECT_EQ(p.Barycentre(pts + 1, w1, 1), 2.5);
  EXPECT_EQ(p, XPoint3(4, 0, 0));
  const double w[] = {1, 1, 2};
  // x = (1 * 4) / 4 = 1 and y = (2 * 8) / 4 = 4, where the divisor 4 is the sum of weights.
  EXPECT_EQ(p.Barycentre(pts, w, 3), 4.0);
  EXPECT_DOUBLE_EQ(p.x, 1.0);
  EXPECT_DOUBLE_EQ(p.y, 4.0);
  // The two-point form takes each weight after its point: x = 3 * 4 / 4 = 3, y = 1 * 8 / 4 = 2.
  EXPECT_EQ(p.Barycentre(pts[1], 3.0, pts[2], 1.0), 4.0);
  EXPECT_EQ(p, XPoint3(3, 2, 0));
}

TEST_F(XPoint3Test, LassoWidensTheBox) {
  XPoint3 mn(0, 0, 0), mx(0, 0, 0);
  // Both corners are updated in place, so successive calls accumulate. The lower z stays 0 because
  // neither point goes below it.
  XPoint3(-1, 5, 0).MAJLasso(mn, mx);
  XPoint3(2, -3, 4).MAJLasso(mn, mx);
  EXPECT_EQ(mn, XPoint3(-1, -3, 0));
  EXPECT_EQ(mx, XPoint3(2, 5, 4));
}

TEST_F(XPoint3Test, DecompositionsAddUpAndFollowTheirDirections) {
  XVecteur3 t(2, 3, 5);
  XVecteur3 c1, c2, c3;
  // Solves t = 4 * v1 - 2 * v2 + 5 * v3, and the three outputs are those multiples: x = 4 - 2, y =
  // -2 + 5, z = 5.
  t.GetComposant(XVecteur3(1, 0, 0), XVecteur3(1, 1, 0), XVecteur3(0, 1, 1), c1, c2, c3);
  ExpectVecX3(c1, 4, 0, 0, 1e-12);
  ExpectVecX3(c2, -2, -2, 0, 1e-12);
  ExpectVecX3(c3, 0, 5, 5, 1e-12);

  // Along v1 = x, and in the plane spanned by v2 = y and v1 ^ v2 = z.
  t.GetComposant(XVecteur3(1, 0, 0), XVecteur3(0, 1, 0), c1, c2);
  ExpectVecX3(c1, 2, 0, 0, 1e-12);
  ExpectVecX3(c2, 0, 3, 5, 1e-12);
  // v1 parallel to v2: no plane, c1 is v1 itself.
  t.GetComposant(XVecteur3(0, 2, 0), XVecteur3(0, 1, 0), c1, c2);
  ExpectVecX3(c1, 0, 2, 0);
  // The remainder still completes the sum: (2, 3, 5) - (0, 2, 0) = (2, 1, 5).
  ExpectVecX3(c2, 2, 1, 5);

  XVecteur3 proj;
  // The vector form gives the projection and the scalar form its coefficient: t . d / d . d = 10 /
  // 4 = 2.5, and 2.5 * (0, 0, 2) = (0, 0, 5). The length of the direction therefore cancels only
  // in the vector form.
  t.GetComposant(XVecteur3(0, 0, 2), proj);
  ExpectVecX3(proj, 0, 0, 5, 1e-12);
  EXPECT_DOUBLE_EQ(t.GetComposant(XVecteur3(0, 0, 2)), 2.5);
  // An empty direction gives 0 instead of a division by zero.
  EXPECT_EQ(t.GetComposantLineaire(XVecteur3()), 0.0);
}

TEST_F(XPoint3Test, FixedPointProductAndConversions) {
  XVecteur3 v(100, -200, 0);
  // The argument is not a plain factor: 524288000 halves the vector, taking 100 to 50 and -200 to
  // -100.
  ExpectVecX3(v.PrdReduit(524288000), 50, -100, 0);
  XPoint3 p;
  p.Init(XVecteur3(1, 2, 3));
  EXPECT_EQ(p, XPoint3(1, 2, 3));
  p.Init(4.5);
  EXPECT_EQ(p, XPoint3(4.5, 4.5, 4.5));
  // The types follow the geometry: the difference of two points is a vector, and a vector added to
  // a point is a point.
  EXPECT_EQ(XPoint3(1, 2, 3) - XPoint3(1, 1, 1), XVecteur3(0, 1, 2));
  EXPECT_EQ(XVecteur3(1, 1, 1) + XPoint3(1, 2, 3), XPoint3(2, 3, 4));
  // The operator & multiplies component by component, while ^ is the cross product, so x ^ y gives
  // z.
  EXPECT_EQ(XVecteur3(1, 2, 3) & XVecteur3(2, 2, -1), XVecteur3(2, 4, -3));
  EXPECT_EQ(XVecteur3(1, 0, 0) ^ XVecteur3(0, 1, 0), XVecteur3(0, 0, 1));
}

TEST_F(XPoint3Test, NearestPointsOnLinesHalfLinesAndSegments) {
  const XPoint3 a(0, 0, 0), b(10, 0, 0);
  // Two points bound a segment: the foot of the perpendicular would be at x = 15, beyond b, so b
  // itself is returned.
  EXPECT_EQ(XPoint3(15, 3, 0).PlusProche(a, b), b);
  // Init turns the point into a vector, the type that ExpectVecX3 takes.
  ExpectVecX3(XVecteur3().Init(XPoint3(4, 3, 0).PlusProche(a, b)), 4, 0, 0, 1e-12);
  EXPECT_EQ(XPoint3(-3, -1, 0).PlusProche(a, b), a);
  ExpectVecX3(XVecteur3().Init(XPoint3(3, 4, 9).PlusProcheD(a, XVecteur3(0, 0, 5))), 0, 0, 9,
              1e-12);
  // PlusProcheD works on the whole line, and a second point merely fixes its direction: the foot
  // at z = 9 lies far from both points and is not clamped.
  ExpectVecX3(XVecteur3().Init(XPoint3(3, 4, 9).PlusProcheD(a, XPoint3(0, 0, -1))), 0, 0, 9, 1e-12);
  // The half-line from a along z: a point behind the start gets the start.
  EXPECT_EQ(XPoint3(3, 0, -5).PlusProche(a, XVecteur3(0, 0, 1)), a);
  ExpectVecX3(XVecteur3().Init(XPoint3(3, 0, 5).PlusProche(a, XVecteur3(0, 0, 1))), 0, 0, 5, 1e-12);
  EXPECT_EQ(Total(), 0);
  // An empty direction: the plane reports, and the point itself is the answer.
  EXPECT_EQ(XPoint3(1, 2, 3).PlusProcheD(a, XVecteur3()), XPoint3(1, 2, 3));
  AttendRapport(440, "Source/S2/Pers/S/PlanLX", 0, "XPlan");
}

TEST_F(XPoint3Test, OnASegmentWithinTheTolerance) {
  const XPoint3 a(0, 0, 0), b(100, 0, 0);
  struct Cas {
    XPoint3 p;
    bool entre;
  };
  // Closeness is per coordinate here too: (30, -1, 1) is about 1.41 off the segment and passes.
  // (100.5, 0, -0.5) is past the end but near b, whereas (110, 0, 0) is on the line and too far
  // beyond it.
  const Cas cas[] = {
      {{50, 0.9, 0}, true}, {{50, 1.5, 0}, false},  {{100.5, 0, -0.5}, true}, {{110, 0, 0}, false},
      {{0, 5, 0}, false},   {{-0.9, 0.5, 0}, true}, {{30, -1, 1}, true},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(c.p.EstEntreL(a, b), c.entre) << c.p.x << " " << c.p.y;
    // Swapping the ends must not change the answer.
    EXPECT_EQ(c.p.EstEntreL(b, a), c.entre) << c.p.x << " " << c.p.y;
  }
}

}  // namespace
