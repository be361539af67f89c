// Tests of the numeric helpers: the dead band of Signe, rounding and saturation, gcd, the
// fixed-point fraction, the integer cross-product test and the sorts without duplicates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "foundation/Numeric.h"

namespace {

// Compares each helper's results with tables of inputs and expected values, where a loop calls the
// helper row by row and streams the input so that a failure names its row. The two limits here
// supply the edges of the 32-bit range. The sort tests also compare random arrays with a reference
// built from a std::set or std::map, and fixed generator seeds make those rounds repeatable. The
// tests share only constants, so their order does not matter.
constexpr int32_t kMaxL = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinL = std::numeric_limits<int32_t>::min();

TEST(Numeric, SigneOfDoublesHasADeadBandOfOneThousandth) {
  // The threshold belongs to the dead band: 0.001 still gives 0, while 0.0011 gives 1.
  const struct {
    double v;
    int16_t s;
  } cases[] = {
      {0.001, 0},  {-0.001, 0},   {0.0, 0},   {-0.0, 0},
      {0.0011, 1}, {-0.0011, -1}, {1e300, 1}, {-5.0, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Signe(c.v), c.s) << c.v;
  EXPECT_EQ(Signe(kMinL), -1);
  EXPECT_EQ(Signe(static_cast<int16_t>(0)), 0);
  // The -1 presumes that plain char is signed; an unsigned char would hold 128 here.
  EXPECT_EQ(Signe(static_cast<char>(-128)), -1);
}

TEST(Numeric, RoundingAndSaturationNeverLeaveTheLongRange) {
  // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3, unlike std::rint, which by default
  // takes halves to the even neighbour.
  const struct {
    double x;
    int32_t r;
  } rounding[] = {
      {2.5, 3}, {-2.5, -3}, {-2.4, -2},    {2.4999999, 2},
      {0.0, 0}, {-0.5, -1}, {1e20, kMaxL}, {-1e20, kMinL},
  };
  for (const auto& c : rounding) EXPECT_EQ(arrondit(c.x), c.r) << c.x;

  // SaturerLong truncates where arrondit rounds: -1.9 gives -1. Values beyond the range stop at
  // its ends, and NaN, which has no nearest end, gives 0.
  const struct {
    double x;
    int32_t r;
  } saturation[] = {
      {-1.9, -1},
      {1.9, 1},
      {2147483647.5, kMaxL},
      {3e9, kMaxL},
      {-2147483648.9, kMinL},
      {-3e9, kMinL},
      {std::nan(""), 0},
      {INFINITY, kMaxL},
      {-INFINITY, kMinL},
  };
  for (const auto& c : saturation) EXPECT_EQ(SaturerLong(c.x), c.r) << c.x;
  EXPECT_EQ(SaturerShort(40000.0), 32767);
  EXPECT_EQ(SaturerShort(-40000.0), -32768);
  EXPECT_EQ(SaturerShort(-12.7), -12);
}

TEST(Numeric, AbsKeepsTheMostNegativeValueAndMinMaxHandleShortArrays) {
  // +2147483648 does not fit in int32_t, so the most negative value comes back unchanged and
  // callers cannot assume a result of zero or more.
  EXPECT_EQ(Abs(kMinL), kMinL);
  EXPECT_EQ(Abs(static_cast<int16_t>(-32768)), -32768);
  EXPECT_EQ(Abs(static_cast<char>(-128)), static_cast<char>(-128));
  EXPECT_EQ(Abs(static_cast<int16_t>(-5)), 5);
  EXPECT_EQ(Abs(-2.5), 2.5);

  const int32_t one[] = {-7};
  EXPECT_EQ(Min(one, 1), -7);
  EXPECT_EQ(Max(one, 0), -7);  // n of 0 still gives element 0
  const double v[] = {3.0, -1.0, 8.0, 2.0};
  EXPECT_EQ(Min(v, 4), -1.0);
  EXPECT_EQ(Max(v, 4), 8.0);
  EXPECT_EQ(Max(v, 2), 3.0);  // only the first n count
  EXPECT_EQ(Min(4, 2, 9, 3), 2);
  // Read as signed, 0xFFFFFFFF would be -1 and lose to 1, so this holds the comparison to
  // unsigned.
  EXPECT_EQ(Max(static_cast<uint32_t>(0xFFFFFFFFu), static_cast<uint32_t>(1)), 0xFFFFFFFFu);
}

TEST(Numeric, PgcdIgnoresZerosAndSigns) {
  const struct {
    int32_t a, b, g;
  } pairs[] = {
      {0, 0, 0}, {-12, 18, 6}, {0, -7, 7}, {7, 0, 7}, {17, 5, 1}, {-1000, -250, 250},
  };
  for (const auto& c : pairs) EXPECT_EQ(PGCD(c.a, c.b), c.g) << c.a << "," << c.b;
  EXPECT_EQ(PGCD(12, 18, -8), 2);
  EXPECT_EQ(PGCD(0, 0, 0, 9), 9);
  EXPECT_EQ(PGCD(static_cast<int16_t>(-30), static_cast<int16_t>(45)), 15);
  EXPECT_EQ(PGCD(static_cast<char>(-64), static_cast<char>(48)), 16);

  const int32_t lone[] = {-4};
  EXPECT_EQ(PGCD(lone, 1), -4);  // one element: itself, sign included
  const int32_t several[] = {-12, 18, 0, 8};
  // The zero changes nothing: -12 and 18 give 6, and 6 with 8 gives 2.
  EXPECT_EQ(PGCD(several, 4), 2);
  // With two elements the sign is dropped even though the other one is zero, unlike the
  // single-element case above.
  const int16_t shorts[] = {-4, 0};
  EXPECT_EQ(PGCD(shorts, 2), 4);
}

TEST(Numeric, BitsAndParity) {
  // p1 is the position of the highest set bit and p0 that of the highest clear bit, counted from
  // 1, with 0 when there is none. For 255 the top set bit is bit 7, hence 8, and bit 31 is clear,
  // hence 32.
  const struct {
    int32_t v;
    int16_t p1, p0;
  } cases[] = {
      {255, 8, 32}, {256, 9, 32}, {0, 0, 32},      {1, 1, 32},
      {-1, 32, 0},  {-2, 32, 1},  {kMinL, 32, 31}, {kMaxL, 31, 32},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetPremier1(c.v), c.p1) << c.v;
    EXPECT_EQ(GetPremier0(c.v), c.p0) << c.v;
  }
  EXPECT_EQ(High(0x12345678), 0x1234);
  EXPECT_EQ(Low(0x12345678), 0x5678);
  EXPECT_EQ(High(-1), 0xFFFF);
  // The result is 1 for odd and 0 for even. In C++ -3 % 2 is -1, so a bare remainder would fail
  // here.
  EXPECT_EQ(Pair(-3), 1);
  EXPECT_EQ(Pair(static_cast<int16_t>(10)), 0);
}

TEST(Numeric, CoeffIsCappedAtOneRoundsHalfUpAndSaturates) {
  const struct {
    double a, b;
    int32_t c;
  } doubles[] = {
      {1.0, 3.0, 349525333},   {5.0, 2.0, kUnReduit},   // capped at one
      {-1.0, 3.0, -349525333},                          // truncated toward zero, not capped below
      {-1e30, 1.0, kMinL},                              // saturated
      {1e30, 1.0, kUnReduit},  {1.0, 2097152000.0, 1},  // exactly 0.5: half up
      {2.0, 0.0, 0},                                    // no divisor
      {0.0, 5.0, 0},
  };
  for (const auto& c : doubles) EXPECT_EQ(Coeff(c.a, c.b), c.c) << c.a << "/" << c.b;

  // The integer form differs from the double form: 2/1 gives 2097152000 instead of being capped at
  // one, and 2/3 is cut from 699050666.67 to 699050666 instead of rounded. 3/1 would be
  // 3145728000, so it saturates.
  const struct {
    int32_t a, b, c;
  } longs[] = {
      {1, 3, 349525333}, {-1, 3, -349525333}, {2, 1, 2097152000}, {3, 1, kMaxL},
      {-3, 1, kMinL},    {2, 3, 699050666},   {5, 0, 0},
  };
  for (const auto& c : longs) EXPECT_EQ(Coeff(c.a, c.b), c.c) << c.a << "/" << c.b;
}

TEST(Numeric, PrdReduitTruncatesTowardZeroInTheFirstType) {
  // One is 1048576000 in this scale, so 524288000 is a half and 3 times it, 1.5, is cut to 1.
  EXPECT_EQ(PrdReduit(int32_t{524288000}, int32_t{3}), 1);
  EXPECT_EQ(PrdReduit(int32_t{-524288000}, int32_t{3}), -1);
  EXPECT_EQ(PrdReduit(1.0, int32_t{1048576000}), 1.0);
  EXPECT_EQ(PrdReduit(int32_t{1000}, 0.5 * kUnReduit), 500);
  EXPECT_EQ(PrdReduit(int32_t{kMaxL}, int32_t{kMaxL}), kMaxL);  // saturated, not wrapped
  // 900000000 / 1048576000 is about 0.86, which truncates to 0.
  EXPECT_EQ(PrdReduit(int16_t{30000}, int16_t{30000}), 0);
  EXPECT_EQ(PrdReduit(int16_t{1000}, int32_t{kUnReduit}), 1000);
  EXPECT_EQ(PrdReduit(int16_t{-3}, 0.75 * kUnReduit), -2);
  EXPECT_DOUBLE_EQ(PrdReduit(2.0, int16_t{-16384}), -3.125e-5);
}

TEST(Numeric, TestEnCroixTakesTheCrossProductInDoubles) {
  const struct {
    int32_t a, b, c, d;
    bool zero;
  } cases[] = {
      {3, 4, 6, 2, true},
      {3, 4, 5, 2, false},
      {0, 0, 0, 0, true},
      // 65536 * 65536 wraps to 0 in 32 bits; the test must see 2^32.
      {65536, 65536, 0, 0, false},
      {kMaxL, kMaxL, kMaxL, kMaxL, true},
      {kMinL, 1, kMaxL, -1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TestEnCroix(c.a, c.b, c.c, c.d), c.zero)
        << c.a << " " << c.b << " " << c.c << " " << c.d;
  // 4294967296 - 1 is odd and above the int32_t range, so a wrapped or 32-bit product could not
  // give it.
  EXPECT_EQ(ProduitEnCroix(65536, 65536, 1, 1), 4294967295.0);
}

TEST(Numeric, TriSansDoubleKeepsTheSortedDistinctValues) {
  int32_t v[] = {3, 1, 3, 2, 1};
  ASSERT_EQ(TriSansDouble(5, v), 3);
  EXPECT_EQ(std::vector<int32_t>(v, v + 3), (std::vector<int32_t>{1, 2, 3}));

  int16_t s[] = {5, 5, 5};
  ASSERT_EQ(TriSansDouble(3, s), 1);
  EXPECT_EQ(s[0], 5);
  double none[1] = {0.0};
  EXPECT_EQ(TriSansDouble(0, none), 0);

  // Against a reference on random arrays with many repeats; elements past n stay untouched.
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    const int n = static_cast<int>(rng() % 40);
    std::vector<int32_t> a(n + 1);
    // Twelve possible values, -6 to 5, force repeats once n exceeds 12. The cast comes before the
    // subtraction so that small remainders go negative instead of wrapping.
    for (int i = 0; i < n; ++i) a[i] = static_cast<int32_t>(rng() % 12) - 6;
    // 999 lies outside the generated range, so a sort that reads or writes one element too far
    // shows up.
    a[n] = 999;
    const std::set<int32_t> expected(a.begin(), a.begin() + n);
    const int32_t count = TriSansDouble(n, a.data());
    ASSERT_EQ(std::vector<int32_t>(a.begin(), a.begin() + count),
              std::vector<int32_t>(expected.begin(), expected.end()));
    ASSERT_EQ(a[n], 999);
  }
}

TEST(Numeric, TriSansProcheKeepsTheSmallestOfEachNearestIntegerGroup) {
  // 1.4 and 0.6 both round to 1, so only the smaller, 0.6, stays.
  double v[] = {1.4, 0.6, 5.0};
  ASSERT_EQ(TriSansProche(3, v), 2);
  EXPECT_EQ(v[0], 0.6);
  EXPECT_EQ(v[1], 5.0);

  double halves[] = {1.5, 0.5};  // rint gives 2 and 0: both stay
  ASSERT_EQ(TriSansProche(2, halves), 2);
  EXPECT_EQ(halves[0], 0.5);
  EXPECT_EQ(halves[1], 1.5);

  std::mt19937 rng(11);
  std::uniform_real_distribution<double> dist(-8.0, 8.0);
  for (int round = 0; round < 200; ++round) {
    const int n = static_cast<int>(rng() % 40);
    std::vector<double> a(n);
    for (double& x : a) x = dist(rng);
    std::map<double, double> groups;  // rint -> smallest member
    for (double x : a) {
      // emplace leaves an existing entry alone and reports fresh as false, so the next line lowers
      // the stored minimum. Keys -0.0 and 0.0 compare equal, so -0.3 and 0.3 share a group.
      auto [it, fresh] = groups.emplace(std::rint(x), x);
      if (!fresh) it->second = std::min(it->second, x);
    }
    std::vector<double> expected;
    // The map runs through its keys in ascending order, and members of a lower group are smaller,
    // so the expected list is already sorted.
    for (const auto& g : groups) expected.push_back(g.second);
    const int32_t count = TriSansProche(n, a.data());
    ASSERT_EQ(std::vector<double>(a.begin(), a.begin() + count), expected);
  }
}

}  // namespace
