// The private heap. Blocks lie back to back from offset 72 to the end block; a walk from the first
// block by their lengths reaches the end block exactly. Free bytes always equal the sum of the free
// blocks' lengths. A request that can never fit (beyond the heap, or beyond what is free plus what
// purging could free) fails with -108 before anything is moved or purged.
#include "foundation/BZone.h"

#include <algorithm>
#include <cstring>

#include "foundation/FourCC.h"

// Carves one TObject allocation into fixed blocks, reached by pointer, and relocatable blocks,
// reached through a master pointer that is rewritten when the block moves. InitZone has to succeed
// first: it lays down the free block, the end block and the first table of master pointers that
// the other calls work on. Allocation tries a first fit, then compaction, then purging, while
// release merges free space forward only and leaves the rest to later walks. Handles and pointers
// from callers are turned back into block offsets by walking the heap, and offset 0 stands for no
// block. The outcome of an operation is kept in fMemErr.
static_assert(sizeof(BZone) == BZone::kTailleEntete, "the zone header is 72 bytes");

namespace {

constexpr uint32_t kEntete = sizeof(BZoneBlk);

// Rounds up to a multiple of 4, so 5 gives 8 and 8 stays 8. The 64-bit type keeps sizes near the
// 32-bit limit from overflowing here and when the header is added.
int64_t Arrondi(int64_t n) { return (n + 3) & ~int64_t{3}; }

}  // namespace

void* BZone::operator new(std::size_t size, int32_t zoneSize) noexcept {
  // The zone size includes the header. Taking the larger value leaves room for the object itself
  // when zoneSize is small, zero or negative.
  const std::size_t total = zoneSize > 0 ? static_cast<std::size_t>(zoneSize) : 0;
  return TObject::operator new(std::max(size, total));
}

// Out of line, beside the operator new it pairs with: the block goes back through TObject.
void BZone::operator delete(void* pointer) { TObject::operator delete(pointer); }

BZone::BZone()
    : fTailleTas(0),
      fZFlags(0),
      fDerniereErreur(0),
      fMemErr(0),
      fFin(0),
      fPremier(0),
      fMaitresLibres(0),
      fOctetsLibres(0),
      fReserve(0),
      fNbMaitres(0),
      fReserves{} {}

int16_t BZone::SetError(int16_t e) {
  fDerniereErreur = e;
  fMemErr = e;
  return e;
}

// Full block length for n data bytes, or 0 when it exceeds the whole heap. Until InitZone has set
// fTailleTas the heap size is 0, so positive requests get 0 and fail with kZonePleine.
uint32_t BZone::Needed(int32_t n) const {
  const int64_t length = Arrondi(n) + kEntete;
  return length <= fTailleTas ? static_cast<uint32_t>(length) : 0;
}

// ---------------------------------------------------------------------------------------------
// Set-up

int16_t BZone::InitZone(int16_t masters) {
  if (masters < 1) masters = 32;
  const int32_t size = GetObjSize() & ~3;
  // With 32 masters the minimum is 248 bytes: 72 of header and 16 of end block leave a heap of
  // 160, the master table takes 140 with its header, and a free block of 20 remains.
  if (size < masters * 4 + 120) return SetError(kZoneRefus);
  fFin = static_cast<uint32_t>(size) - kTailleFin;
  uint32_t* fin = Master(fFin);
  // The end block's first word is 0, so its type reads as kLibre. Walks must therefore compare the
  // offset with fFin before they look at a type, or they would merge the end block into free
  // space.
  fin[0] = 0;
  fin[1] = kTailleFin;
  fin[2] = 0;
  fin[3] = FourCC("ZEND");
  fPremier = kTailleEntete;
  *Blk(fPremier) = BZoneBlk{BZoneBlk::kLibre, 0, 0, fFin - fPremier, 0};
  fOctetsLibres = static_cast<int32_t>(fFin - fPremier);
  fTailleTas = static_cast<int32_t>(fFin - fPremier);
  // The list must be empty before MoreMasters runs, because the last entry of a new table links to
  // the old head.
  fMaitresLibres = 0;
  fZFlags = 0;
  fReserve = 0;
  fNbMaitres = masters;
  std::memset(fReserves, 0, sizeof fReserves);
  fReserves[0] = 1;
  return MoreMasters();
}

