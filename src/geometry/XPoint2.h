// XPoint2 and XVecteur2: the point and vector of the plane in doubles (projection planes, screen,
// paper, 2D boxes), with their free functions (extremes, centres, angle). Plain values; suspicious
// uses are reported to the anomaly register from XPoint2.cpp.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "geometry/PVX.h"

class XVecteur2;
class XPoint3;
class XVecteur3;
class Point3;
class Vecteur3;
class Point2;
class Vecteur2;

class XPoint2 {
 public:
  double x, y;

  constexpr XPoint2() : x(0.0), y(0.0) {}
  constexpr XPoint2(double ax, double ay) : x(ax), y(ay) {}

  XPoint2& Init() {
    x = y = 0.0;
    return *this;
  }
  XPoint2& Init(double ax, double ay) {
    x = ax;
    y = ay;
    return *this;
  }
  XPoint2& Init(double v) {
    x = y = v;
    return *this;
  }
  XPoint2& Init(const XPoint2& p) {
    *this = p;
    return *this;
  }
  inline XPoint2& Init(const XVecteur2& v);
  XPoint2& Init(const XPoint3& p);
  XPoint2& Init(const XVecteur3& v);
  XPoint2& Init(const Point3& p);
  XPoint2& Init(const Vecteur3& v);
  XPoint2& Init(const Point2& p);
  XPoint2& Init(const Vecteur2& v);

  inline XVecteur2 operator-(const XPoint2& q) const;
  inline XPoint2 operator+(const XVecteur2& u) const;
  inline XPoint2 operator-(const XVecteur2& u) const;
  inline XPoint2 operator+=(const XVecteur2& u);
  inline XPoint2 operator-=(const XVecteur2& u);
  XPoint2 operator+(double s) const { return XPoint2(x + s, y + s); }
  XPoint2 operator-(double s) const { return XPoint2(x - s, y - s); }
  XPoint2 operator+=(double s) {
    x += s;
    y += s;
    return *this;
  }
  XPoint2 operator-=(double s) {
    x -= s;
    y -= s;
    return *this;
  }
  bool operator==(const XPoint2& q) const { return x == q.x && y == q.y; }
  bool operator!=(const XPoint2& q) const { return !(*this == q); }

  bool EstVide() const { return x == 0.0 && y == 0.0; }
  bool IsCoherent() const { return x >= -1e20 && x <= 1e20 && y >= -1e20 && y <= 1e20; }
  bool EstProcheX(const XPoint2& q) const { return std::fabs(x - q.x) <= PVX::epsilon; }
  bool EstProcheY(const XPoint2& q) const { return std::fabs(y - q.y) <= PVX::epsilon; }
  bool EstProcheDe(const XPoint2& q) const { return EstProcheX(q) && EstProcheY(q); }
  bool EstLoinDe(const XPoint2& q) const { return !EstProcheDe(q); }
  // Strictly between, and more than 0.001 away from both ends (zero band of Signe).
  bool EstEntreX(const XPoint2& a, const XPoint2& b) const;
  bool EstEntreY(const XPoint2& a, const XPoint2& b) const;
  bool EstEntre(const XPoint2& a, const XPoint2& b) const {
    return EstEntreX(a, b) && EstEntreY(a, b);
  }

  // this = (wa a + wb b) / (wa + wb); returns wa + wb.
  double Barycentre(const XPoint2& a, double wa, const XPoint2& b, double wb) {
    double w = wa + wb;
    x = (wa * a.x + wb * b.x) / w;
    y = (wa * a.y + wb * b.y) / w;
    return w;
  }
  // Running barycentre of n weighted points; returns the total weight (0 and a report for n < 1,
  // the point then unchanged).
  double Barycentre(const XPoint2* p, const double* w, int32_t n);

  // Widens the corner pair min/max to take in this point (the pair must start consistent).
  void MAJLasso(XPoint2& min, XPoint2& max) const {
    if (x < min.x)
      min.x = x;
    else if (x > max.x)
      max.x = x;
    if (y < min.y)
      min.y = y;
    else if (y > max.y)
      max.y = y;
  }

