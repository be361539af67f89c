// Tests of the saved views: the 198-byte record in the 'ENV1' chunk with the erased mark carried by
// the name, the refusal of that name for a live view, the camera slot a view restores, and the
// saving of the document's view through the scripted name dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ListeEssai.h"
#include "database/ElemCoupe.h"
#include "database/EnvironnementTrv.h"
#include "database/ServicesEssai.h"
#include "foundation/FourCC.h"
#include "foundation/TKivFile.h"
#include "platform/headless/HeadlessDialogs.h"

namespace {

using kivtest::EcrireListe;
using kivtest::LireListe;
using platform::ItemValue;

// Tag of the list chunk.
constexpr uint32_t kChunkEnv = FourCC("ENV1");

// Builds a named view at scale 1 to 5000 with projection 6 and clip type 3. The factor k goes into
// the centre, the height of the plane origin and the last point, so views made with different k
// can be told apart in the written bytes.
EnvironnementTrv Vue(const char* nom, double k) {
  EnvironnementTrv v;
  v.IEnvironnementTrv(nom);
  v.SetVue(XPoint2(k, -k), 1, 5000, XPoint3(0, 0, k), XVecteur3(0, 0, 1000), XPoint3(1, 2, 3),
           XPoint3(k, k, k), 6, 3);
  return v;
}

class EnvListeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(liste_.IListe(FourCC("ENVI"), nullptr, 0), 0); }
  // The id must exist, as the pointer is dereferenced unchecked. The reference points into the
  // list, so callers unlock the list once they have finished with it.
  EnvironnementTrv& V(uint32_t id) {
    return *static_cast<EnvironnementTrv*>(liste_.GetElement(id));
  }
  // The name is copied to a local buffer before the unlock, so the result does not depend on the
  // list's storage.
  std::string Nom(uint32_t id) {
    char nom[256] = {};
    V(id).GetName(nom);
    liste_.Unlock();
    return nom;
  }

  EnvListe liste_;
};

TEST_F(EnvListeTest, RecordLayoutAndErasedViewsReadBackErased) {
  EnvironnementTrv a = Vue("Ground floor", 250.0);
  EnvironnementTrv b = Vue("Roof", 500.0);
  ASSERT_EQ(liste_.Ajouter(&a), 1u);
  ASSERT_EQ(liste_.Ajouter(&b), 2u);
  // Erasing keeps the view's place: the list still writes two records, 12 + 2 * 198 = 408 bytes.
  EXPECT_EQ(V(2).Effacer(), 1);
  liste_.Unlock();

  const std::vector<uint8_t> bytes = EcrireListe(liste_, kChunkEnv);
  ASSERT_EQ(bytes.size(), 12u + 2 * 198u);
  const uint8_t* r = &bytes[12];
  // Fields are copied out with memcpy because the record is packed: the long at offset 122, for
  // example, is not on a 4-byte boundary.
  double d;
  int32_t l;
  int16_t s;
  std::memcpy(&d, r, 8);
  EXPECT_EQ(d, 250.0);  // view centre
  std::memcpy(&l, r + 20, 4);
  EXPECT_EQ(l, 5000);  // second scale number
  std::memcpy(&d, r + 24 + 16, 8);
  EXPECT_EQ(d, 250.0);  // plane origin z
  std::memcpy(&d, r + 48 + 16, 8);
  EXPECT_EQ(d, 1000.0);  // plane normal z
  std::memcpy(&s, r + 120, 2);
  EXPECT_EQ(s, 3);  // clip type before the projection type
  std::memcpy(&l, r + 122, 4);
  EXPECT_EQ(l, 6);
  EXPECT_STREQ(reinterpret_cast<const char*>(r + 134), "Ground floor");
  // "Ground floor" fills 12 of the 64 name bytes, and the rest up to the record's end must be
  // zero, so no leftover memory reaches the file.
  for (int i = 134 + 12; i < 198; ++i) EXPECT_EQ(r[i], 0) << i;
  // The second record starts at 12 + 198 = 210 and its name at 344. That name is what makes the
  // view read back as erased below.
  EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[12 + 198 + 134]), gEnvEffacerStr);

  EnvListe relue;
  ASSERT_EQ(relue.IListe(FourCC("ENVI"), nullptr, 0), 0);
  ASSERT_EQ(LireListe(relue, bytes), 0);
  EXPECT_FALSE(relue.GetElement(1)->EstEffacable());
  EXPECT_TRUE(relue.GetElement(2)->EstEffacable());
  relue.Unlock();
  EXPECT_EQ(EcrireListe(relue, kChunkEnv), bytes);

  // A name without its terminator is cut to 63 characters.
  std::vector<uint8_t> plein = bytes;
  // Overwrites all 64 name bytes of the first record, including the terminator. The list already
  // holds two views, and the new reading must replace them for element 1 to show this name.
  std::memset(&plein[12 + 134], 'n', 64);
  ASSERT_EQ(LireListe(relue, plein), 0);
  char nom[256] = {};
  relue.GetElement(1)->GetName(nom);
  relue.Unlock();
  EXPECT_EQ(std::string(nom), std::string(63, 'n'));
}

