// Replays stored inputs through a harness: each argument is a folder (every file in it, in name
// order, hidden files skipped) or a file. A fault stops the program under the sanitizers. A named
// folder or file that is not there, or a replay that finds no input at all, fails: a renamed or
// emptied folder must not turn a replay green.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Harnais.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::vector<fs::path> entrees;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    const fs::path p(argv[i]);
    if (fs::is_directory(p, ec)) {
      for (const fs::directory_entry& e : fs::directory_iterator(p, ec))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.')
          entrees.push_back(e.path());
    } else if (fs::is_regular_file(p, ec)) {
      entrees.push_back(p);
    } else {
      std::fprintf(stderr, "%s: no such folder or file\n", argv[i]);
      return 1;
    }
  }
  if (entrees.empty()) {
    std::fprintf(stderr, "no input to replay\n");
    return 1;
  }
  std::sort(entrees.begin(), entrees.end());
  for (const fs::path& p : entrees) {
    std::ifstream in(p, std::ios::binary);
    const std::vector<uint8_t> octets((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(octets.data(), octets.size());
  }
  std::printf("%zu inputs replayed\n", entrees.size());
  return 0;
}
