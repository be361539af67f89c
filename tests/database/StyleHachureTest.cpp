// Tests of hatch styles: the record byte for byte with its motif segments, version 1 records,
// segment counts the record cannot hold, reuse by values and by name, the override colour, and
// the adding dialog with reuse of erased styles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ListeEssai.h"
#include "database/BaseDD.h"
#include "database/StyleHachure.h"
#include "database/StylesDial.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "platform/headless/HeadlessDialogs.h"

using kivtest::EcrireListe;
using kivtest::kNom;
using kivtest::kOkok;
using kivtest::LireListe;
using kivtest::NomElement;
using kivtest::Poser;

namespace {

// Offsets in a record on disk.
constexpr size_t kVersion = 1;
// Version 2 records carry this kind byte. A version 1 record lacks it, so everything after offset
// 2 sits one byte earlier there.
constexpr size_t kGenre = 2;
// Four-byte count that ends the fixed part of the record: 155 + 4 = 159, where the segments begin.
// A style without segments is therefore exactly 159 bytes long.
constexpr size_t kNbSegments = 155;
constexpr size_t kSegments = 159;

// Gives each test an empty hatch list and replaces the style dialog with a scripted one, so
// DialAdd can run unattended. A test sets Dialogue::reponse to play the user: the callback edits
// the style and returns 1 to accept or 0 to cancel.
class StyleHachureTest : public kivtest::DialoguesTest {
 protected:
  StyleHachureTest() : DialoguesTest("hachure") {}
  void SetUp() override {
    DialoguesTest::SetUp();
    liste_.IListe(kTypeSHachureListe, nullptr, 10);
    InstallerDialogueStyleHachure(&Dialogue::Poser);
  }
  void TearDown() override {
    InstallerDialogueStyleHachure(nullptr);
    // The callback is static and may capture a test's locals by reference. Those locals are gone
    // by now, so it must be dropped before another test can call it.
    Dialogue::reponse = nullptr;
    DialoguesTest::TearDown();
  }
  using Dialogue = kivtest::DialogueEssai<StyleHachure>;

  // A line style as the database makes its defaults: only the name, kind, angle, spacing, colour
  // and character vary.
  uint32_t Ajouter(uint8_t reuse, uint8_t kind, const char* name, double angle, double spacing,
                   uint32_t colour, const char* character, uint32_t count = 0,
                   const XPoint2* points = nullptr) {
    // A count of n needs 2 * n points, since each segment takes a start and an end from the array.
    return liste_.AddStyleHachure(reuse, kind, name, angle, spacing, 0.0, 0, 0, colour, 0,
                                  character, 1, 50000.0, 50000.0, 0.0, 0.0, 50000.0, 50000.0, count,
                                  points);
  }

  SHachureListe liste_;
};

const double kPi4 = 0.7853981633974483;

}  // namespace

