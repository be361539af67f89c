// The light direction of the "light from the view" mode.
//   U = (0, 0, 1), V the viewing direction made horizontal (U = (0, 1, 0) and V kept when V is
//   the vertical itself), W = (-V) x U; all three normalised (a zero vector stays zero);
//   direction = V sin 45 + (W cos 44 + U sin 44) cos 45.
#include "perspective/LumiereVue.h"

#include <cmath>

namespace {

XVecteur3 Unitaire(XVecteur3 v) {
  const double n = v.Norme();
  return n == 0.0 ? v : v * (1.0 / n);
}

}  // namespace

XVecteur3 DirectionLumiereVue(const XVecteur3& versObservateur) {
  XVecteur3 v = versObservateur;
  XVecteur3 u(0.0, 0.0, 1.0);
  if (v.x == 0.0 && v.y == 0.0 && v.z == 1.0)
    u = XVecteur3(0.0, 1.0, 0.0);
  else
    v.z = 0.0;
  XVecteur3 w = (-v) ^ u;
  w = Unitaire(w);
  u = Unitaire(u);
  v = Unitaire(v);
  const double a44 = 0.767944870877505;
  const double a45 = M_PI / 4.0;
  return v * std::sin(a45) + (w * std::cos(a44) + u * std::sin(a44)) * std::cos(a45);
}
