// Tests of the unit list: the 26 predefined units, records that hold exactly the stored unit, the
// 'UNIT' chunk written and read back (and refused whole when a record is impossible), the current
// unit's protection, and the adding of a unit through the scripted unit dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/ELBDD.h"
#include "foundation/FourCC.h"
#include "foundation/ServicesProgramme.h"
#include "foundation/TKivFile.h"
#include "foundation/UniteListe.h"
#include "platform/headless/HeadlessDialogs.h"

namespace {

using platform::fourCharCode;

constexpr platform::ItemId kOkok = fourCharCode("okok");
constexpr platform::ItemId kCncl = fourCharCode("cncl");

// The application preferences' current unit and the document's unit as a test sets them.
class ProgrammeUnites : public ServicesProgramme {
 public:
  uint32_t IDUniteCourante() override { return fIDUnite; }
  const Unite* UniteDuDocument(TKivDoc*) override { return fUniteDocument; }

  uint32_t fIDUnite = 0;
  const Unite* fUniteDocument = nullptr;
};

class UniteListeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(liste_.IListe(FourCC("UNIT"), nullptr, 0), 0);
    ServicesProgramme::Installer(&programme_);
  }
  void TearDown() override {
    ServicesProgramme::Installer(nullptr);
    ELBDD::GetUnit()->Initcm();
  }

  std::string Nom(uint32_t id) {
    char nom[256] = {};
    liste_.GetElement(id)->GetName(nom);
    liste_.Unlock();
    return nom;
  }

  std::string Ecrire(uint32_t id, double longueur) {
    char out[kTailleTexteUnite] = {};
    static_cast<ElemUnite*>(liste_.GetElement(id))->GetUnitePtr()->NumToPouce(longueur, out);
    liste_.Unlock();
    return out;
  }

  UniteListe liste_;
  ProgrammeUnites programme_;
};

TEST_F(UniteListeTest, PredefinedUnits) {
  EXPECT_FALSE(liste_.AddSomeUnit());
  ASSERT_EQ(liste_.GetNbElem(), 26u);
  const struct {
    uint32_t id;
    const char* nom;
  } cas[] = {{1, "X,X cm"},     {2, "X mm"},       {4, "X,XX mm"},       {7, "X X/2 cm"},
             {8, "X' X X/2\""}, {9, "X' X X/4\""}, {15, "X' X X/256\""}, {16, "X X/2\""},
             {23, "X X/256\""}, {24, "X' X\""},    {25, "X,XXX'"},       {26, "X,XX\""}};
  for (const auto& c : cas) EXPECT_EQ(Nom(c.id), c.nom) << c.id;
  EXPECT_EQ(Ecrire(9, 32385), "1' 0 3/4\"");
  EXPECT_EQ(liste_.GetNbLock(), 0);

  UniteListe copie(&liste_);
  ASSERT_EQ(copie.GetNbElem(), 26u);
  char nom[256] = {};
  copie.GetElement(26)->GetName(nom);
  copie.Unlock();
  EXPECT_STREQ(nom, "X,XX\"");

  int32_t size = 0;
  liste_.DoNeedDiskSpace(size);
  EXPECT_EQ(size, 12 + 26 * 10342);
}

TEST_F(UniteListeTest, StoredRecordsHoldTheWholeUnit) {
  Unite u;
  u.InitPouce3(16);
  char suffixe[] = "inches";
  u.Suffixe(0).SetStr(suffixe);
  const uint32_t id = liste_.StoreUnite(&u);
  EXPECT_EQ(id, 1u);
  EXPECT_EQ(Ecrire(id, 168910), "5' 6 1/2inches");  // more than the four characters IUnite keeps
  EXPECT_EQ(liste_.StoreUnite(nullptr), 0u);

  ElemUnite* rec = static_cast<ElemUnite*>(liste_.GetElement(id));
  EXPECT_FALSE(rec->EstEffacable());
  EXPECT_EQ(rec->Effacer(), 0);
  EXPECT_TRUE(rec->EstEffacable());
  liste_.Unlock();
}

