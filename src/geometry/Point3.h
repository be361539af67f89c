// Point3 and Vecteur3: the exact long-integer twins of XPoint3 and XVecteur3, used by the integer
// planes and lines of the hidden-line engine. Coordinate sums and products wrap in 32 bits;
// lengths, dot products, angles and the cross product are taken in doubles.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "geometry/PVX.h"

class XPoint3;
class XVecteur3;
class XPoint2;
class XVecteur2;
class Point2;
class Vecteur2;
class Vecteur3;

// Explicit 32-bit wrap-around for the integer coordinates.
namespace Entier32 {
inline int32_t Plus(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t Moins(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t Fois(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t Oppose(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
// Truncating division; the one quotient that does not fit (most negative by -1) wraps.
inline int32_t Divise(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<int64_t>(a) / b);
}
inline int32_t Gauche(int32_t a, int32_t n) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) << (n & 31));
}
inline int32_t Droite(int32_t a, int32_t n) { return a >> (n & 31); }
// Sign of a - b without overflow.
inline int Compare(int32_t a, int32_t b) { return (a > b) - (a < b); }
// |a - b| without overflow.
inline int64_t Ecart(int32_t a, int32_t b) {
  int64_t d = static_cast<int64_t>(a) - b;
  return d < 0 ? -d : d;
}
}  // namespace Entier32

class Point3 {
 public:
  int32_t x, y, z;

  constexpr Point3() : x(0), y(0), z(0) {}
  constexpr Point3(int32_t ax, int32_t ay, int32_t az) : x(ax), y(ay), z(az) {}

  Point3& Init() {
    x = y = z = 0;
    return *this;
  }
  Point3& Init(int32_t ax, int32_t ay, int32_t az) {
    x = ax;
    y = ay;
    z = az;
    return *this;
  }
  Point3& Init(int32_t v) {
    x = y = z = v;
    return *this;
  }
  Point3& Init(const Point3& p) {
    *this = p;
    return *this;
  }
  inline Point3& Init(const Vecteur3& v);
  Point3& Init(const Point2& p);
  Point3& Init(const Vecteur2& v);
  // From doubles: each coordinate truncated toward zero.
  Point3& Init(const XPoint3& p);
  Point3& Init(const XVecteur3& v);
  Point3& Init(const XPoint2& p);
  Point3& Init(const XVecteur2& v);
  Point3& InitCoef(int32_t a, int32_t b) {
    x = a;
    y = b;
    z = 0;
    return *this;
  }

  inline Vecteur3 operator-(const Point3& p) const;
  inline Point3 operator+(const Vecteur3& v) const;
  inline Point3 operator-(const Vecteur3& v) const;
  Point3 operator+(int32_t s) const {
    return Point3(Entier32::Plus(x, s), Entier32::Plus(y, s), Entier32::Plus(z, s));
  }
  Point3 operator-(int32_t s) const {
    return Point3(Entier32::Moins(x, s), Entier32::Moins(y, s), Entier32::Moins(z, s));
  }
  inline Point3& operator+=(const Vecteur3& v);
  inline Point3& operator-=(const Vecteur3& v);
  Point3& operator+=(int32_t s) { return *this = *this + s; }
  Point3& operator-=(int32_t s) { return *this = *this - s; }
  bool operator==(const Point3& p) const { return x == p.x && y == p.y && z == p.z; }
  bool operator!=(const Point3& p) const { return !(*this == p); }

  bool EstVide() const { return x == 0 && y == 0 && z == 0; }
  bool IsCoherent() const { return true; }  // every long lies within the +-1e20 bound

  // Nearness per coordinate within PVL::epsilon, ends included.
  bool EstProcheX(const Point3& p) const { return Entier32::Ecart(x, p.x) <= PVL::epsilon; }
  bool EstProcheY(const Point3& p) const { return Entier32::Ecart(y, p.y) <= PVL::epsilon; }
  bool EstProcheZ(const Point3& p) const { return Entier32::Ecart(z, p.z) <= PVL::epsilon; }
  bool EstProcheXY(const Point3& p) const { return EstProcheX(p) && EstProcheY(p); }
  bool EstProcheDe(const Point3& p) const {
    return EstProcheX(p) && EstProcheY(p) && EstProcheZ(p);
  }
  bool EstLoinDe(const Point3& p) const { return !EstProcheDe(p); }

