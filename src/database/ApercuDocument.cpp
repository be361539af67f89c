// The preview beside a document: a resource fork of two resources written into an AppleDouble
// file, and read back from it (or from a plain fork "name.rsrc") by the library pages.
#include "database/ApercuDocument.h"

#include <fstream>
#include <iterator>
#include <string>

#include "foundation/EcritureSure.h"
#include "foundation/FourCC.h"
#include "foundation/FourcheRessources.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kDebutDonnees = 256;  // the fork's data start, as the system writes forks
constexpr uint32_t kAppleDouble = 0x00051607;
constexpr uint32_t kVersionAppleDouble = 0x00020000;
constexpr uint32_t kEntreeFourche = 2;
// Larger sidecars are not previews of ours.
constexpr uintmax_t kTailleMax = 16u * 1024 * 1024;

void Mot(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(static_cast<uint8_t>(v >> 8));
  o.push_back(static_cast<uint8_t>(v));
}
void Long(std::vector<uint8_t>& o, uint32_t v) {
  Mot(o, v >> 16);
  Mot(o, v);
}

std::vector<uint8_t> LireFichier(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) > kTailleMax || ec) return {};
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

fs::path Voisin(const fs::path& document, const std::string& avant, const std::string& apres) {
  return document.parent_path() / (avant + document.filename().string() + apres);
}

}  // namespace

std::vector<uint8_t> FourcheApercu(const std::vector<uint8_t>& image) {
  static constexpr char kNom[] = "Preview";
  // Data: the note, then the picture, each after its length.
  std::vector<uint8_t> donnees;
  Long(donnees, 12);
  Long(donnees, 0);  // date of the note
  Mot(donnees, 0);   // its version
  Long(donnees, FourCC("PICT"));
  Mot(donnees, static_cast<uint16_t>(kApercuPict));
  Long(donnees, static_cast<uint32_t>(image.size()));
  donnees.insert(donnees.end(), image.begin(), image.end());
  // Map: header copy, handle, file, attributes, type list and name list offsets; two types of
  // one resource each, both named "Preview" by the one name.
  std::vector<uint8_t> carte(16, 0);
  Long(carte, 0);
  Mot(carte, 0);
  Mot(carte, 0);
  Mot(carte, 28);                  // the type list
  Mot(carte, 28 + 2 + 2 * 8 + 2 * 12);  // the name list
  Mot(carte, 1);                   // two types
  Long(carte, FourCC("pnot"));
  Mot(carte, 0);
  Mot(carte, 2 + 2 * 8);
  Long(carte, FourCC("PICT"));
  Mot(carte, 0);
  Mot(carte, 2 + 2 * 8 + 12);
  for (const auto& [id, place] : {std::pair<int16_t, uint32_t>{kApercuNote, 0},
                                  std::pair<int16_t, uint32_t>{kApercuPict, 16}}) {
    Mot(carte, static_cast<uint16_t>(id));
    Mot(carte, 0);      // the name's place in the name list
    Long(carte, place);  // attributes 0, then the data's place
    Long(carte, 0);
  }
  carte.push_back(sizeof kNom - 1);
  carte.insert(carte.end(), kNom, kNom + sizeof kNom - 1);
  const uint32_t debutCarte = kDebutDonnees + static_cast<uint32_t>(donnees.size());
  std::vector<uint8_t> f;
  Long(f, kDebutDonnees);
  Long(f, debutCarte);
  Long(f, static_cast<uint32_t>(donnees.size()));
  Long(f, static_cast<uint32_t>(carte.size()));
  for (size_t i = 0; i < 16; ++i) carte[i] = f[i];
  f.resize(kDebutDonnees, 0);
  f.insert(f.end(), donnees.begin(), donnees.end());
  f.insert(f.end(), carte.begin(), carte.end());
  return f;
}

std::vector<uint8_t> ImageDeFourche(const std::vector<uint8_t>& fourche) {
  RessourcesMac r;
  if (!r.Lire(fourche)) return {};
  // The note names the picture: its id in the note's bytes 10 and 11.
  const RessourcesMac::Ressource* note = r.ChercherIndex(FourCC("pnot"), 1);
  if (note == nullptr || note->taille < 12) return {};
  const uint8_t* n = r.Donnees(*note);
  const auto id = static_cast<int16_t>((n[10] << 8) | n[11]);
  const RessourcesMac::Ressource* pict = r.Chercher(FourCC("PICT"), id);
  if (pict == nullptr) return {};
  const uint8_t* p = r.Donnees(*pict);
  return std::vector<uint8_t>(p, p + pict->taille);
}

bool EcrireApercuDocument(const fs::path& document, const std::vector<uint8_t>& image) {
  if (image.empty() || document.filename().empty()) return false;
  const std::vector<uint8_t> fourche = FourcheApercu(image);
  std::vector<uint8_t> f;
  Long(f, kAppleDouble);
  Long(f, kVersionAppleDouble);
  f.resize(24, 0);  // filler
  Mot(f, 1);
  const uint32_t debut = 26 + 12;
  Long(f, kEntreeFourche);
  Long(f, debut);
  Long(f, static_cast<uint32_t>(fourche.size()));
  f.insert(f.end(), fourche.begin(), fourche.end());
  return EcrireFichierSur(Voisin(document, "._", ""), 0,
                          std::string(f.begin(), f.end())) == 0;
}

std::vector<uint8_t> LireApercuDocument(const fs::path& document) {
  if (document.filename().empty()) return {};
  std::vector<uint8_t> fourche;
  std::vector<uint8_t> image;
  if (FourcheAppleDouble(LireFichier(Voisin(document, "._", "")), &fourche))
    image = ImageDeFourche(fourche);
  if (image.empty()) image = ImageDeFourche(LireFichier(Voisin(document, "", ".rsrc")));
  return image;
}
