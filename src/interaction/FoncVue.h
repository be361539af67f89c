// The view commands (3000 to 3022, 32200 to 32345): which camera slot the drawing view shows, the
// preset elevations and axonometric directions, the arrow-key moves of the observer (turn, tilt,
// slide, advance), re-centring the camera, aiming it at the pointer and the views palette.
#pragma once

#include <cstdint>

class TDessin;
class TKivDoc;

// The view commands: 0 served, 2 not served (also in a layout document, except 32243, and without
// a drawing device), or the failure of a tool's initialisation.
int16_t DoCmdPlan(TKivDoc& doc, int16_t commande);

// Turns (32211 clockwise seen from above, 32212 counter-clockwise) or tilts (32213 up, 32214
// down) the observer about the target by the angle step of the projection parameters. False, and
// the camera unchanged, when the move would flip the horizontal direction of view or (tilts)
// carry the observer onto or across the vertical through the target.
bool ChangeDirObs(TKivDoc& doc, int16_t commande, TDessin* dessin);
// Moves observer and target together by the step along the line of sight: 32215 forward, 32216
// back. 0.
int16_t ChangeObs(TKivDoc& doc, int16_t commande, TDessin* dessin);
// Slides observer and target together by the step: 32231 left, 32232 right, 32233 up, 32234
// down, as the view sees them. 0.
int16_t ChangeObsCible(TKivDoc& doc, int16_t commande, TDessin* dessin);

// Registers the view commands in the tool command table.
void EnregistrerVues();
