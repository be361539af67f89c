// The selection-criteria page of the palettes: the attributes an element must have, and the
// buttons that select, add or remove every element that has them.
#pragma once

class PalKiV;

void InitPalSelCrit(PalKiV& palette);
// 'adds' adds the matching elements to the selection, 'subs' removes them from it, 'only' makes
// them the selection.
void ActionSelectCriteria(void* bouton);
