// The policy of a safe write: a temporary name beside the target (the file a link names), its
// permissions before any byte, the writer, flush, sync, rename, sync of the folder; or, where a
// rename would not keep the file what it is, the new contents copied over the old ones after a
// copy of them was kept. Every call on the system is the platform's (platform/FileAccess.h).
#include "foundation/EcritureSure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <optional>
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
// ACL and attributes stay the file's. Its previous contents are copied first, with a note that
// says which file is being written (a save that does not finish leaves both for the next open);
// a write that fails puts them back, and the copy is kept when even that fails.
int16_t EcrireEnPlace(int nouveau, const platform::WriteTarget& cible, uint32_t numero) {
  const fs::path dossier = platform::saveBackupFolder();
  if (dossier.empty()) return kFileIoError;
  const platform::WriteTarget copie =
      platform::WriteTarget::resolve(NomDeSauvegarde(dossier, cible.file(), numero), false);
  if (!copie.ok()) return StatutDErreur(copie.error());
  // Opened by its name in the folder held, never through a link, and only while it is the file
  // resolved: another put in its place meanwhile is not written.
  int fd = cible.openExisting(O_RDWR);
  if (fd < 0 && errno == EACCES) fd = cible.openExisting(O_WRONLY);
  // Another file, or a link, at the name since it was resolved: nothing is written.
  if (fd < 0) return errno == ESTALE || errno == ELOOP ? kFileChanged : StatutDErreur(errno);
  ::unlinkat(copie.folder(), copie.name().c_str(), 0);
  const int fdCopie =
      ::openat(copie.folder(), copie.name().c_str(),
               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fdCopie < 0) {
    const int erreur = errno;
    platform::closeFile(fd);
    return StatutDErreur(erreur);
  }
  int erreur = platform::copyContentsOver(fd, fdCopie);
  const fs::path note =
      erreur == 0 ? platform::noteSaveInProgress(copie.file(), cible.file(), fd) : fs::path();
  if (erreur == 0 && note.empty()) erreur = EIO;
  bool garder = false;
  if (erreur == 0) {
    erreur = platform::copyContentsOver(nouveau, fd);
    // The previous contents back; the copy goes only when they are.
    garder = erreur != 0 && platform::copyContentsOver(fdCopie, fd) != 0;
  }
  platform::closeFile(fdCopie);
  platform::closeFile(fd);
  if (!garder) {
    ::unlinkat(copie.folder(), copie.name().c_str(), 0);
    if (!note.empty()) ::unlink(note.c_str());
  }
  return StatutDErreur(erreur);
}

// The status of a name that cannot be written as resolved.
int16_t StatutDeCible(const platform::WriteTarget& cible) {
  switch (cible.refusal()) {
    case platform::LinkRefusal::kForeignLink: return kFileForeignLink;
    case platform::LinkRefusal::kDanglingLink: return kFileDanglingLink;
    case platform::LinkRefusal::kNone: break;
  }
  return cible.error() == ELOOP || cible.error() == EISDIR ? kFileParamError
                                                           : StatutDErreur(cible.error());
}

}  // namespace

