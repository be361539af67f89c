// The parameter block of a run prepared from a document's settings: the kinds and colours of the
// settings, what a copy keeps of its own, the field of view of a conic perspective, the section
// the settings ask for, and the volume sizes that add up or not.
#include <gtest/gtest.h>

#include <cmath>
#include <new>

#include "Raccourcis.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/SizePers.h"
#include "params/CoupeParam.h"
#include "params/PersParam.h"
#include "perspective/PrmPersPreparation.h"
#include "render/PConique.h"
#include "render/ProjAxo.h"

namespace {

TEST(PreparationPersTest, KindsColoursAndSelectionFromTheSettings) {
  PersParam reglages;
  reglages.fSegments = 1;
  reglages.fFaces = 1;
  reglages.fOption3 = 2;  // circles: only 1 selects a kind
  reglages.fOption4 = 1;
  reglages.fMonochrome = 1;
  reglages.fCouleurTrait = EULong(0x00FF00);
  reglages.fSelection = 1;
  PrmPers prm;
  prm.Init(reglages);
  EXPECT_TRUE(prm.IsSeg());
  EXPECT_TRUE(prm.IsFac());
  EXPECT_FALSE(prm.IsCer());
  EXPECT_TRUE(prm.IsPnt());
  EXPECT_TRUE(prm.IsCouleurSegFixe());
  EXPECT_EQ(prm.GetCouleurSegFixe(), 0x00FF00u);
  EXPECT_TRUE(prm.IsOnlySelect());
  reglages.fMonochrome = 2;
  prm.Init(reglages);
  EXPECT_FALSE(prm.IsCouleurSegFixe());
}

// A copy by Init keeps its own conic clip and section-hiding flag; a nested step (the plain copy)
// takes everything.
TEST(PreparationPersTest, InitFromAnotherKeepsTheConicClipAndSectionHiding) {
  PrmPers a, b;
  a.InitClipConique();
  XPlan plan;
  plan.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
  a.SetCoupe(plan);
  a.SetFiltre(false, true, false, false);
  b.Init(a);
  EXPECT_EQ(b.GetClipConique(), nullptr);
  EXPECT_FALSE(b.IsCacheCoupe());
  EXPECT_TRUE(b.IsFac());
  EXPECT_FALSE(b.IsSeg());
  const PrmPers c(a);
  EXPECT_EQ(c.GetClipConique(), a.GetClipConique());
  EXPECT_TRUE(const_cast<PrmPers&>(c).IsCacheCoupe());
}

// The field of view: a point beside the target within the half side is kept, one beyond it cut;
// a parallel view keeps only the leading entry, which cuts nothing.
TEST(PreparationPersTest, TheConicClipIsThePyramidOfTheFieldOfView) {
  struct Cas {
    XPoint3 oeil, cible, dedans, dehors;
  };
  // Half side: distance 10 m × tan(45°) = 10 m.
  const Cas cas[] = {
      {{-10 * kM, 0, 0}, {0, 0, 0}, {0, 9 * kM, 0}, {0, 11 * kM, 0}},
      // Straight above: the square lies along the axes.
      {{0, 0, 10 * kM}, {0, 0, 0}, {9 * kM, 9 * kM, 0}, {11 * kM, 0, 0}},
  };
  for (const Cas& c : cas) {
    PrmPers prm;
    prm.InitClipConique(c.oeil, c.cible, M_PI / 2);
    EqListe* l = prm.GetClipConique();
    ASSERT_NE(l, nullptr);
    EXPECT_NE(l->ExactVoirP(c.dedans), kCodeCA);
    EXPECT_EQ(l->ExactVoirP(c.dehors), kCodeCA);
  }
  PrmPers parallele;
  parallele.InitClipConique();
  ASSERT_NE(parallele.GetClipConique(), nullptr);
  EXPECT_TRUE(parallele.GetClipConique()->EstVide());
}

// The preparation of a run: without the section flag, the standard section on the working plane
// takes no part in the hiding; with it, the settings' planes do. Volumes always add up.
TEST(PreparationPersTest, ARunWithAndWithoutTheSection) {
  ProjectionConique projection;
  projection.NProj(XPoint3(-10 * kM, -10 * kM, 1.68 * kM), XPoint3(0, 0, 1.2 * kM));
  PersParam reglages;
  CoupeParam coupe;
  coupe.fNbPlans = EShort(2);
  coupe.fPlan[0].fDecalage = ELBDD(1000.0);
  coupe.fPlan[1].fDecalage = ELBDD(-1000.0);
  EqListe vue;
  vue.Init(kCodeCA);
  PrmPers prm;

  PreparerPrmPers(prm, nullptr, &projection, &vue, &reglages, &coupe);
  EXPECT_FALSE(prm.IsCacheCoupe());
  EXPECT_TRUE(prm.IsCalculVolume());
  EXPECT_EQ(prm.GetClip(), &vue);
  EXPECT_EQ(prm.GetCoupe().GetNbPlan(), 3);
  EXPECT_TRUE(prm.GetObs().IsPoint());
  EXPECT_EQ(prm.GetGenreFace(), 1);
  EXPECT_EQ(prm.GetGenreBord(), 2);
  ASSERT_NE(prm.GetClipConique(), nullptr);
  EXPECT_FALSE(prm.GetClipConique()->EstVide());

  reglages.fEtatPers = 1;
  PreparerPrmPers(prm, nullptr, &projection, &vue, &reglages, &coupe);
  EXPECT_TRUE(prm.IsCacheCoupe());
  EXPECT_EQ(prm.GetCoupe().GetNbPlan(), 2);
  EXPECT_EQ(prm.GetNbInterPlan(), 3);
  EXPECT_TRUE(prm.IsCalculVolume());
}

TEST(PreparationPersTest, VolumeSizesAddUpOrTheLargestCounts) {
  PrmPers prm;
  prm.RAZTailles();
  const uint32_t v0 = prm.GetTailleVolume();
  prm.SetCalculVolume();
  prm.MAJTailles(1000, 0, 0);
  prm.MAJTailles(500, 0, 0);
  EXPECT_EQ(prm.GetTailleVolume(), v0 + 1500);
  prm.RAZTailles();
  prm.UnSetCalculVolume();
  prm.MAJTailles(1000, 0, 0);
  prm.MAJTailles(500, 0, 0);
  EXPECT_EQ(prm.GetTailleVolume(), 1000u);
  // A block without areas measures nothing.
  SizePers s;
  s.Init(prm);
  EXPECT_EQ(s.GetTailleTotale(), 0u);
}

}  // namespace
