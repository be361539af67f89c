// The journey a section through a two-storey house, on screen and printed.
#include <gtest/gtest.h>

#include "journey/Journey.h"
