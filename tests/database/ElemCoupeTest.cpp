// Tests of the saved sections: the record (34 bytes then the section block) in the 'CUT2' chunk
// with its version byte kept, and the saving of the document's section parameters through the
// scripted name dialog, replacing a section of the same name only when confirmed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ListeEssai.h"
#include "database/ElemCoupe.h"
#include "database/ServicesEssai.h"
#include "foundation/FourCC.h"
#include "foundation/TKivFile.h"
#include "params/CoupeParam.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"
#include "platform/headless/HeadlessDialogs.h"

namespace {

using kivtest::EcrireListe;
using kivtest::LireListe;
using platform::ItemValue;

// Tag of the list chunk.
constexpr uint32_t kChunkCoupe = FourCC("CUT2");

constexpr uint32_t kTailleRecord = 34 + 421;  // header, then the section block

class CoupeListeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(liste_.IListe(FourCC("COUP"), nullptr, 0), 0);
    CoupeParam standard;
    ASSERT_EQ(liste_.AddCoupeListe("Standard", &standard), 0);
  }
  ElemCoupe& Section(uint32_t id) { return *static_cast<ElemCoupe*>(liste_.GetElement(id)); }
  std::string Nom(uint32_t id) {
    char nom[256] = {};
    Section(id).GetName(nom);
    liste_.Unlock();
    return nom;
  }

  CoupeListe liste_;
};

TEST_F(CoupeListeTest, ChunkRoundTripsByteForByteWithTheVersionByteAsStored) {
  CoupeParam autre;
  autre.fNbPlans = EShort(3);
  autre.fPlan[2].fCacher = 1;
  ASSERT_EQ(liste_.AddCoupeListe("A long section name cut at thirty-one", &autre), 0);
  EXPECT_EQ(Nom(1), "Standard");
  EXPECT_EQ(Nom(2), "A long section name cut at thir");
  EXPECT_EQ(liste_.GetNbLock(), 0);

  std::vector<uint8_t> bytes = EcrireListe(liste_, kChunkCoupe);
  ASSERT_EQ(bytes.size(), 12u + 2 * kTailleRecord);
  bytes[12 + kTailleRecord + 1] = 7;  // version byte of section 2
  bytes[12 + 2 + 20] = 'x';           // a stray byte after the first name's end
  CoupeListe relue;
  ASSERT_EQ(relue.IListe(FourCC("COUP"), nullptr, 0), 0);
  ASSERT_EQ(LireListe(relue, bytes), 0);
  ASSERT_EQ(relue.GetNbElem(), 2u);
  auto* section = static_cast<ElemCoupe*>(relue.GetElement(2));
  EXPECT_EQ(section->GetVersion(), 7);
  EXPECT_EQ(section->GetCoupeParam()->fNbPlans.GetValeur(), 3);
  EXPECT_EQ(section->GetCoupeParam()->fPlan[2].fCacher, 1);
  relue.Unlock();
  EXPECT_EQ(EcrireListe(relue, kChunkCoupe), bytes);  // the name is kept exactly as stored

  // A record cut short: the reading fails there, and the list holds the section read before it.
  std::vector<uint8_t> court(bytes.begin(), bytes.end() - 10);
  const uint32_t longueur = static_cast<uint32_t>(court.size() - 8);
  std::memcpy(&court[4], &longueur, 4);
  EXPECT_NE(LireListe(relue, court), 0);
  ASSERT_EQ(relue.GetNbElem(), 1u);
  const std::vector<uint8_t> premiere = EcrireListe(relue, kChunkCoupe);
  ASSERT_EQ(premiere.size(), 12u + kTailleRecord);
  EXPECT_TRUE(std::equal(premiere.begin() + 12, premiere.end(), bytes.begin() + 12));
}

class CoupeDialAddTest : public kivtest::DialAddTest<CoupeListeTest> {
 protected:
  CoupeDialAddTest() : DialAddTest("coupe") {}
  void SetUp() override {
    CoupeListeTest::SetUp();
    ASSERT_EQ(prefs_.InitPreference(nullptr), 0);
    prefs_.fCoupeParam->fNbPlans = EShort(2);
    ServicesDocument::Installer(&document_);
    liste_.Modified(0);
  }
  void TearDown() override {
    ServicesDocument::Installer(nullptr);
    DialAddTest::TearDown();
  }
  int16_t NbPlans(uint32_t id) {
    const int16_t n = Section(id).GetCoupeParam()->fNbPlans.GetValeur();
    liste_.Unlock();
    return n;
  }

  PreferenceDoc prefs_;
  DocumentEssai document_{&prefs_};
};

TEST_F(CoupeDialAddTest, SavesTheDocumentParametersUnderANewName) {
  dialogues_.answerDialog(FourCC("okok"), {{FourCC("name"), ItemValue::ofText("Cellar")}});
  EXPECT_EQ(liste_.DialAdd(nullptr), 2u);
  EXPECT_EQ(dialogues_.posedDialogs().at(0).templateNumber, kVueNomListe);
  EXPECT_EQ(dialogues_.posedDialogs().at(0).initial.at(FourCC("name")).text, "New cut");
  EXPECT_EQ(Nom(2), "Cellar");
  EXPECT_EQ(NbPlans(2), 2);

  // The section the perspective parameters apply is the starting point when it exists.
  prefs_.fPersParam->fCoupe = EUShort(2);
  prefs_.fCoupeParam->fNbPlans = EShort(4);
  dialogues_.answerDialog(FourCC("okok"), {{FourCC("name"), ItemValue::ofText("Roof")}});
  EXPECT_EQ(liste_.DialAdd(nullptr), 3u);
  EXPECT_EQ(NbPlans(3), 2);

  dialogues_.answerDialog(FourCC("cncl"), {{FourCC("name"), ItemValue::ofText("Other")}});
  EXPECT_EQ(liste_.DialAdd(nullptr), 0u);
  EXPECT_EQ(liste_.GetNbElem(), 3u);
}

TEST_F(CoupeDialAddTest, ATakenNameIsReplacedOnlyWhenConfirmed) {
  // Declined: nothing changes.
  dialogues_.answerDialog(FourCC("okok"), {{FourCC("name"), ItemValue::ofText("Standard")}});
  dialogues_.answerDialog(FourCC("cncl"));
  EXPECT_EQ(liste_.DialAdd(nullptr), 0u);
  EXPECT_EQ(dialogues_.posedDialogs().back().templateNumber, 1055);
  EXPECT_EQ(NbPlans(1), CoupeParam().fNbPlans.GetValeur());
  EXPECT_FALSE(liste_.IsModified());

  // Confirmed: the section keeps its name and ID and takes the parameters.
  dialogues_.answerDialog(FourCC("okok"), {{FourCC("name"), ItemValue::ofText("Standard")}});
  dialogues_.answerDialog(FourCC("okok"));
  EXPECT_EQ(liste_.DialAdd(nullptr), 1u);
  EXPECT_EQ(NbPlans(1), 2);
  EXPECT_EQ(Nom(1), "Standard");
  EXPECT_EQ(liste_.GetNbElem(), 1u);
  EXPECT_TRUE(liste_.IsModified());
}

}  // namespace
