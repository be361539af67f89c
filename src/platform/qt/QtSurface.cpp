// The QPainter surface. Port drawing is aliased and in whole pixels: a pen of h by v pixels hangs
// below and to the right of the point it is at, as the port's pen does. Exclusive-or inverts the
// pixels under the pen (raster images only; elsewhere it draws as copy). Context drawing keeps the
// painter's anti-aliasing setting and builds its pen at each stroke, so that dashes given in
// device units follow the line width of the moment.
#include "platform/qt/QtSurface.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainterPathStroker>
#include <cmath>

#include "platform/qt/QtFonts.h"
#include "platform/qt/QtText.h"

namespace platform {

namespace {
QColor Colour16(const gfx::RGB16& c) { return QColor::fromRgba64(c.red, c.green, c.blue); }
QRect Rect(const LongRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
QPolygon Poly(const std::vector<gfx::IntPoint>& points) {
  QPolygon poly;
  for (const gfx::IntPoint& p : points) poly << QPoint(p.h, p.v);
  return poly;
}
}  // namespace

QtSurface::QtSurface(QPaintDevice* device) { begin(device); }

QtSurface::QtSurface(int32_t width, int32_t height, double ratio)
    : image_(static_cast<int>(std::ceil(std::max(width, 1) * std::max(ratio, 1.0))),
             static_cast<int>(std::ceil(std::max(height, 1) * std::max(ratio, 1.0))),
             QImage::Format_ARGB32_Premultiplied) {
  image_.setDevicePixelRatio(std::max(ratio, 1.0));
  image_.fill(Qt::white);
  begin(&image_);
}

QtSurface::~QtSurface() {
  leaveLineState();
  if (painter_.isActive()) painter_.end();
}

void QtSurface::begin(QPaintDevice* device) {
  device_ = device;
  painter_.begin(device);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

int32_t QtSurface::width() const { return device_ ? device_->width() : 0; }
int32_t QtSurface::height() const { return device_ ? device_->height() : 0; }

void QtSurface::penSize(int16_t h, int16_t v) { penSize_ = {h, v}; }
namespace {
uint64_t Cle(const gfx::RGB16& c) {
  return static_cast<uint64_t>(c.red) << 32 | static_cast<uint64_t>(c.green) << 16 | c.blue;
}
}  // namespace

void QtSurface::foreColour(const gfx::RGB16& c) {
  fore_ = Colour16(c);
  foreCle_ = Cle(c);
}
void QtSurface::backColour(const gfx::RGB16& c) {
  back_ = Colour16(c);
  backCle_ = Cle(c);
}

void QtSurface::usePortMode(const QColor& colour) {
  ++stylo_;
  const bool raster = device_ != nullptr && device_->devType() == QInternal::Image;
  if (mode_ == gfx::PenMode::kXor && raster) {
    painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter_.setPen(QPen(QColor(255, 255, 255), 1));
    return;
  }
  if (painter_.compositionMode() != QPainter::CompositionMode_SourceOver)
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // Plans change colour at every block (working-plane section, then edges): the pens of the last
  // few colours are kept, so that a change builds no pen.
  const QColor& encre = mode_ == gfx::PenMode::kBic ? back_ : colour;
  for (const QPen& p : pensPort_)
    if (p.color() == encre) {
      painter_.setPen(p);
      return;
    }
  pensPort_[prochainPenPort_] = QPen(encre, 1);
  painter_.setPen(pensPort_[prochainPenPort_]);
  prochainPenPort_ = (prochainPenPort_ + 1) % pensPort_.size();
}

void QtSurface::flushLines() const {
  if (!traits_.empty()) {
    traceTraits();
    traits_.clear();
  }
  if (lignes_.empty()) return;
  if (!traceDirect())
    const_cast<QPainter&>(painter_).drawLines(lignes_.data(), static_cast<int>(lignes_.size()));
  lignes_.clear();
}

// The thin lines of a plan are most of what a redraw draws, a few pixels each: on a picture of
// 32-bit pixels under a plain pen (opaque, one pixel wide, copied, no scaling, at most a rectangle
// of clip) they are written straight into the pixels, as the painter draws them. Anything else is
// left to the painter. The picture, origin and clip are read once until anything but lines is
// drawn (leaveLineState): a plan changes pen at each block, and reading the clip costs more than
// the lines of a block.
bool QtSurface::lireGrille(Directe& d) const {
  d = Directe{};
  d.lue = true;
  if (device_ == nullptr || device_->devType() != QInternal::Image) return false;
  auto* image = static_cast<QImage*>(device_);
  const QImage::Format f = image->format();
  if (f != QImage::Format_ARGB32_Premultiplied && f != QImage::Format_ARGB32 &&
      f != QImage::Format_RGB32)
    return false;
  if (image->devicePixelRatio() != 1.0) return false;
  const QTransform& t = painter_.transform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
      t.dy() != std::floor(t.dy()))
    return false;
  QRect bornes = image->rect();
  if (painter_.hasClipping()) {
    const QRegion clip = painter_.clipRegion();
    if (clip.rectCount() > 1) return false;
    bornes &= clip.boundingRect().translated(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
  }
  // The painter's own buffer: bits() would detach a shared picture from it.
  d.bits = const_cast<uchar*>(image->constBits());
  gfx::PixelGrid& g = d.grille;
  g.picture = d.bits;
  g.width = image->width(), g.height = image->height();
  g.perRow = static_cast<int32_t>(image->bytesPerLine() / 4);
  g.left = bornes.left(), g.right = bornes.right();
  g.top = bornes.top(), g.bottom = bornes.bottom();
  g.dx = static_cast<int>(t.dx());
  g.dy = static_cast<int>(t.dy());
  d.possible = true;
  return true;
}

bool QtSurface::ecritureDirecte(Directe& d) const {
  if (!directe_.lue) lireGrille(directe_);
  if (!directe_.possible) return false;
  const QPen& pen = painter_.pen();
  if (pen.style() != Qt::SolidLine || pen.widthF() != 1.0 ||
      pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255)
    return false;
  if (painter_.compositionMode() != QPainter::CompositionMode_SourceOver ||
      painter_.opacity() != 1.0 || painter_.testRenderHint(QPainter::Antialiasing))
    return false;
  d = directe_;
  d.encre = pen.color().rgba();
  d.carre = pen.capStyle() != Qt::FlatCap;
  return true;
}

// One line of the painter's (PixelGrid::walk) written into the pixels.
bool QtSurface::traceLigneDirecte(const Directe& d, int x0, int y0, int x1, int y1) const {
  const auto pas = static_cast<qsizetype>(d.grille.perRow) * 4;
  return d.grille.walk(d.carre, x0, y0, x1, y1, [&](int32_t x, int32_t y) {
    reinterpret_cast<QRgb*>(d.bits + y * pas)[x] = d.encre;
  });
}

// The port's run: its lines have square caps, so that a batch drawn by the painter has the pixels
// of each line drawn alone; lines running out of the picture (all of one colour, like the others
// of the run) are left to it.
bool QtSurface::traceDirect() const {
  Directe d;
  if (!ecritureDirecte(d)) return false;
  std::vector<QLine> dehors;
  for (const QLine& l : lignes_)
    if (!traceLigneDirecte(d, l.x1() + d.grille.dx, l.y1() + d.grille.dy, l.x2() + d.grille.dx,
                           l.y2() + d.grille.dy))
      dehors.push_back(l);
  if (!dehors.empty())
    const_cast<QPainter&>(painter_).drawLines(dehors.data(), static_cast<int>(dehors.size()));
  return true;
}

// The context's lines have flat caps: the painter's line drawer, given several lines in one call,
// lengthens a line that turns back on the one before by half a pixel. Each line the pixels do not
// take is drawn by a call of its own: whole-pixel ends within the picture are written straight
// into it when the pen allows, anything else is left to the painter.
void QtSurface::traceTraits() const {
  Directe d;
  const bool direct = ecritureDirecte(d);
  auto& painter = const_cast<QPainter&>(painter_);
  for (const QLineF& l : traits_) {
    if (direct && l.p1() != l.p2() && l.x1() == std::floor(l.x1()) &&
        l.y1() == std::floor(l.y1()) && l.x2() == std::floor(l.x2()) &&
        l.y2() == std::floor(l.y2()) && std::fabs(l.x1()) < 1e6 && std::fabs(l.y1()) < 1e6 &&
        std::fabs(l.x2()) < 1e6 && std::fabs(l.y2()) < 1e6 &&
        traceLigneDirecte(
            d, static_cast<int>(l.x1()) + d.grille.dx, static_cast<int>(l.y1()) + d.grille.dy,
            static_cast<int>(l.x2()) + d.grille.dx, static_cast<int>(l.y2()) + d.grille.dy))
      continue;
    painter.drawLine(l);
  }
}

void QtSurface::leaveLineState() {
  flushLines();
  directe_.lue = false;
  pixelsDirects_.lue = false;
  if (!ligne_.active) return;
  ligne_.active = false;
  painter_.restore();
}

QBrush QtSurface::patternBrush(const gfx::Pattern8& pattern) const {
  bool solid = true;
  for (uint8_t row : pattern.rows) solid = solid && row == 0xFF;
  const QColor ink = mode_ == gfx::PenMode::kBic ? back_ : fore_;
  if (solid) return QBrush(ink);
  QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      tile.setPixelColor(x, y, (pattern.rows[y] >> (7 - x)) & 1 ? ink : back_);
  return QBrush(tile);
}

// Thin lines share one saved painter state until something else is drawn; within it, a new colour
// or mode only changes the pen, once the lines drawn so far are out.
void QtSurface::entrerLignes() {
  if (!ligne_.active) {
    flushLines();  // the context's lines, under their own pen
    painter_.save();
    usePortMode(fore_);
    ligne_ = {true, foreCle_, backCle_, mode_};
  } else if (ligne_.fore != foreCle_ || ligne_.back != backCle_ || ligne_.mode != mode_) {
    flushLines();
    usePortMode(fore_);
    ligne_ = {true, foreCle_, backCle_, mode_};
  }
}

std::optional<gfx::PixelGrid> QtSurface::pixelGrid() const {
  Directe d;
  if (!lireGrille(d)) return std::nullopt;
  return d.grille;
}

// The pixels are those the lines would have had written in the run (traceDirect): the lines kept
// so far, of the same colour, go first.
bool QtSurface::drawPixels(const gfx::PixelGrid& grid, const uint32_t* pixels, size_t n,
                           gfx::IntPoint end) {
  if (std::max<int>(penSize_.h, 1) != 1 || std::max<int>(penSize_.v, 1) != 1) return false;
  entrerLignes();
  // The pen's checks hold for as long as the run keeps its pen.
  if (!pixelsDirects_.lue || stylePixels_ != stylo_) {
    if (!ecritureDirecte(pixelsDirects_)) pixelsDirects_.possible = false;
    pixelsDirects_.lue = true;
    stylePixels_ = stylo_;
  }
  const Directe& d = pixelsDirects_;
  if (!d.possible || !d.carre || !(d.grille == grid)) return false;
  flushLines();
  auto* p = reinterpret_cast<QRgb*>(d.bits);
  for (size_t i = 0; i < n; ++i) p[pixels[i]] = d.encre;
  pen_ = end;
  return true;
}

// A pen of h by v pixels sweeps its rectangle along the line: each pixel of the one-pixel line is
// widened to the pen's rectangle.
void QtSurface::lineTo(int32_t h, int32_t v) {
  const int w = std::max<int>(penSize_.h, 1);
  const int hgt = std::max<int>(penSize_.v, 1);
  if (w == 1 && hgt == 1) {
    entrerLignes();
    lignes_.emplace_back(pen_.h, pen_.v, h, v);
    if (lignes_.size() >= kLignesMax) flushLines();
    pen_ = {h, v};
    return;
  }
  leaveLineState();
  painter_.save();
  usePortMode(fore_);
  {
    QPen pen = painter_.pen();
    pen.setWidth(std::max(w, hgt));
    pen.setCapStyle(Qt::SquareCap);
    painter_.setPen(pen);
    const double off = (std::max(w, hgt) - 1) / 2.0;
    painter_.drawLine(QPointF(pen_.h + off, pen_.v + off), QPointF(h + off, v + off));
  }
  painter_.restore();
  pen_ = {h, v};
}

void QtSurface::paintRect(const LongRect& r) {
  leaveLineState();
  painter_.save();
  usePortMode(fore_);
  painter_.fillRect(Rect(r),
                    mode_ == gfx::PenMode::kXor ? QBrush(Qt::white) : patternBrush(pattern_));
  painter_.restore();
}

void QtSurface::eraseRect(const LongRect& r) {
  leaveLineState();
  painter_.save();
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.fillRect(Rect(r), back_);
  painter_.restore();
}

// The port measures from twelve o'clock clockwise; Qt from three o'clock counter-clockwise, in
// sixteenths of a degree.
void QtSurface::frameArc(const LongRect& r, int16_t startDeg, int16_t arcDeg) {
  leaveLineState();
  painter_.save();
  usePortMode(fore_);
  painter_.setBrush(Qt::NoBrush);
  painter_.drawArc(QRect(r.left, r.top, r.width() - 1, r.height() - 1), (90 - startDeg) * 16,
                   -arcDeg * 16);
  painter_.restore();
}

void QtSurface::frameOval(const LongRect& r) {
  leaveLineState();
  painter_.save();
  usePortMode(fore_);
  painter_.setBrush(Qt::NoBrush);
  painter_.drawEllipse(QRect(r.left, r.top, r.width() - 1, r.height() - 1));
  painter_.restore();
}

void QtSurface::paintOval(const LongRect& r) {
  leaveLineState();
  painter_.save();
  usePortMode(fore_);
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(mode_ == gfx::PenMode::kXor ? QBrush(Qt::white) : patternBrush(pattern_));
  painter_.drawEllipse(Rect(r));
  painter_.restore();
}

void QtSurface::fillPoly(const std::vector<gfx::IntPoint>& points, const gfx::Pattern8& pattern) {
  leaveLineState();
  painter_.save();
  usePortMode(fore_);
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(mode_ == gfx::PenMode::kXor ? QBrush(Qt::white) : patternBrush(pattern));
  painter_.drawPolygon(Poly(points));
  painter_.restore();
}

void QtSurface::erasePoly(const std::vector<gfx::IntPoint>& points) {
  leaveLineState();
  painter_.save();
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(back_);
  painter_.drawPolygon(Poly(points));
  painter_.restore();
}

void QtSurface::framePoly(const std::vector<gfx::IntPoint>& points) {
  leaveLineState();
  painter_.save();
  usePortMode(fore_);
  painter_.setBrush(Qt::NoBrush);
  painter_.drawPolygon(Poly(points));
  painter_.restore();
}

void QtSurface::setOrigin(int32_t h, int32_t v) {
  leaveLineState();
  painter_.setTransform(QTransform::fromTranslate(-h, -v));
}

void QtSurface::drawChar(char16_t c) {
  leaveLineState();
  if (QGuiApplication::instance() == nullptr) return;
  static const QtFonts fonts;
  std::string family = fonts.familyOf(font_);
  QFont font(toQString(family));
  font.setPixelSize(std::max<int>(size_, 1));
  font.setBold(face_ & gfx::kBold);
  font.setItalic(face_ & gfx::kItalic);
  font.setUnderline(face_ & gfx::kUnderline);
  painter_.save();
  painter_.setCompositionMode(textMode_ == gfx::TextMode::kXor &&
                                      device_->devType() == QInternal::Image
                                  ? QPainter::RasterOp_SourceXorDestination
                                  : QPainter::CompositionMode_SourceOver);
  painter_.setPen(fore_);
  painter_.setFont(font);
  const QString s{QChar(c)};
  painter_.drawText(QPoint(pen_.h, pen_.v), s);
  pen_.h += static_cast<int32_t>(std::lround(painter_.fontMetrics().horizontalAdvance(s)));
  painter_.restore();
}

std::unique_ptr<gfx::Surface> QtSurface::newOffscreen(const LongRect& bounds) {
  if (bounds.isEmpty()) return nullptr;
  // An off-screen picture as fine as the device it will be put back on.
  const double ratio = device_ != nullptr ? device_->devicePixelRatioF() : 1.0;
  return std::make_unique<QtSurface>(bounds.width(), bounds.height(), ratio);
}

// The source rectangle is in the source's own coordinates: it follows the source's transform
// (a window's picture drawn view by view, each with its origin at the view's corner) and the
// pixel ratio of its image.
void QtSurface::copyBits(gfx::Surface& source, const LongRect& from, const LongRect& to) {
  leaveLineState();
  auto* src = dynamic_cast<QtSurface*>(&source);
  const QImage* pixels = src != nullptr ? src->pixels() : nullptr;
  if (pixels == nullptr || pixels->isNull()) return;
  QRectF depuis = QRectF(Rect(from));
  if (src->painter_.isActive()) depuis = src->painter_.transform().mapRect(depuis);
  const qreal ratio = pixels->devicePixelRatio();
  depuis = QRectF(depuis.topLeft() * ratio, depuis.size() * ratio);
  painter_.save();
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
  painter_.drawImage(QRectF(Rect(to)), *pixels, depuis);
  painter_.restore();
}

const QImage* QtSurface::pixels() const {
  flushLines();
  if (!image_.isNull()) return &image_;
  if (device_ != nullptr && device_->devType() == QInternal::Image)
    return static_cast<const QImage*>(device_);
  return nullptr;
}

std::vector<uint8_t> QtSurface::grabJpeg(const LongRect& from, int32_t width, int32_t height,
                                         int32_t quality) {
  flushLines();
  if (image_.isNull() || width <= 0 || height <= 0) return {};
  const QImage part = image_.copy(Rect(from))
                          .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  part.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", quality);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

namespace {
// Coordinates the painter's path takes (it leaves out a point with any other).
bool Valide(double x, double y) {
  return std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 1e128 && std::fabs(y) < 1e128;
}
}  // namespace

// The path's points kept so far go into path_, as they would have gone in one by one.
void QtSurface::enChemin() {
  if (simple_ < 0) return;
  // A path made anew: a cleared one still holds a move to (0, 0), from which the next arc, or a
  // closing, would draw.
  path_ = QPainterPath();
  if (simple_ >= 1) path_.moveTo(points_[0]);
  if (simple_ == 2) path_.lineTo(points_[1]);
  simple_ = -1;
}

// A move after a move takes its place, as in the painter's path; a line to where the path stands
// adds nothing.
void QtSurface::moveToPoint(double x, double y) {
  if (simple_ >= 0 && simple_ < 2 && Valide(x, y)) {
    points_[0] = QPointF(x, y);
    simple_ = 1;
    return;
  }
  enChemin();
  path_.moveTo(x, y);
}

void QtSurface::addLineToPoint(double x, double y) {
  if (simple_ == 1 && Valide(x, y)) {
    const QPointF p(x, y);
    if (p == points_[0]) return;
    points_[1] = p;
    simple_ = 2;
    return;
  }
  enChemin();
  path_.lineTo(x, y);
}

void QtSurface::addArc(double cx, double cy, double r, double a0, double a1) {
  const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
  const double start = a0 * 180.0 / M_PI;
  const double sweep = (a1 - a0) * 180.0 / M_PI;
  enChemin();
  if (path_.elementCount() == 0) path_.arcMoveTo(box, start);
  path_.arcTo(box, start, sweep);
}

// Qt counts dash lengths in pen widths (a width below 1 counts as 1). The pen is built again only
// after a change of width, dashes or colour; a path of one straight line is drawn as a line, and
// with a thin solid aliased pen kept to be drawn with the next ones (see traceTraits).
void QtSurface::strokePath() {
  if (ligne_.active) leaveLineState();
  if (penDirty_) {
    QPen pen(stroke_);
    pen.setWidthF(lineWidth_);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (!dash_.empty()) {
      const double unit = std::max(lineWidth_, 1.0);
      QList<qreal> pattern;
      for (double d : dash_) pattern << d / unit;
      if (pattern.size() % 2 != 0) pattern << pattern;  // Qt wants dash, gap pairs
      pen.setDashPattern(pattern);
      pen.setDashOffset(dashPhase_ / unit);
    }
    strokePen_ = pen;
    penDirty_ = false;
  }
  if (painter_.compositionMode() != QPainter::CompositionMode_SourceOver) {
    flushLines();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  // Setting an equal pen still makes the paint engine rebuild its stroker: skip it.
  if (painter_.pen() != strokePen_) {
    flushLines();
    painter_.setPen(strokePen_);
  }
  QPointF a, b;
  bool ligne = simple_ == 2;
  if (ligne) {
    a = points_[0], b = points_[1];
  } else {
    enChemin();
    ligne = path_.elementCount() == 2 && path_.elementAt(1).isLineTo();
    if (ligne) a = path_.elementAt(0), b = path_.elementAt(1);
  }
  if (ligne) {
    if (dash_.empty() && lineWidth_ <= 1.0 && !painter_.testRenderHint(QPainter::Antialiasing)) {
      traits_.emplace_back(a, b);
      if (traits_.size() >= kLignesMax) flushLines();
    } else {
      flushLines();
      painter_.drawLine(a, b);
    }
  } else {
    flushLines();
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path_);
  }
  simple_ = 0;
}

void QtSurface::fillPath() {
  leaveLineState();
  enChemin();
  painter_.save();
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.fillPath(path_, fill_);
  painter_.restore();
  simple_ = 0;
}

void QtSurface::setLineDash(double phase, const std::vector<double>& lengths) {
  dashPhase_ = phase;
  dash_ = lengths;
  penDirty_ = true;
}

void QtSurface::setStrokeColour(double r, double g, double b, double a) {
  stroke_ = QColor::fromRgbF(r, g, b, a);
  penDirty_ = true;
}
void QtSurface::setFillColour(double r, double g, double b, double a) {
  fill_ = QColor::fromRgbF(r, g, b, a);
}

void QtSurface::fillRect(double x, double y, double w, double h) {
  leaveLineState();
  painter_.save();
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.fillRect(QRectF(x, y, w, h), fill_);
  painter_.restore();
}

void QtSurface::clearRect(double x, double y, double w, double h) {
  leaveLineState();
  painter_.save();
  const bool alpha = !image_.isNull() ? image_.hasAlphaChannel() : false;
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
  painter_.fillRect(QRectF(x, y, w, h), alpha ? QColor(Qt::transparent) : QColor(Qt::white));
  painter_.restore();
}

void QtSurface::clipToRect(double x, double y, double w, double h) {
  leaveLineState();
  // Within the clip already in force, as the context's clip always is.
  painter_.setClipRect(QRectF(x, y, w, h),
                       painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void QtSurface::clipToPolygon(const std::vector<double>& xy) {
  leaveLineState();
  QPolygonF polygone;
  for (size_t i = 0; i + 1 < xy.size(); i += 2) polygone << QPointF(xy[i], xy[i + 1]);
  QPainterPath chemin;
  chemin.addPolygon(polygone);
  chemin.closeSubpath();
  painter_.setClipPath(chemin, painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void QtSurface::setShouldAntialias(bool on) {
  leaveLineState();
  painter_.setRenderHint(QPainter::Antialiasing, on);
}

void QtSurface::saveState() {
  leaveLineState();
  saved_.push_back({lineWidth_, dashPhase_, dash_, stroke_, fill_});
  painter_.save();
}

void QtSurface::restoreTo(size_t depth) {
  leaveLineState();
  while (saved_.size() > depth) restoreState();
}

void QtSurface::restoreState() {
  leaveLineState();
  if (saved_.empty()) return;
  const Etat& e = saved_.back();
  lineWidth_ = e.lineWidth;
  dashPhase_ = e.dashPhase;
  dash_ = e.dash;
  stroke_ = e.stroke;
  fill_ = e.fill;
  saved_.pop_back();
  penDirty_ = true;
  painter_.restore();
}

void QtSurface::concatTransform(double a, double b, double c, double d, double tx, double ty) {
  leaveLineState();
  painter_.setTransform(QTransform(a, b, c, d, tx, ty), true);
}

bool QtSurface::drawImage(double x, double y, double w, double h,
                          const std::vector<uint8_t>& file) {
  leaveLineState();
  const QImage image = QImage::fromData(file.data(), static_cast<int>(file.size()));
  if (image.isNull()) return false;
  painter_.drawImage(QRectF(x, y, w, h), image);
  return true;
}

void QtSurface::selectFont(const std::string& name, double size) {
  family_ = toQString(name);
  fontSize_ = size;
}

// The glyph matrix applies after the line's rotation, about the start of the base line.
void QtSurface::showText(double x, double y, double degrees, double shear, double scale,
                         const std::string& name, double size, const std::u16string& text,
                         int16_t face) {
  leaveLineState();
  if (QGuiApplication::instance() == nullptr) return;  // no fonts without the application
  QFont font(toQString(name));
  font.setPixelSize(1000);
  setFontFace(font, face, 1000.0);
  painter_.save();
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.translate(x, y);
  painter_.rotate(-degrees);
  painter_.setTransform(QTransform(1, 0, shear, scale, 0, 0), true);
  painter_.scale(size / 1000.0, size / 1000.0);
  painter_.setFont(font);
  painter_.setPen(fill_);
  painter_.drawText(QPointF(0, 0), QString(reinterpret_cast<const QChar*>(text.data()),
                                           static_cast<qsizetype>(text.size())));
  painter_.restore();
}

}  // namespace platform
