// The edits of an opening already cut (a face moved, two faces moved symmetrically, the opening
// shifted), the openings drawn on a face by two or four clicks, and the pipette, in the document.
#include <gtest/gtest.h>

#include "OutilsEssai.h"
#include "database/Action.h"
#include "foundation/FourCC.h"
#include "elements/building/Ouv.h"
#include "params/OuvParam.h"
#include "params/SegParam.h"
#include "params/TexteParam.h"
#include "tools/FoncEditOuv.h"

using outils_essai::DocumentOutils;

namespace {

class OuvEditTest : public DocumentOutils {
 protected:
  // A wall from (0, 0) to (500000, 0), 40000 thick, 250000 high, and a window 140000 wide
  // centred on x = 200000 from 80000 to 200000 above the floor; the plan cut at 1 m.
  void SetUp() override {
    DocumentOutils::SetUp();
    ASSERT_EQ(Mur(0, 0, 500000, 0), 1u);
    d_->SetPlanTravail(XPoint3(0, 0, 100000), XVecteur3(0, 0, 1));
  }
  void Historique(uint8_t v) { doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = v; }
  uint32_t Fenetre() {
    EXPECT_TRUE(host_.chooseCommand(kCmdOuv));
    Poser(200000, 10000);
    const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
    EXPECT_EQ(ouvs.size(), 1u);
    return ouvs.empty() ? 0 : ouvs[0];
  }
  void Poser(double x, double y) {
    host_.moveMouse(*vue_, Pixel(x, y));
    Clic(x, y);
  }
  struct Boite {
    double x0, x1, y0, y1, z0, z1;
  };
  Boite Etendue(uint32_t id) {
    Boite b{2e20, -2e20, 2e20, -2e20, 2e20, -2e20};
    auto* o = static_cast<Ouv*>(base_->GetElemBase(id));
    for (uint32_t k = 0; o != nullptr && k < 8; ++k) {
      XPoint3 p;
      o->GetPt8(&p, k);
      b = {std::min(b.x0, p.x), std::max(b.x1, p.x), std::min(b.y0, p.y),
           std::max(b.y1, p.y), std::min(b.z0, p.z), std::max(b.z1, p.z)};
    }
    base_->Unlock();
    return b;
  }
  // The actions in the database, alive or not (an action is never shown as alive).
  uint32_t Actions() {
    uint32_t n = 0;
    for (uint32_t id = 1; id <= base_->GetNbElem(); ++id) {
      ElemBase* e = base_->GetElemBase(id);
      if (e != nullptr && e->GetType() == kTypeAction) ++n;
    }
    base_->Unlock();
    return n;
  }
  OuvParam& Ouvs() { return *doc_->GetPrefs()->fOuvParam; }
};

TEST_F(OuvEditTest, FaceEditsMoveJambsAndShiftTheOpening) {
  Historique(1);
  struct Cas {
    int16_t commande;
    double x1, x2;             // first and second click along the wall, on its axis
    double attenduX0, attenduX1;
  } cas[] = {
      {kCmdDeformerOuv, 265000, 300000, 130000, 300000},     // one jamb to the point
      // Both jambs move out by as much: the opening widens about its middle, or narrows.
      {kCmdDeformerOuvSym, 265000, 280000, 120000, 280000},
      {kCmdDeformerOuvSym, 135000, 110000, 110000, 290000},
      {kCmdDeformerOuvSym, 265000, 230000, 170000, 230000},
      {kCmdDeplacerOuv, 200000, 250000, 180000, 320000},     // the whole opening along the wall
  };
  const uint32_t o = Fenetre();
  // The plan cut through the window, then a plan whose working plane lies on the floor, below it,
  // as in a new document: there the jambs are taken along the line of sight.
  for (const double z : {100000.0, 0.0})
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.commande << " at " << z);
    d_->SetPlanTravail(XPoint3(0, 0, z), XVecteur3(0, 0, 1));
    ASSERT_TRUE(host_.chooseCommand(c.commande));
    Poser(c.x1, 0);
    EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 1);
    Poser(c.x2, 0);
    EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
    const Boite b = Etendue(o);
    EXPECT_NEAR(b.x0, c.attenduX0, 1e-6);
    EXPECT_NEAR(b.x1, c.attenduX1, 1e-6);
    // Through the whole wall, at the same height.
    EXPECT_NEAR(b.y0, -20000, 1e-6);
    EXPECT_NEAR(b.y1, 20000, 1e-6);
    EXPECT_NEAR(b.z0, 80000, 1e-6);
    EXPECT_NEAR(b.z1, 200000, 1e-6);
    EXPECT_EQ(Actions(), 1u) << "the edit is kept as an action";
    // One undo gives the opening back as it was.
    ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
    EXPECT_NEAR(Etendue(o).x0, 130000, 1e-6);
    EXPECT_NEAR(Etendue(o).x1, 270000, 1e-6);
  }
}

