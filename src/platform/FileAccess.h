// Opening the files that the user, a document or a preference names, and writing the text files
// meant for people. A name from outside the program may be a FIFO, a device or a folder: every such
// file is opened here, without waiting, and refused unless it is a regular file, so that no name can
// hang the program in open() or feed it an endless stream.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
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

// ---- Names given to write to -------------------------------------------------------------------
// Why a name is not written through its link, before anything is written.
enum class LinkRefusal : int32_t {
  kNone = 0,
  // A link in a sticky folder that others may write, made by someone who is neither this user nor
  // the folder's owner: whoever shares the folder could have put it there to have a write land in
  // a file of this user's (the rule the kernel applies when fs.protected_symlinks is on).
  kForeignLink = 1,
  // A link to a file that does not exist: a write never makes a file where a link points.
  kDanglingLink = 2,
};

// The file that a write to a name reaches, resolved once and held: the folder it is in stays open,
// and every later step (its status, the temporary file, the rename, an open in place) is made in
// that very folder by the file's own name, never by the path again, so that a link or a folder put
// in place of a name meanwhile changes nothing of where the write goes. Links at the name are
// followed as the kernel follows them (a link's relative text read from the folder the link is in),
// unless `followLinks` is false; a link refused (LinkRefusal) is not followed, and the target says
// which and whose. The folders on the way are the kernel's to resolve.
// The statuses of a write refused before anything was written (beside the file statuses -34 to
// -1309 the program has always used).
inline constexpr int16_t kStatusForeignLink = -1310;   // LinkRefusal::kForeignLink
inline constexpr int16_t kStatusDanglingLink = -1311;  // LinkRefusal::kDanglingLink
inline constexpr int16_t kStatusOtherOwner = -1312;    // another user's file in a shared folder
inline constexpr int16_t kStatusFileChanged = -1313;   // not the file the caller saw any more

class WriteTarget {
 public:
  WriteTarget() = default;
  ~WriteTarget();
  WriteTarget(WriteTarget&& other) noexcept;
  WriteTarget& operator=(WriteTarget&& other) noexcept;
  WriteTarget(const WriteTarget&) = delete;
  WriteTarget& operator=(const WriteTarget&) = delete;

  static WriteTarget resolve(const std::filesystem::path& path, bool followLinks = true);

  bool ok() const { return error_ == 0; }
  // 0, or the reason as an errno value: ELOOP (links that loop), EISDIR (a link to a folder),
  // EPERM for a foreign link, ENOENT for a dangling one or a missing folder, or open's own.
  int error() const { return error_; }
  LinkRefusal refusal() const { return refusal_; }
  // The link refused, its text and its owner.
  const std::filesystem::path& link() const { return link_; }
  const std::filesystem::path& linkText() const { return linkText_; }
  uint32_t linkOwner() const { return linkOwner_; }

  // The file reached: the name asked for itself (absolute), or through links the file they name,
  // in its folder as the kernel found it.
  const std::filesystem::path& file() const { return file_; }
  bool throughLink() const { return throughLink_; }
  // The folder held, and the file's name in it.
  int folder() const { return folder_; }
  const std::string& name() const { return name_; }
  // The name in its folder as resolved, not followed (`exists` false for a new file), and the
  // folder's own status.
  const FileStatus& status() const { return status_; }
  const FileStatus& folderStatus() const { return folderStatus_; }
  // A sticky folder that others may write (the group or everyone): a file in it is replaced or
  // removed only by its owner or the folder's, and what others put in it is theirs.
  bool sharedFolder() const;
  // The file at the name belongs to another user.
  bool ownedByAnother() const;
  // Whether this process may write, or read, the file at the name (links not followed).
  bool mayWrite() const;
  bool mayRead() const;
  // A file at the name that nobody may write by its mode, or this process may not.
  bool writeProtected() const;

  // The file at the name, opened with `flags` (O_RDONLY, O_WRONLY or O_RDWR, or O_PATH) without
  // following a link and without waiting, only while it is still the file resolved and a regular
  // one: -1 with errno set (ESTALE when another file took the name).
  int openExisting(int flags) const;

 private:
  int error_ = 0;
  LinkRefusal refusal_ = LinkRefusal::kNone;
  std::filesystem::path link_, linkText_;
  uint32_t linkOwner_ = 0;
  std::filesystem::path file_;
  bool throughLink_ = false;
  int folder_ = -1;
  std::string name_;
  FileStatus status_, folderStatus_;
};

