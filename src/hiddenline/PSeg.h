// PSeg, the engine's plain segment: two points, their side of a plane, crossings, nearest points
// and the bisector of two segments. Anomalies go to the register under the engine's primitives.
#pragma once

#include <cstdint>
#include <type_traits>

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"
#include "hiddenline/PGeo.h"

class Envelope;

class PSeg : public PGeo {
 public:
  PSeg() = default;
  PSeg(const XPoint3& p, const XPoint3& q) : fP0(p), fP1(q) {}
  PSeg(const PSeg& s) = default;
  PSeg& operator=(const PSeg& s) = default;

  PSeg& Init() {
    fP0.Init();
    fP1.Init();
    return *this;
  }
  PSeg& Init(const XPoint3& p, const XPoint3& q) {
    fP0 = p;
    fP1 = q;
    return *this;
  }
  PSeg& Init(const XPoint3* deux) { return Init(deux[0], deux[1]); }
  PSeg& Init(const PSeg& s) {
    *this = s;
    return *this;
  }

  // P0 for 0, P1 for 1.
  XPoint3 GetPoint(int32_t i) const { return i == 0 ? fP0 : fP1; }
  XVecteur3 GetDir() const { return fP1 - fP0; }
  bool EstVide() const { return fP0 == fP1; }
  bool IsConfondu() const { return fP0 == fP1; }
  bool IsPresqueConfondu() const { return fP0.EstProcheDe(fP1); }
  Envelope GetVolume() const;

  // The ends' common answer; an end on the plane takes the other's; ends on both sides '__PA'.
  CodeVue Voir(const XPlan& q) const;
  // Where the segment's line crosses the plane; false when parallel.
  bool Projette(const XPlan& q, XPoint3& out) const { return q.Intersec(fP0, fP1, out); }
  // Where the segment itself crosses the plane; false when both ends are on one side.
  bool Coupe(const XPlan& q, XPoint3& out) const { return q.IntersecS(fP0, fP1, out); }
  // The foot of the perpendicular from p on the segment's line (p and anomaly 780 for a
  // zero-length segment).
  XPoint3 Projette(const XPoint3& p) const;
  // The point of the segment nearest to p.
  XPoint3 GetProche(const XPoint3& p) const;
  // Of the points nearest to p and to q, the one nearer to its own point (q's on a tie).
  XPoint3 GetProche(const XPoint3& p, const XPoint3& q) const;
  XPoint3 GetProcheDemiDroite(const XPoint3& p, const XPoint3&) const { return GetProche(p); }
  // The point of the segment nearest to the line through p and q.
  XPoint3 GetProcheDroite(const XPoint3& p, const XPoint3& q) const;
  // This segment becomes the bisector of s1 and s2: 0 nearly parallel, 1 or 2 no crossing found
  // (a copy of s1 or s2, reported), 3 the lines meet, 4 they pass each other.
  int32_t GetBisectrice(const PSeg& s1, const PSeg& s2);

 private:
  XPoint3 fP0;
  XPoint3 fP1;
};

static_assert(std::is_trivially_copyable_v<PSeg>);
