// XPoint3 and XVecteur3: the world point and vector of the whole system, in doubles (one unit is
// 10 micrometres; stored directions have length 1000). Plain values, inline arithmetic; the anomaly
// reports of suspicious uses go to the anomaly register from XPoint3.cpp.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "foundation/Numeric.h"
#include "geometry/PVX.h"

class XVecteur3;
class XPoint2;
class XVecteur2;
class Point3;
class Vecteur3;
class Point2;
class Vecteur2;

class XPoint3 {
 public:
  double x, y, z;

  constexpr XPoint3() : x(0.0), y(0.0), z(0.0) {}
  constexpr XPoint3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

  XPoint3& Init() {
    x = y = z = 0.0;
    return *this;
  }
  XPoint3& Init(double ax, double ay, double az) {
    x = ax;
    y = ay;
    z = az;
    return *this;
  }
  XPoint3& Init(double v) {
    x = y = z = v;
    return *this;
  }
  XPoint3& Init(const XPoint3& p) {
    *this = p;
    return *this;
  }
  inline XPoint3& Init(const XVecteur3& v);
  XPoint3& Init(const Point3& p);
  XPoint3& Init(const Vecteur3& v);
  XPoint3& Init(const Point2& p);
  XPoint3& Init(const Vecteur2& v);
  XPoint3& Init(const XPoint2& p);
  XPoint3& Init(const XVecteur2& v);

  inline XVecteur3 operator-(const XPoint3& p) const;
  inline XPoint3 operator+(const XVecteur3& v) const;
  inline XPoint3 operator-(const XVecteur3& v) const;
  XPoint3 operator+(double s) const { return XPoint3(x + s, y + s, z + s); }
  XPoint3 operator-(double s) const { return XPoint3(x - s, y - s, z - s); }
  inline XPoint3& operator+=(const XVecteur3& v);
  inline XPoint3& operator-=(const XVecteur3& v);
  XPoint3& operator+=(double s) {
    x += s;
    y += s;
    z += s;
    return *this;
  }
  XPoint3& operator-=(double s) {
    x -= s;
    y -= s;
    z -= s;
    return *this;
  }
  bool operator==(const XPoint3& p) const { return x == p.x && y == p.y && z == p.z; }
  bool operator!=(const XPoint3& p) const { return !(*this == p); }

  bool EstVide() const { return x == 0.0 && y == 0.0 && z == 0.0; }
  bool IsCoherent() const {
    return x >= -1e20 && x <= 1e20 && y >= -1e20 && y <= 1e20 && z >= -1e20 && z <= 1e20;
  }

  // Nearness per coordinate within PVX::epsilon, ends included.
  inline bool EstProcheX(const XPoint3& p) const;
  inline bool EstProcheY(const XPoint3& p) const;
  inline bool EstProcheZ(const XPoint3& p) const;
  bool EstProcheXY(const XPoint3& p) const { return EstProcheX(p) && EstProcheY(p); }
  bool EstProcheDe(const XPoint3& p) const {
    return EstProcheX(p) && EstProcheY(p) && EstProcheZ(p);
  }
  bool EstLoinDe(const XPoint3& p) const { return !EstProcheDe(p); }

  // Between two values, ends included, with the 0.001 zero band of Signe.
  bool EstEntreX(const XPoint3& p1, const XPoint3& p2) const;
  bool EstEntreY(const XPoint3& p1, const XPoint3& p2) const;
  bool EstEntreZ(const XPoint3& p1, const XPoint3& p2) const;
  bool EstEntre(const XPoint3& p1, const XPoint3& p2) const {
    return EstEntreX(p1, p2) && EstEntreY(p1, p2) && EstEntreZ(p1, p2);
  }
  bool EstEntreXY(const XPoint3& p1, const XPoint3& p2) const {
    return EstEntreX(p1, p2) && EstEntreY(p1, p2);
  }
  // On the segment p1 p2 within the coordinate tolerance.
  bool EstEntreL(const XPoint3& p1, const XPoint3& p2) const;

  // The foot of the perpendicular from this point on the infinite line through p along v (this
  // point itself, and a report, for an empty v); on the line through p1 and p2.
  XPoint3 PlusProcheD(const XPoint3& p, const XVecteur3& v) const;
  XPoint3 PlusProcheD(const XPoint3& p1, const XPoint3& p2) const;
  // The point of the half-line from p along v nearest to this point.
  XPoint3 PlusProche(const XPoint3& p, const XVecteur3& v) const;
  // The point of the segment p1 p2 nearest to this point.
  XPoint3 PlusProche(const XPoint3& p1, const XPoint3& p2) const;

