// The string hash, the table of hash buckets and the symbol dictionary Dicco, which interns names:
// each distinct name is stored once, in a DStack, and identified by the byte offset of its 12-byte
// entry in an SStack of entries.
#pragma once

#include <cstdint>

class SStack;
class DStack;

// One dictionary entry, also the home of the string hash.
class HashEntry {
 public:
  // ELF hash of a null-terminated text, its bytes taken as signed values (0 for null).
  static uint32_t GetHValue(const char* text);

  uint32_t fNom;      // offset of the name in the name stack; 0 marks an empty bucket head
  uint32_t fSuivant;  // byte offset of the next entry of the same bucket; 0 for none
  uint32_t fValeur;   // the value given when the name was added
};
static_assert(sizeof(HashEntry) == 12);

using HashTableSize = uint32_t;

// An array of 32-bit bucket values indexed by the hash of a text.
class HashTable {
 public:
  HashTable();
  ~HashTable();
  HashTable(const HashTable&) = delete;
  HashTable& operator=(const HashTable&) = delete;

  // -4 when the array exists, -2 when n is 0 or n * 4 exceeds 65535, -3 when memory runs out.
  int16_t AllocTable(HashTableSize n);
  // Bucket i = step * (i + 1); -3 without array.
  int16_t InitTable(uint32_t step);
  // The bucket of the text's hash; null without array.
  uint32_t* GetEntry(const char* text);

  uint32_t GetSize() const { return fTaille; }

 private:
  uint32_t fTaille;
  uint32_t* fSeaux;
};

// Status of a dictionary.
enum : int16_t {
  kDiccoNonInit = -10000,  // after construction
  kDiccoInit = 1,          // after InitDicco
  kDiccoEchecInit = -1,    // InitDicco failed
  kDiccoAjoute = 0,        // the last AddSymbol added its name
  kDiccoTrouve = 2,        // the last AddSymbol found its name already there
  kDiccoEchec = -2,        // the last AddSymbol failed
};

// Symbol dictionary. Entry 0 is never used; entries 1..B are the heads of the B buckets (bucket i
// holds the offset 12 * (i + 1) of its head); the name stack starts with a dummy name of four
// spaces at offset 0, so a name offset of 0 marks an empty head.
class Dicco {
 public:
  Dicco();
  ~Dicco();
  Dicco(const Dicco&) = delete;
  Dicco& operator=(const Dicco&) = delete;

  // Makes whichever of the table and the two stacks is missing: 211 buckets for up to 1000
  // names, else 503. 0, or -1.
  int16_t InitDicco(uint32_t n);
  // Offset of the entry holding name, adding it when absent; 0 on failure (see GetStatus).
  uint32_t AddSymbol(const char* name, uint32_t value);
  HashEntry* RawGetSymbol(const char* name);
  // Entry at a byte offset; null when it is not a multiple of 12 or lies beyond the entries.
  HashEntry* RawGetSymbol(uint32_t offset);
  const char* RawGetSymbolName(uint32_t offset);
  int16_t ReInitSymbol() { return -1; }

  // Initialises the dictionary once with InitDicco(50); refused (-1) for a null dictionary or
  // while another such initialisation runs. The target of names is saved and restored around it.
  static int16_t StaticInitializer(Dicco* dicco, char*** names);

  int16_t GetStatus() const { return fEtat; }
  const HashTable* GetHashTable() const { return fTable; }
  const SStack* GetEntryStack() const { return fEntrees; }

 private:
  uint32_t EntryCount() const;
  HashEntry* EntryAt(uint32_t offset) const;
  const char* NameAt(uint32_t offset) const;
  // Offset of the entry holding name (0 when none); last receives the last entry of its bucket.
  uint32_t Find(const char* name, uint32_t& last);

  HashTable* fTable;
  SStack* fEntrees;
  DStack* fNoms;
  int16_t fEtat;
};
