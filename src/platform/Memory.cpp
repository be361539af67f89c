// Relocatable and fixed memory blocks on the C heap.
// Each relocatable block has a master record (address, size, lock flag, tag) allocated once and
// never moved; the handle is the address of its first field. Fixed blocks carry their size in a
// header.
#include "platform/Memory.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

#include "platform/PrepareMemory.h"

namespace platform {

namespace {

constexpr uint32_t kMasterTag = 0x4B4D4850;  // 'KMHP'
constexpr uint32_t kDeadTag = 0x44454144;    // 'DEAD'
constexpr uint32_t kPtrTag = 0x4B505452;     // 'KPTR'
constexpr int kFillPattern = 0xA5;
// From this size on, a growing relocatable block keeps room to grow (see resize).
constexpr size_t kGrandBloc = size_t{1} << 20;

struct Master {
  char* data;  // must stay first: a handle points here
  int32_t size;
  bool locked;
  uint32_t tag;
  size_t room;  // bytes allocated at data: size, or more for a large block that grows
};

struct PtrHeader {
  uint32_t tag;
  int32_t size;
  uint64_t pad;  // keeps the block 16-byte aligned
};

int16_t gLastError = kMemOk;
int64_t gAllocated = 0;
int64_t gLimit = 0;
bool gHasLimit = false;
#ifdef KIV_MOVE_BLOCKS_DEFAULT
bool gMoveOnResize = true;
#else
bool gMoveOnResize = false;
#endif

bool fits(int64_t more) {
  if (!gHasLimit) return true;
  return gAllocated + more <= gLimit;
}

Master* masterOf(Handle h) {
  if (h == nullptr) return nullptr;
  Master* m = reinterpret_cast<Master*>(h);
  if (m->tag != kMasterTag) return nullptr;
  return m;
}

// Sets the lock of a handle's block; a handle that is not ours is refused.
void setLocked(Handle h, bool locked) {
  Master* m = masterOf(h);
  if (m == nullptr) {
    gLastError = kMemNilHandle;
    return;
  }
  m->locked = locked;
  gLastError = kMemOk;
}

char* rawAlloc(int32_t size) {
  // Always at least one byte so that a block of size 0 still has an address.
  return static_cast<char*>(std::calloc(1, size > 0 ? static_cast<size_t>(size) : 1));
}

}  // namespace

Handle newHandleClear(int32_t size) {
  if (size < 0 || !fits(size)) {
    gLastError = kMemFull;
    return nullptr;
  }
  Master* m = static_cast<Master*>(std::malloc(sizeof(Master)));
  char* data = m ? rawAlloc(size) : nullptr;
  if (m == nullptr || data == nullptr) {
    std::free(m);
    gLastError = kMemFull;
    return nullptr;
  }
  m->data = data;
  m->size = size;
  m->room = size > 0 ? static_cast<size_t>(size) : 1;
  m->locked = false;
  m->tag = kMasterTag;
  gAllocated += size;
  gLastError = kMemOk;
  return &m->data;
}

void disposeHandle(Handle h) {
  if (h == nullptr) {
    gLastError = kMemOk;
    return;
  }
  Master* m = masterOf(h);
  if (m == nullptr) {
    gLastError = kMemNilHandle;
    return;
  }
  gAllocated -= m->size;
  std::free(m->data);
  m->data = nullptr;
  m->tag = kDeadTag;
  std::free(m);
  gLastError = kMemOk;
}

void lockHandle(Handle h) { setLocked(h, true); }

void unlockHandle(Handle h) { setLocked(h, false); }

bool isHandleLocked(Handle h) {
  Master* m = masterOf(h);
  return m != nullptr && m->locked;
}

void moveHandleHigh(Handle h) { gLastError = masterOf(h) ? kMemOk : kMemNilHandle; }

int32_t getHandleSize(Handle h) {
  Master* m = masterOf(h);
  if (m == nullptr) {
    gLastError = kMemNilHandle;
    return 0;
  }
  gLastError = kMemOk;
  return m->size;
}

bool isValidHandle(Handle h) { return masterOf(h) != nullptr; }

namespace {

// Resizes a block; with `clear` the new bytes are zero (taken zeroed from the system when the
// block is fresh or more than doubles, cleared by hand otherwise).
bool resize(Handle h, int32_t size, bool clear) {
  Master* m = masterOf(h);
  if (m == nullptr) {
    gLastError = kMemNilHandle;
    return false;
  }
  if (size < 0) {
    gLastError = kMemFull;
    return false;
  }
  if (size == m->size) {
    gLastError = kMemOk;
    return true;
  }
  const int64_t delta = static_cast<int64_t>(size) - m->size;
  if (delta > 0 && !fits(delta)) {
    gLastError = kMemFull;
    return false;
  }
  const bool mustMove = !m->locked && gMoveOnResize;
  if (m->locked) {
    // A locked block can only shrink in place.
    if (delta > 0) {
      gLastError = kMemLocked;
      return false;
    }
    m->size = size;
    gAllocated += delta;
    gLastError = kMemOk;
    return true;
  }
  // A large block that grows within its room stays where it is: only its new bytes are cleared.
  if (!mustMove && delta > 0 && static_cast<size_t>(size) <= m->room) {
    if (clear) std::memset(m->data + m->size, 0, static_cast<size_t>(delta));
    m->size = size;
    gAllocated += delta;
    gLastError = kMemOk;
    return true;
  }
  // A large block that grows past its room by a small step takes half as much again, so that a
  // block grown a little at a time (a record list's, record after record) is copied a logarithmic
  // number of times, and its new room is taken from the system in one run rather than page by
  // page as the steps reach it: pages taken in small steps between other blocks' end up
  // scattered, and every later access to the block pays for it. A block grown at once to what it
  // needs gets that.
  size_t room = size > 0 ? static_cast<size_t>(size) : 1;
  if (!mustMove && delta > 0 && room >= kGrandBloc && delta < size / 8) room += room / 2;
  char* fresh = nullptr;
  if (mustMove || (delta > 0 && room > static_cast<size_t>(size)) ||
      (clear && delta > m->size)) {
    fresh = static_cast<char*>(std::calloc(1, room));
    if (fresh == nullptr) {
      gLastError = kMemFull;
      return false;
    }
    if (room > static_cast<size_t>(size)) prepareForWriting(fresh, static_cast<int64_t>(room));
    std::memcpy(fresh, m->data, static_cast<size_t>(size < m->size ? size : m->size));
    std::free(m->data);
    // Bytes nobody asked to clear carry a pattern in moving mode, so that reading one shows.
    if (!clear && delta > 0) std::memset(fresh + m->size, kFillPattern, static_cast<size_t>(delta));
  } else {
    fresh = static_cast<char*>(std::realloc(m->data, room));
    if (fresh == nullptr) {
      gLastError = kMemFull;
      return false;
    }
    if (clear && delta > 0) std::memset(fresh + m->size, 0, static_cast<size_t>(delta));
  }
  m->room = room;
  m->data = fresh;
  m->size = size;
  gAllocated += delta;
  gLastError = kMemOk;
  return true;
}

}  // namespace

void prepareForWriting(char* p, int64_t n) {
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
  // Worth it for blocks of a few huge pages at least; whole pages inside the range only. Huge
  // pages, where the system gives them, are backed with one fault each rather than 512.
  constexpr int64_t kMinimum = int64_t{4} << 20;
  if (p == nullptr || n < kMinimum) return;
  backPages(p, n);
#else
  (void)p;
  (void)n;
#endif
}

void backPages(char* p, int64_t n) {
#if defined(__linux__)
  if (p == nullptr || n <= 0) return;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t debut = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
  const uintptr_t fin = (reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(n)) & ~(page - 1);
  if (fin <= debut) return;
  void* zone = reinterpret_cast<void*>(debut);
  ::madvise(zone, fin - debut, MADV_HUGEPAGE);
  ::madvise(zone, fin - debut, MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)n;
#endif
}

void yieldToOthers() {
#if defined(__linux__)
  // A low priority rather than the idle class: a thread of the idle class may be kept off the
  // processors for long while it holds the process's map of its memory, which every other
  // thread's mapping then waits for.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
#endif
}

namespace {
// The address room each block is given: the most it may grow to, in place.
constexpr size_t kBlockRoom = size_t{1} << 32;
size_t wholePages(size_t bytes) {
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}
}  // namespace

void* mapBlock(size_t bytes) {
  if (bytes > kBlockRoom) return nullptr;
  // The room is reserved as addresses only; the block is its first `bytes`, opened for writing.
  void* p = ::mmap(nullptr, kBlockRoom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
  if (p == MAP_FAILED) return nullptr;
  if (::mprotect(p, wholePages(bytes), PROT_READ | PROT_WRITE) != 0) {
    ::munmap(p, kBlockRoom);
    return nullptr;
  }
#if defined(__linux__)
  // Backed in huge pages as it is written, where the system gives them: a block written from its
  // start for hundreds of megabytes then stops once every 2 MB rather than at each of its pages,
  // and a page given back and taken again costs little, where each fresh small page does (see
  // prepareForWriting). A hint only.
  ::madvise(p, kBlockRoom, MADV_HUGEPAGE);
#endif
  return p;
}

bool growBlock(void* p, size_t larger) {
  return larger <= kBlockRoom && ::mprotect(p, wholePages(larger), PROT_READ | PROT_WRITE) == 0;
}

void unmapBlock(void* p) {
  if (p != nullptr) ::munmap(p, kBlockRoom);
}

namespace {
size_t wholeHugePages(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// Where a room's mapping lies and how long the room is: written just past what the holder asked
// for, in whole huge pages, so that it is found again from that length alone.
struct RoomEnd {
  char* start;    // the mapping
  size_t length;  // of the room, from the aligned start
};

// Rooms given back, kept for the next calculation: their pages are backed already, where fresh ones
// would be cleared by the system on first touch, and unmapping them while other threads run makes
// the system interrupt each of those. Never destroyed: rooms may be given back at exit.
struct KeptRooms {
  std::mutex lock;
  struct Room {
    char* aligned;
    size_t length;
  };
  std::vector<Room> rooms;
  size_t bytes = 0;
};

KeptRooms& keptRooms() {
  static KeptRooms* const k = new KeptRooms;
  return *k;
}

// A kept room serves an ask of up to this many times less, so that a small ask does not take the
// room a large one will look for.
constexpr size_t kLargerAtMost = 2;

RoomEnd* endOf(char* aligned, size_t asked) { return reinterpret_cast<RoomEnd*>(aligned + asked); }

void unmapRoom(char* aligned, size_t length) {
  ::munmap(endOf(aligned, length)->start, length + kHugePage);
}

// A mapping a huge page longer than the room, so that an aligned room of the length fits in it
// (with a page at least past it for its end record); null when the system refuses.
char* mapRoom(size_t length) {
  void* p = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
  if (p == MAP_FAILED) return nullptr;
  char* const start = static_cast<char*>(p);
  char* const aligned = reinterpret_cast<char*>(
      (reinterpret_cast<uintptr_t>(start) + kHugePage - 1) / kHugePage * kHugePage);
#ifdef MADV_HUGEPAGE
  ::madvise(aligned, length, MADV_HUGEPAGE);
#endif
  *endOf(aligned, length) = {start, length};
  return aligned;
}
}  // namespace

// A kept room of the length or a little larger, the smallest such; else a fresh mapping. A room
// larger than asked gets a copy of its end record just past the ask, where giving it back looks.
void* takeHugePages(size_t bytes) {
  bytes = wholeHugePages(bytes);
  KeptRooms& k = keptRooms();
  {
    std::lock_guard<std::mutex> guard(k.lock);
    size_t best = k.rooms.size();
    for (size_t i = 0; i < k.rooms.size(); ++i) {
      const size_t l = k.rooms[i].length;
      if (l >= bytes && l <= kLargerAtMost * bytes &&
          (best == k.rooms.size() || l < k.rooms[best].length))
        best = i;
    }
    if (best < k.rooms.size()) {
      const KeptRooms::Room r = k.rooms[best];
      k.rooms[best] = k.rooms.back();
      k.rooms.pop_back();
      k.bytes -= r.length;
      if (r.length > bytes) *endOf(r.aligned, bytes) = *endOf(r.aligned, r.length);
      return r.aligned;
    }
  }
  char* aligned = mapRoom(bytes);
  if (aligned == nullptr) {
    // The kept rooms go back to the system, and the system is asked again.
    releaseHugePages();
    aligned = mapRoom(bytes);
    if (aligned == nullptr) throw std::bad_alloc();
  }
  return aligned;
}

// Kept while the kept rooms stay within their bound, else unmapped.
void giveBackHugePages(void* p, size_t bytes) {
  if (p == nullptr) return;
  char* const aligned = static_cast<char*>(p);
  const size_t length = endOf(aligned, wholeHugePages(bytes))->length;
  KeptRooms& k = keptRooms();
  {
    std::lock_guard<std::mutex> guard(k.lock);
    if (k.bytes + length <= kKeptHugePages) {
      k.rooms.push_back({aligned, length});
      k.bytes += length;
      return;
    }
  }
  unmapRoom(aligned, length);
}

void releaseHugePages() {
  KeptRooms& k = keptRooms();
  std::vector<KeptRooms::Room> rooms;
  {
    std::lock_guard<std::mutex> guard(k.lock);
    rooms.swap(k.rooms);
    k.bytes = 0;
  }
  for (const KeptRooms::Room& r : rooms) unmapRoom(r.aligned, r.length);
}

size_t keptHugePages() {
  KeptRooms& k = keptRooms();
  std::lock_guard<std::mutex> guard(k.lock);
  return k.bytes;
}

bool setHandleSize(Handle h, int32_t size) { return resize(h, size, false); }

bool setHandleSizeClear(Handle h, int32_t size) { return resize(h, size, true); }

void* newPtrClear(int32_t size) {
  if (size < 0 || !fits(size)) {
    gLastError = kMemFull;
    return nullptr;
  }
  auto* head =
      static_cast<PtrHeader*>(std::calloc(1, sizeof(PtrHeader) + static_cast<size_t>(size)));
  if (head == nullptr) {
    gLastError = kMemFull;
    return nullptr;
  }
  head->tag = kPtrTag;
  head->size = size;
  gAllocated += size;
  gLastError = kMemOk;
  return head + 1;
}

void disposePtr(void* p) {
  if (p == nullptr) {
    gLastError = kMemOk;
    return;
  }
  PtrHeader* head = static_cast<PtrHeader*>(p) - 1;
  if (head->tag != kPtrTag) {
    gLastError = kMemWrongZone;
    return;
  }
  gAllocated -= head->size;
  head->tag = kDeadTag;
  std::free(head);
  gLastError = kMemOk;
}

int32_t getPtrSize(const void* p) {
  if (p == nullptr) {
    gLastError = kMemNilHandle;
    return 0;
  }
  const PtrHeader* head = static_cast<const PtrHeader*>(p) - 1;
  if (head->tag != kPtrTag) {
    gLastError = kMemWrongZone;
    return 0;
  }
  gLastError = kMemOk;
  return head->size;
}

int16_t memoryError() { return gLastError; }

int32_t largestFreeBlock() {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (!gHasLimit) return static_cast<int32_t>(kMax);
  const int64_t left = gLimit - gAllocated;
  if (left <= 0) return 0;
  return static_cast<int32_t>(left < kMax ? left : kMax);
}

int32_t freeMemory() {
  int64_t available = std::numeric_limits<int64_t>::max();
  if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
    char line[128];
    long long kib = 0;
    while (std::fgets(line, sizeof line, f) != nullptr)
      if (std::sscanf(line, "MemAvailable: %lld kB", &kib) == 1) {
        available = static_cast<int64_t>(kib) * 1024;
        break;
      }
    std::fclose(f);
  }
  const int64_t largest = largestFreeBlock();
  return static_cast<int32_t>(available < largest ? (available > 0 ? available : 0) : largest);
}

void setAllocationLimit(int64_t bytes) {
  gLimit = bytes;
  gHasLimit = bytes > 0;
}
int64_t allocatedBytes() { return gAllocated; }

void setMoveOnResize(bool on) { gMoveOnResize = on; }
bool moveOnResize() { return gMoveOnResize; }

ScopedAllocationLimit::ScopedAllocationLimit(int64_t extraBytes)
    : previous_(gHasLimit ? gLimit : 0) {
  gLimit = gAllocated + (extraBytes > 0 ? extraBytes : 0);
  gHasLimit = true;
}

ScopedAllocationLimit::~ScopedAllocationLimit() { setAllocationLimit(previous_); }

}  // namespace platform
