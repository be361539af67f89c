// Construction of a block from its history: walls between two clicks (1000, 1001, 1004, 1012), a
// block placed by a reference point (1005), thirds of a triangle (1020 to 1023), quadrilaterals
// (1003, 1024) and a rotated copy of another block (11014).
//
// Every construction reads all its points and parameters first (zero where a read fails). A read
// that fails, an unknown alignment or reference index, or degenerate input answers -1 and leaves
// the corners as they were; a construction that reaches its corners marks the block modified.
#include <cmath>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "elements/building/Bloc.h"
#include "foundation/TAngle.h"
#include "geometry/Geo3D.h"
#include "geometry/TMatrice4.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"

namespace {

// Reads of one history: points, vectors and parameters, the OR of their codes kept.
struct Lecture {
  Historique* h;
  BaseDD* base;
  int16_t code = 0;

  XPoint3 Pt(uint32_t i) {
    XPoint3 p;
    const int16_t r = h->GetPt(&p, i, base);
    code |= r;
    return r == 0 ? p : XPoint3();
  }
  XVecteur3 Vec(uint32_t i) {
    XVecteur3 v;
    const int16_t r = h->GetVec(&v, i);
    code |= r;
    return r == 0 ? v : XVecteur3();
  }
  double Param(uint32_t j) {
    double v = 0.0;
    const int16_t r = h->GetParam(&v, j);
    code |= r;
    return r == 0 ? v : 0.0;
  }
};

XVecteur3 Echelle(XVecteur3 v, double l) { return v.Normer(l); }

// Up direction: the world vertical when the vertical flag is set, else the work-plane normal.
XVecteur3 Haut(const XVecteur3& v, double vertical) {
  return std::trunc(vertical) != 0.0 ? XVecteur3(0.0, 0.0, 1.0) : v;
}

// The thickness direction tilted toward U by s hundredths of a degree.
XVecteur3 Pente(XVecteur3 n, XVecteur3 u, double s) {
  if (s == 0.0) return n;
  const double q = s / 100.0 * M_PI / 180.0;
  u.Normer(1.0);
  n = n * std::cos(q) + u * std::sin(q);
  n.Normer(1.0);
  return n;
}

}  // namespace

void Bloc::PoserCoins(const XPoint3 bas[4], const XPoint3 haut[4]) {
  VisibiliteON(kVisibiliteBloc);
  SetPtBasHaut(bas, haut);
}

int16_t Bloc::ExecuteHisto(Historique* h) {
  switch (h->GetNumFonction()) {
    case kFnBlocMur:
    case kFnBlocMur2:
    case kFnBloc2PtCentre:
    case kFnBloc2PtDebut: return FCreaBloc(h);
    case kFnBlocCentre: return FCreaBlocCentre(h);
    case kFnBloc3Pt:
    case kFnBloc3Pt2: return FCreaBloc3Pt(h);
    case kFnBloc3PtBF:
    case kFnBloc3PtBF2: return FCreaBloc3PtBF(h);
    case kFnBloc4Pt: return FCreaBloc4Pt(h);
    case kFnBloc4PtBF: return FCreaBloc4PtBF(h);
    case kFnBlocRotVal: return FCreaBlocRotVal(h);
    default: return -1;
  }
}

