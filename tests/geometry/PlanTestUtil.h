// Shared by the plane, line and frame tests: the geometry fixture with the plane offsets also set
// to their load values, and comparisons of points and vectors within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include "GeoTestUtil.h"
#include "geometry/LPlan.h"
#include "geometry/XPlan.h"

class PlanTest : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    XPlan::InitEcart(0.0);
    LPlan::InitEcart(0);
  }
  void TearDown() override {
    XPlan::InitEcart(0.0);
    LPlan::InitEcart(0);
    GeoTest::TearDown();
  }
};

inline void ExpectPt(const XPoint3& p, double x, double y, double z, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

inline void ExpectVec(const XVecteur3& v, double x, double y, double z, double tol = 1e-9) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}
