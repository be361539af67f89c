// The foreign entity helpers: the colour index both ways, hue, the attach points, the text codes,
// the sampling of arcs and dimensions, and the array walk of an insert.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "exchange/EntitesEtrangeres.h"

namespace {

// Checks pure conversions and sampling on values built by hand, without a drawing file. Most
// helpers return 0 when they succeed and -1 when they refuse the input, and hand their results
// back through pointers, so a status is asserted before the results are read. The tests share no
// state and can run in any order.
TEST(EntitesEtrangeres, ColourIndexToRgbAndBack) {
  const struct {
    int32_t index;
    double r, g, b;
  } cas[] = {{1, 1, 0, 0},           {5, 0, 0, 1},         {7, 0, 0, 0},
             {10, 1, 0, 0},          {11, 1, 0.5, 0.5},    {12, 0.65, 0, 0},
             {50, 1, 1, 0},          {250, 0.33, 0.33, 0.33}, {255, 1.0, 1.0, 1.0}};
  for (const auto& c : cas) {
    // Starting from -1, outside the range of a component, shows up an output that was left
    // unwritten.
    double r = -1, g = -1, b = -1;
    ASSERT_EQ(AcEntHeader::ColorIndexToRgb(c.index, &r, &g, &b), 0) << c.index;
    EXPECT_NEAR(r, c.r, 1e-9) << c.index;
    EXPECT_NEAR(g, c.g, 1e-9) << c.index;
    EXPECT_NEAR(b, c.b, 1e-9) << c.index;
  }
  double r, g, b;
  EXPECT_EQ(AcEntHeader::ColorIndexToRgb(256, &r, &g, &b), -1);
  EXPECT_EQ(AcEntHeader::ColorIndexToRgb(-1, &r, &g, &b), -1);
  // Indices 1 and 10 are both pure red; the way back gives 1.
  EXPECT_EQ(AcEntHeader::RgbToColorIndex(1, 0, 0), 1);
  EXPECT_EQ(AcEntHeader::RgbToColorIndex(0.33, 0.33, 0.33), 250);
  EXPECT_EQ(AcEntHeader::RgbToColorIndex(1, 1, 1), 7);  // 255 is given as 7
  EXPECT_EQ(AcEntHeader::RgbToColorIndex(1.5, 0, 0), -1);
}

TEST(EntitesEtrangeres, RgbToHsv) {
  double h, s, v;
  ASSERT_EQ(AcEntHeader::RgbToHsv(0, 1, 0, &h, &s, &v), 0);
  EXPECT_DOUBLE_EQ(h, 120);
  EXPECT_DOUBLE_EQ(s, 1);
  ASSERT_EQ(AcEntHeader::RgbToHsv(1, 0, 0.5, &h, &s, &v), 0);
  // Red is the largest component, so the hue is 60 * (0 - 0.5) = -30, brought into range by adding
  // 360.
  EXPECT_DOUBLE_EQ(h, 330);
  EXPECT_EQ(AcEntHeader::RgbToHsv(0, 0, 0, &h, &s, &v), -1);
  EXPECT_EQ(AcEntHeader::RgbToHsv(0.5, 0.5, 0.5, &h, &s, &v), 0);
  EXPECT_DOUBLE_EQ(h, 0);
}

TEST(EntitesEtrangeres, AttachPoints) {
  const struct {
    uint8_t h, v;
    int16_t attache;
  } cas[] = {{0, 0, 4}, {0, 1, 7}, {1, 1, 8}, {2, 1, 9}, {0, 3, 1}, {2, 3, 3},
             {1, 2, 5}, {1, 0, 5}, {9, 9, 4}, {4, 3, 2}};
  // For v from 1 to 3 and h from 0 to 2 the result is 3 * (3 - v) + h + 1, so {2, 1} gives 9. A v
  // of 0 shares the middle row with 2, h 4 counts as centred, and {9, 9} falls back to 4.
  for (const auto& c : cas) {
    AcTextDesc d;
    d.fJustH = c.h;
    d.fJustV = c.v;
    EXPECT_EQ(d.AcadToKivAttach(nullptr), c.attache) << int(c.h) << "," << int(c.v);
  }
  AcTextDesc d;
  d.fJustH = 5;
  d.fAlignX = 3;
  d.fAlignY = 4;
  XPoint3 p(10, 10, 0);
  d.AcadToKivAttach(&p);
  // With fJustH 5 the point is moved back by the alignment vector: 10 - 3 and 10 - 4.
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, 6);
}

