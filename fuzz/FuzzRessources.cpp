// Harness of the resource bundle: the input is one JSON file of a bundle folder, loaded as the
// bundle is at start-up; every kind of resource is then asked for under the numbers the bundle's
// files use and a few others, pictures included (their files must stay inside the folder).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Harnais.h"
#include "platform/Resources.h"

namespace fs = std::filesystem;

namespace {

// The bundle folder: the process's own scratch folder, removed when it exits.
const fs::path& Dossier() { return DossierDuProcessus(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path fichier = Dossier() / "bundle.json";
  {
    std::ofstream out(fichier, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::ResourceBundle bundle;
  bundle.load(Dossier().string());
  for (int16_t id : {int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{8}, int16_t{128}, int16_t{129},
                     int16_t{1000}, int16_t{32767}}) {
    bundle.findStringList(id);
    bundle.findMenu(id);
    bundle.findMenuBar(id);
    bundle.findView(id);
    bundle.findColorTable(id);
    bundle.findPatternList(id);
    bundle.findCursor(id);
    bundle.findPicture(id);
    bundle.findSound(id);
    bundle.findVersion(id);
    bundle.pictureData(id);
    bundle.string(id, 1);
  }
  return 0;
}
