// The drawing interface on QPainter, painting into its own image: exclusive-or that undoes itself,
// pattern fills, dashes given in device units at any line width, the two arc conventions, offscreen
// copies (from a window's picture drawn view by view too, and at the screen's pixel ratio), the
// JPEG grab, and thin lines turned into pixels away from the surface.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/qt/QtSurface.h"

namespace {

using platform::LongRect;
using platform::QtSurface;

bool Blanc(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); }

// Some pixel within one pixel of (x, y) is painted.
bool Peint(const QImage& image, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (!Blanc(image, x + dx, y + dy)) return true;
  return false;
}

QImage Fin(QtSurface& s) {
  s.painter().end();
  return s.image().convertToFormat(QImage::Format_RGB32);
}

// Lines of every slope and length in and around a 64-pixel picture, ends up to 10 pixels out of it,
// one in three a few pixels long, each in one of four colours.
class LignesAuHasard {
 public:
  explicit LignesAuHasard(uint32_t graine) : graine_(graine) {}
  struct Ligne {
    int x0, y0, x1, y1;
    platform::gfx::RGB16 c;
  };
  Ligne Suivante(int i) {
    Ligne l{};
    l.x0 = Au(80) - 10, l.y0 = Au(80) - 10;
    l.x1 = i % 3 == 0 ? l.x0 + Au(9) - 4 : Au(80) - 10;
    l.y1 = i % 3 == 0 ? l.y0 + Au(9) - 4 : Au(80) - 10;
    l.c.red = static_cast<uint16_t>(Au(2) * 0xFFFF);
    l.c.green = static_cast<uint16_t>(Au(2) * 0x8080);
    return l;
  }

 private:
  int Au(int n) {
    graine_ = graine_ * 1103515245u + 12345u;
    return static_cast<int>((graine_ >> 16) % static_cast<uint32_t>(n));
  }
  uint32_t graine_;
};

TEST(QtSurface, ExclusiveOrDrawnTwiceLeavesThePicture) {
  QtSurface s(40, 40);
  s.foreColour({0xFFFF, 0, 0});
  s.paintRect({0, 0, 20, 40});
  const QImage avant = s.image().copy();
  s.penMode(platform::gfx::PenMode::kXor);
  for (int i = 0; i < 2; ++i) {
    s.moveTo(0, 10);
    s.lineTo(39, 10);
    s.paintRect({5, 20, 35, 30});
  }
  s.penMode(platform::gfx::PenMode::kXor);
  s.moveTo(0, 5);
  s.lineTo(39, 5);
  const QImage apres = Fin(s);
  EXPECT_EQ(apres.pixel(10, 10), avant.pixel(10, 10));
  EXPECT_EQ(apres.pixel(30, 25), avant.pixel(30, 25));
  EXPECT_EQ(apres.pixel(10, 5), qRgb(0, 255, 255));  // red inverted
  EXPECT_EQ(apres.pixel(30, 5), qRgb(0, 0, 0));      // white inverted
}

// Runs of thin lines are drawn in batches: in exclusive-or, crossing and touching lines give the
// picture of one line drawn at a time, and the picture read in the middle of a run holds its lines.
TEST(QtSurface, ARunOfLinesDrawsAsOneLineAtATime) {
  const int lignes[][4] = {{0, 0, 39, 39}, {39, 39, 0, 39}, {0, 39, 39, 0}, {5, 20, 35, 20},
                           {20, 5, 20, 35}, {20, 20, 20, 20}, {0, 20, 39, 20}};
  QtSurface s(40, 40);
  s.penMode(platform::gfx::PenMode::kXor);
  QImage attendu(40, 40, QImage::Format_ARGB32_Premultiplied);
  attendu.fill(Qt::white);
  for (const auto& l : lignes) {
    s.moveTo(l[0], l[1]);
    s.lineTo(l[2], l[3]);
    QPainter p(&attendu);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(QColor(255, 255, 255), 1));
    p.drawLine(l[0], l[1], l[2], l[3]);
  }
  EXPECT_FALSE(Blanc(*s.pixels(), 10, 10)) << "the picture lacks the run's lines";
  EXPECT_EQ(Fin(s), attendu.convertToFormat(QImage::Format_RGB32));
}

