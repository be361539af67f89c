// The text style dialog, as installed by the palettes and dialogs library, and the adding of a
// style to the list through it; and the export or import of the style exchange file, asked for in
// the file dialogs. The record, the list and the exchange file's form are in StyleTexte.cpp.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "database/AjoutListe.h"
#include "database/ServicesDocument.h"
#include "database/StyleTexte.h"
#include "database/StylesDial.h"
#include "foundation/EcritureSure.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "params/PreferenceDoc.h"
#include "params/TexteParam.h"
#include "platform/FileAccess.h"
#include "platform/framework/Dialogs.h"

namespace {
DialogueStyleTexte gDialogue = nullptr;
}  // namespace

void InstallerDialogueStyleTexte(DialogueStyleTexte dialogue) { gDialogue = dialogue; }

// =============================================================================================
// StyleTexte

int16_t StyleTexte::Edit(TKivDoc* doc) {
  if (gDialogue != nullptr) return gDialogue(*this, doc);
  PrintMessage("%s", GetKivMessage(5));
  return 0;
}

// =============================================================================================
// STxtListe

uint32_t STxtListe::DialAdd(TKivDoc* doc) {
  const uint32_t nb = GetNbElem();
  const uint32_t efface = PremierEfface(*this);

  StyleTexte style;
  const PreferenceDoc* prefs = ServicesDocument::Actifs().PreferenceDuDocument(doc);
  const uint32_t courant = prefs != nullptr && prefs->fTexteParam != nullptr
                               ? prefs->fTexteParam->fStyle.GetValeur()
                               : 0;
  if (courant >= 1 && courant <= nb) {
    StyleTexte* modele = GetStyle(courant);
    style.IStyleTexte(nullptr, modele->GetHauteurTexte(), modele->GetInterligne(),
                      modele->GetLargeurSurHauteur(), modele->GetFace(), modele->GetAttachPt(),
                      modele->GetTypeEncadrement(), modele->GetPoliceName('M'),
                      modele->GetPoliceName('D'));
  } else {
    style.IStyleTexte(nullptr, 50000.0, 12500.0, 1.0, 0, 1, 1, "Times", "Times New Roman");
  }
  Unlock();

  if (style.Edit(doc) == 0) return 0;
  uint32_t id = 0;
  if (!PoserNouveau(*this, style, efface, &id)) return 0;
  Trier(kTriCourant);
  return id;
}

// =============================================================================================
// The style exchange file

int16_t EcrireStylesTexte(STxtListe* liste, const std::filesystem::path& chemin) {
  if (liste == nullptr) return -1;
  // The text is made in memory, then written as every whole file is: a failed write leaves the
  // file that was there.
  char* octets = nullptr;
  size_t taille = 0;
  FILE* out = open_memstream(&octets, &taille);
  if (out == nullptr) return -1;
  int16_t status = ExporterStylesTexte(liste, out);
  if (std::fclose(out) != 0) status = -1;
  const std::string texte = octets != nullptr ? std::string(octets, taille) : std::string();
  std::free(octets);
  if (status != 0) return status;
  return EcrireFichierSur(chemin, FourCC("TEXT"), texte);
}

int16_t TextStylesImportExport(STxtListe* liste, uint32_t mode, RafraichirStyles refresh,
                               void* view) {
  if (mode != FourCC("writ") && mode != FourCC("read")) return 0;
  if (liste == nullptr) return -1;
  if (mode == FourCC("writ")) {
    platform::FileDialogHost* host = platform::fileDialogHost();
    if (host == nullptr) return -1;
    // The name as the user gave it: a link there is the writer's to judge, never resolved here.
    const std::optional<std::filesystem::path> nom = host->chooseNameToSave(
        GetKivMessage(kMessageExportStyles), GetKivMessage(kMessageNomFichierStyles));
    if (!nom) return -1;
    return EcrireStylesTexte(liste, *nom) == 0 ? 0 : -1;
  }
  TFileName nom;
  if (nom.SelectFile(nullptr, nullptr) != 0) return -1;
  FILE* in = platform::openRegularFileStream(nom.ToPath(), "r");
  if (in == nullptr) return -1;
  const int16_t status = ImporterStylesTexte(liste, in, refresh, view);
  std::fclose(in);
  return status;
}
