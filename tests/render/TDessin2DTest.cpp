// The plane device: user and device coordinates, scale and its refusals, segment clipping, arcs
// and their subdivision, lines and markers against the draw area.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/Recorder.h"
#include "render/TDessin2D.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A device of 800 x 600 at scale 1/100 around (0, 0), drawing on a recorder through its port.
struct Plan : ::testing::Test {
  platform::gfx::Recorder port{800, 600};
  TDessin2D* d = nullptr;
  void SetUp() override {
    gUseQuartz = false;
    d = new TDessin2D;
    ASSERT_EQ(d->ITDessinDevice(nullptr, 0, 0), 0);
    d->GetDrawPort(&port, 0);
    d->SetDrawArea(800, 600);
    const XPoint2 centre(0, 0);
    ASSERT_EQ(d->SetScale(&centre, 1, 100, 0), 0);
  }
  void TearDown() override {
    d->ReleaseDrawPort(&port, 0);
    delete d;
  }
};

TEST_F(Plan, UserAndDeviceCoordinates) {
  EXPECT_EQ(d->GetUserRect(), Rect2(-40000, -30000, 40000, 30000));
  struct Cas {
    double x, y, dx, dy;
  } cas[] = {
      {0, 0, 400, 300}, {-40000, 30000, 0, 0}, {40000, -30000, 800, 600}, {100, 100, 401, 299}};
  for (const Cas& c : cas) {
    double dx, dy, x, y;
    EXPECT_EQ(d->UserToDeviceCoord(c.x, c.y, &dx, &dy), 0);
    EXPECT_DOUBLE_EQ(dx, c.dx);
    EXPECT_DOUBLE_EQ(dy, c.dy);
    d->DeviceToUserCoord(dx, dy, &x, &y);
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
  }
  // Beyond 16384 device units the conversion fails, keeping the points before.
  const XPoint2 pts[2] = {XPoint2(0, 0), XPoint2(2e6, 0)};
  DevPointReel out[2];
  EXPECT_EQ(d->UserToDeviceCoord(pts, out, 2), 1);
  EXPECT_EQ(out[0].x, 400);
}

TEST_F(Plan, ScaleRefusalsKeepTheOldScale) {
  const XPoint2 c(10, 10), loin(2e20, 0);
  struct Cas {
    const XPoint2* centre;
    int32_t num, den;
  } refus[] = {{nullptr, 1, 1}, {&loin, 1, 1}, {&c, 0, 1}, {&c, 1, -3}, {&c, 2000, 1}};
  for (const Cas& r : refus) {
    EXPECT_EQ(d->SetScale(r.centre, r.num, r.den, 1), 1);
    EXPECT_EQ(d->GetNum(), 1);
    EXPECT_EQ(d->GetDen(), 100);
    EXPECT_EQ(d->GetCentre().x, 0);
  }
  EXPECT_EQ(d->SetScale(&c, 999, 1, 1), 0);  // at most 1000 device units per user unit
  EXPECT_EQ(d->SetScale(&c, 1e10, 0), 1);    // real scale above 999999999
  EXPECT_EQ(d->SetScale(&c, &c, 0), 1);      // an empty rectangle to show
  // A device without an area accepts and changes nothing.
  TDessin2D vide;
  vide.ITDessinDevice(nullptr, 0, 0);
  EXPECT_EQ(vide.SetScale(&c, 1, 50, 0), 0);
  EXPECT_EQ(vide.GetDen(), 1);
}

TEST_F(Plan, OldScaleSwapsBackAndForth) {
  const XPoint2 c(500, -200);
  ASSERT_EQ(d->SetScale(&c, 1, 10, 1), 0);
  EXPECT_EQ(d->SetOldScale(), 0);
  EXPECT_EQ(d->GetDen(), 100);
  EXPECT_EQ(d->GetCentre().x, 0);
  EXPECT_EQ(d->SetOldScale(), 0);
  EXPECT_EQ(d->GetDen(), 10);
  EXPECT_EQ(d->GetCentre().x, 500);
}

