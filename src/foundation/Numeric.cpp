// Numeric helpers: min/max, abs and sign families, gcd, rounding, fixed-point fractions, the
// integer cross-product test and the sorts without duplicates. See Numeric.h for each rule.
#include "foundation/Numeric.h"

#include <cmath>
#include <cstdlib>
#include <limits>

// The limits are tested before the cast because converting a double outside the int32_t range is
// undefined in C++. NaN needs its own test, since it fails both comparisons and would reach the
// cast.
int32_t SaturerLong(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Works as SaturerLong does, with the 16-bit limits: 40000.0 gives 32767 and -12.9 gives -12.
int16_t SaturerShort(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 32767.0) return std::numeric_limits<int16_t>::max();
  if (v <= -32768.0) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(v);
}

namespace {

// A tie returns a. For doubles a NaN makes the comparison false, so a NaN in a is returned while a
// NaN in b is ignored; Max2 behaves the same way.
template <class T>
T Min2(T a, T b) {
  return b < a ? b : a;
}
template <class T>
T Max2(T a, T b) {
  return b > a ? b : a;
}

// v[0] is read before n is looked at, so the array must hold at least one element even when n is
// 0.
template <class T>
T MinArray(const T* v, int32_t n) {
  T m = v[0];
  for (int32_t i = 1; i < n; ++i)
    if (v[i] < m) m = v[i];
  return m;
}
template <class T>
T MaxArray(const T* v, int32_t n) {
  T m = v[0];
  for (int32_t i = 1; i < n; ++i)
    if (v[i] > m) m = v[i];
  return m;
}

// Absolute value in the type itself: negation wraps, so the most negative value stays as it is.
template <class T>
T AbsInt(T v) {
  // The negation is done in 64 bits because negating the most negative int32_t in its own type
  // would overflow. For a char, -128 becomes 128 and narrows back to -128.
  return v < 0 ? static_cast<T>(-static_cast<int64_t>(v)) : v;
}

template <class T>
int16_t SigneInt(T v) {
  return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Euclid on the absolute values, taken in 64 bits so that the most negative value has one.
template <class T>
T Gcd(T a, T b) {
  int64_t x = std::llabs(static_cast<int64_t>(a));
  int64_t y = std::llabs(static_cast<int64_t>(b));
  // When x is smaller than y the first pass merely exchanges them. For 12 and -18 the pairs run
  // (12, 18), (18, 12), (12, 6), (6, 0), giving 6. If y starts at 0 the loop is skipped and the
  // result is the absolute value of a.
  while (y != 0) {
    const int64_t t = x % y;
    x = y;
    y = t;
  }
  return static_cast<T>(x);
}

template <class T>
T GcdArray(const T* v, int32_t n) {
  // A single element never passes through Gcd, so it keeps its sign: {-6} gives -6, while {-6, 0}
  // gives 6.
  if (n <= 1) return v[0];
  T g = v[0];
  for (int32_t i = 1; i < n; ++i) g = Gcd(g, v[i]);
  return g;
}

// One exchange scheme for both sorts: for each position i, scan the rest; an element equal to
// element i is dropped (replaced by the last element, which is then examined in its place), and a
// smaller one is exchanged with element i. `merge` keeps the survivor of two equal elements.
template <class T, class Equal, class Merge>
int32_t SortUnique(int32_t n, T* v, Equal equal, Merge merge) {
  if (n <= 0) return 0;
  int32_t count = n;
  int32_t last = n - 1;
  // After the pass for i, v[i] is smaller than everything left behind it, and last stays equal to
  // count - 1. For {3, 1, 3, 2}, pass 0 gives {1, 3, 3, 2}; pass 1 drops the second 3, pulls the 2
  // into its place and exchanges it, leaving {1, 2, 3} and a count of 3.
  for (int32_t i = 0; i < last; ++i) {
    int32_t k = i + 1;
    while (k < count) {
      if (equal(v[k], v[i])) {
        v[i] = merge(v[i], v[k]);
        // k is not advanced here: the element brought in from the end has not yet been compared
        // with v[i].
        v[k] = v[last];
        --count;
        --last;
      } else {
        if (v[i] > v[k]) {
          const T t = v[i];
          v[i] = v[k];
          v[k] = t;
        }
        ++k;
      }
    }
  }
  return count;
}

}  // namespace

char Min(char a, char b) { return Min2(a, b); }
int16_t Min(int16_t a, int16_t b) { return Min2(a, b); }
int32_t Min(int32_t a, int32_t b) { return Min2(a, b); }
uint8_t Min(uint8_t a, uint8_t b) { return Min2(a, b); }
uint16_t Min(uint16_t a, uint16_t b) { return Min2(a, b); }
uint32_t Min(uint32_t a, uint32_t b) { return Min2(a, b); }
double Min(double a, double b) { return Min2(a, b); }
char Max(char a, char b) { return Max2(a, b); }
int16_t Max(int16_t a, int16_t b) { return Max2(a, b); }
int32_t Max(int32_t a, int32_t b) { return Max2(a, b); }
uint8_t Max(uint8_t a, uint8_t b) { return Max2(a, b); }
uint16_t Max(uint16_t a, uint16_t b) { return Max2(a, b); }
uint32_t Max(uint32_t a, uint32_t b) { return Max2(a, b); }
double Max(double a, double b) { return Max2(a, b); }

char Min(char a, char b, char c) { return Min2(Min2(a, b), c); }
int16_t Min(int16_t a, int16_t b, int16_t c) { return Min2(Min2(a, b), c); }
int32_t Min(int32_t a, int32_t b, int32_t c) { return Min2(Min2(a, b), c); }
double Min(double a, double b, double c) { return Min2(Min2(a, b), c); }
char Max(char a, char b, char c) { return Max2(Max2(a, b), c); }
int16_t Max(int16_t a, int16_t b, int16_t c) { return Max2(Max2(a, b), c); }
int32_t Max(int32_t a, int32_t b, int32_t c) { return Max2(Max2(a, b), c); }
double Max(double a, double b, double c) { return Max2(Max2(a, b), c); }

char Min(char a, char b, char c, char d) { return Min2(Min2(a, b), Min2(c, d)); }
int16_t Min(int16_t a, int16_t b, int16_t c, int16_t d) { return Min2(Min2(a, b), Min2(c, d)); }
int32_t Min(int32_t a, int32_t b, int32_t c, int32_t d) { return Min2(Min2(a, b), Min2(c, d)); }
double Min(double a, double b, double c, double d) { return Min2(Min2(a, b), Min2(c, d)); }
char Max(char a, char b, char c, char d) { return Max2(Max2(a, b), Max2(c, d)); }
int16_t Max(int16_t a, int16_t b, int16_t c, int16_t d) { return Max2(Max2(a, b), Max2(c, d)); }
int32_t Max(int32_t a, int32_t b, int32_t c, int32_t d) { return Max2(Max2(a, b), Max2(c, d)); }
double Max(double a, double b, double c, double d) { return Max2(Max2(a, b), Max2(c, d)); }

char Min(const char* v, int32_t n) { return MinArray(v, n); }
int16_t Min(const int16_t* v, int32_t n) { return MinArray(v, n); }
int32_t Min(const int32_t* v, int32_t n) { return MinArray(v, n); }
double Min(const double* v, int32_t n) { return MinArray(v, n); }
char Max(const char* v, int32_t n) { return MaxArray(v, n); }
int16_t Max(const int16_t* v, int32_t n) { return MaxArray(v, n); }
int32_t Max(const int32_t* v, int32_t n) { return MaxArray(v, n); }
double Max(const double* v, int32_t n) { return MaxArray(v, n); }

char Abs(char v) { return AbsInt(v); }
int16_t Abs(int16_t v) { return AbsInt(v); }
int32_t Abs(int32_t v) { return AbsInt(v); }
double Abs(double v) { return std::fabs(v); }

int16_t Signe(char v) { return SigneInt(v); }
int16_t Signe(int16_t v) { return SigneInt(v); }
int16_t Signe(int32_t v) { return SigneInt(v); }

char PGCD(char a, char b) { return Gcd(a, b); }
int16_t PGCD(int16_t a, int16_t b) { return Gcd(a, b); }
int32_t PGCD(int32_t a, int32_t b) { return Gcd(a, b); }
// The grouping does not affect the divisor, and a zero drops out at whichever step it meets.
// Intermediate results may be negative after narrowing, but Gcd takes absolute values again.
char PGCD(char a, char b, char c) { return Gcd(a, Gcd(b, c)); }
int16_t PGCD(int16_t a, int16_t b, int16_t c) { return Gcd(a, Gcd(b, c)); }
int32_t PGCD(int32_t a, int32_t b, int32_t c) { return Gcd(a, Gcd(b, c)); }
char PGCD(char a, char b, char c, char d) { return Gcd(Gcd(a, b), Gcd(c, d)); }
int16_t PGCD(int16_t a, int16_t b, int16_t c, int16_t d) { return Gcd(Gcd(a, b), Gcd(c, d)); }
int32_t PGCD(int32_t a, int32_t b, int32_t c, int32_t d) { return Gcd(Gcd(a, b), Gcd(c, d)); }
char PGCD(const char* v, int32_t n) { return GcdArray(v, n); }
int16_t PGCD(const int16_t* v, int32_t n) { return GcdArray(v, n); }
int32_t PGCD(const int32_t* v, int32_t n) { return GcdArray(v, n); }

// High and Low split the same 32-bit pattern: 0x00012345 gives 1 and 0x2345, and -65536 gives
// 65535 and 0.
uint16_t High(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16); }
uint16_t Low(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu); }

