// The clock on std::chrono's steady clock, counted from the moment the program was loaded, and
// the local date and time through localtime_r.
#include "platform/Clock.h"

#include <time.h>

#include <algorithm>
#include <chrono>

namespace platform {

namespace {

using Steady = std::chrono::steady_clock;

// The start of the counts: read during static initialisation, before main, or earlier still when
// another initialiser asks the clock first.
Steady::time_point start() {
  static const Steady::time_point t = Steady::now();
  return t;
}
[[maybe_unused]] const Steady::time_point gStartedAtLoad = start();

}  // namespace

int64_t microseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - start()).count();
}

int64_t coarseMicroseconds() {
  static const int64_t debut =
      std::chrono::duration_cast<std::chrono::microseconds>(start().time_since_epoch()).count();
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return std::max<int64_t>(0, static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000 - debut);
}

// Ticks are asked for between the elements of every redraw: the coarse clock (a few milliseconds
// of resolution, well within a tick) answers without the cost of the precise one.
uint32_t tickCount() {
  const int64_t us = coarseMicroseconds();
  // 60 ticks per second: us * 60 / 1e6, kept in 64 bits, then wrapped to 32 bits.
  return static_cast<uint32_t>(
      static_cast<uint64_t>(us / 1000000 * 60 + us % 1000000 * 60 / 1000000));
}

std::tm localDateTime(std::time_t when) {
  std::tm out{};
  if (localtime_r(&when, &out) == nullptr) out = std::tm{};
  return out;
}

std::tm localDateTime() { return localDateTime(std::time(nullptr)); }

}  // namespace platform
