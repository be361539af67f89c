// The page set-up a document keeps with its print state: the paper, its orientation and the margins
// that page setup gave it. It travels at the end of the annex chunk, after the parameter blocks, so
// that a reader that knows nothing of it reads the rest of the chunk as before and stops there.
#pragma once

#include <cstdint>

#include "foundation/FourCC.h"

class TKivFile;

struct MiseEnPage {
  // Tag and body length of the record on disk: the tag, the length, then the paper's width and
  // height (doubles, millimetres, as held upright), the orientation (long, 1 landscape) and the
  // left, top, right and bottom margins (doubles, millimetres).
  static constexpr uint32_t kTag = FourCC("PAGE");
  static constexpr uint32_t kLongueur = 6 * 8 + 4;
  static constexpr int32_t kTailleDisque = 8 + static_cast<int32_t>(kLongueur);
  // The largest paper side accepted from a file, in millimetres (a roll of ten metres).
  static constexpr double kCoteMax = 10000.0;

  // The document has a page set-up of its own; without one it prints on the default paper.
  uint8_t fPresente = 0;
  double fLargeur = 0.0;
  double fHauteur = 0.0;
  uint8_t fPaysage = 0;
  double fMarges[4] = {};  // left, top, right, bottom

  // Finite positive paper within kCoteMax, margins that are not negative and leave some paper.
  bool Valide() const;

  // The record, when present (nothing otherwise); the OR of the statuses.
  int16_t Write(TKivFile* file) const;
  // The record after the annex's parameter blocks, up to the end of the body: none there leaves
  // the set-up absent (a file written before it existed); another tag is passed over. -1 for a
  // record cut short or holding values out of range, the set-up then absent.
  int16_t Read(TKivFile* file);
  void DoNeedDiskSpace(int32_t& size) const {
    if (fPresente != 0) size += kTailleDisque;
  }

  bool operator==(const MiseEnPage&) const = default;
};
