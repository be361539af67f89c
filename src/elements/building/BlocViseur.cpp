// The pick sight on a block: its box first, then its six faces (bottom, the four sides, top) as
// quadrilaterals; the nearest point is the faces' point nearest the sighted line, the earlier face
// on a tie.
#include "elements/building/BlocViseur.h"

#include <cstdint>

#include "elements/building/Bloc.h"
#include "elements/building/BlocContourFace.h"
#include "hiddenline/Viseur.h"

namespace {

void Face(const Bloc& b, int32_t i, XPoint3* t) {
  XPoint3 bas[4], haut[4];
  b.GetPtBasHaut(bas, haut);
  Contour1Face(bas, haut, i, t);
}

}  // namespace

bool IsInSight(Viseur& v, const Bloc& b, int32_t face) {
  XPoint3 t[4];
  Face(b, face, t);
  return v.IsInSight4(t);
}

XPoint3 GetPointProche(Viseur& v, const Bloc& b, int32_t face) {
  XPoint3 t[4];
  Face(b, face, t);
  return v.GetPointProche4(t);
}

bool IsInSight(Viseur& v, const Bloc& b) {
  XPoint3 mini, maxi;
  if (const_cast<Bloc&>(b).GetEncombrement(&mini, &maxi) && !v.IsInSightEnv(mini, maxi))
    return false;
  for (int32_t i = 0; i < 6; ++i)
    if (IsInSight(v, b, i)) return true;
  return false;
}

XPoint3 GetPointProche(Viseur& v, const Bloc& b) {
  XPoint3 meilleur;
  double minimum = 0.0;
  for (int32_t i = 0; i < 6; ++i) {
    const XPoint3 q = GetPointProche(v, b, i);
    const double d = v.CalculeDistanceLat(q);
    if (i == 0 || d < minimum) {
      meilleur = q;
      minimum = d;
    }
  }
  return meilleur;
}

bool Bloc::IsInSight(Viseur& sight) { return ::IsInSight(sight, *this); }
bool Bloc::GetPointProche(Viseur& sight, XPoint3* out) {
  *out = ::GetPointProche(sight, *this);
  return true;
}
double Bloc::DistanceOeil(Viseur& sight) {
  return sight.CalculeDistanceOeil(sight.CalculPosViseur(::GetPointProche(sight, *this)));
}
double Bloc::DistanceLat(Viseur& sight) {
  return sight.CalculeDistanceLat(::GetPointProche(sight, *this));
}
