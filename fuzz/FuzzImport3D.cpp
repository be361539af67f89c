// Harness of the old 3D model loader: the input is a data fork (and, read again, a resource fork),
// imported into a fresh database as the document reader imports it.
#include "Harnais.h"
#include "ImportHarnais.h"
#include "exchange/Old3DMacLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImporterHarnais<Old3DMacLoader>(
      data, size, [](Old3DMacLoader& l, TKivFile* f) { return l.IOld3DMacLoader(f); });
  return 0;
}
