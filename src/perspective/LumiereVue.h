// The light of the "light from the view" shading mode: a direction taken from the viewing
// direction, raised 45 degrees and turned 44 degrees aside, so that the faces seen square on are
// lit from over the viewer's shoulder.
#pragma once

#include "geometry/XPoint3.h"

// versObservateur: from the target towards the observer (the stored direction of a parallel view).
// Only its horizontal part counts unless it is exactly (0, 0, 1), when (0, 1, 0) is the up vector.
XVecteur3 DirectionLumiereVue(const XVecteur3& versObservateur);
