// The drawing view's OpenGL switch (commands of the View menu).
#pragma once

#include <cstdint>

inline constexpr int16_t kCommandeSansOpenGL = 32270;   // plain drawing
inline constexpr int16_t kCommandeLignesOpenGL = 32271;  // OpenGL lines
inline constexpr int16_t kCommandeFacesOpenGL = 32272;   // OpenGL shaded faces

void EnregistrerOpenGL();
