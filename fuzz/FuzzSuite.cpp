// Harness of what follows the opening of a document: the input is a whole document, read with the
// element kinds registered as at launch; a document read whole is then exploded, exported, seen in
// perspective and in section, replayed and undone, saved and reopened (SuiteHarnais.h).
#include <vector>

#include "DocumentHarnais.h"
#include "ElementsHarnais.h"
#include "Harnais.h"
#include "SuiteHarnais.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PreparerElements();
  BaseDD base;
  if (base.IBaseDD(nullptr, 1, 1) != 0) return 0;
  if (LireDocumentHarnais(base, data, size) != 0) return 0;
  suite_harnais::ApresLecture(base, [](BaseDD& b, const std::vector<uint8_t>& octets) {
    return LireDocumentHarnais(b, octets.data(), octets.size());
  });
  return 0;
}
