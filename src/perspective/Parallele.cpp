// The element pass on the context's threads: the elements' estimates, the chunks' rooms in the
// run's objects area, each chunk's conversion on a thread, and the order in which the chunks are
// brought to the run's areas (the scheduler). The chunks' records and their merge are Fusion's.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/FamillePers.h"
#include "foundation/BilanPers.h"
#include "foundation/Liste.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PasseVisible.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/ServicesPers.h"
#include "hiddenline/VolPers.h"
#include "perspective/ActionBDD.h"
#include "perspective/Fusion.h"
#include "perspective/ParcoursInterne.h"
#include "perspective/ParcoursPers.h"
#include "perspective/Reserve.h"

namespace parcours {

std::atomic<size_t> gEstimesCourts{SIZE_MAX};
std::atomic<size_t> gLaissesAppelant{0};

namespace {

// The least run whose elements' estimates are made on the threads.
constexpr size_t kEstimesSurFils = 16384;
// Chunks a thread may have begun ahead of the last one committed (on eight threads, as many in
// all as the chunks' areas kept from run to run).
constexpr size_t kEnVolParFil = 8;
// A chunk's mask and volume areas hold twice its elements' estimates and this much more.
constexpr uint32_t kMargeTranche = 1u << 16;

// A group's members from the first: the last one, or none.
PersObj* Dernier(PersGroupe& g) {
  PersObj* m = g.GetFirst();
  for (int32_t i = 1; i < g.GetNbElem(); ++i) m = g.GetNext(m);
  return m;
}

// The thread's scratch records of the work buffer, its own while it converts a chunk.
struct Brouillon {
  const DecoupageBufPers d = DecoupeBufPers(kTailleBufPersFil);
  const std::unique_ptr<uint64_t[]> zone{new uint64_t[(d.fMasque + d.fObjet + d.fVolume) / 8 + 1]};
};

// The chunks' areas and the threads' scratch records, kept from run to run (up to kEnVolParFil
// chunks' areas per thread are in use at once).
Reserve<Piece> gPieces(kGardePieces, [](const Piece& p) -> uint64_t { return p.capacite; });
Reserve<Brouillon> gBrouillons(kGardeBrouillons, [](const Brouillon& b) -> uint64_t {
  return b.d.fMasque + b.d.fObjet + b.d.fVolume;
});

// The thread's scratch records are those of the draft while the thread converts a chunk; its own
// come back after.
class Prise {
 public:
  explicit Prise(Brouillon& b)
      : fMasque(EqPers::fAuxil), fObjet(PersObj::fAuxil), fVolume(VolPers::fAuxil) {
    char* p = reinterpret_cast<char*>(b.zone.get());
    EqPers::InitAuxil(p, b.d.fMasque);
    PersObj::InitAuxil(p + b.d.fMasque, b.d.fObjet);
    VolPers::InitAuxil(p + b.d.fMasque + b.d.fObjet, b.d.fVolume);
  }
  ~Prise() {
    EqPers::fAuxil = fMasque;
    PersObj::fAuxil = fObjet;
    VolPers::fAuxil = fVolume;
  }
  Prise(const Prise&) = delete;
  Prise& operator=(const Prise&) = delete;

