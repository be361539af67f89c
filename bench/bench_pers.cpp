// A perspective run of a document built as elements: the engine benchmark's grid of n x n rooms
// (walls 4.8 m x 0.2 m x 2.5 m every 5 m, two windows each, as blocks with their openings), seen
// from the same eye. Prints, for n = 8, 16, 24 (medians of several runs after a first one that
// takes the arena), the time of the size pass, of the element pass (every element's volumes, masks
// and objects), of the visibility pass and of the whole run. The run is walk, masks, visibility:
// the masks are the engine's own mask build, called by the element pass for each kept volume (the
// phase bench_moteur times on the same scene); the walk and conversion are the size pass and the
// element pass without it, timed by the same pass with no mask list. The masks column is the mask
// build's own time, measured: the element pass's steps walked on one thread, the clock around each
// element's masks step. Prints the share of the walk and conversion in the run, and that of the
// whole element pass; then times whole runs with Google Benchmark. Beside each size, the engine-only run of the same scene (bench_moteur's, on one
// thread): its volume and mask build and its visibility pass.
// Then, for n = 32, 64, 96, 128, the document run as the program's Perspective command makes it
// (CalculPersDocument, the steps of TKivDoc::CalculPers) against the engine-only run of the same
// scene (ScenePers), each on one thread and on one per core: the whole run, its visibility pass,
// their ratio, the growth exponents from n = 32 to 128 and the memory the document run added
// (its peak resident size above the size before it, in a first run) beside the arena it reserved;
// the timed runs keep the arena's block from run to run, as the program does.
//   bench_pers --pieces N FILE [T]  writes the visible pieces of grid N, one a line: the two ends'
//                                coordinates, then the count of anomalies the run reported; on T
//                                threads (default: one per core).
//   bench_pers --pieces-coupe N FILE [T]  the same for the section of grid N (--bascule's).
//   bench_pers --grand N...      only the document run against the engine, for those n.
//   bench_pers --bascule N       perspective and section runs of grid N in turn in one arena.
//   bench_pers --elements N...   only the document run without its visibility pass, for those n.
//   bench_pers --ecrire N FILE   writes the document of grid N with the program's writer.
//   bench_pers --serie N RUNS [EVERY]  the document run of grid N made RUNS times in one process,
//                                as the program's command makes it (one thread per core, the arena
//                                kept): every EVERY runs (default 1) the run's time, its pieces
//                                and the anomalies, and the memory resident after it; then the
//                                least and most pieces and the first run's time against the
//                                median of the others; halfway a run of a smaller view (grid
//                                N / 4) in the same arena, and the time of the run after it.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/FamillePers.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"
#include "elements/building/Ouv.h"
#include "foundation/BilanPers.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PasseVisible.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmPers.h"
#include "perspective/ParcoursPers.h"
#include "support/PersEssai.h"
#include "support/ScenePers.h"
#include "hiddenline/VolPers.h"
#include "platform/PrepareMemory.h"
#include "support/GrilleMoteur.h"
#include "FichierSimple.h"
#include "MurEssai.h"

