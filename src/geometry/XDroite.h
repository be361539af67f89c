// XDroiteInfinie, the infinite 3D line in doubles (origin and direction; the point of parameter t
// is origin + t direction), and XDroite, the same line with two ends that may each be finite, so
// that one type serves for lines, rays and segments. Elements hand out their edges as XDroite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"

class XDroiteInfinie {
 public:
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* p) noexcept { return p; }

  static int32_t GetTaille() { return static_cast<int32_t>(sizeof(XDroiteInfinie)); }

  constexpr XDroiteInfinie() = default;
  XDroiteInfinie(const XPoint3& p, const XVecteur3& v) { Init(p, v); }
  XDroiteInfinie(const XPoint3& p1, const XPoint3& p2) { Init(p1, p2); }

  XDroiteInfinie& Init() {
    fOrigine.Init();
    fDirection.Init();
    return *this;
  }
  XDroiteInfinie& Init(const XDroiteInfinie& l) {
    fOrigine = l.fOrigine;
    fDirection = l.fDirection;
    return *this;
  }
  // Directions of full lines are rescaled to 1000.
  XDroiteInfinie& Init(const XPoint3& p, const XVecteur3& v) {
    fOrigine = p;
    fDirection = v;
    fDirection.Diminuer();
    return *this;
  }
  XDroiteInfinie& Init(const XPoint3& p1, const XPoint3& p2) { return Init(p1, p2 - p1); }
  // The line where two planes meet; empty when their normals are exactly parallel.
  XDroiteInfinie& Init(const XPlan& q1, const XPlan& q2);

  XPoint3 GetPoint() const { return fOrigine; }
  XVecteur3 GetDir() const { return fDirection; }
  XPoint3 GetPoint(double t) const { return fOrigine + fDirection * t; }
  // The point at distance x along the line.
  XPoint3 GetPointPosition(double x) const {
    XVecteur3 v(fDirection);
    return fOrigine + v.Normer(x);
  }
  // The parameter of a point of the line (negative behind the origin).
  double GetCoef(const XPoint3& p) const;
  // The signed distance from the origin.
  double GetPosition(const XPoint3& p) const;
  // The foot of the perpendicular from p.
  XPoint3 PlusProche(const XPoint3& p) const;
  double Distance(const XPoint3& p) const { return (PlusProche(p) - p).Norme(); }
  bool Contient(const XPoint3& p) const { return Distance(p) == 0.0; }
  bool EstVide() const { return fDirection.EstVide(); }

  // The crossing parameter with a plane; false (t untouched) when exactly parallel.
  bool Intersecte(const XPlan& q, double& t) const;
  bool Intersection(const XPlan& q, XPoint3& p) const;
  // The crossing point, or the origin when exactly parallel.
  XPoint3 PlusProche(const XPlan& q) const;
  // The parameter of this line's point nearest to the line l; false when exactly parallel.
  bool Intersecte(const XDroiteInfinie& l, double& t) const;
  bool Intersection(const XDroiteInfinie& l, XPoint3& p) const;
  XPoint3 PlusProche(const XDroiteInfinie& l) const;
  // A line parallel to the plane has the code of its origin; a crossing line is '__PA'.
  CodeVue VisibleGlobal(const XPlan& q) const;
  // The line lies in the plane.
  bool IsConfondu(const XPlan& q) const { return EstParallele(q) && q.Contient(fOrigine); }
  // Exactly parallel and l's origin on this line.
  bool IsConfondu(const XDroiteInfinie& l) const {
    return EstParallele(l) && Distance(l.fOrigine) == 0.0;
  }

  bool EstParallele(const XDroiteInfinie& l) const { return fDirection.EstParallele(l.fDirection); }
  bool EstParallele(const XVecteur3& v) const { return fDirection.EstParallele(v); }
  bool EstPresqueParallele(const XDroiteInfinie& l) const {
    return fDirection.EstPresqueParallele(l.fDirection);
  }
  bool EstPresqueParallele(const XVecteur3& v) const { return fDirection.EstPresqueParallele(v); }
  bool EstOrtho(const XDroiteInfinie& l) const { return fDirection.EstOrtho(l.fDirection); }
  bool EstOrtho(const XVecteur3& v) const { return fDirection.EstOrtho(v); }
  bool EstPresqueOrtho(const XDroiteInfinie& l) const {
    return fDirection.EstPresqueOrtho(l.fDirection);
  }
  bool EstPresqueOrtho(const XVecteur3& v) const { return fDirection.EstPresqueOrtho(v); }
  // Against a plane: running along it; along its normal.
  bool EstParallele(const XPlan& q) const { return fDirection.EstOrtho(q.GetNormal()); }
  bool EstPresqueParallele(const XPlan& q) const {
    return fDirection.EstPresqueOrtho(q.GetNormal());
  }
  bool EstOrtho(const XPlan& q) const { return fDirection.EstParallele(q.GetNormal()); }
  bool EstPresqueOrtho(const XPlan& q) const {
    return fDirection.EstPresqueParallele(q.GetNormal());
  }

 protected:
  XPoint3 fOrigine;
  XVecteur3 fDirection;
};

class XDroite : public XDroiteInfinie {
 public:
  static int32_t GetTaille() { return static_cast<int32_t>(sizeof(XDroite)); }

