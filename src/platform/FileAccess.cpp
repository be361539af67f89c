// Checked opening of named files (non-blocking open, fstat, back to blocking), whole reads under a
// size limit, UTF-8 text streams over C library streams (fopencookie), and the clean-up of the
// temporary files that crashed saves left; the permissions, ACL and attributes a save carries over.
#include "platform/FileAccess.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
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
#include <utility>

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
  // A link at the name is never followed: the program's own files are its own.
  const int flags = (both ? O_RDWR : O_WRONLY) | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                    O_NOFOLLOW |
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

// ---- Names given to write to -------------------------------------------------------------------

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

FileStatus statusOf(const struct stat& st);

// The path of the folder open as `fd`, as the kernel found it.
fs::path folderPathOf(int fd, const fs::path& otherwise) {
  std::error_code ec;
  const fs::path real = fs::read_symlink(descriptorPath(fd), ec);
  return ec || !real.is_absolute() ? otherwise : real;
}

bool sharedSticky(const struct stat& folder) {
  return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

}  // namespace

fs::path descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

std::string userName(uint32_t uid) {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0')
    return found->pw_name;
  return "user " + std::to_string(uid);
}

WriteTarget::~WriteTarget() {
  if (folder_ >= 0) ::close(folder_);
}

WriteTarget::WriteTarget(WriteTarget&& other) noexcept { *this = std::move(other); }

WriteTarget& WriteTarget::operator=(WriteTarget&& other) noexcept {
  if (this != &other) {
    if (folder_ >= 0) ::close(folder_);
    error_ = other.error_;
    refusal_ = other.refusal_;
    link_ = std::move(other.link_);
    linkText_ = std::move(other.linkText_);
    linkOwner_ = other.linkOwner_;
    file_ = std::move(other.file_);
    throughLink_ = other.throughLink_;
    folder_ = std::exchange(other.folder_, -1);
    name_ = std::move(other.name_);
    status_ = other.status_;
    folderStatus_ = other.folderStatus_;
  }
  return *this;
}

