// The entry every harness defines: one input, read by one of the program's readers. libFuzzer
// calls it in the fuzzing build; the replay program calls it on the stored inputs in the tests.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A scratch folder of this process alone, made on first use in the temporary folder and removed
// with all it holds when the process exits: fuzzing workers and replays running side by side, or
// another user's, never write into each other's files.
inline const std::filesystem::path& DossierDuProcessus() {
  static const std::filesystem::path dossier = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string modele = (base / "kiv-fuzz-XXXXXX").string();
    if (mkdtemp(modele.data()) == nullptr) abort();
    return std::filesystem::path(modele);
  }();
  // Registered once the folder's name is made, so that it runs before that name is destroyed.
  static const bool nettoyage = std::atexit([] {
    std::error_code ignore;
    std::filesystem::remove_all(DossierDuProcessus(), ignore);
  }) == 0;
  (void)nettoyage;
  return dossier;
}