  inline XVecteur2 GetFauxVecteur() const;          // (0, 1)
  inline XVecteur2 GetFauxVecteur(double s) const;  // (0, s)
};

class XVecteur2 {
 public:
  double x, y;

  constexpr XVecteur2() : x(0.0), y(0.0) {}
  constexpr XVecteur2(double ax, double ay) : x(ax), y(ay) {}

  XVecteur2& Init() {
    x = y = 0.0;
    return *this;
  }
  XVecteur2& Init(double ax, double ay) {
    x = ax;
    y = ay;
    return *this;
  }
  XVecteur2& Init(double v) {
    x = y = v;
    return *this;
  }
  XVecteur2& Init(const XVecteur2& v) {
    *this = v;
    return *this;
  }
  XVecteur2& Init(const XPoint2& p) {
    x = p.x;
    y = p.y;
    return *this;
  }
  XVecteur2& Init(const XPoint3& p);
  XVecteur2& Init(const XVecteur3& v);
  XVecteur2& Init(const Point3& p);
  XVecteur2& Init(const Vecteur3& v);
  XVecteur2& Init(const Point2& p);
  XVecteur2& Init(const Vecteur2& v);

  double operator*(const XVecteur2& v) const { return x * v.x + y * v.y; }
  XVecteur2 operator&(const XVecteur2& v) const { return XVecteur2(x * v.x, y * v.y); }
  XVecteur2 operator+(const XVecteur2& v) const { return XVecteur2(x + v.x, y + v.y); }
  XVecteur2 operator-(const XVecteur2& v) const { return XVecteur2(x - v.x, y - v.y); }
  XVecteur2 operator-() const { return XVecteur2(-x, -y); }
  XVecteur2 operator+() const { return *this; }
  XVecteur2 operator+=(const XVecteur2& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  XVecteur2 operator-=(const XVecteur2& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  XVecteur2 operator*(double s) const { return XVecteur2(x * s, y * s); }
  XVecteur2 operator/(double s) const { return XVecteur2(x / s, y / s); }
  XVecteur2 operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
  }
  XVecteur2 operator/=(double s) {
    x /= s;
    y /= s;
    return *this;
  }
  XPoint2 operator+(const XPoint2& p) const { return XPoint2(x + p.x, y + p.y); }

  // A scalar added to a vector: reported, except by +=.
  XVecteur2 operator+(double s) const;
  XVecteur2 operator-(double s) const;
  XVecteur2 operator+=(double s) {
    x += s;
    y += s;
    return *this;
  }
  XVecteur2 operator-=(double s);

  bool operator==(const XVecteur2& v) const { return x == v.x && y == v.y; }
  bool operator!=(const XVecteur2& v) const { return !(*this == v); }
  // Lengths compared exactly.
  bool operator<(const XVecteur2& v) const { return Norme() < v.Norme(); }
  bool operator>(const XVecteur2& v) const { return Norme() > v.Norme(); }
  bool operator<=(const XVecteur2& v) const { return Norme() <= v.Norme(); }
  bool operator>=(const XVecteur2& v) const { return Norme() >= v.Norme(); }
  bool operator<(double s) const { return Norme() < s; }
  bool operator>(double s) const { return Norme() > s; }
  bool operator<=(double s) const { return Norme() <= s; }
  bool operator>=(double s) const { return Norme() >= s; }
  bool operator==(double s) const { return Norme() == s; }
  bool operator!=(double s) const { return Norme() != s; }

  bool EstVide() const { return x == 0.0 && y == 0.0; }
  bool EstPresqueVide() const { return Norme() <= 1e-9; }
  bool IsCoherent() const { return x >= -1e20 && x <= 1e20 && y >= -1e20 && y <= 1e20; }
  double Norme() const { return std::sqrt(x * x + y * y); }

  // Rescales to length L: (0, 0) stays, L = 0 empties, a negative L reverses.
  // As XVecteur3::Normer: a vector whose squared length leaves the normal doubles is first
  // divided by its largest component; otherwise the length is taken as it always was.
  XVecteur2& Normer(double L) {
    if (x == 0.0 && y == 0.0) return *this;
    if (L == 0.0) {
      x = y = 0.0;
      return *this;
    }
    const double carre = x * x + y * y;
    if ((carre < std::numeric_limits<double>::min() ||
         carre > std::numeric_limits<double>::max()) &&
        std::isfinite(x) && std::isfinite(y)) {
      const double m = std::fmax(std::fabs(x), std::fabs(y));
      x /= m;
      y /= m;
    }
    double f = Norme() / L;
    x /= f;
    y /= f;
    return *this;
  }
  XVecteur2& Normer0(double L) {
    Normer(L);
    return Clean0();
  }
  XVecteur2& Allonger(double L) {
    XVecteur2 a(*this);
    a.Normer(L);
    x += a.x;
    y += a.y;
    return *this;
  }
  XVecteur2& Diminuer() { return Normer(1000.0); }
  XVecteur2& Clean0() {
    if (std::fabs(x) < 1e-6) x = 0.0;
    if (std::fabs(y) < 1e-6) y = 0.0;
    return *this;
  }
  XVecteur2& Limiter(const XVecteur2& lim);
  XVecteur2& Limiter(double L);

  XVecteur2 GetFauxVecteur() const { return GetFauxVecteur(1.0); }
  XVecteur2 GetFauxVecteur(double L) const {
    XVecteur2 r(*this);
    r.Normer(L);
    return r;
  }
  XVecteur2 GetOrtho() const { return XVecteur2(y, -x); }  // a quarter turn clockwise
  XVecteur2 Negatif() const { return XVecteur2(-std::fabs(x), -std::fabs(y)); }
  XVecteur2 Positif() const { return XVecteur2(std::fabs(x), std::fabs(y)); }

  bool EstParallele(const XVecteur2& v) const { return x * v.y == y * v.x; }
  bool EstOrtho(const XVecteur2& v) const { return x * v.x + y * v.y == 0.0; }
  bool EstPresqueParallele(const XVecteur2& v) const;
  bool EstPresqueOrtho(const XVecteur2& v) const;
  bool EstDeMemeSens(const XVecteur2& v) const;
};

inline XPoint2& XPoint2::Init(const XVecteur2& v) {
  x = v.x;
  y = v.y;
  return *this;
}
inline XVecteur2 XPoint2::operator-(const XPoint2& q) const { return XVecteur2(x - q.x, y - q.y); }
inline XPoint2 XPoint2::operator+(const XVecteur2& u) const { return XPoint2(x + u.x, y + u.y); }
inline XPoint2 XPoint2::operator-(const XVecteur2& u) const { return XPoint2(x - u.x, y - u.y); }
inline XPoint2 XPoint2::operator+=(const XVecteur2& u) {
  x += u.x;
  y += u.y;
  return *this;
}
inline XPoint2 XPoint2::operator-=(const XVecteur2& u) {
  x -= u.x;
  y -= u.y;
  return *this;
}
inline XVecteur2 XPoint2::GetFauxVecteur() const { return XVecteur2(0.0, 1.0); }
inline XVecteur2 XPoint2::GetFauxVecteur(double s) const { return XVecteur2(0.0, s); }

// Scalar on the left.
inline XPoint2 operator+(double s, const XPoint2& p) { return XPoint2(s + p.x, s + p.y); }
inline XPoint2 operator-(double s, const XPoint2& p) { return XPoint2(s - p.x, s - p.y); }
inline XVecteur2 operator*(double s, const XVecteur2& u) { return XVecteur2(s * u.x, s * u.y); }
XVecteur2 operator+(double s, const XVecteur2& u);  // reported
XVecteur2 operator-(double s, const XVecteur2& u);  // reported
inline bool operator<(double s, const XVecteur2& u) { return s < u.Norme(); }
inline bool operator>(double s, const XVecteur2& u) { return s > u.Norme(); }
inline bool operator<=(double s, const XVecteur2& u) { return s <= u.Norme(); }
inline bool operator>=(double s, const XVecteur2& u) { return s >= u.Norme(); }
inline bool operator==(double s, const XVecteur2& u) { return s == u.Norme(); }
inline bool operator!=(double s, const XVecteur2& u) { return s != u.Norme(); }

// The unsigned angle between u and v, 0 to pi; 0 when either is empty.
double Angle(const XVecteur2& u, const XVecteur2& v);

// Extremes. On points, and in the Lasso forms, component-wise; on vectors, Max and Min keep one of
// the vectors whole by length, ties to the later argument. Longer lists fold from the left; the
// one-pointer forms take the first four elements; the counted forms give (0, 0) for n <= 0.
XPoint2 MaxLasso(const XPoint2& a, const XPoint2& b);
XPoint2 MinLasso(const XPoint2& a, const XPoint2& b);
XPoint2 MaxLasso(const XPoint2& a, const XPoint2& b, const XPoint2& c);
XPoint2 MinLasso(const XPoint2& a, const XPoint2& b, const XPoint2& c);
XPoint2 MaxLasso(const XPoint2& a, const XPoint2& b, const XPoint2& c, const XPoint2& d);
XPoint2 MinLasso(const XPoint2& a, const XPoint2& b, const XPoint2& c, const XPoint2& d);
XPoint2 MaxLasso(const XPoint2* t);
XPoint2 MinLasso(const XPoint2* t);
XPoint2 MaxLasso(const XPoint2* t, int32_t n);
XPoint2 MinLasso(const XPoint2* t, int32_t n);
XPoint2 Max(const XPoint2& a, const XPoint2& b);
XPoint2 Min(const XPoint2& a, const XPoint2& b);
XPoint2 Max(const XPoint2& a, const XPoint2& b, const XPoint2& c);
XPoint2 Min(const XPoint2& a, const XPoint2& b, const XPoint2& c);
XPoint2 Max(const XPoint2& a, const XPoint2& b, const XPoint2& c, const XPoint2& d);
XPoint2 Min(const XPoint2& a, const XPoint2& b, const XPoint2& c, const XPoint2& d);
XPoint2 Max(const XPoint2* t);
XPoint2 Min(const XPoint2* t);
XPoint2 Max(const XPoint2* t, int32_t n);
XPoint2 Min(const XPoint2* t, int32_t n);

XVecteur2 MaxLasso(const XVecteur2& a, const XVecteur2& b);
XVecteur2 MinLasso(const XVecteur2& a, const XVecteur2& b);
XVecteur2 MaxLasso(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c);
XVecteur2 MinLasso(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c);
XVecteur2 MaxLasso(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c, const XVecteur2& d);
XVecteur2 MinLasso(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c, const XVecteur2& d);
XVecteur2 MaxLasso(const XVecteur2* t);
XVecteur2 MinLasso(const XVecteur2* t);
XVecteur2 MaxLasso(const XVecteur2* t, int32_t n);
XVecteur2 MinLasso(const XVecteur2* t, int32_t n);
XVecteur2 Max(const XVecteur2& a, const XVecteur2& b);
XVecteur2 Min(const XVecteur2& a, const XVecteur2& b);
XVecteur2 Max(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c);
XVecteur2 Min(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c);
XVecteur2 Max(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c, const XVecteur2& d);
XVecteur2 Min(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c, const XVecteur2& d);
XVecteur2 Max(const XVecteur2* t);
XVecteur2 Min(const XVecteur2* t);
XVecteur2 Max(const XVecteur2* t, int32_t n);
XVecteur2 Min(const XVecteur2* t, int32_t n);

// Centres: of two, three and four points (the midpoint of the midpoints), of the first four points
// of an array, and the centroid of n points ((0, 0) for n <= 0).
XPoint2 Milieu(const XPoint2& p, const XPoint2& q);
XPoint2 Milieu(const XPoint2& p, const XPoint2& q, const XPoint2& r);
XPoint2 Milieu(const XPoint2& p, const XPoint2& q, const XPoint2& r, const XPoint2& s);
XPoint2 Milieu(const XPoint2* t);
XPoint2 Milieu(const XPoint2* t, int32_t n);

// Plain values, stored inside records that are moved as bytes.
static_assert(std::is_trivially_copyable_v<XPoint2> && std::is_trivially_copyable_v<XVecteur2>);