  // this = (w1 p1 + w2 p2) / (w1 + w2); returns w1 + w2 (the caller keeps the sum non-zero).
  double Barycentre(const XPoint3& p1, double w1, const XPoint3& p2, double w2) {
    double w = w1 + w2;
    x = (w1 * p1.x + w2 * p2.x) / w;
    y = (w1 * p1.y + w2 * p2.y) / w;
    z = (w1 * p1.z + w2 * p2.z) / w;
    return w;
  }
  // Running barycentre of n weighted points; returns the total weight (0 and a report for n < 1).
  double Barycentre(const XPoint3* p, const double* w, int32_t n);

  // Widens the box min..max so that it holds this point.
  void MAJLasso(XPoint3& min, XPoint3& max) const {
    if (x < min.x)
      min.x = x;
    else if (x > max.x)
      max.x = x;
    if (y < min.y)
      min.y = y;
    else if (y > max.y)
      max.y = y;
    if (z < min.z)
      min.z = z;
    else if (z > max.z)
      max.z = z;
  }

  // The vertical vector (0, 0, d) whatever the point; (0, 0, 1) without argument.
  inline XVecteur3 GetFauxVecteur(double d) const;
  inline XVecteur3 GetFauxVecteur() const;
};

class XVecteur3 {
 public:
  double x, y, z;

  constexpr XVecteur3() : x(0.0), y(0.0), z(0.0) {}
  constexpr XVecteur3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

  XVecteur3& Init() {
    x = y = z = 0.0;
    return *this;
  }
  XVecteur3& Init(double ax, double ay, double az) {
    x = ax;
    y = ay;
    z = az;
    return *this;
  }
  XVecteur3& Init(double v) {
    x = y = z = v;
    return *this;
  }
  XVecteur3& Init(const XVecteur3& v) {
    *this = v;
    return *this;
  }
  XVecteur3& Init(const XPoint3& p) {
    x = p.x;
    y = p.y;
    z = p.z;
    return *this;
  }
  XVecteur3& Init(const Point3& p);
  XVecteur3& Init(const Vecteur3& v);
  XVecteur3& Init(const Point2& p);
  XVecteur3& Init(const Vecteur2& v);
  XVecteur3& Init(const XPoint2& p);
  XVecteur3& Init(const XVecteur2& v);

  XVecteur3 operator+(const XVecteur3& v) const { return XVecteur3(x + v.x, y + v.y, z + v.z); }
  XVecteur3 operator-(const XVecteur3& v) const { return XVecteur3(x - v.x, y - v.y, z - v.z); }
  XPoint3 operator+(const XPoint3& p) const { return XPoint3(x + p.x, y + p.y, z + p.z); }
  XVecteur3 operator-() const { return XVecteur3(-x, -y, -z); }
  XVecteur3 operator+() const { return *this; }
  // Cross product.
  XVecteur3 operator^(const XVecteur3& v) const {
    return XVecteur3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
  }
  double operator*(const XVecteur3& v) const { return x * v.x + y * v.y + z * v.z; }
  XVecteur3 operator*(double s) const { return XVecteur3(x * s, y * s, z * s); }
  XVecteur3 operator/(double s) const { return XVecteur3(x / s, y / s, z / s); }
  XVecteur3 operator&(const XVecteur3& v) const { return XVecteur3(x * v.x, y * v.y, z * v.z); }
  // Times 2^n, times 0.5^n; the factor is built by n doublings or halvings (n <= 0: unchanged).
  XVecteur3 operator<<(int32_t n) const {
    XVecteur3 r(*this);
    r <<= n;
    return r;
  }
  XVecteur3 operator>>(int32_t n) const {
    XVecteur3 r(*this);
    r >>= n;
    return r;
  }

