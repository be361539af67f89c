// The snap grid drawn: its points fed to a geometry sink in the working plane of the sink's device.
#include "interaction/TrameTrace.h"

#include <algorithm>
#include <cmath>

#include "foundation/Liste.h"
#include "geometry/PlanProj.h"
#include "params/PreferenceApp.h"
#include "params/Trame.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

namespace {
constexpr double kRacine3 = 1.7320508075688772;
constexpr double kDeuxPi = 6.283185307179586;
constexpr int32_t kPointsParAnneau = 1000;  // at most, on each ring of the polar kind
}  // namespace

// Through OpenGL the grid is the database's grid list, compiled from DoExplosion.
void Trace(const Trame& trame, TDessin* dessin) {
  if (trame.fVisible == 0 || dessin == nullptr || dessin->GetProcDessin() == nullptr) return;
  if (dessin->UseOpenGL()) return;
  DoExplosion(trame, *dessin->GetProcDessin());
}

// Outline: each point (a, c) of the grid's own axes is turned by the grid angle, shifted by the
// origin and converted to 3D in the working plane; the point-file kind sends its world points
// unchanged.
void DoExplosion(const Trame& trame, ProcDessin& sink) {
  TDessin* dessin = sink.device;
  if (dessin == nullptr) return;
  PlanProj travail;
  dessin->GetPlanTravail(travail);
  const double ox = trame.fOrigineX.Get(), oy = trame.fOrigineY.Get(), t = trame.fAngle.Get();
  const double ct = std::cos(t), st = std::sin(t);
  const auto point = [&](double a, double c) {
    sink.ActionPnt(travail.Converti(ox + a * ct - c * st, oy + a * st + c * ct));
  };

  if (gPref != nullptr && gPref->fOrientationPlan != 0) {
    sink.ActionPlume(0, 0, gPref->fCouleurPlanTravail.GetValeur(), 0);
    XVecteur3 normale = travail.GetNormal();
    if (!normale.EstVide()) normale.Normer((trame.fPasX.Get() + trame.fPasY.Get()) / 2);
    dessin->DoExplosionVecteur(sink, travail.Converti(ox, oy), normale);
  }
  sink.ActionPlume(0, 0, trame.fCouleur.GetValeur(), 0);

  const int32_t n =
      static_cast<int32_t>(std::min<uint32_t>(trame.fEtendue.GetValeur(), INT32_MAX / 2));
  switch (trame.fType) {
    case kTrameRectangulaire: {
      const double px = trame.fPasX.Get(), py = trame.fPasY.Get();
      for (int32_t i = -n; i <= n; ++i)
        for (int32_t j = -n; j <= n; ++j) point(i * px, j * py);
      break;
    }
    case kTrameTriangulaire: {
      const double s = trame.fPasTriangle.Get();
      for (int32_t i = -n; i <= n; ++i)
        for (int32_t j = -n; j <= n; ++j) point(i * s + j * s / 2, j * s * kRacine3 / 2);
      break;
    }
    case kTramePolaire: {
      const double q = trame.fPasAngle.Get(), r = trame.fPasRayon.Get();
      // A zero angle step would put every point of a ring in one place: one point a ring.
      const int32_t m =
          q > 0 ? static_cast<int32_t>(std::min(std::floor(kDeuxPi / q), 1.0 * kPointsParAnneau))
                : 1;
      for (int32_t k = 0; k < n; ++k)
        for (int32_t i = 0; i < m; ++i) point(k * r * std::cos(i * q), k * r * std::sin(i * q));
      break;
    }
    case kTrameFichier: {
      Table* points = trame.GetPoints();
      if (points == nullptr) break;
      for (uint32_t i = 1; i <= points->GetNbElem(); ++i)
        sink.ActionPnt(*static_cast<const XPoint3*>(points->GetElementFast(i)));
      break;
    }
    default: break;
  }
}
