// Tests of TAngle: folding into the angle's turn (including the exact-turn boundaries), slopes,
// sums across intervals, and comparisons that respect the turn.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/TAngle.h"

namespace {

constexpr double kPi = TAngle::kPi;

TAngle Degres(double d, double mini) {
  TAngle a(0.0, mini);
  a.SetAngleDegres(d);
  return a;
}

TEST(TAngleTest, FoldsIntoTheTurnThatStartsAtTheMinimum) {
  struct Cas {
    double radians, mini, attendu;
  } cas[] = {
      {-kPi / 2, 0, 3 * kPi / 2}, {2 * kPi, 0, 0},  // one turn above folds onto the minimum
      {-4 * kPi, 0, 0},           {4 * kPi, -kPi, 0},
      {4 * kPi, 0, 2 * kPi},  // two turns above stay at minimum + 2 pi
      {kPi / 3, 0, kPi / 3},      {7 * kPi / 2, -kPi, -kPi / 2},
      {-kPi, -kPi, -kPi},
  };
  for (const Cas& c : cas) {
    const TAngle a(c.radians, c.mini);
    EXPECT_NEAR(a.GetAngleRadian(), c.attendu, 1e-12) << c.radians << " min " << c.mini;
    EXPECT_EQ(a.GetAngleIntervalleMini(), c.mini);
  }
  EXPECT_EQ(TAngle(2 * kPi, 0).GetAngleRadian(), 0.0);
  EXPECT_NEAR(Degres(540, -kPi).GetAngleRadian(), kPi, 1e-12);
  EXPECT_NEAR(Degres(540, -kPi).GetAngleDegres(), 180.0, 1e-9);

  TAngle b(3 * kPi / 2, 0);
  b.SetAngleIntervalleMini(-kPi);  // refolds the current value
  EXPECT_NEAR(b.GetAngleRadian(), -kPi / 2, 1e-12);
  b = 5 * kPi;
  EXPECT_NEAR(b.GetAngleRadian(), kPi, 1e-12);

  // A minimum too small to count beside 2 pi: 0 and 2 pi fold onto the minimum, which folds onto
  // itself, so that an angle read again and again keeps its value.
  for (double r : {0.0, 2 * kPi, -2 * kPi}) {
    const TAngle p(r, 1.36e-312);
    EXPECT_EQ(p.GetAngleRadian(), 1.36e-312) << r;
    EXPECT_EQ(TAngle(p.GetAngleRadian(), 1.36e-312).GetAngleRadian(), p.GetAngleRadian()) << r;
  }
}

TEST(TAngleTest, SlopeGivesTheDirectionOrNothingForAZeroVector) {
  TAngle a(1.0, 0);
  double out = 42.0;
  EXPECT_FALSE(a.SetAnglePente(0.0, 0.0, &out));
  EXPECT_EQ(out, 42.0);
  EXPECT_EQ(a.GetAngleRadian(), 1.0);

  EXPECT_TRUE(a.SetAnglePente(1.0, 0.0, &out));
  EXPECT_NEAR(out, kPi / 2, 1e-15);
  EXPECT_TRUE(a.SetAnglePente(int32_t{0}, int32_t{-5}, &out));
  EXPECT_NEAR(out, kPi, 1e-15);
  EXPECT_TRUE(a.SetAnglePente(-1.0, 0.0, nullptr));  // no output asked
  EXPECT_NEAR(a.GetAngleRadian(), 3 * kPi / 2, 1e-15);
}

TEST(TAngleTest, SumsLieInTheFirstTurnAndScalingsKeepTheInterval) {
  const TAngle a(3 * kPi / 2, -kPi), b(kPi, -kPi);
  const TAngle s = a + b;
  EXPECT_NEAR(s.GetAngleRadian(), kPi / 2, 1e-12);
  EXPECT_EQ(s.GetAngleIntervalleMini(), 0.0);
  EXPECT_NEAR((a - b).GetAngleRadian(), kPi / 2, 1e-12);
  EXPECT_NEAR((-TAngle(kPi / 4, -kPi)).GetAngleRadian(), 7 * kPi / 4, 1e-12);

  const TAngle d = TAngle(3 * kPi / 4, -kPi) * int16_t{2};
  EXPECT_NEAR(d.GetAngleRadian(), -kPi / 2, 1e-12);
  EXPECT_EQ(d.GetAngleIntervalleMini(), -kPi);
  EXPECT_NEAR((TAngle(kPi, 0) / int16_t{4}).GetAngleRadian(), kPi / 4, 1e-15);

  TAngle c = a;
  c += b;
  EXPECT_EQ(c.GetAngleRadian(), s.GetAngleRadian());
  c = a;
  c *= 2;
  EXPECT_EQ(c.GetAngleRadian(), (a * int16_t{2}).GetAngleRadian());
}

TEST(TAngleTest, ComparisonsRespectEachAnglesTurn) {
  EXPECT_TRUE(Degres(350, 0) > Degres(10, 0));
  EXPECT_FALSE(Degres(-10, -kPi) > Degres(10, -kPi));
  EXPECT_TRUE(Degres(-10, -kPi) < Degres(10, -kPi));
  // Same direction held in two intervals: equal, neither greater.
  const TAngle zero(0, 0), tour(2 * kPi, kPi);
  EXPECT_TRUE(zero == tour);
  EXPECT_FALSE(zero != tour);
  EXPECT_FALSE(zero > tour);
  EXPECT_TRUE(zero >= tour);
  EXPECT_TRUE(zero <= tour);
  EXPECT_TRUE(Degres(270, 0) == Degres(-90, -kPi));

  EXPECT_TRUE(Degres(45, 0).EstEntre(Degres(10, 0), Degres(90, 0)));
  EXPECT_FALSE(Degres(10, 0).EstEntre(Degres(10, 0), Degres(90, 0)));
  EXPECT_FALSE(Degres(100, 0).EstEntre(Degres(10, 0), Degres(90, 0)));
}

}  // namespace
