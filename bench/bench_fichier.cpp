// Native document benchmarks: writing and reading a document of 100k elements (groups and joins,
// each with a history) through a file, beside a plain buffered write and read of the same number
// of bytes in the same run.
// Where the first read's time goes (about 11 plain reads of the file's 19 MB): the chunk's bytes
// read whole (one plain read), the records' memory (the class parts are longer here than in the
// file, 1.43 bytes a byte) taken fresh and cleared by the system (as long again), each record built
// where it goes and its fields decoded one by one (a third of the time), the index, and the check
// of the family links over every element. Memory and copies alone come to more than 1.5 plain
// reads.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FichierSimple.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/FichierKiV.h"
#include "database/Groupe.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Raccord.h"
#include "foundation/TKivFile.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kNbElements = 100000;

fs::path Chemin(const char* nom) {
  return fs::temp_directory_path() / ("kiv-bench-" + std::to_string(getpid()) + "-" + nom);
}

// Element i (from 1) refers to element i - 1 in its history: every third a group with two
// references and three parameters, the others L and T joints with one reference.
void Ajouter(BaseDD& base, uint32_t i) {
  static const uint32_t kCodes[3] = {kTypeGroupe, kTypeRaccordL, kTypeRaccordT};
  const uint32_t code = kCodes[i % 3];
  const uint32_t n = code == kTypeGroupe ? 2 : 1;
  const uint32_t m = code == kTypeGroupe ? 3 : 0;
  const uint32_t hist = Historique::GetTaille(n, m);
  void* place = base.GetNouveau(TrouverTypeElem(code)->fTailleClasse + hist);
  ElemBase* e = ConstruireElem(place, code);
  const uint32_t offset = static_cast<uint32_t>(reinterpret_cast<char*>(e->GetHistoriquePos()) -
                                                reinterpret_cast<char*>(e));
  e->IElemBase(&base, nullptr);
  e->SetTaille(offset + hist);
  e->SetTailleMax(offset + hist);
  Historique* h = nullptr;
  e->GetNewHistorique(&h, 3, n, m);
  for (uint32_t k = 1; k <= n; ++k) {
    XPoint3 p(1.0 * i, 2.0 * k, 0.0);
    PntC pc;
    pc.Init(eSommet, &p, i > 1 ? i - 1 : 0, 1, 0, 0);
    h->SetPntC(pc, k);
  }
  for (uint32_t k = 1; k <= m; ++k) h->SetParam(0.25 * k, k);
  base.AjouterElement(e, 0, 0);
  base.Unlock();
}

// The document, built once.
BaseDD& Document() {
  static BaseDD* base = [] {
    EnregistrerGroupe();
    EnregistrerRaccords();
    auto* b = new BaseDD;
    b->IBaseDD(nullptr, 0, 1);
    for (uint32_t i = 1; i <= kNbElements; ++i) Ajouter(*b, i);
    return b;
  }();
  return *base;
}

void BM_EcrireDocument(benchmark::State& state) {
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
void BM_LireDocument(benchmark::State& state) {
  const fs::path chemin = Chemin("lire.kiv");
  banc::EcrireDocument(Document(), chemin);
  banc::RelireDocument(state, chemin, kNbElements);
  fs::remove(chemin);
}

// The first read: into a fresh database, as a document opens.
void BM_LirePremiereFois(benchmark::State& state) {
  const fs::path chemin = Chemin("premiere.kiv");
  banc::EcrireDocument(Document(), chemin);
  banc::LirePremiereFois(state, chemin, kNbElements);
  fs::remove(chemin);
}

// As many bytes as the document's file holds, for the plain write of them with stdio.
std::vector<uint8_t>& Octets() {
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

BENCHMARK(BM_EcrireDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EcrireSimple)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LirePremiereFois)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireSimple)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
