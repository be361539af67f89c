// What every export writer shares: lines formatted in the C locale whatever the user's locale (the
// files are read by other programs), and the safe writing of an export file, through a temporary
// file beside it that takes the file's place only once everything was written.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "foundation/EcritureSure.h"

class TKivFile;

// vsnprintf in the C locale, cut to `taille` bytes.
void FormaterC(char* out, size_t taille, const char* format, va_list args);

// printf into the file in the C locale, without length limit; the write's status (0 success).
int16_t EcrireC(TKivFile* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes `path` through `ecrire` on a temporary file beside it, flushed, synced and renamed over
// `path`. A writer's non-zero status, or any failure of the file, leaves `path` as it was and no
// temporary file behind; the status is then returned (kFilePermission, kFileDiskFull, ...). A
// writer that throws leaves no temporary file either; the exception is passed on. `options` are the
// save's (what the user saw at the name and agreed to).
int16_t EcrireFichierExport(const std::filesystem::path& path, uint32_t type,
                            const OptionsEcriture& options,
                            const std::function<int16_t(TKivFile*)>& ecrire);
inline int16_t EcrireFichierExport(const std::filesystem::path& path, uint32_t type,
                                   const std::function<int16_t(TKivFile*)>& ecrire) {
  return EcrireFichierExport(path, type, OptionsEcriture{}, ecrire);
}
