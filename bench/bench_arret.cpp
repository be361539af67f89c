// The cost of the stop request: the engine's benchmark building calculated on one thread with the
// program's own stop services installed (the keyboard poll of long work), as the perspective
// command runs it. The request is looked at once an interval (the engine's default), or with
// --chaque at every call, as the loops ask for it. Meant for valgrind --tool=callgrind: the share
// of the run's instructions spent under KbArret and its callees.
//   bench_arret [--chaque] [n]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "support/ScenePers.h"
#include "hiddenline/ServicesPers.h"
#include "render/Interruption.h"
#include "render/ServicesRendu.h"
#include "support/GrilleMoteur.h"

int main(int argc, char** argv) {
  bool chaque = false;
  int n = 8;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--chaque") == 0)
      chaque = true;
    else
      n = std::atoi(argv[i]);
  }
  PVX::InitEpsilon(2.0);
  PVL::InitEpsilon(50);
  XPlan::InitEcart(0.1);
  LPlan::InitEcart(30);
  ServicesPersRendu services;
  InstalleServicesPers(&services);
  if (chaque) SetIntervalleArret(0);
  ScenePers s = grille::Grille(n);
  s.SetFils(1);
  KbArretStart(0);
  const auto t0 = std::chrono::steady_clock::now();
  ScenePers::Bilan b;
  s.Calcule(grille::Oeil(n), &b);
  const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  KbArretEnd();
  InstalleServicesPers(nullptr);
  std::printf("grid %d, stop looked at %s: %d pieces, %.1f ms (visibility %.1f ms)\n", n,
              chaque ? "at every call" : "once an interval", b.pieces, 1e3 * t,
              1e3 * b.tVisibilite);
  return 0;
}
