// The safe writing of a whole file: everything goes to a temporary file beside it, created with no
// access for others and given the final permissions before a byte is written, then flushed,
// synced and renamed over the file only once it was all written. A failure at any step, or an
// exception out of the writer, leaves the file as it was and no temporary file behind.
//
// A symbolic link is followed as the kernel follows it: the file it names is replaced (its folder
// is the one written and whose free space counts) and the link stays. The name is resolved once
// and its folder held (platform::WriteTarget): a link that another user put in a sticky folder
// they share is not followed (kFileForeignLink), nor is a link to a missing file
// (kFileDanglingLink), and nothing is ever opened by the path again. The new file keeps the
// permission bits, access control list, owner, group and extended attributes of the one it
// replaces. Where a rename could not keep them (another owner or group, a second hard link, an
// ACL or attributes this file system cannot take over) or is not allowed (a folder this user may
// not write, a sticky folder), the file is written over in place instead, after a copy of its
// previous contents went to the user's save folder (platform::saveBackupFolder): a write that
// fails puts them back, and the copy stays there when even that fails. A file with a second hard
// link that this user may write but not read (mode 0200) cannot have that copy made: it is
// replaced, whole, and its other names keep the previous contents, which the caller is told. A
// write-protected file is never replaced: the write is refused with kFilePermission before
// anything is written.
//
// The temporary file is written, synced and given its name through the one descriptor it was made
// with: another user who may write the folder and takes the name meanwhile gets nothing of it, and
// the save fails (kFileIoError) rather than put the document in a file it did not write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/FourCC.h"
#include "platform/FileAccess.h"

class TKivFile;

// How a write is made, and what it tells back.
struct OptionsEcriture {
  uint32_t creator = FourCC("    ");
  // The file whose permissions, ACL, owner and group the new file takes; empty: the file replaced.
  // A preview beside a document takes the document's.
  std::filesystem::path modele;
  // Set to true when the file was written over in place rather than replaced.
  bool* enPlace = nullptr;
  // Set to true when the file replaced had other names (hard links): they keep its previous
  // contents.
  bool* liensSepares = nullptr;
  // The permission bits a new file is made with (no file to take them from), of which the kernel
  // takes the umask, or which the folder's default ACL narrows: 0600 for the program's own files.
  uint32_t modeNouveau = 0666;
  // The name is written as a plain file of this program's, and nothing else: a link there is
  // replaced, never followed; a file there is replaced, never written over in place, and gives the
  // new one nothing (a preview beside a document, in a folder others may write).
  bool nomSeul = false;
  // Set to the status of the file written, once it was: what tells it from a later change.
  platform::FileStatus* ecrit = nullptr;
  // The file the caller saw at the name and agreed to replace (none: `exists` false): the write
  // is refused with kFileChanged when the name reaches another file by then.
  const platform::FileStatus* attendu = nullptr;
  // Another user's file in a sticky folder that others share is written only when the user agreed
  // that its owner may read what goes in it (kFileOtherOwner otherwise).
  bool chezUnAutre = false;
};

// Writes `path` through `ecrire` (file type `type`); 0, or the status of the step that failed
// (the writer's own, kFilePermission, kFileDiskFull, kFileIoError ...). An exception thrown by the
// writer is passed on once the temporary file is gone.
int16_t EcrireFichierSur(const std::filesystem::path& path, uint32_t type,
                         const std::function<int16_t(TKivFile*)>& ecrire,
                         const OptionsEcriture& options);
int16_t EcrireFichierSur(const std::filesystem::path& path, uint32_t type,
                         const std::function<int16_t(TKivFile*)>& ecrire);
// The same with the file's creator.
int16_t EcrireFichierSur(const std::filesystem::path& path, uint32_t type, uint32_t creator,
                         const std::function<int16_t(TKivFile*)>& ecrire);

// The same for a file whose bytes are all known.
int16_t EcrireFichierSur(const std::filesystem::path& path, uint32_t type,
                         const std::string& octets, const OptionsEcriture& options = {});
