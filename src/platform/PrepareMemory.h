// Taking memory ahead of a large write.
#pragma once

#include <cstdint>

namespace platform {

// Backs the n bytes from p (inside a block) with memory at once, in large pages where the system
// gives them, ahead of writing them all: a block written whole after a large growth then does not
// stop at each of its pages on first touch. Only a hint: nothing happens where it is not offered.
void prepareForWriting(char* p, int64_t n);

}  // namespace platform
