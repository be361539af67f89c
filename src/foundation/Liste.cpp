// Record lists: the fixed-entry Table, the record bases, and Liste with its access, growth,
// compaction, copying, walking, name lookups and list chunk.
//
// Layout of a list: record i starts at index entry i (a byte offset into the record block); records
// lie in ID order, each at the first multiple of kAlignementListe after the previous one's last
// byte; record i's ID field is i; the used length covers every record and its padding.
#include "foundation/Liste.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/EValue.h"
#include "foundation/KivPrintf.h"
#include "foundation/TKivFile.h"
#include "platform/PrepareMemory.h"

namespace {

// A full Table grows by 10 entries, or by half its capacity once that is more; the record block of
// a list grows through GetNouveau to 10000 bytes beyond the need, or half the bytes in use once that
// is more. Growing by a fixed step made filling a list of n records cost n² / step copies: a legacy
// file of 64k layer presets took a minute to read under the sanitizers.
constexpr uint32_t kPasTable = 10;
constexpr uint32_t kPasBloc = 10000;

uint32_t PasTable(uint32_t capacite) { return capacite / 2 > kPasTable ? capacite / 2 : kPasTable; }

uint64_t PasBloc(uint64_t utilise) { return utilise / 2 > kPasBloc ? utilise / 2 : kPasBloc; }

constexpr uint32_t kTailleNom = 256;

// The record at the index entry a walk has just reached (null past the end): the offset is read,
// the index unlocked, then the record resolved.
ElemListe* ElemDeLEntree(Liste& liste, Table& index, const void* entree) {
  if (entree == nullptr) return nullptr;
  const uint32_t at = *static_cast<const uint32_t*>(entree);
  index.Unlock();
  return liste.OffsetToElemListePtr(at);
}

}  // namespace

// =============================================================================================
// Table

Table::Table() : fCapacite(0), fTailleElem(0), fNbElem(0), fCurseur(0) {}

Table::~Table() { fBloc.UnlockAll(); }

int16_t Table::ITable(uint32_t tailleElem) {
  fTailleElem = tailleElem;
  fNbElem = fCurseur = 0;
  const int64_t bytes = 10 * static_cast<int64_t>(tailleElem);
  if (bytes > INT32_MAX) return kMemoPasDeMemoire;
  const int16_t status = fBloc.Init(static_cast<int32_t>(bytes));
  fCapacite = status == 0 ? 10 : 0;
  return status;
}

int16_t Table::Redimensionner(uint32_t capacite) {
  const int64_t bytes = static_cast<int64_t>(capacite) * fTailleElem;
  if (bytes > INT32_MAX) return kMemoPasDeMemoire;
  const int16_t status = fBloc.Resize(static_cast<int32_t>(bytes));
  if (status == 0) fCapacite = capacite;
  return status;
}

void* Table::GetPremier() {
  fCurseur = 0;
  if (fNbElem == 0) return nullptr;
  fCurseur = 1;
  return GetElement(1);
}

void* Table::GetSuivant() {
  if (fCurseur >= fNbElem) return nullptr;
  ++fCurseur;
  return GetElement(fCurseur);
}

// Entry numbers outside 1..count are ignored.
void Table::SetElement(uint32_t i, const void* source) {
  if (i == 0 || i > fNbElem || !fBloc.HasBlock()) return;
  std::memcpy(GetElementFast(i), source, fTailleElem);
}

void* Table::GetNouveau() {
  if (fNbElem >= fCapacite && AjouterPossible() != 0) return nullptr;
  ++fNbElem;
  void* entry = GetElement(fNbElem);
  if (entry == nullptr) --fNbElem;
  return entry;
}

uint32_t Table::Ajouter(const void* source) {
  void* entry = GetNouveau();
  if (entry == nullptr) return 0;
  fBloc.Unlock();
  std::memcpy(entry, source, fTailleElem);
  fCurseur = fNbElem;
  return fNbElem;
}

