// Record list benchmarks: appending 100-byte records, random locked access, compaction with every
// second record erased, and writing and reading a list chunk through a memory file. Each runs
// beside a baseline doing the same work on a std::vector<std::byte> with a vector of offsets.
// Random locked access (medians of five repetitions, accesses per CPU second, on a virtual machine
// of 8 cores shared with other builds, load average 38): at 10^4 records the list 385 M/s against
// the vector's 569 M/s (1.5 times the vector's time), at 10^5 120 M/s against 267 M/s (2.2
// times), at 10^6 20 M/s against 50 M/s (2.5 times): an access goes through the list's index and
// locks and unlocks its block, the vector's baseline reads through its offsets alone.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "foundation/Liste.h"
#include "foundation/TKivFile.h"

namespace {

constexpr uint32_t kTaille = 100;  // bytes of each record

// A record of 100 bytes: the list-record header, a value, an erased mark and data.
class Rec : public ElemListe {
 public:
  Rec() {
    SetTaille(kTaille);
    SetTailleMax(kTaille);
  }
  bool EstEffacable() override { return efface != 0; }
  int16_t Write(TKivFile* f) override {
    int32_t n = sizeof data;
    int16_t s = f->Write(&valeur);
    s |= f->Write(data, &n);
    return s;
  }
  int16_t Read(TKivFile* f) override {
    int32_t n = sizeof data;
    int16_t s = f->Read(&valeur);
    s |= f->Read(data, &n);
    return s;
  }
  void DoNeedDiskSpace(int32_t& size) override { size += 4 + sizeof data; }

  int32_t valeur = 0;
  uint8_t efface = 0;
  char data[kTaille - sizeof(ElemListe) - 8] = {};
};
static_assert(sizeof(ElemListe) + 8 + sizeof(Rec::data) == kTaille);

class ListeRec : public Liste {
 public:
  ListeRec() { IListe(0, nullptr, 10); }
  int16_t ReadListe(TKivFile* file) override { return LireChunk<Rec>(file); }
};

void Remplir(Liste& l, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    Rec* r = new (l.GetNouveau(kTaille)) Rec;
    r->valeur = static_cast<int32_t>(i);
    r->efface = (i & 1) != 0;
    l.AjouterNouveau();
  }
}

// The baseline's records: the same 100 bytes, packed at 8-byte boundaries in one byte vector.
struct Base {
  std::vector<std::byte> bytes;
  std::vector<uint32_t> offsets;

  struct Tete {
    uint32_t taille;
    uint32_t id;
    int32_t valeur;
    uint8_t efface;
  };

  void Ajouter(int32_t valeur, bool efface) {
    const size_t at = bytes.size();
    bytes.resize(at + ArrondiListe(kTaille));
    Tete t{kTaille, static_cast<uint32_t>(offsets.size() + 1), valeur, efface};
    std::memcpy(&bytes[at], &t, sizeof t);
    offsets.push_back(static_cast<uint32_t>(at));
  }
  Tete* Get(uint32_t id) { return reinterpret_cast<Tete*>(&bytes[offsets[id - 1]]); }
};

void RemplirBase(Base& b, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) b.Ajouter(static_cast<int32_t>(i), (i & 1) != 0);
}

std::vector<uint32_t> Tirage(uint32_t n) {
  std::mt19937 gen(12345);
  std::uniform_int_distribution<uint32_t> d(1, n);
  std::vector<uint32_t> ids(1 << 16);
  for (uint32_t& id : ids) id = d(gen);
  return ids;
}

// ---- Append

