// The control flow shared by the double plane XPlan and the integer plane LPlan: the constructions
// from eyes, the oriented constructions, the side of a set of points, the two-point forms, strict
// crossings and the crossing point of a segment, written once over the plane and point types. Each
// plane's own arithmetic (products, distances, push-outs, truncation) stays in its class; these
// steps only call it.
#pragma once

#include <cstdint>

#include "geometry/PVec3.h"
#include "geometry/Point3.h"
#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"

// An eye's place and direction, and a point pair's ends, in the kind of the plane that uses them.
template <class Point>
struct EnGenre;

template <>
struct EnGenre<XPoint3> {
  static XPoint3 Point(const PVec3& e) { return e.GetXPoint(); }
  static XVecteur3 Vecteur(const PVec3& e) { return e.GetXVecteur(); }
  static XPoint3 Deb(const BipO& b) { return b.GetDeb(); }
  static XPoint3 Fin(const BipO& b) { return b.GetFin(); }
};

template <>
struct EnGenre<Point3> {
  static Point3 Point(const PVec3& e) { return e.GetLPoint(); }
  static Vecteur3 Vecteur(const PVec3& e) { return e.GetLVecteur(); }
  static Point3 Deb(const BipO& b) { return b.GetLDeb(); }
  static Point3 Fin(const BipO& b) { return b.GetLFin(); }
};

template <class Plan, class Point, class Vecteur>
struct PlanT {
  using Genre = EnGenre<Point>;

  // Constructions with eyes. Only a point eye gives the plane a place; a form with no eye that
  // gives one empties the normal and keeps the origin.
  static Plan& Init(Plan& q, const Vecteur& v1, const Vecteur& v2, const PVec3& e) {
    if (e.IsPoint()) return q.Init(Genre::Point(e), v1, v2);
    return q.Init();
  }
  static Plan& Init(Plan& q, const Vecteur& v, const PVec3& e1, const PVec3& e2) {
    if (e1.IsPoint()) {
      Point p = Genre::Point(e1);
      return q.Init(p, e2.GetVecteur(p), v);
    }
    if (e1.IsVecteur()) return q.Init(v, Genre::Vecteur(e1), e2);
    return q.Init();
  }
  static Plan& Init(Plan& q, const PVec3& e1, const PVec3& e2, const PVec3& e3) {
    if (e1.IsVecteur()) return q.Init(Genre::Vecteur(e1), e2, e3);
    if (e1.IsPoint()) {
      Point p = Genre::Point(e1);
      return q.Init(p, e2.GetVecteur(p), e3.GetVecteur(p));
    }
    return q.Init();
  }
  // The side of an eye: of its place, or of its direction.
  static int16_t Sens(const Plan& q, const PVec3& e) {
    if (e.IsPoint()) return q.Sens(Genre::Point(e));
    if (e.IsVecteur()) return q.Sens(Genre::Vecteur(e));
    return 0;
  }

  // The two-point forms act on the start, then on the end, so the end decides when the two
  // disagree.
  static Plan& Orienter(Plan& q, const BipO& b, CodeVue code) {
    q.Orienter(Genre::Deb(b), code);
    return q.Orienter(Genre::Fin(b), code);
  }
  static Plan& MakeVisi(Plan& q, const BipO& b) {
    q.MakeVisi(Genre::Deb(b));
    return q.MakeVisi(Genre::Fin(b));
  }
  static Plan& MakeCach(Plan& q, const BipO& b) {
    q.MakeCach(Genre::Deb(b));
    return q.MakeCach(Genre::Fin(b));
  }
  static Plan& AjusterVI(Plan& q, const BipO& b) {
    q.AjusterVI(Genre::Deb(b));
    return q.AjusterVI(Genre::Fin(b));
  }
  static Plan& AjusterCA(Plan& q, const BipO& b) {
    q.AjusterCA(Genre::Deb(b));
    return q.AjusterCA(Genre::Fin(b));
  }

