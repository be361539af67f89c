// Free functions over XPoint3 and XVecteur3: the out-of-line ones (reports to the anomaly register,
// extremes, centroids, normals of point lists and their planes, bisector, the four-point face tests
// with the planes of their diagonals, sorting).
#include "geometry/Geo3D.h"

#include <cmath>

#include "foundation/BilanPers.h"
#include "foundation/Numeric.h"
#include "geometry/PlierTableau.h"
#include "geometry/XPlan.h"

namespace {
// The source text under which this file's reports are filed in the anomaly register.
const char kFichier[] = "Source/S2/Pers/S/PtVecBDD";
const char kVec3[] = "Fonc. Vec3";
const char kPnt3[] = "Fonc. Pnt3";
const char kGroupe[] = "Fonc. groupe XPnt3";

void Signale(int32_t code, int32_t ligne, const char* classe) {
  gBilanPers.SetBug(code, ligne, kFichier, classe);
}

XVecteur3 MaxLg(const XVecteur3& a, const XVecteur3& b) { return a.Norme() > b.Norme() ? a : b; }
XVecteur3 MinLg(const XVecteur3& a, const XVecteur3& b) { return a.Norme() < b.Norme() ? a : b; }
XVecteur3 MaxComp(const XVecteur3& a, const XVecteur3& b) {
  return XVecteur3(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z));
}
XVecteur3 MinComp(const XVecteur3& a, const XVecteur3& b) {
  return XVecteur3(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z));
}
XPoint3 MaxPt(const XPoint3& a, const XPoint3& b) {
  return XPoint3(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z));
}
XPoint3 MinPt(const XPoint3& a, const XPoint3& b) {
  return XPoint3(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z));
}

// The plane through the diagonal p q that contains the face normal nf: normal nf ^ (q - p).
XPlan PlanDiagonale(const XPoint3& p, const XPoint3& q, const XVecteur3& nf) {
  XPlan d;
  d.Init(p, q, nf);
  return d;
}

// True when the diagonal p q (in the face of normal nf) leaves r and s with the same code (both on
// the plane counts as the same).
bool NeSeparePas(const XPoint3& p, const XPoint3& q, const XVecteur3& nf, const XPoint3& r,
                 const XPoint3& s) {
  XPlan d = PlanDiagonale(p, q, nf);
  return d.Voir(r) == d.Voir(s);
}

// The same, and the common code is not "on the plane".
bool MemeCoteStrict(const XPoint3& p, const XPoint3& q, const XVecteur3& nf, const XPoint3& r,
                    const XPoint3& s) {
  XPlan d = PlanDiagonale(p, q, nf);
  CodeVue cr = d.Voir(r);
  return cr == d.Voir(s) && cr != kCodePA;
}

// The normal (rescaled to 1000) of the plane through three points.
XVecteur3 NormaleFace(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  return XPlan(a, b, c).GetNormal();
}
}  // namespace

XVecteur3 operator-(double s, const XVecteur3& v) {
  Signale(618, __LINE__, kVec3);
  return XVecteur3(s - v.x, s - v.y, s - v.z);
}

// u and w are the two directions at length 1 (an empty one stays empty); of their sum and their
// difference the longer one (the sum on a tie) gives the bisector of the angle of at most 90
// degrees.
XVecteur3 GetDirBissectrice(const XVecteur3& a, const XVecteur3& b) {
  XVecteur3 u(a), w(b);
  u.Normer(1.0);
  w.Normer(1.0);
  XVecteur3 s = u + w;
  XVecteur3 t = u - w;
  XVecteur3 r = t.Norme() > s.Norme() ? t : s;
  return r.Normer(1.0);
}

// ---- extremes ----

XVecteur3 Max(const XVecteur3& a, const XVecteur3& b) { return MaxLg(a, b); }
XVecteur3 Min(const XVecteur3& a, const XVecteur3& b) { return MinLg(a, b); }
XVecteur3 Max(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c) {
  return MaxLg(MaxLg(a, b), c);
}
XVecteur3 Min(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c) {
  return MinLg(MinLg(a, c), b);
}
XVecteur3 Max(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d) {
  XVecteur3 r = MaxLg(a, b);
  r = MaxLg(c, r);
  return MaxLg(d, r);
}
XVecteur3 Min(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d) {
  XVecteur3 r = MinLg(a, b);
  r = MinLg(c, r);
  return MinLg(d, r);
}
XVecteur3 Max(const XVecteur3* t) { return Max(t[0], t[1], t[2], t[3]); }
XVecteur3 Min(const XVecteur3* t) { return Min(t[0], t[1], t[2], t[3]); }
XVecteur3 Max(const XVecteur3* t, int32_t n) {
  return PlierTableau(t, n, MaxLg, kFichier, 0, 0, nullptr);
}
XVecteur3 Min(const XVecteur3* t, int32_t n) {
  return PlierTableau(t, n, MinLg, kFichier, 0, 0, nullptr);
}

