// The wall under or beside a click, by the sections of the blocks in the working plane.
#include "tools/MurSousClic.h"

#include <algorithm>

#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "elements/building/Bloc.h"
#include "elements/building/Section.h"
#include "render/CalageBase.h"
#include "render/TDessin.h"

namespace {

// Faces 1, 3, 4 and 5 excluded: only the long sides of a wall.
constexpr uint32_t kFacesNonLaterales = 58;

// The distance from p to the segment from a to b.
double DistanceAuSegment(const XPoint3& a, const XPoint3& b, const XPoint3& p) {
  const XVecteur3 t = b - a;
  const double l2 = t * t;
  double u = l2 > 0.0 ? ((p - a) * t) / l2 : 0.0;
  u = std::clamp(u, 0.0, 1.0);
  return (p - (a + t * u)).Norme();
}

}  // namespace

MurClique MurSousPoint(BaseDD& base, TDessin& d, const XPoint3& p, double rayon, uint32_t cotes) {
  XPoint3 q = p;
  ElemBase* dedans = ChercherUn(base, &q, rayon, 0x87E2, BlocSeul);
  const uint32_t idDedans = dedans != nullptr ? dedans->GetID() : 0;
  base.Unlock();
  XPoint3 origine;
  XVecteur3 normale;
  d.GetPlanTravail(origine, normale);
  MurClique r;
  double meilleure = 2e20;
  const uint32_t nb = base.GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = base.GetElemBase(id);
    if (e == nullptr || e->GetType() != kTypeBloc || e->Is(kElemTue) || !e->Is(0x87E2)) continue;
    if (idDedans != 0 && id != idDedans) continue;
    ElemSec coupes[6];
    const int32_t n =
        CacheSections::Dessin().Coupe(*static_cast<Bloc*>(e), origine, normale, coupes, 6);
    for (int32_t k = 0; k < n; ++k) {
      const int32_t f = coupes[k].fFace;
      if (f < 0 || f > 31 || (cotes & (1u << f)) == 0) continue;
      const double dist = DistanceAuSegment(coupes[k].fDebut, coupes[k].fFin, p);
      if (dist < meilleure && (id == idDedans || dist <= rayon)) {
        meilleure = dist;
        r.id = id;
        r.face = f;
      }
    }
  }
  base.Unlock();
  // A block the working plane does not cut, the point inside it: its nearer long side.
  if (r.id == 0 && idDedans != 0) {
    r.id = idDedans;
    ElemBase* e = base.GetElemBase(idDedans);
    if (e != nullptr && e->GetType() == kTypeBloc && !e->Is(kElemTue))
      r.face = static_cast<Bloc*>(e)->FaceProche(&q, nullptr, kFacesNonLaterales);
    base.Unlock();
  }
  return r;
}
