// The corners of a block's six faces as the perspective, section and explosion code walks them:
// from the block's bottom and top corners, the bottom (0), the four sides (1 to 4) and the top (5).
#pragma once

#include <cstdint>

#include "geometry/XPoint3.h"

// The four corners of face i (0 to 5) of the block whose bottom corners are bas[0..3] and top
// corners haut[0..3].
inline void Contour1Face(const XPoint3* bas, const XPoint3* haut, int32_t i, XPoint3* t) {
  if (i == 0) {
    for (int32_t k = 0; k < 4; ++k) t[k] = bas[k];
  } else if (i == 5) {
    for (int32_t k = 0; k < 4; ++k) t[k] = haut[3 - k];
  } else {
    const int32_t c = i - 1, d = i % 4;
    t[0] = bas[c];
    t[1] = haut[c];
    t[2] = haut[d];
    t[3] = bas[d];
  }
}
