// Shorthands of the perspective tests: one metre in model units, a point from its coordinates, and
// the count of a code in the anomaly register.
#pragma once

#include <cstdint>

#include "foundation/BilanPers.h"
#include "geometry/XPoint3.h"

inline constexpr double kM = 100000.0;  // one metre

inline XPoint3 P(double x, double y, double z = 0) { return XPoint3(x, y, z); }

namespace pers_essai {

// How many times a code was reported since the register was cleared.
inline int32_t NbBug(int32_t code) {
  int32_t n = 0;
  for (int k = 0; k < gBilanPers.GetNbType(); ++k)
    if (gBilanPers.GetCode(k) == code) n += gBilanPers.GetNombre(k);
  return n;
}

}  // namespace pers_essai
