// The drawing dialogs are windows of the palettes and dialogs library, which sits above the
// database: ElemD::Edit and ElemD::Edit2 ask this hook, which that library fills at start-up.
// Without it they fall back on the plain value dialog.
#pragma once

#include <cstdint>

class ElemD;
class TKivDoc;

// The dialog of a named drawing (the short one when `court`); 1 when OK wrote the values.
using DialogueElemD = int16_t (*)(ElemD& dessin, TKivDoc* doc, bool court);

// Null removes it.
void InstallerDialogueElemD(DialogueElemD dialogue);
DialogueElemD DialogueElemDInstalle();
