// The block tools in the document: blocks of fixed length by two clicks, by an insertion point,
// prisms of three blocks singly and in chains, each added as one undo step; the blocks that cannot
// be built are refused.
#include <gtest/gtest.h>

#include "OutilsEssai.h"
#include "database/Action.h"
#include "params/ElargirBlocParam.h"
#include "tools/FoncBloc.h"
#include "foundation/FourCC.h"
#include "tools/FoncEditBloc.h"
#include "tools/FoncMultiFace.h"
#include "tools/FoncSegment.h"
#include "geometry/TMatrice4.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;

namespace {

class BlocTest : public DocumentOutils {
 protected:
  // The middle of a block's bottom.
  XPoint3 MilieuBas(uint32_t bloc) {
    XPoint3 m;
    for (uint32_t i = 0; i < 4; ++i) {
      const XPoint3 c = Coin(bloc, i);
      m = XPoint3(m.x + c.x / 4, m.y + c.y / 4, m.z + c.z / 4);
    }
    return m;
  }
  void Annuler() { ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler)); }
  // Clears the message line, so that a refusal shows.
  void Effacer() { std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-"); }
};

TEST_F(BlocTest, FixedLengthByTwoClicksCentredOrFromTheStart) {
  // Length 1 m, thickness 40 cm centred on the line, 2.5 m high; clicks 3 m apart.
  struct Cas {
    int16_t commande;
    double x0, x1;
  };
  for (const Cas& c : {Cas{kCmdBloc2PtCentre, 100000, 200000}, Cas{kCmdBloc2PtDebut, 0, 100000}}) {
    SCOPED_TRACE(c.commande);
    for (uint8_t historique : {0, 1}) {
      doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = historique;
      ASSERT_TRUE(host_.chooseCommand(c.commande));
      Clic(0, 0);
      // The preview follows the pointer and adds nothing.
      host_.moveMouse(*vue_, Pixel(200000, 0));
      EXPECT_EQ(Vivants(kTypeBloc).size(), 0u);
      Clic(300000, 0);
      const auto blocs = Vivants(kTypeBloc);
      ASSERT_EQ(blocs.size(), 1u);
      const uint32_t b = blocs[0];
      EXPECT_TRUE(Proche(Coin(b, 0), XPoint3(c.x0, 20000, 0)));
      EXPECT_TRUE(Proche(Coin(b, 1), XPoint3(c.x1, 20000, 0)));
      EXPECT_TRUE(Proche(Coin(b, 2), XPoint3(c.x1, -20000, 0)));
      EXPECT_TRUE(Proche(Coin(b, 6), XPoint3(c.x1, -20000, 250000)));
      EXPECT_EQ(base_->GetElemBase(b)->HasHistorique(), historique != 0);
      base_->Unlock();
      EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
      // One undo takes it away.
      Annuler();
      EXPECT_TRUE(Vivants(kTypeBloc).empty());
    }
  }
  // A length that is not positive builds nothing and is said.
  Blocs().fLongueur.Set(0.0);
  ASSERT_TRUE(host_.chooseCommand(kCmdBloc2PtCentre));
  Effacer();
  Clic(0, 0);
  Clic(300000, 0);
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  EXPECT_TRUE(Vivants(kTypeBloc).empty());
}

