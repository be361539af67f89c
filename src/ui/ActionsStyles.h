// The actions of the style pop-ups of the palettes (dimension style, text style, hatch): the first
// item adds a style, Option on a style opens its dialog, Option-Shift deletes it unless something
// uses it.
#pragma once

#include <cstdint>

// Messages: the question before a style is deleted, and the refusal of a style in use.
inline constexpr int16_t kMessageSupprimerStyle = 940;
inline constexpr int16_t kMessageStyleUtilise = 941;

// The dimension style pop-up of the dimension page ('styl', CotaParam).
void ActionAddStyleCotation(void* popup);
// The text style pop-up of the text page ('styl', TexteParam); the sample follows.
void ActionAddStyleTexte(void* popup);
// The hatch pop-up of the contour page ('hach', ContourParam).
void ActionAddHachure(void* popup);
