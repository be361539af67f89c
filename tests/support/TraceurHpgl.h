// A small plotter of our own for the HPGL/2 plots the export writes: the pen-down strokes with the
// pen's width, each cut by the input window standing when it was drawn, and the labels with their
// place, character size and direction. It reads the commands the export writes (IN, BP, IW, PU,
// PD, PA, PR, SP, PW, LT, SI, DI, LB); the others are skipped. Plotter units, y up.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace kivtest {

struct TraitTrace {
  double x0, y0, x1, y1;
  double largeur;  // millimetres
  // The input window the stroke is cut by; none when `fenetre` is false.
  bool fenetre;
  double fx0, fy0, fx1, fy1;
};

struct EtiquetteTrace {
  double x, y;          // the start of the base line
  double largeur;       // character width, centimetres
  double hauteur;       // character (capital) height, centimetres
  double dx, dy;        // the run direction
  std::string texte;
};

struct Trace {
  std::vector<TraitTrace> traits;
  std::vector<EtiquetteTrace> etiquettes;
};

inline Trace LireHpgl(const std::string& plot) {
  Trace t;
  double x = 0, y = 0, largeur = 0.35;
  bool bas = false, relatif = false, fenetre = false;
  double f[4] = {0, 0, 0, 0};
  double si[2] = {0.19, 0.27}, di[2] = {1, 0};
  size_t i = 0;
  const size_t n = plot.size();
  auto nombres = [&](std::vector<double>& v) {
    v.clear();
    for (;;) {
      while (i < n && (plot[i] == ',' || plot[i] == ' ')) ++i;
      if (i >= n || !(std::isdigit(static_cast<unsigned char>(plot[i])) || plot[i] == '-' ||
                      plot[i] == '+' || plot[i] == '.'))
        return;
      char* fin = nullptr;
      v.push_back(std::strtod(plot.c_str() + i, &fin));
      i = static_cast<size_t>(fin - plot.c_str());
    }
  };
  std::vector<double> v;
  while (i + 1 < n) {
    const char a = plot[i], b = plot[i + 1];
    if (!std::isalpha(static_cast<unsigned char>(a)) ||
        !std::isalpha(static_cast<unsigned char>(b))) {
      ++i;
      continue;
    }
    const std::string c{static_cast<char>(std::toupper(a)), static_cast<char>(std::toupper(b))};
    i += 2;
    if (c == "LB") {
      const size_t fin = plot.find('\x03', i);
      EtiquetteTrace e{x, y, si[0], si[1], di[0], di[1], plot.substr(i, fin - i)};
      t.etiquettes.push_back(e);
      i = fin == std::string::npos ? n : fin + 1;
      continue;
    }
    nombres(v);
    if (c == "PU" || c == "PD" || c == "PA" || c == "PR") {
      if (c == "PU") bas = false;
      if (c == "PD") bas = true;
      if (c == "PA") relatif = false;
      if (c == "PR") relatif = true;
      for (size_t k = 0; k + 1 < v.size(); k += 2) {
        const double u = relatif ? x + v[k] : v[k], w = relatif ? y + v[k + 1] : v[k + 1];
        if (bas) t.traits.push_back({x, y, u, w, largeur, fenetre, f[0], f[1], f[2], f[3]});
        x = u, y = w;
      }
    } else if (c == "IN") {
      x = y = 0, bas = relatif = fenetre = false, largeur = 0.35;
    } else if (c == "IW") {
      fenetre = v.size() >= 4;
      for (size_t k = 0; k < 4 && fenetre; ++k) f[k] = v[k];
    } else if (c == "PW") {
      if (!v.empty()) largeur = v[0];
    } else if (c == "SI") {
      if (v.size() >= 2) si[0] = v[0], si[1] = v[1];
    } else if (c == "DI") {
      if (v.size() >= 2) di[0] = v[0], di[1] = v[1];
    }
  }
  return t;
}

}  // namespace kivtest