TEST_F(BlocTest, InsertionPointPlacesTheBlockAndItsKeyCycles) {
  ASSERT_TRUE(host_.chooseCommand(kCmdBlocCentre));
  // The preview needs no click and adds nothing.
  host_.moveMouse(*vue_, Pixel(100000, 100000));
  EXPECT_TRUE(Vivants(kTypeBloc).empty());
  // Insertion point 20: centred on the click both ways, turned 45 degrees.
  Clic(100000, 100000);
  auto blocs = Vivants(kTypeBloc);
  ASSERT_EQ(blocs.size(), 1u);
  EXPECT_TRUE(Proche(MilieuBas(blocs[0]), XPoint3(100000, 100000, 0), 1e-6));
  const XPoint3 a = Coin(blocs[0], 0), b = Coin(blocs[0], 1);
  EXPECT_NEAR(b.x - a.x, 100000 / std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(b.y - a.y, 100000 / std::sqrt(2.0), 1e-6);
  Annuler();
  EXPECT_TRUE(Vivants(kTypeBloc).empty());

  // The key steps through the nine codes and comes back; a code outside them stays.
  Fonction* outil = doc_->FonctionActive();
  Blocs().fAncrageCentre.Set(3);
  for (int16_t attendu : {11, 0, 10, 20, 8, 2, 9, 1, 3}) {
    outil->SwapParam1();
    EXPECT_EQ(Blocs().fAncrageCentre.GetValeur(), attendu);
  }
  outil->SwapParam2();
  EXPECT_EQ(Blocs().fAncrageCentre.GetValeur(), 11);
  Blocs().fAncrageCentre.Set(5);
  outil->SwapParam1();
  EXPECT_EQ(Blocs().fAncrageCentre.GetValeur(), 5);

  // Code 0 at 0 degrees: the block starts at the click and lies on its left.
  Blocs().fAncrageCentre.Set(0);
  Blocs().fAngle.Set(0.0);
  Clic(0, 0);
  blocs = Vivants(kTypeBloc);
  ASSERT_EQ(blocs.size(), 1u);
  EXPECT_TRUE(Proche(Coin(blocs[0], 3), XPoint3(0, 0, 0)));
  EXPECT_TRUE(Proche(Coin(blocs[0], 1), XPoint3(100000, 40000, 0)));
}

TEST_F(BlocTest, PrismOfThreeBlocksIsOneStep) {
  ASSERT_TRUE(host_.chooseCommand(kCmdBloc3Pt));
  Clic(0, 0);
  Clic(300000, 0);
  host_.moveMouse(*vue_, Pixel(0, 200000));
  EXPECT_TRUE(Vivants(kTypeBloc).empty());
  Clic(0, 300000);
  const auto blocs = Vivants(kTypeBloc);
  ASSERT_EQ(blocs.size(), 3u);
  // The three meet at the centroid, each from one vertex.
  const XPoint3 sommets[3] = {{0, 0, 0}, {300000, 0, 0}, {0, 300000, 0}};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(Proche(Coin(blocs[i], 0), sommets[i], 1e-6)) << i;
    EXPECT_TRUE(Proche(Coin(blocs[i], 2), XPoint3(100000, 100000, 0), 1e-6)) << i;
    EXPECT_TRUE(Proche(Coin(blocs[i], 6), XPoint3(100000, 100000, 250000), 1e-6)) << i;
  }
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  Annuler();
  EXPECT_TRUE(Vivants(kTypeBloc).empty());

  // Three points on one line build nothing, and that is said.
  Effacer();
  Clic(0, 0);
  Clic(100000, 0);
  Clic(300000, 0);
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  EXPECT_TRUE(Vivants(kTypeBloc).empty());
}

TEST_F(BlocTest, ChainOfPrismsAsStripOrFan) {
  // The centroid of each prism is corner 2 of its blocks.
  auto centres = [this](size_t depuis) {
    std::vector<XPoint3> out;
    const auto blocs = Vivants(kTypeBloc);
    for (size_t i = depuis; i < blocs.size(); ++i) out.push_back(Coin(blocs[i], 2));
    return out;
  };
  for (bool eventail : {false, true}) {
    SCOPED_TRACE(eventail);
    ASSERT_TRUE(host_.chooseCommand(kCmdBloc3PtChaine));
    const size_t avant = Vivants(kTypeBloc).size();
    Clic(0, 0);
    Clic(300000, 0);
    Clic(0, 300000);
    EXPECT_EQ(Vivants(kTypeBloc).size(), avant + 3);
    EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 2);
    if (eventail) doc_->FonctionActive()->SwapParam1();
    // Strip: clicks 2, 3 and 4; fan: clicks 1, 3 and 4.
    Clic(300000, 300000);
    const auto c = centres(avant + 3);
    ASSERT_EQ(c.size(), 3u);
    const XPoint3 attendu = eventail ? XPoint3(100000, 200000, 0) : XPoint3(200000, 200000, 0);
    for (const XPoint3& p : c) EXPECT_TRUE(Proche(p, attendu, 1e-6));
    // The last point again ends the chain and builds nothing.
    Effacer();
    Clic(300000, 300000);
    EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
    EXPECT_EQ(Vivants(kTypeBloc).size(), avant + 6);
    EXPECT_NE(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  }
}

