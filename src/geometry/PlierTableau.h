// Folding a counted array of points or vectors from its first element: the extremes and boxes of
// every point and vector family of the plane and of space, in doubles and in long integers, go
// through it. An empty array gives the zero value and files a report under the caller's source.
#pragma once

#include <cstdint>

#include "foundation/BilanPers.h"

// etape(r, t[i]) for i from 1, r starting at t[0]. For n <= 0: T() and, when `code` is not 0, the
// report (code, ligne, classe) filed under `fichier`.
template <class T, class F>
T PlierTableau(const T* t, int32_t n, F etape, const char* fichier, int32_t code, int32_t ligne,
               const char* classe) {
  if (n <= 0) {
    if (code != 0) gBilanPers.SetBug(code, ligne, fichier, classe);
    return T();
  }
  T r = t[0];
  for (int32_t i = 1; i < n; ++i) r = etape(r, t[i]);
  return r;
}
