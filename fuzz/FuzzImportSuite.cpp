// Harness of what follows the opening of an old drawing: the input is saved as a drawing file and
// opened as File > Open opens one (the old 2D loader tried, then the old 3D one), then the new
// document is exploded, exported, seen in perspective and in section, replayed and undone, saved
// and reopened (SuiteHarnais.h).
#include <filesystem>
#include <fstream>
#include <vector>

#include "DocumentHarnais.h"
#include "Harnais.h"
#include "ImportHarnais.h"
#include "SuiteHarnais.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PreferenceDoc* prefs = PreparerImport();
  const std::filesystem::path chemin = DossierDuProcessus() / "entree.drw";
  {
    std::ofstream out(chemin, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  BaseDD base;
  if (base.IBaseDD(nullptr, 1, 1) != 0) return 0;
  const int16_t status = ImporterFichier(base, prefs, chemin);
  base.Unlock();
  if (status != 0) return 0;
  suite_harnais::ApresLecture(base, [](BaseDD& b, const std::vector<uint8_t>& octets) {
    return LireDocumentHarnais(b, octets.data(), octets.size());
  });
  return 0;
}
