// The control flow shared by the double points and vectors (XPoint3, XVecteur3) and their
// long-integer twins (Point3, Vecteur3): the dominant-axis sense test, the components of a vector
// along other vectors, and the feet of perpendiculars on lines and segments, written once over the
// point, vector and plane types. The arithmetic of each kind (magnitudes, products, truncation,
// whole-unit lengths) stays in its class and reaches these steps as the operations they call.
#pragma once

#include "geometry/XPlan.h"

template <class Point, class Vecteur, class Plan>
struct PointT {
  // The dominant axis of u decides, by the kind's magnitude of a component; a component of v
  // inside the zero band of Signe never matches a non-zero one.
  template <class Grandeur>
  static bool EstDeMemeSens(const Vecteur& u, const Vecteur& v, Grandeur grandeur) {
    if (u.EstVide() || v.EstVide()) return true;
    auto ax = grandeur(u.x), ay = grandeur(u.y), az = grandeur(u.z);
    if (ax >= ay) {
      if (ax >= az) return Signe(u.x) == Signe(v.x);
      return Signe(u.z) == Signe(v.z);
    }
    if (ay >= az) return Signe(u.y) == Signe(v.y);
    return Signe(u.z) == Signe(v.z);
  }

  // c1 runs along v1 and ends on the plane through the origin spanned by v2 and v1 ^ v2; when v1
  // runs along that plane, c1 is v1 itself.
  static void GetComposant(const Vecteur& u, const Vecteur& v1, const Vecteur& v2, Vecteur& c1,
                           Vecteur& c2) {
    Vecteur n = v2 ^ (v1 ^ v2);
    n.Diminuer();
    double d = n * v1;
    c1 = d != 0.0 ? v1 * ((n * u) / d) : v1;
    c2 = u - c1;
  }
  static void GetComposant(const Vecteur& u, const Vecteur& v1, const Vecteur& v2,
                           const Vecteur& v3, Vecteur& c1, Vecteur& c2, Vecteur& c3) {
    Vecteur n1 = v2 ^ v3;
    n1.Diminuer();
    double d1 = n1 * v1;
    c1 = d1 != 0.0 ? v1 * ((n1 * u) / d1) : v1;
    Vecteur n2 = v3 ^ v1;
    n2.Diminuer();
    double d2 = n2 * v2;
    c2 = d2 != 0.0 ? v2 * ((n2 * u) / d2) : v2;
    c3 = u - c1 - c2;
  }

  // Near an end, or near the crossing of the segment with the plane through a across it.
  static bool EstEntreL(const Point& a, const Point& p1, const Point& p2) {
    if (a.EstProcheDe(p1) || a.EstProcheDe(p2)) return true;
    Plan q(a, p1 - p2);
    CodeVue c1 = q.Voir(p1), c2 = q.Voir(p2);
    if (c1 == kCodePA || c2 == kCodePA || c1 == c2) return false;
    Point i;
    if (!q.IntersecS(p1, p2, i)) return false;
    return a.EstProcheDe(i);
  }

  // The plane through a with normal v meets the line through p along v at the foot.
  static Point PlusProcheD(const Point& a, const Point& p, const Vecteur& v) {
    Plan q(a, v);
    return q.Intersection(p, v);
  }

  // The foot when a lies ahead of p along v, otherwise p itself.
  static Point PlusProche(const Point& a, const Point& p, const Vecteur& v) {
    Plan q(a, v);
    if (q.Voir(p) == kCodeCA) return PlusProcheD(a, p, v);
    return p;
  }

  // The foot when it lies on the segment, otherwise the nearer end (p1 on a tie), lengths taken by
  // the kind's own measure.
  template <class Longueur>
  static Point PlusProche(const Point& a, const Point& p1, const Point& p2, Longueur longueur) {
    Point f = PlusProcheD(a, p1, p2 - p1);
    auto l = longueur(p2 - p1);
    if (l >= longueur(f - p1) && l >= longueur(f - p2)) return f;
    return longueur(p2 - a) < longueur(p1 - a) ? p2 : p1;
  }
};
