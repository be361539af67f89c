// OpenGL benchmarks on the machine's renderer (Mesa's software one under Xvfb): 10^4 walls
// compiled into their display lists (every list rebuilt), one frame of the axonometry replayed
// from the lists and read back into the view's picture, and a pointer move (the band list
// compiled, then the frame). Run under xvfb-run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>

#include "MurEssai.h"
#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"
#include "geometry/XPlan.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "platform/gfx/GLInterface.h"
#include "platform/qt/QtGLContext.h"
#include "platform/qt/QtSurface.h"
#include "render/ProcDessinGL.h"
#include "render/ServicesRendu.h"
#include "render/TDessin.h"

namespace {

constexpr uint32_t kNbMurs = 10000;
constexpr int16_t kLargeur = 800, kHauteur = 600;

struct Scene {
  ServicesRendu rendu;
  ServicesBatiment batiment;
  BaseDD base;
  PreferenceDoc prefs;
  platform::QtSurface image{kLargeur, kHauteur};
  TDessin d;

  Scene() {
    BaseDD::AtLaunch();
    ElemBase::AtLaunch();
    BuildingAtLaunch();
    ServicesElements::Installer(&batiment);
    ServicesDocument::Installer(&rendu);
    XPlan::InitEcart(0.1);
    base.IBaseDD(nullptr, 0, 1);
    for (uint32_t i = 1; i <= kNbMurs; ++i) AjouterMur(base, i, 100);
    prefs.fOpenGLParam = new OpenGLParam;
    d.ITDessinDevice(nullptr, 0, 0);
    d.SetPreference(&prefs);
    d.GetDrawPort(&image, 0);
    d.SetDrawArea(kLargeur, kHauteur);
    d.SelectPhoto(1);
    d.SetAutoScale(&base);
    d.SetModeOpenGL(kOpenGLFaces);
    d.BeginDrawing(1);
    base.Trace(&d, nullptr, 1);
    d.EndDrawing(&base);
  }
};

Scene& LaScene() {
  static Scene* scene = new Scene;
  return *scene;
}

// Every element's list compiled again, and the model list.
void BM_ReconstruireListesGL(benchmark::State& state) {
  Scene& s = LaScene();
  if (s.d.GL() == nullptr) return state.SkipWithError("no OpenGL context");
  for (auto _ : state) {
    for (uint32_t id = 1; id <= kNbMurs; ++id) s.base.GetElemBase(id)->FlagON(kElemListeGL);
    s.base.Unlock();
    s.d.SetupOpenGL();
    s.base.CreerGL(&s.d);
    s.d.GL()->flush();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNbMurs);
}
BENCHMARK(BM_ReconstruireListesGL)->Unit(benchmark::kMillisecond);

// One frame from the lists: camera, lighting, replay, pixels into the view's picture.
void BM_ImageGL(benchmark::State& state) {
  Scene& s = LaScene();
  if (s.d.GL() == nullptr) return state.SkipWithError("no OpenGL context");
  for (auto _ : state) s.base.FlushGL(&s.d, nullptr);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNbMurs);
}
BENCHMARK(BM_ImageGL)->Unit(benchmark::kMillisecond);

// A pointer move over the view: the band list compiled again (a crosshair) and the frame shown
// again from the lists.
void BM_BandeGL(benchmark::State& state) {
  Scene& s = LaScene();
  if (s.d.GL() == nullptr) return state.SkipWithError("no OpenGL context");
  const XPoint3 p(5000000, 5000000, 0);
  for (auto _ : state) {
    s.d.SetupOpenGL();
    DebutBandeGL(s.base, s.d);
    s.d.LineVH(&p, 0.0, "");
    FinBandeGL(s.base, s.d);
    s.base.FlushGL(&s.d, nullptr);
  }
}
BENCHMARK(BM_BandeGL)->Unit(benchmark::kMillisecond);

// A whole redraw of the view: the pass, the working-plane lists and the model list compiled
// again, and the frame.
void BM_RedessinGL(benchmark::State& state) {
  Scene& s = LaScene();
  if (s.d.GL() == nullptr) return state.SkipWithError("no OpenGL context");
  for (auto _ : state) {
    s.d.BeginDrawing(1);
    s.base.Trace(&s.d, nullptr, 1);
    s.d.EndDrawing(&s.base);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNbMurs);
}
BENCHMARK(BM_RedessinGL)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  platform::installQtGL();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