  // The first non-degenerate triple of (p1 p2 p3), (p2 p3 p4), (p3 p4 p1).
  static Plan& Init4(Plan& q, const Point& p1, const Point& p2, const Point& p3, const Point& p4) {
    q.Init(p1, p2, p3);
    if (q.EstVide()) q.Init(p2, p3, p4);
    if (q.EstVide()) q.Init(p3, p4, p1);
    return q;
  }

  // Oriented constructions. The plane through the first three points is reversed when the
  // reference does not get the requested code (a reference on the plane reverses it unless the
  // code is '__PA'); then each listed point that is hidden becomes the origin, so the plane slides
  // against its normal to the deepest point and no listed point ends hidden.
  static Plan& InitOriente(Plan& q, const Point* t, int32_t n, const Point& ref, CodeVue code) {
    q.Init(t[0], t[1], t[2]);
    if (q.Voir(ref) != code) q.Inverser();
    return AjusterTous(q, t, n);
  }
  // The same with the reference on the visible side, or on the hidden side.
  static Plan& InitVI(Plan& q, const Point* t, int32_t n, const Point& ref) {
    q.Init(t[0], t[1], t[2]);
    q.MakeVisi(ref);
    return AjusterTous(q, t, n);
  }
  static Plan& InitCA(Plan& q, const Point* t, int32_t n, const Point& ref) {
    q.Init(t[0], t[1], t[2]);
    q.MakeCach(ref);
    return AjusterTous(q, t, n);
  }
  // Through p1 and p2 facing the eye, oriented by r1 then r2.
  static Plan& InitOeil(Plan& q, const Point& p1, const Point& p2, const PVec3& e, const Point& r1,
                        const Point& r2, CodeVue code) {
    q.Init(p1, p2, e);
    q.Orienter(r1, code);
    q.Orienter(r2, code);
    q.AjusterVI(p1);
    q.AjusterVI(p2);
    return q;
  }

  // Reverses the normal when s > 0 and code is '__CA', or s < 0 and code is '__VI'.
  static Plan& Orienter(Plan& q, int16_t s, CodeVue code) {
    if ((s > 0 && code == kCodeCA) || (s < 0 && code == kCodeVI)) q.Inverser();
    return q;
  }

  // Of n points: visible when some are visible and none hidden, hidden the other way round, '__PA'
  // otherwise.
  static CodeVue Voir(const Plan& q, int32_t n, const Point* t) {
    bool visible = false, cache = false;
    for (int32_t i = 0; i < n; ++i) {
      int16_t s = q.Sens(t[i]);
      if (s > 0)
        visible = true;
      else if (s < 0)
        cache = true;
      if (visible && cache) return kCodePA;
    }
    if (visible) return kCodeVI;
    if (cache) return kCodeCA;
    return kCodePA;
  }

  // The segment crosses the plane strictly.
  static bool IntersecteS(const Plan& q, const Point& p1, const Point& p2) {
    int16_t s1 = q.Sens(p1), s2 = q.Sens(p2);
    return s1 != 0 && s2 != 0 && s1 != s2;
  }

  static bool ContientPresque(const Plan& q, int32_t n, const Point* t) {
    for (int32_t i = 0; i < n; ++i)
      if (!q.ContientPresque(t[i])) return false;
    return true;
  }

  // The crossing of the segment from raw plane products, no dead band: an end with a product of
  // exactly 0 is itself the crossing; false when both ends are strictly on one side.
  static bool IntersecS(const Plan& q, const Point& p1, const Point& p2, Point& out) {
    double s1 = q * p1, s2 = q * p2;
    if ((s1 > 0.0 && s2 > 0.0) || (s1 < 0.0 && s2 < 0.0)) return false;
    return Intersec(q, p1, p2, out);
  }
  // The crossing of the infinite line through p1 and p2; false when it runs along the plane.
  static bool Intersec(const Plan& q, const Point& p1, const Point& p2, Point& out) {
    double s1 = q * p1, s2 = q * p2;
    double d = s2 - s1;
    if (d == 0.0) return false;
    out = p1 + (p2 - p1) * (-s1 / d);
    return true;
  }

 private:
  static Plan& AjusterTous(Plan& q, const Point* t, int32_t n) {
    for (int32_t i = 0; i < n; ++i) q.AjusterVI(t[i]);
    return q;
  }
};
