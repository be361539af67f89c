// The device root on the recording back end: the lazy pen, the port's dash walk, segment lists,
// points, polygon fills, the offscreen picture and its flush clock, the overlay, the preview and
// the device's text step.
#include <gtest/gtest.h>

#include <cmath>

#include "database/StyleTexte.h"
#include "foundation/Palette.h"
#include "platform/gfx/FontService.h"
#include "platform/gfx/Recorder.h"
#include "render/Fontes.h"
#include "render/TDessin2D.h"

namespace {

using platform::gfx::Recorder;
using V = std::vector<double>;

struct Device : ::testing::Test {
  Recorder port{800, 600};
  TDessin2D* d = nullptr;
  void SetUp() override {
    gUseQuartz = false;
    d = new TDessin2D;
    ASSERT_EQ(d->ITDessinDevice(nullptr, 0, 0), 0);
    d->GetDrawPort(&port, 0);
    d->SetDrawArea(800, 600);
  }
  void TearDown() override {
    d->ReleaseDrawPort(&port, 0);
    delete d;
    gUseQuartz = false;
  }
  std::vector<V> Lignes() const {
    std::vector<V> out;
    for (const auto& r : port.only("lineTo")) out.push_back(r.args);
    return out;
  }
  void Ligne(double x0, double y0, double x1, double y1) {
    DevPointReel a{x0, y0}, b{x1, y1};
    d->DrawStyledLine(&a, &b);
  }
};

TEST_F(Device, PenIsAppliedOnlyWhenItChanges) {
  Recorder ctx;
  d->SetCurrentCGContext(&ctx);
  d->SelectPen(1, 2, 0x0000FF);
  d->ResetPen();
  d->ResetPen();
  EXPECT_EQ(ctx.count("setLineDash"), 1u);
  EXPECT_EQ(ctx.only("setLineDash")[0].args, (V{10, 10}));
  EXPECT_EQ(ctx.only("setLineWidth")[0].args, (V{3}));
  EXPECT_EQ(ctx.count("setStrokeColour"), 1u);
  EXPECT_EQ(ctx.only("setFillColour")[0].args, (V{0, 0, 1, 1}));
  d->SetCurrentCGContext(&ctx);  // a new context forgets the applied pen
  d->ResetPen();
  EXPECT_EQ(ctx.count("setLineDash"), 2u);
  EXPECT_EQ(ctx.count("setLineWidth"), 2u);
  EXPECT_EQ(ctx.count("setStrokeColour"), 2u);
}

TEST_F(Device, ANewPortGetsThePenAppliedAgain) {
  // Each window update hands the device a new port, whose pen starts black: the colour applied
  // to the last port must be applied again, or a drawing after a reopened document comes out black.
  d->SelectPen(0, 0, 0x00BB00);
  d->ResetPen();
  EXPECT_EQ(port.count("foreColour"), 1u);
  d->ReleaseDrawPort(&port, 0);
  Recorder suivant{800, 600};
  d->GetDrawPort(&suivant, 0);
  d->SelectPen(0, 0, 0x00BB00);
  d->ResetPen();
  ASSERT_EQ(suivant.count("foreColour"), 1u);
  d->ReleaseDrawPort(&suivant, 0);
  d->GetDrawPort(&port, 0);
}

TEST_F(Device, EraseModeOnContextsTakesTheBackgroundColour) {
  gUseQuartz = true;
  d->SetWrMode(kModeEfface);
  d->SelectPen(0, 0, 0xFF0000);
  uint32_t colour = 0;
  d->GetPen(nullptr, nullptr, &colour);
  EXPECT_EQ(colour, 0xFFFFFFu);
}

TEST_F(Device, DashesWalkTheMaskAndCarryTheirPhase) {
  d->SelectPen(1, 0, 0);
  Ligne(0, 0, 40, 0);
  EXPECT_EQ(Lignes(), (std::vector<V>{{0, 0, 7, 0}, {16, 0, 23, 0}, {32, 0, 39, 0}}));
  EXPECT_EQ(d->GetDashPhase(), 8);
  port.clearLog();
  Ligne(40, 0, 64, 0);  // bits 8..15 are clear: the next line starts with a gap
  EXPECT_EQ(Lignes(), (std::vector<V>{{48, 0, 55, 0}}));
}

TEST_F(Device, WideDashesRepeatEachBitAndShiftUpLeft) {
  d->SelectPen(1, 2, 0);
  Ligne(10, 10, 60, 10);
  const auto lignes = Lignes();
  ASSERT_FALSE(lignes.empty());
  EXPECT_EQ(lignes[0], (V{9, 9, 40, 9}));  // 8 bits of 4 steps each
}

TEST_F(Device, DashesStartAtTheFirstPoint) {
  d->SelectPen(1, 0, 0);
  Ligne(40, 0, 0, 0);
  const auto lignes = Lignes();
  ASSERT_FALSE(lignes.empty());
  EXPECT_EQ(lignes[0], (V{40, 0, 33, 0}));
}

TEST_F(Device, SegmentListsSkipDuplicatesAndPoints) {
  DevPointReel a[] = {{0, 0}, {10, 0}, {5, 5}, {0, 0}, {1, 1}};
  DevPointReel b[] = {{10, 0}, {0, 0}, {5, 5}, {10, 0}, {2, 2}};
  d->DrawSegRc(a, b, 5, 1);
  EXPECT_EQ(Lignes(), (std::vector<V>{{0, 0, 10, 0}, {1, 1, 2, 2}}));
  port.clearLog();
  d->DrawSegRc(a, b, 5, 0);
  EXPECT_EQ(Lignes().size(), 5u);
}

TEST_F(Device, PointsOnTheClipBoundsAreNotDrawn) {
  d->DrawPoint(0, 5);
  d->DrawPoint(5, 600);
  EXPECT_EQ(port.count("lineTo"), 0u);
  d->DrawPoint(5, 5);
  EXPECT_EQ(Lignes(), (std::vector<V>{{5, 5, 5, 5}}));
}

TEST_F(Device, LineTypeMasksAreAddedOnce) {
  EXPECT_EQ(d->GetNbPatternLine(), 17u);
  EXPECT_EQ(d->AddPatternLine(0x0F0F0F0F), 2);
  EXPECT_EQ(d->GetNbPatternLine(), 17u);
  EXPECT_EQ(d->AddPatternLine(0x12345678), 17);
  EXPECT_EQ(d->GetPatternLine(17), 0x12345678u);
}

// The context rectangle is filled where it lies, not at the device origin.
TEST_F(Device, ContextRectanglesFillAtTheirCorner) {
  Recorder ctx;
  d->SetCurrentCGContext(&ctx);
  DevRectReel r{10, 20, 50, 80};
  d->FillRectRc(&r);
  d->EraseRectRc(&r);
  const auto fills = ctx.only("fillRect");
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].args, (V{10, 20, 40, 60}));
  EXPECT_EQ(fills[1].args, (V{10, 20, 40, 60}));
  EXPECT_EQ(fills[1].fill[0], 1.0);  // white background
}

