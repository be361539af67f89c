// Blocks built from their histories: walls of each alignment, walls of a given length, sloping
// clicks, blocks placed by a reference point, triangle thirds, quadrilaterals, rotated copies, the
// replay after a referenced element moved, and the histories that do not rebuild.
#include <gtest/gtest.h>

#include <cmath>

#include "BlocEssai.h"
#include "geometry/TMatrice4.h"

using building_essai::BaseBlocs;
using building_essai::Coins;
using building_essai::Libre;
using building_essai::Proche;
using building_essai::Vecteur;

namespace {

// Mur builds the seven-parameter wall history shared by these tests and hands it to AjouterHisto,
// which runs it once before the block enters the database. The result in r is therefore that of
// the first run, and the corners read through GetBloc are already built.
class BlocHistoTest : public BaseBlocs {
 protected:
  // A wall from p1 to p2 with thickness 40000, height 250000 and the work-plane normal up.
  uint32_t Mur(uint32_t fn, const XPoint3& p1, const XPoint3& p2, double align, double longueur = 0,
               int16_t* r = nullptr, double pente = 0) {
    // Parameters are read by position: thickness first, height third, alignment fourth, given
    // length fifth and slope last.
    return AjouterHisto(fn, {Libre(p1), Libre(p2), Vecteur(XVecteur3(0, 0, 1000))},
                        {40000, 0, 250000, align, longueur, 0, pente}, r);
  }
};

// The clicks run along +X, so the alignment shows in y alone: with a thickness of 40000, 1 puts it
// all on the +Y side of the clicked line, 2 puts 20000 on each side and 3 puts it all on the -Y
// side.
TEST_F(BlocHistoTest, WallOfEachAlignmentHasExactCorners) {
  struct Cas {
    double align;
    double y01, y23;  // y of bottom corners 0-1 and 2-3
  } const cas[] = {{1, 40000, 0}, {2, 20000, -20000}, {3, 0, -40000}};
  for (const Cas& c : cas) {
    // Starts at a value that is neither success (0) nor refusal (-1), so the check below cannot
    // pass on the initial value.
    int16_t r = -2;
    const uint32_t id = Mur(kFnBlocMur, XPoint3(0, 0, 0), XPoint3(100000, 0, 0), c.align, 0, &r);
    EXPECT_EQ(r, 0);
    Bloc* b = GetBloc(id);
    const XPoint3 bas[4] = {XPoint3(0, c.y01, 0), XPoint3(100000, c.y01, 0),
                            XPoint3(100000, c.y23, 0), XPoint3(0, c.y23, 0)};
    for (uint32_t i = 0; i < 4; ++i) {
      EXPECT_TRUE(Proche(b->PtBas(i), bas[i])) << "alignment " << c.align << " corner " << i;
      EXPECT_TRUE(Proche(b->PtHaut(i), bas[i] + XVecteur3(0, 0, 250000)));
    }
    // The mask keeps the low 18 bits, which must all be set on a newly built wall; higher bits are
    // left out of the comparison.
    EXPECT_EQ(b->GetVisibilite() & 0x3FFFF, 0x3FFFFu);
    EXPECT_TRUE(b->HasHistorique());
    base.Unlock();
  }
}

// The second click is 50000 higher, so the bottom edge climbs from 0 to 50000. The upright edges
// must still be exactly (0, 0, 250000): the height is taken along the work-plane normal, not
// square to the rising base.
TEST_F(BlocHistoTest, ClicksAtTwoHeightsGiveARisingWallWithVerticalEdges) {
  const uint32_t id = Mur(kFnBlocMur, XPoint3(0, 0, 0), XPoint3(100000, 0, 50000), 2);
  Bloc* b = GetBloc(id);
  EXPECT_NEAR(b->PtBas(0).z, 0, 1e-6);
  EXPECT_NEAR(b->PtBas(1).z, 50000, 1e-6);
  for (uint32_t i = 0; i < 4; ++i) {
    const XVecteur3 v = b->PtHaut(i) - b->PtBas(i);
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, 0, 1e-6);
    EXPECT_NEAR(v.z, 250000, 1e-6);
  }
}

