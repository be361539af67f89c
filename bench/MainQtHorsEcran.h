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

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  setenv("KIV_RESOURCES", KIV_SOURCE_RESOURCES, 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const fs::path home = fs::temp_directory_path() / ("kiv-bench-" + std::to_string(getpid()));
  fs::create_directories(home);
  setenv("KIV_HOME", home.c_str(), 0);
  QGuiApplication toolkit(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(home);
  return 0;
}