TEST(EnvironnementTrvTest, ALiveViewNeverTakesTheErasedName) {
  EnvironnementTrv v = Vue("Section A", 1.0);
  v.SetName(gEnvEffacerStr);
  char nom[256] = {};
  v.GetName(nom);
  EXPECT_STREQ(nom, "Section A");
  EXPECT_FALSE(v.EstEffacable());

  platform::HeadlessDialogs dialogues;
  platform::ScopedDialogHosts hosts(&dialogues, nullptr);
  // Answers are queued before the call that opens the dialog. Confirming with the reserved name
  // makes Edit return 0, as if nothing had been changed.
  dialogues.answerDialog(FourCC("okok"), {{FourCC("name"), ItemValue::ofText(gEnvEffacerStr)}});
  EXPECT_EQ(v.Edit(nullptr), 0);
  v.GetName(nom);
  EXPECT_STREQ(nom, "Section A");
  dialogues.answerDialog(FourCC("okok"), {{FourCC("name"), ItemValue::ofText("Section B")}});
  EXPECT_EQ(v.Edit(nullptr), 1);
  v.GetName(nom);
  EXPECT_STREQ(nom, "Section B");
  EXPECT_TRUE(dialogues.errors().empty());
}

TEST(EnvironnementTrvTest, CameraSlotFromProjectionAndClipType) {
  // Projection 6 is the case where the clip type selects the slot: 0, 2 and 3 give 1, 3 and 4.
  // Projections outside the known range, such as 0, -1 and 10, fall back to slot 0.
  const struct {
    int32_t proj;
    int16_t clip;
    int32_t slot;
  } cas[] = {{3, 0, 2}, {5, 0, 2}, {4, 0, 0}, {7, 2, 0}, {6, 2, 3},  {6, 3, 4},
             {6, 0, 1}, {8, 0, 5}, {9, 3, 6}, {0, 0, 0}, {-1, 0, 0}, {10, 2, 0}};
  for (const auto& c : cas) {
    EnvironnementTrv v;
    v.SetVue(XPoint2(), 1, 1, XPoint3(), XVecteur3(), XPoint3(), XPoint3(), c.proj, c.clip);
    EXPECT_EQ(v.GetIndexPhoto(), c.slot) << c.proj << " " << c.clip;
  }
}

