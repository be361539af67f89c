// Face visibility records and their strip tables: merges as tables of (table, table, key -> table)
// in fixed point, plane cuts, simplification, copies into rooms of every size, the visible pieces
// of a segment drawn on a face, zones and outline pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "SurpluTest.h"

namespace {

using Table = std::vector<int32_t>;
constexpr int32_t VI = kCodeVI;
constexpr int32_t CA = kCodeCA;
constexpr int32_t F = FULL;

// Sets a record '__PA' with the given table.
void MetFac(CoupFac& c, const Table& t) {
  c.InitDemi(0);
  DecoupFac& d = c.GetTable();
  for (std::size_t i = 0; i < t.size(); ++i) d.Val()[i] = t[i];
  d.SetNb(static_cast<int32_t>(t.size()));
}

// The record's table; a uniform record reads as its one-strip table.
Table LitFac(CoupFac& c) {
  const CodeVue g = c.VisibleGlobal();
  if (g == kCodeVI || g == kCodeCA) return {g, F, F, F};
  DecoupFac& d = c.GetTable();
  const int32_t n = d.GetNbCoupure();
  return Table(d.Val(), d.Val() + n);
}

struct CasFusionFac {
  const char* nom;
  Table a, b;
  CodeVue cle;
  Table attendu;
};

class CoupFacTest : public SurpluTest {};

TEST_F(CoupFacTest, MergesByBand) {
  const Table demi0 = {VI, 0, F, CA, F, F, F};  // visible u <= v
  const Table demi3 = {CA, 0, F, VI, F, F, F};  // visible u >= v
  const Table demi2 = {VI, F, 0, CA, F, F, F};  // visible u <= F - v
  const CasFusionFac cas[] = {
      {"visible with visible", {VI, F, F, F}, {VI, F, F, F}, CA, {VI, F, F, F}},
      {"halves joined", demi0, demi3, VI, {VI, F, F, F}},
      {"halves share only the diagonal", demi0, demi3, CA, {CA, F, F, F}},
      {"bands at a quarter and a half",
       {VI, F, F, F / 4, CA, F, F, F},
       {CA, F, F, F / 2, VI, F, F, F},
       VI,
       {VI, F, F, F / 4, CA, F, F, F / 2, VI, F, F, F}},
      {"bands joined again",
       {VI, F, F, F / 4, CA, F, F, F},
       {CA, F, F, F / 2, VI, F, F, F},
       CA,
       {CA, F, F, F}},
      {"lines crossing at mid-height",
       demi0,
       demi2,
       CA,
       {VI, 0, F / 2, CA, F, F, F / 2, VI, F / 2, 0, CA, F, F, F}},
      {"band one unit high",
       {VI, F, F, 1000, CA, F, F, F},
       {VI, F, F, 1001, CA, F, F, F},
       VI,
       {VI, F, F, 1001, CA, F, F, F}},
      {"lines one unit apart",
       {VI, F / 2, F / 2, CA, F, F, F},
       {VI, F / 2 + 1, F / 2 + 1, CA, F, F, F},
       VI,
       {VI, F / 2 + 1, F / 2 + 1, CA, F, F, F}},
  };
  for (const CasFusionFac& c : cas) {
    SCOPED_TRACE(c.nom);
    CoupFacE1 a, b;
    MetFac(a, c.a);
    MetFac(b, c.b);
    a.AjouterPA(b, c.cle);
    EXPECT_EQ(LitFac(a), c.attendu);
  }
  EXPECT_EQ(Total(), 0);

  // Exclusive or of the two halves split by one diagonal: the whole face.
  CoupFacE1 a, b;
  MetFac(a, demi0);
  MetFac(b, demi3);
  a.AjouterConcave(b);
  EXPECT_EQ(LitFac(a), (Table{VI, F, F, F}));
  // A uniform other decides or leaves the record as it is.
  MetFac(a, demi0);
  CoupFac u;
  u.Init(kCodeVI);
  a.AjouterPA(u, kCodeCA);
  EXPECT_EQ(LitFac(a), demi0);
  u.Init(kCodeCA);
  a.AjouterPA(u, kCodeVI);
  EXPECT_EQ(LitFac(a), demi0);
  a.AjouterPA(u, kCodeCA);
  EXPECT_EQ(a.GetEtat(), kCodeCA);
}

TEST_F(CoupFacTest, StripsJoinWithinTwoUnits) {
  // The line runs from 100 at the bottom to 600 at mid-height, then on to 1100 + e at the top: the
  // junction lies e / 2 units off the straight line.
  for (int32_t e : {4, 6}) {
    SCOPED_TRACE(e);
    CoupFacE1 c;
    MetFac(c, {VI, 100, 600, CA, F, F, F / 2, VI, 600, 1100 + e, CA, F, F, F});
    c.GetTable().SimplifierR();
    if (e == 4)
      EXPECT_EQ(LitFac(c), (Table{VI, 100, 1104, CA, F, F, F}));
    else
      EXPECT_EQ(LitFac(c).size(), 14u);
  }
  // A table that does not end is left as it is.
  CoupFacE1 c;
  MetFac(c, {VI, F, F, 100, VI, F, F, 200, CA, 0, 0});
  c.GetTable().SetNb(8);
  c.GetTable().SimplifierR();
  EXPECT_EQ(c.GetTable().GetNbCoupure(), 8);
  EXPECT_EQ(c.GetTable().Val()[3], 100);
  EXPECT_EQ(Nb(0), 1);
}

// A table of n horizontal strips, visible and hidden in turn, the first starting at offset.
Table Zebre(int32_t n, int32_t decalage) {
  Table t;
  for (int32_t i = 0; i < n; ++i) {
    t.insert(t.end(), {i % 2 == 0 ? VI : CA, F, F, i + 1 == n ? F : (i + 1) * 1000 + decalage});
  }
  return t;
}

TEST_F(CoupFacTest, MergeOutOfRoomClosesTheTable) {
  CoupFacE1 a, b;
  MetFac(a, Zebre(40, 0));
  MetFac(b, Zebre(40, 500));
  DecoupFac petit;  // room 48
  petit.Fusion(a.GetTable(), b.GetTable(), kCodeVI);
  EXPECT_EQ(Nb(240), 1);
  EXPECT_TRUE(petit.EstFerme());
  EXPECT_LE(petit.GetNbCoupure(), 48);
  EXPECT_TRUE(PersIncomplet::Est());
}

TEST_F(CoupFacTest, CutByOnePlane) {
  const XPoint3 coins[4] = {P(0, 0), P(100, 0), P(0, 100), P(100, 100)};
  CoupFac c;
  c.InitCoup(coins, XPlan(P(0, 0, 5e-7), XVecteur3(0, 0, 1000)));  // within 0.001
  EXPECT_EQ(c.GetEtat(), kCodeVI);
  c.InitCoup(coins, XPlan(P(100, 0, 0), XVecteur3(1000, 0, 0)));  // hidden or on the plane
  EXPECT_EQ(c.GetEtat(), kCodeCA);
  // Through corner 0, corner 1 visible, corners 2 and 3 hidden, the side u = FULL crossed at the
  // middle: the visible part is the triangle (0, 0), (FULL, 0), (FULL, FULL / 2).
  c.InitCoup(coins, XPlan(P(0, 0), XVecteur3(1, -2, 0)));
  EXPECT_EQ(LitFac(c), (Table{CA, 0, F, VI, F, F, F / 2, CA, F, F, F}));
  // A plane across the middle of the face, parallel to the side v = 0.
  c.InitCoup(coins, XPlan(P(0, 25), XVecteur3(0, 1, 0)));
  EXPECT_EQ(LitFac(c), (Table{CA, F, F, F / 4, VI, F, F, F}));
}

TEST_F(CoupFacTest, CopiesIntoEveryRoom) {
  CoupFacE2 src;
  MetFac(src, Zebre(75, 0));  // 300 values
  CoupFac petit;
  petit.Init(src);
  ASSERT_EQ(petit.GetEtat(), kCodeRF);
  EXPECT_EQ(petit.GetIndexSurplu(), CoupFac::fSurplu->GetMaxTab());  // first element of the 500s
  EXPECT_EQ(petit.GetNbCoupure(), 300);
  CoupFacE2 retour;
  retour.Init(petit);
  EXPECT_EQ(retour.GetEtat(), kCodePA);
  EXPECT_EQ(LitFac(retour), Zebre(75, 0));
  petit.Vider();
  EXPECT_EQ(CoupFac::fSurplu->GetSuiteChainage()->GetNbTab(), 0);

  // No pool: the copy is shortened to its room and still ends.
  CoupFac::FinSurplu();
  petit.Init(src);
  EXPECT_EQ(petit.GetEtat(), kCodePA);
  EXPECT_TRUE(petit.GetTable().EstFerme());
  EXPECT_LE(petit.GetNbCoupure(), 48);
  EXPECT_EQ(Nb(765), 1);
  EXPECT_TRUE(PersIncomplet::Est());
}

TEST_F(CoupFacTest, VisiblePiecesOfASegment) {
  const int32_t uv[2][2] = {{0, F / 2}, {F, F / 2}};
  CoupFac c;
  CoupSegE s;
  c.Init(kCodeVI);
  c.GetSeg(s, uv);
  EXPECT_EQ(s.VisibleGlobal(), kCodeVI);
  MetFac(c, {VI, F / 2, F / 2, CA, F, F, F});
  c.GetSeg(s, uv);
  ASSERT_EQ(s.GetNbSousSegment(), 1);
  EXPECT_EQ(s.GetDebutSousSegment(0), 0);
  EXPECT_EQ(s.GetFinSousSegment(0), F / 2);
  // Across the diagonal half u >= v, from (0, 0) to (FULL, FULL / 2): visible from the start.
  MetFac(c, {CA, 0, F, VI, F, F, F});
  const int32_t diag[2][2] = {{0, 0}, {F, F / 2}};
  c.GetSeg(s, diag);
  EXPECT_EQ(s.GetNbSousSegment(), 1);
  EXPECT_EQ(s.GetDebutSousSegment(0), 0);
  EXPECT_EQ(s.GetFinSousSegment(0), F);
}

TEST_F(CoupFacTest, ZonesAndSmallRegions) {
  // Two visible bands on the left and on the right, a hidden one between.
  const Table deux = {VI, F / 4, F / 4, CA, 3 * (F / 4), 3 * (F / 4), VI, F, F, F};
  CoupFacE1 c;
  MetFac(c, deux);
  c.EnleveAutourDe(F / 8, F / 2);
  EXPECT_EQ(LitFac(c), (Table{VI, F / 4, F / 4, CA, 3 * (F / 4), 3 * (F / 4), CA, F, F, F}));

  MetFac(c, deux);
  CoupFacE1 dest;
  c.ExtraireUneZone(dest, kCodeVI);
  EXPECT_EQ(LitFac(c), (Table{CA, F / 4, F / 4, CA, 3 * (F / 4), 3 * (F / 4), VI, F, F, F}));
  EXPECT_EQ(LitFac(dest), (Table{VI, F / 4, F / 4, CA, 3 * (F / 4), 3 * (F / 4), CA, F, F, F}));
  CoupFac v;
  v.Init(kCodeVI);
  v.ExtraireUneZone(dest, kCodeVI);
  EXPECT_EQ(v.GetEtat(), kCodeCA);
  EXPECT_EQ(dest.GetEtat(), kCodeVI);

  MetFac(c, {VI, F / 10, F / 10, CA, F / 2, F / 2, VI, F, F, F});
  c.CacherPetiteFacette();
  EXPECT_EQ(c.GetTable().Val()[0], CA);
  EXPECT_EQ(c.GetNbSousFacetteVI(), 1);
}

TEST_F(CoupFacTest, HorizontalOutlinePieces) {
  CoupFacE1 c;
  MetFac(c, {VI, F / 2, F / 2, CA, F, F, F / 2, CA, F, F, F});
  EXPECT_EQ(c.GetNbContourH(), 2);
  int32_t ruban, v, p[4];
  ASSERT_EQ(c.GetFirstSegH(ruban, v, p, 2), 1);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], F / 2);
  ASSERT_EQ(c.GetNextSegH(ruban, v, p, 2), 1);
  EXPECT_EQ(v, F / 2);
  EXPECT_EQ(p[1], F / 2);
  EXPECT_EQ(c.GetNextSegH(ruban, v, p, 2), 0);
  EXPECT_EQ(v, F);
  EXPECT_EQ(ruban, 0);
}

