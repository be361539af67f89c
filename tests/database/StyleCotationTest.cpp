// Tests of the dimension styles: the default styles, generated names, the text direction, the two
// look-ups, the 48-byte record in the 'SCO1' chunk, and the adding of a style through the scripted
// style dialog (erased styles reused, taken names refused).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ListeEssai.h"
#include "database/BaseDD.h"
#include "database/ServicesEssai.h"
#include "database/StyleCotation.h"
#include "database/StylesDial.h"
#include "foundation/FourCC.h"
#include "foundation/TKivFile.h"
#include "params/CotaParam.h"
#include "params/PreferenceDoc.h"
#include "platform/headless/HeadlessDialogs.h"

namespace {

using kivtest::EcrireListe;
using kivtest::LireListe;

// Tag of the list chunk.
constexpr uint32_t kChunkCotation = FourCC("SCO1");

std::string Nom(StyleCotation& s) {
  char nom[256] = {};
  s.GetName(nom);
  return nom;
}

// Each test starts with the nine default styles, whose IDs 1 to 9 follow the order in which they
// are added.
class SCotListeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(liste_.IListe(FourCC("COTA"), nullptr, 0), 0);
    liste_.AddStylesDefaut();
  }
  // The reference points at an element of the list, which GetElement() locks; the tests call
  // Unlock() once they have finished with it.
  StyleCotation& Style(uint32_t id) { return *static_cast<StyleCotation*>(liste_.GetElement(id)); }

  SCotListe liste_;
};

TEST_F(SCotListeTest, DefaultStyles) {
  const struct {
    const char* nom;
    int16_t ext1, ext2;
    uint16_t flags;
  } attendu[] = {{"Standard", 0, 1, 0},
                 {"Standard w/ Ext", 0, 1, 1},
                 {"Cumulative", 6, 1, 258},
                 {"Cumulative w/Ext", 6, 1, 259},
                 {"Internal Radius", 6, 1, 4352},
                 {"External Radius", 0, 2, 5888},
                 {"Internal Diameter", 0, 1, 4096},
                 {"External Diameter", 0, 2, 4608},
                 {"Angle", 1, 1, 1}};
  ASSERT_EQ(liste_.GetNbElem(), 9u);
  for (uint32_t id = 1; id <= 9; ++id) {
    StyleCotation& s = Style(id);
    const auto& a = attendu[id - 1];
    EXPECT_EQ(Nom(s), a.nom);
    EXPECT_EQ(s.GetExt1Type(), a.ext1) << id;
    EXPECT_EQ(s.GetExt2Type(), a.ext2) << id;
    EXPECT_EQ(s.GetFlag(), a.flags) << id;
    // Shared by all nine styles. The extension value 15000 is the one that generated names show as
    // 150.
    EXPECT_EQ(s.GetStyleTexteIndex(), 6u);
    EXPECT_EQ(s.GetExtVal(), 15000.0);
  }
  liste_.Unlock();
}

TEST(StyleCotationTest, GeneratedNames) {
  const struct {
    int16_t ext1, ext2;
    double valeur;
    uint16_t flags;
    uint32_t style;
    const char* nom;
    const char* attendu;
  } cas[] = {
      {1, 1, 15000.0, 258, 6, "", "[60<-,150,->60,258,6]"},
      {1, 1, 15000.0, 258, 6, nullptr, "[60<-,150,->60,258,6]"},
      {0, 4, 10000.0, 0, 1, "[old]", "[-,100,-<45,0,1]"},  // second end 4
      {8, 7, -15099.0, 1, 2, "", "[\\l-,-150,-l/,1,2]"},   // toward zero
      {9, -1, 0.0, 0, 1, "", "[,0,,0,1]"},                 // unknown types: empty codes
      {2, 3, 5e12, 65535, 32000, "", "[60>-,2147483647,->45,65535,320"},  // cut at 31
      {5, 6, 1.0, 0, 1, "A name that is much longer than thirty-one",
       "A name that is much longer than"},
  };
  // An empty, null or bracketed name such as "[old]" is replaced by a generated one: first end,
  // value divided by 100, second end, flags, text style. Thus 15000 gives 150, -15099 gives -150,
  // and 5e12 is held at 2147483647. Given or generated, a name is cut at 31 characters.
  for (const auto& c : cas) {
    StyleCotation s;
    EXPECT_EQ(s.IStyleCotation(c.nom, c.ext1, c.ext2, c.valeur, c.flags, c.style), 0);
    EXPECT_EQ(Nom(s), c.attendu);
    char brut[StyleCotation::kTailleNom + 8];
    // The filler shows which bytes GetName() writes: it must clear the rest of the name field
    // after the text, not just end the string.
    std::memset(brut, 0x55, sizeof brut);
    s.GetName(brut);
    for (size_t i = std::strlen(brut); i < StyleCotation::kTailleNom; ++i)
      EXPECT_EQ(brut[i], 0) << c.attendu << " byte " << i;
  }
}

