// Construction points: placements from history with their refusals, the marker, picking and the
// record.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "DessinEssai.h"
#include "foundation/TKivFile.h"
#include "platform/gfx/Recorder.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

using dessin_essai::BaseDessin;
using dessin_essai::Libre;
using dessin_essai::Proche;
using dessin_essai::Sur;

namespace {

// Builds construction points from history functions and checks where they land, what they refuse
// and what they emit. The tests that replay a history go through Histo, which fixes the element
// type and size and hands back an id for Pnt to read; the result code comes back through r. In
// these calls the first parameter is the marker size, read back by GetForce, and the second, where
// there is one, is the distance, percentage or divisor. A recording ProcAction catches the marker
// as model segments, and a recording port catches it as pixels.
class PntBTest : public BaseDessin {
 protected:
  uint32_t Histo(uint32_t fn, const std::vector<PntC>& pts, const std::vector<double>& prm,
                 int16_t* r) {
    return AjouterHisto(kTypePntB, sizeof(PntB), fn, pts, prm, r);
  }
};

TEST_F(PntBTest, BetweenTwoPoints) {
  const XPoint3 a(0, 0, 0), b(100, 0, 0);
  struct Cas {
    uint32_t fn;
    XPoint3 p2;
    double valeur;
    XPoint3 p;
  };
  // The value is measured from a towards p2. Two equal points give no direction, so a distance of
  // 30 stays on a and still succeeds. Percentages are not clamped: 150 lands at x = 150, past b.
  // Dividing by 4 gives the first division, 100 / 4 = 25.
  const Cas cas[] = {
      {kFnPntBDistance, b, 30, XPoint3(30, 0, 0)},
      {kFnPntBDistance, a, 30, a},
      {kFnPntBPourcent, b, 50, XPoint3(50, 0, 0)},
      {kFnPntBPourcent, b, 0, a},
      {kFnPntBPourcent, b, 100, b},
      {kFnPntBPourcent, b, 150, XPoint3(150, 0, 0)},
      {kFnPntBDivise, b, 4, XPoint3(25, 0, 0)},
  };
  for (const Cas& c : cas) {
    // Starts at 1 so that the 0 expected below must have been written by the construction.
    int16_t r = 1;
    const uint32_t id = Histo(c.fn, {Libre(a), Libre(c.p2)}, {20, c.valeur}, &r);
    EXPECT_EQ(r, 0) << c.fn;
    EXPECT_TRUE(Proche(Pnt(id)->GetPnt(), c.p)) << c.fn << " " << c.valeur;
    EXPECT_EQ(Pnt(id)->GetForce(), 20);
  }
  int16_t r = 1;
  const uint32_t id = Histo(kFnPntB, {Libre(XPoint3(1, 2, 3))}, {7}, &r);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(Proche(Pnt(id)->GetPnt(), XPoint3(1, 2, 3)));
  EXPECT_EQ(Pnt(id)->GetForce(), 7);
  // A divisor of 0 places nothing.
  Histo(kFnPntBDivise, {Libre(a), Libre(b)}, {20, 0}, &r);
  EXPECT_EQ(r, -1);
  Histo(1904, {Libre(a), Libre(b)}, {20, 0}, &r);
  EXPECT_EQ(r, -1);
}

TEST_F(PntBTest, AlongAnElement) {
  const uint32_t s = AjouterSegment(XPoint3(0, 0, 0), XPoint3(0, 40, 0));
  int16_t r = 1;
  // The click at y = 1 only attaches the point to the segment; the place comes from the
  // percentage, 25 per cent of 40 = 10 from the first end.
  uint32_t id = Histo(kFnPntBSurElement, {Sur(XPoint3(0, 1, 0), s)}, {20, 25}, &r);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(Proche(Pnt(id)->GetPnt(), XPoint3(0, 10, 0)));
  // An arc from 0 to 90 degrees: half-way is at 45 degrees.
  const double q = 10 / std::sqrt(2.0);
  const uint32_t arc = AjouterCercle(XPoint3(10, 0, 0), XPoint3(0, 10, 0), XPoint3(q, q, 0), false);
  id = Histo(kFnPntBSurElement, {Sur(XPoint3(), arc)}, {20, 50}, &r);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(Proche(Pnt(id)->GetPnt(), XPoint3(q, q, 0)));
  // A whole circle: a quarter of the way is a quarter turn from where 0 per cent lies.
  const uint32_t k = AjouterCercle(XPoint3(10, 0, 0), XPoint3(-10, 0, 0), XPoint3(0, 10, 0), true);
  // The place of 0 per cent is measured, not assumed, so the check holds wherever the circle
  // starts.
  const uint32_t zero = Histo(kFnPntBSurElement, {Sur(XPoint3(), k)}, {20, 0}, &r);
  const uint32_t quart = Histo(kFnPntBSurElement, {Sur(XPoint3(), k)}, {20, 25}, &r);
  EXPECT_EQ(r, 0);
  const XVecteur3 u = Pnt(zero)->GetPnt() - XPoint3(), v = Pnt(quart)->GetPnt() - XPoint3();
  EXPECT_NEAR(u.Norme(), 10, 1e-9);
  // A zero product means a right angle either way round; the sign of the cross product below rules
  // out a quarter turn clockwise seen from +z.
  EXPECT_NEAR(u * v, 0, 1e-9);
  EXPECT_GT((u ^ v).z, 0);
  // No element, or one of another kind.
  Histo(kFnPntBSurElement, {Libre(XPoint3())}, {20, 50}, &r);
  EXPECT_EQ(r, -1);
  // Here id is still the construction point made on the arc, so it serves as the element of a
  // wrong kind.
  Histo(kFnPntBSurElement, {Sur(XPoint3(), id)}, {20, 50}, &r);
  EXPECT_EQ(r, -1);
}

// Keeps both ends of each segment in the order sent, so segment n is at points[2n] and points[2n +
// 1].
struct JournalPntB : ProcAction {
  std::vector<XPoint3> points;
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
    points.push_back(a);
    points.push_back(b);
    return 0;
  }
};

