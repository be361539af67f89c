// Native document benchmarks: writing and reading a document of 100k elements (groups and joins,
// each with a history) through a file, beside a plain buffered write and read of the same number
// of bytes in the same run, and beside the same file read and its elements decoded field by field
// into plain structures (BM_LireEtDecoder): the baseline of the first read, which does that work
// and builds the database's records, index and family checks besides.
// Where the first read's time goes: the chunk's bytes read whole (one plain read), the records'
// memory (the class parts are longer here than in the file, 1.43 bytes a byte) taken fresh and
// cleared by the system, each record built where it goes and its fields decoded one by one, the
// index, and the check of the family links over every element.
// Figures (medians of five repetitions, CPU time, on a virtual machine of 8 cores shared with
// other builds, load average 33): the first read (BM_LirePremiereFois) 58 ms, the decoding
// baseline 154 ms, the plain read 3.2 ms; the read into a database that holds the document
// (BM_LireDocument) 34 ms. On that machine fresh memory is what costs: the baseline's structures
// are taken fresh at every iteration in ordinary pages, the first read's records in huge pages
// backed at once, and the wall times are five times the CPU times (286 ms, 772 ms, 15 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
#include "foundation/FourCC.h"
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

// The digest a document takes of what its save would write, after every event, command and tool
// step (EmpreinteDocument: the same writer, into a buffer kept between digests). Measured at load
// 4.9 (medians of three): 46.5 ms for the 100k elements, where the write to a file takes 32.8 ms;
// with a fresh buffer for each digest it took 523 ms of processor time at load 20 (the buffer's
// pages cleared by the system and the vector grown and copied as it filled).
void BM_EmpreinteDocument(benchmark::State& state) {
  BaseDD& base = Document();
  for (auto _ : state) benchmark::DoNotOptimize(EmpreinteDocument(base));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNbElements);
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

// ---- The baseline of the first read: the document file decoded into plain structures

// An element's record as plain fields: its header, its class fields (a group's reserved word and
// colour, a join's two faces), and its
// history, whose points and parameters lie in the document's flat lists from `premierPoint` and
// `premierParam`.
struct ElementSimple {
  uint32_t code = 0, disque = 0, memoire = 0;
  uint16_t calque = 0;
  uint32_t plan = 0, pere = 0, frereP = 0, mere = 0, frereM = 0, fils = 0;
  int32_t utilisations = 0;
  int16_t reserve = 0;
  uint32_t drapeaux = 0, naissance = 0, deces = 0;
  uint8_t option1 = 0, option2 = 0;
  int32_t reference = 0;
  uint32_t dessins[4] = {};
  int16_t reserve3D = 0;  // a group's
  uint32_t couleur = 0;
  int16_t face1 = 0, face2 = 0;  // a join's
  uint32_t fonction = 0, nbPoints = 0, nbParams = 0;
  size_t premierPoint = 0, premierParam = 0;
};
struct PointSimple {
  int16_t type = 0, drapeaux = 0;
  double point[3] = {}, vecteur[3] = {};
  uint32_t id1 = 0;
  int32_t mod1 = 0;
  uint32_t id2 = 0;
  int32_t mod2 = 0;
};
struct DocumentSimple {
  std::vector<ElementSimple> elements;
  std::vector<PointSimple> points;
  std::vector<double> params;
};

// Little-endian fields read in turn from a byte range; a field past its end fails the reading.
class Curseur {
 public:
  Curseur(const uint8_t* debut, const uint8_t* fin) : fIci(debut), fFin(fin) {}
  template <class T>
  T Lit() {
    T v{};
    if (static_cast<size_t>(fFin - fIci) < sizeof v) {
      fEchec = true;
      fIci = fFin;
      return v;
    }
    std::memcpy(&v, fIci, sizeof v);
    fIci += sizeof v;
    return v;
  }
  void Saute(size_t n) { fIci += std::min(n, static_cast<size_t>(fFin - fIci)); }
  const uint8_t* Ici() const { return fIci; }
  bool Echec() const { return fEchec; }

 private:
  const uint8_t* fIci;
  const uint8_t* fFin;
  bool fEchec = false;
};