 private:
  EqListe* const fMasque;
  PersGroupe* const fObjet;
  VolGroupe* const fVolume;
};

// What the threads of one pass share about its chunks once they are built: their room reserved at
// the areas' ends (in order, under the lock: a few pointers moved), their records copied there (by
// the thread that reserved them, outside the lock, at the same time as other threads copy theirs),
// then committed in order by one thread at a time, outside the lock too (a commit grows the masks'
// boxes list and may ask for pages). Everything below is read and written under fVerrou, but
// fCourt.
//
// Invariants:
// - fProchaine <= fReservee <= fCoupure: the chunks below fProchaine are committed (those past the
//   first that stopped short are given back uncommitted); those below fReservee are built and,
//   when they hold areas, had their room asked of fFusion in the chunks' order.
// - fCopiee[r] only for a built chunk: one below fReservee once the thread that reserved it has
//   copied it, or a chunk without areas once built. The commits take the chunks from fProchaine
//   on while they are copied, so that a chunk is committed only after every chunk before it.
// - fEnVol is the count of chunks that took their areas and are not yet committed: a thread
//   waits while it is at fLimite before it begins a chunk past fProchaine (the next to commit
//   never waits, so the pass always goes on).
// - fEngage: one thread at most commits at a time. A thread that marks chunks copied while
//   another commits leaves them to it; that one looks again, under the lock, before it gives the
//   commits up, so that no copied chunk is left behind.
// - fCourt, the first chunk that stopped short (fCoupure: none), only decreases; no chunk past it
//   is committed, and no chunk past it that has not begun is built.
class Ordonnanceur {
 public:
  Ordonnanceur(PrmPers& prm, std::vector<Tranche>& tranches, size_t coupure, size_t limite)
      : fTranches(tranches),
        fCoupure(coupure),
        fLimite(limite),
        fPret(coupure, 0),
        fCopiee(coupure, 0),
        fCourt(coupure),
        fFusion(prm) {}

  size_t Court() const { return fCourt.load(); }
  // Chunk k stopped short.
  void Raccourcit(size_t k) {
    size_t c = fCourt.load();
    while (k < c && !fCourt.compare_exchange_weak(c, k)) {
    }
  }
  // Before chunk k takes its areas: a thread waits for one to be committed before it begins
  // another chunk beyond the limit, so that the chunks ahead of the commits stay few. A thread
  // held up in a chunk (its processor taken for a while) holds every commit after it: the limit
  // leaves the others room to go on meanwhile. The wait sleeps until a commit (or a stop request,
  // looked at every few milliseconds), leaving the processors to the threads that work.
  void Entre(size_t k) {
    std::unique_lock<VerrouCourt> v(fVerrou);
    while (fEnVol >= fLimite && k > fProchaine && !KbArret())
      fEngagees.wait_for(v, std::chrono::milliseconds(5));
    ++fEnVol;
  }
  // Chunk k is built (its areas given back if it holds any, which it must not touch from here
  // on: another thread may reserve, copy and commit it meanwhile): the chunks built so far
  // reserved, copied and committed in order.
  void Termine(size_t k) {
    size_t de = 0, a = 0;  // the chunks this thread reserved
    bool engageur = false;
    const bool sansPiece = fTranches[k].piece == nullptr;
    {
      std::lock_guard<VerrouCourt> v(fVerrou);
      fPret[k] = 1;
      de = fReservee;
      for (; fReservee < fCoupure && fPret[fReservee] != 0; ++fReservee)
        if (fTranches[fReservee].piece != nullptr) fFusion.Reserve(fTranches[fReservee]);
      a = fReservee;
    }
    for (size_t r = de; r < a; ++r)
      if (fTranches[r].piece != nullptr) fFusion.Copie(fTranches[r]);
    {
      std::lock_guard<VerrouCourt> v(fVerrou);
      for (size_t r = de; r < a; ++r) fCopiee[r] = 1;
      if (sansPiece) fCopiee[k] = 1;
      // The commits are this thread's unless another's are under way: that one sees these
      // chunks copied before it gives the commits up (it looks under the lock).
      engageur = !fEngage;
      fEngage = true;
    }
    while (engageur) engageur = Engage();
  }
  // Once the threads are done: the chunks committed.
  size_t Engagees() const { return fProchaine; }
  bool Pierre() const { return fFusion.Pierre(); }

 private:
  // The copied chunks from the next to commit on, committed and their areas given back; false
  // (the commits given up) when there was none.
  bool Engage() {
    size_t debut = 0, fin = 0;
    bool encore = true;
    {
      std::lock_guard<VerrouCourt> v(fVerrou);
      debut = fin = fProchaine;
      while (fin < fCoupure && fCopiee[fin] != 0) ++fin;
      if (fin == debut) fEngage = encore = false;
    }
    size_t rendues = 0;
    for (size_t r = debut; r < fin; ++r) {
      Tranche& u = fTranches[r];
      if (u.piece == nullptr) continue;
      // Past the first chunk that stopped short, nothing is committed.
      if (r <= Court()) fFusion.Engage(u);
      gPieces.Rends(std::move(u.piece));
      u.parts.clear();
      ++rendues;
    }
    if (fin > debut) {
      {
        std::lock_guard<VerrouCourt> v(fVerrou);
        fProchaine = fin;
        fEnVol -= rendues;
      }
      fEngagees.notify_all();
    }
    return encore;
  }