XVecteur3 MaxLasso(const XVecteur3& a, const XVecteur3& b) { return MaxComp(a, b); }
XVecteur3 MinLasso(const XVecteur3& a, const XVecteur3& b) { return MinComp(a, b); }
XVecteur3 MaxLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c) {
  return MaxComp(MaxComp(a, b), c);
}
XVecteur3 MinLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c) {
  return MinComp(MinComp(a, b), c);
}
XVecteur3 MaxLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d) {
  return MaxComp(MaxComp(MaxComp(a, b), c), d);
}
XVecteur3 MinLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d) {
  return MinComp(MinComp(MinComp(a, b), c), d);
}
XVecteur3 MaxLasso(const XVecteur3* t) { return MaxLasso(t[0], t[1], t[2], t[3]); }
XVecteur3 MinLasso(const XVecteur3* t) { return MinLasso(t[0], t[1], t[2], t[3]); }
XVecteur3 MaxLasso(const XVecteur3* t, int32_t n) {
  return PlierTableau(t, n, MaxComp, kFichier, 518, __LINE__, kVec3);
}
XVecteur3 MinLasso(const XVecteur3* t, int32_t n) {
  return PlierTableau(t, n, MinComp, kFichier, 0, 0, nullptr);
}

XPoint3 Max(const XPoint3& a, const XPoint3& b) { return MaxPt(a, b); }
XPoint3 Min(const XPoint3& a, const XPoint3& b) { return MinPt(a, b); }
XPoint3 Max(const XPoint3& a, const XPoint3& b, const XPoint3& c) { return MaxPt(MaxPt(a, b), c); }
XPoint3 Min(const XPoint3& a, const XPoint3& b, const XPoint3& c) { return MinPt(MinPt(a, b), c); }
XPoint3 Max(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
  return MaxPt(MaxPt(MaxPt(a, b), c), d);
}
XPoint3 Min(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
  return MinPt(MinPt(MinPt(a, b), c), d);
}
XPoint3 Max(const XPoint3* t) { return Max(t[0], t[1], t[2], t[3]); }
XPoint3 Min(const XPoint3* t) { return Min(t[0], t[1], t[2], t[3]); }
XPoint3 Max(const XPoint3* t, int32_t n) {
  return PlierTableau(t, n, MaxPt, kFichier, 887, __LINE__, kPnt3);
}
XPoint3 Min(const XPoint3* t, int32_t n) {
  return PlierTableau(t, n, MinPt, kFichier, 886, __LINE__, kPnt3);
}
XPoint3 MaxLasso(const XPoint3& a, const XPoint3& b) { return MaxPt(a, b); }
XPoint3 MinLasso(const XPoint3& a, const XPoint3& b) { return MinPt(a, b); }
XPoint3 MaxLasso(const XPoint3& a, const XPoint3& b, const XPoint3& c) { return Max(a, b, c); }
XPoint3 MinLasso(const XPoint3& a, const XPoint3& b, const XPoint3& c) { return Min(a, b, c); }
XPoint3 MaxLasso(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
  return Max(a, b, c, d);
}
XPoint3 MinLasso(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
  return Min(a, b, c, d);
}
XPoint3 MaxLasso(const XPoint3* t) { return Max(t); }
XPoint3 MinLasso(const XPoint3* t) { return Min(t); }
XPoint3 MaxLasso(const XPoint3* t, int32_t n) {
  return PlierTableau(t, n, MaxPt, kFichier, 889, __LINE__, kPnt3);
}
XPoint3 MinLasso(const XPoint3* t, int32_t n) {
  return PlierTableau(t, n, MinPt, kFichier, 888, __LINE__, kPnt3);
}

// ---- centroids ----

XPoint3 Milieu(const XPoint3& a, const XPoint3& b) { return a + (b - a) / 2.0; }
XPoint3 Milieu(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  return a + ((b - a) + (c - a)) / 3.0;
}
XPoint3 Milieu(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
  return Milieu(Milieu(a, b), Milieu(c, d));
}
XPoint3 Milieu(const XPoint3* t) { return Milieu(t[0], t[1], t[2], t[3]); }

XPoint3 Milieu(const XPoint3* t, int32_t n) {
  if (n <= 0) {
    Signale(885, __LINE__, kPnt3);
    return XPoint3();
  }
  XPoint3 r = t[0];
  for (int32_t i = 1; i < n; ++i) r += (t[i] - t[0]) / static_cast<double>(n);
  return r;
}

// ---- normals ----

