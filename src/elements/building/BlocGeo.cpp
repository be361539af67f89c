// The block's hexahedron: corners and their numbering, planes, sizes, the coherence check, the
// record, and the editing core that moves faces onto planes along the block's edges.
#include "elements/building/BlocGeo.h"

#include <cmath>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "foundation/BilanPers.h"
#include "foundation/TKivFile.h"
#include "geometry/Geo3D.h"
#include "geometry/TMatrice4.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"
#include "hiddenline/PFace4.h"

namespace {

// Corner indices of the edges: bottom ring, verticals, top ring.
constexpr int16_t kCoinsSeg[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5},
                                      {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
constexpr int16_t kFaceLateralSeg[12][2] = {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {3, 0}, {0, 1},
                                            {1, 2}, {2, 3}, {5, 0}, {5, 1}, {5, 2}, {5, 3}};
constexpr int16_t kFaceExtremiteSeg[12][2] = {{3, 1}, {0, 2}, {1, 3}, {2, 0}, {4, 5}, {4, 5},
                                              {4, 5}, {4, 5}, {3, 1}, {0, 2}, {1, 3}, {2, 0}};
constexpr int16_t kSegLateral[12][2] = {{2, 8}, {3, 9}, {0, 10}, {1, 11}, {7, 5}, {4, 6},
                                        {5, 7}, {6, 4}, {10, 0}, {11, 1}, {8, 2}, {9, 3}};
constexpr int16_t kSegLateralFace[6][4] = {{0, 4, 5, 8},  {1, 5, 6, 9}, {2, 6, 7, 10},
                                           {3, 7, 4, 11}, {0, 1, 2, 3}, {8, 9, 10, 11}};
// Corner indices of each face in the order of GetContourFace.
constexpr int16_t kContourFace[6][4] = {{0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3},
                                        {3, 7, 4, 0}, {0, 1, 2, 3}, {7, 6, 5, 4}};
// Pairs of opposite edges within each face.
constexpr int16_t kSegOpposeFace[6][2][2] = {{{0, 8}, {4, 5}},  {{1, 9}, {5, 6}},
                                             {{2, 10}, {6, 7}}, {{3, 11}, {7, 4}},
                                             {{0, 2}, {1, 3}},  {{8, 10}, {9, 11}}};

const char kFichierBilan[] = "Source/S2/Pers/S/PrsOuv";

bool Signaler(int32_t code, int32_t ligne) {
  gBilanPers.SetBug(code, ligne, kFichierBilan, "BlocGeo");
  return false;
}

// Nearly plane: every corner within the near-plane tolerance of the face's plane, or on that
// plane within the dead band of the sign tests. The tolerance is 0 until the start-up sets it, and
// a face that an edit turns or moves onto a plane is plane only to the rounding of its corners:
// without the band such a face would be refused before the start-up, in one turning sense or the
// other as the rounding falls.
bool PresquePlane(const PFace4& f, const XPoint3 (&t)[4]) {
  if (f.EstPresqueCoplanaire()) return true;
  XPlan plan;
  f.GetSupport(plan);
  for (const XPoint3& p : t)
    if (!plan.Contient(p)) return false;
  return true;
}

bool QuadOk(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d,
            int32_t codePlan, int32_t lignePlan) {
  PFace4 f(a, b, c, d);
  const XPoint3 t[4] = {a, b, c, d};
  if (!PresquePlane(f, t)) return Signaler(codePlan, lignePlan);
  if (!f.EstConvexe()) return Signaler(codePlan + 1, lignePlan + 1);
  return true;
}

}  // namespace

BlocGeo::BlocGeo() { SetTaille(static_cast<uint32_t>(sizeof(BlocGeo))); }

BlocGeo& BlocGeo::operator=(const BlocGeo& other) {
  if (this == &other) return *this;
  Element3D::operator=(other);
  for (int i = 0; i < 4; ++i) {
    fPtBas[i] = other.fPtBas[i];
    fPtHaut[i] = other.fPtHaut[i];
  }
  SetIndexGL(0);
  SetIndexGreenGL(0);
  return *this;
}

XPoint3 BlocGeo::Transforme(const XPoint3& p) const {
  XPoint3 q = p;
  if (GetBase() != nullptr) GetBase()->TransformePt(&q);
  return q;
}

// ---- Corners ----
XPoint3 BlocGeo::GetPtBas(uint32_t i) const { return Transforme(fPtBas[i & 3]); }
XPoint3 BlocGeo::GetPtHaut(uint32_t i) const { return Transforme(fPtHaut[i & 3]); }
XPoint3* BlocGeo::GetPtBas(XPoint3* out, uint32_t i) const {
  *out = GetPtBas(i);
  return out;
}
XPoint3* BlocGeo::GetPtHaut(XPoint3* out, uint32_t i) const {
  *out = GetPtHaut(i);
  return out;
}
XPoint3 BlocGeo::GetCentre() const {
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  XPoint3 centre(0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    centre.x += (bas[i].x + haut[i].x) / 8.0;
    centre.y += (bas[i].y + haut[i].y) / 8.0;
    centre.z += (bas[i].z + haut[i].z) / 8.0;
  }
  return centre;
}

void BlocGeo::GetPtBasHaut(XPoint3 bas[4], XPoint3 haut[4]) const {
  BaseDD* base = GetBase();
  for (uint32_t i = 0; i < 4; ++i) {
    bas[i] = fPtBas[i];
    haut[i] = fPtHaut[i];
    if (base != nullptr) {
      base->TransformePt(&bas[i]);
      base->TransformePt(&haut[i]);
    }
  }
}
void BlocGeo::SetPtBasHaut(const XPoint3 bas[4], const XPoint3 haut[4]) {
  for (int i = 0; i < 4; ++i) {
    fPtBas[i] = bas[i];
    fPtHaut[i] = haut[i];
  }
}

int16_t BlocGeo::GetPt8(XPoint3* out, uint32_t k) const {
  if (k > 7) return -1;
  *out = Transforme(Coin(static_cast<int16_t>(k)));
  return 0;
}

// Points 0-7 corners, 8 + e edge midpoints, 20 bottom centre, 21-24 side centres, 25 top centre,
// 26 the block centre (midpoint of the bottom and top centres).
int16_t BlocGeo::GetPt(XPoint3* out, uint32_t p) const {
  *out = XPoint3();
  if (p > 26) return -1;
  XPoint3 c[8];
  for (int16_t k = 0; k < 8; ++k) GetPt8(&c[k], static_cast<uint32_t>(k));
  auto centreFace = [&](int f) {
    const int16_t* k = kContourFace[f];
    return Milieu(c[k[0]], c[k[1]], c[k[2]], c[k[3]]);
  };
  if (p < 8) {
    *out = c[p];
  } else if (p < 20) {
    *out = Milieu(c[kCoinsSeg[p - 8][0]], c[kCoinsSeg[p - 8][1]]);
  } else if (p == 20) {
    *out = centreFace(4);
  } else if (p < 25) {
    *out = centreFace(static_cast<int>(p - 21));
  } else if (p == 25) {
    *out = centreFace(5);
  } else {
    *out = Milieu(centreFace(4), centreFace(5));
  }
  return 0;
}

void BlocGeo::GetSegment(uint32_t e, XPoint3& a, XPoint3& b) const {
  if (e > 11) return;
  a = Coin(kCoinsSeg[e][0]);
  b = Coin(kCoinsSeg[e][1]);
}

void BlocGeo::GetContourFace(int16_t f, XPoint3 out[4]) const {
  if (f < 0 || f > 5) return;
  for (int i = 0; i < 4; ++i) out[i] = Coin(kContourFace[f][i]);
}

uint32_t BlocGeo::GetSegIndice(uint32_t* premier, uint32_t* second) const {
  static constexpr int16_t kOrdre[12] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7};
  for (int i = 0; i < 12; ++i) {
    premier[i] = static_cast<uint32_t>(kCoinsSeg[kOrdre[i]][0]);
    second[i] = static_cast<uint32_t>(kCoinsSeg[kOrdre[i]][1]);
  }
  return 12;
}

