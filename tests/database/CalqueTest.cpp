// Tests of layers and layer presets: stored states and their file form byte for byte, names cut to
// their field, erasing and compaction, the adding dialog with reuse of erased layers, presets
// applied to more or fewer layers, and the refusal of preset counts a chunk cannot hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ListeEssai.h"
#include "database/ECalque.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "platform/headless/HeadlessDialogs.h"

using kivtest::EcrireListe;
using kivtest::kCncl;
using kivtest::kNom;
using kivtest::kOkok;
using kivtest::LireListe;
using kivtest::NomElement;
using kivtest::Poser;
using platform::ItemValue;

namespace {

// Two empty lists (layers and presets) for every test.
class CalqueTest : public kivtest::DialoguesTest {
 protected:
  CalqueTest() : DialoguesTest("calque") {}
  void SetUp() override {
    DialoguesTest::SetUp();
    calques_.IListe(kTypeLCalque, nullptr, 10);
    reglages_.IListe(kTypeLReglageCalque, nullptr, 10);
  }

  // Layers "C1".."Cn", all active.
  void Remplir(uint32_t n) {
    // Layers are numbered from 1 and AddECalque returns the new number, so the returned value must
    // equal i. An ASSERT inside a helper leaves only the helper, so a test continues after a
    // failure here.
    for (uint32_t i = 1; i <= n; ++i)
      ASSERT_EQ(calques_.AddECalque(("C" + std::to_string(i)).c_str()), i);
  }

  LCalque calques_;
  LReglageCalque reglages_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layer records

TEST_F(CalqueTest, StoredStatesReadBackAsStateDisplayableAndErased) {
  // One stored value with what must be read from it. The affichable field describes the stored
  // flag alone; an erased layer must still answer false to EstAffichable.
  struct Cas {
    int16_t stocke;
    int16_t etat;
    bool affichable;
    bool efface;
  };
  // The state sits in the low part of the value, 1 to 4 with 4 meaning erased, and 8 is added when
  // the layer is not displayable. So 11 is 8 + 3, state 3 not displayable, and 12 is 8 + 4, erased
  // with the flag still set.
  const Cas cas[] = {{1, 1, true, false},  {2, 2, true, false},   {3, 3, true, false},
                     {9, 1, false, false}, {11, 3, false, false}, {4, 4, true, true},
                     {12, 4, false, true}};
  for (const Cas& c : cas) {
    std::vector<uint8_t> b = {'C', 'A', 'L', '1'};
    // A 4-byte tag, two 4-byte numbers and one 34-byte record made of a 32-byte name and a 2-byte
    // state. The zero fill also ends the name and clears the high byte of the state.
    b.resize(4 + 8 + 34, 0);
    // The length counts what follows it: 4 bytes of layer count plus 34 of record, 38 in all.
    Poser<uint32_t>(b, 4, 4 + 34);
    Poser<uint32_t>(b, 8, 1);
    b[12] = 'X';
    // The record starts at 12 and its state follows the 32-byte name, hence offset 44. The values
    // fit in the low byte, which comes first.
    b[44] = static_cast<uint8_t>(c.stocke);
    LCalque l;
    l.IListe(kTypeLCalque, nullptr, 10);
    ASSERT_EQ(LireListe(l, b), 0) << c.stocke;
    ECalque* calque = l.GetCalque(1);
    EXPECT_EQ(calque->GetState(), c.etat) << c.stocke;
    EXPECT_EQ(calque->EstEffacable(), c.efface) << c.stocke;
    // Being erased overrides the flag: stored 4 has no 8 in it, yet the layer is not displayable.
    EXPECT_EQ(calque->EstAffichable(), c.affichable && !c.efface) << c.stocke;
    l.Unlock();
  }
}

TEST_F(CalqueTest, ListChunkRoundTripsByteForByte) {
  Remplir(3);
  calques_.GetCalque(2)->SetState(kCalqueCache);
  calques_.GetCalque(2)->Affichable(0);
  calques_.GetCalque(3)->Effacer();
  calques_.Unlock();

  const std::vector<uint8_t> b = EcrireListe(calques_, kChunkLCalque);
  // A 12-byte header and three records of 34 bytes give 114. The erased third layer is written
  // like the others, so positions survive the file.
  ASSERT_EQ(b.size(), 12u + 3 * 34);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "1LAC");
  EXPECT_EQ(kivtest::A<uint16_t>(b, 12 + 32), 1);
  EXPECT_EQ(kivtest::A<uint16_t>(b, 12 + 34 + 32), 11);  // hidden and not displayable
  EXPECT_EQ(kivtest::A<uint16_t>(b, 12 + 68 + 32), 4);   // erased
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[12 + 34])), "C2");
  // Bytes 2 to 31 of the name field must be zero after "C2"; leftover characters there would make
  // two writes of the same list differ.
  EXPECT_TRUE(std::all_of(b.begin() + 12 + 34 + 2, b.begin() + 12 + 34 + 32,
                          [](uint8_t c) { return c == 0; }));

  LCalque relu;
  relu.IListe(kTypeLCalque, nullptr, 10);
  // Reading replaces the content of the list, so this layer must be gone afterwards; if it stayed,
  // the count would be 4.
  relu.AddECalque("old");
  ASSERT_EQ(LireListe(relu, b), 0);
  EXPECT_EQ(relu.GetNbElem(), 3u);
  EXPECT_EQ(EcrireListe(relu, kChunkLCalque), b);
}

