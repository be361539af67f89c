// The walk: start-up, the two size passes, the element pass and one whole run.
//
// A run that lacks room: the records that did not fit are dropped by the groups and lists that
// refuse them, each with its anomaly. Rather than hand back a picture with holes in it, the run
// counts those refusals during its element pass; when there were any, it is made again once with
// the three areas doubled, and if room still lacks the partial result is kept and the run says so.
#include "perspective/ParcoursPers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "foundation/BilanPers.h"
#include "foundation/Liste.h"
#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PasseVisible.h"
#include "hiddenline/PersCer.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/VolPers.h"
#include "hiddenline/ServicesPers.h"
#include "hiddenline/TableM.h"
#include "perspective/ActionBDD.h"
#include "platform/PrepareMemory.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersApel";

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "BaseDD"); }

// The anomalies of a record refused for lack of room: area layout, mask lists, output groups,
// volume groups and holes, and the sub-groups of the conversions.
constexpr int32_t kCodesPlace[] = {
    11,  12,  16,  17,  19,  20,  22,  52,  64,  100, 101, 102, 106, 108, 114, 115, 220, 221,
    222, 272, 274, 275, 276, 278, 279, 280, 282, 283, 285, 287, 296, 299, 300, 301, 302, 303,
    328, 329, 330, 332, 336, 387, 389, 391, 393, 395, 397, 562, 563, 570, 571, 578, 583, 584,
    627, 628, 785, 786, 791, 820, 827, 828, 867};

// Runs under way on this thread. A run made within another (a placed drawing's view computed while
// the elements are converted) shares its pools with it.
thread_local int32_t tRunsEnCours = 0;

// A run that is no other run's part starts with the calling thread's overflow pools empty: the
// records of the runs before it are their callers' no longer, and the elements they took would
// otherwise stay taken, the tables grown for them too, until the pools are emptied by someone else
// (the program's command alone did), every run adding its own until the growth allowed is spent
// and lists are shortened.
class RunEnCours {
 public:
  RunEnCours() {
    if (tRunsEnCours++ == 0) {
      // The results kept for redrawing may index these pools: they go first.
      if (ServicesPers* s = GetServicesPers()) s->LibereMemoirePers();
      CoupSeg::RAZSurplu();
      CoupFac::RAZSurplu();
    }
  }
  ~RunEnCours() { --tRunsEnCours; }
  RunEnCours(const RunEnCours&) = delete;
  RunEnCours& operator=(const RunEnCours&) = delete;
};

int32_t NbManques() {
  int32_t n = 0;
  for (int k = 0; k < gBilanPers.GetNbType(); ++k)
    if (std::find(std::begin(kCodesPlace), std::end(kCodesPlace), gBilanPers.GetCode(k)) !=
        std::end(kCodesPlace))
      n += gBilanPers.GetNombre(k);
  return n;
}

// The needs of an admitted element and its family, raised by a tenth; a family head adds one group.
void FMAJTaillesC(ElemBase& e, PrmPers& prm, bool racine) {
  const uint32_t v0 = prm.GetTailleVolume(), m0 = prm.GetTailleMasque(), o0 = prm.GetTailleObjet();
  e.MAJTaillesC(prm);
  if (prm.GetTailleVolume() == v0 && prm.GetTailleMasque() == m0 && prm.GetTailleObjet() == o0) {
    // An element kind without its own rule: its estimates as they stand. In a section its objects
    // come once per domain its box meets, in a block of their own.
    const int32_t coupe = e.GetTailleMasqueCoupe(prm), masque = e.GetTailleMasque(prm);
    const bool section = !prm.IsCacheSansCoupe() && prm.ExistePlanCoupe();
    const int32_t objets = section ? e.GetTailleObjCoupe(prm) : e.GetTailleObj(prm);
    prm.MAJTailles(static_cast<uint32_t>(e.GetTailleVolume(prm)),
                   static_cast<uint32_t>(std::max(coupe, masque)),
                   static_cast<uint32_t>(objets) + PersGroupe::EvalueTaille());
  }
  if (e.IsChefDeFamille()) prm.MAJTailles(0, 0, PersGroupe::EvalueTaille());
  for (ElemBase* c : EnfantsDe(&e)) FMAJTaillesC(*c, prm, false);
  if (racine)
    prm.MAJTailles((prm.GetTailleVolume() - v0) / 10, (prm.GetTailleMasque() - m0) / 10,
                   (prm.GetTailleObjet() - o0) / 10);
}

bool Admis(ElemBase* e, PrmPers& prm) {
  return e != nullptr && IsGoodForPers(*e, prm.GetClip(), !prm.IsOnlySelect());
}

// The element and its whole family in the box.
void AjouteEncombrement(ElemBase& e, Envelope& boite) {
  XPoint3 min, max;
  if (e.GetEncombrement(&min, &max)) boite.Ajoute(min, max);
  for (ElemBase* c : EnfantsDe(&e)) AjouteEncombrement(*c, boite);
}

// A place in the volume group: member i at v (v the group's end when i is its count).
struct Curseur {
  int32_t i = 0;
  VolPers* v = nullptr;
};

// The box of what the main list's members from `premier` on stand for: the volumes the element
// added from `premierVolume` on and the element's family. A member of an element that gives no
// box keeps a new one: every object meets it. The cursor follows the volume group's end, so that
// each volume is read once.
void NoteBoites(PrmPers& prm, ElemBase& e, int32_t premier, int32_t premierVolume, Curseur& c) {
  std::vector<Envelope>* boites = prm.GetBoitesMasque();
  EqListe* liste = prm.GetMasque();
  VolGroupe* volumes = prm.GetVolume();
  if (boites == nullptr || liste == nullptr) return;
  Envelope boite;
  if (volumes != nullptr) {
    if (c.v == nullptr || c.i > premierVolume) c = Curseur{0, volumes->GetFirst()};
    for (; c.i < premierVolume; ++c.i) c.v = volumes->GetNext(c.v);
    for (; c.i < volumes->GetNbElem(); ++c.i, c.v = volumes->GetNext(c.v)) {
      const Envelope b = c.v->GetVolume();
      if (b.EstPrete()) boite.Ajoute(b);
    }
  }
  const int32_t nb = liste->GetNbElem();
  if (nb <= premier) return;
  if (boite.EstPrete()) AjouteEncombrement(e, boite);
  boites->resize(static_cast<size_t>(premier), Envelope());
  boites->resize(static_cast<size_t>(nb), boite);
}

// One element through the action in the context itself, its boxes noted: the pass as one
// thread makes it, for the kinds the workers leave to the calling thread.
void UnElement(ElemBase& e, ActionBDD& action, PrmPers& prm, Curseur& curseur) {
  const uint32_t avant = action.GetTailleObjet();
  const uint32_t estime = action.GetTailleObjet(e);
  const int32_t masques = prm.GetMasque() != nullptr ? prm.GetMasque()->GetNbElem() : 0;
  const int32_t volumes = prm.GetVolume() != nullptr ? prm.GetVolume()->GetNbElem() : 0;
  action.ActionObj(e);
  NoteBoites(prm, e, masques, volumes, curseur);
  prm.OublieVolumes();
  if (action.GetTailleObjet() > avant + estime) Bug(691, __LINE__);
}

