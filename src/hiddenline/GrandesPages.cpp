// Huge pages from the system.
#include "hiddenline/GrandesPages.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {
size_t Arrondi(size_t octets) { return (octets + kPageGrande - 1) / kPageGrande * kPageGrande; }
}  // namespace

// The mapping is a huge page longer than asked, so that an aligned run of the length fits in it.
// Nothing of it goes back before the end: unmapping part of it while the calculation's other
// threads run would make the system interrupt each of them. Where the mapping starts is written
// just past the run, in the room the alignment leaves there (a page at least).
void* PrendGrande(size_t octets) {
  octets = Arrondi(octets);
  void* p = mmap(nullptr, octets + kPageGrande, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                 -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  char* const debut = static_cast<char*>(p);
  char* const aligne = reinterpret_cast<char*>(
      (reinterpret_cast<uintptr_t>(debut) + kPageGrande - 1) / kPageGrande * kPageGrande);
#ifdef MADV_HUGEPAGE
  madvise(aligne, octets, MADV_HUGEPAGE);
#endif
  *reinterpret_cast<char**>(aligne + octets) = debut;
  return aligne;
}

void RendGrande(void* p, size_t octets) {
  if (p == nullptr) return;
  octets = Arrondi(octets);
  char* const debut = *reinterpret_cast<char**>(static_cast<char*>(p) + octets);
  munmap(debut, octets + kPageGrande);
}