int16_t Table::AjouterNewElement(const void* source, int (*compare)(const void*, const void*)) {
  if (compare == nullptr) {
    KivPrintf("CompareElemTablePtris NULL!");
    return -1;
  }
  for (uint32_t i = 1; i <= fNbElem; ++i)
    if (compare(source, GetElementFast(i)) == 0) return -2;
  return Ajouter(source) != 0 ? 0 : -3;
}

int16_t Table::SupprimeElement(uint32_t i) {
  if (i == 0 || i > fNbElem) return -1;
  if (i < fNbElem) {
    char* at = static_cast<char*>(GetElementFast(i));
    std::memmove(at, at + fTailleElem, static_cast<size_t>(fNbElem - i) * fTailleElem);
  }
  --fNbElem;
  return 0;
}

int16_t Table::AjouterPossible() {
  if (fNbElem < fCapacite) return 0;
  return AgrandirTable(PasTable(fCapacite));
}

int16_t Table::AjouterPossible(uint32_t n) {
  if (static_cast<uint64_t>(fCapacite) >= static_cast<uint64_t>(fNbElem) + n) return 0;
  const uint32_t pas = n > PasTable(fCapacite) ? n : PasTable(fCapacite);
  return AgrandirTable(pas);
}

int16_t Table::AgrandirTable(uint32_t n) {
  if (static_cast<uint64_t>(fCapacite) + n > UINT32_MAX) return kMemoPasDeMemoire;
  return Redimensionner(fCapacite + n);
}

int16_t Table::Compacte() { return Redimensionner(fNbElem); }

int16_t Table::Vider(bool garderPlace) {
  fNbElem = fCurseur = 0;
  if (garderPlace) return 0;
  fCapacite = 0;
  return fBloc.Resize(0);
}

int16_t Table::TClone(Table* copy) {
  int16_t status = copy->fBloc.Free();
  status |= copy->fBloc.Init(&fBloc);
  copy->fCapacite = fCapacite;
  copy->fTailleElem = fTailleElem;
  copy->fNbElem = fNbElem;
  copy->fCurseur = fCurseur;
  return status;
}

void Table::Echanger(Table& other) {
  fBloc.Echanger(other.fBloc);
  std::swap(fCapacite, other.fCapacite);
  std::swap(fTailleElem, other.fTailleElem);
  std::swap(fNbElem, other.fNbElem);
  std::swap(fCurseur, other.fCurseur);
}

// =============================================================================================
// ElemListe, SElemListe

ElemListe::ElemListe() : fTaille(sizeof(ElemListe)), fTailleMax(sizeof(ElemListe)), fID(0) {}

ElemListe::~ElemListe() = default;

void ElemListe::CorrigeID(Table* map) {
  if (fID == 0 || fID > map->GetNbElem()) return;
  fID = *static_cast<const uint32_t*>(map->GetElementFast(fID));
}

int16_t ElemListe::EClone(Liste*) { return 0; }
uint32_t ElemListe::GetType() const { return 0; }
void ElemListe::GetName(char* buffer) { buffer[0] = 0; }
void ElemListe::GetNameForTri(char* buffer, int16_t) { GetName(buffer); }
void ElemListe::SetName(const char*) {}
bool ElemListe::EstEffacable() { return false; }
bool ElemListe::EstAffichable() { return !EstEffacable(); }
void ElemListe::Affichable(uint8_t) {}
int16_t ElemListe::Effacer() { return 0; }
int16_t ElemListe::IsNotUsed(void*) { return 0; }
void ElemListe::MAJNbUsed(void*) {}

void* ElemListe::GetDataPtr() { return reinterpret_cast<char*>(this) + sizeof(ElemListe); }
int16_t ElemListe::Read(TKivFile*) { return 0; }
int16_t ElemListe::Write(TKivFile*) { return 0; }
void ElemListe::DoNeedDiskSpace(int32_t&) {}

SElemListe::SElemListe() : fCompteur(0) {}
SElemListe::~SElemListe() = default;

