// Construction of an opening from its history, out of its host block's current face planes: a
// width, height and sill on a side face (1100), sized by a frame of the frame library (1121), sized
// along the face's second direction with the sill from another face (1120), through four points on
// a face (1118) or two diagonal corners along an edge (1119).
//
// Face and edge numbers, alignments and flags are stored as doubles and read by truncation. A
// negative face, and for the constructions on any face a face past 5, is refused. A result that
// fails the coherence check answers -1 and leaves the corners as they were, like every refusal.
#include <algorithm>
#include <cmath>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/building/Bloc.h"
#include "elements/building/Ouv.h"
#include "foundation/Numeric.h"
#include "geometry/TMatrice4.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"

namespace {

int32_t Entier(double v) { return SaturerLong(std::trunc(v)); }

const BlocGeo* Hote(ElemBase* e) {
  return e != nullptr && e->GetType() == kTypeBloc
             ? static_cast<const BlocGeo*>(static_cast<const Bloc*>(e))
             : nullptr;
}

// Where the line through p along dir meets the plane; `out` keeps its value when it misses.
void Poser(const XPoint3& p, const XVecteur3& dir, const XPlan& plan, XPoint3& out) {
  XDroite d;
  d.Init(p, dir);
  XPoint3 r;
  if (d.Intersection(plan, r)) out = r;
}

// The box across the wall from a face: the reference point p dropped along u onto the sill plane
// gives Q; the sides run along n through Q + right and Q - left from the face F to the opposite
// face G, the top h along u above them. Corner numbers a[0..3]: a[0] and a[3] on the right side
// (in F and G), a[1] and a[2] on the left side.
struct BoiteFace {
  XPlan F, G, seuil;
  XVecteur3 n, u, gauche, droite;
  double hauteur;

  void Poser4(const XPoint3& p, const int16_t a[4], XPoint3 bas[4], XPoint3 haut[4]) const {
    XDroite verticale;
    verticale.Init(p, u);
    XPoint3 q = p;
    verticale.Intersection(seuil, q);
    const XVecteur3 H = u * hauteur;
    const XPoint3 qd = q + droite, qg = q - gauche;
    ::Poser(qd, n, F, bas[a[0]]);
    ::Poser(qd, n, G, bas[a[3]]);
    ::Poser(qd + H, n, F, haut[a[0]]);
    ::Poser(qd + H, n, G, haut[a[3]]);
    ::Poser(qg, n, F, bas[a[1]]);
    ::Poser(qg, n, G, bas[a[2]]);
    ::Poser(qg + H, n, F, haut[a[1]]);
    ::Poser(qg + H, n, G, haut[a[2]]);
  }
};

}  // namespace

int16_t Ouv::ExecuteHisto(Historique* h) {
  switch (h->GetNumFonction()) {
    case kFnOuv: return FCreaOuv(h);
    case kFnOuv4Pt: return FCreaOuv4Pt(h);
    case kFnOuv2Pt: return FCreaOuv2Pt(h);
    case kFnOuvVert: return FCreaOuvVert(h);
    case kFnOuvHuis: return FCreaOuvHuis(h);
    default: return -1;
  }
}

namespace {

// The corners written when they pass the coherence check (the element marked modified); -1 and the
// corners left as they were otherwise.
int16_t Accepter(BlocGeo& o, const XPoint3 bas[4], const XPoint3 haut[4]) {
  if (!BlocGeo::IsCoherent(bas, haut)) return -1;
  o.SetPtBasHaut(bas, haut);
  o.Modified();
  return 0;
}

// The box of 1100 and 1121 on side face k of the host: the sill measured up from the bottom face.
int16_t SurFaceLaterale(BlocGeo& o, const BlocGeo* hote, const XPoint3& p, double w, double ht,
                        double s, int32_t k, int32_t a) {
  if (hote == nullptr || k < 0) return -1;
  if (k >= 4) k = 0;
  BoiteFace b;
  hote->GetPlan(b.F, static_cast<uint32_t>(k));
  hote->GetPlan(b.G, static_cast<uint32_t>(BlocGeo::GetFaceOppose(static_cast<int16_t>(k))));
  XPlan dessous;
  hote->GetPlan(dessous, 4);
  b.n = b.F.GetNormal();
  b.u = -dessous.GetNormal();
  b.u.Normer(1.0);
  b.seuil.Init(dessous.GetOrigine() + b.u * s, dessous.GetNormal());
  Ouv::GetPlan2Vec(w, a, static_cast<int16_t>(k), b.n, b.u, b.gauche, b.droite);
  b.hauteur = ht;
  const int16_t numeros[4] = {static_cast<int16_t>(k), static_cast<int16_t>((k + 1) % 4),
                              static_cast<int16_t>((k + 2) % 4), static_cast<int16_t>((k + 3) % 4)};
  XPoint3 bas[4], haut[4];
  o.GetPtBasHaut(bas, haut);
  b.Poser4(p, numeros, bas, haut);
  return Accepter(o, bas, haut);
}

}  // namespace

