// The preview beside a document: a resource fork of two resources written into an AppleDouble
// file, and read back from it (or from a plain fork "name.rsrc") by the library pages, which keep
// the previews they have read until their files change.
#include "database/ApercuDocument.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>
#include <string>

#include "foundation/EcritureSure.h"
#include "foundation/FourCC.h"
#include "foundation/FourcheRessources.h"
#include "platform/FileAccess.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kDebutDonnees = 256;  // the fork's data start, as the system writes forks
constexpr uint32_t kAppleDouble = 0x00051607;
constexpr uint32_t kVersionAppleDouble = 0x00020000;
constexpr uint32_t kEntreeFourche = 2;
// Larger sidecars are not previews of ours.
constexpr uintmax_t kTailleMax = 16u * 1024 * 1024;

std::vector<uint8_t> LireFichier(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) > kTailleMax || ec) return {};
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// A sidecar lies beside the document file itself: through a link, beside the file it names.
fs::path Voisin(const fs::path& document, const std::string& avant, const std::string& apres) {
  const platform::WriteTarget cible = platform::WriteTarget::resolve(document);
  const fs::path& fichier = cible.ok() ? cible.file() : document;
  return fichier.parent_path() / (avant + fichier.filename().string() + apres);
}

// ---- The previews read ----
// A file as its status shows it: a file written again, replaced or removed shows another.
struct Etat {
  bool existe = false;
  dev_t disque = 0;
  ino_t inode = 0;
  off_t taille = 0;
  int64_t modifie = 0, change = 0;  // in nanoseconds
  bool operator==(const Etat&) const = default;
};

Etat EtatDe(const fs::path& p) {
  struct stat st {};
  Etat e;
  if (::stat(p.c_str(), &st) != 0) return e;
  e.existe = true;
  e.disque = st.st_dev;
  e.inode = st.st_ino;
  e.taille = st.st_size;
  e.modifie = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  e.change = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
  return e;
}

// The previews last read, by document, with the state of both sidecars when they were read. A
// few dozen at most, and never more than 64 MB of pictures: the least recently shown go first.
class Apercus {
 public:
  static constexpr size_t kMaxEntrees = 32;
  static constexpr size_t kMaxOctets = 64u * 1024 * 1024;

  std::vector<uint8_t> Lire(const fs::path& document) {
    const std::string cle = document.lexically_normal().string();
    const Etat appleDouble = EtatDe(Voisin(document, "._", "")),
               fourche = EtatDe(Voisin(document, "", ".rsrc"));
    {
      std::lock_guard<std::mutex> verrou(fMutex);
      for (Entree& e : fEntrees)
        if (e.cle == cle && e.appleDouble == appleDouble && e.fourche == fourche) {
          e.vue = ++fHorloge;
          return e.image;
        }
    }
    std::vector<uint8_t> image = LireSidecars(document);
    std::lock_guard<std::mutex> verrou(fMutex);
    ++fLectures;
    Retirer(cle);
    if (image.size() <= kMaxOctets) {
      fOctets += image.size();
      fEntrees.push_back({cle, appleDouble, fourche, image, ++fHorloge});
      while (fEntrees.size() > kMaxEntrees || fOctets > kMaxOctets) {
        auto vieille = fEntrees.begin();
        for (auto i = fEntrees.begin(); i != fEntrees.end(); ++i)
          if (i->vue < vieille->vue) vieille = i;
        fOctets -= vieille->image.size();
        fEntrees.erase(vieille);
      }
    }
    return image;
  }

  void Oublier(const fs::path& document) {
    std::lock_guard<std::mutex> verrou(fMutex);
    Retirer(document.lexically_normal().string());
  }
  void Vider() {
    std::lock_guard<std::mutex> verrou(fMutex);
    fEntrees.clear();
    fOctets = 0;
  }
  uint64_t Lectures() {
    std::lock_guard<std::mutex> verrou(fMutex);
    return fLectures;
  }

 private:
  struct Entree {
    std::string cle;
    Etat appleDouble, fourche;
    std::vector<uint8_t> image;
    uint64_t vue;
  };

  static std::vector<uint8_t> LireSidecars(const fs::path& document) {
    std::vector<uint8_t> fourche = LireFichier(Voisin(document, "._", ""));
    std::vector<uint8_t> image;
    if (ExtraireFourcheAppleDouble(&fourche)) image = ImageDeFourche(std::move(fourche));
    if (image.empty()) image = ImageDeFourche(LireFichier(Voisin(document, "", ".rsrc")));
    return image;
  }

  void Retirer(const std::string& cle) {
    for (auto i = fEntrees.begin(); i != fEntrees.end(); ++i)
      if (i->cle == cle) {
        fOctets -= i->image.size();
        fEntrees.erase(i);
        return;
      }
  }

  std::mutex fMutex;
  std::vector<Entree> fEntrees;
  size_t fOctets = 0;
  uint64_t fHorloge = 0;
  uint64_t fLectures = 0;
};

