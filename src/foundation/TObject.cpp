// The object root and the memory-block helpers on the platform's relocatable and fixed blocks.
// Every allocation failure is reported by a null address or a status code, never thrown.
#include "foundation/TObject.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/PrepareMemory.h"

using platform::Handle;

// Keeps objects and data in platform handles and decides when each block may move. An object's
// handle travels through gHObj: operator new leaves it there for the constructor, and the
// destructor puts it back for operator delete. TMemo holds its block still while its lock count is
// above 0, and DynBuffer builds on that, unlocking to grow, restart or end. Scratch bytes come
// from a fixed block in TmpBuffer, or in TamponLecture from a pool indexed by nesting depth.
int32_t gTObjectCount = 0;
int32_t gTMemoCount = 0;
constinit thread_local Handle TObject::gHObj = nullptr;

// ---------------------------------------------------------------------------------------------
// TObject

void* TObject::operator new(std::size_t size) noexcept {
  // The platform takes a signed 32-bit size, so a larger request fails here instead of being
  // narrowed by the cast.
  Handle h = size <= static_cast<std::size_t>(INT32_MAX)
                 ? platform::newHandleClear(static_cast<int32_t>(size))
                 : nullptr;
  gHObj = h;
  // The operator is noexcept, so a null result makes the new expression yield null without running
  // the constructor; callers must test the pointer.
  if (h == nullptr) return nullptr;
  ++gTObjectCount;
  // Moved before it is locked, because a locked block can no longer move.
  platform::moveHandleHigh(h);
  platform::lockHandle(h);
  return *h;
}

// The pointer is ignored: the block released is the one the destructor left in gHObj, and an
// object that owns none leaves null there. Clearing gHObj keeps a later constructor from picking
// up the dead handle.
void TObject::operator delete(void*) {
  Handle h = gHObj;
  if (h == nullptr) return;
  gHObj = nullptr;
  const int32_t size = platform::getHandleSize(h);
  if (size > 0 && platform::memoryError() == platform::kMemOk && *h != nullptr)
    std::memset(*h, 0x55, static_cast<std::size_t>(size));
  platform::unlockHandle(h);
  platform::disposeHandle(h);
  --gTObjectCount;
}

// Called only when a constructor of a placement-built object throws: nothing to release.
void TObject::operator delete(void*, void*) {}

int32_t TObject::GetObjSize() const {
  if (fHObj == nullptr) return 0;
  const int32_t size = platform::getHandleSize(fHObj);
  return platform::memoryError() == platform::kMemOk ? size : 0;
}

// The block is unlocked to grow and may move, so its address is read again from the handle after
// relocking. The old this and any pointer into the object must be dropped, even when the status is
// -2.
TObject* TObject::GrowObjSize(int32_t delta, int16_t& status) {
  const int32_t old = GetObjSize();
  if (fHObj == nullptr || old < 4 || delta <= 0) {
    status = -1;
    return this;
  }
  Handle h = fHObj;
  platform::unlockHandle(h);
  // Summed in 64 bits, so that a size near INT32_MAX fails the range test instead of wrapping.
  const int64_t wanted = static_cast<int64_t>(old) + delta;
  bool ok = wanted <= INT32_MAX && platform::setHandleSize(h, static_cast<int32_t>(wanted));
  ok = ok && platform::memoryError() == platform::kMemOk;
  platform::lockHandle(h);
  TObject* self = reinterpret_cast<TObject*>(*h);
  status = (ok && platform::getHandleSize(h) == wanted) ? 0 : -2;
  return self;
}

// ---------------------------------------------------------------------------------------------
// TMemo

TMemo::TMemo() : fH(nullptr), fLockCount(0), fHandleVerrouille(false) {}

TMemo::TMemo(TMemo* other) : fH(nullptr), fLockCount(0), fHandleVerrouille(false) { Init(other); }

TMemo::~TMemo() { Free(); }

int16_t TMemo::Init(int32_t size) {
  if (fH != nullptr) return kMemoDejaBloc;
  Handle h = platform::newHandleClear(size);
  if (h == nullptr) return kMemoPasDeMemoire;
  fH = h;
  fLockCount = 0;
  fHandleVerrouille = false;
  ++gTMemoCount;
  return 0;
}