int16_t BZone::MoreMasters() {
  const int32_t count = fNbMaitres > 0 ? fNbMaitres : 32;
  // The table is a fixed block because a handle is the address of one of its entries and must not
  // change when the heap is compacted.
  char* p = NewPtrClear(count * 4);
  if (p == nullptr) return fMemErr;
  const uint32_t first = static_cast<uint32_t>(p - Base());
  // Chains the new entries in address order in front of the existing list. For three entries
  // starting at 84, 84 holds 88, 88 holds 92, and 92 holds the old head.
  for (int32_t i = 0; i < count; ++i)
    *Master(first + 4 * i) = i + 1 < count ? first + 4 * (i + 1) : fMaitresLibres;
  fMaitresLibres = first;
  return SetError(kZoneOk);
}

// The entry is set to 0 on its way out, so it reads as an empty handle until a block is attached.
// On failure MoreMasters has already set the error.
uint32_t BZone::TakeMaster() {
  if (fMaitresLibres == 0 && MoreMasters() != kZoneOk) return 0;
  const uint32_t master = fMaitresLibres;
  fMaitresLibres = *Master(master);
  *Master(master) = 0;
  return master;
}

void BZone::GiveBackMaster(uint32_t master) {
  *Master(master) = fMaitresLibres;
  fMaitresLibres = master;
}

// ---------------------------------------------------------------------------------------------
// Block walks

uint32_t BZone::FindHdlBlock(BHandle h, int16_t& error) const {
  const uintptr_t base = reinterpret_cast<uintptr_t>(Base());
  const uintptr_t p = reinterpret_cast<uintptr_t>(h);
  // These tests come before the handle is read: the whole 4-byte word must lie in the heap and be
  // aligned, otherwise *h could touch foreign memory.
  if (h == nullptr || p < base + fPremier || p + 4 > base + fFin || (p - base) % 4 != 0) {
    error = kZoneHorsZone;
    return 0;
  }
  const uint32_t master = static_cast<uint32_t>(p - base);
  const uint32_t data = *h;
  if (data >= fFin) {
    error = kZoneHorsZone;
    return 0;
  }
  // Walks from the first block instead of trusting data - 12, so a header is read only where a
  // block begins. An empty handle holds 0, ends the loop at once and yields kZoneHandleNul.
  for (uint32_t off = fPremier; off < fFin && off + kEntete <= data; off += Blk(off)->fLongueur) {
    if (off + kEntete != data) continue;
    const BZoneBlk* b = Blk(off);
    // The block must point back to this very master pointer: one at offset 84 is stored as link
    // 64. A word that merely holds the same data offset is refused.
    if (b->fType == BZoneBlk::kRelogeable && b->fLien + kLienZone == master) {
      error = kZoneOk;
      return off;
    }
    break;
  }
  error = kZoneHandleNul;
  return 0;
}

// Accepts only the exact start of a fixed block's data. Interior pointers and the data of
// relocatable or free blocks get kZoneHorsZone.
uint32_t BZone::FindPtrBlock(const char* p, int16_t& error) const {
  const uintptr_t base = reinterpret_cast<uintptr_t>(Base());
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  error = kZoneHorsZone;
  if (p == nullptr || a < base + fPremier + kEntete || a >= base + fFin) return 0;
  const uint32_t data = static_cast<uint32_t>(a - base);
  for (uint32_t off = fPremier; off < fFin && off + kEntete <= data; off += Blk(off)->fLongueur) {
    if (off + kEntete == data && Blk(off)->fType == BZoneBlk::kFixe) {
      error = kZoneOk;
      return off;
    }
  }
  return 0;
}

uint32_t BZone::FindBlockContaining(const char* p, int32_t n) const {
  const uintptr_t base = reinterpret_cast<uintptr_t>(Base());
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  if (p == nullptr || n < 0 || a < base + fPremier || a + n > base + fFin) return 0;
  const uint32_t start = static_cast<uint32_t>(a - base);
  const uint32_t end = start + static_cast<uint32_t>(n);
  for (uint32_t off = fPremier; off < fFin; off += Blk(off)->fLongueur) {
    const BZoneBlk* b = Blk(off);
    if (b->fType == BZoneBlk::kLibre) continue;
    // The slack does not count as usable data: a block of 24 bytes with fReste 2 offers 10 bytes,
    // from offset 12 to 22 within the block.
    if (start >= off + kEntete && end <= off + b->fLongueur - b->fReste) return off;
  }
  return 0;
}

