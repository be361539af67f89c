// The stacks on their locked TMemo blocks. A growth unlocks the block, resizes it and locks it
// again, so the block may move: every item address is fetched again after a growth.
#include "foundation/SStack.h"

#include <algorithm>
#include <cstring>

namespace {

// Stands in for an average size of 0 in DStack::InitStack, where it sets both the first block size
// and the growth amount.
constexpr uint32_t kTailleMoyenneDefaut = 20;

// Resizes the stack's block to bytes and locks it again, storing its new address. The block is
// locked afterwards even when the resize failed (it then keeps its size and contents).
bool Regrow(TMemo& memo, uint64_t bytes, char*& address) {
  memo.Unlock();
  // The size is checked in 64 bits before it is narrowed, and a size that is too large never
  // reaches Resize.
  const bool ok =
      bytes <= static_cast<uint64_t>(INT32_MAX) && memo.Resize(static_cast<int32_t>(bytes)) == 0;
  char* p = nullptr;
  if (memo.Lock(p) == 0) address = p;
  return ok;
}

// Allocates the block of a fresh stack and locks it.
int16_t Allocate(TMemo& memo, uint64_t bytes, char*& address) {
  // A second initialisation is refused here, before the existing block or the caller's address is
  // touched.
  if (memo.HasBlock()) return kMemoDejaBloc;
  // Callers multiply in 64 bits so that this test sees the true size: 65536 items of 65536 bytes
  // would wrap to 0 in 32 bits.
  if (bytes > static_cast<uint64_t>(INT32_MAX)) return kMemoPasDeMemoire;
  const int16_t status = memo.Init(static_cast<int32_t>(bytes));
  if (status != 0) return status;
  return memo.Lock(address);
}

// Offset of p inside [base, base + size), or -1 when it lies elsewhere: an item pushed from the
// stack's own block must be found again after the block moved.
int64_t OffsetIn(const void* p, const char* base, uint64_t size) {
  if (base == nullptr) return -1;
  const char* c = static_cast<const char*>(p);
  if (c < base || c >= base + size) return -1;
  return c - base;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// SStack

SStack::SStack()
    : fTailleItem(0),
      fCapacite(0),
      fPas(0),
      fNombre(0),
      fAdresse(nullptr),
      fUtilise(0),
      fInverse(0) {}

// Releases the lock that has been held since InitStack, except during a growth.
SStack::~SStack() { Unlock(); }

// The fields are set only once the block is allocated and locked, so a failed call leaves them as
// they were. A step of 0 fixes the capacity for good.
int16_t SStack::InitStack(uint32_t itemSize, uint32_t capacity, uint32_t step) {
  if (itemSize == 0) return kPileArgument;
  char* p = nullptr;
  const int16_t status = Allocate(*this, static_cast<uint64_t>(capacity) * itemSize, p);
  if (status != 0) return status;
  fAdresse = p;
  fTailleItem = itemSize;
  fCapacite = capacity;
  fPas = step;
  fNombre = 0;
  fUtilise = 0;
  fInverse = 0;
  return kPileOk;
}

// Acts only when the stack is exactly full, and reports nothing: callers compare fNombre with
// fCapacite afterwards to learn whether there is room. With capacity 10, step 5 and 8-byte items,
// the block goes from 80 to 120 bytes.
void SStack::Grow() {
  if (fNombre != fCapacite || fPas == 0 || !HasBlock()) return;
  const uint64_t items = static_cast<uint64_t>(fCapacite) + fPas;
  if (items > UINT32_MAX) return;
  if (Regrow(*this, items * fTailleItem, fAdresse)) fCapacite = static_cast<uint32_t>(items);
}

int16_t SStack::Push(const void* item) {
  if (item == nullptr) return kPileArgument;
  // The offset must be taken before Grow, which may move the block and leave item pointing at the
  // old place. The source address is then rebuilt from the new fAdresse.
  const int64_t own = OffsetIn(item, fAdresse, static_cast<uint64_t>(fCapacite) * fTailleItem);
  Grow();
  // Also stops a push on a stack that was never initialised, where both numbers are 0.
  if (fNombre >= fCapacite) return kPilePleine;
  const void* from = own >= 0 ? fAdresse + own : item;
  std::memmove(fAdresse + fUtilise, from, fTailleItem);
  ++fNombre;
  fUtilise += fTailleItem;
  return kPileOk;
}

// fUtilise stays equal to fNombre * fTailleItem, so once lowered it is the offset of the removed
// item. A null out discards the item.
int16_t SStack::Pop(void* out) {
  if (fNombre == 0) return kPileVide;
  fUtilise -= fTailleItem;
  --fNombre;
  if (out != nullptr) std::memcpy(out, fAdresse + fUtilise, fTailleItem);
  return kPileOk;
}

int16_t SStack::GetTop(void* out) const {
  if (out == nullptr) return kPileArgument;
  if (fNombre == 0) return kPileVide;
  std::memcpy(out, fAdresse + fUtilise - fTailleItem, fTailleItem);
  return kPileOk;
}

// The block and its capacity are kept, so the stack can be refilled without allocating.
void SStack::Empty() {
  fNombre = 0;
  fUtilise = 0;
  fInverse = 0;
}

// Reverses the items in place, using the free slot above the top as scratch space. A full stack
// must therefore grow first, and one with step 0 returns kPilePleine unchanged. An empty stack is
// an argument error, and a single item leaves fInverse alone.
int16_t SStack::Revert() {
  if (fNombre == 0) return kPileArgument;
  if (fNombre == 1) return kPileOk;
  Grow();
  if (fNombre >= fCapacite) return kPilePleine;
  char* scratch = fAdresse + fUtilise;
  // The two indexes meet in the middle: with 5 items, 0 and 4 are exchanged, then 1 and 3, and
  // item 2 stays.
  for (uint32_t i = 0, j = fNombre - 1; i < j; ++i, --j) {
    char* a = fAdresse + static_cast<size_t>(i) * fTailleItem;
    char* b = fAdresse + static_cast<size_t>(j) * fTailleItem;
    std::memcpy(scratch, a, fTailleItem);
    std::memcpy(a, b, fTailleItem);
    std::memcpy(b, scratch, fTailleItem);
  }
  fInverse ^= 1;
  return kPileOk;
}

// ---------------------------------------------------------------------------------------------
// LStack

LStack::LStack() : fCapacite(0), fPas(0), fNombre(0), fAdresse(nullptr) {}

LStack::~LStack() { Unlock(); }

int16_t LStack::InitStack(uint32_t entries, uint32_t step) {
  char* p = nullptr;
  const int16_t status = Allocate(*this, static_cast<uint64_t>(entries) * 4, p);
  if (status != 0) return status;
  fAdresse = reinterpret_cast<uint32_t*>(p);
  fCapacite = entries;
  fPas = step;
  fNombre = 0;
  return kPileOk;
}

// Same rule as SStack::Grow, at 4 bytes an entry. The address passes through a local char pointer
// and is written back even when the resize failed, because Regrow has unlocked and relocked the
// block.
void LStack::Grow() {
  if (fNombre != fCapacite || fPas == 0 || !HasBlock()) return;
  const uint64_t entries = static_cast<uint64_t>(fCapacite) + fPas;
  if (entries > UINT32_MAX) return;
  char* p = reinterpret_cast<char*>(fAdresse);
  const bool ok = Regrow(*this, entries * 4, p);
  fAdresse = reinterpret_cast<uint32_t*>(p);
  if (ok) fCapacite = static_cast<uint32_t>(entries);
}

int16_t LStack::Push(uint32_t value) {
  Grow();
  if (fNombre >= fCapacite) return kPilePleine;
  fAdresse[fNombre++] = value;
  return kPileOk;
}

int16_t LStack::Pop(uint32_t* out) {
  if (fNombre == 0) return kPileVide;
  --fNombre;
  if (out != nullptr) *out = fAdresse[fNombre];
  return kPileOk;
}

int16_t LStack::GetTop(uint32_t* out) const {
  if (out == nullptr) return kPileArgument;
  if (fNombre == 0) return kPileVide;
  *out = fAdresse[fNombre - 1];
  return kPileOk;
}

void LStack::Empty() { fNombre = 0; }

// Entry 0 cannot be removed here. With 4 entries, Kill(2) moves entry 3 down into slot 2; an i
// equal to fNombre removes the last entry.
int16_t LStack::Kill(uint32_t i) {
  if (i >= 1 && i < fNombre) {
    std::memmove(fAdresse + i, fAdresse + i + 1, (fNombre - i - 1) * sizeof(uint32_t));
    --fNombre;
    return kPileOk;
  }
  if (i == fNombre && i != 0) return Pop(nullptr);
  return kPileArgument;
}

// The count does not change: the entries from i move up one and the last one falls off the end.
// DStack::InsertBefore relies on this, its last entry being a copy of the size inserted. From {0,
// 5, 7, 3}, inserting 3 before entry 1 gives {0, 3, 5, 7}. Push serves only to secure one spare
// slot, so a full stack that cannot grow fails unchanged.
int16_t LStack::InsertBefore(uint32_t i, uint32_t value) {
  const uint32_t n = fNombre;
  if (i < 1 || i > n) return kPileArgument;
  const int16_t status = Push(value);
  if (status != kPileOk) return status;
  std::memmove(fAdresse + i + 1, fAdresse + i, (n - i) * sizeof(uint32_t));
  fAdresse[i] = value;
  fNombre = n;
  return kPileOk;
}

uint32_t LStack::ElemSize(uint32_t i) const { return i < fNombre ? fAdresse[i] : 0; }

// Entry 0 is left out of the sum. With {0, 5, 7, 3}, entry 3 starts at 5 + 7 = 12. The cost grows
// with i.
uint32_t LStack::ElemOffset(uint32_t i) const {
  uint32_t sum = 0;
  for (uint32_t k = 1; k < i && k < fNombre; ++k) sum += fAdresse[k];
  return sum;
}

int16_t LStack::Swap(uint32_t i, uint32_t j) {
  if (i >= fNombre || j >= fNombre) return kPileArgument;
  std::swap(fAdresse[i], fAdresse[j]);
  return kPileOk;
}

// ---------------------------------------------------------------------------------------------
// DStack

DStack::DStack()
    : fTailles(nullptr),
      fTailleSommet(0),
      fTailleMoyenne(0),
      fTailleMax(0),
      fCapacite(0),
      fCroissance(0),
      fNombre(0),
      fAdresse(nullptr),
      fUtilise(0),
      fDrapeau(0) {}

// The stack owns fTailles, which may still be null if InitStack never succeeded.
DStack::~DStack() {
  delete fTailles;
  fTailles = nullptr;
  Unlock();
}

// Sizes and bytes live in two separate blocks. The size stack is attached only after both
// allocations succeed, and is deleted if the second fails, so a failed allocation leaves the
// DStack as it was.
int16_t DStack::InitStack(uint32_t averageSize, uint32_t entries, uint32_t step) {
  if (HasBlock() || fTailles != nullptr) return kMemoDejaBloc;
  LStack* sizes = new LStack;
  if (sizes == nullptr) return kMemoPasDeMemoire;
  int16_t status = sizes->InitStack(entries, step);
  if (status != 0) {
    delete sizes;
    return status;
  }
  const uint32_t average = averageSize == 0 ? kTailleMoyenneDefaut : averageSize;
  const uint64_t bytes = static_cast<uint64_t>(entries) * average;
  char* p = nullptr;
  status = Allocate(*this, bytes, p);
  if (status != 0) {
    delete sizes;
    return status;
  }
  fTailles = sizes;
  fAdresse = p;
  fTailleMoyenne = average;
  // The capacity is in bytes, not items. The narrowing loses nothing because Allocate refused
  // anything above INT32_MAX.
  fCapacite = static_cast<uint32_t>(bytes);
  fCroissance = step;
  fTailleSommet = 0;
  fTailleMax = 0;
  fNombre = 0;
  fUtilise = 0;
  fDrapeau = 0;
  // Entry 0 is a placeholder, so the size of item k is in entry k. It also gives a top size of 0
  // once the last item is gone.
  status = fTailles->Push(0);
  return status;
}

// Records the size first and secures the bytes second, since a recorded size is easily popped
// again if the bytes cannot be had. It returns an offset from the current block start and leaves
// the bytes for the caller to fill.
int64_t DStack::Reserve(uint32_t length, int16_t& status) {
  status = kPileOk;
  if (fTailles == nullptr || !HasBlock()) {
    status = kPilePleine;
    return -1;
  }
  if (fTailles->Push(length) != kPileOk) {
    status = kPilePleine;
    return -1;
  }
  const uint64_t wanted = static_cast<uint64_t>(fUtilise) + length;
  if (wanted > fCapacite) {
    bool ok = false;
    if (fCroissance != 0) {
      // The growth is never less than length, so one resize is enough. With a step of 10 and an
      // average of 20 it adds 200 bytes, or 500 for an item of 500.
      const uint64_t grow =
          std::max<uint64_t>(length, static_cast<uint64_t>(fCroissance) * fTailleMoyenne);
      const uint64_t capacity = fCapacite + grow;
      if (capacity <= UINT32_MAX && Regrow(*this, capacity, fAdresse)) {
        fCapacite = static_cast<uint32_t>(capacity);
        ok = wanted <= fCapacite;
      }
    }
    if (!ok) {
      fTailles->Pop(nullptr);
      status = kPilePleine;
      return -1;
    }
  }
  const uint32_t offset = fUtilise;
  fUtilise += length;
  ++fNombre;
  fTailleSommet = length;
  // A high-water mark: Pop and Kill do not lower it.
  fTailleMax = std::max(fTailleMax, length);
  return offset;
}

int16_t DStack::Push(const void* data, uint32_t length) {
  if (data == nullptr) return kPileArgument;
  // A length of 0 means that data is a C string, stored with its terminator: "abc" takes 4 bytes.
  // An empty string is refused.
  if (length == 0) {
    const size_t n = std::strlen(static_cast<const char*>(data));
    if (n == 0 || n >= UINT32_MAX) return kPileArgument;
    length = static_cast<uint32_t>(n + 1);
  }
  // As in SStack::Push, data may point into this block, so its offset is noted before Reserve can
  // move the block.
  const int64_t own = OffsetIn(data, fAdresse, fCapacite);
  int16_t status = kPileOk;
  const int64_t offset = Reserve(length, status);
  if (offset < 0) return status;
  const void* from = own >= 0 ? fAdresse + own : data;
  std::memmove(fAdresse + offset, from, length);
  return kPileOk;
}

// The address returned holds only until the block next grows, and the bytes are not cleared.
char* DStack::RawReserve(uint32_t length) {
  if (length == 0) return nullptr;
  int16_t status = kPileOk;
  const int64_t offset = Reserve(length, status);
  return offset < 0 ? nullptr : fAdresse + offset;
}

int16_t DStack::Pop(void* out) {
  if (fNombre == 0 || fTailles == nullptr) return kPileVide;
  uint32_t size = 0;
  // The recorded size must agree with fTailleSommet before anything changes; a mismatch is
  // reported as an empty stack.
  if (fTailles->GetTop(&size) != kPileOk || size != fTailleSommet) return kPileVide;
  fTailles->Pop(nullptr);
  fUtilise -= size;
  if (out != nullptr) std::memcpy(out, fAdresse + fUtilise, size);
  --fNombre;
  uint32_t top = 0;
  fTailles->GetTop(&top);
  fTailleSommet = top;
  return kPileOk;
}

int16_t DStack::GetTop(void* out) const {
  if (out == nullptr) return kPileArgument;
  if (fNombre == 0 || fTailles == nullptr) return kPileVide;
  uint32_t size = 0;
  if (fTailles->GetTop(&size) != kPileOk || size != fTailleSommet) return kPileVide;
  std::memcpy(out, fAdresse + fUtilise - size, size);
  return kPileOk;
}

// Items are numbered from 1 at the bottom. The address comes from adding up the sizes below item
// k, and a later growth may invalidate it.
char* DStack::RawGetElem(uint32_t k) const {
  if (k == 0 || k > fNombre || fTailles == nullptr) return nullptr;
  return fAdresse + fTailles->ElemOffset(k);
}

uint32_t DStack::ElemSize(uint32_t k) const {
  if (k == 0 || k > fNombre || fTailles == nullptr) return 0;
  return fTailles->ElemSize(k);
}

uint32_t DStack::ElemOffset(uint32_t k) const {
  if (k == 0 || k > fNombre || fTailles == nullptr) return 0;
  return fTailles->ElemOffset(k);
}

// Offset and size are read before the size entry goes. With items of 5, 7 and 3 bytes, Kill(2)
// moves the last 3 bytes from offset 12 to offset 5.
int16_t DStack::Kill(uint32_t k) {
  if (k == 0 || k > fNombre || fTailles == nullptr) return kPileArgument;
  const uint32_t offset = fTailles->ElemOffset(k);
  const uint32_t size = fTailles->ElemSize(k);
  std::memmove(fAdresse + offset, fAdresse + offset + size, fUtilise - offset - size);
  fTailles->Kill(k);
  fUtilise -= size;
  --fNombre;
  uint32_t top = 0;
  fTailles->GetTop(&top);
  fTailleSommet = top;
  return kPileOk;
}

int16_t DStack::InsertBefore(uint32_t k, const void* data, uint32_t length) {
  if (k == 0 || k > fNombre || fTailles == nullptr) return kPileArgument;
  // Item k lies at or below the present top, so the top item is the same after the insertion and
  // its size can be restored at the end.
  const uint32_t formerTop = fTailleSommet;
  const int16_t status = Push(data, length);
  if (status != kPileOk) return status;
  // The new item lies at the top: move its size down to slot k, then rotate its bytes in front
  // of item k.
  const uint32_t size = fTailleSommet;
  const uint32_t offset = fTailles->ElemOffset(k);
  // This needs one more spare size entry than Push did, so it can still fail; the pushed item is
  // then taken off again.
  if (fTailles->InsertBefore(k, size) != kPileOk) {
    Pop(nullptr);
    return kPilePleine;
  }
  // With items of 5 and 7 bytes and a new one of 3 going before item 1, the bytes 12 to 14 move to
  // the front and the other 12 shift up by 3.
  std::rotate(fAdresse + offset, fAdresse + fUtilise - size, fAdresse + fUtilise);
  fTailleSommet = formerTop;
  return kPileOk;
}

int16_t DStack::Swap(uint32_t i, uint32_t j) {
  if (i == 0 || j == 0 || i > fNombre || j > fNombre || fTailles == nullptr) return kPileArgument;
  if (i == j) return kPileOk;
  // The rotations assume that A lies below B.
  if (i > j) std::swap(i, j);
  // Items A (i), M (between) and B (j) become B, M, A by two rotations.
  const uint32_t a = fTailles->ElemSize(i);
  const uint32_t b = fTailles->ElemSize(j);
  char* begin = fAdresse + fTailles->ElemOffset(i);
  char* end = fAdresse + fTailles->ElemOffset(j) + b;
  std::rotate(begin, end - b, end);            // B A M
  std::rotate(begin + b, begin + b + a, end);  // B M A
  // The sizes are exchanged only now, because the offsets above were computed from their old
  // order. The top size is then read again, since j may be the top item.
  fTailles->Swap(i, j);
  uint32_t top = 0;
  fTailles->GetTop(&top);
  fTailleSommet = top;
  return kPileOk;
}

// Initialises a stack once: a stack already set up returns kPileOk untouched, and a nested call
// made during the set-up is refused through enCours. The pointer held in *names is put back after
// InitStack.
int16_t DStack::StaticInitializer(DStack* stack, char*** names) {
  static bool enCours = false;
  if (stack == nullptr || enCours) return kPileArgument;
  if (stack->HasBlock() && stack->fTailles != nullptr) return kPileOk;
  enCours = true;
  char** saved = names != nullptr ? *names : nullptr;
  const int16_t status = stack->InitStack(20, 20, 10);
  if (names != nullptr) *names = saved;
  enCours = false;
  return status;
}

// ---------------------------------------------------------------------------------------------
// PtrStack

PtrStack::PtrStack() : fCapacite(0), fPas(0), fNombre(0), fAdresse(nullptr) {}

PtrStack::~PtrStack() { Unlock(); }

// Slot 0 is reserved and holds null, so one slot more than capacity is allocated and fNombre,
// which counts it, starts at 1. Items have indexes from 1, which leaves 0 free to mean not found
// in FindPtrIdx.
int16_t PtrStack::InitStack(uint32_t capacity, uint32_t step) {
  char* p = nullptr;
  const uint64_t slots = static_cast<uint64_t>(capacity) + 1;
  const int16_t status = Allocate(*this, slots * sizeof(void*), p);
  if (status != 0) return status;
  fAdresse = reinterpret_cast<void**>(p);
  fCapacite = capacity;
  fPas = step;
  fAdresse[0] = nullptr;
  fNombre = 1;
  return kPileOk;
}

void PtrStack::Grow() {
  if (fNombre != static_cast<uint64_t>(fCapacite) + 1 || fPas == 0 || !HasBlock()) return;
  const uint64_t capacity = static_cast<uint64_t>(fCapacite) + fPas;
  // The limit itself is excluded so that capacity + 1, the count of a full stack, still fits in 32
  // bits.
  if (capacity >= UINT32_MAX) return;
  char* p = reinterpret_cast<char*>(fAdresse);
  const bool ok = Regrow(*this, (capacity + 1) * sizeof(void*), p);
  fAdresse = reinterpret_cast<void**>(p);
  if (ok) fCapacite = static_cast<uint32_t>(capacity);
}

int16_t PtrStack::Push(void* p) {
  // Null is refused because it marks a slot emptied by SetTo, which Compact later removes.
  if (p == nullptr) return kPileArgument;
  Grow();
  // With capacity 4 the items use slots 1 to 4, and the stack is full when fNombre is 5. The block
  // test is needed because both numbers are 0 before InitStack.
  if (!HasBlock() || fNombre > fCapacite) return kPilePleine;
  fAdresse[fNombre++] = p;
  return kPileOk;
}

int16_t PtrStack::Pop(void** out) {
  if (fNombre <= 1) return kPileVide;
  --fNombre;
  if (out != nullptr) *out = fAdresse[fNombre];
  fAdresse[fNombre] = nullptr;
  return kPileOk;
}

void PtrStack::Empty() {
  if (!HasBlock()) return;
  for (uint32_t i = 1; i < fNombre; ++i) fAdresse[i] = nullptr;
  fNombre = 1;
}

// Searches from the bottom and returns the first match; duplicates above it are not reported.
uint32_t PtrStack::FindPtrIdx(const void* p) const {
  for (uint32_t i = 1; i < fNombre; ++i)
    if (fAdresse[i] == p) return i;
  return 0;
}

// Replaces each occurrence. A null q leaves holes, so the other items keep their indexes until
// Compact runs.
void PtrStack::SetTo(const void* p, void* q) {
  for (uint32_t i = 1; i < fNombre; ++i)
    if (fAdresse[i] == p) fAdresse[i] = q;
}

// Closes the holes while keeping the order, so items above a hole get lower indexes: slots {null,
// A, null, B} become {null, A, B} and fNombre goes from 4 to 3. Writing in place works because to
// never passes i.
void PtrStack::Compact() {
  uint32_t to = 1;
  for (uint32_t i = 1; i < fNombre; ++i)
    if (fAdresse[i] != nullptr) fAdresse[to++] = fAdresse[i];
  for (uint32_t i = to; i < fNombre; ++i) fAdresse[i] = nullptr;
  // Without a block fNombre is 0 and must not become 1, which would claim a slot 0 that does not
  // exist.
  if (HasBlock()) fNombre = to;
}
