// ContourMasque: the clip mask of a contour's fill. The closed polygon of the first sub-element's
// points (the edge from the last point back to the first always included), taken in the contour's
// plane; a segment of that plane is cut into its pieces inside the polygon (even-odd rule), and a
// quadrilateral cell is answered as wholly inside, wholly outside or crossing.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"

class ContourMasque {
 public:
  // The polygon of `pts` (n points) seen along the normal `n`, in the plane through pts[0]. An
  // empty normal or fewer than three distinct points give an empty mask.
  ContourMasque(const XPoint3* pts, uint32_t n, const XVecteur3& normal);

  bool EstVide() const { return fX.size() < 3; }
  // The pieces of ab inside the polygon, in order from a, each as (start, end).
  void Morceaux(const XPoint3& a, const XPoint3& b, std::vector<XPoint3>& out) const;
  // kCodeVI wholly inside, kCodeCA wholly outside, kCodePA crossing, for the quadrilateral q.
  CodeVue Voir(const XPoint3 q[4]) const;
  // The even-odd answer for one point (taken in the plane).
  bool Dedans(const XPoint3& p) const;

 private:
  void Plan(const XPoint3& p, double& u, double& v) const;
  bool Dedans2(double u, double v) const;

  XPoint3 fO;
  XVecteur3 fU, fV;
  std::vector<double> fX, fY;
};

// Ear-clipping of a simple polygon in its plane: the triangles as triples of indices of pts,
// appended to out. Points along the normal `n` (any length) turn counter-clockwise or clockwise;
// both are handled. Returns the number of triangles.
uint32_t Trianguler(const XPoint3* pts, uint32_t n, const XVecteur3& normal,
                    std::vector<uint32_t>& out);
