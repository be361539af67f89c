// LDroiteInfinie and LDroite: the long-integer twins of XDroiteInfinie and XDroite, with a Point3
// origin and a Vecteur3 direction reduced to lowest terms. End parameters stay doubles; the point
// at a parameter is truncated toward zero. LPlan builds planes through and across them. The
// operations shared with the double lines are in DroiteT.h.
#pragma once

#include <cstdint>
#include <type_traits>

#include "geometry/DroiteT.h"
#include "geometry/LPlan.h"
#include "geometry/Point3.h"

class LDroiteInfinie : public DroiteInfinieT<LDroiteInfinie, Point3, Vecteur3, LPlan> {
 public:
  static int32_t GetTaille() { return static_cast<int32_t>(sizeof(LDroiteInfinie)); }

  constexpr LDroiteInfinie() = default;
  LDroiteInfinie(const Point3& p, const Vecteur3& v) { Init(p, v); }
  LDroiteInfinie(const Point3& p1, const Point3& p2) { Init(p1, p2); }

  // Directions of full lines are reduced to lowest terms.
  using DroiteInfinieT::Init;
  // The line where two planes meet; exactly parallel normals are reported and give the empty line.
  LDroiteInfinie& Init(const LPlan& q1, const LPlan& q2);

  Point3 GetPointPosition(int32_t x) const {
    Vecteur3 v(fDirection);
    return fOrigine + v.Normer(x);
  }
  // The parameter of a point of the line; 0 for an empty direction.
  double GetCoef(const Point3& p) const;
  // The signed distance from the origin, truncated; 0 for an empty direction.
  int32_t GetPosition(const Point3& p) const;
  // The distance to the foot of the perpendicular, truncated.
  int32_t Distance(const Point3& p) const;
};

class LDroite : public DroiteT<LDroite, LDroiteInfinie, Point3, Vecteur3, LPlan> {
 public:
  static int32_t GetTaille() { return static_cast<int32_t>(sizeof(LDroite)); }

  constexpr LDroite() = default;
  explicit LDroite(const LDroiteInfinie& l) { Init(l); }

  // Exact: false only when the direction runs exactly along the plane, or beyond a finite end.
  using DroiteT::Intersecte;
  bool Intersecte(const LPlan& q, double& t) const;
  int32_t Distance(const Point3& p) const;
};

static_assert(std::is_trivially_copyable_v<LDroiteInfinie> &&
              std::is_trivially_copyable_v<LDroite>);
