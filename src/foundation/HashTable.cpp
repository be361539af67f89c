// The string hash, the bucket table and the symbol dictionary. Entries and names live in stacks
// that may move when they grow, so entries are kept by offset and their addresses fetched anew.
#include "foundation/HashTable.h"

#include <cstring>
#include <new>

#include "foundation/SStack.h"

namespace {

// Serves both as the element size of the entry stack and as the step between bucket values, so
// that a bucket's number is directly the byte offset of its head entry.
constexpr uint32_t kTailleEntree = sizeof(HashEntry);
constexpr uint32_t kPetitDicco = 211;
constexpr uint32_t kGrandDicco = 503;
constexpr uint32_t kSeuilGrandDicco = 1000;
constexpr char kNomFictif[] = "    ";

}  // namespace

// ---------------------------------------------------------------------------------------------
// HashEntry

uint32_t HashEntry::GetHValue(const char* text) {
  // Each step shifts by 4 bits and adds the byte: "AB" gives 0x41, then 0x410 + 0x42 = 0x452. A
  // byte such as 0xE9 adds -23, wrapping modulo 2^32, so reading bytes as unsigned would move
  // accented names to other buckets.
  uint32_t h = 0;
  if (text == nullptr) return h;
  for (const signed char* c = reinterpret_cast<const signed char*>(text); *c != 0; ++c) {
    h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(*c));
    // The top four bits are folded into bits 4 to 7 and cleared, so h stays below 2^28 and the
    // next shift loses nothing.
    const uint32_t g = h & 0xF0000000u;
    if (g != 0) h = h ^ g ^ (g >> 24);
  }
  return h;
}

// ---------------------------------------------------------------------------------------------
// HashTable

HashTable::HashTable() : fTaille(0), fSeaux(nullptr) {}

HashTable::~HashTable() {
  delete[] fSeaux;
  fSeaux = nullptr;
  fTaille = 0;
}

int16_t HashTable::AllocTable(HashTableSize n) {
  if (fSeaux != nullptr) return -4;
  // No bucket at all would leave nowhere to hash to.
  if (n == 0 || static_cast<uint64_t>(n) * 4 > 65535) return -2;
  fSeaux = new (std::nothrow) uint32_t[n]();
  if (fSeaux == nullptr) return -3;
  fTaille = n;
  return 0;
}

int16_t HashTable::InitTable(uint32_t step) {
  if (fSeaux == nullptr) return -3;
  // With a step of 12, bucket 0 holds 12 and bucket 210 holds 2532; no bucket holds 0, which
  // stands for "none".
  for (uint32_t i = 0; i < fTaille; ++i) fSeaux[i] = step * (i + 1);
  return 0;
}

uint32_t* HashTable::GetEntry(const char* text) {
  if (fSeaux == nullptr) return nullptr;
  return fSeaux + HashEntry::GetHValue(text) % fTaille;
}

// ---------------------------------------------------------------------------------------------
// Dicco

Dicco::Dicco() : fTable(nullptr), fEntrees(nullptr), fNoms(nullptr), fEtat(kDiccoNonInit) {}

Dicco::~Dicco() {
  delete fTable;
  delete fEntrees;
  delete fNoms;
}

// A part that fails is deleted and set back to null, while those already built are kept, so a
// later call retries only what is missing.
int16_t Dicco::InitDicco(uint32_t n) {
  bool ok = true;
  if (fTable == nullptr) {
    fTable = new (std::nothrow) HashTable;
    ok = fTable != nullptr &&
         fTable->AllocTable(n <= kSeuilGrandDicco ? kPetitDicco : kGrandDicco) == 0 &&
         fTable->InitTable(kTailleEntree) == 0;
    if (!ok) {
      delete fTable;
      fTable = nullptr;
    }
  }
  if (ok && fEntrees == nullptr) {
    const uint32_t buckets = fTable->GetSize();
    // Either branch leaves room for the buckets + 1 entries pushed below: n = 50 gives 213 for 212
    // entries, and n = 212 gives exactly 212.
    const uint32_t max = buckets < n ? n : buckets + 2;
    fEntrees = new SStack;
    ok = fEntrees != nullptr && fEntrees->InitStack(kTailleEntree, max, 10) == 0;
    const HashEntry vide{0, 0, 0};
    for (uint32_t i = 0; ok && i <= buckets; ++i) ok = fEntrees->Push(&vide) == kPileOk;
    if (!ok) {
      delete fEntrees;
      fEntrees = nullptr;
    }
  }
  if (ok && fNoms == nullptr) {
    fNoms = new DStack;
    ok = fNoms != nullptr && fNoms->InitStack(10, n, 10) == 0 &&
         fNoms->Push(kNomFictif, 0) == kPileOk;
    if (!ok) {
      delete fNoms;
      fNoms = nullptr;
    }
  }
  fEtat = ok ? kDiccoInit : kDiccoEchecInit;
  return ok ? 0 : -1;
}

