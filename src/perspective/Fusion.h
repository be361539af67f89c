// The chunks of the element pass on the threads, and their merge into the run's areas: a chunk's
// own mask and volume areas, what each of its elements added, its room in the run's objects area,
// and the merge that brings its records to the areas' ends in the elements' order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/VolPers.h"

class PrmPers;

namespace parcours {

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
  explicit Fusion(PrmPers& prm);

  // In order: the chunk's mask and volume room at the areas' ends, unless room lacks or lacked
  // before.
  void Reserve(Tranche& t);
  // Any thread: the masks and volumes of a chunk with its room, copied there.
  void Copie(Tranche& t);
  // In order: the chunk's records committed, element by element, the masks' boxes noted. Room left
  // before the chunk's first object (the chunk's group header, or the room of chunks without
  // objects) is spanned by a closing record first.
  void Engage(Tranche& t);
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
  void Comble(char* jusque);
  // A chunk without room: the record copied at the area's end when it fits (then true), else
  // reported.
  template <class Zone, class Membre>
  bool Place(Tranche& t, Zone& zone, Membre* m, int32_t a, int32_t code);
  // The pages to ask for before the n bytes at dest, at an area's end, are written: those not
  // asked for yet, with the next 8 MB (never past the area's limit); none when they were. The
  // thread that copies there asks for them, outside the lock.
  static std::pair<char*, char*> Pages(char*& pret, char* dest, uint32_t n, char* limite);

  PrmPers& fPrm;
  PersGroupe* const fObjets;
  EqListe* const fMasques;
  VolGroupe* const fVolumes;  // none when volumes do not outlive their element
  char* fFin[2];                       // the reserved ends of the mask and volume areas
  char* fPrets[2] = {nullptr, nullptr};  // how far their pages were asked for
  bool fPlein = false;                 // room lacked: a record at a time from then on
  bool fPierre = false;
};

}  // namespace parcours
