// The engine's benchmark building, shared by bench_moteur and the engine's tests: a grid of n x n
// rooms of walls with two windows each, seen from above one corner, and the visible pieces written
// one a line (the two ends' world coordinates in metres, six numbers).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "geometry/XPoint3.h"
#include "support/ScenePers.h"

namespace grille {

constexpr double kMetre = 100000.0;

inline XPoint3 M(double x, double y, double z) {
  return XPoint3(x * kMetre, y * kMetre, z * kMetre);
}

inline void Mur(ScenePers& s, double x0, double y0, double x1, double y1, bool selonX) {
  const XPoint3 bas[4] = {M(x0, y0, 0), M(x1, y0, 0), M(x1, y1, 0), M(x0, y1, 0)};
  const XPoint3 haut[4] = {M(x0, y0, 2.5), M(x1, y0, 2.5), M(x1, y1, 2.5), M(x0, y1, 2.5)};
  s.AjouteBloc(bas, haut);
  const double debut = selonX ? x0 : y0;
  for (double d : {0.5, 2.9}) {
    const double a = debut + d;
    const double b = a + 1.4;
    const double lo[4] = {a, b, b, a};
    const double z[4] = {0.8, 0.8, 2.0, 2.0};
    XPoint3 deb[4];
    XPoint3 fin[4];
    for (int i = 0; i < 4; ++i) {
      deb[i] = selonX ? M(lo[i], y0, z[i]) : M(x0, lo[i], z[i]);
      fin[i] = selonX ? M(lo[i], y1, z[i]) : M(x1, lo[i], z[i]);
    }
    s.AjouteTrou(deb, fin);
  }
}

inline ScenePers Grille(int n) {
  ScenePers s;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j < n; ++j) {
      Mur(s, 5.0 * j, 5.0 * i, 5.0 * j + 4.8, 5.0 * i + 0.2, true);
      Mur(s, 5.0 * i, 5.0 * j + 0.2, 5.0 * i + 0.2, 5.0 * j + 5.0, false);
    }
  return s;
}

// The eye; the view looks at (c, c, 0), which only frames the picture: the visible pieces depend
// on the eye alone.
inline XPoint3 Oeil(int n) {
  const double c = 2.5 * n;
  return M(c - 6.0 * n - 10.0, c - 7.5 * n - 10.0, 5.0 * n + 10.0);
}

inline std::string Texte(const ScenePers::Pieces& pieces) {
  std::string t;
  char ligne[160];
  for (const auto& p : pieces) {
    std::snprintf(ligne, sizeof ligne, "%.6f %.6f %.6f %.6f %.6f %.6f\n", p[0].x / kMetre,
                  p[0].y / kMetre, p[0].z / kMetre, p[1].x / kMetre, p[1].y / kMetre,
                  p[1].z / kMetre);
    t += ligne;
  }
  return t;
}

}  // namespace grille
