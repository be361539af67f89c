// XPlan: the oriented plane in doubles (an origin and a normal of length 1000), and the visibility
// codes CodeVue that every side test of the system returns. The normal points to the visible side;
// the hidden-line engine, the sections and the snapping classify, clip and intersect with it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "foundation/FourCC.h"
#include "foundation/Numeric.h"
#include "geometry/XPoint3.h"

class Point3;
class PVec3;
class BipO;
class XDroiteInfinie;

// A visibility code: four characters held in a 32-bit long, the first in the most significant byte.
using CodeVue = int32_t;
constexpr CodeVue kCodeVI = static_cast<CodeVue>(FourCC("__VI"));  // visible side
constexpr CodeVue kCodeCA = static_cast<CodeVue>(FourCC("__CA"));  // hidden side
constexpr CodeVue kCodePA =
    static_cast<CodeVue>(FourCC("__PA"));  // on the plane, parallel, or both sides
constexpr CodeVue kCodeRF =
    static_cast<CodeVue>(FourCC("__RF"));  // hidden-line engine: cut list moved to overflow
constexpr CodeVue kCodeND = static_cast<CodeVue>(FourCC("__ND"));  // hidden-line engine: undefined

// The code of a side value: -1 hidden, +1 visible, anything else on the plane.
constexpr CodeVue CodeDeSens(int16_t s) { return s < 0 ? kCodeCA : (s > 0 ? kCodeVI : kCodePA); }

// Clipping by a plane: at most 10 input points take part; the output can hold up to 15 points
// (10 points alternating sides give 5 kept points and 10 crossings), so callers pass this array
// type.
constexpr int32_t kCacherEntreesMax = 10;
constexpr int32_t kCacherSortiesMax = 15;
using XPolygoneCacher = XPoint3[kCacherSortiesMax];