  std::vector<Tranche>& fTranches;
  const size_t fCoupure;  // the chunks the threads convert
  const size_t fLimite;   // of the chunks holding areas at once
  VerrouCourt fVerrou;
  std::condition_variable_any fEngagees;  // chunks committed: the threads held at the limit go on
  size_t fEnVol = 0;
  std::vector<uint8_t> fPret, fCopiee;  // chunks built, chunks copied
  size_t fReservee = 0;                 // the next to reserve
  size_t fProchaine = 0;                // the next to commit
  bool fEngage = false;                 // a thread is committing chunks
  std::atomic<size_t> fCourt;
  Fusion fFusion;
};

// One pass over the elements from `debut` to `fin`: what every chunk's conversion reads.
class PasseFils {
 public:
  PasseFils(const std::vector<ElemBase*>& elements, size_t debut, size_t fin,
            const ActionBDD& action, PrmPers& prm)
      : fElements(elements),
        fDebut(debut),
        fFin(fin),
        fNb((fin - debut + kTrancheElements - 1) / kTrancheElements),
        fAction(action),
        fPrm(prm),
        fEstimes(fin - debut),
        fPlans(fin - debut),
        fTranches(fNb),
        fBoites(prm.GetBoitesMasque() != nullptr) {}

  size_t Nb() const { return fNb; }
  std::vector<Tranche>& Tranches() { return fTranches; }
  // The elements of chunk k.
  std::pair<size_t, size_t> Elements(size_t k) const {
    return {fDebut + k * kTrancheElements, std::min(fFin, fDebut + (k + 1) * kTrancheElements)};
  }

  // Every element's estimates: on the threads when there are enough of them to be worth starting
  // the threads for. False when a stop was asked for before they were all made.
  bool Estime(int32_t nbFils) {
    std::atomic<size_t> suivante{0};
    std::atomic<bool> arrete{false};
    const int32_t filsEstimes = fFin - fDebut >= kEstimesSurFils ? nbFils : 1;
    if (!EnParallele(filsEstimes, [&](int32_t) {
          const Liste::PourAutre pourAutre;
          PrmPers w(fPrm);
          ActionBDD a(fAction);
          a.Init(&w);
          for (size_t k = suivante++; k < fNb && !arrete; k = suivante++) {
            const auto [premier, dernier] = Elements(k);
            for (size_t i = premier; i < dernier; ++i) {
              if (KbArret()) {
                arrete = true;
                break;
              }
              fEstimes[i - fDebut] = a.CalculeTailleObjet(*fElements[i]);
              fPlans[i - fDebut] = ObjetsDuPlan(*fElements[i], w);
            }
          }
        }))
      throw std::bad_alloc();
    return !arrete && !KbArret();
  }