TEST_F(BlocTest, FourPointBlock) {
  ASSERT_TRUE(host_.chooseCommand(kCmdBloc4Pt));
  const XPoint3 p[4] = {{0, 0, 0}, {300000, 0, 0}, {300000, 200000, 0}, {0, 200000, 0}};
  for (int i = 0; i < 3; ++i) Clic(p[i].x, p[i].y);
  host_.moveMouse(*vue_, Pixel(100000, 300000));
  EXPECT_TRUE(Vivants(kTypeBloc).empty());
  Clic(p[3].x, p[3].y);
  const auto blocs = Vivants(kTypeBloc);
  ASSERT_EQ(blocs.size(), 1u);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(Proche(Coin(blocs[0], i), p[i], 1e-6)) << i;
    EXPECT_TRUE(Proche(Coin(blocs[0], i + 4), XPoint3(p[i].x, p[i].y, 250000), 1e-6)) << i;
  }
  Annuler();
  EXPECT_TRUE(Vivants(kTypeBloc).empty());
}

TEST_F(BlocTest, FaceEditsAreOneUndoStepWithOrWithoutHistory) {
  // A wall 40 cm thick about y = 0; its face 0 is the side y = +20000, face 2 the side y = -20000.
  // The widening distance is 10 cm. Forcing the width keeps the opposite face and brings the face
  // clicked to it.
  struct Cas {
    int16_t commande;
    double face0, face2;
  };
  const Cas cas[] = {{kCmdElargirBloc, 30000, -20000},
                     {kCmdRetrecirBloc, 10000, -20000},
                     {kCmdForceLargeur, -10000, -20000},
                     {kCmdForceLargeurSym, 5000, -5000}};
  for (uint8_t historique : {0, 1}) {
    doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = historique;
    const uint32_t mur = Mur(0, 0, 300000, 0);
    ASSERT_NE(mur, 0u);
    for (const Cas& c : cas) {
      SCOPED_TRACE(testing::Message() << c.commande << " history " << int(historique));
      ASSERT_TRUE(host_.chooseCommand(c.commande));
      Effacer();
      Clic(150000, 20000);
      EXPECT_NE(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
      EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, c.face0, 0), 1e-6));
      EXPECT_TRUE(Proche(Coin(mur, 7), XPoint3(0, c.face2, 250000), 1e-6));
      // The edit is an action only when the document keeps histories.
      EXPECT_EQ(Vivants(kTypeAction).size(), historique);
      // One undo gives the wall back as it was.
      Annuler();
      EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 20000, 0), 1e-6));
      EXPECT_TRUE(Proche(Coin(mur, 3), XPoint3(0, -20000, 0), 1e-6));
      EXPECT_TRUE(Vivants(kTypeAction).empty());
      EXPECT_EQ(Vivants(kTypeBloc), std::vector<uint32_t>{mur});
    }
    Annuler();
    EXPECT_TRUE(Vivants(kTypeBloc).empty());
  }

  // Pushed out then pulled in on the same face, the wall is as it was; the edits replay with it.
  const uint32_t mur = Mur(0, 0, 300000, 0);
  ASSERT_TRUE(host_.chooseCommand(kCmdElargirBloc));
  Clic(150000, 20000);
  ASSERT_TRUE(host_.chooseCommand(kCmdRetrecirBloc));
  Clic(150000, 30000);
  base_->ExecuteAllHistorique(1);
  base_->Unlock();
  EXPECT_EQ(Vivants(kTypeAction).size(), 2u);
  EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 20000, 0), 1e-6));
  EXPECT_TRUE(Proche(Coin(mur, 3), XPoint3(0, -20000, 0), 1e-6));

  // A click on no block says so and changes nothing.
  Effacer();
  Clic(150000, 200000);
  EXPECT_EQ(Ligne(), GetKivMessage(kMessagePasDeBloc));
  EXPECT_EQ(Vivants(kTypeAction).size(), 2u);
}

