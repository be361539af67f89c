// Point3 and Vecteur3: the operations kept out of line (conversions from doubles, the rescaled
// cross product, greatest-common-divisor reduction, limits, angles, decompositions, the reports to
// the anomaly register, and the nearest points on lines and segments, which go through LPlan).
#include "geometry/Point3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "foundation/BilanPers.h"
#include "foundation/Numeric.h"
#include "geometry/LPlan.h"
#include "geometry/Point2.h"
#include "geometry/PointT.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"

namespace {
// The source text under which this file's reports are filed in the anomaly register.
const char kFichier[] = "Source/S2/Pers/S/PtVecL3";

void Signale(int32_t code, int32_t ligne, const char* classe) {
  gBilanPers.SetBug(code, ligne, kFichier, classe);
}

// The largest magnitude a component of an integer cross product may keep.
constexpr double kCroixMax = 1073741820.0;

int64_t Magnitude(int32_t v) { return std::llabs(static_cast<int64_t>(v)); }

using Commun = PointT<Point3, Vecteur3, LPlan>;
}  // namespace

int32_t PVL::epsilon = 1;

// ---- Point3 ----

Point3& Point3::Init(const Point2& p) {
  x = p.x;
  y = p.y;
  z = 0;
  return *this;
}
Point3& Point3::Init(const Vecteur2& v) {
  x = v.x;
  y = v.y;
  z = 0;
  return *this;
}
Point3& Point3::Init(const XPoint3& p) {
  x = SaturerLong(p.x);
  y = SaturerLong(p.y);
  z = SaturerLong(p.z);
  return *this;
}
Point3& Point3::Init(const XVecteur3& v) {
  x = SaturerLong(v.x);
  y = SaturerLong(v.y);
  z = SaturerLong(v.z);
  return *this;
}
Point3& Point3::Init(const XPoint2& p) {
  x = SaturerLong(p.x);
  y = SaturerLong(p.y);
  z = 0;
  return *this;
}
Point3& Point3::Init(const XVecteur2& v) {
  x = SaturerLong(v.x);
  y = SaturerLong(v.y);
  z = 0;
  return *this;
}

int32_t Point3::Barycentre(const Point3& p1, int32_t w1, const Point3& p2, int32_t w2) {
  int64_t w = static_cast<int64_t>(w1) + w2;
  if (w == 0) return Entier32::Plus(w1, w2);
  auto coord = [&](int32_t a, int32_t b) {
    return static_cast<int32_t>((static_cast<int64_t>(w1) * a + static_cast<int64_t>(w2) * b) / w);
  };
  x = coord(p1.x, p2.x);
  y = coord(p1.y, p2.y);
  z = coord(p1.z, p2.z);
  return Entier32::Plus(w1, w2);
}

int32_t Point3::Barycentre(const Point3* p, const int32_t* w, int32_t n) {
  if (n < 1) {
    Signale(469, __LINE__, "Point3");
    return 0;
  }
  Point3 acc = p[0];
  int32_t total = w[0];
  for (int32_t i = 1; i < n; ++i) total = acc.Barycentre(acc, total, p[i], w[i]);
  *this = acc;
  return total;
}

// ---- Vecteur3 ----

Vecteur3& Vecteur3::Init(const Point2& p) {
  x = p.x;
  y = p.y;
  z = 0;
  return *this;
}
Vecteur3& Vecteur3::Init(const Vecteur2& v) {
  x = v.x;
  y = v.y;
  z = 0;
  return *this;
}
Vecteur3& Vecteur3::Init(const XPoint3& p) {
  x = SaturerLong(p.x);
  y = SaturerLong(p.y);
  z = SaturerLong(p.z);
  return *this;
}
Vecteur3& Vecteur3::Init(const XVecteur3& v) {
  x = SaturerLong(v.x);
  y = SaturerLong(v.y);
  z = SaturerLong(v.z);
  return *this;
}
Vecteur3& Vecteur3::Init(const XPoint2& p) {
  x = SaturerLong(p.x);
  y = SaturerLong(p.y);
  z = 0;
  return *this;
}
Vecteur3& Vecteur3::Init(const XVecteur2& v) {
  x = SaturerLong(v.x);
  y = SaturerLong(v.y);
  z = 0;
  return *this;
}

