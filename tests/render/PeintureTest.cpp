// One drawing made through the plane device, recorded and painted: the recording shows the pens it
// was made with, and the painted image matches the expected image in tests/data within a
// tolerance (on failure the actual image is written beside the build). Also the Qt font service,
// and texts painted by the model device in the installed fonts.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "database/ElemBase.h"
#include "foundation/Palette.h"
#include "platform/gfx/Recorder.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtSurface.h"
#include "render/Fontes.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"
#include "render/TDessin2D.h"

namespace {

// A frame, a dashed diagonal, a thick arc cut into pieces by the device's step, a filled triangle
// and two markers, on a 200 x 150 device at 1/10 around (500, 400).
void Dessin(platform::gfx::Surface& surface) {
  gUseQuartz = true;
  AllouerBuffersFillArea(2000);
  TDessin2D d;
  d.ITDessinDevice(nullptr, 0, 0);
  d.GetDrawPort(&surface, 0);
  d.SetDrawArea(200, 150);
  const XPoint2 centre(500, 400);
  d.SetScale(&centre, 1, 10, 0);
  d.BeginDrawing(1);
  d.SelectPen(0, 1, 0xCC0000);
  const Rect2 cadre(-400, -250, 1400, 1050);
  d.StartPath();
  d.DrawRect(&cadre);
  d.EndPath();
  d.SelectPen(1, 0, 0x0000FF);
  d.DrawSeg(XPoint2(-500, -300), XPoint2(1500, 1100));
  const XPoint2 triangle[3] = {{800, 0}, {1300, 0}, {1050, 600}};
  d.SelectBrush(0, 0x00BB00);
  d.FillArea(triangle, 3);
  d.SelectPen(0, 2, 0x000000);
  const XPoint2 c(200, 600), s(600, 600), e(200, 1000);
  XPoint2 p0, p1;
  double a0, a1, r;
  TDessin2D::DefArc(&c, &s, &e, &p0, &p1, &a0, &a1, &r);
  const double pas = d.ArcInc(a1 - a0, r);
  d.StartPath();
  d.MoveTo2(p0.x, p0.y, 1);
  for (double a = a0 + pas; a < a1 - 1e-9; a += pas)
    d.LineTo2(c.x + r * std::cos(a), c.y + r * std::sin(a));
  d.LineTo2(p1.x, p1.y);
  d.EndPath();
  const XPoint2 m1(0, 1000), m2(1000, 1000);
  d.DrawMarker(&m1, 3, 0xFF00FF);
  d.DrawMarker(&m2, 7, 0x000000);
  d.EndDrawing(nullptr);
  d.ReleaseDrawPort(&surface, 0);
  gUseQuartz = false;
}

TEST(Peinture, RecordedWithItsPens) {
  platform::gfx::Recorder rec(200, 150);
  Dessin(rec);
  const auto traits = rec.only("strokePath");
  ASSERT_GE(traits.size(), 4u);
  EXPECT_EQ(traits[0].lineWidth, 2);
  EXPECT_EQ(traits[0].stroke[0], 0xCC / 255.0);
  EXPECT_EQ(traits[1].dash, (std::vector<double>{10, 10}));
  EXPECT_TRUE(traits[1].clipped);
  EXPECT_EQ(rec.count("fillPath"), 2u);  // the triangle and the filled square
  EXPECT_EQ(rec.count("eraseRect") + rec.count("fillRect"), 1u);
}

TEST(Peinture, PaintedAsExpected) {
  platform::QtSurface surface(200, 150);
  Dessin(surface);
  surface.painter().end();
  const QImage actual = surface.image().convertToFormat(QImage::Format_RGB32);
  const QString expectedPath = QString(KIV_TEST_DATA) + "/render/dessin2d.png";
  const QString actualPath = QString(KIV_TEST_OUTPUT) + "/dessin2d_actual.png";
  const QImage expected = QImage(expectedPath).convertToFormat(QImage::Format_RGB32);
  bool same = !expected.isNull() && expected.size() == actual.size();
  int64_t differents = 0;
  if (same) {
    for (int y = 0; y < actual.height(); ++y)
      for (int x = 0; x < actual.width(); ++x) {
        const QRgb a = actual.pixel(x, y), b = expected.pixel(x, y);
        const int diff = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b))});
        if (diff > 48) ++differents;
      }
    same = differents * 100 <= actual.width() * actual.height();  // at most 1 % of the pixels
  }
  if (!same) actual.save(actualPath);
  EXPECT_TRUE(same) << differents << " pixels differ; actual image written to "
                    << actualPath.toStdString();
}

