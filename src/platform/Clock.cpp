// The clock on std::chrono's steady clock, counted from the moment the program was loaded, and
// the local date and time through localtime_r.
#include "platform/Clock.h"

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

uint32_t tickCount() {
  const int64_t us = microseconds();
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
