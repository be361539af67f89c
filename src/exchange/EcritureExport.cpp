// Formatting in the C locale and the safe export file: temporary name, flush, fsync, rename.
#include "exchange/EcritureExport.h"

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "foundation/FourCC.h"
#include "foundation/TKivFile.h"
#include "platform/FileAccess.h"

namespace {

locale_t LocaleC() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

void FormaterC(char* out, size_t taille, const char* format, va_list args) {
  if (out == nullptr || taille == 0) return;
  const locale_t avant = uselocale(LocaleC());
  std::vsnprintf(out, taille, format, args);
  uselocale(avant);
}

int16_t EcrireC(TKivFile* file, const char* format, ...) {
  if (file == nullptr) return kFileParamError;
  const locale_t avant = uselocale(LocaleC());
  char court[512];
  va_list args;
  va_start(args, format);
  va_list copie;
  va_copy(copie, args);
  const int n = std::vsnprintf(court, sizeof court, format, args);
  va_end(args);
  std::string long_;
  const char* texte = court;
  if (n >= static_cast<int>(sizeof court)) {
    long_.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(long_.data(), long_.size(), format, copie);
    texte = long_.c_str();
  }
  va_end(copie);
  uselocale(avant);
  if (n < 0) return kFileParamError;
  int32_t longueur = n;
  return longueur == 0 ? 0 : file->Write(texte, &longueur);
}

int16_t EcrireFichierExport(const std::filesystem::path& path, uint32_t type,
                            const std::function<int16_t(TKivFile*)>& ecrire) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path cible = fs::absolute(path, ec);
  if (ec || cible.filename().empty()) return kFileParamError;
  platform::removeStaleSaveTemporaries(cible);
  const fs::path temp = platform::saveTemporaryPath(cible, static_cast<int32_t>(getpid()));
  fs::remove(temp, ec);
  int16_t status = 0;
  {
    TKivFile f(type, FourCC("    "));
    f.Specify(temp);
    status = f.CreateCFile();
    if (status == 0) status = f.OpenDataFork(kPermWrite);
    if (status == 0) {
      status = ecrire(&f);
      const int16_t flush = f.Flush();
      const int16_t fermeture = f.CloseDataFork();
      if (status == 0) status = flush != 0 ? flush : fermeture;
    }
  }
  if (status == 0) {
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) status = kFileIoError;
    if (fd >= 0) ::close(fd);
  }
  if (status == 0) {
    fs::rename(temp, cible, ec);
    if (ec) status = kFileIoError;
  }
  if (status != 0) fs::remove(temp, ec);
  return status;
}
