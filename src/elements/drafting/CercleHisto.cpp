// Construction of a circle or arc from its history: centre and radius (1300, 1308), centre and a
// radius point with angles (1311), diameter (1301), centre and a point (1303, 1306), three points
// (1302, 1307), centre and two directions (1312, 1313), tangent to one element through a point
// (1304, 1309) and tangent to two elements (1305, 1310); and the tangent circles to two elements.
#include <cmath>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/GeoDessin.h"
#include "elements/drafting/Segment3.h"
#include "geometry/Geo3D.h"

using dessin::Croise;
using dessin::Echelle;
using dessin::Limite;
using dessin::Signe3;

namespace {

// The frame of a circle of normal h and radius r: the point at angle a is c + cos a y + sin a z,
// turning counterclockwise about h.
struct Repere {
  XVecteur3 y, z;
  Repere(const XVecteur3& h, double r) {
    y = XVecteur3(0.0, 0.0, 1.0) ^ h;
    if (!y.EstVide()) {
      y.Normer(r);
      z = h ^ y;
    } else {
      z = XVecteur3(0.0, 1.0, 0.0);
      y = z ^ h;
    }
    z.Normer(r);
    y.Normer(r);
  }
  XPoint3 Point(const XPoint3& c, double a) const {
    return c + (y * std::cos(a) + z * std::sin(a));
  }
};

// Start and end angles in degrees: equal or a whole turn apart gives the whole circle.
bool Entier(double debut, double fin) { return debut == fin || std::fabs(debut - fin) == 360.0; }

}  // namespace

int16_t Cercle::ExecuteHisto(Historique* h) {
  const uint32_t fn = h->GetNumFonction();
  if (fn < kFnCercleCentre || fn > kFnArcCentreDir) return -1;
  return FCreaCercle(h);
}

// The construction of each history function, in function-number order from kFnCercleCentre.
// Each reads its points and parameters and returns their status code, or -1 when it refuses.
const Cercle::Construction Cercle::kConstructions[kFnArcCentreDir - kFnCercleCentre + 1] = {
    &Cercle::FCreaCentre,      // 1300 centre and radius
    &Cercle::FCreaDiametre,    // 1301 diameter
    &Cercle::FCreaCercle3Pt,   // 1302 three points
    &Cercle::FCreaCentrePt,    // 1303 centre and a point
    &Cercle::FCreaTang1,       // 1304 tangent to an element through a point
    &Cercle::FCreaTang2,       // 1305 tangent to two elements
    &Cercle::FCreaCentrePt,    // 1306 centre and a point
    &Cercle::FCreaArc3Pt,      // 1307 arc on three points
    &Cercle::FCreaArcCentre,   // 1308 centre, radius and angles
    &Cercle::FCreaTang1,       // 1309 arc tangent to an element through a point
    &Cercle::FCreaTang2,       // 1310 arc tangent to two elements
    &Cercle::FCreaArcCentrePt, // 1311 centre, a radius point and angles
    &Cercle::FCreaArcRayon,    // 1312 centre, radius and two directions
    &Cercle::FCreaArcDir,      // 1313 centre and two directions
};

int16_t Cercle::FCreaCercle(Historique* h) {
  Modified();
  const uint32_t fn = h->GetNumFonction();
  if (fn < kFnCercleCentre || fn > kFnArcCentreDir) return -1;
  const int16_t code = (this->*kConstructions[fn - kFnCercleCentre])(h, 0);
  if (code == -1) return -1;
  return IsCoherent() ? code : static_cast<int16_t>(-1);
}

// ---- Centre and radius ----

// About centre c, of normal hn and radius r: the whole circle when `entier` or when the angles (in
// degrees) are equal or a whole turn apart, else the counterclockwise arc from debut to fin.
void Cercle::PoseAutour(const XVecteur3& hn, const XPoint3& c, double r, double debut, double fin,
                        bool entier) {
  const Repere rep(hn, r);
  double a0 = -M_PI / 2.0, am = 0.0, a1 = M_PI / 2.0;
  if (entier || Entier(debut, fin)) {
    FlagON(kCercleEntier);
  } else {
    a0 = M_PI * debut / 180.0;
    a1 = M_PI * fin / 180.0;
    am = (a0 + a1) / 2.0;
    FlagOFF(kCercleEntier);
  }
  fPDep = rep.Point(c, a0);
  fPInter = rep.Point(c, am);
  fPFin = rep.Point(c, a1);
}