// The new block is allocated before either address is taken, and both blocks are locked for the
// copy. A wrapper that already has a block, including one passed to itself, gets kMemoDejaBloc and
// keeps its data.
int16_t TMemo::Init(TMemo* other) {
  if (other == nullptr || other->fH == nullptr) return kMemoSansBloc;
  int32_t size = 0;
  other->GetSize(size);
  const int16_t status = Init(size);
  if (status != 0) return status;
  char* to = nullptr;
  char* from = nullptr;
  Lock(to);
  other->Lock(from);
  if (size > 0) std::memcpy(to, from, static_cast<std::size_t>(size));
  other->Unlock();
  Unlock();
  return 0;
}

void TMemo::VerrouillerHandle() {
  platform::lockHandle(fH);
  fHandleVerrouille = true;
}

// The platform lock can outlast the lock count, so it is dropped here before a resize or disposal.
// Clearing the flag makes the next Lock take it again.
void TMemo::LibererHandle() {
  if (fHandleVerrouille) platform::unlockHandle(fH);
  fHandleVerrouille = false;
}

int16_t TMemo::Resize(int32_t size) {
  if (fH == nullptr) return kMemoSansBloc;
  if (fLockCount > 0) return kMemoVerrouille;
  LibererHandle();
  if (!platform::setHandleSizeClear(fH, size) || platform::memoryError() != platform::kMemOk)
    return kMemoPasDeMemoire;
  return 0;
}

int16_t TMemo::ResizeSansEffacer(int32_t size) {
  if (fH == nullptr) return kMemoSansBloc;
  if (fLockCount > 0) return kMemoVerrouille;
  LibererHandle();
  if (!platform::setHandleSize(fH, size) || platform::memoryError() != platform::kMemOk)
    return kMemoPasDeMemoire;
  return 0;
}

int16_t TMemo::GetSize(int32_t& size) const {
  if (fH == nullptr) return kMemoSansBloc;
  size = platform::getHandleSize(fH);
  return 0;
}

int16_t TMemo::Free() {
  if (fH == nullptr) return 0;
  if (fLockCount > 0) return kMemoVerrouille;
  LibererHandle();
  platform::disposeHandle(fH);
  // Read before another platform call can replace it. The wrapper forgets the handle even on an
  // error, so the same handle is not disposed of twice.
  const int16_t err = platform::memoryError();
  --gTMemoCount;
  fH = nullptr;
  return err != platform::kMemOk ? kMemoErreurLiberer : 0;
}

void TMemo::Echanger(TMemo& other) {
  platform::Handle h = fH;
  fH = other.fH;
  other.fH = h;
  const int32_t n = fLockCount;
  fLockCount = other.fLockCount;
  other.fLockCount = n;
  // The flag must travel with its handle, or LibererHandle would later unlock the wrong block or
  // leave one locked.
  const bool v = fHandleVerrouille;
  fHandleVerrouille = other.fHandleVerrouille;
  other.fHandleVerrouille = v;
}

