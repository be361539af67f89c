// Face edits of a block: turning a face by an angle or through a point, moving an edge onto a
// point, giving a face a slope; refusals leave the block as it was. Also their replay as edit
// actions through the services installed at start-up.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "BlocEssai.h"
#include "database/Action.h"

using building_essai::BaseBlocs;
using building_essai::Coins;
using building_essai::Libre;
using building_essai::Proche;

namespace {

class BlocFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XPlan::InitEcart(0.1);
    gBilanPers.Init();
  }
  // 40000 across (x), 100000 long (y), 250000 high: edge 8 is the top edge at x = 0.
  Bloc b{XPoint3(0, 0, 0), XPoint3(40000, 100000, 250000)};
};

TEST_F(BlocFaceTest, NullEditsChangeNothing) {
  Bloc c = b;
  double zero = 0;
  EXPECT_EQ(c.RotFace(&zero, 8, 5), 0);
  EXPECT_TRUE(Coins(c) == Coins(b));
  EXPECT_EQ(c.ForceFaceAng(&zero, 8, 5, 0), 0);
  EXPECT_TRUE(Coins(c) == Coins(b));
  XPoint3 surArete(0, 30000, 250000);
  EXPECT_EQ(c.ChangeCoin(&surArete, 8), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Proche(c.PtBas(i), b.PtBas(i), 1e-6));
    EXPECT_TRUE(Proche(c.PtHaut(i), b.PtHaut(i), 1e-6));
  }
}

TEST_F(BlocFaceTest, FaceTurnedOutwardByAnAngle) {
  Bloc c = b;
  double a = 0.1;
  ASSERT_EQ(c.RotFace(&a, 8, 0), 0);  // face 0 about the bottom edge 0
  const double x = -250000 * std::tan(0.1);
  EXPECT_TRUE(Proche(c.PtHaut(0), XPoint3(x, 0, 250000), 1e-6));
  EXPECT_TRUE(Proche(c.PtHaut(1), XPoint3(x, 100000, 250000), 1e-6));
  EXPECT_EQ(c.PtBas(0), b.PtBas(0));
  EXPECT_EQ(c.PtHaut(2), b.PtHaut(2));
  EXPECT_TRUE(c.Is(kElemModifie));
}

TEST_F(BlocFaceTest, SlopedTopAndParallelBottom) {
  double a = 0.5;
  const double montee = 40000 * std::tan(0.5);
  Bloc c = b;
  ASSERT_EQ(c.ForceFaceAng(&a, 8, 5, 0), 0);
  EXPECT_NEAR(c.PtHaut(0).z, 250000, 1e-6);
  EXPECT_NEAR(c.PtHaut(2).z, 250000 + montee, 1e-6);
  EXPECT_NEAR(c.PtBas(2).z, 0, 1e-6);

  c = b;
  ASSERT_EQ(c.ForceFaceAng(&a, 8, 5, 1), 0);
  EXPECT_NEAR(c.PtHaut(3).z, 250000 + montee, 1e-6);
  EXPECT_NEAR(c.PtBas(0).z, 0, 1e-6);
  EXPECT_NEAR(c.PtBas(3).z, montee, 1e-6);
}

TEST_F(BlocFaceTest, RefusedEditsLeaveTheBlockAsItWas) {
  Bloc c = b;
  double a = 0.2;
  EXPECT_EQ(c.RotFace(&a, 8, 2), -1);  // face 2 does not touch edge 8
  EXPECT_EQ(c.RotFace(&a, 12, 5), -1);
  EXPECT_EQ(c.ForceFaceAng(&a, 8, 1, 0), -1);
  EXPECT_TRUE(Coins(c) == Coins(b));
  EXPECT_FALSE(c.Is(kElemModifie));

  // Edge 8 pulled through the far side folds the block: both corners go back, marked modified.
  XPoint3 loin(80000, 50000, -100000);
  EXPECT_EQ(c.ChangeCoin(&loin, 8), -1);
  EXPECT_TRUE(Coins(c) == Coins(b));
  EXPECT_TRUE(c.Is(kElemModifie));
  XPoint3 surPivot(0, 30000, 0);  // on the pivot edge of face 0: no plane
  EXPECT_EQ(c.RotFace(&surPivot, 8, 0), -1);
  // A slope so steep that the top folds under the bottom.
  double raide = -1.5;
  EXPECT_EQ(c.ForceFaceAng(&raide, 8, 5, 0), -1);
  EXPECT_TRUE(Coins(c) == Coins(b));
}