// A door stands on the floor: in a plan whose working plane lies on the floor, the plane meets
// the door at its sill, and a click near a jamb still means that jamb.
TEST_F(OuvEditTest, ADoorOnTheFloorIsEditedInPlan) {
  d_->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
  Ouvs().fAllege.Set(0.0);
  Ouvs().fHauteur.Set(210000);
  Ouvs().Calculer();
  const uint32_t o = Fenetre();
  ASSERT_NEAR(Etendue(o).z0, 0, 1e-6);
  struct Cas {
    int16_t commande;
    double x1, x2, attenduX0, attenduX1;
  } cas[] = {
      {kCmdDeformerOuv, 265000, 300000, 130000, 300000},
      {kCmdDeformerOuvSym, 265000, 280000, 120000, 280000},
      {kCmdDeplacerOuv, 200000, 250000, 180000, 320000},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    gAfficheMessageBuffer[0] = 0;
    ASSERT_TRUE(host_.chooseCommand(c.commande));
    Poser(c.x1, 0);
    Poser(c.x2, 0);
    const Boite b = Etendue(o);
    EXPECT_NEAR(b.x0, c.attenduX0, 1e-6) << Ligne();
    EXPECT_NEAR(b.x1, c.attenduX1, 1e-6);
    EXPECT_NEAR(b.z0, 0, 1e-6);
    EXPECT_NEAR(b.z1, 210000, 1e-6);
    ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  }
}

TEST_F(OuvEditTest, OnlyTheOpeningClickedIsShiftedAndWithoutHistoryNoActionIsKept) {
  const uint32_t o = Fenetre();
  ASSERT_TRUE(host_.chooseCommand(kCmdDeplacerOuv));
  // Hovered, then a click on empty floor: nothing is picked, and the message says so.
  host_.moveMouse(*vue_, Pixel(200000, 0));
  gAfficheMessageBuffer[0] = 0;
  Clic(200000, 150000);
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageOuvRienSousClic));
  EXPECT_NEAR(Etendue(o).x0, 130000, 1e-6);
  // Clicked, then shifted along the wall.
  Poser(200000, 0);
  Poser(250000, 0);
  const Boite b = Etendue(o);
  EXPECT_NEAR(b.x0, 180000, 1e-6);
  EXPECT_NEAR(b.x1, 320000, 1e-6);
  EXPECT_NEAR(b.y0, -20000, 1e-6) << "faces 0 and 2 stay on the wall's faces";
  // The history toggle is off: the new shape stays, no action is kept.
  EXPECT_EQ(Actions(), 0u);

  // With the toggle on, the opening made without a history of its own is shifted once, also
  // when every history is replayed.
  Historique(1);
  ASSERT_TRUE(host_.chooseCommand(kCmdDeplacerOuv));
  Poser(250000, 0);
  Poser(300000, 0);
  EXPECT_NEAR(Etendue(o).x0, 230000, 1e-6);
  base_->ExecuteAllHistorique(1);
  base_->Unlock();
  EXPECT_NEAR(Etendue(o).x0, 230000, 1e-6);
  EXPECT_NEAR(Etendue(o).x1, 370000, 1e-6);
}

