// The journey a plan larger than a page printed in tiles and read back from the PDF.
#include <gtest/gtest.h>

#include "journey/Journey.h"