uint32_t BZone::FindEmptyHandle(BHandle h) const {
  const char* p = reinterpret_cast<const char*>(h);
  const uint32_t block = FindBlockContaining(p, 4);
  // The block test comes first so that *h is read only when the word is known to lie inside a used
  // block.
  if (block == 0 || Blk(block)->fType != BZoneBlk::kFixe || *h != 0) return 0;
  const uint32_t master = static_cast<uint32_t>(p - Base());
  if ((master - block - kEntete) % 4 != 0) return 0;
  // A free master pointer at the end of the free list also holds 0.
  uint32_t steps = static_cast<uint32_t>(fTailleTas) / 4;
  for (uint32_t m = fMaitresLibres; m != 0 && steps-- > 0;
       m = *reinterpret_cast<const uint32_t*>(Base() + m))
    if (m == master) return 0;
  return master;
}

// Only measures and changes nothing, which lets ResizeBlock refuse before it purges. The block's
// own length counts, and the result may exceed the length asked for.
uint32_t BZone::CptPurgeableUntil(uint32_t block, uint32_t length) const {
  uint32_t reach = Blk(block)->fLongueur;
  for (uint32_t off = block + reach; off < fFin && reach < length; off += Blk(off)->fLongueur) {
    const BZoneBlk* b = Blk(off);
    const bool purgeable = b->fType == BZoneBlk::kRelogeable && (b->fEtat & BZoneBlk::kPurgeable) &&
                           !(b->fEtat & BZoneBlk::kVerrou);
    if (b->fType != BZoneBlk::kLibre && !purgeable) break;
    reach += b->fLongueur;
  }
  return reach;
}

// Adjacent free blocks count as one run because they may not be merged yet: free blocks of 40 and
// 24 side by side give 64.
uint32_t BZone::LargestFreeRun() const {
  uint32_t largest = 0;
  uint32_t run = 0;
  for (uint32_t off = fPremier; off < fFin; off += Blk(off)->fLongueur) {
    run = Blk(off)->fType == BZoneBlk::kLibre ? run + Blk(off)->fLongueur : 0;
    largest = std::max(largest, run);
  }
  return largest;
}

// An upper bound that ignores where the blocks lie. A request within it can still fail when fixed
// or locked blocks keep the free space apart.
int64_t BZone::ReachableBytes() const {
  int64_t sum = fOctetsLibres;
  for (uint32_t off = fPremier; off < fFin; off += Blk(off)->fLongueur) {
    const BZoneBlk* b = Blk(off);
    if (b->fType == BZoneBlk::kRelogeable && (b->fEtat & BZoneBlk::kPurgeable) &&
        !(b->fEtat & BZoneBlk::kVerrou))
      sum += b->fLongueur;
  }
  return sum;
}

// ---------------------------------------------------------------------------------------------
// Allocation and release

void BZone::MergeFollowing(uint32_t block) {
  BZoneBlk* b = Blk(block);
  for (;;) {
    const uint32_t next = block + b->fLongueur;
    if (next >= fFin || Blk(next)->fType != BZoneBlk::kLibre) break;
    const uint32_t merged = b->fLongueur + Blk(next)->fLongueur;
    if (merged > static_cast<uint32_t>(fTailleTas)) break;
    // The free byte count stays right without an update, since the absorbed block's length, header
    // included, passes into this one.
    b->fLongueur = merged;
  }
}

uint32_t BZone::FreeAfter(uint32_t block) {
  const uint32_t next = block + Blk(block)->fLongueur;
  if (next >= fFin || Blk(next)->fType != BZoneBlk::kLibre) return 0;
  MergeFollowing(next);
  return Blk(next)->fLongueur;
}

void BZone::FreeBlock(uint32_t block) {
  BZoneBlk* b = Blk(block);
  b->fType = BZoneBlk::kLibre;
  b->fEtat = 0;
  b->fReste = 0;
  b->fLien = 0;
  // Counted before the merge; afterwards the length would include neighbours that are already in
  // the total. A free block in front is not joined here, but when a later walk merges from it.
  fOctetsLibres += static_cast<int32_t>(b->fLongueur);
  MergeFollowing(block);
}

