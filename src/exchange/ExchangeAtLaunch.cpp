// Start-up of the exchange library: the document's hook for files that are not documents reads
// them through the legacy loaders into the document's database.
#include "exchange/ExchangeAtLaunch.h"

#include "app/TApplicationKiV.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "exchange/Importation.h"

namespace {

int16_t ImporterDocument(TKivDoc& doc, const std::filesystem::path& path) {
  BaseDD* base = doc.GetBase();
  if (base == nullptr) return -1;
  const int16_t status = ImporterFichier(*base, doc.GetPrefs(), path);
  base->Unlock();
  return status;
}

}  // namespace

int16_t ExchangeAtLaunch() {
  TKivDoc::InstallerImportation(&ImporterDocument);
  return 0;
}

void ExchangeAtExit() { TKivDoc::InstallerImportation(nullptr); }

void InstallerBibliothequeEchange() { AjouterDemarrage({&ExchangeAtLaunch, &ExchangeAtExit}); }