// The clicks give the direction and the fifth parameter gives the length. The centred form spreads
// 30000 about the middle of the clicks, 5000 - 15000 = -10000 to 5000 + 15000 = 20000; the other
// form starts at the first click and runs to 30000. The y of 20000 is half the thickness, from
// alignment 2.
TEST_F(BlocHistoTest, WallsOfAGivenLength) {
  const uint32_t c = Mur(kFnBloc2PtCentre, XPoint3(0, 0, 0), XPoint3(10000, 0, 0), 2, 30000);
  EXPECT_TRUE(Proche(GetBloc(c)->PtBas(0), XPoint3(-10000, 20000, 0)));
  EXPECT_TRUE(Proche(GetBloc(c)->PtBas(1), XPoint3(20000, 20000, 0)));
  const uint32_t d = Mur(kFnBloc2PtDebut, XPoint3(0, 0, 0), XPoint3(10000, 0, 0), 2, 30000);
  EXPECT_TRUE(Proche(GetBloc(d)->PtBas(0), XPoint3(0, 20000, 0)));
  EXPECT_TRUE(Proche(GetBloc(d)->PtBas(1), XPoint3(30000, 20000, 0)));
}

// Histories that do not rebuild answer -1 and leave the corners as they were.
TEST_F(BlocHistoTest, RefusedHistoriesLeaveTheBlockAsItWas) {
  // A default block gives the expected corners: Ajouter adds the element even when its history was
  // refused, so the untouched corners can be read back.
  const Bloc vide;
  int16_t r = 0;
  // Clicks only 3 apart are refused as a wall, and the block then no longer reports a history.
  uint32_t id = Mur(kFnBlocMur, XPoint3(0, 0, 0), XPoint3(3, 0, 0), 2, 0, &r);
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(Coins(*GetBloc(id)) == Coins(vide));
  EXPECT_FALSE(GetBloc(id)->HasHistorique());

  // A length of 0 is refused here, although kFnBlocMur accepts the same 0 because it takes its
  // length from the clicks.
  Mur(kFnBloc2PtDebut, XPoint3(0, 0, 0), XPoint3(10000, 0, 0), 2, 0, &r);
  EXPECT_EQ(r, -1);
  Mur(kFnBlocMur, XPoint3(0, 0, 0), XPoint3(10000, 0, 0), 7, 0, &r);  // unknown alignment
  EXPECT_EQ(r, -1);
  // A missing parameter.
  AjouterHisto(kFnBlocMur, {Libre(XPoint3()), Libre(XPoint3(10000, 0, 0)), Vecteur({0, 0, 1})},
               {40000, 0, 250000}, &r);
  EXPECT_EQ(r, -1);
  AjouterHisto(1002, {}, {}, &r);
  EXPECT_EQ(r, -1);
  // Three points on a line make no triangle.
  id = AjouterHisto(kFnBloc3Pt,
                    {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(1000, 0, 0)),
                     Libre(XPoint3(2000, 0, 0)), Vecteur({0, 0, 1000})},
                    {0, 1000, 0}, &r);
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(Coins(*GetBloc(id)) == Coins(vide));
}

TEST_F(BlocHistoTest, ReferencePointBlock) {
  // k selects the reference point to place on the click and w is the rotation in hundredths of a
  // degree; the 100000 between them is the length.
  auto centre = [&](double k, double w) {
    int16_t r = -2;
    const uint32_t id =
        AjouterHisto(kFnBlocCentre, {Libre(XPoint3(1000, 2000, 0)), Vecteur({0, 0, 1000})},
                     {40000, 0, 250000, k, 100000, w, 0, 0}, &r);
    return std::make_pair(id, r);
  };
  auto [id, r] = centre(20, 0);
  ASSERT_EQ(r, 0);
  XPoint3 p;
  GetBloc(id)->GetPt(&p, 20);
  EXPECT_TRUE(Proche(p, XPoint3(1000, 2000, 0)));
  EXPECT_EQ(GetBloc(id)->GetLongeur(), 100000);
  EXPECT_NEAR(GetBloc(id)->PtBas(1).x - GetBloc(id)->PtBas(0).x, 100000, 1e-6);

  std::tie(id, r) = centre(20, 9000);  // 90 degrees: the length along +Y
  EXPECT_NEAR(GetBloc(id)->PtBas(1).y - GetBloc(id)->PtBas(0).y, 100000, 1e-6);
  EXPECT_NEAR(GetBloc(id)->PtBas(1).x, GetBloc(id)->PtBas(0).x, 1e-6);

  // The reference code is not the corner index: 3 lands on bottom corner 0 and 1 on bottom corner
  // 2.
  std::tie(id, r) = centre(3, 0);  // C on bottom corner 0
  EXPECT_TRUE(Proche(GetBloc(id)->PtBas(0), XPoint3(1000, 2000, 0)));
  std::tie(id, r) = centre(1, 0);  // C on bottom corner 2
  EXPECT_TRUE(Proche(GetBloc(id)->PtBas(2), XPoint3(1000, 2000, 0)));

  std::tie(id, r) = centre(5, 0);  // no such reference
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(Coins(*GetBloc(id)) == Coins(Bloc()));
}

