// Point2 and Vecteur2: the long-integer twins of XPoint2 and XVecteur2, with their free functions.
// Coordinates wrap in 32 bits, divisions and conversions from doubles truncate toward zero;
// lengths, dot products and angles are taken in doubles. Suspicious uses are reported from
// Point2.cpp.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "geometry/PVX.h"
#include "geometry/Point3.h"

class XPoint2;
class XVecteur2;
class XPoint3;
class XVecteur3;
class Vecteur2;

class Point2 {
 public:
  int32_t x, y;

  constexpr Point2() : x(0), y(0) {}
  constexpr Point2(int32_t ax, int32_t ay) : x(ax), y(ay) {}

  Point2& Init() {
    x = y = 0;
    return *this;
  }
  Point2& Init(int32_t ax, int32_t ay) {
    x = ax;
    y = ay;
    return *this;
  }
  Point2& Init(int32_t v) {
    x = y = v;
    return *this;
  }
  Point2& Init(const Point2& p) {
    *this = p;
    return *this;
  }
  inline Point2& Init(const Vecteur2& v);
  Point2& Init(const Point3& p) {
    x = p.x;
    y = p.y;
    return *this;
  }
  Point2& Init(const Vecteur3& v) {
    x = v.x;
    y = v.y;
    return *this;
  }
  // From doubles: truncated toward zero.
  Point2& Init(const XPoint2& p);
  Point2& Init(const XVecteur2& v);
  Point2& Init(const XPoint3& p);
  Point2& Init(const XVecteur3& v);

  inline Vecteur2 operator-(const Point2& q) const;
  inline Point2 operator+(const Vecteur2& u) const;
  inline Point2 operator-(const Vecteur2& u) const;
  inline Point2 operator+=(const Vecteur2& u);
  inline Point2 operator-=(const Vecteur2& u);
  Point2 operator+(int32_t s) const { return Point2(Entier32::Plus(x, s), Entier32::Plus(y, s)); }
  Point2 operator-(int32_t s) const { return Point2(Entier32::Moins(x, s), Entier32::Moins(y, s)); }
  Point2 operator+=(int32_t s) { return *this = *this + s; }
  Point2 operator-=(int32_t s) { return *this = *this - s; }
  bool operator==(const Point2& q) const { return x == q.x && y == q.y; }
  bool operator!=(const Point2& q) const { return !(*this == q); }

  bool EstVide() const { return x == 0 && y == 0; }
  bool IsCoherent() const { return true; }  // every long lies within the +-1e20 bound
  bool EstProcheX(const Point2& q) const { return Entier32::Ecart(x, q.x) <= PVL::epsilon; }
  bool EstProcheY(const Point2& q) const { return Entier32::Ecart(y, q.y) <= PVL::epsilon; }
  bool EstProcheDe(const Point2& q) const { return EstProcheX(q) && EstProcheY(q); }
  bool EstLoinDe(const Point2& q) const { return !EstProcheDe(q); }
  // Strictly between the two values (exact signs).
  bool EstEntreX(const Point2& a, const Point2& b) const {
    return Entier32::Compare(x, a.x) * Entier32::Compare(x, b.x) < 0;
  }
  bool EstEntreY(const Point2& a, const Point2& b) const {
    return Entier32::Compare(y, a.y) * Entier32::Compare(y, b.y) < 0;
  }
  bool EstEntre(const Point2& a, const Point2& b) const {
    return EstEntreX(a, b) && EstEntreY(a, b);
  }

  // this = (wa a + wb b) / (wa + wb), truncated; returns wa + wb. The weighted sums are taken in
  // 64 bits; a zero weight sum leaves the point unchanged.
  int32_t Barycentre(const Point2& a, int32_t wa, const Point2& b, int32_t wb);
  // Running barycentre of n weighted points; returns the total weight (0 and a report for n <= 0,
  // the point then unchanged).
  int32_t Barycentre(const Point2* p, const int32_t* w, int32_t n);

  void MAJLasso(Point2& min, Point2& max) const {
    if (x < min.x)
      min.x = x;
    else if (x > max.x)
      max.x = x;
    if (y < min.y)
      min.y = y;
    else if (y > max.y)
      max.y = y;
  }

  inline Vecteur2 GetFauxVecteur() const;           // (0, 1000)
  inline Vecteur2 GetFauxVecteur(int32_t s) const;  // (0, s)
};