// The block must be at least length long and already be out of the free byte count, as only the
// remainder is added back. For n = 5, length is 20: a block of 40 gives back 20 and keeps a slack
// of 3, while a block of 32 would leave 12, too little to split, and keeps a slack of 15.
void BZone::Trim(uint32_t block, uint32_t length, int32_t n) {
  BZoneBlk* b = Blk(block);
  const uint32_t rest = b->fLongueur - length;
  if (rest >= kLongueurMinimale) {
    b->fLongueur = length;
    *Blk(block + length) = BZoneBlk{BZoneBlk::kLibre, 0, 0, rest, 0};
    fOctetsLibres += static_cast<int32_t>(rest);
    MergeFollowing(block + length);
  }
  b->fReste = static_cast<uint16_t>(b->fLongueur - kEntete - static_cast<uint32_t>(n));
}

// Merges free neighbours as it walks, so the heap's block structure can change even when the
// result is 0.
uint32_t BZone::FirstFit(uint32_t length) {
  for (uint32_t off = fPremier; off < fFin; off += Blk(off)->fLongueur) {
    if (Blk(off)->fType != BZoneBlk::kLibre) continue;
    MergeFollowing(off);
    if (Blk(off)->fLongueur >= length) return off;
  }
  return 0;
}

// The block returned still has type kLibre though its bytes are no longer counted as free. The
// caller must set type and link before anything else walks or allocates, or the space could be
// handed out twice.
uint32_t BZone::AllocBlock(int32_t n) {
  if (n <= 0) {
    SetError(kZoneTailleNulle);
    return 0;
  }
  const uint32_t length = Needed(n);
  if (length == 0) {
    SetError(kZonePleine);
    return 0;
  }
  uint32_t block = FirstFit(length);
  if (block == 0 && length <= ReachableBytes()) {
    // Purging destroys contents, so it waits until compaction has proved insufficient. Comparing
    // with the unrounded n is enough because block lengths are multiples of 4: for n = 5, a free
    // block of 16 gives 4 usable bytes and one of 20 gives 8.
    if (CompactMem(n) < n) PurgeMem(n);
    block = FirstFit(length);
  }
  if (block == 0) {
    SetError(kZonePleine);
    return 0;
  }
  fOctetsLibres -= static_cast<int32_t>(Blk(block)->fLongueur);
  Trim(block, length, n);
  SetError(kZoneOk);
  return block;
}

BHandle BZone::NewHandle(int32_t n) {
  if (n <= 0) {
    SetError(kZoneTailleNulle);
    return nullptr;
  }
  // Checked ahead of TakeMaster so that a request larger than the heap does not create a new table
  // of master pointers.
  if (Needed(n) == 0) {
    SetError(kZonePleine);
    return nullptr;
  }
  // The master pointer comes first because obtaining it may allocate a table, and that must not
  // happen while a block from AllocBlock still reads as free.
  const uint32_t master = TakeMaster();
  if (master == 0) return nullptr;
  const uint32_t block = AllocBlock(n);
  if (block == 0) {
    GiveBackMaster(master);
    return nullptr;
  }
  BZoneBlk* b = Blk(block);
  b->fType = BZoneBlk::kRelogeable;
  b->fEtat = 0;
  b->fLien = master - kLienZone;
  *Master(master) = block + kEntete;
  return Master(master);
}

BHandle BZone::NewHandleClear(int32_t n) {
  BHandle h = NewHandle(n);
  if (h != nullptr) std::memset(Resolve(h), 0, static_cast<size_t>(n));
  return h;
}

// Uses no block. DisposeHandle takes such a handle back, but SetHandleSize cannot give it storage
// and reports kZoneHandleNul.
BHandle BZone::NewEmptyHandle() {
  const uint32_t master = TakeMaster();
  if (master == 0) return nullptr;
  SetError(kZoneOk);
  return Master(master);
}

char* BZone::NewPtr(int32_t n) {
  const uint32_t block = AllocBlock(n);
  if (block == 0) return nullptr;
  BZoneBlk* b = Blk(block);
  b->fType = BZoneBlk::kFixe;
  b->fEtat = 0;
  b->fLien = kLienZone;
  return Base() + block + kEntete;
}

