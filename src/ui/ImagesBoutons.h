// The pictures of the palette buttons, drawn with our own drawing port from small vector outlines
// on a 16 x 16 grid (scaled to the button), and the bevel around a button.
#pragma once

#include <cstdint>

#include "platform/framework/View.h"

// Draws picture `numero` (the command of the button) in `r`; a picture without an outline shows
// the command's name shortened, or its number.
void DessinerImage(platform::gfx::Surface* s, const platform::Rect& r, int32_t numero, bool actif);
// Whether picture `numero` has an outline of its own.
bool ImageDessinee(int32_t numero);
// The bevel: raised (light top and left, dark bottom and right) or sunken (the reverse).
void DessinerBord(platform::gfx::Surface* s, const platform::Rect& r, bool enfonce);