class XPlan {
 public:
  // Planes live inside other objects or on the stack, never alone on the heap.
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* p) noexcept { return p; }

  // The push-out offset of EcarterP/EcarterM and of the near-containment tests: 0.0 at load, 0.1
  // once the perspective engine has started.
  static double fEcart;
  // Sets fEcart; a negative value gives 1.0.
  static void InitEcart(double x) { fEcart = x < 0.0 ? 1.0 : x; }

  constexpr XPlan() = default;
  XPlan(const XPoint3& p, const XVecteur3& v) { Init(p, v); }
  XPlan(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) { Init(p1, p2, p3); }

  // ---- construction, access and shape ----
  XPlan& Init(const XPlan& q) {
    *this = q;
    return *this;
  }
  // The origin stays; the normal becomes empty.
  XPlan& Init() {
    fNormale.Init();
    return *this;
  }
  XPlan& Init(const XPoint3& p, const XVecteur3& v) {
    fOrigine = p;
    fNormale = v;
    fNormale.Diminuer();
    return *this;
  }
  XPlan& SetOrigine(const XPoint3& p) {
    fOrigine = p;
    return *this;
  }
  XPlan& SetNormal(const XVecteur3& v) {
    fNormale = v;
    return *this;
  }
  XPoint3 GetOrigine() const { return fOrigine; }
  XVecteur3 GetNormal() const { return fNormale; }
  XVecteur3 GetZ() const { return fNormale; }
  XPlan& Optimiser() {
    fNormale.Diminuer();
    return *this;
  }
  XPlan& Normer() {
    fNormale.Normer(1.0);
    return *this;
  }
  XPlan& Inverser() {
    fNormale = -fNormale;
    return *this;
  }
  bool EstVide() const { return fNormale.EstVide(); }

  // ---- constructions from geometry (normals rescaled to 1000 unless said) ----
  XPlan& Init(const XPoint3& p, const XVecteur3& v1, const XVecteur3& v2) {
    return Init(p, v1 ^ v2);
  }
  XPlan& Init(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) {
    return Init(p1, p2 - p1, p3 - p1);
  }
  XPlan& Init(const XPoint3* t) { return Init(t[0], t[1], t[2]); }
  // Normal v ^ (p2 - p1): the plane through both points containing v.
  XPlan& Init(const XPoint3& p1, const XPoint3& p2, const XVecteur3& v) {
    return Init(p1, v, p2 - p1);
  }
  // The plane through p containing the line (an XDroite is an XDroiteInfinie).
  XPlan& Init(const XPoint3& p, const XDroiteInfinie& l);
  // The plane through p perpendicular to the line.
  XPlan& InitOrtho(const XPoint3& p, const XDroiteInfinie& l);
  // Forms with an eye: the eye's viewing direction at the point stands for a vector.
  XPlan& Init(const XPoint3& p, const PVec3& e);
  XPlan& Init(const XPoint3& p, const XVecteur3& v, const PVec3& e);
  XPlan& Init(const XPoint3& p1, const XPoint3& p2, const PVec3& e);
  XPlan& Init(const XPoint3& p, const PVec3& e1, const PVec3& e2);
  XPlan& Init(const XVecteur3& v1, const XVecteur3& v2, const PVec3& e);
  XPlan& Init(const XVecteur3& v, const PVec3& e1, const PVec3& e2);
  XPlan& Init(const PVec3& e1, const PVec3& e2, const PVec3& e3);
  // Through b1's start, spanned by b1 and the way to b2's start.
  XPlan& Init(const BipO& b1, const BipO& b2);
  // Through the centroid of n points with their polygon normal, not rescaled.
  XPlan& Init(const XPoint3* t, int32_t n);
  // The first non-degenerate triple of (t0 t1 t2), (t1 t2 t3), (t2 t3 t0).
  XPlan& Init4(const XPoint3* t) { return Init4(t[0], t[1], t[2], t[3]); }
  XPlan& Init4(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4);
  // The plane through the first three points; the fourth is ignored and the call is reported.
  XPlan& Init(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4);

  // ---- oriented constructions: through the first three points, oriented by a reference, then
  // slid so that no listed point is hidden ----
  XPlan& Init(const XPoint3* t, int32_t n, const XPoint3& ref, CodeVue code);
  XPlan& Init(const XPoint3* t, const XPoint3& ref, CodeVue code) { return Init(t, 4, ref, code); }
  XPlan& Init(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4,
              const XPoint3& ref, CodeVue code);
  XPlan& InitVI(const XPoint3* t, int32_t n, const XPoint3& ref);
  XPlan& InitVI(const XPoint3* t, const XPoint3& ref) { return InitVI(t, 4, ref); }
  XPlan& InitVI(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4,
                const XPoint3& ref);
  XPlan& InitCA(const XPoint3* t, int32_t n, const XPoint3& ref);
  XPlan& InitCA(const XPoint3* t, const XPoint3& ref) { return InitCA(t, 4, ref); }
  XPlan& InitCA(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPoint3& p4,
                const XPoint3& ref);
  // Through p1 and p2 facing the eye, oriented by r1 then r2.
  XPlan& Init(const XPoint3& p1, const XPoint3& p2, const PVec3& e, const XPoint3& r1,
              const XPoint3& r2, CodeVue code);

  // ---- plane products, sides and codes ----
  double operator*(const XPoint3& p) const { return (p - fOrigine) * fNormale; }
  double operator*(const XVecteur3& v) const { return v * fNormale; }
  // The largest change of the plane product for a move of at most s along each axis.
  double operator*(double s) const { return s * fNormale.SomXYZPlus(); }
  // The largest change of the plane product over a box of half-extents v.
  double GetPosDelta(const XVecteur3& v) const;
  // Side: +1 visible, -1 hidden, 0 on the plane (the zero band of Signe on the product).
  int16_t Sens(const XPoint3& p) const { return Signe(*this * p); }
  int16_t Sens(const XVecteur3& v) const { return Signe(*this * v); }
  int16_t Sens(const PVec3& e) const;
  CodeVue Voir(const XPoint3& p) const { return CodeDeSens(Sens(p)); }
  CodeVue Voir(const XVecteur3& v) const { return CodeDeSens(Sens(v)); }
  CodeVue Voir(const PVec3& e) const { return CodeDeSens(Sens(e)); }
  // Of n points: visible when some are visible and none hidden, hidden the other way round,
  // '__PA' otherwise.
  CodeVue Voir(int32_t n, const XPoint3* t) const;
  CodeVue Voir(const XPoint3* t) const { return Voir(4, t); }
  bool Contient(const XPoint3& p) const { return Sens(p) == 0; }
  // The segment crosses the plane strictly.
  bool IntersecteS(const XPoint3& p1, const XPoint3& p2) const;
  // The line through the points is not exactly parallel to the plane.
  bool Intersecte(const XPoint3& p1, const XPoint3& p2) const {
    return (p1 - p2) * fNormale != 0.0;
  }

  // ---- orientation and origin adjustment ----
  // Reverses the normal when s > 0 and code is '__CA', or s < 0 and code is '__VI'.
  XPlan& Orienter(int16_t s, CodeVue code);
  XPlan& Orienter(const XPoint3& p, CodeVue code) { return Orienter(Sens(p), code); }
  XPlan& Orienter(const XVecteur3& v, CodeVue code) { return Orienter(Sens(v), code); }
  XPlan& Orienter(const PVec3& e, CodeVue code) { return Orienter(Sens(e), code); }
  XPlan& Orienter(const XPlan& q, CodeVue code) { return Orienter(q.fOrigine, code); }
  XPlan& Orienter(const BipO& b, CodeVue code);
  XPlan& MakeVisi(int16_t s) {
    if (s < 0) Inverser();
    return *this;
  }
  XPlan& MakeCach(int16_t s) {
    if (s > 0) Inverser();
    return *this;
  }
  XPlan& MakeVisi(const XPoint3& p) { return MakeVisi(Sens(p)); }
  XPlan& MakeVisi(const XVecteur3& v) { return MakeVisi(Sens(v)); }
  XPlan& MakeVisi(const PVec3& e) { return MakeVisi(Sens(e)); }
  XPlan& MakeVisi(const XPlan& q) { return MakeVisi(Sens(q.fOrigine)); }
  XPlan& MakeVisi(const BipO& b);
  XPlan& MakeCach(const XPoint3& p) { return MakeCach(Sens(p)); }
  XPlan& MakeCach(const XVecteur3& v) { return MakeCach(Sens(v)); }
  XPlan& MakeCach(const PVec3& e) { return MakeCach(Sens(e)); }
  XPlan& MakeCach(const XPlan& q) { return MakeCach(Sens(q.fOrigine)); }
  XPlan& MakeCach(const BipO& b);
  // A hidden point becomes the origin, so it ends on the plane.
  XPlan& AjusterVI(const XPoint3& p) {
    if (Sens(p) < 0) fOrigine = p;
    return *this;
  }
  XPlan& AjusterVI(const Point3& p);
  XPlan& AjusterVI(const BipO& b);
  // A point not hidden becomes the origin and the plane is pushed 0.01 towards its visible side,
  // so the point ends hidden.
  XPlan& AjusterCA(const XPoint3& p);
  XPlan& AjusterCA(const Point3& p);
  XPlan& AjusterCA(const BipO& b);
  // Moves the origin by x along the normal (towards the visible side when x > 0).
  XPlan& Ecarter(double x) {
    XVecteur3 d(fNormale);
    fOrigine += d.Normer(x);
    return *this;
  }
  XPlan& EcarterP() { return Ecarter(fEcart); }
  XPlan& EcarterM() { return Ecarter(-fEcart); }

  // ---- distances and near tests ----
  double Distance(const XPoint3& p) const {
    const double n = fNormale.Norme();
    return n == 0.0 ? NormaleNulle(864, __LINE__) : std::fabs(*this * p) / n;
  }
  double DistanceAlgebrique(const XPoint3& p) const {
    const double n = fNormale.Norme();
    return n == 0.0 ? NormaleNulle(865, __LINE__) : (*this * p) / n;
  }
  bool ContientPresque(const XPoint3& p) const { return Distance(p) <= fEcart; }
  bool ContientPresqueC(const XPoint3& p) const { return Distance(p) <= 2.0 * fEcart; }
  bool ContientPresque(int32_t n, const XPoint3* t) const;
  bool EstConfondu(const XPlan& q) const {
    return fNormale.EstParallele(q.fNormale) && Sens(q.fOrigine) == 0;
  }
  bool EstPresqueConfondu(const XPlan& q) const {
    return fNormale.EstPresqueParallele(q.fNormale) && Distance(q.fOrigine) <= fEcart;
  }

  // ---- parallel and perpendicular tests ----
  bool EstParallele(const XPlan& q) const { return fNormale.EstParallele(q.fNormale); }
  bool EstPresqueParallele(const XPlan& q) const {
    return fNormale.EstPresqueParallele(q.fNormale);
  }
  bool EstOrtho(const XPlan& q) const { return fNormale.EstOrtho(q.fNormale); }
  bool EstPresqueOrtho(const XPlan& q) const { return fNormale.EstPresqueOrtho(q.fNormale); }
  // A direction running along the plane; a direction along the normal.
  bool EstParallele(const XVecteur3& v) const { return v.EstOrtho(fNormale); }
  bool EstPresqueParallele(const XVecteur3& v) const { return v.EstPresqueOrtho(fNormale); }
  bool EstOrtho(const XVecteur3& v) const { return v.EstParallele(fNormale); }
  bool EstPresqueOrtho(const XVecteur3& v) const { return v.EstPresqueParallele(fNormale); }

  // ---- intersections and projections ----
  // The crossing of the line through p along v, unguarded (v must cross the plane).
  XPoint3 IntersectionC(const XPoint3& p, const XVecteur3& v) const {
    return p - v * ((*this * p) / (v * fNormale));
  }
  // The same; a direction along the plane is reported and gives the plane's origin.
  XPoint3 Intersection(const XPoint3& p, const XVecteur3& v) const;
  XPoint3 Intersection(const XPoint3& p1, const XPoint3& p2) const {
    return Intersection(p1, p2 - p1);
  }
  XPoint3 IntersectionE(const XPoint3& p1, const XPoint3& p2) const {
    return IntersectionC(p1, p2 - p1);
  }
  XPoint3 IntersectionI(const XPoint3& p1, const XPoint3& p2) const {
    return IntersectionC(p1, p2 - p1);
  }
  // The crossing of the segment (false when both ends are strictly on one side).
  bool IntersecS(const XPoint3& p1, const XPoint3& p2, XPoint3& out) const;
  // The crossing of the infinite line through p1 and p2.
  bool Intersec(const XPoint3& p1, const XPoint3& p2, XPoint3& out) const;
  // Orthogonal projections (the normal must not be empty).
  XPoint3 Projette(const XPoint3& p) const {
    return p - fNormale * ((*this * p) / (fNormale * fNormale));
  }
  XVecteur3 Projette(const XVecteur3& v) const { return Projette(fOrigine + v) - fOrigine; }
  // The angle between v and its projection on the plane, in radians.
  double GetAngle(const XVecteur3& v) const { return Projette(v).Angle(v); }

  // ---- the plane's own axes ----
  // Two unit directions lying in the plane.
  void GetVecDir(XVecteur3& x, XVecteur3& y) const;
  void GetVecDir(XVecteur3& x, XVecteur3& y, XVecteur3& z) const {
    GetVecDir(x, y);
    z = fNormale;
  }
  XVecteur3 GetX() const {
    XVecteur3 x, y;
    GetVecDir(x, y);
    return x;
  }
  XVecteur3 GetY() const {
    XVecteur3 x, y;
    GetVecDir(x, y);
    return y;
  }
  // The same axes re-signed into a right-handed triple whose third axis points up.
  void GetVecDirH(XVecteur3& x, XVecteur3& y, XVecteur3& z) const;
  // Points and vectors in the plane's frame (built from the normal) and back.
  XPoint3 Converti(const XPoint3& p) const;
  XVecteur3 Converti(const XVecteur3& v) const;
  XPoint3 Extrait(const XPoint3& p) const;
  XVecteur3 Extrait(const XVecteur3& v) const;

  // ---- clipping ----
  // Clips the polygon t of n points in place to the visible side; returns the new count. Only the
  // first 10 points take part.
  int32_t Cacher(XPolygoneCacher& t, int32_t n) const;

 private:
  // The anomaly of a distance to a plane without normal; the distance taken as 0.
  static double NormaleNulle(int32_t code, int32_t ligne);

  XPoint3 fOrigine;
  XVecteur3 fNormale;
};

// The plane products with the operands in the other order.
inline double operator*(const XPoint3& p, const XPlan& q) { return q * p; }
inline double operator*(const XVecteur3& v, const XPlan& q) { return q * v; }
inline double operator*(double s, const XPlan& q) { return q * s; }

static_assert(std::is_trivially_copyable_v<XPlan>);
