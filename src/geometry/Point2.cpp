// Point2 and Vecteur2: conversions from doubles, the reported forms, rescaling, reduction, limits,
// angle tests, and the free extremes, centres and fixed-point cut of the plane in long integers.
#include "geometry/Point2.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "foundation/BilanPers.h"
#include "foundation/Numeric.h"
#include "geometry/PlierTableau.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"

namespace {
// Reports of this file are filed under this source text and these reporting lines.
const char kFichier[] = "Source/S2/Pers/S/PtVecL2";

// The counted folds further down hand this same source text to PlierTableau, so reports filed by
// either route share one heading.
void Signale(int32_t code, int32_t ligne, const char* classe) {
  gBilanPers.SetBug(code, ligne, kFichier, classe);
}

// Widened before the absolute value is taken: the magnitude of -2147483648 is 2147483648, which 32
// bits cannot hold.
int64_t Magnitude(int32_t v) { return std::llabs(static_cast<int64_t>(v)); }

// Each axis is chosen on its own, so the result may be none of the inputs: (1, 5) and (3, 2) give
// (3, 5).
Point2 MaxPt(const Point2& a, const Point2& b) {
  return Point2(std::max(a.x, b.x), std::max(a.y, b.y));
}
Point2 MinPt(const Point2& a, const Point2& b) {
  return Point2(std::min(a.x, b.x), std::min(a.y, b.y));
}
Vecteur2 MaxComp(const Vecteur2& a, const Vecteur2& b) {
  return Vecteur2(std::max(a.x, b.x), std::max(a.y, b.y));
}
Vecteur2 MinComp(const Vecteur2& a, const Vecteur2& b) {
  return Vecteur2(std::min(a.x, b.x), std::min(a.y, b.y));
}
// By length, ties to the later argument.
Vecteur2 MaxLg(const Vecteur2& a, const Vecteur2& b) { return a.Norme() > b.Norme() ? a : b; }
Vecteur2 MinLg(const Vecteur2& a, const Vecteur2& b) { return a.Norme() < b.Norme() ? a : b; }

// The rule shared by both limits: h >= 2 divides both components by h.
void Diviser(Vecteur2& u, int64_t h) {
  // Both components share one divisor, which keeps the direction up to truncation. An h of 1, 0 or
  // less changes nothing, so callers need not filter the results of their formulas.
  if (h >= 2) {
    u.x = static_cast<int32_t>(u.x / h);
    u.y = static_cast<int32_t>(u.y / h);
  }
}
}  // namespace

// ---- Point2 ----

Point2& Point2::Init(const XPoint2& p) {
  x = SaturerLong(p.x);
  y = SaturerLong(p.y);
  return *this;
}
Point2& Point2::Init(const XVecteur2& v) {
  x = SaturerLong(v.x);
  y = SaturerLong(v.y);
  return *this;
}
// The third coordinate is not read: a point of space is projected onto its first two axes.
Point2& Point2::Init(const XPoint3& p) {
  x = SaturerLong(p.x);
  y = SaturerLong(p.y);
  return *this;
}
Point2& Point2::Init(const XVecteur3& v) {
  x = SaturerLong(v.x);
  y = SaturerLong(v.y);
  return *this;
}

int32_t Point2::Barycentre(const Point2& a, int32_t wa, const Point2& b, int32_t wb) {
  // The zero test uses the 64-bit sum, which is also the divisor. With (0, 0) of weight 1 and (10,
  // 5) of weight 3, w is 4 and the point becomes (30 / 4, 15 / 4), truncated to (7, 3).
  int64_t w = static_cast<int64_t>(wa) + wb;
  if (w == 0) return Entier32::Plus(wa, wb);
  x = static_cast<int32_t>((static_cast<int64_t>(wa) * a.x + static_cast<int64_t>(wb) * b.x) / w);
  // x is already overwritten here, but this line reads only y values, so a or b may be this very
  // point. The array form relies on that when it passes acc as both target and first point.
  y = static_cast<int32_t>((static_cast<int64_t>(wa) * a.y + static_cast<int64_t>(wb) * b.y) / w);
  return Entier32::Plus(wa, wb);
}

