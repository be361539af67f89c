// The plain quadrilateral: set-up, measures, the shape tests that decide whether four corners make
// a usable face (near corners, flatness, bow-ties, re-entrant corners), plane cuts and strips, and
// the enclosing face of a planar polygon.
//
// The corner tests all work with planes that contain the face's normal: such a plane through two
// corners stands for the line through them inside the face, and the side it gives a third corner is
// the side of that line. The point tolerance (two points are near) and the plane gap (a point lies
// on a plane) are the kernel's, as the engine sets them at start-up.
#include "hiddenline/PFace4.h"

#include <algorithm>
#include <cmath>

#include "foundation/BilanPers.h"
#include "foundation/Numeric.h"
#include "geometry/Geo3D.h"
#include "geometry/PlanProj.h"
#include "geometry/XPoint2.h"
#include "hiddenline/Envelope.h"

namespace {
const char kFichier[] = "Source/S2/Pers/S/PersGeo";
const char kClasse[] = "PFace4";
const char kFichierPlan[] = "Source/S2/Pers/S/Plan";
const char kClassePlan[] = "Fonc. Plan";

void Signale(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, kClasse); }

// The plane through p and q that contains the direction n.
XPlan PlanPar(const XPoint3& p, const XPoint3& q, const XVecteur3& n) {
  XPlan plan;
  plan.Init(p, q, n);
  return plan;
}

// r and s get the same answer from the plane, and it is not "on the plane".
bool MemeCote(const XPlan& plan, const XPoint3& r, const XPoint3& s) {
  const CodeVue c = plan.Voir(r);
  return c == plan.Voir(s) && c != kCodePA;
}

// The plane's answer for p, '__PA' when p lies on it within the plane gap (an empty plane has every
// point on it).
CodeVue VoirPresque(const XPlan& plan, const XPoint3& p) {
  if (plan.EstVide() || plan.ContientPresque(p)) return kCodePA;
  return plan.Voir(p);
}

// The bounding rectangle of n points in the plane's own frame, corners (x0, y0), (x0, y1), (x1,
// y1), (x1, y0) taken back into space; true when it has a width and a height.
bool Rectangle(const XPlan& plan, const XPoint3* t, int32_t n, XPoint3* out) {
  PlanProj proj;
  proj.Init(plan);
  const XPoint2 a = proj.Converti(t[0]);
  double x0 = a.x, x1 = a.x, y0 = a.y, y1 = a.y;
  for (int32_t i = 1; i < n; ++i) {
    const XPoint2 b = proj.Converti(t[i]);
    x0 = std::min(x0, b.x);
    x1 = std::max(x1, b.x);
    y0 = std::min(y0, b.y);
    y1 = std::max(y1, b.y);
  }
  out[0] = proj.Converti(x0, y0);
  out[1] = proj.Converti(x0, y1);
  out[2] = proj.Converti(x1, y1);
  out[3] = proj.Converti(x1, y0);
  return x0 != x1 && y0 != y1;
}

void AZero(XPoint3* out) {
  for (int32_t i = 0; i < 4; ++i) out[i].Init();
}

// The strip count of a face of length l for strips of width w: trunc((l + w) / w), kept within 1 to
// 20 (a width that is not positive gives no usable count; the bounds keep the strips drawable).
int32_t NbBandes(double l, double w) {
  const int32_t n = SaturerLong((l + w) / w);
  return std::clamp(n, int32_t{1}, PFace4::kNbSousFaceMax);
}
}  // namespace

// ---- setting ----

PFace4& PFace4::Init() {
  for (XPoint3& p : fP) p.Init();
  return *this;
}

PFace4& PFace4::Init(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
  fP[0] = a;
  fP[1] = b;
  fP[2] = c;
  fP[3] = d;
  return *this;
}

bool PFace4::Init3Test(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  if (IsPresqueAligne(a, b, c)) {
    Init();
    return false;
  }
  Init3(a, b, c);
  return !a.EstProcheDe(b) && !b.EstProcheDe(c) && !a.EstProcheDe(c);
}

// o1, a unit vector across n, and o2 = o1 ^ n made unit, are the rectangle's axes.
PFace4& PFace4::InitCentre(const XPoint3& c, const XVecteur3& n, const XVecteur3& v) {
  XVecteur3 o1 = n.GetOrtho();
  o1.Normer(1.0);
  XVecteur3 o2 = o1 ^ n;
  o2.Normer(1.0);
  const XVecteur3 a = o1 * (o1 * v);
  const XVecteur3 b = o2 * (o2 * v);
  return Init(c + a + b, c - a + b, c - a - b, c + a - b);
}

