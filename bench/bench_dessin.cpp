// Plane drawing into a 1920 x 1080 QImage: 10^5 segments clipped by the draw area and 10^4 arcs
// cut into pieces by the device's step, through TDessin2D on the QPainter back end, beside the same
// primitives drawn straight with QPainter.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <random>
#include <vector>

#include "platform/qt/QtSurface.h"
#include "render/TDessin2D.h"

namespace {

constexpr int kLargeur = 1920, kHauteur = 1080;
constexpr int kSegments = 100000, kArcs = 10000;

struct Arc {
  XPoint2 c, s, e;
};

struct Scene {
  std::vector<XPoint2> a, b;
  std::vector<Arc> arcs;
  Scene() {
    std::mt19937 gen(7);
    // User units at 1/10: the device shows 19200 x 10800 around (0, 0); a third of the ends
    // lie outside.
    std::uniform_real_distribution<double> x(-14000, 14000), y(-8000, 8000), r(50, 3000),
        t(0, 6.283185307179586);
    for (int i = 0; i < kSegments; ++i) {
      a.emplace_back(x(gen), y(gen));
      b.emplace_back(x(gen), y(gen));
    }
    for (int i = 0; i < kArcs; ++i) {
      const XPoint2 c(x(gen), y(gen));
      const double rr = r(gen), t0 = t(gen), t1 = t(gen);
      arcs.push_back({c, XPoint2(c.x + rr * std::cos(t0), c.y + rr * std::sin(t0)),
                      XPoint2(c.x + rr * std::cos(t1), c.y + rr * std::sin(t1))});
    }
  }
};

const Scene& LaScene() {
  static const Scene scene;
  return scene;
}

void BM_TDessin2D(benchmark::State& state) {
  const Scene& s = LaScene();
  for (auto _ : state) {
    platform::QtSurface surface(kLargeur, kHauteur);
    gUseQuartz = true;
    TDessin2D d;
    d.ITDessinDevice(nullptr, 0, 0);
    d.GetDrawPort(&surface, 0);
    d.SetDrawArea(kLargeur, kHauteur);
    const XPoint2 centre(0, 0);
    d.SetScale(&centre, 1, 10, 0);
    d.BeginDrawing(1);
    d.SelectPen(0, 0, 0x0000FF);
    for (int i = 0; i < kSegments; ++i) d.DrawSeg(s.a[i], s.b[i]);
    for (const Arc& a : s.arcs) {
      int n = 0;
      XPoint2 ends[10];
      double angles[10], r;
      d.ClipArc(&a.c, &a.s, &a.e, &n, ends, angles, &r);
      for (int k = 0; k < n; ++k) {
        const double t0 = angles[2 * k], t1 = angles[2 * k + 1];
        const double pas = d.ArcInc(t1 - t0, r);
        d.StartPath();
        d.MoveTo2(ends[2 * k].x, ends[2 * k].y, 1);
        if (pas > 0)
          for (double t = t0 + pas; t < t1 - 1e-9; t += pas)
            d.LineTo2(a.c.x + r * std::cos(t), a.c.y + r * std::sin(t));
        d.LineTo2(ends[2 * k + 1].x, ends[2 * k + 1].y);
        d.EndPath();
      }
    }
    d.EndDrawing(nullptr);
    d.ReleaseDrawPort(&surface, 0);
    benchmark::DoNotOptimize(surface.image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * (kSegments + kArcs));
}

// The same lines and arcs: each segment stroked on its own, each arc as one arc path, both at the
// same scale, clipped by the painter.
void BM_QPainterDirect(benchmark::State& state) {
  const Scene& s = LaScene();
  auto dev = [](const XPoint2& p) {
    return QPointF(p.x / 10 + kLargeur / 2.0, kHauteur / 2.0 - p.y / 10);
  };
  for (auto _ : state) {
    QImage image(kLargeur, kHauteur, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setClipRect(0, 0, kLargeur, kHauteur);
    p.setPen(QPen(Qt::blue, 1));
    for (int i = 0; i < kSegments; ++i) p.drawLine(dev(s.a[i]), dev(s.b[i]));
    for (const Arc& a : s.arcs) {
      const double r = std::hypot(a.s.x - a.c.x, a.s.y - a.c.y) / 10;
      const QPointF c = dev(a.c);
      const double t0 = std::atan2(a.s.y - a.c.y, a.s.x - a.c.x) * 180 / M_PI;
      double t1 = std::atan2(a.e.y - a.c.y, a.e.x - a.c.x) * 180 / M_PI;
      if (t1 < t0) t1 += 360;
      QPainterPath path;
      path.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), t0);
      path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), t0, t1 - t0);
      p.drawPath(path);
    }
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * (kSegments + kArcs));
}

BENCHMARK(BM_TDessin2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDirect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