int32_t Point2::Barycentre(const Point2* p, const int32_t* w, int32_t n) {
  if (n <= 0) {
    Signale(460, 241, "Point2");
    return 0;
  }
  // The work is done in a copy and stored at the end, so this point may itself be an element of p.
  Point2 acc = p[0];
  int32_t total = w[0];
  // acc stands for the points merged so far and total for their weight. Each step truncates, so
  // the order of the points matters: x values 0, 1, 2 of weight 1 give 1 / 2 = 0, then (0 * 2 + 2)
  // / 3 = 0, not 1.
  for (int32_t i = 1; i < n; ++i) total = acc.Barycentre(acc, total, p[i], w[i]);
  *this = acc;
  return total;
}

// ---- Vecteur2 ----

Vecteur2& Vecteur2::Init(const XPoint2& p) {
  x = SaturerLong(p.x);
  y = SaturerLong(p.y);
  return *this;
}
Vecteur2& Vecteur2::Init(const XVecteur2& v) {
  x = SaturerLong(v.x);
  y = SaturerLong(v.y);
  return *this;
}
Vecteur2& Vecteur2::Init(const XPoint3& p) {
  x = SaturerLong(p.x);
  y = SaturerLong(p.y);
  return *this;
}
Vecteur2& Vecteur2::Init(const XVecteur3& v) {
  x = SaturerLong(v.x);
  y = SaturerLong(v.y);
  return *this;
}

Vecteur2 Vecteur2::operator+=(const Vecteur2& v) {
  // The report does not stop the operation; the sum is then made as usual. The matching -= files
  // nothing.
  Signale(599, 887, "Vecteur2");
  return *this = *this + v;
}

Vecteur2 Vecteur2::operator*(double d) const {
  return Vecteur2(SaturerLong(x * d), SaturerLong(y * d));
}
Vecteur2 Vecteur2::operator/(double d) const {
  return Vecteur2(SaturerLong(x / d), SaturerLong(y / d));
}

Vecteur2 Vecteur2::operator+(int32_t s) const {
  // Each scalar form files its own code and line, so a report tells which operator was used.
  Signale(596, 760, "Vecteur2");
  return Vecteur2(Entier32::Plus(x, s), Entier32::Plus(y, s));
}

Vecteur2 Vecteur2::operator-(int32_t s) const {
  Signale(597, 782, "Vecteur2");
  return Vecteur2(Entier32::Moins(x, s), Entier32::Moins(y, s));
}

Vecteur2 Vecteur2::operator+=(int32_t s) {
  Signale(598, 879, "Vecteur2");
  // Computed here, not through operator+, which would file a second report under its own code.
  x = Entier32::Plus(x, s);
  y = Entier32::Plus(y, s);
  return *this;
}

Vecteur2 Vecteur2::operator-=(int32_t s) {
  Signale(600, 902, "Vecteur2");
  x = Entier32::Moins(x, s);
  y = Entier32::Moins(y, s);
  return *this;
}

Vecteur2 operator+(int32_t s, const Vecteur2& u) {
  Signale(602, 1051, "Fonc. Vecteur2");
  return Vecteur2(Entier32::Plus(s, u.x), Entier32::Plus(s, u.y));
}

Vecteur2 operator-(int32_t s, const Vecteur2& u) {
  Signale(601, 1036, "Fonc. Vecteur2");
  return Vecteur2(Entier32::Moins(s, u.x), Entier32::Moins(s, u.y));
}

// Equality with a long goes through this value while the orderings use Norme(), so (1, 1), of
// length about 1.414, is both == 1 and > 1.
int32_t Vecteur2::NormeEntiere() const { return SaturerLong(Norme()); }

