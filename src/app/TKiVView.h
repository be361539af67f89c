// The drawing view 'VKIV' of a document window. It owns the model drawing device of the view and
// draws the document's database through it, on the surface the framework hands to `draw`. Every
// view has a device of its own: views are never copied. The active tool's rubber band is drawn
// over the model, in an overlay the size of the view that takes the band's drawing and never
// clears the model. The view keeps the picture of the model it traced last: a pointer move puts
// that picture back and draws the new band over it, so the model is traced again only when the
// view is drawn for any other reason (the model, the camera or the size changed, the window was
// uncovered).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/FourCC.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"
#include "platform/framework/View.h"
#include "platform/gfx/Surface.h"
#include "render/TView.h"

class DessinDocument;
class TDessin;
class TKivDoc;

class TKiVView : public platform::View, public TView {
 public:
  TKiVView();
  // Gives up the band's overlay when this view holds it.
  ~TKiVView() override;
  TKiVView(const TKiVView&) = delete;
  TKiVView& operator=(const TKiVView&) = delete;

  // The view's device; null only when it could not be made.
  TDessin* GetDessin() const { return fDessin.get(); }

  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  // A first press in a view that is not the target only makes it the target (when the target was
  // in a palette, it then goes on as any press); so does the press that brings the view's window
  // to the front. Such a press that moves goes on as a drag: the tool has its press, at the
  // position pressed, once it moves or leaves for another window. Otherwise a press
  // starts the tracker (a still click is a press and a release at one place); a press whose button
  // is already up is a press and a release at the current point, without a new snap. Moving the
  // pointer feeds the active tool the snapped point and its rubber band.
  bool doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                      platform::Point hysteresis) override;
  void doMouseMoved(platform::Point where, platform::Modifiers modifiers) override;
  // The pointer went out of the window: the band and its snap label go with it.
  void doMouseLeft() override;
  // A press followed here becomes a drag of the selection when the pointer goes over another
  // window; only drawing views take it ('KIV1', promised: the elements go through the application's
  // paste buffer).
  bool willDrag() const override;
  // A first press held back from the tool (see doMouseCommand) while it has not moved, and its
  // end: with `debut` the tool gets the press at the position pressed, as a press of its own;
  // otherwise the press never reaches it.
  bool PresseRetenue() const { return fPresseRetenue; }
  void FinPresseRetenue(bool debut);
  // The pointer over the view while it is the target, and while a press in it is followed (the
  // view's tracker shows it): the cursor the active tool gives a drag (the selection tool 9997 moves, 1001 then 1002; the
  // rotation tool 9996 turns, 1003 then 1004); 1000, the plain arrow, for every other tool and
  // without one.
  int16_t GetWillDragCursorID() const;
  int16_t GetIsDraggingCursorID() const;
  int16_t cursorAt(platform::Point where) const override;
  int16_t trackingCursor() const;
  void doAddDragContent(platform::DragContent& content) override;
  bool acceptsDrag(const platform::DragContent& content) const override;
  std::unique_ptr<platform::DragTracker> doMakeDragTracker(
      const platform::DragContent& content) override;
  static constexpr uint32_t kSaveurDrag = FourCC("KIV1");
  // The identifier of the drawing view in its window.
  static constexpr uint32_t kIdentifiantVue = FourCC("VKIV");
  // The view position of the last snap.
  platform::Point PositionPointeur() const { return fPositionPointeur; }
  // The key "q" alone stops here; every other key goes along the target chain.
  bool doKeyEvent(const platform::KeyEvent& event) override;
  // One step of zoom per wheel event, by the sign of the turn alone: 10 % in (0 or above) or out,
  // the centre moving a tenth of the way towards (or away from) the tool's last pointer position.
  bool doMouseWheel(platform::Point where, int32_t deltaX, int32_t deltaY,
                    platform::Modifiers modifiers) override;
  void doPostCreate(platform::Document* document) override;
  // The working-plane palette's clip items show this view's clip, and the band's overlay comes to
  // this view.
  void becameTarget() override;
  // The view and zoom commands; 2100 in layouts only; the projection and perspective commands in
  // drawings only.
  void doSetupMenus(platform::MenuSetup& menus) override;

  // The drawing coordinates of a position in the view's pixels.
  XPoint2 ViewToUserCoord(int32_t h, int32_t v) const;

  // The pointer at a view position: the band shown last goes; the position is snapped by the
  // document into the current point (valid when the snap gave a point within the database's
  // limits); unless noDraw (the press and release positions), the band is shown at the point and
  // the tool fills the coordinates window. While a press is held, a position the tool counts as
  // the press position is taken as exactly that position. Outside the visible part of the view
  // nothing is snapped.
  void DoReticule(platform::Point where, bool noDraw);
  // The last snapped point, and whether it has not yet been handed to the document.
  const XPoint3& PointCourant() const { return fPointCourant; }
  bool PointValide() const { return fPointValide; }
  void SetPointValide(bool valide) { fPointValide = valide; }

  // The whole view is drawn again at the next update, the model traced anew.
  void InvalidateAll() {
    fImageValide = false;
    invalidateAll();
  }
  // The document's model was drawn outside an update (a selection or a family changed on the
  // device between BeginDrawing and EndDrawing). The views draw only when they are updated, so
  // every drawing view of the document traces its model anew at the next update; nothing for a
  // view that is being drawn.
  static void ModeleChange(TKivDoc& doc);
  // During long work: what became invalid in the document's windows (its message line) is drawn
  // now, without taking any event.
  static void MontrerMaintenant(TKivDoc& doc);
  // The ranges, page steps and values of the window's scroll bars 'vsrl' and 'hsrl' from the
  // view's size and its device's centre and scale: a bar's value is the centre in pixels (the
  // vertical one negated, the view's v running down). Nothing when either bar is missing. The
  // scale shown in the coordinates window follows too.
  void UpdateScrolls();
  // The working plane changed: the working-plane palette's saved-view pop-up 'popg' goes back to
  // its first item, since the plane no longer is the saved view's.
  void ResetPalGreen();

  // ---- Rubber band
  // The active tool's rubber band at the point, in the overlay of the surface being drawn: its
  // Reticule in the reticle pen, then its Reticule2.
  void DrawReticule(XPoint3& point);
  // The band's overlay is one for the whole application: the view that shows a band holds it.
  // ResetOverlayWindow takes it for this view, taking the band off the view that held it.
  // KillOverlayWindow takes the band off this view and off the holder, and frees the overlay;
  // a band taken off is not drawn again until the next pointer move. Both put the model's
  // picture back at once where a band goes.
  void ResetOverlayWindow();
  void KillOverlayWindow();
  bool BandeAffichee() const { return fBandeAffichee; }
  // The band of a tool that is being left goes from the screen though the pointer has not moved:
  // at once over the model's picture, or with the drawing of the view that already waits. The
  // next move draws the new tool's band.
  void OterBandeOutilQuitte();
  // The view that holds the overlay, or none.
  static TKiVView* ProprietaireCalque();
  // The picture of the model is kept and matches what the view shows under the band.
  bool ImageModeleValide() const { return fImage != nullptr && fImageValide; }
  // That picture, for the picture exports; none while it is not valid.
  platform::gfx::Surface* ImageModele() const { return ImageModeleValide() ? fImage.get() : nullptr; }

  // ---- Overlay frames
  // A frame of an animation over the view (the zoom outline): the view is drawn at once, the
  // model's picture and the band, then what `trace` draws through the view's device, in the
  // overlay; the next drawing of the view no longer shows it. Nothing without a window, or while
  // the view is being drawn. Each frame is followed by the animation pause.
  using TraceCalque = std::function<void(TDessin& dessin)>;
  void AfficherCalque(const TraceCalque& trace);
  // The pause after each frame, in milliseconds: 0 (the frames follow each other as fast as the
  // screen takes them) until the program sets one for its screen.
  static void SetPauseAnimation(int32_t millisecondes);
  static int32_t PauseAnimation();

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
  // Inside the view and under no palette.
  bool EstVisible(platform::Point p) const;
  // The view drawn again at once for its band alone: the model's picture and the band over it.
  // When anything else waits to be drawn in the view, the model is traced again.
  void RafraichirBande();
  // The band off this view (nothing when none is shown).
  void OterBande();
  // A band that no longer stands where the pointer was (the camera moved since) or that a posed
  // dialog covers is dropped until the next pointer move.
  void OublierBandePerimee();
  // The band's point on the view through the camera as it is now.
  XPoint2 PointBandeVue() const;
  // After a trace of the whole view: the model's pixels become the kept picture.
  void GarderImage(platform::gfx::Surface& surface, bool complete);

  std::unique_ptr<TDessin> fDessin;
  platform::Point fPositionPointeur;  // view position of the last successful snap
  platform::Point fPositionPress;     // the pointer position when the press began
  bool fTenirPress = false;           // the press position holds while the tool counts it the same
  bool fPresseRetenue = false;        // a first press not yet handed to the tool
  platform::Point fPositionRetenue;   // where that press was
  XPoint3 fPointCourant{0, 0, 0};
  bool fPointValide = false;
  bool fBandeAffichee = false;
  // Where the band's point was on the view when it was taken: once the camera has moved it, the
  // band is no longer the pointer's.
  XPoint2 fPointBande{0, 0};
  // The overlay of the surface being drawn, during draw only.
  platform::gfx::Surface* fCalque = nullptr;
  // The model as last traced, the view's size; valid until the view is traced again in part, or
  // its size or camera change.
  std::unique_ptr<platform::gfx::Surface> fImage;
  bool fImageValide = false;
  bool fBandeSeule = false;  // the drawing under way is for the band alone
  const TraceCalque* fTraceCalque = nullptr;  // the frame to draw over the band, during its drawing
  bool fEnDessin = false;
};
