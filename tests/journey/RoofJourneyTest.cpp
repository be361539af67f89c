// The journey a hipped roof seen in the axonometry presets, wire frame and hidden lines.
#include <gtest/gtest.h>

#include "journey/Journey.h"
