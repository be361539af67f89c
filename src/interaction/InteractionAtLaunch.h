// Start-up and exit of the interaction library: its commands go into the tool command table, its
// hooks into the document.
#pragma once

#include <cstdint>

// 0, or -1 when a step fails.
int16_t InteractionAtLaunch();
void InteractionAtExit();
