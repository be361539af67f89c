// The hidden-line commands as the user waits for them, through the program's own command path:
// the application without a display (the toolkit on its offscreen platform, the view drawing into
// a picture of its size), a building of n x n rooms (the grid of bench_pers --serie, written with
// the program's writer) opened by File > Open, seen in perspective from bench_pers's eye, then the
// menu's commands one after the other, each drawn to the end as the window shows it:
//   open         File > Open and the window's first drawing (the wire-frame);
//   first run    Hidden Lines, its picture shown (the document's first run), and what its
//                arena holds;
//   later runs   Hidden Lines again, three times;
//   driver       the run's computation alone, as bench_pers times it, on the same scene and the
//                same context the command prepares, in an arena kept from run to run: three runs
//                after a first, and the later runs' medians over theirs (wall clock, processor);
//   section      Section, cut by the vertical plane through the middle facing the eye, twice;
//   back         Perspective without Section;
//   close        the document closed (its rss_MB: what the closing gave back, negative);
//   reopen       the document opened again and its first run made (what the program keeps from
//                one document to the next).
// Each step prints its wall-clock time, the processor time of the process, the pages it touched
// for the first time (minor faults, every thread) and the resident memory it added (MB), and the
// run's summary as the message line shows it. The "resident" line gives the process's resident
// size itself (MB) after the opening, after the first run, before the closing and after it. Each
// size runs in a process of its own, so that every first run is a first run.
//   bench_commande [n...]   (default n = 64 128)
//   bench_commande --callgrind n   after a first run and a later one, one later run through the
//                 command and one driver run, each collected on its own (run it under
//                 valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no: the two
//                 dumps, "later" and "driver", give their instruction counts, every thread's).
//
// Measured on an 8-core machine (a paravirtualised guest) at load 1.0-1.5, three processes of
// each size started 10 s apart, in ms, faults in pages, resident memory added in MB:
//                        n = 64                         n = 128
//   first run            201-230    (4,600, 120 MB)     598-736    (11,300, 424 MB)
//   later runs           89-109     (0-75)              338-443    (1-290)
//   first/later          2.2-2.3                        1.5-1.8
//   later/driver         2.0-2.1 wall, 1.21-1.26 cpu    2.1-2.3 wall, 1.23-1.27 cpu
//   section (1st, 2nd)   96-99, 100-152                 238-274, 230-283
//   reopen, first run    109-136    (1,400, 5 MB)       386-406    (180-260, 1 MB)
// The first run of the process takes the arena's pages from the system: its arena holds 248 MB of
// objects and 111 MB of masks at n = 128, 11 KB a wall (62 and 28 MB at n = 64), written in huge
// pages, and the run's threads keep their chunks' areas and scratch records (about 40 MB). The
// system clears each page it gives: what that costs on this machine the bench's "fresh memory"
// lines say, for 256 MB written a byte a page on one thread, mapped anew and mapped again at once
// after it was given back. Measured at load 19 (helpers building beside it): small pages 26 us a
// page anew and 23 us again (6.7 and 5.8 ms a MB), huge pages 5.0 ms a MB anew and 0.13 ms again.
// The first run's excess over a later run is that clearing, spread over the pass's threads. A
// document opened after another is closed finds that one's block and runs at a later run's cost
// (before the closed document's block was kept: 2375 ms and 18,458 pages at n = 64, 3337-5982 ms
// and 66,800 pages at n = 128).
// The bench checks what the user waits for, each against the later runs' median: the first run
// within 1.5 (first/later) and a section within 1.5 (section/later); a check not met fails it.
// At load 19 (n = 64): first/later 2.85, not met; section/later 1.04, met.
// A later run through the command costs more than the driver: the driver's pass runs on every
// core, where the command then traces the result into the view's picture and keeps the result's
// lists. The tracing runs on the pass's threads, each chunk of objects kept as a list of the
// device's calls with its segments already on the device, the calling thread drawing the lists
// in order. Measured with the tracing on one thread and on the threads, the same processes one
// after the other, at load 20-35 (helpers building beside it; the wall-clock ratios follow the
// load more than the code there): the tracing's time as the message line says it (draw), median
// of the later runs, one thread 0.05-0.11 s at n = 64 and 0.19-0.37 s at n = 128, on the threads
// 0.04 s and 0.12-0.19 s; later/driver, one thread 1.27-2.44 wall and 1.02-1.23 cpu at n = 64,
// 1.20-2.73 and 1.09-1.51 at n = 128; on the threads 1.02-2.75 and 1.24-1.41, 1.23-1.61 and
// 1.25-1.33. At load 5.8, one thread: 1.27 wall, 1.09 cpu at n = 64; 1.22 and 0.99 at n = 128.
// Under callgrind at n = 64 (every thread's instructions) a later run takes 256-261 M instructions
// and the driver's 127 M (with the tracing on one thread 387 M): what the driver does not do is
// the tracing of the result into the view's picture (106-111 M, 238 M on one thread): the lists
// made, 17-22 M, on the threads, and their drawing, 89 M, on the calling thread (the picture's own
// line drawing 39 M of it, the device's pen and the lines' bookkeeping the rest); then its cut by
// the view's volume (34 M) and the keeping of its lists (19 M), both on the calling thread.
// The later runs and the driver's runs are taken in turn, seven of each, and each later run is
// set against the driver's run after it ("pairs", the median of the seven ratios): with three of
// each one after the other, the load's swings moved the ratio by more than the code did (one
// binary gave 0.94 to 1.81 in ten processes at load 9-14). After a run, every event pays the
// digest of what a save would write ("digest"); its element records are summed on the threads.
// Measured at n = 64, the same day, six processes of each binary taken in turn at load 3.1-8.0:
// pairs (wall, cpu) with the digest on the calling thread 1.26-1.58 (median 1.40), 1.23-1.31;
// with it on the threads 1.23-1.39 (median 1.31), 1.18-1.33. The digest alone at load 9-10: on
// the calling thread 8.1-9.4 ms (cpu 8.1-9.1), on the threads 4.0-11.2 ms (cpu 13.2-14.3). At
// load 0.4-1.4, six processes of each: pairs 1.52-1.65 (median 1.58), cpu 1.22-1.26, with the
// digest on the calling thread; 1.38-1.47 (median 1.44), cpu 1.23-1.29, with it on the threads;
// the digest 6.4-6.8 ms (cpu the same) on the calling thread, 2.8-3.2 ms on the threads (cpu
// 17.7-19.5: on this paravirtualised guest the records written on eight threads take about three
// times the processor time they take on one).
// Since, the threads that make the lists also turn their lines into pixels (the picture's grid, a
// pen asked again unchanged left out), the calling thread writing the pixels of each list as soon
// as the lists before it are drawn, between the chunks it fills itself; and the records whose lists
// the kept result takes are found on the threads. Six processes of each binary taken in turn at
// load 0.2-1.3, n = 64: pairs 1.46-1.52 (median 1.48), cpu 1.26-1.30, before; 1.23-1.30 (median
// 1.27), cpu 1.28-1.31, after. Three of each at load 1.6-2.1, n = 128: 1.46-1.55 (median 1.53)
// before, 1.24-1.30 (median 1.29) after. What a later run still does beyond the driver: the
// lists' making (on the threads), the keeping of the lists, the view's clip of the result, the
// picture's making and showing, and the digest after the command.
// Without the drawing of the lists (the calling thread's replay, left out by hand for the
// measure), pairs at load 8-10 were 1.20-1.26 against 1.24-1.49 with it.
// Bound to one core (taskset -c 0) the later runs took 257 ms and the driver 204, pairs 1.26 as on
// eight: what the command adds is work, not threads left idle. Since, a run leaves its result's
// longer lists in the shared pools, which a run of another document has copied first ("keep",
// timed on its own before each driver run: 2.4-2.6 ms at n = 64); the menus' conditions walk the
// elements once a set-up; the message line is made again only when it changes; the anomaly report
// is written only when the file does not hold it; the digest leaves out the elements chunk's
// length (2.9-3.8 ms before, 2.6-2.9 after, n = 64); the elements' marks inside the view are made
// on the threads; the servings are judged by the coarse clock. Six batches of six processes of each
// binary taken in turn at n = 64, load 1-6 (each batch the code of its time): pairs before
// 1.11-1.33 (median 1.25), after 1.12-1.29 (median 1.22), lower in 25 of the 36 pairs; cpu before
// 1.25-1.34, after 1.23-1.31. Three of each at n = 128, load about 1: before 1.25-1.31 (median
// 1.31), after 1.20-1.25 (median 1.22).
// The digest's threefold processor time on eight threads was not the guest's: each share's
// status lay beside the others' and every record's was written there, the threads taking the
// cache line from one another at every element. Since, each share gathers its status and gives it
// once, writes its bytes alone into its thread's kept room (typed values copied into the file's
// buffer without a call); the tracing's lists lie on cache lines of their own, a chunk is a run of
// members whose lines and surfaces are listed one member after the other (the surfaces' walk no
// longer goes to the memory on its own), a pixel call keeps its segments' ends alone, and each
// list projects into room of its own. Timed by hand in a later run (n = 64, load about 2, marks
// not kept): the tracing 4.8-5.9 ms (the calling thread fills 3-4 of the 33 chunks, about 1 ms
// each, and writes the pixels, about 1 ms), the digest 1.0, the view's clip 0.4-0.6, the
// elements' marks 0.6-0.7, the menus' set-ups 0.6 before the command and 0.4-0.7 after it, the
// picture shown 0.3-0.4. The digest: 2.4-2.8 ms (cpu 18-21) before, 0.9-1.0 (cpu 5.5) after at
// n = 64; 10.7-11.0 (cpu 72-73) before, 2.9-3.8 (cpu 22-24) after at n = 128. Ten processes of
// each binary taken in turn at n = 64, load 2.5-4.3: pairs before 1.15-1.25 (median 1.19), cpu
// 1.20-1.26; after 1.12-1.21 (median 1.15), cpu 1.14-1.17, lower in nine of the ten. Three of
// each at n = 128, load 3-3.5: before 1.10-1.22 (median 1.19), cpu 1.21-1.23; after 1.14-1.17
// (median 1.15), cpu 1.15. The first run is still 2.2-2.5 times a later one (n = 64 and 128):
// the pages it takes from the system cost 2.4 ms a MB here this day (the "fresh memory" lines,
// load 1.7), where the later runs take none.
// The resident size (MB) at load 22-25, helpers building beside it: after the opening 39 at n = 64
// and 71 at n = 128, after the first run 176 and 566, before the closing 195 and 638, after it 183
// and 596. The closing gives back 12 and 42 MB; the arena's block stays with the process for the
// next document, whose first run then adds 3 and 1 MB.
// The change notice after an event that changed nothing ("notice", the mean of a thousand): when
// it counted the selection by walking the elements, 0.3-0.4 ms at n = 64 and 1.1-1.5 ms at
// n = 128 (load 15); with the count the elements keep, 7.1-7.6 us and 13-16 us (load 10).
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(nom)
#endif

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EcritureDocument.h"
#include "EnvironnementBanc.h"
#include "Mesures.h"
#include "MurEssai.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "app/TKivDocPers.h"
#include "database/BaseDD.h"
#include "database/ServicesDocument.h"
#include "foundation/BilanPers.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/PrmPers.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"
#include "perspective/ParcoursPers.h"
#include "perspective/PrmPersPreparation.h"
#include "platform/framework/Services.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/qt/QtSurface.h"
#include "render/TDessin.h"
#include "support/GrilleMoteur.h"

