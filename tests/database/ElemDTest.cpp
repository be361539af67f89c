// Tests of the named drawings: the version 3 record in the 'DLS5' chunk, the older record forms
// (versions 1 and 2, 'DLS4', 'DLS3') and the refusal of unknown versions and slots, and the adding
// of drawings through the scripted drawing dialogs with their two limits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ListeEssai.h"
#include "database/ElemD.h"
#include "database/ElemDDial.h"
#include "database/ElementEssai.h"
#include "database/ServicesEssai.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"
#include "platform/headless/HeadlessDialogs.h"
#include "support/MemoryFile.h"

namespace {


// A document whose drawing device shows a camera from a slot, when it has a device; the camera
// goes only to the expected document when one is expected.
class DocumentCamera : public DocumentEssai {
 public:
  DocumentCamera() = default;
  DocumentCamera(TKivDoc* doc, const Photo& camera, int32_t slot)
      : fDoc(doc), fAppareil(true), fCamera(camera), fSlot(slot) {}
  bool CameraDuDocument(TKivDoc* doc, Photo* camera, int32_t* slot) override {
    if (!fAppareil || (fDoc != nullptr && doc != fDoc)) return false;
    *camera = fCamera;
    *slot = fSlot;
    return true;
  }

  TKivDoc* fDoc = nullptr;
  bool fAppareil = false;
  Photo fCamera;
  int32_t fSlot = 0;
};

// Bytes written through the file stream by `fill`.
std::vector<uint8_t> OctetsEcrits(const std::function<void(TKivFile&)>& fill) {
  return kivtest::EcrireAvec([&](TKivFile* file) {
    fill(*file);
    return int16_t{0};
  });
}

// A list chunk after its tag: length, count, the records.
std::vector<uint8_t> ChunkListe(const std::vector<std::vector<uint8_t>>& records) {
  std::vector<uint8_t> corps;
  for (const auto& r : records) corps.insert(corps.end(), r.begin(), r.end());
  return OctetsEcrits([&](TKivFile& f) {
    const uint32_t longueur = static_cast<uint32_t>(corps.size() + 4);
    const uint32_t nb = static_cast<uint32_t>(records.size());
    f.Write(&longueur);
    f.Write(&nb);
    int32_t n = static_cast<int32_t>(corps.size());
    if (n > 0) f.Write(corps.data(), &n);
  });
}

// An old record: version 1 stops after the saved section, version 2 adds the mode.
std::vector<uint8_t> RecordAncien(uint8_t version, const char* nom, int32_t slot, int32_t mode) {
  return OctetsEcrits([&](TKivFile& f) {
    const uint8_t efface = 0;
    char n[32] = {};
    std::strncpy(n, nom, 31);
    int32_t l = 32;
    const Photo camera(XPoint3(1, 2, 3), XPoint3(4, 5, 6), 1, 200, XPoint2(7, 8));
    const XPoint3 origine(0, 0, 300);
    const XVecteur3 normale(0, 1000, 0);
    const int16_t env = 2, coupe = 3;
    const uint8_t sens = 1;
    f.Write(&efface);
    f.Write(&version);
    f.Write(n, &l);
    camera.Write(&f);
    f.Write(&origine, 1);
    f.Write(&normale, 1);
    f.Write(&slot);
    f.Write(&env);
    f.Write(&sens);
    f.Write(&coupe);
    if (version >= 2) f.Write(&mode);
  });
}

std::vector<uint8_t> EcrireDListe(DListe& l) {
  return OctetsEcrits([&](TKivFile& f) { EXPECT_EQ(l.WriteListe(&f, FourCC("DLS5")), 0); });
}

int16_t LireDListe(DListe& l, std::vector<uint8_t> chunk, int forme = 5) {
  return kivtest::LireAvec(std::move(chunk), [&](TKivFile* file) {
    return forme == 5   ? l.ReadListe(file)
           : forme == 4 ? l.ReadListe220405(file)
                        : l.ReadListe260300(file);
  });
}

class DListeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(liste_.IListe(FourCC("DRAW"), nullptr, 0), 0); }
  ElemD& D(uint32_t id) { return *static_cast<ElemD*>(liste_.GetElement(id)); }
  std::string Nom(uint32_t id) {
    char nom[256] = {};
    D(id).GetName(nom);
    liste_.Unlock();
    return nom;
  }

  DListe liste_;
};