// For the use-counter orders the key is the counter right-aligned in 12 characters, so that text
// comparison follows the numbers of counters that are not negative.
void SElemListe::GetNameForTri(char* buffer, int16_t order) {
  if (order == 4 || order == 5)
    std::snprintf(buffer, kTailleNom, "%12d", fCompteur);
  else
    GetName(buffer);
}

void ActionDel(ElemListe* record, void*) {
  if (record != nullptr) record->~ElemListe();
}

void ActionClone(ElemListe* record, void* copy) {
  if (record != nullptr) record->EClone(static_cast<Liste*>(copy));
}

void CompterNbUsed(ElemListe* record, void* owner) {
  if (record != nullptr) record->MAJNbUsed(owner);
}

// =============================================================================================
// Liste: making

thread_local bool Liste::tPourAutre = false;

Liste::Liste()
    : fNbLock(0),
      fTailleData(0),
      fType(0),
      fProprietaire(nullptr),
      fModified(0),
      fModifiedCount(0) {
  fIndex.ITable(sizeof(uint32_t));
}

Liste::Liste(Liste* other) : Liste() { I_Liste(other); }

// Every record is destroyed in place here; typed lists need not do it themselves.
Liste::~Liste() {
  Unlock();
  Vider();
  fBloc.UnlockAll();
}

int16_t Liste::IListe(uint32_t type, void* proprietaire, int32_t tailleInitiale) {
  fType = type;
  fProprietaire = proprietaire;
  fTailleData = 0;
  ++fRemaniements;
  return fBloc.Init(tailleInitiale);
}

int16_t Liste::I_Liste(Liste* other) {
  int16_t status = other->fIndex.TClone(&fIndex);
  fBloc.Free();
  status |= fBloc.Init(&other->fBloc);
  fNbLock = 0;
  fTailleData = other->fTailleData;
  ++fRemaniements;
  fType = other->fType;
  fProprietaire = other->fProprietaire;
  fModified = other->fModified;
  fModifiedCount = other->fModifiedCount;
  return status;
}

int32_t Liste::GetTailleBloc() const {
  int32_t size = 0;
  fBloc.GetSize(size);
  return size;
}

void* Liste::GetNouveau(uint32_t n) {
  if (fIndex.GetNbElem() >= fIndex.GetCapacite()) {
    int16_t status = fIndex.AjouterPossible();
    if (status == kMemoVerrouille) {
      Unlock();
      status = fIndex.AjouterPossible();
    }
    if (status != 0) return nullptr;
  }
  const uint64_t need = static_cast<uint64_t>(fTailleData) + ArrondiListe(n);
  if (need > static_cast<uint64_t>(GetTailleBloc())) {
    uint64_t size = static_cast<uint64_t>(fTailleData) + n + PasBloc(fTailleData);
    if (size > INT32_MAX && need <= INT32_MAX) size = INT32_MAX;
    if (fNbLock != 0 || size > INT32_MAX || fBloc.Resize(static_cast<int32_t>(size)) != 0)
      return nullptr;
  }
  char* base = Verrouiller();
  return base ? base + fTailleData : nullptr;
}

int16_t Liste::ReserverPlace(uint32_t n) {
  const uint64_t need = static_cast<uint64_t>(fTailleData) + n;
  if (need <= static_cast<uint64_t>(GetTailleBloc())) return 0;
  if (fNbLock != 0) return kMemoVerrouille;
  if (need > INT32_MAX) return kMemoPasDeMemoire;
  const int16_t status = fBloc.ResizeSansEffacer(static_cast<int32_t>(need));
  // The reader writes all of it next: the memory is taken now, not page by page as it writes.
  if (status == 0 && fBloc.GetAddress() != nullptr)
    platform::prepareForWriting(fBloc.GetAddress() + fTailleData,
                                static_cast<int64_t>(GetTailleBloc()) - fTailleData);
  return status;
}

