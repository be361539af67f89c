// The drawing interface on QPainter: one surface over any Qt paint device (a widget during its
// paint event, an offscreen QImage, a printer page). Port and context operations share the one
// painter; the port's pen, patterns and write modes are mapped onto QPen, QBrush and composition
// modes (exclusive-or is an inversion on raster images), and context dashes given in device units
// are turned into Qt's lengths in pen widths.
#pragma once

#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <memory>
#include <vector>

#include "platform/gfx/Surface.h"

class QPaintDevice;

namespace platform {

class QtSurface : public gfx::Surface {
 public:
  // Paints on a device the caller keeps alive (a widget in its paint event, a printer).
  explicit QtSurface(QPaintDevice* device);
  // Paints on an image of its own, cleared to white: width × height in device-independent pixels,
  // each made of ratio × ratio pixels of the image (the screen's pixel ratio).
  QtSurface(int32_t width, int32_t height, double ratio = 1.0);
  ~QtSurface() override;
  QtSurface(const QtSurface&) = delete;
  QtSurface& operator=(const QtSurface&) = delete;

  // The own image (null image for a surface over a given device).
  const QImage& image() const {
    flushLines();
    return image_;
  }
  // The pixels drawn: the own image, or the image given as the device; null over any other
  // device (their pixels cannot be read back, so copies from such a surface draw nothing).
  const QImage* pixels() const;
  QPainter& painter() {
    leaveLineState();
    return painter_;
  }

  int32_t width() const override;
  int32_t height() const override;

  void penSize(int16_t h, int16_t v) override;
  gfx::IntPoint getPenSize() const override { return penSize_; }
  void penMode(gfx::PenMode mode) override { mode_ = mode; }
  void penPattern(const gfx::Pattern8& pattern) override { pattern_ = pattern; }
  gfx::Pattern8 getPenPattern() const override { return pattern_; }
  void foreColour(const gfx::RGB16& colour) override;
  void backColour(const gfx::RGB16& colour) override;
  void moveTo(int32_t h, int32_t v) override { pen_ = {h, v}; }
  void lineTo(int32_t h, int32_t v) override;
  gfx::IntPoint getPen() const override { return pen_; }
  void paintRect(const LongRect& r) override;
  void eraseRect(const LongRect& r) override;
  void frameArc(const LongRect& r, int16_t startDeg, int16_t arcDeg) override;
  void frameOval(const LongRect& r) override;
  void paintOval(const LongRect& r) override;
  void fillPoly(const std::vector<gfx::IntPoint>& points, const gfx::Pattern8& pattern) override;
  void erasePoly(const std::vector<gfx::IntPoint>& points) override;
  void framePoly(const std::vector<gfx::IntPoint>& points) override;
  void setOrigin(int32_t h, int32_t v) override;
  void picComment(int16_t, const char*, int32_t) override {}
  void textFont(int16_t font) override { font_ = font; }
  void textFace(int16_t face) override { face_ = face; }
  void textSize(int16_t size) override { size_ = size; }
  void textMode(gfx::TextMode mode) override { textMode_ = mode; }
  int16_t getTextFont() const override { return font_; }
  int16_t getTextFace() const override { return face_; }
  int16_t getTextSize() const override { return size_; }
  void drawChar(char16_t c) override;
  std::unique_ptr<gfx::Surface> newOffscreen(const LongRect& bounds) override;
  void copyBits(gfx::Surface& source, const LongRect& from, const LongRect& to) override;
  std::vector<uint8_t> grabJpeg(const LongRect& from, int32_t width, int32_t height,
                                int32_t quality) override;

  void beginPath() override { simple_ = 0; }
  void moveToPoint(double x, double y) override;
  void addLineToPoint(double x, double y) override;
  void addArc(double cx, double cy, double r, double a0, double a1) override;
  void closePath() override {
    enChemin();
    path_.closeSubpath();
  }
  void strokePath() override;
  void fillPath() override;
  void setLineWidth(double width) override {
    lineWidth_ = width;
    penDirty_ = true;
  }
  void setLineDash(double phase, const std::vector<double>& lengths) override;
  void setStrokeColour(double r, double g, double b, double a) override;
  void setFillColour(double r, double g, double b, double a) override;
  void fillRect(double x, double y, double w, double h) override;
  void clearRect(double x, double y, double w, double h) override;
  void clipToRect(double x, double y, double w, double h) override;
  void clipToPolygon(const std::vector<double>& xy) override;
  void resetClip() override {
    leaveLineState();
    painter_.setClipping(false);
  }
  void setShouldAntialias(bool on) override;
  void saveState() override;
  void restoreState() override;
  // The number of states saved and not yet restored; restoreTo ends the lines being drawn and
  // gives back the states saved since the depth was read.
  size_t stateDepth() const { return saved_.size(); }
  void restoreTo(size_t depth);
  void concatTransform(double a, double b, double c, double d, double tx, double ty) override;
  bool drawImage(double x, double y, double w, double h, const std::vector<uint8_t>& file) override;
  void selectFont(const std::string& name, double size) override;
  void setFontSize(double size) override { fontSize_ = size; }
  void showText(double x, double y, double degrees, double shear, double scale,
                const std::string& font, double size, const std::u16string& text,
                int16_t face = 0) override;
  void flush() override {}
  std::optional<gfx::PixelGrid> pixelGrid() const override;
  bool drawPixels(const gfx::PixelGrid& grid, const uint32_t* pixels, size_t n,
                  gfx::IntPoint end) override;