TEST_F(DListeTest, VersionThreeRecordRoundTripsByteForByte) {
  ElemD a;
  a.IElemD("Plan");
  ElemD b;
  b.IElemD("Section");
  b.SetPhoto(Photo(XPoint3(1, 2, 3), XPoint3(-4, 5, 6.5), 3, 700, XPoint2(-1, 1)));
  b.SetPlan(XPlan().SetOrigine(XPoint3(0, 0, 250)).SetNormal(XVecteur3(0, -1000, 0)));
  b.SetIndexPhoto(4);
  b.SetEnv(2);
  b.SetSens(1);
  b.SetCoupe(5);
  b.SetMode(kDessinCoupe);
  ReglagesPers reglages;
  reglages.fLong = -7;
  reglages.fCouleur[1] = 0x00123456;
  reglages.fShort[4] = 59;
  reglages.fAngle[1] = 0.25;
  reglages.fFin[1] = 1;
  b.SetReglagesPers(reglages);
  b.SetTailleUtilisee(999);
  ASSERT_EQ(liste_.Ajouter(&a), 1u);
  ASSERT_EQ(liste_.Ajouter(&b), 2u);

  const std::vector<uint8_t> bytes = EcrireDListe(liste_);
  ASSERT_EQ(bytes.size(), 12u + 2 * 225u);
  const uint8_t* r = &bytes[12 + 225];
  EXPECT_EQ(r[1], 3);  // version
  EXPECT_STREQ(reinterpret_cast<const char*>(r + 2), "Section");
  int32_t l;
  std::memcpy(&l, r + 2 + 32 + 72 + 48, 4);
  EXPECT_EQ(l, 4);  // camera slot
  std::memcpy(&l, r + 163, 4);
  EXPECT_EQ(l, kDessinCoupe);  // mode
  std::memcpy(&l, r + 167, 4);
  EXPECT_EQ(l, -7);      // first perspective setting
  EXPECT_EQ(r[224], 1);  // last byte

  DListe relue;
  ASSERT_EQ(relue.IListe(FourCC("DRAW"), nullptr, 0), 0);
  ASSERT_EQ(LireDListe(relue, std::vector<uint8_t>(bytes.begin() + 4, bytes.end())), 0);
  ASSERT_EQ(relue.GetNbElem(), 2u);
  const ElemD& lu = *static_cast<ElemD*>(relue.GetElement(2));
  EXPECT_EQ(lu.GetPhoto(), b.GetPhoto());
  EXPECT_EQ(lu.GetPlan().GetNormal(), XVecteur3(0, -1000, 0));
  EXPECT_EQ(lu.GetReglagesPers(), reglages);
  EXPECT_EQ(lu.GetTailleUtilisee(), 0);  // not stored
  relue.Unlock();
  EXPECT_EQ(EcrireDListe(relue), bytes);
}

