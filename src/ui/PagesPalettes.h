// The page initialisers of the palettes: each binds the items of its palette to a parameter block
// of the palette's document (building, drafting, view and selection pages), and the actions those
// pages attach to their items.
#pragma once

#include <cstdint>

class PalKiV;

using InitPage = void (*)(PalKiV& palette);

// The page of a palette id and its title message; false for an id without one (no page, title
// unchanged).
bool PageDeLaPalette(uint32_t id, InitPage* page, int16_t* titre);

// The opening page: which of sill, height and lintel is computed; and the computation after one of
// them was typed.
void ActionCalculAHL(void* radio);
void ActionAlegeLinteau(void* champ);
// The contour page: a plain interior shows its colour, else its hatch.
void ActionCheckBoxContour(void* boite);
// The text page, and its sample: the text field 'text' of the view's window shown in the text
// style, size and colour of the next text.
void InitPalTexte(PalKiV& palette);
void DrawTextSample(void* vue);
// The font size of the text samples; 0 is the system's size.
extern int16_t gSampleTexteSize;