  XVecteur3& operator+=(const XVecteur3& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  XVecteur3& operator-=(const XVecteur3& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  XVecteur3& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  XVecteur3& operator/=(double s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  // (The loops stop once the factor has reached infinity or 0: further steps cannot change it.)
  XVecteur3& operator<<=(int32_t n) {
    double f = 1.0;
    for (int32_t i = 0; i < n && !std::isinf(f); ++i) f *= 2.0;
    return *this *= f;
  }
  XVecteur3& operator>>=(int32_t n) {
    double f = 1.0;
    for (int32_t i = 0; i < n && f != 0.0; ++i) f *= 0.5;
    return *this *= f;
  }

  // Adding a scalar to a vector is suspicious: each form reports an anomaly and still does it.
  XVecteur3 operator+(double s) const;
  XVecteur3 operator-(double s) const;
  XVecteur3& operator+=(double s);
  XVecteur3& operator-=(double s);

  bool operator==(const XVecteur3& v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(const XVecteur3& v) const { return !(*this == v); }
  // Two vectors compare by length, exactly.
  bool operator<(const XVecteur3& v) const { return Norme() < v.Norme(); }
  bool operator>(const XVecteur3& v) const { return Norme() > v.Norme(); }
  bool operator<=(const XVecteur3& v) const { return Norme() <= v.Norme(); }
  bool operator>=(const XVecteur3& v) const { return Norme() >= v.Norme(); }
  // A vector and a double: the length against the double.
  bool operator<(double s) const { return Norme() < s; }
  bool operator>(double s) const { return Norme() > s; }
  bool operator<=(double s) const { return Norme() <= s; }
  bool operator>=(double s) const { return Norme() >= s; }
  bool operator==(double s) const { return Norme() == s; }
  bool operator!=(double s) const { return Norme() != s; }

  double Norme() const { return std::sqrt(x * x + y * y + z * z); }
  double SomXYZPlus() const { return std::fabs(x) + std::fabs(y) + std::fabs(z); }

  // Rescales to length L: an empty vector stays empty, L = 0 empties, a negative L reverses.
  // When the squared length leaves the normal doubles (components below about 1e-154 square to
  // nothing, above about 1e154 to infinity) the vector is first divided by its largest component,
  // so that a tiny or huge vector still comes out of length L; otherwise the length is taken
  // as it always was.
  XVecteur3& Normer(double L) {
    if (x == 0.0 && y == 0.0 && z == 0.0) return *this;
    if (L == 0.0) {
      x = y = z = 0.0;
      return *this;
    }
    const double carre = x * x + y * y + z * z;
    if ((carre < std::numeric_limits<double>::min() ||
         carre > std::numeric_limits<double>::max()) &&
        std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
      const double m = std::fmax(std::fabs(x), std::fmax(std::fabs(y), std::fabs(z)));
      x /= m;
      y /= m;
      z /= m;
    }
    double f = Norme() / L;
    x /= f;
    y /= f;
    z /= f;
    return *this;
  }
  // Directions and normals are stored with length 1000.
  XVecteur3& Diminuer() { return Normer(1000.0); }
  XVecteur3& Normer0(double L) {
    Normer(L);
    return Clean0();
  }
  // Components below 1e-6 in magnitude become exactly 0.
  XVecteur3& Clean0() {
    if (std::fabs(x) < 1e-6) x = 0.0;
    if (std::fabs(y) < 1e-6) y = 0.0;
    if (std::fabs(z) < 1e-6) z = 0.0;
    return *this;
  }
  // Lengthens by d (a negative d shortens).
  XVecteur3& Allonger(double d) {
    XVecteur3 a(*this);
    a.Normer(d);
    return *this += a;
  }
  XVecteur3& Limiter(double L);
  XVecteur3& Limiter(const XVecteur3& lim);
  // Each component times n / 1048576000 (n a fixed-point fraction).
  XVecteur3& PrdReduit(int32_t n) {
    x = ::PrdReduit(x, n);
    y = ::PrdReduit(y, n);
    z = ::PrdReduit(z, n);
    return *this;
  }

  XVecteur3 GetFauxVecteur(double L) const {
    XVecteur3 r(*this);
    r.Normer(L);
    return r;
  }
  XVecteur3 GetFauxVecteur() const { return GetFauxVecteur(1.0); }
  // A perpendicular vector: (y, -x, 0), or (0, -z, y) when x is exactly 0.
  XVecteur3 GetOrtho() const {
    if (x != 0.0) return XVecteur3(y, -x, 0.0);
    return XVecteur3(0.0, -z, y);
  }
  // The cross product with v rescaled to length 16384 (empty for parallel vectors).
  XVecteur3 DirOrtho(const XVecteur3& v) const {
    XVecteur3 r = *this ^ v;
    r.Normer(16384.0);
    return r;
  }
  XVecteur3 Negatif() const { return XVecteur3(-std::fabs(x), -std::fabs(y), -std::fabs(z)); }
  XVecteur3 Positif() const { return XVecteur3(std::fabs(x), std::fabs(y), std::fabs(z)); }

  // The angle with v in radians, 0 to pi; 0 when either vector is empty.
  double Angle(const XVecteur3& v) const;
  // (this . v) / |v|^2; 0 when v is empty.
  double GetComposantLineaire(const XVecteur3& v) const {
    double n2 = v * v;
    if (n2 == 0.0) return 0.0;
    return (*this * v) / n2;
  }
  // out = projection of this on the line of v (v not empty).
  void GetComposant(const XVecteur3& v, XVecteur3& out) const { out = v * ((*this * v) / (v * v)); }
  // The coefficient k of that projection, k v.
  double GetComposant(const XVecteur3& v) const {
    XVecteur3 p;
    GetComposant(v, p);
    return p.GetComposantLineaire(v);
  }
  // Splits this along v1 and the plane spanned by v2 and v1 ^ v2: this = c1 + c2.
  void GetComposant(const XVecteur3& v1, const XVecteur3& v2, XVecteur3& c1, XVecteur3& c2) const;
  // Splits this along three directions: this = c1 + c2 + c3.
  void GetComposant(const XVecteur3& v1, const XVecteur3& v2, const XVecteur3& v3, XVecteur3& c1,
                    XVecteur3& c2, XVecteur3& c3) const;

  bool EstVide() const { return x == 0.0 && y == 0.0 && z == 0.0; }
  bool EstPresqueVide() const { return Norme() <= 1e-9; }
  bool IsCoherent() const {
    return x >= -1e20 && x <= 1e20 && y >= -1e20 && y <= 1e20 && z >= -1e20 && z <= 1e20;
  }
  // Exactly parallel: the cross product is exactly empty (an empty vector is parallel to all).
  bool EstParallele(const XVecteur3& v) const { return (*this ^ v).EstVide(); }
  bool EstPresqueParallele(const XVecteur3& v) const { return EstPetitAngle(v, 1e-6); }
  // The angle, brought to the nearest multiple of pi, lies strictly within -tol..tol.
  bool EstPetitAngle(const XVecteur3& v, double tol) const;
  bool EstOrtho(const XVecteur3& v) const { return *this * v == 0.0; }
  bool EstPresqueOrtho(const XVecteur3& v) const {
    XVecteur3 u(*this), w(v);
    u.Normer(1.0);
    w.Normer(1.0);
    return std::fabs(u * w) < 1e-6;
  }
  // Same sense along this vector's dominant axis, with the zero band of Signe.
  bool EstDeMemeSens(const XVecteur3& v) const;
};

inline XPoint3& XPoint3::Init(const XVecteur3& v) {
  x = v.x;
  y = v.y;
  z = v.z;
  return *this;
}
inline XVecteur3 XPoint3::operator-(const XPoint3& p) const {
  return XVecteur3(x - p.x, y - p.y, z - p.z);
}
inline XPoint3 XPoint3::operator+(const XVecteur3& v) const {
  return XPoint3(x + v.x, y + v.y, z + v.z);
}
inline XPoint3 XPoint3::operator-(const XVecteur3& v) const {
  return XPoint3(x - v.x, y - v.y, z - v.z);
}
inline XPoint3& XPoint3::operator+=(const XVecteur3& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  return *this;
}
inline XPoint3& XPoint3::operator-=(const XVecteur3& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  return *this;
}
inline XVecteur3 XPoint3::GetFauxVecteur(double d) const { return XVecteur3(0.0, 0.0, d); }
inline XVecteur3 XPoint3::GetFauxVecteur() const { return XVecteur3(0.0, 0.0, 1.0); }

inline bool XPoint3::EstProcheX(const XPoint3& p) const {
  return std::fabs(x - p.x) <= PVX::epsilon;
}
inline bool XPoint3::EstProcheY(const XPoint3& p) const {
  return std::fabs(y - p.y) <= PVX::epsilon;
}
inline bool XPoint3::EstProcheZ(const XPoint3& p) const {
  return std::fabs(z - p.z) <= PVX::epsilon;
}

// Plain values, stored inside records that are moved as bytes.
static_assert(std::is_trivially_copyable_v<XPoint3> && std::is_trivially_copyable_v<XVecteur3>);
