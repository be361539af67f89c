// The drawing view 'VKIV' of a document window. It owns the model drawing device of the view and
// draws the document's database through it, on the surface the framework hands to `draw`. Every
// view has a device of its own: views are never copied. The active tool's rubber band is drawn
// over the model, in an overlay that takes the band's drawing and never clears the model.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"
#include "platform/framework/View.h"

class DessinDocument;
class TDessin;
class TKivDoc;

class TKiVView : public platform::View {
 public:
  TKiVView();
  ~TKiVView() override;
  TKiVView(const TKiVView&) = delete;
  TKiVView& operator=(const TKiVView&) = delete;

  // The view's device; null only when it could not be made.
  TDessin* GetDessin() const { return fDessin.get(); }

  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  // A press starts the tracker (a still click is a press and a release at one place); moving the
  // pointer feeds the active tool the snapped point and its rubber band.
  bool doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                      platform::Point hysteresis) override;
  void doMouseMoved(platform::Point where, platform::Modifiers modifiers) override;
  // One step of zoom per wheel event, by the sign of the turn alone: 10 % in (0 or above) or out,
  // the centre moving a tenth of the way towards (or away from) the tool's last pointer position.
  bool doMouseWheel(platform::Point where, int32_t deltaX, int32_t deltaY,
                    platform::Modifiers modifiers) override;
  void doPostCreate(platform::Document* document) override;
  // The view and zoom commands; 2100 in layouts only; the projection and perspective commands in
  // drawings only.
  void doSetupMenus(platform::MenuSetup& menus) override;

  // The drawing coordinates of a position in the view's pixels.
  XPoint2 ViewToUserCoord(int32_t h, int32_t v) const;

  // ---- Rubber band
  // A pointer position: the band drawn last goes; the position is snapped (moving unless noDraw,
  // which the press and release positions use); for a move the band is drawn again at the new
  // point and the tool fills the coordinates window. Outside the view nothing is snapped.
  void DoReticule(int32_t h, int32_t v, bool noDraw);
  // The active tool's rubber band at the point, in the overlay of the surface being drawn: its
  // Reticule in the reticle pen, then its Reticule2.
  void DrawReticule(XPoint3& point);
  // Takes the band off: it is not drawn again until the next pointer move.
  void KillOverlayWindow();
  bool BandeAffichee() const { return fBandeAffichee; }
  // The last snapped point and whether it came from a snap inside the limits.
  const XPoint3& PointCourant() const { return fPointCourant; }
  bool PointValide() const { return fPointValide; }

  // What is drawn under the model at every full redraw (the snap grid, by the interaction
  // library); nothing until it is installed.
  using TraceSousModele = void (*)(TKivDoc& doc, TDessin& dessin);
  static void InstallerTraceSousModele(TraceSousModele trace);

  // The device binding of every document: a document draws its database through the device of
  // the view it is asked to draw, and the device's camera and working plane travel with the file.
  static DessinDocument& DessinModele();

 protected:
  void frameChanged(const platform::Rect& oldFrame) override;

 private:
  void AjusterAire();

  std::unique_ptr<TDessin> fDessin;
  XPoint3 fPointCourant{0, 0, 0};
  bool fPointValide = false;
  // The position of the last snap, the one kept at a press, and whether the pointer still counts
  // as being at the press position (as long as the tool sees no move from it).
  int32_t fDernierH = 0, fDernierV = 0;
  int32_t fPressionH = 0, fPressionV = 0;
  bool fTenirPression = false;
  bool fBandeAffichee = false;
  // The overlay of the surface being drawn, during draw only.
  platform::gfx::Surface* fCalque = nullptr;
};
