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

// A C stream over a file of the program's own (a preference or a record of its work), opened with
// one of fopen's modes that write ("w", "a", with '+' or 'b'): made when missing, readable by this
// user alone (0600); only a regular file is written into. nullptr with errno set.
FILE* openOwnFileStream(const std::filesystem::path& path, const char* mode);

// ---- Text files for people -------------------------------------------------------------------
// A stream over a journal, log or report: the program writes Mac Roman text into it and the file
// receives UTF-8. `mode` is "w" or "a" (with an optional 'b'); the file is made when missing,
// readable by this user alone (0600).
// nullptr on failure, with errno set.
FILE* openUtf8TextFile(const std::filesystem::path& path, const char* mode);

// ---- Temporary files of a save ---------------------------------------------------------------
// The hidden temporary file that a save by process `pid` writes beside `target` before it takes
// the target's place: ".kiv-<pid>.tmp", or ".kiv-<pid>-<sequence>.tmp" for the sequence'th save of
// the process. Short whatever the target's name, so that a name of 255 bytes can be saved too.
std::filesystem::path saveTemporaryPath(const std::filesystem::path& target, int32_t pid,
                                        uint32_t sequence = 0);

// A new temporary file beside `target` for a save, open for reading and writing: made with O_EXCL
// and O_NOFOLLOW under one of the names above, with the permission bits `mode` from which the
// kernel takes the umask (or which a default ACL of the folder narrows, as for any new file). A
// name already taken, whoever's it is, is left as it is and the next number tried. The descriptor
// (its name in `*path`), or -1 with errno set. The file is this process's own: only the descriptor
// says what it holds, the name may be taken from it by anyone who may write the folder.
int createSaveTemporary(const std::filesystem::path& target, unsigned mode,
                        std::filesystem::path* path);

// True when the name `path` holds the very file open as `fd` (not a link to it, nor another file).
bool nameHoldsFile(const std::filesystem::path& path, int fd);

// Gives the file open as `fd`, held by the temporary name `temporary`, the name `target` in its
// place: renamed only while the temporary name still holds that file, and checked once renamed
// (a file that an exchange of names sent elsewhere in the folder is given the target's name again).
// 0, ESTALE when the name held another file (nothing renamed) or `target` does not hold the file
// once renamed (the save did not reach it), or rename's errno.
int renameSaveTemporary(const std::filesystem::path& temporary, int fd,
                        const std::filesystem::path& target);

// Removes the temporary name `path` of a save that is not going on, only while it holds the file
// open as `fd`: a name that another took is left to them. One that could not be removed is kept
// in mind, for removeStaleSaveTemporaries.
void discardSaveTemporary(const std::filesystem::path& path, int fd);

// Removes the temporary files that this process's own saves left in `target`'s folder (those that
// could not be removed when their save ended), each only while it is still the file the save made.
// Nobody else's is touched, whether or not its process runs here: another user's in a shared
// folder, or a save running on another machine of a network folder. The number removed.
int32_t removeStaleSaveTemporaries(const std::filesystem::path& target);

// ---- Status of a file --------------------------------------------------------------------------
// What a save needs to know of a file: whether it exists and what it is, who owns it, and what
// tells it apart from the file written or read before (device, inode, size, modification time).
struct FileStatus {
  bool exists = false;
  bool regular = false;
  bool folder = false;
  bool link = false;  // only when links are not followed
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified = 0;  // nanoseconds
  uint32_t mode = 0;     // permission bits
  uint32_t links = 0;
  uint32_t owner = 0;
  uint32_t group = 0;
  // The same file with the same contents as far as its status tells (device, inode, size and
  // modification time).
  bool sameFileAs(const FileStatus& other) const {
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && modified == other.modified;
  }
};

// The status of the file at `path`, links followed or not; `exists` false when there is none.
FileStatus fileStatus(const std::filesystem::path& path, bool followLinks = true);
// The status of the file open as `fd`.
FileStatus fileStatus(int fd);

// True when this process may write the file at `path` (access(W_OK)); read it (access(R_OK)).
bool mayWrite(const std::filesystem::path& path);
bool mayRead(const std::filesystem::path& path);

// Syncs the file open as `fd` to the disk: 0 or an errno value.
int syncFile(int fd);

// Closes a descriptor these functions gave: 0 or an errno value.
int closeFile(int fd);

// This process's number.
int32_t processId();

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
// be taken over is said in the result. Without `model` (empty, or no file) nothing changes: the
// file keeps the rights the kernel gave it when it was made, as any new file of any program (the
// umask, or the folder's default ACL). Nothing of `previous` when it does not exist.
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
// The same from the file open as `from` (read from its start, whatever its position).
int copyContentsOver(int from, int to);

// Makes the folder `folder` and those above it that are missing, each private to this user (mode
// 0700, as the program's own folders are); those already there stay as they are. 0 when the
// folder is there in the end, or an errno value.
int createPrivateFolders(const std::filesystem::path& folder);

// Syncs the folder itself, so that a rename into it is on the disk. 0 or an errno value.
int syncFolder(const std::filesystem::path& folder);

}  // namespace platform
