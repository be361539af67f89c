// The hot paths of the geometry kernel: cross products of double and long vectors (the long one
// rescaled under its limit) and the side of a point against an oriented plane, 10^7 operations
// each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foundation/Numeric.h"
#include "geometry/Point3.h"
#include "geometry/XPoint3.h"

namespace {

constexpr int kTaille = 1024;  // operands cycled through, to keep them in cache
constexpr int64_t kOperations = 10000000;

// Deterministic spread of coordinates over a building-sized range (a few hundred metres).
int32_t Coord(uint32_t& graine) {
  graine = graine * 1664525u + 1013904223u;
  return static_cast<int32_t>(graine >> 8) % 40000000 - 20000000;
}

struct Donnees {
  std::vector<XVecteur3> xv;
  std::vector<Vecteur3> lv;
  std::vector<XPoint3> xp;
  std::vector<Point3> lp;
  Donnees() {
    uint32_t g = 12345;
    for (int i = 0; i < kTaille; ++i) {
      Point3 p(Coord(g), Coord(g), Coord(g));
      lp.push_back(p);
      lv.emplace_back(p.x, p.y, p.z);
      xp.emplace_back(p.x + 0.25, p.y - 0.5, p.z + 0.75);
      xv.emplace_back(p.x * 0.5, p.y * 0.25, p.z * 2.0);
    }
  }
};

const Donnees& Jeu() {
  static const Donnees d;
  return d;
}

void BM_CroixDouble(benchmark::State& state) {
  const Donnees& d = Jeu();
  int i = 0;
  for (auto _ : state) {
    XVecteur3 r = d.xv[i] ^ d.xv[(i + 1) & (kTaille - 1)];
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (kTaille - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CroixLong(benchmark::State& state) {
  const Donnees& d = Jeu();
  int i = 0;
  for (auto _ : state) {
    Vecteur3 r = d.lv[i] ^ d.lv[(i + 1) & (kTaille - 1)];
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (kTaille - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

// Side of a point against the plane through o with the normal n of length 1000.
void BM_CoteDouble(benchmark::State& state) {
  const Donnees& d = Jeu();
  const XPoint3 o(1000.0, -2000.0, 300.0);
  XVecteur3 n(3.0, -4.0, 12.0);
  n.Diminuer();
  int i = 0;
  for (auto _ : state) {
    int16_t s = Signe((d.xp[i] - o) * n);
    benchmark::DoNotOptimize(s);
    i = (i + 1) & (kTaille - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

// The same in longs with a reduced normal: the product in doubles, exact.
void BM_CoteLong(benchmark::State& state) {
  const Donnees& d = Jeu();
  const Point3 o(1000, -2000, 300);
  Vecteur3 n(300, -400, 1200);
  n.Diminuer();
  int i = 0;
  for (auto _ : state) {
    int16_t s = Signe((d.lp[i] - o) * n);
    benchmark::DoNotOptimize(s);
    i = (i + 1) & (kTaille - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_CroixDouble)->Iterations(kOperations);
BENCHMARK(BM_CroixLong)->Iterations(kOperations);
BENCHMARK(BM_CoteDouble)->Iterations(kOperations);
BENCHMARK(BM_CoteLong)->Iterations(kOperations);

BENCHMARK_MAIN();