  // Between two values, ends included (exact signs).
  bool EstEntreX(const Point3& p1, const Point3& p2) const { return Entre(x, p1.x, p2.x); }
  bool EstEntreY(const Point3& p1, const Point3& p2) const { return Entre(y, p1.y, p2.y); }
  bool EstEntreZ(const Point3& p1, const Point3& p2) const { return Entre(z, p1.z, p2.z); }
  bool EstEntre(const Point3& p1, const Point3& p2) const {
    return EstEntreX(p1, p2) && EstEntreY(p1, p2) && EstEntreZ(p1, p2);
  }
  bool EstEntreXY(const Point3& p1, const Point3& p2) const {
    return EstEntreX(p1, p2) && EstEntreY(p1, p2);
  }
  // On the segment p1 p2 within the coordinate tolerance.
  bool EstEntreL(const Point3& p1, const Point3& p2) const;

  // Feet of perpendiculars and nearest points, as for XPoint3, with integer planes: each result
  // truncated toward zero.
  Point3 PlusProcheD(const Point3& p, const Vecteur3& v) const;
  Point3 PlusProcheD(const Point3& p1, const Point3& p2) const;
  Point3 PlusProche(const Point3& p, const Vecteur3& v) const;
  // The three distances are truncated to whole units before they are compared.
  Point3 PlusProche(const Point3& p1, const Point3& p2) const;

  // this = (w1 p1 + w2 p2) / (w1 + w2), truncated; returns w1 + w2. The weighted sums are taken in
  // 64 bits; a zero weight sum leaves the point unchanged.
  int32_t Barycentre(const Point3& p1, int32_t w1, const Point3& p2, int32_t w2);
  // Running barycentre of n weighted points; returns the total weight (0 and a report for n < 1).
  int32_t Barycentre(const Point3* p, const int32_t* w, int32_t n);

  void MAJLasso(Point3& min, Point3& max) const {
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

  // The vertical vector (0, 0, d); (0, 0, 1000) without argument.
  inline Vecteur3 GetFauxVecteur(int32_t d) const;
  inline Vecteur3 GetFauxVecteur() const;

 private:
  static bool Entre(int32_t c, int32_t a, int32_t b) {
    return Entier32::Compare(c, a) * Entier32::Compare(c, b) < 1;
  }
};

class Vecteur3 {
 public:
  int32_t x, y, z;

  constexpr Vecteur3() : x(0), y(0), z(0) {}
  constexpr Vecteur3(int32_t ax, int32_t ay, int32_t az) : x(ax), y(ay), z(az) {}

  Vecteur3& Init() {
    x = y = z = 0;
    return *this;
  }
  Vecteur3& Init(int32_t ax, int32_t ay, int32_t az) {
    x = ax;
    y = ay;
    z = az;
    return *this;
  }
  Vecteur3& Init(int32_t v) {
    x = y = z = v;
    return *this;
  }
  Vecteur3& Init(const Vecteur3& v) {
    *this = v;
    return *this;
  }
  Vecteur3& Init(const Point3& p) {
    x = p.x;
    y = p.y;
    z = p.z;
    return *this;
  }
  Vecteur3& Init(const Point2& p);
  Vecteur3& Init(const Vecteur2& v);
  // From doubles: each component truncated toward zero.
  Vecteur3& Init(const XPoint3& p);
  Vecteur3& Init(const XVecteur3& v);
  Vecteur3& Init(const XPoint2& p);
  Vecteur3& Init(const XVecteur2& v);