// The name of the file open as `fd` for the calls that take a name: "/proc/self/fd/<fd>", which
// the kernel takes to that very file whatever is at its names.
std::filesystem::path descriptorPath(int fd);

// The name of a user for messages: the account's name, or its number.
std::string userName(uint32_t uid);

// ---- Temporary files of a save ---------------------------------------------------------------
// A save's new contents, written first to a hidden file beside the file they replace: made new
// with O_EXCL and O_NOFOLLOW in the target's folder under a name nobody can guess (".kiv-" and
// twelve random letters), with the permission bits `mode` from which the kernel takes the umask
// (or which a default ACL of the folder narrows). The file is this process's own: only the
// descriptor says what it holds, since anyone who may write the folder may take its name. It goes
// when the object does, unless it was given the target's name, only while its name still holds
// it; one that could not be removed then is kept in mind, and goes at the next save into the same
// folder (removeStaleSaveTemporaries).
class SaveTemporary {
 public:
  SaveTemporary(const WriteTarget& target, unsigned mode);
  ~SaveTemporary();
  SaveTemporary(const SaveTemporary&) = delete;
  SaveTemporary& operator=(const SaveTemporary&) = delete;

  // The descriptor, or -1 when none could be made (error() says why).
  int fd() const { return fd_; }
  int error() const { return error_; }
  // Its name in the folder, and its whole path (for messages and the tests).
  const std::string& name() const { return name_; }
  std::filesystem::path path() const;
  // Gives the file the target's name in its place: renamed only while the temporary name still
  // holds it, and checked once renamed (a file that an exchange of names sent elsewhere in the
  // folder is given the target's name again). 0, ESTALE when the name held another file (nothing
  // renamed) or the target does not hold the file once renamed, or rename's errno.
  int giveName(const WriteTarget& target);
  // Removes the temporary name while it holds the file (a name another took is left to them).
  void discard();

 private:
  int folder_ = -1;  // a descriptor of its own on the folder
  std::filesystem::path folderPath_;
  std::string name_;
  int fd_ = -1;
  int error_ = 0;
  bool done_ = false;
};

// Removes the temporary files that this process's own saves left in `target`'s folder (those that
// could not be removed when their save ended), each only while it is still the file the save made.
// Nobody else's is touched. The number removed.
int32_t removeStaleSaveTemporaries(const WriteTarget& target);

// The folder `folder`, writable by this user alone: it belongs to this user and neither its group
// nor others may write it. Otherwise the reason, for a message ("it belongs to alice", "others may
// write it"); empty when it is such a folder or does not exist.
std::string foreignFolderReason(const std::filesystem::path& folder);

// The status of the file at `path`, links followed or not; `exists` false when there is none.
FileStatus fileStatus(const std::filesystem::path& path, bool followLinks = true);
// The status of the file open as `fd`.
FileStatus fileStatus(int fd);

// Syncs the file open as `fd` to the disk: 0 or an errno value.
int syncFile(int fd);

// Closes a descriptor these functions gave: 0 or an errno value.
int closeFile(int fd);

// This process's number.
int32_t processId();

// ---- Replacing a file by a save ----------------------------------------------------------------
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
// the user's in the temporary folder. Empty when none can be made (with `make` false: when none
// is there already).
std::filesystem::path saveBackupFolder(bool make = true);

// ---- Saves written over a file in place -------------------------------------------------------
// A save that writes over a file in place keeps its previous contents in the save folder first and
// notes beside that copy which file it is writing ("<copy>.saving": the file's path, device and
// inode). A save that does not finish (the program killed, the machine stopped) leaves both, and
// the next open of that file finds them.
struct UnfinishedSave {
  std::filesystem::path kept;    // the previous contents
  std::filesystem::path record;  // the note
};
// Notes that the file open as `fd`, named `file`, is being written over while its previous
// contents are in `kept`: the note's path, or empty when it could not be made.
std::filesystem::path noteSaveInProgress(const std::filesystem::path& kept,
                                         const std::filesystem::path& file, int fd);
// The unfinished save of the file at `file` (the same file: its device and inode), if any.
std::optional<UnfinishedSave> unfinishedSaveOf(const std::filesystem::path& file);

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
