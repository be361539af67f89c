// The parameters of a perspective run: the light direction of the "light from the view" mode, the
// primitive filter and the arena size records.
#include <gtest/gtest.h>

#include <cstdint>

#include "hiddenline/PrmFiltre.h"
#include "hiddenline/SizePers.h"
#include "perspective/LumiereVue.h"

namespace {

TEST(LumiereVueTest, LightFromTheViewIsRaisedAndTurned) {
  struct Cas {
    XVecteur3 v, attendu;
  };
  const Cas cas[] = {
      {{1, 0, 0}, {0.707107, 0.508650, 0.491198}},
      // Only the horizontal part of the viewing direction counts.
      {{2000, 0, 5000}, {0.707107, 0.508650, 0.491198}},
      // Looking straight down the vertical: (0, 1, 0) is the up vector.
      {{0, 0, 1}, {0.508650, 0.491198, 0.707107}},
  };
  for (const Cas& c : cas) {
    const XVecteur3 d = DirectionLumiereVue(c.v);
    EXPECT_NEAR(d.x, c.attendu.x, 1e-6);
    EXPECT_NEAR(d.y, c.attendu.y, 1e-6);
    EXPECT_NEAR(d.z, c.attendu.z, 1e-6);
  }
}

TEST(PrmFiltreTest, AKindCountsOnlyWhenItHoldsOne) {
  PrmFiltre f;
  f.Init();
  EXPECT_TRUE(f.IsOnlySelect());
  EXPECT_TRUE(f.IsSeg());
  EXPECT_FALSE(f.IsRien());
  f.SetAll(2, 0, 2, 0);
  EXPECT_FALSE(f.IsSeg());
  EXPECT_TRUE(f.IsRien());
  f.SetCouleurFacFixe(0x123456);
  EXPECT_TRUE(f.IsCouleurFacFixe());
  EXPECT_EQ(f.GetCouleurFacFixe(), 0x123456u);
  EXPECT_FALSE(f.IsCouleurSegFixe());
}

TEST(SizePersTest, RecordsFoldIntoTheThreeAreas) {
  SizeBufPers b;
  for (auto set :
       {&SizeBufPers::SetTailleVol, &SizeBufPers::SetTailleMasque, &SizeBufPers::SetTailleCoupe,
        &SizeBufPers::SetTailleSeg, &SizeBufPers::SetTailleFac, &SizeBufPers::SetTailleCer,
        &SizeBufPers::SetTaillePnt, &SizeBufPers::SetTailleGroupe})
    (b.*set)(1);
  EXPECT_EQ(b.GetSize(), 8u);
  EXPECT_EQ(b.GetTailleObj(), 5u);
  EXPECT_EQ(b.GetTailleMasques(), 2u);
  b.MultiplieTailleObj(3);
  EXPECT_EQ(b.GetTailleObj(), 15u);
  EXPECT_EQ(b.GetTailleVol(), 1u);
  EXPECT_EQ(b.GetTailleMasques(), 2u);
  b.IncTailleGroupe();
  EXPECT_EQ(b.GetTailleObj(), 15u + 184u);

  SizePers s;
  s.Init(b);
  EXPECT_EQ(s.GetTailleTotale(), b.GetSize());

  // What an element consumed: minus the areas before, plus the areas after (the wrap is exact).
  SizePers avant, apres, conso;
  avant.Init(1000, 500, 300);
  apres.Init(1600, 500, 364);
  conso.Dec(avant);
  conso.Inc(apres);
  EXPECT_EQ(conso.GetTailleObj(), 600u);
  EXPECT_EQ(conso.GetTailleVol(), 0u);
  EXPECT_EQ(conso.GetTailleMasque(), 64u);

  SizePers estimation;
  estimation.Init(700, 0, 10);
  EXPECT_TRUE(conso.ContientInf(estimation));
  EXPECT_TRUE(conso.ContientSup(estimation));
  EXPECT_FALSE(conso.ContientNegatif());
}

}  // namespace