Vecteur2& Vecteur2::Normer(int32_t L) {
  // An empty vector has length 0, which would make f zero and the divisions below 0 / 0.
  if (EstVide()) return *this;
  if (L == 0) return Init();
  // For (3, 4) and L = 10, f is 5 / 10 = 0.5 and the result is (6, 8). A negative L makes f
  // negative and so reverses the vector.
  double f = Norme() / L;
  x = SaturerLong(x / f);
  y = SaturerLong(y / f);
  return *this;
}

Vecteur2& Vecteur2::Allonger(int32_t L) {
  // The added piece is a rescaled copy, so the original is still intact when the sum is made: (3,
  // 4) lengthened by 5 gives (6, 8). An empty vector stays empty.
  Vecteur2 a(*this);
  a.Normer(L);
  *this += a;
  return *this;
}

Vecteur2& Vecteur2::Diminuer() {
  int32_t g = PGCD(x, y);
  if (g > 1) {
    x /= g;
    y /= g;
  }
  return *this;
}

// The smallest whole divisor h that brings each component within its limit: per axis
// (|component| - 1) / |limit| + 1 in integer division (an axis whose component and limit are both
// 0 adds nothing); a zero limit on a non-zero component empties the vector.
Vecteur2& Vecteur2::Limiter(const Vecteur2& lim) {
  if ((lim.x == 0 && x != 0) || (lim.y == 0 && y != 0)) return Init();
  int64_t h = 1;
  // Subtracting 1 before dividing and adding 1 after rounds the quotient up, without going a step
  // too far on exact multiples: 9 against 3 gives 8 / 3 + 1 = 3, and 10 against 3 gives 4. A zero
  // component yields at most 1, which leaves h alone.
  if (lim.x != 0) h = std::max(h, (Magnitude(x) - 1) / Magnitude(lim.x) + 1);
  if (lim.y != 0) h = std::max(h, (Magnitude(y) - 1) / Magnitude(lim.y) + 1);
  Diviser(*this, h);
  return *this;
}

Vecteur2& Vecteur2::Limiter(int32_t L) {
  if (L == 0) return Init();
  // The larger component sets the divisor: (10, 4) with L = 5 gives 9 / 5 + 1 = 2, hence (5, 2).
  Diviser(*this, (std::max(Magnitude(x), Magnitude(y)) - 1) / L + 1);
  return *this;
}

// Not the opposite vector: both components are made zero or negative, so (3, -4) gives (-3, -4).
Vecteur2 Vecteur2::Negatif() const {
  return Vecteur2(Entier32::Oppose(Abs(x)), Entier32::Oppose(Abs(y)));
}
Vecteur2 Vecteur2::Positif() const { return Vecteur2(Abs(x), Abs(y)); }

// The cross product is also zero for opposite vectors and for an empty one, so both count as
// parallel.
bool Vecteur2::EstParallele(const Vecteur2& v) const { return TestEnCroix(x, v.y, y, v.x); }

bool Vecteur2::EstPresqueParallele(const Vecteur2& v) const {
  // Angle runs from 0 to pi, so only vectors pointing nearly the same way pass. Opposite ones give
  // about pi and fail, though EstParallele accepts them.
  double a = Angle(v, *this);
  return -0.001 < a && a < 0.001;
}

bool Vecteur2::EstPresqueOrtho(const Vecteur2& v) const {
  // e is the gap from a right angle in radians. An empty vector has angle 0 and fails here, while
  // EstOrtho accepts it.
  double e = std::fabs(Angle(v, *this)) - std::numbers::pi / 2.0;
  return -0.001 < e && e < 0.001;
}

bool Vecteur2::EstDeMemeSens(const Vecteur2& v) const {
  if (EstVide() || v.EstVide()) return true;
  // Only the dominant axis of this vector is compared, x on a tie, so the test is not symmetric:
  // (5, 1) agrees with (2, -9) on x, but (2, -9) disagrees with (5, 1) on y.
  if (Magnitude(x) >= Magnitude(y)) return Signe(x) == Signe(v.x);
  return Signe(y) == Signe(v.y);
}

