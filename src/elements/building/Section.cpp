// Cuts of polygons, faces and blocks by the working plane, and the cache of the blocks' cuts.
#include "elements/building/Section.h"

#include <cstring>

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

// The six faces share the block's eight corners: the side of the plane each corner lies on is
// found once, and each face's edges are cut from those sides by the rule of the polygon cut above
// (a corner on the plane is a point, an edge whose ends lie strictly on either side gives its
// crossing), so that the segments are those of cutting each face alone.
int32_t Section::Coupe(const BlocGeo& bloc, ElemSec* cuts, int32_t room) const {
  if (room < 6) return 0;
  XPoint3 c[8];
  int16_t sens[8];
  for (uint32_t i = 0; i < 4; ++i) {
    c[i] = bloc.GetPtBas(i);
    c[i + 4] = bloc.GetPtHaut(i);
  }
  for (int i = 0; i < 8; ++i) sens[i] = fPlan.Sens(c[i]);
  // Sides 0-3 (bottom j, bottom j + 1, top j + 1, top j), then the bottom and the top.
  static constexpr int kFaces[6][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6},
                                       {3, 0, 4, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}};
  const uint32_t id = bloc.GetID();
  int32_t n = 0;
  for (int f = 0; f < 6; ++f) {
    XPoint3 pts[4];
    int32_t nb = 0;
    for (int i = 0; i < 4; ++i) {
      const int p = kFaces[f][i];
      const int q = kFaces[f][(i + 1) % 4];
      if (sens[p] == 0) {
        pts[nb++] = c[p];
      } else if (sens[q] != 0 && sens[p] != sens[q]) {
        pts[nb++] = fPlan.IntersectionI(c[p], c[q]);
      }
    }
    if (nb == 2) cuts[n++].Init(pts[0], pts[1], id, static_cast<int16_t>(f));
  }
  return n;
}

// =============================================================================================
// CacheSections

CacheSections& CacheSections::Dessin() {
  static CacheSections cache;
  return cache;
}

int32_t CacheSections::Coupe(const BlocGeo& bloc, const XPoint3& point, const XVecteur3& normale,
                             ElemSec* cuts, int32_t room) {
  if (room < 6) return 0;
  if (fGeneration == 0 || std::memcmp(&point, &fPoint, sizeof point) != 0 ||
      std::memcmp(&normale, &fNormale, sizeof normale) != 0) {
    fPoint = point;
    fNormale = normale;
    fSection.Init(point, normale);
    // Generation 0 marks an entry never cut: skip it when the count wraps round.
    if (++fGeneration == 0) fGeneration = 1;
  }
  const uint32_t id = bloc.GetID();
  if (id == 0) return fSection.Coupe(bloc, cuts, room);  // a block outside any list
  if (id > fEntrees.size()) fEntrees.resize(id);
  Entree& e = fEntrees[id - 1];
  XPoint3 coins[8];
  bloc.GetPtBasHaut(coins, coins + 4);
  if (e.fGeneration != fGeneration || std::memcmp(e.fCoins, coins, sizeof coins) != 0) {
    e.fGeneration = fGeneration;
    std::memcpy(static_cast<void*>(e.fCoins), coins, sizeof coins);
    e.fNombre = fSection.Coupe(bloc, e.fCoupes, 6);
  }
  for (int32_t k = 0; k < e.fNombre; ++k) cuts[k] = e.fCoupes[k];
  return e.fNombre;
}