// Thin lines in copy mode are written straight into the picture: the same pixels as the painter
// draws, for lines of every slope and length, under an origin and a clip rectangle.
TEST(QtSurface, ThinLinesInCopyModeGiveThePaintersPixels) {
  LignesAuHasard hasard(12345);
  for (const bool coupe : {false, true}) {
    QtSurface s(64, 64);
    s.setOrigin(-3, 2);
    if (coupe) s.clipToRect(10, 8, 30, 40);
    QImage attendu(64, 64, QImage::Format_ARGB32_Premultiplied);
    attendu.fill(Qt::white);
    QPainter p(&attendu);
    p.setTransform(QTransform::fromTranslate(3, -2));
    if (coupe) p.setClipRect(QRectF(10, 8, 30, 40));
    for (int i = 0; i < 300; ++i) {
      const auto [x0, y0, x1, y1, c] = hasard.Suivante(i);
      s.foreColour(c);
      s.moveTo(x0, y0);
      s.lineTo(x1, y1);
      p.setPen(QPen(QColor::fromRgba64(c.red, c.green, c.blue), 1));
      p.drawLine(x0, y0, x1, y1);
    }
    p.end();
    const QImage obtenu = Fin(s), voulu = attendu.convertToFormat(QImage::Format_RGB32);
    int differents = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) differents += obtenu.pixel(x, y) != voulu.pixel(x, y);
    EXPECT_EQ(differents, 0) << (coupe ? "with" : "without") << " a clip";
  }
}

// Thin lines turned into pixels on the surface's grid, away from it, and written by drawPixels give
// the pixels lineTo gives, colour after colour, under an origin and a clip; a line with an end out
// of the picture is left to lineTo. Nothing is written, and false said, when the surface would draw
// the lines otherwise: its clip changed since the grid was read, exclusive-or, a wider pen, a
// picture that is not one of plain pixels.
TEST(QtSurface, LinesTurnedIntoPixelsOnItsGridGiveThePixelsOfItsLines) {
  LignesAuHasard hasard(777);
  for (const bool coupe : {false, true}) {
    QtSurface lignes(64, 64), pixels(64, 64);
    for (QtSurface* s : {&lignes, &pixels}) {
      s->setOrigin(-3, 2);
      if (coupe) s->clipToRect(10, 8, 30, 40);
    }
    const std::optional<platform::gfx::PixelGrid> grille = pixels.pixelGrid();
    ASSERT_TRUE(grille.has_value());
    int dehors = 0;
    for (int i = 0; i < 300; ++i) {
      const auto [x0, y0, x1, y1, c] = hasard.Suivante(i);
      for (QtSurface* s : {&lignes, &pixels}) s->foreColour(c);
      lignes.moveTo(x0, y0);
      lignes.lineTo(x1, y1);
      std::vector<uint32_t> pris;
      if (grille->portLine(x0, y0, x1, y1, pris)) {
        ASSERT_TRUE(pixels.drawPixels(*grille, pris.data(), pris.size(), {x1, y1}));
        EXPECT_EQ(pixels.getPen(), (platform::gfx::IntPoint{x1, y1}));
      } else {
        EXPECT_TRUE(pris.empty());
        ++dehors;
        pixels.moveTo(x0, y0);
        pixels.lineTo(x1, y1);
      }
    }
    EXPECT_GT(dehors, 10);
    EXPECT_EQ(Fin(lignes), Fin(pixels)) << (coupe ? "with" : "without") << " a clip";
  }

  QtSurface s(40, 40);
  const QImage blanche = s.image().copy();
  std::vector<uint32_t> ligne;
  const platform::gfx::PixelGrid grille = *s.pixelGrid();
  ASSERT_TRUE(grille.portLine(2, 2, 30, 20, ligne));
  const std::vector<std::pair<const char*, std::function<void(QtSurface&)>>> autrement = {
      {"clip changed", [](QtSurface& t) { t.clipToRect(0, 0, 20, 20); }},
      {"origin moved", [](QtSurface& t) { t.setOrigin(1, 0); }},
      {"exclusive-or", [](QtSurface& t) { t.penMode(platform::gfx::PenMode::kXor); }},
      {"wider pen", [](QtSurface& t) { t.penSize(2, 2); }},
  };
  for (const auto& [quoi, change] : autrement) {
    QtSurface t(40, 40);
    const platform::gfx::PixelGrid g = *t.pixelGrid();
    change(t);
    EXPECT_FALSE(t.drawPixels(g, ligne.data(), ligne.size(), {30, 20})) << quoi;
    EXPECT_EQ(Fin(t), blanche.convertToFormat(QImage::Format_RGB32)) << quoi;
  }
  QPicture picture;
  QtSurface surPicture(&picture);
  EXPECT_FALSE(surPicture.pixelGrid().has_value());
}

