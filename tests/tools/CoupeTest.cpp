// Cutting by a plane in the document: a wall cut across through a door, along a drawn line with
// a segment beside it, and the selected walls cut by the working plane; openings and L joins go to
// the halves that carry them, and each cut is one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "OutilsEssai.h"
#include "database/Raccord.h"
#include "elements/building/Ouv.h"
#include "params/OuvParam.h"
#include "tools/FoncCrBloc.h"
#include "tools/FoncCoupePlan.h"
#include "tools/FoncOuv.h"
#include "tools/FoncRaccord.h"
#include "tools/FoncSegment.h"

using outils_essai::DocumentOutils;

namespace {

class CoupeTest : public DocumentOutils {
 protected:
  // An opening of the opening parameters clicked on the wall's axis at x.
  void Ouverture(double x) {
    ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
    host_.moveMouse(*vue_, Pixel(x, 10000));
    Clic(x, 10000);
  }
  std::pair<double, double> EnX(uint32_t id) {
    double a = 2e20, b = -2e20;
    // Blocks and openings share their corners' layout.
    auto* g = dynamic_cast<BlocGeo*>(base_->GetElemBase(id));
    for (uint32_t k = 0; g != nullptr && k < 8; ++k) {
      XPoint3 p;
      g->GetPt8(&p, k);
      a = std::min(a, p.x), b = std::max(b, p.x);
    }
    base_->Unlock();
    return {a, b};
  }
  std::vector<uint32_t> Enfants(uint32_t type, uint32_t bloc) {
    std::vector<uint32_t> r;
    for (uint32_t id : Vivants(type)) {
      ElemBase* e = base_->GetElemBase(id);
      if (e->GetIDPere() == bloc || (type == kTypeRaccordL && e->GetIDMere() == bloc))
        r.push_back(id);
      base_->Unlock();
    }
    return r;
  }
  // Joins are never "alive" as elements: every joint record not killed.
  std::vector<uint32_t> Joints(uint32_t bloc) {
    std::vector<uint32_t> r;
    for (uint32_t id = 1; id <= base_->GetNbElem(); ++id) {
      ElemBase* e = base_->GetElemBase(id);
      if (e != nullptr && e->GetType() == kTypeRaccordL && !e->Is(kElemTue) &&
          (e->GetIDPere() == bloc || e->GetIDMere() == bloc))
        r.push_back(id);
    }
    base_->Unlock();
    return r;
  }
  OuvParam& Ouvs() { return *doc_->GetPrefs()->fOuvParam; }
};

TEST_F(CoupeTest, AWallCutAcrossAtADoorKeepsTheDoorAndOneJoinInEachHalf) {
  // The wall tool joins walls while the history is kept.
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
  ASSERT_TRUE(host_.chooseCommand(kCmdMursChaines));
  for (auto [x, y] : {std::pair{0.0, 300000.0}, {0, 0}, {500000, 0}, {500000, 300000},
                      {500000, 300000}})
    Clic(x, y);
  ASSERT_EQ(Vivants(kTypeBloc).size(), 3u);
  const uint32_t mur = Vivants(kTypeBloc)[1];
  ASSERT_EQ(Joints(mur).size(), 2u) << "the wall is joined at both ends";
  Ouvs().fAllege.Set(0.0);
  Ouvs().fHauteur.Set(210000.0);
  Ouvs().fLargeur.Set(90000.0);
  Ouvs().fSansTableau = 1;
  Ouverture(200000);
  ASSERT_EQ(Enfants(kTypeOuverture, mur).size(), 1u);
  const size_t blocs = Vivants(kTypeBloc).size();

  ASSERT_TRUE(host_.chooseCommand(kCmdCouperBloc));
  Clic(210000, 10000);
  const std::vector<uint32_t> apres = Vivants(kTypeBloc);
  ASSERT_EQ(apres.size(), blocs + 1) << Ligne();
  // The two halves are the last two blocks; the old wall is gone.
  const uint32_t h1 = apres[apres.size() - 2], h2 = apres.back();
  EXPECT_EQ(std::count(apres.begin(), apres.end(), mur), 0);
  EXPECT_NEAR(EnX(h1).second, 210000, 1e-6);
  EXPECT_NEAR(EnX(h2).first, 210000, 1e-6);
  for (uint32_t h : {h1, h2}) {
    SCOPED_TRACE(h);
    ElemBase* e = base_->GetElemBase(h);
    EXPECT_FALSE(e->HasHistorique());
    base_->Unlock();
    // The whole door in each half, without reveals as it was.
    const std::vector<uint32_t> portes = Enfants(kTypeOuverture, h);
    ASSERT_EQ(portes.size(), 1u);
    EXPECT_NEAR(EnX(portes[0]).first, 155000, 1e-6);
    EXPECT_NEAR(EnX(portes[0]).second, 245000, 1e-6);
    auto* o = static_cast<Ouv*>(base_->GetElemBase(portes[0]));
    EXPECT_TRUE(o->IsOuvSansTab());
    base_->Unlock();
    EXPECT_EQ(Joints(h).size(), 1u);
  }
  // One undo: the wall, its door and its joins as they were.
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Vivants(kTypeBloc).size(), blocs);
  EXPECT_EQ(Enfants(kTypeOuverture, mur).size(), 1u);
  EXPECT_EQ(Joints(mur).size(), 2u);
}

