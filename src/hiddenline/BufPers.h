// The engine's work buffer: one block reserved at launch and kept locked until exit, split into
// the overflow pools of the visibility records (segments, then the face pool chain) and three
// scratch records that single operations use and give back (a mask list, an output group, a volume
// group). The per-calculation arena of objects, masks and volumes is another area, laid out by the
// run's parameter block.
#pragma once

#include <cstdint>

class TMemo;

// The buffer's size in bytes: a fixed setting, so that every run splits it the same way.
constexpr uint32_t kTailleBufPers = 8u * 1024u * 1024u;
// The smallest buffer, and the bytes of the two fixed scratch areas.
constexpr uint32_t kTailleBufPersMini = 100000;
constexpr uint32_t kTailleAuxilMasque = 15000;
constexpr uint32_t kTailleAuxilVolume = 10000;

// The five areas of a buffer of n bytes, in order from its first byte.
struct DecoupageBufPers {
  uint32_t fSeg;     // segment overflow pool
  uint32_t fFac;     // face overflow pools
  uint32_t fMasque;  // scratch mask list
  uint32_t fObjet;   // scratch output group
  uint32_t fVolume;  // scratch volume group
  uint32_t GetTotal() const { return fSeg + fFac + fMasque + fObjet + fVolume; }
};
// n is raised to the smallest buffer first.
DecoupageBufPers DecoupeBufPers(uint32_t n);

// Reserves and lays out the buffer of that size (kTailleBufPers unless a test asks otherwise);
// 0, or the block's error code after anomaly 89 (reserving) or 90 (locking).
int16_t InitBufferPers(uint32_t n = kTailleBufPers);
// Before every calculation: every retained result whose lists still lie in these pools is
// released (their pool indices would dangle; a kept result has them in pools of its own), then
// the segment pool and the face pool chain are emptied.
void RAZBufPers();
// At exit: the block is released (anomaly 91 when there is none) and the anomaly report written.
void DeleteBufPers();
// The block, none outside launch to exit.
TMemo* GetBufPers();