// The elements' chunk of the document file in `octets` decoded, record by record and field by
// field as the document reader takes them, into `doc`; false when the file is not as written.
bool DecoderDocument(const std::vector<uint8_t>& octets, DocumentSimple& doc) {
  constexpr uint32_t kData = FourCC("DATA"), kFini = FourCC("FINI");
  Curseur f(octets.data(), octets.data() + octets.size());
  f.Saute(8 * 4);  // the file header
  for (;;) {
    const uint32_t tag = f.Lit<uint32_t>();
    if (f.Echec() || tag == kFini) return false;
    const uint32_t longueur = f.Lit<uint32_t>();
    if (tag != kData) {
      f.Saute(longueur);
      continue;
    }
    Curseur c(f.Ici(), f.Ici() + std::min<size_t>(longueur, octets.data() + octets.size() - f.Ici()));
    const uint32_t nb = c.Lit<uint32_t>();
    // Room at once, as the reader takes it: for the records, and for as many points and
    // parameters as the chunk's bytes could hold (room reserved and never written costs nothing).
    doc.elements.reserve(std::min<size_t>(nb, longueur / 12));
    doc.points.reserve(longueur / 68);
    doc.params.reserve(longueur / 8);
    for (uint32_t i = 0; i < nb && !c.Echec(); ++i) {
      ElementSimple& e = doc.elements.emplace_back();
      e.code = c.Lit<uint32_t>();
      e.disque = c.Lit<uint32_t>();
      const uint8_t* const fin = c.Ici() + e.disque;
      e.memoire = c.Lit<uint32_t>();
      e.calque = c.Lit<uint16_t>();
      e.plan = c.Lit<uint32_t>();
      e.pere = c.Lit<uint32_t>();
      e.frereP = c.Lit<uint32_t>();
      e.mere = c.Lit<uint32_t>();
      e.frereM = c.Lit<uint32_t>();
      e.fils = c.Lit<uint32_t>();
      e.utilisations = c.Lit<int32_t>();
      e.reserve = c.Lit<int16_t>();
      e.drapeaux = c.Lit<uint32_t>();
      e.naissance = c.Lit<uint32_t>();
      e.deces = c.Lit<uint32_t>();
      e.option1 = c.Lit<uint8_t>();
      e.option2 = c.Lit<uint8_t>();
      e.reference = c.Lit<int32_t>();
      for (uint32_t& d : e.dessins) d = c.Lit<uint32_t>();
      if (e.code == kTypeGroupe) {
        e.reserve3D = c.Lit<int16_t>();
        e.couleur = c.Lit<uint32_t>();
      } else {
        e.face1 = c.Lit<int16_t>();
        e.face2 = c.Lit<int16_t>();
      }
      e.nbPoints = c.Lit<uint32_t>();
      e.fonction = c.Lit<uint32_t>();
      e.nbParams = c.Lit<uint32_t>();
      e.premierPoint = doc.points.size();
      e.premierParam = doc.params.size();
      for (uint32_t k = 0; k < e.nbPoints && !c.Echec(); ++k) {
        PointSimple& p = doc.points.emplace_back();
        p.type = c.Lit<int16_t>();
        p.drapeaux = c.Lit<int16_t>();
        for (double& x : p.point) x = c.Lit<double>();
        for (double& x : p.vecteur) x = c.Lit<double>();
        p.id1 = c.Lit<uint32_t>();
        p.mod1 = c.Lit<int32_t>();
        p.id2 = c.Lit<uint32_t>();
        p.mod2 = c.Lit<int32_t>();
      }
      for (uint32_t k = 0; k < e.nbParams; ++k) doc.params.push_back(c.Lit<double>());
      if (c.Ici() != fin) return false;
    }
    return !c.Echec();
  }
}

// The document file at `chemin` read whole with stdio in blocks of 1 MiB into a buffer of its
// size made before the timing (as the document reader keeps its read blocks from read to read),
// then its elements decoded into fresh plain structures: the work of the document's first read
// without the database's records, index and checks. `nb` elements expected.
void LireEtDecoder(benchmark::State& state, const std::filesystem::path& chemin, uint32_t nb) {
  std::vector<uint8_t> lu(std::filesystem::file_size(chemin));
  for (auto _ : state) {
    const int64_t at = banc::LireEnBlocs(chemin, lu);
    if (at < 0) {
      state.SkipWithError("open failed");
      break;
    }
    auto doc = std::make_unique<DocumentSimple>();
    if (static_cast<size_t>(at) != lu.size() || !DecoderDocument(lu, *doc) ||
        doc->elements.size() != nb) {
      state.SkipWithError("the file did not decode");
      break;
    }
    benchmark::DoNotOptimize(doc->params.data());
    state.PauseTiming();
    doc.reset();  // freed outside the timing, as the first read's database is
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(lu.size()));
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

// The first read against the same file read and its elements decoded into plain structures.
void BM_LireEtDecoder(benchmark::State& state) {
  const fs::path chemin = Chemin("decoder.kiv");
  banc::EcrireDocument(Document(), chemin);
  LireEtDecoder(state, chemin, kNbElements);
  fs::remove(chemin);
}

BENCHMARK(BM_EcrireDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EcrireSimple)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmpreinteDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LirePremiereFois)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireSimple)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireEtDecoder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
