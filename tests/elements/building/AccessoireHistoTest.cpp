// 3D accessories built from their histories: rows at a fixed or spread step and grids with their
// copy counts and steps, the two-point and three-point fits, the vertical option, and the refusals
// (no library, no step, coincident points); door and window frames sized to their opening, mirrored
// and turned in sequence back to where they started, and keeping their history.
#include <gtest/gtest.h>

#include "AccessoireEssai.h"

using namespace accessoire_essai;

namespace {

XPoint3 V(const XVecteur3& v) { return XPoint3() + v; }

class AccessoireHistoTest : public BaseAccessoires {
 protected:
  void SetUp() override {
    BaseAccessoires::SetUp();
    // 0.5 m along X, 1 m along Y, 2 m high; and a 1 m cube.
    Librairie(root_ / "Libs" / "Table.kiv", XPoint3(), XPoint3(50000, 100000, 200000));
    Librairie(root_ / "Libs" / "Cube.kiv", XPoint3(), XPoint3(100000, 100000, 100000));
    table = Nommer(root_ / "Libs" / "Table.kiv");
    cube = Nommer(root_ / "Libs" / "Cube.kiv");
    absente = Nommer(root_ / "Libs" / "Absente.kiv");
    messagesAvant_ = gMess;
    gMess = &messages_;
  }
  void TearDown() override {
    gMess = messagesAvant_;
    BaseAccessoires::TearDown();
  }

  // A row from P1 to P2 of library lib with step t, insertion point k.
  uint32_t Rang(uint32_t fn, uint32_t lib, const XPoint3& p2, double t, int16_t k,
                int16_t* r = nullptr, const XPoint3& p1 = XPoint3()) {
    return AjouterAccHisto(
        lib, fn,
        {Libre(p1), Libre(p2), Vecteur({1000, 0, 0}), Vecteur({0, 1000, 0}), Vecteur({0, 0, 1000})},
        {0, static_cast<double>(k), 0, t}, r, [k](Accessoire3D* a) { a->SetInsertPtType(k); });
  }

  uint32_t table = 0, cube = 0, absente = 0;
  Alertes alertes;
  platform::ScopedDialogHosts hotes{&alertes, nullptr};
  ResSTR messages_{1999};
  ResSTR* messagesAvant_ = nullptr;
};

TEST_F(AccessoireHistoTest, RowsCountTheirCopiesAndStepsFromTheLibraryWidth) {
  struct Cas {
    const char* quoi;
    uint32_t fn;
    double longueur;  // of the line along X
    int16_t insertion;
    uint32_t copies;
    double pas;
  } const cas[] = {
      {"fixed step", kFnAccesLigne, 500000, 0, 5, 100000},  // trunc(4.5 / 1) + 1
      {"spread, minimum-X face", kFnAccesLigneRepartie, 500000, 0, 5, 112500},  // 4.5 m over 4
      {"spread, centre", kFnAccesLigneRepartie, 500000, 26, 6, 100000},
      {"spread, maximum-X face", kFnAccesLigneRepartie, 500000, 1, 6, 110000},  // 5.5 m over 5
      {"300 m", kFnAccesLigne, 30000000, 0, 100, 100000},
      {"shorter than a step", kFnAccesLigneRepartie, 30000, 26, 1, 100000},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    int16_t r = -2;
    const uint32_t id = Rang(c.fn, table, XPoint3(c.longueur, 0, 0), 100000, c.insertion, &r);
    ASSERT_EQ(r, 0);
    Accessoire3D* a = Acc(id);
    EXPECT_EQ(a->GetNbRepX(), c.copies);
    EXPECT_EQ(a->GetNbRepY(), 1u);
    EXPECT_TRUE(Proche(V(a->GetPasX()), XPoint3(c.pas, 0, 0), 1e-6));
    EXPECT_TRUE(Proche(V(a->GetDirX()), XPoint3(1000, 0, 0)));
    EXPECT_TRUE(Proche(V(a->GetDirY()), XPoint3(0, 1000, 0)));
    EXPECT_FALSE(a->Is(kAccHuisserie));
    base.Unlock();
  }
}

TEST_F(AccessoireHistoTest, GridCountsCopiesAlongBothSides) {
  int16_t r = -2;
  const uint32_t id = AjouterAccHisto(
      cube, kFnAccesPlan,
      {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(300000, 0, 0)), Libre(XPoint3(300000, 200000, 0)),
       Vecteur({1000, 0, 0}), Vecteur({0, 1000, 0}), Vecteur({0, 0, 1000})},
      {15000, 0, 0, 100000, 100000}, &r);
  ASSERT_EQ(r, 0);
  Accessoire3D* a = Acc(id);
  EXPECT_EQ(a->GetNbRepX(), 3u);
  EXPECT_EQ(a->GetNbRepY(), 2u);
  EXPECT_TRUE(Proche(V(a->GetPasX()), XPoint3(100000, 0, 0)));
  EXPECT_TRUE(Proche(V(a->GetPasY()), XPoint3(0, 100000, 0)));
  EXPECT_EQ(a->GetOrientationDegres(), 15.0);
  base.Unlock();
}

