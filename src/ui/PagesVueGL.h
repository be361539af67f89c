// The OpenGL shading page of the palettes: the drawing mode of the document's view and the
// lighting and options of the shaded view.
#pragma once

class PalKiV;

void InitPalOpenGL(PalKiV& palette);