PFace4& PFace4::InitCentre(const XPoint3& c, const XVecteur3& n, double h) {
  XVecteur3 o1 = n.GetOrtho();
  o1.Normer(1.0);
  XVecteur3 o2 = o1 ^ n;
  o2.Normer(1.0);
  const XVecteur3 a = o1 * h;
  const XVecteur3 b = o2 * h;
  return Init(c + a + b, c - a + b, c - a - b, c + a - b);
}

// More than three points: their bounding rectangle in the plane. Three: the parallelogram they
// start (Init3Test). Fewer: no face.
bool PFace4::InitFaceEnglobante(const XPlan& plan, const XPoint3* t, int32_t n) {
  if (n > 3) return Rectangle(plan, t, n, fP);
  if (n == 3) return Init3Test(t[0], t[1], t[2]);
  if (n <= 0) Signale(442, __LINE__);
  Init();
  return false;
}

bool PFace4::InitFaceEnglobante(const XPoint3* t, int32_t n) {
  XPlan plan;
  if (n > 3) GetPlan(plan, t, n);
  return InitFaceEnglobante(plan, t, n);
}

// ---- measures ----

XPoint3 PFace4::GetPoint(double u, double v) const {
  const double w0 = u * v, w1 = (1.0 - u) * v, w2 = (1.0 - u) * (1.0 - v), w3 = u * (1.0 - v);
  return XPoint3(w0 * fP[0].x + w1 * fP[1].x + w2 * fP[2].x + w3 * fP[3].x,
                 w0 * fP[0].y + w1 * fP[1].y + w2 * fP[2].y + w3 * fP[3].y,
                 w0 * fP[0].z + w1 * fP[1].z + w2 * fP[2].z + w3 * fP[3].z);
}

XPoint3 PFace4::GetCentre() const { return Milieu(fP[0], fP[1], fP[2], fP[3]); }

namespace {

// The vector brought near unit length by its largest component; an empty or non-finite one as it
// is.
XVecteur3 PresUnitaire(const XVecteur3& v) {
  const double m = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
  return m > 0.0 && std::isfinite(m) ? XVecteur3(v.x / m, v.y / m, v.z / m) : v;
}

// A vector along a ^ b. An edge of tiny extent (a corner read as 1e-300) or of huge extent gives a
// product whose components, or their squares, fall outside the doubles: its length comes out 0 or
// infinite and rescaling it gives a NaN. Such edges are first brought near unit length, which
// keeps the product's direction.
XVecteur3 Orthogonal(const XVecteur3& a, const XVecteur3& b) {
  const XVecteur3 n = a ^ b;
  const double l = n.Norme();
  if (l > 0.0 && std::isfinite(l)) return n;
  return PresUnitaire(PresUnitaire(a) ^ PresUnitaire(b));
}

}  // namespace

XVecteur3 PFace4::GetNormal() const {
  XVecteur3 n = Orthogonal(fP[1] - fP[0], fP[2] - fP[0]);
  if (n.EstVide()) n = Orthogonal(fP[2] - fP[1], fP[3] - fP[1]);
  if (n.EstVide()) n = Orthogonal(fP[3] - fP[2], fP[0] - fP[2]);
  return n.Normer(1.0);
}

void PFace4::GetSupport(XPlan& plan) const { plan.Init(GetCentre(), GetNormal()); }

XPoint3 PFace4::Projette(const XPoint3& p) const {
  XPlan plan;
  GetSupport(plan);
  return plan.EstVide() ? p : plan.Projette(p);
}

double PFace4::GetAire() const { return ((fP[0] - fP[2]) ^ (fP[1] - fP[3])).Norme() / 2.0; }

double PFace4::GetMesureVolumePyramide(const XPoint3& sommet) const {
  return Distance(sommet, Projette(sommet)) * GetAire() / 3.0;
}

XPoint3 PFace4::Min() const { return ::Min(fP[0], fP[1], fP[2], fP[3]); }
XPoint3 PFace4::Max() const { return ::Max(fP[0], fP[1], fP[2], fP[3]); }

Envelope PFace4::GetVolume() const {
  Envelope e;
  e.InitMinMax(MinLasso(), MaxLasso());
  return e;
}

