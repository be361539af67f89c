// XDroiteInfinie, the infinite 3D line in doubles (origin and direction; the point of parameter t
// is origin + t direction), and XDroite, the same line with two ends that may each be finite, so
// that one type serves for lines, rays and segments. Elements hand out their edges as XDroite. The
// operations shared with the integer lines are in DroiteT.h.
#pragma once

#include <cstdint>
#include <type_traits>

#include "geometry/DroiteT.h"
#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"

class XDroiteInfinie : public DroiteInfinieT<XDroiteInfinie, XPoint3, XVecteur3, XPlan> {
 public:
  static int32_t GetTaille() { return static_cast<int32_t>(sizeof(XDroiteInfinie)); }

  constexpr XDroiteInfinie() = default;
  XDroiteInfinie(const XPoint3& p, const XVecteur3& v) { Init(p, v); }
  XDroiteInfinie(const XPoint3& p1, const XPoint3& p2) { Init(p1, p2); }

  // Directions of full lines are rescaled to 1000.
  using DroiteInfinieT::Init;
  // The line where two planes meet; empty when their normals are exactly parallel.
  XDroiteInfinie& Init(const XPlan& q1, const XPlan& q2);

  // The point at distance x along the line.
  XPoint3 GetPointPosition(double x) const {
    XVecteur3 v(fDirection);
    return fOrigine + v.Normer(x);
  }
  // The parameter of a point of the line (negative behind the origin).
  double GetCoef(const XPoint3& p) const;
  // The signed distance from the origin.
  double GetPosition(const XPoint3& p) const;
  double Distance(const XPoint3& p) const { return (PlusProche(p) - p).Norme(); }
};

class XDroite : public DroiteT<XDroite, XDroiteInfinie, XPoint3, XVecteur3, XPlan> {
 public:
  static int32_t GetTaille() { return static_cast<int32_t>(sizeof(XDroite)); }

  constexpr XDroite() = default;
  explicit XDroite(const XDroiteInfinie& l) { Init(l); }

  // The crossing parameter with a plane: false for a nearly parallel line (unit vectors' product
  // below 1e-6) or a crossing beyond a finite end.
  using DroiteT::Intersecte;
  bool Intersecte(const XPlan& q, double& t) const;
  double Distance(const XPoint3& p) const { return (PlusProche(p) - p).Norme(); }
};

static_assert(std::is_trivially_copyable_v<XDroiteInfinie> &&
              std::is_trivially_copyable_v<XDroite>);
