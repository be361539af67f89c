// OpenGL benchmarks on the machine's renderer (Mesa's software one under Xvfb): 10^4 walls
// compiled into their display lists (every list rebuilt), one frame of the axonometry replayed
// from the lists and read back into the view's picture, and a pointer move (the band list
// compiled, then the frame). Then the grid buildings of n x n rooms (walls 4.8 m x 0.2 m x 2.5 m
// every 5 m, two windows each, as blocks with their openings) for n = 32, 64, 96, 128: the first
// shaded frame (every list compiled), a frame from the lists, a whole redraw, the way back to the
// plain drawing and the way back to the shaded view, and the memory the lists take. Run under
// xvfb-run; without arguments (as `make bench` runs it) the benchmarks, then the buildings' table.
// Mesa's software renderer draws in the calling thread (LP_NUM_THREADS=0 unless the environment
// says otherwise), and every figure is the CPU time of the whole process first: the work of the
// frame, the same on a quiet machine and on a shared one, where the wall time also counts the
// time others took. On a shared machine even the CPU time of the same frame swings (caches and
// memory taken by others): the benchmarks give the median of five repetitions ("_median", what a
// user's frame takes) beside their least ("_min", the one others disturbed least), and the table
// the least of five frames and of three redraws. Targets are set on the median: a frame from the
// lists of the 10^4 walls (BM_ImageGL_median) in 35 ms. Run pinned (taskset -c) while others work
// beside it. The frame is read back in the renderer's own pixel order into a picture the
// context keeps: read as RGBA, the renderer reordered every pixel's bytes into a picture taken
// fresh at each frame, more than a quarter of the frame's time. Measured pinned to one core of a
// virtual machine of 8 cores shared with other builds (load average 17 to 18, two runs), on
// Mesa's software renderer under Xvfb: BM_ImageGL_median 45 and 48 ms of CPU (63 and 66 ms with
// the old read-back in the same minutes), its least 45 and 46 ms. What is left is the renderer's
// own work (vertex processing and rasterizing of the 10^4 walls' faces: nine tenths of the frame
// in the renderer and its generated code); the frame does not meet its target on such a machine.
//   bench_gl --immeubles [n ...]   prints only the buildings' table (the sizes given, or all).
//   bench_gl --comparer n [stem]   compares building n's first frame drawn from lists filled one
//                                  vertex at a time and from vertex arrays (pixels that differ).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "MurEssai.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"
#include "elements/building/Ouv.h"
#include "geometry/XPlan.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "platform/gfx/GLInterface.h"
#include "platform/qt/QtGLContext.h"
#include "platform/qt/QtSurface.h"
#include "render/ProcDessinGL.h"
#include "render/ServicesRendu.h"
#include "render/TDessin.h"
#include "render/TraceBase.h"

namespace {

constexpr uint32_t kNbMurs = 10000;
constexpr int16_t kLargeur = 800, kHauteur = 600;

// Five repetitions of each benchmark: the mean, the median, the spread and the least.
#define KIV_BANC_GL(fonction)                                       \
  BENCHMARK(fonction)                                               \
      ->MeasureProcessCPUTime()                                     \
      ->Unit(benchmark::kMillisecond)                               \
      ->Repetitions(5)                                              \
      ->DisplayAggregatesOnly(true)                                 \
      ->ComputeStatistics("min", [](const std::vector<double>& v) { \
        return *std::min_element(v.begin(), v.end());               \
      })

// The drawing of a benchmark scene: its OpenGL settings, the picture it draws into, the plan
// view scaled to the whole base.
void PreparerVue(TDessin& d, PreferenceDoc& prefs, platform::QtSurface& image, BaseDD& base) {
  prefs.fOpenGLParam = new OpenGLParam;
  d.ITDessinDevice(nullptr, 0, 0);
  d.SetPreference(&prefs);
  d.GetDrawPort(&image, 0);
  d.SetDrawArea(kLargeur, kHauteur);
  d.SelectPhoto(1);
  d.SetAutoScale(&base);
}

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
    PreparerVue(d, prefs, image, base);
    d.SetModeOpenGL(kOpenGLFaces);
    d.BeginDrawing(1);
    TracerBase(base, &d, nullptr, 1);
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
    CreerGL(s.base, &s.d);
    s.d.GL()->flush();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNbMurs);
}
KIV_BANC_GL(BM_ReconstruireListesGL);

