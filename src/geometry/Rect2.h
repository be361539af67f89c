// Rect2 and XRect2: axis-aligned boxes of the plane in doubles (what a drawing device shows, the
// frame of a zoom or print tool, the 2D box of a projected 3D box). The bounds are not kept
// ordered: the operations that can invert them say so. Plain values, nothing allocated.
#pragma once

#include <type_traits>

#include "geometry/XPoint2.h"

class Rect2 {
 public:
  double xmin, ymin, xmax, ymax;

  constexpr Rect2() : xmin(0.0), ymin(0.0), xmax(0.0), ymax(0.0) {}
  constexpr Rect2(double x0, double y0, double x1, double y1)
      : xmin(x0), ymin(y0), xmax(x1), ymax(y1) {}

  // The box of two opposite corners, in any order.
  void IRect2(const XPoint2& p1, const XPoint2& p2);
  // Widens the box to take in p, each bound on its own (a new box therefore keeps the origin).
  Rect2& AddPnt2(const XPoint2& p);
  // Widens the box by a's bounds; an empty a changes nothing.
  void AddRect2(const Rect2& a);
  // The smallest box holding a and b; empty or inverted inputs are not treated apart.
  void UnionRect2(const Rect2& a, const Rect2& b);
  // The common part of a and b; disjoint inputs give an inverted box.
  void SectRect2(const Rect2& a, const Rect2& b);
  // Moves each edge inward by dx, dy (negative amounts enlarge); an over-large inset collapses
  // the box onto its upper edge.
  Rect2& InsetRect2(double dx, double dy);
  Rect2& Move(double dx, double dy);

  // Inside or on the boundary.
  bool Pnt2In(const XPoint2& p) const {
    return xmin <= p.x && p.x <= xmax && ymin <= p.y && p.y <= ymax;
  }
  // Strictly outside on at least one axis.
  bool Pnt2Out(const XPoint2& p) const {
    return p.x < xmin || p.y < ymin || p.x > xmax || p.y > ymax;
  }
  bool IsEmpty() const { return xmin == xmax || ymin == ymax; }

  bool operator==(const Rect2& b) const {
    return xmin == b.xmin && ymin == b.ymin && xmax == b.xmax && ymax == b.ymax;
  }
  bool operator!=(const Rect2& b) const { return !(*this == b); }
};

// The same box under other names; it has no inset.
class XRect2 {
 public:
  double xmin, ymin, xmax, ymax;

  constexpr XRect2() : xmin(0.0), ymin(0.0), xmax(0.0), ymax(0.0) {}
  constexpr XRect2(double x0, double y0, double x1, double y1)
      : xmin(x0), ymin(y0), xmax(x1), ymax(y1) {}

  void IXRect2(const XPoint2& p1, const XPoint2& p2);
  XRect2& AddXPoint2(const XPoint2& p);
  void AddXRect2(const XRect2& a);
  void UnionXRect2(const XRect2& a, const XRect2& b);
  void SectXRect2(const XRect2& a, const XRect2& b);
  XRect2& Move(double dx, double dy);

  bool XPoint2In(const XPoint2& p) const {
    return xmin <= p.x && p.x <= xmax && ymin <= p.y && p.y <= ymax;
  }
  bool XPoint2Out(const XPoint2& p) const {
    return p.x < xmin || p.y < ymin || p.x > xmax || p.y > ymax;
  }
  bool IsEmpty() const { return xmin == xmax || ymin == ymax; }

  bool operator==(const XRect2& b) const {
    return xmin == b.xmin && ymin == b.ymin && xmax == b.xmax && ymax == b.ymax;
  }
  bool operator!=(const XRect2& b) const { return !(*this == b); }
};

static_assert(std::is_trivially_copyable_v<Rect2> && std::is_trivially_copyable_v<XRect2>);
