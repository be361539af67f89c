// Resource forks of legacy files and of the previews beside documents, read from their AppleDouble
// sidecars as the loaders and the library pages read them:
// - BM_LireFourche/<form>/<MB>: a fork of 4 or 64 MB (64 MB is the readers' cap) read from its
//   sidecar and parsed, with the memory the read took above the size before it (its peak resident
//   size). Form 0: one type list of 65,536 references (the most one list holds), all naming the
//   one data and the one name of 255 characters, the rest of the fork data; form 1: as many type
//   entries as the map's length allows, all over that one list, the map padded to fill the fork.
// - BM_ParcoursType/<n>: the n resources of one type walked by index, as the layer presets are.
// - BM_ApercuBibliotheque/<kept>: the preview a library page shows, from a 16 MB sidecar of the
//   second form (no preview) and from a 12 MB picture; without and with the previews kept.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "database/ApercuDocument.h"
#include "foundation/FourCC.h"
#include "foundation/FourcheRessources.h"
#include "platform/FileAccess.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kMo = 1024 * 1024;

// A fork of `taille` bytes: `types` entries of `type` over one list of `parType` references, each
// naming the first data (256 bytes, all layers active) and one name of 255 characters. `remplir`
// puts the bytes left into a second data resource ('DATA'); otherwise the map takes them.
std::vector<uint8_t> Fourche(uint32_t taille, uint32_t type, uint32_t types, uint32_t parType,
                             bool remplir) {
  std::vector<uint8_t> donnees;
  AjouteLong(donnees, 256);
  donnees.resize(donnees.size() + 256, 18);
  std::vector<uint8_t> carte(24, 0);
  const uint32_t liste = 28, noms = liste + 2 + 8 * (types + (remplir ? 1 : 0));
  AjouteMot(carte, liste);
  AjouteMot(carte, noms);
  AjouteMot(carte, types + (remplir ? 1 : 0) - 1);
  // The name, then the reference of 'DATA', then the list: offsets of 16 bits reach them all.
  const uint32_t refData = noms - liste + 256, refs = refData + (remplir ? 12 : 0);
  for (uint32_t t = 0; t < types; ++t) {
    AjouteLong(carte, type);
    AjouteMot(carte, parType - 1);
    AjouteMot(carte, refs);
  }
  if (remplir) {
    AjouteLong(carte, FourCC("DATA"));
    AjouteMot(carte, 0);
    AjouteMot(carte, refData);
  }
  carte.push_back(255);
  carte.resize(carte.size() + 255, 'n');
  if (remplir) {
    AjouteMot(carte, 128);
    AjouteMot(carte, 0xFFFF);
    AjouteLong(carte, static_cast<uint32_t>(donnees.size()));
    AjouteLong(carte, 0);
  }
  for (uint32_t r = 0; r < parType; ++r) {
    AjouteMot(carte, r + 128);
    AjouteMot(carte, 0);
    AjouteLong(carte, 0);
    AjouteLong(carte, 0);
  }
  if (remplir) {
    const uint32_t reste = taille - 256 - static_cast<uint32_t>(donnees.size() + carte.size()) - 4;
    AjouteLong(donnees, reste);
    donnees.resize(donnees.size() + reste, 0);
  } else {
    carte.resize(taille - 256 - donnees.size(), 0);
  }
  for (uint32_t i = 0; i < 16; ++i) carte[i] = 0;
  std::vector<uint8_t> f;
  AjouteLong(f, 256);
  AjouteLong(f, 256 + static_cast<uint32_t>(donnees.size()));
  AjouteLong(f, static_cast<uint32_t>(donnees.size()));
  AjouteLong(f, static_cast<uint32_t>(carte.size()));
  f.resize(256, 0);
  f.insert(f.end(), donnees.begin(), donnees.end());
  f.insert(f.end(), carte.begin(), carte.end());
  return f;
}

// The fork's AppleDouble file, as large as the readers take when the fork fills it.
std::vector<uint8_t> AppleDouble(const std::vector<uint8_t>& fourche) {
  std::vector<uint8_t> f;
  AjouteLong(f, 0x00051607);
  AjouteLong(f, 0x00020000);
  f.resize(24, 0);
  AjouteMot(f, 1);
  AjouteLong(f, 2);
  AjouteLong(f, 38);
  AjouteLong(f, static_cast<uint32_t>(fourche.size()));
  f.insert(f.end(), fourche.begin(), fourche.end());
  return f;
}

constexpr uint32_t kEnteteAppleDouble = 38;