// Wall: axis A-B from the clicks (or of length L about their midpoint, or from the first click),
// thickness across by alignment (1 left of A->B seen from U, 2 centred, 3 right), bottom and top
// at b and b + h along U. Without slope the bottom and top are refitted onto planes through the
// clicked line, so clicks at different heights give a wall that rises along its length.
int16_t Bloc::FCreaBloc(Historique* h) {
  Lecture l{h, GetBase()};
  const uint32_t fn = h->GetNumFonction();
  const XPoint3 p1 = l.Pt(1);
  const XPoint3 p2 = l.Pt(2);
  const XVecteur3 v = l.Vec(3);
  const double t = l.Param(1);
  const double b = l.Param(2);
  const double ht = l.Param(3);
  const double align = std::trunc(l.Param(4));
  const double L = l.Param(5);
  const double vertical = l.Param(6);
  double s = l.Param(7);
  if (l.code != 0) return -1;
  const bool avecLongueur = fn == kFnBloc2PtCentre || fn == kFnBloc2PtDebut;
  if (avecLongueur && L <= 0.0) return -1;
  if (align != 1.0 && align != 2.0 && align != 3.0) return -1;
  XVecteur3 u = Haut(v, vertical);
  XPoint3 a = p1, bb = p2;
  if (fn == kFnBloc2PtCentre) {
    const XPoint3 m = Milieu(p1, p2);
    a = m - Echelle(p2 - p1, L / 2.0);
    bb = m + Echelle(p2 - p1, L / 2.0);
  } else if (fn == kFnBloc2PtDebut) {
    bb = p1 + Echelle(p2 - p1, L);
  }
  const XVecteur3 d = bb - a;
  XVecteur3 n = u ^ d;
  n.Normer(1.0);
  if (!avecLongueur) s = std::trunc(s);
  n = Pente(n, u, s);
  XVecteur3 e1, e2;
  if (align == 1.0) {
    e1 = Echelle(n, t);
  } else if (align == 2.0) {
    e1 = Echelle(n, t / 2.0);
    e2 = Echelle(n, -t / 2.0);
  } else {
    e2 = Echelle(n, -t);
  }
  const XVecteur3 vb = Echelle(u, b);
  const XVecteur3 vt = Echelle(u, b + ht);
  if (d.Norme() < 4.0) {
    Modified();
    return -1;
  }
  const XPoint3 bas[4] = {a + e1 + vb, bb + e1 + vb, bb + e2 + vb, a + e2 + vb};
  const XPoint3 haut[4] = {a + e1 + vt, bb + e1 + vt, bb + e2 + vt, a + e2 + vt};
  XPoint3 avantBas[4], avantHaut[4];
  GetCoins(avantBas, avantHaut);
  PoserCoins(bas, haut);
  int16_t r = 0;
  if (s == 0.0) {
    const XVecteur3 axe = p2 - p1;
    const XVecteur3 travers = axe ^ u;
    XPlan pb, ph;
    pb.Init(p1 + vb, axe, travers);
    ph.Init(p1 + vt, axe, travers);
    if (!AjusteSurPlan(&pb, 4, 1)) r = -1;
    if (!AjusteSurPlan(&ph, 5, 1)) r = -1;
  }
  if (r != 0) SetPtBasHaut(avantBas, avantHaut);
  Modified();
  return r;
}