// Each component is a product difference in doubles. When the largest magnitude exceeds 1073741820,
// all three are scaled by 1073741820 / that magnitude (the largest then lands on 1073741820
// exactly); each is then truncated toward zero.
Vecteur3 Vecteur3::operator^(const Vecteur3& v) const {
  double cx = ProduitEnCroix(y, v.z, z, v.y);
  double cy = ProduitEnCroix(z, v.x, x, v.z);
  double cz = ProduitEnCroix(x, v.y, y, v.x);
  double m = std::fmax(std::fabs(cx), std::fmax(std::fabs(cy), std::fabs(cz)));
  if (m > kCroixMax) {
    cx = cx / m * kCroixMax;
    cy = cy / m * kCroixMax;
    cz = cz / m * kCroixMax;
  }
  return Vecteur3(SaturerLong(cx), SaturerLong(cy), SaturerLong(cz));
}

Vecteur3 Vecteur3::operator*(double s) const {
  return Vecteur3(SaturerLong(x * s), SaturerLong(y * s), SaturerLong(z * s));
}

Vecteur3 Vecteur3::operator/(double s) const {
  return Vecteur3(SaturerLong(x / s), SaturerLong(y / s), SaturerLong(z / s));
}

Vecteur3 Vecteur3::operator+(int32_t s) const {
  Signale(603, __LINE__, "Vecteur3");
  return Vecteur3(Entier32::Plus(x, s), Entier32::Plus(y, s), Entier32::Plus(z, s));
}

Vecteur3 Vecteur3::operator-(int32_t s) const {
  Signale(604, __LINE__, "Vecteur3");
  return Vecteur3(Entier32::Moins(x, s), Entier32::Moins(y, s), Entier32::Moins(z, s));
}

Vecteur3& Vecteur3::operator+=(int32_t s) {
  Signale(605, __LINE__, "Vecteur3");
  x = Entier32::Plus(x, s);
  y = Entier32::Plus(y, s);
  z = Entier32::Plus(z, s);
  return *this;
}

Vecteur3& Vecteur3::operator-=(int32_t s) {
  Signale(606, __LINE__, "Vecteur3");
  x = Entier32::Moins(x, s);
  y = Entier32::Moins(y, s);
  z = Entier32::Moins(z, s);
  return *this;
}

int32_t Vecteur3::NormeEntiere() const { return SaturerLong(Norme()); }

int32_t Vecteur3::SomXYZPlus() const {
  return Entier32::Plus(Entier32::Plus(Abs(x), Abs(y)), Abs(z));
}

Vecteur3& Vecteur3::Normer(int32_t L) {
  if (EstVide()) return *this;
  if (L == 0) return Init();
  double f = L / Norme();
  x = SaturerLong(x * f);
  y = SaturerLong(y * f);
  z = SaturerLong(z * f);
  return *this;
}

Vecteur3& Vecteur3::Diminuer() {
  int32_t g = PGCD(x, y, z);
  if (g > 1) {
    x /= g;
    y /= g;
    z /= g;
  }
  return *this;
}

// Divides by d = (largest magnitude - 1) / L + 1 (integer division) when d exceeds 1.
Vecteur3& Vecteur3::Limiter(int32_t L) {
  if (L == 0) return Init();
  int64_t m = std::max(Magnitude(x), std::max(Magnitude(y), Magnitude(z)));
  int64_t d = (m - 1) / L + 1;
  if (d > 1) {
    x = static_cast<int32_t>(x / d);
    y = static_cast<int32_t>(y / d);
    z = static_cast<int32_t>(z / d);
  }
  return *this;
}