  Vecteur3 operator+(const Vecteur3& v) const {
    return Vecteur3(Entier32::Plus(x, v.x), Entier32::Plus(y, v.y), Entier32::Plus(z, v.z));
  }
  Vecteur3 operator-(const Vecteur3& v) const {
    return Vecteur3(Entier32::Moins(x, v.x), Entier32::Moins(y, v.y), Entier32::Moins(z, v.z));
  }
  Point3 operator+(const Point3& p) const {
    return Point3(Entier32::Plus(x, p.x), Entier32::Plus(y, p.y), Entier32::Plus(z, p.z));
  }
  Vecteur3 operator-() const {
    return Vecteur3(Entier32::Oppose(x), Entier32::Oppose(y), Entier32::Oppose(z));
  }
  Vecteur3 operator+() const { return *this; }
  // Cross product in doubles; rescaled so that no component exceeds 1073741820 in magnitude, then
  // truncated toward zero.
  Vecteur3 operator^(const Vecteur3& v) const;
  // Dot product, in doubles.
  double operator*(const Vecteur3& v) const {
    return static_cast<double>(x) * v.x + static_cast<double>(y) * v.y +
           static_cast<double>(z) * v.z;
  }
  Vecteur3 operator*(int32_t s) const {
    return Vecteur3(Entier32::Fois(x, s), Entier32::Fois(y, s), Entier32::Fois(z, s));
  }
  // Times or divided by a double: each component truncated toward zero.
  Vecteur3 operator*(double s) const;
  Vecteur3 operator/(double s) const;
  // Truncating integer division; a zero divisor leaves the vector unchanged.
  Vecteur3 operator/(int32_t s) const {
    if (s == 0) return *this;
    return Vecteur3(Entier32::Divise(x, s), Entier32::Divise(y, s), Entier32::Divise(z, s));
  }
  Vecteur3 operator&(const Vecteur3& v) const {
    return Vecteur3(Entier32::Fois(x, v.x), Entier32::Fois(y, v.y), Entier32::Fois(z, v.z));
  }
  // Bit shifts by n modulo 32; >> is arithmetic (rounds toward minus infinity).
  Vecteur3 operator<<(int32_t n) const {
    return Vecteur3(Entier32::Gauche(x, n), Entier32::Gauche(y, n), Entier32::Gauche(z, n));
  }
  Vecteur3 operator>>(int32_t n) const {
    return Vecteur3(Entier32::Droite(x, n), Entier32::Droite(y, n), Entier32::Droite(z, n));
  }

  Vecteur3& operator+=(const Vecteur3& v) { return *this = *this + v; }
  Vecteur3& operator-=(const Vecteur3& v) { return *this = *this - v; }
  Vecteur3& operator*=(int32_t s) { return *this = *this * s; }
  Vecteur3& operator*=(double s) { return *this = *this * s; }
  Vecteur3& operator/=(int32_t s) { return *this = *this / s; }
  Vecteur3& operator/=(double s) { return *this = *this / s; }
  Vecteur3& operator<<=(int32_t n) { return *this = *this << n; }
  Vecteur3& operator>>=(int32_t n) { return *this = *this >> n; }

  // Adding a long to a vector is suspicious: each form reports an anomaly and still does it.
  Vecteur3 operator+(int32_t s) const;
  Vecteur3 operator-(int32_t s) const;
  Vecteur3& operator+=(int32_t s);
  Vecteur3& operator-=(int32_t s);

