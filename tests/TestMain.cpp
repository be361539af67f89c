// Entry point of every test program: gives the tests their environment (the source resource bundle,
// Qt's offscreen platform) unless the caller set it, and hands LeakSanitizer the list of leaks that
// belong to the system libraries under us (tests/lsan.supp), then runs the tests.
//
// Whatever the libraries under us write for the user (the file dialog's settings, font and shader
// caches, the toolkit's runtime folder) goes to a temporary home of the test program, removed when
// it ends: the XDG folders point into it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace {
// Plain storage: the leak check runs after static destructors, so no std::string may hold this.
char gLeakSuppressions[4096];

// <temp>/kiv-test-<pid>, with one folder per XDG variable; its path.
std::filesystem::path UserFoldersInTemporaryHome() {
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / ("kiv-test-" + std::to_string(getpid()));
  fs::remove_all(home);
  const struct {
    const char* variable;
    const char* folder;
  } folders[] = {
      {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"},    {"XDG_DATA_HOME", "data"},
      {"XDG_STATE_HOME", "state"},   {"XDG_RUNTIME_DIR", "runtime"},
  };
  for (const auto& f : folders) {
    const fs::path path = home / f.folder;
    fs::create_directories(path);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
    setenv(f.variable, path.c_str(), 1);
  }
  return home;
}
}  // namespace

extern "C" const char* __lsan_default_suppressions() { return gLeakSuppressions; }

int main(int argc, char** argv) {
  std::ifstream in(KIV_LSAN_SUPPRESSIONS);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string list = text.str();
  list.copy(gLeakSuppressions, sizeof gLeakSuppressions - 1);
  setenv("KIV_RESOURCES", KIV_TEST_RESOURCES, 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::filesystem::path home = UserFoldersInTemporaryHome();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return result;
}
