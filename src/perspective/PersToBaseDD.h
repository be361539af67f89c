// The visible result of a perspective or section run written into another database as ordinary
// elements.
#pragma once

#include <cstdint>

class BaseDD;
class PersParam;
class PrmPers;
class Projection;

// The visible result of a run on the source base, written into the target as elements, lit when
// the settings ask for shadows, together with what they need of the source: its saved views, its
// layers (every one active), hatch, dimension and text styles and length unit. 0; -1 without an
// output group or without room in the target, which is then left as it was.
int16_t PersToBaseDD(BaseDD& source, BaseDD* target, PrmPers* prm, const PersParam* settings,
                     Projection* projection);
