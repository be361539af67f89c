// The view items of the projection and working-plane pages: the working environment and section
// the perspective uses, and the saved working environments.
#pragma once

class PalKiV;

// The perspective's items of the projection page: 'acen', 'sens', 'plan' and 'stig'.
void InitPalProjPers(PalKiV& palette);
// The saved working environments of the working-plane page ('popg').
void InitPalGreenVues(PalKiV& palette);
void ActionGreenSelection(void* popup);