// With the histories on, an edit undone and made again is recorded again: one action, the face
// moved once, and the replay of every history keeps it there.
TEST_F(BlocTest, AFaceEditUndoneAndMadeAgainIsRecordedAgain) {
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
  const uint32_t mur = Mur(0, 0, 300000, 0);
  ASSERT_NE(mur, 0u);
  for (int fois = 1; fois <= 2; ++fois) {
    SCOPED_TRACE(fois);
    ASSERT_TRUE(host_.chooseCommand(kCmdElargirBloc));
    Clic(150000, 20000);
    EXPECT_EQ(Vivants(kTypeAction).size(), 1u);
    EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 30000, 0), 1e-6));
    base_->ExecuteAllHistorique(1);
    base_->Unlock();
    EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 30000, 0), 1e-6));
    if (fois == 1) {
      Annuler();
      EXPECT_TRUE(Vivants(kTypeAction).empty());
      EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 20000, 0), 1e-6));
    }
  }
}

TEST_F(BlocTest, AFaceEditAppliesOnceWhateverTheBlocksOwnHistory) {
  // Walls made with and without a history of their own, edited with the history on: the face
  // moves by the distance once, also after the replay of every history.
  for (uint8_t historiqueMur : {1, 0}) {
    SCOPED_TRACE(int(historiqueMur));
    doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = historiqueMur;
    const uint32_t mur = Mur(0, 0, 300000, 0);
    ASSERT_NE(mur, 0u);
    doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
    ASSERT_TRUE(host_.chooseCommand(kCmdElargirBloc));
    Clic(150000, 20000);
    EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 30000, 0), 1e-6));
    base_->ExecuteAllHistorique(1);
    base_->Unlock();
    EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 30000, 0), 1e-6));
    EXPECT_TRUE(Proche(Coin(mur, 3), XPoint3(0, -20000, 0), 1e-6));
    Annuler();
    EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 20000, 0), 1e-6));
    Annuler();
    EXPECT_TRUE(Vivants(kTypeBloc).empty());
  }
}

TEST_F(BlocTest, EditsByAPointFollowThePointer) {
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
  const uint32_t mur = Mur(0, 0, 300000, 0);
  // The face clicked goes through the second click; the preview changes nothing.
  ASSERT_TRUE(host_.chooseCommand(kCmdDeplacerFace));
  Clic(150000, 20000);
  EXPECT_EQ(doc_->FonctionActive()->GetNbClicks(), 2);
  host_.moveMouse(*vue_, Pixel(150000, 40000));
  EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 20000, 0)));
  Clic(150000, 50000);
  EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 50000, 0), 1e-6));
  EXPECT_TRUE(Proche(Coin(mur, 5), XPoint3(300000, 50000, 250000), 1e-6));
  EXPECT_TRUE(Proche(Coin(mur, 3), XPoint3(0, -20000, 0), 1e-6));
  EXPECT_EQ(Vivants(kTypeAction).size(), 1u);
  EXPECT_EQ(doc_->FonctionActive()->GetNbClicks(), 1);
  Annuler();
  EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 20000, 0), 1e-6));
  EXPECT_TRUE(Vivants(kTypeAction).empty());

  // The edge at the wall's end goes through the second click.
  ASSERT_TRUE(host_.chooseCommand(kCmdDeplacerArete));
  Clic(300000, 20000);
  Clic(350000, 20000);
  EXPECT_TRUE(Proche(Coin(mur, 1), XPoint3(350000, 20000, 0), 1e-6));
  EXPECT_TRUE(Proche(Coin(mur, 2), XPoint3(300000, -20000, 0), 1e-6));
}