// ---- Topology ----
int16_t BlocGeo::GetFaceOppose(int16_t f) {
  static constexpr int16_t kOppose[6] = {2, 3, 0, 1, 5, 4};
  return f >= 0 && f <= 5 ? kOppose[f] : 0;
}

void BlocGeo::GetFaceLateral(int16_t f, int16_t out[4]) {
  const int16_t o = GetFaceOppose(f);
  int n = 0;
  for (int16_t g = 0; g < 6 && n < 4; ++g)
    if (g != f && g != o) out[n++] = g;
}

void BlocGeo::GetSegLateral(int16_t e, int16_t out[2]) {
  if (e < 0 || e > 11) return;
  out[0] = kSegLateral[e][0];
  out[1] = kSegLateral[e][1];
}

void BlocGeo::GetFaceLateralSeg(int16_t e, int16_t out[2]) {
  if (e < 0 || e > 11) return;
  out[0] = kFaceLateralSeg[e][0];
  out[1] = kFaceLateralSeg[e][1];
}

void BlocGeo::GetSegLateralFace(int16_t f, int16_t out[4]) {
  if (f < 0 || f > 5) return;
  for (int i = 0; i < 4; ++i) out[i] = kSegLateralFace[f][i];
}

void BlocGeo::GetFaceExtremiteSeg(int16_t e, int16_t out[2]) {
  if (e < 0 || e > 11) return;
  out[0] = kFaceExtremiteSeg[e][0];
  out[1] = kFaceExtremiteSeg[e][1];
}