class Vecteur2 {
 public:
  int32_t x, y;

  constexpr Vecteur2() : x(0), y(0) {}
  constexpr Vecteur2(int32_t ax, int32_t ay) : x(ax), y(ay) {}

  Vecteur2& Init() {
    x = y = 0;
    return *this;
  }
  Vecteur2& Init(int32_t ax, int32_t ay) {
    x = ax;
    y = ay;
    return *this;
  }
  Vecteur2& Init(int32_t v) {
    x = y = v;
    return *this;
  }
  Vecteur2& Init(const Vecteur2& v) {
    *this = v;
    return *this;
  }
  Vecteur2& Init(const Point2& p) {
    x = p.x;
    y = p.y;
    return *this;
  }
  Vecteur2& Init(const Point3& p) {
    x = p.x;
    y = p.y;
    return *this;
  }
  Vecteur2& Init(const Vecteur3& v) {
    x = v.x;
    y = v.y;
    return *this;
  }
  Vecteur2& Init(const XPoint2& p);
  Vecteur2& Init(const XVecteur2& v);
  Vecteur2& Init(const XPoint3& p);
  Vecteur2& Init(const XVecteur3& v);

  // Dot product, in doubles.
  double operator*(const Vecteur2& v) const {
    return static_cast<double>(x) * v.x + static_cast<double>(y) * v.y;
  }
  Vecteur2 operator&(const Vecteur2& v) const {
    return Vecteur2(Entier32::Fois(x, v.x), Entier32::Fois(y, v.y));
  }
  Vecteur2 operator+(const Vecteur2& v) const {
    return Vecteur2(Entier32::Plus(x, v.x), Entier32::Plus(y, v.y));
  }
  Vecteur2 operator-(const Vecteur2& v) const {
    return Vecteur2(Entier32::Moins(x, v.x), Entier32::Moins(y, v.y));
  }
  Vecteur2 operator-() const { return Vecteur2(Entier32::Oppose(x), Entier32::Oppose(y)); }
  Vecteur2 operator+() const { return *this; }
  Point2 operator+(const Point2& p) const {
    return Point2(Entier32::Plus(x, p.x), Entier32::Plus(y, p.y));
  }
  // Adding a vector in place is reported (it serves Allonger and the three-point centre).
  Vecteur2 operator+=(const Vecteur2& v);
  Vecteur2 operator-=(const Vecteur2& v) { return *this = *this - v; }

  Vecteur2 operator*(int32_t s) const {
    return Vecteur2(Entier32::Fois(x, s), Entier32::Fois(y, s));
  }
  // Truncating division; a zero divisor leaves the vector unchanged.
  Vecteur2 operator/(int32_t s) const {
    if (s == 0) return *this;
    return Vecteur2(Entier32::Divise(x, s), Entier32::Divise(y, s));
  }
  // In doubles, then truncated toward zero.
  Vecteur2 operator*(double d) const;
  Vecteur2 operator/(double d) const;
  Vecteur2 operator*=(int32_t s) { return *this = *this * s; }
  Vecteur2 operator/=(int32_t s) { return *this = *this / s; }
  Vecteur2 operator*=(double d) { return *this = *this * d; }
  Vecteur2 operator/=(double d) { return *this = *this / d; }
  // Bit shifts by n modulo 32; >> keeps the sign.
  Vecteur2 operator<<(int32_t n) const {
    return Vecteur2(Entier32::Gauche(x, n), Entier32::Gauche(y, n));
  }
  Vecteur2 operator>>(int32_t n) const {
    return Vecteur2(Entier32::Droite(x, n), Entier32::Droite(y, n));
  }
  Vecteur2 operator<<=(int32_t n) { return *this = *this << n; }
  Vecteur2 operator>>=(int32_t n) { return *this = *this >> n; }

  // A scalar added to a vector: every form is reported.
  Vecteur2 operator+(int32_t s) const;
  Vecteur2 operator-(int32_t s) const;
  Vecteur2 operator+=(int32_t s);
  Vecteur2 operator-=(int32_t s);

