// The drawing view's OpenGL switch (commands of the View menu).
#pragma once

#include <cstdint>

inline constexpr int16_t kCommandeSansOpenGL = 32350;   // plain drawing
inline constexpr int16_t kCommandeLignesOpenGL = 32351;  // OpenGL lines
inline constexpr int16_t kCommandeFacesOpenGL = 32352;   // OpenGL shaded faces

class TKivDoc;

void EnregistrerOpenGL();

// When the document's view draws through OpenGL: releases its context, sets it up again and has
// every list compiled anew in the next frame (a change of pixel format). Nothing otherwise.
void ReconstruireContexteGL(TKivDoc& doc);
