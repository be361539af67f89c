// The policy of a safe write: a temporary name beside the target (the file a link names), its
// permissions before any byte, the writer, flush, sync, rename, sync of the folder; or, where a
// rename would not keep the file what it is, the new contents copied over the old ones after a
// copy of them was kept. Every call on the system is the platform's (platform/FileAccess.h).
#include "foundation/EcritureSure.h"

#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "foundation/TKivFile.h"
#include "platform/FileAccess.h"

namespace fs = std::filesystem;

namespace {

int16_t StatutDErreur(int erreur) {
  switch (erreur) {
    case 0: return 0;
    case ENOENT:
    case ENOTDIR: return kFileNotFound;
    case ENOSPC:
    case EDQUOT: return kFileDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return kFilePermission;
    default: return kFileIoError;
  }
}

// The saves of this process, numbered so that two copies of previous contents never share a name.
uint32_t NumeroSuivant() {
  static std::atomic<uint32_t> numero{0};
  return ++numero;
}

// The name of the copy of `cible`'s previous contents in the save folder: the file's own name,
// cut to fit, after the process and save numbers that keep it apart from others.
fs::path NomDeSauvegarde(const fs::path& dossier, const fs::path& cible, uint32_t numero) {
  const std::string avant =
      std::to_string(platform::processId()) + "-" + std::to_string(numero) + " ";
  std::string nom = cible.filename().string();
  if (avant.size() + nom.size() > 255) {
    size_t n = 255 - avant.size();
    while (n > 0 && (static_cast<unsigned char>(nom[n]) & 0xC0) == 0x80) --n;  // a whole character
    nom.resize(n);
  }
  return dossier / (avant + nom);
}

// Writes the contents of the file open as `nouveau` over `cible` in place: owner, group, links,
// ACL and attributes stay the file's. Its previous contents are copied first; a write that fails
// puts them back, and the copy is kept when even that fails.
int16_t EcrireEnPlace(int nouveau, const fs::path& cible, uint32_t numero) {
  const fs::path dossier = platform::saveBackupFolder();
  if (dossier.empty()) return kFileIoError;
  const fs::path copie = NomDeSauvegarde(dossier, cible, numero);
  int erreur = 0;
  const int fd = platform::openRegularFile(cible, O_WRONLY, &erreur);
  if (fd < 0) return StatutDErreur(erreur);
  const int fdCopie = platform::createNewFile(copie, 0600);
  if (fdCopie < 0) {
    erreur = errno;
    platform::closeFile(fd);
    return StatutDErreur(erreur);
  }
  erreur = platform::copyContentsOver(cible, fdCopie);
  platform::closeFile(fdCopie);
  if (erreur == 0) {
    erreur = platform::copyContentsOver(nouveau, fd);
    // The previous contents back; the copy goes only when they are.
    if (erreur != 0 && platform::copyContentsOver(copie, fd) != 0) {
      platform::closeFile(fd);
      return StatutDErreur(erreur);
    }
  }
  platform::closeFile(fd);
  std::error_code ec;
  fs::remove(copie, ec);
  return StatutDErreur(erreur);
}

}  // namespace

