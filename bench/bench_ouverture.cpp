// The program's own opening of a document, off screen: the grid building of n x n rooms (walls
// 4.8 m x 0.2 m x 2.5 m every 5 m, two windows each, as blocks with their openings; n = 128 gives
// 99,072 elements in a file of 28 MB) written with the program's writer, then opened as the Open
// command opens the chosen file (the document made, the file read, its window, views and palettes
// made, the commands the opening posts run) and its windows drawn (the drawing view into a
// picture of its size, on the QPainter back end). Beside it, in the same run, the first read of the
// same file into a fresh database (what bench_fichier's BM_LirePremiereFois measures on its own
// document): what the open does besides the read is the difference.
//
// Without arguments (as `make bench` runs it): Google benchmarks of the open, one iteration an
// opening up to the drawn windows (the document closed outside the timing), beside the read. The
// open's counters split its wall time: `ouvrir` the document made, read and its views made,
// `commandes` the commands the opening posts, `dessin` the first drawing (ms, averaged). Every
// figure is the process's CPU time beside the wall time: on a shared machine the wall time also
// counts the time others took. Later openings in one process find the memory the earlier ones
// gave back, as a user's second document does.
// What the open does besides the read: its window, views and palettes made (a few ms), the first
// drawing of the plan (tens of ms, the drawing view's picture and the copy it keeps taken fresh
// in a new process), nothing else (no list compiled, no undo step, no element rebuilt). In a
// fresh process what costs is the memory taken fresh from the system: the records' block (36 MB
// for grid 128) and, before the elements' chunk was read a window at a time, a copy of the whole
// chunk (28 MB) besides.
// Figures (8 shared cores, load 21 to 24, medians of three): the open of grid 128 52 ms of CPU
// (163 ms wall) beside its read 58 ms (247 ms); bench_fichier's first read in the same minutes
// 46 ms (145 ms). In fresh processes (--premiere 128, load 22 to 30): the read 60 to 196 ms of
// CPU, the open to its drawn windows 172 to 277 ms, of which the drawing 118 to 233 ms wall;
// with the chunk read whole the read took 211 to 443 ms (median 316) and the open 222 to 482 ms
// (median 357) in the same runs, against 154 to 238 ms (median 215) and 119 to 348 ms (median
// 305) read a window at a time. On the same machine quiet (load 0.5 to 1): the open of grid 128
// 55 ms beside its read 40 ms; in fresh processes the read 37 to 129 ms and the open to its drawn
// windows 63 to 142 ms. Through the program itself (its window mapped under a window manager)
// the same file adds about 70 ms and 120 ms of CPU to the start of a four-room file.
//   bench_ouverture --premiere N   the first opening of grid N in a fresh process, as a user's
//                                  first document: the read alone and the open, each in a process
//                                  of its own, twice in turn; CPU and wall time and the pages
//                                  taken (minor faults) of each.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EcritureDocument.h"
#include "EnvironnementBanc.h"
#include "FichierSimple.h"
#include "Mesures.h"
#include "MurEssai.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/FichierKiV.h"
#include "database/ServicesDocument.h"
#include "elements/building/Building.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/qt/QtSurface.h"
#include "tools/ToolsAtLaunch.h"
#include "ui/UIAtLaunch.h"

namespace fs = std::filesystem;

namespace {

// The application without a display, as the program starts it, its drawing views drawing into
// pictures of their own size (the palettes' views, whose drawing is a few buttons, without one).
class Session {
 public:
  Session() {
    ServicesDocument::Installer(&services_);
    std::string error;
    app_.buildMenuBar(128, &error);
    InstallerBibliothequesOutils();
    InstallerBibliothequeUI();
    host_.start();
    host_.setSurfaceSource([this](platform::View& v) -> platform::gfx::Surface* {
      const platform::Rect e = v.extent();
      if (dynamic_cast<TKiVView*>(&v) == nullptr || e.width() <= 0 || e.height() <= 0)
        return nullptr;
      std::unique_ptr<platform::QtSurface>& s = surfaces_[&v];
      if (s == nullptr || s->width() != e.width() || s->height() != e.height())
        s = std::make_unique<platform::QtSurface>(e.width(), e.height());
      return s.get();
    });
  }
  ~Session() {
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }

