// ProcEncombrement, the extents sink: the axis-aligned box of whatever an element explodes into,
// exact for segments, faces, circles and arcs in any plane, and for the lines of texts. Contours
// and dimensions measure their box through it.
#pragma once

#include <cstdint>

#include "render/ProcAction.h"

class ProcEncombrement : public ProcAction {
 public:
  // The corners belong to the caller and are not written until the first primitive arrives.
  ProcEncombrement(XPoint3* min, XPoint3* max) : empty(1), boxMin(min), boxMax(max) {}

  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override;
  int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
  int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                     const XPoint3& d) override;
  int16_t ActionCer(const XPoint3& start, const XPoint3& end, const XPoint3& through) override;
  int16_t ActionArc(const XPoint3& start, const XPoint3& end, const XPoint3& through) override;
  // The corners of every line of the text; nothing without height or width.
  int16_t ActionTxt(const XPoint3& origin, const XVecteur3& height, const XVecteur3& width,
                    double lineSpacing, double paragraphWidth, const char* text) override;

  uint8_t empty;
  XPoint3* boxMin;
  XPoint3* boxMax;

 private:
  // The first primitive sets both corners to its seed point.
  void Semer(const XPoint3& p);
  void Elargir(const XPoint3& p);
};