  constexpr XDroite() = default;
  explicit XDroite(const XDroiteInfinie& l) { Init(l); }

  XDroite& Init() {
    XDroiteInfinie::Init();
    return SetInfini();
  }
  XDroite& Init(const XDroite& l) {
    *this = l;
    return *this;
  }
  XDroite& Init(const XDroiteInfinie& l) {
    XDroiteInfinie::Init(l);
    return SetInfini();
  }
  XDroite& Init(const XPoint3& p, const XVecteur3& v) {
    XDroiteInfinie::Init(p, v);
    return SetInfini();
  }
  XDroite& Init(const XPoint3& p1, const XPoint3& p2) {
    XDroiteInfinie::Init(p1, p2);
    return SetInfini();
  }
  XDroite& Init(const XPlan& q1, const XPlan& q2) {
    XDroiteInfinie::Init(q1, q2);
    return SetInfini();
  }
  // The segment p1 p2: parameters 0 and 1, both ends finite (direction not rescaled).
  XDroite& InitFini(const XPoint3& p1, const XPoint3& p2);
  // The ray from p1 through p2: left end 0 finite, right end infinite.
  XDroite& InitFiniInfini(const XPoint3& p1, const XPoint3& p2);

  XDroite& SetExtremD(double t) {
    fExtremD = t;
    fInfiniD = 0;
    return *this;
  }
  XDroite& SetExtremG(double t) {
    fExtremG = t;
    fInfiniG = 0;
    return *this;
  }
  XDroite& SetFini() {
    fInfiniD = 0;
    fInfiniG = 0;
    return *this;
  }
  XDroite& SetFiniD() {
    fInfiniD = 0;
    return *this;
  }
  XDroite& SetFiniG() {
    fInfiniG = 0;
    return *this;
  }
  XDroite& SetInfini() {
    fInfiniD = 1;
    fInfiniG = 1;
    return *this;
  }
  XDroite& SetInfiniD() {
    fInfiniD = 1;
    return *this;
  }
  XDroite& SetInfiniG() {
    fInfiniG = 1;
    return *this;
  }
  // Both ends finite with the left one above the right one: an empty line.
  XDroite& SetNul() {
    fExtremD = 0.0;
    fExtremG = 1.0;
    fInfiniD = 0;
    fInfiniG = 0;
    return *this;
  }
  bool IsInfiniD() const { return fInfiniD != 0; }
  bool IsInfiniG() const { return fInfiniG != 0; }
  bool IsInfini() const { return fInfiniD != 0 && fInfiniG != 0; }
  bool IsApresExtremD(double t) const { return fInfiniD == 0 && t > fExtremD; }
  bool IsApresExtremG(double t) const { return fInfiniG == 0 && t < fExtremG; }
  bool EstVide() const {
    return fDirection.EstVide() || (fInfiniD == 0 && fInfiniG == 0 && fExtremG > fExtremD);
  }
  // End points; the origin for an infinite end.
  XPoint3 GetExtremD() const { return fInfiniD ? fOrigine : GetPoint(fExtremD); }
  XPoint3 GetExtremG() const { return fInfiniG ? fOrigine : GetPoint(fExtremG); }
  XPoint3 GetCentre() const;

  // The crossing parameter with a plane: false for a nearly parallel line (unit vectors' product
  // below 1e-6) or a crossing beyond a finite end.
  bool Intersecte(const XPlan& q, double& t) const;
  bool Intersection(const XPlan& q, XPoint3& p) const;
  // The full line's crossing: exact parallel test, ends ignored.
  bool IntersectionInfinie(const XPlan& q, XPoint3& p) const {
    return XDroiteInfinie::Intersection(q, p);
  }
  // The point of the bounded line nearest to the plane.
  XPoint3 PlusProche(const XPlan& q) const;
  // The foot of the perpendicular, clamped to the finite ends.
  XPoint3 PlusProche(const XPoint3& p) const;
  double Distance(const XPoint3& p) const { return (PlusProche(p) - p).Norme(); }
  bool Contient(const XPoint3& p) const;
  // Cuts the line back to the visible side of q.
  XDroite& Raccourci(const XPlan& q);
  bool CacheG(const XPlan& q) const { return q.Voir(fDirection) == kCodeVI; }
  bool CacheD(const XPlan& q) const { return q.Voir(fDirection) == kCodeCA; }
  CodeVue VisibleGlobal(const XPlan& q) const;
  bool IsInclu(const XDroiteInfinie& l) const {
    return EstParallele(l) && l.Distance(fOrigine) == 0.0;
  }
  bool IsIdentique(const XDroite& l) const;
  // Against another line (its ends play no part): the parameter must fall within this line's ends.
  bool Intersecte(const XDroiteInfinie& l, double& t) const;
  bool Intersection(const XDroiteInfinie& l, XPoint3& p) const;
  XPoint3 PlusProche(const XDroiteInfinie& l) const;

 private:
  // Clamps a parameter to the finite ends.
  XPoint3 Borne(double c, const XPoint3& f) const;

  double fExtremD = 0.0;
  double fExtremG = 0.0;
  uint8_t fInfiniD = 1;
  uint8_t fInfiniG = 1;
};

static_assert(std::is_trivially_copyable_v<XDroiteInfinie> &&
              std::is_trivially_copyable_v<XDroite>);
