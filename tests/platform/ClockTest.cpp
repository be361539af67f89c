// The clock: ticks and microseconds advance together on the steady clock; local date and time
// are those of localtime_r.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/Clock.h"
#include "support/ScopedEnv.h"

using namespace platform;

TEST(Clock, TicksAndMicrosecondsAdvanceTogether) {
  const int64_t us0 = microseconds();
  const uint32_t t0 = tickCount();
  EXPECT_GE(us0, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const int64_t us1 = microseconds();
  const uint32_t t1 = tickCount();
  EXPECT_GE(us1 - us0, 60000);
  // 60 ms is at least 3 ticks; ticks never run ahead of the microseconds they are made of.
  EXPECT_GE(t1 - t0, 3u);
  EXPECT_LE(static_cast<int64_t>(t1), us1 * 60 / 1000000 + 1);
}

TEST(Clock, LocalDateTimeOfAGivenTimeFollowsTheTimeZone) {
  {
    kivtest::ScopedEnv env;
    env.set("TZ", "UTC0");
    tzset();
    // 2005-12-03 14:07:09 UTC
    std::tm t = localDateTime(static_cast<std::time_t>(1133618829));
    EXPECT_EQ(t.tm_year, 105);
    EXPECT_EQ(t.tm_mon, 11);
    EXPECT_EQ(t.tm_mday, 3);
    EXPECT_EQ(t.tm_hour, 14);
    EXPECT_EQ(t.tm_min, 7);
    EXPECT_EQ(t.tm_sec, 9);

    env.set("TZ", "CET-1");
    tzset();
    t = localDateTime(static_cast<std::time_t>(1133618829));
    EXPECT_EQ(t.tm_hour, 15);
  }  // the old time zone comes back
  tzset();
}

TEST(Clock, LocalDateTimeOfNowIsNow) {
  const std::time_t before = std::time(nullptr);
  std::tm now = localDateTime();
  const std::time_t after = std::time(nullptr);
  const std::time_t back = std::mktime(&now);
  EXPECT_GE(back, before);
  EXPECT_LE(back, after);
}