TEST_F(CalqueTest, TruncatedChunkFailsKeepingTheLayersReadBeforeTheCut) {
  Remplir(2);
  std::vector<uint8_t> b = EcrireListe(calques_, kChunkLCalque);
  // One byte less cuts the state of the second record. The read reports an error, yet the first
  // layer, already complete, stays in the list, and the layer present before the read does not
  // come back.
  b.resize(b.size() - 1);
  LCalque relu;
  relu.IListe(kTypeLCalque, nullptr, 10);
  relu.AddECalque("replaced");
  EXPECT_NE(LireListe(relu, b), 0);
  ASSERT_EQ(relu.GetNbElem(), 1u);
  EXPECT_EQ(NomElement(relu.GetElement(1)), NomElement(calques_.GetElement(1)));
  relu.Unlock();
  calques_.Unlock();
}

TEST_F(CalqueTest, NamesAreCutTo31AndPaddedWithZeros) {
  ECalque calque;
  // The field has 32 bytes, so 31 characters fit before the final zero. Setting "ab" next checks
  // that the remains of the longer name are wiped.
  calque.SetName(std::string(40, 'n').c_str());
  EXPECT_EQ(NomElement(&calque), std::string(31, 'n'));
  calque.SetName("ab");
  // Left uninitialised on purpose of the check: GetName has to write all 32 bytes, not just the
  // text and its terminator, for the loop to find zeros.
  char champ[32];
  calque.GetName(champ);
  EXPECT_STREQ(champ, "ab");
  for (int i = 2; i < 32; ++i) EXPECT_EQ(champ[i], 0) << i;
}

TEST_F(CalqueTest, EraseIsRefusedWhileTheLayerHoldsElements) {
  ECalque calque;
  // A non-zero used size means the layer still holds elements. Effacer then returns 0 and leaves
  // the state as it was; it returns 1 once the size is back to 0.
  calque.SetTailleUtilise(120);
  EXPECT_EQ(calque.Effacer(), 0);
  EXPECT_FALSE(calque.EstEffacable());
  calque.SetTailleUtilise(0);
  EXPECT_EQ(calque.Effacer(), 1);
  EXPECT_TRUE(calque.EstEffacable());
  EXPECT_FALSE(calque.EstAffichable());
}

TEST_F(CalqueTest, CompactingDropsErasedLayersAtTheEndOnly) {
  Remplir(4);
  calques_.GetCalque(2)->Effacer();
  calques_.GetCalque(4)->Effacer();
  calques_.Unlock();
  // Layer 4 is erased and last, so it goes. Layer 2 is erased too but stays as a free slot,
  // because removing it would renumber C3, and presets address layers by position.
  calques_.Compacter();
  ASSERT_EQ(calques_.GetNbElem(), 3u);
  EXPECT_TRUE(calques_.GetCalque(2)->EstEffacable());
  EXPECT_EQ(NomElement(calques_.GetCalque(3)), "C3");
  calques_.Unlock();
}