// With kCotPert the text direction is (0, -1), whatever the extension value. Without it the
// direction lies along x with the extension value as its length, and the attach point goes from 7
// to 8.
TEST(StyleCotationTest, TextDirectionAndAttachPoint) {
  StyleCotation s;
  s.IStyleCotation("x", 0, 0, 0.0, kCotPert, 1);
  EXPECT_EQ(s.GetDirTexte().x, 0.0);
  EXPECT_EQ(s.GetDirTexte().y, -1.0);
  EXPECT_EQ(s.GetAttachPt(), 7);
  s.SetFlag(kCotPert, 0);
  s.SetExtVal(250.0);
  EXPECT_EQ(s.GetDirTexte().x, 250.0);
  EXPECT_EQ(s.GetDirTexte().y, 0.0);
  EXPECT_EQ(s.GetAttachPt(), 8);
  s.FlagON(kCotCumu | kCotExtl);
  EXPECT_TRUE(s.Is(kCotCumu | kCotExtl));
  s.FlagONOFF(kCotExtl);
  // Is() asks for all the bits of its mask, so it fails once kCotExtl is toggled off although
  // kCotCumu is still set.
  EXPECT_FALSE(s.Is(kCotCumu | kCotExtl));
  EXPECT_EQ(s.GetFlag(), kCotCumu);
}

TEST_F(SCotListeTest, LookUps) {
  // Reuse matches the values whatever the name; an erased style is never handed out.
  EXPECT_EQ(liste_.AddStyleCotation(1, "Anything", 6, 0, 1, 15000.0, 1), 2u);
  // Style 2 matched text style 6, ends 0 and 1, value 15000 and flags 1. With it erased, the same
  // request has to add style 10.
  Style(2).Effacer();
  liste_.Unlock();
  EXPECT_EQ(liste_.AddStyleCotation(1, "Anything", 6, 0, 1, 15000.0, 1), 10u);
  EXPECT_EQ(liste_.AddStyleCotation(0, "", 6, 0, 1, 15000.0, 1), 11u);  // no reuse: a new one
  EXPECT_EQ(Nom(Style(11)), "[-,150,->60,1,6]");
  liste_.Unlock();

  // AddElem goes by name only.
  StyleCotation autre;
  autre.IStyleCotation("Angle", 3, 3, 1.0, 0, 2);
  // The values differ from those of the stored "Angle", yet its ID 9 is returned. Under a new name
  // the style is copied, and the copy takes the ID of its place, 12.
  EXPECT_EQ(liste_.AddElem(autre), 9u);
  autre.SetName("Mine");
  EXPECT_EQ(liste_.AddElem(autre), 12u);
  StyleCotation& copie = Style(12);
  EXPECT_EQ(Nom(copie), "Mine");
  EXPECT_EQ(copie.GetExt1Type(), 3);
  EXPECT_EQ(copie.GetStyleTexteIndex(), 2u);
  EXPECT_EQ(copie.GetID(), 12u);
  liste_.Unlock();
  EXPECT_EQ(liste_.GetNbLock(), 0);
}