Apercus& LesApercus() {
  static Apercus* a = new Apercus;
  return *a;
}

}  // namespace

uint32_t DateNoteApercu(int64_t secondesUnix) {
  // Seconds since 1 January 1904, two hours ahead, as the note has always been dated.
  constexpr int64_t k1904 = 2082844800;
  return static_cast<uint32_t>(std::clamp<int64_t>(secondesUnix + k1904 + 7200, 0, UINT32_MAX));
}

std::vector<uint8_t> FourcheApercu(const std::vector<uint8_t>& image, uint32_t date) {
  static constexpr char kNom[] = "Preview";
  // Data: the note, then the picture, each after its length.
  std::vector<uint8_t> donnees;
  AjouteLong(donnees, kTailleNote);
  AjouteLong(donnees, date);  // date of the note
  AjouteMot(donnees, 0);      // its version
  AjouteLong(donnees, FourCC("PICT"));
  AjouteMot(donnees, static_cast<uint16_t>(kApercuPict));
  AjouteMot(donnees, 0);  // reserved
  AjouteLong(donnees, static_cast<uint32_t>(image.size()));
  donnees.insert(donnees.end(), image.begin(), image.end());
  // Map: header copy, handle, file, attributes, type list and name list offsets; two types of
  // one resource each, both named "Preview" by the one name.
  std::vector<uint8_t> carte(16, 0);
  AjouteLong(carte, 0);
  AjouteMot(carte, 0);
  AjouteMot(carte, 0);
  AjouteMot(carte, 28);                  // the type list
  AjouteMot(carte, 28 + 2 + 2 * 8 + 2 * 12);  // the name list
  AjouteMot(carte, 1);                   // two types
  AjouteLong(carte, FourCC("pnot"));
  AjouteMot(carte, 0);
  AjouteMot(carte, 2 + 2 * 8);
  AjouteLong(carte, FourCC("PICT"));
  AjouteMot(carte, 0);
  AjouteMot(carte, 2 + 2 * 8 + 12);
  for (const auto& [id, place] : {std::pair<int16_t, uint32_t>{kApercuNote, 0},
                                  std::pair<int16_t, uint32_t>{kApercuPict, 4 + kTailleNote}}) {
    AjouteMot(carte, static_cast<uint16_t>(id));
    AjouteMot(carte, 0);      // the name's place in the name list
    AjouteLong(carte, place);  // attributes 0, then the data's place
    AjouteLong(carte, 0);
  }
  carte.push_back(sizeof kNom - 1);
  carte.insert(carte.end(), kNom, kNom + sizeof kNom - 1);
  const uint32_t debutCarte = kDebutDonnees + static_cast<uint32_t>(donnees.size());
  std::vector<uint8_t> f;
  AjouteLong(f, kDebutDonnees);
  AjouteLong(f, debutCarte);
  AjouteLong(f, static_cast<uint32_t>(donnees.size()));
  AjouteLong(f, static_cast<uint32_t>(carte.size()));
  for (size_t i = 0; i < 16; ++i) carte[i] = f[i];
  f.resize(kDebutDonnees, 0);
  f.insert(f.end(), donnees.begin(), donnees.end());
  f.insert(f.end(), carte.begin(), carte.end());
  return f;
}

std::vector<uint8_t> ImageDeFourche(std::vector<uint8_t> fourche) {
  RessourcesMac r;
  if (!r.Lire(std::move(fourche))) return {};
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
  const std::vector<uint8_t> fourche =
      FourcheApercu(image, DateNoteApercu(static_cast<int64_t>(std::time(nullptr))));
  std::vector<uint8_t> f;
  AjouteLong(f, kAppleDouble);
  AjouteLong(f, kVersionAppleDouble);
  f.resize(24, 0);  // filler
  AjouteMot(f, 1);
  const uint32_t debut = 26 + 12;
  AjouteLong(f, kEntreeFourche);
  AjouteLong(f, debut);
  AjouteLong(f, static_cast<uint32_t>(fourche.size()));
  f.insert(f.end(), fourche.begin(), fourche.end());
  // The preview is as private as the document: it takes the document's permissions. It is a file
  // of the program's own: whatever another put at its name (a link, a file linked elsewhere) is
  // replaced, never written through.
  OptionsEcriture options;
  const platform::WriteTarget modele = platform::WriteTarget::resolve(document);
  if (modele.ok()) options.modele = modele.file();
  options.nomSeul = true;
  const bool ecrit = EcrireFichierSur(Voisin(document, "._", ""), 0,
                                     std::string(f.begin(), f.end()), options) == 0;
  LesApercus().Oublier(document);
  return ecrit;
}

std::vector<uint8_t> LireApercuDocument(const fs::path& document) {
  if (document.filename().empty()) return {};
  return LesApercus().Lire(document);
}

void OublierApercus() { LesApercus().Vider(); }

uint64_t LecturesApercus() { return LesApercus().Lectures(); }