XPoint3 PFace4::GetLointain() const {
  int32_t k = 1;
  double loin = Distance(fP[0], fP[1]);
  for (int32_t i = 2; i < 4; ++i) {
    const double d = Distance(fP[0], fP[i]);
    if (d > loin) {
      loin = d;
      k = i;
    }
  }
  return fP[0] + (fP[k] - fP[0]) * 2.0;
}

// ---- shape tests ----

bool PFace4::EstCoplanaire() const {
  XPlan plan;
  GetSupport(plan);
  if (plan.EstVide()) return true;
  for (const XPoint3& p : fP)
    if (!plan.Contient(p)) return false;
  return true;
}

bool PFace4::EstPresqueCoplanaire() const {
  XPlan plan;
  GetSupport(plan);
  return plan.EstVide() || plan.ContientPresque(4, fP);
}

bool PFace4::IsAplati() const {
  for (int32_t i = 0; i < 4; ++i)
    if (!IsAligne(fP[i], GetPoint(i + 1), GetPoint(i + 2))) return false;
  return true;
}

bool PFace4::ContientAlignement() const {
  for (int32_t i = 0; i < 4; ++i)
    if (IsPresqueAligne(fP[i], GetPoint(i + 1), GetPoint(i + 2))) return true;
  return false;
}

namespace {
// The corner pairs in the order they are tested, with their answers.
struct Paire {
  int32_t i, j, code;
};
constexpr Paire kPaires[6] = {{0, 1, 0}, {1, 2, 1}, {2, 3, 2}, {3, 0, 3}, {0, 2, 20}, {1, 3, 13}};
}  // namespace

int32_t PFace4::GetConfondu() const {
  for (const Paire& p : kPaires)
    if (fP[p.i] == fP[p.j]) return p.code;
  return -1;
}

int32_t PFace4::GetPresqueConfondu() const {
  for (const Paire& p : kPaires)
    if (fP[p.i].EstProcheDe(fP[p.j])) return p.code;
  return -1;
}

int32_t PFace4::GetNombreProche() const {
  int32_t n = 0;
  for (const Paire& p : kPaires)
    if (fP[p.i].EstProcheDe(fP[p.j])) ++n;
  return n;
}

// The repair of the kernel answers whether there is a bow-tie: it runs the same two diagonal tests
// with the normal of the first non-degenerate corner triple.
bool PFace4::EstPapillon() const {
  PFace4 f(*this);
  return f.EnlevePapillon() != 0;
}

int32_t PFace4::EnlevePapillon() { return ::EnlevePapillon(fP[0], fP[1], fP[2], fP[3]); }

// Outline: when the diagonal 0-2 leaves P1 and P3 strictly on one side, one of them is re-entrant:
// the side line 0-3 tells which (P1 with P2 on one side of it: P1). Otherwise the diagonal 1-3 and
// the side line 1-2 decide between P0 and P2 the same way. Neither: the face is convex.
int32_t PFace4::CoinConcave() const {
  if (EstPapillon()) {
    Signale(544, __LINE__);
    return -2;
  }
  const XVecteur3 n = GetNormal();
  if (MemeCote(PlanPar(fP[0], fP[2], n), fP[1], fP[3])) {
    const XPlan cote = PlanPar(fP[0], fP[3], n);
    return cote.Voir(fP[1]) == cote.Voir(fP[2]) ? 1 : 3;
  }
  if (MemeCote(PlanPar(fP[1], fP[3], n), fP[0], fP[2])) {
    const XPlan cote = PlanPar(fP[1], fP[2], n);
    return cote.Voir(fP[0]) != cote.Voir(fP[3]) ? 2 : 0;
  }
  return -1;
}

// Outline: for each corner X with its followers C, B, A, the parallelogram of A, B, C is bounded by
// the line through C parallel to B - A (A on its hidden side) and the line through A parallel to
// B - C (C on its hidden side). X visible from either line is outside: next corner. X on both lines
// is the parallelogram's own fourth corner: no corner is inside, and the search stops. Otherwise X
// is inside.
int32_t PFace4::CoinInterne() const {
  const XVecteur3 n = GetNormal();
  for (int32_t i = 0; i < 4; ++i) {
    const XPoint3 x = fP[i], c = GetPoint(i + 1), b = GetPoint(i + 2), a = GetPoint(i + 3);
    XPlan plan1;
    plan1.Init(c, n, b - a);
    plan1.MakeCach(a);
    const CodeVue s1 = VoirPresque(plan1, x);
    if (s1 == kCodeVI) continue;
    XPlan plan2;
    plan2.Init(a, n, b - c);
    plan2.MakeCach(c);
    const CodeVue s2 = VoirPresque(plan2, x);
    if (s2 == kCodeVI) continue;
    if (s1 == kCodePA && s2 == kCodePA) return -1;
    return i;
  }
  return -1;
}