TEST_F(StyleHachureTest, MotifRecordRoundTripsByteForByteWithZDropped) {
  const XPoint2 points[] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}, {-3.5, 7}, {8, -9.25}};
  ASSERT_EQ(Ajouter(0, kHachureLignes, "H45-100", kPi4, 10000.0, 0x00FF0000, "A"), 1u);
  ASSERT_EQ(Ajouter(0, kHachureMotifVectoriel, "Tiles", 0.5, 20000.0, 0x0000FF00, "B", 3, points),
            2u);
  std::vector<uint8_t> b = EcrireListe(liste_, kChunkSHachureListe);
  // 12 bytes come before the first record. The first style has no segments and takes 159 bytes;
  // the second adds three segments of 48 bytes, each being two points of three doubles, for 474
  // bytes in all.
  ASSERT_EQ(b.size(), 12u + 159 + (159 + 3 * 48));
  const size_t second = 12 + 159;
  EXPECT_EQ(b[second + kVersion], 2);
  EXPECT_EQ(b[second + kGenre], kHachureMotifVectoriel);
  EXPECT_EQ(b[second + kNbSegments], 3);
  double espacement = 0;
  std::memcpy(&espacement, &b[second + 35], 8);
  EXPECT_EQ(espacement, 20000.0);  // the spacing before the angle

  // A z stored in a segment is dropped on reading and written back as 0.
  std::vector<uint8_t> avecZ = b;
  // A stored point is x, y, z in doubles, so 16 bytes into the first segment is the z of its start
  // point.
  Poser<double>(avecZ, second + kSegments + 16, 77.0);
  SHachureListe relu;
  relu.IListe(kTypeSHachureListe, nullptr, 10);
  ASSERT_EQ(LireListe(relu, avecZ), 0);
  ASSERT_EQ(relu.GetNbElem(), 2u);
  StyleHachure* s = relu.GetStyle(2);
  EXPECT_EQ(s->fNbSegments, 3u);
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(s->GetDebut(k), points[2 * k]) << k;
    EXPECT_EQ(s->GetFin(k), points[2 * k + 1]) << k;
  }
  // Index 3 is one past the last of three segments, and the accessor answers with a default point
  // instead of reading on.
  EXPECT_EQ(s->GetDebut(3), XPoint2());
  // Each GetStyle leaves the list locked until Unlock, so the tests release it once they have
  // finished with the pointer.
  relu.Unlock();
  // The comparison is with b, not avecZ: the 77.0 must have vanished while every other byte
  // survived.
  EXPECT_EQ(EcrireListe(relu, kChunkSHachureListe), b);
}

TEST_F(StyleHachureTest, VersionOneRecordReadsAsAVersionTwoLineStyle) {
  // The bitmap kind is chosen on purpose. Once its byte is removed below, reading back a line
  // style proves that the reader supplied the kind itself.
  Ajouter(0, kHachureMotifBitmap, "Old", 0.25, 3000.0, 0, "A");
  const std::vector<uint8_t> v2 = EcrireListe(liste_, kChunkSHachureListe);
  std::vector<uint8_t> v1 = v2;
  v1.erase(v1.begin() + 12 + kGenre);
  v1[12 + kVersion] = 1;
  // The length at offset 4 leaves out the first 8 bytes of the chunk. Dropping one byte turns 171
  // bytes into 170, so the length becomes 162; left alone, it would claim a byte that is no longer
  // there.
  Poser<uint32_t>(v1, 4, static_cast<uint32_t>(v1.size() - 8));

  SHachureListe relu;
  relu.IListe(kTypeSHachureListe, nullptr, 10);
  ASSERT_EQ(LireListe(relu, v1), 0);
  StyleHachure* s = relu.GetStyle(1);
  EXPECT_EQ(s->fVersion, 2);
  EXPECT_EQ(s->fType, kHachureLignes);
  EXPECT_EQ(NomElement(s), "Old");
  EXPECT_EQ(s->fPas, 3000.0);
  EXPECT_EQ(s->fAngle, 0.25);
  relu.Unlock();
  // Writing always produces version 2, so the expected bytes are the original record with just the
  // kind changed to lines.
  std::vector<uint8_t> attendu = v2;
  attendu[12 + kGenre] = kHachureLignes;
  EXPECT_EQ(EcrireListe(relu, kChunkSHachureListe), attendu);
}

