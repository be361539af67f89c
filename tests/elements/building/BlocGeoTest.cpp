// The block's hexahedron: reference points, planes and sizes, the topology tables, the coherence
// check and its anomaly codes, and the editing core (faces moved onto planes).
#include <gtest/gtest.h>

#include <cmath>

#include "BlocEssai.h"
#include "database/Historique.h"
#include "geometry/TMatrice4.h"
#include "geometry/XPlan.h"

using building_essai::Coins;
using building_essai::DernierBug;
using building_essai::Proche;

namespace {

class BlocGeoTest : public ::testing::Test {
 protected:
  void SetUp() override { gBilanPers.Init(); }
  Bloc b{XPoint3(0, 0, 0), XPoint3(100, 200, 300)};
};

TEST_F(BlocGeoTest, ReferencePointsSizesAndNormalsOfABox) {
  XPoint3 p;
  ASSERT_EQ(b.GetPt(&p, 26), 0);
  EXPECT_TRUE(Proche(p, XPoint3(50, 100, 150)));
  b.GetPt(&p, 9);
  EXPECT_TRUE(Proche(p, XPoint3(50, 200, 0)));
  b.GetPt(&p, 22);  // centre of face 1
  EXPECT_TRUE(Proche(p, XPoint3(50, 200, 150)));
  EXPECT_EQ(b.GetLongeur(), 200);
  EXPECT_EQ(b.GetLargeur(), 100);
  EXPECT_EQ(b.GetHauteur(), 300);
  EXPECT_TRUE(Proche(XPoint3() + b.GetNormal(0), XPoint3(-1, 0, 0)));
  EXPECT_TRUE(Proche(XPoint3() + b.GetNormal(1), XPoint3(0, 1, 0)));
  EXPECT_TRUE(Proche(XPoint3() + b.GetNormal(4), XPoint3(0, 0, -1)));
  EXPECT_TRUE(Proche(XPoint3() + b.GetNormal(5), XPoint3(0, 0, 1)));

  p = XPoint3(7, 7, 7);
  EXPECT_EQ(b.GetPt(&p, 27), -1);
  EXPECT_EQ(p, XPoint3());
  EXPECT_EQ(b.GetPt8(&p, 8), -1);
}

// Rings turned the other way: GetPlanCN's normals point in, GetPlan and GetNormal still out.
TEST_F(BlocGeoTest, NormalsPointOutWhateverTheCornerOrder) {
  Bloc r = b;
  for (uint32_t i : {1u, 3u}) {
    r.SetPtBas(b.PtBas(i == 1 ? 3 : 1), i);
    r.SetPtHaut(b.PtHaut(i == 1 ? 3 : 1), i);
  }
  XPoint3 c, o;
  r.GetPt(&c, 26);
  for (uint32_t f = 0; f < 6; ++f) {
    XPlan plan;
    r.GetPlan(plan, f);
    EXPECT_LT(plan.DistanceAlgebrique(c), 0) << "face " << f;
    XVecteur3 n;
    r.GetPlanCN(static_cast<int16_t>(f), &o, &n);
    EXPECT_GT((c - o) * n, 0) << "face " << f;
  }
}

// The tables agree with each other: an edge lies in both faces that share it, its end faces hold
// its corners without holding it, and its opposite within a face shares no corner with it.
TEST_F(BlocGeoTest, TopologyTablesAgree) {
  auto dansFace = [](int16_t e, int16_t f) {
    int16_t s[4];
    BlocGeo::GetSegLateralFace(f, s);
    for (int16_t x : s)
      if (x == e) return true;
    return false;
  };
  for (int16_t e = 0; e < 12; ++e) {
    int16_t a, c;
    BlocGeo::GetCoinsSeg(e, &a, &c);
    int16_t f[2], x[2], lat[2];
    BlocGeo::GetFaceLateralSeg(e, f);
    BlocGeo::GetFaceExtremiteSeg(e, x);
    BlocGeo::GetSegLateral(e, lat);
    for (int k = 0; k < 2; ++k) {
      EXPECT_TRUE(dansFace(e, f[k])) << e;
      EXPECT_FALSE(dansFace(e, x[k])) << e;
      EXPECT_EQ(BlocGeo::GetSegOpposeFace(e, f[k]), lat[k]) << e;
      int16_t la, lc;
      BlocGeo::GetCoinsSeg(lat[k], &la, &lc);
      EXPECT_TRUE(la != a && la != c && lc != a && lc != c) << e;
    }
  }
  EXPECT_EQ(BlocGeo::GetSegOpposeFace(0, 1), 0);  // edge 0 is not an edge of face 1
  EXPECT_EQ(BlocGeo::GetFaceOppose(9), 0);
  int16_t lat[4];
  BlocGeo::GetFaceLateral(1, lat);
  EXPECT_EQ(lat[0], 0);
  EXPECT_EQ(lat[1], 2);
  EXPECT_EQ(lat[3], 5);
}

TEST_F(BlocGeoTest, CoherenceReportsTheFirstDefectWithItsCode) {
  EXPECT_TRUE(b.IsCoherent());
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);