TEST_F(DListeTest, OlderVersionsReadAsVersionThree) {
  const std::vector<uint8_t> chunk =
      ChunkListe({RecordAncien(1, "One", 2, 0), RecordAncien(2, "Two", 1, kDessinPers)});
  ASSERT_EQ(LireDListe(liste_, chunk), 0);
  ASSERT_EQ(liste_.GetNbElem(), 2u);
  EXPECT_EQ(D(1).GetVersion(), 3);
  EXPECT_EQ(D(1).GetMode(), kDessinCoupe);  // version 1: a section
  EXPECT_EQ(D(1).GetIndexPhoto(), 2);
  EXPECT_EQ(D(1).GetPhoto().fDenominateur, 200);
  EXPECT_EQ(D(1).GetPlan().GetOrigine(), XPoint3(0, 0, 300));
  EXPECT_EQ(D(1).GetEnv(), 2);
  EXPECT_EQ(D(1).GetSens(), 1);
  EXPECT_EQ(D(1).GetCoupe(), 3);
  EXPECT_EQ(D(2).GetMode(), kDessinPers);
  EXPECT_EQ(D(2).GetReglagesPers(), ReglagesPers());
  liste_.Unlock();
  EXPECT_EQ(Nom(2), "Two");

  // The 'DLS4' reader takes the same records, but not version 3 ones.
  DListe quatre;
  ASSERT_EQ(quatre.IListe(FourCC("DRAW"), nullptr, 0), 0);
  ASSERT_EQ(LireDListe(quatre, chunk, 4), 0);
  EXPECT_EQ(quatre.GetNbElem(), 2u);
  const std::vector<uint8_t> v3 = EcrireDListe(liste_);
  // The records read through the older form behave as plain drawings afterwards.
  EXPECT_EQ(EcrireDListe(quatre), v3);
  // Its first record failing, the chunk gives none.
  EXPECT_NE(LireDListe(quatre, std::vector<uint8_t>(v3.begin() + 4, v3.end()), 4), 0);
  EXPECT_EQ(quatre.GetNbElem(), 0u);
}

TEST_F(DListeTest, BadVersionsAndSlotsFromFiles) {
  // A record of an unknown version stops the reading there: the drawings before it stay, as
  // drawings of today's form, in both readers.
  for (int forme : {5, 4}) {
    for (uint8_t version : {0, 4, 200}) {
      SCOPED_TRACE(testing::Message() << forme << " " << int(version));
      const std::vector<uint8_t> chunk = ChunkListe(
          {RecordAncien(2, "Keep", 0, 0), RecordAncien(version, "Bad", 0, 0),
           RecordAncien(2, "After", 0, 0)});
      EXPECT_NE(LireDListe(liste_, chunk, forme), 0);
      ASSERT_EQ(liste_.GetNbElem(), 1u);
      EXPECT_EQ(Nom(1), "Keep");
      EXPECT_EQ(D(1).GetVersion(), 3);
      EXPECT_TRUE(typeid(D(1)) == typeid(ElemD));
      liste_.Unlock();
    }
  }
  for (int32_t slot : {-1, 7, 1 << 30}) {
    ASSERT_EQ(LireDListe(liste_, ChunkListe({RecordAncien(2, "Slot", slot, 0)})), 0);
    EXPECT_EQ(D(1).GetIndexPhoto(), 0) << slot;
    liste_.Unlock();
  }
}

TEST_F(DListeTest, OldestFormTakesTheDocumentCamera) {
  std::vector<uint8_t> record = OctetsEcrits([](TKivFile& f) {
    const uint8_t efface = 0, version = 1;
    char nom[32] = "First floor";
    int32_t l = 32;
    f.Write(&efface);
    f.Write(&version);
    f.Write(nom, &l);
  });
  record.resize(record.size() + 230, 0x7F);  // the view block, dropped
  // The list's database belongs to a document whose device has this camera in slot 2.
  TKivDoc doc;
  BaseDD base;
  ASSERT_EQ(base.IBaseDD(&doc, 0, 0), 0);
  DListe liste;
  ASSERT_EQ(liste.IListe(FourCC("DRAW"), &base, 0), 0);
  DocumentCamera camera(&doc, Photo(XPoint3(0, 0, 100000), XPoint3(9, 9, 9), 1, 100, XPoint2()), 2);
  kivtest::ServicesInstalles installes(&camera);
  ASSERT_EQ(LireDListe(liste, ChunkListe({record}), 3), 0);
  ASSERT_EQ(liste.GetNbElem(), 1u);
  ElemD& d = *static_cast<ElemD*>(liste.GetElement(1));
  EXPECT_EQ(d.GetMode(), kDessinPlan);
  EXPECT_EQ(d.GetVersion(), 3);
  EXPECT_EQ(d.GetIndexPhoto(), 2);
  EXPECT_EQ(d.GetPhoto().fObservateur, XPoint3(9, 9, 9));
  char nom[256] = {};
  d.GetName(nom);
  EXPECT_STREQ(nom, "First floor");
  liste.Unlock();
}

