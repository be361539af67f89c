// What a camera becomes once the projection family is known: the projection of a camera slot, and
// the view and projection matrices that the OpenGL back end loads.
#pragma once

#include <cstdint>

#include "database/Photo.h"

class Projection;
class XPlan;

// A new projection for camera slot 0 to 6, owned by the caller: the plan (0), the perspective (2)
// or an axonometric view (the others), with the plane's origin and normal as work plane. None for
// any other slot.
Projection* InitProjection(const Photo& photo, int16_t slot, const XPlan& travail);
// The view and projection matrices of the camera in slot, as OpenGL loads them (16 numbers in
// column order); largeur and hauteur are the viewport in pixels, coin1 and coin2 two opposite
// corners of the box that holds the scene.
void CalculMatrixView(const Photo& photo, int16_t slot, double m[16]);
void CalculMatrixProjection(const Photo& photo, int16_t slot, int32_t largeur, int32_t hauteur,
                            const XPoint3& coin1, const XPoint3& coin2, double m[16]);