// Each pass starts from another vertex but keeps the cyclic order, so the winding is the same for
// all three blocks. Corner 0 must be that vertex and corner 2 the centroid, (90000 / 3, 60000 / 3)
// = (30000, 20000), shared by the three.
TEST_F(BlocHistoTest, TriangleThirdsTileTheTriangle) {
  const XPoint3 p[3] = {XPoint3(0, 0, 0), XPoint3(90000, 0, 0), XPoint3(0, 60000, 0)};
  double aire = 0;
  for (int k = 0; k < 3; ++k) {
    int16_t r = -2;
    const uint32_t id = AjouterHisto(
        kFnBloc3Pt,
        {Libre(p[k]), Libre(p[(k + 1) % 3]), Libre(p[(k + 2) % 3]), Vecteur({0, 0, 1000})},
        {0, 10000, 0}, &r);
    ASSERT_EQ(r, 0);
    Bloc* b = GetBloc(id);
    EXPECT_TRUE(Proche(b->PtBas(0), p[k]));
    EXPECT_TRUE(Proche(b->PtBas(2), XPoint3(30000, 20000, 0)));
    EXPECT_TRUE(Proche(b->PtHaut(2), XPoint3(30000, 20000, 10000)));
    const XVecteur3 d1 = b->PtBas(2) - b->PtBas(0), d2 = b->PtBas(3) - b->PtBas(1);
    // Half the cross product of the diagonals is the area of a flat quadrilateral; z alone is
    // enough because the base lies in z = 0, and fabs removes the effect of the winding.
    aire += std::fabs((d1 ^ d2).z) / 2;
  }
  EXPECT_NEAR(aire, 90000.0 * 60000.0 / 2, 1);
}

TEST_F(BlocHistoTest, BlocksBetweenTheWorkPlaneAndTheirOwnPlane) {
  // A quadrilateral under a sloping roof plane, from the work plane z = 0.
  const XPoint3 q[4] = {XPoint3(0, 0, 100000), XPoint3(0, 50000, 150000),
                        XPoint3(80000, 50000, 150000), XPoint3(80000, 0, 100000)};
  const XPoint3 plat[4] = {XPoint3(0, 0, 0), XPoint3(0, 50000, 0), XPoint3(80000, 50000, 0),
                           XPoint3(80000, 0, 500)};
  int16_t r = -2;
  uint32_t id = AjouterHisto(kFnBloc4PtBF,
                             {Libre(q[0]), Libre(q[1]), Libre(q[2]), Libre(q[3]),
                              Libre(XPoint3(0, 0, 0)), Vecteur({0, 0, 1000})},
                             {0}, &r);
  ASSERT_EQ(r, 0);
  // The clicked points, all on the plane z = 100000 + y, become the top ring, and the bottom ring
  // lies straight below them on the work plane.
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(Proche(GetBloc(id)->PtHaut(i), q[i], 1e-6));
    EXPECT_NEAR(GetBloc(id)->PtBas(i).z, 0, 1e-6);
  }
  // The fixed-level form projects the fourth point onto the plane of the first three.
  id = AjouterHisto(
      kFnBloc4Pt,
      {Libre(plat[0]), Libre(plat[1]), Libre(plat[2]), Libre(plat[3]), Vecteur({0, 0, 1000})},
      {1000, 5000, 0}, &r);
  ASSERT_EQ(r, 0);
  // The fourth point's z of 500 is dropped by the projection to 0; the first parameter then lifts
  // the base to 1000 and the second adds 5000 for the top at 6000.
  EXPECT_TRUE(Proche(GetBloc(id)->PtBas(3), XPoint3(80000, 0, 1000), 1e-6));
  EXPECT_TRUE(Proche(GetBloc(id)->PtHaut(3), XPoint3(80000, 0, 6000), 1e-6));
}