  Bloc plat = b;  // top on the bottom
  for (uint32_t i = 0; i < 4; ++i) plat.SetPtHaut(plat.PtBas(i), i);
  EXPECT_FALSE(plat.IsCoherent());
  EXPECT_EQ(DernierBug(), 554);
  XVecteur3 v = plat.GetVerticaleLocale();
  EXPECT_EQ(XPoint3() + v, XPoint3(0, 0, 1));

  gBilanPers.Init();
  Bloc deux = b;  // top corners 1 and 2 together, bottom corners 2 and 3 too
  deux.SetPtHaut(deux.PtHaut(1), 2);
  deux.SetPtBas(deux.PtBas(2), 3);
  EXPECT_FALSE(deux.IsCoherent());
  EXPECT_EQ(DernierBug(), 553);
  EXPECT_EQ(gBilanPers.GetNbBug(), 1);

  gBilanPers.Init();
  Bloc tordu = b;  // top corner 2 lifted: top ring no longer plane
  tordu.SetPtHaut(XPoint3(100, 200, 400), 2);
  EXPECT_FALSE(tordu.IsCoherent());
  EXPECT_EQ(DernierBug(), 557);

  Bloc hors = b;
  hors.SetPtBas(XPoint3(1e21, 0, 0), 0);
  gBilanPers.Init();
  EXPECT_FALSE(hors.IsCoherent());
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(BlocGeoTest, TransformationMovesCornersOrHistory) {
  TMatrice4 m;
  m.SetTranslate(10, 0, 0);
  Bloc c = b;
  EXPECT_EQ(c.ModifierElem(&m, 0), 1);
  EXPECT_EQ(c.PtBas(2), XPoint3(110, 200, 0));
  EXPECT_TRUE(c.Is(kElemModifie));
}

// ---- Editing core ----
TEST_F(BlocGeoTest, ElargirMovesAFaceOrTheBlock) {
  XPoint3 p;
  Bloc c = b;
  EXPECT_EQ(c.Elargir(&p, 50, 1, 0), 0);
  EXPECT_EQ(c.PtBas(1).y, 250);
  EXPECT_EQ(c.GetLongeur(), 250);
  EXPECT_TRUE(c.Is(kElemModifie));

  c = b;
  EXPECT_EQ(c.Elargir(&p, 50, 1, 1), 0);
  EXPECT_EQ(c.PtBas(1).y, 250);
  EXPECT_EQ(c.PtBas(0).y, 50);
  EXPECT_EQ(c.GetLongeur(), 200);

  c = b;
  p = XPoint3(30, 40, 120);
  EXPECT_EQ(c.Elargir(&p, 0, 5, 0), 0);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(c.PtHaut(i).z, 120);
}

// A top brought down onto the bottom is refused by the coherence check; the retry 100 further in
// is taken, leaving the top ring 100 below the bottom ring.
TEST_F(BlocGeoTest, ElargirRetriesAFaceTheCoherenceCheckRefuses) {
  XPoint3 p;
  Bloc c = b;
  c.FlagOFF(kElemModifie);
  EXPECT_EQ(c.Elargir(&p, -300, 5, 0), 0);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(c.PtHaut(i).z, -100, 1e-9) << i;
    EXPECT_EQ(c.PtBas(i), b.PtBas(i)) << i;
  }
  EXPECT_TRUE(c.Is(kElemModifie));
  c = b;
  EXPECT_EQ(c.Elargir(&p, -150, 1, 0), 0);
  EXPECT_EQ(c.GetLongeur(), 50);
}

