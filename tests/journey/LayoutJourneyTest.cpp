// The journey a layout sheet with placed drawings, printed and read back from the PDF.
#include <gtest/gtest.h>

#include "journey/Journey.h"