 private:
  void begin(QPaintDevice* device);
  // Pen and composition of the port's line drawing in the current mode.
  void usePortMode(const QColor& colour);
  // Puts the painter back as it was before a run of thin lines (see lineTo), once they are drawn.
  void leaveLineState();
  // Draws the lines kept so far: the context's stroked lines, then the port's run (each is
  // drawn together, a batch at a time).
  void flushLines() const;
  // Where and how lines can be written straight into the picture's pixels: the picture, its
  // bounds within the clip and the origin (its grid), the ink and the pen's ends.
  struct Directe {
    bool lue = false, possible = false;  // the picture, origin and clip read, and fit
    uchar* bits = nullptr;
    gfx::PixelGrid grille;
    QRgb encre = 0;
    bool carre = true;
  };
  // The picture, origin and clip as lines written into the pixels need them; false when they do
  // not allow it.
  bool lireGrille(Directe& d) const;
  // Whether the painter's pen and state let lines be written straight into the pixels.
  bool ecritureDirecte(Directe& d) const;
  // One line written into the pixels; false, with nothing written, for an end out of the picture.
  bool traceLigneDirecte(const Directe& d, int x0, int y0, int x1, int y1) const;
  // The painter ready for the port's thin lines in the current colour and mode (see lineTo).
  void entrerLignes();
  // Writes the run's lines straight into the picture's pixels when nothing but a plain pen applies;
  // false (nothing drawn) otherwise.
  bool traceDirect() const;
  // Draws the context's kept lines, each with the pixels it has when drawn alone.
  void traceTraits() const;
  static constexpr size_t kLignesMax = 512;
  QBrush patternBrush(const gfx::Pattern8& pattern) const;

  QImage image_;
  QPaintDevice* device_ = nullptr;
  QPainter painter_;
  // The run of thin lines under way: the painter holds one saved state since the first of them,
  // and the pen of the last one, for this colour, background and mode.
  struct EtatLigne {
    bool active = false;
    uint64_t fore = 0, back = 0;  // the colours as their 16-bit components, compared as integers
    gfx::PenMode mode = gfx::PenMode::kCopy;
  } ligne_;
  mutable std::vector<QLine> lignes_;
  // Context paths of one straight line stroked with a thin solid pen (a plan's edges, a pixel
  // segment each): kept and drawn together with the pen of the painter, which they share, until
  // anything else is drawn or the pen changes. Never kept during a run of port lines.
  mutable std::vector<QLineF> traits_;
  mutable Directe directe_;  // what ecritureDirecte read of the picture, origin and clip
  // What drawPixels found of the picture and the pen, for the pen set as stylo_ counted then.
  Directe pixelsDirects_;
  uint64_t stylo_ = 0, stylePixels_ = 0;  // the port's pens set, and the one pixelsDirects_ read
  // Port state.
  gfx::IntPoint pen_;
  gfx::IntPoint penSize_{1, 1};
  gfx::PenMode mode_ = gfx::PenMode::kCopy;
  gfx::Pattern8 pattern_;
  QColor fore_ = Qt::black;
  QColor back_ = Qt::white;
  uint64_t foreCle_ = 0, backCle_ = 0xFFFFFFFFFFFF;  // fore_ and back_ as ligne_ keeps them
  int16_t font_ = 0;
  int16_t face_ = 0;
  int16_t size_ = 12;
  gfx::TextMode textMode_ = gfx::TextMode::kOr;
  // Context state. Most paths are one move and one straight line: such a path is kept as its two
  // points, and goes into path_ as soon as it is anything more (enChemin).
  QPainterPath path_;
  int8_t simple_ = 0;  // points kept: 0 none, 1 the move, 2 and the line's end; -1 all in path_
  QPointF points_[2];
  void enChemin();
  double lineWidth_ = 1.0;
  double dashPhase_ = 0.0;
  std::vector<double> dash_;
  QColor stroke_ = Qt::black;
  QPen strokePen_;
  std::array<QPen, 4> pensPort_;  // the port's one-pixel pens of the last colours used
  size_t prochainPenPort_ = 0;
  struct Etat {
    double lineWidth, dashPhase;
    std::vector<double> dash;
    QColor stroke, fill;
  };
  std::vector<Etat> saved_;
  bool penDirty_ = true;
  QColor fill_ = Qt::black;
  QString family_;
  double fontSize_ = 12.0;
};

}  // namespace platform