// Context strokes of one straight line are drawn in batches: crossing lines of several colours,
// widths and dashes, strokes that turn back on the one before, with odd paths, paths of several
// lines, port lines, fills and a clip among them, give the picture of each path stroked on its own
// by the painter as it comes; the picture read in the middle of a batch holds its lines.
TEST(QtSurface, StrokedLinesGiveThePaintersPixelsInOrder) {
  uint32_t graine = 777;
  const auto hasard = [&](int n) {
    graine = graine * 1103515245u + 12345u;
    return static_cast<int>((graine >> 16) % static_cast<uint32_t>(n));
  };
  QtSurface s(64, 64);
  s.setShouldAntialias(false);
  QImage attendu(64, 64, QImage::Format_ARGB32_Premultiplied);
  attendu.fill(Qt::white);
  QPainter p(&attendu);
  const QColor couleurs[3] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0)};
  const auto differents = [](const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int v = 0; v < 64; ++v)
      for (int h = 0; h < 64; ++h) n += x.pixel(h, v) != y.pixel(h, v);
    return n;
  };
  for (int i = 0; i < 400; ++i) {
    const int sorte = hasard(40);
    if (i == 120) {
      EXPECT_EQ(differents(*s.pixels(), attendu), 0) << "in the middle of a batch";
    }
    if (i == 250) {
      s.clipToRect(8.5, 6.25, 40, 50.5);
      p.setClipRect(QRectF(8.5, 6.25, 40, 50.5));
    }
    if (sorte == 0) {  // a port line
      s.foreColour({0, 0, 0});
      s.moveTo(hasard(64), hasard(64));
      const int x = hasard(64), y = hasard(64);
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(s.getPen().h, s.getPen().v, x, y);
      s.lineTo(x, y);
      continue;
    }
    if (sorte == 1) {  // a fill
      const QRectF r(hasard(60), hasard(60), 4, 4);
      s.setFillColour(1, 1, 0, 1);
      s.fillRect(r.x(), r.y(), r.width(), r.height());
      p.fillRect(r, QColor(255, 255, 0));
      continue;
    }
    const QColor c = couleurs[hasard(3)];
    const double largeur = sorte == 2 ? 3.0 : sorte == 3 ? 0.5 : 1.0;
    const bool tirets = sorte == 4;
    s.setStrokeColour(c.redF(), c.greenF(), c.blueF(), 1.0);
    s.setLineWidth(largeur);
    s.setLineDash(0, tirets ? std::vector<double>{3, 2} : std::vector<double>{});
    QPen pen(c);
    pen.setWidthF(largeur);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (tirets) pen.setDashPattern({3 / std::max(largeur, 1.0), 2 / std::max(largeur, 1.0)});
    p.setPen(pen);
    if (sorte >= 30) {  // strokes turning back on each other, across or down the picture
      const int x = hasard(70) - 3, y = hasard(70) - 3, l = hasard(12) + 1;
      const bool travers = sorte % 2 == 0;
      for (int k = 0; k < 4; ++k) {
        QPoint a = travers ? QPoint(x, y + k) : QPoint(x + k, y);
        QPoint b = travers ? QPoint(x + l, y + k + hasard(2)) : QPoint(x + k + hasard(2), y + l);
        if (k % 2 == 1) std::swap(a, b);
        s.beginPath();
        s.moveToPoint(a.x(), a.y());
        s.addLineToPoint(b.x(), b.y());
        s.strokePath();
        p.drawLine(QPointF(a), QPointF(b));
      }
      continue;
    }
    // The path: a move and one or two lines; now and then two moves, a line back to where it
    // stands, or a line with no move before it.
    const int n = sorte == 5 ? 3 : 2;
    const int bizarre = sorte == 6 ? hasard(3) : -1;
    QPainterPath chemin;
    s.beginPath();
    double x = 0, y = 0;
    for (int k = 0; k < n; ++k) {
      const double x0 = x, y0 = y;
      x = hasard(80) - 8 + (i % 3 == 0) * 0.5, y = hasard(80) - 8;
      if (k == 1 && bizarre == 1) x = x0, y = y0;
      if (k == 0 && bizarre == 2) continue;
      if (k == 0 || (k == 1 && bizarre == 0)) {
        s.moveToPoint(x, y);
        chemin.moveTo(x, y);
      } else {
        s.addLineToPoint(x, y);
        chemin.lineTo(x, y);
      }
    }
    s.strokePath();
    if (chemin.elementCount() == 2 && chemin.elementAt(1).isLineTo())
      p.drawLine(chemin.elementAt(0), chemin.elementAt(1));
    else
      p.drawPath(chemin);
  }
  p.end();
  EXPECT_EQ(differents(Fin(s), attendu), 0);
}

