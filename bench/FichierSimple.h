// What the document benchmarks share: a database written as a whole document file, the document
// read again into a database that holds it, and the baselines — the same number of bytes written
// to a file with one stdio write, and the same document file read with stdio in large blocks: as
// fast as a plain write and a plain read of those bytes go.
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

// The bytes written to a new file at `chemin` with one fwrite, the file closed: the fastest plain
// way to put that many bytes in a file, against which the document's writer is measured.
inline void EcrireSimple(benchmark::State& state, const std::vector<uint8_t>& octets,
                         const std::filesystem::path& chemin) {
  for (auto _ : state) {
    FILE* f = std::fopen(chemin.c_str(), "wb");
    if (f == nullptr) {
      state.SkipWithError("open failed");
      break;
    }
    const size_t n = std::fwrite(octets.data(), 1, octets.size(), f);
    if (std::fclose(f) != 0 || n != octets.size()) state.SkipWithError("short write");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(octets.size()));
  std::filesystem::remove(chemin);
}

// The document at `chemin` read again into a database that already holds it, as reverting to the
// saved document does: the old records are emptied and the file read. One read first, outside the
// timing, fills the database and takes the memory the records need, so that every timed iteration
// does the same work; the first read into a fresh database is LirePremiereFois. `nb` elements
// expected.
inline void RelireDocument(benchmark::State& state, const std::filesystem::path& chemin,
                           uint32_t nb) {
  BaseDD lue;
  lue.IBaseDD(nullptr, 0, 1);
  if (LireDocumentKiV(lue, chemin, nullptr) != 0) state.SkipWithError("read failed");
  for (auto _ : state) {
    if (LireDocumentKiV(lue, chemin, nullptr) != 0) state.SkipWithError("read failed");
  }
  if (lue.GetNbElem() != nb) state.SkipWithError("elements missing");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(chemin)));
}

// The file at `chemin` read with stdio in blocks of 1 MiB into `lu`, already the file's size (as
// the document reader keeps its read blocks from read to read): the bytes read, or -1 when the
// file cannot be opened.
inline int64_t LireEnBlocs(const std::filesystem::path& chemin, std::vector<uint8_t>& lu) {
  constexpr size_t kBloc = size_t{1} << 20;
  FILE* f = std::fopen(chemin.c_str(), "rb");
  if (f == nullptr) return -1;
  size_t at = 0;
  while (at < lu.size()) {
    const size_t n = std::fread(lu.data() + at, 1, std::min(kBloc, lu.size() - at), f);
    if (n == 0) break;
    at += n;
  }
  std::fclose(f);
  return static_cast<int64_t>(at);
}

// The document file at `chemin` read whole into a buffer of its size: the bytes the document read
// takes from the file, at the speed of a plain read.
inline void LireSimple(benchmark::State& state, const std::filesystem::path& chemin) {
  std::vector<uint8_t> lu(std::filesystem::file_size(chemin));
  for (auto _ : state) {
    const int64_t at = LireEnBlocs(chemin, lu);
    if (at < 0) {
      state.SkipWithError("open failed");
      break;
    }
    if (static_cast<size_t>(at) != lu.size()) state.SkipWithError("short read");
    benchmark::DoNotOptimize(lu.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(lu.size()));
}

}  // namespace banc
