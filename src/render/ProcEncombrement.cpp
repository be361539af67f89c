// The extents sink. A circle or an arc is measured in its own plane: along each axis the circle
// reaches r * sqrt(1 - n²) from its centre (n the axis's component of the unit normal), at the
// point of the circle farthest along that axis; an arc adds the farthest points that it passes
// strictly between its ends. In a horizontal plane these are the four quarter points. The box is
// exact in every plane: two in-plane axes taken by the normal's dominant component would miss
// part of a tilted circle (at 45 degrees about y both axes fall along y, and the box is flat).
#include "render/ProcEncombrement.h"

#include <cmath>

#include "geometry/Geo3D.h"
#include "geometry/GeoEspace.h"
#include "render/TDessin.h"

namespace {

constexpr double kDeuxPi = 6.283185307179586;

// Centre, radius and unit normal of the circle through three points, the arc running
// counter-clockwise about the normal from start through `through` to end; false for three
// aligned points.
struct Repere {
  XPoint3 c;
  double r = 0.0;
  XVecteur3 n;
};

bool Cadre(const XPoint3& start, const XPoint3& end, const XPoint3& through, Repere& out) {
  out.n = (through - start) ^ (end - through);
  if (out.n.Norme() == 0.0 || !CentreCercle3Pt(start, end, through, out.c)) return false;
  out.n.Normer(1.0);
  out.r = (through - out.c).Norme();
  return true;
}

// The point of the circle farthest along axis i (0 x, 1 y, 2 z), towards + or -; false when the
// circle is perpendicular to the axis (every point is as far).
bool PlusLoin(const Repere& r, int i, double signe, XPoint3& out) {
  const double composante[3] = {r.n.x, r.n.y, r.n.z};
  XVecteur3 axe(i == 0 ? 1.0 : 0.0, i == 1 ? 1.0 : 0.0, i == 2 ? 1.0 : 0.0);
  XVecteur3 d = (axe - r.n * composante[i]) * signe;
  if (d.Norme() < 1e-12) return false;
  d.Normer(r.r);
  out = r.c + d;
  return true;
}

}  // namespace

void ProcEncombrement::Semer(const XPoint3& p) {
  if (empty == 0) return;
  *boxMin = *boxMax = p;
  empty = 0;
}

void ProcEncombrement::Elargir(const XPoint3& p) {
  *boxMin = Min(*boxMin, p);
  *boxMax = Max(*boxMax, p);
}

int16_t ProcEncombrement::ActionSeg(const XPoint3& a, const XPoint3& b) {
  Semer(a);
  *boxMin = Min(*boxMin, a, b);
  *boxMax = Max(*boxMax, a, b);
  return 0;
}

int16_t ProcEncombrement::ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  Semer(a);
  *boxMin = Min(*boxMin, a, b, c);
  *boxMax = Max(*boxMax, a, b, c);
  return 0;
}

int16_t ProcEncombrement::ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                                     const XPoint3& d) {
  ActionFac3(a, b, c);
  Elargir(d);
  return 0;
}

int16_t ProcEncombrement::ActionCer(const XPoint3& start, const XPoint3& end,
                                    const XPoint3& through) {
  Repere r;
  if (!Cadre(start, end, through, r)) {
    // Aligned points: only the points themselves.
    Semer(start);
    *boxMin = Min(*boxMin, start, end, through);
    *boxMax = Max(*boxMax, start, end, through);
    return 0;
  }
  Semer(r.c);
  const XVecteur3 e(r.r * std::sqrt(std::fmax(0.0, 1.0 - r.n.x * r.n.x)),
                    r.r * std::sqrt(std::fmax(0.0, 1.0 - r.n.y * r.n.y)),
                    r.r * std::sqrt(std::fmax(0.0, 1.0 - r.n.z * r.n.z)));
  Elargir(r.c - e);
  Elargir(r.c + e);
  return 0;
}

int16_t ProcEncombrement::ActionArc(const XPoint3& start, const XPoint3& end,
                                    const XPoint3& through) {
  XPoint3 lo = Min(start, end), hi = Max(start, end);
  Repere r;
  if (!Cadre(start, end, through, r)) {
    lo = Min(lo, through);
    hi = Max(hi, through);
  } else {
    // Angles about the normal from the start.
    XVecteur3 u = start - r.c;
    u.Normer(1.0);
    const XVecteur3 v = r.n ^ u;
    auto angle = [&](const XPoint3& p) {
      const XVecteur3 w = p - r.c;
      double a = std::atan2(w * v, w * u);
      if (a < 0.0) a += kDeuxPi;
      return a;
    };
    const double fin = angle(end);
    for (int i = 0; i < 3; ++i)
      for (double signe : {1.0, -1.0}) {
        XPoint3 q;
        if (!PlusLoin(r, i, signe, q)) continue;
        const double a = angle(q);
        if (0.0 < a && a < fin) {
          lo = Min(lo, q);
          hi = Max(hi, q);
        }
      }
  }
  Semer(lo);
  Elargir(lo);
  Elargir(hi);
  return 0;
}

int16_t ProcEncombrement::ActionTxt(const XPoint3& origin, const XVecteur3& height,
                                    const XVecteur3& width, double lineSpacing, double,
                                    const char* text) {
  if (height.Norme() == 0.0 || width.Norme() == 0.0) return 0;
  Semer(origin);
  TDessin::EncombrementText(origin, height, width, lineSpacing, text, *boxMin, *boxMax);
  return 0;
}