TEST(QtSurface, PatternsTakeForegroundAndBackground) {
  QtSurface s(16, 16);
  s.foreColour({0, 0, 0xFFFF});
  s.backColour({0xFFFF, 0xFFFF, 0});
  platform::gfx::Pattern8 damier;
  for (int i = 0; i < 8; ++i) damier.rows[i] = i % 2 ? 0x55 : 0xAA;
  s.penPattern(damier);
  s.paintRect({0, 0, 8, 8});
  s.eraseRect({8, 8, 16, 16});
  const QImage image = Fin(s);
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 0));
  EXPECT_EQ(image.pixel(0, 1), qRgb(255, 255, 0));
  EXPECT_EQ(image.pixel(12, 12), qRgb(255, 255, 0));
  EXPECT_TRUE(Blanc(image, 8, 0));  // the right edge is outside
}

// Dashes of 10 and 10 device units stay 10 long whatever the width (Qt counts in pen widths).
TEST(QtSurface, DashesAreInDeviceUnits) {
  for (double largeur : {1.0, 2.0, 4.0}) {
    QtSurface s(100, 20);
    s.setLineWidth(largeur);
    s.setLineDash(0, {10, 10});
    s.beginPath();
    s.moveToPoint(0, 10);
    s.addLineToPoint(100, 10);
    s.strokePath();
    const QImage image = Fin(s);
    for (int x : {2, 8, 22, 28, 42}) EXPECT_FALSE(Blanc(image, x, 10)) << largeur << " at " << x;
    for (int x : {12, 18, 32, 38}) EXPECT_TRUE(Blanc(image, x, 10)) << largeur << " at " << x;
  }
}

TEST(QtSurface, ArcsTurnTheWayTheirConventionsSay) {
  // The port: from twelve o'clock, clockwise.
  QtSurface port(100, 100);
  port.frameArc({0, 0, 100, 100}, 0, 90);
  const QImage a = Fin(port);
  EXPECT_TRUE(Peint(a, 85, 15));
  EXPECT_FALSE(Peint(a, 15, 15));
  EXPECT_FALSE(Peint(a, 85, 85));
  // The context: from three o'clock, counter-clockwise as seen.
  QtSurface ctx(100, 100);
  ctx.beginPath();
  ctx.addArc(50, 50, 40, 0, M_PI / 2);
  ctx.strokePath();
  const QImage b = Fin(ctx);
  EXPECT_TRUE(Peint(b, 78, 22));
  EXPECT_FALSE(Peint(b, 22, 22));
  EXPECT_FALSE(Peint(b, 78, 78));
}

// Each path starts where it is told: an arc after an earlier path of several lines begins at its
// own start, and a path closed with nothing in it paints nothing, not a line or dot from (0, 0).
TEST(QtSurface, APathAfterAnotherStartsWhereItIsTold) {
  QtSurface s(100, 100);
  s.beginPath();
  s.moveToPoint(10, 90);
  s.addLineToPoint(30, 90);
  s.addLineToPoint(30, 70);
  s.strokePath();
  s.beginPath();
  s.addArc(60, 60, 20, 0, M_PI / 2);
  s.strokePath();
  s.beginPath();
  s.closePath();
  s.strokePath();
  const QImage image = Fin(s);
  EXPECT_TRUE(Peint(image, 20, 90));
  EXPECT_TRUE(Peint(image, 74, 46));
  for (int k : {1, 10, 20, 30}) EXPECT_FALSE(Peint(image, k * 80 / 40, k * 60 / 40)) << k;
  EXPECT_TRUE(Blanc(image, 0, 0));
}

