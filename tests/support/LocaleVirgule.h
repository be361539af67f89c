// A comma-decimal locale (French) put in force for the C library's numbers for one scope, as the
// toolkit does at start-up from the user's environment. The locale is compiled for the test into
// `folder` with the system's locale compiler, so no installed locale is needed; where it cannot be
// made, active() is false and the test skips.
#pragma once

#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScopedEnv.h"

namespace kivtest {

class LocaleVirgule {
 public:
  explicit LocaleVirgule(const std::filesystem::path& folder) {
    const std::string dossier = folder.string();
    const std::string ligne = "mkdir -p '" + dossier + "' && localedef -i fr_FR -f UTF-8 '" +
                              dossier + "/fr_FR.UTF-8' 2>&1";
    if (FILE* p = popen(ligne.c_str(), "r")) {
      char tampon[512];
      size_t n = 0;
      while ((n = std::fread(tampon, 1, sizeof tampon, p)) > 0) sortie_.append(tampon, n);
      pclose(p);
    }
    env_.set("LOCPATH", dossier.c_str());
    active_ = setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
  }
  ~LocaleVirgule() { setlocale(LC_NUMERIC, "C"); }
  LocaleVirgule(const LocaleVirgule&) = delete;
  LocaleVirgule& operator=(const LocaleVirgule&) = delete;

  bool active() const { return active_; }
  // What the locale compiler said, for the reason of a skip.
  const std::string& sortie() const { return sortie_; }

 private:
  ScopedEnv env_;
  std::string sortie_;
  bool active_ = false;
};

}  // namespace kivtest
