// Formatting in the C locale; the export file is written as every whole file is (EcritureSure).
#include "exchange/EcritureExport.h"

#include <locale.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "foundation/EcritureSure.h"
#include "foundation/TKivFile.h"
#include "platform/Locale.h"

void FormaterC(char* out, size_t taille, const char* format, va_list args) {
  if (out == nullptr || taille == 0) return;
  // uselocale changes the calling thread alone and hands back its former locale, which must be put
  // back before returning.
  const locale_t avant = uselocale(platform::cLocale());
  std::vsnprintf(out, taille, format, args);
  uselocale(avant);
}

int16_t EcrireC(TKivFile* file, const char* format, ...) {
  if (file == nullptr) return kFileParamError;
  const locale_t avant = uselocale(platform::cLocale());
  char court[512];
  va_list args;
  va_start(args, format);
  // The first vsnprintf uses up args, so a second pass over a long line needs its own copy, taken
  // beforehand.
  va_list copie;
  va_copy(copie, args);
  const int n = std::vsnprintf(court, sizeof court, format, args);
  va_end(args);
  std::string long_;
  const char* texte = court;
  // n excludes the terminator: 511 characters still fit the buffer, 512 do not and are formatted
  // again into a string of 513 bytes.
  if (n >= static_cast<int>(sizeof court)) {
    long_.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(long_.data(), long_.size(), format, copie);
    texte = long_.c_str();
  }
  va_end(copie);
  uselocale(avant);
  // A formatting failure is reported only here, once both argument lists are ended and the locale
  // is restored.
  if (n < 0) return kFileParamError;
  int32_t longueur = n;
  // An empty result counts as success without touching the file.
  return longueur == 0 ? 0 : file->Write(texte, &longueur);
}

int16_t EcrireFichierExport(const std::filesystem::path& path, uint32_t type,
                            const OptionsEcriture& options,
                            const std::function<int16_t(TKivFile*)>& ecrire) {
  return EcrireFichierSur(path, type, ecrire, options);
}