// A plan of blocks, some inside the view, some across its edge and some outside, drawn through the
// block drawer in plan and in axonometry, with sections in two colours over the edges: the picture
// is that of each kept segment (cut by the clip list, rounded to pixels, once per block) stroked on
// its own with a thin pen, in the drawer's order.
TEST(Peinture, BlocksPaintTheirSegmentsOneAtATime) {
  constexpr int kL = 160, kH = 120;
  static constexpr int kAretes[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                         {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  uint32_t de[12], a[12];
  for (int k = 0; k < 12; ++k) de[k] = kAretes[k][0], a[k] = kAretes[k][1];
  struct Mur {
    XPoint3 coins[8], gDe[4], gA[4];
    int32_t nGreen;
    bool selectionne;
    uint32_t couleur;
  };
  // A 9 x 9 grid of walls 20 pixels apart around the centre, larger than the 160 x 120 view.
  std::vector<Mur> murs;
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) {
      Mur m{};
      const double x = (i - 4) * 100000.0 + 3333.0, y = (j - 4) * 100000.0 - 1717.0;
      const bool long_x = (i + j) % 2 == 0;
      const double lx = long_x ? 83000.0 : 7000.0, ly = long_x ? 7000.0 : 83000.0;
      for (int k = 0; k < 8; ++k)
        m.coins[k] = XPoint3(x + ((k & 3) == 1 || (k & 3) == 2 ? lx : 0.0),
                             y + ((k & 3) >= 2 ? ly : 0.0), k >= 4 ? 250000.0 : 0.0);
      m.nGreen = (i * 9 + j) % 3 == 0 ? 4 : 0;
      for (int k = 0; k < m.nGreen; ++k) {
        m.gDe[k] = XPoint3(m.coins[k].x, m.coins[k].y, 100000.0);
        m.gA[k] = XPoint3(m.coins[(k + 1) % 4].x, m.coins[(k + 1) % 4].y, 100000.0);
      }
      m.selectionne = (i * 9 + j) % 2 == 0;
      m.couleur = (i + 2 * j) % 3 == 0 ? 0x0000FF : 0x006600;
      murs.push_back(m);
    }
  const auto rgb = [](uint32_t c) {
    const RGBColour r = BColor2RGBColor(c);
    return QColor::fromRgbF(r.red / 65535.0, r.green / 65535.0, r.blue / 65535.0, 1.0);
  };
  for (const uint32_t slot : {0u, 1u}) {
    SCOPED_TRACE(slot);
    platform::QtSurface surface(kL, kH);
    gUseQuartz = true;
    TDessin d;
    ASSERT_EQ(d.ITDessinDevice(nullptr, 0, 0), 0);
    d.GetDrawPort(&surface, 0);
    d.SetDrawArea(kL, kH);
    ASSERT_EQ(d.MiseAJourClipVol(), 0);
    ASSERT_EQ(d.SelectPhoto(slot), 0);
    const XPoint2 centre(0, 0);
    d.SetScale(&centre, 1, 5000, 0);
    ASSERT_NE(d.GetClip(), nullptr);
    d.BeginDrawing(1);
    QImage attendu = surface.image().copy();
    QPainter p(&attendu);
    const DevRectReel& b = d.GetClipBounds();
    p.setClipRect(QRectF(b.left, b.top, b.right - b.left, b.bottom - b.top));
    p.setRenderHint(QPainter::Antialiasing, false);
    const uint32_t vert = ColorFromClut(2);
    for (const Mur& m : murs) {
      d.SelectPen(0, 0, m.couleur);
      d.TraceBloc(m.coins, de, a, 12, m.gDe, m.gA, m.nGreen, m.selectionne);
      // The same segments, one stroke each.
      std::vector<std::array<double, 4>> gardes;
      for (int k = 0; k < m.nGreen + 12; ++k) {
        XPoint3 s = k < m.nGreen ? m.gDe[k] : m.coins[de[k - m.nGreen]];
        XPoint3 e = k < m.nGreen ? m.gA[k] : m.coins[a[k - m.nGreen]];
        if (d.CouperSegment(d.GetClip(), s, e) != 1) continue;
        double x0, y0, x1, y1;
        const XPoint2 ps = d.Projette(s), pe = d.Projette(e);
        const bool ok0 = d.UserToDeviceCoord(ps.x, ps.y, &x0, &y0) == 0;
        const bool ok1 = d.UserToDeviceCoord(pe.x, pe.y, &x1, &y1) == 0;
        x0 = std::rint(x0), y0 = std::rint(y0), x1 = std::rint(x1), y1 = std::rint(y1);
        if ((!ok0 && !ok1) || (x0 == x1 && y0 == y1)) continue;
        bool vu = false;
        for (const auto& g : gardes)
          vu = vu || (g == std::array{x0, y0, x1, y1}) || (g == std::array{x1, y1, x0, y0});
        if (vu) continue;
        gardes.push_back({x0, y0, x1, y1});
        const uint32_t c = k >= m.nGreen ? m.couleur : m.selectionne ? CouleurSelection() : vert;
        p.setPen(QPen(rgb(c), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
      }
    }
    d.EndDrawing(nullptr);
    d.ReleaseDrawPort(&surface, 0);
    gUseQuartz = false;
    p.end();
    surface.painter().end();
    const QImage obtenu = surface.image().convertToFormat(QImage::Format_RGB32);
    const QImage voulu = attendu.convertToFormat(QImage::Format_RGB32);
    int differents = 0, encre = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kL; ++x) {
        differents += obtenu.pixel(x, y) != voulu.pixel(x, y);
        encre += voulu.pixel(x, y) != qRgb(255, 255, 255);
      }
    EXPECT_GT(encre, 500);
    EXPECT_EQ(differents, 0);
  }
}

TEST(Peinture, QtFontServiceKnowsTheInstalledFamilies) {
  int argc = 1;
  char name[] = "test_render";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  const platform::QtFonts fonts;
  bool liberation = false;
  for (const auto& f : fonts.families()) liberation = liberation || f.name == "Liberation Serif";
  ASSERT_TRUE(liberation);
  double ascent = 0, descent = 0;
  ASSERT_TRUE(fonts.metrics("Liberation Serif", 100, &ascent, &descent));
  EXPECT_NEAR(ascent, 89.1, 1.0);
  EXPECT_NEAR(descent, 21.6, 1.0);
  EXPECT_GT(fonts.textWidth("Liberation Serif", 100, u"MM"),
            fonts.textWidth("Liberation Serif", 100, u"ii"));
  EXPECT_FALSE(fonts.metrics("No Such Family", 10, &ascent, &descent));
}

// The ink of a painted picture: dark pixels, and the box around them.
struct Encre {
  int n = 0, xmin = 1 << 20, ymin = 1 << 20, xmax = -1, ymax = -1;
  explicit Encre(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
          ++n;
          xmin = std::min(xmin, x), xmax = std::max(xmax, x);
          ymin = std::min(ymin, y), ymax = std::max(ymax, y);
        }
  }
};

// A text sent to the drawing sink is painted in the installed serif face that stands in for its
// style's fonts, 40 pixels high, as wide as the font service measures it, reading along its
// width vector: across the picture, or up it.
TEST(Peinture, TextPaintedWhereItsVectorsPutIt) {
  int argc = 1;
  char name[] = "test_render";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  const platform::QtFonts fonts;
  Fontes table;
  table.Init(fonts);
  InstallerFontes(&table, &fonts);
  AllouerBuffersFillArea(2000);
  const double avance = AvanceTexte("Liberation Serif", 40, u"HHHH");
  ASSERT_GT(avance, 80);
  struct Cas {
    XVecteur3 hauteur, largeur;
    // The expected ink box: the line's extent along x and y from the origin (50, 250).
    double x0, x1, y0, y1;
  } cas[] = {{XVecteur3(0, 4000, 0), XVecteur3(100, 0, 0), 0, avance, -40, 0},
             {XVecteur3(-4000, 0, 0), XVecteur3(0, 100, 0), -40, 0, -avance, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.x1);
    platform::QtSurface surface(300, 300);
    gUseQuartz = true;
    TDessin d;
    ASSERT_EQ(d.ITDessinDevice(nullptr, 0, 0), 0);
    d.GetDrawPort(&surface, 0);
    d.SetDrawArea(300, 300);
    ASSERT_EQ(d.MiseAJourClipVol(), 0);
    ASSERT_EQ(d.SelectPhoto(0), 0);
    const XPoint2 centre(0, 0);
    d.SetScale(&centre, 1, 100, 0);  // a pixel for 100 units; the origin at (150, 150)
    d.BeginDrawing(1);
    ProcDessin sink(&d, kModeTrace);
    sink.ActionPlume(0, 0, 0x000000, 0);
    sink.ActionTxt(XPoint3(-10000, -10000, 0), c.hauteur, c.largeur, 0, 0, "HHHH");
    d.EndDrawing(nullptr);
    d.ReleaseDrawPort(&surface, 0);
    gUseQuartz = false;
    surface.painter().end();
    const Encre e(surface.image().convertToFormat(QImage::Format_RGB32));
    ASSERT_GT(e.n, 200);
    // Capitals stand on the base line and reach two thirds of the height or more; the run ends
    // within a few pixels of the measured advance.
    const double ox = 50, oy = 250;
    EXPECT_GE(e.xmin, ox + c.x0 - 4);
    EXPECT_LE(e.xmax, ox + c.x1 + 4);
    EXPECT_GE(e.ymin, oy + c.y0 - 4);
    EXPECT_LE(e.ymax, oy + c.y1 + 4);
    EXPECT_GE(e.xmax - e.xmin + 1, c.x1 - c.x0 > 40.5 ? 0.85 * (c.x1 - c.x0) : 24.0);
    EXPECT_GE(e.ymax - e.ymin + 1, c.y1 - c.y0 > 40.5 ? 0.85 * (c.y1 - c.y0) : 24.0);
  }
  InstallerFontes(nullptr, nullptr);
}

// Faces measure and paint their glyphs: bold wider and darker, condensed narrower and extended
// wider by their spacing, underline a rule below the base line, italic slanted (its ink leans
// past the upright run's at the top), each as the font service measures it.
TEST(Peinture, FacesMeasuredAndPaintedInTheInstalledFonts) {
  int argc = 1;
  char name[] = "test_render";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  using namespace platform::gfx;
  const platform::QtFonts fonts;
  const std::string serif = "Liberation Serif";
  const double droit = fonts.textWidth(serif, 40, u"HHHH");
  EXPECT_GT(fonts.textWidth(serif, 40, u"HHHH", kBold), droit + 1);
  EXPECT_NEAR(fonts.textWidth(serif, 40, u"HHHH", kCondense), droit - 4 * 40.0 / 12, 0.5);
  EXPECT_NEAR(fonts.textWidth(serif, 40, u"HHHH", kExtend), droit + 4 * 40.0 / 12, 0.5);
  EXPECT_NEAR(fonts.textWidth(serif, 40, u"HHHH", kUnderline), droit, 0.01);

  // "HHHH" in the serif face, or the stems "IIII" in the sans one, 40 pixels high from (20, 100).
  const auto peindre = [&](int16_t face, bool tiges = false) {
    platform::QtSurface surface(300, 150);
    surface.setFillColour(0, 0, 0, 1);
    if (tiges)
      surface.showText(20, 100, 0, 0, 1, "Liberation Sans", 40, u"IIII", face);
    else
      surface.showText(20, 100, 0, 0, 1, serif, 40, u"HHHH", face);
    surface.painter().end();
    return surface.image().convertToFormat(QImage::Format_RGB32);
  };
  // How far right the ink of the top rows lies of the ink of the bottom rows (x averaged).
  const auto penche = [](const QImage& image, int haut, int bas) {
    const auto milieu = [&](int y0) {
      double somme = 0;
      int n = 0;
      for (int y = y0; y < y0 + 5; ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) < 128) somme += x, ++n;
      return n > 0 ? somme / n : 0.0;
    };
    return milieu(haut) - milieu(bas - 5);
  };
  const QImage normal = peindre(0);
  const Encre n(normal), gras(peindre(kBold)), souligne(peindre(kUnderline)),
      etendu(peindre(kExtend));
  ASSERT_GT(n.n, 200);
  EXPECT_GT(gras.n, n.n * 6 / 5) << "bold strokes are thicker";
  EXPECT_LE(n.ymax, 101);
  EXPECT_GT(souligne.ymax, 101) << "no rule under the base line";
  EXPECT_NEAR(penche(peindre(0, true), 75, 100), 0.0, 0.5);
  EXPECT_GT(penche(peindre(kItalic, true), 75, 100), 3.0) << "italic does not lean";
  EXPECT_NEAR(etendu.xmax - n.xmax, 3 * 40.0 / 12, 4.0);
}

}  // namespace
