// Entry point of every test program: gives the tests their environment (the source resource bundle,
// Qt's offscreen platform) unless the caller set it, and hands LeakSanitizer the list of leaks that
// belong to the system libraries under us (tests/lsan.supp), then runs the tests.
//
// Whatever the libraries under us write for the user (the file dialog's settings, font and shader
// caches, the toolkit's runtime folder) goes to a temporary home of the test program, removed when
// it ends: the XDG folders point into it.
//
// Skipped tests. Under CTest (KIV_SKIP_RETURN_CODE set) a run where tests skipped and none failed
// ends with that code, which CTest reports as skipped. The exit code tells it, not the output:
// CTest would take a run whose output shows a skip for skipped even beside a failure, while a
// code that only a clean run gives still leaves a leak found at exit to fail it. Under `make test`
// (KIV_STRICT_SKIPS=1) a skip not listed in tests/allowed-skips.txt fails the run.
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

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

// Why a test skipped: the message of its skip, or that of its suite's set-up.
std::string SkipReason(const testing::TestResult& result) {
  for (int i = 0; i < result.total_part_count(); ++i) {
    const testing::TestPartResult& part = result.GetTestPartResult(i);
    if (part.skipped()) return part.message();
  }
  return "";
}

// The patterns of the allow-list (`Suite.Test` with * and ?, then the reason); false if it cannot
// be read.
bool AllowedSkips(std::vector<std::string>& patterns) {
  std::ifstream in(KIV_ALLOWED_SKIPS);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string pattern;
    if (words >> pattern && pattern[0] != '#') patterns.push_back(pattern);
  }
  return true;
}

// Prints each skipped test that the allow-list does not hold; false if there is one.
bool SkipsAllowed(const testing::UnitTest& tests) {
  std::vector<std::string> patterns;
  if (!AllowedSkips(patterns)) {
    std::printf("cannot read the list of allowed skips %s\n", KIV_ALLOWED_SKIPS);
    return false;
  }
  bool allowed = true;
  for (int i = 0; i < tests.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *tests.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const testing::TestInfo& test = *suite.GetTestInfo(j);
      if (!test.result()->Skipped()) continue;
      const std::string name = std::string(suite.name()) + "." + test.name();
      bool listed = false;
      for (const std::string& p : patterns)
        listed = listed || fnmatch(p.c_str(), name.c_str(), 0) == 0;
      if (listed) continue;
      std::string reason = SkipReason(*test.result());
      if (reason.empty()) reason = SkipReason(suite.ad_hoc_test_result());
      std::printf("%s skipped (%s), and it is not in %s: a run of make test must run it\n",
                  name.c_str(), reason.c_str(), KIV_ALLOWED_SKIPS);
      allowed = false;
    }
  }
  return allowed;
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
  int result = RUN_ALL_TESTS();
  const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
  if (tests.skipped_test_count() > 0) {
    const char* strict = std::getenv("KIV_STRICT_SKIPS");
    if (strict != nullptr && std::string(strict) == "1" && !SkipsAllowed(tests)) result = 1;
    const char* code = std::getenv("KIV_SKIP_RETURN_CODE");
    if (result == 0 && code != nullptr && *code != '\0') result = std::atoi(code);
  }
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return result;
}