char* BZone::NewPtrClear(int32_t n) {
  char* p = NewPtr(n);
  if (p != nullptr) std::memset(p, 0, static_cast<size_t>(n));
  return p;
}

int16_t BZone::DisposePtr(char* p) {
  int16_t error = kZoneOk;
  const uint32_t block = FindPtrBlock(p, error);
  if (block == 0) return SetError(error);
  FreeBlock(block);
  return SetError(kZoneOk);
}

int16_t BZone::DisposeHandle(BHandle h) {
  int16_t error = kZoneOk;
  const uint32_t block = FindHdlBlock(h, error);
  if (block == 0) {
    const uint32_t empty = FindEmptyHandle(h);
    if (empty == 0) return SetError(error);
    GiveBackMaster(empty);
    return SetError(kZoneOk);
  }
  BZoneBlk* b = Blk(block);
  // A resource block is released only with the permission bit, which is used up by doing so. A
  // lock does not prevent release.
  if (b->fEtat & BZoneBlk::kRessource) {
    if (!(fZFlags & 1)) return SetError(kZoneRefus);
    fZFlags &= ~1u;
  }
  // The link has to be read before FreeBlock, which sets it to 0.
  const uint32_t master = b->fLien + kLienZone;
  FreeBlock(block);
  GiveBackMaster(master);
  return SetError(kZoneOk);
}

int16_t BZone::EmptyHandle(BHandle h) {
  int16_t error = kZoneOk;
  const uint32_t block = FindHdlBlock(h, error);
  // Emptying a handle that is already empty succeeds. Below, a lock refuses the call, but the
  // purgeable bit is not required.
  if (block == 0) return SetError(FindEmptyHandle(h) != 0 ? int16_t{kZoneOk} : error);
  if (Blk(block)->fEtat & BZoneBlk::kVerrou) return SetError(kZoneVidageVerrou);
  Purge(block);
  return SetError(kZoneOk);
}

// The master pointer of a purged block stays with its owner and holds 0: an empty handle.
void BZone::Purge(uint32_t block) {
  // Fetched first because the address comes from the block's link, which FreeBlock clears.
  uint32_t* master = GetMasterPointer(block);
  FreeBlock(block);
  *master = 0;
}

// ---------------------------------------------------------------------------------------------
// State of relocatable blocks

int16_t BZone::SetStateBits(BHandle h, uint8_t set, uint8_t clear) {
  int16_t error = kZoneOk;
  const uint32_t block = FindHdlBlock(h, error);
  if (block == 0) return SetError(error);
  BZoneBlk* b = Blk(block);
  // Bits are cleared before they are set, so HSetState can pass 0xFF as clear and replace the
  // whole state.
  b->fEtat = static_cast<uint8_t>((b->fEtat & ~clear) | set);
  return SetError(kZoneOk);
}

int16_t BZone::HLock(BHandle h) { return SetStateBits(h, BZoneBlk::kVerrou, 0); }
int16_t BZone::HUnlock(BHandle h) { return SetStateBits(h, 0, BZoneBlk::kVerrou); }
int16_t BZone::HPurge(BHandle h) { return SetStateBits(h, BZoneBlk::kPurgeable, 0); }
int16_t BZone::HNoPurge(BHandle h) { return SetStateBits(h, 0, BZoneBlk::kPurgeable); }

int16_t BZone::HSetRBit(BHandle h) {
  int16_t error = kZoneOk;
  // The handle is checked before the permission, so a bad handle does not use it up.
  if (FindHdlBlock(h, error) == 0) return SetError(error);
  if (!(fZFlags & 1)) return SetError(kZoneRefus);
  fZFlags &= ~1u;
  return SetStateBits(h, BZoneBlk::kRessource, 0);
}

int16_t BZone::HClrRBit(BHandle h) {
  int16_t error = kZoneOk;
  if (FindHdlBlock(h, error) == 0) return SetError(error);
  if (!(fZFlags & 1)) return SetError(kZoneRefus);
  fZFlags &= ~1u;
  return SetStateBits(h, 0, BZoneBlk::kRessource);
}

