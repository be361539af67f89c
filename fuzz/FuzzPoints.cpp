// Harness of the imported point files: the input is a whole text file, loaded and cleaned as the
// import does, then every line read as a point; a point read must be finite.
#include <cmath>

#include "Harnais.h"
#include "exchange/LecturePoints.h"
#include "exchange/TFileText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFileText f;
  f.SpecifyMemory(data, size);
  if (f.ITFileText() != 0) return 0;
  for (uint32_t i = 1; i <= f.GetNbLignes(); ++i) {
    XPoint3 p;
    if (LirePointLigne(f.Line(i), p) &&
        !(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)))
      __builtin_trap();
  }
  return 0;
}
