// ProcAction, the geometry sink: every element describes itself as a stream of pens, points,
// segments, paths, circles, arcs, faces and texts sent to a sink, and the sink decides what the
// stream becomes. ProcDessin draws it on a model device; ProcDessinCompteur counts it;
// ProcPatVec stamps a hatch style's vector pattern at a moving offset.
#pragma once

#include <cstdint>

#include "geometry/XPoint3.h"

class ElemBase;
class StyleTexte;
class TDessin;

// How the database walk feeds a sink.
constexpr int32_t kModeExplosion = 1;  // each element's DoExplosion
constexpr int32_t kModeFaces = 2;      // DoExplosion, faces only where the element knows how
constexpr int32_t kModeTrace = 3;      // each element's DoTrace (drawing sinks)

class ProcAction {
 public:
  ProcAction() = default;
  virtual ~ProcAction() = default;

  // 1 accepts the element for the walk; 0 skips it.
  virtual int16_t ActionOnElem(ElemBase*) { return 1; }
  // The pen of the primitives that follow: line type, width index, packed colour, brush.
  virtual void ActionPlume(uint32_t, uint32_t, uint32_t, uint32_t) {}
  virtual int16_t ActionPnt(const XPoint3&) { return 0; }
  virtual int16_t ActionSeg(const XPoint3&, const XPoint3&) { return 0; }
  virtual int16_t ActionPathStart() { return 0; }
  virtual int16_t ActionPathMoveTo(const XPoint3& p);
  // A path segment reaches the sink's own ActionSeg.
  virtual int16_t ActionPathLineTo(const XPoint3& p);
  virtual int16_t ActionPathEnd() { return 0; }
  // A full circle, or an arc from start to end, given with a third point on it.
  virtual int16_t ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) { return 0; }
  virtual int16_t ActionArc(const XPoint3&, const XPoint3&, const XPoint3&) { return 0; }
  virtual int16_t ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) { return 0; }
  virtual int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
  }
  // A textured quadrilateral is a plain one unless the sink knows better.
  virtual int16_t ActionFac4T(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                              const XPoint3& d) {
    return ActionFac4(a, b, c, d);
  }
  virtual int16_t ActionStyleTxt(StyleTexte&) { return 0; }
  // Origin, height vector, width vector, line spacing, paragraph width, 8-bit text (lines by CR).
  virtual int16_t ActionTxt(const XPoint3&, const XVecteur3&, const XVecteur3&, double, double,
                            const char*) {
    return 0;
  }
  virtual int16_t ActionNormal(const XVecteur3& n);

  int32_t mode = kModeExplosion;
  XVecteur3 normal;
  // Elements report their own stored colour instead of the displayed one.
  uint8_t ownColour = 0;
  XPoint3 currentPoint;
};

class ProcDessin : public ProcAction {
 public:
  ProcDessin() : device(nullptr), greenFirst(0), penColour(0), brush(0), firstSegment(1) {}
  ProcDessin(TDessin* d, int32_t m)
      : device(d), greenFirst(0), penColour(0), brush(0), firstSegment(1) {
    mode = m;
  }

  void ActionPlume(uint32_t type, uint32_t width, uint32_t colour, uint32_t brush) override;
  int16_t ActionPnt(const XPoint3& p) override;
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override;
  int16_t ActionPathStart() override;
  int16_t ActionPathMoveTo(const XPoint3& p) override;
  // Straight to the device: only the first segment after a move forces a pen move.
  int16_t ActionPathLineTo(const XPoint3& p) override;
  int16_t ActionPathEnd() override;
  int16_t ActionCer(const XPoint3& start, const XPoint3& end, const XPoint3& through) override;
  int16_t ActionArc(const XPoint3& start, const XPoint3& end, const XPoint3& through) override;
  // Faces are not drawn on the plane devices.
  int16_t ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) override { return 0; }
  int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
    return 0;
  }
  // The device's model text drawing in its current text style (callers set it before the walk);
  // nothing without height or width, or when the current clip list hides the origin.
  int16_t ActionTxt(const XPoint3& origin, const XVecteur3& height, const XVecteur3& width,
                    double lineSpacing, double paragraphWidth, const char* text) override;
  // 1 when elements send their working-plane section before their own outline.
  virtual uint8_t GreenFirst() { return greenFirst; }

  TDessin* device;
  uint8_t greenFirst;
  uint32_t penColour;
  uint32_t brush;
  uint8_t firstSegment;

 protected:
  // A circle (full) or an arc through three points, drawn by the device's circle drawer.
  int16_t TracerCercle(const XPoint3& start, const XPoint3& end, const XPoint3& through,
                       bool plein);
};

// Counts what an explosion produces; pens and paths still reach the device.
class ProcDessinCompteur : public ProcDessin {
 public:
  explicit ProcDessinCompteur(TDessin* d) : ProcDessin(d, kModeExplosion) {}

  int16_t ActionPnt(const XPoint3&) override { return ++points, 0; }
  int16_t ActionSeg(const XPoint3&, const XPoint3&) override { return ++segments, 0; }
  int16_t ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) override {
    return ++circles, 0;
  }
  int16_t ActionArc(const XPoint3&, const XPoint3&, const XPoint3&) override { return ++arcs, 0; }
  int16_t ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) override {
    return ++triangles, 0;
  }
  int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
    return ++quadrilaterals, 0;
  }
  int16_t ActionTxt(const XPoint3&, const XVecteur3&, const XVecteur3&, double, double,
                    const char*) override {
    return ++texts, 0;
  }

  int32_t points = 0, segments = 0, circles = 0, arcs = 0, triangles = 0, quadrilaterals = 0,
          texts = 0;
};

// Draws each received segment moved by the vector from the origin to the point that `offset`
// designates at the time of the call; the caller may move that point between explosions.
class ProcPatVec : public ProcAction {
 public:
  ProcPatVec(TDessin* d, XPoint3* o) : device(d), offset(o) {}
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override;

  TDessin* device;
  XPoint3* offset;
};
