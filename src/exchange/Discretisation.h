// Arcs and circles of the geometry sinks as chains of points, for the export formats that know
// only straight lines: an arc through three points in steps of about 10 degrees (at least two),
// a whole circle in 36 steps of exactly 10 degrees whose last point repeats the first.
#pragma once

#include <vector>

#include "geometry/XPoint3.h"

// The n + 1 points of the arc from `debut` through `milieu` to `fin`, in the circle element's own
// steps; an arc of three aligned points is cut as the circle element cuts it.
std::vector<XPoint3> PointsArc(const XPoint3& debut, const XPoint3& fin, const XPoint3& milieu);
// The 37 points of the circle through the three points, at 0, 10, ..., 360 degrees.
std::vector<XPoint3> PointsCercle(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3);