// The kernel's test with the normal of P0, P1, P2; when those three are aligned every plane of the
// test is empty and no diagonal lies outside.
int32_t PFace4::LigneConcave() const {
  if (EstPapillon()) {
    Signale(781, __LINE__);
    return 255;
  }
  if (XPlan(fP[0], fP[1], fP[2]).EstVide()) return 0;
  return ::LigneConcave(fP[0], fP[1], fP[2], fP[3]);
}

bool PFace4::EstConvexe() const { return CoinConcave() == -1 && !ContientAlignement(); }

bool PFace4::EstConcave() const { return CoinConcave() >= 0 && !ContientAlignement(); }

bool PFace4::IsCoherent() const {
  return GetPresqueConfondu() == -1 && EstPresqueCoplanaire() && CoinConcave() == -1;
}

// ---- planes ----

// Side by side: a corner on the plane is kept; a side whose far end lies strictly on the other side
// gives its crossing.
int32_t PFace4::Coupe(const XPlan& q, XPoint3* out) const {
  int32_t k = 0;
  for (int32_t i = 0; i < 4; ++i) {
    const XPoint3& a = fP[i];
    const XPoint3 b = GetPoint(i + 1);
    const int16_t sa = q.Sens(a), sb = q.Sens(b);
    if (sa == 0)
      out[k++] = a;
    else if (sb != 0 && sb != sa)
      out[k++] = q.IntersectionI(a, b);
  }
  return k;
}

// ---- strips ----

int32_t PFace4::GetNbSousFaceV(double w) const {
  return NbBandes(std::max(Distance(fP[0], fP[3]), Distance(fP[1], fP[2])), w);
}

int32_t PFace4::GetNbSousFaceH(double w) const {
  return NbBandes(std::max(Distance(fP[1], fP[0]), Distance(fP[2], fP[3])), w);
}

// A count below 1 gives the whole face.
void PFace4::GetSousFaceV(PFace4& f, int32_t a, int32_t b) const {
  if (b < 1) {
    f = *this;
    return;
  }
  const XVecteur3 s = (fP[0] - fP[3]) / b, t = (fP[1] - fP[2]) / b;
  const bool premiere = a == 0, derniere = a == b - 1;
  f.fP[0] = derniere ? fP[0] : fP[3] + s * (a + 1);
  f.fP[1] = derniere ? fP[1] : fP[2] + t * (a + 1);
  f.fP[2] = premiere ? fP[2] : fP[2] + t * a;
  f.fP[3] = premiere ? fP[3] : fP[3] + s * a;
}

void PFace4::GetSousFaceH(PFace4& f, int32_t a, int32_t b) const {
  if (b < 1) {
    f = *this;
    return;
  }
  const XVecteur3 s = (fP[0] - fP[1]) / b, t = (fP[3] - fP[2]) / b;
  const bool premiere = a == 0, derniere = a == b - 1;
  f.fP[0] = derniere ? fP[0] : fP[1] + s * (a + 1);
  f.fP[1] = premiere ? fP[1] : fP[1] + s * a;
  f.fP[2] = premiere ? fP[2] : fP[2] + t * a;
  f.fP[3] = derniere ? fP[3] : fP[2] + t * (a + 1);
}

// u runs across the columns from the side P1-P2 to the side P0-P3, v across the rows from the side
// P2-P3 to the side P1-P0, as in GetPoint(u, v).
void PFace4::GetSousFaceHV(PFace4& f, int32_t a, int32_t b, int32_t c, int32_t d) const {
  if (b < 1 || d < 1) {
    f = *this;
    return;
  }
  const double u0 = static_cast<double>(a) / b, u1 = static_cast<double>(a + 1) / b;
  const double v0 = static_cast<double>(c) / d, v1 = static_cast<double>(c + 1) / d;
  f.Init(GetPoint(u1, v1), GetPoint(u0, v1), GetPoint(u0, v0), GetPoint(u1, v0));
}

// ---- the enclosing face ----