// Width w, height h, sill s on side face k with alignment a. A history of three parameters is of
// the older form: the face is point 1's first modifier and the host its first element.
int16_t Ouv::FCreaOuv(Historique* h) {
  PntC* pc = nullptr;
  const int16_t code = h->GetPntCPtr(&pc, 1);
  if (code != 0) return code;
  double w = 0.0, ht = 0.0, s = 0.0, face = 0.0, a = 2.0;
  if (h->GetParam(&w, 1) != 0 || h->GetParam(&ht, 2) != 0 || h->GetParam(&s, 3) != 0) return -1;
  XPoint3 p;
  int32_t k = 0;
  uint32_t idHote = 0;
  if (h->GetParam(&face, 4) == 0) {
    const int16_t r = h->GetPt(&p, 1, GetBase());
    if (r != 0) return r;
    k = Entier(face);
    idHote = GetIDPere();
  } else {
    const int16_t r = h->GetPt(&p, 1, nullptr);
    if (r != 0) return r;
    k = pc->GetMod1();
    idHote = pc->GetId1();
  }
  h->GetParam(&a, 5);
  return SurFaceLaterale(*this, Hote(Element(idHote)), p, w, ht, s, k, Entier(a));
}

// Sill s, frame library index, face k, alignment a: width and height are the library document's
// extents along X and along Z, in its own coordinates.
int16_t Ouv::FCreaOuvHuis(Historique* h) {
  PntC* pc = nullptr;
  const int16_t code = h->GetPntCPtr(&pc, 1);
  if (code != 0) return code;
  double s = 0.0, index = 0.0, face = 0.0, a = 2.0;
  if (h->GetParam(&s, 1) != 0 || h->GetParam(&index, 2) != 0 || h->GetParam(&face, 3) != 0)
    return -1;
  const double i = std::trunc(index);
  if (i < 1.0 || i > 4294967295.0) return -1;
  XPoint3 p;
  const int16_t r = h->GetPt(&p, 1, GetBase());
  if (r != 0) return r;
  h->GetParam(&a, 4);
  BaseDD* base = GetBase();
  BaseDD* bib = base != nullptr ? base->GetHuiBase(static_cast<uint32_t>(i)) : nullptr;
  if (bib == nullptr) return -1;
  // Measured each time in the library's own coordinates: its stored extents are those of the
  // frame drawn last, placed in its wall (a frame across a wall along y is as wide as the wall is
  // thick).
  XPoint3 mini, maxi;
  {
    TMatrice4 m;
    XVecteur3 echelle;
    bib->GetMatrice(&m, &echelle);
    const uint8_t utilise = bib->UseMatrice();
    bib->SetUseMatrice(0);
    bib->CalculEncombrement(1);
    bib->GetEncombrement(&mini, &maxi);
    bib->SetMatrice(&m, &echelle);
    bib->SetUseMatrice(utilise);
  }
  return SurFaceLaterale(*this, Hote(Element(GetIDPere())), p, maxi.x - mini.x, maxi.z - mini.z, s,
                         Entier(face), Entier(a));
}

// Width w, height h, sill s cut into face k1; the height runs along the face's second direction
// vector and the sill is measured from where the vertical through the point meets face k2.
int16_t Ouv::FCreaOuvVert(Historique* h) {
  PntC* pc = nullptr;
  const int16_t code = h->GetPntCPtr(&pc, 1);
  if (code != 0) return code;
  double w = 0.0, ht = 0.0, s = 0.0, f1 = 0.0, f2 = 0.0, a = 2.0;
  int16_t r = h->GetParam(&w, 1);
  r |= h->GetParam(&ht, 2);
  r |= h->GetParam(&s, 3);
  r |= h->GetParam(&f1, 4);
  XPoint3 p;
  r |= h->GetPt(&p, 1, GetBase());
  if (r != 0) return r;
  const int16_t code5 = h->GetParam(&f2, 5);
  h->GetParam(&a, 6);
  const int32_t k1 = Entier(f1), k2 = Entier(f2);
  if (k1 < 0 || k1 > 5 || k2 < 0 || k2 > 5) return -1;
  const BlocGeo* hote = Hote(Element(GetIDPere()));
  if (hote == nullptr) return -1;
  const int16_t oppose = BlocGeo::GetFaceOppose(static_cast<int16_t>(k1));
  if (k2 == k1 || k2 == oppose) return -1;
  XPlan reference;
  hote->GetPlan(reference, static_cast<uint32_t>(k2));
  // The top of the host's extents, taken from its corners so that the replay leaves the host's
  // stored box (and its stale flag, which the record keeps) alone.
  double sommet = hote->GetPtBas(0).z;
  for (uint32_t i = 0; i < 4; ++i)
    sommet = std::max({sommet, hote->GetPtBas(i).z, hote->GetPtHaut(i).z});
  XPoint3 depart(p.x, p.y, sommet + 10000.0);
  Poser(p, XVecteur3(0.0, 0.0, 1.0), reference, depart);
  BoiteFace b;
  hote->GetPlan(b.F, static_cast<uint32_t>(k1));
  hote->GetPlan(b.G, static_cast<uint32_t>(oppose));
  b.n = b.F.GetNormal();
  XVecteur3 vx;
  b.F.GetVecDir(vx, b.u);
  b.seuil.Init(depart + b.u * s, b.u);
  GetPlan2Vec(w, Entier(a), static_cast<int16_t>(k1), b.n, b.u, b.gauche, b.droite);
  b.hauteur = ht;
  static constexpr int16_t kNumeros[4] = {0, 1, 2, 3};
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  b.Poser4(p, kNumeros, bas, haut);
  return Accepter(*this, bas, haut) == 0 ? code5 : -1;
}

