// Plane geometry: angles, circle and line intersections, line crossings with position codes and
// the point-in-polygon parity test. Coordinates that the callers store as whole units are truncated
// toward zero here, as each function states.
#include "geometry/Geo2D.h"

#include <cfloat>
#include <cmath>

#include "foundation/Numeric.h"

int16_t Angle(const XPoint2& A, const XPoint2& O, const XPoint2& B, double& out) {
  XVecteur2 u = A - O, v = B - O;
  if (u.EstVide() || v.EstVide()) return -1;
  double r = std::atan2(u.x * v.y - u.y * v.x, u * v);
  // A negative zero cross product gives -pi for opposite directions: the half-turn is +pi.
  if (r <= -TAngle::kPi) r = TAngle::kPi;
  out = r;
  return 0;
}

int16_t Angle2Pt(const XPoint2& A, const XPoint2& B, double& out) {
  return Angle(XPoint2(A.x + 999.0, A.y), A, B, out);
}

TAngle Angle3Pt(const XPoint2& A, const XPoint2& O, const XPoint2& B) {
  XVecteur2 u = A - O, v = B - O;
  double a = u.EstVide() ? 0.0 : std::atan2(u.y, u.x);
  double b = v.EstVide() ? 0.0 : std::atan2(v.y, v.x);
  TAngle t;
  t.SetAngleRadian(b - a, -TAngle::kPi);
  return t;
}

// Outline: the larger circle first (P, R), the other (Q, rho). Exact tests reject concentric,
// nested and separate circles and pick outer tangency; otherwise the two points lie at +-alpha
// about the direction theta of PQ, with cos alpha from the triangle of sides e, R, rho. Rounding
// can carry that cosine just beyond +-1 near tangency; it is bounded so that the tangent point
// comes out twice instead of two NaN points.
int16_t IntersectionCercleCercle(const XPoint2& C1, double r1, const XPoint2& C2, double r2,
                                 XPoint2* out) {
  XPoint2 P = C1, Q = C2;
  double R = r1, rho = r2;
  if (r2 > r1) {
    P = C2;
    Q = C1;
    R = r2;
    rho = r1;
  }
  if (P == Q) return 0;
  const double e = (Q - P).Norme();
  if (R - rho > e || e > R + rho) return 0;
  double theta = 0.0;
  if (Angle2Pt(P, Q, theta) != 0) return 0;
  if (e == R + rho) {
    out[0] = XPoint2(P.x + R * std::cos(theta), P.y + R * std::sin(theta));
    return 1;
  }
  double c = (e * e + R * R - rho * rho) * 0.5 / e / R;
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  const double alpha = std::acos(c);
  out[0] = XPoint2(P.x + R * std::cos(theta + alpha), P.y + R * std::sin(theta + alpha));
  out[1] = XPoint2(P.x + R * std::cos(theta - alpha), P.y + R * std::sin(theta - alpha));
  return 2;
}

// Outline: a non-vertical line is y = m x + k; substituted into the circle's equation it gives
// A x^2 - 2 B x + ... = 0 with discriminant (over 4) D. D < 0 still counts as tangency when the
// truncated distance from the centre equals r or r + 1. A vertical line x = P1.x is solved apart.
int16_t IntersectionCercleDroite(const XPoint2& P1, const XPoint2& P2, const XPoint2& C, double r,
                                 XPoint2* out) {
  if (std::fabs(P2.x - P1.x) > 1e-6) {
    const double m = (P2.y - P1.y) / (P2.x - P1.x);
    const double k = P1.y - m * P1.x;
    const double A = 1.0 + m * m;
    const double B = C.x + m * C.y - m * k;
    const double D = B * B - A * (C.x * C.x + C.y * C.y + k * k - 2.0 * k * C.y - r * r);
    if (D > 0.0) {
      const double s = std::sqrt(D);
      const double x1 = (B + s) / A, x2 = (B - s) / A;
      out[0] = XPoint2(std::trunc(x1), std::trunc(m * x1 + k));
      out[1] = XPoint2(std::trunc(x2), std::trunc(m * x2 + k));
      return 2;
    }
    if (D < 0.0) {
      const double d = std::trunc(DisPtDroite(P1, P2, C));
      if (d != r && d != r + 1.0) return 0;
    }
    const double x = B / A;
    out[0] = XPoint2(std::trunc(x), std::trunc(m * x + k));
    return 1;
  }
  const double h = std::fabs(C.x - P1.x);
  if (h > r) return 0;
  if (h == r) {
    out[0] = XPoint2(std::trunc(P1.x), std::trunc(C.y));
    return 1;
  }
  const double s = std::sqrt(r * r - (C.x - P1.x) * (C.x - P1.x));
  out[0] = XPoint2(std::trunc(P1.x), std::trunc(C.y + s));
  out[1] = XPoint2(std::trunc(P1.x), std::trunc(C.y - s));
  return 2;
}

