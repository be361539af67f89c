// Harness of what follows the opening of a document: the input is a whole document, read with the
// element kinds registered as at launch; a document read whole is then exploded, exported, seen in
// perspective and in section, replayed and undone, saved and reopened (SuiteHarnais.h).
#include <vector>

#include "DocumentHarnais.h"
#include "ElementsHarnais.h"
#include "Harnais.h"
#include "ServicesHarnais.h"
#include "SuiteHarnais.h"
#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "params/PreferenceDoc.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"

namespace {

void Preparer() {
  static bool fait = false;
  if (fait) return;
  fait = true;
  DemarrerElements();
  LPlan::InitEcart(30);
  PVX::InitEpsilon(2.0);
  PVL::InitEpsilon(50);
  static PreferenceDoc prefs;
  prefs.InitPreference(nullptr);
  static ServicesHarnais services(&prefs);
  ServicesDocument::Installer(&services);
  static const platform::gfx::FixedFonts polices{{{"Times", 20}, {"Liberation Serif", 21}}};
  InstallerFontes(nullptr, &polices);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Preparer();
  BaseDD base;
  if (base.IBaseDD(nullptr, 1, 1) != 0) return 0;
  if (LireDocumentHarnais(base, data, size) != 0) return 0;
  suite_harnais::ApresLecture(base, [](BaseDD& b, const std::vector<uint8_t>& octets) {
    return LireDocumentHarnais(b, octets.data(), octets.size());
  });
  return 0;
}
