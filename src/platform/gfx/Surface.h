// The toolkit-neutral drawing interface. A surface offers two sets of operations on one picture:
// the port operations (integer coordinates, a pen with size, mode and pattern held by the port,
// polygons, arcs in rectangles, offscreen buffers, picture comments) and the context operations
// (double coordinates, paths stroked or filled, dashes, line width, colours with alpha, clip,
// rotated and slanted text). Both measure from the top left corner, y downwards. The QPainter back
// end (platform/qt) draws them; the recording back end (Recorder.h) logs them for tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/LongRect.h"

namespace platform::gfx {

// A colour with 16-bit channels.
struct RGB16 {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
  bool operator==(const RGB16&) const = default;
};

struct IntPoint {
  int32_t h = 0;
  int32_t v = 0;
  bool operator==(const IntPoint&) const = default;
};

// An 8 by 8 pen pattern, row 0 first, bit 7 the leftmost pixel; a set bit takes the foreground.
struct Pattern8 {
  uint8_t rows[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  bool operator==(const Pattern8&) const = default;
};

// How the port's pen meets what is there: copy, exclusive-or, or clear to the background colour.
enum class PenMode : int16_t { kCopy = 8, kXor = 10, kBic = 11 };
enum class TextMode : int16_t { kOr = 1, kXor = 2 };

// Face bits of port text.
enum TextFace : int16_t {
  kBold = 1,
  kItalic = 2,
  kUnderline = 4,
  kOutline = 8,
  kShadow = 16,
  kCondense = 32,
  kExtend = 64,
};

// What condensed takes from, and extended adds to, each character's advance, in ems.
inline constexpr double kFaceSpacing = 1.0 / 12.0;
// That change for a face at a size: negative condensed, positive extended, 0 for both or neither.
inline double faceSpacing(int16_t face, double size) {
  const bool condensed = (face & kCondense) != 0, extended = (face & kExtend) != 0;
  return condensed == extended ? 0.0 : (extended ? 1.0 : -1.0) * kFaceSpacing * size;
}

// Where the port's one-pixel lines land in a picture of 32-bit pixels, read off the surface so that
// other threads can turn lines into pixels while the picture is drawn on, for the surface to write
// them later (Surface::drawPixels): the picture (its identity only), its size and pixels a row,
// its part inside the clip, and the origin.
struct PixelGrid {
  const void* picture = nullptr;
  int32_t width = 0, height = 0, perRow = 0;
  int32_t left = 0, right = -1, top = 0, bottom = -1;
  int32_t dx = 0, dy = 0;
  bool operator==(const PixelGrid&) const = default;

  // The pixels of the painter's aliased one-pixel line between whole pixels (x0, y0) and (x1, y1),
  // already moved by the origin, that lie inside the clip: put(x, y) for each. The ends in 26.6
  // fixed point, the minor coordinate stepped in 16.16 from the middle of the first pixel, the
  // same pixels whichever way the line runs. With square caps (the port's pen) the line is half a
  // pixel longer at each end and holds both end pixels; with flat caps (the context's pen) it
  // stops short of the last pixel along its major axis. A line with an end out of the picture is
  // cut by the painter, which moves its first pixel: false, nothing put.
  template <class Put>
  bool walk(bool square, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Put&& put) const {
    if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0 || x0 >= width || x1 >= width || y0 >= height ||
        y1 >= height)
      return false;
    // A line whose ends lie within the clip keeps all its pixels within it.
    const bool check = !(x0 >= left && x0 <= right && y0 >= top && y0 <= bottom && x1 >= left &&
                         x1 <= right && y1 >= top && y1 <= bottom);
    const auto pose = [&](int32_t x, int32_t y) {
      if (!check || (x >= left && x <= right && y >= top && y <= bottom)) put(x, y);
    };
    const auto ratio = [](int64_t a, int64_t b) { return static_cast<int32_t>(a * 65536 / b); };
    const int32_t end = square ? 1 : 0;
    if (x0 == x1 && y0 == y1) {
      pose(x0, y0);
      return true;
    }
    // One pixel a step along the major axis (u), the minor one (v) stepped in 16.16.
    const bool xMajor = std::abs(x1 - x0) >= std::abs(y1 - y0);
    int32_t u0 = xMajor ? x0 : y0, v0 = xMajor ? y0 : x0;
    int32_t u1 = xMajor ? x1 : y1, v1 = xMajor ? y1 : x1;
    if (u0 > u1) {
      std::swap(u0, u1);
      std::swap(v0, v1);
    }
    const int32_t step = ratio(int64_t{v1 - v0} * 64, int64_t{u1 - u0} * 64);
    int32_t v = v0 * 65536 - (square ? step >> 1 : 0);
    v += static_cast<int32_t>((int64_t{(square ? 32 : 0) + (step > 0 ? 32 : 0)} * step) >> 6);
    for (int32_t u = u0; u < u1 + end; ++u, v += step) {
      if (xMajor)
        pose(u, v >> 16);
      else
        pose(v >> 16, u);
    }
    return true;
  }

