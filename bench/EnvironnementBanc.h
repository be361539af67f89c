// The environment of a benchmark that runs the program's own code: the source resource bundle and
// a home folder of the process's own unless the caller gave them, the toolkit on the offscreen
// platform. The folder made is given back, for the caller to remove at its end.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace banc {

inline std::filesystem::path PreparerEnvironnement() {
  namespace fs = std::filesystem;
  setenv("KIV_RESOURCES", KIV_SOURCE_RESOURCES, 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const fs::path home = fs::temp_directory_path() / ("kiv-bench-" + std::to_string(getpid()));
  fs::create_directories(home);
  setenv("KIV_HOME", home.c_str(), 0);
  return home;
}

}  // namespace banc
