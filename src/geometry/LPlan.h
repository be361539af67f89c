// LPlan: the oriented plane in long integers, twin of XPlan for Point3 and Vecteur3. Its normal is
// reduced to lowest terms (greatest common divisor) instead of length 1000, and its side tests are
// exact; the hidden-line engine cuts with it and the integer points find their feet with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "foundation/Numeric.h"
#include "geometry/Point3.h"
#include "geometry/XPlan.h"

// Represents a plane as an integer point and an integer normal, and tells on which side of it a
// point or a direction lies. The inline constructions from three points or from vectors take a
// cross product and end in the point-and-normal Init, which reduces the normal. Side tests take
// the sign of a dot product with that normal; orientation then flips the normal according to such
// a sign, and adjustment moves the origin. Products and signs therefore depend on the current
// normal and origin, so a sign taken before a flip or a move must be computed again.
class XPoint3;
class PVec3;
class BipO;
class LDroiteInfinie;

using LPolygoneCacher = Point3[kCacherSortiesMax];

class LPlan {
 public:
  // Ordinary new is refused for single planes and arrays; only construction in storage supplied by
  // the caller is possible.
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* p) noexcept { return p; }

  // The integer push-out offset: 0 at load, 30 once the perspective engine has started.
  static int32_t fEcart;
  // Sets fEcart; a negative value gives 1.
  static void InitEcart(int32_t n) { fEcart = n < 0 ? 1 : n; }

  constexpr LPlan() = default;
  LPlan(const Point3& p, const Vecteur3& v) { Init(p, v); }
  LPlan(const Point3& p1, const Point3& p2, const Point3& p3) { Init(p1, p2, p3); }

  // ---- construction, access and shape ----
  LPlan& Init(const LPlan& q) {
    *this = q;
    return *this;
  }
  // Only the normal is reset; the origin keeps its former value.
  LPlan& Init() {
    fNormale.Init();
    return *this;
  }
  LPlan& Init(const Point3& p, const Vecteur3& v) {
    fOrigine = p;
    // The normal is reduced after it is stored, so (0, 0, 100) becomes (0, 0, 1). Smaller
    // components keep later products small without changing their sign.
    fNormale = v;
    fNormale.Diminuer();
    return *this;
  }
  LPlan& SetOrigine(const Point3& p) {
    fOrigine = p;
    return *this;
  }
  // Stores v without reducing it, unlike the Init forms. Side tests give the same signs, but
  // products grow with the length of v until Optimiser is called.
  LPlan& SetNormal(const Vecteur3& v) {
    fNormale = v;
    return *this;
  }
  Point3 GetOrigine() const { return fOrigine; }
  Vecteur3 GetNormal() const { return fNormale; }
  Vecteur3 GetZ() const { return fNormale; }
  LPlan& Optimiser() {
    fNormale.Diminuer();
    return *this;
  }
  // The same points stay on the plane, but its two sides change places: every nonzero Sens changes
  // sign.
  LPlan& Inverser() {
    fNormale = -fNormale;
    return *this;
  }
  bool EstVide() const { return fNormale.EstVide(); }

  // ---- constructions from geometry (normals reduced to lowest terms) ----
  LPlan& Init(const Point3& p, const Vecteur3& v1, const Vecteur3& v2) { return Init(p, v1 ^ v2); }
  // The order of the points sets the orientation. For (0, 0, 0), (10, 0, 0), (0, 10, 0) the cross
  // product is (0, 0, 100), reduced to (0, 0, 1); swapping the last two points turns it downwards.
  // Aligned points have a zero cross product and define no plane.
  LPlan& Init(const Point3& p1, const Point3& p2, const Point3& p3) {
    return Init(p1, p2 - p1, p3 - p1);
  }
  LPlan& Init(const Point3* t) { return Init(t[0], t[1], t[2]); }
  // v comes first in the cross product, so the normal is v ^ (p2 - p1): with v = (0, 0, 1) and p2
  // - p1 = (1, 0, 0) it is (0, 1, 0).
  LPlan& Init(const Point3& p1, const Point3& p2, const Vecteur3& v) {
    return Init(p1, v, p2 - p1);
  }
  LPlan& Init(const Point3& p, const LDroiteInfinie& l);
  LPlan& InitOrtho(const Point3& p, const LDroiteInfinie& l);
  LPlan& Init(const Point3& p, const PVec3& e);
  LPlan& Init(const Point3& p, const Vecteur3& v, const PVec3& e);
  LPlan& Init(const Point3& p1, const Point3& p2, const PVec3& e);
  LPlan& Init(const Point3& p, const PVec3& e1, const PVec3& e2);
  LPlan& Init(const Vecteur3& v1, const Vecteur3& v2, const PVec3& e);
  LPlan& Init(const Vecteur3& v, const PVec3& e1, const PVec3& e2);
  LPlan& Init(const PVec3& e1, const PVec3& e2, const PVec3& e3);
  LPlan& Init(const BipO& b1, const BipO& b2);
  LPlan& Init4(const Point3* t) { return Init4(t[0], t[1], t[2], t[3]); }
  LPlan& Init4(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4);
  // As Init4, without any report.
  LPlan& Init(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4) {
    return Init4(p1, p2, p3, p4);
  }

  // ---- oriented constructions ----
  LPlan& Init(const Point3* t, int32_t n, const Point3& ref, CodeVue code);
  LPlan& Init(const Point3* t, const Point3& ref, CodeVue code) { return Init(t, 4, ref, code); }
  LPlan& Init(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4,
              const Point3& ref, CodeVue code);
  LPlan& InitVI(const Point3* t, int32_t n, const Point3& ref);
  LPlan& InitVI(const Point3* t, const Point3& ref) { return InitVI(t, 4, ref); }
  LPlan& InitVI(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4,
                const Point3& ref);
  LPlan& InitCA(const Point3* t, int32_t n, const Point3& ref);
  LPlan& InitCA(const Point3* t, const Point3& ref) { return InitCA(t, 4, ref); }
  LPlan& InitCA(const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4,
                const Point3& ref);
  LPlan& Init(const Point3& p1, const Point3& p2, const PVec3& e, const Point3& r1,
              const Point3& r2, CodeVue code);

  // ---- plane products (in doubles), sides and codes (exact) ----
  double operator*(const Point3& p) const { return (p - fOrigine) * fNormale; }
  // The origin plays no part for a direction; 0 means that v runs parallel to the plane.
  double operator*(const Vecteur3& v) const { return v * fNormale; }
  double operator*(int32_t s) const;
  // abs(nx) vx + abs(ny) vy + abs(nz) vz: the components of v keep their signs.
  double GetPosDelta(const Vecteur3& v) const;
  int16_t Sens(const Point3& p) const { return Signe(*this * p); }
  int16_t Sens(const Vecteur3& v) const { return Signe(*this * v); }
  int16_t Sens(const PVec3& e) const;
  CodeVue Voir(const Point3& p) const { return CodeDeSens(Sens(p)); }
  CodeVue Voir(const Vecteur3& v) const { return CodeDeSens(Sens(v)); }
  CodeVue Voir(const PVec3& e) const { return CodeDeSens(Sens(e)); }
  CodeVue Voir(int32_t n, const Point3* t) const;
  CodeVue Voir(const Point3* t) const { return Voir(4, t); }
  bool Contient(const Point3& p) const { return Sens(p) == 0; }
  bool IntersecteS(const Point3& p1, const Point3& p2) const;
  // Asks whether the line through both points has a single crossing with the plane, not whether
  // the segment reaches it. Equal points give false.
  bool Intersecte(const Point3& p1, const Point3& p2) const { return (p1 - p2) * fNormale != 0.0; }

  // ---- orientation and origin adjustment ----
  LPlan& Orienter(int16_t s, CodeVue code);
  LPlan& Orienter(const Point3& p, CodeVue code) { return Orienter(Sens(p), code); }
  LPlan& Orienter(const Vecteur3& v, CodeVue code) { return Orienter(Sens(v), code); }
  LPlan& Orienter(const PVec3& e, CodeVue code) { return Orienter(Sens(e), code); }
  // Only q's origin serves as the reference point; its normal is ignored.
  LPlan& Orienter(const LPlan& q, CodeVue code) { return Orienter(q.fOrigine, code); }
  LPlan& Orienter(const BipO& b, CodeVue code);
  // s must be a sign taken with the current normal. Zero leaves the plane as it is, since a
  // reference on the plane favours neither side.
  LPlan& MakeVisi(int16_t s) {
    if (s < 0) Inverser();
    return *this;
  }
  LPlan& MakeCach(int16_t s) {
    if (s > 0) Inverser();
    return *this;
  }
  // Afterwards Sens(p) is 0 or 1 in direction, never negative, because a flip negates the product
  // while the origin stays put.
  LPlan& MakeVisi(const Point3& p) { return MakeVisi(Sens(p)); }
  LPlan& MakeVisi(const Vecteur3& v) { return MakeVisi(Sens(v)); }
  LPlan& MakeVisi(const PVec3& e) { return MakeVisi(Sens(e)); }
  LPlan& MakeVisi(const LPlan& q) { return MakeVisi(Sens(q.fOrigine)); }
  LPlan& MakeVisi(const BipO& b);
  LPlan& MakeCach(const Point3& p) { return MakeCach(Sens(p)); }
  LPlan& MakeCach(const Vecteur3& v) { return MakeCach(Sens(v)); }
  LPlan& MakeCach(const PVec3& e) { return MakeCach(Sens(e)); }
  LPlan& MakeCach(const LPlan& q) { return MakeCach(Sens(q.fOrigine)); }
  LPlan& MakeCach(const BipO& b);
  // Moving the origin to p puts p on the plane and shifts it against the normal. Points already on
  // the positive side stay there, so calling this for each point of a set leaves none behind the
  // plane.
  LPlan& AjusterVI(const Point3& p) {
    if (Sens(p) < 0) fOrigine = p;
    return *this;
  }
  LPlan& AjusterVI(const XPoint3& p);
  LPlan& AjusterVI(const BipO& b);
  // A point not hidden becomes the origin and the plane is pushed one unit, so it ends hidden.
  LPlan& AjusterCA(const Point3& p);
  LPlan& AjusterCA(const XPoint3& p);
  LPlan& AjusterCA(const BipO& b);
  LPlan& Ecarter(int32_t x);
  LPlan& EcarterP() { return Ecarter(fEcart); }
  LPlan& EcarterM() { return Ecarter(-fEcart); }

  // ---- distances (truncated toward zero) and near tests ----
  int32_t Distance(const Point3& p) const;
  int32_t DistanceAlgebrique(const Point3& p) const;
  // The distance is already truncated, so with fEcart at 30 a point 30.9 away still counts as
  // near; with fEcart at 0, anything less than one unit away does.
  bool ContientPresque(const Point3& p) const { return Distance(p) <= fEcart; }
  bool ContientPresqueC(const Point3& p) const {
    // Widened to 64 bits before doubling, so a large fEcart cannot overflow.
    return static_cast<int64_t>(Distance(p)) <= 2 * static_cast<int64_t>(fEcart);
  }
  bool ContientPresque(int32_t n, const Point3* t) const;
  // One point is enough: planes with parallel normals either coincide or never meet.
  bool EstConfondu(const LPlan& q) const {
    return fNormale.EstParallele(q.fNormale) && Sens(q.fOrigine) == 0;
  }
  // Nearness is measured at q's origin alone. Nearly parallel planes may drift apart further away,
  // and exchanging the two planes can change the answer.
  bool EstPresqueConfondu(const LPlan& q) const {
    return fNormale.EstPresqueParallele(q.fNormale) && Distance(q.fOrigine) <= fEcart;
  }

  // ---- parallel and perpendicular tests ----
  bool EstParallele(const LPlan& q) const { return fNormale.EstParallele(q.fNormale); }
  bool EstPresqueParallele(const LPlan& q) const {
    return fNormale.EstPresqueParallele(q.fNormale);
  }
  bool EstOrtho(const LPlan& q) const { return fNormale.EstOrtho(q.fNormale); }
  bool EstPresqueOrtho(const LPlan& q) const { return fNormale.EstPresqueOrtho(q.fNormale); }
  // The tests cross over for a vector: it is parallel to the plane when it is perpendicular to the
  // normal, and the reverse.
  bool EstParallele(const Vecteur3& v) const { return v.EstOrtho(fNormale); }
  bool EstPresqueParallele(const Vecteur3& v) const { return v.EstPresqueOrtho(fNormale); }
  bool EstOrtho(const Vecteur3& v) const { return v.EstParallele(fNormale); }
  bool EstPresqueOrtho(const Vecteur3& v) const { return v.EstPresqueParallele(fNormale); }

  // ---- intersections and projections (steps truncated toward zero) ----
  Point3 IntersectionC(const Point3& p, const Vecteur3& v) const;
  Point3 Intersection(const Point3& p, const Vecteur3& v) const;
  // p1 is the starting point and p2 only gives the direction, so the result may lie outside the
  // segment.
  Point3 Intersection(const Point3& p1, const Point3& p2) const {
    return Intersection(p1, p2 - p1);
  }
  Point3 IntersectionE(const Point3& p1, const Point3& p2) const {
    return IntersectionC(p1, p2 - p1);
  }
  Point3 IntersectionI(const Point3& p1, const Point3& p2) const {
    return IntersectionC(p1, p2 - p1);
  }
  bool IntersecS(const Point3& p1, const Point3& p2, Point3& out) const;
  bool Intersec(const Point3& p1, const Point3& p2, Point3& out) const;
  Point3 Projette(const Point3& p) const;
  // Projects the tip of v placed at the origin, then subtracts the origin, which is its own foot.
  // With origin (0, 0, 10), normal (0, 0, 1) and v = (3, 4, 5), the point (3, 4, 15) falls to (3,
  // 4, 10), giving (3, 4, 0).
  Vecteur3 Projette(const Vecteur3& v) const { return Projette(fOrigine + v) - fOrigine; }
  double GetAngle(const Vecteur3& v) const { return Projette(v).Angle(v); }

  // ---- the plane's own axes (integer, not normalised) ----
  void GetVecDir(Vecteur3& x, Vecteur3& y) const;
  void GetVecDir(Vecteur3& x, Vecteur3& y, Vecteur3& z) const {
    GetVecDir(x, y);
    z = fNormale;
  }
  // Works out both axes and drops one; use GetVecDir when both are needed.
  Vecteur3 GetX() const {
    Vecteur3 x, y;
    GetVecDir(x, y);
    return x;
  }
  Vecteur3 GetY() const {
    Vecteur3 x, y;
    GetVecDir(x, y);
    return y;
  }
  Point3 Converti(const Point3& p) const;
  Vecteur3 Converti(const Vecteur3& v) const;
  Point3 Extrait(const Point3& p) const;
  Vecteur3 Extrait(const Vecteur3& v) const;

  // ---- clipping ----
  int32_t Cacher(LPolygoneCacher& t, int32_t n) const;

 private:
  // Any point of the plane will do here; products are measured from it.
  Point3 fOrigine;
  // Points to the positive side. It may be unreduced after SetNormal.
  Vecteur3 fNormale;
};

// Fails the build if a new member would prevent copying planes as raw bytes.
static_assert(std::is_trivially_copyable_v<LPlan>);