namespace fs = std::filesystem;

namespace {

constexpr int16_t kHiddenLines = 27001;
constexpr int16_t kSansCoupe = 27002;
constexpr int16_t kCoupe = 27003;

// The machine's load averages, as uptime gives them.
std::string Charge() {
  char t[64] = {};
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    double a = 0, b = 0, c = 0;
    if (std::fscanf(f, "%lf %lf %lf", &a, &b, &c) == 3)
      std::snprintf(t, sizeof t, "%.1f %.1f %.1f", a, b, c);
    std::fclose(f);
  }
  return t;
}

int64_t Fautes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// The process's resident bytes, in MB.
double Residents() {
  int64_t pages = 0, residentes = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%" SCNd64 " %" SCNd64, &pages, &residentes) != 2) residentes = 0;
    std::fclose(f);
  }
  return static_cast<double>(residentes) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// One step: its wall-clock and processor seconds and its fresh pages.
struct Pas {
  double temps = 0, processeur = 0;
  int64_t fautes = 0;
  double residents = 0;  // MB the process's resident memory grew by
};

template <class F>
Pas Mesurer(F f) {
  const int64_t fautes = Fautes();
  const double residents = Residents();
  const double cpu = Processeur();
  const auto t0 = std::chrono::steady_clock::now();
  f();
  Pas p;
  p.temps = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  p.processeur = Processeur() - cpu;
  p.fautes = Fautes() - fautes;
  p.residents = Residents() - residents;
  return p;
}

