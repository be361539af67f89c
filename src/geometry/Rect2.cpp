// Rect2 and XRect2: the operations that change a 2D box. Each bound is compared on its own, so a
// box that starts at the origin keeps it; the caller starts a point-set box on its first point.
#include "geometry/Rect2.h"

#include "foundation/Numeric.h"

namespace {

// The shared rules of the two box types, on their four bounds.
template <class B>
void Coins(B& r, const XPoint2& p1, const XPoint2& p2) {
  r.xmin = Min(p1.x, p2.x);
  r.ymin = Min(p1.y, p2.y);
  r.xmax = Max(p1.x, p2.x);
  r.ymax = Max(p1.y, p2.y);
}

template <class B>
void Elargir(B& r, const XPoint2& p) {
  if (p.x < r.xmin) r.xmin = p.x;
  if (p.y < r.ymin) r.ymin = p.y;
  if (p.x > r.xmax) r.xmax = p.x;
  if (p.y > r.ymax) r.ymax = p.y;
}

template <class B>
void Ajouter(B& r, const B& a) {
  if (a.IsEmpty()) return;
  if (a.xmin < r.xmin) r.xmin = a.xmin;
  if (a.ymin < r.ymin) r.ymin = a.ymin;
  if (a.xmax > r.xmax) r.xmax = a.xmax;
  if (a.ymax > r.ymax) r.ymax = a.ymax;
}

template <class B>
void Union(B& r, const B& a, const B& b) {
  r.xmin = Min(a.xmin, b.xmin);
  r.ymin = Min(a.ymin, b.ymin);
  r.xmax = Max(a.xmax, b.xmax);
  r.ymax = Max(a.ymax, b.ymax);
}

template <class B>
void Section(B& r, const B& a, const B& b) {
  r.xmin = Max(a.xmin, b.xmin);
  r.ymin = Max(a.ymin, b.ymin);
  r.xmax = Min(a.xmax, b.xmax);
  r.ymax = Min(a.ymax, b.ymax);
}

template <class B>
void Deplacer(B& r, double dx, double dy) {
  r.xmin += dx;
  r.xmax += dx;
  r.ymin += dy;
  r.ymax += dy;
}

}  // namespace

void Rect2::IRect2(const XPoint2& p1, const XPoint2& p2) { Coins(*this, p1, p2); }
Rect2& Rect2::AddPnt2(const XPoint2& p) {
  Elargir(*this, p);
  return *this;
}
void Rect2::AddRect2(const Rect2& a) { Ajouter(*this, a); }
void Rect2::UnionRect2(const Rect2& a, const Rect2& b) { Union(*this, a, b); }
void Rect2::SectRect2(const Rect2& a, const Rect2& b) { Section(*this, a, b); }
Rect2& Rect2::Move(double dx, double dy) {
  Deplacer(*this, dx, dy);
  return *this;
}

Rect2& Rect2::InsetRect2(double dx, double dy) {
  xmin += dx;
  xmax -= dx;
  ymin += dy;
  ymax -= dy;
  if (xmin > xmax) xmin = xmax;
  if (ymin > ymax) ymin = ymax;
  return *this;
}

void XRect2::IXRect2(const XPoint2& p1, const XPoint2& p2) { Coins(*this, p1, p2); }
XRect2& XRect2::AddXPoint2(const XPoint2& p) {
  Elargir(*this, p);
  return *this;
}
void XRect2::AddXRect2(const XRect2& a) { Ajouter(*this, a); }
void XRect2::UnionXRect2(const XRect2& a, const XRect2& b) { Union(*this, a, b); }
void XRect2::SectXRect2(const XRect2& a, const XRect2& b) { Section(*this, a, b); }
XRect2& XRect2::Move(double dx, double dy) {
  Deplacer(*this, dx, dy);
  return *this;
}
