// Start-up of the palettes: the palette and picture button classes registered with the framework,
// the document's preparation and opening of palettes installed, and the palette commands.
#pragma once

#include <cstdint>

int16_t PalettesUIAtLaunch();
