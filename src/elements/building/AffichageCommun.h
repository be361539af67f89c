// Drawing and picking steps that the building elements share: the cut test by the working plane
// built on the in-working-plane test sink, and the nearest of an element's numbered points.
#pragma once

#include <cstdint>

#include "database/ElemBase.h"
#include "geometry/XPoint3.h"
#include "render/ProcAction.h"
#include "render/ProcPlanTravail.h"

// CoupeGreen of an element: 1 when its working-plane section on the device holds a segment of two
// distinct ends, else 0.
inline int16_t CoupeGreenPar(const ElemBase& element, TDessin* device) {
  uint8_t recu = 0;
  PAInGreen sink(device, &recu);
  element.DoExplosionGreen(sink);
  return recu;
}

// The index below n of the point nearest p, point(&q, i) giving point i: the first of equally near
// points, 0 when none is nearer than 2e20.
template <class Point>
int32_t IndiceProche(const XPoint3& p, uint32_t n, Point point) {
  double meilleure = 2e20;
  int32_t indice = 0;
  for (uint32_t i = 0; i < n; ++i) {
    XPoint3 q;
    point(&q, i);
    const double d = (q - p).Norme();
    if (d < meilleure) {
      meilleure = d;
      indice = static_cast<int32_t>(i);
    }
  }
  return indice;
}
