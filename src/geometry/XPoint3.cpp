// XPoint3 and XVecteur3: the operations kept out of line (those that report to the anomaly
// register, the conversions from the other point types, limits, angles and decompositions, and the
// nearest points on lines and segments, which go through XPlan).
#include "geometry/XPoint3.h"

#include <cmath>
#include <numbers>

#include "foundation/BilanPers.h"
#include "foundation/Numeric.h"
#include "geometry/Point2.h"
#include "geometry/Point3.h"
#include "geometry/PointT.h"
#include "geometry/XPlan.h"
#include "geometry/XPoint2.h"

namespace {
// The source text under which this file's reports are filed in the anomaly register.
const char kFichier[] = "Source/S2/Pers/S/PtVecX3";

void Signale(int32_t code, int32_t ligne, const char* classe) {
  gBilanPers.SetBug(code, ligne, kFichier, classe);
}

using Commun = PointT<XPoint3, XVecteur3, XPlan>;
}  // namespace

double PVX::epsilon = 1.0;

// ---- XPoint3 ----

XPoint3& XPoint3::Init(const Point3& p) {
  x = p.x;
  y = p.y;
  z = p.z;
  return *this;
}
XPoint3& XPoint3::Init(const Vecteur3& v) {
  x = v.x;
  y = v.y;
  z = v.z;
  return *this;
}
XPoint3& XPoint3::Init(const Point2& p) {
  x = p.x;
  y = p.y;
  z = 0.0;
  return *this;
}
XPoint3& XPoint3::Init(const Vecteur2& v) {
  x = v.x;
  y = v.y;
  z = 0.0;
  return *this;
}
XPoint3& XPoint3::Init(const XPoint2& p) {
  x = p.x;
  y = p.y;
  z = 0.0;
  return *this;
}
XPoint3& XPoint3::Init(const XVecteur2& v) {
  x = v.x;
  y = v.y;
  z = 0.0;
  return *this;
}

bool XPoint3::EstEntreX(const XPoint3& p1, const XPoint3& p2) const {
  return Signe(x - p1.x) * Signe(x - p2.x) < 1;
}

bool XPoint3::EstEntreY(const XPoint3& p1, const XPoint3& p2) const {
  return Signe(y - p1.y) * Signe(y - p2.y) < 1;
}

bool XPoint3::EstEntreZ(const XPoint3& p1, const XPoint3& p2) const {
  return Signe(z - p1.z) * Signe(z - p2.z) < 1;
}

double XPoint3::Barycentre(const XPoint3* p, const double* w, int32_t n) {
  if (n < 1) {
    Signale(506, __LINE__, "XPoint3");
    return 0.0;
  }
  XPoint3 acc = p[0];
  double total = w[0];
  for (int32_t i = 1; i < n; ++i) total = acc.Barycentre(acc, total, p[i], w[i]);
  *this = acc;
  return total;
}

// ---- XVecteur3 ----

XVecteur3& XVecteur3::Init(const Point3& p) {
  x = p.x;
  y = p.y;
  z = p.z;
  return *this;
}
XVecteur3& XVecteur3::Init(const Vecteur3& v) {
  x = v.x;
  y = v.y;
  z = v.z;
  return *this;
}
XVecteur3& XVecteur3::Init(const Point2& p) {
  x = p.x;
  y = p.y;
  z = 0.0;
  return *this;
}
XVecteur3& XVecteur3::Init(const Vecteur2& v) {
  x = v.x;
  y = v.y;
  z = 0.0;
  return *this;
}
XVecteur3& XVecteur3::Init(const XPoint2& p) {
  x = p.x;
  y = p.y;
  z = 0.0;
  return *this;
}
XVecteur3& XVecteur3::Init(const XVecteur2& v) {
  x = v.x;
  y = v.y;
  z = 0.0;
  return *this;
}

XVecteur3 XVecteur3::operator+(double s) const {
  Signale(907, __LINE__, "XVecteur3");
  return XVecteur3(x + s, y + s, z + s);
}

XVecteur3 XVecteur3::operator-(double s) const {
  Signale(614, __LINE__, "XVecteur3");
  return XVecteur3(x - s, y - s, z - s);
}

XVecteur3& XVecteur3::operator+=(double s) {
  Signale(616, __LINE__, "XVecteur3");
  x += s;
  y += s;
  z += s;
  return *this;
}