TEST_F(SCotListeTest, UseCountIsTheDatabasesDimensionsOfTheStyle) {
  BaseDD base;
  class Cotations : public ElementsEssai {
   public:
    explicit Cotations(BaseDD* base) : fBase(base) {}
    // Answers 2 for style 3 of this very database and 0 otherwise, so a wrong database or ID
    // passed along would show in the counts.
    int32_t CompterStyleCotation(BaseDD* b, uint32_t id) override {
      return b == fBase && id == 3 ? 2 : 0;
    }
    BaseDD* fBase;
  } cotations(&base);
  kivtest::ServicesInstalles installes(&cotations);
  // The question also refreshes the kept counter, which reads 2 right after it. MAJNbUsed() does
  // the same without an answer: it replaces the 7 set by hand with 0.
  EXPECT_EQ(Style(3).IsNotUsed(&base), 0);
  EXPECT_EQ(Style(3).GetCompteur(), 2);
  EXPECT_EQ(Style(4).IsNotUsed(&base), 1);
  Style(4).SetCompteur(7);
  Style(4).MAJNbUsed(&base);
  EXPECT_EQ(Style(4).GetCompteur(), 0);
  liste_.Unlock();
}

TEST_F(SCotListeTest, ChunkRoundTripsByteForByteAndRefusesBadCounts) {
  // An erased style and a changed value are written too, so the round trip covers more than the
  // defaults.
  Style(4).Effacer();
  Style(5).SetExtVal(-0.5);
  liste_.Unlock();
  const std::vector<uint8_t> bytes = EcrireListe(liste_, kChunkCotation);
  ASSERT_EQ(bytes.size(), 12u + 9u * 48u);
  // Record 3: name (32 bytes, zero-padded), ends, extension value, text style, flags.
  const uint8_t* r = &bytes[12 + 2 * 48];
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r)), "Cumulative");
  for (int i = 10; i < 32; ++i) EXPECT_EQ(r[i], 0);
  int16_t court[2];
  double valeur;
  std::memcpy(court, r + 32, 4);
  std::memcpy(&valeur, r + 36, 8);
  EXPECT_EQ(court[0], 6);
  EXPECT_EQ(court[1], 1);
  EXPECT_EQ(valeur, 15000.0);
  std::memcpy(court, r + 44, 4);
  EXPECT_EQ(court[0], 6);
  EXPECT_EQ(court[1], 258);

  SCotListe relue;
  ASSERT_EQ(relue.IListe(FourCC("COTA"), nullptr, 0), 0);
  ASSERT_EQ(LireListe(relue, bytes), 0);
  EXPECT_EQ(relue.GetNbElem(), 9u);
  EXPECT_EQ(EcrireListe(relue, kChunkCotation), bytes);

  // A count beyond the records present, and a name that fills its field: refused / cut.
  std::vector<uint8_t> mauvais = bytes;
  // Byte 8 holds the count. It now says 10 with nine records present; the read must fail and leave
  // the nine styles already in the list.
  mauvais[8] = 10;
  EXPECT_NE(LireListe(relue, mauvais), 0);
  EXPECT_EQ(relue.GetNbElem(), 9u);
  mauvais = bytes;
  // Fills all 32 bytes and leaves no terminator, so the reader has to give up the last character
  // to end the string.
  std::memset(&mauvais[12], 'A', 32);
  ASSERT_EQ(LireListe(relue, mauvais), 0);
  char nom[256] = {};
  relue.GetElement(1)->GetName(nom);
  relue.Unlock();
  EXPECT_EQ(std::string(nom), std::string(31, 'A'));
}

