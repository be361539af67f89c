// The layer page's Presets pop-up over a legacy drawing's presets, on the offscreen platform: one
// iteration is a click on the closed pop-up as the application delivers it (the items rebuilt from
// the preset list and the current one checked), the chooser showing them (a scrolled list where a
// menu would not fit on the screen) and painting them once, then the user's Escape.
// - BM_OuvrirReglages/<n>: n presets read from the drawing's resource fork (4,096 and 65,536).
// - BM_MenuQt/<n>: beside it, n items as a Qt menu (the way every pop-up opened before the list),
//   shown, painted once and closed.
// Measured (release, offscreen, 8 cores shared with other builds at load average 25): the pop-up
// over 4,096 presets 1.0 ms, over 65,536 presets 11 ms (9.6 ms CPU); in the same run a Qt menu of
// 512 items 21 ms and of 4,096 items 152 ms (101 ms CPU).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "EnvironnementBanc.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ServicesDocument.h"
#include "exchange/Old2DMacLoader.h"
#include "foundation/TKivFile.h"
#include "platform/framework/Window.h"
#include "platform/headless/HeadlessHost.h"
#include "support/FourcheReglages.h"
#include "ui/BPopMenu.h"
#include "ui/ChoixMenuQt.h"
#include "ui/FenetrePref.h"
#include "ui/PagesPreferences.h"
#include "ui/UBItem.h"

namespace fs = std::filesystem;

namespace {

// Closes the chooser's window as soon as it is painted once: the user's Escape.
void FermerApresPeinture() {
  QTimer::singleShot(0, [] {
    if (QWidget* w = QApplication::activePopupWidget()) {
      w->repaint();
      w->close();
    } else {
      FermerApresPeinture();
    }
  });
}

class ChoixFerme : public ChoixMenuQt {
 public:
  int32_t Choisir(ui::TPopup& menu, platform::Modifiers modifiers) override {
    FermerApresPeinture();
    return ChoixMenuQt::Choisir(menu, modifiers);
  }
};

void BM_OuvrirReglages(benchmark::State& state) {
  const auto nb = static_cast<uint32_t>(state.range(0));
  const fs::path dossier =
      fs::temp_directory_path() / ("kiv-bench-reglages-" + std::to_string(getpid()));
  fs::create_directories(dossier);
  kivtest::EcrireDessinReglages(dossier / "plan.drw", nb, {nb});

  ServicesKiv services;
  ServicesDocument::Installer(&services);
  TApplicationKiV app;
  platform::HeadlessHost host(app);
  std::string erreur;
  app.buildMenuBar(128, &erreur);
  host.start();
  app.Lance();
  InitUBItem();
  PreferencesAtLaunch();
  host.chooseCommand(platform::kCommandNew);
  app.processCommands();
  auto* doc = dynamic_cast<TKivDoc*>(app.documents().back().get());
  TKivFile f;
  f.Specify(dossier / "plan.drw");
  Old2DMacLoader chargeur;
  chargeur.IOld2DMacLoader(&f);
  chargeur.LoadLayerPresets(doc->GetBase()->GetReglageCalque(), doc->GetBase()->GetListeCalque());
  doc->doMenuCommand(32114);
  app.processCommands();
  platform::Window* w = FenetrePref(doc, platform::fourCharCode("PRF2"));
  auto* rcal = w != nullptr
                   ? dynamic_cast<BPopMenu*>(w->findSubView(platform::fourCharCode("rcal")))
                   : nullptr;
  if (rcal == nullptr) {
    state.SkipWithError("the layer page has no Presets pop-up");
    return;
  }
  ChoixFerme choix;
  ui::InstallerChoixMenu(&choix);
  const platform::Point ou = rcal->localToWindow(platform::Point{10, 10});
  for (auto _ : state) {
    app.mouseDown(*w, ou, platform::kNoModifier);
    app.mouseUp(*w, ou, platform::kNoModifier);
    app.processCommands();
  }
  state.counters["items"] = rcal->NbItems();
  ui::InstallerChoixMenu(nullptr);
  app.quit();
  app.Terminer();
  ServicesDocument::Installer(nullptr);
  fs::remove_all(dossier);
}

void BM_MenuQt(benchmark::State& state) {
  const auto nb = static_cast<int>(state.range(0));
  for (auto _ : state) {
    QMenu menu;
    for (int i = 1; i <= nb; ++i) menu.addAction(QString(" Preset %1").arg(i));
    FermerApresPeinture();
    menu.exec(QPoint(20, 40));
  }
}

}  // namespace

BENCHMARK(BM_OuvrirReglages)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuQt)->Arg(512)->Arg(4096)->Iterations(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const fs::path home = banc::PreparerEnvironnement();
  QApplication toolkit(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(home);
  return 0;
}
