// File names and folders on the Linux file tree: ':' paths map to Linux paths through the platform
// layer; folder identifiers come from the folder's inode and are remembered so that a volume,
// folder and name can be turned back into a path.
#include "foundation/TFileName.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "foundation/BDate.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "platform/FileAccess.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Text.h"
#include "platform/framework/Dialogs.h"

namespace fs = std::filesystem;

TFileName gTFN_Application;

namespace {

constexpr int kLgMaxNom = TFileName::kLgMaxNom;

// A stored name of a file or folder stands for a Linux name of at most 255 bytes: 256 bytes are
// that of a name in byte form only (the mark, then the 255 bytes).
bool NomStockeAdmis(const std::string& nom) {
  return nom.size() < static_cast<size_t>(kLgMaxNom) ||
         (nom.size() == static_cast<size_t>(kLgMaxNom) && nom[0] == platform::kByteFormMark);
}

// ---- Length-prefixed names ----

// A name is read in the long form of a NomSpec too (length byte 0, then its characters up to a
// zero byte): an empty name is a length byte 0 followed by a zero byte, as every empty name these
// routines make is.
std::string PascalVersTexte(const unsigned char* p) {
  if (p == nullptr) return {};
  const auto* texte = reinterpret_cast<const char*>(p + 1);
  if (p[0] == 0) return std::string(texte, strnlen(texte, kLgMaxNomStocke));
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// False (and p empty) when the text is longer than max characters. A text longer than 255
// characters (max is then that of a NomSpec) takes the long form.
bool TexteVersPascal(const std::string& texte, unsigned char* p, size_t max) {
  if (texte.size() > max || texte.find('\0') != std::string::npos) {
    p[0] = 0;
    p[1] = 0;
    return false;
  }
  p[0] = texte.size() > 255 ? 0 : static_cast<unsigned char>(texte.size());
  std::memcpy(p + 1, texte.data(), texte.size());
  if (texte.empty() || texte.size() > 255) p[1 + texte.size()] = 0;
  return true;
}

// Copies a text into a C buffer of kLgNom bytes; false (and an empty text) when it does not fit.
bool CopierNom(char* out, const std::string& texte) {
  if (texte.size() >= static_cast<size_t>(TFileName::kLgNom)) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, texte.c_str(), texte.size() + 1);
  return true;
}

// ---- Folder identifiers ----

std::map<int32_t, fs::path>& Dossiers() {
  static std::map<int32_t, fs::path> dossiers;
  return dossiers;
}

// The identifiers in the order they became known, for forgetting the oldest one of a full table.
std::deque<int32_t>& OrdreDossiers() {
  static std::deque<int32_t> ordre;
  return ordre;
}

// Remembers a folder under its identifier. A full table forgets the folder known the longest,
// never the application's folder, which relative names start from.
void RetenirDossier(int32_t id, const fs::path& p) {
  auto& dossiers = Dossiers();
  auto& ordre = OrdreDossiers();
  const auto connu = dossiers.find(id);
  if (connu != dossiers.end() && connu->second != p) {
    // The identifier's folder has gone and another took its number (or it was renamed): it is
    // known from now on, not since the first one was.
    if (const auto it = std::find(ordre.begin(), ordre.end(), id); it != ordre.end())
      ordre.erase(it);
    dossiers.erase(connu);
  }
  if (dossiers.find(id) == dossiers.end()) {
    const int32_t application = gTFN_Application.GetSpec().parID;
    while (dossiers.size() >= kMaxDossiersConnus && !ordre.empty()) {
      const int32_t ancien = ordre.front();
      ordre.pop_front();
      if (ancien == application && dossiers.size() > 1) {
        ordre.push_back(ancien);
        continue;
      }
      dossiers.erase(ancien);
    }
    ordre.push_back(id);
  }
  dossiers[id] = p;
}

fs::path SansSeparateurFinal(fs::path p) {
  p = p.lexically_normal();
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

int32_t IdDuInode(ino_t inode) {
  int32_t id = static_cast<int32_t>(inode & 0x7FFFFFFF);
  if (id <= kDossierRacine) id += 0x40000000;  // 0 and the root's identifier stay reserved
  return id;
}

// The folder that relative names start from: the application's folder.
fs::path DossierParDefaut() {
  if (gTFN_Application.EstDefini()) {
    fs::path p = GetDossierChemin(gTFN_Application.GetSpec().parID);
    if (!p.empty()) return p;
  }
  return platform::applicationFolder();
}

// The name of the last component of a path as a stored (Mac Roman) name.
std::string NomDeComposant(const fs::path& p) {
  const std::string nom = platform::pathToColonName(p.filename());
  return nom.empty() ? nom : nom.substr(1);
}

// The path of a volume, folder and name. A name that is an absolute ':' path designates the item
// by itself; a name that begins with ':' is a path from the folder.
std::optional<fs::path> ResoudreSpec(int16_t volume, int32_t folder, const std::string& nom) {
  if (nom.empty()) return std::nullopt;
  if (!platform::isRelativeColonName(nom)) return platform::colonNameToPath(nom, "/");
  if (volume != 0 && volume != kVolumeKiV) return std::nullopt;
  const fs::path dossier = folder == 0 ? DossierParDefaut() : GetDossierChemin(folder);
  if (dossier.empty()) return std::nullopt;
  return platform::colonNameToPath(nom, dossier);
}

bool Existe(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Whether the item lies inside the preferences folder (at any depth).
bool DansDossierPreferences(const fs::path& item) {
  const fs::path pref = platform::preferencesFolder();
  if (pref.empty() || item.empty()) return false;
  const fs::path relatif =
      SansSeparateurFinal(item.lexically_normal())
          .lexically_relative(SansSeparateurFinal(pref.lexically_normal()));
  return !relatif.empty() && *relatif.begin() != ".." && relatif != ".";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Folders

int32_t GetDossierId(const fs::path& folder) {
  if (folder.empty()) return 0;
  std::error_code ec;
  fs::path p = fs::absolute(folder, ec);
  if (ec) return 0;
  p = SansSeparateurFinal(p);
  if (p == p.root_path()) return kDossierRacine;
  struct stat st;
  if (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
  const int32_t id = IdDuInode(st.st_ino);
  RetenirDossier(id, p);
  return id;
}

fs::path GetDossierChemin(int32_t folder) {
  if (folder == kDossierRacine) return "/";
  const auto it = Dossiers().find(folder);
  if (it == Dossiers().end()) return {};
  struct stat st;  // the folder may have gone, or another may have taken its place
  if (::stat(it->second.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      IdDuInode(st.st_ino) != folder)
    return {};
  return it->second;
}

char* GetFullNameC(int32_t folder, int16_t volume, const unsigned char* name, char* out) {
  out[0] = '\0';
  if (volume != 0 && volume != kVolumeKiV) return out;
  const fs::path dossier = GetDossierChemin(folder);
  if (dossier.empty()) return out;
  const std::string chemin = platform::pathToColonName(dossier / "");
  if (chemin.size() + PascalVersTexte(name).size() >= static_cast<size_t>(TFileName::kLgNom))
    return out;
  CopierNom(out, chemin + PascalVersTexte(name));
  return out;
}

char* GetFullNameC_POSIX(int32_t folder, int16_t volume, const unsigned char* name, bool isFolder,
                         char* out) {
  out[0] = '\0';
  const std::optional<fs::path> p = ResoudreSpec(volume, folder, PascalVersTexte(name));
  if (!p) return out;
  if (p->string().size() >= static_cast<size_t>(TFileName::kLgNom)) return out;
  // A missing item is made first (a folder, or an empty file), private to the user, when it lies in
  // the preferences folder: the program writes nowhere else, so elsewhere it is only answered by
  // the path it would have.
  if (!Existe(*p) && DansDossierPreferences(*p)) {
    if (isFolder) {
      platform::createPrivateFolders(*p);
    } else if (FILE* f = platform::openOwnFileStream(*p, "a")) {
      std::fclose(f);
    }
  }
  std::memcpy(out, p->c_str(), p->string().size() + 1);
  return out;
}

int16_t GetVrefDiridFromName(const char* path, int32_t* folder, int16_t* volume,
                             unsigned char* name) {
  if (folder) *folder = 0;
  if (volume) *volume = 0;
  if (!path || !*path) return kErrNomIncorrect;
  const std::string texte(path);
  const std::optional<fs::path> p = platform::colonNameToPath(texte, DossierParDefaut());
  if (!p) return platform::isRelativeColonName(texte) ? kErrNomIncorrect : kErrVolume;

  const bool dossierDemande = texte.back() == dePoint;
  const fs::path item = SansSeparateurFinal(*p);
  const std::string nom = NomDeComposant(item);
  if (!NomStockeAdmis(nom)) return kErrNomIncorrect;

  std::error_code ec;
  if (Existe(item)) {
    int32_t id;
    if (dossierDemande) {
      if (!fs::is_directory(item, ec)) return kErrDossierAbsent;
      id = GetDossierId(item);
    } else {
      id = GetDossierId(item.parent_path());
    }
    if (volume) *volume = kVolumeKiV;
    if (folder) *folder = id;
    if (name) TexteVersPascal(nom, name, kLgMaxNom);
    return 0;
  }
  if (!fs::is_directory(item.parent_path(), ec)) return kErrDossierAbsent;
  if (volume) *volume = kVolumeKiV;
  if (folder) *folder = GetDossierId(item.parent_path());
  if (name) TexteVersPascal(nom, name, kLgMaxNom);
  return kErrFichierAbsent;
}

// ---------------------------------------------------------------------------------------------
// TFileName

TFileName::TFileName() : fMessage(0), fSecondMessage(0) { Vider(); }

TFileName::TFileName(int16_t message, int16_t secondMessage)
    : fMessage(message), fSecondMessage(secondMessage) {
  Vider();
}

TFileName::TFileName(const FileSpec& spec, int16_t message) : fMessage(0), fSecondMessage(0) {
  Vider();
  IFileName(spec.vRefNum, spec.parID, spec.name, false, message);
}

TFileName::TFileName(const char* path, bool relative, int16_t message)
    : fMessage(0), fSecondMessage(0) {
  Vider();
  IFileName(path, relative, message);
}

TFileName::TFileName(const TFileName& other) : TObject() { *this = other; }

TFileName& TFileName::operator=(const TFileName& other) {
  if (this == &other) return *this;
  fDefini = other.fDefini;
  std::memcpy(fNomComplet, other.fNomComplet, sizeof fNomComplet);
  fVolume = other.fVolume;
  fDossier = other.fDossier;
  std::memcpy(fNom, other.fNom, sizeof fNom);
  fSpec = other.fSpec;
  fMessage = other.fMessage;
  fSecondMessage = other.fSecondMessage;
  return *this;
}

void TFileName::Vider() {
  fDefini = 0;
  std::memset(fNomComplet, 0, sizeof fNomComplet);
  fVolume = 0;
  fDossier = 0;
  std::memset(fNom, 0, sizeof fNom);
  fSpec = FileSpec();
}

int16_t TFileName::IFileName(int16_t volume, int32_t folder, const unsigned char* name,
                             bool relative, int16_t message) {
  fMessage = message;
  Vider();
  const std::string nom = PascalVersTexte(name);
  if (!NomStockeAdmis(nom)) return -1;
  char complet[kLgNom];
  GetFullNameC(folder, volume, name, complet);
  fDefini = 1;
  fVolume = volume;
  fDossier = folder;
  TexteVersPascal(nom, fNom, kLgMaxNom);
  std::memcpy(fNomComplet, complet, sizeof complet);
  if (relative) GetRelatifNameFromAbsoluteName(complet, fNomComplet, nullptr);
  fSpec.vRefNum = volume;
  fSpec.parID = folder;
  std::memcpy(fSpec.name, fNom, sizeof fNom);
  return 0;
}

int16_t TFileName::IFileName(const char* path, bool relative, int16_t message) {
  fMessage = message;
  Vider();
  if (!path || std::strlen(path) >= static_cast<size_t>(kLgNom)) return -1;
  int32_t dossier = 0;
  int16_t volume = 0;
  NomSpec nom = {};
  const int16_t status = GetVrefDiridFromName(path, &dossier, &volume, nom);
  if (status == kErrNomIncorrect) return -1;

  fDefini = 1;
  std::strcpy(fNomComplet, path);
  fVolume = volume;
  fDossier = dossier;
  std::memcpy(fNom, nom, sizeof nom);
  if (relative) GetRelatifNameFromAbsoluteName(path, fNomComplet, nullptr);
  fSpec.vRefNum = volume;
  fSpec.parID = dossier;
  std::memcpy(fSpec.name, nom, sizeof nom);

  // A symbolic link to a file: the file spec designates the file it leads to.
  if (status == 0) {
    const std::optional<fs::path> p = platform::colonNameToPath(path, DossierParDefaut());
    std::error_code ec;
    if (p && fs::is_symlink(SansSeparateurFinal(*p), ec)) {
      const fs::path cible = fs::canonical(SansSeparateurFinal(*p), ec);
      NomSpec nomCible;
      if (!ec && fs::is_regular_file(cible, ec) &&
          TexteVersPascal(NomDeComposant(cible), nomCible, kLgMaxNom)) {
        fSpec.vRefNum = kVolumeKiV;
        fSpec.parID = GetDossierId(cible.parent_path());
        std::memcpy(fSpec.name, nomCible, sizeof nomCible);
      }
    }
  }
  return status;
}

void TFileName::GetLoc(unsigned char* name, int16_t* volume, int32_t* folder) const {
  if (name) std::memcpy(name, fNom, sizeof fNom);
  if (volume) *volume = fVolume;
  if (folder) *folder = fDossier;
}

char* TFileName::GetFileName(char* out) const {
  if (fDefini)
    std::memcpy(out, fNomComplet, std::strlen(fNomComplet) + 1);
  else
    out[0] = '\0';
  return out;
}

char* TFileName::GetPathName(char* out) const {
  out[0] = '\0';
  if (!fDefini) return out;
  const std::string complet(fNomComplet);
  if (!complet.empty() && !platform::isRelativeColonName(complet)) {
    CopierNom(out, complet.substr(0, complet.rfind(dePoint) + 1));
    return out;
  }
  return GetFullNameC(fSpec.parID, fSpec.vRefNum, nullptr, out);
}

void TFileName::GetFileNameRelatif(char* out, TFileName* base) const {
  GetRelatifNameFromAbsoluteName(fNomComplet, out, base);
}

fs::path TFileName::ToPath() const {
  if (!fDefini) return {};
  const std::optional<fs::path> p =
      ResoudreSpec(fSpec.vRefNum, fSpec.parID, PascalVersTexte(fSpec.name));
  return p ? *p : fs::path();
}

fs::path TFileName::NomDonne() const {
  if (!fDefini) return {};
  const std::optional<fs::path> p = platform::colonNameToPath(fNomComplet, DossierParDefaut());
  std::error_code ec;
  if (p && fs::is_symlink(SansSeparateurFinal(*p), ec)) return SansSeparateurFinal(*p);
  return ToPath();
}

// Relative name of `absolute` against the folder F that holds the base:
// 1. a name inside F (F followed by ':') loses F: Disk:Apps:Prog:Libs:Door -> :Libs:Door;
// 2. otherwise the deepest folder that both share (whole components only) is found; the name
//    climbs from F to it, one more ':' per level: Disk:Apps:Other:Door -> ::Other:Door, and
//    Disk:Apps:Program:x -> ::Program:x;
// 3. a name that shares no folder with F (another volume) stays absolute.
int16_t TFileName::GetRelatifNameFromAbsoluteName(const char* absolute, char* out,
                                                  TFileName* base) {
  const TFileName* b = base ? base : &gTFN_Application;
  if (!b->fDefini || !absolute) return -1;
  const std::string nom(absolute);
  if (nom.size() >= static_cast<size_t>(kLgNom)) {
    out[0] = '\0';
    return -1;
  }
  std::string f(b->fNomComplet);
  const size_t dernier = f.rfind(dePoint);
  f = dernier == std::string::npos ? std::string() : f.substr(0, dernier);

  std::string resultat = nom;
  if (!f.empty() && nom.size() > f.size() && nom.compare(0, f.size(), f) == 0 &&
      nom[f.size()] == dePoint) {
    resultat = nom.substr(f.size());
  } else {
    size_t i = 0;
    while (i < f.size() && i < nom.size() && f[i] == nom[i]) ++i;
    while (i > 0 && f[i - 1] != dePoint) --i;
    if (i > 0) {
      size_t niveaux = 0;
      for (size_t k = i; k < f.size(); ++k)
        if (f[k] == dePoint) ++niveaux;
      resultat = std::string(1 + niveaux, dePoint) + nom.substr(i - 1);
      if (resultat.size() >= static_cast<size_t>(kLgNom)) resultat = nom;
    }
  }
  CopierNom(out, resultat);
  return 0;
}

// Absolute name of `relative` from the folder P that holds the base: a name without a leading ':'
// is appended to P; otherwise each leading ':' cuts P at its last ':' (the first removes P's
// final ':', each further one climbs a folder) and the rest follows.
int16_t TFileName::GetAbsoluteNameFromRelatifName(const char* relative, char* out,
                                                  TFileName* base) {
  TFileName* b = base ? base : &gTFN_Application;
  if (!b->fDefini || !relative) return -1;
  char chemin[kLgNom];
  std::string p(b->GetPathName(chemin));
  const std::string nom(relative);

  std::string resultat;
  if (nom.empty() || nom[0] != dePoint) {
    resultat = p + nom;
    if (resultat.size() >= static_cast<size_t>(kLgNom) - 4) {
      out[0] = '\0';
      return -1;
    }
  } else {
    size_t n = 0;
    while (n < nom.size() && nom[n] == dePoint) ++n;
    for (size_t k = 0; k < n; ++k) {
      const size_t dernier = p.rfind(dePoint);
      if (dernier == std::string::npos) {  // climbing above the volume
        out[0] = '\0';
        return -1;
      }
      p.resize(dernier);
    }
    resultat = p + dePoint + nom.substr(n);
  }
  return CopierNom(out, resultat) ? 0 : -1;
}

int16_t TFileName::SelectFile(char* unused, const eFileType* types) {
  return ChooseFileWithNavSvcs(unused, types);
}

int16_t TFileName::ChooseFileWithNavSvcs(char*, const eFileType*) {
  platform::FileDialogHost* host = platform::fileDialogHost();
  if (!host) return -1;
  const std::string invite = fMessage ? GetKivMessage(fMessage) : "";
  const std::optional<fs::path> choix = host->chooseFileToOpen(invite, {});
  if (!choix) return 3;
  const std::string nom = platform::pathToColonName(fs::absolute(*choix));
  return IFileName(nom.c_str(), false, fMessage) == -1 ? -1 : 0;
}

int16_t TFileName::ChooseFile(char* unused, const eFileType* types) {
  return ChooseFileWithNavSvcs(unused, types);
}

int16_t TFileName::ChooseFileWithStdFile(char*, const eFileType*) { return -1; }

int16_t TFileName::PutFileStdFileName(char*) { return -1; }

int16_t TFileName::PutFile(char*) { return PutFileNameByNavSvcs(); }

// A cancelled save dialog is reported as kErrAnnule, never as a success without a name.
int16_t TFileName::PutFileNameByNavSvcs() {
  platform::FileDialogHost* host = platform::fileDialogHost();
  if (!host) return -1;
  const std::string invite = fMessage ? GetKivMessage(fMessage) : "";
  const std::string propose = fSecondMessage ? GetKivMessage(fSecondMessage) : "";
  const std::optional<fs::path> choix = host->chooseNameToSave(invite, propose);
  if (!choix) return kErrAnnule;
  const std::string nom = platform::pathToColonName(fs::absolute(*choix));
  return IFileName(nom.c_str(), false, fMessage) == -1 ? -1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Application and preferences folders

void PositionneDirectorieAppl() {
  if (gTFN_Application.EstDefini()) return;
  const fs::path dossier = platform::applicationFolder();
  const int32_t id = GetDossierId(dossier);
  if (id == 0) return;
  std::error_code ec;
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  NomSpec nom;
  if (!TexteVersPascal(ec ? std::string("KiV") : NomDeComposant(executable), nom, kLgMaxNom))
    return;
  gTFN_Application.IFileName(kVolumeKiV, id, nom, false, 0);
}

int16_t GetApplicationLocation(int16_t& volume, int32_t& folder) {
  NomSpec nom;
  gTFN_Application.GetLoc(nom, &volume, &folder);
  return 0;
}

int16_t CreateFolderKiVPref(const char* name) {
  const fs::path pref = platform::preferencesFolder();
  if (pref.empty()) return kErrDossierAbsent;
  if (!name || std::strcmp(name, "KiV") == 0) return 0;
  const std::optional<fs::path> p = platform::colonNameToPath(name, pref);
  if (!p) return kErrNomIncorrect;
  std::error_code ec;
  if (fs::exists(*p, ec)) return -48;
  return platform::createPrivateFolders(*p) == 0 ? 0 : -36;
}

int16_t KiV_FindFolder(int16_t, uint32_t folderType, bool create, int16_t* foundVolume,
                       int32_t* foundFolder) {
  fs::path folder;
  if (folderType == FourCC("pref")) {
    folder = platform::preferencesFolder();
  } else if (folderType == FourCC("temp")) {
    std::error_code ec;
    folder = fs::temp_directory_path(ec);
  }
  std::error_code ec;
  if (!folder.empty() && create) platform::createPrivateFolders(folder);
  if (folder.empty() || !fs::is_directory(folder, ec)) return kErrFichierAbsent;
  if (foundVolume) *foundVolume = kVolumeKiV;
  if (foundFolder) *foundFolder = GetDossierId(folder);
  return 0;
}

void SelectFolder(char*, int16_t, int32_t) {}

FILE* fopenInPrefDir(const char* name, const char* mode) {
  if (!name || !mode) return nullptr;
  const fs::path pref = platform::preferencesFolder();
  if (pref.empty()) return nullptr;
  const fs::path chemin = pref / platform::macRomanToUtf8(name);
  if (mode[0] == 'r') return platform::openRegularFileStream(chemin, mode);
  return platform::openOwnFileStream(chemin, mode);
}

FILE* fopenTextInPrefDir(const char* name, const char* mode) {
  if (!name || !mode) return nullptr;
  const fs::path pref = platform::preferencesFolder();
  if (pref.empty()) return nullptr;
  return platform::openUtf8TextFile(pref / platform::macRomanToUtf8(name), mode);
}

FILE* fopenInExeDir(const char* name, const char* mode, const char*) {
  if (!name || !mode || mode[0] != 'r' || std::strchr(mode, '+')) return nullptr;
  const fs::path dossier = platform::applicationFolder();
  if (dossier.empty()) return nullptr;
  return platform::openRegularFileStream(dossier / platform::macRomanToUtf8(name), mode);
}

int32_t CountNbFiles(const char* folderPath, const char* extension) {
  if (!folderPath) return 0;
  const std::optional<fs::path> dossier = platform::colonNameToPath(folderPath, DossierParDefaut());
  if (!dossier) return 0;
  std::string ext = extension ? extension : "";
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  int32_t n = 0;
  std::error_code ec;
  for (fs::directory_iterator it(*dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
    if (ext.empty()) {
      ++n;
      continue;
    }
    std::string nom = NomDeComposant(it->path());
    if (nom.size() <= ext.size()) continue;
    for (char& c : nom) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (nom.compare(nom.size() - ext.size(), ext.size(), ext) == 0) ++n;
  }
  return n;
}

// ---------------------------------------------------------------------------------------------
// Last opened document: "%d %ld \"%s\"\n//%s" (volume, folder, name, date and time of writing).
// The file is text, in UTF-8: the name is written with each component as its Linux name
// (platform::colonNameToText). A name whose Linux form is not UTF-8 is written in its stored form,
// as files of earlier versions hold every name; both are read.

namespace {

void EcrireLastOpen(int16_t volume, int32_t folder, const std::string& nom) {
  FILE* f = fopenInPrefDir("LastOpen.prf", "w");
  if (!f) return;
  std::string texte = platform::colonNameToText(nom);
  if (!platform::colonNameFromText(texte)) texte = nom;
  std::fprintf(f, "%d %ld \"%s\"\n//%s", volume, static_cast<long>(folder), texte.c_str(),
               DateAndTimeStr());
  std::fclose(f);
}

// The record's volume, folder and name; false when it is missing, malformed or names nothing that
// exists. The name's line is read whole, whatever its length.
bool LireLastOpen(int16_t* volume, int32_t* folder, std::string* nom) {
  FILE* f = fopenInPrefDir("LastOpen.prf", "r");
  if (!f) return false;
  long v = 0, d = 0;
  std::string reste;
  bool lu = std::fscanf(f, "%ld %ld", &v, &d) == 2;
  for (int c; lu && (c = std::fgetc(f)) != EOF && c != '\n';) reste += static_cast<char>(c);
  std::fclose(f);
  if (!lu || v < INT16_MIN || v > INT16_MAX || d < INT32_MIN || d > INT32_MAX) return false;
  const size_t premier = reste.find('"');
  const size_t dernier = reste.rfind('"');
  if (premier == std::string::npos || dernier == premier) return false;
  const std::string texte = reste.substr(premier + 1, dernier - premier - 1);
  // The name as text first, then as stored (a file of an earlier version): the first that names
  // a file that exists.
  auto existe = [&](const std::string& candidat) {
    const std::optional<fs::path> p =
        ResoudreSpec(static_cast<int16_t>(v), static_cast<int32_t>(d), candidat);
    return p && Existe(*p);
  };
  const std::optional<std::string> depuisTexte = platform::colonNameFromText(texte);
  if (depuisTexte && existe(*depuisTexte))
    *nom = *depuisTexte;
  else if (existe(texte))
    *nom = texte;
  else
    return false;
  *volume = static_cast<int16_t>(v);
  *folder = static_cast<int32_t>(d);
  return true;
}

}  // namespace

void SaveLastOpen(int16_t volume, int32_t folder, const unsigned char* name) {
  EcrireLastOpen(volume, folder,
                 name != nullptr ? std::string(reinterpret_cast<const char*>(name + 1), name[0])
                                 : std::string());
}

void SaveLastOpenName(const std::string& colonName) { EcrireLastOpen(0, 0, colonName); }

int16_t GetLastOpen(int16_t* volume, int32_t* folder, unsigned char* name) {
  if (volume) *volume = 0;
  if (folder) *folder = 0;
  if (name) name[0] = 0;
  int16_t v = 0;
  int32_t d = 0;
  std::string nom;
  if (!LireLastOpen(&v, &d, &nom) || nom.size() > 255) return 1;
  if (volume) *volume = v;
  if (folder) *folder = d;
  if (name) TexteVersPascal(nom, name, 255);
  return 0;
}

std::string GetLastOpenName() {
  int16_t v = 0;
  int32_t d = 0;
  std::string nom;
  return LireLastOpen(&v, &d, &nom) ? nom : std::string();
}

// ---------------------------------------------------------------------------------------------
// Small helpers

int16_t ConvertFileErr(int16_t error) {
  if (error == 0) return 0;
  return error == kErrFichierAbsent ? 273 : 511;
}

int32_t MemoireDisponible(int) { return platform::largestFreeBlock(); }

char* GetUserName(char* out) {
  std::string nom;
  if (const char* env = std::getenv("USER"); env && *env) {
    nom = env;
  } else {
    struct passwd pw;
    struct passwd* trouve = nullptr;
    char tampon[1024];
    if (getpwuid_r(getuid(), &pw, tampon, sizeof tampon, &trouve) == 0 && trouve)
      nom = trouve->pw_name;
  }
  nom = platform::utf8ToMacRoman(nom);
  if (nom.size() > 255) nom.resize(255);
  std::memcpy(out, nom.c_str(), nom.size() + 1);
  return out;
}

char* GetUserName() {
  static char nom[256];
  return GetUserName(nom);
}