namespace {

// The face f's two planes and the direction across them: the face's normal, or the world
// vertical when the vertical flag is exactly 1.
struct Travers {
  XPlan F, G;
  XVecteur3 x;
  Travers(const BlocGeo& hote, int16_t f, double vertical) {
    hote.GetPlan(F, static_cast<uint32_t>(f));
    hote.GetPlan(G, static_cast<uint32_t>(BlocGeo::GetFaceOppose(f)));
    XPoint3 o;
    hote.GetPlanCN(f, &o, &x);
    if (vertical == 1.0) x = XVecteur3(0.0, 0.0, 1.0);
  }
  // The corner pair through p: a in the face, b in the opposite face.
  void Poser2(const XPoint3& p, XPoint3& a, XPoint3& b) const {
    Poser(p, x, F, a);
    Poser(p, x, G, b);
  }
};

}  // namespace

// Bottom corner P1, top corner P2 on face f; the bottom edge runs parallel to the host's edge e
// through P1 and the sides across it up to P2. Older histories pack the face (bits 16 to 31) and
// the edge (bits 0 to 7) in point 1's first modifier.
int16_t Ouv::FCreaOuv2Pt(Historique* h) {
  double pf = 0.0, pe = 0.0, vertical = 0.0;
  int32_t f = 0, e = 0;
  if (h->GetParam(&pf, 1) == 0 && h->GetParam(&pe, 2) == 0) {
    f = Entier(pf);
    e = Entier(pe);
  } else {
    PntC* pc = nullptr;
    const int16_t code = h->GetPntCPtr(&pc, 1);
    if (code != 0) return code;
    const uint32_t mod = static_cast<uint32_t>(pc->GetMod1());
    f = static_cast<int16_t>(mod >> 16);
    e = static_cast<int32_t>(mod & 0xFF);
  }
  if (f < 0 || f > 5 || e < 0 || e > 11) return -1;
  h->GetParam(&vertical, 3);
  XPoint3 p1, p2;
  int16_t r = h->GetPt(&p1, 1, GetBase());
  r |= h->GetPt(&p2, 2, GetBase());
  const BlocGeo* hote = Hote(Element(GetIDPere()));
  if (hote == nullptr) return -1;
  XPoint3 a, b;
  hote->GetSegment(static_cast<uint32_t>(e), a, b);
  const XVecteur3 t = b - a;
  XPoint3 p1b = p1, p2b = p2;
  Poser(p1, t, XPlan(p2, t), p1b);
  Poser(p2, t, XPlan(p1, t), p2b);
  const Travers tr(*hote, static_cast<int16_t>(f), vertical);
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  tr.Poser2(p1, bas[1], bas[2]);
  tr.Poser2(p2b, haut[1], haut[2]);
  tr.Poser2(p2, haut[0], haut[3]);
  tr.Poser2(p1b, bas[0], bas[3]);
  Modified();
  return Accepter(*this, bas, haut) == 0 ? r : -1;
}

// Four points on face f, taken as bottom right, top right, top left and bottom left of the
// opening's outline. Older histories (no parameter) pack the face in bits 16 to 31 of point 1's
// first modifier.
int16_t Ouv::FCreaOuv4Pt(Historique* h) {
  double pf = 0.0, vertical = 0.0;
  int32_t f = 0;
  if (h->GetParam(&pf, 1) == 0) {
    f = Entier(pf);
  } else {
    PntC* pc = nullptr;
    const int16_t code = h->GetPntCPtr(&pc, 1);
    if (code != 0) return code;
    f = static_cast<int16_t>(static_cast<uint32_t>(pc->GetMod1()) >> 16);
  }
  if (f < 0 || f > 5) return -1;
  h->GetParam(&vertical, 2);
  XPoint3 p[4];
  int16_t r = 0;
  for (uint32_t i = 0; i < 4; ++i) r |= h->GetPt(&p[i], i + 1, GetBase());
  const BlocGeo* hote = Hote(Element(GetIDPere()));
  if (hote == nullptr) return -1;
  const Travers tr(*hote, static_cast<int16_t>(f), vertical);
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  tr.Poser2(p[0], bas[1], bas[2]);
  tr.Poser2(p[1], haut[1], haut[2]);
  tr.Poser2(p[2], haut[0], haut[3]);
  tr.Poser2(p[3], bas[0], bas[3]);
  Modified();
  return Accepter(*this, bas, haut) == 0 ? r : -1;
}