fs::path Dossier() {
  static const fs::path d = [] {
    fs::path p = fs::temp_directory_path() / ("kiv-bench-fourches-" + std::to_string(getpid()));
    fs::create_directories(p);
    return p;
  }();
  return d;
}

void Ecrire(const fs::path& p, const std::vector<uint8_t>& o) {
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(o.data()), static_cast<std::streamsize>(o.size()));
}

// A field of /proc/self/status, in bytes.
int64_t Statut(const char* champ) {
  std::ifstream f("/proc/self/status");
  std::string ligne;
  const size_t n = std::string(champ).size();
  while (std::getline(f, ligne))
    if (ligne.compare(0, n, champ) == 0) return 1024 * std::atoll(ligne.c_str() + n + 1);
  return 0;
}

// The document "plan.drw" whose sidecar holds the fork: a drawing of form and size.
fs::path Plan(int64_t forme, int64_t mo) {
  const fs::path plan = Dossier() / ("plan-" + std::to_string(forme) + "-" + std::to_string(mo));
  const uint32_t taille = static_cast<uint32_t>(mo) * kMo - kEnteteAppleDouble;
  const uint32_t carte = taille - 256 - 260;
  const uint32_t types = forme == 0 ? 1 : carte / (65536 * 12);
  Ecrire(plan.parent_path() / ("._" + plan.filename().string()),
         AppleDouble(Fourche(taille, FourCC("eCa2"), types, 65536, forme == 0)));
  return plan;
}

void BM_LireFourche(benchmark::State& state) {
  const fs::path plan = Plan(state.range(0), state.range(1));
  int64_t pic = 0, ressources = 0;
  for (auto _ : state) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const int64_t avant = Statut("VmRSS:");
    // As the loaders read a sidecar: its bytes, the fork taken out of them in place, parsed.
    std::vector<uint8_t> octets;
    platform::readRegularFile(plan.parent_path() / ("._" + plan.filename().string()),
                              64u * kMo, &octets);
    ExtraireFourcheAppleDouble(&octets);
    RessourcesMac r;
    r.Lire(std::move(octets));
    ressources = r.Compter(FourCC("eCa2"));
    benchmark::DoNotOptimize(ressources);
    pic = std::max<int64_t>(pic, Statut("VmHWM:") - avant);
  }
  state.counters["Mo"] = static_cast<double>(pic) / kMo;
  state.counters["ressources"] = static_cast<double>(ressources);
  fs::remove(plan.parent_path() / ("._" + plan.filename().string()));
}

void BM_ParcoursType(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  RessourcesMac fourche;
  fourche.Lire(Fourche(810 + 12 * n, FourCC("eCa2"), 1, n, false));
  uint64_t somme = 0;
  for (auto _ : state) {
    for (int32_t k = 1;; ++k) {
      const RessourcesMac::Ressource* r = fourche.ChercherIndex(FourCC("eCa2"), k);
      if (r == nullptr) break;
      somme += fourche.Donnees(*r)[0] + fourche.Nom(*r).size();
    }
    benchmark::DoNotOptimize(somme);
  }
  state.counters["ressources"] = fourche.Compter(FourCC("eCa2"));
}

void BM_ApercuBibliotheque(benchmark::State& state) {
  const fs::path grand = Dossier() / "grand.kiv", image = Dossier() / "image.kiv";
  const uint32_t taille = 16 * kMo - kEnteteAppleDouble;
  Ecrire(Dossier() / "._grand.kiv",
         AppleDouble(Fourche(taille, FourCC("pnot"), (taille - 516) / (65536 * 12), 65536, false)));
  Ecrire(grand, {0});
  std::vector<uint8_t> jpeg(12 * kMo, 0x5A);
  EcrireApercuDocument(image, jpeg);
  Ecrire(image, {0});
  const bool garder = state.range(0) != 0;
  size_t octets = 0;
  for (auto _ : state) {
    if (!garder) OublierApercus();
    octets = LireApercuDocument(grand).size() + LireApercuDocument(image).size();
    benchmark::DoNotOptimize(octets);
  }
  state.counters["octets"] = static_cast<double>(octets);
}

}  // namespace

BENCHMARK(BM_LireFourche)
    ->ArgNames({"forme", "Mo"})
    ->Args({0, 4})
    ->Args({0, 64})
    ->Args({1, 4})
    ->Args({1, 64})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParcoursType)->Arg(4041)->Arg(65536)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApercuBibliotheque)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(Dossier());
  return 0;
}
