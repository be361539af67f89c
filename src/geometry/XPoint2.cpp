// XPoint2 and XVecteur2: conversions, the reported scalar forms, limits, sense and angle tests, and
// the free extremes and centres of the plane in doubles.
#include "geometry/XPoint2.h"

#include <cmath>
#include <numbers>

#include "foundation/BilanPers.h"
#include "foundation/Numeric.h"
#include "geometry/PlierTableau.h"
#include "geometry/Point2.h"
#include "geometry/Point3.h"
#include "geometry/XPoint3.h"

namespace {
// Reports of this file are filed under this source text and these reporting lines.
const char kFichier[] = "Source/S2/Pers/S/PtVecX2";

// Callers pass ligne as a fixed literal instead of __LINE__, so moving code around in this file
// leaves the reported positions unchanged. Keep the literals as they are when editing.
void Signale(int32_t code, int32_t ligne, const char* classe) {
  gBilanPers.SetBug(code, ligne, kFichier, classe);
}

// Each axis is taken on its own, so the result may be none of the inputs: (1, 5) and (3, 2) give
// the box corner (3, 5). std::fmax returns the other operand when one is NaN, so a NaN coordinate
// is dropped as long as the other point has a number there.
XPoint2 MaxPt(const XPoint2& a, const XPoint2& b) {
  return XPoint2(std::fmax(a.x, b.x), std::fmax(a.y, b.y));
}
XPoint2 MinPt(const XPoint2& a, const XPoint2& b) {
  return XPoint2(std::fmin(a.x, b.x), std::fmin(a.y, b.y));
}
XVecteur2 MaxComp(const XVecteur2& a, const XVecteur2& b) {
  return XVecteur2(std::fmax(a.x, b.x), std::fmax(a.y, b.y));
}
XVecteur2 MinComp(const XVecteur2& a, const XVecteur2& b) {
  return XVecteur2(std::fmin(a.x, b.x), std::fmin(a.y, b.y));
}
// By length, ties to the later argument.
XVecteur2 MaxLg(const XVecteur2& a, const XVecteur2& b) { return a.Norme() > b.Norme() ? a : b; }
XVecteur2 MinLg(const XVecteur2& a, const XVecteur2& b) { return a.Norme() < b.Norme() ? a : b; }

}  // namespace

// ---- XPoint2 ----

XPoint2& XPoint2::Init(const XPoint3& p) {
  // Keeps x and y and drops z, a projection along the z axis; two points differing only in height
  // become the same 2D point.
  x = p.x;
  y = p.y;
  return *this;
}
XPoint2& XPoint2::Init(const XVecteur3& v) {
  x = v.x;
  y = v.y;
  return *this;
}
XPoint2& XPoint2::Init(const Point3& p) {
  x = p.x;
  y = p.y;
  return *this;
}
XPoint2& XPoint2::Init(const Vecteur3& v) {
  x = v.x;
  y = v.y;
  return *this;
}
XPoint2& XPoint2::Init(const Point2& p) {
  x = p.x;
  y = p.y;
  return *this;
}
XPoint2& XPoint2::Init(const Vecteur2& v) {
  x = v.x;
  y = v.y;
  return *this;
}

// The two signs differ only when x lies strictly between the ends, so a and b may come in either
// order. With ends 0 and 10, x = 4 gives 1 * -1 = -1 and true; x = 10 gives 1 * 0 = 0 and false. A
// coordinate that Signe treats as equal to an end counts as outside.
bool XPoint2::EstEntreX(const XPoint2& a, const XPoint2& b) const {
  return Signe(x - a.x) * Signe(x - b.x) < 0;
}
bool XPoint2::EstEntreY(const XPoint2& a, const XPoint2& b) const {
  return Signe(y - a.y) * Signe(y - b.y) < 0;
}

// Returns the accumulated weight and stores the centre in this point. With n below 1 the call is
// reported, 0 is returned and the point keeps its old value.
double XPoint2::Barycentre(const XPoint2* p, const double* w, int32_t n) {
  if (n < 1) {
    Signale(498, 234, "XPoint2");
    return 0.0;
  }
  // The sum builds up in a local and is stored only after the loop, so p may include this very
  // point without being disturbed midway.
  XPoint2 acc = p[0];
  double total = w[0];
  // acc is both the target and the first operand, so the pairwise Barycentre must read its inputs
  // before overwriting them. Its return value becomes the weight that acc carries into the next
  // step.
  for (int32_t i = 1; i < n; ++i) total = acc.Barycentre(acc, total, p[i], w[i]);
  *this = acc;
  return total;
}

