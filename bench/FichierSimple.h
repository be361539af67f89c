// What the document benchmarks share: a database written as a whole document file, and the
// baselines — the same number of bytes written and read with stdio, in the 4- and 8-byte pieces a
// document is made of (one 32-bit value then one double, over and over).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "EcritureDocument.h"
#include "database/BaseDD.h"
#include "database/FichierKiV.h"
#include "foundation/TKivFile.h"

namespace banc {

// Reads the document at `chemin` into a fresh database at each iteration, as opening a document
// does (the database is made and thrown away outside the timing); `nb` elements expected.
inline void LirePremiereFois(benchmark::State& state, const std::filesystem::path& chemin,
                             uint32_t nb) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* neuve = new BaseDD;
    neuve->IBaseDD(nullptr, 0, 1);
    state.ResumeTiming();
    if (LireDocumentKiV(*neuve, chemin, nullptr) != 0) state.SkipWithError("read failed");
    state.PauseTiming();
    if (neuve->GetNbElem() != nb) state.SkipWithError("elements missing");
    delete neuve;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(chemin)));
}

inline void EcrireSimple(benchmark::State& state, const std::vector<uint8_t>& octets,
                         const std::filesystem::path& chemin) {
  for (auto _ : state) {
    FILE* f = std::fopen(chemin.c_str(), "wb");
    size_t at = 0;
    bool long_ = true;
    while (at < octets.size()) {
      const size_t n = std::min<size_t>(long_ ? 4 : 8, octets.size() - at);
      std::fwrite(octets.data() + at, 1, n, f);
      at += n;
      long_ = !long_;
    }
    std::fclose(f);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(octets.size()));
  std::filesystem::remove(chemin);
}

inline void LireSimple(benchmark::State& state, const std::vector<uint8_t>& octets,
                       const std::filesystem::path& chemin) {
  {
    FILE* f = std::fopen(chemin.c_str(), "wb");
    std::fwrite(octets.data(), 1, octets.size(), f);
    std::fclose(f);
  }
  std::vector<uint8_t> lu(octets.size());
  for (auto _ : state) {
    FILE* f = std::fopen(chemin.c_str(), "rb");
    size_t at = 0;
    bool long_ = true;
    while (at < lu.size()) {
      const size_t n = std::min<size_t>(long_ ? 4 : 8, lu.size() - at);
      if (std::fread(lu.data() + at, 1, n, f) != n) break;
      at += n;
      long_ = !long_;
    }
    std::fclose(f);
    benchmark::DoNotOptimize(lu.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(octets.size()));
  std::filesystem::remove(chemin);
}

}  // namespace banc
