// A plan of 10^3 library objects, each repeated 10 x 10, redrawn through the model device into a
// 1920 x 1080 picture. The library document holds 10^2 small blocks, so that one frame walks 10^5
// placements of the library (each recomputing its extents under its placement matrix) and draws
// 10^7 placed blocks, on the QPainter back end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <new>
#include <string>

#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemTypes.h"
#include "database/FichierKiV.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"
#include "foundation/TFileName.h"
#include "platform/Files.h"
#include "platform/qt/QtSurface.h"
#include "render/TDessin.h"
#include "render/TraceBase.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLargeur = 1920, kHauteur = 1080;
constexpr int kObjets = 1000;  // placed accessories, 40 by 25
constexpr int kParCote = 10;   // blocks per side of the library, repetitions per side of an object

// The library: 10 x 10 blocks of 2 cm on a 2.5 cm grid.
void Librairie(const fs::path& p) {
  BaseDD lib;
  lib.IBaseDD(nullptr, 0, 1);
  for (int i = 0; i < kParCote; ++i)
    for (int j = 0; j < kParCote; ++j) {
      const XPoint3 a(i * 2500.0, j * 2500.0, 0.0);
      void* place = lib.GetNouveau(sizeof(Bloc));
      Bloc* b = new (place) Bloc(a, a + XVecteur3(2000.0, 2000.0, 2000.0));
      b->IElemBase(&lib, nullptr);
      b->SetTailleMax(b->GetTaille());
      lib.AjouterElement(b, 0, 0);
      lib.Unlock();
    }
  fs::create_directories(p.parent_path());
  SauverDocumentKiV(lib, p, gPrefDataHead);
}

struct Scene {
  fs::path dossier;
  ServicesBatiment services;
  BaseDD base;
  Scene() {
    BaseDD::AtLaunch();
    ElemBase::AtLaunch();
    BuildingAtLaunch();
    ServicesElements::Installer(&services);
    dossier = fs::temp_directory_path() / ("kiv-bench-acc-" + std::to_string(getpid()));
    const fs::path fichier = dossier / "Objet.kiv";
    Librairie(fichier);
    base.IBaseDD(nullptr, 0, 1);
    ElemBddListe e;
    TFileName nom(platform::pathToColonName(fichier).c_str(), false, 0);
    e.IElemBddListe(nom, kBddModeAbsolu, kBddAcc3);
    base.GetAcc3Liste()->Ajouter(&e);
    base.GetAcc3Liste()->Unlock();
    e.OublierBase();
    // Objects of 30 cm steps on a 3.5 m grid.
    for (int k = 0; k < kObjets; ++k) {
      void* place = base.GetNouveau(sizeof(Accessoire3D));
      auto* a = static_cast<Accessoire3D*>(ConstruireElem(place, kTypeAccessoire3D));
      a->IAccessoire(&base, nullptr, 1);
      const XPoint3 o((k % 40 - 20) * 350000.0, (k / 40 - 12) * 350000.0, 0.0);
      a->SetOrigine(&o);
      a->SetPasX(XVecteur3(30000.0, 0.0, 0.0));
      a->SetPasY(XVecteur3(0.0, 30000.0, 0.0));
      a->SetNbRep(kParCote, kParCote);
      a->SetTailleMax(a->GetTaille());
      base.AjouterElement(a, 0, 0);
      base.Unlock();
    }
    // The boxes as the view's clipping leaves them: computed once, the library boxes cached.
    base.CalculEncombrement(1);
    base.Unlock();
  }
  ~Scene() {
    ServicesElements::Installer(nullptr);
    std::error_code ec;
    fs::remove_all(dossier, ec);
  }
};

void BM_PlanAccessoiresQPainter(benchmark::State& state) {
  Scene scene;
  platform::QtSurface surface(kLargeur, kHauteur);
  gUseQuartz = true;
  TDessin d;
  d.ITDessinDevice(nullptr, 0, 0);
  d.GetDrawPort(&surface, 0);
  d.SetDrawArea(kLargeur, kHauteur);
  const XPoint2 centre(0, 0);
  d.SetScale(&centre, 1, 10000, 0);
  for (auto _ : state) {
    d.BeginDrawing(1);
    TracerBase(scene.base, &d, nullptr, 0);
    d.EndDrawing(nullptr);
  }
  d.ReleaseDrawPort(&surface, 0);
  state.SetItemsProcessed(state.iterations() * kObjets * kParCote * kParCote);
}

BENCHMARK(BM_PlanAccessoiresQPainter)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