// ---- the element pass on the context's threads ----

// Elements per chunk of work, and the least run of elements worth the threads.
constexpr size_t kTrancheElements = 16;
constexpr size_t kRunMini = 2 * kTrancheElements;
// The least run whose elements' estimates are made on the threads.
constexpr size_t kEstimesSurFils = 16384;
// The element of the walk from which the objects' estimates are halved (see EstimesCourtsEssai).
std::atomic<size_t> gEstimesCourts{SIZE_MAX};
// Chunks a thread may have begun ahead of the last one committed (on eight threads, as many in
// all as the chunks' areas kept from run to run).
constexpr size_t kEnVolParFil = 8;
// A chunk's mask and volume areas hold twice its elements' estimates and this much more.
constexpr uint32_t kMargeTranche = 1u << 16;

// Whether the element's conversion may run on a worker thread: a block whose family holds blocks
// and openings only. Their conversion reads the database and writes nothing but the context's
// areas and the thread's own scratch; other kinds are converted on the calling thread, in turn.
bool SurFil(ElemBase& e) {
  const uint32_t type = e.GetType();
  if (type != kTypeBloc && type != kTypeOuverture) return false;
  for (ElemBase* c : EnfantsDe(&e))
    if (!SurFil(*c)) return false;
  return true;
}

// The room a chunk of the objects area left unused, spanned by one record: nothing to draw, cut,
// light or write, and skipped by every walk as an empty record is. A group commits it while it is
// open (it refuses an empty record), then it is closed.
class Bouche final : public PersObj {
 public:
  explicit Bouche(uint32_t octets) : fOctets(octets) { fTaille = fTailleMax = octets; }
  Bouche(const Bouche&) = delete;
  Bouche& operator=(const Bouche&) = delete;
  void Ferme() { fFermee = true; }

  void CalculTaille() override { fTaille = fOctets; }
  uint32_t GetTailleMini() override { return fOctets; }
  PersObj* Copie(void* dest, uint32_t capacite) override { return new (dest) PersGroupe(capacite); }
  Envelope GetVolume() override { return Envelope(); }
  void MAJVolume(Envelope&) override {}
  void Trace(DessinPers*) override {}
  void TraceLin(DessinPers*) override {}
  void TraceSur(DessinPers*, uint8_t) override {}
  bool EstVide() override { return fFermee; }
  bool EstPlein() override { return fFermee; }
  void Vider() override {}
  CodeVue VisibleGlobal() override { return kCodeCA; }
  void CacherTout() override {}
  void PartVisible(EqPers&) override {}
  void PartieVisible(PersGroupe&, EqPers&) override {}
  void PartieCache(PersGroupe&, EqPers&) override {}
  void PartieVisibleCache(PersGroupe&, PersGroupe&, EqPers&) override {}
  void Intersection(PersGroupe&, const XPlan&) override {}

 private:
  uint32_t fOctets;
  bool fFermee = false;
};

// A group's members from the first: the last one, or none.
PersObj* Dernier(PersGroupe& g) {
  PersObj* m = g.GetFirst();
  for (int32_t i = 1; i < g.GetNbElem(); ++i) m = g.GetNext(m);
  return m;
}

// A chunk's own mask and volume areas, laid out as the run's arena is.
struct Piece {
  std::unique_ptr<uint64_t[]> zone;
  uint32_t capacite = 0;  // bytes
  EqListe* masques = nullptr;
  VolGroupe* volumes = nullptr;
  char* premierMasque = nullptr;  // where the masks' first member after the fixed one lies
  // Laid out for the two areas of those sizes, the block grown when it is too small (which may
  // throw std::bad_alloc).
  // A block grown takes a quarter more than asked (in whole 64 KB), so that the chunks a little
  // larger than the one that grew it find it large enough: the kept blocks soon stop growing.
  void Prepare(uint32_t m, uint32_t v, bool avecMasques, bool avecVolumes) {
    const uint64_t total = uint64_t{m} + v;
    if (zone == nullptr || capacite < total) {
      zone.reset();
      capacite = 0;
      const uint64_t octets = std::min<uint64_t>(
          (total + total / 4 + 0xFFFF) & ~uint64_t{0xFFFF}, std::numeric_limits<uint32_t>::max());
      zone.reset(new uint64_t[octets / 8 + 1]);
      capacite = static_cast<uint32_t>(octets);
    }
    char* p = reinterpret_cast<char*>(zone.get());
    masques = nullptr;
    premierMasque = nullptr;
    volumes = nullptr;
    if (avecMasques) {
      masques = new (p) EqListe;
      masques->Init(m, kCodeCA);
      masques->AjouteFixe(kCodePA);
      masques->SetVue(kCodeCA);
      premierMasque = static_cast<char*>(masques->GetSuivant());
    }
    if (avecVolumes) {
      volumes = new (p + m) VolGroupe;
      volumes->Init(v);
    }
  }
};

// A lock held for a few microseconds at a time by threads that each have a processor: a thread
// that finds it taken keeps its processor and tries again, rather than sleeping and being woken
// (which costs far more than the wait); it gives the processor up only when the wait lasts.
class VerrouCourt {
 public:
  void lock() {
    for (int32_t essais = 0; fPris.exchange(true, std::memory_order_acquire);)
      while (fPris.load(std::memory_order_relaxed))
        if (++essais < 256)
          Patiente();
        else
          std::this_thread::yield();
  }
  void unlock() { fPris.store(false, std::memory_order_release); }

 private:
  static void Patiente() {
#if defined(__SSE2__)
    _mm_pause();
#endif
  }
  std::atomic<bool> fPris{false};
};

struct Brouillon;
// The bytes a kept record holds beyond itself.
uint64_t Octets(const Piece& p) { return p.capacite; }
uint64_t Octets(const Brouillon& b);
uint64_t Octets(const std::vector<Envelope>& v) { return v.capacity() * sizeof(Envelope); }

// Records kept from run to run, their pages the process's already: a run asks for them again
// and touches them at once, and fresh pages are dear. Up to kEnVolParFil chunks' areas per thread
// are in use at once. What is kept has a ceiling in bytes: a record given back past it is freed.
template <class T>
class Reserve {
 public:
  explicit Reserve(uint64_t plafond) : fPlafond(plafond) {}
  std::unique_ptr<T> Prends() {
    {
      std::lock_guard<VerrouCourt> v(fVerrou);
      if (!fLibres.empty()) {
        std::unique_ptr<T> p = std::move(fLibres.back());
        fLibres.pop_back();
        fOctets -= Octets(*p);
        return p;
      }
    }
    return std::make_unique<T>();
  }
  void Rends(std::unique_ptr<T> p) {
    if (p == nullptr) return;
    const uint64_t octets = Octets(*p);
    {
      std::lock_guard<VerrouCourt> v(fVerrou);
      if (fLibres.size() < kGardes && fOctets + octets <= fPlafond) {
        fLibres.push_back(std::move(p));
        fOctets += octets;
        return;
      }
    }
    p.reset();  // freed outside the lock
  }
  uint64_t GetOctets() {
    std::lock_guard<VerrouCourt> v(fVerrou);
    return fOctets;
  }
  // Everything kept freed.
  void Vide() {
    std::vector<std::unique_ptr<T>> libres;
    {
      std::lock_guard<VerrouCourt> v(fVerrou);
      libres.swap(fLibres);
      fOctets = 0;
    }
  }