int16_t BlocGeo::GetSegOpposeFace(int16_t e, int16_t f) {
  if (f < 0 || f > 5) return 0;
  for (const auto& paire : kSegOpposeFace[f]) {
    if (paire[0] == e) return paire[1];
    if (paire[1] == e) return paire[0];
  }
  return 0;
}

void BlocGeo::GetCoinsSeg(int16_t e, int16_t* a, int16_t* b) {
  if (e < 0 || e > 11) return;
  *a = kCoinsSeg[e][0];
  *b = kCoinsSeg[e][1];
}

// ---- Planes, normals and sizes ----
// Three corners A, B, C of the face; the normal is (C - B) x (B - A), both rescaled to 1000 first,
// which points out of a block of the standard orientation.
void BlocGeo::GetPlanCN(int16_t f, XPoint3* p, XVecteur3* n) const {
  XPoint3 a, b, c;
  if (f >= 0 && f <= 3) {
    a = GetPtBas(static_cast<uint32_t>(f));
    b = GetPtBas(static_cast<uint32_t>(f + 1));
    c = GetPtHaut(static_cast<uint32_t>(f + 1));
  } else if (f == 4) {
    a = GetPtBas(0);
    b = GetPtBas(2);
    c = GetPtBas(1);
  } else {
    a = GetPtHaut(0);
    b = GetPtHaut(2);
    c = GetPtHaut(3);
  }
  XVecteur3 u = c - b;
  XVecteur3 v = b - a;
  u.Normer0(1000.0);
  v.Normer0(1000.0);
  XVecteur3 w = u ^ v;
  w.Normer0(1000.0);
  *p = a;
  *n = w;
}

void BlocGeo::GetPlan(XPlan& plane, uint32_t f) const {
  XPoint3 p;
  XVecteur3 n;
  GetPlanCN(static_cast<int16_t>(f > 5 ? 5 : f), &p, &n);
  plane.Init(p, n);
  XPoint3 centre;
  GetPt(&centre, 26);
  plane.MakeCach(centre);
}

void BlocGeo::GetPlanOppose(XPlan& plane, uint32_t f) const {
  GetPlan(plane, static_cast<uint32_t>(GetFaceOppose(static_cast<int16_t>(f))));
}

XVecteur3 BlocGeo::GetNormal(uint32_t f) const {
  XPlan plane;
  GetPlan(plane, f);
  XVecteur3 n = plane.GetNormal();
  n.Normer(1.0);
  return n;
}

XVecteur3 BlocGeo::GetVerticaleLocale() const {
  XVecteur3 v(0.0, 0.0, 1.0);
  for (int i = 0; i < 4; ++i) v += fPtHaut[i] - fPtBas[i];
  return v;
}