// One frame from the lists: camera, lighting, replay, pixels into the view's picture. Target: 35 ms
// on the median of the repetitions.
void BM_ImageGL(benchmark::State& state) {
  Scene& s = LaScene();
  if (s.d.GL() == nullptr) return state.SkipWithError("no OpenGL context");
  for (auto _ : state) FlushGL(s.base, &s.d, nullptr);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNbMurs);
}
KIV_BANC_GL(BM_ImageGL);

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
    FlushGL(s.base, &s.d, nullptr);
  }
}
KIV_BANC_GL(BM_BandeGL);

// A whole redraw of the view: the pass, the working-plane lists and the model list compiled
// again, and the frame.
void BM_RedessinGL(benchmark::State& state) {
  Scene& s = LaScene();
  if (s.d.GL() == nullptr) return state.SkipWithError("no OpenGL context");
  for (auto _ : state) {
    s.d.BeginDrawing(1);
    TracerBase(s.base, &s.d, nullptr, 1);
    s.d.EndDrawing(&s.base);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNbMurs);
}
KIV_BANC_GL(BM_RedessinGL);

// ---- The grid buildings

// The process's CPU time (every thread's: the renderer's too), in seconds. On a shared machine
// the wall clock also counts the time others took; with LP_NUM_THREADS=0 Mesa's software renderer
// draws in the calling thread, and the CPU time is what the wall time is on a quiet machine.
double Cpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// A moment: the wall clock and the CPU time.
struct Instant {
  std::chrono::steady_clock::time_point mur = std::chrono::steady_clock::now();
  double cpu = Cpu();
};

struct Duree {
  double mur, cpu;
};

Duree Depuis(const Instant& t0) {
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0.mur).count(),
          Cpu() - t0.cpu};
}

// The bytes the process's allocations hold, in MB: what a compile keeps, whether its pages come
// fresh from the system or back from an earlier building's (the resident size does not grow
// then).
double MoAlloues() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1 << 20);
}

struct Immeuble {
  BaseDD base;
  PreferenceDoc prefs;
  platform::QtSurface image{kLargeur, kHauteur};
  TDessin d;
  uint32_t murs = 0;

  explicit Immeuble(int n) {
    base.IBaseDD(nullptr, 0, 1);
    GrilleMurs(base, n);
    murs = static_cast<uint32_t>(2 * n * (n + 1));
    PreparerVue(d, prefs, image, base);
  }
  ~Immeuble() { d.SetPreference(nullptr); }

  // A whole redraw of the view, as the document's redraw does it.
  void Redessin() {
    d.BeginDrawing(1);
    TracerBase(base, &d, nullptr, 1);
    d.EndDrawing(&base);
  }
};

// Each figure is printed as CPU time / wall time.
void Immeubles(const std::vector<int>& tailles) {
  std::printf("CPU / wall, seconds unless said; frame and redraw: the least of 5 and of 3\n");
  std::printf("%5s %7s %15s %15s %17s %17s %15s %15s %9s %15s\n", "n", "walls", "first frame",
              "its elements", "frame (ms)", "redraw (ms)", "to plain", "to shaded", "lists MB",
              "plain redraw");
  const auto deux = [](Duree d, double k = 1.0) {
    static char texte[8][40];
    static int i = 0;
    char* t = texte[i++ % 8];
    std::snprintf(t, 40, "%.3g/%.3g", k * d.cpu, k * d.mur);
    return t;
  };
  const auto moindre = [](const std::vector<Duree>& v) {
    return *std::min_element(v.begin(), v.end(),
                             [](const Duree& a, const Duree& b) { return a.cpu < b.cpu; });
  };
  for (int n : tailles) {
    auto im = std::make_unique<Immeuble>(n);
    // The plain drawing first, as a document opens.
    Instant t;
    im->Redessin();
    const Duree plain = Depuis(t);
    im->d.SetModeOpenGL(kOpenGLFaces);
    // As the view's command does it: the elements' lists first, then the view's drawing (the
    // working-plane lists, the model list and the frame).
    t = Instant();
    im->d.SetupOpenGL();
    // The memory of the elements' lists: what their compile adds (the renderer's own start-up
    // comes with the first frame).
    const double avant = MoAlloues();
    CompilerListesGL(im->base, im->d, nullptr);
    const double listes = MoAlloues() - avant;
    const Duree elements = Depuis(t);
    im->Redessin();
    const Duree premiere = Depuis(t);
    if (im->d.GL() == nullptr) {
      std::printf("no OpenGL context\n");
      return;
    }
    std::vector<Duree> images, redessins;
    for (int k = 0; k < 5; ++k) {
      t = Instant();
      FlushGL(im->base, &im->d, nullptr);
      images.push_back(Depuis(t));
    }
    for (int k = 0; k < 3; ++k) {
      t = Instant();
      im->Redessin();
      redessins.push_back(Depuis(t));
    }
    // Back to the plain drawing as the view's OpenGL command does it, then shaded again.
    t = Instant();
    QuitterOpenGL(im->d);
    im->Redessin();
    const Duree versPlan = Depuis(t);
    t = Instant();
    ReprendreOpenGL(im->d, &im->base, kOpenGLFaces);
    im->Redessin();
    const Duree versOmbre = Depuis(t);
    std::printf("%5d %7u %15s %15s %17s %17s %15s %15s %9.0f %15s\n", n, im->murs, deux(premiere),
                deux(elements), deux(moindre(images), 1000), deux(moindre(redessins), 1000),
                deux(versPlan), deux(versOmbre), listes, deux(plain));
    std::fflush(stdout);
  }
}