  bool operator==(const Vecteur2& v) const { return x == v.x && y == v.y; }
  bool operator!=(const Vecteur2& v) const { return !(*this == v); }
  bool operator<(const Vecteur2& v) const { return Norme() < v.Norme(); }
  bool operator>(const Vecteur2& v) const { return Norme() > v.Norme(); }
  bool operator<=(const Vecteur2& v) const { return Norme() <= v.Norme(); }
  bool operator>=(const Vecteur2& v) const { return Norme() >= v.Norme(); }
  // Orderings against a long use the exact length; equality uses the length truncated.
  bool operator<(int32_t s) const { return Norme() < s; }
  bool operator>(int32_t s) const { return Norme() > s; }
  bool operator<=(int32_t s) const { return Norme() <= s; }
  bool operator>=(int32_t s) const { return Norme() >= s; }
  bool operator==(int32_t s) const { return NormeEntiere() == s; }
  bool operator!=(int32_t s) const { return NormeEntiere() != s; }

  bool EstVide() const { return x == 0 && y == 0; }
  bool EstPresqueVide() const { return Norme() <= 3.0; }
  bool IsCoherent() const { return true; }
  double Norme() const {
    double dx = x, dy = y;
    return std::sqrt(dx * dx + dy * dy);
  }
  int32_t NormeEntiere() const;  // the length truncated toward zero

  // Each component divided by (length / L), truncated; (0, 0) stays, L = 0 empties.
  Vecteur2& Normer(int32_t L);
  // Lengthens by L through +=, so it is reported as that sum is.
  Vecteur2& Allonger(int32_t L);
  // Lowest terms: divided by the greatest common divisor of x and y (or by 1 when that is 0).
  Vecteur2& Diminuer();
  Vecteur2& Limiter(const Vecteur2& lim);
  Vecteur2& Limiter(int32_t L);

  Vecteur2 GetFauxVecteur() const { return GetFauxVecteur(1000); }
  Vecteur2 GetFauxVecteur(int32_t L) const {
    Vecteur2 r(*this);
    r.Normer(L);
    return r;
  }
  Vecteur2 GetOrtho() const { return Vecteur2(y, Entier32::Oppose(x)); }
  Vecteur2 Negatif() const;
  Vecteur2 Positif() const;

  // Exactly parallel: the cross product, in doubles, is within 0.6 of zero.
  bool EstParallele(const Vecteur2& v) const;
  bool EstOrtho(const Vecteur2& v) const { return *this * v == 0.0; }
  bool EstPresqueParallele(const Vecteur2& v) const;
  bool EstPresqueOrtho(const Vecteur2& v) const;
  bool EstDeMemeSens(const Vecteur2& v) const;
};

inline Point2& Point2::Init(const Vecteur2& v) {
  x = v.x;
  y = v.y;
  return *this;
}
inline Vecteur2 Point2::operator-(const Point2& q) const {
  return Vecteur2(Entier32::Moins(x, q.x), Entier32::Moins(y, q.y));
}
inline Point2 Point2::operator+(const Vecteur2& u) const {
  return Point2(Entier32::Plus(x, u.x), Entier32::Plus(y, u.y));
}
inline Point2 Point2::operator-(const Vecteur2& u) const {
  return Point2(Entier32::Moins(x, u.x), Entier32::Moins(y, u.y));
}
inline Point2 Point2::operator+=(const Vecteur2& u) { return *this = *this + u; }
inline Point2 Point2::operator-=(const Vecteur2& u) { return *this = *this - u; }
inline Vecteur2 Point2::GetFauxVecteur() const { return Vecteur2(0, 1000); }
inline Vecteur2 Point2::GetFauxVecteur(int32_t s) const { return Vecteur2(0, s); }

// Scalar on the left.
inline Point2 operator+(int32_t s, const Point2& p) { return p + s; }
inline Point2 operator-(int32_t s, const Point2& p) {
  return Point2(Entier32::Moins(s, p.x), Entier32::Moins(s, p.y));
}
inline Vecteur2 operator*(int32_t s, const Vecteur2& u) { return u * s; }
inline Vecteur2 operator*(double d, const Vecteur2& u) { return u * d; }
Vecteur2 operator+(int32_t s, const Vecteur2& u);  // reported
Vecteur2 operator-(int32_t s, const Vecteur2& u);  // reported
// A long against a vector: the length truncated toward zero.
inline bool operator<(int32_t s, const Vecteur2& u) { return s < u.NormeEntiere(); }
inline bool operator>(int32_t s, const Vecteur2& u) { return s > u.NormeEntiere(); }
inline bool operator<=(int32_t s, const Vecteur2& u) { return s <= u.NormeEntiere(); }
inline bool operator>=(int32_t s, const Vecteur2& u) { return s >= u.NormeEntiere(); }
inline bool operator==(int32_t s, const Vecteur2& u) { return s == u.NormeEntiere(); }
inline bool operator!=(int32_t s, const Vecteur2& u) { return s != u.NormeEntiere(); }

