// The snap grid drawn through a device: the grid record (params/Trame.h) knows no device.
#pragma once

class ProcDessin;
class TDessin;
class Trame;

// When the grid is visible, draws it through the drawing's geometry sink (under the model at every
// full redraw).
void Trace(const Trame& trame, TDessin* dessin);
// Feeds the grid's points to a sink, in the working plane of the sink's device: first the working
// plane's normal at the grid origin when the application asks for it, then each point in the
// grid's colour: (2n + 1)^2 points of the rectangular and triangular kinds, n rings of the polar
// kind, the table's points of the point-file kind. Nothing without a device.
void DoExplosion(const Trame& trame, ProcDessin& sink);