 private:
  // More than a pass ever has in use at once (a chunk area per chunk in flight, a few past
  // kEnVolParFil per thread): a record freed at every run and taken anew at the next would move
  // the heap's threshold for large blocks and scatter them through its areas.
  static constexpr size_t kGardes = 256;
  const uint64_t fPlafond;
  VerrouCourt fVerrou;
  std::vector<std::unique_ptr<T>> fLibres;
  uint64_t fOctets = 0;
};

// What each element of a chunk added, in its order.
struct Part {
  int32_t objets = 0, masques = 0, volumes = 0;
  Envelope boite;  // of what its masks stand for
};

struct Fins {
  char* objets = nullptr;
  char* masques = nullptr;
  char* volumes = nullptr;
  bool pierre = false;
};

struct Tranche {
  std::unique_ptr<Piece> piece;
  std::vector<Part> parts;  // of the elements converted
  bool pierre = false;      // an element found the observer in its material
  // The chunk's room in the run's objects area: its group's header, then its records from
  // `premier` on (the group's room ends before the room of the chunk after it begins).
  char* debut = nullptr;
  char* premier = nullptr;
  uint32_t capacite = 0;  // of the group, its header included
  // Where its records end, a closing record included.
  char* fin = nullptr;
  // The first element whose estimates found no room left: it and every element after it are
  // converted on the calling thread once the threads are done. None: the chunk's end.
  size_t deborde = 0;
  // The objects of the arena whose records lie in the building thread's pools.
  std::vector<PersObj*> enPool;
  // Where its areas end (objects, masks, volumes), with whether the observer was found in an
  // element's material by then.
  Fins fins;
  // A mask or volume record that its area would refuse (then a record at a time); the room
  // reserved for the chunk, and where in each area (masks, volumes) and how many bytes.
  bool lent = false;
  bool reservee = false;
  char* dest[2] = {nullptr, nullptr};
  uint32_t octets[2] = {0, 0};
  // The pages its copier asks for first.
  std::pair<char*, char*> pages[2];
};

// The thread's scratch records of the work buffer, its own while it converts a chunk.
struct Brouillon {
  const DecoupageBufPers d = DecoupeBufPers(kTailleBufPers);
  const std::unique_ptr<uint64_t[]> zone{new uint64_t[(d.fMasque + d.fObjet + d.fVolume) / 8 + 1]};
};

uint64_t Octets(const Brouillon& b) { return b.d.fMasque + b.d.fObjet + b.d.fVolume; }

Reserve<Piece> gPieces(kGardePieces);
Reserve<Brouillon> gBrouillons(kGardeBrouillons);
Reserve<std::vector<Envelope>> gBoites(kGardeBoites);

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

// Copies n bytes to an area's end: whole 16-byte lines go straight to memory, past the caches
// (the run's areas are far larger than they are, and the lines are read again only by the
// visibility pass), so that no line is read before it is written.
void CopieLoin(char* dest, const char* source, size_t n) {
#if defined(__SSE2__)
  const size_t tete =
      std::min(n, static_cast<size_t>((16 - (reinterpret_cast<uintptr_t>(dest) & 15)) & 15));
  std::memcpy(dest, source, tete);
  dest += tete, source += tete, n -= tete;
  for (; n >= 64; n -= 64, dest += 64, source += 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 48));
    _mm_stream_si128(reinterpret_cast<__m128i*>(dest), a);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dest + 16), b);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dest + 32), c);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dest + 48), d);
  }
  std::memcpy(dest, source, n);
  _mm_sfence();
#else
  std::memcpy(dest, source, n);
#endif
}

// The run's areas, which grow at their ends by the chunks in the elements' order. The objects are
// converted where they stay, each chunk in a room of its own laid out ahead from its estimates;
// the chunk's records are committed in order as they stand, the room a chunk left unused spanned
// by a closing record. The masks and volumes are built in the chunk's own areas and then brought
// to the areas' ends in three steps: a chunk's room is reserved there (in order), its records
// copied there (by any thread, at the same time as others), then committed one by one (in order)
// as the element's action would have committed them. A chunk that finds no room there, and every
// chunk after it, is copied and committed a record at a time, each refused record reported. The
// areas' pages are asked for ahead of the copies, several megabytes at a time.
class Fusion {
 public:
  explicit Fusion(PrmPers& prm)
      : fPrm(prm),
        fObjets(prm.GetObjet()),
        fMasques(prm.GetMasque()),
        fVolumes(prm.GardeVolumes() ? prm.GetVolume() : nullptr) {
    fFin[0] = fMasques != nullptr ? static_cast<char*>(fMasques->GetSuivant()) : nullptr;
    fFin[1] = fVolumes != nullptr ? static_cast<char*>(fVolumes->GetSuivant()) : nullptr;
  }

  // In order: the chunk's mask and volume room at the areas' ends, unless room lacks or lacked
  // before.
  void Reserve(Tranche& t) {
    Piece& p = *t.piece;
    t.octets[0] = p.masques == nullptr ? 0 : Octets(t.fins.masques, p.premierMasque);
    t.octets[1] =
        p.volumes == nullptr || fVolumes == nullptr ? 0 : Octets(t.fins.volumes, p.volumes->GetFirst());
    char* limites[2] = {Limite(fMasques), Limite(fVolumes)};
    for (int32_t a = 0; a < 2 && !fPlein; ++a)
      if (t.octets[a] > 0 && limites[a] - fFin[a] < static_cast<std::ptrdiff_t>(t.octets[a]))
        fPlein = true;
    if (fPlein || t.lent) {
      fPlein = true;
      return;
    }
    for (int32_t a = 0; a < 2; ++a) {
      t.dest[a] = fFin[a];
      if (t.octets[a] == 0) continue;
      fFin[a] += t.octets[a];
      t.pages[a] = Pages(fPrets[a], t.dest[a], t.octets[a], limites[a]);
    }
    t.reservee = true;
  }

  // Any thread: the masks and volumes of a chunk with its room, copied there.
  void Copie(Tranche& t) {
    if (!t.reservee) return;
    for (const auto& [debut, fin] : t.pages)
      if (fin > debut) platform::prepareForWriting(debut, fin - debut);
    Piece& p = *t.piece;
    const void* sources[2] = {p.premierMasque,
                              p.volumes != nullptr ? p.volumes->GetFirst() : nullptr};
    for (int32_t a = 0; a < 2; ++a)
      if (t.octets[a] > 0) CopieLoin(t.dest[a], static_cast<const char*>(sources[a]), t.octets[a]);
  }

