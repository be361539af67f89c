// The hidden-line engine on a grid of rooms: walls with two windows each, seen from above one
// corner. Prints, for n = 4, 8, 16, 24, 32, the faces, volumes and mask entries built, the quick
// tests and exact cuts per edge of the visibility pass, the visible pieces and the times of the
// mask build (on one thread and on one per core), of the culling index and of the visibility pass
// (on one thread and on one per core),
// and whether both runs wrote the same pieces byte for byte; then times whole runs with Google
// Benchmark.
//   bench_moteur --pieces N FILE   writes the visible pieces of grid N, one a line: the two ends'
//                                  world coordinates in metres, six numbers.
//   bench_moteur --repete N K [F]  K whole runs of grid N on F threads (default 1; 0 one per core):
//                                  the median of each phase and of the whole run, elapsed and
//                                  processor milliseconds.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "support/ScenePers.h"
#include "support/GrilleMoteur.h"
#include "Mesures.h"

namespace {

using grille::Grille;
using grille::Oeil;

void Tolerances() {
  PVX::InitEpsilon(2.0);
  PVL::InitEpsilon(50);
  XPlan::InitEcart(0.1);
  LPlan::InitEcart(30);
}

// Arguments: the grid's n and the threads of the pass (0: one per core). The time is the wall
// clock's, the CPU column the whole process's (every thread of the pass), iterations timed by
// the wall clock.
void BM_Grille(benchmark::State& state) {
  ScenePers s = Grille(static_cast<int>(state.range(0)));
  s.SetFils(static_cast<int32_t>(state.range(1)));
  ScenePers::Bilan b;
  for (auto _ : state)
    benchmark::DoNotOptimize(s.Calcule(Oeil(static_cast<int>(state.range(0))), &b));
  state.counters["masques_s"] = b.tMasques;
  state.counters["index_s"] = b.tIndex;
  state.counters["visibilite_s"] = b.tVisibilite;
  state.counters["pieces"] = b.pieces;
  state.counters["rapides"] = static_cast<double>(b.rapides);
  state.counters["coupes"] = static_cast<double>(b.coupes);
}
BENCHMARK(BM_Grille)
    ->Args({4, 1})
    ->Args({8, 1})
    ->Args({16, 1})
    ->Args({16, 0})
    ->Args({24, 1})
    ->Args({24, 0})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int Pieces(int n, const char* chemin) {
  FILE* f = std::fopen(chemin, "w");
  if (f == nullptr) return 1;
  const std::string t = grille::Texte(Grille(n).Calcule(Oeil(n)));
  const bool ecrit = std::fwrite(t.data(), 1, t.size(), f) == t.size();
  return std::fclose(f) == 0 && ecrit ? 0 : 1;
}

// One run of grid n on the given threads (0: one per core), its pieces as written by --pieces.
ScenePers::Bilan Mesure(int n, int32_t fils, std::string& pieces) {
  ScenePers s = Grille(n);
  s.SetFils(fils);
  ScenePers::Bilan b;
  pieces = grille::Texte(s.Calcule(Oeil(n), &b));
  return b;
}

void Tableau(const std::vector<int>& tailles) {
  std::printf("%4s %7s %7s %7s %7s %8s %8s %8s %9s %9s %9s %9s %9s %9s %5s %6s\n", "n", "faces",
              "volumes", "masques", "aretes", "rapides", "coupes", "pieces", "masques_s", "masqN_s",
              "index_s", "visib1_s", "cpu1_s", "visibN_s", "fils", "pareil");
  std::printf("%4s %7s %7s %7s %7s %8s %8s\n", "", "", "", "", "", "/arete", "/arete");
  for (int n : tailles) {
    std::string piecesUn;
    std::string piecesTous;
    const ScenePers::Bilan un = Mesure(n, 1, piecesUn);
    const ScenePers::Bilan tous = Mesure(n, 0, piecesTous);
    const double a = un.aretes > 0 ? un.aretes : 1;
    std::printf("%4d %7d %7d %7d %7d %8.2f %8.2f %8d %9.4f %9.4f %9.4f %9.4f %9.4f %9.4f %5d %6s\n",
                n, un.faces, un.volumes, un.masques, un.aretes, static_cast<double>(un.rapides) / a,
                static_cast<double>(un.coupes) / a, un.pieces, un.tMasques, tous.tMasques,
                un.tIndex, un.tVisibilite, un.cpuVisibilite, tous.tVisibilite, tous.fils,
                piecesUn == piecesTous ? "oui" : "NON");
    std::fflush(stdout);
  }
}

void Repete(int n, int k, int32_t fils) {
  ScenePers s = Grille(n);
  s.SetFils(fils);
  std::vector<double> tout, cpu, masques, index, visib;
  for (int r = 0; r < std::max(k, 1); ++r) {
    ScenePers::Bilan b;
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = Processeur();
    benchmark::DoNotOptimize(s.Calcule(Oeil(n), &b));
    cpu.push_back(1000.0 * (Processeur() - c0));
    tout.push_back(
        1000.0 * std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    masques.push_back(1000.0 * b.tMasques);
    index.push_back(1000.0 * b.tIndex);
    visib.push_back(1000.0 * b.tVisibilite);
  }
  std::printf("n %d fils %d runs %d (medians, ms): whole %.2f cpu %.2f | masks %.2f index %.3f "
              "visibility %.2f\n",
              n, fils, k, Mediane(tout), Mediane(cpu), Mediane(masques), Mediane(index),
              Mediane(visib));
}

}  // namespace

int main(int argc, char** argv) {
  Tolerances();
  if (argc == 4 && std::strcmp(argv[1], "--pieces") == 0)
    return Pieces(std::atoi(argv[2]), argv[3]);
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--repete") == 0) {
    Repete(std::atoi(argv[2]), std::atoi(argv[3]), argc == 5 ? std::atoi(argv[4]) : 1);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--tableau") == 0) {
    Tableau({std::atoi(argv[2])});
    return 0;
  }
  Tableau({4, 8, 16, 24, 32});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
