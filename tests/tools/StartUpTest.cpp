// The tool libraries start and end with the application.
#include <gtest/gtest.h>

#include "interaction/InteractionAtLaunch.h"
#include "tools/ToolsAtLaunch.h"

TEST(ToolsStartUp, StartsAndEnds) {
  EXPECT_EQ(InteractionAtLaunch(), 0);
  EXPECT_EQ(ToolsAtLaunch(), 0);
  ToolsAtExit();
  InteractionAtExit();
}
