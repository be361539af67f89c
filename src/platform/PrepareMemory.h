// Taking memory ahead of a large write.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Backs the whole pages of the n bytes from p (inside a block) with memory at once, asking the
// system for huge pages there (MADV_HUGEPAGE, then MADV_POPULATE_WRITE), ahead of writing them
// all: a block written whole after a large growth then does not stop at each of its pages on first
// touch. Nothing is done under 4 MB, nor where the system offers neither (it is only a hint).
void prepareForWriting(char* p, int64_t n);
// The same whatever the size: a worker backing a large block a step at a time (each step holds
// the process's map of its memory while the system clears it, so steps of a huge page or two let
// the other threads map and unmap in between).
void backPages(char* p, int64_t n);
// The calling thread given a low priority (a worker preparing memory ahead while the user works):
// the other threads of the process and of the system go first. A hint only.
void yieldToOthers();

// Large rooms straight from the system, in whole huge pages it is asked to back as such.
constexpr size_t kHugePage = size_t{2} << 20;
// At least `bytes` (rounded up to whole huge pages), aligned on a huge page; std::bad_alloc when
// the system refuses. Not cleared: a room given back earlier may serve again.
void* takeHugePages(size_t bytes);
// Gives back what takeHugePages gave for the same `bytes`. The room is kept for the next ask while
// the kept rooms stay within kKeptHugePages, its pages backed already; else it goes back to the
// system.
void giveBackHugePages(void* p, size_t bytes);
constexpr size_t kKeptHugePages = size_t{128} << 20;
// The kept rooms back to the system; how many bytes are kept.
void releaseHugePages();
size_t keptHugePages();

// A block straight from the system for a long-lived work area: `bytes` (at most 4 GB), unbacked
// until written and then backed in huge pages where the system gives them, in a room of addresses
// where it can grow without moving; null when the system refuses.
void* mapBlock(size_t bytes);
// The block made `larger` bytes long in place, the pages written so far kept as they are: a larger
// run after a smaller one pays only for the pages it writes past them. False when the system
// refuses (the block is then as it was).
bool growBlock(void* p, size_t larger);
// Gives the block (mapBlock's) back to the system; null is ignored.
void unmapBlock(void* p);

}  // namespace platform
