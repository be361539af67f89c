// Writes the large building of the journeys as a document, with the program's own writer: an
// n × n grid of rooms 5 m square, walls 4.8 m × 0.2 m × 2.5 m, each with two windows.
//   journey_building N FILE
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "journey/EcritureBatiment.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: %s N FILE\n", argv[0]);
    return 2;
  }
  const int n = std::atoi(argv[1]);
  return EcrireBatiment(argv[2], [n](BaseDD& base) { GrilleMurs(base, n); });
}