  // The chunks' rooms in the objects area, from its end: a group's header, the chunk's objects'
  // estimates and a closing record. The rooms are laid out as long as the area keeps, past them,
  // the estimates of the chunks after them (with room for one more of the largest element): those
  // chunks are the calling thread's, whose records follow one another with no room between. The
  // chunks with a room.
  size_t Dispose() {
    constexpr uint32_t kEntete = sizeof(PersGroupe);
    std::vector<uint64_t> places(fNb), reste(fNb + 1, 0);
    uint64_t plusGrande = 0;
    for (size_t k = 0; k < fNb; ++k) {
      const auto [premier, dernier] = Elements(k);
      uint64_t o = 0, grande = 0;
      for (size_t i = premier; i < dernier; ++i) {
        o += EstimeObjets(i);
        grande = std::max<uint64_t>(grande, EstimeObjets(i));
      }
      plusGrande = std::max(plusGrande, grande);
      reste[k] = o;
      // An element may build more than it keeps before it is done: room for one more of the
      // largest of the chunk.
      places[k] = kEntete + ((o + grande + 7u) & ~uint64_t{7}) + sizeof(Bouche);
    }
    for (size_t k = fNb; k-- > 0;) reste[k] += reste[k + 1];
    PersGroupe& objets = *fPrm.GetObjet();
    char* p = static_cast<char*>(objets.GetSuivant());
    char* const limite = reinterpret_cast<char*>(&objets) + objets.GetTailleMax();
    for (size_t k = 0; k < fNb; ++k) {
      if (places[k] + reste[k + 1] + plusGrande > static_cast<uint64_t>(limite - p)) return k;
      fTranches[k].debut = p;
      fTranches[k].premier = p + kEntete;
      fTranches[k].capacite = static_cast<uint32_t>(places[k] - sizeof(Bouche));
      p += places[k];
    }
    return fNb;
  }

  // Chunk k converted on this thread, in its own context and action: its objects in its room of
  // the run's area, its masks and volumes in areas sized from its elements' estimates. A chunk
  // that stops short says so to `ordre`.
  void Construit(size_t k, size_t coupure, Ordonnanceur& ordre) {
    Tranche& t = fTranches[k];
    const auto [premier, dernier] = Elements(k);
    t.piece = gPieces.Prends();
    PrmPers w(fPrm);
    ActionBDD a(fAction);
    a.Init(&w);
    uint32_t m = 0, vol = 0;
    for (size_t i = premier; i < dernier; ++i) {
      const TailleFamillePers& e = fEstimes[i - fDebut];
      vol = PrmPers::Somme(vol, e.fVolume);
      m = PrmPers::Somme(m, PrmPers::Somme(e.fMasque, e.fCoupe));
    }
    auto place = [](uint32_t n) {
      return (PrmPers::Somme(PrmPers::Somme(n, n), kMargeTranche) + 7u) & ~7u;
    };
    Piece& p = *t.piece;
    p.Prepare(place(m), place(vol), fPrm.GetMasque() != nullptr, fPrm.GetVolume() != nullptr);
    // Where the next chunk's records begin, when it has a room.
    char* const suivante = k + 1 < coupure ? fTranches[k + 1].premier : nullptr;
    auto* objets = new (t.debut) PersGroupe;
    objets->Init(t.capacite);
    w.SetObjet(objets);
    w.SetMasque(p.masques);
    w.SetVolume(p.volumes);
    w.SetBoitesMasque(nullptr);
    w.SetSuivi(nullptr);
    w.UnSetObsInStone();
    Convertit(t, premier, dernier, w, a, *objets);
    // Where the chunk's areas end: after its last element converted whole.
    if (t.fins.objets == nullptr) t.fins = FinsActuelles(*objets, p, w);
    t.pierre = t.fins.pierre;
    Clot(t, premier, dernier, *objets, suivante);
    if (t.deborde != dernier) ordre.Raccourcit(k);
    int32_t nbObjets = 0;
    for (const Part& part : t.parts) nbObjets += part.objets;
    PersObj* x = objets->GetFirst();
    for (int32_t i = 0; i < nbObjets; ++i, x = objets->GetNext(x)) NoteEnPool(*x, t.enPool);
  }

 private:
  // The element's room: its objects' estimate, or what the arena's plan counts for it when that
  // is more (an element the section's plane meets builds its cut too, which the plan counts).
  uint32_t EstimeObjets(size_t i) const {
    const TailleFamillePers& e = fEstimes[i - fDebut];
    const uint32_t o = std::max(e.GetSize() - e.fVolume - e.fMasque - e.fCoupe, fPlans[i - fDebut]);
    return i >= gEstimesCourts.load(std::memory_order_relaxed) ? o / 2 : o;
  }

