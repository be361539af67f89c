// A plan of 10^4 walls redrawn through the model device into a 1920 x 1080 picture: each wall's
// corners and twelve edges go through the device's part of the block drawer (clipped, projected,
// rounded to pixels and drawn once), as the block drawer hands them over. One frame is one drawing
// pass, on the QPainter back end and on the recording back end; then the same plan with each
// wall's section by the working plane, drawn first in its own colour (two pen changes a wall),
// and the plan seen closer, most walls out of the view and those on its border cut.
#include <benchmark/benchmark.h>

#include <type_traits>
#include <vector>

#include "platform/gfx/Recorder.h"
#include "platform/qt/QtSurface.h"
#include "render/TDessin.h"

namespace {

constexpr int kLargeur = 1920, kHauteur = 1080;
constexpr int kCote = 100;  // walls per side of the grid: 10^4 walls

// Walls of 4 m by 20 cm by 2.5 m on a 5 m grid, alternately along x and along y.
struct Plan {
  std::vector<XPoint3> coins;
  std::vector<XPoint3> sectionDe, sectionA;  // 4 a wall: its outline 1 m up
  uint32_t de[12], a[12];
  Plan() {
    static constexpr int kAretes[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                           {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int k = 0; k < 12; ++k) de[k] = kAretes[k][0], a[k] = kAretes[k][1];
    for (int i = 0; i < kCote; ++i)
      for (int j = 0; j < kCote; ++j) {
        const double x = (i - kCote / 2) * 500000.0, y = (j - kCote / 2) * 500000.0;
        const bool long_x = (i + j) % 2 == 0;
        const double lx = long_x ? 400000.0 : 20000.0, ly = long_x ? 20000.0 : 400000.0;
        for (int k = 0; k < 8; ++k)
          coins.emplace_back(x + ((k & 3) == 1 || (k & 3) == 2 ? lx : 0.0),
                             y + ((k & 3) >= 2 ? ly : 0.0), k >= 4 ? 250000.0 : 0.0);
        const XPoint3* c = &coins[coins.size() - 8];
        for (int k = 0; k < 4; ++k) {
          sectionDe.emplace_back(c[k].x, c[k].y, 100000.0);
          sectionA.emplace_back(c[(k + 1) % 4].x, c[(k + 1) % 4].y, 100000.0);
        }
      }
  }
};

const Plan& LePlan() {
  static const Plan plan;
  return plan;
}

template <class Surface>
void Frames(benchmark::State& state, Surface& surface, bool sections = false,
            int32_t echelle = 50000) {
  const Plan& p = LePlan();
  gUseQuartz = true;
  TDessin d;
  d.ITDessinDevice(nullptr, 0, 0);
  d.GetDrawPort(&surface, 0);
  d.SetDrawArea(kLargeur, kHauteur);
  const XPoint2 centre(0, 0);
  d.SetScale(&centre, 1, echelle, 0);
  const int32_t murs = kCote * kCote;
  for (auto _ : state) {
    d.BeginDrawing(1);
    for (int32_t m = 0; m < murs; ++m)
      d.TraceBloc(&p.coins[8 * m], p.de, p.a, 12, sections ? &p.sectionDe[4 * m] : nullptr,
                  sections ? &p.sectionA[4 * m] : nullptr, sections ? 4 : 0, false);
    d.EndDrawing(nullptr);
    if constexpr (std::is_same_v<Surface, platform::gfx::Recorder>) surface.clearLog();
  }
  d.ReleaseDrawPort(&surface, 0);
  state.SetItemsProcessed(state.iterations() * murs);
}

void BM_PlanMursQPainter(benchmark::State& state) {
  platform::QtSurface surface(kLargeur, kHauteur);
  Frames(state, surface);
}

void BM_PlanMursEnregistrement(benchmark::State& state) {
  platform::gfx::Recorder surface(kLargeur, kHauteur);
  Frames(state, surface);
}

void BM_PlanMursSectionsQPainter(benchmark::State& state) {
  platform::QtSurface surface(kLargeur, kHauteur);
  Frames(state, surface, true);
}

void BM_PlanMursDePresQPainter(benchmark::State& state) {
  platform::QtSurface surface(kLargeur, kHauteur);
  Frames(state, surface, false, 10000);
}

BENCHMARK(BM_PlanMursQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanMursEnregistrement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanMursSectionsQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanMursDePresQPainter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