// The smallest whole divisor that brings each component within its limit; a zero limit on a
// non-zero component cannot be met: reported, and the vector is emptied.
Vecteur3& Vecteur3::Limiter(const Vecteur3& lim) {
  if ((lim.x == 0 && x != 0) || (lim.y == 0 && y != 0) || (lim.z == 0 && z != 0)) {
    Signale(493, __LINE__, "Vecteur3");
    return Init();
  }
  int64_t d = 1;
  auto terme = [&](int32_t c, int32_t l) {
    if (l != 0) d = std::max(d, (Magnitude(c) - 1) / Magnitude(l) + 1);
  };
  terme(x, lim.x);
  terme(y, lim.y);
  terme(z, lim.z);
  if (d > 1) {
    x = static_cast<int32_t>(x / d);
    y = static_cast<int32_t>(y / d);
    z = static_cast<int32_t>(z / d);
  }
  return *this;
}

Vecteur3& Vecteur3::PrdReduit(int32_t n) {
  x = ::PrdReduit(x, n);
  y = ::PrdReduit(y, n);
  z = ::PrdReduit(z, n);
  return *this;
}

Vecteur3 Vecteur3::Negatif() const {
  return Vecteur3(Entier32::Oppose(Abs(x)), Entier32::Oppose(Abs(y)), Entier32::Oppose(Abs(z)));
}
Vecteur3 Vecteur3::Positif() const { return Vecteur3(Abs(x), Abs(y), Abs(z)); }

// As in doubles, the cosine is bounded to -1..1.
double Vecteur3::Angle(const Vecteur3& v) const {
  double n = Norme() * v.Norme();
  if (n == 0.0) return 0.0;
  double c = (*this * v) / n;
  if (c > 1.0)
    c = 1.0;
  else if (c < -1.0)
    c = -1.0;
  return std::acos(c);
}

bool Vecteur3::EstPetitAngle(const Vecteur3& v, double tol) const {
  double a = Angle(v);
  double b = a - arrondit(a / std::numbers::pi) * std::numbers::pi;
  return -tol < b && b < tol;
}

bool Vecteur3::EstPresqueOrtho(const Vecteur3& v) const {
  double e = std::fabs(Angle(v)) - std::numbers::pi / 2.0;
  return -0.001 < e && e < 0.001;
}

bool Vecteur3::EstParallele(const Vecteur3& v) const {
  return TestEnCroix(x, v.y, v.x, y) && TestEnCroix(y, v.z, v.y, z) && TestEnCroix(z, v.x, v.z, x);
}

bool Vecteur3::EstDeMemeSens(const Vecteur3& v) const {
  return Commun::EstDeMemeSens(*this, v, Magnitude);
}

// The normals are reduced to lowest terms and each component of the result truncated toward zero.
void Vecteur3::GetComposant(const Vecteur3& v1, const Vecteur3& v2, Vecteur3& c1,
                            Vecteur3& c2) const {
  Commun::GetComposant(*this, v1, v2, c1, c2);
}

void Vecteur3::GetComposant(const Vecteur3& v1, const Vecteur3& v2, const Vecteur3& v3,
                            Vecteur3& c1, Vecteur3& c2, Vecteur3& c3) const {
  Commun::GetComposant(*this, v1, v2, v3, c1, c2, c3);
}

// ---- points against segments and lines, with integer planes ----

bool Point3::EstEntreL(const Point3& p1, const Point3& p2) const {
  return Commun::EstEntreL(*this, p1, p2);
}

Point3 Point3::PlusProcheD(const Point3& p, const Vecteur3& v) const {
  return Commun::PlusProcheD(*this, p, v);
}

Point3 Point3::PlusProcheD(const Point3& p1, const Point3& p2) const {
  return PlusProcheD(p1, p2 - p1);
}

Point3 Point3::PlusProche(const Point3& p, const Vecteur3& v) const {
  return Commun::PlusProche(*this, p, v);
}

// The three distances are truncated to whole units before they are compared.
Point3 Point3::PlusProche(const Point3& p1, const Point3& p2) const {
  return Commun::PlusProche(*this, p1, p2, [](const Vecteur3& v) { return v.NormeEntiere(); });
}