// A standing face (its far edge straight over or under the edge it keeps) slopes the same way
// whatever the order of the block's corners: the side x = 0 kept at its top edge spreads out at
// its foot for a positive angle.
TEST_F(BlocFaceTest, AStandingFaceSlopesTheSameWayInEitherCornerOrder) {
  XPoint3 bas[4], haut[4];
  b.GetCoins(bas, haut);
  std::swap(bas[1], bas[3]);
  std::swap(haut[1], haut[3]);
  Bloc inverse = b;
  inverse.SetPtBasHaut(bas, haut);
  struct Cas {
    Bloc* bloc;
    int16_t arete, face;
    uint32_t pied[2];  // the bottom corners of the side x = 0
  };
  const Cas cas[] = {{&b, 8, 0, {0, 1}}, {&inverse, 11, 3, {3, 0}}};
  const double x = -250000 / std::tan(1.3);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.arete);
    Bloc essai = *c.bloc;
    double a = 1.3;
    ASSERT_EQ(essai.ForceFaceAng(&a, c.arete, c.face, 0), 0);
    for (uint32_t i : c.pied) {
      EXPECT_NEAR(essai.PtBas(i).x, x, 1e-6);
      EXPECT_EQ(essai.PtHaut(i), c.bloc->PtHaut(i));
    }
  }
}

// Before the start-up sets the near-plane tolerance it is 0: a turned or sloped face, plane only
// to the rounding of its corners, is still taken, both ways, on every top edge of the box
// 100000 x 40000 x 250000.
TEST_F(BlocFaceTest, TheTopTurnsBothWaysAtTheLoadTolerance) {
  XPlan::InitEcart(0.0);
  const Bloc boite(XPoint3(0, 0, 0), XPoint3(100000, 40000, 250000));
  for (int16_t n : {8, 9, 10, 11})
    for (double angle : {0.3, -0.3})
      for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(testing::Message() << "edge " << n << " angle " << angle << " mode " << mode);
        Bloc c = boite;
        double a = angle;
        EXPECT_EQ(mode == 2 ? c.RotFace(&a, n, 5) : c.ForceFaceAng(&a, n, 5, uint8_t(mode)), 0);
      }
  XPlan::InitEcart(0.1);
}

using ActionBlocTest = BaseBlocs;

// The edit actions reach the block through the table installed at start-up.
TEST_F(ActionBlocTest, EditActionsReplayOnTheirBlock) {
  const uint32_t bloc = AjouterBoite(XPoint3(0, 0, 0), XPoint3(100, 200, 300));
  auto action = [&](uint32_t fn, std::vector<double> params) {
    const uint32_t taille = sizeof(Action) + Historique::GetTaille(1, 3);
    return Ajouter(kTypeAction, taille, [&](ElemBase* e) {
      static_cast<Action*>(e)->IAction(&base, nullptr, bloc, 0);
      e->SetTaille(taille);
      Historique* h = nullptr;
      e->GetNewHistorique(&h, fn, 1, 3);
      h->SetPntC(Libre(XPoint3()), 1);
      for (uint32_t j = 0; j < 3; ++j) h->SetParam(params[j], j + 1);
    });
  };
  const uint32_t a1 = action(kActForceLargeur, {0, 40, 0});
  ASSERT_EQ(base.ExecuteHistorique(a1), 0);
  EXPECT_NEAR(GetBloc(bloc)->PtBas(2).x, 40, 1e-9);
  base.Unlock();
  const uint32_t a2 = action(kActElargirBlocDist, {1, 50, 0});
  ASSERT_EQ(base.ExecuteHistorique(a2), 0);
  EXPECT_NEAR(GetBloc(bloc)->PtBas(1).y, 250, 1e-9);
  base.Unlock();
  const uint32_t a3 = action(kActForceFaceAngSans, {8, 5, 0.3});
  ASSERT_EQ(base.ExecuteHistorique(a3), 0);
  EXPECT_NEAR(GetBloc(bloc)->PtHaut(2).z, 300 + 40 * std::tan(0.3), 1e-6);
}

}  // namespace
