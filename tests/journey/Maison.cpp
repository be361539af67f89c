// Writes the two-storey house of the journeys as a document, with the program's own writer:
//   journey_house FILE
// Outside 10.4 m × 8.4 m, walls 40 cm thick: a ground floor of four walls from 0 to 2.5 m with a
// door (sill 0, 0.9 m × 2.1 m) in the front wall and a window in the back wall; a slab over the
// whole outline from 2.5 to 2.7 m; a first floor of four walls from 2.7 to 5.2 m with two windows.
// The room inside each storey is 9.6 m × 7.6 m (72.96 m², perimeter 34.4 m). The front wall lies
// along y = 0, x from 0 to 10.4 m.
#include <cstdio>
#include <filesystem>

#include "journey/EcritureBatiment.h"

namespace {

constexpr double kMetre = 100000.0;

XPoint3 M(double x, double y, double z) { return XPoint3(x * kMetre, y * kMetre, z * kMetre); }

// A block whose outline is the rectangle (x0, y0)–(x1, y1), from z0 to z1; its identifier.
uint32_t Pave(BaseDD& base, double x0, double y0, double x1, double y1, double z0, double z1) {
  const XPoint3 bas[4] = {M(x0, y0, z0), M(x0, y1, z0), M(x1, y1, z0), M(x1, y0, z0)};
  const XPoint3 haut[4] = {M(x0, y0, z1), M(x0, y1, z1), M(x1, y1, z1), M(x1, y0, z1)};
  return AjouterBlocOuOuverture(base, kTypeBloc, sizeof(Bloc), bas, haut, 0);
}

// An opening of the wall `mur` that runs along x from y0 to y1: from x0 to x1, z0 to z1.
void Ouverture(BaseDD& base, uint32_t mur, double x0, double x1, double y0, double y1, double z0,
               double z1) {
  const XPoint3 bas[4] = {M(x0, y0, z0), M(x1, y0, z0), M(x1, y1, z0), M(x0, y1, z0)};
  const XPoint3 haut[4] = {M(x0, y0, z1), M(x1, y0, z1), M(x1, y1, z1), M(x0, y1, z1)};
  AjouterBlocOuOuverture(base, kTypeOuverture, sizeof(Ouv), bas, haut, mur);
}

// The four walls of a storey from z0 to z1: front and back along x, the sides between them. The
// front wall's and the back wall's identifiers.
std::pair<uint32_t, uint32_t> Etage(BaseDD& base, double z0, double z1) {
  const uint32_t avant = Pave(base, 0, 0, 10.4, 0.4, z0, z1);
  const uint32_t arriere = Pave(base, 0, 8.0, 10.4, 8.4, z0, z1);
  Pave(base, 0, 0.4, 0.4, 8.0, z0, z1);
  Pave(base, 10.0, 0.4, 10.4, 8.0, z0, z1);
  return {avant, arriere};
}

}  // namespace

int main(int argc, char** argv) {
  return EcrireBatimentSelonArguments(argc, argv, [](BaseDD& base) {
    const auto [avant, arriere] = Etage(base, 0, 2.5);
    Ouverture(base, avant, 2.0, 2.9, 0, 0.4, 0, 2.1);
    Ouverture(base, arriere, 4.0, 5.4, 8.0, 8.4, 0.9, 2.1);
    Pave(base, 0, 0, 10.4, 8.4, 2.5, 2.7);
    const auto [avant1, arriere1] = Etage(base, 2.7, 5.2);
    Ouverture(base, avant1, 6.0, 7.4, 0, 0.4, 3.6, 4.8);
    Ouverture(base, arriere1, 2.0, 3.4, 8.0, 8.4, 3.6, 4.8);
    base.Unlock();
  });
}
