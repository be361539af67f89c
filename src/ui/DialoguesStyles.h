// The dialogs of a document's styles and of the application's length units: hatch style (1062),
// text style (1045), dimension style (1044) and length unit (1027), each a modal window from its
// template whose items are bound to working values, written back on OK only. Installed at the
// library's start-up into the hooks that the styles' and the units' Edit ask.
#pragma once

#include <cstdint>

#include "foundation/EValue.h"

class BaseDD;
class ElemUnite;
class StyleCotation;
class StyleHachure;
class StyleTexte;
class TKivDoc;

inline constexpr int16_t kVueStyleHachure = 1062;
inline constexpr int16_t kVueStyleTexte = 1045;

// The dialogs; 1 after OK, 0 after cancel.
int16_t EditStyleHachure(StyleHachure& style, TKivDoc* doc);
int16_t EditStyleTexte(StyleTexte& style, TKivDoc* doc);
int16_t EditStyleCotation(StyleCotation& style, TKivDoc* doc);
int16_t EditUnite(ElemUnite& unite, TKivDoc* doc);

// The contours and rooms of the base whose brush is hatch style `id` get their display lists made
// anew; the number of them.
int32_t UpdateHacStyle(BaseDD& base, uint32_t id);
// Every text and dimension of the base is marked modified; the number of them.
int32_t ActionSurTexte(BaseDD& base);

// Item actions of the dialogs.
// The hatch kind radios show the items of the kind chosen.
void ActionSelType(void* radio);
// The sample 'text' of the window shows the font and face being edited.
void DrawTextSample2(void* vue);
// The unit pop-up of the dimension style: Option on a unit opens that unit's dialog.
void ActionUniteStyle(void* popup);
// The text style pop-up of the dimension style: its first item adds a style, which the pop-up then
// shows; Option on a style opens that style's dialog.
void ActionTextStyle(void* popup);
// The fraction field: the sub-units box shows only for a decimal unit.
void ActionFraction(void* champ);
// The unit dialog's try button: the sample metre shown in the unit as now edited.
void ActionUpdate(void* bouton);

// Font and face being edited in the text style dialog, and the text of its sample.
extern EShort gPoliceIndex;
extern int16_t gPoliceFace;
extern EVStr gSampleTexte;

// The text style exchange commands of the document: 1497 reads a style file into the document's
// text styles, 1498 writes them to one; the text palette's style pop-up is refreshed after either.
inline constexpr int16_t kCommandeImporterStylesTexte = 1497;
inline constexpr int16_t kCommandeExporterStylesTexte = 1498;
int16_t TextStylesImportExportText(TKivDoc& doc, int16_t commande);

// The dialogs in the styles' hooks, and the exchange commands in the command table.
void InstallerDialoguesStyles();
void RetirerDialoguesStyles();
