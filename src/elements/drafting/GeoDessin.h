// Small space-geometry helpers shared by the drafting elements: planes through a point with a
// normal, infinite lines along a direction, and the history reader that keeps what its accessors
// leave behind.
#pragma once

#include <cmath>
#include <cstdint>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "geometry/Geo3D.h"
#include "geometry/XPoint3.h"

namespace dessin {

// The projection of x onto the plane through o with normal n; x itself when n is empty.
inline XPoint3 Projette(const XPoint3& x, const XPoint3& o, const XVecteur3& n) {
  const double nn = n * n;
  if (nn == 0.0) return x;
  return x - n * (((x - o) * n) / nn);
}

// The crossing of the line through a along d with the plane through o with normal n. False when
// the line is parallel to the plane (within 1e-6 of the unit directions) or either vector is empty.
inline bool Croise(const XPoint3& a, const XVecteur3& d, const XPoint3& o, const XVecteur3& n,
                   XPoint3* out) {
  const double ld = d.Norme(), ln = n.Norme();
  if (ld == 0.0 || ln == 0.0) return false;
  const double dn = d * n;
  if (std::fabs(dn / (ld * ln)) < 1e-6) return false;
  *out = a + d * (((o - a) * n) / dn);
  return true;
}

inline XVecteur3 Echelle(XVecteur3 v, double l) { return v.Normer(l); }
inline XVecteur3 Limite(XVecteur3 v) { return v.Limiter(1000.0); }
// -1, 0 or +1 with a dead band of 0.001.
inline int32_t Signe3(double v) { return v > 0.001 ? 1 : (v < -0.001 ? -1 : 0); }

// Reads of one history against a base: each output starts empty and keeps what the accessor left;
// the OR of the accessors' codes is kept.
struct LectureHisto {
  Historique* h;
  BaseDD* base;
  int16_t code = 0;

  XPoint3 Pt(uint32_t i) {
    XPoint3 p;
    code |= h->GetPt(&p, i, base);
    return p;
  }
  XVecteur3 Vec(uint32_t i) {
    XVecteur3 v;
    code |= h->GetVec(&v, i);
    return v;
  }
  double Param(uint32_t j) {
    double v = 0.0;
    code |= h->GetParam(&v, j);
    return v;
  }
  // The element named by the first id of construction point i; none when it cannot be taken.
  ElemBase* Element(uint32_t i) {
    PntC* c = nullptr;
    const int16_t r = h->GetPntCPtr(&c, i);
    code |= r;
    if (r != 0 || c == nullptr || c->GetId1() == 0 || base == nullptr) return nullptr;
    return base->GetElemBase(c->GetId1());
  }
};

}  // namespace dessin