uint32_t Dicco::EntryCount() const { return fEntrees != nullptr ? fEntrees->GetCount() : 0; }

HashEntry* Dicco::EntryAt(uint32_t offset) const {
  if (offset % kTailleEntree != 0 || offset / kTailleEntree >= EntryCount()) return nullptr;
  // The pointer holds only until the next push on the entry stack, which may move the block.
  return reinterpret_cast<HashEntry*>(fEntrees->RawData() + offset);
}

const char* Dicco::NameAt(uint32_t offset) const {
  if (fNoms == nullptr || offset >= fNoms->GetUsed()) return nullptr;
  return fNoms->RawData() + offset;
}

// On a miss, last is the tail of the chain, where AddSymbol links a new entry; it stays 0 only
// when no search could be made.
uint32_t Dicco::Find(const char* name, uint32_t& last) {
  last = 0;
  if (name == nullptr || fTable == nullptr || fEntrees == nullptr || fNoms == nullptr) return 0;
  const uint32_t* bucket = fTable->GetEntry(name);
  if (bucket == nullptr) return 0;
  uint32_t offset = *bucket;
  // A chain never holds more links than there are entries.
  for (uint32_t steps = 0; steps <= EntryCount(); ++steps) {
    const HashEntry* e = EntryAt(offset);
    if (e == nullptr) return 0;
    last = offset;
    if (e->fNom != 0) {
      const char* stored = NameAt(e->fNom);
      if (stored != nullptr && std::strcmp(stored, name) == 0) return offset;
    }
    if (e->fSuivant == 0) return 0;
    offset = e->fSuivant;
  }
  return 0;
}

uint32_t Dicco::AddSymbol(const char* name, uint32_t value) {
  uint32_t last = 0;
  // A name already present keeps its first value; the one passed here is dropped.
  const uint32_t found = Find(name, last);
  if (found != 0) {
    fEtat = kDiccoTrouve;
    return found;
  }
  if (last == 0) {
    fEtat = kDiccoEchec;
    return 0;
  }
  // Taken before the push, this is where the name will start.
  const uint32_t nameOffset = fNoms->GetUsed();
  if (fNoms->Push(name, 0) != kPileOk) {
    fEtat = kDiccoEchec;
    return 0;
  }
  HashEntry* tail = EntryAt(last);
  // Only a bucket head can be nameless. The first name in bucket 5 thus takes offset 72 and the
  // entry stack does not grow.
  if (tail->fNom == 0) {
    // The bucket's head is still empty: it becomes the new entry.
    *tail = HashEntry{nameOffset, 0, value};
    fEtat = kDiccoAjoute;
    return last;
  }
  // With 211 buckets, the first collision lands at 212 * 12 = 2544.
  const uint32_t offset = EntryCount() * kTailleEntree;
  const HashEntry entry{nameOffset, 0, value};
  if (fEntrees->Push(&entry) != kPileOk) {
    // No entry refers to the name just pushed, so it is taken off again.
    fNoms->Pop(nullptr);
    fEtat = kDiccoEchec;
    return 0;
  }
  EntryAt(last)->fSuivant = offset;  // the entry block may have moved
  fEtat = kDiccoAjoute;
  return offset;
}

HashEntry* Dicco::RawGetSymbol(const char* name) {
  uint32_t last = 0;
  const uint32_t offset = Find(name, last);
  return offset != 0 ? EntryAt(offset) : nullptr;
}

HashEntry* Dicco::RawGetSymbol(uint32_t offset) { return EntryAt(offset); }

const char* Dicco::RawGetSymbolName(uint32_t offset) {
  const HashEntry* e = EntryAt(offset);
  // For an empty head this yields the dummy name of four spaces, not null.
  return e != nullptr ? NameAt(e->fNom) : nullptr;
}

int16_t Dicco::StaticInitializer(Dicco* dicco, char*** names) {
  // One flag shared by all dictionaries: initialising one refuses a nested call for another.
  static bool enCours = false;
  if (dicco == nullptr || enCours) return -1;
  if (dicco->fTable != nullptr && dicco->fEntrees != nullptr && dicco->fNoms != nullptr) return 0;
  enCours = true;
  char** saved = names != nullptr ? *names : nullptr;
  const int16_t status = dicco->InitDicco(50);
  if (names != nullptr) *names = saved;
  enCours = false;
  return status;
}