uint32_t Liste::AjouterNouveau() {
  char* base = fBloc.GetAddress();
  if (base == nullptr) return 0;
  ElemListe* rec = reinterpret_cast<ElemListe*>(base + fTailleData);
  const uint32_t room = ArrondiListe(rec->GetTaille());
  uint32_t id = 0;
  if (static_cast<uint64_t>(fTailleData) + room <= static_cast<uint64_t>(GetTailleBloc()))
    id = fIndex.Ajouter(&fTailleData);
  if (id != 0) {
    rec->SetID(id);
    std::memset(base + fTailleData + rec->GetTaille(), 0, room - rec->GetTaille());
    fTailleData += room;
    ++fRemaniements;
  }
  // The lock taken by GetNouveau.
  if (fNbLock > 0) --fNbLock;
  if (id != 0) Modified(1);
  return id;
}

uint32_t Liste::Ajouter(ElemListe* record) {
  if (fIndex.AjouterPossible() != 0) return 0;
  const uint32_t taille = record->GetTaille();
  const uint32_t room = ArrondiListe(taille);
  const uint64_t need = static_cast<uint64_t>(fTailleData) + room;
  if (need > INT32_MAX) return 0;
  if (need > static_cast<uint64_t>(GetTailleBloc()) &&
      (fNbLock != 0 || fBloc.Resize(static_cast<int32_t>(need)) != 0))
    return 0;
  record->SetID(fIndex.GetNbElem() + 1);
  char* at = fBloc.GetAddress() + fTailleData;
  std::memcpy(at, static_cast<const void*>(record), taille);
  std::memset(at + taille, 0, room - taille);
  const uint32_t id = fIndex.Ajouter(&fTailleData);
  fTailleData += room;
  ++fRemaniements;
  Modified(1);
  return id;
}

uint32_t Liste::StoreData(const void* data, uint32_t length) {
  const uint32_t taille = length + static_cast<uint32_t>(sizeof(ElemListe));
  void* place = GetNouveau(taille);
  if (place == nullptr) return 0;
  ElemListe* rec = new (place) ElemListe;
  rec->SetTaille(taille);
  rec->SetTailleMax(taille);
  std::memcpy(rec->GetDataPtr(), data, length);
  return AjouterNouveau();
}

// Grows record id in place by delta bytes (negative shrinks), keeping its last `tail` bytes at its
// end. The records after it move by the change of its padded room, so they stay aligned.
int16_t Liste::AgrandirElement(uint32_t id, int32_t delta, uint32_t tail) {
  const uint32_t nb = fIndex.GetNbElem();
  if (id == 0 || id > nb) {
    Unlock();
    return -1;
  }
  const uint32_t taille = GetElementFast(id)->GetTaille();
  const int64_t nouvelle = static_cast<int64_t>(taille) + delta;
  if (nouvelle < static_cast<int64_t>(sizeof(ElemListe)) || tail > taille ||
      static_cast<int64_t>(tail) > nouvelle) {
    Unlock();
    return -1;
  }
  const uint32_t ancienneRoom = ArrondiListe(taille);
  const uint32_t nouvelleRoom = ArrondiListe(static_cast<uint32_t>(nouvelle));
  const int32_t decalage = static_cast<int32_t>(nouvelleRoom) - static_cast<int32_t>(ancienneRoom);
  if (GetNouveau(decalage > 0 ? static_cast<uint32_t>(decalage) : 0) == nullptr) return -1;

  char* base = fBloc.GetAddress();
  uint32_t* index = static_cast<uint32_t*>(fIndex.GetElementFast(1));
  const uint32_t debut = index[id - 1];
  const uint32_t finRecord = debut + taille;
  const uint32_t suite = debut + ancienneRoom;  // start of the following records
  const uint32_t reste = fTailleData - suite;
  char* queue = base + finRecord - tail;
  if (delta > 0) {
    std::memmove(base + suite + decalage, base + suite, reste);
    std::memmove(queue + delta, queue, tail);
  } else {
    std::memmove(queue + delta, queue, tail);
    std::memmove(base + suite + decalage, base + suite, reste);
  }
  ElemListe* rec = reinterpret_cast<ElemListe*>(base + debut);
  rec->SetTaille(static_cast<uint32_t>(nouvelle));
  rec->SetTailleMax(static_cast<uint32_t>(nouvelle));
  std::memset(base + debut + nouvelle, 0, nouvelleRoom - static_cast<uint32_t>(nouvelle));
  fTailleData = static_cast<uint32_t>(static_cast<int64_t>(fTailleData) + decalage);
  ++fRemaniements;
  for (uint32_t k = id; k < nb; ++k) index[k] = static_cast<uint32_t>(index[k] + decalage);
  Unlock();
  return 0;
}