  platform::Application& App() { return app_; }
  platform::HeadlessHost& Host() { return host_; }
  // Closes every document (none has changed) and forgets the views' pictures.
  void ToutFermer() {
    std::vector<platform::Document*> docs;
    for (const auto& d : app_.documents()) docs.push_back(d.get());
    for (platform::Document* d : docs) d->close();
    app_.processCommands();
    surfaces_.clear();
    host_.clearDrawn();
  }

 private:
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  std::map<const platform::View*, std::unique_ptr<platform::QtSurface>> surfaces_;
};

Session& LaSession() {
  static Session* session = new Session;
  return *session;
}

// In the benchmark's home, which goes at the end.
fs::path Chemin(int n) {
  const char* home = std::getenv("KIV_HOME");
  return fs::path(home != nullptr ? home : fs::temp_directory_path().c_str()) /
         ("grille" + std::to_string(n) + ".kiv");
}

// The element types without the application, for the child processes of --premiere.
void TypesElements() {
  BaseDD::AtLaunch();
  ElemBase::AtLaunch();
  BuildingAtLaunch();
  static ServicesBatiment services;
  ServicesElements::Installer(&services);
}

// Grid n as a document file at `chemin`; its element count, 0 when it could not be written.
uint32_t EcrireGrille(int n, const fs::path& chemin) {
  BaseDD base;
  base.IBaseDD(nullptr, 0, 1);
  GrilleMurs(base, n);
  return banc::EcrireDocument(base, chemin) == 0 ? base.GetNbElem() : 0;
}

// Grid n's file, written once in the process; its element count.
uint32_t Fichier(int n) {
  LaSession();
  static std::map<int, uint32_t> faits;
  if (auto it = faits.find(n); it != faits.end()) return it->second;
  return faits[n] = EcrireGrille(n, Chemin(n));
}

double Depuis(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Grid n's file opened by the program up to its drawn windows: the document, or null.
TKivDoc* Ouvrir(Session& s, const fs::path& chemin, double* ouvrir, double* commandes,
                double* dessin) {
  auto t0 = std::chrono::steady_clock::now();
  platform::Document* doc = s.App().openFile(chemin);
  *ouvrir += Depuis(t0);
  t0 = std::chrono::steady_clock::now();
  s.App().processCommands();
  *commandes += Depuis(t0);
  t0 = std::chrono::steady_clock::now();
  s.Host().updateAll();
  *dessin += Depuis(t0);
  return dynamic_cast<TKivDoc*>(doc);
}

// The first read of grid n's file into a fresh database.
void BM_LireGrille(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const uint32_t nb = Fichier(n);
  if (nb == 0) return state.SkipWithError("the document could not be written");
  banc::LirePremiereFois(state, Chemin(n), nb);
}

// Grid n's file opened by the program up to its drawn windows.
void BM_OuvrirGrille(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const uint32_t nb = Fichier(n);
  if (nb == 0) return state.SkipWithError("the document could not be written");
  Session& s = LaSession();
  const fs::path chemin = Chemin(n);
  double ouvrir = 0, commandes = 0, dessin = 0;
  for (auto _ : state) {
    TKivDoc* doc = Ouvrir(s, chemin, &ouvrir, &commandes, &dessin);
    state.PauseTiming();
    if (doc == nullptr || doc->GetBase() == nullptr || doc->GetBase()->GetNbElem() != nb)
      state.SkipWithError("the document did not open whole");
    s.ToutFermer();
    state.ResumeTiming();
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["ouvrir"] = ouvrir / it;
  state.counters["commandes"] = commandes / it;
  state.counters["dessin"] = dessin / it;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fs::file_size(chemin)));
}

BENCHMARK(BM_LireGrille)
    ->Arg(128)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OuvrirGrille)
    ->Arg(128)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// ---- The first opening in a fresh process