int16_t GetPremier1(int32_t v) {
  // The shift must work on an unsigned value: a negative signed one would keep its sign bit and
  // the loop would not reach 0. For 5, binary 101, three shifts empty it and the result is 3.
  uint32_t u = static_cast<uint32_t>(v);
  int16_t pos = 0;
  while (u != 0) {
    ++pos;
    u >>= 1;
  }
  return pos;
}

// A non-negative v has its top bit clear, hence 32. Otherwise inverting v turns the highest 0 into
// the highest 1: -6 inverts to 5, so the answer is 3.
int16_t GetPremier0(int32_t v) { return v >= 0 ? 32 : GetPremier1(~v); }

int16_t Pair(int32_t v) { return static_cast<int16_t>(v & 1); }
int16_t Pair(int16_t v) { return static_cast<int16_t>(v & 1); }

// Adding or subtracting a half before truncation gives 3 for 2.5 and -3 for -2.5. NaN takes the
// second branch and comes out of SaturerLong as 0.
int32_t arrondit(double x) { return x >= 0.0 ? SaturerLong(x + 0.5) : SaturerLong(x - 0.5); }

namespace {
constexpr double kUnD = static_cast<double>(kUnReduit);
}

// The product of two 16-bit values is at most 1073741824 in size, so it fits in 32 bits. The
// quotient can therefore only be -1, 0 or 1.
int16_t PrdReduit(int16_t a, int16_t b) {
  return static_cast<int16_t>(static_cast<int32_t>(a) * static_cast<int32_t>(b) / kUnReduit);
}
// The product can exceed 32 bits, so it is formed in double. With a = 100 and b = 524288000, one
// half, the result is 50; a b above one can push the result past 32767, where it is clamped.
int16_t PrdReduit(int16_t a, int32_t b) {
  return SaturerShort(static_cast<double>(a) * static_cast<double>(b) / kUnD);
}
int16_t PrdReduit(int16_t a, double b) { return SaturerShort(static_cast<double>(a) * b / kUnD); }
int32_t PrdReduit(int32_t a, int16_t b) {
  return SaturerLong(static_cast<double>(a) * static_cast<double>(b) / kUnD);
}
int32_t PrdReduit(int32_t a, int32_t b) {
  return SaturerLong(static_cast<double>(a) * static_cast<double>(b) / kUnD);
}
int32_t PrdReduit(int32_t a, double b) { return SaturerLong(static_cast<double>(a) * b / kUnD); }

