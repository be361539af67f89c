// Cuts of polygons, faces and blocks by the working plane.
#include "elements/building/Section.h"

#include "elements/building/BlocGeo.h"

void Section::Init(const XPoint3& point, const XVecteur3& normale) {
  fPoint = point;
  fNormale = normale;
  fNormale.Normer(1.0);
  fPlan.Init(point, fNormale);
}

// A vertex on the plane is written once, as itself; an edge that crosses the plane strictly
// between its ends gives its crossing point.
int32_t Section::Coupe(int32_t n, const XPoint3* polygone, XPoint3* out) const {
  int32_t nb = 0;
  for (int32_t i = 0; i < n; ++i) {
    const XPoint3& p = polygone[i];
    const XPoint3& q = polygone[(i + 1) % n];
    if (fPlan.Contient(p)) {
      out[nb++] = p;
    } else if (!fPlan.Contient(q) && fPlan.IntersecteS(p, q)) {
      out[nb++] = fPlan.IntersectionI(p, q);
    }
  }
  return nb;
}

bool Section::Coupe(const XPoint3* face, ElemSec& cut, uint32_t element, int32_t numFace) const {
  XPoint3 pts[4];
  if (Coupe(4, face, pts) != 2) return false;
  cut.Init(pts[0], pts[1], element, static_cast<int16_t>(numFace));
  return true;
}

int32_t Section::Coupe(const BlocGeo& bloc, ElemSec* cuts, int32_t room) const {
  if (room < 6) return 0;
  XPoint3 b[4], t[4];
  for (uint32_t i = 0; i < 4; ++i) {
    b[i] = bloc.GetPtBas(i);
    t[i] = bloc.GetPtHaut(i);
  }
  int32_t n = 0;
  for (int j = 0; j < 4; ++j) {
    const XPoint3 face[4] = {b[j], b[(j + 1) % 4], t[(j + 1) % 4], t[j]};
    if (Coupe(face, cuts[n], bloc.GetID(), j)) ++n;
  }
  if (Coupe(b, cuts[n], bloc.GetID(), 4)) ++n;
  if (Coupe(t, cuts[n], bloc.GetID(), 5)) ++n;
  return n;
}