// In plan the working plane cuts only the standing edges: a face set at the angle is the top,
// hinged on the top edge of the side clicked near, rising across the wall for a positive angle
// and falling for a negative one; with the opposite face following, the bottom turns parallel.
TEST_F(BlocTest, AFaceIsSetAtTheAngleInPlan) {
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
  const uint32_t mur = Mur(0, 0, 300000, 0);
  ASSERT_NE(mur, 0u);
  const double montee = 40000 * std::tan(15 * M_PI / 180);
  struct Cas {
    int16_t commande;
    double degres;
    double haut3, bas3;  // heights of the corners on the side y = -20000
  };
  const Cas cas[] = {{kCmdAngleFaceSeule, 15, 250000 + montee, 0},
                     {kCmdAngleFaceSeule, -15, 250000 - montee, 0},
                     {kCmdAngleFace, 15, 250000 + montee, montee}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.commande << " at " << c.degres);
    doc_->GetPrefs()->fElargirBlocParam->fAngle.SetAngleDegres(c.degres);
    ASSERT_TRUE(host_.chooseCommand(c.commande));
    Effacer();
    Clic(150000, 10000);  // inside the wall, near its side y = +20000
    EXPECT_NE(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
    for (uint32_t i : {4u, 5u}) EXPECT_NEAR(Coin(mur, i).z, 250000, 1e-6) << i;
    for (uint32_t i : {6u, 7u}) EXPECT_NEAR(Coin(mur, i).z, c.haut3, 1e-6) << i;
    EXPECT_NEAR(Coin(mur, 0).z, 0, 1e-6);
    EXPECT_NEAR(Coin(mur, 3).z, c.bas3, 1e-6);
    EXPECT_EQ(Vivants(kTypeAction).size(), 1u);
    Annuler();
    EXPECT_NEAR(Coin(mur, 7).z, 250000, 1e-6);
    EXPECT_NEAR(Coin(mur, 3).z, 0, 1e-6);
  }
}

// The face turned by the angle turns about the edge opposite the one clicked near, as the prompt
// says: clicked near the wall's end x = 300000, face y = +20000 keeps its edge at x = 0.
TEST_F(BlocTest, AFaceTurnsAboutTheEdgeOppositeTheClick) {
  const uint32_t mur = Mur(0, 0, 300000, 0);
  ASSERT_NE(mur, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdTournerFaceAngle));
  EXPECT_NE(Ligne().find("near the edge that moves; it turns about the opposite edge"),
            std::string::npos)
      << Ligne();
  Clic(280000, 10000);
  EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 20000, 0), 1e-6));
  EXPECT_TRUE(Proche(Coin(mur, 4), XPoint3(0, 20000, 250000), 1e-6));
  const double y = 20000 + 300000 * std::tan(15 * M_PI / 180);
  EXPECT_TRUE(Proche(Coin(mur, 1), XPoint3(300000, y, 0), 1e-3));
  EXPECT_TRUE(Proche(Coin(mur, 5), XPoint3(300000, y, 250000), 1e-3));
}

