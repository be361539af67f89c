// The ray-casting oracle of the visibility pass, shared by the engine's tests and those of
// documents built as elements: occluders are boxes of material minus the prisms of their openings.
// A sample point is judged only where the judgement is clear: hidden when the ray from the eye
// passes through the material shrunk by a band, visible when it misses the material grown by the
// band (openings grown and shrunk the other way), the last band before the point left out.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace oracle {

constexpr double kBande = 5.0;

struct Boite {
  std::array<double, 3> min;
  std::array<double, 3> max;
  Boite Gonfle(double d) const {
    Boite b = *this;
    for (int k = 0; k < 3; ++k) {
      b.min[k] -= d;
      b.max[k] += d;
    }
    return b;
  }
};

struct Mur {
  Boite matiere;
  std::vector<Boite> trous;  // running through the whole thickness
  int axeEpaisseur;          // 1 for a wall along x, 0 for one along y
};

using V3 = std::array<double, 3>;

// The parameter range of the ray o + t d inside the box, clipped to [t0, t1]; false when empty.
bool Traverse(const Boite& b, const V3& o, const V3& d, double t0, double t1, double& a,
              double& z) {
  a = t0;
  z = t1;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < 1e-12) {
      if (o[k] < b.min[k] || o[k] > b.max[k]) return false;
      continue;
    }
    double u = (b.min[k] - o[k]) / d[k];
    double v = (b.max[k] - o[k]) / d[k];
    if (u > v) std::swap(u, v);
    a = std::max(a, u);
    z = std::min(z, v);
  }
  return a < z;
}

// The ray from the eye to the point meets some material (grown by g) outside the openings
// (shrunk by g), before the last band.
bool Touche(const std::vector<Mur>& murs, const V3& oeil, const V3& p, double g) {
  const V3 d = {p[0] - oeil[0], p[1] - oeil[1], p[2] - oeil[2]};
  const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double tFin = 1.0 - kBande / l;
  for (const Mur& m : murs) {
    double a;
    double z;
    if (!Traverse(m.matiere.Gonfle(g), oeil, d, 0.0, tFin, a, z)) continue;
    std::vector<std::pair<double, double>> hors;
    for (const Boite& t : m.trous) {
      Boite o = t.Gonfle(-g);
      o.min[m.axeEpaisseur] -= 1e6;
      o.max[m.axeEpaisseur] += 1e6;
      double u;
      double v;
      if (Traverse(o, oeil, d, a, z, u, v)) hors.push_back({u, v});
    }
    std::sort(hors.begin(), hors.end());
    double t = a;
    for (const auto& h : hors) {
      if (h.first > t + 1e-9) return true;
      t = std::max(t, h.second);
    }
    if (t < z - 1e-9) return true;
  }
  return false;
}


// The point lies within the band of some piece (any sequence of two-ended pieces).
template <class Pieces, class EnV3>
bool Couvert(const Pieces& vus, const V3& p, EnV3 en) {
  for (const auto& v : vus) {
    const V3 u = en(v[0]);
    const V3 w = en(v[1]);
    const V3 d = {w[0] - u[0], w[1] - u[1], w[2] - u[2]};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (dd == 0.0) continue;
    double t = ((p[0] - u[0]) * d[0] + (p[1] - u[1]) * d[1] + (p[2] - u[2]) * d[2]) / dd;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = u[0] + t * d[0] - p[0];
    const double ey = u[1] + t * d[1] - p[1];
    const double ez = u[2] + t * d[2] - p[2];
    if (ex * ex + ey * ey + ez * ez <= kBande * kBande) return true;
  }
  return false;
}

}  // namespace oracle
