// Triedre, a three-axis frame built from one direction or given axes, and PlanProj, a plane with
// its own (u, v) coordinates: the projection and working plane of a view, of typed coordinates and
// of the snap grid. Also the free plane conversions and two helpers on polygons cut by a plane.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "geometry/XPlan.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"

class Triedre {
 public:
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* p) noexcept { return p; }

  Triedre() { Init(); }
  Triedre(const Triedre& t) = default;
  Triedre& operator=(const Triedre& t) = default;

  // Copies the axes and recomputes the lengths.
  Triedre& Init(const Triedre& t) { return Init(t.fA1, t.fA2, t.fA3); }
  // The axes as given (not rescaled, not made orthogonal); lengths are their norms.
  Triedre& Init(const XVecteur3& a1, const XVecteur3& a2, const XVecteur3& a3);
  // Third axis a1 ^ a2.
  Triedre& Init(const XVecteur3& a1, const XVecteur3& a2) { return Init(a1, a2, a1 ^ a2); }
  // A1 = v, A2 = world X (or GetOrtho(v) when v has no x component, or when v runs along world
  // X), A3 = A1 ^ A2.
  Triedre& Init(const XVecteur3& v);
  // The one-vector form with world Y: axes (0, 1, 0), (0, 0, 1), (1, 0, 0).
  Triedre& Init() { return Init(XVecteur3(0.0, 1.0, 0.0)); }
  Triedre& Init(const XPlan& q) { return Init(q.GetNormal()); }

  bool EstVide() const { return fA1.EstVide(); }
  Triedre& Normer(double L);
  // A right-handed orthogonal frame keeping the direction of the first axis, axes of length L.
  Triedre& OrthoNormer(double L);

  // Frame coordinates (v . Ai / Li); unguarded against a zero length.
  XVecteur3 Converti(const XVecteur3& v) const {
    return XVecteur3((v * fA1) / fL1, (v * fA2) / fL2, (v * fA3) / fL3);
  }
  XPoint3 Converti(const XPoint3& p) const {
    XVecteur3 v = Converti(XVecteur3(p.x, p.y, p.z));
    return XPoint3(v.x, v.y, v.z);
  }
  // World vector of frame coordinates, with the axes as stored.
  XVecteur3 Extrait(const XVecteur3& v) const { return fA1 * v.x + fA2 * v.y + fA3 * v.z; }
  XPoint3 Extrait(const XPoint3& p) const {
    XVecteur3 v = Extrait(XVecteur3(p.x, p.y, p.z));
    return XPoint3(v.x, v.y, v.z);
  }
  Triedre Converti(const Triedre& t) const;
  Triedre Extrait(const Triedre& t) const;

  XVecteur3 GetA1() const { return fA1; }
  XVecteur3 GetA2() const { return fA2; }
  XVecteur3 GetA3() const { return fA3; }
  double GetL1() const { return fL1; }
  double GetL2() const { return fL2; }
  double GetL3() const { return fL3; }

 private:
  XVecteur3 fA1, fA2, fA3;
  double fL1 = 0.0, fL2 = 0.0, fL3 = 0.0;
};

