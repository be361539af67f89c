// Segment visibility records: merges as tables of fixed-point lists, cuts by a plane, shortening,
// the move to the pool and back, and a random check of the merges against a plain set of cells.
#include <gtest/gtest.h>

#include <bitset>
#include <random>
#include <vector>

#include "SurpluTest.h"
#include "geometry/LPlan.h"
#include "geometry/Point3.h"

namespace {

using Liste = std::vector<int32_t>;
// Values alternate between the start and the end of a visible piece, and FULL closes the list. A
// start at FULL opens nothing, so (FULL) alone is wholly hidden, while (0, FULL) is one piece over
// the whole length.
const Liste kVI = {0, FULL};
const Liste kCA = {FULL};

// Sets a record from a list; (0, FULL) and (FULL) stand for the uniform states.
void MetSeg(CoupSeg& s, const Liste& l) {
  if (l == kVI)
    s.Init(kCodeVI);
  else if (l == kCA)
    s.Init(kCodeCA);
  else
    s.InitTable(l.data(), static_cast<int32_t>(l.size()));
}

// The record read back as a list, uniform states as above.
Liste LitSeg(CoupSeg& s) {
  // The global code is asked first, so the table is read only when the record is neither wholly
  // visible nor wholly hidden.
  const CodeVue e = s.VisibleGlobal();
  if (e == kCodeVI) return kVI;
  if (e == kCodeCA) return kCA;
  const int32_t n = s.GetNbCoupure();
  const int32_t* v = s.GetValeurs();
  return Liste(v, v + n);
}

// Union and intersection share AjouterPA, told apart by the code passed (kCodeVI or kCodeCA);
// exclusive or goes through AjouterConcave.
enum Op { kUnion, kInter, kXor };

struct CasFusionSeg {
  const char* nom;
  Liste a, b;
  Op op;
  Liste attendu;
};

class CoupSegTest : public SurpluTest {};

// Lists with an odd count end hidden, those with an even count end visible. In "xor overlap",
// 0.2-0.5 against 0.4-0.8 leaves 0.2-0.4 and 0.5-0.8, closed by FULL: five values.
TEST_F(CoupSegTest, MergesOfTwoLists) {
  const CasFusionSeg cas[] = {
      {"overlap union",
       {Fr(0.2), Fr(0.5), FULL},
       {Fr(0.4), Fr(0.8), FULL},
       kUnion,
       {Fr(0.2), Fr(0.8), FULL}},
      {"overlap inter",
       {Fr(0.2), Fr(0.5), FULL},
       {Fr(0.4), Fr(0.8), FULL},
       kInter,
       {Fr(0.4), Fr(0.5), FULL}},
      {"touching union joins", {0, Fr(0.5), FULL}, {Fr(0.5), FULL}, kUnion, kVI},
      {"touching inter is no piece", {0, Fr(0.5), FULL}, {Fr(0.5), FULL}, kInter, kCA},
      {"one unit apart union", {0, 500, FULL}, {501, FULL}, kUnion, {0, 500, 501, FULL}},
      {"one unit overlap inter", {0, 501, FULL}, {500, FULL}, kInter, {500, 501, FULL}},
      {"VI inter list copies", kVI, {Fr(0.3), Fr(0.6), FULL}, kInter, {Fr(0.3), Fr(0.6), FULL}},
      {"CA union list copies", kCA, {Fr(0.3), Fr(0.6), FULL}, kUnion, {Fr(0.3), Fr(0.6), FULL}},
      {"CA other under CA", {Fr(0.3), Fr(0.6), FULL}, kCA, kInter, kCA},
      {"VI other under VI", {Fr(0.3), Fr(0.6), FULL}, kVI, kUnion, kVI},
      {"xor overlap",
       {Fr(0.2), Fr(0.5), FULL},
       {Fr(0.4), Fr(0.8), FULL},
       kXor,
       {Fr(0.2), Fr(0.4), Fr(0.5), Fr(0.8), FULL}},
      {"xor with VI is complement",
       {Fr(0.2), Fr(0.5), FULL},
       kVI,
       kXor,
       {0, Fr(0.2), Fr(0.5), FULL}},
      {"xor with itself", {Fr(0.2), Fr(0.5), FULL}, {Fr(0.2), Fr(0.5), FULL}, kXor, kCA},
      {"pieces to the end",
       {Fr(0.1), Fr(0.2), Fr(0.7), FULL},
       {Fr(0.15), Fr(0.8), FULL},
       kUnion,
       {Fr(0.1), FULL}},
  };
  for (const CasFusionSeg& c : cas) {
    SCOPED_TRACE(c.nom);
    CoupSeg a;
    CoupSegE b;
    MetSeg(a, c.a);
    MetSeg(b, c.b);
    if (c.op == kXor)
      a.AjouterConcave(b);
    else
      a.AjouterPA(b, c.op == kUnion ? kCodeVI : kCodeCA);
    EXPECT_EQ(LitSeg(a), c.attendu);
    // The three-operand form writes the same.
    CoupSegE x, y, r;
    // Operands are set afresh because the in-place merge above has overwritten a.
    MetSeg(x, c.a);
    MetSeg(y, c.b);
    if (c.op == kXor)
      r.FusionConcave(x, y);
    else
      r.AjouterPA(x, y, c.op == kUnion ? kCodeVI : kCodeCA);
    EXPECT_EQ(LitSeg(r), c.attendu);
  }
  EXPECT_EQ(Total(), 0);
}

TEST_F(CoupSegTest, ComplementAndSmallPieces) {
  CoupSeg s;
  s.Init(Fr(0.3), Fr(0.6), FULL);
  // Complementing toggles a leading 0: the first call adds it, the second takes it away, and the
  // other values stay put.
  s.Inverser();
  EXPECT_EQ(LitSeg(s), (Liste{0, Fr(0.3), Fr(0.6), FULL}));
  s.Inverser();
  EXPECT_EQ(LitSeg(s), (Liste{Fr(0.3), Fr(0.6), FULL}));

  // A list already filling its room is complemented in the pool instead of being left as it was.
  CoupSeg plein;
  // Four values fill the record, and the complement needs a fifth for the leading 0, hence the
  // kCodeRF state expected below.
  MetSeg(plein, {Fr(0.1), Fr(0.2), Fr(0.3), FULL});
  plein.Inverser();
  EXPECT_EQ(plein.GetEtat(), kCodeRF);
  EXPECT_EQ(LitSeg(plein), (Liste{0, Fr(0.1), Fr(0.2), Fr(0.3), FULL}));
  EXPECT_EQ(Nb(224), 0);

  CoupSegE k;
  // The piece 0-5 is dropped while 100-FULL stays; the next list shows that a piece 11 units long
  // is kept.
  MetSeg(k, {0, 5, 100, FULL});
  k.KillPetitSeg();
  EXPECT_EQ(LitSeg(k), (Liste{100, FULL}));
  MetSeg(k, {Fr(0.5), Fr(0.5) + 11, FULL});
  k.KillPetitSeg();
  EXPECT_EQ(LitSeg(k), (Liste{Fr(0.5), Fr(0.5) + 11, FULL}));

  CoupSeg u;
  u.Init(kCodeVI);
  EXPECT_EQ(u.GetNbSousSegment(), 1);
  EXPECT_EQ(u.GetDebutSousSegment(0), 0);
  EXPECT_EQ(u.GetFinSousSegment(0), FULL);
  u.Init(kCodeCA);
  EXPECT_EQ(u.GetNbSousSegment(), 0);
  // Init without an argument reads as wholly hidden, with no piece.
  u.Init();
  EXPECT_EQ(u.GetNbSousSegment(), 0);
  EXPECT_EQ(u.VisibleGlobal(), kCodeCA);
}

TEST_F(CoupSegTest, CutByOnePlane) {
  // Only x matters to this plane, so the differing y values of the ends change nothing. From 10 to
  // -30 the crossing lies at 10/40 = 0.25 of the length; from -30 to 10 it lies at 30/40 = 0.75.
  // An end on the plane takes the side of the other end, and a segment lying in the plane is
  // visible.
  const XPlan q(P(0, 0, 0), XVecteur3(1000, 0, 0));  // visible for x > 0
  struct Cas {
    double x1, x2;
    Liste attendu;
  } cas[] = {
      {0, -10, kCA},
      {0, 10, kVI},
      {0, 0, kVI},
      {-5, -1, kCA},
      {10, -30, {0, Fr(0.25), FULL}},
      {-30, 10, {Fr(0.75), FULL}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.x1);
    CoupSeg s;
    s.InitCoup(P(c.x1, 3, 0), P(c.x2, 7, 0), q);
    EXPECT_EQ(LitSeg(s), c.attendu);
    // The same cut through the integer points and plane; the x values of the table are whole, so
    // the casts lose nothing.
    LPlan l(Point3(0, 0, 0), Vecteur3(1000, 0, 0));
    CoupSeg t;
    t.InitCoup(Point3(static_cast<int32_t>(c.x1), 3, 0), Point3(static_cast<int32_t>(c.x2), 7, 0),
               l);
    EXPECT_EQ(LitSeg(t), c.attendu);
  }
}

TEST_F(CoupSegTest, ShorteningKeepsTheStateAtTheEnd) {
  // Both settings are needed: with growth still allowed, an empty pool could gain an element and
  // the copy would not be shortened.
  TableM::SetCroissanceMax(0);
  PlaceSeg(0);  // no pool element: the copy is shortened
  // Seven values end hidden, so the short form must keep an odd count: three fit in the room of
  // four, and 1-6 covers the three pieces and the gaps between them. Eight values end visible, so
  // four are kept: 1-2 and 7-FULL survive, and the pieces 3-4 and 5-6 are lost.
  const Liste sept = {1, 2, 3, 4, 5, 6, FULL};
  const Liste huit = {1, 2, 3, 4, 5, 6, 7, FULL};
  CoupSegE src;
  CoupSeg s;
  MetSeg(src, sept);
  s.Init(src);
  EXPECT_EQ(LitSeg(s), (Liste{1, 6, FULL}));
  EXPECT_EQ(Nb(229), 1);
  MetSeg(src, huit);
  s.Init(src);
  EXPECT_EQ(LitSeg(s), (Liste{1, 2, 7, FULL}));
  EXPECT_TRUE(PersIncomplet::Est());
}

TEST_F(CoupSegTest, LongListsMoveToThePoolAndBack) {
  CoupSeg a;
  CoupSegE b;
  // Four values united with the separate piece 0.3-0.4 make six, more than the record's own room.
  MetSeg(a, {Fr(0.1), Fr(0.2), Fr(0.5), FULL});
  MetSeg(b, {Fr(0.3), Fr(0.4), FULL});
  a.AjouterPA(b, kCodeVI);
  ASSERT_EQ(a.GetEtat(), kCodeRF);
  EXPECT_EQ(a.GetIndexSurplu(), 0);
  EXPECT_EQ(LitSeg(a), (Liste{Fr(0.1), Fr(0.2), Fr(0.3), Fr(0.4), Fr(0.5), FULL}));
  CoupSegE grand;
  // The larger record takes the six values into its own table, so its state is kCodePA and not
  // kCodeRF.
  grand.Init(a);
  EXPECT_EQ(grand.GetEtat(), kCodePA);
  EXPECT_EQ(LitSeg(grand), LitSeg(a));
  // Replacing the content gives the element back.
  a.Init(kCodeVI);
  EXPECT_EQ(CoupSeg::fSurplu->GetNbTab(), 0);
  EXPECT_FALSE(PersIncomplet::Est());
}

// The grid of the random check: 256 cells of the length; a list of cell boundaries is visible on a
// cell when an odd number of its values lie at or below the cell's middle.
constexpr int kCellules = 256;
using Cellules = std::bitset<kCellules>;
constexpr int32_t kPas = FULL / kCellules;

Cellules Modele(CoupSeg& s) {
  const Liste l = LitSeg(s);
  Cellules c;
  for (int k = 0; k < kCellules; ++k) {
    // Sampling at the middle keeps the test point off the cell boundaries, and FULL lies beyond
    // the last middle, so it is not counted.
    const int64_t milieu = static_cast<int64_t>(k) * kPas + kPas / 2;
    int n = 0;
    for (int32_t v : l) n += v <= milieu ? 1 : 0;
    // With (kPas, 3 * kPas, FULL), cell 0 counts no value and is hidden, cells 1 and 2 count one
    // and are visible, and cell 3 counts two and is hidden again.
    c[k] = n % 2 == 1;
  }
  return c;
}

::testing::AssertionResult BienForme(CoupSeg& s) {
  const CodeVue e = s.VisibleGlobal();
  if (e == kCodeVI || e == kCodeCA) return ::testing::AssertionSuccess();
  const Liste l = LitSeg(s);
  if (l.empty() || l.back() != FULL) return ::testing::AssertionFailure() << "not closed";
  // Equal neighbours are refused too, since they would bound an empty piece or gap. The loop stops
  // before the closing value, already compared with FULL.
  for (std::size_t i = 1; i + 1 < l.size(); ++i)
    if (l[i] <= l[i - 1]) return ::testing::AssertionFailure() << "not ascending at " << i;
  return ::testing::AssertionSuccess();
}

TEST_F(CoupSegTest, RandomMergesMatchCellSets) {
  // A fixed seed makes a failing round repeatable.
  std::mt19937 alea(29);
  PlaceSeg(4);  // few elements: long lists grow the pool
  CoupSeg acc;  // room 4: most results live in the pool
  acc.Init(kCodeCA);
  Cellules modele;
  for (int tour = 0; tour < 3000; ++tour) {
    // A random list on the grid.
    Cellules c;
    const int nb = 1 + static_cast<int>(alea() % 60);
    for (int i = 0; i < nb; ++i) {
      const int a = static_cast<int>(alea() % kCellules);
      const int b = a + 1 + static_cast<int>(alea() % 3);
      // Runs are one to three cells long, may overlap, and are clipped at the last cell.
      for (int k = a; k < b && k < kCellules; ++k) c[k] = true;
    }
    Liste l;
    for (int k = 0; k <= kCellules; ++k) {
      const bool avant = k > 0 && c[k - 1];
      const bool apres = k < kCellules && c[k];
      // A value is written wherever visibility changes, the outside counting as hidden: cells 1
      // and 2 give kPas and 3 * kPas. The last boundary is written as FULL itself, so it does not
      // depend on the division being exact.
      if (avant != apres) l.push_back(k == kCellules ? FULL : k * kPas);
    }
    // A run reaching the last cell has already written FULL; a second one would break the count.
    if (l.empty() || l.back() != FULL) l.push_back(FULL);
    CoupSegE x;
    MetSeg(x, c.all() ? kVI : l);
    switch (alea() % 5) {
      case 0:
      case 1:
        acc.AjouterPA(x, kCodeVI);
        modele |= c;
        break;
      case 2:
        acc.AjouterPA(x, kCodeCA);
        modele &= c;
        break;
      case 3:
        acc.AjouterConcave(x);
        modele ^= c;
        break;
      default:
        // The random list is not used here: record and model are both complemented.
        acc.Inverser();
        modele.flip();
        break;
    }
    // The form is checked first because the model counts values without looking at their order.
    // The result carries over to the next round, so the test stops at the first mismatch.
    ASSERT_TRUE(BienForme(acc)) << "round " << tour;
    ASSERT_EQ(Modele(acc), modele) << "round " << tour;
  }
  // Without this, the rounds could pass with the growth of the pool never exercised.
  EXPECT_GT(TableM::GetNbCroissance(), 0);
  acc.Vider();
  EXPECT_EQ(CoupSeg::fSurplu->GetNbTab(), 0);
  EXPECT_FALSE(PersIncomplet::Est());
  EXPECT_EQ(Total(), 0);
}

}  // namespace
