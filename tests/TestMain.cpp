// Entry point of every test program: gives the tests their environment (the source resource bundle,
// Qt's offscreen platform) unless the caller set it, and hands LeakSanitizer the list of leaks that
// belong to the system libraries under us (tests/lsan.supp), then runs the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {
// Plain storage: the leak check runs after static destructors, so no std::string may hold this.
char gLeakSuppressions[4096];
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
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
