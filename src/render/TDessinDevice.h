// TDessinDevice: the root of the drawing devices. It draws in device coordinates (doubles, origin
// at the top left of the drawing area, y downwards) through the platform drawing interface: context
// operations when a context is current, otherwise port operations on the current port. It keeps a
// wanted pen, cheap to set, and an applied pen pushed to the surface only when a primitive needs
// it; the line-type masks, the write mode, the background colour, the text attributes, the
// offscreen picture flushed at most once per flush interval, and the rubber-band overlay.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/TObject.h"
#include "platform/gfx/LongRect.h"
#include "platform/gfx/Surface.h"

class PreferenceDoc;
class StyleTexte;
class Table;
class TView;

struct DevPointReel {
  double x;
  double y;
};

// A line on the device: its ends, and those ends rounded to whole pixels as a port takes them.
struct LigneDevice {
  DevPointReel debut, fin;
  int32_t x0, y0, x1, y1;
};

struct DevRectReel {
  double left;
  double top;
  double right;
  double bottom;
};

// The port's dash masks of line types 0..16, walked bit by bit from the least significant.
extern const uint32_t gSysLineType[17];
// The dash lengths of a line type on a context, in device units (pixels on the screen); type 0
// and those above 15 are solid (no length).
const std::vector<double>& LongueursTirets(int32_t type);
// Context drawing is on: set once the application object exists.
extern bool gUseQuartz;
// Outline correction of port polygon fills, 0..4 (4 at start; the printer device may change it).
extern int16_t gCORRIGE_FILL;
// Tick of the last flush, or of the start of the pass.
extern uint32_t gTickStartFlushRel;
// Port text prefers outline fonts.
extern bool goutline;

// Write modes.
constexpr int16_t kModeInverse = 0;  // exclusive-or, text in OR mode
constexpr int16_t kModeCopie = 1;
constexpr int16_t kModeEfface = 2;        // the pen takes the background colour
constexpr int16_t kModeInverseTexte = 3;  // exclusive-or, text also

class TDessinDevice : public TObject {
 public:
  TDessinDevice();
  virtual ~TDessinDevice();

  // Builds the colour mapping and the fill buffers for 2000 points; 0.
  static int16_t InitDessinSystem();
  static void ReleaseDessinSystem();

  // Owner view, print-pens flag, take-OpenGL-mode flag: stores the owner and the flag, fills the
  // line-type table with the 17 system masks, device scales 1. 1 when the table cannot be made.
  virtual int16_t ITDessinDevice(TView* owner, uint8_t printPens, uint8_t takeOpenGL);
  virtual bool UseOpenGL() { return false; }
  // Binds the device to a port (made current); null is the printer case and changes nothing.
  virtual int16_t GetDrawPort(platform::gfx::Surface* port, uint8_t);
  virtual int16_t ReleaseDrawPort(platform::gfx::Surface* port, uint8_t);
  virtual void FillRectRc(DevRectReel* r);
  virtual void DrawPLineRc(DevPointReel* points, uint16_t n);
  // Characters offset .. offset + length - 1 of a laid-out line (its ending return left out), as
  // glyphs in the current text style's font and the pen colour: origin of the base line, b the
  // end of the line's width and c the end of its height vector (their angle at the origin gives
  // the slant; c below the base line mirrors the glyphs), text height (em) in device units, width
  // factor (widens the glyphs; 0 on a port: no extent), rotation of the line in radians, baseline
  // and height angles and mirrored flag (not read). On a port a line under 5 pixels or without
  // extent is its marker b - origin - c.
  virtual int16_t DrawTextRc(DevPointReel* origin, DevPointReel* b, DevPointReel* c, double size,
                             double extent, double angle, double, uint8_t,
                             const platform::gfx::TextLayout* layout, uint32_t offset,
                             uint32_t length);
  virtual void DrawPoint(double x, double y);
  virtual void MoveToRc(double x, double y);
  virtual void LineToRc(double x, double y);
  virtual void DrawStyledLine(DevPointReel* p1, DevPointReel* p2);
  // The line as DrawStyledLine draws it, its ends rounded beforehand.
  virtual void DrawLigneDevice(const LigneDevice& l);
  // The grid on which lines can be turned into pixels ahead of their drawing (PoserPixels): that of
  // the port, when this device draws its plain lines there; none otherwise.
  virtual std::optional<platform::gfx::PixelGrid> GrilleLignes() const;
  // The pixels of lines (their grid's portLine) drawn as DrawLigneDevice draws those lines, the
  // pen left at the last one's end; false, nothing drawn, when the pen or the port would draw them
  // otherwise.
  bool PoserPixels(const platform::gfx::PixelGrid& grille, const uint32_t* pixels, size_t n,
                   platform::gfx::IntPoint fin);
  virtual void DrawSegRc(DevPointReel* a, DevPointReel* b, int32_t n, uint8_t skip);
  // Port arc in a rectangle, angles[0] to angles[1] in radians; -1 without drawing on a context.
  virtual int16_t DrawArcRc(DevRectReel* r, DevPointReel*, DevPointReel*, double* angles);
  // Context arc by centre, counter-clockwise from a0 to a1 radians; nothing on a port.
  virtual int16_t DrawArcRc(DevPointReel centre, double radius, double a0, double a1);
  // Polygon of n points given as x0, y0, x1, y1, ...
  virtual void FillAreaRc(uint16_t n, double* xy);
  virtual void EraseRectRc(DevRectReel* r);
  virtual void ResetPen();
  virtual void ResetTextAttributs();
  // The view's current pixels as a JPEG picture, at most maxSide on its longer side (lowest
  // quality with the small flag); empty when there is nothing to take.
  virtual std::vector<uint8_t> PreviewPict(int16_t maxSide, uint8_t small);