int16_t IntersectionCercleSegment(const XPoint2& P1, const XPoint2& P2, const XPoint2& C, double r,
                                  XPoint2* out) {
  XPoint2 t[2];
  const int16_t n = IntersectionCercleDroite(P1, P2, C, r, t);
  const double x0 = Min(P1.x, P2.x), x1 = Max(P1.x, P2.x);
  const double y0 = Min(P1.y, P2.y), y1 = Max(P1.y, P2.y);
  int16_t k = 0;
  for (int16_t i = 0; i < n; ++i)
    if (x0 <= t[i].x && t[i].x <= x1 && y0 <= t[i].y && t[i].y <= y1) out[k++] = t[i];
  return k;
}

double DisPtDroite(const XPoint2& P1, const XPoint2& P2, const XPoint2& Q) {
  const XVecteur2 u = P2 - P1, w = Q - P1;
  const double l = u.Norme();
  if (l == 0.0) return std::trunc(w.Norme());
  return std::trunc(std::fabs(u.x * w.y - u.y * w.x) / l);
}

namespace {

// X on the segment A B: the detour through X is at most 0.1 longer than A B.
bool SurSegment(const XPoint2& X, const XPoint2& A, const XPoint2& B) {
  return std::fabs((X - A).Norme() + (X - B).Norme() - (B - A).Norme()) <= 0.1;
}

// The second line a x + b y = c of the line P3 P4.
void Coefficients(const XPoint2& P3, const XPoint2& P4, double& a, double& b, double& c) {
  a = P4.y - P3.y;
  b = P3.x - P4.x;
  c = P3.x * a + P3.y * b;
}

}  // namespace

// Outline: the first line is dy x + dx' y = f. The lines count as parallel when the two products
// l = dy b and g = a dx' agree within 1 % (ratio test) or within 0.01 (difference test); the
// crossing is then solved by Cramer's rule and refused beyond 1e20.
int16_t IntDroit(const XPoint2& P1, const XPoint2& P2, double a, double b, double c, XPoint2& out) {
  const double dy = P2.y - P1.y;
  const double dxp = P1.x - P2.x;
  const double f = dy * P1.x + dxp * P1.y;
  const double l = dy * b;
  const double g = a * dxp;
  double ratio;
  if (std::fabs(g) >= 0.01) {
    ratio = l / g;
  } else {
    if (std::fabs(l) < 0.01) return 99;
    ratio = g / l;
  }
  if (std::fabs(1.0 - ratio) <= 0.01 || std::fabs(l - g) < 0.01) return 99;
  const double x = (b * f - c * dxp) / (l - g);
  const double y = (dy * c - f * a) / (l - g);
  if (!(x > -1e20 && x < 1e20 && y > -1e20 && y < 1e20)) return 99;
  out = XPoint2(x, y);
  return SurSegment(out, P1, P2) ? 1 : 0;
}

int16_t IntDroit(const XPoint2& P1, const XPoint2& P2, const XPoint2& P3, const XPoint2& P4,
                 XPoint2& out) {
  double a, b, c;
  Coefficients(P3, P4, a, b, c);
  int16_t code = IntDroit(P1, P2, a, b, c, out);
  if (code == 99) return 99;
  if (SurSegment(out, P3, P4)) code += 10;
  return code;
}

int16_t IntDroit(const Point2& P1, const Point2& P2, double a, double b, double c, Point2& out) {
  XPoint2 x;
  const int16_t code = IntDroit(XPoint2(P1.x, P1.y), XPoint2(P2.x, P2.y), a, b, c, x);
  if (code != 99) out = Point2(SaturerLong(x.x), SaturerLong(x.y));
  return code;
}

int16_t IntDroit(const Point2& P1, const Point2& P2, const Point2& P3, const Point2& P4,
                 Point2& out) {
  const XPoint2 X3(P3.x, P3.y), X4(P4.x, P4.y);
  double a, b, c;
  Coefficients(X3, X4, a, b, c);
  int16_t code = IntDroit(P1, P2, a, b, c, out);
  if (code == 99) return 99;
  if (SurSegment(XPoint2(out.x, out.y), X3, X4)) code += 10;
  return code;
}

namespace {

// Position of one vertex seen from P: its offset truncated to whole units and its sides.
struct Sommet {
  double dx, dy;
  bool droite;  // x side: right of P
  bool haut;    // y side: above P
};

// Slope of a vertex offset; on the vertical through P it is +-the largest double, positive when
// both sides agree (right and up, or left and down).
double Pente(const Sommet& s) {
  if (s.dx == 0.0) return s.droite == s.haut ? DBL_MAX : -DBL_MAX;
  return s.dy / s.dx;
}

}  // namespace