TEST_F(CoupeTest, AWindowOnOneSideGoesToThatHalfOnly) {
  ASSERT_EQ(Mur(0, 0, 500000, 0), 1u);
  Ouverture(100000);
  ASSERT_TRUE(host_.chooseCommand(kCmdCouperBloc));
  Clic(300000, 10000);
  const std::vector<uint32_t> blocs = Vivants(kTypeBloc);
  ASSERT_EQ(blocs.size(), 2u);
  EXPECT_EQ(Enfants(kTypeOuverture, blocs[0]).size(), 1u);
  EXPECT_TRUE(Enfants(kTypeOuverture, blocs[1]).empty());
  EXPECT_EQ(Vivants(kTypeOuverture).size(), 1u);
}

// A wall split lengthwise the join cut length (10 cm) inside the face nearest the click,
// and a wall cut by the working plane under the click.
TEST_F(CoupeTest, AWallSplitLengthwiseOrCutByTheWorkingPlane) {
  ASSERT_EQ(Mur(0, 0, 500000, 0), 1u);
  const double bord = Coin(1, 0).y;
  // The click where it is made, not on the grid nor on a point of the wall.
  doc_->GetPrefs()->fTrame->fActive = 0;
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kSnap] = 0;
  ASSERT_TRUE(host_.chooseCommand(kCmdCouperFace));
  Clic(250000, bord > 0 ? bord - 8000 : bord + 8000);
  std::vector<uint32_t> blocs = Vivants(kTypeBloc);
  ASSERT_EQ(blocs.size(), 2u) << Ligne();
  std::vector<double> ys;
  for (uint32_t b : blocs)
    for (uint32_t k = 0; k < 4; ++k) ys.push_back(Coin(b, k).y);
  const double coupe = bord > 0 ? bord - 10000 : bord + 10000;
  EXPECT_NE(std::find_if(ys.begin(), ys.end(), [&](double y) { return std::fabs(y - coupe) < 1e-6; }),
            ys.end());
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  ASSERT_EQ(Vivants(kTypeBloc), std::vector<uint32_t>{1});

  d_->SetPlanTravail(XPoint3(0, 0, 100000), XVecteur3(0, 0, 1));
  ASSERT_TRUE(host_.chooseCommand(kCmdCouperPlanTravail));
  Clic(250000, 0);
  blocs = Vivants(kTypeBloc);
  ASSERT_EQ(blocs.size(), 2u) << Ligne();
  EXPECT_NEAR(Coin(blocs[0], 0).z, 100000, 1e-6);
  EXPECT_NEAR(Coin(blocs[1], 4).z, 100000, 1e-6);
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));

  // Above the wall the plane misses it: the wall stays.
  d_->SetPlanTravail(XPoint3(0, 0, 400000), XVecteur3(0, 0, 1));
  ASSERT_TRUE(host_.chooseCommand(kCmdCouperPlanTravail));
  Clic(250000, 0);
  EXPECT_EQ(Vivants(kTypeBloc), std::vector<uint32_t>{1});
}

