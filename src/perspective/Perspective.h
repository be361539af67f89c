// Start-up of the perspective generation: what the element folders below wait for from it (the
// room detector of the automatic rooms).
#pragma once

#include <cstdint>

// 0.
int16_t PerspectiveAtLaunch();
void PerspectiveAtExit();