int16_t EcrireFichierSur(const fs::path& path, uint32_t type,
                         const std::function<int16_t(TKivFile*)>& ecrire,
                         const OptionsEcriture& options) {
  if (options.enPlace != nullptr) *options.enPlace = false;
  if (options.liensSepares != nullptr) *options.liensSepares = false;
  if (path.filename().empty()) return kFileParamError;
  // Resolved once: through a link, the file it names is the one replaced (a name written as it
  // stands replaces the link itself); every later step is made in the folder held.
  const platform::WriteTarget cible = platform::WriteTarget::resolve(path, !options.nomSeul);
  if (!cible.ok()) return StatutDeCible(cible);
  const platform::FileStatus& ancien = cible.status();
  if (ancien.folder) return kFileIoError;
  // Only a regular file is replaced: a FIFO, a device or a socket at the name is left to whoever
  // put it there.
  if (ancien.exists && !ancien.regular && !ancien.link) return kFileIoError;
  // The file the caller saw and agreed to replace must be the one the name reaches now.
  if (options.attendu != nullptr &&
      (options.attendu->exists != ancien.exists ||
       (ancien.exists && (options.attendu->device != ancien.device ||
                          options.attendu->inode != ancien.inode))))
    return kFileChanged;
  // Another user's file in a folder others share: what is written into it stays that user's to
  // read, which only the caller can have asked the user about.
  if (!options.nomSeul && cible.sharedFolder() && cible.ownedByAnother() &&
      !options.chezUnAutre)
    return kFileOtherOwner;
  if (!options.nomSeul && cible.writeProtected()) return kFilePermission;
  const bool existe = ancien.exists && !ancien.link;
  const bool ecrivable = !options.nomSeul && existe && ancien.regular && cible.mayWrite();
  // The file replaced, held as it was resolved, lends its permissions and attributes by its
  // descriptor's name; a file that takes another's stays private until it has them, and a new one
  // is made with the rights the kernel gives any new file.
  const int tenu = existe && !options.nomSeul ? cible.openExisting(O_PATH) : -1;
  if (existe && !options.nomSeul && tenu < 0) return errno == ESTALE ? kFileChanged : kFileIoError;
  const fs::path precedent = tenu >= 0 ? platform::descriptorPath(tenu) : fs::path();
  const fs::path modele = options.modele.empty() ? precedent : options.modele;
  const bool reprend = !modele.empty() && platform::fileStatus(modele).exists;

  platform::removeStaleSaveTemporaries(cible);
  const uint32_t numero = NumeroSuivant();
  std::optional<platform::SaveTemporary> temporaire;
  temporaire.emplace(cible, reprend ? 0600 : options.modeNouveau);
  bool enPlace = false;
  // Kept for the temporary in the user's own save folder.
  platform::WriteTarget sauvegardes;
  if (temporaire->fd() < 0) {
    // A folder this user may not write: a file in it that the user may write is written in place,
    // its new contents made first in the user's own save folder.
    const int erreur = temporaire->error();
    const fs::path dossier = platform::saveBackupFolder();
    if (!ecrivable || (erreur != EACCES && erreur != EPERM) || dossier.empty()) {
      if (tenu >= 0) platform::closeFile(tenu);
      return StatutDErreur(erreur);
    }
    enPlace = true;
    sauvegardes = platform::WriteTarget::resolve(dossier / cible.name(), false);
    platform::removeStaleSaveTemporaries(sauvegardes);
    temporaire.emplace(sauvegardes, 0600);
    if (temporaire->fd() < 0) {
      if (tenu >= 0) platform::closeFile(tenu);
      return StatutDErreur(temporaire->error());
    }
  }
  const int fd = temporaire->fd();
  int16_t status = 0;
  if (!enPlace) {
    // The final permissions before the first byte; a name written as it stands takes nothing from
    // the file it replaces.
    const platform::TakenOver repris =
        platform::takeOverPermissions(fd, precedent, reprend ? modele : fs::path());
    if (repris.error != 0) status = StatutDErreur(repris.error);
    // A rename would give the file another owner or group, split it from its other links or drop
    // its ACL or attributes: it is written in place. Only the links would be split, of a file
    // whose previous contents this user may not read to keep them while it is written over: it
    // is replaced whole, rather than risk it half written.
    // In a folder that others share, another name of the file may be theirs to a file of the
    // user's elsewhere: the file is replaced there too, its other names keeping what they had.
    const bool seulsLesLiens = repris.complete() && ancien.links > 1;
    if (existe && (!repris.complete() || ancien.links > 1))
      enPlace = ecrivable && !(seulsLesLiens && (!cible.mayRead() || cible.sharedFolder()));
    // A file of the program's own beside another's takes its mode, never more than its owner may
    // let others do: one whose owner could not be taken over is not left for others to write.
    if (status == 0 && options.nomSeul && reprend && !repris.owner) {
      const platform::FileStatus fait = platform::fileStatus(fd);
      if ((fait.mode & 022) != 0 && ::fchmod(fd, fait.mode & ~022u) != 0)
        status = StatutDErreur(errno);
    }
  }
  if (tenu >= 0) platform::closeFile(tenu);
  try {
    if (status == 0) {
      TKivFile f(type, options.creator);
      f.Specify(temporaire->path());
      status = f.OpenDataForkOn(fd);
      if (status == 0) {
        status = ecrire(&f);
        const int16_t flush = f.Flush();
        const int16_t fermeture = f.CloseDataFork();
        if (status == 0) status = flush != 0 ? flush : fermeture;
      }
    }
  } catch (...) {
    temporaire.reset();
    throw;
  }
  if (status == 0 && platform::syncFile(fd) != 0) status = kFileIoError;
  if (status == 0 && !enPlace) {
    const int erreur = temporaire->giveName(cible);
    // A sticky folder lets only the file's owner replace it.
    if (erreur != 0 && ecrivable && (erreur == EPERM || erreur == EACCES))
      enPlace = true;
    else
      status = StatutDErreur(erreur);
    // The new name is on the disk with the new contents (a file system that cannot sync a folder
    // has nothing to sync).
    if (status == 0 && !enPlace && ::fsync(cible.folder()) != 0 && errno == EIO)
      status = kFileIoError;
  }
  if (status == 0 && enPlace) status = EcrireEnPlace(fd, cible, numero);
  if (status == 0 && options.ecrit != nullptr) {
    if (!enPlace) {
      *options.ecrit = platform::fileStatus(fd);
    } else {
      const int ecrit = cible.openExisting(O_PATH);
      *options.ecrit = ecrit >= 0 ? platform::fileStatus(ecrit) : platform::FileStatus{};
      if (ecrit >= 0) platform::closeFile(ecrit);
    }
  }
  temporaire.reset();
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