uint8_t BZone::HGetState(BHandle h) {
  int16_t error = kZoneOk;
  const uint32_t block = FindHdlBlock(h, error);
  SetError(error);
  // 0 means either no state bits or a handle that was not found; MemError tells the two apart.
  return block != 0 ? Blk(block)->fEtat : 0;
}

int16_t BZone::HSetState(BHandle h, uint8_t state) {
  return SetStateBits(h, state & (BZoneBlk::kVerrou | BZoneBlk::kPurgeable | BZoneBlk::kRessource),
                      0xFF);
}

void BZone::SetZFlags(uint16_t f) {
  if (f & 1)
    fZFlags |= 1;
  else
    fZFlags ^= 1;
}

// ---------------------------------------------------------------------------------------------
// Sizes

int32_t BZone::GetHandleSize(BHandle h) {
  int16_t error = kZoneOk;
  const uint32_t block = FindHdlBlock(h, error);
  SetError(error);
  if (block == 0) return 0;
  const BZoneBlk* b = Blk(block);
  return static_cast<int32_t>(b->fLongueur - b->fReste - kEntete);
}

int32_t BZone::GetPtrSize(char* p) {
  int16_t error = kZoneOk;
  const uint32_t block = FindPtrBlock(p, error);
  SetError(error);
  if (block == 0) return 0;
  const BZoneBlk* b = Blk(block);
  return static_cast<int32_t>(b->fLongueur - b->fReste - kEntete);
}

// Steps: shrink in place; else grow in place through the free blocks that follow; else, for a
// block that may not move, through the purgeable blocks that follow as well; else move an unlocked
// relocatable block to a new block (held in place meanwhile, so that compaction and purging
// leave it alone) and free the old one. After a failure the block is as it was.
uint32_t BZone::ResizeBlock(uint32_t block, int32_t n, bool mayMove, int16_t& error) {
  if (n <= 0) {
    error = kZoneTailleNulle;
    return 0;
  }
  const uint32_t length = Needed(n);
  if (length == 0) {
    error = kZonePleine;
    return 0;
  }
  error = kZoneOk;
  // Also covers growth that fits in the slack or the rounding, where only fReste changes.
  if (length <= Blk(block)->fLongueur) {
    Trim(block, length, n);
    return block;
  }
  const uint32_t free = FreeAfter(block);
  if (Blk(block)->fLongueur + free >= length) {
    // Takes all the free space that follows and lets Trim return the surplus, so fOctetsLibres
    // first loses the full amount.
    Blk(block)->fLongueur += free;
    fOctetsLibres -= static_cast<int32_t>(free);
    Trim(block, length, n);
    return block;
  }
  if (!mayMove) {
    // Tested before the first purge, so a refusal costs no other block its contents. It also
    // guarantees that the loop below reaches length before the end block.
    if (CptPurgeableUntil(block, length) < length) {
      error = kZonePleine;
      return 0;
    }
    while (Blk(block)->fLongueur < length) {
      const uint32_t next = block + Blk(block)->fLongueur;
      if (Blk(next)->fType != BZoneBlk::kLibre) Purge(next);
      // Read after Purge, which may have merged the block with free ones behind it.
      const uint32_t len = Blk(next)->fLongueur;
      Blk(block)->fLongueur += len;
      fOctetsLibres -= static_cast<int32_t>(len);
    }
    Trim(block, length, n);
    return block;
  }
  const uint8_t state = Blk(block)->fEtat;
  // Without this lock the allocation could slide the old block, leaving its offset stale, or purge
  // it before its data is copied.
  Blk(block)->fEtat = state | BZoneBlk::kVerrou;
  const uint32_t moved = AllocBlock(n);
  Blk(block)->fEtat = state;
  if (moved == 0) {
    error = kZonePleine;
    return 0;
  }
  const BZoneBlk* old = Blk(block);
  BZoneBlk* b = Blk(moved);
  std::memcpy(Base() + moved + kEntete, Base() + block + kEntete,
              old->fLongueur - old->fReste - kEntete);
  b->fType = BZoneBlk::kRelogeable;
  b->fEtat = state;
  // The link must be in place before the next statement, which uses it to find the master pointer.
  // Owners keep the same handle.
  b->fLien = old->fLien;
  *GetMasterPointer(moved) = moved + kEntete;
  FreeBlock(block);
  return moved;
}

