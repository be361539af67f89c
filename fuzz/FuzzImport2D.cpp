// Harness of the old 2D drawing loader: the input is a data fork (and, read again, a resource
// fork), imported into a fresh database as the document reader imports it.
#include "Harnais.h"
#include "ImportHarnais.h"
#include "exchange/Old2DMacLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImporterHarnais<Old2DMacLoader>(
      data, size, [](Old2DMacLoader& l, TKivFile* f) { return l.IOld2DMacLoader(f); });
  return 0;
}
