// Surroundings of the tests that touch real files: a fresh temporary folder set as $KIV_HOME for
// the life of a test, and whole files read back as text or bytes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "support/ScopedEnv.h"

namespace kivtest {

// A fresh folder <temp>/kiv-<prefix>-<pid>-<suite>-<test>, emptied first and removed at the end.
// $KIV_HOME names it, or its sub-folder `home` when one is given (made too), until the end.
class TempHome {
 public:
  explicit TempHome(const std::string& prefix, const std::filesystem::path& home = {}) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "kiv-" + prefix + "-" + std::to_string(getpid());
    if (info != nullptr) name += std::string("-") + info->test_suite_name() + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    root_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(root_);
    const std::filesystem::path folder = home.empty() ? root_ : root_ / home;
    std::filesystem::create_directories(folder);
    env_.set("KIV_HOME", folder.string());
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;
  ~TempHome() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  ScopedEnv env_;
};

// The whole file as text or as bytes; empty when it cannot be read.
inline std::string FileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

inline std::vector<uint8_t> FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace kivtest