int16_t EcrireFichierSur(const fs::path& path, uint32_t type,
                         const std::function<int16_t(TKivFile*)>& ecrire,
                         const OptionsEcriture& options) {
  if (options.enPlace != nullptr) *options.enPlace = false;
  if (options.liensSepares != nullptr) *options.liensSepares = false;
  std::error_code ec;
  const fs::path nom = fs::absolute(path, ec);
  if (ec || nom.filename().empty()) return kFileParamError;
  // Through a link, the file it names is the one replaced; a name written as it stands replaces
  // the link itself.
  const fs::path cible = options.nomSeul ? nom : platform::fileReplacedBySave(nom);
  if (cible.empty() || cible.filename().empty()) return kFileParamError;
  const platform::FileStatus ancien = platform::fileStatus(cible, !options.nomSeul);
  if (ancien.folder) return kFileIoError;
  if (options.nomSeul && ancien.exists && !ancien.regular && !ancien.link) return kFileIoError;
  if (!options.nomSeul && platform::isWriteProtected(cible)) return kFilePermission;
  const bool existe = ancien.exists && !ancien.link;
  const bool ecrivable =
      !options.nomSeul && existe && ancien.regular && platform::mayWrite(cible);
  const fs::path modele = options.modele.empty() ? cible : options.modele;
  // A file that takes another's permissions stays private until it has them; a new one is made
  // with the rights the kernel gives any new file.
  const bool reprend = options.modele.empty() ? existe : platform::fileStatus(modele).exists;

  platform::removeStaleSaveTemporaries(cible);
  const uint32_t numero = NumeroSuivant();
  fs::path temp;
  int fd = platform::createSaveTemporary(cible, reprend ? 0600 : options.modeNouveau, &temp);
  bool enPlace = false;
  if (fd < 0) {
    // A folder this user may not write: a file in it that the user may write is written in place,
    // its new contents made first in the user's own save folder.
    const int erreur = errno;
    const fs::path dossier = platform::saveBackupFolder();
    if (!ecrivable || (erreur != EACCES && erreur != EPERM) || dossier.empty())
      return StatutDErreur(erreur);
    enPlace = true;
    platform::removeStaleSaveTemporaries(dossier / cible.filename());
    fd = platform::createSaveTemporary(dossier / cible.filename(), 0600, &temp);
    if (fd < 0) return StatutDErreur(errno);
  }
  int16_t status = 0;
  if (!enPlace) {
    // The final permissions before the first byte; a name written as it stands takes nothing from
    // the file it replaces.
    const platform::TakenOver repris = platform::takeOverPermissions(
        fd, existe && !options.nomSeul ? cible : fs::path(), reprend ? modele : fs::path());
    if (repris.error != 0) status = StatutDErreur(repris.error);
    // A rename would give the file another owner or group, split it from its other links or drop
    // its ACL or attributes: it is written in place. Only the links would be split, of a file
    // whose previous contents this user may not read to keep them while it is written over: it
    // is replaced whole, rather than risk it half written.
    const bool seulsLesLiens = repris.complete() && ancien.links > 1;
    if (existe && (!repris.complete() || ancien.links > 1))
      enPlace = ecrivable && !(seulsLesLiens && !platform::mayRead(cible));
  }
  try {
    if (status == 0) {
      TKivFile f(type, options.creator);
      f.Specify(temp);
      status = f.OpenDataForkOn(fd);
      if (status == 0) {
        status = ecrire(&f);
        const int16_t flush = f.Flush();
        const int16_t fermeture = f.CloseDataFork();
        if (status == 0) status = flush != 0 ? flush : fermeture;
      }
    }
  } catch (...) {
    platform::discardSaveTemporary(temp, fd);
    platform::closeFile(fd);
    throw;
  }
  if (status == 0 && platform::syncFile(fd) != 0) status = kFileIoError;
  if (status == 0 && !enPlace) {
    const int erreur = platform::renameSaveTemporary(temp, fd, cible);
    // A sticky folder lets only the file's owner replace it.
    if (erreur != 0 && ecrivable && (erreur == EPERM || erreur == EACCES))
      enPlace = true;
    else
      status = StatutDErreur(erreur);
    // The new name is on the disk with the new contents (a file system that cannot sync a folder
    // has nothing to sync).
    if (status == 0 && !enPlace && platform::syncFolder(cible.parent_path()) == EIO)
      status = kFileIoError;
  }
  if (status == 0 && enPlace) status = EcrireEnPlace(fd, cible, numero);
  if (status == 0 && options.ecrit != nullptr)
    *options.ecrit = enPlace ? platform::fileStatus(cible) : platform::fileStatus(fd);
  if (status != 0 || enPlace) platform::discardSaveTemporary(temp, fd);
  platform::closeFile(fd);
  if (options.enPlace != nullptr) *options.enPlace = status == 0 && enPlace;
  if (options.liensSepares != nullptr)
    *options.liensSepares = status == 0 && !enPlace && existe && ancien.links > 1;
  return status;
}

int16_t EcrireFichierSur(const fs::path& path, uint32_t type,
                         const std::function<int16_t(TKivFile*)>& ecrire) {
  return EcrireFichierSur(path, type, ecrire, OptionsEcriture{});
}

int16_t EcrireFichierSur(const fs::path& path, uint32_t type, uint32_t creator,
                         const std::function<int16_t(TKivFile*)>& ecrire) {
  OptionsEcriture options;
  options.creator = creator;
  return EcrireFichierSur(path, type, ecrire, options);
}

int16_t EcrireFichierSur(const fs::path& path, uint32_t type, const std::string& octets,
                         const OptionsEcriture& options) {
  return EcrireFichierSur(
      path, type,
      [&octets](TKivFile* f) -> int16_t {
        if (octets.empty()) return 0;
        int32_t n = static_cast<int32_t>(octets.size());
        const int16_t status = f->Write(octets.data(), &n);
        return status != 0 ? status : (n == static_cast<int32_t>(octets.size()) ? 0 : kFileIoError);
      },
      options);
}
