// The PostScript file surface: a DSC document whose pages are scaled from dots to points with y
// turned downwards, so that every operation writes its own coordinates unchanged.
#include "platform/gfx/PostScriptSurface.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string_view>

#include "platform/Locale.h"

namespace platform::gfx {

namespace {
constexpr double kDegres = 180.0 / 3.14159265358979323846;
}

PostScriptSurface::PostScriptSurface(int fd, const Page& page) : page_(page) {
  if (page_.resolution <= 0) page_.resolution = 72;
  const int copie = fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
  if (copie < 0) return;
  file_ = ::fdopen(copie, "wb");
  if (file_ == nullptr) {
    ::close(copie);
    return;
  }
  write("%%!PS-Adobe-3.0\n%%%%Creator: KiV\n%%%%Pages: (atend)\n%%%%BoundingBox: 0 0 %d %d\n"
        "%%%%EndComments\n",
        static_cast<int>(std::ceil(page_.paperWidth)), static_cast<int>(std::ceil(page_.paperHeight)));
}

PostScriptSurface::~PostScriptSurface() {
  if (file_ != nullptr) std::fclose(file_);
}

void PostScriptSurface::write(const char* format, ...) {
  if (file_ == nullptr) return;
  // A PostScript reader takes "12.5" only: the numbers are written in the C locale.
  const ScopedCNumbers nombresC;
  va_list args;
  va_start(args, format);
  if (std::vfprintf(file_, format, args) < 0) failed_ = true;
  va_end(args);
}

void PostScriptSurface::newPage() {
  endPage();
  if (file_ == nullptr) return;
  ++pages_;
  const double s = 72.0 / page_.resolution;
  write("%%%%Page: %d %d\nsave\n%.4f %.4f translate %.6f %.6f scale\n0 setlinewidth\n", pages_,
        pages_, page_.left, page_.paperHeight - page_.top, s, -s);
  pageOpen_ = true;
  inBlock_ = false;
  origin_ = {0, 0};
}

void PostScriptSurface::endPage() {
  if (!pageOpen_) return;
  write("restore showpage\n");
  pageOpen_ = false;
}

bool PostScriptSurface::close() {
  if (file_ == nullptr) return false;
  endPage();
  write("%%%%Trailer\n%%%%Pages: %d\n%%%%EOF\n", pages_);
  const bool ok = std::fclose(file_) == 0 && !failed_;
  file_ = nullptr;
  return ok;
}

void PostScriptSurface::colour(const double rgb[3]) {
  write("%.4f %.4f %.4f setrgbcolor\n", rgb[0], rgb[1], rgb[2]);
}

void PostScriptSurface::colour(const RGB16& c) {
  const double rgb[3] = {c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0};
  colour(rgb);
}

// ---- Port operations: whole dots relative to the port's origin.

void PostScriptSurface::penSize(int16_t h, int16_t v) { penSize_ = {h, v}; }

void PostScriptSurface::lineTo(int32_t h, int32_t v) {
  if (drawing()) {
    colour(mode_ == PenMode::kBic ? back_ : fore_);
    write("gsave %d setlinewidth newpath %d %d moveto %d %d lineto stroke grestore\n",
          std::max<int>(penSize_.h, 1) - 1, pen_.h - origin_.h, pen_.v - origin_.v,
          h - origin_.h, v - origin_.v);
  }
  pen_ = {h, v};
}

void PostScriptSurface::paintRect(const LongRect& r) {
  if (!drawing()) return;
  colour(fore_);
  write("%d %d %d %d rectfill\n", r.left - origin_.h, r.top - origin_.v, r.width(), r.height());
}

void PostScriptSurface::eraseRect(const LongRect& r) {
  if (!drawing()) return;
  colour(back_);
  write("%d %d %d %d rectfill\n", r.left - origin_.h, r.top - origin_.v, r.width(), r.height());
}

// The port's arcs start at twelve o'clock and run clockwise: on the page (y down) angle a of the
// port is PostScript angle a - 90 of a circle scaled into the rectangle.
void PostScriptSurface::frameArc(const LongRect& r, int16_t startDeg, int16_t arcDeg) {
  if (!drawing() || r.width() <= 0 || r.height() <= 0) return;
  colour(fore_);
  const double a0 = startDeg - 90.0, a1 = startDeg + arcDeg - 90.0;
  write("gsave newpath %.2f %.2f translate %.4f %.4f scale 0 0 1 %.2f %.2f %s grestore gsave "
        "stroke grestore\n",
        (r.left + r.right) / 2.0 - origin_.h, (r.top + r.bottom) / 2.0 - origin_.v,
        r.width() / 2.0, r.height() / 2.0, std::min(a0, a1), std::max(a0, a1), "arc");
}

void PostScriptSurface::frameOval(const LongRect& r) { frameArc(r, 0, 360); }

void PostScriptSurface::paintOval(const LongRect& r) {
  if (!drawing() || r.width() <= 0 || r.height() <= 0) return;
  colour(fore_);
  write("gsave %.2f %.2f translate %.4f %.4f scale newpath 0 0 1 0 360 arc fill grestore\n",
        (r.left + r.right) / 2.0 - origin_.h, (r.top + r.bottom) / 2.0 - origin_.v,
        r.width() / 2.0, r.height() / 2.0);
}

void PostScriptSurface::fillPoly(const std::vector<IntPoint>& points, const Pattern8&) {
  if (!drawing() || points.empty()) return;
  colour(fore_);
  write("newpath %d %d moveto\n", points[0].h - origin_.h, points[0].v - origin_.v);
  for (size_t i = 1; i < points.size(); ++i)
    write("%d %d lineto\n", points[i].h - origin_.h, points[i].v - origin_.v);
  write("closepath fill\n");
}

void PostScriptSurface::erasePoly(const std::vector<IntPoint>& points) {
  const RGB16 avant = fore_;
  fore_ = back_;
  fillPoly(points, Pattern8());
  fore_ = avant;
}

void PostScriptSurface::framePoly(const std::vector<IntPoint>& points) {
  if (!drawing() || points.empty()) return;
  colour(fore_);
  write("newpath %d %d moveto\n", points[0].h - origin_.h, points[0].v - origin_.v);
  for (size_t i = 1; i < points.size(); ++i)
    write("%d %d lineto\n", points[i].h - origin_.h, points[i].v - origin_.v);
  write("closepath stroke\n");
}

void PostScriptSurface::setOrigin(int32_t h, int32_t v) { origin_ = {h, v}; }

// 190 opens a block of the printer device's own PostScript, 192 carries its text (lines ended by
// carriage returns), 191 closes it.
void PostScriptSurface::picComment(int16_t kind, const char* data, int32_t length) {
  if (kind == 190) {
    inBlock_ = true;
    return;
  }
  if (kind == 191) {
    inBlock_ = false;
    return;
  }
  if (kind != 192 || data == nullptr || file_ == nullptr || !pageOpen_) return;
  std::string texte(data, static_cast<size_t>(std::max(length, 0)));
  for (char& c : texte)
    if (c == '\r') c = '\n';
  write("%s\n", texte.c_str());
}

void PostScriptSurface::drawChar(char16_t c) {
  if (!drawing()) return;
  colour(fore_);
  text(pen_.h - origin_.h, pen_.v - origin_.v, 0, size_, std::string(), std::u16string(1, c));
  pen_.h += std::max<int32_t>(1, size_ / 2);
}

// ---- Context operations

void PostScriptSurface::beginPath() {
  if (drawing()) write("newpath\n");
}

void PostScriptSurface::moveToPoint(double x, double y) {
  if (drawing()) write("%.2f %.2f moveto\n", x, y);
}

void PostScriptSurface::addLineToPoint(double x, double y) {
  if (drawing()) write("%.2f %.2f lineto\n", x, y);
}

// Counter-clockwise as seen on the page, whose y runs down: clockwise in PostScript's angles.
void PostScriptSurface::addArc(double cx, double cy, double r, double a0, double a1) {
  if (drawing()) write("%.2f %.2f %.2f %.4f %.4f arcn\n", cx, cy, r, -a0 * kDegres, -a1 * kDegres);
}

void PostScriptSurface::closePath() {
  if (drawing()) write("closepath\n");
}

void PostScriptSurface::strokePath() {
  if (!drawing()) return;
  colour(stroke_);
  write("stroke\n");
}

void PostScriptSurface::fillPath() {
  if (!drawing()) return;
  colour(fill_);
  write("fill\n");
}

void PostScriptSurface::setLineWidth(double width) {
  if (drawing()) write("%.3f setlinewidth\n", width);
}

void PostScriptSurface::setLineDash(double phase, const std::vector<double>& lengths) {
  if (!drawing()) return;
  write("[");
  for (double l : lengths) write(" %.2f", l);
  write(" ] %.2f setdash\n", phase);
}

void PostScriptSurface::setStrokeColour(double r, double g, double b, double) {
  stroke_[0] = r, stroke_[1] = g, stroke_[2] = b;
}

void PostScriptSurface::setFillColour(double r, double g, double b, double) {
  fill_[0] = r, fill_[1] = g, fill_[2] = b;
}

void PostScriptSurface::fillRect(double x, double y, double w, double h) {
  if (!drawing()) return;
  colour(fill_);
  write("%.2f %.2f %.2f %.2f rectfill\n", x, y, w, h);
}

void PostScriptSurface::clearRect(double x, double y, double w, double h) {
  if (!drawing()) return;
  write("gsave 1 1 1 setrgbcolor %.2f %.2f %.2f %.2f rectfill grestore\n", x, y, w, h);
}

// The clip of a rectangle lives in a saved state of its own, so that resetClip can lift it.
void PostScriptSurface::clipToRect(double x, double y, double w, double h) {
  if (drawing()) write("gsave %.2f %.2f %.2f %.2f rectclip\n", x, y, w, h);
  clips_ += drawing() ? 1 : 0;
}

void PostScriptSurface::resetClip() {
  for (; clips_ > 0; --clips_) write("grestore\n");
}

void PostScriptSurface::saveState() {
  if (drawing()) write("gsave\n");
}

void PostScriptSurface::restoreState() {
  if (drawing()) write("grestore\n");
}

void PostScriptSurface::concatTransform(double a, double b, double c, double d, double tx,
                                        double ty) {
  if (drawing()) write("[%.6f %.6f %.6f %.6f %.4f %.4f] concat\n", a, b, c, d, tx, ty);
}

void PostScriptSurface::selectFont(const std::string&, double size) { fontSize_ = size; }

void PostScriptSurface::showText(double x, double y, double degrees, double, double,
                                 const std::string& family, double size, const std::u16string& s,
                                 int16_t face) {
  if (!drawing()) return;
  colour(fill_);
  text(x, y, degrees, size, family, s, face);
}

// A line of text in the face the page's font names give the family (Helvetica without one), its
// base line from (x, y) turned by degrees counter-clockwise as seen on the page; characters
// outside printable ASCII are written as octal escapes of Latin-1 or as '?'. Condensed and
// extended move each character by their spacing (ashow); underline strokes a rule under the line.
void PostScriptSurface::text(double x, double y, double degrees, double size,
                             const std::string& family, const std::u16string& s, int16_t face) {
  // A PostScript name: printable ASCII without blanks or the delimiters.
  std::string police;
  if (page_.fontName) {
    for (char c : page_.fontName(family, face))
      if (c > ' ' && c < 0x7F && std::string_view("()<>[]{}/%").find(c) == std::string::npos)
        police += c;
  }
  if (police.empty()) {
    const bool gras = (face & kBold) != 0, italique = (face & kItalic) != 0;
    police = gras && italique ? "Helvetica-BoldOblique"
             : gras           ? "Helvetica-Bold"
             : italique       ? "Helvetica-Oblique"
                              : "Helvetica";
  }
  std::string t;
  for (char16_t c : s) {
    if (c == '(' || c == ')' || c == '\\') {
      t += '\\';
      t += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      t += static_cast<char>(c);
    } else if (c >= 0xA0 && c <= 0xFF) {
      char o[8];
      std::snprintf(o, sizeof o, "\\%03o", static_cast<unsigned>(c));
      t += o;
    } else {
      t += '?';
    }
  }
  const double taille = std::max(size, 0.1);
  const double espace = faceSpacing(face, taille);
  write("gsave %.2f %.2f translate 1 -1 scale %.3f rotate /%s findfont %.2f scalefont "
        "setfont 0 0 moveto ",
        x, y, degrees, police.c_str(), taille);
  if (espace != 0.0)
    write("%.3f 0 (%s) ashow", espace, t.c_str());
  else
    write("(%s) show", t.c_str());
  if ((face & kUnderline) != 0)
    write(" newpath 0 %.2f moveto (%s) stringwidth pop %d %.3f mul add 0 rlineto "
          "%.2f setlinewidth stroke",
          -0.1 * taille, t.c_str(), static_cast<int>(s.size()), espace, 0.05 * taille);
  write(" grestore\n");
}

}  // namespace platform::gfx
