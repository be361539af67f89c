// Face edits of a block: turning one of the two faces along an edge about its far edge (by an angle
// or through a point), moving an edge onto a point, and giving a face a set slope. Only the corners
// of the edge move (ForceFaceAng moves whole faces); the other faces keep their planes.
//
// Frame for edge n with corners a, b: faces F0, F1 share it, pivot edges G0, G1 are their edges
// opposite n, end faces Ea, Eb hold a and b. New planes for F0 and F1 meet in the new line of the
// edge; a and b go where that line meets Ea and Eb.
#include <cmath>

#include "elements/building/Bloc.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"

namespace {

struct Arete {
  int16_t a, b;          // corner indices
  int16_t f[2];          // faces sharing the edge
  int16_t g[2];          // pivot edges, in f[0] and f[1]
  int16_t extremite[2];  // end faces holding a and b
};

bool LireArete(int16_t n, Arete* r) {
  if (n < 0 || n > 11) return false;
  BlocGeo::GetCoinsSeg(n, &r->a, &r->b);
  BlocGeo::GetFaceLateralSeg(n, r->f);
  BlocGeo::GetSegLateral(n, r->g);
  BlocGeo::GetFaceExtremiteSeg(n, r->extremite);
  return true;
}

// The plane through p and the two ends of edge e; empty when p lies on that edge's line.
XPlan PlanPivot(const BlocGeo& bloc, int16_t e, const XPoint3& p) {
  XPoint3 g1, g2;
  bloc.GetSegment(static_cast<uint32_t>(e), g1, g2);
  XPlan q;
  q.Init(p, g1, g2);
  return q;
}

XPoint3 Milieu2(const BlocGeo& bloc, int16_t e) {
  XPoint3 p, q;
  bloc.GetSegment(static_cast<uint32_t>(e), p, q);
  return XPoint3((p.x + q.x) / 2.0, (p.y + q.y) / 2.0, (p.z + q.z) / 2.0);
}

}  // namespace

// The new line of edge n from the two face planes; corners a and b where it meets the end faces.
// -1 without change when the planes or the line and an end face do not meet. On an incoherent
// result both corners are put back; marquerAvant marks the block modified before the check.
int16_t Bloc::DeplacerArete(int16_t n, const XPlan& q0, const XPlan& q1, bool marquerAvant) {
  Arete r;
  if (!LireArete(n, &r) || q0.EstVide() || q1.EstVide()) return -1;
  XDroite ligne;
  ligne.Init(q0, q1);
  if (ligne.EstVide()) return -1;
  XPlan pa, pb;
  GetPlan(pa, static_cast<uint32_t>(r.extremite[0]));
  GetPlan(pb, static_cast<uint32_t>(r.extremite[1]));
  XPoint3 na, nb;
  if (!ligne.Intersection(pa, na) || !ligne.Intersection(pb, nb)) return -1;
  const XPoint3 va = Coin(r.a), vb = Coin(r.b);
  Coin(r.a) = na;
  Coin(r.b) = nb;
  if (marquerAvant) Modified();
  if (!IsCoherent()) {
    Coin(r.a) = va;
    Coin(r.b) = vb;
    return -1;
  }
  Modified();
  return 0;
}

// Face f turns about its pivot edge by the angle: the edge's midpoint M turns about the pivot line
// toward the face's outward normal for a positive angle.
int16_t Bloc::RotFace(double* angle, int16_t n, int16_t f) {
  Arete r;
  if (!LireArete(n, &r) || (f != r.f[0] && f != r.f[1])) return -1;
  const int k = f == r.f[0] ? 0 : 1;
  XPoint3 pa, pb, g1, g2;
  GetSegment(static_cast<uint32_t>(n), pa, pb);
  const XPoint3 m((pa.x + pb.x) / 2.0, (pa.y + pb.y) / 2.0, (pa.z + pb.z) / 2.0);
  GetSegment(static_cast<uint32_t>(r.g[k]), g1, g2);
  XDroite pivot;
  pivot.Init(g1, g2);
  const XPoint3 h = pivot.PlusProche(m);
  const XVecteur3 rv = m - h;
  XPlan face;
  GetPlan(face, static_cast<uint32_t>(f));
  XVecteur3 nf = face.GetNormal();
  nf.Normer(rv.Norme());
  const XPoint3 mp = h + (rv * std::cos(*angle) + nf * std::sin(*angle));
  XPlan nouveau;
  nouveau.Init(mp, g1, g2);
  XPlan autre;
  GetPlan(autre, static_cast<uint32_t>(r.f[1 - k]));
  return k == 0 ? DeplacerArete(n, nouveau, autre, false) : DeplacerArete(n, autre, nouveau, false);
}