// The picture of the building's first frame with the elements' lists filled one vertex at a time
// (the sink outside a batch) and with vertex arrays (the lists as the program compiles them): the
// pixels that differ, and both pictures written as PNG files when a stem is given.
int Comparer(int n, const char* souche) {
  Immeuble im(n);
  im.d.SetModeOpenGL(kOpenGLFaces);
  if (im.d.SetupOpenGL() != 0 || im.d.GL() == nullptr) {
    std::printf("no OpenGL context\n");
    return 1;
  }
  platform::gfx::GLInterface& g = *im.d.GL();
  ProcDessin* sink = im.d.GetProcDessin();
  for (uint32_t id = 1; id <= im.base.GetNbElem(); ++id) {
    ElemBase* e = im.base.GetElemBase(id);
    if (!e->Is(kElemAffichable) || e->GetIDPere() != 0) continue;
    const uint32_t nom = g.genLists(1);
    e->SetIndexGL(nom);
    g.newList(nom, platform::gfx::gl::kCompile);
    e->DoExplosionFamille(*sink);
    g.endList();
    e->FlagOFF(kElemListeGL);
  }
  im.base.Unlock();
  im.Redessin();
  const QImage un = im.image.image().copy();
  for (uint32_t id = 1; id <= im.base.GetNbElem(); ++id)
    im.base.GetElemBase(id)->FlagON(kElemListeGL);
  im.base.Unlock();
  im.Redessin();
  const QImage lot = im.image.image().copy();
  int64_t differents = 0;
  for (int y = 0; y < un.height(); ++y)
    for (int x = 0; x < un.width(); ++x) differents += un.pixel(x, y) != lot.pixel(x, y);
  std::printf("n = %d: %lld pixels of %d differ\n", n, static_cast<long long>(differents),
              un.width() * un.height());
  if (souche != nullptr) {
    un.save(QString(souche) + "-un.png");
    lot.save(QString(souche) + "-lot.png");
  }
  return differents == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "0", 0);
  const bool seul = argc == 1;
  QGuiApplication app(argc, argv);
  platform::installQtGL();
  const bool comparer = argc > 2 && std::strcmp(argv[1], "--comparer") == 0;
  if (comparer || (argc > 1 && std::strcmp(argv[1], "--immeubles") == 0)) {
    BaseDD::AtLaunch();
    ElemBase::AtLaunch();
    BuildingAtLaunch();
    static ServicesRendu rendu;
    static ServicesBatiment batiment;
    ServicesElements::Installer(&batiment);
    ServicesDocument::Installer(&rendu);
    XPlan::InitEcart(0.1);
    if (comparer) return Comparer(std::atoi(argv[2]), argc > 3 ? argv[3] : nullptr);
    std::vector<int> tailles;
    for (int i = 2; i < argc; ++i) tailles.push_back(std::atoi(argv[i]));
    if (tailles.empty()) tailles = {32, 64, 96, 128};
    Immeubles(tailles);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (seul) {
    std::printf("\n");
    Immeubles({32, 64, 96, 128});
  }
  return 0;
}