// The positions a far face gives just outside the square make tables whose lines or top pass FULL:
// the walks over them stay within their strips and their room.
TEST_F(CoupFacTest, PositionsOutsideTheSquare) {
  CoupFac c;  // room 48, on the stack
  // A strip whose top passes FULL: the walk over its outline does not look for a strip above it.
  MetFac(c, {VI, F, 0, CA, F, F, F + 1});
  EXPECT_EQ(c.GetNbContourH(), 1);  // the bottom side
  int32_t ruban, v, p[8];
  EXPECT_EQ(c.GetFirstSegH(ruban, v, p, 4), 1);
  EXPECT_EQ(c.GetNextSegH(ruban, v, p, 4), 0);
  EXPECT_EQ(v, F);
  // A strip with no end line in its room: the walk ends at the room's last line.
  Table sansFin;
  for (int32_t i = 0; i < 16; ++i) sansFin.insert(sansFin.end(), {i % 2 ? CA : VI, i + 1, i + 1});
  MetFac(c, sansFin);
  EXPECT_GE(c.GetNbContourH(), 1);

  // A line reaching past the right side, merged with a table whose end line it crosses: the output
  // strip ends at the end line, within both sub-strips.
  CoupFacE1 a, b;
  MetFac(a, {VI, F, F + 115, CA, F, F, F});
  MetFac(b, {VI, 0, 0, VI, F, F, F});
  for (CodeVue cle : {kCodeVI, kCodeCA}) {
    DecoupFac r;
    r.Fusion(a.GetTable(), b.GetTable(), cle);
    EXPECT_TRUE(r.EstFerme());
    r.FusionConcave(a.GetTable(), b.GetTable());
    EXPECT_TRUE(r.EstFerme());
  }
}