TEST_F(StyleHachureTest, SegmentCountAboveTenIsRefused) {
  const XPoint2 points[20] = {};
  Ajouter(0, kHachureMotifVectoriel, "Ten", 0.0, 1.0, 0, "A", 10, points);
  const std::vector<uint8_t> dix = EcrireListe(liste_, kChunkSHachureListe);
  SHachureListe relu;
  relu.IListe(kTypeSHachureListe, nullptr, 10);
  ASSERT_EQ(LireListe(relu, dix), 0);
  EXPECT_EQ(relu.GetStyle(1)->fNbSegments, 10u);
  relu.Unlock();

  // 11 is the first count over the limit. The two large values would overflow a 32-bit size
  // computed as count * 48, and 0xFFFFFFFF is -1 if taken as signed.
  for (uint32_t n : {11u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    std::vector<uint8_t> b = dix;
    Poser<uint32_t>(b, 12 + kNbSegments, n);
    SHachureListe autre;
    autre.IListe(kTypeSHachureListe, nullptr, 10);
    StyleHachure remplace;
    remplace.SetName("replaced");
    autre.AddElem(remplace);
    // The chunk's only record fails: the list holds none of the chunk, and not the old one.
    EXPECT_NE(LireListe(autre, b), 0) << n;
    EXPECT_EQ(autre.GetNbElem(), 0u) << n;
  }
}

TEST_F(StyleHachureTest, EmptyStoredListKeepsTheStylesPresent) {
  SHachureListe vide;
  vide.IListe(kTypeSHachureListe, nullptr, 10);
  Ajouter(0, kHachureLignes, "H45-100", kPi4, 10000.0, 0, "A");
  // An empty chunk is a success that leaves the list alone, unlike the failed chunk of the
  // previous test, which also removes the style already present.
  EXPECT_EQ(LireListe(liste_, EcrireListe(vide, kChunkSHachureListe)), 0);
  EXPECT_EQ(liste_.GetNbElem(), 1u);
}

TEST_F(StyleHachureTest, ReuseMatchesEveryValueButNameAndSegments) {
  const XPoint2 points[] = {{0, 0}, {1, 1}};
  ASSERT_EQ(Ajouter(0, kHachureLignes, "H45-100", kPi4, 10000.0, 0, "A"), 1u);
  // The first argument, 1, asks for reuse. Name and segments differ from style 1, yet its number
  // comes back; the next three calls each change one compared value and so append styles 2, 3 and
  // 4.
  EXPECT_EQ(Ajouter(1, kHachureLignes, "Another name", kPi4, 10000.0, 0, "A", 1, points), 1u);
  EXPECT_EQ(Ajouter(1, kHachureLignes, "H45-100", kPi4, 10000.0, 0, "Z"), 2u);
  EXPECT_EQ(Ajouter(1, kHachureMotifBitmap, "H45-100", kPi4, 10000.0, 0, "A"), 3u);
  EXPECT_EQ(Ajouter(1, kHachureLignes, "H45-100", kPi4, 10001.0, 0, "A"), 4u);
  // An erased style is not handed out again.
  liste_.GetStyle(1)->Effacer();
  liste_.Unlock();
  // The values are those of erased style 1, but a new style 5 is appended. Slot reuse belongs to
  // DialAdd, tested further down.
  EXPECT_EQ(Ajouter(1, kHachureLignes, "H45-100", kPi4, 10000.0, 0, "A"), 5u);

  StyleHachure* s = liste_.GetStyle(3);
  EXPECT_EQ(s->fType, kHachureMotifBitmap);
  EXPECT_STREQ(s->fCaractere, "A");
  EXPECT_EQ(s->fValeurCaractere, 1u);
  EXPECT_EQ(s->fLargeurMotif, 50000.0);
  liste_.Unlock();
}

TEST_F(StyleHachureTest, AddElemMatchesByNameOnly) {
  Ajouter(0, kHachureLignes, "Solid Fill 1", 0.5, 10000.0, 0, "B");
  StyleHachure autre;
  autre.IHachure("Solid Fill 1", 1.0, 1.0, 1.0, 1, 1, 0x123456);
  // Every value but the name differs from style 1, and its number is still returned: AddElem looks
  // at the name, where AddStyleHachure with reuse ignores it.
  EXPECT_EQ(liste_.AddElem(autre), 1u);
  autre.SetName("Solid Fill 2");
  EXPECT_EQ(liste_.AddElem(autre), 2u);
  StyleHachure* copie = liste_.GetStyle(2);
  EXPECT_EQ(copie->fCouleur, 0x123456u);
  EXPECT_EQ(copie->fAngle, 1.0);
  liste_.Unlock();
}

TEST_F(StyleHachureTest, MotifKeepsAtMostTenSegments) {
  XPoint2 points[24];
  for (int i = 0; i < 24; ++i) points[i] = XPoint2(i, -i);
  StyleHachure s;
  // Twelve segments are offered and ten kept. The end of segment 9 is points[2 * 9 + 1], that is
  // (19, -19), the last point stored.
  s.IPatternVectorielle("Many", 12, points);
  EXPECT_EQ(s.fNbSegments, kMaxSegmentsHachure);
  EXPECT_EQ(s.GetFin(9), XPoint2(19, -19));
  // A null name keeps the present one. The count falls to 1, so segment 1 reads as a default point
  // although ten segments were held before.
  s.IPatternVectorielle(nullptr, 1, points);
  EXPECT_EQ(s.GetDebut(1), XPoint2());
  EXPECT_EQ(NomElement(&s), "Many");
}

TEST_F(StyleHachureTest, OverrideColourUnlessTheOwnColourIsAsked) {
  StyleHachure s;
  s.IHachure(nullptr, 0.0, 1.0, 0.0, 0, 0, 0x00112233);
  BaseDD base;
  EXPECT_EQ(s.GetCouleur(&base, 0), 0x00112233u);  // the override is off
  base.SetCouleurForcee(1, 0x00ABCDEF);
  EXPECT_EQ(s.GetCouleur(&base, 0), 0x00ABCDEFu);
  // A non-zero second argument asks for the style's own colour and wins over the override. A null
  // database, as in the next check, also gives the own colour.
  EXPECT_EQ(s.GetCouleur(&base, 1), 0x00112233u);
  EXPECT_EQ(s.GetCouleur(nullptr, 0), 0x00112233u);
  base.SetCouleurForcee(0, 0x00ABCDEF);
  EXPECT_EQ(s.GetCouleur(&base, 0), 0x00112233u);
}

TEST_F(StyleHachureTest, DialAddReusesAnErasedSlotAndRefusesANameInUse) {
  Ajouter(0, kHachureLignes, "H45-100", kPi4, 10000.0, 0, "A");
  Ajouter(0, kHachureLignes, "H45-200", kPi4, 20000.0, 0, "C");
  liste_.GetStyle(1)->Effacer();
  liste_.Unlock();

  std::string propose;
  Dialogue::reponse = [&](StyleHachure& s) -> int16_t {
    propose = NomElement(&s);
    s.SetName("Dense");
    s.fType = kHachureMotifBitmap;
    s.fCouleur = 0x0000FF80;
    return 1;
  };
  // Slot 1 was erased, so the new style takes it over and keeps number 1 instead of becoming style
  // 3.
  EXPECT_EQ(liste_.DialAdd(nullptr), 1u);
  EXPECT_EQ(propose, "New Hatching");
  StyleHachure* s = liste_.GetStyle(1);
  EXPECT_FALSE(s->EstEffacable());
  EXPECT_EQ(s->GetID(), 1u);
  EXPECT_EQ(NomElement(s), "Dense");
  EXPECT_EQ(s->fType, kHachureMotifBitmap);
  EXPECT_EQ(s->fCouleur, 0x0000FF80u);
  liste_.Unlock();

  Dialogue::reponse = [](StyleHachure&) -> int16_t { return 0; };
  EXPECT_EQ(liste_.DialAdd(nullptr), 0u);
  Dialogue::reponse = [](StyleHachure& h) -> int16_t {
    h.SetName("H45-200");
    return 1;
  };
  // The name belongs to style 2, so DialAdd raises an alert. Its answer has to be queued before
  // the call.
  dialogues_.answerDialog(kOkok);  // question 222
  EXPECT_EQ(liste_.DialAdd(nullptr), 0u);
  Dialogue::reponse = [](StyleHachure&) -> int16_t { return 1; };
  // The proposed name is accepted unedited and no erased slot is left, so the style is appended.
  // The cancelled and refused attempts before it added nothing.
  EXPECT_EQ(liste_.DialAdd(nullptr), 3u);
  EXPECT_EQ(liste_.GetNbElem(), 3u);
  EXPECT_FALSE(liste_.IsLocked());
}
