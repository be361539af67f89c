// Window 1028, the typed entry of a Control-click, as a modal window of bound fields: each key
// typed in a field converts the form it belongs to into all the others and shows them at once;
// only the chosen form's fields can be typed in. Installed over the interaction library's entry.
#pragma once

#include <cstdint>

class TKivDoc;

// Poses the window on the typed entry's records (made ready by the entry); the item that ended it,
// 0 when the window could not be made (reported).
uint32_t PoserFenetreSaisieClavier(TKivDoc& doc);

void InstallerFenetreSaisieClavier();
void RetirerFenetreSaisieClavier();
