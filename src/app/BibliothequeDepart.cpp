#include "app/BibliothequeDepart.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <vector>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "foundation/TFileName.h"
#include "params/Acc3Param.h"
#include "params/HuiParam.h"
#include "params/PreferenceDoc.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

// The library documents of a folder (not those of its sub-folders), by name.
std::vector<fs::path> Documents(const fs::path& dossier) {
  std::vector<fs::path> trouves;
  std::error_code ec;
  for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code ef;
    if (ext == ".kiv" && it->is_regular_file(ef)) trouves.push_back(it->path());
  }
  std::sort(trouves.begin(), trouves.end());
  return trouves;
}

bool NommeUneBibliotheque(BddListe& liste) {
  bool trouve = false;
  for (uint32_t id = 1; id <= liste.GetNbElem() && !trouve; ++id) {
    ElemBddListe* e = liste.GetEntree(id);
    trouve = e != nullptr && !e->EstEffacable();
  }
  liste.Unlock();
  return trouve;
}

// Names the folder's documents in the list; the identifier of the one named `prefere`, else of the
// first, 0 when none.
uint32_t Nommer(BddListe& liste, const fs::path& dossier, const char* prefere) {
  uint32_t premier = 0, choisi = 0;
  for (const fs::path& p : Documents(dossier)) {
    const TFileName nom(platform::pathToColonName(p).c_str(), false, 0);
    if (!nom.EstDefini()) continue;
    const uint32_t id = liste.AddAcc(nom);
    if (premier == 0) premier = id;
    if (p.filename() == prefere) choisi = id;
  }
  return choisi != 0 ? choisi : premier;
}

}  // namespace

fs::path DossierBibliothequeDepart() { return platform::applicationFolder() / "library"; }

bool OffrirBibliothequeDepart(TKivDoc& doc, uint32_t quoi) {
  BaseDD* base = doc.GetBase();
  PreferenceDoc* prefs = doc.GetPrefs();
  if (base == nullptr || prefs == nullptr) return false;
  BddListe* liste = nullptr;
  EULong* valeur = nullptr;
  const char* dossier = nullptr;
  const char* prefere = nullptr;
  // The window suits the openings' own sill of 80 cm in a wall of 2.5 m; a door wants no sill.
  if (quoi == kBddHui && prefs->fHuiParam != nullptr) {
    liste = base->GetHuiListe();
    valeur = &prefs->fHuiParam->fHuisserie;
    dossier = "Frames";
    prefere = "Window.kiv";
  } else if (quoi == kBddAcc3 && prefs->fAcc3Param != nullptr) {
    liste = base->GetAcc3Liste();
    valeur = &prefs->fAcc3Param->fAccessoire;
    dossier = "Objects";
    prefere = "Table.kiv";
  }
  if (liste == nullptr || NommeUneBibliotheque(*liste)) return false;
  // Offered, not used: a document that had nothing to save still has nothing to save (a library
  // it names without using it is offered again when it is opened).
  const bool modifiee = doc.isChanged();
  const uint32_t choisi = Nommer(*liste, DossierBibliothequeDepart() / dossier, prefere);
  if (choisi == 0) return false;
  valeur->Set(choisi);
  if (!modifiee) doc.setChanged(false);
  return true;
}