TEST_F(PntBTest, MarkerPickingAndBox) {
  const uint32_t id = Histo(kFnPntB, {Libre(XPoint3(1, 2, 3))}, {5}, nullptr);
  PntB* p = Pnt(id);
  p->FlagON(0x7E0);
  JournalPntB j;
  EXPECT_EQ(p->DoExplosion(j), 0);
  // Three segments of two ends each, one per axis: the first starts at x = 1 - 5 = -4, the last
  // ends at z = 3 + 5 = 8.
  ASSERT_EQ(j.points.size(), 6u);
  EXPECT_TRUE(Proche(j.points[0], XPoint3(-4, 2, 3)));
  EXPECT_TRUE(Proche(j.points[5], XPoint3(1, 2, 8)));
  XPoint3 q(1, 2, 8);
  EXPECT_EQ(p->DistPtElem(&q), 0.0);  // exactly the marker size
  q = XPoint3(1, 2, 9);
  // Outside the marker the distance runs from the point itself, not from the marker's edge: 9 - 3
  // = 6, not 1.
  EXPECT_EQ(p->DistPtElem(&q), 6.0);
  XPoint3 mn, mx;
  // The box is the point plus and minus the marker size on every axis, so changing the size
  // changes the box too.
  EXPECT_TRUE(p->GetEncombrement(&mn, &mx));
  EXPECT_TRUE(Proche(mn, XPoint3(-4, -3, -2)));
  EXPECT_TRUE(Proche(mx, XPoint3(6, 7, 8)));
  XPoint3 garde(9, 9, 9);
  // A construction point refuses index 1, and a refusal must leave the caller's point as it was.
  EXPECT_EQ(p->GetPt(&garde, 1), -1);
  EXPECT_TRUE(Proche(garde, XPoint3(9, 9, 9)));
  // Marker size 0: three segments of zero length.
  p->SetForce(0);
  JournalPntB k;
  p->DoExplosion(k);
  ASSERT_EQ(k.points.size(), 6u);
  for (const XPoint3& e : k.points) EXPECT_TRUE(Proche(e, XPoint3(1, 2, 3)));
}