  // In order: the chunk's records committed, element by element, the masks' boxes noted. Room left
  // before the chunk's first object (the chunk's group header, or the room of chunks without
  // objects) is spanned by a closing record first.
  void Engage(Tranche& t) {
    Piece& p = *t.piece;
    EqPers* m = p.masques != nullptr ? p.masques->GetFirst() : nullptr;
    VolPers* v = p.volumes != nullptr ? p.volumes->GetFirst() : nullptr;
    PersObj* o = reinterpret_cast<PersObj*>(t.premier);
    std::vector<Envelope>* boites = fPrm.GetBoitesMasque();
    bool objets = false;
    for (const Part& part : t.parts) objets = objets || part.objets > 0;
    if (objets) Comble(t.premier);
    for (const Part& part : t.parts) {
      for (int32_t k = 0; k < part.volumes; ++k, v = p.volumes->GetNext(v))
        if (fVolumes != nullptr && Place(t, *fVolumes, v, 1, 329)) fVolumes->AjouteLeSuivant();
      const int32_t avant = fMasques != nullptr ? fMasques->GetNbElem() : 0;
      for (int32_t k = 0; k < part.masques; ++k, m = p.masques->GetNext(m))
        if (Place(t, *fMasques, m, 0, 19)) fMasques->AjouteLeSuivant();
      if (boites != nullptr && fMasques != nullptr && fMasques->GetNbElem() > avant) {
        boites->resize(static_cast<size_t>(avant), Envelope());
        boites->resize(static_cast<size_t>(fMasques->GetNbElem()), part.boite);
      }
      for (int32_t k = 0; k < part.objets; ++k, o = fObjets->GetNext(o)) {
        if (static_cast<void*>(o) != fObjets->GetSuivant()) Bug(0, __LINE__);
        fObjets->AjouteLeSuivant();
      }
    }
    // Each area ends where the chunk's room did: every record was committed where it lies.
    if ((objets && fObjets->GetSuivant() != t.fin) ||
        (t.reservee &&
         ((fMasques != nullptr && fMasques->GetSuivant() != t.dest[0] + t.octets[0]) ||
          (fVolumes != nullptr && fVolumes->GetSuivant() != t.dest[1] + t.octets[1]))))
      Bug(0, __LINE__);
    fPierre = fPierre || t.pierre;
  }
  // An element found the observer in its material (the context is told once the threads are
  // done: they copy it meanwhile).
  bool Pierre() const { return fPierre; }

 private:
  // The bytes of a group's members from the first to `fin`.
  template <class Membre>
  static uint32_t Octets(const char* fin, Membre* premier) {
    return static_cast<uint32_t>(fin - reinterpret_cast<char*>(premier));
  }
  template <class Zone>
  static char* Limite(Zone* zone) {
    return zone == nullptr ? nullptr : reinterpret_cast<char*>(zone) + zone->GetTailleMax();
  }
  // The objects area's end brought to `jusque` by a closing record.
  void Comble(char* jusque) {
    char* const fin = static_cast<char*>(fObjets->GetSuivant());
    if (fin == jusque) return;
    if (jusque - fin < static_cast<std::ptrdiff_t>(sizeof(Bouche))) {
      Bug(0, __LINE__);
      return;
    }
    auto* b = new (fin) Bouche(static_cast<uint32_t>(jusque - fin));
    fObjets->AjouteLeSuivant();
    b->Ferme();
  }
  // A chunk without room: the record copied at the area's end when it fits (then true), else
  // reported.
  template <class Zone, class Membre>
  bool Place(Tranche& t, Zone& zone, Membre* m, int32_t a, int32_t code) {
    if (t.reservee) return true;
    const uint32_t n = m->GetTaille();
    if (zone.GetTailleDispo() < n) {
      Bug(code, __LINE__);
      return false;
    }
    char* dest = static_cast<char*>(zone.GetSuivant());
    const auto [debut, fin] = Pages(fPrets[a], dest, n, Limite(&zone));
    if (fin > debut) platform::prepareForWriting(debut, fin - debut);
    std::memcpy(dest, static_cast<void*>(m), n);
    return true;
  }
  // The pages to ask for before the n bytes at dest, at an area's end, are written: those not
  // asked for yet, with the next 8 MB (never past the area's limit); none when they were. The
  // thread that copies there asks for them, outside the lock.
  static std::pair<char*, char*> Pages(char*& pret, char* dest, uint32_t n, char* limite) {
    constexpr std::ptrdiff_t kPas = std::ptrdiff_t{8} << 20;
    char* const bout = dest + n;
    if (bout <= pret) return {nullptr, nullptr};
    char* const debut = pret != nullptr && pret > dest ? pret : dest;
    char* const fin = limite - bout > kPas ? bout + kPas : limite;
    pret = std::max(fin, bout);
    return {debut, fin};
  }

  PrmPers& fPrm;
  PersGroupe* const fObjets;
  EqListe* const fMasques;
  VolGroupe* const fVolumes;  // none when volumes do not outlive their element
  char* fFin[2];                       // the reserved ends of the mask and volume areas
  char* fPrets[2] = {nullptr, nullptr};  // how far their pages were asked for
  bool fPlein = false;                 // room lacked: a record at a time from then on
  bool fPierre = false;
};

