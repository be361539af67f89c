// The clip mask of a contour's fill and the ear-clipping of its face, both worked in the
// contour's plane: points are taken in an orthonormal frame (U, V) of that plane.
#include "elements/drafting/ContourMasque.h"

#include <algorithm>
#include <cmath>

namespace {

// Positive when b lies counter-clockwise from a, and zero when they are parallel.
double Croix(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The parameter t along p + t (q - p) where it crosses the segment r-s, strictly inside both
// (ends of p-q excluded, the end r included); false when they do not cross or are parallel.
bool Traverse(double px, double py, double qx, double qy, double rx, double ry, double sx,
              double sy, double* t) {
  const double dx = qx - px, dy = qy - py, ex = sx - rx, ey = sy - ry;
  const double d = Croix(dx, dy, ex, ey);
  if (d == 0.0) return false;
  const double tt = Croix(rx - px, ry - py, ex, ey) / d;
  const double uu = Croix(rx - px, ry - py, dx, dy) / d;
  // Both ends of r-s count, so a line through a polygon vertex may be reported by the two edges
  // meeting there; Morceaux copes with the repeated parameter. For (0,0)-(4,0) against
  // (1,-1)-(1,1), d is 8, tt 0.25 and uu 0.5.
  if (tt <= 0.0 || tt >= 1.0 || uu < 0.0 || uu > 1.0) return false;
  *t = tt;
  return true;
}

}  // namespace

ContourMasque::ContourMasque(const XPoint3* pts, uint32_t n, const XVecteur3& normal) {
  // Returning early leaves the coordinate lists empty, which is what EstVide reports.
  if (n == 0 || normal.EstVide()) return;
  fO = pts[0];
  XVecteur3 w = normal;
  w.Normer(1.0);
  fU = w.GetOrtho();
  fU.Normer(1.0);
  fV = w ^ fU;
  fV.Normer(1.0);
  for (uint32_t i = 0; i < n; ++i) {
    double u, v;
    Plan(pts[i], u, v);
    // Duplicates are compared after projection, so neighbours that differ only along the normal
    // merge as well.
    if (!fX.empty() && fX.back() == u && fY.back() == v) continue;
    fX.push_back(u);
    fY.push_back(v);
  }
  // The loops over the edges already join the last point to the first, so a repeated closing point
  // would only add an edge of no length.
  while (fX.size() > 1 && fX.back() == fX.front() && fY.back() == fY.front()) {
    fX.pop_back();
    fY.pop_back();
  }
  if (fX.size() < 3) {
    fX.clear();
    fY.clear();
  }
}

void ContourMasque::Plan(const XPoint3& p, double& u, double& v) const {
  const XVecteur3 d = p - fO;
  u = d * fU;
  v = d * fV;
}

// Counts the edges crossed by a ray towards increasing u; an odd count means inside. The one-sided
// comparison counts a vertex level with the ray consistently for its two edges, and skips edges of
// constant v, so the division never meets zero. In a square from 0 to 4, the point (1,2) has only
// the edge u = 4 ahead and is inside.
bool ContourMasque::Dedans2(double u, double v) const {
  bool dedans = false;
  const size_t n = fX.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    if ((fY[i] > v) != (fY[j] > v) && u < (fX[j] - fX[i]) * (v - fY[i]) / (fY[j] - fY[i]) + fX[i])
      dedans = !dedans;
  }
  return dedans;
}

bool ContourMasque::Dedans(const XPoint3& p) const {
  if (EstVide()) return false;
  double u, v;
  Plan(p, u, v);
  return Dedans2(u, v);
}

// The crossings cut ab into intervals, and each interval's midpoint decides whether it is inside.
// For the square from 0 to 4 and ab from (-2,2) to (6,2), the cuts are 0, 0.25, 0.75 and 1, and
// only the middle interval is kept: (0,2) to (4,2). Results are appended to out.
void ContourMasque::Morceaux(const XPoint3& a, const XPoint3& b, std::vector<XPoint3>& out) const {
  if (EstVide()) return;
  double au, av, bu, bv;
  Plan(a, au, av);
  Plan(b, bu, bv);
  std::vector<double> t{0.0, 1.0};
  const size_t n = fX.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    double c;
    if (Traverse(au, av, bu, bv, fX[j], fY[j], fX[i], fY[i], &c)) t.push_back(c);
  }
  std::sort(t.begin(), t.end());
  const XVecteur3 d = b - a;
  bool ouvert = false;
  double debut = 0.0;
  for (size_t k = 0; k + 1 < t.size(); ++k) {
    // Repeated cuts, as at a shared vertex, leave an interval of no length with nothing to test.
    if (t[k + 1] <= t[k]) continue;
    const double m = (t[k] + t[k + 1]) / 2.0;
    const bool dedans = Dedans2(au + (bu - au) * m, av + (bv - av) * m);
    // A piece stays open across neighbouring inside intervals, so a cut that merely touches the
    // outline does not split it.
    if (dedans && !ouvert) {
      ouvert = true;
      debut = t[k];
    } else if (!dedans && ouvert) {
      ouvert = false;
      out.push_back(a + d * debut);
      out.push_back(a + d * t[k]);
    }
  }
  if (ouvert) {
    out.push_back(a + d * debut);
    out.push_back(b);
  }
}

