// Tests of TAngle: folding into the angle's turn (including the exact-turn boundaries), slopes,
// sums across intervals, and comparisons that respect the turn.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/TAngle.h"

namespace {

TAngle Degres(double d, double mini) {
  TAngle a(0.0, mini);
  a.SetAngleDegres(d);
  return a;
}

TEST(TAngleTest, FoldsIntoTheTurnThatStartsAtTheMinimum) {
  struct Cas {
    double radians, mini, attendu;
  } cas[] = {
      {-std::numbers::pi / 2, 0, 3 * std::numbers::pi / 2},
      {2 * std::numbers::pi, 0, 0},  // one turn above folds onto the minimum
      {-4 * std::numbers::pi, 0, 0},
      {4 * std::numbers::pi, -std::numbers::pi, 0},
      {4 * std::numbers::pi, 0, 2 * std::numbers::pi},  // two turns above stay at minimum + 2 pi
      {std::numbers::pi / 3, 0, std::numbers::pi / 3},
      {7 * std::numbers::pi / 2, -std::numbers::pi, -std::numbers::pi / 2},
      {-std::numbers::pi, -std::numbers::pi, -std::numbers::pi},
  };
  for (const Cas& c : cas) {
    const TAngle a(c.radians, c.mini);
    EXPECT_NEAR(a.GetAngleRadian(), c.attendu, 1e-12) << c.radians << " min " << c.mini;
    EXPECT_EQ(a.GetAngleIntervalleMini(), c.mini);
  }
  EXPECT_EQ(TAngle(2 * std::numbers::pi, 0).GetAngleRadian(), 0.0);
  EXPECT_NEAR(Degres(540, -std::numbers::pi).GetAngleRadian(), std::numbers::pi, 1e-12);
  EXPECT_NEAR(Degres(540, -std::numbers::pi).GetAngleDegres(), 180.0, 1e-9);

  TAngle b(3 * std::numbers::pi / 2, 0);
  b.SetAngleIntervalleMini(-std::numbers::pi);  // refolds the current value
  EXPECT_NEAR(b.GetAngleRadian(), -std::numbers::pi / 2, 1e-12);
  b = 5 * std::numbers::pi;
  EXPECT_NEAR(b.GetAngleRadian(), std::numbers::pi, 1e-12);

  // A minimum too small to count beside 2 pi: 0 and 2 pi fold onto the minimum, which folds onto
  // itself, so that an angle read again and again keeps its value.
  for (double r : {0.0, 2 * std::numbers::pi, -2 * std::numbers::pi}) {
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
  EXPECT_NEAR(out, std::numbers::pi / 2, 1e-15);
  EXPECT_TRUE(a.SetAnglePente(int32_t{0}, int32_t{-5}, &out));
  EXPECT_NEAR(out, std::numbers::pi, 1e-15);
  EXPECT_TRUE(a.SetAnglePente(-1.0, 0.0, nullptr));  // no output asked
  EXPECT_NEAR(a.GetAngleRadian(), 3 * std::numbers::pi / 2, 1e-15);
}

TEST(TAngleTest, SumsLieInTheFirstTurnAndScalingsKeepTheInterval) {
  const TAngle a(3 * std::numbers::pi / 2, -std::numbers::pi),
      b(std::numbers::pi, -std::numbers::pi);
  const TAngle s = a + b;
  EXPECT_NEAR(s.GetAngleRadian(), std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(s.GetAngleIntervalleMini(), 0.0);
  EXPECT_NEAR((a - b).GetAngleRadian(), std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR((-TAngle(std::numbers::pi / 4, -std::numbers::pi)).GetAngleRadian(),
              7 * std::numbers::pi / 4, 1e-12);

  const TAngle d = TAngle(3 * std::numbers::pi / 4, -std::numbers::pi) * int16_t{2};
  EXPECT_NEAR(d.GetAngleRadian(), -std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(d.GetAngleIntervalleMini(), -std::numbers::pi);
  EXPECT_NEAR((TAngle(std::numbers::pi, 0) / int16_t{4}).GetAngleRadian(), std::numbers::pi / 4,
              1e-15);

  TAngle c = a;
  c += b;
  EXPECT_EQ(c.GetAngleRadian(), s.GetAngleRadian());
  c = a;
  c *= 2;
  EXPECT_EQ(c.GetAngleRadian(), (a * int16_t{2}).GetAngleRadian());
}

TEST(TAngleTest, ComparisonsRespectEachAnglesTurn) {
  EXPECT_TRUE(Degres(350, 0) > Degres(10, 0));
  EXPECT_FALSE(Degres(-10, -std::numbers::pi) > Degres(10, -std::numbers::pi));
  EXPECT_TRUE(Degres(-10, -std::numbers::pi) < Degres(10, -std::numbers::pi));
  // Same direction held in two intervals: equal, neither greater.
  const TAngle zero(0, 0), tour(2 * std::numbers::pi, std::numbers::pi);
  EXPECT_TRUE(zero == tour);
  EXPECT_FALSE(zero != tour);
  EXPECT_FALSE(zero > tour);
  EXPECT_TRUE(zero >= tour);
  EXPECT_TRUE(zero <= tour);
  EXPECT_TRUE(Degres(270, 0) == Degres(-90, -std::numbers::pi));

  EXPECT_TRUE(Degres(45, 0).EstEntre(Degres(10, 0), Degres(90, 0)));
  EXPECT_FALSE(Degres(10, 0).EstEntre(Degres(10, 0), Degres(90, 0)));
  EXPECT_FALSE(Degres(100, 0).EstEntre(Degres(10, 0), Degres(90, 0)));
}

}  // namespace