class EnvDialAddTest : public kivtest::DialAddTest<EnvListeTest> {
 protected:
  EnvDialAddTest() : DialAddTest("env") {}
  void SetUp() override {
    EnvListeTest::SetUp();
    // The scale is static and outlives a test, so it is set again here for each one.
    gEchelle = 100;
    ServicesDocument::Installer(&appareil_);
    EnvironnementTrv a = Vue("Plan", 1.0);
    EnvironnementTrv b = Vue("Gone", 2.0);
    liste_.Ajouter(&a);
    liste_.Ajouter(&b);
    V(2).Effacer();
    liste_.Unlock();
    // Clears the mark left by the preparation, so that a modified list later on is the work of
    // DialAdd.
    liste_.Modified(0);
  }
  void TearDown() override {
    // The installed pointer refers to a member of this fixture, so it is withdrawn before the
    // fixture is destroyed.
    ServicesDocument::Installer(nullptr);
    DialAddTest::TearDown();
  }
  int32_t Echelle(uint32_t id) {
    const int32_t e = V(id).GetDenominateur();
    liste_.Unlock();
    return e;
  }

  // The document's drawing device, at scale 1 / gEchelle.
  class Appareil : public ServicesDocument {
    // Answers with gEchelle where Vue uses 5000, so the denominator shows whether a stored view
    // came from the device.
    void VueDuDocument(TKivDoc*, EnvironnementTrv* v) override {
      v->SetVue(XPoint2(10, 20), 1, gEchelle, XPoint3(), XVecteur3(0, 0, 1000), XPoint3(),
                XPoint3(5, 5, 5), 6, 3);
    }
  };

  // Static because the nested device class holds no pointer to the fixture.
  static inline int32_t gEchelle = 0;
  Appareil appareil_;
};

TEST_F(EnvDialAddTest, TheDeviceViewFillsTheFirstErasedPlaceThenTheEnd) {
  dialogues_.answerDialog(FourCC("okok"), {{FourCC("name"), ItemValue::ofText("Elevation")}});
  EXPECT_EQ(liste_.DialAdd(nullptr), 2u);
  EXPECT_EQ(Nom(2), "Elevation");
  EXPECT_FALSE(V(2).EstEffacable());
  EXPECT_EQ(V(2).GetID(), 2u);
  // Projection 6 with clip type 3, as the device supplies them, gives slot 4.
  EXPECT_EQ(V(2).GetIndexPhoto(), 4);
  liste_.Unlock();
  EXPECT_EQ(Echelle(2), 100);
  EXPECT_TRUE(liste_.IsModified());

  dialogues_.answerDialog(FourCC("okok"), {{FourCC("name"), ItemValue::ofText("Front")}});
  // No erased place is left, so the view is appended as number 3. The cancelled dialog and the
  // reserved name then both return 0 and leave the count at 3.
  EXPECT_EQ(liste_.DialAdd(nullptr), 3u);
  dialogues_.answerDialog(FourCC("cncl"));
  EXPECT_EQ(liste_.DialAdd(nullptr), 0u);
  dialogues_.answerDialog(FourCC("okok"), {{FourCC("name"), ItemValue::ofText(gEnvEffacerStr)}});
  EXPECT_EQ(liste_.DialAdd(nullptr), 0u);
  EXPECT_EQ(liste_.GetNbElem(), 3u);
}

TEST_F(EnvDialAddTest, ATakenNameIsReplacedInPlaceWhenConfirmed) {
  gEchelle = 250;
  dialogues_.answerDialog(FourCC("okok"), {{FourCC("name"), ItemValue::ofText("Plan")}});
  // The second answer goes to the confirmation. Refusing it still returns the ID of the view that
  // has the name, so only the unchanged scale of 5000 shows that nothing was replaced.
  dialogues_.answerDialog(FourCC("cncl"));
  EXPECT_EQ(liste_.DialAdd(nullptr), 1u);
  EXPECT_EQ(Echelle(1), 5000);

  dialogues_.answerDialog(FourCC("okok"), {{FourCC("name"), ItemValue::ofText("Plan")}});
  dialogues_.answerDialog(FourCC("okok"));
  EXPECT_EQ(liste_.DialAdd(nullptr), 1u);
  EXPECT_EQ(Echelle(1), 250);
  EXPECT_EQ(Nom(1), "Plan");
  EXPECT_EQ(V(1).GetID(), 1u);
  liste_.Unlock();
  EXPECT_EQ(liste_.GetNbElem(), 2u);
}

}  // namespace
