// The writers by output format, the safe file around them, and the Export menu's commands.
#include "exchange/Exportation.h"

#include <optional>

#include "app/RegistreCommandes.h"
#include "app/TApplicationKiV.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/SelectionLevee.h"
#include "exchange/EcritureExport.h"
#include "exchange/ExportImage.h"
#include "exchange/Metre.h"
#include "exchange/ProcExport.h"
#include "exchange/ProcExportHPGL2.h"
#include "foundation/FourCC.h"
#include "foundation/TKivFile.h"

namespace {

struct CommandeExport {
  int16_t commande;
  int16_t format;
};
constexpr CommandeExport kCommandes[] = {
    {10011, 11}, {10012, 8}, {10013, 7}, {10014, 4}, {10015, 5}, {10016, 6}, {10019, 9},
};

uint32_t TypeDeFichier(int16_t format) {
  switch (format) {
    case 4:
    case 6: return FourCC("PICT");
    case 5: return FourCC("JPEG");
    case 9:
    case 10: return FourCC("KF01");
    default: return FourCC("TEXT");
  }
}

// Chooses the command's format for the document's next write, then saves a copy through the save
// dialog; failures have been told by the save. The document's next write is its own again
// afterwards, whichever way the save ended (a cancelled dialog writes nothing).
int16_t Exporter(TKivDoc& doc, int16_t commande) {
  const int16_t format = FormatDeCommande(commande);
  if (format == 0) return 2;
  struct Format {
    TKivDoc& doc;
    ~Format() { doc.SetFormatSortie(1); }
  } rendu{doc};
  doc.SetFormatSortie(format);
  const int32_t status = doc.doSave(TApplicationKiV::kCommandeCopie);
  return status == 0 ? 0 : 3;
}

}  // namespace

int16_t FormatDeCommande(int16_t commande) {
  for (const CommandeExport& c : kCommandes)
    if (c.commande == commande) return c.format;
  return 0;
}

int32_t ExporterDocument(TKivDoc& doc, int16_t format, const std::filesystem::path& path) {
  BaseDD* base = doc.GetBase();
  if (base == nullptr || format < 4 || format > 11) return TKivDoc::kExportRefusee;
  // The pictures of the view show it as it is now.
  if (format == 4 || format == 5) doc.Tracer(3);
  // The drawings written for other programs show the elements in their own colours, not the
  // screen's selection.
  std::optional<SelectionLevee> sansSelection;
  if (format == 6 || format == 8 || format == 11) sansSelection.emplace(*base);
  const int16_t status = EcrireFichierExport(path, TypeDeFichier(format), doc.OptionsDeSauvegarde(),
                                            [&](TKivFile* f) {
    switch (format) {
      case 4: return WritePICTbmpFile(f, &doc);
      case 5: return WriteJPGFile(f, &doc);
      case 6: return WritePICTvecFile(f, &doc);
      case 7: return WriteMetreFile(*base, f, &doc);
      case 8: return WriteHPGL2File(*base, f, &doc);
      case 11: return WriteVrmlFile(*base, f, &doc);
      default: return WriteQd3dFile(f, &doc);
    }
  });
  base->Unlock();
  return status;
}

void ExportationAtLaunch() {
  TKivDoc::InstallerExportation(&ExporterDocument);
  RegistreCommandes& r = RegistreCommandes::Instance();
  // Takes over the document's placeholders of these numbers.
  for (const CommandeExport& c : kCommandes) {
    r.Retirer(c.commande);
    r.Commande(c.commande, &Exporter);
  }
}

void ExportationAtExit() {
  TKivDoc::InstallerExportation(nullptr);
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (const CommandeExport& c : kCommandes) r.Retirer(c.commande);
}