double BlocGeo::GetLongeur() const {
  XPoint3 a, b;
  GetPt(&a, 24);
  GetPt(&b, 22);
  return std::rint((b - a).Norme());
}

double BlocGeo::GetHauteur() const {
  XPoint3 a, b;
  GetPt(&a, 20);
  GetPt(&b, 25);
  return std::rint((b - a).Norme());
}

double BlocGeo::GetLargeur() const {
  XPoint3 a;
  GetPt(&a, 21);
  XPlan plane;
  GetPlan(plane, 2);
  return std::rint(plane.Distance(a));
}

// Coherence, in this order, stopping at the first failure (one anomaly recorded):
//   1. every coordinate within -1e20..1e20 (nothing recorded);
//   2. for i = 0..3: bottom corners i, i+1 apart (552), top corners i, i+1 apart (553), bottom and
//      top corner i apart (554);
//   3. bottom ring nearly plane (555) and convex (556); 4. the same for the top ring (557, 558);
//   5. each side face nearly plane (559) then convex (560), face by face.
bool BlocGeo::IsCoherent(const XPoint3 bas[4], const XPoint3 haut[4]) {
  for (int i = 0; i < 4; ++i)
    if (!bas[i].IsCoherent() || !haut[i].IsCoherent()) return false;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    if (bas[i].EstProcheDe(bas[j])) return Signaler(552, 28);
    if (haut[i].EstProcheDe(haut[j])) return Signaler(553, 29);
    if (bas[i].EstProcheDe(haut[i])) return Signaler(554, 30);
  }
  if (!QuadOk(bas[0], bas[1], bas[2], bas[3], 555, 33)) return false;
  if (!QuadOk(haut[0], haut[1], haut[2], haut[3], 557, 36)) return false;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    if (!QuadOk(bas[i], bas[j], haut[j], haut[i], 559, 42)) return false;
  }
  return true;
}

bool BlocGeo::IsCoherent() const {
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  return IsCoherent(bas, haut);
}

// ---- Element interface ----
bool BlocGeo::CalculEncombrement() {
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  EncombrementDe(bas, haut);
  return true;
}

// MAJLasso over the corners from the first: as min and max start equal and only move apart, no
// coordinate is below the one and above the other, and its two tests can be made apart.
void BlocGeo::EncombrementDe(const XPoint3 bas[4], const XPoint3 haut[4]) {
  XPoint3 min = bas[0];
  XPoint3 max = min;
  auto lasso = [&min, &max](const XPoint3& p) {
    min.x = p.x < min.x ? p.x : min.x;
    min.y = p.y < min.y ? p.y : min.y;
    min.z = p.z < min.z ? p.z : min.z;
    max.x = p.x > max.x ? p.x : max.x;
    max.y = p.y > max.y ? p.y : max.y;
    max.z = p.z > max.z ? p.z : max.z;
  };
  for (uint32_t i = 0; i < 4; ++i) {
    lasso(bas[i]);
    lasso(haut[i]);
  }
  SetEncombrement(min, max);
}

int16_t BlocGeo::ModifierElem(TMatrice4* m, uint8_t force) {
  Modified();
  Historique* h = nullptr;
  if (force == 1 || !HasHistorique() || GetHistorique(&h) != 0 || h == nullptr) {
    for (int i = 0; i < 4; ++i) {
      m->Transforme(&fPtBas[i], 1);
      m->Transforme(&fPtHaut[i], 1);
    }
  } else {
    h->Modifier(m);
  }
  return 1;
}

int16_t BlocGeo::Read(TKivFile* file) {
  int16_t status = Element3D::Read(file);
  for (int i = 0; i < 4; ++i) {
    status |= file->Read(&fPtBas[i]);
    status |= file->Read(&fPtHaut[i]);
  }
  return status;
}

int16_t BlocGeo::Write(TKivFile* file) {
  int16_t status = Element3D::Write(file);
  for (int i = 0; i < 4; ++i) {
    status |= file->Write(&fPtBas[i]);
    status |= file->Write(&fPtHaut[i]);
  }
  return status;
}

void BlocGeo::DoNeedDiskSpace(int32_t& size) {
  Element3D::DoNeedDiskSpace(size);
  size += 192;
}