inline Vecteur2 Negatif(const Vecteur2& u) { return u.Negatif(); }
inline Vecteur2 Positif(const Vecteur2& u) { return u.Positif(); }

// The unsigned angle between u and v in doubles, 0 to pi; 0 when either is empty.
double Angle(const Vecteur2& u, const Vecteur2& v);

// The point at the fixed-point fraction t (1048576000 stands for one) of the way from p1 to p2.
Point2 Coupe(const Point2& p1, const Point2& p2, int32_t t);

// Extremes, as for the double twins: component-wise on points and in the Lasso forms, by length on
// vectors with ties to the later argument; the counted forms give (0, 0) for n <= 0.
Point2 MaxLasso(const Point2& a, const Point2& b);
Point2 MinLasso(const Point2& a, const Point2& b);
Point2 MaxLasso(const Point2& a, const Point2& b, const Point2& c);
Point2 MinLasso(const Point2& a, const Point2& b, const Point2& c);
Point2 MaxLasso(const Point2& a, const Point2& b, const Point2& c, const Point2& d);
Point2 MinLasso(const Point2& a, const Point2& b, const Point2& c, const Point2& d);
Point2 MaxLasso(const Point2* t);
Point2 MinLasso(const Point2* t);
Point2 MaxLasso(const Point2* t, int32_t n);
Point2 MinLasso(const Point2* t, int32_t n);
Point2 Max(const Point2& a, const Point2& b);
Point2 Min(const Point2& a, const Point2& b);
Point2 Max(const Point2& a, const Point2& b, const Point2& c);
Point2 Min(const Point2& a, const Point2& b, const Point2& c);
Point2 Max(const Point2& a, const Point2& b, const Point2& c, const Point2& d);
Point2 Min(const Point2& a, const Point2& b, const Point2& c, const Point2& d);
Point2 Max(const Point2* t);
Point2 Min(const Point2* t);
Point2 Max(const Point2* t, int32_t n);
Point2 Min(const Point2* t, int32_t n);

Vecteur2 MaxLasso(const Vecteur2& a, const Vecteur2& b);
Vecteur2 MinLasso(const Vecteur2& a, const Vecteur2& b);
Vecteur2 MaxLasso(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c);
Vecteur2 MinLasso(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c);
Vecteur2 MaxLasso(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c, const Vecteur2& d);
Vecteur2 MinLasso(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c, const Vecteur2& d);
Vecteur2 MaxLasso(const Vecteur2* t);
Vecteur2 MinLasso(const Vecteur2* t);
Vecteur2 MaxLasso(const Vecteur2* t, int32_t n);
Vecteur2 MinLasso(const Vecteur2* t, int32_t n);
Vecteur2 Max(const Vecteur2& a, const Vecteur2& b);
Vecteur2 Min(const Vecteur2& a, const Vecteur2& b);
Vecteur2 Max(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c);
Vecteur2 Min(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c);
Vecteur2 Max(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c, const Vecteur2& d);
Vecteur2 Min(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c, const Vecteur2& d);
Vecteur2 Max(const Vecteur2* t);
Vecteur2 Min(const Vecteur2* t);
Vecteur2 Max(const Vecteur2* t, int32_t n);
Vecteur2 Min(const Vecteur2* t, int32_t n);

// Centres, in integers with truncated divisions: p + (q - p) / 2; p + ((q - p) + (r - p)) / 3
// (reported as the vector sum is); the midpoint of the midpoints of four points; the centroid of n
// points (each term (point i - p0) / n truncated on its own; (0, 0) and a report for n <= 0).
Point2 Milieu(const Point2& p, const Point2& q);
Point2 Milieu(const Point2& p, const Point2& q, const Point2& r);
Point2 Milieu(const Point2& p, const Point2& q, const Point2& r, const Point2& s);
Point2 Milieu(const Point2* t);
Point2 Milieu(const Point2* t, int32_t n);

// Plain values, stored inside records that are moved as bytes.
static_assert(std::is_trivially_copyable_v<Point2> && std::is_trivially_copyable_v<Vecteur2>);
