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
// the target's place: ".kiv-<pid>.tmp", or ".kiv-<pid>-<sequence>.tmp" for the sequence'th save of
// the process. Short whatever the target's name, so that a name of 255 bytes can be saved too.
std::filesystem::path saveTemporaryPath(const std::filesystem::path& target, int32_t pid,
                                        uint32_t sequence = 0);

// Removes the temporary files that saves by processes no longer running left in `target`'s folder
// (a save that crashed), and those of the older form ".<name>.tmp<pid>" of `target`; those of
// running processes are kept. The number removed.
int32_t removeStaleSaveTemporaries(const std::filesystem::path& target);

// A new file at `path` for writing, with the permission bits `mode` (less the umask): whatever
// stands at that name (a file, or a link, which is removed itself and never followed) is removed,
// then the file is made with O_EXCL and O_NOFOLLOW, so that nothing prepared at the name can be
// written through. For the temporary names above, which no user file takes. A descriptor, or -1
// with errno set.
int createNewFile(const std::filesystem::path& path, unsigned mode = 0644);

// The same as a C stream opened "wb"; nullptr with errno set.
FILE* openNewFileStream(const std::filesystem::path& path);

// ---- Replacing a file by a save ----------------------------------------------------------------
// The file that a save to `path` replaces: a symbolic link (or a chain of them) is followed to the
// file it names, which need not exist yet, so that the save writes beside that file and the link
// stays a link; any other path is itself. A link's relative text is taken from the folder the link
// really is in (its folder's own links resolved), as the kernel takes it, so that "../x" through a
// linked folder names the file the link names. Absolute when path is. Empty, with `*error` (when
// given) set to ELOOP when the links loop or go on too long, or EISDIR when a link names a folder
// ("." or "..").
std::filesystem::path fileReplacedBySave(const std::filesystem::path& path, int* error = nullptr);

// True when a file stands at `path` (links followed) that is write-protected: its mode lets nobody
// write it, or this process may not. A save never replaces such a file.
bool isWriteProtected(const std::filesystem::path& path);

// What of a file's identity a new file could take over (takeOverPermissions).
struct TakenOver {
  int error = 0;             // errno of a failed fchmod; the rest is then meaningless
  bool owner = true;         // the owner could be set
  bool group = true;         // the group could be set
  bool acl = true;           // the access control list went with the permission bits
  bool attributes = true;    // the extended attributes went with the file
  bool complete() const { return error == 0 && owner && group && acl && attributes; }
};

// Gives the new file open as `fd` the permission bits, access control list, owner and group of the
// file `model`, and the extended attributes of the file `previous` it is to replace. The owner and
// group are set where this process may (the group alone when only that is allowed); what could not
// be taken over is said in the result. Without `model` the file gets the mode a new file gets
// (0666 less the umask). Nothing of `previous` when it does not exist.
TakenOver takeOverPermissions(int fd, const std::filesystem::path& previous,
                              const std::filesystem::path& model);

// A private folder of this user (mode 0700, owned by the user, not a link) where a save keeps the
// previous version of a file it writes over in place, and writes the new contents first when the
// file's own folder may not be written: ~/.cache/kiv/saves (or $XDG_CACHE_HOME), else a folder of
// the user's in the temporary folder. Empty when none can be made.
std::filesystem::path saveBackupFolder();

// Copies the whole content of the regular file `from` over the file open as `to` from its start,
// and cuts `to` to that length: space for the new length is reserved first, so that a full disk
// refuses the copy before a byte of `to` changes. Then synced. 0 or an errno value.
int copyContentsOver(const std::filesystem::path& from, int to);

// Syncs the folder itself, so that a rename into it is on the disk. 0 or an errno value.
int syncFolder(const std::filesystem::path& folder);

}  // namespace platform