int16_t Cercle::FCreaCentre(Historique* h, int16_t code) {
  dessin::LectureHisto l{h, GetBase(), code};
  const XVecteur3 hn = l.Vec(1);
  const XPoint3 c = l.Pt(2);
  PoseAutour(hn, c, l.Param(1), 0.0, 0.0, true);
  return l.code;
}

int16_t Cercle::FCreaArcCentre(Historique* h, int16_t code) {
  dessin::LectureHisto l{h, GetBase(), code};
  const XVecteur3 hn = l.Vec(1);
  const XPoint3 c = l.Pt(2);
  const double r = l.Param(1);
  const double debut = l.Param(2);
  const double fin = l.Param(3);
  PoseAutour(hn, c, r, debut, fin, false);
  return l.code;
}

int16_t Cercle::FCreaArcCentrePt(Historique* h, int16_t code) {
  dessin::LectureHisto l{h, GetBase(), code};
  const XVecteur3 hn = l.Vec(1);
  const XPoint3 c = l.Pt(2);
  const double r = Distance(c, l.Pt(3));
  const double debut = l.Param(1);
  const double fin = l.Param(2);
  PoseAutour(hn, c, r, debut, fin, false);
  return l.code;
}

// ---- Points ----

int16_t Cercle::FCreaDiametre(Historique* h, int16_t code) {
  dessin::LectureHisto l{h, GetBase(), code};
  const XVecteur3 hn = l.Vec(1);
  fPDep = l.Pt(2);
  fPFin = l.Pt(3);
  const XPoint3 c = Milieu(fPDep, fPFin);
  const XVecteur3 g = Echelle(hn ^ (fPDep - c), Distance(fPDep, c));
  fPInter = c - g;
  FlagON(kCercleEntier);
  return l.code;
}

int16_t Cercle::FCreaCentrePt(Historique* h, int16_t code) {
  dessin::LectureHisto l{h, GetBase(), code};
  const XVecteur3 hn = l.Vec(1);
  const XPoint3 c = l.Pt(2);
  fPDep = l.Pt(3);
  const XVecteur3 v = fPDep - c;
  fPFin = c - v;
  fPInter = c - Echelle(hn ^ v, v.Norme());
  FlagON(kCercleEntier);
  return l.code;
}

int16_t Cercle::FCreaCercle3Pt(Historique* h, int16_t code) {
  const int16_t r = PoseTroisPoints(h, code);
  FlagON(kCercleEntier);
  return r;
}

int16_t Cercle::FCreaArc3Pt(Historique* h, int16_t code) {
  const int16_t r = PoseTroisPoints(h, code);
  FlagOFF(kCercleEntier);
  return r;
}

// Start, intermediate and end as clicked.
int16_t Cercle::PoseTroisPoints(Historique* h, int16_t code) {
  dessin::LectureHisto l{h, GetBase(), code};
  fPDep = l.Pt(1);
  fPInter = l.Pt(2);
  fPFin = l.Pt(3);
  return l.code;
}

// ---- Centre and two directions ----

int16_t Cercle::FCreaArcRayon(Historique* h, int16_t code) { return PoseDirections(h, code, true); }

int16_t Cercle::FCreaArcDir(Historique* h, int16_t code) { return PoseDirections(h, code, false); }

// The arc about the first point from the start direction to the end direction, on the side of
// their sum; its radius is the given one (avecRayon) or the start point's distance.
int16_t Cercle::PoseDirections(Historique* h, int16_t code, bool avecRayon) {
  dessin::LectureHisto l{h, GetBase(), code};
  const XPoint3 p = l.Pt(1);
  fPFin = l.Pt(2);
  fPDep = l.Pt(3);
  const XVecteur3 hn = l.Vec(4);
  const XVecteur3 o = fPDep - p;
  XVecteur3 w = fPFin - p;
  // The bisector of the two rays: the sum of their unit vectors, whatever the clicks' distances.
  XVecteur3 s = Echelle(o, 1.0) + Echelle(w, 1.0);
  XVecteur3 v = o;
  if (avecRayon) {
    v.Normer(l.Param(1));
    fPDep = p + v;
  }
  const double r = v.Norme();
  w.Normer(r);
  s.Normer(r);
  fPFin = p + w;
  const XVecteur3 u = w ^ s;
  if (u.EstVide())
    fPInter = p + Echelle(hn ^ o, r);
  else if (u.EstDeMemeSens(hn))
    fPInter = p - s;
  else
    fPInter = p + s;
  FlagOFF(kCercleEntier);
  return l.code;
}

// ---- Tangents ----