TEST_F(Device, PortPolygonsGetTheirOutlineCorrection) {
  double xy[] = {0, 0, 10, 0, 10, 10};
  d->SelectPen(0, 2, 0);
  d->FillAreaRc(3, xy);
  ASSERT_EQ(port.count("fillPoly"), 1u);
  const auto frames = port.only("framePoly");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].penSize, (platform::gfx::IntPoint{1, 1}));
  EXPECT_EQ(port.getPenSize(), (platform::gfx::IntPoint{3, 3}));
  d->SetWrMode(kModeEfface);
  d->FillAreaRc(3, xy);
  EXPECT_EQ(port.count("erasePoly"), 1u);
}

TEST_F(Device, FlushesAtMostOncePerInterval) {
  d->SetDrawingMode(1);
  d->SetDrawArea(800, 600);
  ASSERT_NE(d->GetOffScreen(), nullptr);
  EXPECT_FALSE(d->PixelsLocked());
  d->ResetFlushPixMapTime();
  EXPECT_EQ(d->FlushPixMap(0), 0);
  EXPECT_EQ(port.count("copyBits"), 0u);
  EXPECT_EQ(d->FlushPixMap(1), 0);
  EXPECT_EQ(d->FlushPixMap(0), 0);
  EXPECT_EQ(port.count("copyBits"), 1u);
  d->SetDrawingMode(3);
  d->SetDrawArea(800, 600);
  EXPECT_TRUE(d->PixelsLocked());
  d->ReleasePixMap();
  d->SetDrawingMode(0);
  d->SetDrawArea(800, 600);
  EXPECT_EQ(d->GetOffScreen(), nullptr);
  EXPECT_EQ(d->FlushPixMap(1), 1);
}

TEST_F(Device, PassesEraseOnlyWhenAsked) {
  const XPoint2 c(0, 0);
  d->SetScale(&c, 1, 1, 0);
  d->BeginDrawing(0);
  d->EndDrawing(nullptr);
  EXPECT_EQ(port.count("eraseRect"), 0u);
  d->BeginDrawing(1);
  d->EndDrawing(nullptr);
  const auto erase = port.only("eraseRect");
  ASSERT_EQ(erase.size(), 1u);
  EXPECT_EQ(erase[0].args, (V{0, 0, 801, 601}));
}

