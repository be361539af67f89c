// LDroiteInfinie and LDroite: the long-integer twins of XDroiteInfinie and XDroite, with a Point3
// origin and a Vecteur3 direction reduced to lowest terms. End parameters stay doubles; the point
// at a parameter is truncated toward zero. LPlan builds planes through and across them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "geometry/LPlan.h"
#include "geometry/Point3.h"

class LDroiteInfinie {
 public:
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* p) noexcept { return p; }

  static int32_t GetTaille() { return static_cast<int32_t>(sizeof(LDroiteInfinie)); }

  constexpr LDroiteInfinie() = default;
  LDroiteInfinie(const Point3& p, const Vecteur3& v) { Init(p, v); }
  LDroiteInfinie(const Point3& p1, const Point3& p2) { Init(p1, p2); }

  LDroiteInfinie& Init() {
    fOrigine.Init();
    fDirection.Init();
    return *this;
  }
  LDroiteInfinie& Init(const LDroiteInfinie& l) {
    fOrigine = l.fOrigine;
    fDirection = l.fDirection;
    return *this;
  }
  // Directions of full lines are reduced to lowest terms.
  LDroiteInfinie& Init(const Point3& p, const Vecteur3& v) {
    fOrigine = p;
    fDirection = v;
    fDirection.Diminuer();
    return *this;
  }
  LDroiteInfinie& Init(const Point3& p1, const Point3& p2) { return Init(p1, p2 - p1); }
  // The line where two planes meet; exactly parallel normals are reported and give the empty line.
  LDroiteInfinie& Init(const LPlan& q1, const LPlan& q2);

  Point3 GetPoint() const { return fOrigine; }
  Vecteur3 GetDir() const { return fDirection; }
  Point3 GetPoint(double t) const { return fOrigine + fDirection * t; }
  Point3 GetPointPosition(int32_t x) const {
    Vecteur3 v(fDirection);
    return fOrigine + v.Normer(x);
  }
  // The parameter of a point of the line; 0 for an empty direction.
  double GetCoef(const Point3& p) const;
  // The signed distance from the origin, truncated; 0 for an empty direction.
  int32_t GetPosition(const Point3& p) const;
  Point3 PlusProche(const Point3& p) const;
  // The distance to the foot of the perpendicular, truncated.
  int32_t Distance(const Point3& p) const;
  bool Contient(const Point3& p) const { return Distance(p) == 0; }
  bool EstVide() const { return fDirection.EstVide(); }

  bool Intersecte(const LPlan& q, double& t) const;
  bool Intersection(const LPlan& q, Point3& p) const;
  Point3 PlusProche(const LPlan& q) const;
  bool Intersecte(const LDroiteInfinie& l, double& t) const;
  bool Intersection(const LDroiteInfinie& l, Point3& p) const;
  Point3 PlusProche(const LDroiteInfinie& l) const;
  CodeVue VisibleGlobal(const LPlan& q) const;
  bool IsConfondu(const LPlan& q) const { return EstParallele(q) && q.Contient(fOrigine); }
  bool IsConfondu(const LDroiteInfinie& l) const {
    return EstParallele(l) && Distance(l.fOrigine) == 0;
  }

  bool EstParallele(const LDroiteInfinie& l) const { return fDirection.EstParallele(l.fDirection); }
  bool EstParallele(const Vecteur3& v) const { return fDirection.EstParallele(v); }
  bool EstPresqueParallele(const LDroiteInfinie& l) const {
    return fDirection.EstPresqueParallele(l.fDirection);
  }
  bool EstPresqueParallele(const Vecteur3& v) const { return fDirection.EstPresqueParallele(v); }
  bool EstOrtho(const LDroiteInfinie& l) const { return fDirection.EstOrtho(l.fDirection); }
  bool EstOrtho(const Vecteur3& v) const { return fDirection.EstOrtho(v); }
  bool EstPresqueOrtho(const LDroiteInfinie& l) const {
    return fDirection.EstPresqueOrtho(l.fDirection);
  }
  bool EstPresqueOrtho(const Vecteur3& v) const { return fDirection.EstPresqueOrtho(v); }
  bool EstParallele(const LPlan& q) const { return fDirection.EstOrtho(q.GetNormal()); }
  bool EstPresqueParallele(const LPlan& q) const {
    return fDirection.EstPresqueOrtho(q.GetNormal());
  }
  bool EstOrtho(const LPlan& q) const { return fDirection.EstParallele(q.GetNormal()); }
  bool EstPresqueOrtho(const LPlan& q) const {
    return fDirection.EstPresqueParallele(q.GetNormal());
  }

 protected:
  Point3 fOrigine;
  Vecteur3 fDirection;
};

