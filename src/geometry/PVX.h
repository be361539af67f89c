// PVX and PVL: the coordinate tolerances of the geometry, in doubles and in longs. Two points are
// near when every coordinate differs by at most the tolerance. Load values 1.0 and 1; the
// perspective engine's start-up raises them once to 2.0 and 50.
#pragma once

#include <cstdint>

class PVX {
 public:
  PVX() = delete;  // a holder of one class value, never instantiated
  static double GetEpsilon() { return epsilon; }
  // Negative values become 0.
  static void InitEpsilon(double v) { epsilon = v > 0.0 ? v : 0.0; }
  static double epsilon;
};

class PVL {
 public:
  PVL() = delete;
  static int32_t GetEpsilon() { return epsilon; }
  // Negative values become 0; returns the value set.
  static int32_t InitEpsilon(int32_t v) {
    epsilon = v > 0 ? v : 0;
    return epsilon;
  }
  static int32_t epsilon;
};
