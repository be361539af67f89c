// Harness of the document preference file: the input is the whole file, read over a fresh
// container whose owner takes the style lists into a database, as a new document does; a file read
// whole is written again.
#include <vector>

#include "Harnais.h"
#include "ServicesHarnais.h"
#include "database/BaseDD.h"
#include "database/FichierKiV.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "params/PreferenceDoc.h"

namespace {

// The owner: a drawing document whose style lists are those of its database.
class DocumentEssai : public DocumentPref {
 public:
  explicit DocumentEssai(BaseDD& base) : fBase(base) {}
  bool IsLayout() override { return false; }
  int16_t WriteStylesPref(TKivFile* file) override { return ::WriteListePref(fBase, file); }
  int16_t ReadStylesPref(TKivFile* file) override { return ::ReadListes(fBase, file, nullptr); }

 private:
  BaseDD& fBase;
};

// Once per process: a silent alert handler.
void Preparer() {
  static bool fait = false;
  if (fait) return;
  fait = true;
  static ServicesHarnais services;
  ServicesDocument::Installer(&services);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Preparer();
  BaseDD base;
  if (base.IBaseDD(nullptr, 0, 1) != 0) return 0;
  DocumentEssai doc(base);
  PreferenceDoc prefs;
  if (prefs.InitPreference(&doc) != 0) return 0;
  TKivFile f;
  f.SpecifyMemory(data, size);
  if (f.OpenDataFork(kPermRead) != 0) return 0;
  const int16_t status = prefs.Read(&f);
  f.CloseDataFork();
  base.Unlock();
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
