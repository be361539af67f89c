// DessinPersDevice: the model device as the engine's output objects see it when they trace
// themselves (DessinPers). Pens, fills, arcs and marks go through the device, the preview paths in
// its device coordinates; the faces that stand for elements (cut faces, texts, dimensions) reach
// the device itself to draw those elements on it.
#pragma once

#include "hiddenline/DessinPers.h"

class TDessin;

class DessinPersDevice final : public DessinPers {
 public:
  explicit DessinPersDevice(TDessin& d) : fD(d) {}
  TDessin& GetDessin() { return fD; }

  void SelectPen(int32_t texture, int32_t epais, uint32_t couleur) override;
  void SelectBrush(uint32_t brosse, uint32_t couleur) override;
  void DrawSegSansClip(const XPoint3& p, const XPoint3& q) override;
  void FillArea(const XPoint3* t, int32_t n) override;
  void DrawArc(const XPoint3& a, const XPoint3& b, const XPoint3& c, uint8_t entier) override;
  void DrawPntB(const XPoint3& p, double taille, const Attribut& a) override;
  XPoint2 Projette(const XPoint3& p) override;
  XPoint2 UserToDeviceCoord(const XPoint2& p) override;
  void StartPath() override;
  void DrawSegRc(const XPoint2* debuts, const XPoint2* fins, int32_t n, uint8_t flag) override;
  void EndPath() override;

 private:
  TDessin& fD;
};
