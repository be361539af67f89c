// Flag sets of 128 and 256 numbered flags and their file form (four, then eight 32-bit words,
// flags 1-32 first).
#include "foundation/DFlag.h"

#include <cstring>

#include "foundation/FileArchive.h"
#include "foundation/TKivFile.h"

namespace {

// Word index and bit of flag n (1-based).
inline uint32_t Bit(uint32_t n) { return 1u << ((n - 1) % 32); }
// Flag 33 gives word 1 and bit 0, flag 128 word 3 and bit 31. Flag 0 would wrap round to an index
// far past the array, so every caller checks the range first.
inline uint32_t Word(uint32_t n) { return (n - 1) / 32; }

}  // namespace

bool DFlag::IsOn(uint32_t n) const {
  if (n == kTous) {
    for (uint32_t w : fFlag)
      if (w != 0xFFFFFFFFu) return false;
    return true;
  }
  // A number outside 1..128 reads as off, and the setters ignore it. The all-flags number lies
  // outside that range too, so it has to be tested before this line.
  if (n < 1 || n > 128) return false;
  return (fFlag[Word(n)] & Bit(n)) != 0;
}

void DFlag::SetON(uint32_t n) {
  if (n == kTous) {
    for (uint32_t& w : fFlag) w = 0xFFFFFFFFu;
  } else if (n >= 1 && n <= 128) {
    fFlag[Word(n)] |= Bit(n);
  }
}

void DFlag::SetOFF(uint32_t n) {
  if (n == kTous) {
    for (uint32_t& w : fFlag) w = 0;
  } else if (n >= 1 && n <= 128) {
    fFlag[Word(n)] &= ~Bit(n);
  }
}

void DFlag::Inverse(uint32_t n) {
  if (n == kTous) {
    for (uint32_t& w : fFlag) w = ~w;
  } else if (n >= 1 && n <= 128) {
    fFlag[Word(n)] ^= Bit(n);
  }
}

template <class Archive>
void DFlag::Transfer(Archive& ar) {
  // Read whole or not at all: the flags change only when their 16 bytes were there.
  uint32_t mots[4];
  // The copy starts from the present flags because the same description also serves writing, where
  // these words are what goes out.
  std::memcpy(mots, fFlag, sizeof mots);
  ar(mots);
  if constexpr (Archive::kReading) {
    if (ar.Status() == 0) std::memcpy(fFlag, mots, sizeof mots);
  }
}

int16_t DFlag::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t DFlag::Read(TKivFile* file) { return ReadFields(*this, file); }

void DFlag::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// The lower half's own constructor puts flag 1 on, so the upper half starts empty.
DFlagDouble::DFlagDouble() : fBas(), fHaut{0, 0, 0, 0} {}

bool DFlagDouble::IsOn(uint32_t n) const {
  if (n == DFlag::kTous) {
    if (!fBas.IsOn(DFlag::kTous)) return false;
    for (uint32_t w : fHaut)
      if (w != 0xFFFFFFFFu) return false;
    return true;
  }
  if (n >= 1 && n <= 128) return fBas.IsOn(n);
  if (n < 129 || n > 256) return false;
  // The upper half is renumbered from 1: flag 129 becomes 1 (word 0, bit 0) and flag 256 becomes
  // 128 (word 3, bit 31).
  return (fHaut[Word(n - 128)] & Bit(n - 128)) != 0;
}

void DFlagDouble::SetON(uint32_t n) {
  if (n == DFlag::kTous) {
    // The all-flags number is passed on unchanged, since the lower half knows it too; the upper
    // words are then filled here.
    fBas.SetON(n);
    for (uint32_t& w : fHaut) w = 0xFFFFFFFFu;
  } else if (n >= 1 && n <= 128) {
    fBas.SetON(n);
  } else if (n >= 129 && n <= 256) {
    fHaut[Word(n - 128)] |= Bit(n - 128);
  }
}

void DFlagDouble::SetOFF(uint32_t n) {
  if (n == DFlag::kTous) {
    fBas.SetOFF(n);
    for (uint32_t& w : fHaut) w = 0;
  } else if (n >= 1 && n <= 128) {
    fBas.SetOFF(n);
  } else if (n >= 129 && n <= 256) {
    fHaut[Word(n - 128)] &= ~Bit(n - 128);
  }
}

void DFlagDouble::Inverse(uint32_t n) {
  if (n == DFlag::kTous) {
    // Each half flips its own four words, so doing it twice restores the set.
    fBas.Inverse(n);
    for (uint32_t& w : fHaut) w = ~w;
  } else if (n >= 1 && n <= 128) {
    fBas.Inverse(n);
  } else if (n >= 129 && n <= 256) {
    fHaut[Word(n - 128)] ^= Bit(n - 128);
  }
}

template <class Archive>
void DFlagDouble::Transfer(Archive& ar) {
  ar(fBas, fHaut);
}

int16_t DFlagDouble::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t DFlagDouble::Read(TKivFile* file) { return ReadFields(*this, file); }

void DFlagDouble::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
