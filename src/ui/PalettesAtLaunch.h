// Start-up of the palettes: the palette and picture button classes registered with the framework,
// the document's preparation and opening of palettes installed, and the palette commands.
#pragma once

#include <cstdint>

int16_t PalettesUIAtLaunch();

namespace platform {
class Window;
}

// The refresh the document asks of its palettes: the bound items of key cle (all for 0).
void RafraichirPalKiV(platform::Window& fenetre, uint32_t cle);
