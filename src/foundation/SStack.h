// The stacks of the foundation, each keeping its items in one TMemo block that stays locked from
// InitStack to destruction: SStack (items of one size), DStack (items of any size, with LStack as
// its stack of item sizes) and PtrStack (a stack of pointers with a reserved null slot 0).
#pragma once

#include <cstdint>

#include "foundation/TObject.h"

// Status codes of the stacks; InitStack also passes on the codes of TMemo (512, 515, 516).
enum : int16_t {
  kPileOk = 0,
  kPileArgument = -1,  // null pointer, zero length, position out of range
  kPilePleine = -2,    // full and not allowed or not able to grow
  kPileVide = -3,      // empty, or the top does not match
};

// A stack of items of one fixed size.
class SStack : public TMemo {
 public:
  SStack();
  ~SStack();

  int16_t InitStack(uint32_t itemSize, uint32_t capacity, uint32_t step);
  int16_t Push(const void* item);
  int16_t Pop(void* out);
  int16_t GetTop(void* out) const;
  void Empty();
  // Reverses the items in place, using the slot after the top item as scratch space.
  int16_t Revert();

  uint32_t GetCount() const { return fNombre; }
  uint32_t GetCapacity() const { return fCapacite; }
  uint32_t GetItemSize() const { return fTailleItem; }
  bool IsReverted() const { return fInverse != 0; }
  // Start of the item block; valid until the next push that grows the block.
  char* RawData() const { return fAdresse; }

 private:
  // Grows the block by the step when it is full; the capacity stays when anything fails.
  void Grow();

  uint32_t fTailleItem;
  uint32_t fCapacite;
  uint32_t fPas;
  uint32_t fNombre;
  char* fAdresse;
  uint32_t fUtilise;
  uint8_t fInverse;
};

// A stack of unsigned 32-bit entries: the item sizes of a DStack (slot 0 holds 0, slot k the size
// of item k).
class LStack : public TMemo {
 public:
  LStack();
  ~LStack();

  int16_t InitStack(uint32_t entries, uint32_t step);
  int16_t Push(uint32_t value);
  int16_t Pop(uint32_t* out);
  int16_t GetTop(uint32_t* out) const;
  void Empty();
  // Removes slot i (1 <= i < count) and moves the following slots down; i = count removes the top.
  int16_t Kill(uint32_t i);
  // Puts value in slot i (1 <= i <= count), moving slots i.. up; the former top entry falls off.
  int16_t InsertBefore(uint32_t i, uint32_t value);
  uint32_t ElemSize(uint32_t i) const;    // slot i; 0 out of range
  uint32_t ElemOffset(uint32_t i) const;  // sum of slots 1..i-1
  int16_t Swap(uint32_t i, uint32_t j);
  int16_t Revert() { return kPileArgument; }

  uint32_t GetCount() const { return fNombre; }
  uint32_t GetCapacity() const { return fCapacite; }

 private:
  void Grow();

  uint32_t fCapacite;
  uint32_t fPas;
  uint32_t fNombre;
  uint32_t* fAdresse;
};

// A stack of items of different sizes lying back to back in push order; a length of 0 on push
// means a C string (its terminator is stored).
class DStack : public TMemo {
 public:
  DStack();
  ~DStack();

  // averageSize 0 means 20; the data block holds entries * averageSize bytes at first and grows by
  // the larger of the item length and step * averageSize.
  int16_t InitStack(uint32_t averageSize, uint32_t entries, uint32_t step);
  int16_t Push(const void* data, uint32_t length);
  int16_t Pop(void* out);
  int16_t GetTop(void* out) const;
  // Address of item k (1-based), null when k is 0 or above the item count; valid until the next
  // growth of the block.
  char* RawGetElem(uint32_t k) const;

  // Room for an item of that length at the top; its address, null on failure.
  char* RawReserve(uint32_t length);
  // Removes the top item without copying it out.
  int16_t UndoReserve() { return Pop(nullptr); }
  uint32_t ElemSize(uint32_t k) const;
  uint32_t ElemOffset(uint32_t k) const;
  int16_t Kill(uint32_t k);
  int16_t InsertBefore(uint32_t k, const void* data, uint32_t length);
  int16_t Swap(uint32_t i, uint32_t j);
  int16_t Revert() { return kPileArgument; }

  // Initialises the stack once with InitStack(20, 20, 10); refused (-1) for a null stack or while
  // another such initialisation runs. The target of names is saved and restored around it.
  static int16_t StaticInitializer(DStack* stack, char*** names);

  uint32_t GetCount() const { return fNombre; }
  uint32_t GetCapacity() const { return fCapacite; }
  uint32_t GetUsed() const { return fUtilise; }
  uint32_t GetTopSize() const { return fTailleSommet; }
  uint32_t GetLargestSize() const { return fTailleMax; }
  char* RawData() const { return fAdresse; }

 private:
  // Pushes the size and makes room for length bytes; the offset of the new item, or -1/-2.
  int64_t Reserve(uint32_t length, int16_t& status);

  LStack* fTailles;
  uint32_t fTailleSommet;
  uint32_t fTailleMoyenne;
  uint32_t fTailleMax;
  uint32_t fCapacite;
  uint32_t fCroissance;
  uint32_t fNombre;
  char* fAdresse;
  uint32_t fUtilise;
  uint8_t fDrapeau;
};

// A stack of pointers; slot 0 is reserved and holds null, so an empty stack has count 1.
class PtrStack : public TMemo {
 public:
  PtrStack();
  ~PtrStack();

  int16_t InitStack(uint32_t capacity, uint32_t step);
  int16_t Push(void* p);  // a null pointer is not pushed (-1)
  int16_t Pop(void** out);
  void Empty();
  uint32_t FindPtrIdx(const void* p) const;  // slot holding p, 0 when none
  void SetTo(const void* p, void* q);        // replaces every p by q
  void Compact();                            // closes the gaps of null entries
  int16_t Revert() { return kPileArgument; }

  uint32_t GetCount() const { return fNombre; }
  uint32_t GetCapacity() const { return fCapacite; }
  void* GetAt(uint32_t i) const { return i < fNombre ? fAdresse[i] : nullptr; }

 private:
  void Grow();

  uint32_t fCapacite;
  uint32_t fPas;
  uint32_t fNombre;
  void** fAdresse;
};
