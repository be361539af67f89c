// The pick sight on a block: its box first, then its six faces (bottom, the four sides, top).
#pragma once

#include <cstdint>

#include "geometry/XPoint3.h"

class Bloc;
class Viseur;

// A block by its box, then its six faces; one face by its number.
bool IsInSight(Viseur& v, const Bloc& b);
XPoint3 GetPointProche(Viseur& v, const Bloc& b);
bool IsInSight(Viseur& v, const Bloc& b, int32_t face);
XPoint3 GetPointProche(Viseur& v, const Bloc& b, int32_t face);
