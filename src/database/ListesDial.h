// The windows of the section and library entry dialogs belong to the palettes and dialogs library,
// above the database: ElemCoupe::Edit and ElemBddListe::Question ask the hooks that library
// installs at start-up. Without them the section dialog asks the name alone and the library entry
// dialog is the plain one of its own template.
#pragma once

#include <cstdint>

class ElemBddListe;
class ElemCoupe;
class TKivDoc;

// The saved-section dialog: 1 when OK wrote the name and the section parameters, 0 otherwise.
using DialogueCoupe = int16_t (*)(ElemCoupe& coupe, TKivDoc* doc);
// The library entry dialog: the identifier of the button that closed it.
using DialogueBdd = uint32_t (*)(ElemBddListe& entree, TKivDoc* doc);

// Null puts the plain dialog back.
void InstallerDialogueCoupe(DialogueCoupe dialogue);
DialogueCoupe DialogueCoupeInstalle();
void InstallerDialogueBdd(DialogueBdd dialogue);
DialogueBdd DialogueBddInstalle();
