// The engine's output traced on a model device.
#include "render/DessinPersDevice.h"

#include "hiddenline/Attribut.h"
#include "render/TDessin.h"

// Forwards each drawing call of the hidden-line engine to the one model device held by reference,
// which must outlive this object. Only argument forms change here: signedness, references to
// pointers, point types. Pen, brush and path state stay in the device, so call order matters.
void DessinPersDevice::SelectPen(int32_t texture, int32_t epais, uint32_t couleur) {
  // The casts do not clamp: a negative texture or thickness would reach the device as a huge
  // unsigned value.
  fD.SelectPen(static_cast<uint32_t>(texture), static_cast<uint32_t>(epais), couleur);
}

void DessinPersDevice::SelectBrush(uint32_t brosse, uint32_t couleur) {
  fD.SelectBrush(brosse, couleur);
}

void DessinPersDevice::DrawSegSansClip(const XPoint3& p, const XPoint3& q) {
  fD.DrawSegSansClip(p, q);
}

void DessinPersDevice::FillArea(const XPoint3* t, int32_t n) { fD.FillArea(t, n); }

void DessinPersDevice::DrawArc(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                               uint8_t entier) {
  fD.DrawArc(&a, &b, &c, entier);
}

// The point element's mark, of the point's size, in the attribute's pen.
void DessinPersDevice::DrawPntB(const XPoint3& p, double taille, const Attribut& a) {
  // Passing this object lets the attribute choose its pen through this interface; it must come
  // before the mark is drawn.
  a.SelectPen(this);
  fD.DrawMarquePoint(p, taille);
}

XPoint2 DessinPersDevice::Projette(const XPoint3& p) { return fD.Projette(p); }

XPoint2 DessinPersDevice::UserToDeviceCoord(const XPoint2& p) {
  XPoint2 r;
  fD.UserToDeviceCoord(p.x, p.y, &r.x, &r.y);
  return r;
}

void DessinPersDevice::StartPath() { fD.StartPath(); }

void DessinPersDevice::DrawSegRc(const XPoint2* debuts, const XPoint2* fins, int32_t n,
                                 uint8_t flag) {
  // Pairs debuts[i] with fins[i], converting each to the device's point type, one segment per
  // call; n of zero or less draws nothing.
  for (int32_t i = 0; i < n; ++i) {
    DevPointReel a{debuts[i].x, debuts[i].y}, b{fins[i].x, fins[i].y};
    fD.DrawSegRc(&a, &b, 1, flag);
  }
}

void DessinPersDevice::EndPath() { fD.EndPath(); }