void Liste::SupprimeLastElement(uint32_t id) {
  if (id == 0 || id != fIndex.GetNbElem()) return;
  fTailleData = *static_cast<const uint32_t*>(fIndex.GetElementFast(id));
  fIndex.SetNbElem(id - 1);
  ++fRemaniements;
}

// =============================================================================================
// Liste: reading

ElemListe* Liste::GetPremier() { return ElemDeLEntree(*this, fIndex, fIndex.GetPremier()); }

ElemListe* Liste::GetSuivant() { return ElemDeLEntree(*this, fIndex, fIndex.GetSuivant()); }

ElemListe* Liste::GetCourant() { return ElemDeLEntree(*this, fIndex, fIndex.GetCourant()); }

ElemListe* Liste::OffsetToElemListePtr(uint32_t offset) {
  char* base = Verrouiller();
  return base ? reinterpret_cast<ElemListe*>(base + offset) : nullptr;
}

TMemo* Liste::GetCopyElement(uint32_t id) {
  ElemListe* rec = GetElement(id);
  TMemo* copy = nullptr;
  if (rec != nullptr) {
    copy = new TMemo;
    const uint32_t taille = rec->GetTaille();
    char* to = nullptr;
    if (copy != nullptr && copy->Init(static_cast<int32_t>(taille)) == 0 && copy->Lock(to) == 0) {
      std::memcpy(to, static_cast<const void*>(rec), taille);
      copy->Unlock();
    } else {
      delete copy;
      copy = nullptr;
    }
  }
  Unlock();
  return copy;
}

uint32_t Liste::GetIDRef(uint32_t position) { return position; }

// =============================================================================================
// Liste: whole-list operations

void Liste::Vider(bool garderPlace) {
  if (fIndex.GetNbElem() == 0) return;
  DoToAll(ActionDel, nullptr);
  fIndex.Vider(garderPlace);
  fTailleData = 0;
  ++fRemaniements;
  if (fNbLock == 0 && !garderPlace) fBloc.Resize(0);
}

// Records that a walker removed from the list are not visited.
int32_t Liste::DoToAll(ActionListe action, void* data) {
  const bool wasLocked = IsLocked();
  const uint32_t nb = fIndex.GetNbElem();
  int32_t calls = 0;
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemListe* rec = GetElement(id);
    if (rec == nullptr) continue;
    action(rec, data);
    ++calls;
  }
  if (!wasLocked) Unlock();
  return calls;
}

void Liste::ForceInListe(EULong* value) {
  const uint32_t nb = fIndex.GetNbElem();
  if (value->GetValeur() > nb) *value = EULong(1);
  if (nb == 0) *value = EULong(0);
}

void Liste::ForceInListe(EUShort* value) {
  const uint32_t nb = fIndex.GetNbElem();
  if (value->GetValeur() > nb) *value = EUShort(1);
  if (nb == 0) *value = EUShort(0);
}

int32_t Liste::MAJNbUsed() { return DoToAll(CompterNbUsed, fProprietaire); }

void Liste::Modified(uint8_t flag) {
  fModified = flag;
  ++fModifiedCount;
}

void Liste::Trier(int16_t) {}

ElemListe* Liste::GetElementTrier(uint32_t position) { return GetElement(position); }

int16_t Liste::GetOrdre() { return 0; }