TEST(EntitesEtrangeres, TextCodes) {
  char out[64];
  uint8_t sur = 0, sous = 0;
  ASSERT_EQ(AcTextDesc::AcadStrToKivStr("%%c10 %%d %%p1 %%%%%u%%o%%65%%127%%x end%%", out, &sur,
                                        &sous),
            0);
  // Five percent signs and a u read as %%% for one sign, then %%u, which only sets a flag. The
  // unknown %%x becomes a question mark and the final %% is dropped. The literals are split so
  // that the hex escapes do not swallow the digits after them.
  EXPECT_EQ(std::string(out), "\xBF" "10 \xA1 \xB1" "1 %A\xA1? end");
  EXPECT_EQ(sur, 1);
  EXPECT_EQ(sous, 1);
  EXPECT_EQ(AcTextDesc::AcadStrToKivStr(nullptr, out, &sur, &sous), -1);
}

TEST(EntitesEtrangeres, ArcsCirclesAndDimensionsGiveTheirPoints) {
  AcEntArc arc;
  arc.fRayon = 10;
  arc.fDebut = 3 * std::numbers::pi / 2;  // 270 to 90 degrees: through 0
  arc.fFin = std::numbers::pi / 2;
  XPoint3 p[3];
  ASSERT_EQ(arc.GetPt(p, 2.0), 0);
  EXPECT_NEAR(p[0].y, -20, 1e-9);
  // The middle of the sweep lies at 0 degrees; a plain average of 270 and 90 would give 180 and x
  // = -20.
  EXPECT_NEAR(p[1].x, 20, 1e-9);
  EXPECT_NEAR(p[2].y, 20, 1e-9);
  AcEntCircle c;
  c.fRayon = 1;
  c.fExtrusion = XVecteur3(0, 0, -1);  // seen from below: x is mirrored
  ASSERT_EQ(c.GetPt(p, 1.0), 0);
  EXPECT_NEAR(p[0].x, -1, 1e-9);
  AcEntDimension d;
  d.fGenre = 1;
  EXPECT_EQ(d.GetPt(p, 1.0), -1);
  AcEntAttrib a;
  a.fTexte = "x";
  a.fInvisible = true;
  EXPECT_EQ(a.GetCStrPtr(), nullptr);
}

TEST(EntitesEtrangeres, InsertArrayIsWalkedCellByCell) {
  AcEntInsert ins;
  ins.fInsertion = XPoint3(1, 0, 0);
  ins.fColonnes = 2;
  ins.fLignes = 2;
  ins.fPasColonne = 10;
  ins.fPasLigne = 100;
  Transformation t;
  ASSERT_EQ(ins.InitTrans(&t, 1.0), 0);
  std::vector<XPoint3> cellules;
  // InitTrans already stands on the first cell, so it is read before Iterate; columns advance
  // first: (1,0), (11,0), (1,100), (11,100).
  do {
    XPoint3 o(0, 0, 0);
    t.fCourante.Transforme(&o, 1);
    cellules.push_back(o);
  } while (t.Iterate() == 0);
  ASSERT_EQ(cellules.size(), 4u);
  EXPECT_EQ(cellules[1].x, 11);
  EXPECT_EQ(cellules[2].y, 100);
  EXPECT_EQ(cellules[3].x, 11);
  EXPECT_EQ(t.Iterate(), -1);
}

}  // namespace