TEST_F(Device, PreviewKeepsItsProportionsWithinTheLongestSide) {
  struct Cas {
    int16_t w, h;
    double pw, ph;
  } cas[] = {{600, 300, 150, 75}, {100, 80, 100, 80}};
  for (const Cas& c : cas) {
    port.clearLog();
    d->SetDrawArea(c.w, c.h);
    d->BeginDrawing(0);
    d->EndDrawing(nullptr);
    EXPECT_EQ(d->PreviewSize(), 162);
    const auto grab = port.only("grabJpeg");
    ASSERT_EQ(grab.size(), 1u);
    EXPECT_EQ(grab[0].args, (V{0, 0, 1.0 * c.w, 1.0 * c.h, c.pw, c.ph, 0}));
  }
}

TEST_F(Device, OverlayIsSetUpOnceAndClearedOnEachUpdate) {
  gUseQuartz = true;
  Recorder overlay(800, 600);
  d->SetReticuleContext(&overlay);
  d->SetReticuleContext(&overlay);
  EXPECT_EQ(d->GetCurrentCGContext(), &overlay);
  EXPECT_EQ(overlay.count("setStrokeColour"), 1u);
  EXPECT_EQ(overlay.count("clearRect"), 2u);
  d->UnsetReticuleContext(&overlay);
  EXPECT_EQ(overlay.count("clearRect"), 3u);
  EXPECT_EQ(d->GetCurrentCGContext(), nullptr);
}

TEST_F(Device, ZoomAnimationDrawsEachRectangleTwiceInExclusiveOr) {
  const XPoint2 c(0, 0);
  d->SetScale(&c, 1, 1, 0);
  const Rect2 a(-100, -100, 100, 100), b(-10, -10, 10, 10);
  d->ZoomRect(&a, &b, 0);
  const auto lignes = port.only("lineTo");
  EXPECT_EQ(lignes.size(), 17u * 2 * 4);
  for (const auto& l : lignes) EXPECT_EQ(l.mode, platform::gfx::PenMode::kXor);
}

TEST_F(Device, HexDigitsAtThePen) {
  DrawHex(0x2A, 4);
  std::u16string text;
  for (const auto& r : port.only("drawChar")) text += r.text;
  EXPECT_EQ(text, u"002A");
}

struct DeviceTexte : Device {
  platform::gfx::FixedFonts service{{{"Times", 20}, {"Geneva", 3}}};
  Fontes fontes;
  platform::gfx::TextLayout ligne{u"Mur porteur"};
  void SetUp() override {
    Device::SetUp();
    fontes.Init(service);
    InstallerFontes(&fontes, &service);
    StyleTexte style;
    style.SetPoliceName("Geneva");
    style.SetTypeEncadrement(1);
    d->SetStyleTexte(style);
  }
  void TearDown() override {
    InstallerFontes(nullptr, nullptr);
    Device::TearDown();
  }
  // The line "porteur" from (100, 100), its width end 10 pixels along the base line, its height
  // end c.
  void Dessiner(double size, double angle, DevPointReel c = {100, 90}, double extent = 1) {
    DevPointReel o{100, 100}, b{110, 100};
    d->DrawTextRc(&o, &b, &c, size, extent, angle, 0, 0, &ligne, 4, 7);
  }
};

TEST_F(DeviceTexte, PortDrawsGlyphsInThePenColourOrTheMarkerForSmallText) {
  d->SelectPen(0, 0, 0xFF0000);
  Dessiner(4.9, 0);
  EXPECT_EQ(Lignes(), (std::vector<V>{{110, 100, 100, 100}, {100, 100, 100, 90}}));
  EXPECT_EQ(port.count("showText"), 0u);
  port.clearLog();
  Dessiner(12, 0, {100, 90}, 0);  // a line without extent
  EXPECT_EQ(port.count("lineTo"), 2u);
  port.clearLog();
  Dessiner(12, 0.5);
  EXPECT_EQ(port.count("lineTo"), 0u);
  EXPECT_EQ(port.getTextFont(), 3);   // Geneva's number from the font table
  EXPECT_EQ(port.getTextSize(), 16);  // 12 pixels of ascent need a 16-pixel font
  const auto textes = port.only("showText");
  ASSERT_EQ(textes.size(), 1u);
  EXPECT_EQ(textes[0].text, u"porteur");
  EXPECT_EQ(textes[0].font, "Geneva");
  // Turned half a radian; c straight up the screen leans against the turned base line.
  EXPECT_EQ(textes[0].args[0], 100);
  EXPECT_EQ(textes[0].args[1], 100);
  EXPECT_NEAR(textes[0].args[2], 0.5 * 180 / 3.14159265358979323846, 1e-12);
  EXPECT_NEAR(textes[0].args[3], -std::tan(0.5), 1e-12);
  EXPECT_EQ(textes[0].args[4], 1);
  EXPECT_EQ(textes[0].fontSize, 12);
  EXPECT_EQ(std::vector<double>(textes[0].fill, textes[0].fill + 4), (V{1, 0, 0, 1}));
  // The port's context state is left as it was.
  EXPECT_EQ(port.count("saveState"), 1u);
  EXPECT_EQ(port.count("restoreState"), 1u);
}