// Compaction outline:
//  1. walk the records in ID order; an erasable record is dropped (index entry 0), a survivor moves
//     down to the write position and gets the next new ID m in its old index entry;
//  2. every survivor renumbers itself (and, in subclasses, its references) through the index, which
//     now maps each old ID to its new ID;
//  3. the index is rebuilt with the new offsets, and both blocks shrink to fit.
// Discarded records are not destroyed. Returns the bytes freed.
int32_t Liste::Compacter() {
  const uint32_t nb = fIndex.GetNbElem();
  char* base = nullptr;
  uint32_t* index = nullptr;
  if (fBloc.Lock(base) != 0) return 0;
  if (fIndex.GetBloc().Lock(index) != 0) {
    fBloc.Unlock();
    return 0;
  }
  uint32_t ecriture = 0;
  uint32_t libere = 0;
  uint32_t m = 0;
  for (uint32_t id = 1; id <= nb; ++id) {
    const uint32_t offset = index[id - 1];
    ElemListe* rec = reinterpret_cast<ElemListe*>(base + offset);
    const uint32_t room = ArrondiListe(rec->GetTaille());
    if (rec->EstEffacable()) {
      libere += room;
      index[id - 1] = 0;
    } else {
      ++m;
      if (offset != ecriture) std::memmove(base + ecriture, base + offset, room);
      index[id - 1] = m;
      ecriture += room;
    }
  }
  fTailleData = ecriture;
  ++fRemaniements;
  for (uint32_t at = 0; at < ecriture;) {
    ElemListe* rec = reinterpret_cast<ElemListe*>(base + at);
    rec->CorrigeID(&fIndex);
    at += ArrondiListe(rec->GetTaille());
  }
  uint32_t k = 0;
  for (uint32_t at = 0; at < ecriture; ++k) {
    index[k] = at;
    at += ArrondiListe(reinterpret_cast<ElemListe*>(base + at)->GetTaille());
  }
  fIndex.SetNbElem(m);
  fIndex.GetBloc().Unlock();
  fBloc.Unlock();
  Unlock();
  fIndex.Compacte();
  fBloc.Resize(static_cast<int32_t>(fTailleData));
  return static_cast<int32_t>(libere);
}

int16_t Liste::LClone(Liste* copy) {
  if (copy->IsLocked()) return kMemoVerrouille;
  copy->Vider();
  int16_t status = fIndex.TClone(&copy->fIndex);
  if (status == 0) status = copy->fBloc.Free();
  if (status == 0) status = copy->fBloc.Init(&fBloc);
  if (status != 0) {
    copy->fBloc.Free();
    copy->fBloc.Init(0);
    copy->fIndex.Vider();
    copy->fTailleData = 0;
    ++copy->fRemaniements;
    return status;
  }
  copy->fTailleData = fTailleData;
  ++copy->fRemaniements;
  copy->fType = fType;  // a clone is the same kind of list (its records may ask, e.g. a database)
  DoToAll(ActionClone, copy);
  return 0;
}

// =============================================================================================
// Liste: name lookups

uint32_t Liste::GetNbElemTrier() {
  const uint32_t nb = fIndex.GetNbElem();
  uint32_t n = 0;
  for (uint32_t id = 1; id <= nb; ++id)
    if (GetElement(id)->EstAffichable()) ++n;
  Unlock();
  return n;
}

uint32_t Liste::ExisteElem(ElemListe* record) {
  char cherche[kTailleNom] = {};
  record->GetName(cherche);
  const uint32_t nb = fIndex.GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemListe* rec = GetElement(id);
    if (rec->EstEffacable()) continue;
    char nom[kTailleNom] = {};
    rec->GetName(nom);
    if (std::strcmp(nom, cherche) == 0) return id;
  }
  return 0;
}

uint32_t Liste::GetNamedElementIndex(const char* name, uint32_t from) {
  const bool wasLocked = IsLocked();
  const uint32_t nb = fIndex.GetNbElem();
  uint32_t found = 0;
  for (uint32_t id = from > 0 ? from : 1; id <= nb && found == 0; ++id) {
    ElemListe* rec = GetElement(id);
    if (rec->EstEffacable()) continue;
    char nom[kTailleNom] = {};
    rec->GetName(nom);
    if (std::strcmp(nom, name) == 0) found = id;
  }
  if (!wasLocked) Unlock();
  return found;
}

