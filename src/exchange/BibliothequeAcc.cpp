// The legacy accessory library: an accessory placed in a legacy drawing names a resource 'ACC1' of
// the library file; the first time it is met, it is written as a legacy 2D drawing into the folder
// of converted accessories (in the preferences folder), which the document then lists as a 3D
// accessory library entry. The library file is asked for once per run, and its resources are read
// once per import (a drawing may place a hundred pieces of a library of tens of megabytes).
#include <optional>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "exchange/Importation.h"
#include "exchange/Old2DMacLoader.h"
#include "exchange/RessourcesMac.h"
#include "foundation/EcritureSure.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "platform/Files.h"
#include "platform/framework/Dialogs.h"

namespace {

// Remembered for the rest of the run once chosen.
std::optional<std::filesystem::path> gBibliotheque;

// The chosen library's resources, read at the first accessory of an import and let go at its end
// (OublierBibliothequeAccLue), so that a library changed between two imports is read again.
std::optional<RessourcesMac> gRessourcesLues;

constexpr size_t kLgNomDocument = 63;  // the longest name a library entry keeps

int16_t Mot(const uint8_t* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }

bool ChoisirBibliotheque() {
  if (gBibliotheque) return true;
  platform::FileDialogHost* host = platform::fileDialogHost();
  if (host == nullptr) return false;
  std::string invite = GetKivMessage(314);
  const char* suite = GetKivMessage(315);
  if (suite != nullptr && suite[0] != '\0') invite += std::string(" ") + suite;
  std::optional<std::filesystem::path> choix = host->chooseFileToOpen(invite, {});
  if (!choix) return false;
  gBibliotheque = *choix;
  return true;
}

}  // namespace

void ReinitialiserBibliothequeAcc() {
  gBibliotheque.reset();
  gRessourcesLues.reset();
}

void OublierBibliothequeAccLue() { gRessourcesLues.reset(); }

std::string NomDocumentAccessoire(const std::string& resourceName, int32_t id) {
  std::string nom;
  for (const char c : resourceName) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) continue;
    nom += (c == '/' || c == ':') ? '-' : c;
  }
  if (nom.size() > kLgNomDocument) nom.resize(kLgNomDocument);
  if (nom.empty() || nom == "." || nom == "..") nom = "Accessory " + std::to_string(id);
  return nom;
}

int32_t LoadBiblioAcc(BaseDD& base, const TCanAccessory* acc, double* sx, double* sy) {
  if (acc == nullptr || !ChoisirBibliotheque()) return 0;
  const std::filesystem::path dossier = platform::preferencesFolder() / "Accessoires";
  std::error_code ec;
  std::filesystem::create_directories(dossier, ec);
  if (ec) return 0;

  if (!gRessourcesLues) {
    gRessourcesLues.emplace();
    // A damaged fork is kept empty: no accessory of it, and no second try in this import.
    if (!gRessourcesLues->Lire(FichierMac::TrouverRessources(*gBibliotheque)))
      gRessourcesLues->Lire({});
  }
  const RessourcesMac& ressources = *gRessourcesLues;
  if (ressources.EstVide()) return 0;
  const RessourcesMac::Ressource* r =
      ressources.Chercher(FourCC("ACC1"), static_cast<int16_t>(acc->fNumero));
  if (r == nullptr || r->taille < 4) return 0;
  const uint8_t* donnees = ressources.Donnees(*r);

  // A zero scale or size leaves no factor: no accessory.
  double largeur = Mot(donnees), profondeur = Mot(donnees + 2);
  if (largeur == 0) largeur = 100;
  if (profondeur == 0) profondeur = 100;
  const double dx = largeur * acc->fEchelle, dy = profondeur * acc->fEchelle;
  if (dx == 0.0 || dy == 0.0) return 0;
  *sx = acc->fLargeur / dx;
  *sy = acc->fProfondeur / dy;

  const std::filesystem::path chemin = dossier / NomDocumentAccessoire(ressources.Nom(*r), acc->fNumero);
  if (!std::filesystem::exists(chemin, ec)) {
    // Written as every file the user names is (its folder is the imported library's).
    const int16_t status = EcrireFichierSur(
        chemin, FourCC("VOZA"), FourCC("KIV1"), [&](TKivFile* f) -> int16_t {
          const int16_t s = WriteOutFromACC1(donnees, r->taille, f);
          return s == -1 ? 0 : s;
        });
    if (status != 0) return 0;
  }
  BddListe* liste = base.GetAcc3Liste();
  if (liste == nullptr) return 0;
  TFileName nom;
  if (nom.IFileName(platform::pathToColonName(chemin).c_str(), false, 0) != 0) return 0;
  return static_cast<int32_t>(liste->AddAcc(nom));
}
