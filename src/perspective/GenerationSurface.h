// The room detector: the region of the plan around a point that the walls close.
#pragma once

#include <cstdint>

class BaseDD;
class XPoint3;
class XVecteur3;

// The region of the plan around point bounded by the walls: a rectangle centred on point,
// perpendicular to normal, of half-extents the projections of extent on its axes (a square of
// half-side |extent| when flat), less every block's interior, kept around point; its outline (at
// most max points) and area; 0. (GenererSurfacePiece, Perspective.h, leaves out the blocks under
// the plane.)
int16_t GenererSurface(BaseDD& base, const XPoint3& point, const XVecteur3& normal,
                       const XVecteur3& extent, int32_t max, XPoint3* out, int32_t& count,
                       double& area);