// The elements from `debut` to `fin` (all of them workers' kinds) converted a chunk at a time on
// the context's threads. Each chunk's objects are converted where they stay, in a room of the
// run's objects area laid out ahead in the elements' order from their estimates; its masks and
// volumes in areas of its own, appended to the run's areas in the elements' order as soon as the
// chunks before it are. The areas, and the records brought home from the threads' pools, are the
// same whatever the number of threads. A chunk whose room would not hold an element's estimates
// stops before that element (so that no record is refused): from it on (`suite`), the elements
// are left to the calling thread, like those past the room of the objects area. False when a stop
// was asked for (the chunks not begun are left out).
bool Parallele(const std::vector<ElemBase*>& elements, size_t debut, size_t fin,
               const ActionBDD& action, PrmPers& prm, const std::function<void(double)>& suivi,
               size_t& suite) {
  const size_t nb = (fin - debut + kTrancheElements - 1) / kTrancheElements;
  const int32_t nbFils = NbFils(prm.GetFils(), nb);
  auto tranche = [&](size_t k) {
    return std::pair<size_t, size_t>(debut + k * kTrancheElements,
                                     std::min(fin, debut + (k + 1) * kTrancheElements));
  };

  // Every element's estimates: on the threads when there are enough of them to be worth starting
  // the threads for.
  std::vector<TailleFamillePers> estimes(fin - debut);
  {
    std::atomic<size_t> suivante{0};
    const int32_t filsEstimes = fin - debut >= kEstimesSurFils ? nbFils : 1;
    if (!EnParallele(filsEstimes, [&](int32_t) {
          const Liste::PourAutre pourAutre;
          PrmPers w(prm);
          ActionBDD a(action);
          a.Init(&w);
          for (size_t k = suivante++; k < nb; k = suivante++) {
            const auto [premier, dernier] = tranche(k);
            for (size_t i = premier; i < dernier; ++i)
              estimes[i - debut] = a.CalculeTailleObjet(*elements[i]);
          }
        }))
      throw std::bad_alloc();
  }
  auto estimeObjets = [&](size_t i) {
    const TailleFamillePers& e = estimes[i - debut];
    const uint32_t o = e.GetSize() - e.fVolume - e.fMasque - e.fCoupe;
    return i >= gEstimesCourts.load(std::memory_order_relaxed) ? o / 2 : o;
  };

  // The chunks' rooms in the objects area, from its end: a group's header, the chunk's objects'
  // estimates and a closing record. The rooms are laid out as long as the area keeps, past them,
  // the estimates of the chunks after them (with room for one more of the largest element): those
  // chunks are the calling thread's, whose records follow one another with no room between.
  constexpr uint32_t kEntete = sizeof(PersGroupe);
  std::vector<Tranche> tranches(nb);
  size_t coupure = nb;
  {
    std::vector<uint64_t> places(nb), reste(nb + 1, 0);
    uint64_t plusGrande = 0;
    for (size_t k = 0; k < nb; ++k) {
      const auto [premier, dernier] = tranche(k);
      uint64_t o = 0, grande = 0;
      for (size_t i = premier; i < dernier; ++i) {
        o += estimeObjets(i);
        grande = std::max<uint64_t>(grande, estimeObjets(i));
      }
      plusGrande = std::max(plusGrande, grande);
      reste[k] = o;
      // An element may build more than it keeps before it is done: room for one more of the
      // largest of the chunk.
      places[k] = kEntete + ((o + grande + 7u) & ~uint64_t{7}) + sizeof(Bouche);
    }
    for (size_t k = nb; k-- > 0;) reste[k] += reste[k + 1];
    PersGroupe& objets = *prm.GetObjet();
    char* p = static_cast<char*>(objets.GetSuivant());
    char* const limite = reinterpret_cast<char*>(&objets) + objets.GetTailleMax();
    for (size_t k = 0; k < nb; ++k) {
      if (places[k] + reste[k + 1] + plusGrande > static_cast<uint64_t>(limite - p)) {
        coupure = k;
        break;
      }
      tranches[k].debut = p;
      tranches[k].premier = p + kEntete;
      tranches[k].capacite = static_cast<uint32_t>(places[k] - sizeof(Bouche));
      p += places[k];
    }
  }
  suite = coupure < nb ? tranche(coupure).first : fin;
  if (coupure == 0) return !KbArret();

  std::vector<std::unique_ptr<Brouillon>> brouillons(static_cast<size_t>(NbFils(nbFils, coupure)));
  // Chunks holding areas: a thread waits for one to be committed before it begins another chunk
  // beyond the limit, so that the chunks ahead of the commits stay few. A thread held up in a
  // chunk (its processor taken for a while) holds every commit after it: the limit leaves the
  // others room to go on meanwhile.
  const size_t limite = kEnVolParFil * brouillons.size();
  size_t enVol = 0;
  // Chunks built, chunks copied; the next to reserve, the next to commit; the first chunk that
  // stopped short (none past it is committed).
  std::vector<uint8_t> pret(coupure, 0), copiee(coupure, 0);
  size_t reservee = 0, prochaine = 0;
  bool engage = false;  // a thread is committing chunks
  std::atomic<size_t> court{coupure};
  VerrouCourt verrou;
  Fusion fusion(prm);
  const bool boites = prm.GetBoitesMasque() != nullptr;
  const std::thread::id appelant = std::this_thread::get_id();

  PasseVisible passe;
  passe.SetFils(nbFils);
  passe.SetSuivi(suivi);
  const bool fini = passe.Execute(coupure, 1, [&](size_t k, size_t, size_t, PasseVisible::Fil& fil) {
    Tranche& t = tranches[k];
    const auto [premier, dernier] = tranche(k);
    t.deborde = dernier;
    if (k <= court) {
      std::unique_ptr<Brouillon>& b = brouillons[static_cast<size_t>(fil.numero)];
      if (b == nullptr) b = gBrouillons.Prends();
      const Prise prise(*b);
      // The walk holds the database's lists for the whole pass.
      const Liste::PourAutre pourAutre;
      {
        std::unique_lock<VerrouCourt> v(verrou);
        while (enVol >= limite && k > prochaine && !KbArret()) {
          v.unlock();
          std::this_thread::yield();
          v.lock();
        }
        ++enVol;
      }
      t.piece = gPieces.Prends();
      // The chunk's own context and action: its objects in its room of the run's area, its masks
      // and volumes in areas sized from its elements' estimates.
      PrmPers w(prm);
      ActionBDD a(action);
      a.Init(&w);
      uint32_t m = 0, vol = 0;
      for (size_t i = premier; i < dernier; ++i) {
        const TailleFamillePers& e = estimes[i - debut];
        vol = PrmPers::Somme(vol, e.fVolume);
        m = PrmPers::Somme(m, PrmPers::Somme(e.fMasque, e.fCoupe));
      }
      auto place = [](uint32_t n) {
        return (PrmPers::Somme(PrmPers::Somme(n, n), kMargeTranche) + 7u) & ~7u;
      };
      Piece& p = *t.piece;
      p.Prepare(place(m), place(vol), prm.GetMasque() != nullptr, prm.GetVolume() != nullptr);
      // Where the next chunk's records begin, when it has a room.
      char* const suivante = k + 1 < coupure ? tranches[k + 1].premier : nullptr;
      auto* objets = new (t.debut) PersGroupe;
      objets->Init(t.capacite);
      w.SetObjet(objets);
      w.SetMasque(p.masques);
      w.SetVolume(p.volumes);
      w.SetBoitesMasque(nullptr);
      w.SetSuivi(nullptr);
      w.UnSetObsInStone();
      // Where the chunk's areas end now.
      auto finsActuelles = [&] {
        return Fins{static_cast<char*>(objets->GetSuivant()),
                    p.masques != nullptr ? static_cast<char*>(p.masques->GetSuivant()) : nullptr,
                    p.volumes != nullptr ? static_cast<char*>(p.volumes->GetSuivant()) : nullptr,
                    w.IsObsInStone()};
      };
      t.parts.reserve(dernier - premier);
      VolPers* vu = nullptr;  // the last volume read for the boxes
      int32_t nbVus = 0;
      for (size_t i = premier; i < dernier; ++i) {
        ElemBase& e = *elements[i];
        const TailleFamillePers& estimation = estimes[i - debut];
        // Room for the element's estimates in each area, or the element is left to the calling
        // thread, with every one after it.
        if (objets->GetTailleDispo() < estimeObjets(i) ||
            (p.masques != nullptr &&
             p.masques->GetTailleDispo() < estimation.fMasque + estimation.fCoupe) ||
            (p.volumes != nullptr && p.volumes->GetTailleDispo() < estimation.fVolume)) {
          t.deborde = i;
          break;
        }
        // An element that finds the room short all the same (it makes more than its estimates)
        // is left there likewise: its records, and its reports, are forgotten.
        const Fins fins = finsActuelles();
        BilanPers::Retenue signales;
        t.parts.emplace_back();
        Part& part = t.parts.back();
        const uint32_t avant = a.GetTailleObjet();
        const int32_t o0 = objets->GetNbElem();
        const int32_t m0 = p.masques != nullptr ? p.masques->GetNbElem() : 0;
        a.ActionObj(e);
        if (signales.Contient(kCodesPlace, static_cast<int>(std::size(kCodesPlace)))) {
          t.parts.pop_back();
          t.deborde = i;
          t.fins = fins;
          break;
        }
        signales.Rends(gBilanPers);
        part.objets = objets->GetNbElem() - o0;
        part.masques = (p.masques != nullptr ? p.masques->GetNbElem() : 0) - m0;
        const int32_t nbVolumes = p.volumes != nullptr ? p.volumes->GetNbElem() : 0;
        // The box of what the element's masks stand for: its volumes and its family.
        for (; nbVus < nbVolumes; ++nbVus) {
          vu = vu == nullptr ? p.volumes->GetFirst() : p.volumes->GetNext(vu);
          if (boites && part.masques > 0) {
            const Envelope v = vu->GetVolume();
            if (v.EstPrete()) part.boite.Ajoute(v);
          }
          ++part.volumes;
        }
        if (boites && part.masques > 0 && part.boite.EstPrete()) AjouteEncombrement(e, part.boite);
        if (a.GetTailleObjet() > avant + estimation.GetSize()) Bug(691, __LINE__);
      }
      // Where the chunk's areas end: after its last element converted whole.
      if (t.fins.objets == nullptr) t.fins = finsActuelles();
      t.pierre = t.fins.pierre;
      int32_t nbObjets = 0, nbMasques = 0;
      for (const Part& part : t.parts) nbObjets += part.objets, nbMasques += part.masques;
      // Every record the areas will commit as it stands: none that their commits would refuse.
      // An object that would be refused leaves the whole chunk to the calling thread.
      {
        PersObj* x = objets->GetFirst();
        bool vide = false;
        for (int32_t i = 0; i < nbObjets && !vide; ++i, x = objets->GetNext(x)) vide = x->EstVide();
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
      // The room left up to the next chunk's first record, spanned by a closing record at the end
      // of the chunk's last object.
      PersObj* const dernierObjet = objets->GetNbElem() > 0 ? Dernier(*objets) : nullptr;
      if (t.deborde == dernier && suivante != nullptr && dernierObjet != nullptr &&
          nbObjets == objets->GetNbElem() &&
          dernierObjet->GetType() == kTypePersGroupe) {
        auto& g = static_cast<PersGroupe&>(*dernierObjet);
        const uint32_t octets = static_cast<uint32_t>(suivante - t.fin);
        g.SetTaille(g.GetTaille() + octets);
        auto* bouche = new (t.fin) Bouche(octets);
        g.AjouteLeSuivant();
        bouche->Ferme();
        t.fin += octets;
      }
      if (t.deborde != dernier) {
        size_t c = court.load();
        while (k < c && !court.compare_exchange_weak(c, k)) {
        }
      }
      PersObj* x = objets->GetFirst();
      for (int32_t i = 0; i < nbObjets; ++i, x = objets->GetNext(x)) NoteEnPool(*x, t.enPool);
    }
    // The chunks built so far, in order: their room reserved (under the lock: a few pointers
    // moved), their records copied (here, outside it, at the same time as other threads copy
    // theirs), then committed in order by one thread at a time, outside the lock too: a commit
    // grows the masks' boxes list and may ask for pages.
    size_t de = 0, a = 0;  // the chunks this thread reserved
    bool engageur = false;
    // Read while the chunk is this thread's alone: once it is marked built, another thread may
    // reserve, copy and commit it (and give its areas back) meanwhile.
    const bool sansPiece = t.piece == nullptr;
    {
      std::lock_guard<VerrouCourt> v(verrou);
      pret[k] = 1;
      de = reservee;
      for (; reservee < coupure && pret[reservee] != 0; ++reservee)
        if (tranches[reservee].piece != nullptr) fusion.Reserve(tranches[reservee]);
      a = reservee;
    }
    for (size_t r = de; r < a; ++r)
      if (tranches[r].piece != nullptr) fusion.Copie(tranches[r]);
    {
      std::lock_guard<VerrouCourt> v(verrou);
      for (size_t r = de; r < a; ++r) copiee[r] = 1;
      if (sansPiece) copiee[k] = 1;
      // The commits are this thread's unless another's are under way: that one sees these
      // chunks copied before it gives the commits up (it looks under the lock).
      engageur = !engage;
      engage = true;
    }
    while (engageur) {
      size_t debut = 0, fin = 0;
      {
        std::lock_guard<VerrouCourt> v(verrou);
        debut = fin = prochaine;
        while (fin < coupure && copiee[fin] != 0) ++fin;
        if (fin == debut) engage = engageur = false;
      }
      size_t rendues = 0;
      for (size_t r = debut; r < fin; ++r) {
        Tranche& u = tranches[r];
        if (u.piece == nullptr) continue;
        // Past the first chunk that stopped short, nothing is committed.
        if (r <= court) fusion.Engage(u);
        gPieces.Rends(std::move(u.piece));
        u.parts.clear();
        ++rendues;
      }
      if (fin > debut) {
        std::lock_guard<VerrouCourt> v(verrou);
        prochaine = fin;
        enVol -= rendues;
      }
    }
    if (suivi && std::this_thread::get_id() == appelant)
      suivi(static_cast<double>(k + 1) / static_cast<double>(coupure));
  });
  // The chunk that stopped short, if any: the calling thread goes on from its element.
  const size_t c = court.load();
  if (c < coupure) suite = tranches[c].deborde;
  // The records the threads kept in their pools, home in the objects' order.
  for (size_t k = 0; k < prochaine && k <= c; ++k)
    for (PersObj* x : tranches[k].enPool) passe.Rapatrie(k, *x);
  passe.Libere();
  for (std::unique_ptr<Brouillon>& b : brouillons) gBrouillons.Rends(std::move(b));
  if (fusion.Pierre()) prm.SetObsInStone();
  return fini;
}

// The objects cut by the context's clip list.
void CliperObjets(PrmPers& prm) {
  if (prm.GetClip() == nullptr || prm.GetObjet() == nullptr) {
    prm.AppliqueClipping();
    return;
  }
  CouperParClip(*prm.GetObjet(), *prm.GetClip());
}

// Outline: the walk takes the admitted elements in the database's order; runs of elements the
// workers may convert go to the threads (a run long enough to be worth them), the others are
// converted here in turn. Each element's volumes, masks (with the boxes of what they stand for)
// and objects follow those of the element before it, whoever converted it.
void DoPers(BaseDD& base, ActionBDD& action, PrmPers& prm) {
  action.InitGrisaille();
  if (std::vector<Envelope>* boites = prm.GetBoitesMasque()) boites->clear();
  std::vector<ElemBase*> elements;
  std::vector<uint8_t> surFil;
  const uint32_t n = base.GetNbElem();
  bool arret = false;
  for (uint32_t i = 1; i <= n && !arret; ++i) {
    if (i % 256 == 0 && KbArret()) arret = true;
    ElemBase* e = base.GetElemBase(i);
    if (!Admis(e, prm)) continue;
    elements.push_back(e);
    surFil.push_back(SurFil(*e) ? 1 : 0);
  }
  const size_t total = elements.size();
  auto avance = [&](size_t faits) {
    if (prm.GetSuivi() != nullptr && *prm.GetSuivi() && total > 0)
      (*prm.GetSuivi())(static_cast<double>(faits) / static_cast<double>(total));
  };
  Curseur curseur;
  // The elements from `i` to `fin` converted here in turn; false when a stop was asked for.
  auto ici = [&](size_t i, size_t fin) {
    for (; i < fin; ++i) {
      if (KbArret()) return false;
      UnElement(*elements[i], action, prm, curseur);
      if ((i + 1) % 256 == 0) avance(i + 1);
    }
    return true;
  };
  for (size_t i = 0; i < total && !arret;) {
    size_t j = i;
    while (j < total && surFil[j] != 0) ++j;
    if (j - i >= kRunMini) {
      const size_t debut = i;
      const double part = static_cast<double>(j - i);
      std::function<void(double)> suivi;
      if (prm.GetSuivi() != nullptr && *prm.GetSuivi())
        suivi = [&, debut, part](double p) {
          (*prm.GetSuivi())((static_cast<double>(debut) + p * part) / static_cast<double>(total));
        };
      size_t suite = j;
      arret = !Parallele(elements, i, j, action, prm, suivi, suite);
      // The elements the threads left, here.
      if (!arret) arret = !ici(suite, j);
      i = j;
      continue;
    }
    // A short run and the element that ends it, here.
    const size_t fin = std::min(total, j + 1);
    arret = !ici(i, fin);
    i = fin;
  }
  // A stopped pass's objects are left uncut: the run ends without them.
  if (!arret) CliperObjets(prm);
  base.Unlock();
  if (!arret) action.TermineGrisaille();
}

}  // namespace

