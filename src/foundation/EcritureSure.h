// The safe writing of a whole file: everything goes to a temporary file beside it, which is
// flushed, synced and renamed over the file only once it was all written. A failure at any step,
// or an exception out of the writer, leaves the file as it was and no temporary file behind.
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

// The same for a file whose bytes are all known.
int16_t EcrireFichierSur(const std::filesystem::path& path, uint32_t type,
                         const std::string& octets);
