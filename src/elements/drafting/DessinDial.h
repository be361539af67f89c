// The property dialogs of the drafting elements are made by the palettes and dialogs library, which
// sits above this one: it installs here, at its start-up, one dialog function per element type, and
// each drafting element's Edit calls the one of its type.
#pragma once

#include <cstdint>

class ElemBase;
class TKivDoc;

// Poses the property dialog of `e`; 1 after OK, 0 after cancel.
using DialogueElementDessin = int16_t (*)(ElemBase& e, TKivDoc* doc);

// Installs (or removes, with null) the dialog of the elements of type code `type`.
void InstallerDialogueDessin(uint32_t type, DialogueElementDessin dialogue);
DialogueElementDessin DialogueDessin(uint32_t type);

// The dialog installed for e's type; without one, the root's answer (no dialog).
int16_t EditerElementDessin(ElemBase& e, TKivDoc* doc);
