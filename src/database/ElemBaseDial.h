// The property dialogs of the elements and of the selection are windows of the palettes and
// dialogs library, which sits above the elements: an element's Edit and the database's EditAll ask
// this table, which that library fills at start-up. Without an entry the answer is the root's: no
// dialog (message 5), nothing changed.
#pragma once

#include <cstdint>

class BaseDD;
class ElemBase;
class TKivDoc;

// The dialog of one element; 1 when OK wrote the values, 0 otherwise.
using DialogueElement = int16_t (*)(ElemBase& e, TKivDoc* doc);
// The dialog of every selected element of `base` (the points-only one when `points`); 1 after OK.
using DialogueSelection = int16_t (*)(BaseDD& base, TKivDoc* doc, bool points);

// The dialog of the elements of type code `type`; null removes it. Type 0 is the dialog of every
// kind that has none of its own.
void InstallerDialogueElement(uint32_t type, DialogueElement dialogue);
DialogueElement DialogueElementDe(uint32_t type);
void InstallerDialogueSelection(DialogueSelection dialogue);
DialogueSelection DialogueSelectionInstalle();

// The heights of the vertical edges a, b, c (0 to 3) of a block, which the block top tool asks
// for; 1 when OK changed the block. Without one installed the tool changes nothing.
using DialogueHauteurs = int16_t (*)(ElemBase& bloc, TKivDoc* doc, int16_t a, int16_t b, int16_t c);
void InstallerDialogueHauteurs(DialogueHauteurs dialogue);
DialogueHauteurs DialogueHauteursInstalle();