int16_t BZone::SetHandleSize(BHandle h, int32_t n) {
  int16_t error = kZoneOk;
  const uint32_t block = FindHdlBlock(h, error);
  if (block == 0) return SetError(error);
  const bool mayMove = !(Blk(block)->fEtat & BZoneBlk::kVerrou);
  ResizeBlock(block, n, mayMove, error);
  // Overwrites whatever the inner allocation or purge left in fMemErr with the outcome of the
  // resize.
  return SetError(error);
}

int16_t BZone::SetPtrSize(char* p, int32_t n) {
  int16_t error = kZoneOk;
  const uint32_t block = FindPtrBlock(p, error);
  if (block == 0) return SetError(error);
  ResizeBlock(block, n, false, error);
  return SetError(error);
}

// ---------------------------------------------------------------------------------------------
// Compaction, purging, moving high

// One pass from the first block: a run of free space grows as free blocks are met; an unlocked
// relocatable block met after a run slides down to the run's start (its master pointer follows)
// and the run moves up behind it; any other block closes the run into one free block. The pass
// stops as soon as a closed run is long enough.
int32_t BZone::CompactMem(int32_t n) {
  // With n <= 0 the target is the whole heap, so the pass runs to the end unless everything is
  // free.
  const int64_t length = n > 0 ? Arrondi(n) + kEntete : fTailleTas;
  uint32_t largest = 0;
  uint32_t run = 0;
  bool inRun = false;
  auto close = [&](uint32_t end) {
    *Blk(run) = BZoneBlk{BZoneBlk::kLibre, 0, 0, end - run, 0};
    largest = std::max(largest, end - run);
    inRun = false;
  };
  uint32_t off = fPremier;
  while (off < fFin) {
    const BZoneBlk* b = Blk(off);
    // Kept in a local because the move below can overwrite this header when the block is longer
    // than the gap.
    const uint32_t len = b->fLongueur;
    if (b->fType == BZoneBlk::kLibre) {
      if (!inRun) {
        run = off;
        inRun = true;
      }
    } else if (inRun && b->fType == BZoneBlk::kRelogeable && !(b->fEtat & BZoneBlk::kVerrou)) {
      // The header travels with the data, so the link can be read at the new place. With a gap of
      // 40 at 100 and a block of 60 at 140, the block lands at 100 and the gap now starts at 160.
      // Until it is closed, the gap has no valid header and the heap must not be walked.
      std::memmove(Base() + run, Base() + off, len);
      *GetMasterPointer(run) = run + kEntete;
      run += len;
    } else if (inRun) {
      close(off);
      if (largest >= length) break;
    }
    off += len;
    if (inRun && off - run >= length) {
      close(off);
      break;
    }
  }
  if (inRun) close(fFin);
  SetError(kZoneOk);
  return largest >= kEntete ? static_cast<int32_t>(largest - kEntete) : 0;
}

int16_t BZone::PurgeMem(int32_t n) {
  const int64_t length = n > 0 ? Arrondi(n) + kEntete : fTailleTas;
  // Returns without purging or moving anything when adjacent free blocks already suffice.
  if (LargestFreeRun() >= length) return SetError(kZoneOk);
  for (uint32_t off = fPremier; off < fFin; off += Blk(off)->fLongueur) {
    const BZoneBlk* b = Blk(off);
    if (b->fType == BZoneBlk::kRelogeable && (b->fEtat & BZoneBlk::kPurgeable) &&
        !(b->fEtat & BZoneBlk::kVerrou)) {
      // The block keeps its offset and may grow by merging, so the loop's step from it still lands
      // on a block start.
      Purge(off);
      if (LargestFreeRun() >= length) return SetError(kZoneOk);
    }
  }
  // Reached only when no unlocked purgeable block is left; compaction then gathers the scattered
  // free space.
  const int64_t usable = CompactMem(n);
  return SetError(usable + kEntete >= length ? kZoneOk : kZonePleine);
}

int32_t BZone::MaxMem(int32_t* grow) {
  if (grow != nullptr) *grow = 0;
  // Asking for the whole heap empties the unlocked purgeable blocks and compacts, so this query
  // destroys purgeable contents. PurgeMem usually ends in kZonePleine here, hence the reset of the
  // error below.
  PurgeMem(0);
  const uint32_t largest = LargestFreeRun();
  SetError(kZoneOk);
  return largest >= kEntete ? static_cast<int32_t>(largest - kEntete) : 0;
}

