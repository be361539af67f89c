// Relocatable and fixed memory blocks: the memory service the whole system is built on.
// A relocatable block is reached through a handle (a pointer to its master pointer); the block may
// move while it is unlocked and never moves while it is locked. Fixed blocks never move.
#pragma once

#include <cstdint>

namespace platform {

// A handle: the address of a master pointer that holds the block's current address.
using Handle = char**;

// Status of the last memory call (0 when it succeeded).
enum MemoryStatus : int16_t {
  kMemOk = 0,
  kMemFull = -108,       // not enough memory
  kMemNilHandle = -109,  // the handle is null or its block is gone
  kMemWrongZone = -99,   // not a block of this layer
  kMemLocked = -117,     // the block is locked and cannot be resized
};

// Relocatable blocks.
Handle newHandleClear(int32_t size);  // zero-filled; null on failure
void disposeHandle(Handle h);         // null is ignored
void lockHandle(Handle h);
void unlockHandle(Handle h);
bool isHandleLocked(Handle h);
void moveHandleHigh(Handle h);    // placement hint: nothing to do here
int32_t getHandleSize(Handle h);  // 0 and an error status when h is not valid
// Sets the block's size; new bytes are not cleared. Fails (kMemLocked) on a locked block that
// would have to grow, and (kMemFull) when memory runs out; the block is unchanged after a failure.
// An unlocked block may move; with moving mode on it always moves.
bool setHandleSize(Handle h, int32_t size);
// The same, with the new bytes zero. A block that more than doubles takes zeroed memory from the
// system, its old bytes copied over, rather than clearing the new part by hand.
bool setHandleSizeClear(Handle h, int32_t size);
bool isValidHandle(Handle h);

// Fixed blocks.
void* newPtrClear(int32_t size);    // zero-filled; null on failure
void disposePtr(void* p);           // null is ignored
int32_t getPtrSize(const void* p);  // 0 for null

// Last status of the calls above.
int16_t memoryError();

// Largest block that could be allocated now (bounded by the allocation limit when one is set).
int32_t largestFreeBlock();

// The memory the program may still take: what the system reports available, bounded by the
// allocation limit when one is set, and at most the largest 32-bit figure.
int32_t freeMemory();

// Allocation limit for tests: total bytes of live blocks may not exceed it (0 = no limit).
void setAllocationLimit(int64_t bytes);
int64_t allocatedBytes();

// Moving mode: every resize of an unlocked block moves it (on by default in test builds).
void setMoveOnResize(bool on);
bool moveOnResize();

// Scoped allocation limit for tests: the limit counts from what is allocated at construction.
class ScopedAllocationLimit {
 public:
  explicit ScopedAllocationLimit(int64_t extraBytes);
  ~ScopedAllocationLimit();
  ScopedAllocationLimit(const ScopedAllocationLimit&) = delete;
  ScopedAllocationLimit& operator=(const ScopedAllocationLimit&) = delete;

 private:
  int64_t previous_;
};

}  // namespace platform
