// Parallelepipede and Volume: construction, widening, moves and the point tests of the 3D boxes.
#include "geometry/Parallelepipede.h"

#include "geometry/Geo3D.h"

// Keeps axis-aligned boxes as two corners, the minimum not above the maximum on any axis.
// Construction sorts the corners axis by axis, widening only pushes bounds outwards, and moves
// shift both corners alike, so that order survives. The point tests depend on it.
void Parallelepipede::Init(const XPoint3& p1, const XPoint3& p2) {
  fMin = MinLasso(p1, p2);
  fMax = MaxLasso(p1, p2);
}

Parallelepipede& Parallelepipede::AddPnt3(const XPoint3& p) {
  if (p.x < fMin.x) fMin.x = p.x;
  if (p.y < fMin.y) fMin.y = p.y;
  if (p.z < fMin.z) fMin.z = p.z;
  if (p.x > fMax.x) fMax.x = p.x;
  if (p.y > fMax.y) fMax.y = p.y;
  if (p.z > fMax.z) fMax.z = p.z;
  return *this;
}

void Parallelepipede::AddParallelepipede(const Parallelepipede& b) {
  // Without this exit, a default box would stretch the result to the origin. A box holding a
  // single point is skipped too.
  if (b.IsEmpty()) return;
  if (b.fMin.x < fMin.x) fMin.x = b.fMin.x;
  if (b.fMin.y < fMin.y) fMin.y = b.fMin.y;
  if (b.fMin.z < fMin.z) fMin.z = b.fMin.z;
  if (b.fMax.x > fMax.x) fMax.x = b.fMax.x;
  if (b.fMax.y > fMax.y) fMax.y = b.fMax.y;
  if (b.fMax.z > fMax.z) fMax.z = b.fMax.z;
}

Parallelepipede& Parallelepipede::Move(double dx, double dy, double dz) {
  XVecteur3 v(dx, dy, dz);
  fMin += v;
  fMax += v;
  return *this;
}

bool Parallelepipede::Pnt3In(const XPoint3& p) const {
  return fMin.x <= p.x && p.x <= fMax.x && fMin.y <= p.y && p.y <= fMax.y && fMin.z <= p.z &&
         p.z <= fMax.z;
}

void Volume::IVolume(const XPoint3& p1, const XPoint3& p2) {
  fMin = MinLasso(p1, p2);
  fMax = MaxLasso(p1, p2);
}

void Volume::AddPoint3(const XPoint3& p) {
  fMin = MinLasso(fMin, p);
  fMax = MaxLasso(fMax, p);
}

void Volume::Move(const XVecteur3& v) {
  fMin += v;
  fMax += v;
}

// Each axis adds its own bits: for the box (0, 0, 0) to (10, 10, 10), (-1, 12, 5) gives 1 + 8 = 9.
int32_t Volume::Point3In(const XPoint3& p) const {
  int32_t code = 0;
  if (p.x < fMin.x)
    code += 1;
  else if (p.x > fMax.x)
    code += 2;
  if (p.y < fMin.y)
    code += 4;
  else if (p.y > fMax.y)
    code += 8;
  if (p.z < fMin.z)
    code += 16;
  else if (p.z > fMax.z)
    code += 32;
  return code;
}