TEST_F(DListeTest, ANewDrawingTakesTheDocumentSettings) {
  PreferenceDoc prefs;
  ASSERT_EQ(prefs.InitPreference(nullptr), 0);
  prefs.fEchelleDen = 50;
  prefs.fPersParam->fEnvironnement = EUShort(3);
  prefs.fPersParam->fSensCoupe = 1;
  prefs.fPersParam->fCoupe = EUShort(0);  // 0 leaves the saved section as it was
  DocumentCamera document;
  document.fPrefs = &prefs;
  kivtest::ServicesInstalles installes(&document);

  // Without a drawing device: a camera looking down with the document's scale, slot 0.
  ASSERT_EQ(liste_.AddDListe("Plan", nullptr), 0);
  EXPECT_EQ(D(1).GetPhoto(),
            Photo(XPoint3(0, 0, 0), XPoint3(0, 0, 1000), prefs.fEchelleNum, 50, XPoint2(0, 0)));
  EXPECT_EQ(D(1).GetIndexPhoto(), 0);
  EXPECT_EQ(D(1).GetEnv(), 3);
  EXPECT_EQ(D(1).GetSens(), 1);
  EXPECT_EQ(D(1).GetCoupe(), 1);
  liste_.Unlock();

  // With one: its camera and slot.
  prefs.fPersParam->fCoupe = EUShort(2);
  document.fAppareil = true;
  document.fCamera.fCible = XPoint3(1, 1, 1);
  document.fSlot = 5;
  ASSERT_EQ(liste_.AddDListe("Elevation", nullptr), 0);
  EXPECT_EQ(D(2).GetPhoto().fCible, XPoint3(1, 1, 1));
  EXPECT_EQ(D(2).GetIndexPhoto(), 5);
  EXPECT_EQ(D(2).GetCoupe(), 2);
  liste_.Unlock();
  EXPECT_EQ(Nom(2), "Elevation");
}

// The drawing dialog as the tests answer it: each opening takes the next answer (OK with the
// fields it sets, or cancel) and records whether it was the short one and the name it showed.
struct ReponseDessin {
  bool ok = true;
  const char* nom = nullptr;
  int32_t mode = -1;
  int16_t coupe = -1;
};
std::deque<ReponseDessin> gReponsesDessin;
std::vector<std::pair<bool, std::string>> gDialoguesDessin;

int16_t DialogueDessinEssai(ElemD& d, TKivDoc*, bool court) {
  char nom[ElemD::kTailleNom] = {};
  d.GetName(nom);
  gDialoguesDessin.emplace_back(court, nom);
  if (gReponsesDessin.empty()) {
    ADD_FAILURE() << "a drawing dialog was opened without an answer";
    return 0;
  }
  const ReponseDessin r = gReponsesDessin.front();
  gReponsesDessin.pop_front();
  if (!r.ok) return 0;
  if (r.nom != nullptr) d.SetName(r.nom);
  if (r.mode >= 0) d.SetMode(r.mode);
  if (r.coupe >= 0) d.SetCoupe(r.coupe);
  return 1;
}

// Drawing dialog scripts; message 236 names new drawings, alert 50 is posted.
class DDialAddTest : public kivtest::DialAddTest<DListeTest> {
 protected:
  DDialAddTest() : DialAddTest("dessins") {}
  void SetUp() override {
    DListeTest::SetUp();
    gMess = new ResSTR(1999);
    ServicesDocument::Installer(&document_);
    liste_.Modified(0);
    gReponsesDessin.clear();
    gDialoguesDessin.clear();
    InstallerDialogueElemD(&DialogueDessinEssai);
  }
  void TearDown() override {
    InstallerDialogueElemD(nullptr);
    EXPECT_TRUE(gReponsesDessin.empty());
    ServicesDocument::Installer(nullptr);
    delete gMess;
    gMess = nullptr;
    DialAddTest::TearDown();
  }
  void Remplir(uint32_t n) {
    for (uint32_t i = 1; i <= n; ++i) {
      ElemD d;
      d.IElemD(("D" + std::to_string(i)).c_str());
      ASSERT_EQ(liste_.Ajouter(&d), i);
    }
  }