// Face f turns about its pivot edge until it passes through p.
int16_t Bloc::RotFace(XPoint3* p, int16_t n, int16_t f) {
  Arete r;
  if (!LireArete(n, &r) || (f != r.f[0] && f != r.f[1])) return -1;
  XPlan q0, q1;
  if (f == r.f[0]) {
    q0 = PlanPivot(*this, r.g[0], *p);
    GetPlan(q1, static_cast<uint32_t>(r.f[1]));
  } else {
    GetPlan(q0, static_cast<uint32_t>(r.f[0]));
    q1 = PlanPivot(*this, r.g[1], *p);
  }
  return DeplacerArete(n, q0, q1, true);
}

// Edge n moves onto p, both its faces pivoting on their far edges.
int16_t Bloc::ChangeCoin(XPoint3* p, int16_t n) {
  Arete r;
  if (!LireArete(n, &r)) return -1;
  return DeplacerArete(n, PlanPivot(*this, r.g[0], *p), PlanPivot(*this, r.g[1], *p), true);
}

// Face f, hinged on edge n, gets the slope angle from the horizontal (0 flat, positive rising from
// edge n toward its far edge; a standing face leans in over the block, as a batter, for a positive
// angle under a right angle); with avecOppose the opposite face turns parallel to it about the
// edge of the other sharing face opposite n. Applied whole or not at all.
int16_t Bloc::ForceFaceAng(double* angle, int16_t n, int16_t f, uint8_t avecOppose) {
  Arete r;
  if (!LireArete(n, &r) || (f != r.f[0] && f != r.f[1])) return -1;
  const XPoint3 k = Milieu2(*this, GetSegOpposeFace(n, f));
  const XPoint3 c = Milieu2(*this, n);
  XPoint3 pa, pb;
  GetSegment(static_cast<uint32_t>(n), pa, pb);
  XVecteur3 hz = XVecteur3(0.0, 0.0, 1.0) ^ (pb - pa);
  hz.Normer(1.0);
  XPlan cote;
  cote.Init(c, hz);
  int16_t sens = cote.Sens(k);
  if (sens == 0) {
    // A face standing straight over or under edge n has no side of its own: H points away from
    // the block, as it does for a face that reaches across it, whatever the order of the corners.
    XPoint3 centre;
    GetPt(&centre, 26);
    sens = cote.Sens(centre);
  }
  if (sens > 0) hz = -hz;
  const XVecteur3 nn = XVecteur3(0.0, 0.0, 1.0) * std::cos(*angle) + hz * std::sin(*angle);
  const int16_t g = f == r.f[0] ? r.f[1] : r.f[0];
  const XPoint3 c2 = Milieu2(*this, GetSegOpposeFace(n, g));

  XPoint3 bas[4], haut[4];
  GetCoins(bas, haut);
  XPlan plan;
  plan.Init(c, nn);
  bool ok = AjusteSurPlan(&plan, f, 0);
  if (ok && avecOppose != 0) {
    XPlan plan2;
    plan2.Init(c2, nn);
    ok = AjusteSurPlan(&plan2, GetFaceOppose(f), 0);
  }
  if (ok && IsCoherent()) {
    Modified();
    return 0;
  }
  SetPtBasHaut(bas, haut);
  return -1;
}
