// The wall join tools by clicks: L joints by the ends (330) and by the faces (23008), T joints by
// the end (331) and by the faces (23009), straight joints (332); what each refuses, an earlier
// joint replaced only by a joint that holds, and the join functions without history.
#include <gtest/gtest.h>

#include "OutilsEssai.h"
#include "tools/FoncRaccord.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;

namespace {

class RaccordOutilsTest : public DocumentOutils {
 protected:
  // The result of the tool's click, through the framework's message line: 5 when refused.
  bool Refuse(double x, double y) {
    std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
    Clic(x, y);
    return Ligne() == GetKivMessage(TKivDoc::kMessageRefus);
  }
  ElemRelation* Joint(uint32_t id) {
    auto* j = static_cast<ElemRelation*>(base_->GetElemBase(id));
    base_->Unlock();
    return j;
  }
};

TEST_F(RaccordOutilsTest, LJointByTheEndsReplacesOnlyWithAJointThatHolds) {
  const uint32_t w1 = Mur(0, 0, 500000, 0);
  const uint32_t w2 = Mur(500000, 0, 500000, 400000);
  const uint32_t w3 = Mur(0, 100000, 500000, 100000);  // parallel to w1
  ASSERT_TRUE(w1 != 0 && w2 != 0 && w3 != 0);

  ASSERT_TRUE(host_.chooseCommand(kCmdRaccordL));
  auto* outil = dynamic_cast<FoncRaccordL*>(doc_->FonctionActive());
  ASSERT_NE(outil, nullptr);
  // Nothing under the click nor near it: said; then the same wall twice: said, nothing kept.
  EXPECT_FALSE(Refuse(250000, 300000));
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageRaccordSansMur1));
  EXPECT_FALSE(Refuse(470000, 0));
  EXPECT_EQ(outil->GetIdBloc1(), w1);
  EXPECT_EQ(outil->GetFaceBloc1(), 1);
  EXPECT_FALSE(Refuse(300000, 0));
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageRaccordMemeMur));
  EXPECT_EQ(outil->GetIdBloc1(), 0u);
  EXPECT_TRUE(Vivants(kTypeRaccordL).empty());

  // Near w1's second end and w2's first: both mitred, one joint stored (the join parameters keep
  // it), the joined ends replaced by face meshes; one undo takes it all back.
  EXPECT_FALSE(Refuse(470000, 0));
  EXPECT_FALSE(Refuse(500000, 30000));
  EXPECT_TRUE(Proche(Coin(w1, 1), XPoint3(480000, 20000, 0)));
  EXPECT_TRUE(Proche(Coin(w1, 2), XPoint3(520000, -20000, 0)));
  EXPECT_TRUE(Proche(Coin(w2, 0), XPoint3(480000, 20000, 0)));
  EXPECT_TRUE(Proche(Coin(w2, 3), XPoint3(520000, -20000, 0)));
  const std::vector<uint32_t> joints = Vivants(kTypeRaccordL);
  ASSERT_EQ(joints.size(), 1u);
  EXPECT_EQ(Joint(joints[0])->GetIDPere(), w1);
  EXPECT_EQ(Joint(joints[0])->GetIDMere(), w2);
  EXPECT_EQ(Vivants(kTypeMultiFace).size(), 2u);
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_TRUE(Vivants(kTypeRaccordL).empty());
  EXPECT_TRUE(Proche(Coin(w1, 1), XPoint3(500000, 20000, 0)));
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeRefaire));
  ASSERT_TRUE(host_.chooseCommand(kCmdRaccordL));

  // w1's joined end with the parallel wall: refused, and the earlier joint stays.
  EXPECT_FALSE(Refuse(470000, 0));
  EXPECT_TRUE(Refuse(470000, 100000));
  ASSERT_EQ(Vivants(kTypeRaccordL), joints);
  EXPECT_TRUE(Proche(Coin(w1, 1), XPoint3(480000, 20000, 0)));

  // With a wall going down from the same corner it holds: the earlier joint goes (message 156)
  // and the database is compacted.
  const uint32_t w4 = Mur(500000, 0, 500000, -400000);
  ASSERT_NE(w4, 0u);
  const uint32_t avant = base_->GetNbElem();
  base_->Unlock();
  ASSERT_TRUE(host_.chooseCommand(kCmdRaccordL));
  EXPECT_FALSE(Refuse(470000, 0));
  EXPECT_FALSE(Refuse(500000, -30000));
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageRaccordRemplace));
  EXPECT_LT(base_->GetNbElem(), avant + 1);
  base_->Unlock();
  const std::vector<uint32_t> apres = Vivants(kTypeRaccordL);
  ASSERT_EQ(apres.size(), 1u);
  EXPECT_EQ(Joint(apres[0])->GetIDPere(), w1);
  EXPECT_TRUE(Proche(Coin(w1, 1), XPoint3(520000, 20000, 0)));
  EXPECT_TRUE(Proche(Coin(w1, 2), XPoint3(480000, -20000, 0)));
}

