// Checked opening of named files (non-blocking open, fstat, back to blocking), whole reads under a
// size limit, UTF-8 text streams over C library streams (fopencookie), and the clean-up of the
// temporary files that crashed saves left; the permissions, ACL and attributes a save carries over.
#include "platform/FileAccess.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/Text.h"

namespace fs = std::filesystem;

namespace platform {

// ---- Checked opening -------------------------------------------------------------------------

int openRegularFile(const fs::path& path, int flags, int* error) {
  int reason = 0;
  int fd = -1;
  if ((flags & O_CREAT) != 0) {
    reason = EINVAL;
  } else {
    // O_NONBLOCK keeps a FIFO without writer (or a device) from holding the open; nothing is read
    // before fstat has said what was opened.
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) reason = errno;
  }
  if (fd >= 0) {
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      reason = errno;
    } else if (S_ISDIR(st.st_mode)) {
      reason = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
      reason = ENODEV;
    } else {
      const int status = ::fcntl(fd, F_GETFL);
      if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) reason = errno;
    }
    if (reason != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  if (error != nullptr) *error = reason;
  if (fd < 0) errno = reason;
  return fd;
}

FILE* openRegularFileStream(const fs::path& path, const char* mode, int* error) {
  if (mode == nullptr || mode[0] != 'r') {
    if (error != nullptr) *error = EINVAL;
    errno = EINVAL;
    return nullptr;
  }
  const int flags = std::strchr(mode, '+') != nullptr ? O_RDWR : O_RDONLY;
  const int fd = openRegularFile(path, flags, error);
  if (fd < 0) return nullptr;
  FILE* stream = ::fdopen(fd, mode);
  if (stream == nullptr) {
    const int reason = errno;
    ::close(fd);
    if (error != nullptr) *error = reason;
    errno = reason;
  }
  return stream;
}

int readRegularFile(const fs::path& path, uint64_t maxBytes, std::vector<uint8_t>* bytes) {
  if (bytes == nullptr) return EINVAL;
  bytes->clear();
  int reason = 0;
  const int fd = openRegularFile(path, O_RDONLY, &reason);
  if (fd < 0) return reason;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    reason = errno;
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    reason = EFBIG;
  } else {
    bytes->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes->size()) {
      const ssize_t got = ::read(fd, bytes->data() + done, bytes->size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        reason = errno;
        break;
      }
      if (got == 0) break;
      done += static_cast<size_t>(got);
    }
    // A file that grew or shrank meanwhile is not taken half-read.
    char extra = 0;
    if (reason == 0 && (done != bytes->size() || ::read(fd, &extra, 1) != 0)) reason = EIO;
  }
  ::close(fd);
  if (reason != 0) bytes->clear();
  return reason;
}

namespace {

// A file of the user's own, opened to write ("w" or "a", with "+" to read too): created private,
// and refused (ENODEV) where the name holds something other than a regular file (a pipe, a
// device). The descriptor, or -1 with errno.
int openOwnRegularFile(const fs::path& path, const char* mode) {
  const bool both = std::strchr(mode, '+') != nullptr;
  const int flags = (both ? O_RDWR : O_WRONLY) | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                    (mode[0] == 'a' ? O_APPEND : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) return -1;
  struct stat st;
  const int status = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status == -1 ||
      ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
    ::close(fd);
    errno = ENODEV;
    return -1;
  }
  return fd;
}

// A C stream on a descriptor just opened (-1: nullptr, errno as the opening left it); a stream
// that cannot be made closes the descriptor and keeps the reason in errno.
FILE* streamOn(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  FILE* stream = ::fdopen(fd, mode);
  if (stream == nullptr) {
    const int reason = errno;
    ::close(fd);
    errno = reason;
  }
  return stream;
}

}  // namespace

FILE* openOwnFileStream(const fs::path& path, const char* mode) {
  if (mode == nullptr || (mode[0] != 'w' && mode[0] != 'a')) {
    errno = EINVAL;
    return nullptr;
  }
  return streamOn(openOwnRegularFile(path, mode), mode);
}

// ---- Text files for people -------------------------------------------------------------------

