// The journey rooms within walls on two storeys and the quantity survey read back as a table.
#include <gtest/gtest.h>

#include "journey/Journey.h"
