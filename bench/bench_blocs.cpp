// Block benchmarks: replaying the histories of 100k walls, and writing and reading a document of
// 100k walls beside a plain buffered write and read of the same bytes in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FichierSimple.h"
#include "MurEssai.h"
#include "database/BaseDD.h"
#include "database/FichierKiV.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"
#include "foundation/TKivFile.h"
#include "geometry/XPlan.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kNbMurs = 100000;

fs::path Chemin(const char* nom) {
  return fs::temp_directory_path() / ("kiv-bench-blocs-" + std::to_string(getpid()) + "-" + nom);
}

BaseDD& Document() {
  static BaseDD* base = [] {
    BaseDD::AtLaunch();
    ElemBase::AtLaunch();
    BuildingAtLaunch();
    static ServicesBatiment services;
    ServicesElements::Installer(&services);
    XPlan::InitEcart(0.1);
    auto* b = new BaseDD;
    b->IBaseDD(nullptr, 0, 1);
    for (uint32_t i = 1; i <= kNbMurs; ++i) AjouterMur(*b, i, 300);
    return b;
  }();
  return *base;
}

void BM_RejouerMurs(benchmark::State& state) {
  BaseDD& base = Document();
  for (auto _ : state) {
    if (base.ExecuteAllHistorique(1) != 0) state.SkipWithError("replay failed");
    base.Unlock();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNbMurs);
}

void BM_EcrireDocumentMurs(benchmark::State& state) {
  BaseDD& base = Document();
  const fs::path chemin = Chemin("ecrire.kiv");
  for (auto _ : state) {
    if (banc::EcrireDocument(base, chemin) != 0) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fs::file_size(chemin)));
  fs::remove(chemin);
}

// The document read again into the database that holds it (see banc::RelireDocument).
void BM_LireDocumentMurs(benchmark::State& state) {
  const fs::path chemin = Chemin("lire.kiv");
  banc::EcrireDocument(Document(), chemin);
  banc::RelireDocument(state, chemin, kNbMurs);
  fs::remove(chemin);
}

// The first read: into a fresh database, as a document opens.
void BM_LirePremiereFoisMurs(benchmark::State& state) {
  const fs::path chemin = Chemin("premiere.kiv");
  banc::EcrireDocument(Document(), chemin);
  banc::LirePremiereFois(state, chemin, kNbMurs);
  fs::remove(chemin);
}

// As many bytes as the document's file holds, for the plain write of them with stdio.
const std::vector<uint8_t>& Octets() {
  static std::vector<uint8_t> octets = [] {
    const fs::path chemin = Chemin("taille.kiv");
    banc::EcrireDocument(Document(), chemin);
    std::vector<uint8_t> v(fs::file_size(chemin), 0x5A);
    fs::remove(chemin);
    return v;
  }();
  return octets;
}

void BM_EcrireSimple(benchmark::State& state) {
  banc::EcrireSimple(state, Octets(), Chemin("simple.bin"));
}

// The same document file read with stdio in large blocks.
void BM_LireSimple(benchmark::State& state) {
  const fs::path chemin = Chemin("simple-lire.kiv");
  banc::EcrireDocument(Document(), chemin);
  banc::LireSimple(state, chemin);
  fs::remove(chemin);
}

BENCHMARK(BM_RejouerMurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EcrireDocumentMurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EcrireSimple)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireDocumentMurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LirePremiereFoisMurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireSimple)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