  // Where the chunk's areas end now.
  static Fins FinsActuelles(PersGroupe& objets, const Piece& p, const PrmPers& w) {
    return Fins{static_cast<char*>(objets.GetSuivant()),
                p.masques != nullptr ? static_cast<char*>(p.masques->GetSuivant()) : nullptr,
                p.volumes != nullptr ? static_cast<char*>(p.volumes->GetSuivant()) : nullptr,
                w.IsObsInStone()};
  }

  // The chunk's elements converted in turn, each one's part noted, up to the first that finds
  // no room for its estimates or finds the room short all the same (t.deborde).
  void Convertit(Tranche& t, size_t premier, size_t dernier, PrmPers& w, ActionBDD& a,
                 PersGroupe& objets) {
    Piece& p = *t.piece;
    t.parts.reserve(dernier - premier);
    VolPers* vu = nullptr;  // the last volume read for the boxes
    int32_t nbVus = 0;
    for (size_t i = premier; i < dernier; ++i) {
      // Stopped: the chunk ends short here, and the calling thread, which hears the stop too,
      // goes no further.
      if (KbArret()) {
        t.deborde = i;
        break;
      }
      ElemBase& e = *fElements[i];
      const TailleFamillePers& estimation = fEstimes[i - fDebut];
      // Room for the element's estimates in each area, or the element is left to the calling
      // thread, with every one after it.
      if (objets.GetTailleDispo() < EstimeObjets(i) ||
          (p.masques != nullptr &&
           p.masques->GetTailleDispo() < estimation.fMasque + estimation.fCoupe) ||
          (p.volumes != nullptr && p.volumes->GetTailleDispo() < estimation.fVolume)) {
        t.deborde = i;
        break;
      }
      // An element that finds the room short all the same (it makes more than its estimates)
      // is left there likewise: its records, and its reports, are forgotten.
      const Fins fins = FinsActuelles(objets, p, w);
      BilanPers::Retenue signales;
      t.parts.emplace_back();
      Part& part = t.parts.back();
      const uint32_t avant = a.GetTailleObjet();
      const int32_t o0 = objets.GetNbElem();
      const int32_t m0 = p.masques != nullptr ? p.masques->GetNbElem() : 0;
      a.ActionObj(e);
      if (signales.Contient(kCodesPlace, static_cast<int>(std::size(kCodesPlace)))) {
        t.parts.pop_back();
        t.deborde = i;
        t.fins = fins;
        break;
      }
      signales.Rends(gBilanPers);
      part.objets = objets.GetNbElem() - o0;
      part.masques = (p.masques != nullptr ? p.masques->GetNbElem() : 0) - m0;
      const int32_t nbVolumes = p.volumes != nullptr ? p.volumes->GetNbElem() : 0;
      // The box of what the element's masks stand for: its volumes and its family.
      for (; nbVus < nbVolumes; ++nbVus) {
        vu = vu == nullptr ? p.volumes->GetFirst() : p.volumes->GetNext(vu);
        if (fBoites && part.masques > 0) {
          const Envelope v = vu->GetVolume();
          if (v.EstPrete()) part.boite.Ajoute(v);
        }
        ++part.volumes;
      }
      if (fBoites && part.masques > 0 && part.boite.EstPrete()) AjouteEncombrement(e, part.boite);
      if (a.GetTailleObjet() > avant + estimation.GetSize()) Bug(691, __LINE__);
    }
  }

