// The safe writing of a whole file: everything goes to a temporary file beside it, which is
// flushed, synced and renamed over the file only once it was all written. A failure at any step,
// or an exception out of the writer, leaves the file as it was and no temporary file behind.
// A symbolic link is followed: the file it names is replaced and the link stays. The new file keeps
// the permissions of the one it replaces (its owner and group where the process may set them), and
// the folder is synced after the rename. A write-protected file is never replaced: the write is
// refused with kFilePermission before anything is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class TKivFile;

// Writes `path` through `ecrire` (file type `type`); 0, or the status of the step that failed
// (the writer's own, kFilePermission, kFileDiskFull, kFileIoError ...). An exception thrown by the
// writer is passed on once the temporary file is gone.
int16_t EcrireFichierSur(const std::filesystem::path& path, uint32_t type,
                         const std::function<int16_t(TKivFile*)>& ecrire);
// The same with the file's creator.
int16_t EcrireFichierSur(const std::filesystem::path& path, uint32_t type, uint32_t creator,
                         const std::function<int16_t(TKivFile*)>& ecrire);

// The same for a file whose bytes are all known.
int16_t EcrireFichierSur(const std::filesystem::path& path, uint32_t type,
                         const std::string& octets);