// Outline by point count:
// - more than four: the bounding rectangle in the plane's frame;
// - four: the bow-tie undone, a corner inside the parallelogram of the three others is replaced by
//   that parallelogram's fourth corner (out[0] is the corner opposite it); the face is refused when
//   out[0] is near another corner, and emptied when out[0], out[1], out[2] are nearly aligned;
// - three: the parallelogram they start, refused when aligned or when two of them are near;
// - fewer: no face.
bool GetFaceEnglobante(const XPlan& plan, XPoint3* out, const XPoint3* t, int32_t n) {
  if (n > 4) return Rectangle(plan, t, n, out);
  if (n == 4) {
    PFace4 f(t[0], t[1], t[2], t[3]);
    f.EnlevePapillon();
    const int32_t d = f.CoinInterne();
    if (d < 0) {
      for (int32_t i = 0; i < 4; ++i) out[i] = f.GetPoint(i);
    } else {
      out[0] = f.GetPoint(d + 2);
      out[1] = f.GetPoint(d + 3);
      out[3] = f.GetPoint(d + 1);
      out[2] = out[1] + (out[3] - out[0]);
    }
    if (out[0].EstProcheDe(out[1]) || out[0].EstProcheDe(out[2]) || out[0].EstProcheDe(out[3]))
      return false;
    if (IsPresqueAligne(out[0], out[1], out[2])) {
      AZero(out);
      return false;
    }
    return true;
  }
  if (n == 3) {
    if (IsAligne(t[0], t[1], t[2])) {
      AZero(out);
      return false;
    }
    out[0] = t[0];
    out[1] = t[1];
    out[2] = t[2];
    out[3] = out[0] + (out[2] - out[1]);
    return !out[0].EstProcheDe(out[1]) && !out[1].EstProcheDe(out[2]) &&
           !out[0].EstProcheDe(out[2]);
  }
  if (n <= 0) gBilanPers.SetBug(442, __LINE__, kFichierPlan, kClassePlan);
  AZero(out);
  return false;
}

// ---- the clear parallelogram ----

// Why the corner tests answer -1 for these corners. Let u = t1 - t0 = t2 - t3 and v = t3 - t0 =
// t2 - t1 as computed, and e the rounding unit 2^-53. Every side test takes a difference of
// corners times a normal of length 1000 and calls it "on the plane" within 0.001; the plane gap
// only adds "on the plane" answers. The conditions give 2^-5 <= |u|, |v| <= 2^25 and
// sin(u, v) >= 2^-10, so |u ^ v| >= 2^-15 |u| and both diagonals are at most 2^26 long.
// - The differences the tests take are u, v, -u or -v exactly (a - b is the exact negative of
//   b - a). The face normal is that of u and w = t2 - t0 = u + v + r, |r| <= 4e (|u| + |v|): its
//   rounding (4e |u| |w|) and r (|u| |r|) turn it from u ^ v by less than 8e 2^26 / 2^-15 = 2^-9.
// - Bow-tie and re-entrant corner: t1 and t3 lie on either side of the diagonal t0 t2, at
//   1000 |u ^ v| / |w| >= 1000 2^-15 / 2 > 0.015 in the plane product, and t0 and t2 likewise of
//   t1 t3. The normals' directions move the product by at most 2^-9 of itself and the rounding of
//   the plane and the product by at most 16e 1000 2^25 < 6e-5: the answers stay strictly
//   opposite, so there is no bow-tie and no re-entrant corner.
// - Inner corner, first corner: t0 is on the line through t1 along u and on the line through t3
//   along v. Each product d . N, N = 1000 (n ^ d) / |n ^ d| (d = u or v, n within 2^-9 of the
//   perpendicular to d), is zero but for rounding: at most 1000 |d| e (4 / 0.99 + 9) < 5e-5, well
//   within 0.001. Both answers are "on the plane" and the search ends with -1.
// The thresholds are taken on computed squares, whose rounding is some 1e-15 of them.
bool EstParallelogrammeNet(const XPoint3* t) {
  const XVecteur3 u = t[1] - t[0];
  const XVecteur3 v = t[3] - t[0];
  if (!(t[2] - t[3] == u) || !(t[2] - t[1] == v)) return false;
  constexpr double kMin = 1.0 / 1024.0;                    // (2^-5)^2
  constexpr double kMax = 1125899906842624.0;              // (2^25)^2
  constexpr double kSinus = 1.0 / 1048576.0;               // (2^-10)^2
  const double uu = u * u, vv = v * v;
  if (!(uu >= kMin && uu <= kMax && vv >= kMin && vv <= kMax)) return false;
  const XVecteur3 a = u ^ v;
  return a * a >= kSinus * uu * vv;
}