// Block placed by a reference point C: length L along direction w in the work plane, the
// reference index k choosing which point of the bottom lands on C.
int16_t Bloc::FCreaBlocCentre(Historique* h) {
  Lecture l{h, GetBase()};
  const XPoint3 c = l.Pt(1);
  const XVecteur3 v = l.Vec(2);
  const double t = l.Param(1);
  const double b = l.Param(2);
  const double ht = l.Param(3);
  const int32_t k = static_cast<int32_t>(std::trunc(l.Param(4)));
  const double L = l.Param(5);
  const double w = l.Param(6) * M_PI / 18000.0;
  const double vertical = l.Param(7);
  const double s = std::trunc(l.Param(8));
  if (l.code != 0 || L <= 0.0) return -1;
  auto dans = [k](std::initializer_list<int32_t> liste) {
    for (int32_t x : liste)
      if (x == k) return true;
    return false;
  };
  const bool milieu = dans({8, 10, 20}), debut = dans({0, 3, 11}), fin = dans({1, 2, 9});
  if (!milieu && !debut && !fin) return -1;
  const XVecteur3 u = Haut(v, vertical);
  XPlan travail;
  travail.Init(c, u);
  XVecteur3 du, dv;
  travail.GetVecDir(du, dv);
  du.Normer(L / 2.0);
  dv.Normer(L / 2.0);
  const XVecteur3 ww = du * std::cos(w) + dv * std::sin(w);
  XPoint3 a = c - ww, bb = c + ww;
  if (debut) {
    a = c;
    bb = c + ww * 2.0;
  } else if (fin) {
    a = c - ww * 2.0;
    bb = c;
  }
  const XVecteur3 d = bb - a;
  XVecteur3 n = u ^ d;
  n.Normer(1.0);
  n = Pente(n, u, s);
  XVecteur3 e1, e2;
  if (dans({0, 1, 8})) {
    e1 = Echelle(n, t);
  } else if (dans({9, 11, 20})) {
    e1 = Echelle(n, t / 2.0);
    e2 = Echelle(n, -t / 2.0);
  } else {
    e2 = Echelle(n, -t);
  }
  const XVecteur3 vb = Echelle(u, b);
  const XVecteur3 vt = Echelle(u, b + ht);
  if (d.Norme() < 4.0) {
    Modified();
    return -1;
  }
  const XPoint3 bas[4] = {a + e1 + vb, bb + e1 + vb, bb + e2 + vb, a + e2 + vb};
  const XPoint3 haut[4] = {a + e1 + vt, bb + e1 + vt, bb + e2 + vt, a + e2 + vt};
  XPoint3 avantBas[4], avantHaut[4];
  GetCoins(avantBas, avantHaut);
  PoserCoins(bas, haut);
  int16_t r = 0;
  if (s == 0.0) {
    XPlan pb, ph;
    pb.Init(c + vb, u);
    ph.Init(c + vt, u);
    if (!AjusteSurPlan(&pb, 4, 1)) r = -1;
    if (!AjusteSurPlan(&ph, 5, 1)) r = -1;
  }
  if (r != 0) SetPtBasHaut(avantBas, avantHaut);
  Modified();
  return r;
}

namespace {

// The third of triangle P1 P2 P3 at P1: P1, middle of P1 P2, centroid, middle of P1 P3.
void TiersTriangle(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, XPoint3 q[4]) {
  q[0] = p1;
  q[1] = Milieu(p1, p2);
  q[2] = Milieu(p1, p2, p3);
  q[3] = Milieu(p1, p3);
}

// Bottom and top of an outline between two planes, along u; false when a line misses a plane.
bool EntrePlans(const XPoint3 q[4], const XVecteur3& u, const XPlan& pb, const XPlan& ph,
                XPoint3 bas[4], XPoint3 haut[4]) {
  for (int i = 0; i < 4; ++i) {
    XDroite d;
    d.Init(q[i], u);
    if (!d.Intersection(pb, bas[i]) || !d.Intersection(ph, haut[i])) return false;
  }
  return true;
}

}  // namespace

int16_t Bloc::FCreaBloc3Pt(Historique* h) {
  Lecture l{h, GetBase()};
  const XPoint3 p1 = l.Pt(1), p2 = l.Pt(2), p3 = l.Pt(3);
  const XVecteur3 v = l.Vec(4);
  const double b = l.Param(1), ht = l.Param(2), vertical = l.Param(3);
  if (l.code != 0) return -1;
  XPlan plan;
  plan.Init(p1, p2, p3);
  if (plan.EstVide()) return -1;
  const XVecteur3 u = Haut(v, vertical);
  XPoint3 q[4];
  TiersTriangle(p1, p2, p3, q);
  XPoint3 bas[4], haut[4];
  for (int i = 0; i < 4; ++i) {
    bas[i] = q[i] + Echelle(u, b);
    haut[i] = q[i] + Echelle(u, b + ht);
  }
  PoserCoins(bas, haut);
  Modified();
  return 0;
}

int16_t Bloc::FCreaBloc3PtBF(Historique* h) {
  Lecture l{h, GetBase()};
  const XPoint3 p1 = l.Pt(1), p2 = l.Pt(2), p3 = l.Pt(3), o = l.Pt(4);
  const XVecteur3 v = l.Vec(5);
  const double vertical = l.Param(1);
  if (l.code != 0) return -1;
  XPlan pb, ph;
  pb.Init(o, v);
  ph.Init(p1, p2, p3);
  if (pb.EstVide() || ph.EstVide()) return -1;
  XPoint3 q[4], bas[4], haut[4];
  TiersTriangle(p1, p2, p3, q);
  if (!EntrePlans(q, Haut(v, vertical), pb, ph, bas, haut)) return -1;
  PoserCoins(bas, haut);
  Modified();
  return 0;
}

