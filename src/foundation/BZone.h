// BZone: a private heap of relocatable and fixed blocks inside one TObject block, with the handle,
// lock, purge and resource rules of the platform's memory service. Every address stored in the
// zone (header fields, block links, master pointers) is a 32-bit offset from the zone's start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/TObject.h"

// A handle of a zone: the address of its 4-byte master pointer inside the zone. The master pointer
// holds the offset of the block's data from the zone (0 for an empty handle); BZone::Resolve gives
// the data's address.
using BHandle = uint32_t*;

// Error codes of a zone (MemError).
enum : int16_t {
  kZoneOk = 0,
  kZoneRefus = -1,           // not allowed (zone too small, resource bit without permission)
  kZonePleine = -108,        // not enough memory
  kZoneHandleNul = -109,     // the handle's block cannot be found
  kZoneHorsZone = -111,      // the address lies outside the zone or in a free block
  kZoneVidageVerrou = -112,  // attempt to empty a locked block
  kZoneTailleNulle = -115,   // a block size of 0 or less
  kZoneVerrouille = -117,    // the block is locked
};

// Header of a block of the zone; the block's data follows it.
struct BZoneBlk {
  enum : uint8_t { kLibre = 0, kRelogeable = 0x80, kFixe = 0x40 };
  enum : uint8_t { kVerrou = 0x80, kPurgeable = 0x40, kRessource = 0x20 };

  uint8_t fType;       // kLibre, kRelogeable or kFixe
  uint8_t fEtat;       // state bits of a relocatable block
  uint16_t fReste;     // bytes at the end of the block beyond its logical size
  uint32_t fLongueur;  // length of the block, header included (a multiple of 4)
  uint32_t fLien;      // relocatable: offset of its master pointer - 20; fixed: 20
};
static_assert(sizeof(BZoneBlk) == 12);

class BZone : public TObject {
 public:
  static constexpr uint32_t kTailleEntete = 72;      // zone header; the first block starts here
  static constexpr uint32_t kTailleFin = 16;         // end block: 0, 16, 0, 'ZEND'
  static constexpr uint32_t kLienZone = 20;          // link of a fixed block
  static constexpr uint32_t kLongueurMinimale = 16;  // a remainder above 15 bytes is split off

  // A zone is made with its total size: new (size) BZone, then InitZone.
  static void* operator new(std::size_t size, int32_t zoneSize) noexcept;
  static void operator delete(void* pointer);

  BZone();
  ~BZone() = default;

  // -1 when the zone's block is smaller than masters * 4 + 120 bytes (masters 32 below 1).
  int16_t InitZone(int16_t masters);
  int16_t MoreMasters();

  BHandle NewHandle(int32_t n);
  BHandle NewHandleClear(int32_t n);
  BHandle NewEmptyHandle();
  char* NewPtr(int32_t n);
  char* NewPtrClear(int32_t n);
  int16_t DisposePtr(char* p);
  int16_t DisposeHandle(BHandle h);
  int16_t EmptyHandle(BHandle h);

  int16_t HLock(BHandle h);
  int16_t HUnlock(BHandle h);
  int16_t HPurge(BHandle h);
  int16_t HNoPurge(BHandle h);
  int16_t HSetRBit(BHandle h);  // needs the zone's permission bit, which it clears
  int16_t HClrRBit(BHandle h);  // idem
  uint8_t HGetState(BHandle h);
  int16_t HSetState(BHandle h, uint8_t state);
  // Sets the permission bit when f has bit 0, else toggles it.
  void SetZFlags(uint16_t f);

  int32_t GetHandleSize(BHandle h);
  int32_t GetPtrSize(char* p);
  int16_t SetHandleSize(BHandle h, int32_t n);
  int16_t SetPtrSize(char* p, int32_t n);

  // Slides unlocked relocatable blocks down until a free block can hold n bytes (the whole heap
  // when n <= 0); the usable size of the largest free block found.
  int32_t CompactMem(int32_t n);
  int16_t PurgeMem(int32_t n);
  int32_t MaxMem(int32_t* grow);
  int32_t FreeMem();
  int16_t MoveHHi(BHandle h);
  int16_t HLockHi(BHandle h);
  // Copies n bytes when both ranges lie inside used blocks of the zone.
  int16_t BlockMove(const char* source, char* target, int32_t n);
  int16_t MemError() const { return fMemErr; }

