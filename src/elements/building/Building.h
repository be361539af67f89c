// Start-up of the building elements: registers their classes by type code and installs what the
// database's joints, edit actions and consistency check need of blocks and multi-faces.
#pragma once

#include <cstdint>

class Bloc;

// Registers Bloc (1) and MultiFace (0x10000004, and 4 for the 1999 record), and installs the joint
// services (SetServicesRaccord), the block edit services of actions (SetServicesActionBloc) and
// the block and multi-face checks (SetServicesControle). 0 on success.
int16_t BuildingAtLaunch();

// The geometric cores of the T and L joints.
// T: face fa of block a goes onto the plane of face fb of block b; true on success.
bool IntersectionBlocT(Bloc* a, Bloc* b, int16_t fa, int16_t fb);
// L: both blocks are trimmed to their mitre plane; the first face number gets the kept side in its
// high byte. On failure both blocks are left as they were.
bool IntersectionBlocL(Bloc* a, Bloc* b, int16_t* fa, int16_t* fb);