class PlanProj {
 public:
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* p) noexcept { return p; }

  // The horizontal plane through (0, 0, 0) seen from above: u = x, v = y.
  PlanProj() { Init(); }
  PlanProj(const PlanProj& p) = default;
  PlanProj& operator=(const PlanProj& p) = default;

  PlanProj& Init() { return Init(XPoint3(), XVecteur3(0.0, 0.0, 1.0)); }
  PlanProj& Init(const PlanProj& p);
  // Through o with normal n; the X and Y axes follow from n (u = x, v = y seen from above).
  PlanProj& Init(const XPoint3& o, const XVecteur3& n);
  // Through o with normal n and the given axes, stored unchanged.
  PlanProj& Init(const XPoint3& o, const XVecteur3& n, const XVecteur3& x, const XVecteur3& y);
  PlanProj& Init(const XVecteur3& v, const XPoint3& o) { return Init(o, v); }
  // Normal v1 ^ v2 through o.
  PlanProj& Init(const XPoint3& o, const XVecteur3& v1, const XVecteur3& v2) {
    return Init(o, v1 ^ v2);
  }
  PlanProj& Init(const XVecteur3& v1, const XVecteur3& v2, const XPoint3& o) {
    return Init(o, v1 ^ v2);
  }
  PlanProj& Init(const XVecteur3& v1, const XPoint3& o, const XVecteur3& v2) {
    return Init(o, v1 ^ v2);
  }
  // Normal v ^ (p2 - p1) through p1: the plane through both points containing v.
  PlanProj& Init(const XPoint3& p1, const XPoint3& p2, const XVecteur3& v) {
    return Init(p1, v ^ (p2 - p1));
  }
  PlanProj& Init(const XPoint3& p1, const XVecteur3& v, const XPoint3& p2) {
    return Init(p1, v ^ (p2 - p1));
  }
  PlanProj& Init(const XVecteur3& v, const XPoint3& p1, const XPoint3& p2) {
    return Init(p1, v ^ (p2 - p1));
  }
  PlanProj& Init(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) {
    return Init(p1, (p2 - p1) ^ (p3 - p1));
  }
  PlanProj& Init(const XPlan& q) { return Init(q.GetOrigine(), q.GetNormal()); }

  // World point of plane coordinates (u, v).
  XPoint3 Converti(double u, double v) const;
  XPoint3 Converti(const XPoint2& p) const { return Converti(p.x, p.y); }
  // Plane coordinates of a world point (the component along the normal is dropped). Inline: the
  // views call it for every point they draw. An axis of length 1 (the usual case) is not divided
  // by, which gives the same number (x / 1 is x).
  XPoint2 Converti(const XPoint3& p) const {
    const XVecteur3 d = p - fOrigine;
    const double u = d * fA2, v = d * fA3;
    return XPoint2(fL2 == 1.0 ? u : u / fL2, fL3 == 1.0 ? v : v / fL3);
  }
  // Where the line through p along v (through p1 and p2) meets the plane.
  XPoint3 Projette(const XPoint3& p, const XVecteur3& v) const { return fPlan.Intersection(p, v); }
  XPoint3 Projette(const XPoint3& p1, const XPoint3& p2) const {
    return fPlan.Intersection(p1, p2);
  }
  // 1000 times the signed distance (normal of length 1000).
  double Distance(const XPoint3& p) const { return fPlan * p; }
  double Distance(const XVecteur3& v) const { return fPlan * v; }

  bool EstParallele(const PlanProj& p) const { return fA1.EstParallele(p.fA1); }
  bool EstPresqueParallele(const PlanProj& p) const { return fA1.EstPresqueParallele(p.fA1); }
  bool EstOrtho(const PlanProj& p) const { return fA1.EstOrtho(p.fA1); }
  bool EstPresqueOrtho(const PlanProj& p) const { return fA1.EstPresqueOrtho(p.fA1); }
  // Exactly on the plane.
  bool Contient(const XPoint3& p) const { return (p - fOrigine) * fPlan.GetNormal() == 0.0; }
  bool IsEgal(const PlanProj& p) const {
    return fPlan.GetNormal().EstParallele(p.fPlan.GetNormal()) && Contient(p.fOrigine);
  }
  bool EstVide() const { return fPlan.EstVide(); }

  XVecteur3 GetNormal() const { return fA1; }
  XVecteur3 GetZ() const { return fA1; }
  XVecteur3 GetX() const { return fA2; }
  XVecteur3 GetY() const { return fA3; }
  void GetVecDir(XVecteur3& x, XVecteur3& y) const {
    x = fA2;
    y = fA3;
  }
  void GetVecDir(XVecteur3& x, XVecteur3& y, XVecteur3& n) const {
    x = fA2;
    y = fA3;
    n = fA1;
  }
  XPoint3 GetOrigine() const { return fOrigine; }
  PlanProj& SetOrigine(const XPoint3& p) {
    fPlan.SetOrigine(p);
    fOrigine = p;
    return *this;
  }
  void GetPlan(XPlan& q) const { q = fPlan; }

 private:
  // Stores the axes and their lengths, a zero length as 1.
  void SetAxes(const XVecteur3& n, const XVecteur3& x, const XVecteur3& y);

  XPlan fPlan;
  XPoint3 fOrigine;
  XVecteur3 fA1, fA2, fA3;  // normal as given, X axis, Y axis
  double fL1 = 1.0, fL2 = 1.0, fL3 = 1.0;
};

// Conversions in the frame built from a plane's normal (Triedre::Init(XPlan)).
XVecteur3 Converti(const XPlan& q, const XVecteur3& v);
XPoint3 Converti(const XPlan& q, const XPoint3& p);
XVecteur3 Extrait(const XPlan& q, const XVecteur3& v);
XPoint3 Extrait(const XPlan& q, const XPoint3& p);

// The two points where the plane cuts the polygon p of n points (at most 7); true when two were
// found.
bool GetBipointContour(const XPlan& q, XPoint3 out[2], const XPoint3* p, int32_t n);
// The two extreme points of a polygon that is flat as a segment; false when it is not flat, when
// all its points are near one another, or (reported) for fewer than two points.
bool GetFaceAplatie(XPoint3 out[2], const XPoint3* p, int32_t n);

static_assert(std::is_trivially_copyable_v<Triedre> && std::is_trivially_copyable_v<PlanProj>);