// As in doubles, the cosine is bounded to -1..1.
double Angle(const Vecteur2& u, const Vecteur2& v) {
  double n = u.Norme() * v.Norme();
  if (n == 0.0) return 0.0;
  double c = (u * v) / n;
  // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
  // NaN.
  if (c > 1.0)
    c = 1.0;
  else if (c < -1.0)
    c = -1.0;
  return std::acos(c);
}

Point2 Coupe(const Point2& p1, const Point2& p2, int32_t t) {
  // The fraction applies to the offset from p1: with t = 524288000, half of one, the cut from (10,
  // 20) to (30, 60) is (20, 40).
  Vecteur2 d = p2 - p1;
  return p1 + Vecteur2(PrdReduit(d.x, t), PrdReduit(d.y, t));
}

// ---- extremes ----

Point2 MaxLasso(const Point2& a, const Point2& b) { return MaxPt(a, b); }
Point2 MinLasso(const Point2& a, const Point2& b) { return MinPt(a, b); }
Point2 MaxLasso(const Point2& a, const Point2& b, const Point2& c) { return MaxPt(MaxPt(a, b), c); }
Point2 MinLasso(const Point2& a, const Point2& b, const Point2& c) { return MinPt(MinPt(a, b), c); }
Point2 MaxLasso(const Point2& a, const Point2& b, const Point2& c, const Point2& d) {
  return MaxPt(MaxPt(MaxPt(a, b), c), d);
}
Point2 MinLasso(const Point2& a, const Point2& b, const Point2& c, const Point2& d) {
  return MinPt(MinPt(MinPt(a, b), c), d);
}
// No count is passed, so t must hold at least four points.
Point2 MaxLasso(const Point2* t) { return MaxLasso(t[0], t[1], t[2], t[3]); }
Point2 MinLasso(const Point2* t) { return MinLasso(t[0], t[1], t[2], t[3]); }
Point2 MaxLasso(const Point2* t, int32_t n) {
  return PlierTableau(t, n, MaxPt, kFichier, 465, 567, "Fonc. Point2");
}
Point2 MinLasso(const Point2* t, int32_t n) {
  return PlierTableau(t, n, MinPt, kFichier, 464, 511, "Fonc. Point2");
}
Point2 Max(const Point2& a, const Point2& b) { return MaxPt(a, b); }
Point2 Min(const Point2& a, const Point2& b) { return MinPt(a, b); }
Point2 Max(const Point2& a, const Point2& b, const Point2& c) { return MaxLasso(a, b, c); }
Point2 Min(const Point2& a, const Point2& b, const Point2& c) { return MinLasso(a, b, c); }
Point2 Max(const Point2& a, const Point2& b, const Point2& c, const Point2& d) {
  return MaxLasso(a, b, c, d);
}
Point2 Min(const Point2& a, const Point2& b, const Point2& c, const Point2& d) {
  return MinLasso(a, b, c, d);
}
Point2 Max(const Point2* t) { return MaxLasso(t); }
Point2 Min(const Point2* t) { return MinLasso(t); }
// Same fold as the counted MaxLasso, but with its own code and line, so an empty array is reported
// under the function actually called.
Point2 Max(const Point2* t, int32_t n) {
  return PlierTableau(t, n, MaxPt, kFichier, 463, 460, "Fonc. Point2");
}
Point2 Min(const Point2* t, int32_t n) {
  return PlierTableau(t, n, MinPt, kFichier, 462, 407, "Fonc. Point2");
}