// =============================================================================================
// Editing core. The corners of a face slide along the edges that leave it toward the opposite
// face until they meet the plane; every accepted change passes the coherence check. Multi-step
// moves work on the block and put every corner back when a later step refuses, so that an edit is
// applied whole or not at all.

bool BlocGeo::AjusteSurPlan(XPlan* plane, int16_t f, uint8_t check) {
  if (f < 0 || f > 5) return false;
  XPoint3 bas[4], haut[4];
  for (int i = 0; i < 4; ++i) {
    bas[i] = fPtBas[i];
    haut[i] = fPtHaut[i];
  }
  auto couper = [&](const XPoint3& a, const XPoint3& b, XPoint3* out) {
    XDroite d;
    d.Init(a, b);
    return d.Intersection(*plane, *out);
  };
  bool ok = true;
  if (f <= 3) {
    const int d = f;
    const int avant = (d + 3) % 4;
    const int apres = (d + 1) % 4;
    const int apres2 = (d + 2) % 4;
    ok = couper(fPtBas[d], fPtBas[avant], &bas[d]) &&
         couper(fPtBas[apres], fPtBas[apres2], &bas[apres]) &&
         couper(fPtHaut[d], fPtHaut[avant], &haut[d]) &&
         couper(fPtHaut[apres], fPtHaut[apres2], &haut[apres]);
  } else {
    for (int i = 0; i < 4 && ok; ++i)
      ok = couper(fPtBas[i], fPtHaut[i], f == 4 ? &bas[i] : &haut[i]);
  }
  if (!ok) return false;
  if (check != 0) {
    // The check reads the corners through the placement, as IsCoherent does.
    XPoint3 tb[4], th[4];
    for (int i = 0; i < 4; ++i) {
      tb[i] = Transforme(bas[i]);
      th[i] = Transforme(haut[i]);
    }
    if (!IsCoherent(tb, th)) return false;
  }
  SetPtBasHaut(bas, haut);
  SetIndexGL(0);
  SetIndexGreenGL(0);
  return true;
}

namespace {

// Saved corners of a block, put back when a multi-step edit refuses.
struct CoinsSauves {
  XPoint3 bas[4];
  XPoint3 haut[4];
  explicit CoinsSauves(const BlocGeo& b) {
    for (uint32_t i = 0; i < 4; ++i) {
      bas[i] = b.PtBas(i);
      haut[i] = b.PtHaut(i);
    }
  }
  void Remettre(BlocGeo& b) const { b.SetPtBasHaut(bas, haut); }
};

// Every corner of face f lies strictly behind the plane (outward normal).
bool FaceDerriere(const BlocGeo& b, int16_t f, const XPlan& plan) {
  XPoint3 c[4];
  b.GetContourFace(f, c);
  for (const XPoint3& p : c)
    if (plan.DistanceAlgebrique(p) >= 0.0) return false;
  return true;
}

// Face f moves by `distance` along its outward normal, or through p when the distance is 0 (d is
// then p's signed distance from the face). The opposite face stays (sens 0), follows by the same d
// in space so the block keeps its size (sens -1), or moves outward by d along its own normal so the
// block grows or shrinks by the same amount on both sides (sens 1). A place the coherence check
// refuses is tried once more 100 units further in. Moved alone or with its opposite face, a face
// is taken wherever the block stays coherent, even past its opposite face (a top brought down
// through the bottom turns the block over); moved symmetrically, a face that would reach or pass
// its opposite face is refused. A refusal leaves the block as it was.
int16_t DeplacerFaces(BlocGeo& bloc, XPoint3* p, double distance, int16_t f, int sens) {
  if (f < 0 || f > 5) return -1;
  const int16_t o = BlocGeo::GetFaceOppose(f);
  const CoinsSauves avant(bloc);
  XPlan plan;
  bloc.GetPlan(plan, static_cast<uint32_t>(f));
  double d = distance;
  if (distance != 0.0) {
    plan.Ecarter(distance);
  } else {
    d = plan.DistanceAlgebrique(*p);
    plan.SetOrigine(*p);
  }
  // The opposite face's plane with its outward normal of before the edit (a face that passed it
  // would turn the block's own planes around).
  XPlan q;
  bloc.GetPlan(q, static_cast<uint32_t>(o));
  if (sens != 0) {
    q.Ecarter(sens * d);
    if (!bloc.AjusteSurPlan(&q, o, 1)) return -1;
  }
  auto accepter = [&]() {
    if (sens == 1 && (!FaceDerriere(bloc, f, q) || !FaceDerriere(bloc, o, plan))) return false;
    bloc.Modified();
    return true;
  };
  const CoinsSauves milieu(bloc);
  if (bloc.AjusteSurPlan(&plan, f, 1)) {
    if (accepter()) return 0;
    milieu.Remettre(bloc);
  }
  plan.Ecarter(-100.0);
  if (bloc.AjusteSurPlan(&plan, f, 1) && accepter()) return 0;
  avant.Remettre(bloc);
  return -1;
}

}  // namespace

