// Tests of the scalar rounding and remainders: the decade steps chosen from the reference number
// (including the largest ones and the odd result of negatives), remainders with the sign of the
// dividend, and the guards on zero and extreme divisors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/Arrondi.h"

namespace {

TEST(ArrondiTest, RoundsLongsToTheStepOfTheReference) {
  struct Cas {
    int32_t v, n, attendu;
  } cas[] = {
      {1234, 5, 1200},
      {1250, 5, 1300},
      {1234, 50, 1000},
      {1234, 9, 1200},
      {1234, 10, 1000},
      {1234, -7, 1200},  // negatives take 100
      {-140, 5, 0},
      {-160, 5, -100},
      {-149, 5, 0},
      {499999, 99999, 0},
      {500000, 99999, 1000000},
      // Beyond the table: one more decade per digit.
      {4999999, 100000, 0},
      {5000000, 100000, 10000000},
      {1234, 2147483647, 0},
      // Sums beyond the long range saturate instead of wrapping.
      {2147483647, 50, 2147483647},
  };
  for (const Cas& c : cas) EXPECT_EQ(round(c.v, c.n), c.attendu) << c.v << " by " << c.n;
}

TEST(ArrondiTest, RoundsDoublesWithTheSameSteps) {
  EXPECT_EQ(round(1234.0, 5.0), 1200.0);
  EXPECT_EQ(round(1250.0, 9.5), 1300.0);
  EXPECT_EQ(round(1234.0, 10.0), 1000.0);
  EXPECT_EQ(round(-160.0, 5.0), -100.0);
  EXPECT_EQ(round(5e6, 1e5), 1e7);
  EXPECT_EQ(round(12.0, 1e308), 0.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(round(1234.5, nan), 1234.5);
}

TEST(ArrondiTest, RemaindersKeepTheSignOfTheDividend) {
  EXPECT_DOUBLE_EQ(modulo(7.5, 2.0), 1.5);
  EXPECT_DOUBLE_EQ(modulo(-7.5, 2.0), -1.5);
  EXPECT_DOUBLE_EQ(modulo(1064.0, 192.0), 104.0);
  EXPECT_EQ(modulo(-7, 2), -1);
  EXPECT_EQ(modulo(7, -2), 1);
  // Zero divisors and the one quotient that overflows give defined results.
  EXPECT_EQ(modulo(7.5, 0.0), 7.5);
  EXPECT_EQ(modulo(7, 0), 7);
  EXPECT_EQ(modulo(std::numeric_limits<int32_t>::min(), -1), 0);
}

}  // namespace