bool CouperParClip(PersGroupe& objets, EqPers& clip) {
  if (objets.GetEtat() == kCodeCA) return !KbArret();
  PersObj* m = objets.GetFirst();
  for (int32_t i = 0; i < objets.GetNbElem() && !KbArret(); ++i, m = objets.GetNext(m))
    clip.PartVisible(*m);
  return !KbArret();
}

int16_t InitPers() {
  gBilanPers.Init();
  const int16_t r = InitBufferPers();
  if (r != 0) return r;
  LPlan::InitEcart(30);
  XPlan::InitEcart(0.1);
  PVL::InitEpsilon(50);
  PVX::InitEpsilon(2.0);
  ModifAttribut::GrisailleStandard();
  return 0;
}

void FinPers() {
  DeleteBufPers();
  LibereGardePers();
}

int32_t GetTaillePers(BaseDD& base, PrmPers& prm) {
  prm.RAZTailles();
  int32_t compte = 0;
  // Volumes that do not outlive their element need the room of the largest family only.
  uint32_t famille = 0;
  if (!prm.IsRien()) {
    const uint32_t n = base.GetNbElem();
    // The stop request asked (and the windows served) as the pass goes: once stopped, the
    // elements are only counted, the run ending after the pass without its sizes.
    bool arrete = false;
    for (uint32_t i = 1; i <= n; ++i) {
      ElemBase* e = base.GetElemBase(i);
      if (!Admis(e, prm)) continue;
      ++compte;
      if (arrete || (arrete = KbArret())) continue;
      const uint32_t v0 = prm.GetTailleVolume();
      FMAJTaillesC(*e, prm, true);
      if (!prm.GardeVolumes()) famille = std::max(famille, prm.RameneTailleVolume(v0));
    }
  }
  prm.MAJTaiVol(famille);
  prm.AjusteTailles();
  base.Unlock();
  return compte;
}

