// Helpers of the building tests: blocks built on the stack or in a database, corner comparisons
// and the last anomaly code recorded by the coherence check.
#pragma once

#include <gtest/gtest.h>

#include <new>

#include "database/BaseDD.h"
#include "elements/building/Bloc.h"
#include "foundation/BilanPers.h"

namespace building_essai {

inline void PrintTo(const XPoint3& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

inline ::testing::AssertionResult Proche(const XPoint3& a, const XPoint3& b, double tol = 1e-6) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// The eight stored corners, bottom then top.
struct Coins {
  XPoint3 c[8];
  explicit Coins(const BlocGeo& b) {
    for (uint32_t i = 0; i < 4; ++i) {
      c[i] = b.PtBas(i);
      c[4 + i] = b.PtHaut(i);
    }
  }
  bool operator==(const Coins& o) const {
    for (int i = 0; i < 8; ++i)
      if (!(c[i] == o.c[i])) return false;
    return true;
  }
};

// The code of the last anomaly recorded since the register was reset; 0 for none.
inline int32_t DernierBug() {
  const int n = gBilanPers.GetNbType();
  return n == 0 ? 0 : gBilanPers.GetCode(n - 1);
}

}  // namespace building_essai