TEST_F(CalqueTest, AddElemFindsALiveLayerByNameOrAppendsWithItsState) {
  Remplir(2);
  ECalque autre;
  autre.IECalque("C2", kCalqueCache);
  EXPECT_EQ(calques_.AddElem(autre), 2u);
  calques_.GetCalque(2)->Effacer();
  calques_.Unlock();
  // The name search skips erased layers: "C2" gave 2 while that layer was live, and now a new
  // layer 3 is appended with the hidden state of the one passed in.
  EXPECT_EQ(calques_.AddElem(autre), 3u);
  EXPECT_EQ(calques_.GetCalque(3)->GetState(), kCalqueCache);
  EXPECT_TRUE(calques_.GetCalque(3)->EstAffichable());
  calques_.Unlock();
}

// ---------------------------------------------------------------------------------------------
// Adding a layer through its dialog

TEST_F(CalqueTest, DialAddReusesTheFirstErasedLayerAndProposesItsNumber) {
  Remplir(3);
  calques_.GetCalque(2)->Effacer();
  calques_.Unlock();
  // Answers are queued before the call that poses the dialog, as DialAdd waits for its result.
  dialogues_.answerDialog(kOkok, {{kNom, ItemValue::ofText("Walls")}});
  EXPECT_EQ(calques_.DialAdd(nullptr), 2u);
  ASSERT_EQ(dialogues_.posedDialogs().size(), 1u);
  EXPECT_EQ(dialogues_.posedDialogs()[0].templateNumber, 1042);
  // The proposed name carries the number the layer will get, here the reused slot 2. With no
  // erased layer left, the next call proposes the count plus one, 4.
  EXPECT_EQ(dialogues_.posedDialogs()[0].initial.at(kNom).text, "Layer 2");

  ASSERT_EQ(calques_.GetNbElem(), 3u);
  ECalque* calque = calques_.GetCalque(2);
  EXPECT_FALSE(calque->EstEffacable());
  EXPECT_EQ(calque->GetID(), 2u);
  EXPECT_EQ(calque->GetState(), kCalqueActif);
  EXPECT_EQ(NomElement(calque), "Walls");
  calques_.Unlock();
  EXPECT_TRUE(calques_.IsModified());

  dialogues_.answerDialog(kOkok, {{kNom, ItemValue::ofText("Roof")}});
  EXPECT_EQ(calques_.DialAdd(nullptr), 4u);
  EXPECT_EQ(dialogues_.posedDialogs()[1].initial.at(kNom).text, "Layer 4");
}

TEST_F(CalqueTest, DialAddRefusesCancelAnEmptyNameAndANameInUse) {
  Remplir(1);
  dialogues_.answerDialog(kCncl);
  EXPECT_EQ(calques_.DialAdd(nullptr), 0u);
  dialogues_.answerDialog(kOkok, {{kNom, ItemValue::ofText("")}});
  EXPECT_EQ(calques_.DialAdd(nullptr), 0u);
  // Two answers are needed: the first accepts the name already taken, the second closes the
  // message that reports it.
  dialogues_.answerDialog(kOkok, {{kNom, ItemValue::ofText("C1")}});
  dialogues_.answerDialog(kOkok);  // question 222
  EXPECT_EQ(calques_.DialAdd(nullptr), 0u);
  EXPECT_EQ(dialogues_.posedDialogs().back().templateNumber, 1056);
  EXPECT_EQ(dialogues_.posedDialogs().back().initial.begin()->second.text,
            GetKivMessage(kMessageNomExiste));
  EXPECT_EQ(calques_.GetNbElem(), 1u);
  // Each refusal path has run by now; none may leave the list locked or a half-made layer in it.
  EXPECT_FALSE(calques_.IsLocked());
}

// ---------------------------------------------------------------------------------------------
// Presets