void Ligne(const char* nom, const Pas& p, const char* dit = "") {
  std::printf("%-14s %9.1f %9.1f %9" PRId64 " %7.1f   %s\n", nom, 1e3 * p.temps,
              1e3 * p.processeur, p.fautes, p.residents, dit);
  std::fflush(stdout);
}

// What memory new to the process costs when first written, on one thread: 256 MB mapped and
// written a byte a page, in small pages, then in huge pages where the system gives them, each
// mapped anew (first) and again right after it was given back (again). Printed per small page
// (us) and per MB (ms), with the rate.
void MemoireNeuve() {
  constexpr size_t kTaille = size_t{256} << 20;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::printf("\nfresh memory, one thread, 256 MB a step; load %s\n", Charge().c_str());
  for (const bool enorme : {false, true}) {
    for (const char* fois : {"first", "again"}) {
      void* bloc = mmap(nullptr, kTaille, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (bloc == MAP_FAILED) return;
      madvise(bloc, kTaille, enorme ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
      auto* octets = static_cast<volatile char*>(bloc);
      const auto t0 = std::chrono::steady_clock::now();
      for (size_t i = 0; i < kTaille; i += page) octets[i] = 1;
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      munmap(bloc, kTaille);
      const double mo = static_cast<double>(kTaille >> 20);
      std::printf("%-6s pages, %s: %7.2f us a small page, %6.3f ms a MB, %5.2f GB/s\n",
                  enorme ? "huge" : "small", fois, 1e6 * s / static_cast<double>(kTaille / page),
                  1e3 * s / mo, mo / 1024.0 / s);
    }
  }
  std::fflush(stdout);
}

class Session {
 public:
  Session() {
    ServicesDocument::Installer(&services_);
    std::string error;
    app_.buildMenuBar(128, &error);
    host_.start();
    app_.Lance();
  }
  ~Session() {
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }

  // File > Open of the document, its window drawn.
  bool Ouvrir(const fs::path& chemin) {
    host_.dialogs().answerFile(chemin);
    const size_t avant = app_.documents().size();
    if (!host_.chooseCommand(platform::kCommandOpen)) return false;
    app_.processCommands();
    if (app_.documents().size() != avant + 1) return false;
    doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    vue_ = doc_ != nullptr ? dynamic_cast<TKiVView*>(doc_->GetKiVView()) : nullptr;
    if (vue_ == nullptr) return false;
    const platform::Rect e = vue_->extent();
    surface_ = std::make_unique<platform::QtSurface>(e.width(), e.height());
    host_.setSurfaceSource([this](platform::View& v) -> platform::gfx::Surface* {
      return &v == vue_ ? surface_.get() : nullptr;
    });
    Dessiner();
    return true;
  }
  // The document closed, its changes (the view's settings) not saved; false when it stayed open.
  bool Fermer() {
    if (doc_->isChanged()) host_.dialogs().answerDialog(platform::kDontSaveItem);
    const size_t avant = app_.documents().size();
    doc_->close();
    app_.processCommands();
    doc_ = nullptr;
    vue_ = nullptr;
    return app_.documents().size() + 1 == avant;
  }

  // Perspective from the eye of bench_pers's runs, at the middle of the building.
  void Perspective(int n) {
    TDessin* d = vue_->GetDessin();
    d->SelectPhoto(2);
    const double c = 2.5 * n * grille::kMetre;
    d->ResetPhoto(XPoint3(c, c, 1.25 * grille::kMetre), grille::Oeil(n));
    d->SetAutoScale(doc_->GetBase());
    Dessiner();
  }
  // A menu command and the drawing it leaves to be done, as the window shows it (the choice
  // ends with the pass over the posted commands that the program makes after every event).
  void Commande(int16_t c) {
    host_.chooseCommand(c);
    host_.updateAll();
  }
  // The section plane: the vertical plane through the middle of the building, facing the eye.
  void PlanDeCoupe(int n) {
    vue_->GetDessin()->SetPlanTravail(XPoint3(2.5 * n * grille::kMetre, 0, 0), XVecteur3(-1, 0, 0));
  }
  void Dessiner() {
    vue_->invalidateAll();
    host_.updateAll();
  }

  // The run's computation alone, as bench_pers makes it, on the context the command prepares.
  int16_t Pilote(ArenePers& arene) {
    gBilanPers.RAZGenerale();
    RAZBufPers();
    PrmPers prm;
    TDessin* d = vue_->GetDessin();
    PreparerPrmPers(prm, doc_->GetBase(), d->GetProj(), nullptr, doc_->GetPrefs()->fPersParam,
                    doc_->GetPrefs()->fCoupeParam);
    int32_t compte = 0;
    return CalculPersBase(*doc_->GetBase(), prm, arene, &compte, nullptr, true);
  }

  // What a run of another document does first: the held result's lists taken out of the pools
  // the run empties (a later run of the same document lets its result go and copies nothing).
  void Garder() { GarderResultatsTenus(); }

  int16_t Resultat() const { return doc_->GetResultatPers(); }
  // The change notice every event ends with, nothing having changed since the last one.
  void Notice() { doc_->noteChanges(); }

  // The arena of the document's result: the bytes laid out, and those its areas hold.
  void Arene() const {
    const PrmPers* prm = doc_->GetPrmPers();
    const ArenePers* a = doc_->GetMemoirePers();
    if (prm == nullptr || a == nullptr) return;
    constexpr double kMo = 1048576.0;
    std::printf(
        "%-14s %.1f MB laid out in a block of %.1f MB; held: objects %.1f, masks %.1f, "
        "volumes %.1f MB\n",
        "arena", prm->GetTaillePlace() / kMo, a->fCapacite / kMo, prm->GetTailleActuelleO() / kMo,
        prm->GetTailleActuelleM() / kMo, prm->GetTailleActuelleV() / kMo);
  }

 private:
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKivDoc* doc_ = nullptr;
  TKiVView* vue_ = nullptr;
  std::unique_ptr<platform::QtSurface> surface_;
};

// Collected by callgrind: one later run through the command, then one driver run.
bool gCallgrind = false;

// The steps for grid n, in this process; false when one failed.
bool Grille(int n, const fs::path& dossier) {
  const fs::path chemin = dossier / ("grid" + std::to_string(n) + ".kiv");
  // The document written by a child, so that this process's memory is the program's only.
  const pid_t ecrivain = fork();
  if (ecrivain == 0) {
    BaseDD::AtLaunch();
    ElemBase::AtLaunch();
    BuildingAtLaunch();
    static ServicesBatiment services;
    ServicesElements::Installer(&services);
    BaseDD base;
    base.IBaseDD(nullptr, 0, 1);
    GrilleMurs(base, n);
    _exit(banc::EcrireDocument(base, chemin) == 0 ? 0 : 1);
  }
  int statut = 0;
  if (ecrivain < 0 || waitpid(ecrivain, &statut, 0) != ecrivain || statut != 0) {
    std::fprintf(stderr, "grid %d: the document was not written\n", n);
    return false;
  }
  std::printf("\ngrid %d (%d walls), %s; load %s\n%-14s %9s %9s %9s %7s   %s\n", n,
              2 * n * (n + 1), "perspective", Charge().c_str(), "step", "ms", "cpu_ms", "faults",
              "rss_MB", "message line");
  bool ok = true;
  auto verifie = [&](const char* nom, Session& s) {
    if (s.Resultat() != kCalculPersFait) {
      std::fprintf(stderr, "grid %d, %s: result %d\n", n, nom, s.Resultat());
      ok = false;
    }
  };
  Session s;
  Ligne("open", Mesurer([&] { ok = s.Ouvrir(chemin) && ok; }));
  if (!ok) return false;
  const double residentOuvert = Residents();
  s.Perspective(n);
  const Pas debut = Mesurer([&] { s.Commande(kHiddenLines); });
  const double residentPremiere = Residents();
  const double premiere = debut.temps;
  Ligne("first run", debut, gAfficheMessageBuffer);
  verifie("first run", s);
  s.Arene();
  if (gCallgrind) {
    s.Commande(kHiddenLines);
    ArenePers arene;
    s.Garder();
    ok = s.Pilote(arene) == kCalculPersFait && ok;
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    s.Commande(kHiddenLines);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("later");
    verifie("later run", s);
    s.Garder();
    CALLGRIND_TOGGLE_COLLECT;
    const int16_t r = s.Pilote(arene);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("driver");
    return r == kCalculPersFait && ok;
  }
  // The later runs and the driver's taken in turn, seven of each, so that a change of the load
  // weighs on both alike; each pair's ratio is kept as well as the medians'.
  std::vector<double> plus, plusCpu, pilote, piloteCpu, paires, pairesCpu, gardes;
  {
    ArenePers arene;
    s.Garder();
    s.Pilote(arene);
    for (int k = 0; k < 7; ++k) {
      const Pas p = Mesurer([&] { s.Commande(kHiddenLines); });
      plus.push_back(p.temps);
      plusCpu.push_back(p.processeur);
      Ligne("later run", p, gAfficheMessageBuffer);
      verifie("later run", s);
      // The driver stands for the run alone: the held result's copy, which the driver's run
      // would make first, is timed on its own.
      gardes.push_back(Mesurer([&] { s.Garder(); }).temps);
      int16_t r = kCalculPersFait;
      const Pas q = Mesurer([&] { r = s.Pilote(arene); });
      pilote.push_back(q.temps);
      piloteCpu.push_back(q.processeur);
      Ligne("driver", q);
      if (r != kCalculPersFait) ok = false;
      paires.push_back(p.temps / q.temps);
      pairesCpu.push_back(p.processeur / q.processeur);
    }
    std::printf("%-14s %9.2f %9.2f   (medians of the later runs over the driver's)\n",
                "later/driver", Mediane(plus) / Mediane(pilote),
                Mediane(plusCpu) / Mediane(piloteCpu));
    std::printf("%-14s %9.2f %9.2f   (median of each later run over the driver's run after it; "
                "load %s)\n",
                "pairs", Mediane(paires), Mediane(pairesCpu), Charge().c_str());
    std::printf("%-14s %9.1f             (median: the held result's lists copied before a run of "
                "another document)\n",
                "keep", 1e3 * Mediane(gardes));
  }
  // What every event pays after the command: the change notice, in microseconds (wall clock and
  // processor, the mean of a thousand).
  s.Notice();
  for (int k = 0; k < 2; ++k) {
    const Pas p = Mesurer([&] {
      for (int i = 0; i < 1000; ++i) s.Notice();
    });
    std::printf("%-14s %9.2f %9.2f   us a notice (the mean of 1000)\n", "notice", 1e3 * p.temps,
                1e3 * p.processeur);
  }
  s.PlanDeCoupe(n);
  std::vector<double> coupes;
  for (int k = 0; k < 2; ++k) {
    const Pas p = Mesurer([&] { s.Commande(kCoupe); });
    coupes.push_back(p.temps);
    Ligne("section", p, gAfficheMessageBuffer);
    verifie("section", s);
  }
  // What the user waits for: the first run within 1.5 later runs, a section within 1.5
  // perspectives (each against the later runs' median).
  const auto controle = [&](const char* nom, double rapport) {
    const bool tenu = rapport <= 1.5;
    std::printf("%-14s %9.2f   %s (at most 1.5; load %s)\n", nom, rapport,
                tenu ? "met" : "NOT MET", Charge().c_str());
    ok = tenu && ok;
  };
  controle("first/later", premiere / Mediane(plus));
  controle("section/later", *std::max_element(coupes.begin(), coupes.end()) / Mediane(plus));
  Ligne("back", Mesurer([&] { s.Commande(kSansCoupe); }), gAfficheMessageBuffer);
  verifie("back", s);
  const double residentAvantFermeture = Residents();
  bool ferme = false;
  Ligne("close", Mesurer([&] { ferme = s.Fermer(); }));
  if (!ferme) {
    std::fprintf(stderr, "grid %d: the document stayed open\n", n);
    return false;
  }
  const double residentFerme = Residents();
  std::printf("%-14s after open %.1f MB, after the first run %.1f, before the close %.1f, after "
              "it %.1f (given back %.1f)\n",
              "resident", residentOuvert, residentPremiere, residentAvantFermeture, residentFerme,
              residentAvantFermeture - residentFerme);
  // Opened again whether the checks above were met or not: what follows is measured either way.
  bool rouvert = false;
  Ligne("reopen", Mesurer([&] { rouvert = s.Ouvrir(chemin); }));
  if (!rouvert) {
    std::fprintf(stderr, "grid %d: the document did not open again\n", n);
    return false;
  }
  s.Perspective(n);
  Ligne("first run", Mesurer([&] { s.Commande(kHiddenLines); }), gAfficheMessageBuffer);
  verifie("reopen's first run", s);
  Ligne("later run", Mesurer([&] { s.Commande(kHiddenLines); }), gAfficheMessageBuffer);
  verifie("reopen's later run", s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> tailles;
  gCallgrind = argc > 1 && std::string(argv[1]) == "--callgrind";
  for (int i = gCallgrind ? 2 : 1; i < argc; ++i)
    if (std::atoi(argv[i]) > 0) tailles.push_back(std::atoi(argv[i]));
  if (tailles.empty()) tailles = {64, 128};
  const fs::path dossier = banc::PreparerEnvironnement();
  int echec = 0;
  if (!gCallgrind) MemoireNeuve();
  for (int n : tailles) {
    std::fflush(stdout);
    const pid_t enfant = fork();
    if (enfant == 0) {
      QGuiApplication toolkit(argc, argv);
      _exit(Grille(n, dossier) ? 0 : 1);
    }
    int statut = 0;
    if (enfant < 0 || waitpid(enfant, &statut, 0) != enfant || statut != 0) echec = 1;
  }
  fs::remove_all(dossier);
  return echec;
}
