// Harness of the text file reader: the input is a whole text file, loaded and cleaned, then every
// line asked for.
#include <cstring>

#include "Harnais.h"
#include "exchange/TFileText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFileText f;
  f.SpecifyMemory(data, size);
  if (f.ITFileText() != 0) return 0;
  size_t total = 0;
  for (uint32_t i = 0; i <= f.GetNbLignes() + 1; ++i) total += std::strlen(f.Line(i));
  return total > size ? 1 : 0;
}
