// Record lists: Table (fixed-size entries in one block), the record bases ElemListe and SElemListe,
// and Liste, which packs variable-size records in one relocatable block found through a Table of
// offsets. Every table of a document and the database's elements live in such lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "foundation/TObject.h"

class TKivDoc;
class TKivFile;
class Liste;
class EULong;
class EUShort;
namespace platform {
struct ScreenPoint;
}

// Records start on multiples of this many bytes inside a list's block; a record whose size is not a
// multiple of it is followed by padding bytes (zero) that belong to no record.
constexpr uint32_t kAlignementListe = 8;
constexpr uint32_t ArrondiListe(uint32_t taille) {
  return (taille + (kAlignementListe - 1)) & ~(kAlignementListe - 1);
}

// ---------------------------------------------------------------------------------------------
// Growable array of fixed-size entries numbered from 1, with a cursor. "Locked" means the block's
// lock count went up by one; the caller releases it with Unlock.
class Table : public TObject {
 public:
  Table();
  ~Table();

  int16_t ITable(uint32_t tailleElem);

  uint32_t GetNbElem() const { return fNbElem; }
  void SetNbElem(uint32_t n) { fNbElem = fCurseur = n; }
  uint32_t GetCapacite() const { return fCapacite; }
  uint32_t GetTailleElem() const { return fTailleElem; }
  uint32_t GetCurseur() const { return fCurseur; }
  TMemo& GetBloc() { return fBloc; }

  void* GetElement(uint32_t i) {
    if (i == 0 || i > fNbElem) return nullptr;
    char* base = nullptr;
    if (fBloc.Lock(base) != 0) return nullptr;
    return base + static_cast<size_t>(i - 1) * fTailleElem;
  }
  void* GetElementFast(uint32_t i) const {
    return fBloc.GetAddress() + static_cast<size_t>(i - 1) * fTailleElem;
  }
  void* GetCourant() { return GetElement(fCurseur); }
  void* GetPremier();
  void* GetSuivant();
  void SetElement(uint32_t i, const void* source);

  void* GetNouveau();
  uint32_t Ajouter(const void* source);
  int16_t AjouterNewElement(const void* source, int (*compare)(const void*, const void*));
  int16_t SupprimeElement(uint32_t i);
  int16_t AjouterPossible();
  int16_t AjouterPossible(uint32_t n);
  int16_t AgrandirTable(uint32_t n);
  int16_t Compacte();
  // Count and cursor 0; the capacity and the block go too unless garderPlace.
  int16_t Vider(bool garderPlace = false);
  int16_t TClone(Table* copy);

  int16_t Unlock() { return fBloc.Unlock(); }
  int16_t UnlockAll() { return fBloc.UnlockAll(); }

  // Exchanges the whole contents of two tables.
  void Echanger(Table& other);

 private:
  int16_t Redimensionner(uint32_t capacite);

  TMemo fBloc;
  uint32_t fCapacite;
  uint32_t fTailleElem;
  uint32_t fNbElem;
  uint32_t fCurseur;
};

// ---------------------------------------------------------------------------------------------
// Base of every record kept in a Liste. Records live inside the list's block and are moved and
// copied there as raw bytes, so a record class holds no pointer into itself or into another record
// and duplicates what it owns outside the block through EClone. Destroying a record in place runs
// its destructor chain and frees nothing: the bytes belong to the list.
class ElemListe {
 public:
  ElemListe();
  virtual ~ElemListe();

  // Records are built in place in a list's block (or on the stack), never on the heap.
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void*) {}
  static void operator delete(void*, void*) {}

  virtual void CorrigeID(Table* map);
  virtual int16_t EClone(Liste* copy);
  virtual uint32_t GetType() const;
  virtual void GetName(char* buffer);
  virtual void GetNameForTri(char* buffer, int16_t order);
  virtual void SetName(const char* name);
  virtual bool EstEffacable();
  virtual bool EstAffichable();
  virtual void Affichable(uint8_t flag);
  virtual int16_t Effacer();
  virtual int16_t IsNotUsed(void* data);
  virtual void MAJNbUsed(void* owner);
  virtual int16_t Edit(TKivDoc* doc);
  virtual int16_t EditPlus(TKivDoc* doc, Liste* liste);
  virtual void* GetDataPtr();
  virtual int16_t Read(TKivFile* file);
  virtual int16_t Write(TKivFile* file);
  virtual void DoNeedDiskSpace(int32_t& size);

  uint32_t GetTaille() const { return fTaille; }
  void SetTaille(uint32_t taille) { fTaille = taille; }
  uint32_t GetTailleMax() const { return fTailleMax; }
  void SetTailleMax(uint32_t taille) { fTailleMax = taille; }
  uint32_t GetID() const { return fID; }
  void SetID(uint32_t id) { fID = id; }

 protected:
  ElemListe(const ElemListe&) = default;
  ElemListe& operator=(const ElemListe&) = default;

 private:
  uint32_t fTaille;     // bytes the record occupies in the list's block
  uint32_t fTailleMax;  // bytes reserved for the record when it was made
  uint32_t fID;         // 1-based number in its list; 0 before it is added
};