int16_t TMemo::GetMaxMem(int32_t& size) const {
  size = platform::largestFreeBlock();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// TmpBuffer

TmpBuffer::TmpBuffer() : fPtr(nullptr) {}

TmpBuffer::TmpBuffer(int32_t n) : fPtr(platform::newPtrClear(n)) {}

TmpBuffer::~TmpBuffer() {
  if (fPtr != nullptr) platform::disposePtr(fPtr);
}

// A block already held is given back first.
void* TmpBuffer::Init(int32_t n) {
  platform::disposePtr(fPtr);
  fPtr = platform::newPtrClear(n);
  return fPtr;
}

// A request for 1000 bytes tries 1000, 500, 250 and so on, so the caller must ask GetTaille how
// much it got.
void* TmpBuffer::InitPossible(int32_t n) {
  platform::disposePtr(fPtr);
  for (;;) {
    fPtr = platform::newPtrClear(n);
    if (fPtr != nullptr || n <= 0) break;
    n >>= 1;
  }
  return fPtr;
}

int32_t TmpBuffer::GetTaille() const { return fPtr ? platform::getPtrSize(fPtr) : 0; }

// ---------------------------------------------------------------------------------------------
// TamponLecture

namespace {

struct BlocLecture {
  uint8_t* octets = nullptr;
  size_t capacite = 0;
  ~BlocLecture() { std::free(octets); }
};

// The pool: block k serves the readings nested k deep; gPris of them are in use.
std::vector<std::unique_ptr<BlocLecture>>& PoolLecture() {
  static std::vector<std::unique_ptr<BlocLecture>> pool;
  return pool;
}
size_t gPris = 0;

}  // namespace

// The rank is the number of readings already open, so readings must end in reverse order. If rank
// 0 ended before rank 1, the next reading would be given rank 1 while it is still in use.
TamponLecture::TamponLecture() : fRang(gPris++) {
  auto& pool = PoolLecture();
  while (pool.size() <= fRang) pool.push_back(std::make_unique<BlocLecture>());
}

// A block beyond this size is given back when its reading ends rather than kept for the next.
constexpr size_t kGarderAuPlus = size_t{64} << 20;

TamponLecture::~TamponLecture() {
  BlocLecture& b = *PoolLecture()[fRang];
  if (b.capacite > kGarderAuPlus) {
    std::free(b.octets);
    b.octets = nullptr;
    b.capacite = 0;
  }
  --gPris;
}

// The block grows by half at least, so that readings of growing sizes reallocate it a few times.
uint8_t* TamponLecture::Reserver(size_t n) {
  BlocLecture& b = *PoolLecture()[fRang];
  if (n <= b.capacite && b.octets != nullptr) return b.octets;
  // From a capacity of 100, a request for 110 gives 150 and one for 400 gives 400. Old contents
  // are not carried over.
  const size_t capacite = std::max(n, b.capacite + b.capacite / 2);
  auto* octets = static_cast<uint8_t*>(std::malloc(capacite > 0 ? capacite : 1));
  if (octets == nullptr) return nullptr;
  // The old block is freed only once the new one exists, so a failed allocation leaves the earlier
  // bytes and capacity intact.
  std::free(b.octets);
  b.octets = octets;
  b.capacite = capacite;
  // The chunk is read into it whole next.
  platform::prepareForWriting(reinterpret_cast<char*>(octets), static_cast<int64_t>(n));
  return octets;
}

uint8_t* TamponLecture::GetPtr() const { return PoolLecture()[fRang]->octets; }

size_t TamponLecture::NbBlocsGardes() { return PoolLecture().size(); }

// ---------------------------------------------------------------------------------------------
// DynBuffer

DynBuffer::DynBuffer() : fMemo(nullptr), fAdresse(nullptr), fCapacite(0), fUtilise(0), fPas(0) {}

DynBuffer::~DynBuffer() {
  // Needed before the delete, because TMemo's destructor cannot free a block whose lock count is
  // above 0.
  Deverrouiller();
  delete fMemo;
  fMemo = nullptr;
  fAdresse = nullptr;
  fCapacite = fUtilise = fPas = 0;
}

int16_t DynBuffer::Deverrouiller() {
  if (fAdresse == nullptr) return 0;
  if (fMemo == nullptr) return kMemoPasDeMemoire;
  fAdresse = nullptr;
  return fMemo->Unlock();
}

int16_t DynBuffer::Init(uint32_t size, uint32_t step) {
  const int16_t unlocked = Deverrouiller();
  if (unlocked != 0) return unlocked;
  delete fMemo;
  fMemo = nullptr;
  fUtilise = 0;
  fCapacite = 0;
  if (size > static_cast<uint32_t>(INT32_MAX)) return kMemoPasDeMemoire;
  fMemo = new TMemo;
  if (fMemo == nullptr) return kMemoPasDeMemoire;
  const int16_t status = fMemo->Init(static_cast<int32_t>(size));
  if (status != 0) return status;
  fCapacite = size;
  fPas = step != 0 ? step : size;
  return 0;
}

// Keeps fUtilise at or below fCapacite. A failed growth changes neither, and the next call locks
// the block again.
void* DynBuffer::Nouveau(uint32_t n) {
  if (fMemo == nullptr) return nullptr;
  if (fAdresse == nullptr && fMemo->Lock(fAdresse) != 0) {
    fAdresse = nullptr;
    return nullptr;
  }
  const uint64_t need = static_cast<uint64_t>(fUtilise) + n;
  // The test is strict, so a request that would exactly fill the block grows it: with capacity 100
  // and 60 used, asking for 40 takes the growth path.
  if (need < fCapacite) {
    void* result = fAdresse + fUtilise;
    fUtilise += n;
    return result;
  }
  // Resize refuses a locked block, so the buffer's own lock is given back first.
  if (Deverrouiller() != 0) return nullptr;
  // Adding the larger of n and the step guarantees that one growth is enough for the request.
  const uint64_t capacity = static_cast<uint64_t>(fCapacite) + (n > fPas ? n : fPas);
  if (capacity > static_cast<uint64_t>(INT32_MAX)) return nullptr;
  if (fMemo->Resize(static_cast<int32_t>(capacity)) != 0) return nullptr;
  fCapacite = static_cast<uint32_t>(capacity);
  if (fMemo->Lock(fAdresse) != 0) {
    fAdresse = nullptr;
    return nullptr;
  }
  void* result = fAdresse + fUtilise;
  fUtilise += n;
  return result;
}
