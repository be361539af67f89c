// Opening the files that the user, a document or a preference names, and writing the text files
// meant for people. A name from outside the program may be a FIFO, a device or a folder: every such
// file is opened here, without waiting, and refused unless it is a regular file, so that no name can
// hang the program in open() or feed it an endless stream.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace platform {

// ---- Checked opening -------------------------------------------------------------------------
// The file is opened with O_NONBLOCK | O_NOCTTY | O_CLOEXEC added to `flags` (O_RDONLY, O_WRONLY
// or O_RDWR, with O_APPEND or O_TRUNC if wanted; never O_CREAT), checked with fstat and, when it
// is a regular file, handed back in blocking mode. Otherwise -1, and `*error` (when given) holds
// the reason as an errno value: EISDIR for a folder, ENODEV for any other file that is not a regular
// one (FIFO, device, socket), or open's own.
int openRegularFile(const std::filesystem::path& path, int flags, int* error = nullptr);

// The same as a C stream; `mode` is one of fopen's modes that open an existing file ("r", "rb",
// "r+", "r+b"). nullptr with the reason in `*error`.
FILE* openRegularFileStream(const std::filesystem::path& path, const char* mode,
                            int* error = nullptr);

// The whole content of a regular file of at most `maxBytes` bytes: 0, or an errno value (those of
// openRegularFile, EFBIG when the file is larger, EIO when it changed size while being read).
int readRegularFile(const std::filesystem::path& path, uint64_t maxBytes,
                    std::vector<uint8_t>* bytes);

// ---- Text files for people -------------------------------------------------------------------
// A stream over a journal, log or report: the program writes Mac Roman text into it and the file
// receives UTF-8. `mode` is "w" or "a" (with an optional 'b'); the file is made when missing.
// nullptr on failure, with errno set.
FILE* openUtf8TextFile(const std::filesystem::path& path, const char* mode);

// ---- Temporary files of a save ---------------------------------------------------------------
// The hidden temporary file that a save by process `pid` writes beside `target` before it takes
// the target's place: ".<name>.tmp<pid>".
std::filesystem::path saveTemporaryPath(const std::filesystem::path& target, int32_t pid);

// Removes the temporary files that saves of `target` by processes no longer running left behind
// (a save that crashed); those of running processes are kept. The number removed.
int32_t removeStaleSaveTemporaries(const std::filesystem::path& target);

// A new file at `path` for writing: whatever stands at that name (a file, or a link, which is
// removed itself and never followed) is removed, then the file is made with O_EXCL and O_NOFOLLOW,
// so that nothing prepared at the name can be written through. For the temporary names above,
// which no user file takes. A descriptor, or -1 with errno set.
int createNewFile(const std::filesystem::path& path);

// The same as a C stream opened "wb"; nullptr with errno set.
FILE* openNewFileStream(const std::filesystem::path& path);

// ---- Replacing a file by a save ----------------------------------------------------------------
// The file that a save to `path` replaces: a symbolic link (or a chain of them) is followed to the
// file it names, which need not exist yet, so that the save writes beside that file and the link
// stays a link; any other path is itself. Absolute when path is. Empty, with `*error` (when given)
// set to ELOOP, when the links loop or go on too long.
std::filesystem::path fileReplacedBySave(const std::filesystem::path& path, int* error = nullptr);

// True when a file stands at `path` (links followed) that is write-protected: its mode lets nobody
// write it, or this process may not. A save never replaces such a file.
bool isWriteProtected(const std::filesystem::path& path);

// Gives the new file open as `fd` the permission bits of the file `previous` it is to replace, and
// its owner and group where this process may set them (the group alone when only that is allowed).
// Nothing when previous does not exist. 0, or errno of the failed fchmod.
int takeOverPermissions(int fd, const std::filesystem::path& previous);

// Syncs the folder itself, so that a rename into it is on the disk. 0 or an errno value.
int syncFolder(const std::filesystem::path& folder);

}  // namespace platform