TEST(PntBRecord, SizeThenPointThenColour) {
  PntB p;
  const XPoint3 a(1, 2, 3);
  p.SetPnt(&a);
  p.SetForce(20000);
  p.SetCouleur(0x00123456);
  std::vector<uint8_t> octets;
  TKivFile f;
  f.SpecifyMemory(&octets);
  ASSERT_EQ(f.OpenDataFork(kPermReadWrite), 0);
  ASSERT_EQ(p.Write(&f), 0);
  f.CloseDataFork();
  int32_t taille = 0;
  p.DoNeedDiskSpace(taille);
  // The announced size has to match the bytes really written.
  ASSERT_EQ(octets.size(), static_cast<size_t>(taille));
  // The last 36 bytes are four doubles (marker size, x, y, z) and a 4-byte colour. Counting from
  // the end keeps the check independent of what comes before them.
  const uint8_t* fin = octets.data() + octets.size() - 36;
  double v[4];
  std::memcpy(v, fin, sizeof v);
  EXPECT_EQ(v[0], 20000);
  EXPECT_EQ(v[1], 1);
  EXPECT_EQ(v[3], 3);
  uint32_t couleur = 0;
  std::memcpy(&couleur, fin + 32, 4);
  EXPECT_EQ(couleur, 0x00123456u);
}

}  // namespace

// On screen, a point of 1/5000 is a square of its marker size with a radius to its right side,
// drawn in the view's plane; a marker under one pixel is a dot.
TEST_F(PntBTest, ScreenMarkerIsASquareOrADot) {
  gUseQuartz = false;
  platform::gfx::Recorder port{800, 600};
  TDessin d;
  ASSERT_EQ(d.ITDessinDevice(nullptr, 0, 0), 0);
  d.GetDrawPort(&port, 0);
  d.SetDrawArea(800, 600);
  ASSERT_EQ(d.MiseAJourClipVol(), 0);
  struct Cas {
    double force;
    std::vector<std::array<int32_t, 2>> sommets;
  };
  // Model (x, y) shows at pixel (400 + x / 5000, 300 - y / 5000); the point is at (100000, 0).
  const Cas cas[] = {
      {50000, {{420, 300}, {430, 300}, {430, 290}, {410, 290}, {410, 310}, {430, 310}, {430, 290}}},
      {1000, {{420, 300}, {420, 300}}},
  };
  for (const Cas& c : cas) {
    const uint32_t id = Histo(kFnPntB, {Libre(XPoint3(100000, 0, 7))}, {c.force}, nullptr);
    // Drops what was logged earlier, so that only this point's lines are compared.
    port.clearLog();
    d.DrawPntB(*Pnt(id));
    std::vector<std::array<int32_t, 2>> vus;
    for (const platform::gfx::Record& r : port.only("lineTo")) {
      // Each record carries its start and its end. The start is kept for the first one only, as
      // each later line is expected to begin where the previous ended: six lines give the seven
      // vertices of the square, one line the two of the dot.
      if (vus.empty()) vus.push_back({static_cast<int32_t>(r.args[0]), static_cast<int32_t>(r.args[1])});
      vus.push_back({static_cast<int32_t>(r.args[2]), static_cast<int32_t>(r.args[3])});
    }
    EXPECT_EQ(vus, c.sommets) << "marker size " << c.force;
  }
  // The port is a local of this test, so the drawing lets go of it before both are destroyed.
  d.ReleaseDrawPort(&port, 0);
}