int16_t Cercle::FCreaTang1(Historique* h, int16_t code) {
  dessin::LectureHisto l{h, GetBase(), code};
  const XVecteur3 hn = l.Vec(1);
  ElemBase* e = l.Element(2);
  if (e == nullptr) return -1;
  fPDep = l.Pt(2);
  fPFin = l.Pt(3);
  e->PointProche(&fPDep);
  const XVecteur3 n = e->VecteurNormal(hn, &fPDep);
  XPoint3 x;
  if (!Croise(fPDep, n, Milieu(fPDep, fPFin), fPDep - fPFin, &x)) return -1;
  const double r = Distance(fPFin, x);
  if (r > 1e20) return -1;
  const XVecteur3 somme = Echelle(fPDep - x, 1.0) * r + (fPFin - x);
  // The two points opposite across the centre (the second point straight across from the touching
  // point) have two half circles between them: the one a quarter turn counterclockwise about the
  // normal from the touching point.
  if (somme.Norme() <= 1e-9 * r) {
    const XVecteur3 quart = hn ^ (fPDep - x);
    if (quart.EstPresqueVide()) return -1;
    fPInter = x + Echelle(quart, r);
  } else {
    fPInter = x + Echelle(somme, r);
  }
  if (h->GetNumFonction() == kFnCercleTang1)
    FlagON(kCercleEntier);
  else
    FlagOFF(kCercleEntier);
  return l.code;
}

int16_t Cercle::FCreaTang2(Historique* h, int16_t code) {
  dessin::LectureHisto l{h, GetBase(), code};
  ElemBase* e1 = l.Element(2);
  ElemBase* e2 = l.Element(3);
  if (e1 == nullptr || e2 == nullptr) return -1;
  fPDep = l.Pt(2);
  fPFin = l.Pt(3);
  fPInter = l.Pt(4);
  const double d1 = e1->DistPtElem(&fPInter), d2 = e2->DistPtElem(&fPInter);
  ElemBase* proche = d1 > d2 ? e2 : e1;
  ElemBase* loin = d1 > d2 ? e1 : e2;
  const uint32_t tp = proche->GetType(), tl = loin->GetType();
  const XPoint3 ref = fPInter;
  int16_t r = l.code;
  if (tp == kTypeSegment3 && tl == kTypeSegment3)
    r = TangSegSeg(ref, *static_cast<Segment3*>(proche), *static_cast<Segment3*>(loin));
  else if (tp == kTypeCercle && tl == kTypeSegment3)
    r = TangCerSeg(ref, *static_cast<Cercle*>(proche), *static_cast<Segment3*>(loin));
  else if (tp == kTypeSegment3 && tl == kTypeCercle)
    r = TangSegCer(ref, *static_cast<Segment3*>(proche), *static_cast<Cercle*>(loin));
  else if (tp == kTypeCercle && tl == kTypeCercle)
    r = TangCerCer(ref, *static_cast<Cercle*>(proche), *static_cast<Cercle*>(loin));
  if (h->GetNumFonction() == kFnCercleTang2) {
    FlagON(kCercleEntier);
    return r;
  }
  l.code = 0;
  const XPoint3 q = l.Pt(5);
  r |= l.code;
  const XVecteur3 corde = fPFin - fPDep;
  auto pied = [&](const XPoint3& x) {
    const double cc = corde * corde;
    return cc == 0.0 ? fPDep : fPDep + corde * (((x - fPDep) * corde) / cc);
  };
  if (!(fPInter - pied(fPInter)).EstDeMemeSens(q - pied(q))) {
    const XPoint3 c = GetCentre();
    fPInter = c - (fPInter - c);
  }
  FlagOFF(kCercleEntier);
  return r;
}

// ---- Tangent circles ----

int16_t Cercle::TangSegSeg(XPoint3 P, Segment3& s1, Segment3& s2) {
  XPoint3 t1 = P, t2 = P;
  s1.PointProche(&t1);
  s2.PointProche(&t2);
  const XVecteur3 d1 = Limite(s1.GetPt2() - s1.GetPt1());
  const XVecteur3 d2 = Limite(s2.GetPt2() - s2.GetPt1());
  const XVecteur3 n = Limite(d1 ^ d2);
  const XVecteur3 m = Limite(n ^ d2);
  XPoint3 k, c;
  XVecteur3 u1, u2;
  if (Croise(t1, d1, t2, m, &k)) {
    const double t = Distance(t1, k);
    const XVecteur3 e = Echelle(d2 * Signe3((P - t1) * d2), t);
    t2 = k + e;
    const XVecteur3 m2 = Limite(n ^ d1);
    if (!Croise(P, m2, t2, e, &c)) return -1;
    u1 = t1 - c;
    u2 = t2 - c;
  } else {
    if (!Croise(s2.GetPt1(), s2.GetPt2() - s2.GetPt1(), P, d1, &t2)) return -1;
    c = Milieu(t1, t2);
    u1 = d1;
    u2 = d2;
  }
  const double r = Distance(t1, c);
  const XVecteur3 somme = u1 + u2;
  if (somme.EstVide()) return -1;
  fPDep = t1;
  fPFin = t2;
  fPInter = c + Echelle(somme, r);
  return 0;
}

