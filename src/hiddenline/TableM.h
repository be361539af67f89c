// TableM, the overflow pools of the visibility records: a table header followed by its elements,
// each a complete segment or face record with a larger room. A record whose list outgrows its own
// room moves the list into a pool element and keeps its index. Tables form a chain; when the whole
// chain is taken, a table as large as the chain is grown (on the heap, in huge pages from half a
// huge page up) and appended, and only when that is refused does a record keep a shortened list,
// the calculation being then marked incomplete (PersIncomplet).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Whether the current calculation lost detail: a list or a strip table had to be shortened because
// no room could be had for it. Cleared with the pools at the start of every calculation; the
// calculation's driver reads it and says the result is incomplete.
class PersIncomplet {
 public:
  static void RAZ() { fNb = 0; }
  static void Signale() { ++fNb; }
  static bool Est() { return fNb != 0; }
  // Shortenings since the reset.
  static int32_t GetNb() { return fNb; }

 private:
  static std::atomic<int32_t> fNb;
};

class CP {};
class Decoupage : public CP {};

// The header of a pool table. Indices name elements of the whole chain: an index at or above this
// table's capacity goes to the next table, less the capacity. The counters serve diagnosis and the
// engine's benchmark only.
class TableM : public Decoupage {
 public:
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void*) {}
  static void operator delete(void*, void*) {}

  virtual ~TableM() = default;
  // Element i becomes an empty record with the table's room, marked free.
  virtual void InitElement(int32_t i) = 0;
  // Bytes of an element before its values.
  virtual uint32_t GetEnteteElt() const = 0;
  // Element i is free.
  virtual bool IsDisponible(int32_t i) = 0;
  // Element i is marked free; marked taken.
  virtual void MarqueLibre(int32_t i) = 0;
  virtual void MarquePris(int32_t i) = 0;
  // A table of the same family with elements of v values, built at place (its capacity is set by
  // Init(n)).
  virtual TableM* Construit(void* place, int32_t v) const = 0;

  // Bytes of a table of n elements (one at least); how many whole elements fit in a room.
  uint32_t EvalueTaille(int32_t n) const;
  int32_t GetNbTab(uint32_t octets) const;
  // Values per element; bytes per element.
  int32_t GetTailleElt() const { return fTailleElt; }
  uint32_t GetOctetsElt() const { return GetEnteteElt() + 4u * static_cast<uint32_t>(fTailleElt); }

  // Capacity n, then Init().
  void Init(int32_t n);
  // Chain base 0, no next table, nothing taken, counters cleared. Elements are made empty as they
  // are first taken (an element past the highest one taken is never read).
  void Init();
  void RAZStatistique();

  // Takes an element (new ones in order, then given-back ones from the lowest, then the next
  // table's, then a grown table's); -1 when none can be had.
  int32_t Cherche() { return Cherche(0); }
  // Takes an element able to hold n values: the first table of the chain whose elements hold n
  // answers first, a grown table holds n; only when both fail may a smaller element answer.
  int32_t Cherche(int32_t n);
  // Gives element i back; an index past the chain's end reports anomaly 0.
  void UnSet(int32_t i);
  // The element at chain index i (its first byte), none for a negative index (reported by the
  // caller's class) or past the chain's end.
  void* GetElt(int32_t i);

  // The room of this table's next n new elements backed ahead of their writing (only a hint: a
  // given-back element may answer first).
  void PrepareNouveaux(int32_t n);

  // Nothing taken in this table and in every table after it; elements keep their content.
  void UnSetAll();
  // The given table and every one after it leave the chain (nothing when it is not in it).
  void SuprimeChainageSuivant(TableM* t);
  // Appends t at the end of this chain; its chain base follows the last table's.
  void SetChainageSuivant(TableM* t);
  // Resets the chain for a new calculation: grown tables are released, the others emptied.
  // (A pool being placed anew must release the old pool's grown tables while it is still there.)
  void RAZChaine();
  // Releases the grown tables of the chain.
  void LibereCroissance();

  int32_t GetMaxTab() const { return fMaxTab; }
  void SetMaxTab(int32_t n) { fMaxTab = n; }
  int32_t GetNbTab() const { return fNbTab; }
  int32_t GetNbAppel() const { return fNbAppel; }
  int32_t GetAppelMax() const { return fAppelMax; }
  int32_t GetAppelExces() const { return fAppelExces; }
  int32_t GetLgMax() const { return fLgMax; }
  void MAJLgMax(int32_t n) {
    if (n > fLgMax) fLgMax = n;
  }
  int32_t GetChainage() const { return fBase; }
  void SetChainagePrecedent(int32_t base) { fBase = base; }
  TableM* GetSuiteChainage() const { return fSuite; }
  bool EstCroissance() const { return fCroissance != 0; }

  // Bytes the grown tables of every pool may take in all; 0 forbids growth.
  static void SetCroissanceMax(uint64_t octets) { fCroissanceMax = octets; }
  static uint64_t GetCroissanceMax() { return fCroissanceMax; }
  static uint64_t GetCroissanceUtilisee() { return fCroissanceUtilisee; }
  // Tables grown since the program started (instrumentation).
  static int32_t GetNbCroissance() { return fNbCroissance; }
  static constexpr uint64_t kCroissanceDefaut = 256ull << 20;

 protected:
  TableM(int32_t valeursParElt, const char* classe) : fTailleElt(valeursParElt), fClasse(classe) {}
  char* Elt(int32_t i) {
    return reinterpret_cast<char*>(this) + sizeof(TableM) +
           static_cast<std::size_t>(i) * GetOctetsElt();
  }
  void Signale(int32_t code, int32_t ligne) const;
  const char* GetClasse() const { return fClasse; }

 private:
  int32_t ChercheIci(int32_t n);
  TableM* Agrandit(int32_t n);

  int32_t fMaxTab = 0;      // capacity
  int32_t fNbTab = 0;       // one past the highest element taken
  int32_t fLibre = 0;       // lowest index that may hold a given-back element
  int32_t fNbAppel = 0;     // takes
  int32_t fAppelMax = 0;    // peak of fNbTab
  int32_t fAppelExces = 0;  // takes that found nothing
  int32_t fLgMax = 0;       // longest list stored through Set
  int32_t fBase = 0;        // chain index of element 0
  int32_t fTailleElt;       // values per element
  int32_t fCroissance = 0;  // 1: grown, released at the next reset
  TableM* fSuite = nullptr;
  const char* fClasse;

  static uint64_t fCroissanceMax;
  static std::atomic<uint64_t> fCroissanceUtilisee;
  static std::atomic<int32_t> fNbCroissance;
};