TEST_F(OuvEditTest, NothingPickedAndCopiesOfOpeningsWithHistory) {
  ASSERT_TRUE(host_.chooseCommand(kCmdDeformerOuvSym));
  gAfficheMessageBuffer[0] = 0;
  Poser(400000, 100000);
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageOuvRienSousClic));
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);

  // A copy is asked for but the opening follows its wall: refused, the opening unchanged.
  Historique(1);
  const uint32_t o = Fenetre();
  Ouvs().fGardeHistorique = 1;
  ASSERT_TRUE(host_.chooseCommand(kCmdDeformerOuvSym));
  host_.dialogs().answerDialog(FourCC("okok"));
  Poser(265000, 0);
  Poser(280000, 0);
  EXPECT_FALSE(host_.dialogs().posedDialogs().empty());
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  EXPECT_NEAR(Etendue(o).x1, 270000, 1e-6);
  EXPECT_EQ(Vivants(kTypeOuverture).size(), 1u);

  // Without a history the copy is edited and the first opening stays.
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  Historique(0);
  Fenetre();
  ASSERT_TRUE(host_.chooseCommand(kCmdDeformerOuvSym));
  Poser(265000, 0);
  Poser(280000, 0);
  const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
  ASSERT_EQ(ouvs.size(), 2u);
  EXPECT_NEAR(Etendue(ouvs[0]).x1, 270000, 1e-6);
  EXPECT_NEAR(Etendue(ouvs[1]).x0, 120000, 1e-6);
  EXPECT_NEAR(Etendue(ouvs[1]).x1, 280000, 1e-6);
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Vivants(kTypeOuverture).size(), 1u);

  // With the history toggle on, the copy and the action that keeps its edit are one undo step.
  Historique(1);
  const uint32_t reserves = base_->GetNbReserves();
  ASSERT_TRUE(host_.chooseCommand(kCmdDeformerOuvSym));
  Poser(265000, 0);
  Poser(280000, 0);
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 2u);
  EXPECT_EQ(Actions(), 1u);
  EXPECT_EQ(base_->GetNbReserves() - reserves, 1u);
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Vivants(kTypeOuverture).size(), 1u);
  EXPECT_NEAR(Etendue(Vivants(kTypeOuverture)[0]).x1, 270000, 1e-6);
}

TEST_F(OuvEditTest, OpeningsOnAFaceByCorners) {
  // In plan the clicks lie on the wall's bottom: a shaft through the wall from bottom to top.
  d_->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
  ASSERT_TRUE(host_.chooseCommand(kCmdOuv2Pt));
  Poser(100000, -10000);
  Poser(150000, 10000);
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 1u) << Ligne();
  Boite b = Etendue(Vivants(kTypeOuverture)[0]);
  EXPECT_NEAR(b.x0, 100000, 1e-6);
  EXPECT_NEAR(b.x1, 150000, 1e-6);
  EXPECT_NEAR(b.y0, -10000, 1e-6);
  EXPECT_NEAR(b.y1, 10000, 1e-6);
  EXPECT_NEAR(b.z0, 0, 1e-6);
  EXPECT_NEAR(b.z1, 250000, 1e-6);

  ASSERT_TRUE(host_.chooseCommand(kCmdOuv4Pt));
  for (auto [x, y] : {std::pair{300000.0, -10000.0}, {350000, -10000}, {350000, 10000},
                      {300000, 10000}})
    Poser(x, y);
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 2u) << Ligne();
  b = Etendue(Vivants(kTypeOuverture)[1]);
  EXPECT_NEAR(b.x0, 300000, 1e-6);
  EXPECT_NEAR(b.x1, 350000, 1e-6);

  // An outline reaching past the wall is cut where it lies in the wall.
  ASSERT_TRUE(host_.chooseCommand(kCmdOuv2Pt));
  Poser(400000, -10000);
  Poser(450000, 60000);
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 3u) << Ligne();
  b = Etendue(Vivants(kTypeOuverture)[2]);
  EXPECT_NEAR(b.x0, 400000, 1e-6);
  EXPECT_NEAR(b.x1, 450000, 1e-6);
}

TEST_F(OuvEditTest, PipetteCopiesParameters) {
  const uint32_t o = Fenetre();
  base_->GetElemBase(o)->SetReference(77);
  base_->Unlock();
  const double epaisseur = Blocs().fLargeur.Get();
  // An opening has no parameter block of its own: nothing changes.
  ASSERT_TRUE(host_.chooseCommand(kCmdPipette));
  Poser(200000, 0);
  EXPECT_EQ(Blocs().fReference.GetValeur(), 0);
  // The common part of the opening goes into every block.
  ASSERT_TRUE(host_.chooseCommand(kCmdPipetteCommun));
  Poser(200000, 0);
  EXPECT_EQ(Blocs().fReference.GetValeur(), 77);
  EXPECT_EQ(doc_->GetPrefs()->fSegParam->fReference.GetValeur(), 77);
  EXPECT_EQ(doc_->GetPrefs()->fTexteParam->fReference.GetValeur(), 77);
  // A wall's own sizes go into the block parameters.
  Blocs().fLargeur.Set(1.0);
  ASSERT_TRUE(host_.chooseCommand(kCmdPipette));
  Poser(400000, 0);
  EXPECT_DOUBLE_EQ(Blocs().fLargeur.Get(), epaisseur);
}

}  // namespace
