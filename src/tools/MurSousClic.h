// The wall a click means, for the tools that act on a wall by a click on or beside it (openings,
// joins): the block the point lies in, else the block one of whose sides passes nearest the point
// in the working plane, within the pick radius. A click a few pixels off a face takes that wall.
#pragma once

#include <cstdint>

class BaseDD;
class TDessin;
class XPoint3;

// The sides a pick may come by, as a mask of face numbers.
constexpr uint32_t kCotesLongs = (1u << 0) | (1u << 2);  // the long sides of a wall (0 and 2)
constexpr uint32_t kCotesVerticaux = 0xF;                // the long sides and the ends (0 to 3)

struct MurClique {
  uint32_t id = 0;
  int32_t face = -1;  // the side nearest the click among `cotes`
};

// The block the point lies in, else the one whose side in `cotes` passes nearest the point where
// the working plane cuts it, within `rayon`. The side is the one of that block whose trace passes
// nearest the point; for a block the working plane does not cut, the point inside it, its nearer
// long side. No wall: id 0. The database is left unlocked.
MurClique MurSousPoint(BaseDD& base, TDessin& d, const XPoint3& p, double rayon,
                       uint32_t cotes = kCotesLongs);