namespace {

// A run that answered other than a whole picture: its figures time something else than the
// program's run, and the program exits with a failure.
bool gPartiel = false;

std::unique_ptr<BaseDD> Document(int n) {
  static bool lance = [] {
    BaseDD::AtLaunch();
    ElemBase::AtLaunch();
    BuildingAtLaunch();
    static ServicesBatiment services;
    ServicesElements::Installer(&services);
    return InitPers() == 0;
  }();
  (void)lance;
  auto base = std::make_unique<BaseDD>();
  base->IBaseDD(nullptr, 0, 1);
  GrilleMurs(*base, n);
  return base;
}

// The section of grid n: the vertical plane through its middle, facing the eye.
XPlan PlanCoupe(int n) { return XPlan(XPoint3(2.5 * n * grille::kMetre, 0, 0), XVecteur3(-1, 0, 0)); }

PrmPers Contexte(int n) {
  PrmPers prm;
  prm.SetFiltre(true, false, false, false);
  PVec3 o;
  o.Init(grille::Oeil(n));
  o.SetPoint();
  prm.SetObs(o);
  return prm;
}

double Depuis(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Mesure {
  double taille = 0, elements = 0, visibilite = 0, total = 0;
  // The element pass with no mask list: everything but the engine's mask build.
  double sansMasques = 0;
  double masques = 0;  // the mask build alone (see Masques)
  int32_t pieces = 0;
  int16_t resultat = kPersFait;  // the driver's answer: only a whole picture is timed
};

// The size pass and the element pass with no mask list, in an arena of their own: each element's
// masks step finds no list and returns, the rest of the pass is the same.
double SansMasques(BaseDD& base, int n, ArenePers& arene) {
  RAZBufPers();
  PrmPers prm = Contexte(n);
  const auto t0 = std::chrono::steady_clock::now();
  GetTaillePers(base, prm);
  CalculAvecReprise(prm, arene, [&] {
    prm.SetMasque(nullptr);
    GetEltPers(base, prm);
  });
  return Depuis(t0);
}

// The element pass's steps walked on one thread, element after element as the pass takes them
// (its volumes, its masks from the volume just built, its objects), in an arena of its own: the
// seconds spent in the masks steps, summed over the document.
double Masques(BaseDD& base, int n, ArenePers& arene) {
  RAZBufPers();
  PrmPers prm = Contexte(n);
  GetTaillePers(base, prm);
  if (!arene.Reserve(prm.GetTaillePlace())) return 0.0;
  prm.SetPlace(arene.fZone.get(), arene.fTaille);
  double masques = 0.0;
  for (uint32_t i = 1; i <= base.GetNbElem(); ++i) {
    ElemBase* e = base.GetElemBase(i);
    if (!IsGoodForPers(*e, nullptr, true)) continue;
    const VolPers::Retenue retenue(e);
    if (!e->IsTransparent()) {
      FCreeVolume(*e, prm);
      const auto t0 = std::chrono::steady_clock::now();
      FCreeMasque(*e, prm);
      masques += Depuis(t0);
    }
    PrmPers sous;
    if (!sous.InitSousObjet(prm)) continue;
    e->FCreeObj(sous, 1);
    prm.AjouteSousObjet();
  }
  base.Unlock();
  return masques;
}

// One run through the driver of the program's runs, in the arena kept from run to run as the
// program keeps it. The size pass ends when the driver asks for the arena, the element pass when
// it announces the visibility pass.
Mesure Run(BaseDD& base, int n, ArenePers& arene, std::FILE* pieces = nullptr, int32_t fils = 0,
           bool coupe = false) {
  Mesure m;
  gBilanPers.RAZGenerale();
  RAZBufPers();
  PrmPers prm = Contexte(n);
  prm.SetFils(fils);
  if (coupe) prm.SetCoupe(PlanCoupe(n));
  const auto t0 = std::chrono::steady_clock::now();
  auto t1 = t0, t2 = t0;
  m.resultat = CalculPersDocument(
      base, prm,
      [&](uint32_t octets) -> char* {
        if (t1 == t0) t1 = std::chrono::steady_clock::now();
        return arene.Reserve(octets) ? reinterpret_cast<char*>(arene.fZone.get()) : nullptr;
      },
      [&](int32_t etape, double part) {
        if (etape == 2 && part == 0.0) t2 = std::chrono::steady_clock::now();
      },
      nullptr, true);
  const auto t3 = std::chrono::steady_clock::now();
  m.taille = std::chrono::duration<double>(t1 - t0).count();
  m.elements = std::chrono::duration<double>(t2 - t1).count();
  m.visibilite = std::chrono::duration<double>(t3 - t2).count();
  m.total = Depuis(t0);
  if (m.resultat != kPersFait) {
    std::fprintf(stderr, "run of grid %d: result %d, not a whole picture\n", n, m.resultat);
    gPartiel = true;
    return m;
  }
  std::function<void(PersGroupe&)> compte = [&](PersGroupe& g) {
    PersObj* o = g.GetFirst();
    for (int32_t i = 0; i < g.GetNbElem(); ++i, o = g.GetNext(o)) {
      if (o->IsType(kTypePersGroupe)) compte(static_cast<PersGroupe&>(*o));
      if (o->IsType(kTypePersSeg) && !o->EstVide()) {
        auto* s = static_cast<PersSeg*>(o);
        m.pieces += s->GetNbSousElement();
        for (int32_t k = 0; pieces != nullptr && k < s->GetNbSousElement(); ++k) {
          const XPoint3 a = s->GetDebutSousElement(k), b = s->GetFinSousElement(k);
          std::fprintf(pieces, "%.17g %.17g %.17g %.17g %.17g %.17g\n", a.x, a.y, a.z, b.x, b.y,
                       b.z);
        }
      }
    }
  };
  compte(*prm.GetObjet());
  if (pieces != nullptr) std::fprintf(pieces, "anomalies %d\n", gBilanPers.GetNbBug());
  return m;
}

// The element pass taken apart: every wall's volumes, then its masks, then its objects, each step
// over the whole document in an arena of its own.
void Decomposition(BaseDD& base, int n, double& volumes, double& masques, double& objets) {
  auto etape = [&](auto action) {
    PrmPers prm = Contexte(n);
    GetTaillePers(base, prm);
    ArenePers arene;
    arene.Reserve(prm.GetTaillePlace());
    prm.SetPlace(arene.fZone.get(), arene.fTaille);
    const auto t0 = std::chrono::steady_clock::now();
    for (uint32_t i = 1; i <= base.GetNbElem(); ++i) {
      ElemBase* e = base.GetElemBase(i);
      if (IsGoodForPers(*e, nullptr, true)) action(*e, prm);
    }
    base.Unlock();
    return Depuis(t0);
  };
  volumes = etape([](ElemBase& e, PrmPers& p) { FCreeVolume(e, p); });
  masques = etape([](ElemBase& e, PrmPers& p) { FCreeMasque(e, p); });
  objets = etape([](ElemBase& e, PrmPers& p) {
    PrmPers s;
    if (!s.InitSousObjet(p)) return;
    e.FCreeObj(s, 1);
    p.AjouteSousObjet();
  });
}

void BM_DocumentPers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::unique_ptr<BaseDD> base = Document(n);
  Mesure m;
  ArenePers arene;
  for (auto _ : state) {
    m = Run(*base, n, arene);
    if (m.resultat != kPersFait) {
      state.SkipWithError("the run gave a partial picture");
      break;
    }
  }
  state.counters["walk_s"] = m.taille + m.elements;
  state.counters["visibilite_s"] = m.visibilite;
  state.counters["pieces"] = m.pieces;
}
// The run's threads work beside the main one: the CPU column is the whole process's, the time the
// wall clock's.
BENCHMARK(BM_DocumentPers)
    ->Arg(8)
    ->Arg(16)
    ->Arg(24)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The engine alone on the same scene, one thread: the medians of its volume and mask build and of
// its visibility pass, and its visible pieces.
void MoteurSeul(int n, int runs) {
  ScenePers s = grille::Grille(n);
  s.SetFils(1);
  std::vector<double> masques, visibilite;
  ScenePers::Bilan b;
  for (int k = 0; k <= runs; ++k) {
    s.Calcule(grille::Oeil(n), &b);
    if (k == 0) continue;  // the first run takes the pages
    masques.push_back(b.tMasques);
    visibilite.push_back(b.tVisibilite);
  }
  std::sort(masques.begin(), masques.end());
  std::sort(visibilite.begin(), visibilite.end());
  std::printf("%4s engine alone: volumes and masks %.2f ms, visibility %.2f ms, %d pieces\n", "",
              1e3 * masques[masques.size() / 2], 1e3 * visibilite[visibilite.size() / 2],
              b.pieces);
}

// The median of each figure over several runs: the machine may be shared.
Mesure Mediane(std::vector<Mesure> runs) {
  auto mediane = [&](double Mesure::*champ) {
    std::sort(runs.begin(), runs.end(),
              [&](const Mesure& a, const Mesure& b) { return a.*champ < b.*champ; });
    return runs[runs.size() / 2].*champ;
  };
  Mesure m;
  m.taille = mediane(&Mesure::taille);
  m.elements = mediane(&Mesure::elements);
  m.visibilite = mediane(&Mesure::visibilite);
  m.total = mediane(&Mesure::total);
  m.sansMasques = mediane(&Mesure::sansMasques);
  m.masques = mediane(&Mesure::masques);
  m.pieces = runs.front().pieces;
  return m;
}


// ---- the document run of the program against the engine alone ----

// A field of /proc/self/status, in bytes.
int64_t Statut(const char* champ) {
  std::ifstream f("/proc/self/status");
  std::string ligne;
  const size_t n = std::strlen(champ);
  while (std::getline(f, ligne))
    if (ligne.compare(0, n, champ) == 0) return 1024 * std::atoll(ligne.c_str() + n + 1);
  return 0;
}

struct MesureDoc {
  double total = 0, visibilite = 0;
  int64_t memoire = 0;
  uint32_t arene = 0;  // the arena's bytes
  int32_t pieces = 0;
  int16_t resultat = kPersFait;
  int64_t fautes = 0;  // pages the run touched for the first time (minor faults, every thread)
};

int64_t Fautes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// One run through the steps of the program's command; `fils` threads for the visibility pass. The
// arena is the caller's, kept from run to run as the program keeps its block for the next run: a
// fresh one gives the memory a first run adds, a kept one the time of the runs after it.
// A section (`coupe`) cuts the grid by the vertical plane through its middle, facing the eye.
MesureDoc RunDocument(BaseDD& base, int n, int32_t fils, ArenePers& arene, bool visible = true,
                      bool coupe = false) {
  MesureDoc d;
  gBilanPers.RAZGenerale();
  PrmPers prm = Contexte(n);
  prm.SetFils(fils);
  if (coupe) prm.SetCoupe(PlanCoupe(n));
  std::ofstream("/proc/self/clear_refs") << "5";
  const int64_t avant = Statut("VmRSS:");
  const int64_t fautes = Fautes();
  const auto t0 = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point t2 = t0, t3 = t0;
  const int16_t r = CalculPersDocument(
      base, prm,
      [&](uint32_t octets) {
        return arene.Reserve(octets) ? reinterpret_cast<char*>(arene.fZone.get()) : nullptr;
      },
      [&](int32_t etape, double part) {
        if (etape == 2 && part == 0.0) t2 = std::chrono::steady_clock::now();
        if (etape == 3 && part == 0.0) t3 = std::chrono::steady_clock::now();
      },
      nullptr, visible);
  d.total = Depuis(t0);
  d.fautes = Fautes() - fautes;
  d.visibilite = std::chrono::duration<double>(t3 - t2).count();
  d.memoire = Statut("VmHWM:") - avant;
  d.arene = prm.GetTaillePlace();
  d.resultat = r;
  if (r != kPersFait) {
    std::fprintf(stderr, "document run of grid %d: result %d, not a whole picture\n", n, r);
    gPartiel = true;
    return d;
  }
  std::function<void(PersGroupe&)> compte = [&](PersGroupe& g) {
    PersObj* o = g.GetFirst();
    for (int32_t i = 0; i < g.GetNbElem(); ++i, o = g.GetNext(o)) {
      if (o->IsType(kTypePersGroupe)) compte(static_cast<PersGroupe&>(*o));
      if (o->IsType(kTypePersSeg) && !o->EstVide())
        d.pieces += static_cast<PersSeg*>(o)->GetNbSousElement();
    }
  };
  compte(*prm.GetObjet());
  return d;
}

template <class T>
T MedianeDe(std::vector<T> v, double T::*champ) {
  std::sort(v.begin(), v.end(), [&](const T& a, const T& b) { return a.*champ < b.*champ; });
  return v[v.size() / 2];
}

void DocumentContreMoteur(const std::vector<int>& tailles) {
  std::printf("\nthe document run (the program's Perspective command's steps) against the engine alone\n"
              "on the same scene, in turn; medians, in ms; 1: one thread, N: one per core this process may\n"
              "run on (%d). The arena is\n"
              "kept from run to run as the program keeps it: a first run in a fresh one gives mem_MB\n"
              "(the memory it adds), the timed runs reuse its pages (mem2_MB: what one of them adds)\n",
              NbCoeurs());
  std::printf("%4s %6s %10s %10s %10s %10s %10s %10s %10s %10s %7s %7s %9s %8s %8s %9s %8s\n", "n",
              "walls", "doc_1", "docvis_1", "doc_N", "docvis_N", "eng_1", "engvis_1", "eng_N",
              "engvis_N", "doc/eng1", "doc/engN", "mem_MB", "pieces", "eng_pcs", "arena_MB", "mem2_MB");
  std::vector<double> vis1, tot1;
  for (int n : tailles) {
    std::unique_ptr<BaseDD> base = Document(n);
    const int runs = n <= 32 ? 15 : n <= 64 ? 7 : 3;
    std::vector<MesureDoc> un, tous;
    ArenePers arene;
    const MesureDoc premier = RunDocument(*base, n, 1, arene);
    ScenePers s = grille::Grille(n);
    struct MesureMoteur {
      double total = 0, visibilite = 0;
    };
    auto moteur = [&](int32_t fils, int32_t& pieces) {
      s.SetFils(fils);
      ScenePers::Bilan b;
      s.Calcule(grille::Oeil(n), &b);
      pieces = b.pieces;
      return MesureMoteur{b.tMasques + b.tIndex + b.tVisibilite, b.tVisibilite};
    };
    // The document and the engine in turn, round after round, so that each ratio compares runs
    // made in the same second of a shared machine; the ratio given is the median of the rounds'.
    struct Rapports {
      double un = 0, tous = 0;  // document over engine, on one thread and on one per core
    };
    std::vector<MesureMoteur> m1, mN;
    std::vector<Rapports> rapports;
    int32_t pieces = 0;
    for (int k = 0; k < runs; ++k) {
      un.push_back(RunDocument(*base, n, 1, arene));
      m1.push_back(moteur(1, pieces));
      tous.push_back(RunDocument(*base, n, 0, arene));
      mN.push_back(moteur(0, pieces));
      rapports.push_back({un.back().total / m1.back().total, tous.back().total / mN.back().total});
    }
    const MesureDoc d1 = MedianeDe(un, &MesureDoc::total), dN = MedianeDe(tous, &MesureDoc::total);
    const MesureDoc v1 = MedianeDe(un, &MesureDoc::visibilite),
                    vN = MedianeDe(tous, &MesureDoc::visibilite);
    const MesureMoteur e1 = MedianeDe(m1, &MesureMoteur::total), eN = MedianeDe(mN, &MesureMoteur::total);
    const MesureMoteur ev1 = MedianeDe(m1, &MesureMoteur::visibilite),
                       evN = MedianeDe(mN, &MesureMoteur::visibilite);
    std::printf("%4d %6d %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %7.2f %7.2f %9.1f %8d %8d %9.1f %8.1f\n",
                n, 2 * n * (n + 1), 1e3 * d1.total, 1e3 * v1.visibilite, 1e3 * dN.total,
                1e3 * vN.visibilite, 1e3 * e1.total, 1e3 * ev1.visibilite, 1e3 * eN.total,
                1e3 * evN.visibilite, MedianeDe(rapports, &Rapports::un).un,
                MedianeDe(rapports, &Rapports::tous).tous,
                static_cast<double>(premier.memoire) / 1048576.0, d1.pieces, pieces,
                static_cast<double>(un.front().arene) / 1048576.0,
                static_cast<double>(un.front().memoire) / 1048576.0);
    std::fflush(stdout);
    vis1.push_back(v1.visibilite);
    tot1.push_back(d1.total);
  }
  if (tailles.size() >= 2) {
    const double r = std::log(static_cast<double>(tailles.back()) / tailles.front());
    std::printf("growth from n = %d to %d, one thread: visibility n^%.2f, whole run n^%.2f\n",
                tailles.front(), tailles.back(), std::log(vis1.back() / vis1.front()) / r,
                std::log(tot1.back() / tot1.front()) / r);
  }
}

// A long series of document runs in one process: every run should give the first one's pieces,
// and the memory resident should settle once the first runs have taken what is kept from run to
// run.
int Serie(int n, int runs, int tous) {
  std::unique_ptr<BaseDD> base = Document(n);
  // Halfway, a run of a smaller view (grid n / 4, as a closer view sees) in the same arena: the
  // run after it should not pay the first run's cost again.
  const int petit = std::max(n / 4, 1);
  std::unique_ptr<BaseDD> vuePetite = Document(petit);
  const int apresPetite = runs >= 3 ? runs / 2 : -1;
  double tApresPetite = 0.0;
  ArenePers arene;
  std::printf("grid %d, %d runs; kept from run to run, in MB: the huge-page rooms, the chunks' areas,\n"
              "the threads' scratch records and the masks' boxes; faults: the pages the run touched\n"
              "for the first time (a first run takes its memory from the system)\n"
              "%6s %9s %9s %8s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n",
              n, runs, "run", "ms", "vis_ms", "pieces", "anomalies", "rss_MB", "rooms", "chunks", "scratch",
              "boxes", "heap_MB", "used_MB", "mmap_MB", "arena_MB", "faults");
  int32_t moins = 0, plus = 0, differents = 0;
  double premier = 0.0;
  std::vector<double> temps;
  for (int k = 0; k < runs; ++k) {
    if (k == apresPetite) RunDocument(*vuePetite, petit, 0, arene);
    const MesureDoc d = RunDocument(*base, n, 0, arene);
    if (k == apresPetite) tApresPetite = d.total;
    if (k == 0) {
      moins = plus = d.pieces;
      premier = d.total;
    } else {
      temps.push_back(d.total);
    }
    if (d.pieces != moins || d.pieces != plus) ++differents;
    moins = std::min(moins, d.pieces);
    plus = std::max(plus, d.pieces);
    if (k % std::max(tous, 1) == 0 || k == runs - 1) {
      const GardePers g = GetGardePers();
      const struct mallinfo2 tas = mallinfo2();
      std::printf("%6d %9.1f %9.1f %8d %9d %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9lld\n", k,
                  1e3 * d.total, 1e3 * d.visibilite, d.pieces,
                  gBilanPers.GetNbBug(), static_cast<double>(Statut("VmRSS:")) / 1048576.0,
                  static_cast<double>(platform::keptHugePages()) / 1048576.0,
                  static_cast<double>(g.pieces) / 1048576.0,
                  static_cast<double>(g.brouillons) / 1048576.0,
                  static_cast<double>(g.boites) / 1048576.0,
                  static_cast<double>(tas.arena) / 1048576.0,
                  static_cast<double>(tas.uordblks) / 1048576.0,
                  static_cast<double>(tas.hblkhd) / 1048576.0,
                  static_cast<double>(d.arene) / 1048576.0, static_cast<long long>(d.fautes));
    }
    std::fflush(stdout);
  }
  std::sort(temps.begin(), temps.end());
  std::printf("pieces from %d to %d, %d runs unlike the first; first run %.1f ms, later runs' "
              "median %.1f ms\n",
              moins, plus, differents, 1e3 * premier,
              temps.empty() ? 0.0 : 1e3 * temps[temps.size() / 2]);
  if (apresPetite > 0)
    std::printf("run %d, after a run of grid %d in the same arena: %.1f ms\n", apresPetite, petit,
                1e3 * tApresPetite);
  return moins == plus && !gPartiel ? 0 : 1;
}

// Perspective and section runs of grid n in turn, in one arena as the program's document keeps
// it: three perspectives, then section and perspective twice. Each run's time, the pages it
// touched for the first time and the memory resident after it.
int Bascule(int n) {
  std::unique_ptr<BaseDD> base = Document(n);
  ArenePers arene;
  std::printf("grid %d: perspective and section in turn in one kept arena\n"
              "%12s %9s %9s %9s %9s %9s\n",
              n, "run", "ms", "vis_ms", "faults", "rss_MB", "arena_MB");
  const bool coupes[] = {false, false, false, true, false, true, false};
  for (bool coupe : coupes) {
    const MesureDoc d = RunDocument(*base, n, 0, arene, true, coupe);
    std::printf("%12s %9.1f %9.1f %9lld %9.1f %9.1f\n", coupe ? "section" : "perspective",
                1e3 * d.total, 1e3 * d.visibilite, static_cast<long long>(d.fautes),
                static_cast<double>(Statut("VmRSS:")) / 1048576.0,
                static_cast<double>(arene.fCapacite) / 1048576.0);
    std::fflush(stdout);
  }
  return gPartiel ? 1 : 0;
}

// The document run without its visibility pass (the size pass and the element pass), on 1, 2
// and 4 threads and on one per core: medians of five runs after a first that takes the arena's
// pages, in ms.
void PasseElements(const std::vector<int>& tailles) {
  std::printf("%4s %10s %10s %10s %10s\n", "n", "elem_1", "elem_2", "elem_4", "elem_N");
  for (int n : tailles) {
    std::unique_ptr<BaseDD> base = Document(n);
    std::vector<MesureDoc> runs[4];
    const int32_t fils[4] = {1, 2, 4, 0};
    ArenePers arene;
    RunDocument(*base, n, 1, arene, false);
    for (int k = 0; k < 5; ++k)
      for (int f = 0; f < 4; ++f) runs[f].push_back(RunDocument(*base, n, fils[f], arene, false));
    std::printf("%4d", n);
    for (int f = 0; f < 4; ++f) std::printf(" %10.1f", 1e3 * MedianeDe(runs[f], &MesureDoc::total).total);
    std::printf("\n");
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--ecrire") == 0) {
    std::unique_ptr<BaseDD> base = Document(std::atoi(argv[2]));
    return banc::EcrireDocument(*base, argv[3]) == 0 ? 0 : 1;
  }
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--serie") == 0)
    return Serie(std::atoi(argv[2]), std::atoi(argv[3]), argc == 5 ? std::atoi(argv[4]) : 1);
  if (argc == 3 && std::strcmp(argv[1], "--bascule") == 0) return Bascule(std::atoi(argv[2]));
  if (argc >= 3 && std::strcmp(argv[1], "--grand") == 0) {
    std::vector<int> tailles;
    for (int i = 2; i < argc; ++i) tailles.push_back(std::atoi(argv[i]));
    DocumentContreMoteur(tailles);
    return gPartiel ? 1 : 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "--elements") == 0) {
    std::vector<int> tailles;
    for (int i = 2; i < argc; ++i) tailles.push_back(std::atoi(argv[i]));
    PasseElements(tailles);
    return gPartiel ? 1 : 0;
  }
  const bool piecesCoupe = argc >= 2 && std::strcmp(argv[1], "--pieces-coupe") == 0;
  if ((argc == 4 || argc == 5) && (std::strcmp(argv[1], "--pieces") == 0 || piecesCoupe)) {
    const int n = std::atoi(argv[2]);
    std::FILE* f = std::fopen(argv[3], "w");
    if (f == nullptr) return 1;
    std::unique_ptr<BaseDD> base = Document(n);
    ArenePers arene;
    const Mesure m = Run(*base, n, arene, f, argc == 5 ? std::atoi(argv[4]) : 0, piecesCoupe);
    return std::fclose(f) == 0 && m.resultat == kPersFait ? 0 : 1;
  }
  constexpr int kRuns = 9;
  std::printf("medians of %d runs, in ms\n", kRuns);
  std::printf("%4s %7s %9s %10s %11s %9s %8s %8s %9s %8s\n", "n", "walls", "tailles", "elements",
              "visibilite", "total", "pieces", "walk", "masques", "walk_%");
  for (int n : {8, 16, 24}) {
    std::unique_ptr<BaseDD> base = Document(n);
    ArenePers arene, autre, pourMasques;
    Run(*base, n, arene);  // the first runs take the arenas' pages
    SansMasques(*base, n, autre);
    Masques(*base, n, pourMasques);
    std::vector<Mesure> runs;
    for (int k = 0; k < kRuns; ++k) {
      runs.push_back(Run(*base, n, arene));
      runs.back().sansMasques = SansMasques(*base, n, autre);
      runs.back().masques = Masques(*base, n, pourMasques);
    }
    const Mesure m = Mediane(runs);
    // The walk and conversion: the size pass and the element pass without the mask build.
    std::printf("%4d %7d %9.2f %10.2f %11.2f %9.2f %8d %8.2f %9.2f %7.1f%%\n", n,
                2 * n * (n + 1), 1e3 * m.taille, 1e3 * m.elements, 1e3 * m.visibilite,
                1e3 * m.total, m.pieces, 1e3 * m.sansMasques, 1e3 * m.masques,
                100.0 * m.sansMasques / m.total);
    std::printf("%4s the whole element pass with the size pass: %.1f %% of the run\n", "",
                100.0 * (m.taille + m.elements) / m.total);
    MoteurSeul(n, kRuns);
  }
  std::printf("\nthe element pass by step, each step alone over the document in a first run (the\n"
              "masks step builds its own volumes), in ms\n%4s %9s %9s %9s\n", "n", "volumes",
              "masques", "objets");
  for (int n : {8, 16, 24}) {
    std::unique_ptr<BaseDD> base = Document(n);
    double v = 0, m = 0, o = 0;
    Decomposition(*base, n, v, m, o);
    std::printf("%4d %9.2f %9.2f %9.2f\n", n, 1e3 * v, 1e3 * m, 1e3 * o);
  }
  DocumentContreMoteur({32, 64, 96, 128});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return gPartiel ? 1 : 0;
}
