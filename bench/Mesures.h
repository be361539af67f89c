// The processor time of the process and the median of a set of timings, for the benchmarks that
// time whole runs by hand.
#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

// The processor seconds the process has used, all its threads together.
inline double Processeur() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline double Mediane(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 == 1 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}
