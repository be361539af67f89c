// The redraw of a plan of 10^3 hatched rooms, each with its area label, in a document's drawing
// view on the QPainter back end: one iteration is one whole redraw of the view showing the whole
// plan, as the application delivers it. The rooms are squares of 4.5 m on a 5 m grid, hatched at
// 45 degrees; the spacing is the benchmark's argument in tenths of a millimetre (2 cm, the
// densest of the document's default line styles, and 20 cm).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ServicesDocument.h"
#include "database/StyleHachure.h"
#include "elements/drafting/ContourPiece.h"
#include "elements/drafting/Texte.h"
#include "foundation/Palette.h"
#include "platform/framework/Services.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/qt/QtSurface.h"
#include "render/TDessin.h"
#include "render/TraceBase.h"
#include "tools/ToolsAtLaunch.h"

namespace {

// 40 columns by 25 rows give the 1000 rooms. With 5 m as 500000, a unit is a hundredth of a
// millimetre and the grid spans 20,000,000 by 12,500,000 units.
constexpr int kColonnes = 40;
constexpr int kRangees = 25;
constexpr double kPas = 500000.0;
constexpr double kCote = 450000.0;

class Session {
 public:
  explicit Session(double espacement) {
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
    // Only the measured view gets a surface; any other view gets null. The callback captures this
    // and reads vue_ and surface_ at call time, so both are set before the first redraw.
    host_.setSurfaceSource([this](platform::View& v) -> platform::gfx::Surface* {
      return &v == vue_ ? surface_.get() : nullptr;
    });
    Pieces(espacement);
    const XPoint2 centre(kColonnes * kPas / 2.0, kRangees * kPas / 2.0);
    // Centred on (10,000,000, 6,250,000), the grid shrinks by 30000 to about 667 by 417, which
    // sets how large the view must be to show every room.
    vue_->GetDessin()->SetScale(&centre, 1, 30000, 0);
    UpdateScreenClipping(*doc_->GetBase(), vue_->GetDessin(), 0);
    // One redraw here keeps work done only on a first draw out of the timed loop.
    Redessiner();
  }
  // The services stay installed until the application has terminated; the members are destroyed
  // only after this body.
  ~Session() {
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }
  void Redessiner() {
    vue_->invalidateAll();
    host_.updateAll();
  }

 private:
  void Pieces(double espacement) {
    BaseDD* b = doc_->GetBase();
    SHachureListe* l = b->GetListeHachure();
    // One style serves all the contours, which refer to it by the returned value. The angle is
    // pi/4 in radians.
    const uint32_t style = l->AddStyleHachure(0, kHachureLignes, "Bench", 0.7853981633974483,
                                              espacement, 0.0, 0, 0, ColorFromClut(0), 0, "", 0,
                                              50000.0, 50000.0, 0, 0, 50000.0, 50000.0, 0, nullptr);
    l->Unlock();
    for (int i = 0; i < kColonnes; ++i)
      for (int j = 0; j < kRangees; ++j) {
        const double x = i * kPas, y = j * kPas;
        // Room for the object, 4 more bytes and four corners of three 8-byte coordinates: 100
        // bytes past the object. Adding corners means enlarging this.
        const uint32_t place = sizeof(ContourPiece) + 4 + 4 * 24;
        auto* c = static_cast<ContourPiece*>(ConstruireElem(b->GetNouveau(place), kTypeContourPiece));
        c->IElemBase(b, nullptr);
        c->SetTailleMax(place);
        c->AddNewType(kSousElPolyligne, 4);
        // Room (1, 2) runs from (500000, 1000000) to (950000, 1450000). The first corner is not
        // repeated, as kContourFerme marks the outline closed.
        for (XPoint3 p : {XPoint3(x, y, 0), XPoint3(x + kCote, y, 0),
                          XPoint3(x + kCote, y + kCote, 0), XPoint3(x, y + kCote, 0)})
          c->AddPt(&p);
        // The size is computed once the corners are in, and replaces nothing of the maximum set
        // above.
        c->SetTaille(c->CalculTailleSansHist());
        c->FlagON(kContourFerme | kContourRempli | kContourTrace);
        c->SetBrosse(style);
        c->CalculEncombrement();
        b->AjouterElement(c, 0, 0);
        b->Unlock();

        auto* t = static_cast<Texte*>(ConstruireElem(b->GetNouveau(sizeof(Texte)), kTypeTexte));
        t->IElemBase(b, nullptr);
        t->SetTailleMax(sizeof(Texte));
        const XPoint3 o(x + kCote / 2.0, y + kCote / 2.0, 0);
        const XVecteur3 vh(0, 1000, 0), vl(1000, 0, 0);
        t->SetOrigine(&o);
        t->SetVecHauteur(&vh);
        t->SetVecLargeur(&vl);
        t->SetStyleIndex(1);
        t->SetAttachPt(4);
        // The area is fixed text, 4.5 x 4.5 = 20.25, so it must be edited along with kCote.
        t->SetTexte(u"Room\r20.25 m\u00B2");
        t->CalculEncombrement();
        b->AjouterElement(t, 0, 0);
        b->Unlock();
      }
  }

  // Declaration order matters: host_ is built from app_, so it comes after it and is destroyed
  // before it.
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKivDoc* doc_ = nullptr;
  TKiVView* vue_ = nullptr;
  std::unique_ptr<platform::QtSurface> surface_;
};

void BM_RedrawHatchedRooms(benchmark::State& state) {
  // Building the plan happens outside the loop, so only redraws are timed.
  Session session(static_cast<double>(state.range(0)));
  for (auto _ : state) session.Redessiner();
}
BENCHMARK(BM_RedrawHatchedRooms)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

#include "MainQtHorsEcran.h"