WriteTarget WriteTarget::resolve(const fs::path& path, bool followLinks) {
  constexpr int kMaxLinks = 40;  // as the kernel's own limit on a path's links
  WriteTarget t;
  std::error_code ec;
  const fs::path asked = fs::absolute(path, ec);
  const auto fail = [&t](int error) {
    t.error_ = error;
    if (t.folder_ >= 0) ::close(t.folder_);
    t.folder_ = -1;
    return std::move(t);
  };
  const auto plainName = [](const fs::path& name) {
    return !name.empty() && name != "." && name != "..";
  };
  if (ec || !plainName(asked.filename())) return fail(ec ? ec.value() : EISDIR);
  t.file_ = asked;
  fs::path folderPath = asked.parent_path();
  t.folder_ = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (t.folder_ < 0) return fail(errno);
  t.name_ = asked.filename().string();
  for (int hops = 0;; ++hops) {
    struct stat at;
    struct stat folder;
    if (::fstat(t.folder_, &folder) != 0) return fail(errno);
    t.folderStatus_ = statusOf(folder);
    if (::fstatat(t.folder_, t.name_.c_str(), &at, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return fail(errno);
      t.status_ = FileStatus{};
      // A link is never followed to make the file it names.
      if (hops > 0) {
        t.refusal_ = LinkRefusal::kDanglingLink;
        return fail(ENOENT);
      }
      break;
    }
    t.status_ = statusOf(at);
    if (!S_ISLNK(at.st_mode) || !followLinks) break;
    if (hops == kMaxLinks) return fail(ELOOP);
    const fs::path here = folderPathOf(t.folder_, folderPath) / t.name_;
    std::string text(PATH_MAX + 1, '\0');
    const ssize_t n = ::readlinkat(t.folder_, t.name_.c_str(), text.data(), text.size());
    if (n < 0) return fail(errno);
    text.resize(static_cast<size_t>(n));
    t.link_ = here;
    t.linkText_ = text;
    t.linkOwner_ = static_cast<uint32_t>(at.st_uid);
    // In a folder that others share, only this user's links and the folder owner's are followed.
    if (sharedSticky(folder) && at.st_uid != ::geteuid() && at.st_uid != folder.st_uid) {
      t.refusal_ = LinkRefusal::kForeignLink;
      return fail(EPERM);
    }
    const fs::path to(text);
    if (!plainName(to.filename())) return fail(to.empty() ? ENOENT : EISDIR);
    // The link's text from the folder the link is in, as the kernel reads it.
    const fs::path up = to.parent_path();
    const int next = to.is_absolute()
                         ? ::open(up.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)
                         : ::openat(t.folder_, up.empty() ? "." : up.c_str(),
                                    O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (next < 0) {
      const int error = errno;
      if (error == ENOENT) t.refusal_ = LinkRefusal::kDanglingLink;
      return fail(error);
    }
    folderPath = to.is_absolute() ? up : (folderPath / up);
    ::close(t.folder_);
    t.folder_ = next;
    t.name_ = to.filename().string();
    t.throughLink_ = true;
  }
  if (t.throughLink_) t.file_ = folderPathOf(t.folder_, folderPath.lexically_normal()) / t.name_;
  // The link refused or followed was only a step: what is said of it is kept for a refusal alone.
  t.link_.clear();
  t.linkText_.clear();
  t.linkOwner_ = 0;
  return t;
}

bool WriteTarget::sharedFolder() const {
  return (folderStatus_.mode & S_ISVTX) != 0 && (folderStatus_.mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool WriteTarget::ownedByAnother() const {
  return status_.exists && status_.owner != static_cast<uint32_t>(::geteuid());
}

bool WriteTarget::mayWrite() const {
  return folder_ >= 0 && ::faccessat(folder_, name_.c_str(), W_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

bool WriteTarget::mayRead() const {
  return folder_ >= 0 && ::faccessat(folder_, name_.c_str(), R_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

bool WriteTarget::writeProtected() const {
  if (!status_.exists || status_.link) return false;
  if ((status_.mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return !mayWrite();
}

int WriteTarget::openExisting(int flags) const {
  if (folder_ < 0 || !status_.exists) {
    errno = ENOENT;
    return -1;
  }
  const int fd = ::openat(folder_, name_.c_str(),
                          flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  int reason = 0;
  if (::fstat(fd, &st) != 0) {
    reason = errno;
  } else if (static_cast<uint64_t>(st.st_dev) != status_.device ||
             static_cast<uint64_t>(st.st_ino) != status_.inode) {
    reason = ESTALE;
  } else if (!S_ISREG(st.st_mode)) {
    reason = ENODEV;
  } else if ((flags & O_PATH) == 0) {
    const int mode = ::fcntl(fd, F_GETFL);
    if (mode == -1 || ::fcntl(fd, F_SETFL, mode & ~O_NONBLOCK) == -1) reason = errno;
  }
  if (reason != 0) {
    ::close(fd);
    errno = reason;
    return -1;
  }
  return fd;
}

// ---- Temporary files of a save ---------------------------------------------------------------

namespace {

constexpr std::string_view kTemporaryPrefix = ".kiv-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// The temporaries this process made and could not remove when their save ended: their folder,
// their name and the file they held.
struct LeftTemporary {
  dev_t folderDevice;
  ino_t folderInode;
  std::string name;
  dev_t device;
  ino_t inode;
};

std::mutex gLeftMutex;
std::vector<LeftTemporary> gLeft;

// True when `name` in the folder open as `folder` (not followed) is the regular file `held`.
bool nameHolds(int folder, const std::string& name, const struct stat& held) {
  struct stat at;
  return ::fstatat(folder, name.c_str(), &at, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(at.st_mode) &&
         sameFile(at, held);
}

// Twelve letters and digits that nobody can guess.
std::string randomLetters() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[12];
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  std::string text;
  for (unsigned char b : bytes) text += kLetters[b % (sizeof kLetters - 1)];
  return text;
}

}  // namespace

SaveTemporary::SaveTemporary(const WriteTarget& target, unsigned mode) {
  if (target.folder() < 0) {
    error_ = target.error() != 0 ? target.error() : EBADF;
    return;
  }
  folder_ = ::fcntl(target.folder(), F_DUPFD_CLOEXEC, 0);
  if (folder_ < 0) {
    error_ = errno;
    return;
  }
  folderPath_ = target.file().parent_path();
  // A name already taken is someone's: another is drawn, the name is left alone.
  for (int tries = 0; tries < 16; ++tries) {
    name_ = std::string(kTemporaryPrefix) + randomLetters() + std::string(kTemporarySuffix);
    fd_ = ::openat(folder_, name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   static_cast<mode_t>(mode & 0777));
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  if (fd_ < 0) {
    error_ = errno;
    name_.clear();
    done_ = true;
  }
}

SaveTemporary::~SaveTemporary() {
  discard();
  if (fd_ >= 0) ::close(fd_);
  if (folder_ >= 0) ::close(folder_);
}

fs::path SaveTemporary::path() const { return name_.empty() ? fs::path() : folderPath_ / name_; }

int SaveTemporary::giveName(const WriteTarget& target) {
  struct stat held;
  if (fd_ < 0 || done_) return EBADF;
  if (::fstat(fd_, &held) != 0) return errno;
  if (!nameHolds(folder_, name_, held)) return ESTALE;
  if (::renameat(folder_, name_.c_str(), target.folder(), target.name().c_str()) != 0)
    return errno;
  done_ = true;
  // The temporary's name may have been exchanged with another entry between the check and the
  // rename (a neighbour with the right to write the folder): the target then holds that entry and
  // the file made went to the neighbour's name. Where the file now is the descriptor tells; while
  // it is in the same folder it is given the target's name again, a few times at most.
  struct stat folder;
  if (::fstat(target.folder(), &folder) != 0) return errno;
  for (int tries = 0; tries < 4 && !nameHolds(target.folder(), target.name(), held); ++tries) {
    std::error_code ec;
    const fs::path now = fs::read_symlink(descriptorPath(fd_), ec);
    struct stat there;
    if (ec || ::stat(now.parent_path().c_str(), &there) != 0 || !sameFile(there, folder)) break;
    const std::string name = now.filename().string();
    if (!nameHolds(target.folder(), name, held) ||
        ::renameat(target.folder(), name.c_str(), target.folder(), target.name().c_str()) != 0)
      break;
  }
  return nameHolds(target.folder(), target.name(), held) ? 0 : ESTALE;
}

void SaveTemporary::discard() {
  if (done_ || fd_ < 0) return;
  done_ = true;
  struct stat held;
  if (::fstat(fd_, &held) != 0 || !nameHolds(folder_, name_, held)) return;
  if (::unlinkat(folder_, name_.c_str(), 0) == 0 || errno == ENOENT) return;
  struct stat folder;
  if (::fstat(folder_, &folder) != 0) return;
  const std::lock_guard<std::mutex> lock(gLeftMutex);
  gLeft.push_back({folder.st_dev, folder.st_ino, name_, held.st_dev, held.st_ino});
}

int32_t removeStaleSaveTemporaries(const WriteTarget& target) {
  struct stat folder;
  if (target.folder() < 0 || ::fstat(target.folder(), &folder) != 0) return 0;
  int32_t removed = 0;
  const std::lock_guard<std::mutex> lock(gLeftMutex);
  for (auto it = gLeft.begin(); it != gLeft.end();) {
    if (it->folderDevice != folder.st_dev || it->folderInode != folder.st_ino) {
      ++it;
      continue;
    }
    struct stat held {};
    held.st_dev = it->device;
    held.st_ino = it->inode;
    // Gone, or taken by another file: nothing of ours is left there.
    if (!nameHolds(target.folder(), it->name, held)) {
      it = gLeft.erase(it);
      continue;
    }
    if (::unlinkat(target.folder(), it->name.c_str(), 0) == 0) {
      ++removed;
      it = gLeft.erase(it);
    } else {
      ++it;
    }
  }
  return removed;
}

std::string foreignFolderReason(const fs::path& folder) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  if (st.st_uid != ::geteuid()) return "it belongs to " + userName(st.st_uid);
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "others may write it";
  return {};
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

int syncFile(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int closeFile(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int32_t processId() { return static_cast<int32_t>(::getpid()); }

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
  const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
  if (size <= 0) return false;
  std::string names(static_cast<size_t>(size), '\0');
  const ssize_t got = ::listxattr(path.c_str(), names.data(), names.size());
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

fs::path saveBackupFolder(bool make) {
  const auto privateFolder = [make](const fs::path& folder) -> fs::path {
    if (folder.empty() || !folder.is_absolute()) return {};
    fs::path made;
    for (const fs::path& part : folder) {
      made /= part;
      if (make) ::mkdir(made.c_str(), 0700);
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

// ---- Saves written over a file in place -------------------------------------------------------

namespace {

constexpr std::string_view kRecordSuffix = ".saving";

// The note's lines: the file's path, then its device and inode.
struct SaveRecord {
  fs::path file;
  uint64_t device = 0, inode = 0;
};

std::optional<SaveRecord> readRecord(const fs::path& record) {
  std::vector<uint8_t> bytes;
  if (readRegularFile(record, 1 << 16, &bytes) != 0) return std::nullopt;
  const std::string text(bytes.begin(), bytes.end());
  const size_t end = text.find('\n');
  if (end == std::string::npos) return std::nullopt;
  SaveRecord r;
  r.file = text.substr(0, end);
  unsigned long long device = 0, inode = 0;
  if (std::sscanf(text.c_str() + end + 1, "%llu %llu", &device, &inode) != 2) return std::nullopt;
  r.device = device;
  r.inode = inode;
  return r;
}

}  // namespace

fs::path noteSaveInProgress(const fs::path& kept, const fs::path& file, int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return {};
  const fs::path record = kept.string() + std::string(kRecordSuffix);
  const int out = ::open(record.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) return {};
  const std::string text = file.string() + "\n" + std::to_string(st.st_dev) + " " +
                           std::to_string(st.st_ino) + "\n";
  const bool written = writeAll(out, text.data(), text.size()) && ::fsync(out) == 0;
  ::close(out);
  if (!written) {
    ::unlink(record.c_str());
    return {};
  }
  return record;
}

std::optional<UnfinishedSave> unfinishedSaveOf(const fs::path& file) {
  const fs::path folder = saveBackupFolder(false);
  struct stat now;
  std::error_code ec;
  const fs::path asked = fs::absolute(file, ec);
  if (folder.empty() || ec || ::stat(asked.c_str(), &now) != 0) return std::nullopt;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path record = it->path();
    const std::string name = record.filename().string();
    if (name.size() <= kRecordSuffix.size() ||
        name.compare(name.size() - kRecordSuffix.size(), kRecordSuffix.size(), kRecordSuffix) != 0)
      continue;
    const std::optional<SaveRecord> r = readRecord(record);
    if (!r || r->device != static_cast<uint64_t>(now.st_dev) ||
        r->inode != static_cast<uint64_t>(now.st_ino))
      continue;
    const fs::path kept = name.substr(0, name.size() - kRecordSuffix.size());
    struct stat copy;
    if (::lstat((folder / kept).c_str(), &copy) != 0 || !S_ISREG(copy.st_mode)) continue;
    return UnfinishedSave{folder / kept, record};
  }
  return std::nullopt;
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

}  // namespace platform
