// PersElem, the header of every record the hidden-line engine packs into its areas (masks, volumes,
// output objects), and PTaille, the same size protocol for records without the object base. Records
// are constructed in place one after another; each knows its size in bytes, so that any code can
// step through an area, measure the room left and commit a new member without knowing its type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>


// The size and the capacity of a record and the operations on them, shared by PersElem and PTaille;
// R is the record class, whose virtual CalculTaille recomputes a stale size.
//
// The size is 0 (stale: recomputed by the next GetTaille) or the bytes the record occupies now, its
// members included. The capacity is the bytes it may occupy from its first byte, room for members
// included. Every record class has a size that is a multiple of 8 (its own fields hold pointers and
// doubles, its entries are planes and points), so each record of an area starts 8-aligned when the
// area does.
template <class R>
class ProtocoleTaille {
 public:
  uint32_t GetTaille() {
    if (fTaille == 0) Self().CalculTaille();
    return fTaille;
  }
  uint32_t GetTailleMax() const { return fTailleMax; }
  void SetTailleMini() { Self().SetTaille(Self().GetTailleMini()); }

  // The address n bytes after the record's first byte; the address where the next record starts.
  void* GetSuite(uint32_t n) { return reinterpret_cast<char*>(&Self()) + n; }
  void* GetSuivant() { return GetSuite(GetTaille()); }

  // The free room: capacity minus size, and 0 once the size has reached the capacity (a record
  // whose capacity was cut below its contents has no room, not four gigabytes of it). The capacity
  // is read before a stale size is recomputed.
  uint32_t GetTailleDispo() {
    const uint32_t max = fTailleMax;
    const uint32_t taille = GetTaille();
    return taille >= max ? 0 : max - taille;
  }
  bool IsTailleDispo(uint32_t n) { return GetTailleDispo() >= n; }
  bool IsNotTailleDispo(uint32_t n) { return GetTailleDispo() < n; }

 protected:
  ProtocoleTaille() = default;
  ~ProtocoleTaille() = default;

  R& Self() { return static_cast<R&>(*this); }
  // The base body of SetTaille: capacity n; a size above it is marked stale.
  uint32_t ChangeTailleMax(uint32_t n) {
    fTailleMax = n;
    if (n < fTaille) fTaille = 0;
    return n;
  }

  uint32_t fTaille = 0;
  uint32_t fTailleMax = 0;
};

// The header of the engine's records: dispatch, size, capacity, member count and owner element ID,
// in this order, 24 bytes. A record lives in an area and owns no memory block of its own, so it
// carries no object handle. A record class states its sizes through EvalueTaille() (a fresh
// record), EvalueTaille(n) (with n entries), GetTailleMini() (the smallest capacity it can live in)
// and CalculTaille() (recompute the size and store it).
//
// Building a member of a list or group: construct it in place at the group's GetSuivant() with the
// group's GetTailleDispo() as capacity, fill it, then let the group commit it (AjouteMembre below,
// wrapped by each group class with its own anomaly codes). A record is never destroyed on its own:
// it lives until its area is laid out afresh.
class PersElem : public ProtocoleTaille<PersElem> {
 public:
  // Records live in areas; none is ever allocated on its own.
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  // Zero-fills the class's fixed part at place.
  static void* operator new(std::size_t n, void* place) noexcept {
    std::memset(place, 0, n);
    return place;
  }
  // The same without the zero-fill, for a constructor that writes every byte of the fixed part
  // itself (see PersSeg::Nouveau).
  struct SansEffacer {};
  static void* operator new(std::size_t, void* place, SansEffacer) noexcept { return place; }
  // Nothing to give back: the area holds the record.
  static void operator delete(void*) {}
  static void operator delete(void*, void*) {}
  static void operator delete(void*, void*, SansEffacer) {}

  static uint32_t EvalueTaille() { return sizeof(PersElem); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(PersElem); }

  // Inline: records made on the stack by the thousand end here.
  virtual ~PersElem() = default;
  // Bytes a copy of the record needs: its size, unless a group states its own rule.
  virtual uint32_t GetTailleCopie() { return GetTaille(); }
  virtual void CalculTaille() = 0;
  // Capacity n; a size above it is marked stale. Returns n.
  virtual uint32_t SetTaille(uint32_t n) { return ChangeTailleMax(n); }
  // Capacity cut to the current size.
  virtual void SetVraieTaille() { SetTaille(GetTaille()); }
  virtual uint32_t GetTailleMini() = 0;

  int32_t GetNbElem() const { return fNbElem; }
  // The database ID of the element whose volume the record comes from; 0 when none was set.
  int32_t GetIDElem() const { return fIDElem; }
  void SetIDElem(int32_t id) { fIDElem = id; }

 protected:
  PersElem() = default;

  // The header part of a class's Init(capacity): no member, the given size (the fixed part, or 0
  // for stale), the capacity through SetTaille.
  void InitEntete(uint32_t taille, uint32_t capacite);
  // Commits the member built at GetSuivant(): when the free room holds its size, the count grows
  // by one and the size by the member's; otherwise nothing changes and the answer is false, for the
  // group to report its anomaly.
  bool AjouteMembre(PersElem& membre) {
    const uint32_t taille = membre.GetTaille();
    if (IsNotTailleDispo(taille)) return false;
    EngageMembre(taille);
    return true;
  }
  // The same for a member of that size whose room the caller has just checked (the size is fresh
  // after the check).
  void EngageMembre(uint32_t taille) {
    fTaille += taille;
    ++fNbElem;
  }

  int32_t fNbElem = 0;
  int32_t fIDElem = 0;
};

// The same size protocol for records without member count or owner: dispatch, size and capacity.
class PTaille : public ProtocoleTaille<PTaille> {
 public:
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t n, void* place) noexcept {
    std::memset(place, 0, n);
    return place;
  }
  static void operator delete(void*) {}
  static void operator delete(void*, void*) {}

  static uint32_t EvalueTaille() { return sizeof(PTaille); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(PTaille); }

  virtual ~PTaille();
  virtual uint32_t SetTaille(uint32_t n) { return ChangeTailleMax(n); }
  virtual void SetVraieTaille() { SetTaille(GetTaille()); }
  virtual uint32_t GetTailleCopie() { return GetTaille(); }
  virtual void CalculTaille() = 0;
  virtual uint32_t GetTailleMini() = 0;

 protected:
  PTaille() = default;
};