// Outline: a parity test on the four half-axes that leave P to the right, left, up and down. Each
// vertex is placed by its truncated offset from P in one quadrant (a coordinate equal to P's keeps
// the previous vertex's side). An edge whose only y side changes crosses the horizontal half-axis
// on its x side; one whose only x side changes crosses the vertical half-axis on its y side; one
// that changes both quadrants diagonally crosses two half-axes, chosen by comparing the slopes of
// its ends. P on a vertex or an edge is inside. P is inside when every half-axis is crossed an odd
// number of times.
bool PtInOnRgn(const XPoint2& P, const XPoint2* V, int32_t n, const XPoint2& min,
               const XPoint2& max) {
  if (P.x < min.x || P.x > max.x || P.y < min.y || P.y > max.y) return false;
  if (n <= 0) return false;
  const int32_t m = (n > 1 && V[n - 1] == V[0]) ? n - 1 : n;

  auto offset = [&](int32_t i, double& dx, double& dy) {
    dx = std::trunc(V[i].x - P.x);
    dy = std::trunc(V[i].y - P.y);
  };
  for (int32_t i = 0; i < m; ++i) {
    double dx, dy;
    offset(i, dx, dy);
    if (dx == 0.0 && dy == 0.0) return true;
  }

  // The first vertex on one of P's axes takes the side that the walk will give it when it comes
  // back to it: that of the nearest vertex before it (from the last one backwards) off that
  // axis. Judging from the last vertex alone would break the parity when that one lies on the
  // axis too (it inherits its own side from further back).
  Sommet prec;
  offset(0, prec.dx, prec.dy);
  {
    double ldx = 0.0, ldy = 0.0;
    for (int32_t i = m - 1; i > 0 && ldx == 0.0; --i) {
      double dy;
      offset(i, ldx, dy);
    }
    for (int32_t i = m - 1; i > 0 && ldy == 0.0; --i) {
      double dx;
      offset(i, dx, ldy);
    }
    prec.droite = prec.dx != 0.0 ? prec.dx > 0.0 : ldx >= 0.0;
    prec.haut = prec.dy != 0.0 ? prec.dy > 0.0 : ldy > 0.0;
  }

  bool dessous = false, dessus = false, gauche = false, droite = false;
  for (int32_t k = 1; k <= m; ++k) {
    Sommet cour;
    offset(k % m, cour.dx, cour.dy);
    if (cour.dx == 0.0 && cour.dy == 0.0) return true;
    if (cour.dx * prec.dx < 0.0 && cour.dy == 0.0 && prec.dy == 0.0) return true;
    if (cour.dy * prec.dy < 0.0) {
      if (cour.dx != 0.0)
        cour.droite = cour.dx > 0.0;
      else if (prec.dx != 0.0)
        cour.droite = prec.dx > 0.0;
      else
        return true;
    } else {
      cour.droite = cour.dx != 0.0 ? cour.dx > 0.0 : prec.droite;
    }
    cour.haut = cour.dy != 0.0 ? cour.dy > 0.0 : prec.haut;

    const bool changeX = cour.droite != prec.droite;
    const bool changeY = cour.haut != prec.haut;
    if (changeY && !changeX) {
      if (cour.droite)
        droite = !droite;
      else
        gauche = !gauche;
    } else if (changeX && !changeY) {
      if (cour.haut)
        dessus = !dessus;
      else
        dessous = !dessous;
    } else if (changeX && changeY) {
      const double m1 = Pente(prec), m2 = Pente(cour);
      if (m1 == m2) return true;
      // The edge crosses "below" and one side, or "above" and the other, by the quadrant of
      // its first end and the order of the slopes.
      bool bas;
      bool cote;  // the side crossed together with the vertical half-axis: true for right
      if (prec.droite && prec.haut) {
        bas = m1 < m2;
        cote = bas;
      } else if (prec.droite) {
        bas = m1 < m2;
        cote = !bas;
      } else if (prec.haut) {
        bas = m2 < m1;
        cote = !bas;
      } else {
        bas = m2 < m1;
        cote = bas;
      }
      if (bas)
        dessous = !dessous;
      else
        dessus = !dessus;
      if (cote)
        droite = !droite;
      else
        gauche = !gauche;
    }
    prec = cour;
  }
  return dessous && dessus && gauche && droite;
}

namespace {

void Boite(const XPoint2* V, int32_t n, XPoint2& min, XPoint2& max) {
  min = MinLasso(V, n);
  max = MaxLasso(V, n);
}

}  // namespace

bool PtInOnRgn(const XPoint2& P, const XPoint2* V, int32_t n) {
  XPoint2 min, max;
  Boite(V, n, min, max);
  return PtInOnRgn(P, V, n, min, max);
}

int32_t PtOutRgn(const XPoint2& P, const XPoint2* V, int32_t n, const XPoint2& min,
                 const XPoint2& max) {
  int32_t code = 0;
  if (P.x < min.x)
    code += 1;
  else if (P.x > max.x)
    code += 2;
  if (P.y < min.y)
    code += 4;
  else if (P.y > max.y)
    code += 8;
  if (code == 0 && PtInOnRgn(P, V, n, min, max)) code = 16;
  return code;
}

int32_t PtOutRgn(const XPoint2& P, const XPoint2* V, int32_t n) {
  XPoint2 min, max;
  Boite(V, n, min, max);
  return PtOutRgn(P, V, n, min, max);
}
