// TDessin2D: the plane drawing device. User coordinates (plane model units, y upwards) seen through
// a view centre and a scale k = numerator / denominator device units per user unit; the user
// rectangle the device area shows and the draw area that lines, markers and fills are clipped or
// culled against; drawing passes; zoom animation; segment clipping and arc subdivision. The model
// device derives from it; dialog items use it bare to draw samples.
#pragma once

#include <vector>

#include "database/StyleTexte.h"
#include "geometry/Rect2.h"
#include "geometry/XPoint2.h"
#include "render/TDessinDevice.h"

class BaseDD;

namespace platform::gfx {
class GLContext;
class GLInterface;
}  // namespace platform::gfx

class TDessin2D : public TDessinDevice {
 public:
  TDessin2D();
  ~TDessin2D() override;

  // The device's initialisation; with the third argument, the OpenGL mode of the working-plane
  // parameters when the document's preferences exist.
  int16_t ITDessinDevice(TView* owner, uint8_t printPens, uint8_t takeOpenGL) override;
  // Draws through OpenGL: a screen device whose OpenGL mode is set and whose context could be made.
  bool UseOpenGL() override;
  // Device area (0, 0, width, height); user rectangle and draw area follow; the offscreen picture
  // is prepared when context drawing is off.
  void SetDrawArea(int16_t width, int16_t height);
  int32_t GetModeOpenGL() const { return fModeOpenGL; }
  void SetModeOpenGL(int32_t mode) {
    fModeOpenGL = mode;
    fSansGL = 0;
  }

  void GetStyleTexte(StyleTexte& style) const { style = fStyleTexte; }
  int16_t SetStyleTexte(const StyleTexte& style) {
    fStyleTexte = style;
    return 0;
  }
  const StyleTexte* GetStyleTexteCourant() const override { return &fStyleTexte; }

  // ---- Coordinates and scale ----
  // 1 as soon as a device coordinate falls outside -16384..16384 (earlier points stay converted).
  int16_t UserToDeviceCoord(const XPoint2* user, DevPointReel* device, int n) const;
  int16_t UserToDeviceCoord(double x, double y, double* dx, double* dy) const;
  // Each user coordinate clamped to -1e20..1e20.
  void DeviceToUserCoord(const DevPointReel* device, XPoint2* user, int n) const;
  void DeviceToUserCoord(double dx, double dy, double* x, double* y) const;
  double GetPixelTaille() const { return static_cast<double>(fDen) / fNum; }
  double GetEchelle() const { return static_cast<double>(fNum) / fDen; }
  // Centre, numerator, denominator, remember flag: 0, or 1 when refused (nothing changes).
  virtual int16_t SetScale(const XPoint2* centre, int32_t num, int32_t den, uint8_t remember);
  int16_t SetScale(const XPoint2* centre, uint8_t remember);
  int16_t SetScale(const XPoint2* centre, double k, uint8_t remember);
  int16_t SetScale(const XPoint2* p1, const XPoint2* p2, uint8_t remember);
  int16_t SetOldScale();
  const XPoint2& GetCentre() const { return fCentre; }
  int32_t GetNum() const { return fNum; }
  int32_t GetDen() const { return fDen; }
  const Rect2& GetUserRect() const { return fRectUser; }
  const Rect2& GetDrawArea() const { return fDrawArea; }
  void SetDrawAreaRect(const Rect2& r) { fDrawArea = r; }
  // Region code against the draw area: 1 left, 2 right, plus 4 below, 8 above (strict).
  int32_t PtPositionRect(const XPoint2* p) const;
  int16_t IsInDrawArea(const XPoint2* p) const;
  int16_t IsInDrawArea(const XPoint2* p1, const XPoint2* p2) const;

  // ---- Drawing in user coordinates ----
  virtual void MoveTo2(double x, double y, uint8_t force);
  virtual void LineTo2(double x, double y);
  void MoveTo(const XPoint2* p) { fPosition2 = *p; }
  void LineTo(const XPoint2* p) { LineTo2(p->x, p->y); }
  void DrawSeg(const XPoint2& a, const XPoint2& b);
  void DrawPLine(const XPoint2* points, int n);
  void DrawRect(const Rect2* r);
  void FillArea(const XPoint2* points, int n);
  // Converts the points in place and fills them when all convert.
  void DrawFillArea(XPoint2* points, int n);
  // Marker of a kind (0..7) in a colour; the point's region code, 0 when drawn.
  int32_t DrawMarker(const XPoint2* p, int kind, uint32_t colour);
  void ZoomRect(const Rect2* from, const Rect2* to, uint8_t accelerate);
  // Rectangle i (0 to 16) of the zoom animation from one rectangle to the other.
  static Rect2 EtapeZoomRect(const Rect2& from, const Rect2& to, int i, uint8_t accelerate);
  const XPoint2& GetPosition() const { return fPosition2; }
  // A polyline's lines as MoveTo2 (forced) then LineTo2 draw them, in two steps, the first of which
  // only reads the device (any thread may take it): each line's ends on the device, when the view
  // shows it; then the polyline drawn from them.
  struct LignePreparee {
    LigneDevice device;
    bool montree = false;
  };
  void PreparerLignes(const XPoint2* points, int32_t n, LignePreparee* lignes) const;
  void TracerLignesPreparees(const XPoint2* points, int32_t n, const LignePreparee* lignes);
  // Polylines prepared whose shown lines were turned into pixels on grille (its portLine), the
  // last line ending at fin and the last polyline at dernier: drawn as TracerLignesPreparees would
  // draw them on a port; false, nothing drawn, when they would be drawn otherwise (PoserPixels).
  bool TracerPixelsPrepares(const platform::gfx::PixelGrid& grille, const uint32_t* pixels,
                            size_t n, platform::gfx::IntPoint fin, const XPoint2& dernier);