TEST(QtSurface, OffscreenCopiesAndJpegGrab) {
  QtSurface fenetre(60, 40);
  auto monde = fenetre.newOffscreen({0, 0, 60, 40});
  ASSERT_NE(monde, nullptr);
  monde->foreColour({0, 0xFFFF, 0});
  monde->paintRect({10, 10, 20, 20});
  EXPECT_TRUE(Blanc(fenetre.image(), 15, 15));
  fenetre.copyBits(*monde, {0, 0, 60, 40}, {0, 0, 60, 40});
  EXPECT_EQ(fenetre.image().pixel(15, 15), qRgb(0, 255, 0));
  const std::vector<uint8_t> jpeg = fenetre.grabJpeg({0, 0, 60, 40}, 30, 20, 50);
  const QImage petite = QImage::fromData(jpeg.data(), static_cast<int>(jpeg.size()));
  EXPECT_EQ(petite.size(), QSize(30, 20));
  EXPECT_TRUE(fenetre.drawImage(0, 0, 10, 10, jpeg));
  EXPECT_FALSE(fenetre.drawImage(0, 0, 10, 10, {1, 2, 3}));
}

// A window's picture drawn view by view (the surface over an image, its origin moved to a view's
// corner): a copy out of it reads the view's pixels in the view's coordinates, and a copy into it
// lands in the view.
TEST(QtSurface, CopiesFromAPictureFollowItsOrigin) {
  QImage fenetre(100, 80, QImage::Format_ARGB32_Premultiplied);
  fenetre.fill(Qt::white);
  QtSurface vue(&fenetre);
  vue.painter().translate(30, 20);
  vue.foreColour({0, 0, 0xFFFF});
  vue.paintRect({5, 5, 10, 10});
  EXPECT_EQ(fenetre.pixel(37, 27), qRgb(0, 0, 255));
  QtSurface image(40, 30);
  image.copyBits(vue, {0, 0, 40, 30}, {0, 0, 40, 30});
  EXPECT_EQ(image.image().pixel(7, 7), qRgb(0, 0, 255));
  EXPECT_TRUE(Blanc(image.image(), 20, 20));
  // Back into the view, elsewhere: the corner of the view is added again.
  vue.copyBits(image, {0, 0, 40, 30}, {40, 0, 80, 30});
  EXPECT_EQ(fenetre.pixel(77, 27), qRgb(0, 0, 255));
  vue.painter().end();
}

// On a screen of two pixels to the point, a picture kept off-screen is as fine as the screen, and
// put back it lands pixel for pixel.
TEST(QtSurface, OffscreenPicturesKeepTheScreensPixelRatio) {
  QImage ecran(120, 80, QImage::Format_ARGB32_Premultiplied);
  ecran.setDevicePixelRatio(2.0);
  ecran.fill(Qt::white);
  QtSurface vue(&ecran);
  auto image = vue.newOffscreen({0, 0, 60, 40});
  ASSERT_NE(image, nullptr);
  auto* qt = dynamic_cast<QtSurface*>(image.get());
  ASSERT_NE(qt, nullptr);
  EXPECT_EQ(qt->image().size(), QSize(120, 80));
  image->foreColour({0, 0, 0xFFFF});
  image->paintRect({10, 10, 11, 11});  // one point: four pixels of the screen
  vue.copyBits(*image, {0, 0, 60, 40}, {0, 0, 60, 40});
  vue.painter().end();
  EXPECT_EQ(ecran.pixel(20, 20), qRgb(0, 0, 255));
  EXPECT_EQ(ecran.pixel(21, 21), qRgb(0, 0, 255));
  EXPECT_TRUE(Blanc(ecran, 22, 22));
  EXPECT_TRUE(Blanc(ecran, 19, 19));
}

}  // namespace