namespace {

// The stream's cookie is the descriptor itself: nothing to allocate, nothing to free.
int descriptorOf(void* cookie) { return static_cast<int>(reinterpret_cast<intptr_t>(cookie)); }

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

// Each Mac Roman byte is one character, so any cut of the stream converts on its own; a name in a
// shown span (platform/Text.h) arrives whole unless the stream's buffer cuts through it.
ssize_t writeUtf8(void* cookie, const char* data, size_t size) {
  const std::string text = shownTextToUtf8(std::string_view(data, size));
  return writeAll(descriptorOf(cookie), text.data(), text.size()) ? static_cast<ssize_t>(size) : -1;
}

int closeUtf8(void* cookie) { return ::close(descriptorOf(cookie)); }

}  // namespace

FILE* openUtf8TextFile(const fs::path& path, const char* mode) {
  if (mode == nullptr || (mode[0] != 'w' && mode[0] != 'a') || std::strchr(mode, '+') != nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = openOwnRegularFile(path, mode);
  if (fd < 0) return nullptr;
  const cookie_io_functions_t functions{nullptr, writeUtf8, nullptr, closeUtf8};
  // The descriptor appends by itself (O_APPEND): the stream only writes, it never seeks.
  FILE* stream = ::fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "w", functions);
  if (stream == nullptr) ::close(fd);
  return stream;
}

// ---- Temporary files of a save ---------------------------------------------------------------

namespace {

constexpr std::string_view kTemporaryPrefix = ".kiv-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// The temporaries this process made and could not remove when their save ended: their name and
// the file they held.
struct LeftTemporary {
  fs::path path;
  dev_t device;
  ino_t inode;
};

std::mutex gLeftMutex;
std::vector<LeftTemporary> gLeft;

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `path` (not followed) is the regular file `held`.
bool nameHolds(const fs::path& path, const struct stat& held) {
  struct stat at;
  return ::lstat(path.c_str(), &at) == 0 && S_ISREG(at.st_mode) && sameFile(at, held);
}

}  // namespace

fs::path saveTemporaryPath(const fs::path& target, int32_t pid, uint32_t sequence) {
  std::string name = std::string(kTemporaryPrefix) + std::to_string(pid);
  if (sequence != 0) name += "-" + std::to_string(sequence);
  return target.parent_path() / (name + std::string(kTemporarySuffix));
}

