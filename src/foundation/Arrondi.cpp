// Scalar rounding and remainders (see Arrondi.h). The steps grow by one decade per digit of the
// reference number; sums and products are taken wide enough that no step overflows.
#include "foundation/Arrondi.h"

#include <cmath>
#include <limits>

#include "foundation/Numeric.h"

namespace {

int32_t SaturerLong64(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

int32_t round(int32_t v, int32_t n) {
  int64_t d = 100;
  for (int64_t limite = 9; n > limite; limite = limite * 10 + 9) d *= 10;
  return SaturerLong64(d * ((static_cast<int64_t>(v) + d / 2) / d));
}

double round(double v, double n) {
  if (std::isnan(n)) return v;
  double d = 100.0;
  // Past 1e300 the step would leave the doubles; every finite v then rounds to 0 anyway.
  for (double limite = 10.0; n >= limite && d < 1e300; limite *= 10.0) d *= 10.0;
  return d * std::trunc((v + d / 2.0) / d);
}

double modulo(double a, double b) {
  if (b == 0.0) return a;
  const int32_t q = SaturerLong(a / b);
  return a - q * b;
}

int32_t modulo(int32_t a, int32_t b) {
  if (b == 0) return a;
  if (b == -1) return 0;
  return a % b;
}

double hypothenuse(double a, double b) { return std::sqrt(a * a + b * b); }