// With the histories replayed by themselves, a face turned through a point snapped to the end of
// a segment drawn after the wall follows that segment when it is moved, at once.
TEST_F(BlocTest, AFaceTurnedThroughASegmentsEndFollowsTheSegment) {
  PrefSnap& snap = *doc_->GetPrefs()->fPrefSnap;
  snap.fOption[PrefSnap::kHistorique] = 1;
  snap.fOption[PrefSnap::kHistoriqueAuto] = 1;
  snap.fOption[PrefSnap::kSnap] = 1;
  snap.fOption[PrefSnap::kSnapExtremite] = 1;
  const uint32_t mur = Mur(0, 0, 300000, 0);
  ASSERT_NE(mur, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Clic(100000, 100000);
  Clic(350000, 100000);
  const uint32_t seg = base_->GetNbElem();
  base_->Unlock();
  // Face y = +20000 turned about its edge at x = 0 through the segment's end (350000, 100000).
  ASSERT_TRUE(host_.chooseCommand(kCmdTournerFace));
  Clic(280000, 10000);
  Clic(350000, 100000);
  EXPECT_TRUE(Proche(Coin(mur, 1), XPoint3(300000, 20000 + 80000 * 6 / 7.0, 0), 1e-3));
  // The segment moved up by 50000: the face goes through its end's new place.
  base_->GetElemBase(seg)->FlagON(kElemSelect);
  base_->Unlock();
  TMatrice4 m;
  m.InitTranslate(0, 50000, 0);
  ASSERT_EQ(base_->Transformer(m, 1), 0);
  base_->Unlock();
  EXPECT_TRUE(Proche(Coin(mur, 1), XPoint3(300000, 20000 + 130000 * 6 / 7.0, 0), 1e-3));
  EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 20000, 0), 1e-6));
}

// A wall whose face was moved with the history kept, moved whole afterwards, keeps its
// thickness: the face's new place moves with it, also at the next replay.
TEST_F(BlocTest, AWallMovedAfterItsFaceKeepsItsThickness) {
  PrefSnap& snap = *doc_->GetPrefs()->fPrefSnap;
  snap.fOption[PrefSnap::kHistorique] = 1;
  snap.fOption[PrefSnap::kHistoriqueAuto] = 1;
  const uint32_t mur = Mur(0, 0, 300000, 0);
  ASSERT_NE(mur, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdDeplacerFace));
  Clic(150000, 20000);
  Clic(150000, 120000);
  ASSERT_TRUE(Proche(Coin(mur, 1), XPoint3(300000, 120000, 0), 1e-3));
  base_->GetElemBase(mur)->FlagON(kElemSelect);
  base_->Unlock();
  TMatrice4 m;
  m.InitTranslate(0, 100000, 0);
  ASSERT_EQ(base_->Transformer(m, 1), 0);
  base_->Unlock();
  EXPECT_TRUE(Proche(Coin(mur, 3), XPoint3(0, 80000, 0), 1e-3));
  EXPECT_TRUE(Proche(Coin(mur, 1), XPoint3(300000, 220000, 0), 1e-3));
  base_->ExecuteAllHistorique(1);
  EXPECT_TRUE(Proche(Coin(mur, 1), XPoint3(300000, 220000, 0), 1e-3));
}

// While the face picked awaits the point it goes through, the wall shows only in the band,
// moved with the pointer: the view's model is drawn without it from the pick on, and with it again
// once the face is moved or the tool left.
TEST_F(BlocTest, AWallPickedToMoveAFaceShowsOnlyInTheBand) {
  const uint32_t mur = Mur(0, 0, 300000, 0);
  ASSERT_NE(mur, 0u);
  for (int fin = 0; fin < 2; ++fin) {
    SCOPED_TRACE(fin);
    ASSERT_TRUE(host_.chooseCommand(kCmdDeplacerFace));
    port_.clearLog();
    Clic(150000, 20000);
    host_.moveMouse(*vue_, Pixel(150000, 40000));
    std::vector<outils_essai::Trait> t = Traits();
    EXPECT_FALSE(Trace(t, 0, 20000, 300000, 20000));
    EXPECT_TRUE(Trace(t, 0, 40000, 300000, 40000));
    EXPECT_TRUE(Trace(t, 0, -20000, 300000, -20000));
    if (fin == 0) {
      Clic(150000, 40000);
    } else {
      ASSERT_TRUE(host_.chooseCommand(kCmdReprendBloc));
    }
    t = Traits();
    const double y = fin == 0 ? 40000 : 20000;
    EXPECT_TRUE(Trace(t, 0, y, 300000, y));
    EXPECT_TRUE(Trace(t, 0, -20000, 300000, -20000));
    if (fin == 0) Annuler();
  }
}

