// The visibility pass on several threads, and the pass of a document's result through it.
#include "hiddenline/PasseVisible.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/Equipe.h"
#include "hiddenline/PersCer.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/ServicesPers.h"

namespace {

// Each thread's segment pool and face pools, in 8-byte words: a few elements serve most runs, and
// the pools grow when they do not. Small, since a record's pool element is often taken and given
// back while the thread cuts it: new elements are taken first, and a larger table would walk a
// larger room through the caches.
constexpr size_t kMotsSegments = 1u << 13;
constexpr size_t kMotsFaces = 1u << 16;
// Top-level objects of a document's result per chunk.
constexpr size_t kTrancheObjets = 8;
// Top-level objects per chunk when their boxes are made.
constexpr size_t kTrancheBoites = 64;

// The calling thread's processor time.
double SecondesFil() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The cores the process may run on (fewer than the machine's when it is bound to some).
int32_t Coeurs() {
  cpu_set_t jeu;
  CPU_ZERO(&jeu);
  if (sched_getaffinity(0, sizeof jeu, &jeu) == 0) return std::max(1, CPU_COUNT(&jeu));
  return static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

namespace {

// Passes under way on this thread, as the calling thread or as one of a pass's threads. A pass
// asked for within one (a section's sub-context converted on a worker) runs on the thread that
// asks: the pass around it has the cores already.
thread_local int32_t tEnPasse = 0;

class DansPasse {
 public:
  DansPasse() { ++tEnPasse; }
  ~DansPasse() { --tEnPasse; }
  DansPasse(const DansPasse&) = delete;
  DansPasse& operator=(const DansPasse&) = delete;
};

}  // namespace

// Outline: every share runs inside a guard that catches whatever it throws (a std::thread must
// never end by an exception): a refused allocation is noted, any other failure kept (the first);
// either stops the others. The shares run on the kept threads when they are free, else on threads
// of the call's own; the shares whose threads cannot be had run on the calling thread. Once every
// share is done, the failure kept is thrown again on the calling thread, as if it had met it.
bool EnParallele(int32_t fils, const std::function<void(int32_t)>& travail,
                 const std::function<void()>& attente, bool appelant) {
  std::atomic<bool> arret{false};
  std::atomic<bool> refus{false};
  std::mutex mErreur;
  std::exception_ptr erreur;
  auto echoue = [&](std::exception_ptr e) {
    {
      std::lock_guard<std::mutex> verrou(mErreur);
      if (!erreur) erreur = std::move(e);
    }
    arret = true;
  };
  auto garde = [&](int32_t f) {
    try {
      travail(f);
    } catch (const std::bad_alloc&) {
      refus = true;
      arret = true;
    } catch (...) {
      echoue(std::current_exception());
    }
  };
  // Once every share is done.
  auto bilan = [&] {
    if (erreur) std::rethrow_exception(erreur);
    return !refus.load();
  };
  if (fils <= 1 || tEnPasse > 0) {
    const DansPasse dans;
    for (int32_t f = 0; f < std::max(fils, 1) && !arret; ++f) garde(f);
    return bilan();
  }
  const DansPasse dans;
  // Each thread reads the calling thread's flag as its stop request.
  const std::function<void(int32_t)> tache = [&](int32_t f) {
    const DansPasse sienne;
    SetArretRelais(&arret);
    garde(f);
    SetArretRelais(nullptr);
  };
  // While they work: the stop request passed on, the caller's own work between waits (no more
  // of it once it failed).
  bool attenteFaillie = false;
  auto entre = [&] {
    if (!arret && KbArret()) arret = true;
    if (!attente || attenteFaillie) return;
    try {
      attente();
    } catch (const std::bad_alloc&) {
      attenteFaillie = true;
      refus = true;
      arret = true;
    } catch (...) {
      attenteFaillie = true;
      echoue(std::current_exception());
    }
  };
  // The kept threads when they are free, else threads of this call's own.
  PriseEquipe equipe;
  if (appelant) {
    // The calling thread takes share 0 itself, asking for the stop request in its own loops as a
    // lone calculation does, and passes on what it heard once its share is done; the others' last
    // units are then waited for awake, being short.
    const std::function<void(int32_t)> autres = [&](int32_t f) { tache(f + 1); };
    if (equipe.Lance(fils - 1, autres)) {
      garde(0);
      entre();
      if (!equipe.AttendEveille(std::chrono::microseconds(500)))
        while (!equipe.Attend(std::chrono::milliseconds(10))) entre();
      return bilan();
    }
  } else if (equipe.Lance(fils, tache)) {
    for (entre(); !equipe.Attend(std::chrono::milliseconds(10));) entre();
    return bilan();
  }
  int32_t restants = 0;  // under m
  std::mutex m;
  std::condition_variable fini;
  std::vector<std::thread> pool;
  // Share 0 is the calling thread's when asked; the others on threads as long as they can be had.
  int32_t f = appelant ? 1 : 0;
  try {
    pool.reserve(static_cast<size_t>(fils));
    for (; f < fils; ++f) {
      {
        std::lock_guard<std::mutex> verrou(m);
        ++restants;
      }
      try {
        pool.push_back(NouveauFil([&, f] {
          tache(f);
          std::lock_guard<std::mutex> verrou(m);
          if (--restants == 0) fini.notify_one();
        }));
      } catch (...) {
        std::lock_guard<std::mutex> verrou(m);
        --restants;
        throw;
      }
    }
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  // The shares without a thread, here.
  if (appelant) garde(0);
  for (; f < fils; ++f)
    if (!arret) garde(f);
  {
    std::unique_lock<std::mutex> verrou(m);
    while (restants > 0) {
      verrou.unlock();
      entre();
      verrou.lock();
      if (restants == 0) break;
      fini.wait_for(verrou, std::chrono::milliseconds(10));
    }
  }
  for (std::thread& t : pool) t.join();
  return bilan();
}

int32_t NbCoeurs() { return Coeurs(); }

int32_t NbFils(int32_t fils, size_t n) {
  if (tEnPasse > 0) return 1;
  if (fils <= 0) fils = Coeurs();
  return static_cast<int32_t>(
      std::clamp<size_t>(static_cast<size_t>(std::max(fils, 1)), 1, std::max<size_t>(n, 1)));
}

// ---- PasseVisible ----

struct PasseVisible::Pools {
  std::unique_ptr<uint64_t[]> segments{new uint64_t[kMotsSegments]};
  std::unique_ptr<uint64_t[]> faces{new uint64_t[kMotsFaces]};
  CoupSegM* seg = nullptr;
  TabFacM* fac = nullptr;
};

namespace {

// The threads' pools, kept from pass to pass: their pages are the process's already, and a pass
// asks for them again at every run.
class ReservePools {
 public:
  std::unique_ptr<PasseVisible::Pools> Prends() {
    {
      std::lock_guard<std::mutex> v(fVerrou);
      if (!fLibres.empty()) {
        std::unique_ptr<PasseVisible::Pools> p = std::move(fLibres.back());
        fLibres.pop_back();
        return p;
      }
    }
    return std::make_unique<PasseVisible::Pools>();
  }
  void Rends(std::unique_ptr<PasseVisible::Pools> p) {
    std::lock_guard<std::mutex> v(fVerrou);
    if (fLibres.size() < 2 * static_cast<size_t>(std::max(1u, std::thread::hardware_concurrency())))
      fLibres.push_back(std::move(p));
  }

 private:
  std::mutex fVerrou;
  std::vector<std::unique_ptr<PasseVisible::Pools>> fLibres;
};

ReservePools& Reserve() {
  static ReservePools r;
  return r;
}

}  // namespace

PasseVisible::PasseVisible() = default;
PasseVisible::~PasseVisible() { Libere(); }

bool PasseVisible::Execute(size_t n, size_t tranche, const Travail& travail) {
  Libere();
  const size_t nbTranches = tranche == 0 ? 0 : (n + tranche - 1) / tranche;
  const int32_t fils = NbFils(fFils, nbTranches);
  fFilsUtilises.assign(static_cast<size_t>(fils), Fil{});
  for (int32_t f = 0; f < fils; ++f) fPools.push_back(Reserve().Prends());
  fQui.assign(nbTranches, -1);
  std::atomic<size_t> suivante{0}, faites{0};
  std::atomic<bool> arrete{false};
  // Each chunk done, its thread's writes seen by the calling thread once it reads the mark.
  std::unique_ptr<std::atomic<uint8_t>[]> finies(new std::atomic<uint8_t>[nbTranches]);
  for (size_t k = 0; k < nbTranches; ++k) finies[k].store(0, std::memory_order_relaxed);
  // The chunks handed to fApres so far: a prefix of the work. An allocation refused to it is
  // thrown again once the threads are done; it is not called again.
  size_t suivies = 0;
  bool refusApres = false;
  auto apres = [&](size_t fin) {
    if (!fApres || refusApres || suivies >= fin) return;
    try {
      fApres(suivies, fin);
    } catch (const std::bad_alloc&) {
      refusApres = true;
    }
    suivies = fin;
  };
  // The calling thread's own work, once; an allocation refused to it is thrown again once the
  // threads are done.
  bool refusPendant = false;
  std::function<void()> pendant = std::move(fPendant);
  auto faitPendant = [&] {
    if (!pendant) return;
    const std::function<void()> f = std::move(pendant);
    pendant = nullptr;
    try {
      f();
    } catch (const std::bad_alloc&) {
      refusPendant = true;
    }
  };
  auto suite = [&] {
    size_t fin = suivies;
    while (fin < nbTranches && finies[fin].load(std::memory_order_acquire) != 0) ++fin;
    apres(fin);
  };
  const bool servi = EnParallele(
      fils,
      [&](int32_t f) {
        Fil& fil = fFilsUtilises[static_cast<size_t>(f)];
        fil.numero = f;
        Pools& p = *fPools[static_cast<size_t>(f)];
        const double cpu0 = SecondesFil();
        // The calling thread's own pools (when it works itself) are set aside, not released:
        // records of earlier steps are kept in them.
        CoupSegM* const segSien = CoupSeg::fSurplu;
        TabFacM* const facSien = CoupFac::fSurplu;
        CoupSeg::fSurplu = nullptr;
        CoupFac::fSurplu = nullptr;
        CoupSeg::InitSurplu(p.segments.get(), kMotsSegments * 8u);
        CoupFac::InitSurplu(p.faces.get(), kMotsFaces * 8u);
        p.seg = CoupSeg::fSurplu;
        p.fac = CoupFac::fSurplu;
        EqPers::RAZCompteurs();
        // The pools stay with the pass until the records are home; the thread's own come back
        // however its share ends.
        struct Rend {
          CoupSegM* seg;
          TabFacM* fac;
          ~Rend() {
            CoupSeg::fSurplu = seg;
            CoupFac::fSurplu = fac;
          }
        } rend{segSien, facSien};
        for (size_t k = suivante++; k < nbTranches; k = suivante++) {
          if (KbArret()) {
            arrete = true;
            break;
          }
          fQui[k] = f;
          travail(k, k * tranche, std::min(n, (k + 1) * tranche), fil);
          finies[k].store(1, std::memory_order_release);
          ++faites;
        }
        fil.rapides = EqPers::fNbTestRapide;
        fil.coupes = EqPers::fNbCoupe;
        fil.cpu = SecondesFil() - cpu0;
      },
      [&] {
        faitPendant();
        suite();
        if (fSuivi && nbTranches > 0)
          fSuivi(static_cast<double>(faites.load()) / static_cast<double>(nbTranches));
      },
      fAppelant);
  faitPendant();
  // An allocation refused to a worker is the caller's, once every thread is done.
  if (!servi || refusPendant) throw std::bad_alloc();
  // The chunks done that are left, in order; after a stop, past the first chunk not done too.
  suite();
  for (size_t k = suivies; k < nbTranches; ++k) {
    suivies = k;
    if (finies[k].load(std::memory_order_acquire) != 0) apres(k + 1);
  }
  if (refusApres) throw std::bad_alloc();
  if (fSuivi) fSuivi(1.0);
  return !arrete && !KbArret();
}

void PasseVisible::Rapatrie(size_t tranche, PersObj& objet) {
  if (tranche >= fQui.size() || fQui[tranche] < 0) return;
  Pools& p = *fPools[static_cast<size_t>(fQui[tranche])];
  switch (objet.GetType()) {
    case kTypePersSeg:
      static_cast<PersSeg&>(objet).GetCoupe().Rapatrie(*p.seg);
      break;
    case kTypePersCer:
      static_cast<PersCer&>(objet).GetCoupe().Rapatrie(*p.seg);
      break;
    case kTypePersFac:
    case kTypePersFace:
      static_cast<PersSur&>(objet).GetCoupure().Rapatrie(*p.fac);
      break;
    default: break;
  }
}

void PasseVisible::Libere() {
  for (std::unique_ptr<Pools>& p : fPools) {
    if (p->seg != nullptr) p->seg->LibereCroissance();
    if (p->fac != nullptr) p->fac->LibereCroissance();
    p->seg = nullptr;
    p->fac = nullptr;
    Reserve().Rends(std::move(p));
  }
  fPools.clear();
  fQui.clear();
}

uint64_t PasseVisible::GetRapides() const {
  uint64_t n = 0;
  for (const Fil& f : fFilsUtilises) n += f.rapides;
  return n;
}

uint64_t PasseVisible::GetCoupes() const {
  uint64_t n = 0;
  for (const Fil& f : fFilsUtilises) n += f.coupes;
  return n;
}

double PasseVisible::GetCpu() const {
  double s = 0.0;
  for (const Fil& f : fFilsUtilises) s += f.cpu;
  return s;
}

// ---- a document's result ----

bool EnPool(PersObj& o) {
  switch (o.GetType()) {
    case kTypePersSeg: return static_cast<PersSeg&>(o).GetCoupe().GetIndexSurplu() >= 0;
    case kTypePersCer: return static_cast<PersCer&>(o).GetCoupe().GetIndexSurplu() >= 0;
    case kTypePersFac:
    case kTypePersFace: return static_cast<PersSur&>(o).GetCoupure().GetIndexSurplu() >= 0;
    default: return false;
  }
}

namespace {

// Whether a record of x's family lies in a pool.
bool FamilleEnPool(PersObj& x) {
  if (x.GetType() != kTypePersGroupe) return EnPool(x);
  auto& g = static_cast<PersGroupe&>(x);
  PersObj* m = g.GetFirst();
  for (int32_t i = 0; i < g.GetNbElem(); ++i, m = g.GetNext(m))
    if (FamilleEnPool(*m)) return true;
  return false;
}

}  // namespace

void NoteEnPool(PersObj& x, std::vector<PersObj*>& v) {
  if (x.GetType() != kTypePersGroupe) {
    if (EnPool(x)) v.push_back(&x);
    return;
  }
  auto& g = static_cast<PersGroupe&>(x);
  PersObj* m = g.GetFirst();
  for (int32_t i = 0; i < g.GetNbElem(); ++i, m = g.GetNext(m)) NoteEnPool(*m, v);
}

// Outline: the index over the list's members (when there is an observer point and the members'
// boxes), made while the threads make the top-level objects' boxes; the top-level objects of the
// group in chunks; each thread cuts its chunks' objects, each by the members found for the hull
// of its box (every member without the index), as the whole list's pass cuts it and drops its
// pieces no longer than a length unit, then notes the objects whose records went to its pools.
// Each object meets the members in the list's order and makes the same cuts, less those that
// could change nothing.
bool VisibiliteGroupe(EqListe& liste, const std::vector<Envelope>* boites, const PVec3& obs,
                      PersGroupe& objets, int32_t fils, const std::function<void(double)>& suivi) {
  std::vector<PersObj*> hauts;
  hauts.reserve(static_cast<size_t>(objets.GetNbElem()));
  PersObj* o = objets.GetFirst();
  for (int32_t i = 0; i < objets.GetNbElem(); ++i, o = objets.GetNext(o)) hauts.push_back(o);
  // The group's box is that of every segment of the result: its top-level groups' boxes are made
  // first on the threads (each object's cut asks for its own anyway), and the group's is then
  // the union of theirs.
  // The index over the list's members, made by the calling thread while the others make the
  // boxes.
  IndexMasque index;
  const bool indexe = boites != nullptr && (obs.IsPoint() || obs.IsVecteur());
  auto indexer = [&] {
    if (indexe && obs.IsPoint()) index.Init(obs.GetXPoint(), liste, *boites);
    if (indexe && obs.IsVecteur()) index.InitParallele(obs.GetXVecteur(), liste, *boites);
  };
  if (!liste.EstVide() && objets.GetEtat() != kCodeCA) {
    PasseVisible volumes;
    volumes.SetFils(fils);
    volumes.SetPendant(indexer);
    // Stopped while the boxes and the index are made: the objects are left as they are.
    if (!volumes.Execute(hauts.size(), kTrancheBoites,
                         [&](size_t, size_t debut, size_t fin, PasseVisible::Fil&) {
                           for (size_t i = debut; i < fin; ++i)
                             if (hauts[i]->GetType() == kTypePersGroupe) hauts[i]->GetVolume();
                         }))
      return false;
  }
  if (liste.EstVide() || objets.GetEtat() == kCodeCA || liste.Voir(objets.GetVolume()) == kCodeVI) {
    objets.KillPetitSeg();
    return !KbArret();
  }
  const size_t nbTranches = (hauts.size() + kTrancheObjets - 1) / kTrancheObjets;
  std::vector<std::vector<PersObj*>> enPool(nbTranches), differes(nbTranches);

  // An object cut as the whole list's pass cuts it.
  auto coupe = [&](PersObj& x, IndexMasque::Requete& r) {
    const Envelope b = x.GetVolume();
    if (!indexe || !b.EstPrete()) {
      // An object of unknown extent meets every member.
      liste.PartVisible(x);
    } else if (x.GetType() == kTypePersSeg) {
      index.PartVisible(liste, x, 2, static_cast<PersSeg&>(x).GetPoints(), r);
    } else {
      XPoint3 coins[8];
      b.GetBasHaut(coins, coins + 4);
      index.PartVisible(liste, x, 8, coins, r);
    }
  };

  // An object that already keeps a record in the calling thread's pools (a section or a clip cut
  // it into many pieces) is left to the calling thread, after the others.
  PasseVisible passe;
  passe.SetFils(fils);
  passe.SetSuivi(suivi);
  // The records home, in the objects' order, into room backed ahead: the chunks done while the
  // threads cut the later ones.
  passe.SetApres([&](size_t debut, size_t fin) {
    int32_t nbSeg = 0, nbFac = 0;
    for (size_t k = debut; k < fin; ++k)
      for (PersObj* x : enPool[k])
        ++(x->GetType() == kTypePersFac || x->GetType() == kTypePersFace ? nbFac : nbSeg);
    if (CoupSeg::fSurplu != nullptr && nbSeg > 0) CoupSeg::fSurplu->PrepareNouveaux(nbSeg);
    if (CoupFac::fSurplu != nullptr && nbFac > 0) CoupFac::fSurplu->PrepareNouveaux(nbFac);
    for (size_t k = debut; k < fin; ++k)
      for (PersObj* x : enPool[k]) passe.Rapatrie(k, *x);
  });
  const bool fini = passe.Execute(
      hauts.size(), kTrancheObjets,
      [&](size_t k, size_t debut, size_t fin, PasseVisible::Fil& f) {
        for (size_t i = debut; i < fin; ++i) {
          PersObj& x = *hauts[i];
          if (FamilleEnPool(x)) {
            differes[k].push_back(&x);
            continue;
          }
          coupe(x, f.requete);
          x.KillPetitSeg();
          NoteEnPool(x, enPool[k]);
        }
      });
  IndexMasque::Requete r;
  // After a stop the objects left are left as they are: the run ends without them, at once.
  for (size_t k = 0; k < nbTranches && fini; ++k)
    for (PersObj* x : differes[k]) {
      coupe(*x, r);
      x->KillPetitSeg();
    }
  passe.Libere();
  return fini && !KbArret();
}