uint32_t GetTailleEltPers(BaseDD& base, PrmPers& prm) {
  ActionBDD action;
  action.Init(&prm);
  if (prm.IsCacheSansCoupe()) {
    action.SetPers();
  } else if (prm.ExistePlanCoupe()) {
    action.SetCoupe();
  } else {
    Bug(690, __LINE__);
    action.SetPers();
  }
  action.InitTailleObjet();
  if (!prm.IsRien()) {
    const uint32_t n = base.GetNbElem();
    for (uint32_t i = 1; i <= n && !KbArret(); ++i) {
      ElemBase* e = base.GetElemBase(i);
      if (Admis(e, prm)) action.MAJTailleObjet(*e);
    }
  }
  base.Unlock();
  return action.TermineTailleObjet();
}

void GetEltPers(BaseDD& base, PrmPers& prm) {
  if (prm.IsRien()) return;
  if (!prm.IsObjet()) {
    Bug(692, __LINE__);
    return;
  }
  ActionBDD action;
  action.Init(&prm);
  if (prm.IsCacheSansCoupe()) {
    action.SetPers();
  } else if (prm.ExistePlanCoupe()) {
    action.SetCoupe();
  } else {
    Bug(693, __LINE__);
    action.SetPers();
  }
  DoPers(base, action, prm);
}

namespace {

// The objects pass over the admitted elements, each through f; the grey shading unless stopped.
void PasseObjets(BaseDD& base, PrmPers& prm, int32_t code,
                 const std::function<void(ElemBase&)>& f) {
  if (prm.IsRien()) return;
  if (!prm.IsObjet()) {
    Bug(code, __LINE__);
    return;
  }
  prm.UnSetObsInStone();
  const uint32_t n = base.GetNbElem();
  bool arret = false;
  for (uint32_t i = 1; i <= n; ++i) {
    if (KbArret()) {
      arret = true;
      break;
    }
    ElemBase* e = base.GetElemBase(i);
    if (Admis(e, prm)) f(*e);
  }
  base.Unlock();
  if (!arret) prm.AppliqueGrisaille();
}

}  // namespace

void GetObj(BaseDD& base, PrmPers& prm) {
  const uint8_t tous = prm.IsOnlySelect() ? 0 : 1;
  PasseObjets(base, prm, 531, [&](ElemBase& e) { e.FCreeObj(prm, tous); });
}

void GetObjMasqueSansCoupe(BaseDD& base, PrmPers& prm) {
  const uint8_t tous = prm.IsOnlySelect() ? 0 : 1;
  PasseObjets(base, prm, 530,
              [&](ElemBase& e) { e.FCreeObjMasque(prm, prm.GetClip(), tous); });
}

