// The placed-drawing tools of layout sheets: placing the current library drawing at a click
// (2100) or fitted into a dragged rectangle that becomes its clip frame (2105), moving a drawing
// inside its frame (2104), opening its library document (2106), and the frame tools: a new frame of
// two corners (2101), moving the frame or one of its corners (2102), fitting the drawing into it
// (2103), moving one side (2107) or one corner (2108).
#pragma once

#include <cstdint>

#include "app/Fonction.h"

class Accessoire2D;
class TDessin;

constexpr int16_t kCmdPoseDrawing = 2100;
constexpr int16_t kCmdAddClipAcc2 = 2101;
constexpr int16_t kCmdMoveClipAcc2 = 2102;
constexpr int16_t kCmdFitToClipAcc2 = 2103;
constexpr int16_t kCmdMoveInClipAcc2 = 2104;
constexpr int16_t kCmdPoseDrawingFit = 2105;
constexpr int16_t kCmdOpenAcc2 = 2106;
constexpr int16_t kCmdMoveCoteClipAcc2 = 2107;
constexpr int16_t kCmdMoveCoinClipAcc2 = 2108;

constexpr int16_t kMessagePasDeDessinPlace = 158;  // a press with no placed drawing found
constexpr int16_t kMessageOuvrirDessinPlace = 421;  // no placed drawing to open

// The placed drawing nearest p within the pick radius (selectable, on screen, on the active layer
// with mask 0x87E2; displayable on any layer with 0x7E0); 0 when none.
uint32_t DessinPlaceSous(FonctionT& f, XPoint3 p, uint32_t masque = 0x87E2);

// 2100: the library drawing of the 2D drawing parameters, its origin at the click.
class FoncPoseDrawing : public FonctionT {
 public:
  explicit FoncPoseDrawing(uint32_t commande = kCmdPoseDrawing);
  void Reticule(XPoint3& point) override;
  // One undo step; 0 also when nothing could be built (message 172 without the library).
  int16_t Do() override;
  // The replayed drawing at `last`, never added, the list left locked; none when it cannot be
  // built.
  Accessoire2D* CalculNewDrawing(const PntC& last);
};

// 2105: a press and a release give the frame's corners; the drawing is fitted into it.
class FoncPoseDrawingFit : public FonctionT {
 public:
  explicit FoncPoseDrawingFit(uint32_t commande = kCmdPoseDrawingFit);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  // The drawing fitted into the rectangle of click 1 and `last` (function 2105 always).
  Accessoire2D* CalculNewDrawing(const PntC& last);
};

// 2104: the first click picks a drawing, the second moves its content (the frame stays); a double
// click opens its dialog; a first click on nothing places a fitted drawing as 2105 does.
class FonctionMoveInClipAccessoire2D : public FoncPoseDrawingFit {
 public:
  FonctionMoveInClipAccessoire2D();
  void Reticule(XPoint3& point) override;
  // No click marker.
  int16_t Do0() override;
  int16_t Do1() override;
  int16_t Do() override;
  uint32_t GetCible() const { return fCible; }

 private:
  // The view's picture of the drawing, moved from a to b, drawn masked by the drawing's frame (the
  // rest of the frame erased); false when there is no picture, frame or extent to do it with.
  bool GlisserImage(Accessoire2D& cible, TDessin& d, const XPoint3& a, const XPoint3& b);

  uint32_t fCible = 0;
};

// 2106: opens the library document of the placed drawing under the pointer.
class FoncOpenAcc2D : public FonctionT {
 public:
  explicit FoncOpenAcc2D(uint32_t commande = kCmdOpenAcc2);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

 private:
  uint32_t fCible = 0;
};

// 2101: the drawing, then two corners of its new frame (an existing frame is replaced).
class FonctionAddClipAccessoire2D : public FonctionT {
 public:
  FonctionAddClipAccessoire2D();
  void Reticule(XPoint3& point) override;
  // One undo step; -1 without a drawing at the first click.
  int16_t Do() override;
};

// 2103: fits the drawing under the pointer into its frame.
class FonctionFitToClipAccessoire2D : public FonctionT {
 public:
  FonctionFitToClipAccessoire2D();
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

 private:
  uint32_t fCible = 0;
};

// 2102, 2107, 2108: a drag that moves the whole frame (2102; with Option at the press one corner),
// the side nearest the pointer parallel to itself (2107) or the nearest corner (2108). The choice
// is made while the pointer moves without the button; an edit that would leave the frame not a
// usable face is not made. They act on four-point frames only.
class FonctionDragClipAccessoire2D : public FonctionT {
 public:
  explicit FonctionDragClipAccessoire2D(uint32_t commande);
  void Reticule(XPoint3& point) override;
  // The press: message 158 and back to the start when no drawing has been found.
  int16_t Do1() override;
  // The release: one undo step; -1 when the drawing is gone or has no four-point frame.
  int16_t Do() override;
  uint32_t GetCible() const { return fCible; }
  uint32_t GetIndice() const { return fIndice; }

  // The frame after the drag from a to b with the current choice: false when not coherent (the
  // whole frame translated is always kept).
  bool Deplacer(const XPoint3* avant, const XPoint3& a, const XPoint3& b, XPoint3* apres) const;

 private:
  uint32_t fCible = 0;
  uint32_t fIndice = 0;  // corner or side
  bool fSommet = false;  // 2102 with Option at the press: one corner
};

void EnregistrerOutilsDessinPlace();
void RetirerOutilsDessinPlace();