// Random faces cut by random planes and merged by union, intersection and exclusive or, checked at
// sample points (away from every plane's trace) against the same combination of the planes' sides.
TEST_F(CoupFacTest, RandomMergesMatchPointSamples) {
  std::mt19937 alea(2029);
  std::uniform_real_distribution<double> x(0.0, 1000.0), n(-1.0, 1.0);
  int32_t verifies = 0, maxNb = 0;
  const XPoint3 coins[4] = {P(0, 0), P(1000, 0), P(0, 1000), P(1000, 1000)};
  for (int tour = 0; tour < 150; ++tour) {
    XPlan plans[8];
    int ops[8];  // 0 union, 1 intersection, 2 exclusive or
    const int nb = 2 + static_cast<int>(alea() % 7);
    CoupFac acc;  // room 48: long tables go to the pools
    for (int k = 0; k < nb; ++k) {
      XVecteur3 dir(n(alea), n(alea), 0.0);
      dir.Normer(1000.0);
      plans[k] = XPlan(P(x(alea), x(alea)), dir);
      ops[k] = static_cast<int>(alea() % 3);
      CoupFacE1 cut;
      cut.InitCoup(coins, plans[k]);
      if (k == 0)
        acc.Init(cut);
      else if (ops[k] == 2)
        acc.AjouterConcave(cut);
      else
        acc.AjouterPA(cut, ops[k] == 0 ? kCodeVI : kCodeCA);
    }
    if (acc.VisibleGlobal() != kCodePA) continue;
    DecoupFac& t = acc.GetTable();
    ASSERT_TRUE(t.EstFerme()) << "round " << tour;
    maxNb = std::max(maxNb, t.GetNbCoupure());
    for (int e = 0; e < 200; ++e) {
      const XPoint3 p = P(x(alea), x(alea));
      bool loin = true, attendu = false;
      for (int k = 0; k < nb; ++k) {
        const double d = plans[k] * p / 1000.0;
        loin = loin && std::fabs(d) > 0.01;
        const bool vu = d > 0.0;
        if (k == 0)
          attendu = vu;
        else if (ops[k] == 0)
          attendu = attendu || vu;
        else if (ops[k] == 1)
          attendu = attendu && vu;
        else
          attendu = attendu != vu;
      }
      if (!loin) continue;
      CoupElem r;
      ASSERT_TRUE(t.GetSousFacette(r, static_cast<int32_t>(p.x / 1000.0 * F),
                                   static_cast<int32_t>(p.y / 1000.0 * F)));
      ASSERT_EQ(r.fTag == kCodeVI, attendu) << "round " << tour << " at " << p.x << ", " << p.y;
      ++verifies;
    }
  }
  EXPECT_GT(verifies, 10000);
  EXPECT_GT(maxNb, 48);  // some tables lived in the pools
  EXPECT_EQ(Nb(759) + Nb(245) + Nb(240) + Nb(238) + Nb(239), 0);
  EXPECT_FALSE(PersIncomplet::Est());
}

}  // namespace