TEST_F(UniteListeTest, TheCurrentUnitIsUsed) {
  liste_.AddSomeUnit();
  programme_.fIDUnite = 9;
  for (uint32_t id : {1u, 8u, 9u, 10u}) {
    EXPECT_EQ(liste_.GetElement(id)->IsNotUsed(nullptr), id == 9 ? 0 : 1) << id;
  }
  liste_.Unlock();
}

std::vector<uint8_t> EcrireListe(UniteListe& l) {
  std::vector<uint8_t> bytes;
  TKivFile file;
  file.SpecifyMemory(&bytes);
  EXPECT_EQ(file.OpenDataFork(kPermReadWrite), 0);
  EXPECT_EQ(l.WriteListe(&file, FourCC("UNIT")), 0);
  file.CloseDataFork();
  return bytes;
}

int16_t LireListe(UniteListe& l, std::vector<uint8_t> bytes) {
  TKivFile file;
  file.SpecifyMemory(&bytes);
  EXPECT_EQ(file.OpenDataFork(kPermRead), 0);
  uint32_t tag = 0;
  EXPECT_EQ(file.Read(&tag), 0);
  EXPECT_EQ(tag, FourCC("UNIT"));
  return l.ReadListe(&file);
}

TEST_F(UniteListeTest, ChunkRoundTripsAndRefusesImpossibleRecords) {
  liste_.AddSomeUnit();
  {
    ElemUnite* rec = static_cast<ElemUnite*>(liste_.GetElement(3));
    rec->Effacer();
    liste_.Unlock();
  }
  const std::vector<uint8_t> bytes = EcrireListe(liste_);
  ASSERT_EQ(bytes.size(), 12u + 26u * 10342u);

  UniteListe relue;
  ASSERT_EQ(relue.IListe(FourCC("UNIT"), nullptr, 0), 0);
  ASSERT_EQ(LireListe(relue, bytes), 0);
  ASSERT_EQ(relue.GetNbElem(), 26u);
  EXPECT_EQ(EcrireListe(relue), bytes);
  // Writing lengths in fraction units changes their show-zero flags, in both lists alike.
  for (uint32_t id = 1; id <= 26; ++id) {
    for (double x : {0.0, 1270.0, 168910.0, -98765.0}) {
      char a[kTailleTexteUnite], b[kTailleTexteUnite];
      static_cast<ElemUnite*>(liste_.GetElement(id))->GetUnitePtr()->NumToPouce(x, a);
      static_cast<ElemUnite*>(relue.GetElement(id))->GetUnitePtr()->NumToPouce(x, b);
      EXPECT_STREQ(a, b) << id << " " << x;
    }
    EXPECT_EQ(relue.GetElement(id)->EstEffacable(), id == 3);
  }
  liste_.Unlock();
  relue.Unlock();

  // Record 5 with a sub-unit multiplier of 0: the reading stops there with a failure, and the
  // list holds the four units read before it, as they were written.
  std::vector<uint8_t> mauvais = bytes;
  const size_t multiplicateur = 12 + 4 * 10342 + 1 + 5 * 2052;
  ASSERT_EQ(mauvais[multiplicateur], 1);
  mauvais[multiplicateur] = 0;
  EXPECT_NE(LireListe(relue, mauvais), 0);
  ASSERT_EQ(relue.GetNbElem(), 4u);
  EXPECT_FALSE(relue.IsLocked());
  const std::vector<uint8_t> quatre = EcrireListe(relue);
  ASSERT_EQ(quatre.size(), 12u + 4u * 10342u);
  EXPECT_TRUE(std::equal(quatre.begin() + 12, quatre.end(), bytes.begin() + 12));
  EXPECT_EQ(relue.GetElement(3)->EstEffacable(), true);
  relue.Unlock();
}

// The unit dialog as the test answers it: the answer sees the unit given to the dialog and the
// length unit in force meanwhile, may change the unit, and says whether OK ended it; the questions
// are scripted.
std::function<int16_t(Unite&)> gReponse;
int16_t DialogueEssai(ElemUnite& e, TKivDoc*) {
  return gReponse ? gReponse(*e.GetUnitePtr()) : 0;
}

