// What the legacy import harnesses share: the element kinds, the document's parameter record and
// fixed font metrics, set up once as the program's launch does, and one import of the input through
// a loader into a fresh database (the log going to the process's own scratch folder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Harnais.h"
#include "ServicesHarnais.h"
#include "ElementsHarnais.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "elements/building/Building.h"
#include "elements/drafting/Drafting.h"
#include "exchange/Importation.h"
#include "exchange/KnowLoader.h"
#include "exchange/RessourcesMac.h"
#include "foundation/TKivFile.h"
#include "geometry/XPlan.h"
#include "params/PreferenceDoc.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"

inline PreferenceDoc* PreparerImport() {
  static PreferenceDoc* prefs = nullptr;
  if (prefs != nullptr) return prefs;
  // The import log goes to this process's scratch folder, never to the user's preferences.
  setenv("KIV_HOME", DossierDuProcessus().c_str(), 1);
  DemarrerElements();
  static PreferenceDoc p;
  p.InitPreference(nullptr);
  static ServicesHarnais services(&p);
  ServicesDocument::Installer(&services);
  static const platform::gfx::FixedFonts polices{{{"Times", 20}, {"Liberation Serif", 21}}};
  InstallerFontes(nullptr, &polices);
  prefs = &p;
  return prefs;
}

// The input as the data fork, and read as a resource fork too, through a loader of type L
// initialised by init; the database's histories are replayed by the import itself.
template <class L, class Init>
void ImporterHarnais(const uint8_t* data, size_t size, Init init) {
  PreferenceDoc* prefs = PreparerImport();
  RessourcesMac ressources;
  ressources.Lire(std::vector<uint8_t>(data, data + size));
  TKivFile f;
  f.SpecifyMemory(data, size);
  if (f.OpenDataFork(kPermRead) != 0) return;
  BaseDD base;
  if (base.IBaseDD(nullptr, 0, 1) == 0) {
    L loader;
    if (init(loader, &f) == 0) {
      loader.SetRessources(&ressources);
      Importer(base, prefs, &loader, "fuzz");
    }
    base.Unlock();
  }
  f.CloseDataFork();
}
