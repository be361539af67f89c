// The recording back end: a surface that draws nothing and logs every call, each with the state it
// was made in (port pen, colours, mode and pattern; context line width, dashes, colours and clip).
// Tests read the log to see what a device drew and with which pen.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/Surface.h"

namespace platform::gfx {

// Defines the log entry and the surface that collects such entries. The recorder keeps one entry
// as its running state; each logged call copies it, adds the operation's name, arguments and text,
// and appends the copy to the log. An entry can therefore be read alone, without replaying the
// calls before it. Queries answer from the same state and leave no entry.
struct Record {
  std::string op;  // the operation's name, as in Surface
  // The layout depends on op: port rectangles are left, top, right, bottom, context rectangles x,
  // y, width, height, and polygons h and v in turn.
  std::vector<double> args;
  std::u16string text;  // showText, drawChar
  // Port state.
  RGB16 fore;
  RGB16 back{0xFFFF, 0xFFFF, 0xFFFF};
  IntPoint penSize{1, 1};
  PenMode mode = PenMode::kCopy;
  // The pen pattern, except in a fillPoly record, where it is the pattern passed to that call.
  Pattern8 pattern;
  IntPoint origin;
  // Context state.
  double lineWidth = 1.0;
  double dashPhase = 0.0;
  std::vector<double> dash;
  double stroke[4] = {0, 0, 0, 1};
  double fill[4] = {0, 0, 0, 1};
  // Tells whether a clip is in force; resetClip clears this flag alone and leaves the numbers in
  // clip, so test it before reading them.
  bool clipped = false;
  double clip[4] = {0, 0, 0, 0};             // x, y, width, height
  // Starts as the identity and holds the product of the concatTransform calls; coordinates in args
  // are logged as passed, without it applied.
  double transform[6] = {1, 0, 0, 1, 0, 0};  // a, b, c, d, tx, ty
  std::string font;
  double fontSize = 0.0;
  int16_t face = 0;  // showText
};

// Overrides neither pixelGrid nor drawPixels, so it offers no grid and refuses ready-made pixels;
// port lines reach the log through lineTo.
class Recorder : public Surface {
 public:
  // The size is only reported by width() and height(); drawing outside it is logged like any
  // other.
  Recorder(int32_t width = 640, int32_t height = 480) : width_(width), height_(height) {}

  // A reference to the live log: further drawing may reallocate it and clearLog empties it, so
  // don't hold on to its elements across either.
  const std::vector<Record>& log() const { return log_; }
  // Forgets the entries only. Colours, pen, clip, transform and saved states carry on, so the next
  // record still shows settings made before the clearing.
  void clearLog() { log_.clear(); }
  // The records of one operation, in order.
  std::vector<Record> only(const std::string& op) const;
  size_t count(const std::string& op) const { return only(op).size(); }

  int32_t width() const override { return width_; }
  int32_t height() const override { return height_; }

  void penSize(int16_t h, int16_t v) override;
  // Reads the running state, so it matches what the next record will carry.
  IntPoint getPenSize() const override { return state_.penSize; }
  void penMode(PenMode mode) override;
  void penPattern(const Pattern8& pattern) override;
  Pattern8 getPenPattern() const override { return state_.pattern; }
  void foreColour(const RGB16& colour) override;
  void backColour(const RGB16& colour) override;
  void moveTo(int32_t h, int32_t v) override;
  void lineTo(int32_t h, int32_t v) override;
  IntPoint getPen() const override { return pen_; }
  void paintRect(const LongRect& r) override;
  void eraseRect(const LongRect& r) override;
  void frameArc(const LongRect& r, int16_t startDeg, int16_t arcDeg) override;
  void frameOval(const LongRect& r) override;
  void paintOval(const LongRect& r) override;
  void fillPoly(const std::vector<IntPoint>& points, const Pattern8& pattern) override;
  void erasePoly(const std::vector<IntPoint>& points) override;
  void framePoly(const std::vector<IntPoint>& points) override;
  void setOrigin(int32_t h, int32_t v) override;
  void picComment(int16_t kind, const char* data, int32_t length) override;
  void textFont(int16_t font) override;
  void textFace(int16_t face) override;
  void textSize(int16_t size) override;
  void textMode(TextMode mode) override;
  int16_t getTextFont() const override { return font_; }
  int16_t getTextFace() const override { return face_; }
  int16_t getTextSize() const override { return size_; }
  void drawChar(char16_t c) override;
  std::unique_ptr<Surface> newOffscreen(const LongRect& bounds) override;
  void copyBits(Surface& source, const LongRect& from, const LongRect& to) override;
  std::vector<uint8_t> grabJpeg(const LongRect& from, int32_t width, int32_t height,
                                int32_t quality) override;

  void beginPath() override;
  void moveToPoint(double x, double y) override;
  void addLineToPoint(double x, double y) override;
  void addArc(double cx, double cy, double r, double a0, double a1) override;
  void closePath() override;
  void strokePath() override;
  void fillPath() override;
  void setLineWidth(double width) override;
  void setLineDash(double phase, const std::vector<double>& lengths) override;
  void setStrokeColour(double r, double g, double b, double a) override;
  void setFillColour(double r, double g, double b, double a) override;
  void fillRect(double x, double y, double w, double h) override;
  void clearRect(double x, double y, double w, double h) override;
  void clipToRect(double x, double y, double w, double h) override;
  // Replaces the bounding-rectangle fallback of Surface, so the log shows the polygon itself and
  // no clipToRect.
  void clipToPolygon(const std::vector<double>& xy) override;
  void resetClip() override;
  void setShouldAntialias(bool on) override;
  void saveState() override;
  void restoreState() override;
  void concatTransform(double a, double b, double c, double d, double tx, double ty) override;
  bool drawImage(double x, double y, double w, double h, const std::vector<uint8_t>& file) override;
  void selectFont(const std::string& name, double size) override;
  void setFontSize(double size) override;
  void showText(double x, double y, double degrees, double shear, double scale,
                const std::string& font, double size, const std::u16string& text,
                int16_t face = 0) override;
  void flush() override;

 private:
  // Call it after updating state_, because the record takes its copy at that moment.
  void add(const char* op, std::vector<double> args = {}, std::u16string text = {});

  int32_t width_;
  int32_t height_;
  // The settings as they stand now; its op, args and text stay empty.
  Record state_;
  // Not part of Record, and so untouched by saveState and restoreState; lineTo and drawChar log it
  // in their arguments.
  IntPoint pen_;
  int16_t font_ = 0;
  int16_t face_ = 0;
  int16_t size_ = 12;
  std::vector<Record> log_;
  // A stack, last saved first restored; penSize and mode are the fields restoreState does not take
  // back from it.
  std::vector<Record> saved_;
};

}  // namespace platform::gfx
