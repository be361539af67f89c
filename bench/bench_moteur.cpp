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
#include <string>
#include <vector>

#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "hiddenline/ScenePers.h"
#include "support/GrilleMoteur.h"

namespace {

using grille::Grille;
using grille::Oeil;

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
  const std::string t = grille::Texte(Grille(n).Calcule(Oeil(n)));
  const bool ecrit = std::fwrite(t.data(), 1, t.size(), f) == t.size();
  return std::fclose(f) == 0 && ecrit ? 0 : 1;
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
