// The dialogs of the elements that show a library: the 3D library object (entry, scale, turn,
// repetition), the placed drawing (library drawing, PDF page or picture, with its scale and
// frame), and the heights of three vertical edges of a block that the block top tool asks for.
#pragma once

#include <cstdint>

class ElemBase;
class TKivDoc;

// Templates (the heights of three edges: kVueTroisHauteurs of the block top tool).
inline constexpr int16_t kDialAccessoire3D = 1033;
inline constexpr int16_t kDialAccessoire2D = 1038;

// The first item of the layer-setting pop-ups of the placed drawings, on their palette page and
// in their dialog (no layer setting).
inline constexpr int16_t kMessageSansReglage = 970;

// The 3D library object's dialog; a frame accessory has its own (EditHuisserie).
int16_t EditAccessoire3D(ElemBase& e, TKivDoc* doc);
// The placed drawing's dialog; its layout follows what the library entry names (a PDF page, a
// picture or a drawing of a library document).
int16_t EditAccessoire2D(ElemBase& e, TKivDoc* doc);
// The heights of the vertical edges a, b, c (0 to 3) of a block: 1 when OK changed the block; 0
// after Cancel, or when the new top could not be built (message 5, the block as it was).
int16_t EditTroisHauteurs(ElemBase& bloc, TKivDoc* doc, int16_t a, int16_t b, int16_t c);

// What the placed-drawing dialog currently shows: a PDF page, a picture (neither: a drawing).
extern uint8_t gEditedAccIsPdf;
extern uint8_t gEditedAccIsExt;

// Actions of the placed-drawing dialog.
// The library pop-up, as on the palette page: the new-entry item adds a library document, an
// option choice asks what to do with the library; the layout then follows the entry chosen, and
// the drawing and layer-setting pop-ups show that entry's lists.
void ActionAddDocAcc2Dbis(void* popup);
// The two first items (no layer setting) give the value 0.
void ActionSelectReglageCalque(void* popup);
// 'sfrm' shows 'vfrm' while ticked; 'fitc' hides 'fitv' while ticked.
void ActionShowFrame(void* boite);
void ActionFit(void* boite);
// A print-scale item "a/b" puts b / a into 'echl'.
void ActionPrintScaleSelection2D(void* popup);

// Installs the dialogs in the element dialog table (and the block top tool's), and removes them.
void InstallerDialoguesBiblio();
void RetirerDialoguesBiblio();
