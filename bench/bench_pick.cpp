// A database of 10^4 walls on a 5 m grid: one whole redraw through TracerBase (both passes, the
// walls drawn by their block drawer) on the QPainter and the recording back ends, and the snap of
// one pointer move (ChercherPntC with the ends, nearest-point and working-plane sources on) in
// plan and in axonometry.
#include <benchmark/benchmark.h>

#include <type_traits>

#include "database/BaseDD.h"
#include "database/PntC.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"
#include "geometry/XPlan.h"
#include "params/ViewParams.h"
#include "platform/gfx/Recorder.h"
#include "platform/qt/QtSurface.h"
#include "render/CalageBase.h"
#include "render/TDessin.h"
#include "render/TraceBase.h"

namespace {

constexpr int kLargeur = 1920, kHauteur = 1080;
constexpr int kCote = 100;  // walls per side of the grid: 10^4 walls

// Walls of 4 m by 20 cm by 2.5 m on a 5 m grid, alternately along x and along y.
BaseDD& Document() {
  static BaseDD* base = [] {
    BaseDD::AtLaunch();
    ElemBase::AtLaunch();
    BuildingAtLaunch();
    static ServicesBatiment services;
    ServicesElements::Installer(&services);
    XPlan::InitEcart(0.1);
    auto* b = new BaseDD;
    b->IBaseDD(nullptr, 0, 1);
    for (int i = 0; i < kCote; ++i)
      for (int j = 0; j < kCote; ++j) {
        const double x = (i - kCote / 2) * 500000.0, y = (j - kCote / 2) * 500000.0;
        const bool long_x = (i + j) % 2 == 0;
        const double lx = long_x ? 400000.0 : 20000.0, ly = long_x ? 20000.0 : 400000.0;
        const Bloc mur(XPoint3(x, y, 0), XPoint3(x + lx, y + ly, 250000));
        void* place = b->GetNouveau(sizeof(Bloc));
        Bloc* e = new (place) Bloc;
        e->IBloc(b, nullptr);
        e->SetTailleMax(sizeof(Bloc));
        XPoint3 bas[4], haut[4];
        mur.GetCoins(bas, haut);
        e->SetPtBasHaut(bas, haut);
        b->AjouterElement(e, 0, 0);
        b->Unlock();
      }
    return b;
  }();
  return *base;
}

void Vue(TDessin& d, uint32_t slot) {
  d.ITDessinDevice(nullptr, 0, 0);
  d.SetDrawArea(kLargeur, kHauteur);
  d.SelectPhoto(slot);
  const XPoint2 centre(0, 0);
  d.SetScale(&centre, 1, 50000, 0);
  d.SetPlanTravail(XPoint3(0, 0, 100000), XVecteur3(0, 0, 1));
  d.MiseAJourClipVol();
}

template <class Surface>
void Redessiner(benchmark::State& state, Surface& surface) {
  BaseDD& base = Document();
  InstallerDessinBatiment();
  gUseQuartz = true;
  TDessin d;
  d.GetDrawPort(&surface, 0);
  Vue(d, 0);
  UpdateScreenClipping(base, nullptr, 0);
  for (auto _ : state) {
    d.BeginDrawing(1);
    TracerBase(base, &d, nullptr, 0);
    d.EndDrawing(nullptr);
    if constexpr (std::is_same_v<Surface, platform::gfx::Recorder>) surface.clearLog();
  }
  d.ReleaseDrawPort(&surface, 0);
  state.SetItemsProcessed(state.iterations() * kCote * kCote);
}

void BM_TraceMursQPainter(benchmark::State& state) {
  platform::QtSurface surface(kLargeur, kHauteur);
  Redessiner(state, surface);
}

void BM_TraceMursEnregistrement(benchmark::State& state) {
  platform::gfx::Recorder surface(kLargeur, kHauteur);
  Redessiner(state, surface);
}

// One pointer move over the grid: the cursor walks along a diagonal, on a wall one time in two.
void BM_CalageMurs(benchmark::State& state) {
  BaseDD& base = Document();
  TDessin d;
  Vue(d, static_cast<uint32_t>(state.range(0)));
  PrefSnap snap;
  for (uint8_t& o : snap.fOption) o = 0;
  snap.fOption[PrefSnap::kSnap] = 1;
  snap.fOption[PrefSnap::kSnapO] = 1;
  snap.fOption[PrefSnap::kSnapExtremite] = 1;
  snap.fOption[PrefSnap::kSnapGreen1] = 1;
  snap.fOption[PrefSnap::kSnapP] = state.range(1) != 0 ? 1 : 0;
  int64_t i = 0, cales = 0;
  for (auto _ : state) {
    const double t = static_cast<double>(i++ % 200) * 250000.0 - 25000000.0;
    XPoint3 p(t + 10000.0, t + 10000.0, 100000);
    PntC c;
    cales += ChercherPntC(base, &d, &p, &c, &snap, 5000.0, kElemDessinable, 0, Visible);
  }
  state.counters["cales"] =
      benchmark::Counter(static_cast<double>(cales) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_TraceMursQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceMursEnregistrement)->Unit(benchmark::kMillisecond);
// Plan (slot 0) and axonometry (slot 1); without and with the characteristic points on screen.
BENCHMARK(BM_CalageMurs)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
