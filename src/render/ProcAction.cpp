// The sinks' base behaviour and the drawing sink: each primitive goes to the model device, pens
// through SelectPen and SelectBrush, segments through the clipped DrawSeg, each in its own path
// unless the element sent a path of its own, texts through the device's model text drawing.
#include "render/ProcAction.h"

#include "hiddenline/EqListe.h"
#include "platform/Text.h"
#include "render/TDessin.h"

int16_t ProcAction::ActionPathMoveTo(const XPoint3& p) {
  currentPoint = p;
  return 0;
}

int16_t ProcAction::ActionPathLineTo(const XPoint3& p) {
  ActionSeg(currentPoint, p);
  currentPoint = p;
  return 0;
}

int16_t ProcAction::ActionNormal(const XVecteur3& n) {
  normal = n;
  return 0;
}

void ProcDessin::ActionPlume(uint32_t type, uint32_t width, uint32_t colour, uint32_t b) {
  device->SelectPen(type, width, colour);
  device->SelectBrush(b, colour);
  penColour = colour;
  brush = b;
}

int16_t ProcDessin::ActionPnt(const XPoint3& p) {
  device->StartPath();
  device->DrawMarker(&p, 1, penColour);
  device->EndPath();
  return 0;
}

int16_t ProcDessin::ActionSeg(const XPoint3& a, const XPoint3& b) {
  device->StartPath();
  device->DrawSeg(a, b, 1);
  device->EndPath();
  return 0;
}

int16_t ProcDessin::ActionPathStart() {
  device->StartPath();
  return 0;
}

int16_t ProcDessin::ActionPathMoveTo(const XPoint3& p) {
  currentPoint = p;
  firstSegment = 1;
  return 0;
}

int16_t ProcDessin::ActionPathLineTo(const XPoint3& p) {
  device->DrawSeg(currentPoint, p, firstSegment);
  currentPoint = p;
  firstSegment = 0;
  return 0;
}

int16_t ProcDessin::ActionPathEnd() {
  device->EndPath();
  return 0;
}

// The device's circle drawer cuts the circle by the current clip list as it cuts a circle element.
int16_t ProcDessin::TracerCercle(const XPoint3& start, const XPoint3& end, const XPoint3& through,
                                 bool plein) {
  device->DrawCercleTemporaire(start, end, through, plein);
  return 0;
}

int16_t ProcDessin::ActionCer(const XPoint3& start, const XPoint3& end, const XPoint3& through) {
  TracerCercle(start, end, through, true);
  return 0;
}

int16_t ProcDessin::ActionArc(const XPoint3& start, const XPoint3& end, const XPoint3& through) {
  TracerCercle(start, end, through, false);
  return 0;
}

// A text hidden at its origin by the current clip list is left out whole.
int16_t ProcDessin::ActionTxt(const XPoint3& origin, const XVecteur3& height,
                              const XVecteur3& width, double lineSpacing, double paragraphWidth,
                              const char* text) {
  if (text == nullptr || height.Norme() == 0.0 || width.Norme() == 0.0) return 0;
  EqListe* clip = device->GetClip();
  if (clip != nullptr && clip->ExactVoirP(origin) == kCodeCA) return 0;
  device->DrawText(origin, height, width, lineSpacing, paragraphWidth,
                   platform::macRomanToUtf16(text));
  return 0;
}

int16_t ProcPatVec::ActionSeg(const XPoint3& a, const XPoint3& b) {
  const XVecteur3 v(offset->x, offset->y, offset->z);
  device->StartPath();
  device->DrawSeg(a + v, b + v, 1);
  device->EndPath();
  return 0;
}