TEST_F(CalqueTest, PresetAppliedToMoreOrFewerLayersThanItHolds) {
  Remplir(3);
  calques_.GetCalque(1)->SetState(kCalqueVisible);
  calques_.GetCalque(3)->SetState(kCalqueCache);
  calques_.GetCalque(3)->Affichable(0);
  calques_.Unlock();
  dialogues_.answerDialog(kOkok, {{kNom, ItemValue::ofText("Plan")}});
  ASSERT_EQ(reglages_.AddNewLCalque(&calques_, nullptr), 1);
  ASSERT_EQ(reglages_.GetNbElem(), 1u);
  EReglageCalque* reglage = reglages_.GetReglage(1);
  EXPECT_EQ(reglage->GetNb(), 3);
  EXPECT_EQ(reglage->GetTaille(), EReglageCalque::TaillePour(3));
  EXPECT_EQ(*reglage->GetCalquePos(3), 11);
  // Positions in a preset run from 1 to GetNb, and one past the end gives a null pointer, so
  // callers must test it.
  EXPECT_EQ(reglage->GetCalquePos(4), nullptr);

  // A fourth layer added after the snapshot is hidden when the preset is applied.
  calques_.AddECalque("C4");
  // The live states are reset so that the values found later can only come from the preset. Layer
  // 3 is made displayable again for the same reason.
  for (uint32_t i = 1; i <= 3; ++i) calques_.GetCalque(i)->SetState(kCalqueActif);
  calques_.GetCalque(3)->Affichable(1);
  calques_.Unlock();
  reglages_.GetReglage(1)->GetState(&calques_);
  reglages_.Unlock();
  const int16_t attendus[] = {kCalqueVisible, kCalqueActif, kCalqueCache, kCalqueCache};
  for (uint32_t i = 1; i <= 4; ++i)
    EXPECT_EQ(calques_.GetCalque(i)->GetState(), attendus[i - 1]) << i;
  EXPECT_FALSE(calques_.GetCalque(3)->EstAffichable());
  // Only the state of a layer beyond the preset is forced to hidden; its displayable flag is left
  // alone.
  EXPECT_TRUE(calques_.GetCalque(4)->EstAffichable());
  calques_.Unlock();

  // Applied to a list of two layers, only those two change.
  LCalque deux;
  deux.IListe(kTypeLCalque, nullptr, 10);
  deux.AddECalque("A");
  deux.AddECalque("B");
  reglages_.GetReglage(1)->GetState(&deux);
  reglages_.Unlock();
  EXPECT_EQ(deux.GetCalque(1)->GetState(), kCalqueVisible);
  EXPECT_EQ(deux.GetCalque(2)->GetState(), kCalqueActif);
  deux.Unlock();
}

TEST_F(CalqueTest, SetStateWithMarksStoresOnlyTheSelectedLayers) {
  Remplir(3);
  dialogues_.answerDialog(kOkok, {{kNom, ItemValue::ofText("P")}});
  reglages_.AddNewLCalque(&calques_, nullptr);
  for (uint32_t i = 1; i <= 3; ++i) calques_.GetCalque(i)->SetState(kCalqueCache);
  // The preset was taken while all three layers were active. With only layer 2 marked, the call
  // with true overwrites slot 2 and keeps the old values in 1 and 3; the call with false ignores
  // the marks.
  calques_.GetCalque(2)->SetMarqueListe(1);
  calques_.Unlock();

  EReglageCalque* reglage = reglages_.GetReglage(1);
  reglage->SetState(&calques_, true);
  EXPECT_EQ(*reglage->GetCalquePos(1), kCalqueActif);
  EXPECT_EQ(*reglage->GetCalquePos(2), kCalqueCache);
  EXPECT_EQ(*reglage->GetCalquePos(3), kCalqueActif);
  reglage->SetState(&calques_, false);
  EXPECT_EQ(*reglage->GetCalquePos(1), kCalqueCache);
  reglages_.Unlock();
}

TEST_F(CalqueTest, PresetDialogCancelledDropsTheSnapshot) {
  Remplir(2);
  dialogues_.answerDialog(kCncl);
  // The result 1 does not mean a preset was kept: cancelling gives 1 as well, and only the element
  // count tells. A null layer list gives 0.
  EXPECT_EQ(reglages_.AddNewLCalque(&calques_, nullptr), 1);
  EXPECT_EQ(reglages_.GetNbElem(), 0u);
  EXPECT_EQ(reglages_.AddNewLCalque(nullptr), 0);  // no document layers known
}