// Refusals answer 1 and leave the element as it was: no library, no step, coincident points.
TEST_F(AccessoireHistoTest, RefusedConstructionsLeaveTheElementAsItWas) {
  const XPoint3 p1(7000, 7000, 0);
  struct Cas {
    const char* quoi;
    uint32_t lib;
    uint32_t fn;
    XPoint3 p2;
    double pas;
  } const cas[] = {
      {"row without library", absente, kFnAccesLigne, XPoint3(500000, 0, 0), 100000},
      {"spread row without library", absente, kFnAccesLigneRepartie, XPoint3(500000, 0, 0), 100000},
      {"zero step", table, kFnAccesLigne, XPoint3(500000, 0, 0), 0},
      {"zero step, spread", table, kFnAccesLigneRepartie, XPoint3(500000, 0, 0), 0},
      {"coincident points", table, kFnAccesLigne, p1, 100000},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    int16_t r = 0;
    const uint32_t id = Rang(c.fn, c.lib, c.p2, c.pas, 0, &r, p1);
    EXPECT_EQ(r, 1);
    Accessoire3D* a = Acc(id);
    EXPECT_EQ(a->GetNbRepX(), 1u);
    EXPECT_TRUE(a->GetPasX().EstVide());
    if (c.lib != table || c.pas == 0) {
      EXPECT_TRUE(Proche(a->GetOrigineStockee(), XPoint3()));
    }
    base.Unlock();
  }
  int16_t r = 0;
  AjouterAccHisto(absente, kFnAcces3PtUniforme,
                  {Libre(XPoint3()), Libre(XPoint3(100000, 0, 0)), Libre(XPoint3(0, 5000, 0)),
                   Vecteur({0, 0, 1000})},
                  {1000, 1000, 1000}, &r);
  EXPECT_EQ(r, 1);
  AjouterAccHisto(table, 1799, {}, {}, &r);
  EXPECT_EQ(r, -1);
}

TEST_F(AccessoireHistoTest, TwoAndThreePointFits) {
  // 1703: the clicked distance gives the direction only.
  int16_t r = -2;
  uint32_t id = AjouterAccHisto(
      table, kFnAcces2Pt,
      {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(0, 700000, 0)), Vecteur({0, 0, 1000})},
      {0, 0, 0, 2000, 1000, 500}, &r);
  ASSERT_EQ(r, 0);
  EXPECT_TRUE(Proche(V(Acc(id)->GetDirX()), XPoint3(0, 2000, 0)));
  EXPECT_TRUE(Proche(V(Acc(id)->GetDirY()), XPoint3(-1000, 0, 0)));
  EXPECT_TRUE(Proche(V(Acc(id)->GetDirZ()), XPoint3(0, 0, 500)));
  base.Unlock();

  // 1704 with P3 to the right of P1 -> P2 seen from above: Y turns to the right, X spans P1-P2.
  const std::vector<PntC> points = {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(100000, 0, 0)),
                                    Libre(XPoint3(100000, -50000, 0)), Vecteur({0, 0, 1000})};
  id = AjouterAccHisto(table, kFnAcces3PtUniforme, points, {1000, 1000, 1500}, &r);
  ASSERT_EQ(r, 0);
  EXPECT_TRUE(Proche(V(Acc(id)->GetDirX()), XPoint3(2000, 0, 0)));
  EXPECT_TRUE(Proche(V(Acc(id)->GetDirY()), XPoint3(0, -2000, 0)));
  EXPECT_TRUE(Proche(V(Acc(id)->GetDirZ()), XPoint3(0, 0, 1500)));
  base.Unlock();
  // 1705 from the box's Y face at insertion 3: Y fitted to the distance of P3.
  id = AjouterAccHisto(table, kFnAcces3PtLibre, points, {1000, 1000, 1500}, &r,
                       [](Accessoire3D* a) { a->SetInsertPtType(3); });
  ASSERT_EQ(r, 0);
  EXPECT_TRUE(Proche(V(Acc(id)->GetDirY()), XPoint3(0, -500, 0)));
  base.Unlock();
}