XVecteur3 GetNormal(const XPoint3* t, int32_t n) {
  if (n < 3) {
    Signale(890, __LINE__, kPnt3);
    return XVecteur3();
  }
  for (int32_t i = 0; i < n; ++i) {
    XVecteur3 v = GetNormal(t[i], t[(i + 1) % n], t[(i + 2) % n]);
    if (!v.EstVide()) return v;
  }
  Signale(891, __LINE__, kPnt3);
  return XVecteur3();
}

// ---- four-point faces ----

int32_t GetNombreProche(const XPoint3* t) {
  int32_t k = 0;
  for (int i = 0; i < 4; ++i)
    if (t[i].EstProcheDe(t[(i + 1) % 4])) ++k;
  return k;
}

// In the plane of a, b, c: the plane through the diagonal a c (containing the face normal) sorts b
// and d; if it separates them, this is no bow-tie. Otherwise the diagonal b d decides for a and c.
bool EstPapillon(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
  XVecteur3 nf = NormaleFace(a, b, c);
  if (!NeSeparePas(a, c, nf, b, d)) return false;
  return NeSeparePas(b, d, nf, a, c);
}

// The face normal is that of the first non-degenerate triple among (a b c), (b c d), (c d a). When
// neither diagonal separates, the plane through the side a b sorts c and d: on one side, c and d
// are exchanged; on both sides, b and c.
int32_t EnlevePapillon(XPoint3& a, XPoint3& b, XPoint3& c, XPoint3& d) {
  XPlan face;
  XVecteur3 nf = face.Init4(a, b, c, d).GetNormal();
  if (!NeSeparePas(a, c, nf, b, d) || !NeSeparePas(b, d, nf, a, c)) return 0;
  if (NeSeparePas(a, b, nf, c, d)) {
    Swap(c, d);
    return 3;
  }
  Swap(b, c);
  return 1;
}

int32_t LigneConcave(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
  if (EstPapillon(a, b, c, d)) {
    Signale(893, __LINE__, kGroupe);
    return -1;
  }
  XVecteur3 nf = NormaleFace(a, b, c);
  if (MemeCoteStrict(a, c, nf, b, d)) return 1;
  if (MemeCoteStrict(b, d, nf, a, c)) return 2;
  return 0;
}

// d lies nearly on the plane of a, b, c, within XPlan::fEcart; a degenerate triple counts as
// planar.
bool EstPresqueCoplanaire(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
  XPlan q(a, b, c);
  return q.EstVide() || q.ContientPresque(d);
}

bool EstPresqueCoplanaire(const XPoint3* t) { return EstPresqueCoplanaire(t[0], t[1], t[2], t[3]); }

bool IsPresqueCoplanaire(const XPoint3* t) {
  return EstPresqueCoplanaire(t[0], t[1], t[2], t[3]) &&
         EstPresqueCoplanaire(t[1], t[2], t[3], t[0]) &&
         EstPresqueCoplanaire(t[2], t[3], t[0], t[1]) &&
         EstPresqueCoplanaire(t[3], t[0], t[1], t[2]);
}

// One pair of near neighbours (a triangle) is allowed; a bow-tie or a concave face is not; the face
// must be nearly planar. Near is within PVX::epsilon: a face whose sides are all that short is a
// speck, not coherent, whatever its shape.
bool IsCoherent(const XPoint3* t) {
  if (GetNombreProche(t) >= 2) return false;
  if (LigneConcave(t[0], t[1], t[2], t[3]) != 0) return false;
  return IsPresqueCoplanaire(t);
}

bool IsCoherent(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
  const XPoint3 t[4] = {a, b, c, d};
  return IsCoherent(t);
}

void GetPlan(XPlan& plan, const XPoint3* t, int32_t n) { plan.Init(Milieu(t, n), GetNormal(t, n)); }

// ---- other helpers ----

XPoint3 Coupe(const XPoint3& a, const XPoint3& b, int32_t n) {
  XVecteur3 v = b - a;
  return a + v.PrdReduit(n);
}

// Insertion sort: stable and without any allocation; the lists are short.
void TriSurY(XPoint3 (*paires)[2], int32_t n) {
  auto avant = [](const XPoint3* p, const XPoint3* q) {
    return p[0].y < q[0].y || (p[0].y == q[0].y && p[1].y < q[1].y);
  };
  for (int32_t i = 1; i < n; ++i) {
    XPoint3 cle[2] = {paires[i][0], paires[i][1]};
    int32_t j = i - 1;
    while (j >= 0 && avant(cle, paires[j])) {
      paires[j + 1][0] = paires[j][0];
      paires[j + 1][1] = paires[j][1];
      --j;
    }
    paires[j + 1][0] = cle[0];
    paires[j + 1][1] = cle[1];
  }
}