int32_t BZone::FreeMem() {
  int64_t sum = 0;
  for (uint32_t off = fPremier; off < fFin; off += Blk(off)->fLongueur)
    if (Blk(off)->fType == BZoneBlk::kLibre) sum += Blk(off)->fLongueur;
  // The recount must agree with the running total, otherwise the answer is 0. Headers are
  // included, so a single block can hold less than this.
  return sum == fOctetsLibres ? static_cast<int32_t>(sum) : 0;
}

// Moves the block to the top of the highest free block above it that can hold its logical size;
// it stays where it is when there is none.
void BZone::MoveHigh(uint32_t block) {
  const BZoneBlk* b = Blk(block);
  const uint32_t logical = b->fLongueur - b->fReste - kEntete;
  const uint32_t length = static_cast<uint32_t>(Arrondi(logical)) + kEntete;
  uint32_t target = 0;
  for (uint32_t off = block + b->fLongueur; off < fFin; off += Blk(off)->fLongueur) {
    if (Blk(off)->fType != BZoneBlk::kLibre) continue;
    MergeFollowing(off);
    // Later matches replace earlier ones, which leaves the highest fitting block.
    if (Blk(off)->fLongueur >= length) target = off;
  }
  if (target == 0) return;
  const uint32_t room = Blk(target)->fLongueur;
  fOctetsLibres -= static_cast<int32_t>(room);
  uint32_t to = target;
  uint32_t toLength = room;
  // With length 40, a room of 100 keeps 60 free at the bottom and the block goes to target + 60. A
  // room of 52 would leave 12, too little for a free block, so it is taken whole and the 12 bytes
  // become slack.
  if (room - length >= kLongueurMinimale) {
    *Blk(target) = BZoneBlk{BZoneBlk::kLibre, 0, 0, room - length, 0};
    fOctetsLibres += static_cast<int32_t>(room - length);
    to = target + room - length;
    toLength = length;
  }
  // Copies the header too, so type, state and link carry over, and only length and slack are set
  // again.
  std::memmove(Base() + to, Base() + block, length);
  BZoneBlk* moved = Blk(to);
  moved->fLongueur = toLength;
  moved->fReste = static_cast<uint16_t>(toLength - kEntete - logical);
  *GetMasterPointer(to) = to + kEntete;
  FreeBlock(block);
}

int16_t BZone::MoveHHi(BHandle h) {
  int16_t error = kZoneOk;
  const uint32_t block = FindHdlBlock(h, error);
  if (block == 0) return SetError(error);
  if (Blk(block)->fEtat & BZoneBlk::kVerrou) return SetError(kZoneVerrouille);
  MoveHigh(block);
  return SetError(kZoneOk);
}

int16_t BZone::HLockHi(BHandle h) {
  const int16_t status = MoveHHi(h);
  // A block that is already locked stays where it is and still counts as success.
  if (status != kZoneOk && status != kZoneVerrouille) return status;
  return HLock(h);
}

int16_t BZone::BlockMove(const char* source, char* target, int32_t n) {
  if (n < 0) return SetError(kZoneRefus);
  if (n == 0) return SetError(kZoneOk);
  // Each range must fit within the logical data of one used block, so the copy cannot run over a
  // block header.
  if (FindBlockContaining(source, n) == 0 || FindBlockContaining(target, n) == 0)
    return SetError(kZoneHorsZone);
  std::memmove(target, source, static_cast<size_t>(n));
  return SetError(kZoneOk);
}

char* BZone::Resolve(BHandle h) const {
  const uintptr_t base = reinterpret_cast<uintptr_t>(Base());
  const uintptr_t p = reinterpret_cast<uintptr_t>(h);
  if (h == nullptr || p < base + fPremier || p + 4 > base + fFin || (p - base) % 4 != 0)
    return nullptr;
  const uint32_t data = *h;
  // An empty handle holds 0 and fails the lower bound. For an unlocked block the address returned
  // holds only until a call that may move or purge blocks, such as an allocation.
  if (data < fPremier + kEntete || data >= fFin) return nullptr;
  return const_cast<char*>(Base()) + data;
}