TEST_F(DeviceTexte, ContextSelectsTheDefaultFontThenOnlyWhatChanged) {
  Recorder ctx;
  d->SetCurrentCGContext(&ctx);
  Dessiner(12, 0);
  Dessiner(14, 0);
  const auto polices = ctx.only("selectFont");
  ASSERT_EQ(polices.size(), 3u);
  EXPECT_EQ(polices[0].font, "Times New Roman");
  EXPECT_EQ(polices[1].font, "Geneva");
  EXPECT_EQ(polices[2].font, "Times New Roman");
  EXPECT_EQ(ctx.only("setFontSize").at(0).args, (V{14}));
  const auto textes = ctx.only("showText");
  ASSERT_EQ(textes.size(), 2u);
  EXPECT_EQ(textes[1].text, u"porteur");
  EXPECT_EQ(textes[1].font, "Geneva");  // the line keeps its style's font
  EXPECT_EQ(textes[1].fontSize, 14);
  // c straight above the origin: upright glyphs, no turn.
  EXPECT_EQ(textes[1].args, (V{100, 100, 0, 0, 1}));
}

// The glyphs' upward stroke follows c: leaning c slants them, c below the base line mirrors them;
// the width factor widens them at the same height.
TEST_F(DeviceTexte, SlantMirrorAndWidthFollowTheHeightEndAndTheFactor) {
  Recorder ctx;
  d->SetCurrentCGContext(&ctx);
  Dessiner(10, 0, {105, 90});                           // leaning right by half its height
  Dessiner(10, 0, {100, 110});                          // below the base line
  Dessiner(10, 0, {100, 90}, 2);                        // twice as wide
  Dessiner(10, 3.14159265358979323846 / 2, {90, 100});  // turned a quarter: reads upwards
  const auto t = ctx.only("showText");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].args, (V{100, 100, 0, -0.5, 1}));  // x' = x - 0.5 y, y downwards
  EXPECT_EQ(t[1].args, (V{100, 100, 0, 0, -1}));
  EXPECT_EQ(t[2].args, (V{100, 100, 0, 0, 0.5}));
  EXPECT_EQ(t[2].fontSize, 20);
  EXPECT_NEAR(t[3].args[2], 90, 1e-12);
  EXPECT_NEAR(t[3].args[3], 0, 1e-12);
  EXPECT_EQ(t[3].args[4], 1);
}

// A justified line widens its inner spaces alike: each word from its place along the base line.
TEST_F(DeviceTexte, JustifiedLineSpreadsItsWords) {
  Recorder ctx;
  d->SetCurrentCGContext(&ctx);
  ligne = platform::gfx::TextLayout{u"a b  cc \r", 85};
  DevPointReel o{100, 100}, b{185, 100}, c{100, 90};
  // Every character advances 5 pixels at 10: "a b  cc" is 35 wide, its three spaces share 50.
  d->DrawTextRc(&o, &b, &c, 10, 1, 0, 0, 0, &ligne, 0, 9);
  const auto t = ctx.only("showText");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].text, u"a");
  EXPECT_EQ(t[1].text, u"b");
  EXPECT_EQ(t[2].text, u"cc");
  EXPECT_NEAR(t[0].args[0], 100, 1e-9);
  EXPECT_NEAR(t[1].args[0], 100 + 10 + 50.0 / 3, 1e-9);
  EXPECT_NEAR(t[2].args[0], 100 + 25 + 3 * 50.0 / 3, 1e-9);
  // Narrower than the line, or no space: drawn whole.
  ctx.clearLog();
  ligne.justifiedWidth = 20;
  d->DrawTextRc(&o, &b, &c, 10, 1, 0, 0, 0, &ligne, 0, 9);
  ASSERT_EQ(ctx.count("showText"), 1u);
  EXPECT_EQ(ctx.only("showText")[0].text, u"a b  cc ");
}

TEST_F(DeviceTexte, AttributesLeftAloneByMinusOne) {
  d->SetTextAttibutes(3, 10, 1, 7, 8);
  d->ResetTextAttributs();
  d->SetTextAttibutes(-1, -1.0, -1, -1, -1);
  d->ResetTextAttributs();
  int16_t font, face, v1, v2;
  double size;
  d->GetTextAttibutes(&font, &size, &face, &v1, &v2);
  EXPECT_EQ(font, 3);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(face, 1);
  EXPECT_EQ(v1, 7);
  EXPECT_EQ(v2, 8);
  EXPECT_NEAR(d->GetScaledTextSize(), 10 / 0.75, 1e-12);
}

}  // namespace
