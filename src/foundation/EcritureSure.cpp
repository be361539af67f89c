// Temporary name beside the target (the file a link names), flush, permissions of the old file,
// fsync, rename, fsync of the folder.
#include "foundation/EcritureSure.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/FourCC.h"
#include "foundation/TKivFile.h"
#include "platform/FileAccess.h"

int16_t EcrireFichierSur(const std::filesystem::path& path, uint32_t type,
                         const std::function<int16_t(TKivFile*)>& ecrire) {
  return EcrireFichierSur(path, type, FourCC("    "), ecrire);
}

int16_t EcrireFichierSur(const std::filesystem::path& path, uint32_t type, uint32_t creator,
                         const std::function<int16_t(TKivFile*)>& ecrire) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path nom = fs::absolute(path, ec);
  if (ec || nom.filename().empty()) return kFileParamError;
  // Through a link, the file it names is the one replaced.
  const fs::path cible = platform::fileReplacedBySave(nom);
  if (cible.empty() || cible.filename().empty()) return kFileParamError;
  if (platform::isWriteProtected(cible)) return kFilePermission;
  platform::removeStaleSaveTemporaries(cible);
  const fs::path temp = platform::saveTemporaryPath(cible, static_cast<int32_t>(getpid()));
  fs::remove(temp, ec);
  int16_t status = 0;
  try {
    TKivFile f(type, creator);
    f.Specify(temp);
    status = f.CreateCFile();
    if (status == 0) status = f.OpenDataFork(kPermWrite);
    if (status == 0) {
      status = ecrire(&f);
      const int16_t flush = f.Flush();
      const int16_t fermeture = f.CloseDataFork();
      if (status == 0) status = flush != 0 ? flush : fermeture;
    }
  } catch (...) {
    fs::remove(temp, ec);
    throw;
  }
  if (status == 0) {
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || platform::takeOverPermissions(fd, cible) != 0 || ::fsync(fd) != 0)
      status = kFileIoError;
    if (fd >= 0) ::close(fd);
  }
  if (status == 0) {
    fs::rename(temp, cible, ec);
    if (ec) status = kFileIoError;
  }
  // The new name is on the disk with the new contents (a file system that cannot sync a folder
  // has nothing to sync).
  if (status == 0 && platform::syncFolder(cible.parent_path()) == EIO) status = kFileIoError;
  if (status != 0) fs::remove(temp, ec);
  return status;
}

int16_t EcrireFichierSur(const std::filesystem::path& path, uint32_t type,
                         const std::string& octets) {
  return EcrireFichierSur(path, type, [&octets](TKivFile* f) -> int16_t {
    if (octets.empty()) return 0;
    int32_t n = static_cast<int32_t>(octets.size());
    const int16_t status = f->Write(octets.data(), &n);
    return status != 0 ? status : (n == static_cast<int32_t>(octets.size()) ? 0 : kFileIoError);
  });
}
