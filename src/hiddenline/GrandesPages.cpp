// Huge pages from the system.
#include "hiddenline/GrandesPages.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {
size_t Arrondi(size_t octets) { return (octets + kPageGrande - 1) / kPageGrande * kPageGrande; }
}  // namespace

void* PrendGrande(size_t octets) {
  octets = Arrondi(octets);
  void* p = mmap(nullptr, octets + kPageGrande, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                 -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  // Aligned on a huge page: the room before and after goes back.
  char* const debut = static_cast<char*>(p);
  char* const aligne = reinterpret_cast<char*>(
      (reinterpret_cast<uintptr_t>(debut) + kPageGrande - 1) / kPageGrande * kPageGrande);
  if (aligne > debut) munmap(debut, static_cast<size_t>(aligne - debut));
  const size_t apres = static_cast<size_t>(debut + kPageGrande - aligne);
  if (apres > 0) munmap(aligne + octets, apres);
#ifdef MADV_HUGEPAGE
  madvise(aligne, octets, MADV_HUGEPAGE);
#endif
  return aligne;
}

void RendGrande(void* p, size_t octets) {
  if (p != nullptr) munmap(p, Arrondi(octets));
}
