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
