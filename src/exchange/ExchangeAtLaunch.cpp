// Start-up of the exchange library: the document's hook for files that are not documents reads
// them through the legacy loaders into the document's database; the import of a text file of
// points becomes a command of the Edit menu; the exports become the document's writing of the
// output formats and the commands of the Export menu; a copy's picture for the clipboard is drawn
// here.
#include "exchange/ExchangeAtLaunch.h"

#include "app/RegistreCommandes.h"
#include "app/TApplicationKiV.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "exchange/ExportImage.h"
#include "exchange/Exportation.h"
#include "exchange/Importation.h"
#include "exchange/LecturePoints.h"

namespace {

int16_t ImporterDocument(TKivDoc& doc, const std::filesystem::path& path) {
  BaseDD* base = doc.GetBase();
  if (base == nullptr) return -1;
  const int16_t status = ImporterFichier(*base, doc.GetPrefs(), path);
  base->Unlock();
  return status;
}

constexpr int16_t kCommandeImporterPoints = 23012;

// The points of a text file; when none was added, or lines were skipped, the message that says
// so stays on the line.
int16_t ImporterPoints(TKivDoc& doc, int16_t) {
  BaseDD* base = doc.GetBase();
  if (base == nullptr) return 2;
  const uint32_t avant = base->GetNbElem();
  ReadTextPointFile(doc);
  if (base->GetNbElem() == avant) return 3;
  return LignesSauteesPoints() != 0 ? 3 : 0;
}

// The picture of a copy: the paste buffer drawn through the document's drawing device.
bool FabriquerPicture(TKivDoc& doc, BaseDD& base, std::vector<uint8_t>* picture) {
  *picture = CreatePictHandle(doc, base);
  base.Unlock();
  return !picture->empty();
}

}  // namespace

int16_t ExchangeAtLaunch() {
  TKivDoc::InstallerImportation(&ImporterDocument);
  TKivDoc::InstallerFabriquePicture(&FabriquerPicture);
  RegistreCommandes::Instance().Commande(kCommandeImporterPoints, &ImporterPoints);
  ExportationAtLaunch();
  return 0;
}

void ExchangeAtExit() {
  TKivDoc::InstallerImportation(nullptr);
  TKivDoc::InstallerFabriquePicture(nullptr);
  RegistreCommandes::Instance().Retirer(kCommandeImporterPoints);
  ExportationAtExit();
}

void InstallerBibliothequeEchange() { AjouterDemarrage({&ExchangeAtLaunch, &ExchangeAtExit}); }