int32_t Coeff(double a, double b) {
  if (b == 0.0) return 0;
  double c = a * kUnD / b;
  // Only positive values are rounded and capped. 2 / 3 gives 699050667 and 3 / 2 gives 1048576000,
  // whereas -2 / 3 gives -699050666 and -3 / 2 stays at -1572864000.
  if (c > 0.0) c = std::trunc(c + 0.5);
  if (c > kUnD) c = kUnD;
  return SaturerLong(c);
}

// Unlike the double overload, 2 / 3 gives 699050666 and 3 / 2 gives 1572864000; 5 / 2 would be
// 2621440000 and saturates at 2147483647.
int32_t Coeff(int32_t a, int32_t b) {
  if (b == 0) return 0;
  return SaturerLong(static_cast<double>(a) * kUnD / static_cast<double>(b));
}

double ProduitEnCroix(int32_t a, int32_t b, int32_t c, int32_t d) {
  return static_cast<double>(a) * static_cast<double>(b) -
         static_cast<double>(c) * static_cast<double>(d);
}

// While both products stay below 2^53 in size they are exact in double and their difference is a
// whole number, so the band admits only 0: (2, 3, 1, 6) passes and (2, 3, 1, 5), which gives 1,
// does not.
bool TestEnCroix(int32_t a, int32_t b, int32_t c, int32_t d) {
  const double p = ProduitEnCroix(a, b, c, d);
  return p >= -0.6 && p <= 0.6;
}

int32_t TriSansDouble(int32_t n, int16_t* v) {
  return SortUnique(
      n, v, [](int16_t x, int16_t y) { return x == y; }, [](int16_t x, int16_t) { return x; });
}
int32_t TriSansDouble(int32_t n, int32_t* v) {
  return SortUnique(
      n, v, [](int32_t x, int32_t y) { return x == y; }, [](int32_t x, int32_t) { return x; });
}
int32_t TriSansDouble(int32_t n, double* v) {
  return SortUnique(
      n, v, [](double x, double y) { return x == y; }, [](double x, double) { return x; });
}
// Keeping the smaller value makes the survivor independent of input order, and it still rounds to
// the same integer, so later comparisons in the pass remain consistent. {2.4, 3.0, 1.6} becomes
// {1.6, 3.0} with a count of 2.
int32_t TriSansProche(int32_t n, double* v) {
  return SortUnique(
      n, v, [](double x, double y) { return std::rint(x) == std::rint(y); },
      [](double x, double y) { return y < x ? y : x; });
}
