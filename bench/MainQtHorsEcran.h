// The entry of the benchmarks that draw through the toolkit: the source resource bundle and a
// temporary home unless the caller gave them, a toolkit on the offscreen platform for the text of
// the drawings. Included once, by the benchmark's own file.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "EnvironnementBanc.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path home = banc::PreparerEnvironnement();
  QGuiApplication toolkit(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(home);
  return 0;
}