  // The chunk made ready for its commit: every record the areas will commit as it stands, none
  // that their commits would refuse (an object that would be refused leaves the whole chunk to
  // the calling thread; a mask that would be, the chunk a record at a time), and the room left up
  // to the next chunk's first record spanned by a closing record at the end of the chunk's last
  // object.
  void Clot(Tranche& t, size_t premier, size_t dernier, PersGroupe& objets, char* suivante) {
    Piece& p = *t.piece;
    int32_t nbObjets = 0, nbMasques = 0;
    for (const Part& part : t.parts) nbObjets += part.objets, nbMasques += part.masques;
    {
      PersObj* x = objets.GetFirst();
      bool vide = false;
      for (int32_t i = 0; i < nbObjets && !vide; ++i, x = objets.GetNext(x)) vide = x->EstVide();
      if (vide) {
        t.deborde = premier;
        t.parts.clear();
        nbObjets = nbMasques = 0;
        t.fins = Fins{t.premier, p.premierMasque,
                      p.volumes != nullptr
                          ? static_cast<char*>(static_cast<void*>(p.volumes->GetFirst()))
                          : nullptr,
                      false};
        t.pierre = false;
      }
    }
    if (p.masques != nullptr) {
      EqPers* x = p.masques->GetFirst();
      for (int32_t i = 0; i < nbMasques && !t.lent; ++i, x = p.masques->GetNext(x))
        if (x->EstVide()) t.lent = true;
    }
    t.fin = t.fins.objets;
    PersObj* const dernierObjet = objets.GetNbElem() > 0 ? Dernier(objets) : nullptr;
    if (t.deborde == dernier && suivante != nullptr && dernierObjet != nullptr &&
        nbObjets == objets.GetNbElem() && dernierObjet->GetType() == kTypePersGroupe) {
      auto& g = static_cast<PersGroupe&>(*dernierObjet);
      const uint32_t octets = static_cast<uint32_t>(suivante - t.fin);
      g.SetTaille(g.GetTaille() + octets);
      auto* bouche = new (t.fin) Bouche(octets);
      g.AjouteLeSuivant();
      bouche->Ferme();
      t.fin += octets;
    }
  }

  const std::vector<ElemBase*>& fElements;
  const size_t fDebut, fFin;
  const size_t fNb;  // chunks
  const ActionBDD& fAction;
  PrmPers& fPrm;
  std::vector<TailleFamillePers> fEstimes;  // the elements' from fDebut
  std::vector<uint32_t> fPlans;             // their objects in the arena's plan
  std::vector<Tranche> fTranches;
  const bool fBoites;  // the masks' boxes are kept
};

}  // namespace

bool SurFil(ElemBase& e) {
  const uint32_t type = e.GetType();
  if (type != kTypeBloc && type != kTypeOuverture) return false;
  for (ElemBase* c : EnfantsDe(&e))
    if (!SurFil(*c)) return false;
  return true;
}

bool Parallele(const std::vector<ElemBase*>& elements, size_t debut, size_t fin,
               const ActionBDD& action, PrmPers& prm, const std::function<void(double)>& suivi,
               size_t& suite) {
  PasseFils passe(elements, debut, fin, action, prm);
  const size_t nb = passe.Nb();
  const int32_t nbFils = NbFils(prm.GetFils(), nb);
  if (!passe.Estime(nbFils)) return false;
  const size_t coupure = passe.Dispose();
  suite = coupure < nb ? passe.Elements(coupure).first : fin;
  if (coupure == 0) return !KbArret();

  std::vector<Tranche>& tranches = passe.Tranches();
  std::vector<std::unique_ptr<Brouillon>> brouillons(static_cast<size_t>(NbFils(nbFils, coupure)));
  Ordonnanceur ordre(prm, tranches, coupure, kEnVolParFil * brouillons.size());
  const std::thread::id appelant = std::this_thread::get_id();

  PasseVisible fils;
  fils.SetFils(nbFils);
  fils.SetSuivi(suivi);
  const bool fini = fils.Execute(coupure, 1, [&](size_t k, size_t, size_t, PasseVisible::Fil& fil) {
    tranches[k].deborde = passe.Elements(k).second;
    if (k <= ordre.Court()) {
      std::unique_ptr<Brouillon>& b = brouillons[static_cast<size_t>(fil.numero)];
      if (b == nullptr) b = gBrouillons.Prends();
      const Prise prise(*b);
      // The walk holds the database's lists for the whole pass.
      const Liste::PourAutre pourAutre;
      ordre.Entre(k);
      passe.Construit(k, coupure, ordre);
    }
    ordre.Termine(k);
    if (suivi && std::this_thread::get_id() == appelant)
      suivi(static_cast<double>(k + 1) / static_cast<double>(coupure));
  });
  // The chunk that stopped short, if any: the calling thread goes on from its element.
  const size_t c = ordre.Court();
  if (c < coupure) suite = tranches[c].deborde;
  // The records the threads kept in their pools, home in the objects' order.
  for (size_t k = 0; k < ordre.Engagees() && k <= c; ++k)
    for (PersObj* x : tranches[k].enPool) fils.Rapatrie(k, *x);
  fils.Libere();
  for (std::unique_ptr<Brouillon>& b : brouillons) gBrouillons.Rends(std::move(b));
  if (ordre.Pierre()) prm.SetObsInStone();
  return fini;
}

uint64_t GardePieces() { return gPieces.GetOctets(); }
uint64_t GardeBrouillons() { return gBrouillons.GetOctets(); }

void LibereGardeFils() {
  gPieces.Vide();
  gBrouillons.Vide();
}

}  // namespace parcours

