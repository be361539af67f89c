// The working plane's sinks, drawing sinks on a model device: PAInGreen tells whether an element's
// working-plane section holds a real segment, PACoupePlan whether a segment touches or crosses the
// plane, and ProcCourbeNiveau collects section segments for the contour line. What a sink does not
// override (paths, points, circles, texts) is drawn on the device as by any drawing sink.
#pragma once

#include <cstdint>

#include "foundation/Liste.h"
#include "geometry/XPlan.h"
#include "render/ProcAction.h"

// The answer becomes 1 as soon as a segment of two distinct ends arrives, and stays so.
class PAInGreen : public ProcDessin {
 public:
  PAInGreen(TDessin* d, uint8_t* r) : ProcDessin(d, kModeFaces), result(r) { *result = 0; }
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override;

  uint8_t* result;
};

// Each segment overwrites the answer: 1 when one of its ends lies on the device's working plane
// (as it was at construction) or its ends lie on both sides of it, 0 otherwise.
class PACoupePlan : public ProcDessin {
 public:
  PACoupePlan(TDessin* d, uint8_t* r);
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override;

  uint8_t* result;
  XPlan workPlane;
};

// Every segment received: its two ends appended to `points` (entries of one XPoint3) and the pair
// of their 1-based indices to `segments` (entries of two int32_t); nothing merged. Pens, points,
// circles, arcs, faces and texts are ignored; a path is drawn on the device.
class ProcCourbeNiveau : public ProcDessin {
 public:
  ProcCourbeNiveau();
  ProcCourbeNiveau(TDessin* d, int32_t m);

  void ActionPlume(uint32_t, uint32_t, uint32_t, uint32_t) override {}
  int16_t ActionPnt(const XPoint3&) override { return 0; }
  // A segment that a table cannot hold is dropped whole (both points and the pair); the count of
  // dropped segments says so.
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override;
  int16_t ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) override { return 0; }
  int16_t ActionArc(const XPoint3&, const XPoint3&, const XPoint3&) override { return 0; }
  int16_t ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) override { return 0; }
  int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
    return 0;
  }
  int16_t ActionTxt(const XPoint3&, const XVecteur3&, const XVecteur3&, double, double,
                    const char*) override {
    return 0;
  }

  Table points;
  Table segments;
  uint32_t dropped = 0;
};