TEST_F(AccessoireHistoTest, VerticalOptionStandsTheObjectOnTheFloor) {
  // A vertical work plane: its normal (the object's Z) is horizontal.
  int16_t r = -2;
  const uint32_t id = AjouterAccHisto(table, kFnAcces,
                                      {Libre(XPoint3(1000, 2000, 0)), Vecteur({1000, 0, 0}),
                                       Vecteur({0, 0, 1000}), Vecteur({0, -1000, 0})},
                                      {90000, 0, 1}, &r);
  ASSERT_EQ(r, 0);
  Accessoire3D* a = Acc(id);
  EXPECT_TRUE(Proche(V(a->GetDirZ()), XPoint3(0, 0, 1000)));
  EXPECT_TRUE(Proche(V(a->GetDirY()), XPoint3(0, -1000, 0)));
  EXPECT_NEAR(a->GetDirX() * a->GetDirZ(), 0, 1e-9);
  EXPECT_EQ(a->GetOrientationDegres(), 90.0);
  EXPECT_TRUE(Proche(a->GetOrigineStockee(), XPoint3(1000, 2000, 0)));
  base.Unlock();
}

// ---------------------------------------------------------------------------------------------
// Frames

class HuisserieTest : public AccessoireHistoTest {
 protected:
  void SetUp() override {
    AccessoireHistoTest::SetUp();
    // A frame of 80 x 10 x 200 cm in an opening of 90 (width) x 20 (depth) x 210 cm.
    Librairie(root_ / "Libs" / "Fenetre.kiv", XPoint3(), XPoint3(80000, 10000, 200000));
    fenetre = Nommer(root_ / "Libs" / "Fenetre.kiv", true);
    ouverture = AjouterOuverture(XPoint3(0, 0, 0), XPoint3(90000, 20000, 210000));
  }
  uint32_t Cadre(uint32_t flags, double echelle, int16_t* r = nullptr, uint32_t ouv = 0) {
    return AjouterAccHisto(fenetre, kFnHuisserie,
                           {Sur(XPoint3(0, 0, 0), ouv != 0 ? ouv : ouverture)}, {0, 8, echelle}, r,
                           [flags](Accessoire3D* a) {
                             a->FlagON(flags);
                             a->SetInsertPtType(8);
                           });
  }
  static PntC Sur(const XPoint3& p, uint32_t id) {
    PntC c;
    c.Init(&p);
    c.SetId1(id);
    return c;
  }
  uint32_t fenetre = 0, ouverture = 0;
};

TEST_F(HuisserieTest, FrameFitsItsOpeningPerAutoSizeFlag) {
  int16_t r = -2;
  const uint32_t id = Cadre(kAccAutoX | kAccAutoY | kAccAutoZ, 1000, &r);
  ASSERT_EQ(r, 0);
  Accessoire3D* a = Acc(id);
  EXPECT_TRUE(a->Is(kAccHuisserie));
  EXPECT_EQ(a->GetIDPere(), ouverture);
  EXPECT_TRUE(Proche(V(a->GetDirX()), XPoint3(1125, 0, 0)));
  EXPECT_TRUE(Proche(V(a->GetDirY()), XPoint3(0, 2000, 0)));
  EXPECT_TRUE(Proche(V(a->GetDirZ()), XPoint3(0, 0, 1050)));
  // The library box spans the opening whatever point it was inserted by: its corners 3 and 5 are
  // the opening's opposite corners.
  XPoint3 c3, c5;
  Acc(id)->GetPt(&c3, 1 + 3);
  Acc(id)->GetPt(&c5, 1 + 5);
  EXPECT_TRUE(Proche(c3, XPoint3(0, 0, 0)));
  EXPECT_TRUE(Proche(c5, XPoint3(90000, 20000, 210000)));
  base.Unlock();

  const uint32_t simple = Cadre(0, 1000, &r);
  ASSERT_EQ(r, 0);
  EXPECT_TRUE(Proche(V(Acc(simple)->GetDirX()), XPoint3(1000, 0, 0)));
  EXPECT_TRUE(Proche(V(Acc(simple)->GetDirZ()), XPoint3(0, 0, 1000)));
  base.Unlock();

  // A point on no element, and an opening that no longer exists.
  Cadre(0, 1000, &r, 0xFFFF);
  EXPECT_EQ(r, -1);
}