TEST_F(Plan, ShowingARectangleFitsItsLongerSide) {
  const XPoint2 a(0, 0), b(8000, 1000);
  ASSERT_EQ(d->SetScale(&a, &b, 0), 0);
  EXPECT_EQ(d->GetNum(), 1);
  EXPECT_EQ(d->GetDen(), 10);  // 800 device units for 8000 user units
  EXPECT_EQ(d->GetCentre().x, 4000);
}

TEST_F(Plan, SegmentClipping) {
  d->SetDrawAreaRect(Rect2(0, 0, 100, 100));
  struct Cas {
    XPoint2 a, b;
    int16_t code;
    XPoint2 oa, ob;
  } cas[] = {
      {{10, 10}, {90, 50}, 0, {10, 10}, {90, 50}},
      {{0, 0}, {100, 0}, 0, {0, 0}, {100, 0}},  // on the border: inside
      {{-10, 10}, {-5, 90}, 1, {-10, 10}, {-5, 90}},
      {{-50, 50}, {150, 50}, -1, {0, 50}, {100, 50}},
      {{50, -50}, {50, 150}, -1, {50, 0}, {50, 100}},
      {{-10, 110}, {110, -10}, -1, {0, 100}, {100, 0}},
      {{50, 50}, {150, 150}, -1, {50, 50}, {100, 100}},
      {{-10, 90}, {10, 120}, 1, {}, {}},  // passes the corner outside
  };
  for (const Cas& c : cas) {
    const XPoint2 in[2] = {c.a, c.b};
    XPoint2 out[2];
    EXPECT_EQ(d->ClipSegment(in, out), c.code) << c.a.x << "," << c.a.y;
    if (c.code != 1) {
      EXPECT_NEAR(out[0].x, c.oa.x, 1e-9);
      EXPECT_NEAR(out[0].y, c.oa.y, 1e-9);
      EXPECT_NEAR(out[1].x, c.ob.x, 1e-9);
      EXPECT_NEAR(out[1].y, c.ob.y, 1e-9);
    }
  }
}

TEST(ArcDef, FullCircleAndWrappedAngles) {
  const XPoint2 c(0, 0), s(10, 0);
  XPoint2 p0, p1;
  double a0, a1, r;
  TDessin2D::DefArc(&c, &s, &s, &p0, &p1, &a0, &a1, &r);
  EXPECT_EQ(a0, 0);
  EXPECT_DOUBLE_EQ(a1, 2 * kPi);
  EXPECT_EQ(p0, XPoint2(10, 0));
  const XPoint2 bas(0, -5), haut(0, 5);
  TDessin2D::DefArc(&c, &bas, &haut, &p0, &p1, &a0, &a1, &r);
  EXPECT_DOUBLE_EQ(a0, -kPi / 2);
  EXPECT_DOUBLE_EQ(a1, kPi / 2);
  EXPECT_EQ(r, 5);
  EXPECT_EQ(TDessin2D::DefArc(&c, &c, &haut, &p0, &p1, &a0, &a1, &r), -1);
}

TEST_F(Plan, ArcStepByRadiusInPixels) {
  const XPoint2 c(0, 0);
  ASSERT_EQ(d->SetScale(&c, 1, 1, 0), 0);  // one device unit per user unit
  struct Cas {
    double sweep, r, step;
  } cas[] = {{kPi / 2, 10, kPi / 8}, {kPi / 2, 0.5, 0}, {2 * kPi, 1000, 2 * kPi / 36}};
  for (const Cas& k : cas) EXPECT_NEAR(d->ArcInc(k.sweep, k.r), k.step, 1e-12) << k.r;
  ASSERT_EQ(d->SetScale(&c, 1, 100, 0), 0);  // radius 1000 user units is 10 pixels
  EXPECT_NEAR(d->ArcInc(kPi / 2, 1000), kPi / 8, 1e-12);
}