// An L joint that leaves both walls as they were says so: the corner was mitred already by a
// joint that was not kept.
TEST_F(RaccordOutilsTest, AnLJointThatChangesNothingSaysSo) {
  const uint32_t w1 = Mur(0, 0, 500000, 0);
  const uint32_t w2 = Mur(500000, 0, 500000, 400000);
  ASSERT_TRUE(w1 != 0 && w2 != 0);
  doc_->GetPrefs()->fRaccordParam->fRaccord = 0;
  ASSERT_TRUE(host_.chooseCommand(kCmdRaccordL));
  EXPECT_FALSE(Refuse(470000, 0));
  EXPECT_FALSE(Refuse(500000, 30000));
  ASSERT_TRUE(Proche(Coin(w1, 1), XPoint3(480000, 20000, 0)));
  EXPECT_NE(Ligne(), GetKivMessage(kMessageRaccordLSansEffet));
  EXPECT_FALSE(Refuse(470000, 0));
  EXPECT_FALSE(Refuse(500000, 30000));
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageRaccordLSansEffet));
  EXPECT_TRUE(Proche(Coin(w1, 1), XPoint3(480000, 20000, 0)));
}

TEST_F(RaccordOutilsTest, TJointGoesToTheFacingSideAndARefusedOneLeavesTheEarlier) {
  const uint32_t w1 = Mur(0, 0, 1000000, 0);
  const uint32_t w2 = Mur(500000, 400000, 500000, 50000);
  const uint32_t w3 = Mur(600000, -200000, 600000, 200000);  // along w2
  ASSERT_TRUE(w1 != 0 && w2 != 0 && w3 != 0);
  ASSERT_TRUE(host_.chooseCommand(kCmdRaccordT));
  auto* outil = dynamic_cast<FoncRaccordT*>(doc_->FonctionActive());
  ASSERT_NE(outil, nullptr);
  EXPECT_FALSE(Refuse(250000, 300000));
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageRaccordSansMur1));
  // w2's end, then w1 clicked beyond its middle: w2 stops at w1's near face.
  EXPECT_FALSE(Refuse(500000, 60000));
  EXPECT_EQ(outil->GetFaceBloc1(), 1);
  EXPECT_FALSE(Refuse(500000, -10000));
  EXPECT_TRUE(Proche(Coin(w2, 1), XPoint3(520000, 20000, 0)));
  EXPECT_TRUE(Proche(Coin(w2, 2), XPoint3(480000, 20000, 0)));
  const std::vector<uint32_t> joints = Vivants(kTypeRaccordT);
  ASSERT_EQ(joints.size(), 1u);
  EXPECT_EQ(Joint(joints[0])->GetIDMere(), w1);
  EXPECT_EQ(Vivants(kTypeMultiFace).size(), 2u);
  EXPECT_EQ(outil->GetIdBloc1(), 0u);

  // The same end onto a wall along it cannot be made: the earlier joint and the shape stay.
  EXPECT_FALSE(Refuse(500000, 60000));
  EXPECT_TRUE(Refuse(600000, 100000));
  EXPECT_EQ(Vivants(kTypeRaccordT), joints);
  EXPECT_TRUE(Proche(Coin(w2, 1), XPoint3(520000, 20000, 0)));

  // By the faces (23009), Shift keeps the second wall for the next click.
  const uint32_t w5 = Mur(800000, 400000, 800000, 50000);
  ASSERT_TRUE(host_.chooseCommand(kCmdRaccordTFaces));
  EXPECT_FALSE(Refuse(800000, 55000));
  EXPECT_FALSE(Refuse(800000, 10000));
  EXPECT_TRUE(Proche(Coin(w5, 1), XPoint3(820000, 20000, 0)));
  outil = dynamic_cast<FoncRaccordT*>(doc_->FonctionActive());
  EXPECT_EQ(outil->GetIdBloc2(), w1);
  EXPECT_EQ(outil->GetIdBloc1(), 0u);
  const uint32_t w6 = Mur(900000, 400000, 900000, 50000);
  ASSERT_TRUE(host_.chooseCommand(kCmdRaccordTFaces));
  // The tool was made anew: without a second wall, a Shift-click only picks.
  Clic(900000, 55000, platform::kShiftKey);
  EXPECT_TRUE(Proche(Coin(w6, 1), XPoint3(920000, 50000, 0)));
  Clic(900000, 10000);
  EXPECT_TRUE(Proche(Coin(w6, 1), XPoint3(920000, 20000, 0)));
  // Then a Shift-click on another wall joins it at once to the same one.
  const uint32_t w7 = Mur(950000, 400000, 950000, 50000);
  ASSERT_TRUE(host_.chooseCommand(kCmdRaccordTFaces));
  Clic(900000, 55000);
  Clic(900000, 10000);
  Clic(950000, 55000, platform::kShiftKey);
  EXPECT_TRUE(Proche(Coin(w7, 1), XPoint3(970000, 20000, 0)));
}