  // The port's line from (h0, v0) to (h1, v1), in the port's coordinates, appended to out as the
  // offsets of its pixels in the picture; false, nothing appended, when an end is out of the
  // picture (the surface draws such a line otherwise).
  bool portLine(int32_t h0, int32_t v0, int32_t h1, int32_t v1, std::vector<uint32_t>& out) const;
};

class Surface {
 public:
  virtual ~Surface() = default;

  // Size of the picture in device units.
  virtual int32_t width() const = 0;
  virtual int32_t height() const = 0;

  // ---- Port operations ----
  virtual void penSize(int16_t h, int16_t v) = 0;
  virtual IntPoint getPenSize() const = 0;
  virtual void penMode(PenMode mode) = 0;
  virtual void penPattern(const Pattern8& pattern) = 0;
  virtual Pattern8 getPenPattern() const = 0;
  virtual void foreColour(const RGB16& colour) = 0;
  virtual void backColour(const RGB16& colour) = 0;
  // The pen moves to (h, v); a line is drawn from the pen to (h, v), ends included, and the pen
  // stays there.
  virtual void moveTo(int32_t h, int32_t v) = 0;
  virtual void lineTo(int32_t h, int32_t v) = 0;
  virtual IntPoint getPen() const = 0;
  // Rectangles in the pen pattern or in the background colour; the right and bottom edges are
  // outside.
  virtual void paintRect(const LongRect& r) = 0;
  virtual void eraseRect(const LongRect& r) = 0;
  // The arc of the oval in r from startDeg (0 at twelve o'clock, clockwise positive) over arcDeg
  // degrees, drawn with the pen.
  virtual void frameArc(const LongRect& r, int16_t startDeg, int16_t arcDeg) = 0;
  // The oval inscribed in r: outlined with the pen, or filled with the pen pattern.
  virtual void frameOval(const LongRect& r) = 0;
  virtual void paintOval(const LongRect& r) = 0;
  // A polygon closed on its first point: filled with a pattern in the foreground colour, erased to
  // the background colour, or outlined with the pen.
  virtual void fillPoly(const std::vector<IntPoint>& points, const Pattern8& pattern) = 0;
  virtual void erasePoly(const std::vector<IntPoint>& points) = 0;
  virtual void framePoly(const std::vector<IntPoint>& points) = 0;
  // Moves the coordinate origin: after setOrigin(h, v) the point (h, v) is the top left corner.
  virtual void setOrigin(int32_t h, int32_t v) = 0;
  // A picture comment with its data (kind 192 carries one line of PostScript to a printer).
  virtual void picComment(int16_t kind, const char* data, int32_t length) = 0;
  // Port text: font number, face bits, size in pixels, mode; drawChar draws at the pen and moves
  // it by the character's width.
  virtual void textFont(int16_t font) = 0;
  virtual void textFace(int16_t face) = 0;
  virtual void textSize(int16_t size) = 0;
  virtual void textMode(TextMode mode) = 0;
  virtual int16_t getTextFont() const = 0;
  virtual int16_t getTextFace() const = 0;
  virtual int16_t getTextSize() const = 0;
  virtual void drawChar(char16_t c) = 0;
  // An offscreen buffer of the rectangle's size, cleared to white; null when it cannot be made.
  virtual std::unique_ptr<Surface> newOffscreen(const LongRect& bounds) = 0;
  // Copies the pixels of `source` in `from` to `to` of this surface (scaled when sizes differ).
  virtual void copyBits(Surface& source, const LongRect& from, const LongRect& to) = 0;
  // The pixels of `from` scaled to width by height, encoded as JPEG at quality 0..100; empty when
  // the surface has no pixels.
  virtual std::vector<uint8_t> grabJpeg(const LongRect& from, int32_t width, int32_t height,
                                        int32_t quality) = 0;

