// The interaction library starts and ends with the application.
#include <gtest/gtest.h>

#include "interaction/InteractionAtLaunch.h"

TEST(InteractionStartUp, StartsAndEnds) {
  EXPECT_EQ(InteractionAtLaunch(), 0);
  InteractionAtExit();
}
