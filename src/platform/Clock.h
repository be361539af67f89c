// The clock: ticks of 1/60 second and microseconds on the steady clock, counted from the start of
// the process, and the local date and time of day.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

// Ticks of 1/60 s since the process started; wraps around modulo 2^32.
uint32_t tickCount();

// Microseconds since the process started (steady, never goes back).
int64_t microseconds();
// The same on the coarse clock: a few milliseconds of resolution, for what is asked many times a
// second (a tick, whether a run's windows are due to be served), at a seventh of the cost.
int64_t coarseMicroseconds();

// The local date and time of now, or of a given time (as localtime_r gives them: years since 1900,
// months from 0).
std::tm localDateTime();
std::tm localDateTime(std::time_t when);

}  // namespace platform
