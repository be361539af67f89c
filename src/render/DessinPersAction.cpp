// The engine's output traced into a geometry sink.
#include "render/DessinPersAction.h"

#include "render/ProcAction.h"
#include "render/Projection.h"

void DessinPersAction::SelectPen(int32_t texture, int32_t epais, uint32_t couleur) {
  fSink.ActionPlume(static_cast<uint32_t>(texture < 0 ? 0 : texture),
                    static_cast<uint32_t>(epais < 0 ? 0 : epais), couleur, fBrosse);
}

void DessinPersAction::SelectBrush(uint32_t brosse, uint32_t) { fBrosse = brosse; }

void DessinPersAction::DrawSegSansClip(const XPoint3& p, const XPoint3& q) {
  fSink.ActionSeg(p, q);
}

// A fill is a face of the sink: triangles and quadrilaterals as they are, a larger polygon as the
// fan of its first point.
void DessinPersAction::FillArea(const XPoint3* t, int32_t n) {
  if (t == nullptr || n < 3) return;
  if (n == 4) {
    fSink.ActionFac4(t[0], t[1], t[2], t[3]);
    return;
  }
  for (int32_t i = 1; i + 1 < n; ++i) fSink.ActionFac3(t[0], t[i], t[i + 1]);
}

void DessinPersAction::DrawArc(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                               uint8_t entier) {
  if (entier != 0)
    fSink.ActionCer(a, b, c);
  else
    fSink.ActionArc(a, b, c);
}

void DessinPersAction::DrawPntB(const XPoint3& p, double, const Attribut&) { fSink.ActionPnt(p); }

XPoint2 DessinPersAction::Projette(const XPoint3& p) {
  return fProjection != nullptr ? fProjection->Projette(p) : XPoint2(p.x, p.y);
}