// A wall that other elements' histories refer to is cut only when the user agrees; the cut frees
// those references.
TEST_F(CoupeTest, AWallOtherElementsAreBuiltOnIsCutOnlyWhenTheUserAgrees) {
  ASSERT_EQ(Mur(0, 0, 500000, 0), 1u);
  base_->GetElemBase(1)->SetNbUtilisation(1);
  base_->Unlock();
  ASSERT_TRUE(host_.chooseCommand(kCmdCouperBloc));
  for (const uint32_t reponse : {FourCC("cncl"), FourCC("okok")}) {
    const size_t posees = host_.dialogs().posedDialogs().size();
    host_.dialogs().answerDialog(reponse);
    Clic(250000, 10000);
    ASSERT_EQ(host_.dialogs().posedDialogs().size(), posees + 1);
    const auto& question = host_.dialogs().posedDialogs().back();
    EXPECT_EQ(question.templateNumber, 1055);
    EXPECT_EQ(question.initial.at(FourCC("stat")).text, GetKivMessage(424));
    const std::vector<uint32_t> blocs = Vivants(kTypeBloc);
    if (reponse == FourCC("cncl")) {
      EXPECT_EQ(blocs, std::vector<uint32_t>{1});
    } else {
      EXPECT_EQ(blocs.size(), 2u) << Ligne();
      EXPECT_EQ(std::count(blocs.begin(), blocs.end(), 1u), 0) << "the wall gives way to its halves";
    }
  }
}

TEST_F(CoupeTest, ALineCutsTwoWallsAndASegmentInOneStep) {
  ASSERT_EQ(Mur(0, 0, 500000, 0), 1u);
  ASSERT_EQ(Mur(0, 200000, 500000, 200000), 2u);
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Clic(0, 100000);
  Clic(500000, 100000);
  ASSERT_EQ(Vivants(kTypeSegment3).size(), 1u);
  ASSERT_TRUE(host_.chooseCommand(kCmdCouperLigne));
  Clic(250000, -100000);
  Clic(250000, 300000);
  EXPECT_EQ(Vivants(kTypeBloc).size(), 4u) << Ligne();
  EXPECT_EQ(Vivants(kTypeSegment3).size(), 2u);
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Vivants(kTypeBloc), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Vivants(kTypeSegment3).size(), 1u);

  // A line that crosses nothing cuts nothing and says nothing.
  const size_t posees = host_.dialogs().posedDialogs().size();
  Clic(600000, -100000);
  Clic(600000, 300000);
  EXPECT_EQ(Vivants(kTypeBloc).size(), 2u);
  EXPECT_EQ(host_.dialogs().posedDialogs().size(), posees);
}