  // ---- Context operations ----
  virtual void beginPath() = 0;
  virtual void moveToPoint(double x, double y) = 0;
  virtual void addLineToPoint(double x, double y) = 0;
  // An arc of the circle (cx, cy, r) from angle a0 to a1 in radians, counter-clockwise as seen on
  // the surface (the point at angle t is (cx + r cos t, cy - r sin t)).
  virtual void addArc(double cx, double cy, double r, double a0, double a1) = 0;
  virtual void closePath() = 0;
  virtual void strokePath() = 0;
  virtual void fillPath() = 0;
  virtual void setLineWidth(double width) = 0;
  // Dash lengths in device units, starting at `phase`; no lengths for a solid line.
  virtual void setLineDash(double phase, const std::vector<double>& lengths) = 0;
  // Channels 0..1.
  virtual void setStrokeColour(double r, double g, double b, double a) = 0;
  virtual void setFillColour(double r, double g, double b, double a) = 0;
  virtual void fillRect(double x, double y, double w, double h) = 0;
  // Makes the rectangle transparent (overlays) or white (pictures without alpha).
  virtual void clearRect(double x, double y, double w, double h) = 0;
  // Context operations draw only inside the rectangle from now on; resetClip lifts it.
  virtual void clipToRect(double x, double y, double w, double h) = 0;
  // The same inside the polygon of the points (x0, y0, x1, y1, ...), within the clip in force;
  // saveState and restoreState keep and give back the clip from before. A surface that cannot
  // clip to a polygon clips to its bounding rectangle.
  virtual void clipToPolygon(const std::vector<double>& xy);
  virtual void resetClip() = 0;
  virtual void setShouldAntialias(bool on) = 0;
  // Saves and restores the context state (colours, line width, dashes, clip, transform).
  virtual void saveState() = 0;
  virtual void restoreState() = 0;
  // Multiplies the current transform by x' = a x + c y + tx, y' = b x + d y + ty.
  virtual void concatTransform(double a, double b, double c, double d, double tx, double ty) = 0;
  // An image file's bytes (PNG, JPEG and the other formats of the back end) drawn into the
  // rectangle; false when they cannot be decoded.
  virtual bool drawImage(double x, double y, double w, double h,
                         const std::vector<uint8_t>& file) = 0;
  // The context's own font, by name (Mac Roman bytes) and size in device units.
  virtual void selectFont(const std::string& name, double size) = 0;
  virtual void setFontSize(double size) = 0;
  // Text laid out in a font (name, size in device units) with its base line starting at (x, y),
  // the line turned by `degrees` counter-clockwise, each glyph slanted by the matrix
  // x' = x + shear * y, y' = scale * y (glyph y downwards); drawn in the fill colour, in the face
  // of the TextFace bits (bold, italic, underline; condensed and extended bring each character
  // kFaceSpacing of the size closer or farther), as FontService::textWidth measures it.
  virtual void showText(double x, double y, double degrees, double shear, double scale,
                        const std::string& font, double size, const std::u16string& text,
                        int16_t face = 0) = 0;
  // Shows what was drawn so far (a window surface); nothing for pictures.
  virtual void flush() = 0;

  // ---- Lines turned into pixels away from the surface ----
  // The grid of the port's one-pixel lines, when this surface writes them straight into its
  // picture's pixels; none otherwise.
  virtual std::optional<PixelGrid> pixelGrid() const { return std::nullopt; }
  // Pixels of port lines of the pen's size 1 that grid.portLine gave, written as lineTo would
  // draw those lines in the current colour and mode, the pen left at `end`; false, nothing drawn,
  // when the surface would draw them otherwise (another grid now, another pen or mode).
  virtual bool drawPixels(const PixelGrid& /*grid*/, const uint32_t* /*pixels*/, size_t /*n*/,
                          IntPoint /*end*/) {
    return false;
  }
};

// The current port, as the drawing code of the port operations finds it (picture comments go to
// it); null when none.
Surface* currentPort();
void setCurrentPort(Surface* port);

// A text laid out for drawing: its characters, drawn a line at a time from an offset; and the
// width in device units a justified line is stretched to by widening its spaces (0: the line
// keeps its natural width).
struct TextLayout {
  std::u16string text;
  double justifiedWidth = 0.0;
};

// The sound of the system beep; a back end may install one (nothing by default).
void beep();
void setBeepHandler(void (*handler)());

}  // namespace platform::gfx