// Style dialog scripts; the document's dimension tool uses style 3.
class SCotDialAddTest : public kivtest::DialAddTest<SCotListeTest> {
 protected:
  SCotDialAddTest() : DialAddTest("scot") {}
  void SetUp() override {
    SCotListeTest::SetUp();
    ASSERT_EQ(prefs_.InitPreference(nullptr), 0);
    prefs_.fCotaParam->fStyle = EULong(3);
    ServicesDocument::Installer(&document_);
    // Adding the default styles counts as a change, so the mark is cleared here; afterwards
    // IsModified() speaks for the dialog alone.
    liste_.Modified(0);
    InstallerDialogueStyleCotation(&Dialogue::Poser);
  }
  // The answer may hold references to locals of the test, and the services hold the address of
  // document_, so both are dropped before the fixture goes.
  void TearDown() override {
    InstallerDialogueStyleCotation(nullptr);
    Dialogue::reponse = nullptr;
    ServicesDocument::Installer(nullptr);
    DialAddTest::TearDown();
  }
  using Dialogue = kivtest::DialogueEssai<StyleCotation>;

  PreferenceDoc prefs_;
  DocumentEssai document_{&prefs_};
};

TEST_F(SCotDialAddTest, NewStyleStartsFromTheToolStyleAndReusesTheFirstErasedPlace) {
  // Erased in the order 7, then 5: the place reused is the one with the lowest ID, not the one
  // erased first.
  Style(7).Effacer();
  Style(5).Effacer();
  liste_.Unlock();
  std::string propose;
  bool cumulatif = false;
  Dialogue::reponse = [&](StyleCotation& c) -> int16_t {
    propose = Nom(c);
    cumulatif = c.Is(kCotCumu);
    c.SetFlag(kCotTtop, 1);
    c.SetExt2Type(4);
    // The bracketed name is given back after the edits, so it no longer fits the values and must
    // be generated again: the second end becomes -<45 and the flags 258 + 4096 = 4354.
    c.SetName(propose.c_str());  // the name field given back as shown
    return 1;
  };
  EXPECT_EQ(liste_.DialAdd(nullptr), 5u);
  EXPECT_TRUE(liste_.IsModified());
  EXPECT_EQ(propose, "[(l)-,150,->60,258,6]");  // style 3
  EXPECT_TRUE(cumulatif);

  StyleCotation& s = Style(5);
  EXPECT_FALSE(s.EstEffacable());
  EXPECT_EQ(s.GetID(), 5u);
  EXPECT_EQ(s.GetExt1Type(), 6);
  EXPECT_EQ(s.GetExt2Type(), 4);
  EXPECT_EQ(s.GetFlag(), 258 | kCotTtop);
  EXPECT_EQ(Nom(s), "[(l)-,150,-<45,4354,6]");  // a generated name follows the edited values
  liste_.Unlock();
  EXPECT_EQ(liste_.GetNbElem(), 9u);
}

TEST_F(SCotDialAddTest, WithoutAToolStyleAndWithATakenNameOrCancel) {
  // With no tool style the dialog starts from a plain style: both ends 1, value 10000, no flags,
  // text style 1. The emptied name then becomes "[60<-,100,->60,0,1]".
  prefs_.fCotaParam->fStyle = EULong(0);
  Dialogue::reponse = [](StyleCotation& c) -> int16_t {
    c.SetName("");
    return 1;
  };
  EXPECT_EQ(liste_.DialAdd(nullptr), 10u);
  EXPECT_EQ(Nom(Style(10)), "[60<-,100,->60,0,1]");
  liste_.Unlock();

  liste_.Modified(0);
  Dialogue::reponse = [](StyleCotation& c) -> int16_t {
    c.SetName("Angle");
    return 1;
  };
  // The answer is queued before DialAdd() because the refusal of a taken name poses its question
  // during that call.
  dialogues_.answerDialog(FourCC("okok"));  // question 222
  EXPECT_EQ(liste_.DialAdd(nullptr), 0u);
  EXPECT_EQ(dialogues_.posedDialogs().back().templateNumber, 1056);
  Dialogue::reponse = [](StyleCotation& c) -> int16_t {
    c.SetName("Other");
    return 0;
  };
  // A refused name and a cancelled dialog both return 0, add nothing and leave the list
  // unmodified.
  EXPECT_EQ(liste_.DialAdd(nullptr), 0u);
  EXPECT_EQ(liste_.GetNbElem(), 10u);
  EXPECT_FALSE(liste_.IsModified());
}

}  // namespace
