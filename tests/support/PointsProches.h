// Two 3D points equal within a tolerance, as a test assertion that shows both when they differ.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/XPoint3.h"

namespace kivtest {

inline ::testing::AssertionResult Proche(const XPoint3& a, const XPoint3& b, double tol = 1e-6) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace kivtest
