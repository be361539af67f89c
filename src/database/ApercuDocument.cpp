// The preview beside a document: a resource fork of two resources written into an AppleDouble
// file, and read back from it (or from a plain fork "name.rsrc") by the library pages.
#include "database/ApercuDocument.h"

#include <fstream>
#include <iterator>
#include <string>

#include "foundation/EcritureSure.h"
#include "foundation/FourCC.h"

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

bool Lire16(const std::vector<uint8_t>& d, size_t at, uint32_t* v) {
  if (at + 2 > d.size()) return false;
  *v = static_cast<uint32_t>(d[at]) << 8 | d[at + 1];
  return true;
}
bool Lire32(const std::vector<uint8_t>& d, size_t at, uint32_t* v) {
  uint32_t h = 0, l = 0;
  if (!Lire16(d, at, &h) || !Lire16(d, at + 2, &l)) return false;
  *v = h << 16 | l;
  return true;
}

// One resource as the map describes it: its data's place in the fork.
struct Ressource {
  uint32_t type;
  int16_t id;
  uint32_t debut;
  uint32_t taille;
};

// The resources of a fork in map order; false when the bytes are not a fork.
bool Ressources(const std::vector<uint8_t>& d, std::vector<Ressource>* out) {
  uint32_t donnees = 0, carte = 0, tailleDonnees = 0, tailleCarte = 0;
  if (!Lire32(d, 0, &donnees) || !Lire32(d, 4, &carte) || !Lire32(d, 8, &tailleDonnees) ||
      !Lire32(d, 12, &tailleCarte))
    return false;
  if (uint64_t{donnees} + tailleDonnees > d.size() || uint64_t{carte} + tailleCarte > d.size() ||
      tailleCarte < 30)
    return false;
  uint32_t typesRel = 0, nbTypes = 0;
  if (!Lire16(d, carte + 24, &typesRel)) return false;
  const size_t types = size_t{carte} + typesRel;
  if (!Lire16(d, types, &nbTypes)) return false;
  nbTypes = (nbTypes + 1) & 0xFFFF;
  for (uint32_t t = 0; t < nbTypes; ++t) {
    const size_t e = types + 2 + 8 * size_t{t};
    uint32_t type = 0, nb = 0, refs = 0;
    if (!Lire32(d, e, &type) || !Lire16(d, e + 4, &nb) || !Lire16(d, e + 6, &refs)) return false;
    nb = (nb + 1) & 0xFFFF;
    for (uint32_t r = 0; r < nb; ++r) {
      const size_t ref = types + refs + 12 * size_t{r};
      uint32_t id = 0, place = 0, taille = 0;
      if (!Lire16(d, ref, &id) || !Lire32(d, ref + 4, &place)) return false;
      place &= 0xFFFFFF;
      const uint64_t debut = uint64_t{donnees} + place;
      if (!Lire32(d, static_cast<size_t>(debut), &taille)) return false;
      if (debut + 4 + taille > uint64_t{donnees} + tailleDonnees) return false;
      out->push_back({type, static_cast<int16_t>(id), static_cast<uint32_t>(debut + 4), taille});
    }
  }
  return true;
}

// The resource fork inside an AppleDouble file; empty when the bytes are not one.
std::vector<uint8_t> FourcheAppleDouble(const std::vector<uint8_t>& d) {
  uint32_t magie = 0, nb = 0;
  if (!Lire32(d, 0, &magie) || magie != kAppleDouble || !Lire16(d, 24, &nb)) return {};
  for (uint32_t i = 0; i < nb; ++i) {
    uint32_t id = 0, debut = 0, taille = 0;
    const size_t e = 26 + 12 * size_t{i};
    if (!Lire32(d, e, &id) || !Lire32(d, e + 4, &debut) || !Lire32(d, e + 8, &taille)) return {};
    if (id != kEntreeFourche) continue;
    if (uint64_t{debut} + taille > d.size()) return {};
    return std::vector<uint8_t>(d.begin() + debut, d.begin() + debut + taille);
  }
  return {};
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
  std::vector<Ressource> r;
  if (!Ressources(fourche, &r)) return {};
  for (const Ressource& note : r) {
    if (note.type != FourCC("pnot")) continue;
    uint32_t id = 0;
    if (note.taille < 12 || !Lire16(fourche, note.debut + 10, &id)) return {};
    for (const Ressource& pict : r)
      if (pict.type == FourCC("PICT") && pict.id == static_cast<int16_t>(id))
        return std::vector<uint8_t>(fourche.begin() + pict.debut,
                                    fourche.begin() + pict.debut + pict.taille);
    return {};
  }
  return {};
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
  std::vector<uint8_t> image = ImageDeFourche(FourcheAppleDouble(LireFichier(Voisin(document, "._", ""))));
  if (image.empty()) image = ImageDeFourche(LireFichier(Voisin(document, "", ".rsrc")));
  return image;
}
