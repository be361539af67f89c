// The nested steps of a calculation's context: each missing area or full area is filed under its
// own code in the anomaly register and the step answers false, leaving nothing half made.
#include <gtest/gtest.h>

#include "MoteurTest.h"
#include "hiddenline/PrmPers.h"

namespace {

using PrmPersTest = MoteurTest;

TEST_F(PrmPersTest, NestedStepsWithoutTheirAreaFileTheirOwnCode) {
  PrmPers parent;  // no arena laid out
  PrmPers fils;
  EXPECT_FALSE(fils.InitSousVolume(parent));
  EXPECT_EQ(Nb(110), 1);
  EXPECT_FALSE(fils.InitSousObjMasque(parent, kCodeVI));
  EXPECT_EQ(Nb(106), 1);
  parent.AjouteSousVolume();
  EXPECT_EQ(Nb(112), 1);
  parent.AjouteSousMasque();
  EXPECT_EQ(Nb(105), 1);
  for (int32_t code : {110, 106, 112, 105}) EXPECT_EQ(Classe(code), "PrmPers") << code;
}

// Laid out at the sizes of an empty result, the volume and mask areas hold their root alone.
TEST_F(PrmPersTest, FullAreasRefuseTheirSubGroup) {
  PrmPers parent;
  parent.RAZTailles();
  Zone zone(parent.GetTaillePlace());
  parent.SetPlace(zone.Debut(), zone.octets);
  PrmPers fils;
  EXPECT_FALSE(fils.InitSousVolume(parent));
  EXPECT_EQ(Nb(111), 1);
  EXPECT_FALSE(fils.InitSousObjMasque(parent, kCodeVI));
  EXPECT_EQ(Nb(109), 1);
  parent.SetMasque(nullptr);
  EXPECT_FALSE(fils.InitSousObjMasque(parent, kCodeVI));
  EXPECT_EQ(Nb(108), 1);
}

}  // namespace
