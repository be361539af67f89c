// Harness of the native document reader: the input is a whole document file (the 32-byte header,
// then the chunks), read into a new database as a document is opened; a document read whole is
// written again, so that what the reader let in is also what the writer meets.
#include <new>
#include <vector>

#include "DocumentHarnais.h"
#include "Harnais.h"
#include "ServicesHarnais.h"
#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/FichierKiV.h"
#include "database/Groupe.h"
#include "database/Raccord.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "params/PreferenceDoc.h"

namespace {

// Once per process: the element kinds, the document's parameter record (the hook through which the
// reader finds it) and a silent alert handler.
void Preparer() {
  static bool fait = false;
  if (fait) return;
  fait = true;
  EnregistrerGroupe();
  EnregistrerRaccords();
  EnregistrerAction();
  static PreferenceDoc prefs;
  prefs.InitPreference(nullptr);
  static ServicesHarnais services(&prefs);
  ServicesDocument::Installer(&services);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Preparer();
  BaseDD base;
  if (base.IBaseDD(nullptr, 0, 1) != 0) return 0;
  const int16_t status = LireDocumentHarnais(base, data, size);
  if (status == 0) {
    std::vector<uint8_t> copie;
    TKivFile g;
    g.SpecifyMemory(&copie);
    g.OpenDataFork(kPermReadWrite);
    WriteKiVFile(base, &g);
    g.CloseDataFork();
  }
  return 0;
}
