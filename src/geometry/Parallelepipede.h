// Parallelepipede and Volume: axis-aligned boxes of space in doubles (the 3D box of a selection),
// given by their minimum and maximum corners, with the out-code of a point and the 2D box of the
// eight corners seen through a projection. Plain values, nothing allocated.
#pragma once

#include <cstdint>
#include <type_traits>

#include "geometry/Rect2.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"

namespace BoiteDetail {
// The 2D box of the eight corners of min..max seen through proj (any type whose
// Projette(const XPoint3&) gives an XPoint2): it starts at the first projected corner.
template <class Proj>
void Projeter(const XPoint3& mini, const XPoint3& maxi, const Proj& proj, Rect2& r) {
  const XPoint3 c[2] = {mini, maxi};
  bool premier = true;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) {
        XPoint2 p = proj.Projette(XPoint3(c[i].x, c[j].y, c[k].z));
        if (premier) {
          r.IRect2(p, p);
          premier = false;
        } else {
          r.AddPnt2(p);
        }
      }
}
}  // namespace BoiteDetail

class Parallelepipede {
 public:
  XPoint3 fMin, fMax;

  constexpr Parallelepipede() : fMin(), fMax() {}
  constexpr Parallelepipede(const XPoint3& mini, const XPoint3& maxi) : fMin(mini), fMax(maxi) {}

  // The box of two opposite corners, in any order.
  void Init(const XPoint3& p1, const XPoint3& p2);
  // Widens the box to take in p, each of the six bounds on its own (a new box keeps the origin).
  Parallelepipede& AddPnt3(const XPoint3& p);
  // Widens by b's bounds; a box whose corners are equal changes nothing.
  void AddParallelepipede(const Parallelepipede& b);
  Parallelepipede& Move(double dx, double dy, double dz);

  // Inside or on the boundary on all three axes.
  bool Pnt3In(const XPoint3& p) const;
  // Strictly outside on at least one axis.
  bool Pnt3Out(const XPoint3& p) const { return !Pnt3In(p); }
  bool IsEmpty() const { return fMin == fMax; }

  bool operator!=(const Parallelepipede& b) const { return fMin != b.fMin || fMax != b.fMax; }
  bool operator==(const Parallelepipede& b) const { return !(*this != b); }

  // r = the 2D box of the eight corners projected by proj.Projette.
  template <class Proj>
  void Parallelepipede2Rect2(const Proj& proj, Rect2& r) const {
    BoiteDetail::Projeter(fMin, fMax, proj, r);
  }
};

// The same box under other names, with the out-code of a point.
class Volume {
 public:
  XPoint3 fMin, fMax;

  constexpr Volume() : fMin(), fMax() {}
  constexpr Volume(const XPoint3& mini, const XPoint3& maxi) : fMin(mini), fMax(maxi) {}

  void IVolume(const XPoint3& p1, const XPoint3& p2);
  void AddPoint3(const XPoint3& p);
  void Move(const XVecteur3& v);

  // The out-code of p: 1 left of the box, else 2 right of it; plus 4 below in y, else 8 above;
  // plus 16 below in z, else 32 above. Strict comparisons: 0 inside or on the boundary.
  int32_t Point3In(const XPoint3& p) const;
  bool IsEmpty() const { return fMin == fMax; }

  bool operator==(const Volume& b) const { return fMin == b.fMin && fMax == b.fMax; }
  bool operator!=(const Volume& b) const { return !(*this == b); }

  template <class Proj>
  void GetRect(const Proj& proj, Rect2& r) const {
    BoiteDetail::Projeter(fMin, fMax, proj, r);
  }
};

static_assert(std::is_trivially_copyable_v<Parallelepipede> &&
              std::is_trivially_copyable_v<Volume>);
