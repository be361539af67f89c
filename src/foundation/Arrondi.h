// Scalar rounding and remainders shared by the length units and the plane geometry: rounding to a
// power of ten chosen from the size of a reference number, remainders with the sign of the
// dividend, and the hypotenuse.
#pragma once

#include <cstdint>

// v rounded to a multiple of a step d chosen from n: d = 100 for n of one digit (n <= 9, negatives
// included), and one more decade for each further digit of n (1000 for 10..99, ..., 10^11 for the
// largest longs). The result is d * ((v + d/2) / d) with the quotient truncated toward zero:
// positive values go to the nearest multiple, halves upwards; a negative value above -d/2 - d
// gives 0 (with d = 100: -140 gives 0, -160 gives -100). Taken in 64 bits and saturated to a long.
int32_t round(int32_t v, int32_t n);
// The same steps on doubles (d = 100 for n < 10, 1000 for n < 100, ...); a NaN n leaves v as it is.
double round(double v, double n);

// a - q * b with q = a / b truncated toward zero through a long (saturated), so exact while
// |a / b| < 2^31. A zero b gives a.
double modulo(double a, double b);
// The integer remainder of a by b, with the sign of a. A zero b gives a; b = -1 gives 0.
int32_t modulo(int32_t a, int32_t b);

// sqrt(a * a + b * b).
double hypothenuse(double a, double b);