// Chunks' areas for the run's threads: as many as may be in use at once, each laid out for a chunk
// of elements of the mean estimates of those the threads convert.
GardeAPreparer GardeDuRun(BaseDD& base, const PrmPers& prm, int32_t admis) {
  GardeAPreparer g;
  if (admis <= 0) return g;
  size_t surFil = 0;
  const uint32_t n = base.GetNbElem();
  for (uint32_t i = 1; i <= n; ++i) {
    ElemBase* e = base.GetElemBase(i);
    if (e != nullptr && IsGoodForPers(*e, prm.GetClip(), !prm.IsOnlySelect()) &&
        parcours::SurFil(*e))
      ++surFil;
  }
  if (surFil < parcours::kRunMini) return g;
  const size_t tranches = (surFil + parcours::kTrancheElements - 1) / parcours::kTrancheElements;
  const size_t fils = static_cast<size_t>(NbFils(prm.GetFils(), tranches));
  g.pieces = static_cast<uint32_t>(std::min(tranches, parcours::kEnVolParFil * fils));
  g.fils = static_cast<uint32_t>(fils);
  auto place = [&](uint64_t total) {
    const uint64_t tranche = total * parcours::kTrancheElements / static_cast<uint64_t>(admis);
    return static_cast<uint32_t>(
        std::min<uint64_t>((2 * tranche + parcours::kMargeTranche + 7u) & ~uint64_t{7},
                           std::numeric_limits<uint32_t>::max()));
  };
  g.masques = place(prm.GetTailleMasque());
  g.volumes = place(prm.GetTailleVolume());
  return g;
}

void PreparerGarde(const GardeAPreparer& g, const std::atomic<bool>& arret) {
  std::vector<std::unique_ptr<parcours::Piece>> pieces;
  for (uint32_t k = 0; k < g.pieces && !arret.load(std::memory_order_relaxed); ++k) {
    std::unique_ptr<parcours::Piece> p = parcours::gPieces.Prends();
    try {
      p->Prepare(g.masques, g.volumes, false, false);
    } catch (const std::bad_alloc&) {
      break;
    }
    // Written a byte a page, as the chunks' records would.
    auto* octets = reinterpret_cast<volatile char*>(p->zone.get());
    for (uint64_t i = 0; i < p->capacite; i += 4096) octets[i] = 0;
    pieces.push_back(std::move(p));
  }
  for (std::unique_ptr<parcours::Piece>& p : pieces) parcours::gPieces.Rends(std::move(p));
  // And each thread's scratch records.
  std::vector<std::unique_ptr<parcours::Brouillon>> brouillons;
  for (uint32_t k = 0; k < g.fils && !arret.load(std::memory_order_relaxed); ++k) {
    std::unique_ptr<parcours::Brouillon> b;
    try {
      b = parcours::gBrouillons.Prends();
    } catch (const std::bad_alloc&) {
      break;
    }
    auto* octets = reinterpret_cast<volatile char*>(b->zone.get());
    const uint64_t taille = uint64_t{b->d.fMasque} + b->d.fObjet + b->d.fVolume;
    for (uint64_t i = 0; i < taille; i += 4096) octets[i] = 0;
    brouillons.push_back(std::move(b));
  }
  for (std::unique_ptr<parcours::Brouillon>& b : brouillons)
    parcours::gBrouillons.Rends(std::move(b));
}