// Where the name dialog of ElemListe::Edit was last closed; (0, 0) until then, meaning it opens
// where its template puts it.
extern platform::ScreenPoint gElemListeEditLocation;

// Record with a use counter; for sort orders 4 and 5 its sort key is the counter.
class SElemListe : public ElemListe {
 public:
  SElemListe();
  ~SElemListe() override;

  void GetNameForTri(char* buffer, int16_t order) override;

  int32_t GetCompteur() const { return fCompteur; }
  void SetCompteur(int32_t compteur) { fCompteur = compteur; }

 private:
  int32_t fCompteur;
};

// Walker applied to every record by Liste::DoToAll.
using ActionListe = void (*)(ElemListe* record, void* data);

void ActionDel(ElemListe* record, void* data = nullptr);
void ActionClone(ElemListe* record, void* copy);
void CompterNbUsed(ElemListe* record, void* owner);

// ---------------------------------------------------------------------------------------------
// Variable-size records packed in ID order in one relocatable block, found through an index of
// byte offsets. Every reading access adds a lock to the block; Unlock releases them all at once.
// A record address is valid only while the list holds a lock: fetch records again after any
// operation that may grow or unlock the list.
class Liste {
 public:
  Liste();
  explicit Liste(Liste* other);  // byte copies of the other's blocks; EClone is not called
  // Destroys every record in place (typed lists need not), then frees both blocks.
  virtual ~Liste();
  Liste(const Liste&) = delete;
  Liste& operator=(const Liste&) = delete;

  int16_t IListe(uint32_t type, void* proprietaire, int32_t tailleInitiale);
  int16_t I_Liste(Liste* other);

  // ---- Virtual operations ----
  virtual int32_t Compacter();
  virtual int16_t LClone(Liste* copy);
  virtual void Modified(uint8_t flag);
  virtual uint32_t DialAdd(TKivDoc* doc);
  virtual uint32_t ExisteElem(ElemListe* record);
  virtual void Trier(int16_t order);
  virtual ElemListe* GetElementTrier(uint32_t position);
  virtual int16_t GetOrdre();
  virtual int32_t MAJNbUsed();
  virtual int16_t ReadListe(TKivFile* file);
  virtual int16_t WriteListe(TKivFile* file, uint32_t tag);
  virtual void DoNeedDiskSpace(int32_t& size);

  // For the calling thread while it lives (a worker of a perspective's element pass, while the
  // walk holds the database): its accesses are counted by the thread it works for.
  class PourAutre {
   public:
    PourAutre() : fAvant(tPourAutre) { tPourAutre = true; }
    ~PourAutre() { tPourAutre = fAvant; }
    PourAutre(const PourAutre&) = delete;
    PourAutre& operator=(const PourAutre&) = delete;

   private:
    const bool fAvant;
  };

  // ---- Making and filling ----
  void* GetNouveau(uint32_t n);
  // Makes room for n more bytes of records without clearing it, for a reader that builds every
  // record it adds there; 0, kMemoVerrouille while the list is locked, or kMemoPasDeMemoire.
  int16_t ReserverPlace(uint32_t n);
  uint32_t AjouterNouveau();
  uint32_t Ajouter(ElemListe* record);
  uint32_t StoreData(const void* data, uint32_t length);
  int16_t AgrandirElement(uint32_t id, int32_t delta, uint32_t tail);
  void SupprimeLastElement(uint32_t id);
  int16_t AjouterPossible(uint32_t n) { return fIndex.AjouterPossible(n); }
  int16_t AgrandirTable(uint32_t n) { return fIndex.AgrandirTable(n); }

