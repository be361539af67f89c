// Shared by the projection tests: a fixture that clears the anomaly register and restores the
// coordinate tolerance, how often a code was reported, and comparisons of points within a
// tolerance.
#pragma once

#include <gtest/gtest.h>

#include "foundation/BilanPers.h"
#include "geometry/PVX.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"

class ProjTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gBilanPers.RAZGenerale();
    PVX::InitEpsilon(1.0);
  }

  // How many times a code was reported since the register was cleared.
  static int32_t Nb(int32_t code) {
    int32_t n = 0;
    for (int k = 0; k < gBilanPers.GetNbType(); ++k)
      if (gBilanPers.GetCode(k) == code) n += gBilanPers.GetNombre(k);
    return n;
  }
  static int32_t Total() { return gBilanPers.GetNbBug(); }
};

inline void ExpectPt2(const XPoint2& p, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

inline void ExpectPt3(const XPoint3& p, const XPoint3& q, double tol = 1e-9) {
  EXPECT_NEAR(p.x, q.x, tol);
  EXPECT_NEAR(p.y, q.y, tol);
  EXPECT_NEAR(p.z, q.z, tol);
}
