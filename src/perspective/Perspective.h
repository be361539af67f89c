// Start-up of the perspective generation: what the element folders below wait for from it (the
// room detector of the automatic rooms).
#pragma once

#include <cstdint>

class BaseDD;
class XPoint3;
class XVecteur3;

// 0.
int16_t PerspectiveAtLaunch();
void PerspectiveAtExit();

// The room detector of the automatic rooms, which the start-up installs for them: the region that
// GenererSurface (GenerationSurface.h) finds, bounded only by the blocks that stand on the plane
// through the point or rise through it. A block wholly at or below that plane (the floor under the
// room, the storey below) does not bound the room; for a roof over the walls' tops they do, so
// GenererSurface keeps every block.
int16_t GenererSurfacePiece(BaseDD& base, const XPoint3& point, const XVecteur3& normal,
                            const XVecteur3& extent, int32_t max, XPoint3* out, int32_t& count,
                            double& area);
