// Writes the window frame of the journeys as a library document, with the program's own writer:
//   journey_casement FILE
// Two leaves 45 cm wide, 5 cm deep and 1 m high with a gap of 10 cm between them: the frame is
// 1 m × 5 cm × 1 m, and its gap shows where it lies in a plan, an elevation or a shaded view.
#include <cstdio>

#include "journey/EcritureBatiment.h"

namespace {

constexpr double kMetre = 100000.0;

XPoint3 M(double x, double y, double z) { return XPoint3(x * kMetre, y * kMetre, z * kMetre); }

void Vantail(BaseDD& base, double x0, double x1) {
  const XPoint3 bas[4] = {M(x0, 0, 0), M(x0, 0.05, 0), M(x1, 0.05, 0), M(x1, 0, 0)};
  const XPoint3 haut[4] = {M(x0, 0, 1), M(x0, 0.05, 1), M(x1, 0.05, 1), M(x1, 0, 1)};
  AjouterBlocOuOuverture(base, kTypeBloc, sizeof(Bloc), bas, haut, 0);
}

}  // namespace

int main(int argc, char** argv) {
  return EcrireBatimentSelonArguments(argc, argv, [](BaseDD& base) {
    Vantail(base, 0, 0.45);
    Vantail(base, 0.55, 1.0);
    base.Unlock();
  });
}