  // ---- Clipping and arcs ----
  // 0 inside (out = in), 1 entirely outside, -1 cut with a visible part in out.
  int16_t ClipSegment(const XPoint2* in, XPoint2* out) const;
  // Arc of centre c from s to e (s = e: the full circle from angle 0); start and end points, angles
  // with a0 <= a1, radius. -1 when s or e is the centre (outputs from there on unchanged).
  static int16_t DefArc(const XPoint2* c, const XPoint2* s, const XPoint2* e, XPoint2* start,
                        XPoint2* end, double* a0, double* a1, double* r);
  // Angular step for an arc of the sweep and radius on this device; 0 for a single piece.
  double ArcInc(double sweep, double r) const;
  // Visible pieces of the arc inside the draw area (or inside the quadrilateral quad[0..3]):
  // count, piece ends (pairs), piece angles (pairs), radius. Room for 5 pieces.
  void ClipArc(const XPoint2* c, const XPoint2* s, const XPoint2* e, int* count, XPoint2* ends,
               double* angles, double* r) const;
  void ClipArc(const XPoint2* c, const XPoint2* s, const XPoint2* e, int* count, XPoint2* ends,
               double* angles, double* r, const XPoint2* quad) const;
  static void TriExtraction(double* angles, int last, XPoint2* points);

  // ---- Passes ----
  virtual void BeginDrawing(uint8_t erase);
  virtual void EndDrawing(BaseDD* base);
  bool IsDrawing() const { return fDrawing != 0; }

  // ---- OpenGL context (TDessinGL.cpp) ----
  // Creates the context on first use, then makes it current with a buffer of the device's size:
  // 0, or -1 when the machine gives none; the device then draws without OpenGL (said once).
  int16_t SetupOpenGL();
  // Releases the context.
  void CleanupOpenGL();
  // Shows the frame drawn into the view's picture.
  void SwapBuffers();
  // The drawing size in pixels: right - left and bottom - top of the device bounds.
  void GetGLWidthHeight(int32_t& width, int32_t& height) const;
  // The GL calls of the context; none without one.
  platform::gfx::GLInterface* GL() const;
  platform::gfx::GLContext* ContexteGL() const { return fContexteGL; }
  // The OpenGL mode the elements' lists in the context were compiled in (-1 none yet).
  int32_t GetModeListesGL() const { return fModeListesGL; }
  void SetModeListesGL(int32_t mode) { fModeListesGL = mode; }
  // Counts the contexts the device made: lists of an earlier one are gone.
  uint32_t GetGenerationGL() const { return fGenerationGL; }
  // The texture object of a brush in the context (made with it); 0 when it has none.
  uint32_t TextureBrosseGL(uint32_t brush) const;
  // 1 while a tool's rubber band is compiled into the database's band list.
  uint8_t GetBandeGL() const { return fBandeGL; }
  void SetBandeGL(uint8_t on) { fBandeGL = on; }

 protected:
  // Device coordinates beyond this, either way, are out of the device's range.
  static constexpr double kLimiteDevice = 16384.0;

  void ClipArcCommun(const XPoint2* c, const XPoint2* s, const XPoint2* e, int* count,
                     XPoint2* ends, double* angles, double* r, const XPoint2* quad) const;

  Rect2 fRectUser;
  Rect2 fDrawArea;
  uint8_t fDrawing;
  XPoint2 fCentre;
  int32_t fNum, fDen;
  XPoint2 fOldCentre;
  int32_t fOldNum, fOldDen;
  XPoint2 fPosition2;
  StyleTexte fStyleTexte;
  int32_t fModeOpenGL;
  platform::gfx::GLContext* fContexteGL = nullptr;  // owned
  uint8_t fSansGL = 0;  // the context could not be made: plain drawing
  // The brushes' textures of the context, the last one solid.
  std::vector<uint32_t> fTexturesGL;
  int32_t fModeListesGL = -1;
  uint32_t fGenerationGL = 0;  // counts the contexts made
  uint8_t fBandeGL = 0;
};