TEST_F(Plan, ArcClipping) {
  d->SetDrawAreaRect(Rect2(0, 0, 100, 100));
  XPoint2 ends[10];
  double angles[10], r;
  int n = -1;
  // A full circle inside: one piece from angle 0 to 2 pi.
  const XPoint2 c(50, 50), s(70, 50);
  d->ClipArc(&c, &s, &s, &n, ends, angles, &r);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(ends[0], XPoint2(70, 50));
  EXPECT_DOUBLE_EQ(angles[1], 2 * kPi);
  // An arc far away: nothing.
  const XPoint2 loin(500, 500), l1(510, 500), l2(500, 510);
  d->ClipArc(&loin, &l1, &l2, &n, ends, angles, &r);
  EXPECT_EQ(n, 0);
  // A half circle below the area, entering and leaving once through y = 0.
  const XPoint2 c2(50, -10), e1(10, -10), e2(90, -10);
  d->ClipArc(&c2, &e2, &e1, &n, ends, angles, &r);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(ends[0].y, 0);
  EXPECT_EQ(ends[1].y, 0);
  EXPECT_LT(angles[0], angles[1]);
  EXPECT_LT(ends[1].x, ends[0].x);
  // Against a quadrilateral: a circle through the square's centre leaves it once.
  const XPoint2 quad[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const XPoint2 c3(100, 50), s3(60, 50);
  d->ClipArc(&c3, &s3, &s3, &n, ends, angles, &r, quad);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(ends[0].x, 100);
  EXPECT_EQ(ends[1].x, 100);
}

TEST_F(Plan, LineWithAFarEndIsDrawnWholeOrNotAtAll) {
  const XPoint2 o(0, 0);
  d->MoveTo(&o);
  d->LineTo2(2e6, 0);  // 20400 device units: beyond the limit
  EXPECT_EQ(port.count("lineTo"), 0u);
  d->MoveTo(&o);
  d->LineTo2(1e6, 0);  // 10400 device units: drawn whole, not cut at the border
  const auto lignes = port.only("lineTo");
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_EQ(lignes[0].args, (std::vector<double>{400, 300, 10400, 300}));
  EXPECT_EQ(d->GetPosition(), XPoint2(1e6, 0));
}

TEST_F(Plan, MarkersOnTheBorderDrawAndOutsideGiveTheirCode) {
  const XPoint2 bord(40000, 0), dehors(40001, 30001);
  EXPECT_EQ(d->DrawMarker(&bord, 1, 0xFF0000), 0);
  const auto lignes = port.only("lineTo");
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(lignes[0].args, (std::vector<double>{798, 300, 802, 300}));
  EXPECT_EQ(lignes[0].fore, (platform::gfx::RGB16{0xFFFF, 0, 0}));
  EXPECT_EQ(d->DrawMarker(&dehors, 1, 0xFF0000), 2 + 8);
  EXPECT_EQ(port.count("lineTo"), 2u);
}

// Inside one context path each segment starts with a move of its own.
TEST_F(Plan, SegmentsInAnOpenPathDoNotJoin) {
  platform::gfx::Recorder ctx(800, 600);
  d->SetCurrentCGContext(&ctx);
  d->StartPath();
  d->DrawSeg(XPoint2(0, 0), XPoint2(100, 0));
  d->DrawSeg(XPoint2(0, 100), XPoint2(100, 100));
  d->EndPath();
  std::vector<std::string> ops;
  for (const auto& r : ctx.log())
    if (r.op == "moveToPoint" || r.op == "addLineToPoint") ops.push_back(r.op);
  EXPECT_EQ(ops, (std::vector<std::string>{"moveToPoint", "addLineToPoint", "moveToPoint",
                                           "addLineToPoint"}));
  EXPECT_EQ(ctx.only("moveToPoint")[1].args, (std::vector<double>{400, 299}));
  EXPECT_EQ(ctx.count("strokePath"), 1u);
  d->SetCurrentCGContext(nullptr);
}

}  // namespace