// The symmetric widening: the face goes through the point, its opposite face outward by as much,
// so the middle stays; a narrowing that would make the faces meet or cross is refused.
TEST_F(BlocGeoTest, ElargirSymMovesBothFacesAboutTheMiddle) {
  const struct {
    int16_t face;
    XPoint3 p;
    int16_t status;
    double bas, haut;  // the face pair's new positions along its axis (y for 1/3, z for 4/5)
  } cas[] = {
      {1, XPoint3(50, 250, 0), 0, -50, 250},   // widened by 50 on both sides
      {1, XPoint3(0, 150, 999), 0, 50, 150},   // narrowed by 50 on both sides
      {3, XPoint3(0, -20, 0), 0, -20, 220},    // from the other jamb
      {5, XPoint3(0, 0, 350), 0, -50, 350},    // head up, sill down
      {1, XPoint3(0, 90, 0), -1, 0, 200},      // the jambs would cross: nothing moves
      {1, XPoint3(0, 100, 0), -1, 0, 200},     // the jambs would meet
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(testing::Message() << k.face << " " << k.p.y << " " << k.p.z);
    Bloc c = b;
    c.FlagOFF(kElemModifie);
    XPoint3 p = k.p;
    EXPECT_EQ(c.ElargirSym(&p, k.face), k.status);
    const bool z = k.face >= 4;
    EXPECT_NEAR(z ? c.PtBas(0).z : c.PtBas(0).y, k.bas, 1e-9);
    EXPECT_NEAR(z ? c.PtHaut(0).z : c.PtBas(1).y, k.haut, 1e-9);
    // The other faces stay.
    EXPECT_NEAR(c.PtBas(0).x, 0, 1e-9);
    EXPECT_NEAR(c.PtBas(2).x, 100, 1e-9);
    if (!z) {
      EXPECT_NEAR(c.PtHaut(2).z, 300, 1e-9);
    }
    EXPECT_EQ(c.Is(kElemModifie), k.status == 0);
    if (k.status != 0) {
      EXPECT_TRUE(Coins(c) == Coins(b));
    }
  }
}

TEST_F(BlocGeoTest, ForcedWidths) {
  Bloc c = b;
  EXPECT_EQ(c.ForceLargeur(40, 0), 0);
  EXPECT_EQ(c.PtBas(0).x, 0);
  EXPECT_NEAR(c.PtBas(2).x, 40, 1e-9);
  c = b;
  EXPECT_EQ(c.ForceLargeur(0.5, 0), 1);
  EXPECT_TRUE(Coins(c) == Coins(b));
  EXPECT_EQ(c.ForceLargeurSym(0.5, 0), 1);
  EXPECT_TRUE(Coins(c) == Coins(b));
  EXPECT_EQ(c.ForceLargeurSym(40, 0), 0);
  EXPECT_NEAR(c.PtBas(0).x, 30, 1e-9);
  EXPECT_NEAR(c.PtBas(2).x, 70, 1e-9);
}

TEST_F(BlocGeoTest, Dep4FacesSlidesAlongLengthAndHeightOnly) {
  Bloc c = b;
  XPoint3 p1(1, 1, 1), p2(11, 21, 31);
  EXPECT_EQ(c.Dep4Faces(&p1, &p2), 0);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(Proche(c.PtBas(i), b.PtBas(i) + XVecteur3(0, 20, 30)));
    EXPECT_TRUE(Proche(c.PtHaut(i), b.PtHaut(i) + XVecteur3(0, 20, 30)));
  }
}

TEST_F(BlocGeoTest, AjusteSurPlan) {
  Bloc c = b;
  XPlan vertical;
  vertical.Init(XPoint3(50, 0, 0), XVecteur3(1, 0, 0));
  EXPECT_FALSE(c.AjusteSurPlan(&vertical, 4, 1));
  EXPECT_TRUE(Coins(c) == Coins(b));
  EXPECT_FALSE(c.Is(kElemModifie));

  // Face 0 onto a plane turned about z: faces 1 and 3 keep their planes.
  XPlan tourne;
  tourne.Init(XPoint3(0, 0, 0), XVecteur3(-1, 0.1, 0));
  ASSERT_TRUE(c.AjusteSurPlan(&tourne, 0, 1));
  EXPECT_EQ(c.PtBas(0).y, 0);
  EXPECT_EQ(c.PtBas(1).y, 200);
  EXPECT_NEAR(c.PtBas(1).x, 20, 1e-9);
  EXPECT_EQ(c.PtBas(2), b.PtBas(2));
}

}  // namespace