int16_t Cercle::TangCerCer(XPoint3 P, Cercle& k1, Cercle& k2) {
  XPoint3 t1 = P;
  k1.PointProche(&t1);
  const XPoint3 c1 = k1.GetCentre(), c2 = k2.GetCentre();
  const double r1 = k1.GetRayon(), r2 = k2.GetRayon();
  const XVecteur3 w = Echelle(c1 - t1, r2);
  const XPoint3 q = Distance(P, c1) < r1 ? t1 + w : t1 - w;
  XPoint3 x;
  if (!Croise(t1, c1 - t1, Milieu(q, c2), c2 - q, &x)) return -1;
  const double r = Distance(t1, x);
  const XVecteur3 v = Echelle(c2 - x, r);
  XPoint3 g1 = x + v, g2 = x - v;
  const XPoint3 fin = k2.DistPtElem(&g2) > k2.DistPtElem(&g1) ? g1 : g2;
  const XVecteur3 somme = (t1 - x) + (fin - x);
  if (somme.Norme() <= 1e-9 * r) return -1;  // radius vectors cancel: no point between the two
  fPDep = t1;
  fPFin = fin;
  fPInter = x + Echelle(somme, r);
  return 0;
}

int16_t Cercle::TangSegCer(XPoint3 P, Segment3& s, Cercle& k) {
  XPoint3 t = P;
  s.PointProche(&t);
  const XPoint3 c = k.GetCentre();
  const double R = k.GetRayon();
  const XVecteur3 nk = Limite(k.GetNormal(0));
  const XVecteur3 d = Limite(s.GetPt2() - s.GetPt1());
  XVecteur3 m = nk ^ d;
  const bool dedans = R > Distance(t, c);
  const XVecteur3 v = dedans ? P - t : t - P;
  m = Echelle(m * Signe3(m * v), R);
  const XPoint3 q = t + m;
  XPoint3 x;
  if (!Croise(t, m, Milieu(q, c), q - c, &x)) return -1;
  const XVecteur3 u = t - x;
  const double r = u.Norme();
  const XVecteur3 g = Echelle(dedans ? x - c : c - x, r);
  XVecteur3 e = g + u;
  if (e.Norme() < 100.0) e = s.GetPt2() - s.GetPt1();
  fPDep = x + g;
  fPFin = t;
  fPInter = x + Echelle(e, r);
  return 0;
}

int16_t Cercle::TangCerSeg(XPoint3 P, Cercle& k, Segment3& s) {
  XPoint3 t = P;
  k.PointProche(&t);
  const XPoint3 c = k.GetCentre();
  XVecteur3 d = Limite(s.GetPt2() - s.GetPt1());
  const XVecteur3 w = Limite(P - c);
  const XPoint3 a = s.GetPt1();
  const XVecteur3 ligne = s.GetPt2() - a;
  XPoint3 j;
  XPoint3 dep, fin, x, inter;
  if (Croise(a, ligne, t, w, &j)) {
    XVecteur3 u = Echelle(t - j, 10000.0);
    d.Normer(10000.0);
    u = u * Signe3((P - t) * d);
    const XVecteur3 b = u + d;
    if (!Croise(j, b, t, u, &x)) return -1;
    dep = t;
    if (!Croise(a, ligne, x, d, &fin)) return -1;
    const double r = Distance(dep, x);
    const XVecteur3 somme = (dep - x) + (fin - x);
    if (somme.Norme() <= 1e-9 * r) return -1;  // radius vectors cancel
    inter = x + Echelle(somme, r);
  } else {
    dep = t;
    if (!Croise(a, ligne, t, d, &fin)) return -1;
    x = Milieu(dep, fin);
    inter = x + Echelle(d, Distance(dep, x));
  }
  fPDep = dep;
  fPFin = fin;
  fPInter = inter;
  return 0;
}