TEST_F(CalqueTest, PresetWithoutNameIsShownAsUnnamed) {
  EReglageCalque reglage;
  EXPECT_EQ(NomElement(&reglage), "UnNamed Layer Setting");
  reglage.SetName("Facades");
  EXPECT_EQ(NomElement(&reglage), "Facades");
}

TEST_F(CalqueTest, PresetChunkRoundTripsByteForByte) {
  Remplir(3);
  calques_.GetCalque(2)->Affichable(0);
  calques_.Unlock();
  dialogues_.answerDialog(kOkok, {{kNom, ItemValue::ofText("First")}});
  reglages_.AddNewLCalque(&calques_, nullptr);
  calques_.AddECalque("C4");
  dialogues_.answerDialog(kOkok, {{kNom, ItemValue::ofText("Second")}});
  reglages_.AddNewLCalque(&calques_, nullptr);

  const std::vector<uint8_t> b = EcrireListe(reglages_, kChunkLReglageCalque);
  // A preset takes 36 bytes, a 32-byte name and a 4-byte count, then 2 bytes per layer. Three and
  // four layers give 42 and 44, so records vary in length and the second is found only through the
  // count of the first.
  ASSERT_EQ(b.size(), 12u + (36 + 6) + (36 + 8));
  EXPECT_EQ(b[12 + 32], 3);
  EXPECT_EQ(kivtest::A<uint16_t>(b, 12 + 36 + 2), 9);  // layer 2 active, not displayable

  LReglageCalque relu;
  relu.IListe(kTypeLReglageCalque, nullptr, 10);
  ASSERT_EQ(LireListe(relu, b), 0);
  ASSERT_EQ(relu.GetNbElem(), 2u);
  EXPECT_EQ(relu.GetReglage(2)->GetNb(), 4);
  EXPECT_EQ(relu.GetReglage(2)->GetTaille(), EReglageCalque::TaillePour(4));
  relu.Unlock();
  EXPECT_EQ(EcrireListe(relu, kChunkLReglageCalque), b);
}

TEST_F(CalqueTest, PresetCountsTheChunkCannotHoldAreRefused) {
  Remplir(2);
  dialogues_.answerDialog(kOkok, {{kNom, ItemValue::ofText("P")}});
  reglages_.AddNewLCalque(&calques_, nullptr);
  const std::vector<uint8_t> bon = EcrireListe(reglages_, kChunkLReglageCalque);
  const size_t compte = 12 + 32;
  // The chunk holds two states. A count of 3 needs 2 bytes too many, 32001 is one above the limit,
  // and doubling 0x80000000 in 32 bits wraps to 0, which would pass a size check made after the
  // multiplication.
  for (uint32_t n : {3u, 32001u, 0x7FFFFFFFu, 0x80000000u}) {
    std::vector<uint8_t> b = bon;
    Poser<uint32_t>(b, compte, n);
    LReglageCalque relu;
    relu.IListe(kTypeLReglageCalque, nullptr, 10);
    EXPECT_NE(LireListe(relu, b), 0) << n;
    EXPECT_EQ(relu.GetNbElem(), 0u) << n;
  }
  // The largest count is read when its states are there.
  std::vector<uint8_t> grand = bon;
  // Cuts the two old states, leaving header, name and count. The 32000 states then take 64000
  // bytes, and the length is rewritten without the 8 bytes of tag and length: 64048 - 8 = 64040.
  grand.resize(12 + 36);
  Poser<uint32_t>(grand, compte, 32000);
  grand.resize(grand.size() + 64000, 0);
  Poser<uint32_t>(grand, 4, static_cast<uint32_t>(grand.size() - 8));
  LReglageCalque relu;
  relu.IListe(kTypeLReglageCalque, nullptr, 10);
  ASSERT_EQ(LireListe(relu, grand), 0);
  EXPECT_EQ(relu.GetReglage(1)->GetNb(), 32000);
  relu.Unlock();
}
