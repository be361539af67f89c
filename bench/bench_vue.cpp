// A pointer move over a plan of 10^3 or 10^4 walls in a document's drawing view, on the QPainter
// back end: the document snaps the pointer and the view shows the default tool's crosshair over the
// plan. One iteration is one move (the pointer goes back and forth between two pixels), as the
// application delivers it, drawing included; beside it, one whole redraw of the same view, and
// the frames of the view commands over 10^4 walls: a zoom step in plan (in and out in turn) and a
// turn of an axonometric view, each with the redraw it makes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/Photo.h"
#include "database/ServicesDocument.h"
#include "elements/building/Bloc.h"
#include "platform/framework/Services.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/qt/QtSurface.h"
#include "render/TDessin.h"
#include "render/TraceBase.h"
#include "tools/ToolsAtLaunch.h"

namespace {

// Walls in a grid of columns by rows: 40 x 25 = 10^3, 100 x 100 = 10^4.
struct Grille {
  int colonnes, rangees;
};
constexpr Grille kMille{40, 25};
constexpr Grille kDixMille{100, 100};

// The application without a display, one new document holding the plan, its view drawing into a
// picture of its own size.
class Session {
 public:
  explicit Session(Grille g) : grille_(g) {
    ServicesDocument::Installer(&services_);
    std::string error;
    app_.buildMenuBar(128, &error);
    InstallerBibliothequesOutils();
    host_.start();
    app_.Lance();
    host_.chooseCommand(platform::kCommandNew);
    app_.processCommands();
    doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    vue_ = dynamic_cast<TKiVView*>(doc_->GetKiVView());
    const platform::Rect e = vue_->extent();
    surface_ = std::make_unique<platform::QtSurface>(e.width(), e.height());
    host_.setSurfaceSource([this](platform::View& v) -> platform::gfx::Surface* {
      return &v == vue_ ? surface_.get() : nullptr;
    });
    Murs();
    // The whole plan in the view.
    const XPoint2 centre(g.colonnes * 250000.0, g.rangees * 250000.0);
    vue_->GetDessin()->SetScale(&centre, 1, 30000 * std::max(g.colonnes, g.rangees) / 40, 0);
    UpdateScreenClipping(*doc_->GetBase(), vue_->GetDessin(), 0);
    Redessiner();
  }
  ~Session() {
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }

  void Bouger(platform::Point p) { host_.moveMouse(*vue_, p); }
  void Redessiner() {
    vue_->invalidateAll();
    host_.updateAll();
  }
  // A view command, drawn.
  void Commande(int16_t c) {
    doc_->DoMenuChoice(c);
    host_.updateAll();
  }
  // The axonometric slot looking down at 45 degrees from -X +Y at the middle of the plan, the
  // whole plan in the view.
  void Axonometrie() {
    const XPoint3 cible(grille_.colonnes * 250000.0, grille_.rangees * 250000.0, 0);
    const double r = std::max(grille_.colonnes, grille_.rangees) * 250000.0;
    const Photo p(cible, cible + XVecteur3(-r, r, r), 1,
                  30000 * std::max(grille_.colonnes, grille_.rangees) / 40, XPoint2(0, 0));
    vue_->GetDessin()->SelectPhoto(1, p);
    Redessiner();
  }

 private:
  // Walls of 4 m by 20 cm by 2.5 m on a 5 m grid, alternately along x and along y.
  void Murs() {
    BaseDD* b = doc_->GetBase();
    for (int i = 0; i < grille_.colonnes; ++i)
      for (int j = 0; j < grille_.rangees; ++j) {
        const double x = i * 500000.0, y = j * 500000.0;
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
  }

  Grille grille_;
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKivDoc* doc_ = nullptr;
  TKiVView* vue_ = nullptr;
  std::unique_ptr<platform::QtSurface> surface_;
};

void BM_PointerMove(benchmark::State& state) {
  Session session(kMille);
  int i = 0;
  for (auto _ : state) session.Bouger(platform::Point{300 + (i++ & 1), 250});
}
BENCHMARK(BM_PointerMove)->Unit(benchmark::kMillisecond);

void BM_WholeRedraw(benchmark::State& state) {
  Session session(kMille);
  for (auto _ : state) session.Redessiner();
}
BENCHMARK(BM_WholeRedraw)->Unit(benchmark::kMillisecond);

void BM_PointerMove10k(benchmark::State& state) {
  Session session(kDixMille);
  int i = 0;
  for (auto _ : state) session.Bouger(platform::Point{300 + (i++ & 1), 250});
}
BENCHMARK(BM_PointerMove10k)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Zoom in by 2 on the pointer, then out by 2 about the centre: one frame each.
void BM_RedrawAfterZoom10k(benchmark::State& state) {
  Session session(kDixMille);
  session.Bouger(platform::Point{392, 284});
  int i = 0;
  for (auto _ : state) session.Commande((i++ & 1) == 0 ? 31009 : 31018);
}
BENCHMARK(BM_RedrawAfterZoom10k)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The left arrow's turn of 15 degrees in the axonometric view: one frame each.
void BM_RedrawAfterTurn10k(benchmark::State& state) {
  Session session(kDixMille);
  session.Axonometrie();
  for (auto _ : state) session.Commande(32211);
}
BENCHMARK(BM_RedrawAfterTurn10k)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

#include "MainQtHorsEcran.h"