CodeVue ContourMasque::Voir(const XPoint3 q[4]) const {
  if (EstVide()) return kCodeCA;
  double u[4], v[4];
  for (int k = 0; k < 4; ++k) Plan(q[k], u[k], v[k]);
  const size_t n = fX.size();
  // Crossings are looked for first; the corner count and the single-vertex test below are reached
  // only when no side of the cell crosses an edge.
  for (int k = 0; k < 4; ++k) {
    const int l = (k + 1) % 4;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      double t;
      if (Traverse(u[k], v[k], u[l], v[l], fX[j], fY[j], fX[i], fY[i], &t)) return kCodePA;
    }
  }
  int dedans = 0;
  for (int k = 0; k < 4; ++k) dedans += Dedans2(u[k], v[k]) ? 1 : 0;
  if (dedans == 4) return kCodeVI;
  if (dedans != 0) return kCodePA;
  // All corners outside and no crossing: outside unless the polygon lies within the cell.
  auto dansCellule = [&](double x, double y) {
    bool r = false;
    for (int i = 0, j = 3; i < 4; j = i++)
      if ((v[i] > y) != (v[j] > y) && x < (u[j] - u[i]) * (y - v[i]) / (v[j] - v[i]) + u[i]) r = !r;
    return r;
  };
  // Without crossings one vertex stands for the whole polygon.
  return dansCellule(fX[0], fY[0]) ? kCodePA : kCodeCA;
}

uint32_t Trianguler(const XPoint3* pts, uint32_t n, const XVecteur3& normal,
                    std::vector<uint32_t>& out) {
  if (n < 3 || normal.EstVide()) return 0;
  XVecteur3 w = normal;
  w.Normer(1.0);
  XVecteur3 U = w.GetOrtho();
  U.Normer(1.0);
  XVecteur3 V = w ^ U;
  std::vector<double> x(n), y(n);
  for (uint32_t i = 0; i < n; ++i) {
    const XVecteur3 d = pts[i] - pts[0];
    x[i] = d * U;
    y[i] = d * V;
  }
  double aire = 0.0;
  for (uint32_t i = 0, j = n - 1; i < n; j = i++) aire += Croix(x[j], y[j], x[i], y[i]);
  // The summed cross products are twice the signed area; multiplying by this sign lets the tests
  // below treat either direction of travel as counter-clockwise.
  const double sens = aire >= 0.0 ? 1.0 : -1.0;
  std::vector<uint32_t> reste(n);
  for (uint32_t i = 0; i < n; ++i) reste[i] = i;
  uint32_t nb = 0;
  // An ear is a convex corner whose triangle holds no other remaining point. Without one (a
  // degenerate outline) the corner is cut all the same, so that the loop always ends.
  while (reste.size() > 3) {
    const size_t m = reste.size();
    size_t choisi = m;
    for (size_t k = 0; k < m && choisi == m; ++k) {
      const uint32_t a = reste[(k + m - 1) % m], b = reste[k], c = reste[(k + 1) % m];
      const double conv = sens * Croix(x[b] - x[a], y[b] - y[a], x[c] - x[b], y[c] - y[b]);
      if (conv <= 0.0) continue;
      bool vide = true;
      for (size_t l = 0; l < m && vide; ++l) {
        const uint32_t p = reste[l];
        if (p == a || p == b || p == c) continue;
        const double d1 = sens * Croix(x[b] - x[a], y[b] - y[a], x[p] - x[a], y[p] - y[a]);
        const double d2 = sens * Croix(x[c] - x[b], y[c] - y[b], x[p] - x[b], y[p] - y[b]);
        const double d3 = sens * Croix(x[a] - x[c], y[a] - y[c], x[p] - x[c], y[p] - y[c]);
        // Points on the triangle's border also block the ear, since zero counts as inside.
        if (d1 >= 0.0 && d2 >= 0.0 && d3 >= 0.0) vide = false;
      }
      if (vide) choisi = k;
    }
    if (choisi == m) choisi = 0;
    // The triple keeps the outline's own order, whichever way it turns.
    out.push_back(reste[(choisi + m - 1) % m]);
    out.push_back(reste[choisi]);
    out.push_back(reste[(choisi + 1) % m]);
    ++nb;
    reste.erase(reste.begin() + static_cast<std::ptrdiff_t>(choisi));
  }
  out.push_back(reste[0]);
  out.push_back(reste[1]);
  out.push_back(reste[2]);
  // Each pass cuts one corner and the last three points form the final triangle, so n points give
  // n - 2: five points make two cuts plus one.
  return nb + 1;
}