  DocumentEssai document_;
  std::vector<int16_t>& gAlertes = document_.fAlertes;
};

TEST_F(DDialAddTest, ADeletedDrawingIsReusedWithItsID) {
  Remplir(5);
  D(3).Effacer();
  liste_.Unlock();
  gReponsesDessin.push_back({true, nullptr, kDessinPers, 4});
  EXPECT_EQ(liste_.DialAdd(nullptr), 3u);
  EXPECT_EQ(gDialoguesDessin.at(0), std::make_pair(false, std::string("Drawing 3")));
  EXPECT_EQ(Nom(3), "Drawing 3");
  EXPECT_FALSE(D(3).EstEffacable());
  EXPECT_EQ(D(3).GetID(), 3u);
  EXPECT_EQ(D(3).GetMode(), kDessinPers);
  EXPECT_EQ(D(3).GetCoupe(), 4);
  EXPECT_EQ(D(4).GetID(), 4u);
  liste_.Unlock();
  EXPECT_EQ(Nom(5), "D5");
  EXPECT_TRUE(liste_.IsModified());

  // The short dialog from a model, and a name already taken.
  ElemD modele;
  modele.SetCoupe(9);
  gReponsesDessin.push_back({true, "Copy"});
  EXPECT_EQ(liste_.DialAdd2(nullptr, &modele), 6u);
  EXPECT_TRUE(gDialoguesDessin.back().first);
  EXPECT_EQ(D(6).GetCoupe(), 9);
  liste_.Unlock();
  gReponsesDessin.push_back({true, "D5"});
  dialogues_.answerDialog(FourCC("okok"));  // question 222
  EXPECT_EQ(liste_.DialAdd(nullptr), 0u);
  EXPECT_EQ(liste_.GetNbElem(), 6u);
}

TEST_F(DDialAddTest, TwelveLiveDrawingsOrAHundredAndTwentyEightRecords) {
  Remplir(12);
  EXPECT_EQ(liste_.DialAdd(nullptr), 0u);
  EXPECT_EQ(gAlertes, std::vector<int16_t>{kAlerteTropDeDessins});
  EXPECT_EQ(liste_.GetNbElem(), 12u);

  D(7).Effacer();
  liste_.Unlock();
  gReponsesDessin.push_back({});
  EXPECT_EQ(liste_.DialAdd(nullptr), 7u);

  // 128 records, only 11 of them live: refused without a message.
  for (uint32_t id = 13; id <= kMaxRecordsDessin; ++id) {
    ElemD d;
    d.Effacer();
    ASSERT_EQ(liste_.Ajouter(&d), id);
  }
  D(1).Effacer();
  liste_.Unlock();
  EXPECT_EQ(liste_.DialAdd(nullptr), 0u);
  EXPECT_EQ(gAlertes.size(), 1u);
  EXPECT_EQ(liste_.GetNbElem(), kMaxRecordsDessin);
}

// Use of a drawing: the elements of the database whose drawing flags hold its ID.
class DUsageTest : public EssaiBaseTest {};

TEST_F(DUsageTest, ADrawingIsUsedAsSoonAsOneElementShowsInIt) {
  BaseDD b;
  Initialiser(b);
  DListe* dessins = b.GetDrawingListe();
  for (const char* nom : {"D1", "D2", "D3"}) ASSERT_EQ(dessins->AddDListe(nom, nullptr), 0);
  const auto libre = [&](uint32_t id) {
    const int16_t r = dessins->GetElement(id)->IsNotUsed(&b);
    dessins->Unlock();
    return r;
  };
  EXPECT_EQ(libre(1), 1);
  const uint32_t e = AjouterEssai(b, XPoint3());  // shows in drawing 1
  b.GetElemBase(AjouterEssai(b, XPoint3()))->SetDrawingFlag(3, true);
  b.Unlock();
  EXPECT_EQ(libre(1), 0);
  EXPECT_EQ(libre(2), 1);
  EXPECT_EQ(libre(3), 0);
  b.GetElemBase(e)->SetDrawingFlag(2, true);
  b.Unlock();
  EXPECT_EQ(libre(2), 0);
}

}  // namespace