// Unlike Max on vectors, this can build a new vector: (3, 0) and (0, 4) give (3, 4), where Max
// returns (0, 4).
Vecteur2 MaxLasso(const Vecteur2& a, const Vecteur2& b) { return MaxComp(a, b); }
Vecteur2 MinLasso(const Vecteur2& a, const Vecteur2& b) { return MinComp(a, b); }
Vecteur2 MaxLasso(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c) {
  return MaxComp(MaxComp(a, b), c);
}
Vecteur2 MinLasso(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c) {
  return MinComp(MinComp(a, b), c);
}
Vecteur2 MaxLasso(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c, const Vecteur2& d) {
  return MaxComp(MaxComp(MaxComp(a, b), c), d);
}
Vecteur2 MinLasso(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c, const Vecteur2& d) {
  return MinComp(MinComp(MinComp(a, b), c), d);
}
Vecteur2 MaxLasso(const Vecteur2* t) { return MaxLasso(t[0], t[1], t[2], t[3]); }
Vecteur2 MinLasso(const Vecteur2* t) { return MinLasso(t[0], t[1], t[2], t[3]); }
Vecteur2 MaxLasso(const Vecteur2* t, int32_t n) {
  return PlierTableau(t, n, MaxComp, kFichier, 468, 1314, "Fonc. Vecteur2");
}
Vecteur2 MinLasso(const Vecteur2* t, int32_t n) {
  return PlierTableau(t, n, MinComp, kFichier, 467, 1262, "Fonc. Vecteur2");
}
Vecteur2 Max(const Vecteur2& a, const Vecteur2& b) { return MaxLg(a, b); }
Vecteur2 Min(const Vecteur2& a, const Vecteur2& b) { return MinLg(a, b); }
Vecteur2 Max(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c) {
  return MaxLg(MaxLg(a, b), c);
}
Vecteur2 Min(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c) {
  return MinLg(MinLg(a, b), c);
}
Vecteur2 Max(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c, const Vecteur2& d) {
  return MaxLg(MaxLg(MaxLg(a, b), c), d);
}
Vecteur2 Min(const Vecteur2& a, const Vecteur2& b, const Vecteur2& c, const Vecteur2& d) {
  return MinLg(MinLg(MinLg(a, b), c), d);
}
Vecteur2 Max(const Vecteur2* t) { return Max(t[0], t[1], t[2], t[3]); }
Vecteur2 Min(const Vecteur2* t) { return Min(t[0], t[1], t[2], t[3]); }
Vecteur2 Max(const Vecteur2* t, int32_t n) {
  return PlierTableau(t, n, MaxLg, kFichier, 466, 1208, "Fonc. Vecteur2");
}
Vecteur2 Min(const Vecteur2* t, int32_t n) {
  // Code 0 keeps PlierTableau silent: an empty array gives (0, 0) with no report, unlike the other
  // counted forms here.
  return PlierTableau(t, n, MinLg, kFichier, 0, 0, nullptr);
}

// ---- centres ----

Point2 Milieu(const Point2& p, const Point2& q) { return p + (q - p) / 2; }

Point2 Milieu(const Point2& p, const Point2& q, const Point2& r) {
  Vecteur2 s = q - p;
  // This += files a report on each call, though the sum is still made.
  s += r - p;
  return p + s / 3;
}

Point2 Milieu(const Point2& p, const Point2& q, const Point2& r, const Point2& s) {
  // Each midpoint truncates toward its first point, so the order counts: x values 0, 1, 0, 3 give
  // 0 and 1, then 0, although their mean is 1.
  return Milieu(Milieu(p, q), Milieu(r, s));
}

Point2 Milieu(const Point2* t) { return Milieu(t[0], t[1], t[2], t[3]); }

Point2 Milieu(const Point2* t, int32_t n) {
  if (n <= 0) {
    Signale(461, 349, "Fonc. Point2");
    return Point2();
  }
  Point2 r = t[0];
  // Offsets are taken from t[0], not from the running r, and divided before they are added. The
  // lost fractions do not add up again: x values 0, 2, 2 give 0 + 2 / 3 + 2 / 3 = 0.
  for (int32_t i = 1; i < n; ++i) r = r + (t[i] - t[0]) / n;
  return r;
}
