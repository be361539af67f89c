// DessinPersAction: the engine's output objects traced into a geometry sink instead of a device,
// so that an export takes the held hidden-line result as the view shows it. Pens, segments,
// circles, arcs, faces and marks become the sink's primitives in model coordinates; the preview
// path, which lives in device coordinates, has no form there. The faces that stand for elements
// (cut faces, texts, dimensions) find the sink through GetAction and explode those elements into it.
#pragma once

#include "hiddenline/DessinPers.h"

class ProcAction;
class Projection;

class DessinPersAction final : public DessinPers {
 public:
  // The projection gives the view's two-dimensional image of a point; none leaves it the plan's.
  DessinPersAction(ProcAction& sink, const Projection* projection)
      : fSink(sink), fProjection(projection) {}
  ProcAction& GetAction() { return fSink; }

  void SelectPen(int32_t texture, int32_t epais, uint32_t couleur) override;
  void SelectBrush(uint32_t brosse, uint32_t couleur) override;
  void DrawSegSansClip(const XPoint3& p, const XPoint3& q) override;
  void FillArea(const XPoint3* t, int32_t n) override;
  void DrawArc(const XPoint3& a, const XPoint3& b, const XPoint3& c, uint8_t entier) override;
  void DrawPntB(const XPoint3& p, double taille, const Attribut& a) override;
  XPoint2 Projette(const XPoint3& p) override;
  XPoint2 UserToDeviceCoord(const XPoint2& p) override { return p; }
  void StartPath() override {}
  void DrawSegRc(const XPoint2*, const XPoint2*, int32_t, uint8_t) override {}
  void EndPath() override {}

 private:
  ProcAction& fSink;
  const Projection* fProjection;
  uint32_t fBrosse = 0;
};
