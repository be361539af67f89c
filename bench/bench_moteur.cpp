// The hidden-line engine on a grid of rooms: walls with two windows each, seen from above one
// corner. Prints, for n = 4, 8, 16, 24, the faces, volumes and mask entries built, the quick tests
// and exact cuts of the visibility pass, the visible pieces and the times of the mask build and of
// the visibility pass; then times the two stages with Google Benchmark for the smaller grids.
//   bench_moteur --pieces N FILE   writes the visible pieces of grid N, one a line: the two ends'
//                                  world coordinates in metres, six numbers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "hiddenline/ScenePers.h"

namespace {

constexpr double kMetre = 100000.0;

XPoint3 M(double x, double y, double z) { return XPoint3(x * kMetre, y * kMetre, z * kMetre); }

void Mur(ScenePers& s, double x0, double y0, double x1, double y1, bool selonX) {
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

ScenePers Grille(int n) {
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
XPoint3 Oeil(int n) {
  const double c = 2.5 * n;
  return M(c - 6.0 * n - 10.0, c - 7.5 * n - 10.0, 5.0 * n + 10.0);
}

void Tolerances() {
  PVX::InitEpsilon(2.0);
  PVL::InitEpsilon(50);
  XPlan::InitEcart(0.1);
  LPlan::InitEcart(30);
}

void BM_Grille(benchmark::State& state) {
  const ScenePers s = Grille(static_cast<int>(state.range(0)));
  ScenePers::Bilan b;
  for (auto _ : state)
    benchmark::DoNotOptimize(s.Calcule(Oeil(static_cast<int>(state.range(0))), &b));
  state.counters["masques_s"] = b.tMasques;
  state.counters["visibilite_s"] = b.tVisibilite;
  state.counters["pieces"] = b.pieces;
  state.counters["rapides"] = static_cast<double>(b.rapides);
  state.counters["coupes"] = static_cast<double>(b.coupes);
}
BENCHMARK(BM_Grille)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

int Pieces(int n, const char* chemin) {
  FILE* f = std::fopen(chemin, "w");
  if (f == nullptr) return 1;
  for (const auto& p : Grille(n).Calcule(Oeil(n)))
    std::fprintf(f, "%.6f %.6f %.6f %.6f %.6f %.6f\n", p[0].x / kMetre, p[0].y / kMetre,
                 p[0].z / kMetre, p[1].x / kMetre, p[1].y / kMetre, p[1].z / kMetre);
  return std::fclose(f) == 0 ? 0 : 1;
}

void Tableau(const std::vector<int>& tailles) {
  std::printf("%4s %7s %7s %7s %7s %11s %11s %8s %10s %10s %12s\n", "n", "faces", "volumes",
              "masques", "aretes", "rapides", "coupes", "pieces", "masques_s", "visib_s", "octets");
  for (int n : tailles) {
    ScenePers::Bilan b;
    Grille(n).Calcule(Oeil(n), &b);
    std::printf("%4d %7d %7d %7d %7d %11llu %11llu %8d %10.4f %10.3f %12u\n", n, b.faces, b.volumes,
                b.masques, b.aretes, static_cast<unsigned long long>(b.rapides),
                static_cast<unsigned long long>(b.coupes), b.pieces, b.tMasques, b.tVisibilite,
                b.octets);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Tolerances();
  if (argc == 4 && std::strcmp(argv[1], "--pieces") == 0)
    return Pieces(std::atoi(argv[2]), argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "--tableau") == 0) {
    Tableau({std::atoi(argv[2])});
    return 0;
  }
  Tableau({4, 8, 16, 24});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