  // ---- Reading ----
  // The index is read without a lock of its own: the offset is taken before anything can move it.
  ElemListe* GetElement(uint32_t id) {
    if (id - 1u >= fIndex.GetNbElem()) return nullptr;  // 0 wraps round and is refused too
    const uint32_t offset =
        reinterpret_cast<const uint32_t*>(fIndex.GetBloc().GetAddress())[id - 1];
    char* base = Verrouiller();
    return base ? reinterpret_cast<ElemListe*>(base + offset) : nullptr;
  }
  ElemListe* GetElementFast(uint32_t id) const {
    return reinterpret_cast<ElemListe*>(fBloc.GetAddress() +
                                        *static_cast<const uint32_t*>(fIndex.GetElementFast(id)));
  }
  ElemListe* GetPremier();
  ElemListe* GetSuivant();
  ElemListe* GetCourant();
  ElemListe* OffsetToElemListePtr(uint32_t offset);
  TMemo* GetCopyElement(uint32_t id);
  void Unlock() {
    fNbLock = 0;
    fIndex.UnlockAll();
  }
  bool IsLocked() const { return fNbLock != 0; }
  int32_t GetNbLock() const { return fNbLock; }

  uint32_t GetNbElem() const { return fIndex.GetNbElem(); }
  uint32_t GetTailleData() const { return fTailleData; }
  uint32_t GetType() const { return fType; }
  void* GetProprietaire() const { return fProprietaire; }
  bool IsModified() const { return fModified != 0; }
  int32_t ModifiedCount() const { return fModifiedCount; }
  // Moves whenever records are added, removed or replaced as a whole (the list filled, emptied,
  // compacted, cloned into, read, or its storage exchanged), never for a write inside a record.
  uint32_t GetRemaniements() const { return fRemaniements; }
  virtual uint32_t GetIDRef(uint32_t position);
  // Bytes of the record block (used part and room to grow).
  int32_t GetTailleBloc() const;
  uint32_t GetCapaciteIndex() const { return fIndex.GetCapacite(); }

  // ---- Whole-list operations ----
  // Destroys every record in place and empties the list; the record block and the index give
  // their memory back, unless garderPlace keeps both for records to come (a list refilled at once
  // then takes no new pages).
  void Vider(bool garderPlace = false);
  int32_t DoToAll(ActionListe action, void* data);
  // Keeps a record ID held in a typed value inside the list: 1 when it exceeds the number of
  // records, then 0 when the list is empty (values made anew, with their type's default limits).
  void ForceInListe(EULong* value);
  void ForceInListe(EUShort* value);

  // ---- Name lookups and sorted views ----
  uint32_t GetNbElemTrier();
  uint32_t GetNamedElementIndex(const char* name, uint32_t from);

  // ---- Reading a list chunk ----
  // Builds one record of a typed list in place at `place` and returns it.
  using ConstruireElem = ElemListe* (*)(void* place);
  // Reads the chunk that follows its tag: length, count, then count records of the class that
  // `construire` builds (fixed size `taille`), each through its Read. The chunk's bytes are taken
  // from the file first (those that are there when the file ends inside it) and the records are
  // read from them alone. A non-empty chunk (an empty one too when `viderToujours`) replaces the
  // list's records with those read whole, up to the first record that fails; a chunk that does not
  // add up (such a record, a count or length its bytes disagree with, bytes left over) returns -1
  // or the file status with them. A length or count that cannot be read, or no memory for the
  // chunk, leaves the list as it was.
  int16_t LireChunk(TKivFile* file, uint32_t taille, ConstruireElem construire,
                    bool viderToujours = false);
  template <class R>
  int16_t LireChunk(TKivFile* file, bool viderToujours = false) {
    return LireChunk(
        file, static_cast<uint32_t>(sizeof(R)),
        [](void* place) -> ElemListe* { return new (place) R; }, viderToujours);
  }

 protected:
  Table& GetIndex() { return fIndex; }
  TMemo& GetBloc() { return fBloc; }
  void SetTailleData(uint32_t taille) {
    fTailleData = taille;
    ++fRemaniements;
  }
  void SetModifiedCount(int32_t n) { fModifiedCount = n; }
  void SetModifiedFlag(uint8_t flag) { fModified = flag; }
  // Counts one more access and returns the record block's current address. While any access is
  // counted, every operation of the list that would resize, free or exchange the record block
  // refuses (or first releases the accesses, where it says so), so that no record moves under an
  // access; an access costs no call. A thread that works for another which holds its lists
  // accessed throughout (a worker of a perspective's element pass, while the walk holds the
  // database) counts none of its own: the count is not shared between threads.
  char* Verrouiller() {
    if (!tPourAutre) ++fNbLock;
    return fBloc.GetAddress();
  }

 private:
  Table fIndex;
  TMemo fBloc;
  static thread_local bool tPourAutre;
  int32_t fNbLock;
  uint32_t fTailleData;
  uint32_t fType;
  void* fProprietaire;
  uint8_t fModified;
  int32_t fModifiedCount;
  uint32_t fRemaniements = 0;
};