void GetObjMasque(BaseDD& base, PrmPers& prm) {
  if (prm.IsRien()) return;
  if (!prm.IsObjet()) {
    Bug(532, __LINE__);
    return;
  }
  if (prm.IsCacheSansCoupe()) return GetObjMasqueSansCoupe(base, prm);
  if (!prm.ExistePlanCoupe()) {
    Bug(533, __LINE__);
    return GetObjMasqueSansCoupe(base, prm);
  }
  const uint8_t tous = prm.IsOnlySelect() ? 0 : 1;
  PasseObjets(base, prm, 532,
              [&](ElemBase& e) { e.FCreeObjMasqueCoupe(prm, prm.GetClip(), tous); });
}

// A block large enough is kept: its pages are already the process's, so a run after the first
// does not pay for them again. One too small goes back before another is taken.
bool ArenePers::Reserve(uint32_t octets) {
  if (fZone != nullptr && fCapacite >= octets) {
    fTaille = octets;
    return true;
  }
  Libere();
  fZone.reset(new (std::nothrow) uint64_t[octets / 8 + 1]);
  if (fZone == nullptr) return false;
  fCapacite = fTaille = octets;
  return true;
}

void ArenePers::Libere() {
  fZone.reset();
  fCapacite = fTaille = 0;
}

namespace {

// The object and mask totals brought down in their ratio so that the arena holds in `octets`
// (the volume total and the reserve as they are); false when even that cannot be.
bool RameneDans(PrmPers& prm, uint64_t octets) {
  const uint64_t fixe = uint64_t{prm.GetTailleVolume()} + PrmPers::kTailleReserve;
  const uint64_t variable = uint64_t{prm.GetTailleObjet()} + prm.GetTailleMasque();
  if (octets <= fixe || variable == 0) return false;
  const double part = static_cast<double>(octets - fixe) / static_cast<double>(variable);
  const auto objets = static_cast<uint32_t>(prm.GetTailleObjet() * part);
  const auto masques = static_cast<uint32_t>(prm.GetTailleMasque() * part);
  const uint32_t volumes = prm.GetTailleVolume();
  prm.RAZTailles();
  prm.AjusterTaiVol(volumes);
  prm.AjusterTaiObj(objets);
  prm.AjusterTaiMasque(masques);
  return prm.GetTaillePlace() <= octets;
}

// The arena asked of `reserve` for the context's totals and the pass run in it; when the pass had
// records refused for lack of room, the areas doubled and the pass run once more, in a new arena.
// Totals beyond what `disponible` says can be had are first brought down into it. The records a
// first pass left in the calling thread's overflow pools are dropped with it (when the run is no
// other run's part: the pools are then the run's alone).
int16_t AvecReprise(PrmPers& prm, const std::function<char*(uint32_t)>& reserve,
                    const std::function<void()>& passe,
                    const std::function<uint64_t()>& disponible = {}) {
  if (disponible) {
    const uint64_t permis = disponible();
    if (prm.GetTaillePlace() > permis && !RameneDans(prm, permis)) return kPersSansMemoire;
  }
  int16_t resultat = kPersFait;
  for (int32_t essai = 0; essai < 2; ++essai) {
    if (essai == 1) {
      prm.DoubleTailles();
      if (tRunsEnCours == 1) {
        CoupSeg::RAZSurplu();
        CoupFac::RAZSurplu();
      }
    }
    const uint32_t taille = prm.GetTaillePlace();
    char* const place = reserve(taille);
    if (place == nullptr) return kPersSansMemoire;
    prm.SetPlace(place, taille);
    const int32_t manques = NbManques();
    passe();
    if (KbArret()) return kPersArret;
    if (NbManques() == manques) return kPersFait;
    resultat = kPersTropPetit;
  }
  return resultat;
}

}  // namespace

int16_t CalculAvecReprise(PrmPers& prm, ArenePers& arene, const std::function<void()>& passe) {
  return AvecReprise(
      prm,
      [&](uint32_t octets) {
        return arene.Reserve(octets) ? arene.GetPlace() : nullptr;
      },
      passe);
}

int16_t CalculPers(BaseDD& base, PrmPers& prm, ArenePers& arene, int32_t* nombre, bool visible) {
  return CalculPersDocument(
      base, prm,
      [&](uint32_t octets) {
        return arene.Reserve(octets) ? arene.GetPlace() : nullptr;
      },
      {}, nombre, visible);
}

int16_t CalculPersDocument(BaseDD& base, PrmPers& prm, const std::function<char*(uint32_t)>& arene,
                           const std::function<void(int32_t, double)>& etape, int32_t* nombre,
                           bool visible, const std::function<uint64_t()>& disponible) {
  const RunEnCours enCours;
  // The lists this run shortens for lack of pool room (counted from here: a placed drawing computed
  // inside a run shares its pools and the count).
  const int32_t raccourcis = PersIncomplet::GetNb();
  // The masks' boxes, in a list kept from run to run (a large model's is tens of megabytes, whose
  // pages a run would take again); a run made within a run takes another.
  std::unique_ptr<std::vector<Envelope>> boites = gBoites.Prends();
  boites->clear();
  // The element pass advances step 1, the visibility pass step 2.
  int32_t courante = 1;
  const std::function<void(double)> suivi = [&](double part) {
    if (etape && part > 0.0) etape(courante, part);
  };
  // The context keeps neither once the run is over.
  struct Rend {
    PrmPers& prm;
    std::unique_ptr<std::vector<Envelope>>& boites;
    ~Rend() {
      prm.SetBoitesMasque(nullptr);
      prm.SetSuivi(nullptr);
      gBoites.Rends(std::move(boites));
    }
  } rend{prm, boites};
  prm.SetBoitesMasque(boites.get());
  prm.SetSuivi(&suivi);
  const int32_t compte = GetTaillePers(base, prm);
  if (nombre != nullptr) *nombre = compte;
  if (KbArret()) return kPersArret;
  // Records refused for lack of room: the element pass made again once in twice the room; still
  // short, the picture is partial and the run says so.
  const int16_t elements = AvecReprise(prm, arene, [&] { GetEltPers(base, prm); }, disponible);
  if (elements == kPersSansMemoire || elements == kPersArret) return elements;
  prm.AppliqueClippingConique();
  if (KbArret()) return kPersArret;
  courante = 2;
  if (etape) etape(2, 0.0);
  if (visible) prm.CalculVisible();
  // A pass stopped says nothing of a visibility done.
  if (KbArret()) return kPersArret;
  if (etape) etape(3, 0.0);
  if (KbArret()) return kPersArret;
  return elements == kPersTropPetit || PersIncomplet::GetNb() != raccourcis
             ? static_cast<int16_t>(kPersTropPetit)
             : static_cast<int16_t>(kPersFait);
}

void EstimesCourtsEssai(size_t premier) { gEstimesCourts.store(premier); }

GardePers GetGardePers() {
  GardePers g;
  g.pieces = gPieces.GetOctets();
  g.brouillons = gBrouillons.GetOctets();
  g.boites = gBoites.GetOctets();
  return g;
}

void LibereGardePers() {
  gPieces.Vide();
  gBrouillons.Vide();
  gBoites.Vide();
}