int createSaveTemporary(const fs::path& target, unsigned mode, fs::path* path) {
  // The saves of this process, numbered so that two of them never share a name.
  static std::atomic<uint32_t> sequence{0};
  const int32_t pid = processId();
  for (int tries = 0; tries < 100; ++tries) {
    const fs::path name = saveTemporaryPath(target, pid, ++sequence);
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          static_cast<mode_t>(mode & 0777));
    if (fd >= 0) {
      if (path != nullptr) *path = name;
      return fd;
    }
    // A name already taken is someone's: another is tried, the name is left alone.
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

bool nameHoldsFile(const fs::path& path, int fd) {
  struct stat held;
  return ::fstat(fd, &held) == 0 && nameHolds(path, held);
}

int renameSaveTemporary(const fs::path& temporary, int fd, const fs::path& target) {
  struct stat held;
  if (::fstat(fd, &held) != 0) return errno;
  if (!nameHolds(temporary, held)) return ESTALE;
  if (::rename(temporary.c_str(), target.c_str()) != 0) return errno;
  // The temporary's name may have been exchanged with another entry between the check and the
  // rename (a neighbour with the right to write the folder): the target then holds that entry and
  // the file made went to the neighbour's name. Where the file now is the descriptor tells; while
  // it is in the same folder it is given the target's name again, a few times at most.
  for (int essai = 0; essai < 4 && !nameHolds(target, held); ++essai) {
    char lien[PATH_MAX + 1];
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(fdPath.c_str(), lien, PATH_MAX);
    if (n <= 0) break;
    const fs::path ici(std::string(lien, static_cast<size_t>(n)));
    std::error_code ec;
    if (!nameHolds(ici, held) || !fs::equivalent(ici.parent_path(), target.parent_path(), ec) ||
        ec)
      break;
    if (::rename(ici.c_str(), target.c_str()) != 0) break;
  }
  return nameHolds(target, held) ? 0 : ESTALE;
}

void discardSaveTemporary(const fs::path& path, int fd) {
  struct stat held;
  if (::fstat(fd, &held) != 0 || !nameHolds(path, held)) return;
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return;
  const std::lock_guard<std::mutex> lock(gLeftMutex);
  gLeft.push_back({path, held.st_dev, held.st_ino});
}

int32_t removeStaleSaveTemporaries(const fs::path& target) {
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  int32_t removed = 0;
  const std::lock_guard<std::mutex> lock(gLeftMutex);
  for (auto it = gLeft.begin(); it != gLeft.end();) {
    std::error_code ec;
    const fs::path at = it->path.has_parent_path() ? it->path.parent_path() : fs::path(".");
    if (!fs::equivalent(at, folder, ec) || ec) {
      ++it;
      continue;
    }
    struct stat held {};
    held.st_dev = it->device;
    held.st_ino = it->inode;
    // Gone, or taken by another file: nothing of ours is left there.
    if (!nameHolds(it->path, held)) {
      it = gLeft.erase(it);
      continue;
    }
    if (::unlink(it->path.c_str()) == 0) {
      ++removed;
      it = gLeft.erase(it);
    } else {
      ++it;
    }
  }
  return removed;
}

// ---- Status of a file --------------------------------------------------------------------------

namespace {

FileStatus statusOf(const struct stat& st) {
  FileStatus status;
  status.exists = true;
  status.regular = S_ISREG(st.st_mode);
  status.folder = S_ISDIR(st.st_mode);
  status.link = S_ISLNK(st.st_mode);
  status.device = static_cast<uint64_t>(st.st_dev);
  status.inode = static_cast<uint64_t>(st.st_ino);
  status.size = static_cast<int64_t>(st.st_size);
  status.modified = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  status.mode = static_cast<uint32_t>(st.st_mode & 07777);
  status.links = static_cast<uint32_t>(st.st_nlink);
  status.owner = static_cast<uint32_t>(st.st_uid);
  status.group = static_cast<uint32_t>(st.st_gid);
  return status;
}

}  // namespace

FileStatus fileStatus(const fs::path& path, bool followLinks) {
  struct stat st;
  const int done = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  return done == 0 ? statusOf(st) : FileStatus{};
}

FileStatus fileStatus(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 ? statusOf(st) : FileStatus{};
}

bool mayWrite(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }

bool mayRead(const fs::path& path) { return ::access(path.c_str(), R_OK) == 0; }

int syncFile(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int closeFile(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int32_t processId() { return static_cast<int32_t>(::getpid()); }

int createNewFile(const fs::path& path, unsigned mode) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                static_cast<mode_t>(mode & 07777));
}

fs::path fileReplacedBySave(const fs::path& path, int* error) {
  constexpr int kMaxLinks = 40;  // as the kernel's own limit on a path's links
  fs::path at = path;
  int reason = ELOOP;
  for (int n = 0; n <= kMaxLinks; ++n) {
    std::error_code ec;
    const bool link = fs::is_symlink(fs::symlink_status(at, ec));
    if (!link && n == 0) return at;
    const fs::path parent = at.has_parent_path() ? at.parent_path() : fs::path(".");
    if (!link) {
      const fs::path name = at.filename();
      if (name.empty() || name == "." || name == "..") {
        reason = EISDIR;
        break;
      }
      // The folder as the kernel finds it; one that is missing stays as written, and the write
      // fails there.
      const fs::path folder = fs::canonical(parent, ec);
      return ec ? at.lexically_normal() : folder / name;
    }
    const fs::path to = fs::read_symlink(at, ec);
    if (ec) break;
    if (to.is_absolute()) {
      at = to;
    } else {
      // The text is read from the folder the link really is in: "../x" of a link reached through
      // a linked folder climbs from the link's own folder, not from the path's.
      const fs::path folder = fs::canonical(parent, ec);
      if (ec) break;
      at = folder / to;
    }
  }
  if (error != nullptr) *error = reason;
  return {};
}

bool isWriteProtected(const fs::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::access(path.c_str(), W_OK) != 0;
}

namespace {

// True when the file has extended attributes that a copy would carry (not its ACL, which goes
// with the permission bits).
bool hasCarriedAttributes(const fs::path& path) {
  const ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
  if (size <= 0) return false;
  std::string names(static_cast<size_t>(size), '\0');
  const ssize_t got = ::llistxattr(path.c_str(), names.data(), names.size());
  for (size_t at = 0; got > 0 && at < static_cast<size_t>(got);) {
    const std::string name(names.c_str() + at);
    if (name.rfind("system.posix_acl_", 0) != 0) return true;
    at += name.size() + 1;
  }
  return false;
}

}  // namespace

TakenOver takeOverPermissions(int fd, const fs::path& previous, const fs::path& model) {
  TakenOver result;
  struct stat st;
  // A new file keeps what the kernel gave it: the umask, or the folder's default ACL.
  if (model.empty() || ::stat(model.c_str(), &st) != 0) return result;
  // Owner and group first: a change of owner may clear the set-id bits that the mode then restores.
  if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
    const int ignored = ::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    (void)ignored;  // a group this user is not in stays the user's own
  }
  struct stat now;
  if (::fstat(fd, &now) != 0) {
    result.error = errno;
    return result;
  }
  result.owner = now.st_uid == st.st_uid;
  result.group = now.st_gid == st.st_gid;
  // The ACL with the bits: copying the mode alone would make the ACL's mask the group's bits.
  const int source = ::open(model.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (source < 0 || perm_copy_fd(model.c_str(), source, "", fd, nullptr) != 0)
    result.acl = acl_extended_file(model.c_str()) != 1;
  if (source >= 0) ::close(source);
  // The bits once more, for the set-id bits (the same bits leave an ACL as it was copied).
  if (::fchmod(fd, st.st_mode & 07777) != 0) result.error = errno;
  struct stat old;
  if (!previous.empty() && ::stat(previous.c_str(), &old) == 0) {
    const int from = ::open(previous.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (from >= 0) {
      result.attributes = attr_copy_fd(previous.c_str(), from, "", fd, nullptr, nullptr) == 0;
      ::close(from);
    } else {
      result.attributes = !hasCarriedAttributes(previous);
    }
  }
  return result;
}

fs::path saveBackupFolder() {
  const auto privateFolder = [](const fs::path& folder) -> fs::path {
    if (folder.empty() || !folder.is_absolute()) return {};
    fs::path made;
    for (const fs::path& part : folder) {
      made /= part;
      ::mkdir(made.c_str(), 0700);
    }
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0 || ::access(folder.c_str(), W_OK | X_OK) != 0)
      return {};
    return folder;
  };
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  fs::path folder;
  if (cache != nullptr && *cache != '\0') folder = privateFolder(fs::path(cache) / "kiv" / "saves");
  if (folder.empty() && home != nullptr && *home != '\0')
    folder = privateFolder(fs::path(home) / ".cache" / "kiv" / "saves");
  std::error_code ec;
  const fs::path temporary = fs::temp_directory_path(ec);
  if (folder.empty() && !ec)
    folder = privateFolder(temporary / ("kiv-saves-" + std::to_string(::geteuid())));
  return folder;
}

int copyContentsOver(const fs::path& from, int to) {
  const int source = openRegularFile(from, O_RDONLY);
  if (source < 0) return errno;
  const int reason = copyContentsOver(source, to);
  ::close(source);
  return reason;
}

int copyContentsOver(int source, int to) {
  int reason = 0;
  struct stat st;
  if (::fstat(source, &st) != 0) reason = errno;
  // The space first: a full disk refuses here, before the file is touched.
  if (reason == 0 && st.st_size > 0 &&
      ::fallocate(to, FALLOC_FL_KEEP_SIZE, 0, st.st_size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS)
    reason = errno;
  std::vector<char> buffer(1 << 16);
  off_t at = 0;
  while (reason == 0) {
    const ssize_t got = ::pread(source, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) reason = errno;
    if (got <= 0) break;
    for (ssize_t done = 0; reason == 0 && done < got;) {
      const ssize_t put = ::pwrite(to, buffer.data() + done, static_cast<size_t>(got - done),
                                   at + done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        reason = put < 0 ? errno : EIO;
        break;
      }
      done += put;
    }
    at += got;
  }
  if (reason == 0 && ::ftruncate(to, at) != 0) reason = errno;
  if (reason == 0 && ::fsync(to) != 0) reason = errno;
  return reason;
}

int createPrivateFolders(const fs::path& folder) {
  if (folder.empty()) return ENOENT;
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      // A folder above that this user may not make nor enter is fine when it is there.
      if (errno != EACCES && errno != EPERM && errno != EROFS) return errno;
    }
  }
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

int syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int status = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return status;
}

FILE* openNewFileStream(const fs::path& path) { return streamOn(createNewFile(path), "wb"); }

}  // namespace platform