// A straight joint changes no shape: the message line says which faces it joined, a second one
// on the same faces is refused with its own message and takes no undo step, and one that is not
// kept says so and takes none either.
TEST_F(RaccordOutilsTest, StraightJointIsMadeOnceAndSaysWhatItJoined) {
  const uint32_t w1 = Mur(0, 0, 500000, 0);
  const uint32_t w2 = Mur(500000, 0, 1000000, 0);
  ASSERT_TRUE(w1 != 0 && w2 != 0);
  ASSERT_TRUE(host_.chooseCommand(kCmdRaccord0));
  EXPECT_FALSE(Refuse(490000, 0));
  EXPECT_FALSE(Refuse(510000, 0));
  const std::vector<uint32_t> joints = Vivants(kTypeRaccord0);
  ASSERT_EQ(joints.size(), 1u);
  EXPECT_EQ(Joint(joints[0])->GetFace1(), 1);
  EXPECT_EQ(Joint(joints[0])->GetFace2(), 3);
  EXPECT_EQ(Vivants(kTypeMultiFace).size(), 2u);
  const std::string fin = GetKivMessage(static_cast<int16_t>(kMessageNomFace + 1));
  std::string dit = GetKivMessage(kMessageRaccord0Fait);
  dit.replace(dit.find("%s"), 2, fin);
  dit.replace(dit.find("%s"), 2, GetKivMessage(static_cast<int16_t>(kMessageNomFace + 3)));
  EXPECT_EQ(Ligne(), dit);
  // The shapes stay.
  EXPECT_TRUE(Proche(Coin(w1, 1), XPoint3(500000, 20000, 0)));
  EXPECT_TRUE(Proche(Coin(w2, 0), XPoint3(500000, 20000, 0)));
  // Once more: message 326, nothing changed, and one undo takes the first joint back.
  Clic(490000, 0);
  Clic(510000, 0);
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageRaccord0Existe));
  EXPECT_EQ(Vivants(kTypeRaccord0), joints);
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_TRUE(Vivants(kTypeRaccord0).empty());
  EXPECT_EQ(Vivants(kTypeBloc).size(), 2u);

  // Not kept: said, and no undo step (the undo that follows takes the second wall back).
  doc_->GetPrefs()->fRaccordParam->fRaccord = 0;
  Clic(490000, 0);
  Clic(510000, 0);
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageRaccord0NonGarde));
  EXPECT_TRUE(Vivants(kTypeRaccord0).empty());
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Vivants(kTypeBloc).size(), 1u);
}