// Re-making a cut wall's L join replaces the earlier join, and the records then compacted (walls
// cut before, the cut wall itself) renumber the elements: a wall after it on the line, T-joined
// to another, is cut all the same.
TEST_F(CoupeTest, ALineAcrossJoinedWallsCutsEveryWallItCrosses) {
  // A wall cut twice across leaves the killed wall and half for the undo.
  ASSERT_EQ(Mur(0, -300000, 300000, -300000), 1u);
  ASSERT_TRUE(host_.chooseCommand(kCmdCouperBloc));
  Clic(100000, -300000);
  Clic(200000, -300000);
  ASSERT_EQ(Vivants(kTypeBloc).size(), 3u);
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
  ASSERT_TRUE(host_.chooseCommand(kCmdMursChaines));
  for (auto [x, y] : {std::pair{0.0, 300000.0}, {500000, 300000}, {500000, 0}, {500000, 0}})
    Clic(x, y);
  ASSERT_EQ(Vivants(kTypeBloc).size(), 5u);
  const uint32_t haut = Vivants(kTypeBloc)[3];
  const uint32_t cloison = Mur(200000, 200000, 200000, 0);
  ASSERT_NE(cloison, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdRaccordT));
  Clic(200000, 190000);
  Clic(250000, 300000);
  ASSERT_EQ(Vivants(kTypeRaccordT).size(), 1u) << Ligne();
  EXPECT_EQ(Joints(haut).size(), 1u);

  ASSERT_TRUE(host_.chooseCommand(kCmdCouperLigne));
  Clic(100000, 100000);
  Clic(600000, 100000);
  const std::vector<uint32_t> apres = Vivants(kTypeBloc);
  ASSERT_EQ(apres.size(), 8u) << Ligne();
  // Both walls across the line are halved at it, the top one is whole.
  int32_t coupees = 0;
  for (uint32_t id : apres) {
    double yMin = 2e20, yMax = -2e20;
    for (uint32_t k = 0; k < 8; ++k) {
      const XPoint3 p = Coin(id, k);
      yMin = std::min(yMin, p.y), yMax = std::max(yMax, p.y);
    }
    if (std::fabs(yMin - 100000) < 1e-6 || std::fabs(yMax - 100000) < 1e-6) ++coupees;
  }
  EXPECT_EQ(coupees, 4);
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Vivants(kTypeBloc).size(), 6u);
}

TEST_F(CoupeTest, SelectedWallsCutByTheWorkingPlane) {
  ASSERT_EQ(Mur(0, 0, 500000, 0), 1u);
  ASSERT_EQ(Mur(0, 200000, 500000, 200000), 2u);
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Clic(0, 100000);
  Clic(500000, 100000);
  for (uint32_t id : {1u, 2u, 3u}) {
    base_->GetElemBase(id)->FlagON(kElemSelect);
    base_->Unlock();
  }
  d_->SetPlanTravail(XPoint3(0, 0, 100000), XVecteur3(0, 0, 1));
  ASSERT_TRUE(host_.chooseCommand(kCmdCouperSelection));
  EXPECT_EQ(Vivants(kTypeBloc).size(), 4u);
  EXPECT_EQ(Vivants(kTypeSegment3).size(), 1u);
  EXPECT_EQ(Ligne(), "Blocks cut: 2.");
  // Halved in height: the upper half first, then the lower.
  const std::vector<uint32_t> blocs = Vivants(kTypeBloc);
  for (uint32_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(Coin(blocs[0], k).z, 100000, 1e-6);
    EXPECT_NEAR(Coin(blocs[0], k + 4).z, 250000, 1e-6);
    EXPECT_NEAR(Coin(blocs[1], k).z, 0, 1e-6);
    EXPECT_NEAR(Coin(blocs[1], k + 4).z, 100000, 1e-6);
  }
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Vivants(kTypeBloc), (std::vector<uint32_t>{1, 2}));

  // Above the walls the plane cuts nothing: both attempts fail, the walls stay.
  for (uint32_t id : {1u, 2u}) {
    base_->GetElemBase(id)->FlagON(kElemSelect);
    base_->Unlock();
  }
  d_->SetPlanTravail(XPoint3(0, 0, 400000), XVecteur3(0, 0, 1));
  ASSERT_TRUE(host_.chooseCommand(kCmdCouperSelection));
  EXPECT_EQ(Vivants(kTypeBloc), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Ligne(), "Blocks cut: 0 of 2.");
}

}  // namespace
