// The system's own heap object root and its memory-block helpers: TObject (each object in its own
// locked relocatable block), TMemo (one relocatable block with a lock count), TmpBuffer (one fixed
// zero-filled scratch block) and DynBuffer (a growable bump buffer on a TMemo).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/Memory.h"

// Status codes of TMemo (0 = success), passed on by the record lists and the stacks.
enum : int16_t {
  kMemoPasDeMemoire = 512,   // not enough memory (allocation or resize failed)
  kMemoErreurLiberer = 514,  // disposing the block failed
  kMemoDejaBloc = 515,       // the wrapper already has a block
  kMemoSansBloc = 516,       // the wrapper has no block
  kMemoVerrouille = 517,     // the block is locked (lock count above 0)
};

// Number of live objects made by TObject::operator new.
extern int32_t gTObjectCount;
// Number of data blocks currently held by TMemo wrappers.
extern int32_t gTMemoCount;

// Root of the system's own heap objects. No virtual operations: the object keeps the handle of its
// own block, and the class operators new and delete hand it over through TObject::gHObj.
// Nothing may create another TObject between operator new and the TObject constructor, nor destroy
// one between the TObject destructor and operator delete. A TObject embedded in another object or
// built on the stack owns no block.
class TObject {
 public:
  static void* operator new(std::size_t size) noexcept;
  // Placement form: zero-fills the buffer; the object owns no block and deleting it frees nothing.
  // Inline, so that the records built in place by the thousand clear their known size directly.
  static void* operator new(std::size_t size, void* buffer) noexcept {
    gHObj = nullptr;
    std::memset(buffer, 0, size);
    return buffer;
  }
  static void operator delete(void* pointer);
  static void operator delete(void* pointer, void* buffer);

  // The handle is taken out of transit, so that a TObject embedded in the object (a member, built
  // after the bases) or built on the stack later holds none.
  TObject() : fHObj(gHObj) { gHObj = nullptr; }
  ~TObject() { gHObj = fHObj; }
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  // Size in bytes of the object's own block; 0 when it has none.
  int32_t GetObjSize() const;
  // Grows the object's own block by delta bytes; status -1 (nothing done) or -2 (resize failed).
  // Returns the object's address afterwards, which the caller continues with.
  TObject* GrowObjSize(int32_t delta, int16_t& status);

  platform::Handle GetObjHandle() const { return fHObj; }

  // The handle in transit between operator new and the constructor, and between the destructor and
  // operator delete. Each thread has its own: records are built on several threads at once.
  static constinit thread_local platform::Handle gHObj;

 private:
  platform::Handle fHObj;
};

// One relocatable block with a lock count: the block cannot move while the count is above 0.
// The platform lock is taken when the count leaves 0 and given back only when the block is resized
// or freed, so that repeated short accesses cost no call to the memory layer; Resize and Free are
// refused while the count is above 0, which is what keeps the block in place.
class TMemo : public TObject {
 public:
  TMemo();
  explicit TMemo(TMemo* other);  // holds a copy of the other's block
  ~TMemo();                      // Free(); a block still locked stays allocated

  int16_t Init(int32_t size);
  int16_t Init(TMemo* other);
  int16_t Lock(char*& address) {
    if (fH == nullptr) return kMemoSansBloc;
    if (fLockCount++ == 0 && !fHandleVerrouille) VerrouillerHandle();
    address = *fH;
    return 0;
  }
  template <typename T>
  int16_t Lock(T*& address) {
    char* p = nullptr;
    const int16_t status = Lock(p);
    address = reinterpret_cast<T*>(p);
    return status;
  }
  int16_t Unlock() { return Unlock(1); }
  // The count never goes below 0, so that a stray unlock cannot leave a later lock ineffective.
  int16_t Unlock(int32_t n) {
    if (fH == nullptr) return kMemoSansBloc;
    fLockCount = (n >= fLockCount) ? 0 : fLockCount - n;
    return 0;
  }
  int16_t UnlockAll() {
    if (fH == nullptr) return kMemoSansBloc;
    fLockCount = 0;
    return 0;
  }
  // New bytes are zero.
  int16_t Resize(int32_t size);
  // New bytes are left as they come, for a block whose every new byte is written before it is read
  // (test builds fill them with a pattern so that a reader of them shows).
  int16_t ResizeSansEffacer(int32_t size);
  int16_t GetSize(int32_t& size) const;
  int16_t Free();
  int16_t GetMaxMem(int32_t& size) const;

  bool HasBlock() const { return fH != nullptr; }
  int32_t GetLockCount() const { return fLockCount; }
  // Current address of the block, read through its master pointer without locking it; valid only
  // until the block may move.
  char* GetAddress() const { return fH ? *fH : nullptr; }
  platform::Handle GetHandle() const { return fH; }
  // Exchanges the blocks (and lock counts) of two wrappers.
  void Echanger(TMemo& other);

 private:
  void VerrouillerHandle();
  void LibererHandle();

  platform::Handle fH;
  int32_t fLockCount;
  bool fHandleVerrouille;  // the platform lock is held
};

// Owner of one zero-filled fixed block used as scratch space.
class TmpBuffer {
 public:
  TmpBuffer();
  explicit TmpBuffer(int32_t n);
  ~TmpBuffer();
  TmpBuffer(const TmpBuffer&) = delete;
  TmpBuffer& operator=(const TmpBuffer&) = delete;

  void* Init(int32_t n);
  // Takes the largest of n, n/2, n/4 ... that can be allocated.
  void* InitPossible(int32_t n);
  void* GetPtr() const { return fPtr; }
  int32_t GetTaille() const;

 private:
  void* fPtr;
};

// Scratch bytes for one reading (a chunk body taken whole from a file before it is read from
// memory). The blocks come from a pool that keeps them allocated between readings, so that reading
// a document again touches no fresh memory; a reading nested in another (a library read while its
// document is) takes a block of its own. The bytes are not cleared: the reader overwrites them.
class TamponLecture {
 public:
  TamponLecture();
  ~TamponLecture();
  TamponLecture(const TamponLecture&) = delete;
  TamponLecture& operator=(const TamponLecture&) = delete;

  // Room for n bytes; null when memory runs out. Addresses given earlier are then no longer valid.
  uint8_t* Reserver(size_t n);
  uint8_t* GetPtr() const;

  // Blocks kept in the pool (for tests).
  static size_t NbBlocsGardes();

 private:
  size_t fRang;  // the pool's block this reading uses
};

// Growable bump buffer on a TMemo: stays locked from the first Nouveau until a growth, Init or its
// destruction. Addresses returned earlier are valid only until a Nouveau that grows the buffer.
class DynBuffer {
 public:
  DynBuffer();
  ~DynBuffer();
  DynBuffer(const DynBuffer&) = delete;
  DynBuffer& operator=(const DynBuffer&) = delete;

  // A fresh block of size bytes; growth by step bytes (size when step is 0). The used length
  // starts again at 0.
  int16_t Init(uint32_t size, uint32_t step);
  // Address of n fresh bytes at the end of the used part; null on failure.
  void* Nouveau(uint32_t n);

  uint32_t GetCapacite() const { return fCapacite; }
  uint32_t GetUtilise() const { return fUtilise; }
  uint32_t GetPas() const { return fPas; }
  bool EstVerrouille() const { return fAdresse != nullptr; }

 private:
  int16_t Deverrouiller();

  TMemo* fMemo;
  char* fAdresse;
  uint32_t fCapacite;
  uint32_t fUtilise;
  uint32_t fPas;
};
