// Checked opening of named files (non-blocking open, fstat, back to blocking), whole reads under a
// size limit, UTF-8 text streams over C library streams (fopencookie), and the clean-up of the
// temporary files that crashed saves left.
#include "platform/FileAccess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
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
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                    (mode[0] == 'a' ? O_APPEND : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return nullptr;
  // A name that is taken by something other than a regular file is not written into.
  struct stat st;
  const int status = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status == -1 ||
      ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
    ::close(fd);
    errno = ENODEV;
    return nullptr;
  }
  const cookie_io_functions_t functions{nullptr, writeUtf8, nullptr, closeUtf8};
  // The descriptor appends by itself (O_APPEND): the stream only writes, it never seeks.
  FILE* stream = ::fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "w", functions);
  if (stream == nullptr) ::close(fd);
  return stream;
}

// ---- Temporary files of a save ---------------------------------------------------------------

fs::path saveTemporaryPath(const fs::path& target, int32_t pid) {
  return target.parent_path() / ("." + target.filename().string() + ".tmp" + std::to_string(pid));
}

int32_t removeStaleSaveTemporaries(const fs::path& target) {
  const std::string prefix = "." + target.filename().string() + ".tmp";
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  int32_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const int32_t pid = std::stoi(digits);
    if (pid <= 0 || pid == static_cast<int32_t>(::getpid())) continue;
    // Only a process that is gone for certain: EPERM means it runs under another user.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

int createNewFile(const fs::path& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

fs::path fileReplacedBySave(const fs::path& path, int* error) {
  constexpr int kMaxLinks = 40;  // as the kernel's own limit on a path's links
  fs::path at = path;
  for (int n = 0; n <= kMaxLinks; ++n) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
    const fs::path to = fs::read_symlink(at, ec);
    if (ec) break;
    at = (to.is_absolute() ? to : at.parent_path() / to).lexically_normal();
  }
  if (error != nullptr) *error = ELOOP;
  return {};
}

bool isWriteProtected(const fs::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::access(path.c_str(), W_OK) != 0;
}

int takeOverPermissions(int fd, const fs::path& previous) {
  struct stat st;
  if (::stat(previous.c_str(), &st) != 0) return 0;
  // Owner and group first: a change of owner may clear the set-id bits that fchmod then restores.
  if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
    const int ignored = ::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    (void)ignored;  // a group this user is not in stays the user's own
  }
  return ::fchmod(fd, st.st_mode & 07777) == 0 ? 0 : errno;
}

int syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int status = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return status;
}

FILE* openNewFileStream(const fs::path& path) {
  const int fd = createNewFile(path);
  if (fd < 0) return nullptr;
  FILE* stream = ::fdopen(fd, "wb");
  if (stream == nullptr) ::close(fd);
  return stream;
}

}  // namespace platform