// ---- XVecteur2 ----

XVecteur2& XVecteur2::Init(const XPoint3& p) {
  x = p.x;
  y = p.y;
  return *this;
}
XVecteur2& XVecteur2::Init(const XVecteur3& v) {
  x = v.x;
  y = v.y;
  return *this;
}
XVecteur2& XVecteur2::Init(const Point3& p) {
  x = p.x;
  y = p.y;
  return *this;
}
XVecteur2& XVecteur2::Init(const Vecteur3& v) {
  x = v.x;
  y = v.y;
  return *this;
}
XVecteur2& XVecteur2::Init(const Point2& p) {
  x = p.x;
  y = p.y;
  return *this;
}
XVecteur2& XVecteur2::Init(const Vecteur2& v) {
  x = v.x;
  y = v.y;
  return *this;
}

// The scalar forms report the call but still compute, applying s to both components, so the caller
// gets a usable result as well as a report.
XVecteur2 XVecteur2::operator+(double s) const {
  Signale(610, 769, "XVecteur2");
  return XVecteur2(x + s, y + s);
}

XVecteur2 XVecteur2::operator-(double s) const {
  Signale(609, 754, "XVecteur2");
  return XVecteur2(x - s, y - s);
}

// Modifies this vector but returns a copy, so a further change chained onto the result does not
// reach the original.
XVecteur2 XVecteur2::operator-=(double s) {
  Signale(611, 848, "XVecteur2");
  x -= s;
  y -= s;
  return *this;
}

XVecteur2 operator+(double s, const XVecteur2& u) {
  Signale(613, 998, "Fonc. XVecteur2");
  return XVecteur2(s + u.x, s + u.y);
}

XVecteur2 operator-(double s, const XVecteur2& u) {
  Signale(612, 985, "Fonc. XVecteur2");
  return XVecteur2(s - u.x, s - u.y);
}

// A zero limit on a non-zero component empties the vector. Otherwise the factor h is the largest of
// 1 and (|component| - 1) / |limit| + 1 per axis (an axis whose component and limit are both 0
// adds nothing); h > 1 divides the vector.
XVecteur2& XVecteur2::Limiter(const XVecteur2& lim) {
  if ((lim.x == 0.0 && x != 0.0) || (lim.y == 0.0 && y != 0.0)) return Init();
  double h = 1.0;
  // With (20, 5) and limits (10, 10), x asks for 19 / 10 + 1 = 2.9 and y for 4 / 10 + 1 = 1.4, so
  // both components are divided by 2.9, giving about (6.9, 1.7). Sharing one factor keeps the
  // direction. The limit is gradual: a component above 1 shrinks even when it is already under its
  // limit.
  if (lim.x != 0.0) h = std::fmax(h, (std::fabs(x) - 1.0) / std::fabs(lim.x) + 1.0);
  if (lim.y != 0.0) h = std::fmax(h, (std::fabs(y) - 1.0) / std::fabs(lim.y) + 1.0);
  if (h > 1.0) {
    x /= h;
    y /= h;
  }
  return *this;
}

XVecteur2& XVecteur2::Limiter(double L) {
  if (L == 0.0) return Init();
  // The larger component alone sets the factor, matching the per-axis form with two equal positive
  // limits. L is used with its sign here, whereas the other form takes absolute values, so pass it
  // positive.
  double h = (std::fmax(std::fabs(x), std::fabs(y)) - 1.0) / L + 1.0;
  if (h > 1.0) {
    x /= h;
    y /= h;
  }
  return *this;
}

// Opposite vectors have an angle of pi and do not count as parallel here. An empty vector gets
// angle 0 from Angle, so it passes against anything.
bool XVecteur2::EstPresqueParallele(const XVecteur2& v) const {
  double a = Angle(v, *this);
  return -1e-6 < a && a < 1e-6;
}

// Angle is unsigned, so a perpendicular on either side passes. An empty vector has angle 0, which
// is pi / 2 away from the target, so it fails.
bool XVecteur2::EstPresqueOrtho(const XVecteur2& v) const {
  double e = std::fabs(Angle(v, *this)) - std::numbers::pi / 2.0;
  return -1e-6 < e && e < 1e-6;
}