TEST_F(BlocTest, TakingABlocksValues) {
  // A wall of the defaults gives them back unchanged.
  const uint32_t mur = Mur(0, 0, 300000, 0);
  ASSERT_NE(mur, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdReprendBloc));
  Clic(150000, 20000);
  EXPECT_EQ(Blocs().fLargeur.Get(), 40000);
  EXPECT_EQ(Blocs().fHauteur.Get(), 250000);
  // A thinner, taller wall: its values come into the parameters, then the wall tool is back.
  Blocs().fLargeur.Set(20000.0);
  Blocs().fHauteur.Set(300000.0);
  const uint32_t mince = Mur(0, 200000, 300000, 200000);
  Blocs().fLargeur.Set(40000.0);
  Blocs().fHauteur.Set(250000.0);
  ASSERT_TRUE(host_.chooseCommand(kCmdReprendBloc));
  base_->GetElemBase(mince)->FlagON(kElemTransparent);
  base_->Unlock();
  Clic(150000, 210000);
  EXPECT_EQ(Blocs().fLargeur.Get(), 20000);
  EXPECT_EQ(Blocs().fHauteur.Get(), 300000);
  EXPECT_EQ(Blocs().fTransfert, 1);
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), 1000u);
  // A click on no block changes nothing.
  ASSERT_TRUE(host_.chooseCommand(kCmdReprendBloc));
  Clic(150000, 500000);
  EXPECT_EQ(Blocs().fLargeur.Get(), 20000);
}

TEST_F(BlocTest, HeightsOfThreeEdgesSetTheTop) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdEdit3Z));
  // Two clicks nearest the same edge: no dialog, nothing changed.
  for (auto [x, y] : {std::pair{0.0, 20000.0}, {10000, 20000}, {500000, -20000}}) Clic(x, y);
  EXPECT_TRUE(host_.dialogs().posedDialogs().empty());
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  // Edges 0, 1 and 2, edge 2 raised to 3 m: the top laid through the three.
  const int16_t aretes[3] = {0, 1, 2};
  const double hauteurs[3] = {250000, 250000, 300000};
  EXPECT_EQ(AppliquerTroisHauteurs(*base_, mur, aretes, hauteurs), 1);
  EXPECT_TRUE(Proche(Coin(mur, 4), XPoint3(0, 20000, 250000)));
  EXPECT_TRUE(Proche(Coin(mur, 5), XPoint3(500000, 20000, 250000)));
  EXPECT_TRUE(Proche(Coin(mur, 6), XPoint3(500000, -20000, 300000)));
  EXPECT_TRUE(Proche(Coin(mur, 7), XPoint3(0, -20000, 300000)));
  // One undo gives the flat top back.
  Annuler();
  EXPECT_TRUE(Proche(Coin(mur, 6), XPoint3(500000, -20000, 250000)));
}

TEST_F(BlocTest, MultiFaceOfTwoClicksIsRefusedUntilItsHistoryBuildsAMesh) {
  // The mesh's replay knows only the faces of blocks: the prism of two points builds nothing.
  ASSERT_NE(Mur(0, 0, 300000, 0), 0u);
  const uint32_t n = base_->GetNbElem();
  base_->Unlock();
  ASSERT_TRUE(host_.chooseCommand(kCmdMultiFace));
  Effacer();
  Clic(150000, 20000);
  Clic(150000, 200000);
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  EXPECT_EQ(base_->GetNbElem(), n);
  base_->Unlock();
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
}

}  // namespace