class DialAddTest : public UniteListeTest {
 protected:
  void SetUp() override {
    UniteListeTest::SetUp();
    liste_.AddSomeUnit();
    liste_.Modified(0);
    InstallerDialogueUnite(&DialogueEssai);
  }
  void TearDown() override {
    InstallerDialogueUnite(nullptr);
    gReponse = nullptr;
    EXPECT_TRUE(dialogues_.errors().empty()) << dialogues_.errors().front();
    EXPECT_TRUE(dialogues_.scriptDone());
    EXPECT_EQ(liste_.GetNbLock(), 0);
    UniteListeTest::TearDown();
  }
  // An answer that names the unit and confirms (or cancels).
  static std::function<int16_t(Unite&)> Nommer(const char* nom, int16_t ok = 1) {
    return [nom, ok](Unite& u) -> int16_t {
      u.Nom().SetStr(const_cast<char*>(nom));
      return ok;
    };
  }

  platform::HeadlessDialogs dialogues_;
  platform::ScopedDialogHosts hosts_{&dialogues_, nullptr};
};

TEST_F(DialAddTest, ANewUnitIsAddedFromTheEditedValues) {
  Unite pieds;
  pieds.InitPouce3(16);
  programme_.fUniteDocument = &pieds;
  std::string propose;
  gReponse = [&](Unite& u) -> int16_t {
    propose = u.GetNamePtr();  // the document's unit to start from
    u.Nom().SetStr(const_cast<char*>("Pieds 1/8"));
    u.SousUnitesParUnite().Set(8);
    u.Denominateur().Set(8);
    u.Pas().Set(3.175);
    u.Suffixe(0).SetStr(const_cast<char*>("in."));
    return 1;
  };
  EXPECT_EQ(liste_.DialAdd(nullptr), 27u);
  EXPECT_TRUE(liste_.IsModified());
  EXPECT_EQ(propose, "X' X X/16\"");
  EXPECT_EQ(Nom(27), "Pieds 1/8");
  EXPECT_EQ(Ecrire(27, 168910), "5' 6 1/2in.");
}

TEST_F(DialAddTest, AnEqualUnitCanBeChosenInstead) {
  // The name of unit 9: asked, and accepted.
  gReponse = Nommer("X' X X/4\"");
  dialogues_.answerDialog(kOkok);
  EXPECT_EQ(liste_.DialAdd(nullptr), 9u);
  EXPECT_EQ(liste_.GetNbElem(), 26u);
  ASSERT_EQ(dialogues_.posedDialogs().size(), 1u);
  EXPECT_EQ(dialogues_.posedDialogs()[0].templateNumber, 1055);

  // Declined: the unit dialog comes back; cancelling it then still gives the equal unit.
  int fois = 0;
  gReponse = [&](Unite& u) -> int16_t {
    u.Nom().SetStr(const_cast<char*>("X mm"));
    return ++fois == 1 ? 1 : 0;
  };
  dialogues_.answerDialog(kCncl);
  EXPECT_EQ(liste_.DialAdd(nullptr), 2u);
  EXPECT_EQ(liste_.GetNbElem(), 26u);

  // Declined, then a new name: added.
  fois = 0;
  gReponse = [&](Unite& u) -> int16_t {
    u.Nom().SetStr(const_cast<char*>(++fois == 1 ? "X mm" : "Mine"));
    return 1;
  };
  dialogues_.answerDialog(kCncl);
  EXPECT_EQ(liste_.DialAdd(nullptr), 27u);
  EXPECT_EQ(Nom(27), "Mine");
}

TEST_F(DialAddTest, CancellingAddsNothing) {
  gReponse = Nommer("Other", 0);
  EXPECT_EQ(liste_.DialAdd(nullptr), 0u);
  EXPECT_EQ(liste_.GetNbElem(), 26u);
  EXPECT_FALSE(liste_.IsModified());
}

}  // namespace