  TView* GetProprietaire() const { return fProprietaire; }
  // The owner's document preferences, set by the owner (none for a device without a document).
  PreferenceDoc* GetPreference() const { return fPreference; }
  void SetPreference(PreferenceDoc* preference) { fPreference = preference; }
  platform::gfx::Surface* GetGrafPort() const { return fPort; }
  platform::gfx::Surface* GetCurrentCGContext() const { return fContexteCourant; }
  // Makes a context current (none: port drawing) and forgets the applied pen.
  void SetCurrentCGContext(platform::gfx::Surface* context);
  void SetDrawingMode(int32_t mode) { fModeDessin = mode; }
  int32_t GetDrawingMode() const { return fModeDessin; }
  void SetImprimante(uint8_t printer) { fImprimante = printer; }

  // ---- Pen ----
  // Line type, width index, colour; the brush becomes 0. With context drawing on, write mode 2
  // takes the background colour; print pens map width and colour through the print parameters.
  void SelectPen(uint32_t type, uint32_t width, uint32_t colour);
  void SelectBrush(uint32_t brush, uint32_t colour);
  int16_t SetWrMode(int16_t mode);  // the previous mode
  int16_t GetWrMode() const { return fWrMode; }
  void SetBColor(uint32_t colour);
  void SetBackGroundColor(uint32_t* colour) { fCouleurFond = colour; }
  void ApplyBackGroundColor();
  uint32_t GetPatternLine(uint32_t type);
  uint32_t GetNbPatternLine() const;
  int32_t AddPatternLine(uint32_t mask);
  void StartPath();
  void EndPath();
  void GetPen(uint32_t* type, uint32_t* width, uint32_t* colour) const;
  int16_t GetDashPhase() const { return fPhase; }
  void SetDashPhase(int16_t phase) { fPhase = phase; }
  // Forgets the applied pen so that the next primitive applies everything.
  void PenNotApplied();
  const DevRectReel& GetClipBounds() const { return fBornes; }
  const DevRectReel& GetDeviceRect() const { return fRectDevice; }

  // ---- Text attributes ----
  // Font number, size, face and two further values; -1 (-1.0 for the size) leaves one alone.
  void SetTextAttibutes(int16_t font, double size, int16_t face, int16_t v1, int16_t v2);
  void GetTextAttibutes(int16_t* font, double* size, int16_t* face, int16_t* v1, int16_t* v2) const;
  double GetScaledTextSize() const { return fTailleEchelle; }
  // The text style text drawing reads (the plane device holds it).
  virtual const StyleTexte* GetStyleTexteCourant() const { return nullptr; }

  // ---- Offscreen picture and overlay ----
  int16_t GererPixMap(DevRectReel& r);
  int16_t FlushPixMap(uint8_t force);
  void ResetFlushPixMapTime();
  int16_t ReleasePixMap();
  platform::gfx::Surface* GetOffScreen() const { return fOffScreen; }
  bool PixelsLocked() const { return fPixelsLocked != 0; }
  void SetReticuleContext(platform::gfx::Surface* overlay);
  void FlushReticuleContext();
  void UnsetReticuleContext(platform::gfx::Surface* overlay);
  int32_t PreviewSize();

 protected:
  // The surface port operations go to: the current port.
  platform::gfx::Surface* Port() const { return platform::gfx::currentPort(); }
  void DrawStyledLinePort(const DevPointReel& p1, const DevPointReel& p2);
  // Line width of width index w on a context.
  double LargeurContexte(int32_t w) const;

  uint8_t fImprimante;
  TView* fProprietaire;
  PreferenceDoc* fPreference;
  platform::gfx::Surface* fPort;
  int32_t fModeDessin;
  platform::gfx::Surface* fOffScreen;  // owned
  uint8_t fKeepLocked;
  uint8_t fPixelsLocked;
  platform::gfx::Surface* fContexteCourant;
  char fLastFontName[64];
  float fLastFontSize;
  platform::gfx::Surface* fViewContext;
  platform::gfx::Surface* fReticuleContext;
  DevRectReel fRectDevice;
  platform::gfx::Pattern8 fPenScratch;
  Table* fLineTypes;
  DevRectReel fBornes;  // clip bounds: x min, y min, x max, y max
  int32_t fTypeApplique, fType;
  int32_t fEpaisseurAppliquee, fEpaisseur;
  uint32_t fCouleurAppliquee, fCouleur;
  int32_t fBrosseAppliquee, fBrosse;
  int16_t fWrMode;
  double fEchelleH, fEchelleV;
  int16_t fPhase;
  // Text attributes, wanted and applied.
  int16_t fPolice, fPoliceAppliquee;
  double fTaille, fTailleAppliquee, fTailleEchelle;
  int16_t fFace, fFaceAppliquee;
  int16_t fValeur1, fValeur1Appliquee, fValeur2, fValeur2Appliquee;
  uint32_t* fCouleurFond;  // not owned
  uint8_t fPlumesImpression;
  DevPointReel fPosition;
  bool fCheminOuvert;  // between StartPath and EndPath on a context
};

// Draws the value in hexadecimal with the given number of digits, most significant first, at the
// current port's pen.
void DrawHex(uint16_t value, int16_t digits);
