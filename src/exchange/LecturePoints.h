// One line of an imported point file: three decimal numbers x y z in millimetres at its start,
// separated by blanks and read in the C locale; what follows them is ignored.
#pragma once

#include <cstdint>

#include "geometry/XPoint3.h"

// The point of a line in the model's unit (tenths of a millimetre). False when the line does not
// start with three numbers, or when one of them is no finite coordinate ("nan", "inf", or so large
// that it becomes infinite in the model's unit).
bool LirePointLigne(const char* ligne, XPoint3& point);

class TKivDoc;

// Imports points from a text file the user chooses: one point per line, three numbers x y z in
// millimetres; a line with fewer numbers is skipped. The whole import is one undo step. The status
// of the file's reading.
int16_t ReadTextPointFile(TKivDoc& doc);

// The lines of the last point file read that gave no point (blank lines aside); the import then
// leaves the message that counts them on the message line.
int32_t LignesSauteesPoints();