struct Pas {
  double cpu = 0, mur = 0;
  long pages = 0;
};

long PagesPrises() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt + u.ru_majflt;
}

struct Chrono {
  double cpu = Processeur();
  std::chrono::steady_clock::time_point t = std::chrono::steady_clock::now();
  long pages = PagesPrises();
  Pas Fin() const { return Pas{1e3 * (Processeur() - cpu), Depuis(t), PagesPrises() - pages}; }
};

void Montrer(const char* pas, const Pas& p) {
  std::printf("%-28s %9.1f %9.1f %9ld\n", pas, p.cpu, p.mur, p.pages);
}

// Runs `travail` in a child process, which prints what it measured; false when it failed.
template <class F>
bool DansUnEnfant(F travail) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int status = travail();
    std::fflush(stdout);
    _exit(status);
  }
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One read of the file into a fresh database, in this process.
bool LireUneFois(const fs::path& chemin) {
  TypesElements();
  auto* base = new BaseDD;
  base->IBaseDD(nullptr, 0, 1);
  const Chrono c;
  const int16_t status = LireDocumentKiV(*base, chemin, nullptr);
  Montrer("read into a fresh database", c.Fin());
  std::printf("  records %.1f MB in a block of %.1f MB\n", base->GetTailleData() / 1e6,
              base->GetTailleBloc() / 1e6);
  return status == 0;
}

// One opening of the file up to its drawn windows, in this process.
bool OuvrirUneFois(int argc, char** argv, const fs::path& chemin) {
  QGuiApplication toolkit(argc, argv);
  Session& s = LaSession();
  double ouvrir = 0, commandes = 0, dessin = 0;
  const Chrono c;
  TKivDoc* doc = Ouvrir(s, chemin, &ouvrir, &commandes, &dessin);
  const Pas tout = c.Fin();
  const uint32_t nb = doc != nullptr && doc->GetBase() != nullptr ? doc->GetBase()->GetNbElem() : 0;
  Montrer("open, windows drawn", tout);
  std::printf(
      "  of which: made and read %.1f, posted commands %.1f, drawing %.1f (wall ms); "
      "%u elements\n",
      ouvrir, commandes, dessin, nb);
  s.ToutFermer();
  return nb != 0;
}

// Each step in a process of its own, one after the other: the file written, then read, opened,
// read and opened again. On a virtual machine the first step to take fresh memory may pay for
// pages the host has not backed yet, which the steps after it find backed: the second read and
// open show the steps without that.
int Premiere(int argc, char** argv, int n) {
  const fs::path chemin = Chemin(n);
  if (!DansUnEnfant([&] {
        TypesElements();
        return EcrireGrille(n, chemin) != 0 ? 0 : 1;
      })) {
    std::fprintf(stderr, "grid %d could not be written\n", n);
    return 1;
  }
  std::printf("grid %d: %.1f MB; each step in a fresh process\n", n,
              static_cast<double>(fs::file_size(chemin)) / 1e6);
  std::printf("%-28s %9s %9s %9s\n", "step", "cpu_ms", "wall_ms", "pages");
  for (int fois = 0; fois < 2; ++fois) {
    if (!DansUnEnfant([&] { return LireUneFois(chemin) ? 0 : 1; })) return 1;
    if (!DansUnEnfant([&] { return OuvrirUneFois(argc, argv, chemin) ? 0 : 1; })) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path home = banc::PreparerEnvironnement();
  int status = 0;
  if (argc == 3 && std::strcmp(argv[1], "--premiere") == 0) {
    status = Premiere(argc, argv, std::atoi(argv[2]));
  } else {
    QGuiApplication toolkit(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  fs::remove_all(home);
  return status;
}
