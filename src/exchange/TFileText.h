// TFileText: a small hand-written text file (settings, point lists) loaded whole, its comments
// removed and its blanks normalised, then served line by line. Bytes are taken as they are.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/TKivFile.h"

class TFileText : public TKivFile {
 public:
  // Larger files are refused (kFileTooLarge): the reader holds the whole text twice at most.
  static constexpr int32_t kTailleMax = 16 * 1024 * 1024;

  TFileText();
  ~TFileText() override;

  // Opens the data fork read-only, loads and cleans the text, builds the line table, closes the
  // fork. 0, or the first file or memory error (then every line is empty).
  int16_t ITFileText();
  // Line n counted from 1; the empty text for 0 or past the last line. Owned by the reader.
  const char* Line(uint32_t n) const;
  uint32_t GetNbLignes() const { return static_cast<uint32_t>(fLignes.size()); }

  // The cleaning alone, in place over text[0 .. length) (text[length] must be a NUL): the length of
  // the output, and the number of line ends in lineEnds.
  static uint32_t Nettoyer(char* text, uint32_t length, uint32_t* lineEnds);

 private:
  std::vector<char> fTexte;
  std::vector<uint32_t> fLignes;  // offset of each line in the text
};
