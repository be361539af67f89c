// The pen-down strokes of an HPGL/2 plot, as a plotter draws them: every "PU x,y" moves the pen,
// every "PD x,y" draws to the point from where the pen stands (a "PD" where the pen already stands
// marks a dot). Labels are not strokes. Plotter units, y up.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kivtest {

struct TraitHpgl {
  double x0, y0, x1, y1;
  bool EstUnPoint() const { return x0 == x1 && y0 == y1; }
};

inline std::vector<TraitHpgl> TracesHpgl(const std::string& plot) {
  std::vector<TraitHpgl> traits;
  double x = 0, y = 0;
  for (size_t i = 0; i + 2 < plot.size(); ++i) {
    const bool haut = plot.compare(i, 2, "PU") == 0, bas = plot.compare(i, 2, "PD") == 0;
    if (!haut && !bas) continue;
    double u = 0, v = 0;
    if (std::sscanf(plot.c_str() + i + 2, "%lf,%lf", &u, &v) != 2) continue;
    if (bas) traits.push_back({x, y, u, v});
    x = u, y = v;
  }
  return traits;
}

}  // namespace kivtest
