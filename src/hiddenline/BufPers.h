// The engine's work buffer: one block reserved at launch and kept locked until exit, split into
// the overflow pools of the visibility records (segments, then the face pool chain) and three
// scratch records that single operations use and give back (a mask list, an output group, a volume
// group). The per-calculation arena of objects, masks and volumes is another area, laid out by the
// run's parameter block.
#pragma once

#include <cstdint>

class TMemo;

// The smallest buffer, and the bytes of the two fixed scratch areas.
constexpr uint32_t kTailleBufPersMini = 100000;
constexpr uint32_t kTailleAuxilMasque = 15000;
constexpr uint32_t kTailleAuxilVolume = 10000;
// The buffer a thread's own scratch records are cut from, split as the work buffer would be: a
// fixed size, so that every machine's threads convert alike.
constexpr uint32_t kTailleBufPersFil = 8u * 1024u * 1024u;

// The five areas of a buffer of n bytes, in order from its first byte.
struct DecoupageBufPers {
  uint32_t fSeg;     // segment overflow pool
  uint32_t fFac;     // face overflow pools
  uint32_t fMasque;  // scratch mask list
  uint32_t fObjet;   // scratch output group
  uint32_t fVolume;  // scratch volume group
  uint32_t GetTotal() const { return fSeg + fFac + fMasque + fObjet + fVolume; }
};
// n is raised to the smallest buffer first. Areas of a multiple of 4 bytes may start off an 8-byte
// boundary: the record of such an area starts at its first 8-aligned byte (PlaceDansZone).
DecoupageBufPers DecoupeBufPers(uint32_t n);
// Where the record of an area that starts at `debut` and holds `octets` bytes lies, and the bytes
// left to it from there.
char* PlaceDansZone(char* debut, uint32_t& octets);

// The size reserved at launch: a fifth of the memory the program may still take, never below the
// smallest buffer.
uint32_t TailleBufPers();
// Reserves and lays out the buffer of that size (TailleBufPers() without one); 0, or the block's
// error code after anomaly 89 (reserving) or 90 (locking).
int16_t InitBufferPers(uint32_t n);
int16_t InitBufferPers();
// Before every calculation: every retained result whose lists still lie in these pools is
// released (their pool indices would dangle; a kept result has them in pools of its own), then
// the segment pool and the face pool chain are emptied.
void RAZBufPers();
// At exit: the block is released (anomaly 91 when there is none) and the anomaly report written.
void DeleteBufPers();
// The block, none outside launch to exit.
TMemo* GetBufPers();
