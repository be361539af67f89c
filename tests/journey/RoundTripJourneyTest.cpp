// The journey a session of mixed steps saved, reopened and saved again byte for byte; undo past its ring.
#include <gtest/gtest.h>

#include "journey/Journey.h"