int16_t BlocGeo::Elargir(XPoint3* p, double distance, int16_t f, uint8_t avecOppose) {
  return DeplacerFaces(*this, p, distance, f, avecOppose != 0 ? -1 : 0);
}

int16_t BlocGeo::ElargirSym(XPoint3* p, int16_t f) { return DeplacerFaces(*this, p, 0.0, f, 1); }

// The opposite face goes to `largeur` inside face f, parallel to it. 1 when refused.
int16_t BlocGeo::ForceLargeur(double largeur, int16_t f) {
  if (largeur < 1.0 || f < 0 || f > 5) return 1;
  XPlan plan;
  GetPlan(plan, static_cast<uint32_t>(f));
  XVecteur3 n = plan.GetNormal();
  n.Normer(largeur);
  XPlan q;
  q.Init(plan.GetOrigine() - n, n);
  const bool ok = AjusteSurPlan(&q, GetFaceOppose(f), 1);
  Modified();
  return ok ? 0 : 1;
}

// Both faces placed at largeur / 2 either side of the centre; applied only when both move.
int16_t BlocGeo::ForceLargeurSym(double largeur, int16_t f) {
  if (largeur < 1.0 || f < 0 || f > 5) return 1;
  const int16_t o = GetFaceOppose(f);
  XPlan pa, pb;
  GetPlan(pa, static_cast<uint32_t>(f));
  GetPlan(pb, static_cast<uint32_t>(o));
  XVecteur3 v = pa.GetNormal() - pb.GetNormal();
  v.Normer(largeur / 2.0);
  XPoint3 c;
  GetPt(&c, 26);
  XPlan p1, p2;
  p1.Init(c + v, v);
  p2.Init(c - v, v);
  const CoinsSauves avant(*this);
  const bool r1 = AjusteSurPlan(&p1, f, 1);
  const bool r2 = AjusteSurPlan(&p2, o, 1);
  Modified();
  if (r1 && r2) return 0;
  avant.Remettre(*this);
  return 1;
}

// Faces 1, 3, 4 and 5 follow the component of p2 - p1 along their normals; faces 0 and 2 stay.
// Of each pair the second face goes first when the first refuses, so that no face passes through
// its opposite on the way.
int16_t BlocGeo::Dep4Faces(XPoint3* p1, XPoint3* p2) {
  auto decale = [&](int16_t g) {
    XPlan plan;
    GetPlan(plan, static_cast<uint32_t>(g));
    plan.Ecarter(plan.DistanceAlgebrique(*p2) - plan.DistanceAlgebrique(*p1));
    return plan;
  };
  auto paire = [&](int16_t g1, int16_t g2) {
    XPlan a = decale(g1);
    if (AjusteSurPlan(&a, g1, 1)) {
      XPlan b = decale(g2);
      return AjusteSurPlan(&b, g2, 1);
    }
    XPlan b = decale(g2);
    if (!AjusteSurPlan(&b, g2, 1)) return false;
    a = decale(g1);
    return AjusteSurPlan(&a, g1, 1);
  };
  const CoinsSauves avant(*this);
  if (paire(1, 3) && paire(4, 5) && IsCoherent()) {
    Modified();
    return 0;
  }
  avant.Remettre(*this);
  return -1;
}