// The axis point carries the source block's ID, and the copy takes its shape, composition and
// colour from that block, since no parameter holds them.
TEST_F(BlocHistoTest, RotatedCopyAndItsMissingSource) {
  const uint32_t s = AjouterBoite(XPoint3(0, 0, 0), XPoint3(1000, 2000, 3000));
  GetBloc(s)->SetComposition(12);
  GetBloc(s)->SetCouleur(0x00FF00);
  base.Unlock();
  PntC axe = Vecteur({0, 0, 1000});
  axe.SetId1(s);
  int16_t r = -2;
  const uint32_t id =
      AjouterHisto(kFnBlocRotVal, {axe, Libre(XPoint3(0, 0, 0))}, {9000, 100, 200}, &r);
  ASSERT_EQ(r, 0) << building_essai::DernierBug();
  Bloc* b = GetBloc(id);
  // A quarter turn takes source corner (1000, 2000) to (-2000, 1000). The second parameter lifts
  // the whole block by 100 and the third raises only the top by 200 more, so the top goes from
  // 3000 to 3300.
  EXPECT_TRUE(Proche(b->PtBas(2), XPoint3(-2000, 1000, 100), 1e-6));
  EXPECT_TRUE(Proche(b->PtHaut(2), XPoint3(-2000, 1000, 3300), 1e-6));
  EXPECT_EQ(b->GetComposition(), 12u);
  EXPECT_EQ(b->GetCouleur(1), 0x00FF00u);
  base.Unlock();

  base.GetElemBase(s)->FlagON(kElemTue);
  axe.SetId1(999);
  AjouterHisto(kFnBlocRotVal, {axe, Libre(XPoint3(0, 0, 0))}, {9000, 0, 0}, &r);
  EXPECT_EQ(r, -1);
}

// A block with a history moves its construction points; the corners follow at the next replay.
TEST_F(BlocHistoTest, MovingABlockWithHistoryMovesItsHistory) {
  const uint32_t id = Mur(kFnBlocMur, XPoint3(0, 0, 0), XPoint3(100000, 0, 0), 2);
  TMatrice4 m;
  m.SetTranslate(0, 0, 5000);
  GetBloc(id)->ModifierElem(&m, 0);
  // Unlike a block without history, whose corners move at once, this one still has its old corners
  // until ExecuteHistorique rebuilds them from the shifted points.
  EXPECT_EQ(GetBloc(id)->PtBas(0).z, 0);
  base.Unlock();
  ASSERT_EQ(base.ExecuteHistorique(id), 0);
  EXPECT_TRUE(Proche(GetBloc(id)->PtBas(0), XPoint3(0, 20000, 5000)));
}

// A wall whose first click is a corner of another block follows that block when it moves.
TEST_F(BlocHistoTest, ReplayFollowsAMovedReferencedPoint) {
  const uint32_t a = AjouterBoite(XPoint3(0, 0, 0), XPoint3(1000, 1000, 1000));
  PntC coin;
  const XPoint3 p2(1000, 1000, 0);
  // The point holds both a position and a reference to corner 2 of block a, so a replay can find
  // it again after a has moved.
  coin.Init(eSommet, &p2, a, 2, 0, 0);
  const uint32_t mur =
      AjouterHisto(kFnBlocMur, {coin, Libre(XPoint3(50000, 1000, 0)), Vecteur({0, 0, 1000})},
                   {20000, 0, 250000, 3, 0, 0, 0});
  // Alignment 3 adds no offset to corners 0 and 1, so corner 0 falls exactly on the referenced
  // point.
  EXPECT_TRUE(Proche(GetBloc(mur)->PtBas(0), XPoint3(1000, 1000, 0)));
  base.Unlock();

  TMatrice4 m;
  m.SetTranslate(-5000, 0, 0);
  GetBloc(a)->ModifierElem(&m, 1);
  base.Unlock();
  ASSERT_EQ(base.ExecuteHistorique(mur), 0);
  // The referenced corner went from x = 1000 to -4000 while the free second click stayed at 50000,
  // so the wall stretches instead of sliding with the block.
  EXPECT_TRUE(Proche(GetBloc(mur)->PtBas(0), XPoint3(-4000, 1000, 0)));
  EXPECT_TRUE(Proche(GetBloc(mur)->PtBas(1), XPoint3(50000, 1000, 0)));
  EXPECT_TRUE(GetBloc(mur)->HasHistorique());
}

}  // namespace