class LDroite : public LDroiteInfinie {
 public:
  static int32_t GetTaille() { return static_cast<int32_t>(sizeof(LDroite)); }

  constexpr LDroite() = default;
  explicit LDroite(const LDroiteInfinie& l) { Init(l); }

  LDroite& Init() {
    LDroiteInfinie::Init();
    return SetInfini();
  }
  LDroite& Init(const LDroite& l) {
    *this = l;
    return *this;
  }
  LDroite& Init(const LDroiteInfinie& l) {
    LDroiteInfinie::Init(l);
    return SetInfini();
  }
  LDroite& Init(const Point3& p, const Vecteur3& v) {
    LDroiteInfinie::Init(p, v);
    return SetInfini();
  }
  LDroite& Init(const Point3& p1, const Point3& p2) {
    LDroiteInfinie::Init(p1, p2);
    return SetInfini();
  }
  LDroite& Init(const LPlan& q1, const LPlan& q2) {
    LDroiteInfinie::Init(q1, q2);
    return SetInfini();
  }
  LDroite& InitFini(const Point3& p1, const Point3& p2);
  LDroite& InitFiniInfini(const Point3& p1, const Point3& p2);

  LDroite& SetExtremD(double t) {
    fExtremD = t;
    fInfiniD = 0;
    return *this;
  }
  LDroite& SetExtremG(double t) {
    fExtremG = t;
    fInfiniG = 0;
    return *this;
  }
  LDroite& SetFini() {
    fInfiniD = 0;
    fInfiniG = 0;
    return *this;
  }
  LDroite& SetFiniD() {
    fInfiniD = 0;
    return *this;
  }
  LDroite& SetFiniG() {
    fInfiniG = 0;
    return *this;
  }
  LDroite& SetInfini() {
    fInfiniD = 1;
    fInfiniG = 1;
    return *this;
  }
  LDroite& SetInfiniD() {
    fInfiniD = 1;
    return *this;
  }
  LDroite& SetInfiniG() {
    fInfiniG = 1;
    return *this;
  }
  LDroite& SetNul() {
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
  Point3 GetExtremD() const { return fInfiniD ? fOrigine : GetPoint(fExtremD); }
  Point3 GetExtremG() const { return fInfiniG ? fOrigine : GetPoint(fExtremG); }
  Point3 GetCentre() const;

  // Exact: false only when the direction runs exactly along the plane, or beyond a finite end.
  bool Intersecte(const LPlan& q, double& t) const;
  bool Intersection(const LPlan& q, Point3& p) const;
  bool IntersectionInfinie(const LPlan& q, Point3& p) const {
    return LDroiteInfinie::Intersection(q, p);
  }
  Point3 PlusProche(const LPlan& q) const;
  Point3 PlusProche(const Point3& p) const;
  int32_t Distance(const Point3& p) const;
  bool Contient(const Point3& p) const;
  LDroite& Raccourci(const LPlan& q);
  bool CacheG(const LPlan& q) const { return q.Voir(fDirection) == kCodeVI; }
  bool CacheD(const LPlan& q) const { return q.Voir(fDirection) == kCodeCA; }
  CodeVue VisibleGlobal(const LPlan& q) const;
  bool IsInclu(const LDroiteInfinie& l) const {
    return EstParallele(l) && l.Distance(fOrigine) == 0;
  }
  bool IsIdentique(const LDroite& l) const;
  bool Intersecte(const LDroiteInfinie& l, double& t) const;
  bool Intersection(const LDroiteInfinie& l, Point3& p) const;
  Point3 PlusProche(const LDroiteInfinie& l) const;

 private:
  Point3 Borne(double c, const Point3& f) const;

  double fExtremD = 0.0;
  double fExtremG = 0.0;
  uint8_t fInfiniD = 1;
  uint8_t fInfiniG = 1;
};

static_assert(std::is_trivially_copyable_v<LDroiteInfinie> &&
              std::is_trivially_copyable_v<LDroite>);