  void ReallocateHandle(BHandle) {}
  void ReserveMem(int32_t) {}
  void PurgeSpace(int32_t*, int32_t*) {}
  BHandle RecoverHandle(char*) { return nullptr; }
  int32_t MaxBlock() { return 0; }
  int16_t PtrToHand(const char*, BHandle*, int32_t) { return -1; }
  int16_t PtrToXHand(const char*, BHandle, int32_t) { return -1; }
  int16_t HandToHand(BHandle*) { return -1; }
  int16_t HandAndHand(BHandle, BHandle) { return -1; }
  int16_t PtrAndHand(const char*, BHandle, int32_t) { return -1; }

  // Address of a handle's data; null for an empty handle or one that is not of this zone.
  char* Resolve(BHandle h) const;
  int32_t GetHeapSize() const { return fTailleTas; }
  uint32_t GetEndOffset() const { return fFin; }

 private:
  char* Base() { return reinterpret_cast<char*>(this); }
  const char* Base() const { return reinterpret_cast<const char*>(this); }
  BZoneBlk* Blk(uint32_t offset) { return reinterpret_cast<BZoneBlk*>(Base() + offset); }
  const BZoneBlk* Blk(uint32_t offset) const {
    return reinterpret_cast<const BZoneBlk*>(Base() + offset);
  }
  uint32_t* Master(uint32_t offset) { return reinterpret_cast<uint32_t*>(Base() + offset); }
  int16_t SetError(int16_t e);

  // Block of a handle (-111 or -109 in error), of a fixed block's data, or containing a range.
  uint32_t FindHdlBlock(BHandle h, int16_t& error) const;
  uint32_t FindPtrBlock(const char* p, int16_t& error) const;
  uint32_t FindBlockContaining(const char* p, int32_t n) const;
  // An empty handle that callers own (not on the free list): its master pointer offset, else 0.
  uint32_t FindEmptyHandle(BHandle h) const;
  uint32_t* GetMasterPointer(uint32_t block) { return Master(Blk(block)->fLien + kLienZone); }
  // Takes a master pointer off the free list (MoreMasters when it is empty); 0 on failure.
  uint32_t TakeMaster();
  void GiveBackMaster(uint32_t master);

  // Block of n bytes (offset of its header), 0 on failure; counted out of the free bytes.
  uint32_t AllocBlock(int32_t n);
  uint32_t FirstFit(uint32_t length);
  // Cuts the block to length, splitting a remainder above 15 bytes off as a free block; sets
  // the slack for a logical size of n.
  void Trim(uint32_t block, uint32_t length, int32_t n);
  // Frees a block, adds it to the free bytes and merges it with the free blocks that follow.
  void FreeBlock(uint32_t block);
  void MergeFollowing(uint32_t block);
  uint32_t ResizeBlock(uint32_t block, int32_t n, bool mayMove, int16_t& error);
  // Length reachable from the block through the free and purgeable blocks that follow it, up to
  // length.
  uint32_t CptPurgeableUntil(uint32_t block, uint32_t length) const;
  void Purge(uint32_t block);
  uint32_t LargestFreeRun() const;
  // Sum of the lengths of the free blocks and of the blocks that purging could free.
  int64_t ReachableBytes() const;
  // Joins the free blocks that follow a block to the first of them; its length (0 when the next
  // block is not free).
  uint32_t FreeAfter(uint32_t block);
  void MoveHigh(uint32_t block);
  int16_t SetStateBits(BHandle h, uint8_t set, uint8_t clear);
  uint32_t Needed(int32_t n) const;

  int32_t fTailleTas;  // heap size: from the first block to the end block
  uint16_t fZFlags;    // bit 0: permission for one resource-bit operation
  int32_t fDerniereErreur;
  int16_t fMemErr;
  uint32_t fFin;            // offset of the end block
  uint32_t fPremier;        // offset of the first block
  uint32_t fMaitresLibres;  // offset of the first free master pointer, 0 for none
  int32_t fOctetsLibres;    // sum of the lengths of the free blocks
  uint32_t fReserve;
  int16_t fNbMaitres;  // master pointers made at a time
  // The object's own handle takes a 64-bit word, so the reserved tail is four bytes shorter and
  // the header keeps its 72 bytes.
  uint8_t fReserves[26];
};
// The zone object is its own header: the first block starts right after it.
static_assert(sizeof(BZone) == BZone::kTailleEntete);
