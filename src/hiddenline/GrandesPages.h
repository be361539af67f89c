// Large rooms of a calculation straight from the system, in whole huge pages the system is asked to
// back as such. On first touch a page of fresh memory costs the system far more than the work that
// fills it, and one huge page stands for 512 of them. Taken straight from the system they also
// leave alone the heap's own threshold for large requests, which a freed block of this size would
// move for the rest of the program.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/PrepareMemory.h"

constexpr size_t kPageGrande = platform::kHugePage;

// At least `octets` (a whole number of huge pages), aligned on a huge page; std::bad_alloc when the
// system refuses.
inline void* PrendGrande(size_t octets) { return platform::takeHugePages(octets); }
// Gives back what PrendGrande gave for the same `octets`.
inline void RendGrande(void* p, size_t octets) { platform::giveBackHugePages(p, octets); }

// The allocator of a calculation's large arrays: from PrendGrande from half a huge page up, from
// the heap below.
template <class T>
struct AllocGrande {
  using value_type = T;
  static constexpr size_t kSeuil = kPageGrande / 2;

  AllocGrande() = default;
  template <class U>
  AllocGrande(const AllocGrande<U>&) {}  // NOLINT: an allocator converts implicitly

  T* allocate(size_t n) {
    if (n * sizeof(T) >= kSeuil) return static_cast<T*>(PrendGrande(n * sizeof(T)));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) {
    if (n * sizeof(T) >= kSeuil)
      RendGrande(p, n * sizeof(T));
    else
      std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  bool operator==(const AllocGrande<U>&) const {
    return true;
  }
};
