// Numeric helpers of the whole system: minimum, maximum, absolute value and sign families, greatest
// common divisor, rounding, the fixed-point fraction where 1048576000 stands for one, the integer
// cross-product test, sorting without duplicates, and the one saturating double-to-long conversion.
#pragma once

#include <cstdint>
#include <type_traits>

// The system's 8-bit "char" is signed: its text and numeric helpers rely on it.
static_assert(std::is_signed_v<char>, "char must be signed");

// Saturating conversions: truncation toward zero, clamped to the type's range, NaN gives 0.
// Every conversion of a double to a 32-bit (or 16-bit) integer goes through these.
int32_t SaturerLong(double v);
int16_t SaturerShort(double v);

// Minimum and maximum; ties return an equal value.
char Min(char a, char b);
int16_t Min(int16_t a, int16_t b);
int32_t Min(int32_t a, int32_t b);
uint8_t Min(uint8_t a, uint8_t b);
uint16_t Min(uint16_t a, uint16_t b);
uint32_t Min(uint32_t a, uint32_t b);
double Min(double a, double b);
char Max(char a, char b);
int16_t Max(int16_t a, int16_t b);
int32_t Max(int32_t a, int32_t b);
uint8_t Max(uint8_t a, uint8_t b);
uint16_t Max(uint16_t a, uint16_t b);
uint32_t Max(uint32_t a, uint32_t b);
double Max(double a, double b);

char Min(char a, char b, char c);
int16_t Min(int16_t a, int16_t b, int16_t c);
int32_t Min(int32_t a, int32_t b, int32_t c);
double Min(double a, double b, double c);
char Max(char a, char b, char c);
int16_t Max(int16_t a, int16_t b, int16_t c);
int32_t Max(int32_t a, int32_t b, int32_t c);
double Max(double a, double b, double c);

char Min(char a, char b, char c, char d);
int16_t Min(int16_t a, int16_t b, int16_t c, int16_t d);
int32_t Min(int32_t a, int32_t b, int32_t c, int32_t d);
double Min(double a, double b, double c, double d);
char Max(char a, char b, char c, char d);
int16_t Max(int16_t a, int16_t b, int16_t c, int16_t d);
int32_t Max(int32_t a, int32_t b, int32_t c, int32_t d);
double Max(double a, double b, double c, double d);

// Arrays: element 0 compared with elements 1..n-1; n of 1 or less gives element 0.
char Min(const char* v, int32_t n);
int16_t Min(const int16_t* v, int32_t n);
int32_t Min(const int32_t* v, int32_t n);
double Min(const double* v, int32_t n);
char Max(const char* v, int32_t n);
int16_t Max(const int16_t* v, int32_t n);
int32_t Max(const int32_t* v, int32_t n);
double Max(const double* v, int32_t n);

// Absolute value in the same type; the most negative integer of a type stays unchanged.
char Abs(char v);
int16_t Abs(int16_t v);
int32_t Abs(int32_t v);
double Abs(double v);

// Sign: -1, 0 or 1. For doubles, 0 from -0.001 to 0.001 inclusive (the zero band of every side
// test of the geometry).
int16_t Signe(char v);
int16_t Signe(int16_t v);
int16_t Signe(int32_t v);
inline int16_t Signe(double v) { return v < -0.001 ? -1 : (v > 0.001 ? 1 : 0); }

// Greatest common divisor of the absolute values; a zero argument is ignored, all zeros give 0.
char PGCD(char a, char b);
int16_t PGCD(int16_t a, int16_t b);
int32_t PGCD(int32_t a, int32_t b);
char PGCD(char a, char b, char c);
int16_t PGCD(int16_t a, int16_t b, int16_t c);
int32_t PGCD(int32_t a, int32_t b, int32_t c);
char PGCD(char a, char b, char c, char d);
int16_t PGCD(int16_t a, int16_t b, int16_t c, int16_t d);
int32_t PGCD(int32_t a, int32_t b, int32_t c, int32_t d);
// Folds over elements 0..n-1 from the left; n of 1 or less returns element 0 itself, sign included.
char PGCD(const char* v, int32_t n);
int16_t PGCD(const int16_t* v, int32_t n);
int32_t PGCD(const int32_t* v, int32_t n);

// Bits and parity.
uint16_t High(int32_t v);        // upper 16 bits of v taken as unsigned
uint16_t Low(int32_t v);         // lower 16 bits
int16_t GetPremier1(int32_t v);  // 1-based position of the highest 1 bit; 0 for 0, 32 if negative
int16_t GetPremier0(int32_t v);  // 1-based position of the highest 0 bit; 32 for v >= 0, 0 for -1
int16_t Pair(int32_t v);         // lowest bit: 1 odd, 0 even
int16_t Pair(int16_t v);

// Nearest long, halves away from zero.
int32_t arrondit(double x);

// Fixed-point fraction: f stands for f / 1048576000.
constexpr int32_t kUnReduit = 1048576000;

// a * b / 1048576000 in the type of a; integer results truncate toward zero.
int16_t PrdReduit(int16_t a, int16_t b);
int16_t PrdReduit(int16_t a, int32_t b);
int16_t PrdReduit(int16_t a, double b);
int32_t PrdReduit(int32_t a, int16_t b);
int32_t PrdReduit(int32_t a, int32_t b);
int32_t PrdReduit(int32_t a, double b);
inline double PrdReduit(double a, int16_t b) {
  return a * static_cast<double>(b) / static_cast<double>(kUnReduit);
}
inline double PrdReduit(double a, int32_t b) {
  return a * static_cast<double>(b) / static_cast<double>(kUnReduit);
}
inline double PrdReduit(double a, double b) { return a * b / static_cast<double>(kUnReduit); }

// a / b as a fraction: positive results rounded half up and capped at one (1048576000), negative
// results truncated toward zero; saturated to the long range; 0 when b is 0.
int32_t Coeff(double a, double b);
// a * 1048576000 / b truncated toward zero, not capped (saturated to the long range); 0 when b is
// 0.
int32_t Coeff(int32_t a, int32_t b);

// a * b - c * d in double precision.
double ProduitEnCroix(int32_t a, int32_t b, int32_t c, int32_t d);
// True when a * b - c * d lies within -0.6..0.6: the cross product of two integer vectors is zero.
bool TestEnCroix(int32_t a, int32_t b, int32_t c, int32_t d);

// Sort the first n elements ascending in place, keeping one of each run of equal values; returns
// the new count (elements after it are left in any order).
int32_t TriSansDouble(int32_t n, int16_t* v);
int32_t TriSansDouble(int32_t n, int32_t* v);
int32_t TriSansDouble(int32_t n, double* v);
// As TriSansDouble, but values whose nearest integers (rint) agree count as equal; the smallest of
// each such group survives.
int32_t TriSansProche(int32_t n, double* v);