  bool operator==(const Vecteur3& v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(const Vecteur3& v) const { return !(*this == v); }
  // Two vectors compare by length.
  bool operator<(const Vecteur3& v) const { return Norme() < v.Norme(); }
  bool operator>(const Vecteur3& v) const { return Norme() > v.Norme(); }
  bool operator<=(const Vecteur3& v) const { return Norme() <= v.Norme(); }
  bool operator>=(const Vecteur3& v) const { return Norme() >= v.Norme(); }
  // A vector and a long: the length in doubles for the orderings, the length truncated to a whole
  // number for equality.
  bool operator<(int32_t s) const { return Norme() < s; }
  bool operator>(int32_t s) const { return Norme() > s; }
  bool operator<=(int32_t s) const { return Norme() <= s; }
  bool operator>=(int32_t s) const { return Norme() >= s; }
  bool operator==(int32_t s) const { return NormeEntiere() == s; }
  bool operator!=(int32_t s) const { return NormeEntiere() != s; }

  double Norme() const {
    double dx = x, dy = y, dz = z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  int32_t NormeEntiere() const;  // the length truncated toward zero
  int32_t SomXYZPlus() const;

  // Each component times L / length, truncated; empty stays empty, L = 0 empties.
  Vecteur3& Normer(int32_t L);
  // Divides the components by their greatest common divisor (at least 1): lowest terms.
  Vecteur3& Diminuer();
  Vecteur3& Allonger(int32_t L) {
    Vecteur3 a(*this);
    a.Normer(L);
    return *this += a;
  }
  Vecteur3& Limiter(int32_t L);
  Vecteur3& Limiter(const Vecteur3& lim);
  // Each component times n / 1048576000 (n a fixed-point fraction), truncated.
  Vecteur3& PrdReduit(int32_t n);

  Vecteur3 GetFauxVecteur(int32_t L) const {
    Vecteur3 r(*this);
    r.Normer(L);
    return r;
  }
  Vecteur3 GetFauxVecteur() const { return GetFauxVecteur(1000); }
  Vecteur3 GetOrtho() const {
    if (x != 0) return Vecteur3(y, Entier32::Oppose(x), 0);
    return Vecteur3(0, Entier32::Oppose(z), y);
  }
  // The cross product with v rescaled to length 16384.
  Vecteur3 DirOrtho(const Vecteur3& v) const {
    Vecteur3 r = *this ^ v;
    r.Normer(16384);
    return r;
  }
  Vecteur3 Negatif() const;
  Vecteur3 Positif() const;

  double Angle(const Vecteur3& v) const;
  double GetComposantLineaire(const Vecteur3& v) const {
    double n2 = v * v;
    if (n2 == 0.0) return 0.0;
    return (*this * v) / n2;
  }
  // out = projection of this on the line of v, truncated (v not empty).
  void GetComposant(const Vecteur3& v, Vecteur3& out) const { out = v * ((*this * v) / (v * v)); }
  double GetComposant(const Vecteur3& v) const {
    Vecteur3 p;
    GetComposant(v, p);
    return p.GetComposantLineaire(v);
  }
  void GetComposant(const Vecteur3& v1, const Vecteur3& v2, Vecteur3& c1, Vecteur3& c2) const;
  void GetComposant(const Vecteur3& v1, const Vecteur3& v2, const Vecteur3& v3, Vecteur3& c1,
                    Vecteur3& c2, Vecteur3& c3) const;

  bool EstVide() const { return x == 0 && y == 0 && z == 0; }
  bool EstPresqueVide() const { return Norme() <= 3.0; }
  bool IsCoherent() const { return true; }
  // Exactly parallel: the three product differences are zero.
  bool EstParallele(const Vecteur3& v) const;
  bool EstPresqueParallele(const Vecteur3& v) const { return EstPetitAngle(v, 0.001); }
  bool EstPetitAngle(const Vecteur3& v, double tol) const;
  bool EstOrtho(const Vecteur3& v) const { return *this * v == 0.0; }
  bool EstPresqueOrtho(const Vecteur3& v) const;
  bool EstDeMemeSens(const Vecteur3& v) const;
};

inline Point3& Point3::Init(const Vecteur3& v) {
  x = v.x;
  y = v.y;
  z = v.z;
  return *this;
}
inline Vecteur3 Point3::operator-(const Point3& p) const {
  return Vecteur3(Entier32::Moins(x, p.x), Entier32::Moins(y, p.y), Entier32::Moins(z, p.z));
}
inline Point3 Point3::operator+(const Vecteur3& v) const {
  return Point3(Entier32::Plus(x, v.x), Entier32::Plus(y, v.y), Entier32::Plus(z, v.z));
}
inline Point3 Point3::operator-(const Vecteur3& v) const {
  return Point3(Entier32::Moins(x, v.x), Entier32::Moins(y, v.y), Entier32::Moins(z, v.z));
}
inline Point3& Point3::operator+=(const Vecteur3& v) { return *this = *this + v; }
inline Point3& Point3::operator-=(const Vecteur3& v) { return *this = *this - v; }
inline Vecteur3 Point3::GetFauxVecteur(int32_t d) const { return Vecteur3(0, 0, d); }
inline Vecteur3 Point3::GetFauxVecteur() const { return Vecteur3(0, 0, 1000); }

// Plain values, stored inside records that are moved as bytes.
static_assert(std::is_trivially_copyable_v<Point3> && std::is_trivially_copyable_v<Vecteur3>);