XVecteur3& XVecteur3::operator-=(double s) {
  Signale(617, __LINE__, "XVecteur3");
  x -= s;
  y -= s;
  z -= s;
  return *this;
}

// Divides by d = (largest magnitude - 1) / L + 1 when d exceeds 1. The factor is not rounded, as
// in the plane's vectors: a vector whose largest component exceeds 1 is always shrunk somewhat, also
// when it lies within the limit already ((500, 0, 0) with 1000 is divided by 1.499); only the long
// vectors' whole-number factor leaves such a vector alone.
XVecteur3& XVecteur3::Limiter(double L) {
  if (L == 0.0) return Init();
  double m = std::fmax(std::fabs(x), std::fmax(std::fabs(y), std::fabs(z)));
  double d = (m - 1.0) / L + 1.0;
  if (d > 1.0) *this /= d;
  return *this;
}

// Per component (magnitude - 1) / |limit| + 1; the largest of these and 1 divides the vector. A
// zero limit on a non-zero component cannot be met: reported, and the vector is emptied.
XVecteur3& XVecteur3::Limiter(const XVecteur3& lim) {
  if ((lim.x == 0.0 && x != 0.0) || (lim.y == 0.0 && y != 0.0) || (lim.z == 0.0 && z != 0.0)) {
    Signale(517, __LINE__, "XVecteur3");
    return Init();
  }
  double d = 1.0;
  if (lim.x != 0.0) d = std::fmax(d, (std::fabs(x) - 1.0) / std::fabs(lim.x) + 1.0);
  if (lim.y != 0.0) d = std::fmax(d, (std::fabs(y) - 1.0) / std::fabs(lim.y) + 1.0);
  if (lim.z != 0.0) d = std::fmax(d, (std::fabs(z) - 1.0) / std::fabs(lim.z) + 1.0);
  if (d > 1.0) *this /= d;
  return *this;
}

// The cosine is bounded to -1..1: rounding can carry it just past either end for (nearly) parallel
// vectors, and the angle there is 0 or pi.
double XVecteur3::Angle(const XVecteur3& v) const {
  double n = Norme() * v.Norme();
  if (n == 0.0) return 0.0;
  double c = (*this * v) / n;
  if (c > 1.0)
    c = 1.0;
  else if (c < -1.0)
    c = -1.0;
  return std::acos(c);
}

// The angle's signed distance from the nearer of 0 and pi.
bool XVecteur3::EstPetitAngle(const XVecteur3& v, double tol) const {
  double a = Angle(v);
  double b = a - arrondit(a / std::numbers::pi) * std::numbers::pi;
  return -tol < b && b < tol;
}

bool XVecteur3::EstDeMemeSens(const XVecteur3& v) const {
  return Commun::EstDeMemeSens(*this, v, [](double c) { return std::fabs(c); });
}

void XVecteur3::GetComposant(const XVecteur3& v1, const XVecteur3& v2, XVecteur3& c1,
                             XVecteur3& c2) const {
  Commun::GetComposant(*this, v1, v2, c1, c2);
}

void XVecteur3::GetComposant(const XVecteur3& v1, const XVecteur3& v2, const XVecteur3& v3,
                             XVecteur3& c1, XVecteur3& c2, XVecteur3& c3) const {
  Commun::GetComposant(*this, v1, v2, v3, c1, c2, c3);
}

// ---- points against segments and lines ----

bool XPoint3::EstEntreL(const XPoint3& p1, const XPoint3& p2) const {
  return Commun::EstEntreL(*this, p1, p2);
}

XPoint3 XPoint3::PlusProcheD(const XPoint3& p, const XVecteur3& v) const {
  return Commun::PlusProcheD(*this, p, v);
}

XPoint3 XPoint3::PlusProcheD(const XPoint3& p1, const XPoint3& p2) const {
  return PlusProcheD(p1, p2 - p1);
}

XPoint3 XPoint3::PlusProche(const XPoint3& p, const XVecteur3& v) const {
  return Commun::PlusProche(*this, p, v);
}

XPoint3 XPoint3::PlusProche(const XPoint3& p1, const XPoint3& p2) const {
  return Commun::PlusProche(*this, p1, p2, [](const XVecteur3& v) { return v.Norme(); });
}