void BM_Liste_Ajout(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    ListeRec l;
    Remplir(l, n);
    benchmark::DoNotOptimize(l.GetTailleData());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_Vector_Ajout(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    Base b;
    RemplirBase(b, n);
    benchmark::DoNotOptimize(b.bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// ---- Random access

void BM_Liste_Acces(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  ListeRec l;
  Remplir(l, n);
  const std::vector<uint32_t> ids = Tirage(n);
  size_t k = 0;
  int64_t somme = 0;
  for (auto _ : state) {
    Rec* r = static_cast<Rec*>(l.GetElement(ids[k++ & 0xFFFF]));
    somme += r->valeur;
    l.Unlock();
  }
  benchmark::DoNotOptimize(somme);
  state.SetItemsProcessed(state.iterations());
}

void BM_Vector_Acces(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  Base b;
  RemplirBase(b, n);
  const std::vector<uint32_t> ids = Tirage(n);
  size_t k = 0;
  int64_t somme = 0;
  for (auto _ : state) {
    const uint32_t id = ids[k++ & 0xFFFF];
    if (id == 0 || id > b.offsets.size()) continue;
    somme += b.Get(id)->valeur;
  }
  benchmark::DoNotOptimize(somme);
  state.SetItemsProcessed(state.iterations());
}

// ---- Compaction with every second record erased
// The list compacts in place, three passes over its records, and its block shrinks where it lies
// (no copy): the time follows the number of records, each costing more once the block (10 MB at
// 100k records, 104 MB at 1M) no longer fits in the caches. The vector's shrink_to_fit copies the
// survivors into a fresh block: at 1M, 52 MB of pages taken from the system inside the timing. On
// a virtual machine a page written for the first time can cost a hundred times a page held (here
// 350 ms against 4 ms for 100 MB), the more so after earlier benchmarks gave large blocks back,
// so that figure measures the system's pages rather than the compaction.

void BM_Liste_Compacter(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto l = std::make_unique<ListeRec>();
    Remplir(*l, n);
    state.ResumeTiming();
    benchmark::DoNotOptimize(l->Compacter());
    state.PauseTiming();
    l.reset();  // destroyed outside the timing
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Same work: move survivors down, map old IDs to new ones, renumber, rebuild the offsets, shrink.
void BM_Vector_Compacter(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto pb = std::make_unique<Base>();
    Base& b = *pb;
    RemplirBase(b, n);
    state.ResumeTiming();
    uint32_t ecriture = 0;
    uint32_t m = 0;
    for (uint32_t id = 1; id <= b.offsets.size(); ++id) {
      const uint32_t off = b.offsets[id - 1];
      Base::Tete* t = reinterpret_cast<Base::Tete*>(&b.bytes[off]);
      const uint32_t room = ArrondiListe(t->taille);
      if (t->efface) {
        b.offsets[id - 1] = 0;
      } else {
        ++m;
        if (off != ecriture) std::memmove(&b.bytes[ecriture], &b.bytes[off], room);
        b.offsets[id - 1] = m;
        ecriture += room;
      }
    }
    for (uint32_t at = 0; at < ecriture;) {
      Base::Tete* t = reinterpret_cast<Base::Tete*>(&b.bytes[at]);
      t->id = b.offsets[t->id - 1];
      at += ArrondiListe(t->taille);
    }
    uint32_t k = 0;
    for (uint32_t at = 0; at < ecriture; ++k) {
      b.offsets[k] = at;
      at += ArrondiListe(reinterpret_cast<Base::Tete*>(&b.bytes[at])->taille);
    }
    b.offsets.resize(m);
    b.offsets.shrink_to_fit();
    b.bytes.resize(ecriture);
    b.bytes.shrink_to_fit();
    benchmark::DoNotOptimize(b.bytes.data());
    state.PauseTiming();
    pb.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// ---- Writing and reading a list chunk through a memory file

void BM_Liste_EcrireLire(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  ListeRec l;
  Remplir(l, n);
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(n) * kTaille + 64);
    TKivFile f;
    f.SpecifyMemory(&bytes);
    f.OpenDataFork(kPermReadWrite);
    l.WriteListe(&f, 0x54455354);
    f.SetDataMark(4, kMarkFromStart);
    ListeRec lu;
    benchmark::DoNotOptimize(lu.ReadListe(&f));
    f.CloseDataFork();
    benchmark::DoNotOptimize(lu.GetNbElem());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Same work: the fields of each record appended little-endian to a byte vector, then read back into
// a new list of records.
void BM_Vector_EcrireLire(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  Base b;
  RemplirBase(b, n);
  constexpr size_t kDisque = 4 + sizeof(Rec::data);
  for (auto _ : state) {
    std::vector<std::byte> fichier;
    fichier.reserve(static_cast<size_t>(n) * kTaille + 64);
    const uint32_t tete[3] = {0x54455354, static_cast<uint32_t>(4 + n * kDisque), n};
    fichier.resize(sizeof tete);
    std::memcpy(fichier.data(), tete, sizeof tete);
    for (uint32_t id = 1; id <= n; ++id) {
      const std::byte* r = reinterpret_cast<const std::byte*>(b.Get(id));
      const size_t at = fichier.size();
      fichier.resize(at + kDisque);
      std::memcpy(&fichier[at], r + offsetof(Base::Tete, valeur), 4);
      std::memcpy(&fichier[at + 4], r + sizeof(Base::Tete), kDisque - 4);
    }
    Base lu;
    uint32_t nb = 0;
    std::memcpy(&nb, &fichier[8], 4);
    size_t at = 12;
    for (uint32_t i = 0; i < nb; ++i, at += kDisque) {
      int32_t valeur = 0;
      std::memcpy(&valeur, &fichier[at], 4);
      lu.Ajouter(valeur, false);
      std::memcpy(&lu.bytes[lu.offsets.back() + sizeof(Base::Tete)], &fichier[at + 4], kDisque - 4);
    }
    benchmark::DoNotOptimize(lu.bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

#define TAILLES ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)

BENCHMARK(BM_Liste_Ajout) TAILLES;
BENCHMARK(BM_Vector_Ajout) TAILLES;
BENCHMARK(BM_Liste_Acces) TAILLES;
BENCHMARK(BM_Vector_Acces) TAILLES;
BENCHMARK(BM_Liste_Compacter) TAILLES;
BENCHMARK(BM_Vector_Compacter) TAILLES;
BENCHMARK(BM_Liste_EcrireLire) TAILLES;
BENCHMARK(BM_Vector_EcrireLire) TAILLES;

}  // namespace

BENCHMARK_MAIN();