TEST_F(HuisserieTest, MirrorAndHalfTurnsComeBackAfterFourClicks) {
  const uint32_t id = Cadre(kAccAutoX, 1000);
  Accessoire3D* a = Acc(id);
  const XVecteur3 x0 = a->GetDirX();
  for (uint32_t k = 0; k < 4; ++k) a->RotHui(k);
  EXPECT_TRUE(Proche(V(a->GetDirX()), V(x0)));
  EXPECT_FALSE(a->Is(kAccMiroir));
  EXPECT_EQ(std::fmod(a->GetOrientationDegres(), 360.0), 0.0);
  EXPECT_EQ(a->GetInsertPtType(), 8);

  a->SetOrientation(270);
  a->RotHui(1);
  EXPECT_EQ(a->GetOrientationDegres(), 90.0);
  EXPECT_EQ(a->GetInsertPtType(), 10);
  EXPECT_TRUE(a->Is(kAccMiroir));
  a->SetOrientation(180);
  a->RotHui(1);
  EXPECT_EQ(a->GetOrientationDegres(), 360.0);
  Historique* h = nullptr;
  ASSERT_EQ(a->GetHistorique(&h), 0);
  double p1 = 0;
  h->GetParam(&p1, 1);
  EXPECT_EQ(p1, 360000.0);
  // The mirror survives a replay: X is taken from the opening and reversed again.
  a->RotHui(0);
  EXPECT_TRUE(a->Is(kAccMiroir));
  base.Unlock();
  EXPECT_EQ(base.ExecuteHistorique(id), 0);
  EXPECT_TRUE(Proche(V(Acc(id)->GetDirX()), XPoint3(-1125, 0, 0)));
  base.Unlock();
}

TEST_F(HuisserieTest, FourQuarterTurnsBringOpeningAndInsertionPointBack) {
  const uint32_t id = Cadre(kAccAutoX | kAccAutoY | kAccAutoZ, 1000);
  Acc(id)->SetInsertPtType(0);
  building_essai::Coins avant(*static_cast<BlocGeo*>(base.GetElemBase(ouverture)));
  const int16_t suite[4] = {4, 5, 1, 0};
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(Acc(id)->Rot2Hui(0), 0);
    EXPECT_EQ(Acc(id)->GetInsertPtType(), suite[k]);
    if (k == 0) {
      // Width and height exchanged: X spans the 210 cm edge, Z the 90 cm one.
      EXPECT_NEAR(Acc(id)->GetDirX().Norme(), 210000.0 / 80000.0 * 1000.0, 1e-6);
      EXPECT_NEAR(Acc(id)->GetDirZ().Norme(), 90000.0 / 200000.0 * 1000.0, 1e-6);
    }
  }
  EXPECT_TRUE(building_essai::Coins(*static_cast<BlocGeo*>(base.GetElemBase(ouverture))) == avant);
  base.Unlock();
  EXPECT_EQ(alertes.nombre, 0);
}

// In an opening that keeps its history the frame turns as in any other, its opening's stored
// corners with it, and nothing is asked of the user.
TEST_F(HuisserieTest, QuarterTurnInAnOpeningWithHistoryTurnsFrameAndCorners) {
  const uint32_t avecHisto =
      AjouterOuverture(XPoint3(0, 0, 0), XPoint3(90000, 20000, 210000), true);
  const uint32_t id = Cadre(0, 1000, nullptr, avecHisto);
  building_essai::Coins avant(*static_cast<BlocGeo*>(base.GetElemBase(avecHisto)));
  const XVecteur3 x = Acc(id)->GetDirX(), z = Acc(id)->GetDirZ();
  EXPECT_EQ(Acc(id)->Rot2Hui(0), 0);
  building_essai::Coins apres(*static_cast<BlocGeo*>(base.GetElemBase(avecHisto)));
  EXPECT_TRUE(Proche(apres.c[0], avant.c[1]));
  EXPECT_TRUE(Proche(apres.c[4], avant.c[0]));
  EXPECT_TRUE(Proche(V(Acc(id)->GetDirZ()), V(x)));
  EXPECT_TRUE(Proche(V(Acc(id)->GetDirX()), V(-z)));
  EXPECT_EQ(Acc(id)->GetInsertPtType(), 12);
  EXPECT_TRUE(base.GetElemBase(avecHisto)->HasHistorique());
  EXPECT_EQ(alertes.nombre, 0);
  base.Unlock();
}

TEST_F(HuisserieTest, FrameInAnOpeningKeepsItsHistory) {
  const uint32_t cadre = Cadre(0, 1000);
  int16_t r = -2;
  const uint32_t rang = Rang(kFnAccesLigne, table, XPoint3(500000, 0, 0), 100000, 0, &r);
  ASSERT_EQ(r, 0);
  Acc(cadre)->FlagON(kElemSelect);
  Acc(rang)->FlagON(kElemSelect);
  base.Unlock();
  base.EffaceHist();
  EXPECT_TRUE(Acc(cadre)->HasHistorique());
  EXPECT_FALSE(Acc(rang)->HasHistorique());
  base.Unlock();
}

}  // namespace