TEST_F(RaccordOutilsTest, LJointByTheFaces) {
  const uint32_t w1 = Mur(0, 0, 500000, 0);
  const uint32_t w2 = Mur(500000, 0, 500000, 400000);
  ASSERT_TRUE(w1 != 0 && w2 != 0);
  ASSERT_TRUE(host_.chooseCommand(kCmdRaccordLFaces));
  // w1's end face, nearer its side 2; w2's end face, nearer its side 2.
  EXPECT_FALSE(Refuse(495000, -5000));
  auto* outil = dynamic_cast<FoncRaccordL*>(doc_->FonctionActive());
  ASSERT_NE(outil, nullptr);
  EXPECT_EQ(outil->GetFaceBloc1(), 1 + 256 * 2);
  EXPECT_FALSE(Refuse(505000, 10000));
  EXPECT_EQ(Vivants(kTypeRaccordL).size(), 1u);
  EXPECT_TRUE(Proche(Coin(w1, 1), XPoint3(480000, 20000, 0)));
  EXPECT_TRUE(Proche(Coin(w1, 2), XPoint3(520000, -20000, 0)));
}

// The long sides of two walls are no ends to mitre: the pair is refused with its own message and
// both walls keep their shape.
TEST_F(RaccordOutilsTest, LJointByTheFacesRefusesLongSides) {
  const uint32_t w1 = Mur(0, 0, 500000, 0);
  const uint32_t w2 = Mur(500000, 0, 500000, 400000);
  ASSERT_TRUE(w1 != 0 && w2 != 0);
  const XPoint3 avant1 = Coin(w1, 1), avant2 = Coin(w2, 1);
  ASSERT_TRUE(host_.chooseCommand(kCmdRaccordLFaces));
  EXPECT_FALSE(Refuse(250000, 19000));
  EXPECT_FALSE(Refuse(519000, 200000));
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageRaccordLFaces));
  EXPECT_TRUE(Vivants(kTypeRaccordL).empty());
  EXPECT_TRUE(Proche(Coin(w1, 1), avant1));
  EXPECT_TRUE(Proche(Coin(w2, 1), avant2));
  // The next pair starts afresh: two ends join.
  EXPECT_FALSE(Refuse(495000, -5000));
  EXPECT_FALSE(Refuse(505000, 10000));
  EXPECT_EQ(Vivants(kTypeRaccordL).size(), 1u);
}

// Without history and without the keep byte, a joint is applied once and not stored.
TEST_F(RaccordOutilsTest, JoinsWithoutKeepingChangeTheShapeOnly) {
  const uint32_t w1 = Mur(0, 0, 1000000, 0);
  const uint32_t w2 = Mur(500000, 400000, 500000, 50000);
  RaccordParam* param = doc_->GetPrefs()->fRaccordParam;
  EXPECT_EQ(FoncRaccordT::FaireRaccordT(base_, param, w2, 1, w1, 0, 0), 0);
  EXPECT_FALSE(base_->IsLocked());
  EXPECT_TRUE(Proche(Coin(w2, 1), XPoint3(520000, 20000, 0)));
  EXPECT_TRUE(Vivants(kTypeRaccordT).empty());
  EXPECT_TRUE(Vivants(kTypeMultiFace).empty());
  uint8_t tue = 9;
  EXPECT_NE(FoncRaccordL::FaireRaccordL(base_, param, w1, 1, w2, 3, 0, &tue, 0), 0)
      << "a wall's end against a parallel side";
  EXPECT_EQ(tue, 0);
  EXPECT_EQ(FoncRaccord0::FaireRaccord0(base_, param, w1, 0, w2, 1, 0), 0);
  EXPECT_TRUE(Vivants(kTypeRaccord0).empty());
}

}  // namespace
