// Projecting points to view coordinates: 10^6 points of a building-sized scene through each kind
// of projection (through the base class, as the drawing code calls them), beside a plain 4x4
// matrix product of the same points. The counter gives the time per point.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"
#include "render/PConique.h"
#include "render/ProjAxo.h"
#include "render/Projection.h"

namespace {

constexpr int64_t kPoints = 1000000;

// The default camera of the views: ten metres off along +x and -y, eleven up, looking at a point
// one metre above the ground.
const XPoint3 kObs(1000000, -1000000, 1100000);
const XPoint3 kCible(0, 0, 100000);

// Deterministic points in a box 10 m by 10 m by 3 m high around the target, all in front of the
// observer.
const std::vector<XPoint3>& Points() {
  static const std::vector<XPoint3> points = [] {
    std::vector<XPoint3> v;
    v.reserve(kPoints);
    uint32_t g = 12345;
    auto coord = [&g](int32_t etendue) {
      g = g * 1664525u + 1013904223u;
      return static_cast<double>(static_cast<int32_t>(g >> 8) % etendue);
    };
    for (int64_t i = 0; i < kPoints; ++i)
      v.emplace_back(coord(1000000) - 500000, coord(1000000) - 500000, coord(300000));
    return v;
  }();
  return points;
}

void Compteur(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kPoints);
  state.counters["par_point"] = benchmark::Counter(
      static_cast<double>(kPoints),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Each kind is timed on memory already written once: the first pass over a fresh output takes
// its pages from the system, which is not the projection's work (and fell on whichever kind ran
// first).
void Projeter(benchmark::State& state, const std::function<Projection*()>& cree) {
  const std::vector<XPoint3>& pts = Points();
  std::unique_ptr<Projection> p(cree());
  std::vector<XPoint2> sortie(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) sortie[i] = p->Projette(pts[i]);
  benchmark::ClobberMemory();
  for (auto _ : state) {
    for (size_t i = 0; i < pts.size(); ++i) sortie[i] = p->Projette(pts[i]);
    benchmark::DoNotOptimize(sortie.data());
    benchmark::ClobberMemory();
  }
  Compteur(state);
}

// The reference: a point through a 4x4 homogeneous matrix to the view's plane, x' = (M0 . q) /
// (M3 . q) and y' = (M1 . q) / (M3 . q), written as the projections write theirs (one XPoint2 a
// point, into output written once before the timing); the depth row is not asked of them either.
void BM_Matrice4x4(benchmark::State& state) {
  const std::vector<XPoint3>& pts = Points();
  double m[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = 0.25 * (i + 1) - 0.125 * j;
  // The last row keeps w away from zero over the box of points.
  m[3][0] = m[3][1] = m[3][2] = 1e-7;
  m[3][3] = 1.0;
  std::vector<XPoint2> sortie(pts.size());
  benchmark::ClobberMemory();
  // The matrix's rows held in locals, so that the loop keeps them in registers.
  const double x0 = m[0][0], x1 = m[0][1], x2 = m[0][2], x3 = m[0][3];
  const double y0 = m[1][0], y1 = m[1][1], y2 = m[1][2], y3 = m[1][3];
  const double w0 = m[3][0], w1 = m[3][1], w2 = m[3][2], w3 = m[3][3];
  const XPoint3* entree = pts.data();
  XPoint2* dest = sortie.data();
  const size_t nb = pts.size();
  for (auto _ : state) {
    for (size_t i = 0; i < nb; ++i) {
      const double x = entree[i].x, y = entree[i].y, z = entree[i].z;
      const double w = 1.0 / (w0 * x + w1 * y + w2 * z + w3);
      dest[i].x = (x0 * x + x1 * y + x2 * z + x3) * w;
      dest[i].y = (y0 * x + y1 * y + y2 * z + y3) * w;
    }
    benchmark::DoNotOptimize(sortie.data());
    benchmark::ClobberMemory();
  }
  Compteur(state);
}

template <class P>
Projection* Visee() {
  auto* p = new P();
  p->NProj(kObs, kCible);
  return p;
}

void BM_ProjRien(benchmark::State& s) {
  Projeter(s, [] { return new ProjRien(); });
}
void BM_ProjZ(benchmark::State& s) { Projeter(s, Visee<ProjZ>); }
void BM_ProjX(benchmark::State& s) { Projeter(s, Visee<ProjX>); }
void BM_ProjY(benchmark::State& s) { Projeter(s, Visee<ProjY>); }
void BM_ProjectionAxo(benchmark::State& s) { Projeter(s, Visee<ProjectionAxo>); }
void BM_ProjXY(benchmark::State& s) { Projeter(s, Visee<ProjXY>); }
void BM_ProjPara(benchmark::State& s) { Projeter(s, Visee<ProjPara>); }
void BM_ProjectionConique(benchmark::State& s) { Projeter(s, Visee<ProjectionConique>); }
void BM_ProjPhoto(benchmark::State& s) {
  Projeter(s, [] {
    auto* p = new ProjPhoto();
    p->Init(kObs, kCible, 50000);
    return p;
  });
}
void BM_PCurviligne(benchmark::State& s) { Projeter(s, Visee<PCurviligne>); }

}  // namespace

BENCHMARK(BM_Matrice4x4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjRien)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjZ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectionAxo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjXY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjPara)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectionConique)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PCurviligne)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
