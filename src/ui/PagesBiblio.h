// The palette pages of the library objects (3D accessories, door and window frames, placed 2D
// drawings) and the actions of their library pop-ups.
#pragma once

#include <cstdint>

class PalKiV;

// Library object pages: their items bound to Acc3Param, HuiParam and Acc2Param. The object and
// frame pages offer the starter library to a drawing that names none of their kind.
void InitPalAcc(PalKiV& palette);
void InitPalHui(PalKiV& palette);
void InitPalAcc2D(PalKiV& palette);
// The library pop-ups: item 1 adds a library, a plain choice makes it current, an option choice
// asks what to do with it (open, remove when nothing uses it, locate again, read again).
void ActionAddDocAcc(void* popup);
void ActionAddDocAcc2D(void* popup);
// Refreshes after a library change: the preview of 'popa' or 'poph', and the drawing and
// layer-setting pop-ups of the placed-drawing page, filled from the chosen library.
void UpdatePalAcc(PalKiV& palette);
void UpdatePalHui(PalKiV& palette);
void UpdatePalAcc2D(PalKiV& palette);
