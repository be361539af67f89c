// DessinPers, what the engine's output objects ask of a drawing device when they trace themselves:
// pen and brush, segments without clipping, circles and arcs, point marks, and for the preview
// path the view's projection, device coordinates and a stroked path of segments. The drawing
// devices adapt to it; the engine knows no device.
#pragma once

#include <cstdint>
#include <functional>

#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"

class Attribut;

class DessinPers {
 public:
  virtual ~DessinPers();

  virtual void SelectPen(int32_t texture, int32_t epais, uint32_t couleur) = 0;
  virtual void SelectBrush(uint32_t brosse, uint32_t couleur) = 0;
  virtual void DrawSegSansClip(const XPoint3& p, const XPoint3& q) = 0;
  // Fills the polygon of n points with the selected brush.
  virtual void FillArea(const XPoint3* t, int32_t n) = 0;
  // entier 1: the whole circle through the three points; 0: the arc from a to b through c.
  virtual void DrawArc(const XPoint3& a, const XPoint3& b, const XPoint3& c, uint8_t entier) = 0;
  // A point mark of the given size, drawn as a point element with the attribute's parameters.
  virtual void DrawPntB(const XPoint3& p, double taille, const Attribut& attribut) = 0;

  // The view's two-dimensional image of a point; a view point in device coordinates.
  virtual XPoint2 Projette(const XPoint3& p) = 0;
  virtual XPoint2 UserToDeviceCoord(const XPoint2& p) = 0;
  // A path of n segments in device coordinates, stroked at EndPath.
  virtual void StartPath() = 0;
  virtual void DrawSegRc(const XPoint2* debuts, const XPoint2* fins, int32_t n, uint8_t flag) = 0;
  virtual void EndPath() = 0;

  // A device that keeps what it is given, to draw it later in its turn, takes the tracing that
  // must reach the drawing device itself (an element drawn for a face) and makes it then, on the
  // device it draws on: true. Any other device leaves it to be made now: false.
  virtual bool Differer(const std::function<void(DessinPers&)>&) { return false; }
};