int16_t Bloc::FCreaBloc4Pt(Historique* h) {
  Lecture l{h, GetBase()};
  XPoint3 p[4] = {l.Pt(1), l.Pt(2), l.Pt(3), l.Pt(4)};
  const XVecteur3 v = l.Vec(5);
  const double b = l.Param(1), ht = l.Param(2), vertical = l.Param(3);
  if (l.code != 0) return -1;
  XPlan plan;
  plan.Init(p[0], p[1], p[2]);
  if (plan.EstVide()) return -1;
  p[3] = plan.Projette(p[3]);
  const XVecteur3 u = Haut(v, vertical);
  XPoint3 bas[4], haut[4];
  for (int i = 0; i < 4; ++i) {
    bas[i] = p[i] + Echelle(u, b);
    haut[i] = p[i] + Echelle(u, b + ht);
  }
  if (!IsCoherent(bas, haut)) return -1;
  PoserCoins(bas, haut);
  Modified();
  return 0;
}

int16_t Bloc::FCreaBloc4PtBF(Historique* h) {
  Lecture l{h, GetBase()};
  const XPoint3 p[4] = {l.Pt(1), l.Pt(2), l.Pt(3), l.Pt(4)};
  const XPoint3 o = l.Pt(5);
  const XVecteur3 v = l.Vec(6);
  const double vertical = l.Param(1);
  if (l.code != 0) return -1;
  XPlan pb, ph;
  pb.Init(o, v);
  ph.Init(p[0], p[1], p[2]);
  if (pb.EstVide() || ph.EstVide()) return -1;
  XPoint3 bas[4], haut[4];
  if (!EntrePlans(p, Haut(v, vertical), pb, ph, bas, haut)) return -1;
  if (!IsCoherent(bas, haut)) return -1;
  PoserCoins(bas, haut);
  Modified();
  return 0;
}

// Copy of source block S (named by the axis point's first reference), its verticals stretched by
// d1 at the bottom and d1 + d2 at the top, turned by r hundredths of a degree about the axis
// through C; the corners turn, the history stays.
int16_t Bloc::FCreaBlocRotVal(Historique* h) {
  Lecture l{h, GetBase()};
  XVecteur3 v = l.Vec(1);
  XPoint3 c = l.Pt(2);
  const double r = l.Param(1), d1 = l.Param(2), d2 = l.Param(3);
  PntC* pc = nullptr;
  if (l.code != 0 || h->GetPntCPtr(&pc, 1) != 0) return -1;
  ElemBase* es = Element(pc->GetId1());
  if (es == nullptr || es->GetType() != kTypeBloc || es == this) return -1;
  const Bloc* source = static_cast<const Bloc*>(es);
  XPoint3 bas[4], haut[4];
  for (uint32_t i = 0; i < 4; ++i) {
    const XPoint3 sb = source->GetPtBas(i), sh = source->GetPtHaut(i);
    const XVecteur3 e = sh - sb;
    bas[i] = sb + Echelle(e, d1);
    haut[i] = sh + Echelle(e, d1 + d2);
  }
  TMatrice4 m;
  TAngle angle(r / 100.0 * M_PI / 180.0, 0.0);
  if (m.SetRot(c, v, angle) != 0) return -1;
  for (int i = 0; i < 4; ++i) {
    m.Transforme(&bas[i], 1);
    m.Transforme(&haut[i], 1);
  }
  if (!IsCoherent(bas, haut)) return -1;
  const uint32_t couleur = source->GetCouleur(1);
  fComposition = source->fComposition;
  Element3D::SetCouleur(couleur);
  PoserCoins(bas, haut);
  Modified();
  return 0;
}
