// The roof generator: a hipped roof over the region the walls close around a point.
#pragma once

#include <cstdint>

class BaseDD;
class XPoint3;
class XVecteur3;

// A hipped roof over the region GenererSurface finds: the outline's eaves pushed out by
// overhang, its panes rising at angle, one face mesh of the roof attribute added as a user step;
// 0, or the failing step's code.
int16_t GenererRoof(BaseDD& base, const XPoint3& point, const XVecteur3& normal,
                    const XVecteur3& extent, double angle, double overhang);
