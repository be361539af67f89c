// Harness of the application preference file: the input is the whole file, read over a fresh
// preference object as at start-up; a file read whole is written again.
#include <vector>

#include "Harnais.h"
#include "foundation/TKivFile.h"
#include "params/PreferenceApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PreferenceApp prefs;
  if (prefs.InitPreference() != 0) return 0;
  TKivFile f;
  f.SpecifyMemory(data, size);
  if (f.OpenDataFork(kPermRead) != 0) return 0;
  const int16_t status = prefs.Read(&f);
  f.CloseDataFork();
  if (status == 0) {
    std::vector<uint8_t> copie;
    TKivFile g;
    g.SpecifyMemory(&copie);
    g.OpenDataFork(kPermReadWrite);
    prefs.Write(&g);
    g.CloseDataFork();
  }
  return 0;
}
