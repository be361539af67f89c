// A drawing surface that writes a PostScript file, one page at a time: the port and context
// operations become PostScript paths, fills, strokes and texts in dots from the top left of the
// printable area, and the PostScript that a printer device sends in picture comments (192 between
// 190 and 191) goes into the page as it is, in place of the ordinary drawing sent alongside it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/gfx/Surface.h"

namespace platform::gfx {

class PostScriptSurface : public Surface {
 public:
  // A page of width × height dots at `resolution` dots per inch, placed at (left, top) points
  // from the top left corner of paper of paperWidth × paperHeight points.
  struct Page {
    int32_t width = 0, height = 0, resolution = 72;
    double left = 0, top = 0, paperWidth = 595, paperHeight = 842;
    // The PostScript name of the face a font family is drawn in with the bold and italic bits of
    // a TextFace, so that the file names the font the other outputs of the same page use; none,
    // or an empty answer, is Helvetica in that face.
    std::function<std::string(const std::string& family, int16_t face)> fontName;
  };
  // Writes into the new file open as `fd`, through a descriptor of its own (the caller's stays
  // open); ok() tells whether it could.
  PostScriptSurface(int fd, const Page& page);
  ~PostScriptSurface() override;
  PostScriptSurface(const PostScriptSurface&) = delete;
  PostScriptSurface& operator=(const PostScriptSurface&) = delete;

  bool ok() const { return file_ != nullptr && !failed_; }
  // Ends the page under way (if any) and starts the next.
  void newPage();
  // Ends the last page and the document and closes the file; false when anything failed.
  bool close();

  int32_t width() const override { return page_.width; }
  int32_t height() const override { return page_.height; }

  void penSize(int16_t h, int16_t v) override;
  IntPoint getPenSize() const override { return penSize_; }
  void penMode(PenMode mode) override { mode_ = mode; }
  void penPattern(const Pattern8& pattern) override { pattern_ = pattern; }
  Pattern8 getPenPattern() const override { return pattern_; }
  void foreColour(const RGB16& colour) override { fore_ = colour; }
  void backColour(const RGB16& colour) override { back_ = colour; }
  void moveTo(int32_t h, int32_t v) override { pen_ = {h, v}; }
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
  void textFont(int16_t font) override { font_ = font; }
  void textFace(int16_t face) override { face_ = face; }
  void textSize(int16_t size) override { size_ = size; }
  void textMode(TextMode) override {}
  int16_t getTextFont() const override { return font_; }
  int16_t getTextFace() const override { return face_; }
  int16_t getTextSize() const override { return size_; }
  void drawChar(char16_t c) override;
  std::unique_ptr<Surface> newOffscreen(const LongRect&) override { return nullptr; }
  void copyBits(Surface&, const LongRect&, const LongRect&) override {}
  std::vector<uint8_t> grabJpeg(const LongRect&, int32_t, int32_t, int32_t) override { return {}; }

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
  void resetClip() override;
  void setShouldAntialias(bool) override {}
  void saveState() override;
  void restoreState() override;
  void concatTransform(double a, double b, double c, double d, double tx, double ty) override;
  bool drawImage(double, double, double, double, const std::vector<uint8_t>&) override {
    return false;
  }
  void selectFont(const std::string& name, double size) override;
  void setFontSize(double size) override { fontSize_ = size; }
  void showText(double x, double y, double degrees, double shear, double scale,
                const std::string& font, double size, const std::u16string& text,
                int16_t face = 0) override;
  void flush() override {}

 private:
  void write(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The ordinary drawing is held back while a PostScript block of a printer device is open.
  bool drawing() const { return file_ != nullptr && pageOpen_ && !inBlock_; }
  void colour(const double rgb[3]);
  void colour(const RGB16& c);
  void text(double x, double y, double degrees, double size, const std::string& family,
            const std::u16string& s, int16_t face = 0);
  void endPage();

  FILE* file_ = nullptr;
  bool failed_ = false;
  Page page_;
  int32_t pages_ = 0;
  bool pageOpen_ = false;
  bool inBlock_ = false;
  IntPoint pen_, penSize_{1, 1}, origin_;
  PenMode mode_ = PenMode::kCopy;
  Pattern8 pattern_;
  RGB16 fore_, back_{0xFFFF, 0xFFFF, 0xFFFF};
  int16_t font_ = 0, face_ = 0, size_ = 12;
  double stroke_[3] = {0, 0, 0}, fill_[3] = {0, 0, 0};
  double fontSize_ = 12;
  int32_t clips_ = 0;
};

}  // namespace platform::gfx