// =============================================================================================
// Liste: the list chunk

void Liste::DoNeedDiskSpace(int32_t& size) {
  const bool wasLocked = IsLocked();
  size += 12;
  const uint32_t nb = fIndex.GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) GetElement(id)->DoNeedDiskSpace(size);
  if (!wasLocked) Unlock();
}

// Tag, length (the bytes after the length field), count, then each record in ID order. Every
// transfer's status goes into the result.
int16_t Liste::WriteListe(TKivFile* file, uint32_t tag) {
  int32_t size = 0;
  DoNeedDiskSpace(size);
  const uint32_t length = static_cast<uint32_t>(size - 8);
  const uint32_t nb = fIndex.GetNbElem();
  int16_t status = file->Write(&tag);
  status |= file->Write(&length);
  status |= file->Write(&nb);
  for (uint32_t id = 1; id <= nb; ++id) status |= GetElement(id)->Write(file);
  Unlock();
  return status;
}

int16_t Liste::ReadListe(TKivFile*) { return 0; }

int16_t Liste::LireChunk(TKivFile* file, uint32_t taille, ConstruireElem construire,
                         bool viderToujours) {
  uint32_t length = 0;
  uint32_t nb = 0;
  int16_t status = file->Read(&length);
  status |= file->Read(&nb);
  if (status != 0) return status;
  // The records are read from the chunk's own bytes, never beyond them; a chunk that the end of
  // the file cuts short gives the bytes that are there, and its records up to the cut.
  const int64_t reste = file->OctetsRestants();
  if (reste < 0) return -1;
  const int64_t annonce = static_cast<int64_t>(length) - 4;
  const bool entier = annonce >= 0 && annonce <= reste;
  const uint32_t charge = static_cast<uint32_t>(std::clamp<int64_t>(annonce, 0, reste));
  TamponLecture tampon;
  uint8_t* octets = tampon.Reserver(charge);
  if (octets == nullptr) return kMemoPasDeMemoire;
  int32_t lus = static_cast<int32_t>(charge);
  if (charge > 0) {
    status = file->Read(octets, &lus);
    if (status != 0) return status;
    if (lus != static_cast<int32_t>(charge)) return -1;
  }
  if (nb == 0 && !viderToujours) return entier && charge == 0 ? 0 : -1;

  // The records go into a list of their own first, so that this one is never left half built:
  // it takes every record that was read whole, in order, up to the first that fails. A chunk
  // that does not add up (a record that fails, a count its bytes cannot hold, bytes left over, a
  // length past the end of the file) gives a failure status with them.
  TKivFile morceau;
  morceau.SpecifyMemory(octets, charge);
  morceau.SetColorFormat(file->GetColorFormat());
  if (morceau.OpenDataFork(kPermRead) != 0) return -1;
  Liste lus2;
  if (lus2.IListe(fType, fProprietaire, 10) != 0) return -1;
  // Every record takes at least one byte of the chunk.
  const uint32_t lisibles = std::min(nb, charge);
  for (uint32_t i = 0; i < lisibles && status == 0; ++i) {
    void* place = lus2.GetNouveau(taille);
    if (place == nullptr) {
      status = -1;
      break;
    }
    ElemListe* rec = construire(place);
    rec->SetTailleMax(taille);
    rec->SetTaille(taille);
    status = rec->Read(&morceau);
    if (status != 0) {
      rec->~ElemListe();
      lus2.Unlock();
      break;
    }
    lus2.AjouterNouveau();
  }
  int32_t consomme = 0;
  if (status == 0) status = morceau.GetDataMark(consomme);
  morceau.CloseDataFork();
  if (status == 0 && (nb > lisibles || !entier || consomme != static_cast<int32_t>(charge)))
    status = -1;

  Unlock();
  Vider();
  fIndex.Echanger(lus2.fIndex);
  fBloc.Echanger(lus2.fBloc);
  std::swap(fTailleData, lus2.fTailleData);
  ++fRemaniements;
  return status;
}
