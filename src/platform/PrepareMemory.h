// Taking memory ahead of a large write.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Backs the n bytes from p (inside a block) with memory at once, in large pages where the system
// gives them, ahead of writing them all: a block written whole after a large growth then does not
// stop at each of its pages on first touch. Only a hint: nothing happens where it is not offered.
void prepareForWriting(char* p, int64_t n);

// Large rooms straight from the system, in whole huge pages it is asked to back as such.
constexpr size_t kHugePage = size_t{2} << 20;
// At least `bytes` (rounded up to whole huge pages), aligned on a huge page; std::bad_alloc when
// the system refuses.
void* takeHugePages(size_t bytes);
// Gives back what takeHugePages gave for the same `bytes`.
void giveBackHugePages(void* p, size_t bytes);

}  // namespace platform