// The dominant axis of this vector decides, with the zero band of Signe.
bool XVecteur2::EstDeMemeSens(const XVecteur2& v) const {
  // An empty vector has no direction to contradict, so it agrees with everything.
  if (EstVide() || v.EstVide()) return true;
  // Only this vector's dominant axis is compared, so swapping the operands can change the answer:
  // (10, 1) against (1, -50) compares x and gives true, while (1, -50) against (10, 1) compares y
  // and gives false. Equal magnitudes use x.
  if (std::fabs(x) >= std::fabs(y)) return Signe(x) == Signe(v.x);
  return Signe(y) == Signe(v.y);
}

// The cosine is bounded to -1..1: rounding can carry it just past either end for (nearly) parallel
// vectors, and the angle there is 0 or pi.
double Angle(const XVecteur2& u, const XVecteur2& v) {
  double n = u.Norme() * v.Norme();
  // Leaves before the division by zero; callers see an empty vector as making angle 0 with any
  // other.
  if (n == 0.0) return 0.0;
  double c = (u * v) / n;
  if (c > 1.0)
    c = 1.0;
  else if (c < -1.0)
    c = -1.0;
  // The result lies in 0 to pi and carries no turning direction, so swapping u and v gives the
  // same angle.
  return std::acos(c);
}

// ---- extremes ----

XPoint2 MaxLasso(const XPoint2& a, const XPoint2& b) { return MaxPt(a, b); }
XPoint2 MinLasso(const XPoint2& a, const XPoint2& b) { return MinPt(a, b); }
XPoint2 MaxLasso(const XPoint2& a, const XPoint2& b, const XPoint2& c) {
  return MaxPt(MaxPt(a, b), c);
}
XPoint2 MinLasso(const XPoint2& a, const XPoint2& b, const XPoint2& c) {
  return MinPt(MinPt(a, b), c);
}
XPoint2 MaxLasso(const XPoint2& a, const XPoint2& b, const XPoint2& c, const XPoint2& d) {
  return MaxPt(MaxPt(MaxPt(a, b), c), d);
}
XPoint2 MinLasso(const XPoint2& a, const XPoint2& b, const XPoint2& c, const XPoint2& d) {
  return MinPt(MinPt(MinPt(a, b), c), d);
}
// The table forms without a count read exactly four entries, so t must hold at least four.
XPoint2 MaxLasso(const XPoint2* t) { return MaxLasso(t[0], t[1], t[2], t[3]); }
XPoint2 MinLasso(const XPoint2* t) { return MinLasso(t[0], t[1], t[2], t[3]); }
XPoint2 MaxLasso(const XPoint2* t, int32_t n) {
  return PlierTableau(t, n, MaxPt, kFichier, 501, 543, "Fonc. XPoint2");
}
XPoint2 MinLasso(const XPoint2* t, int32_t n) {
  return PlierTableau(t, n, MinPt, kFichier, 500, 491, "Fonc. XPoint2");
}
XPoint2 Max(const XPoint2& a, const XPoint2& b) { return MaxPt(a, b); }
XPoint2 Min(const XPoint2& a, const XPoint2& b) { return MinPt(a, b); }
XPoint2 Max(const XPoint2& a, const XPoint2& b, const XPoint2& c) { return MaxLasso(a, b, c); }
XPoint2 Min(const XPoint2& a, const XPoint2& b, const XPoint2& c) { return MinLasso(a, b, c); }
XPoint2 Max(const XPoint2& a, const XPoint2& b, const XPoint2& c, const XPoint2& d) {
  return MaxLasso(a, b, c, d);
}
XPoint2 Min(const XPoint2& a, const XPoint2& b, const XPoint2& c, const XPoint2& d) {
  return MinLasso(a, b, c, d);
}
XPoint2 Max(const XPoint2* t) { return MaxLasso(t); }
XPoint2 Min(const XPoint2* t) { return MinLasso(t); }
XPoint2 Max(const XPoint2* t, int32_t n) {
  return PlierTableau(t, n, MaxPt, kFichier, 499, 438, "Fonc. XPoint2");
}
// Passes zeros and a null class where the other table forms give their own code, line and class,
// so nothing here identifies this call.
XPoint2 Min(const XPoint2* t, int32_t n) {
  return PlierTableau(t, n, MinPt, kFichier, 0, 0, nullptr);
}

XVecteur2 MaxLasso(const XVecteur2& a, const XVecteur2& b) { return MaxComp(a, b); }
XVecteur2 MinLasso(const XVecteur2& a, const XVecteur2& b) { return MinComp(a, b); }
XVecteur2 MaxLasso(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c) {
  return MaxComp(MaxComp(a, b), c);
}
XVecteur2 MinLasso(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c) {
  return MinComp(MinComp(a, b), c);
}
XVecteur2 MaxLasso(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c, const XVecteur2& d) {
  return MaxComp(MaxComp(MaxComp(a, b), c), d);
}
XVecteur2 MinLasso(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c, const XVecteur2& d) {
  return MinComp(MinComp(MinComp(a, b), c), d);
}
XVecteur2 MaxLasso(const XVecteur2* t) { return MaxLasso(t[0], t[1], t[2], t[3]); }
XVecteur2 MinLasso(const XVecteur2* t) { return MinLasso(t[0], t[1], t[2], t[3]); }
XVecteur2 MaxLasso(const XVecteur2* t, int32_t n) {
  return PlierTableau(t, n, MaxComp, kFichier, 505, 1256, "Fonc. XVecteur2");
}
XVecteur2 MinLasso(const XVecteur2* t, int32_t n) {
  return PlierTableau(t, n, MinComp, kFichier, 504, 1204, "Fonc. XVecteur2");
}
// For vectors, Max and Min choose one whole input by length, unlike MaxLasso and MinLasso, which
// mix components. For (3, 4) and (6, 0), Max gives (6, 0) while MaxLasso gives (6, 4).
XVecteur2 Max(const XVecteur2& a, const XVecteur2& b) { return MaxLg(a, b); }
XVecteur2 Min(const XVecteur2& a, const XVecteur2& b) { return MinLg(a, b); }
XVecteur2 Max(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c) {
  return MaxLg(MaxLg(a, b), c);
}
XVecteur2 Min(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c) {
  return MinLg(MinLg(a, b), c);
}
// Compares left to right, each winner meeting the next argument, so among equally long vectors the
// last one is returned.
XVecteur2 Max(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c, const XVecteur2& d) {
  return MaxLg(MaxLg(MaxLg(a, b), c), d);
}
XVecteur2 Min(const XVecteur2& a, const XVecteur2& b, const XVecteur2& c, const XVecteur2& d) {
  return MinLg(MinLg(MinLg(a, b), c), d);
}
XVecteur2 Max(const XVecteur2* t) { return Max(t[0], t[1], t[2], t[3]); }
XVecteur2 Min(const XVecteur2* t) { return Min(t[0], t[1], t[2], t[3]); }
XVecteur2 Max(const XVecteur2* t, int32_t n) {
  return PlierTableau(t, n, MaxLg, kFichier, 503, 1150, "Fonc. XVecteur2");
}
XVecteur2 Min(const XVecteur2* t, int32_t n) {
  return PlierTableau(t, n, MinLg, kFichier, 502, 1098, "Fonc. XVecteur2");
}

// ---- centres ----

XPoint2 Milieu(const XPoint2& p, const XPoint2& q) { return p + (q - p) * 0.5; }
// Averages offsets from p instead of raw coordinates, which keeps the sums small when the points
// lie close together but far from the origin. (0, 0), (3, 0) and (0, 3) give (1, 1).
XPoint2 Milieu(const XPoint2& p, const XPoint2& q, const XPoint2& r) {
  return p + ((q - p) + (r - p)) / 3.0;
}
// The midpoint of two midpoints weighs each point by a quarter, so the result is the plain mean
// whatever the pairing.
XPoint2 Milieu(const XPoint2& p, const XPoint2& q, const XPoint2& r, const XPoint2& s) {
  return Milieu(Milieu(p, q), Milieu(r, s));
}
XPoint2 Milieu(const XPoint2* t) { return Milieu(t[0], t[1], t[2], t[3]); }

XPoint2 Milieu(const XPoint2* t, int32_t n) {
  // An empty table gives a default point without a report, unlike Barycentre.
  if (n <= 0) return XPoint2();
  XPoint2 r = t[0];
  double f = 1.0 / n;
  for (int32_t i = 1; i < n; ++i) {
    // Offsets are measured from t[0], not from r, which changes at each turn. For x values 100,
    // 104, 108 and 112, f is 0.25 and r.x goes 100, 101, 103, 106. The first point's own offset is
    // zero, hence the start at 1.
    r.x += (t[i].x - t[0].x) * f;
    r.y += (t[i].y - t[0].y) * f;
  }
  return r;
}
