// Library lists: names in each naming mode, the 260-byte entry record, library documents loaded
// and nested, documents moved together with their libraries, unreadable libraries.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "BaseDDEssai.h"
#include "database/ApercuDocument.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemTypes.h"
#include "database/FichierKiV.h"
#include "database/Groupe.h"
#include "database/LectureBibliotheques.h"
#include "database/ServicesEssai.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "params/Trame.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/framework/Dialogs.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// Records the texts of the dialogs posed and dismisses each with the given answer.
class DialoguesEssai : public platform::DialogHost {
 public:
  platform::DialogReply poseDialog(int16_t vue, const platform::DialogValues& initial) override {
    vues.push_back(vue);
    for (const auto& [id, v] : initial) textes.push_back(v.text);
    platform::DialogReply r;
    r.dismisser = reponse;
    return r;
  }
  uint32_t reponse = platform::fourCharCode("okok");
  std::vector<int16_t> vues;
  std::vector<std::string> textes;
};

class BddListeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "app" / "Libs");
    platform::setApplicationFolderForTesting(root_ / "app");
    gTFN_Application = TFileName();
    PositionneDirectorieAppl();
    ASSERT_EQ(EnregistrerGroupe(), 0);
    ElemBddListe::gProfondeur = 0;
    ResetNiveauxBibliotheques();
  }
  void TearDown() override {
    gTFN_Application = TFileName();
    platform::setApplicationFolderForTesting({});
  }

  static std::string Nom(const fs::path& p) { return platform::pathToColonName(p); }
  // The path of a colon name, relative ones from the folder given.
  static fs::path colonNameToPathDepuis(const std::string& nom, const fs::path& dossier) {
    return platform::colonNameToPath(nom, dossier).value_or(fs::path());
  }
  static TFileName Fichier(const fs::path& p) { return TFileName(Nom(p).c_str(), false, 0); }

  // The database's 3D accessory list as a library list.
  static BddListe* Bibliotheques(BaseDD& b) { return dynamic_cast<BddListe*>(b.GetAcc3Liste()); }

  // Saves at `plan` a document whose accessory list names the library `lib`, in naming mode `mode`.
  static void PlanAvecBibliotheque(const fs::path& plan, const fs::path& lib, int16_t mode) {
    BaseDD doc;
    ASSERT_EQ(doc.IBaseDD(nullptr, 0, 1), 0);
    BddListe* l = Bibliotheques(doc);
    ASSERT_NE(l, nullptr);
    ElemBddListe e;
    e.IElemBddListe(Fichier(lib), mode, kBddAcc3);
    ASSERT_NE(l->Ajouter(&e), 0u);
    l->Unlock();
    ASSERT_EQ(SauverDocumentKiV(doc, plan, gPrefDataHead), 0);
  }

  // Saves a library document with `n` groups at p; with `suivante`, it names that library in its
  // own accessory list (relative to itself).
  void Document(const fs::path& p, uint32_t n, const fs::path& suivante = {}) {
    BaseDD doc;
    ASSERT_EQ(doc.IBaseDD(nullptr, 0, 1), 0);
    for (uint32_t i = 0; i < n; ++i) {
      void* place = doc.GetNouveau(sizeof(Groupe));
      auto* g = new (place) Groupe;
      g->IElemBase(&doc, nullptr);
      g->SetTailleMax(g->GetTaille());
      doc.AjouterElement(g, 0, 0);
      doc.Unlock();
    }
    if (!suivante.empty()) {
      BddListe* l = Bibliotheques(doc);
      ASSERT_NE(l, nullptr);
      ElemBddListe e;
      e.IElemBddListe(Fichier(suivante), kBddModeAbsolu, kBddAcc3);
      e.SetFileNameRef(Fichier(p));
      ASSERT_NE(l->Ajouter(&e), 0u);
      l->Unlock();
    }
    fs::create_directories(p.parent_path());
    ASSERT_EQ(SauverDocumentKiV(doc, p, gPrefDataHead), 0);
  }

  // Saves a document with one group at p whose accessory list names each of `noms` in turn
  // (repeats included).
  void DocumentNommant(const fs::path& p, const std::vector<fs::path>& noms) {
    BaseDD doc;
    ASSERT_EQ(doc.IBaseDD(nullptr, 0, 1), 0);
    void* place = doc.GetNouveau(sizeof(Groupe));
    auto* g = new (place) Groupe;
    g->IElemBase(&doc, nullptr);
    g->SetTailleMax(g->GetTaille());
    doc.AjouterElement(g, 0, 0);
    doc.Unlock();
    BddListe* l = Bibliotheques(doc);
    ASSERT_NE(l, nullptr);
    for (const fs::path& n : noms) {
      ElemBddListe e;
      e.IElemBddListe(Fichier(n), kBddModeAbsolu, kBddAcc3);
      ASSERT_NE(l->Ajouter(&e), 0u);
      l->Unlock();
    }
    fs::create_directories(p.parent_path());
    ASSERT_EQ(SauverDocumentKiV(doc, p, gPrefDataHead), 0);
  }

  // One entry record, written to a memory file, as bytes.
  static std::vector<uint8_t> Enregistrement(ElemBddListe& e) {
    std::vector<uint8_t> octets;
    TKivFile f;
    f.SpecifyMemory(&octets);
    EXPECT_EQ(f.OpenDataFork(kPermReadWrite), 0);
    EXPECT_EQ(e.Write(&f), 0);
    f.CloseDataFork();
    return octets;
  }

  // $KIV_HOME is the folder "home" of the test's folder.
  kivtest::TempHome temp_{"bdd", "home"};
  const fs::path root_ = temp_.root();
};

TEST_F(BddListeTest, NamesFollowTheNamingMode) {
  const fs::path doc = root_ / "docs" / "Maison.kiv";
  const fs::path lib = root_ / "docs" / "Libs" / "Porte.kiv";
  struct Cas {
    int16_t mode;
    fs::path fichier;
    std::string nom;
  };
  const Cas cas[] = {
      {kBddModeApplication, root_ / "app" / "Libs" / "Door.kiv", "{KiV}:Libs:Door.kiv"},
      {kBddModeDocument, lib, "{File}:Libs:Porte.kiv"},
      {kBddModeAbsolu, lib, Nom(lib)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.mode);
    ElemBddListe e;
    e.IElemBddListe(Fichier(c.fichier), c.mode, kBddAcc3);
    if (c.mode == kBddModeDocument) e.SetFileNameRef(Fichier(doc));
    char nom[TFileName::kLgNom];
    e.GetName(nom);
    EXPECT_EQ(std::string(nom), c.nom);
    e.GetShortName(nom);
    EXPECT_EQ(std::string(nom), " " + c.fichier.filename().string());
  }
}

// A library list shows each entry by its file's own name, whatever its script; entries whose files
// share a name are told apart by the folders nearest to them. An erased entry tells nothing apart,
// and the stored names stay as they are.
TEST_F(BddListeTest, EntriesAreShownByTheirFilesNamesAndToldApartByFolder) {
  const std::string stol = "\xD0\xA1\xD1\x82\xD0\xBE\xD0\xBB.kiv";  // Стол.kiv
  BddListe liste;
  ASSERT_EQ(liste.IListe(kBddAcc3, nullptr, 4), 0);
  const struct {
    fs::path fichier;
    int16_t mode;
    std::string montre;
  } cas[] = {
      {root_ / "a" / "Meubles" / stol, kBddModeAbsolu, stol + " \u2014 a/Meubles"},
      {root_ / "b" / "Meubles" / stol, kBddModeAbsolu, stol + " \u2014 b/Meubles"},
      {root_ / "app" / "Libs" / "Bed.kiv", kBddModeApplication, "Bed.kiv"},
      {root_ / "x:y" / "Bed.kiv", kBddModeAbsolu, "Bed.kiv"},  // erased below
      {root_ / "a:b.kiv", kBddModeAbsolu, "a:b.kiv"},
  };
  // A name that resolved nowhere stays relative: it is shown from the application's folder.
  ElemBddListe perdue;
  perdue.IElemBddListe(TFileName(":Gone:Door.kiv", false, 0), kBddModeApplication, kBddAcc3);
  EXPECT_EQ(platform::shownTextToUtf8(perdue.NomEtDossierMontres()),
            "Door.kiv \u2014 " + (root_ / "app" / "Gone").string());
  for (const auto& c : cas) {
    ElemBddListe e;
    e.IElemBddListe(Fichier(c.fichier), c.mode, kBddAcc3);
    ASSERT_NE(liste.Ajouter(&e), 0u);
    liste.Unlock();
  }
  liste.GetEntree(4)->SetCompteur(-1);
  liste.Unlock();
  for (uint32_t id : {1u, 2u, 3u, 5u}) {
    SCOPED_TRACE(id);
    ElemBddListe* e = liste.GetEntree(id);
    EXPECT_EQ(platform::shownTextToUtf8(NomMontre(e, &liste)), cas[id - 1].montre);
    EXPECT_EQ(platform::shownTextToUtf8(NomMontre(e)),
              cas[id - 1].fichier.filename().string());
    EXPECT_TRUE(liste.IsLocked()) << "the list stays locked for the caller's record";
    liste.Unlock();
  }
  EXPECT_EQ(liste.GetEntree(3)->NomDeListe(), "{KiV}:Libs:Bed.kiv");
  EXPECT_EQ(liste.GetEntree(1)->NomDeListe(), Nom(cas[0].fichier));
  liste.Unlock();
}

TEST_F(BddListeTest, RecordHoldsModeCounterAndNameAndErasedEntriesReadBackErased) {
  ElemBddListe e;
  e.IElemBddListe(Fichier(root_ / "app" / "Libs" / "Door.kiv"), kBddModeApplication, kBddAcc3);
  e.SetCompteur(5);
  std::vector<uint8_t> octets = Enregistrement(e);
  ASSERT_EQ(octets.size(), 260u);
  uint32_t mot = 0;
  std::memcpy(&mot, octets.data(), 4);
  EXPECT_EQ(mot, 5u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&octets[4]), ":Libs:Door.kiv");
  EXPECT_EQ(octets[259], 0);

  // In use: erasing is refused; unused: the entry is erased and named "Unused".
  EXPECT_EQ(e.Effacer(), 0);
  e.SetCompteur(0);
  EXPECT_EQ(e.Effacer(), 1);
  EXPECT_TRUE(e.EstEffacable());
  octets = Enregistrement(e);
  std::memcpy(&mot, octets.data(), 4);
  EXPECT_EQ(mot & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_STREQ(reinterpret_cast<const char*>(&octets[4]), "Unused");
  char nomEfface[256];
  for (auto getter : {&ElemBddListe::GetFullName, &ElemBddListe::GetRelatifName,
                      &ElemBddListe::GetPathName, &ElemBddListe::GetShortName}) {
    (e.*getter)(nomEfface);
    EXPECT_STREQ(nomEfface, "Unused");
  }

  ElemBddListe lu;
  TKivFile f;
  f.SpecifyMemory(&octets);
  ASSERT_EQ(f.OpenDataFork(kPermRead), 0);
  EXPECT_EQ(lu.Read(&f), 0);
  EXPECT_TRUE(lu.EstEffacable());
  char nom[256];
  lu.GetName(nom);
  EXPECT_STREQ(nom, "Unused");
}

TEST_F(BddListeTest, AddingTheSameLibraryTwiceGivesOneEntry) {
  BddListe l;
  ASSERT_EQ(l.IListe(kBddAcc3, nullptr, 10), 0);
  const TFileName porte = Fichier(root_ / "app" / "Libs" / "Door.kiv");
  const uint32_t a = l.AddAcc(porte);
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(l.AddAcc(porte), a);
  ElemBddListe autre;
  autre.IElemBddListe(Fichier(root_ / "app" / "Libs" / "Window.kiv"), kBddModeApplication, 0);
  const uint32_t b = l.AddElem(autre);
  EXPECT_EQ(b, 2u);
  EXPECT_EQ(l.AddElem(autre), b);
  EXPECT_EQ(l.GetEntree(b)->GetQuoi(), kBddAcc3);
  l.Unlock();
  // Two long names alike but for their end are two libraries.
  const std::string debut(247, 'a');
  const uint32_t c = l.AddAcc(Fichier(root_ / "app" / "Libs" / (debut + "1.kiv")));
  EXPECT_EQ(c, 3u);
  EXPECT_EQ(l.AddAcc(Fichier(root_ / "app" / "Libs" / (debut + "2.kiv"))), 4u);
  ElemBddListe longue;
  longue.IElemBddListe(Fichier(root_ / "app" / "Libs" / (debut + "3.kiv")), kBddModeApplication, 0);
  EXPECT_EQ(l.AddElem(longue), 5u);
  EXPECT_EQ(l.GetAccBase(0), nullptr);
  EXPECT_EQ(l.GetAccBase(3), nullptr);
}

// A library document is loaded on demand and its database owned by the entry; copies of the list
// start unloaded, so that every database has one owner.
// A library document's preview is the picture its fork's note names, read from the AppleDouble
// file beside it or from a plain fork; none without a fork, a file, a note or the named picture.
TEST_F(BddListeTest, ThePreviewBesideALibraryDocumentIsItsPicture) {
  const fs::path lib = root_ / "app" / "Libs" / "Door.kiv";
  const fs::path autre = root_ / "app" / "Libs" / "Window.kiv";
  Document(lib, 1);
  Document(autre, 1);
  const std::vector<uint8_t> image = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};
  ElemBddListe e;
  e.IElemBddListe(Fichier(lib), kBddModeAbsolu, kBddAcc3);
  EXPECT_TRUE(e.GetPictHandle().empty());
  ASSERT_TRUE(EcrireApercuDocument(lib, image));
  EXPECT_TRUE(fs::exists(lib.parent_path() / "._Door.kiv"));
  EXPECT_EQ(e.GetPictHandle(), image);

  // A plain fork "name.rsrc" serves too; a note naming a picture the fork lacks gives nothing.
  std::vector<uint8_t> fourche = FourcheApercu(image, 0x01020304);
  EXPECT_EQ(ImageDeFourche(fourche), image);
  // The note: 14 bytes after its length, dated, version 0, 'PICT' -1999, a reserved 0.
  const std::vector<uint8_t> note(fourche.begin() + 256, fourche.begin() + 256 + 4 + 14);
  EXPECT_EQ(note, (std::vector<uint8_t>{0, 0, 0, 14, 1, 2, 3, 4, 0, 0, 'P', 'I', 'C', 'T', 0xF8,
                                        0x31, 0, 0}));
  // Dated in seconds since 1904, two hours ahead, within the 32 bits.
  EXPECT_EQ(DateNoteApercu(0), 2082844800u + 7200u);
  EXPECT_EQ(DateNoteApercu(-2082844800LL - 7200 - 5), 0u);
  EXPECT_EQ(DateNoteApercu(int64_t{1} << 40), 0xFFFFFFFFu);
  {
    std::ofstream f(root_ / "app" / "Libs" / "Window.kiv.rsrc", std::ios::binary);
    f.write(reinterpret_cast<const char*>(fourche.data()), static_cast<std::streamsize>(fourche.size()));
  }
  ElemBddListe fenetre;
  fenetre.IElemBddListe(Fichier(autre), kBddModeAbsolu, kBddAcc3);
  EXPECT_EQ(fenetre.GetPictHandle(), image);
  // The note's picture number (its bytes 10 and 11, after the note's length at the data start).
  fourche[256 + 4 + 10] = 0x12;
  EXPECT_TRUE(ImageDeFourche(fourche).empty());
  EXPECT_TRUE(ImageDeFourche(image).empty());
  EXPECT_TRUE(ImageDeFourche({}).empty());

  // An erased entry and a missing file have none.
  fs::remove(lib);
  EXPECT_TRUE(e.GetPictHandle().empty());
  EXPECT_EQ(fenetre.Effacer(), 1);
  EXPECT_TRUE(fenetre.GetPictHandle().empty());
}

// A library page shows a preview again without reading its sidecar again, until the preview is
// written anew, its file is replaced (here in place, at the same size) or it is gone.
TEST_F(BddListeTest, APreviewShownAgainIsReadOnceUntilItsFileChanges) {
  const fs::path lib = root_ / "app" / "Libs" / "Door.kiv";
  const fs::path cote = lib.parent_path() / "._Door.kiv";
  Document(lib, 1);
  ElemBddListe e;
  e.IElemBddListe(Fichier(lib), kBddModeAbsolu, kBddAcc3);
  const std::vector<uint8_t> image = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};
  const std::vector<uint8_t> autre = {0xFF, 0xD8, 4, 5, 0xFF, 0xD9};
  const std::vector<uint8_t> troisieme = {0xFF, 0xD8, 6, 7, 0xFF, 0xD9};
  ASSERT_TRUE(EcrireApercuDocument(lib, image));
  const uint64_t avant = LecturesApercus();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(e.GetPictHandle(), image);
  EXPECT_EQ(LecturesApercus(), avant + 1);

  ASSERT_TRUE(EcrireApercuDocument(lib, autre));
  EXPECT_EQ(e.GetPictHandle(), autre);
  EXPECT_EQ(e.GetPictHandle(), autre);
  EXPECT_EQ(LecturesApercus(), avant + 2);

  // Another sidecar of the same size written over it by another program.
  const fs::path ailleurs = root_ / "Autre.kiv";
  ASSERT_TRUE(EcrireApercuDocument(ailleurs, troisieme));
  const std::vector<uint8_t> octets = kivtest::FileBytes(ailleurs.parent_path() / "._Autre.kiv");
  ASSERT_EQ(octets.size(), fs::file_size(cote));
  std::ofstream(cote, std::ios::binary | std::ios::in | std::ios::out)
      .write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
  fs::last_write_time(cote, fs::last_write_time(cote) - std::chrono::hours(1));
  EXPECT_EQ(e.GetPictHandle(), troisieme);
  EXPECT_EQ(LecturesApercus(), avant + 3);

  fs::remove(cote);
  EXPECT_TRUE(e.GetPictHandle().empty());
  EXPECT_TRUE(e.GetPictHandle().empty());
  EXPECT_EQ(LecturesApercus(), avant + 4);
}

TEST_F(BddListeTest, LibraryLoadsOnDemandAndCopiesDoNotShareIt) {
  const fs::path lib = root_ / "app" / "Libs" / "Door.kiv";
  Document(lib, 3);
  BddListe l;
  ASSERT_EQ(l.IListe(kBddAcc3, nullptr, 10), 0);
  const uint32_t id = l.AddAcc(Fichier(lib));
  BaseDD* b = l.GetAccBase(id);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetNbElem(), 3u);
  EXPECT_EQ(l.GetAccBase(id), b);

  BddListe copie(&l);
  EXPECT_EQ(copie.GetEntree(id)->GetBaseChargee(), nullptr);
  copie.Unlock();
  BddListe clone;
  ASSERT_EQ(clone.IListe(kBddAcc3, nullptr, 10), 0);
  l.LClone(&clone);
  l.Unlock();
  EXPECT_EQ(clone.GetEntree(id)->GetBaseChargee(), nullptr);
  clone.Unlock();
  EXPECT_EQ(l.GetEntree(id)->GetBaseChargee(), b);
  l.Unlock();
}

TEST_F(BddListeTest, LoadsAreRefusedBelowTheNestingLimit) {
  const fs::path lib = root_ / "app" / "Libs" / "Door.kiv";
  Document(lib, 1);
  ElemBddListe e;
  e.IElemBddListe(Fichier(lib), kBddModeApplication, kBddAcc3);
  ElemBddListe::gProfondeur = ElemBddListe::kProfondeurMax + 1;
  EXPECT_EQ(e.IElemBddListe(kBddAcc3), -1);
  EXPECT_EQ(e.GetBaseChargee(), nullptr);
  ElemBddListe::gProfondeur = ElemBddListe::kProfondeurMax;
  EXPECT_EQ(e.IElemBddListe(kBddAcc3), 0);
  EXPECT_NE(e.GetBaseChargee(), nullptr);
  EXPECT_EQ(ElemBddListe::gProfondeur, ElemBddListe::kProfondeurMax);

  ElemBddListe absent;
  absent.IElemBddListe(Fichier(root_ / "app" / "Libs" / "None.kiv"), kBddModeApplication, 0);
  EXPECT_EQ(absent.IElemBddListe(kBddAcc3), kFileNotFound);
}

// Libraries that name libraries load down to four levels below the document; the fifth is
// refused and counted as not found.
TEST_F(BddListeTest, NestedLibrariesLoadDownToFourLevels) {
  std::vector<fs::path> niveaux;
  for (int i = 1; i <= 6; ++i)
    niveaux.push_back(root_ / "Libs" / ("L" + std::to_string(i) + ".kiv"));
  for (int i = 5; i >= 0; --i) Document(niveaux[i], 1, i < 5 ? niveaux[i + 1] : fs::path());
  const fs::path doc = root_ / "Maison.kiv";
  Document(doc, 0, niveaux[0]);

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(LireDocumentKiV(lue, doc, nullptr), 0);
  BaseDD* b = &lue;
  for (int niveau = 1; niveau <= 4; ++niveau) {
    SCOPED_TRACE(niveau);
    BddListe* l = Bibliotheques(*b);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetNbElem(), 1u);
    b = l->GetEntree(1)->GetBaseChargee();
    l->Unlock();
    ASSERT_NE(b, nullptr);
  }
  BddListe* l = Bibliotheques(*b);
  EXPECT_EQ(l->GetEntree(1)->GetBaseChargee(), nullptr);
  l->Unlock();
  EXPECT_EQ(gAccessoireNotFound[1], 1);
  EXPECT_EQ(gAccessoireNotFound[0], 0);
  EXPECT_EQ(ElemBddListe::gProfondeur, 0);
}

// Libraries naming themselves and each other many times: each file is read once in a reading, the
// entries naming a document being read count as found, and the reading ends at once.
TEST_F(BddListeTest, EachLibraryIsReadOnceAndSelfNamesAreNotFollowed) {
  const fs::path a = root_ / "A.kiv", b = root_ / "Libs" / "B.kiv", c = root_ / "Libs" / "C.kiv";
  DocumentNommant(c, std::vector<fs::path>(12, c));
  std::vector<fs::path> nomsB(12, b);
  nomsB.insert(nomsB.end(), 12, c);
  DocumentNommant(b, nomsB);
  std::vector<fs::path> nomsA(12, a);
  nomsA.insert(nomsA.end(), 12, b);
  DocumentNommant(a, nomsA);

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(LireDocumentKiV(lue, a, nullptr), 0);
  EXPECT_EQ(BibliothequesLues(), 2);  // B and C
  EXPECT_EQ(gAccessoireNotFound[0], 0);
  EXPECT_EQ(gAccessoireNotFound[1], 0);
  BddListe* l = Bibliotheques(lue);
  ASSERT_EQ(l->GetNbElem(), 24u);
  for (uint32_t i = 1; i <= 24; ++i) {
    BaseDD* chargee = l->GetEntree(i)->GetBaseChargee();
    EXPECT_EQ(chargee != nullptr, i > 12) << i;  // the entries naming A itself stay unloaded
    if (chargee != nullptr) {
      EXPECT_EQ(chargee->GetNbElem(), 1u) << i;
    }
  }
  l->Unlock();
  EXPECT_EQ(ElemBddListe::gProfondeur, 0);
  EXPECT_FALSE(EstEnLecture(a));
}

TEST_F(BddListeTest, ReadingStopsAtItsBoundOnLibrariesWithOneMessage) {
  std::vector<fs::path> noms;
  for (int i = 0; i < kMaxBibliothequesParLecture + 3; ++i) {
    noms.push_back(root_ / "Libs" / ("L" + std::to_string(i) + ".kiv"));
    Document(noms.back(), 1);
  }
  const fs::path doc = root_ / "Maison.kiv";
  DocumentNommant(doc, noms);

  DialoguesEssai dialogues;
  platform::ScopedDialogHosts hotes(&dialogues, nullptr);
  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(LireDocumentKiV(lue, doc, nullptr), 0);
  EXPECT_EQ(BibliothequesLues(), kMaxBibliothequesParLecture);
  EXPECT_EQ(gAccessoireNotFound[0], 3);
  EXPECT_EQ(dialogues.vues.size(), 1u);
}

// Entries named relative to their document still resolve when the document and its libraries move
// together; a full name, or one relative to the application folder, that no longer resolves but
// does relative to the document becomes mode 1.
TEST_F(BddListeTest, DocumentAndLibrariesMovedTogetherStillResolve) {
  const fs::path avant = root_ / "Projet";
  Document(avant / "Libs" / "Porte.kiv", 2);
  ElemBddListe e;
  e.IElemBddListe(Fichier(avant / "Libs" / "Porte.kiv"), kBddModeDocument, kBddAcc3);
  // Written while the document is saved under its final name.
  const TFileName final_ = Fichier(avant / "Maison.kiv");
  gSavingFile = &final_;
  std::vector<uint8_t> relatif = Enregistrement(e);
  gSavingFile = nullptr;
  EXPECT_STREQ(reinterpret_cast<const char*>(&relatif[4]), ":Libs:Porte.kiv");

  // A full name that only makes sense below the document's folder.
  std::vector<uint8_t> absolu(260, 0);
  const uint32_t mot = static_cast<uint32_t>(kBddModeAbsolu) << 24;
  std::memcpy(absolu.data(), &mot, 4);
  std::strcpy(reinterpret_cast<char*>(&absolu[4]), "Libs:Porte.kiv");
  // The relative name stored as relative to the application folder (no such library there).
  std::vector<uint8_t> application = relatif;
  application[3] = static_cast<uint8_t>(kBddModeApplication);

  const fs::path apres = root_ / "Ailleurs";
  fs::rename(avant, apres);
  struct Cas {
    const char* nom;
    std::vector<uint8_t> octets;
  };
  for (const Cas& c :
       {Cas{"relative", relatif}, Cas{"full", absolu}, Cas{"application", application}}) {
    SCOPED_TRACE(c.nom);
    const fs::path fichier = apres / "Maison.kiv";
    std::ofstream(fichier, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.octets.data()), 260);
    TKivFile f;
    f.Specify(fichier);
    ASSERT_EQ(f.OpenDataFork(kPermRead), 0);
    ElemBddListe lu;
    lu.SetQuoi(kBddAcc3);
    EXPECT_EQ(lu.Read(&f), 0);
    f.CloseDataFork();
    EXPECT_EQ(lu.GetMode(), kBddModeDocument);
    ASSERT_NE(lu.GetBaseChargee(), nullptr);
    EXPECT_EQ(lu.GetBaseChargee()->GetNbElem(), 2u);
    char nom[TFileName::kLgNom];
    lu.GetFullName(nom);
    EXPECT_EQ(std::string(nom), Nom(apres / "Libs" / "Porte.kiv"));
  }
}

// A library under a folder whose name Mac Roman lacks (plans/Библиотека/двери.kiv) is found again
// when the document is reopened, named relative to the document or absolutely. Its record shows
// older readers the name with '?' and keeps the exact name after it, in the padding they skip.
TEST_F(BddListeTest, LibraryUnderAFolderNamedOutsideMacRomanIsFoundAgain) {
  const fs::path plans = root_ / "plans";
  const fs::path lib = plans / "\xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB\xD0\xB8\xD0\xBE\xD1\x82\xD0\xB5\xD0\xBA\xD0\xB0" /
                       "\xD0\xB4\xD0\xB2\xD0\xB5\xD1\x80\xD0\xB8.kiv";
  Document(lib, 3);
  for (const int16_t mode : {kBddModeDocument, kBddModeAbsolu}) {
    SCOPED_TRACE(mode);
    const fs::path maison = plans / ("\xD0\x94\xD0\xBE\xD0\xBC " + std::to_string(mode) + ".kiv");
    ASSERT_NO_FATAL_FAILURE(PlanAvecBibliotheque(maison, lib, mode));
    // The record as stored: the Mac Roman form, then the mark and the exact name.
    std::ifstream in(maison, std::ios::binary);
    const std::string octets((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string montre =
        mode == kBddModeDocument ? ":??????????:?????.kiv" : platform::colonNameForOlderReaders(Nom(lib));
    const size_t at = octets.find(montre + '\0' + platform::kByteFormMark);
    ASSERT_NE(at, std::string::npos);
    const std::string exact(octets.c_str() + at + montre.size() + 2);
    EXPECT_EQ(colonNameToPathDepuis(exact, plans), lib);

    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    ResetNiveauxBibliotheques();
    ASSERT_EQ(LireDocumentKiV(lue, maison, nullptr), 0);
    EXPECT_EQ(gElemBddListeNotFound[0], 0);
    BddListe* l = Bibliotheques(lue);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetNbElem(), 1u);
    ElemBddListe* entree = l->GetEntree(1);
    ASSERT_NE(entree->GetBaseChargee(), nullptr);
    EXPECT_EQ(entree->GetBaseChargee()->GetNbElem(), 3u);
    EXPECT_EQ(entree->GetMode(), mode);
    char nom[TFileName::kLgNom];
    entree->GetShortName(nom);
    EXPECT_EQ(platform::shownTextToUtf8(nom), " \xD0\xB4\xD0\xB2\xD0\xB5\xD1\x80\xD0\xB8.kiv");
    l->Unlock();
    lue.Unlock();
  }
}

// The messages the lists' alerts are read from, for the length of a test, whatever way it ends.
struct MessagesDesListes {
  ResSTR* avant = gMess;
  ResSTR messages{1999};
  MessagesDesListes() { gMess = &messages; }
  ~MessagesDesListes() { gMess = avant; }
  MessagesDesListes(const MessagesDesListes&) = delete;
  MessagesDesListes& operator=(const MessagesDesListes&) = delete;
};

// A library missing at its first use is told once and looked for again at each use, silently: it
// loads as soon as its file is back.
TEST_F(BddListeTest, AMissingLibraryLoadsOnceItsFileIsBack) {
  const fs::path lib = root_ / "app" / "Libs" / "Retour.kiv";
  DialoguesEssai dialogues;
  platform::ScopedDialogHosts hotes(&dialogues, nullptr);
  const MessagesDesListes messages;
  BddListe l;
  ASSERT_EQ(l.IListe(kBddAcc3, nullptr, 10), 0);
  const uint32_t id = l.AddAcc(Fichier(lib));
  EXPECT_EQ(l.GetAccBase(id), nullptr);
  EXPECT_EQ(l.GetAccBase(id), nullptr);
  EXPECT_EQ(dialogues.vues.size(), 1u);
  Document(lib, 3);
  BaseDD* b = l.GetAccBase(id);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetNbElem(), 3u);
  EXPECT_EQ(dialogues.vues.size(), 1u);
}

// A library document that cannot be read is dropped whole: the entry stays, unloaded, counts as
// not found, and the user is told which library it was.
TEST_F(BddListeTest, UnreadableLibraryIsDiscardedAndReported) {
  const fs::path lib = root_ / "app" / "Libs" / "Casse.kiv";
  Document(lib, 2);
  // Damage the element chunk: its length now runs past the end of the file.
  std::fstream f(lib, std::ios::in | std::ios::out | std::ios::binary);
  std::string contenu((std::istreambuf_iterator<char>(f)), {});
  const size_t data = contenu.find("ATAD");
  ASSERT_NE(data, std::string::npos);
  f.seekp(static_cast<std::streamoff>(data + 4));
  f.write("\xF0\xFF\xFF\x7F", 4);
  f.close();

  ElemBddListe e;
  e.IElemBddListe(Fichier(lib), kBddModeApplication, kBddAcc3);
  std::vector<uint8_t> liste;
  {
    TKivFile w;
    w.SpecifyMemory(&liste);
    w.OpenDataFork(kPermReadWrite);
    const uint32_t longueur = 4 + 260;
    const uint32_t nb = 1;
    w.Write(&longueur);
    w.Write(&nb);
    e.Write(&w);
    w.CloseDataFork();
  }
  DialoguesEssai dialogues;
  platform::ScopedDialogHosts hotes(&dialogues, nullptr);
  const MessagesDesListes messages;
  BddListe l;
  ASSERT_EQ(l.IListe(kBddAcc3, nullptr, 10), 0);
  TKivFile r;
  r.SpecifyMemory(&liste);
  ASSERT_EQ(r.OpenDataFork(kPermRead), 0);
  EXPECT_EQ(l.ReadListe(&r), 0);
  ASSERT_EQ(l.GetNbElem(), 1u);
  EXPECT_EQ(l.GetEntree(1)->GetBaseChargee(), nullptr);
  EXPECT_EQ(l.GetEntree(1)->IsLoaded(), 0);
  l.Unlock();
  EXPECT_EQ(gElemBddListeNotFound[0], 1);
  bool nomme = false;
  for (const std::string& t : dialogues.textes) nomme |= t.find("Casse.kiv") != std::string::npos;
  EXPECT_TRUE(nomme);
}

// A picture chosen for the drawing list is taken as an empty library (a placed drawing then shows
// the picture itself); a file of any other name that no reader takes is refused and told.
TEST_F(BddListeTest, PictureChosenForTheDrawingListIsAnEmptyLibrary) {
  class Choix : public platform::FileDialogHost {
   public:
    std::optional<fs::path> chooseFileToOpen(const std::string&,
                                             const std::vector<platform::FileTypeFilter>&) override {
      return chemin;
    }
    std::optional<fs::path> chooseNameToSave(const std::string&, const std::string&) override {
      return std::nullopt;
    }
    fs::path chemin;
  };
  struct Cas {
    const char* nom;
    bool prise;
    bool image;  // named as a placed picture
  };
  const Cas cas[] = {{"Sheet.png", true, true},   {"Photo.jpg", true, true},
                     {"Plan.pdf", true, true},    {"Scan.JPG", true, false},
                     {"Page.PDF", true, false},   {"Notes.pdf2", false, false},
                     {"Sheet.kiv", false, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const fs::path fichier = root_ / "images" / c.nom;
    fs::create_directories(fichier.parent_path());
    std::ofstream(fichier, std::ios::binary) << "\x89PNG not a document";
    DialoguesEssai dialogues;
    Choix choix;
    choix.chemin = fichier;
    platform::ScopedDialogHosts hotes(&dialogues, &choix);
    BddListe l;
    ASSERT_EQ(l.IListe(kBddAcc2, nullptr, 10), 0);
    const uint32_t id = l.SetAccBase(nullptr);
    if (!c.prise) {
      EXPECT_EQ(id, 0u);
      EXPECT_FALSE(dialogues.vues.empty());
      continue;
    }
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(dialogues.vues.empty());
    BaseDD* b = l.GetAccBase(id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetNbElem(), 0u);
    EXPECT_EQ(l.GetEntree(id)->GetURLImage().empty(), !c.image);
    l.Unlock();
  }
}

// Missing libraries are settled with the user: removed (erased in place), or the walk stopped.
TEST_F(BddListeTest, UpdateAllRemovesOrStopsAtMissingLibraries) {
  const fs::path present = root_ / "app" / "Libs" / "Door.kiv";
  Document(present, 1);
  DialoguesEssai dialogues;
  platform::ScopedDialogHosts hotes(&dialogues, nullptr);
  for (const bool retire : {false, true}) {
    SCOPED_TRACE(retire);
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    BddListe* l = Bibliotheques(base);
    l->AddAcc(Fichier(root_ / "app" / "Libs" / "Gone1.kiv"));
    l->AddAcc(Fichier(present));
    l->AddAcc(Fichier(root_ / "app" / "Libs" / "Gone2.kiv"));
    dialogues.reponse = retire ? FourCC("remo") : FourCC("stop");
    dialogues.vues.clear();
    l->UpdateAll();
    EXPECT_EQ(dialogues.vues.size(), retire ? 2u : 1u);
    EXPECT_EQ(l->GetEntree(1)->EstEffacable(), retire);
    EXPECT_FALSE(l->GetEntree(2)->EstEffacable());
    EXPECT_EQ(l->GetEntree(2)->GetBaseChargee() != nullptr, retire);  // stop ends the walk
    EXPECT_EQ(l->GetEntree(3)->EstEffacable(), retire);
    l->Unlock();
  }
}

// The entry dialog: 'remo' erases an unused entry, and refuses (telling the user) one in use.
TEST_F(BddListeTest, EntryDialogRemovesOnlyUnusedEntries) {
  DialoguesEssai dialogues;
  platform::ScopedDialogHosts hotes(&dialogues, nullptr);
  dialogues.reponse = FourCC("remo");
  BaseDD base;
  ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
  BddListe* l = Bibliotheques(base);
  l->AddAcc(Fichier(root_ / "app" / "Libs" / "Door.kiv"));
  l->GetEntree(1)->SetCompteur(2);
  EXPECT_EQ(l->GetEntree(1)->EditPlus(nullptr, l), 1);
  EXPECT_FALSE(l->GetEntree(1)->EstEffacable());
  EXPECT_EQ(dialogues.vues.back(), kVueBddEnUsage);
  l->GetEntree(1)->SetCompteur(0);
  EXPECT_EQ(l->GetEntree(1)->EditPlus(nullptr, l), 1);
  EXPECT_TRUE(l->GetEntree(1)->EstEffacable());
  EXPECT_TRUE(l->IsModified());
  l->Unlock();
}

TEST_F(BddListeTest, ListChunkWhoseCountDisagreesWithItsLengthIsRefused) {
  std::vector<uint8_t> octets;
  TKivFile w;
  w.SpecifyMemory(&octets);
  w.OpenDataFork(kPermReadWrite);
  const uint32_t longueur = 4 + 260;
  const uint32_t nb = 2;
  w.Write(&longueur);
  w.Write(&nb);
  const std::vector<uint8_t> zeros(260, 0);
  int32_t n = 260;
  w.Write(zeros.data(), &n);
  w.CloseDataFork();
  BddListe l;
  ASSERT_EQ(l.IListe(kBddAcc3, nullptr, 10), 0);
  l.AddAcc(Fichier(root_ / "app" / "Libs" / "Door.kiv"));
  TKivFile r;
  r.SpecifyMemory(&octets);
  ASSERT_EQ(r.OpenDataFork(kPermRead), 0);
  EXPECT_EQ(l.ReadListe(&r), -1);
  EXPECT_EQ(l.GetNbElem(), 1u);
}

// A database reaches the documents of its library lists, marks the loaded ones inside the clip, and
// counts the placed elements of one library by kind (accessories and frames share a type and differ
// by the frame flag).
TEST_F(BddListeTest, DatabaseReachesItsLibrariesAndCountsTheirUses) {
  const fs::path lib = root_ / "app" / "Libs" / "Door.kiv";
  Document(lib, 2);
  BaseDD base;
  ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
  const uint32_t id = Bibliotheques(base)->AddAcc(Fichier(lib));
  Bibliotheques(base)->Unlock();
  EXPECT_EQ(base.GetHuiBase(id), nullptr);
  EXPECT_EQ(base.GetAcc3Base(id + 1), nullptr);
  BaseDD* b = base.GetAcc3Base(id);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetNbElem(), 2u);

  for (uint32_t i = 1; i <= 2; ++i) b->GetElemBase(i)->FlagOFF(kElemDansClip);
  b->Unlock();
  base.SetAccListeVisibleClip();
  for (uint32_t i = 1; i <= 2; ++i) EXPECT_TRUE(b->GetElemBase(i)->Is(kElemDansClip));
  b->Unlock();

  // A placed element's library number is the x of its position.
  class Places : public ElementsEssai {
    uint32_t LireBibID(ElemBase* e) override {
      return static_cast<uint32_t>(static_cast<basedd_essai::ElemEssai*>(e)->fPos.x);
    }
  } places_;
  kivtest::ServicesInstalles installes(&places_);
  const struct {
    uint32_t type;
    uint32_t flags;
    double bib;
  } places[] = {{kTypeAccessoire3D, 0, 1}, {kTypeAccessoire3D, 0, 1},
                {kTypeAccessoire3D, 0, 2}, {kTypeAccessoire3D, kFlagHuisserie, 1},
                {kTypeAccessoire2D, 0, 1}, {0x7E, 0, 1}};
  for (const auto& p : places) {
    basedd_essai::Nouveau n;
    n.pos = XPoint3(p.bib, 0, 0);
    n.type = p.type;
    n.flagsEnPlus = p.flags;
    ASSERT_NE(basedd_essai::Ajouter(base, n), 0u);
  }
  EXPECT_EQ(base.GetNbUseAcc(1), 2u);
  EXPECT_EQ(base.GetNbUseAcc(2), 1u);
  EXPECT_EQ(base.GetNbUseHui(1), 1u);
  EXPECT_EQ(base.GetNbUseHui(2), 0u);
  EXPECT_EQ(base.GetNbUseAcc2D(1), 1u);
  EXPECT_FALSE(base.IsLocked());

  BaseDD partielle;
  ASSERT_EQ(partielle.IBaseDD(nullptr, 0, 0), 0);
  EXPECT_EQ(partielle.GetAcc3Base(1), nullptr);
  EXPECT_EQ(partielle.SetAcc3Base(), 0);
  partielle.SetAccListeVisibleClip();
}

}  // namespace

// Every Linux file name comes back exactly from every place a name is kept: a 60-letter Cyrillic or
// CJK name (120 or 180 bytes in UTF-8, more than the 63 bytes a name once had) and names of the
// whole 255 bytes, in Mac Roman or not. The places: the grid's point file, the relative name
// against a document, the last opened document, and an entry of each library list, one in each
// naming mode, of a document saved and read again, whose short name shows the name whole. A reader
// that does not know the table of long names reads the same file and finds each entry under a name
// it can show ('?' for what Mac Roman lacks, cut to what the record holds), never the byte form.
TEST_F(BddListeTest, EveryFileNameComesBackFromEveryPlaceItIsKept) {
  const auto fois = [](const char* s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  const struct {
    const char* quoi;
    std::string nom;  // without its four-byte extension
  } cas[] = {
      {"plain", "Door"},
      {"60 Cyrillic letters", fois("\xD0\xA1", 60)},
      {"60 CJK letters", fois("\xE5\xAE\xB6", 60)},
      {"255 bytes in Mac Roman", std::string(251, 'a')},
      {"255 bytes of Cyrillic", fois("\xD0\x94", 125) + "x"},
      {"255 bytes of CJK", fois("\xE5\xAE\xB6", 83) + "xx"},
  };
  const fs::path plans = root_ / "plans";
  const fs::path dossier =
      plans / "\xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB\xD0\xB8\xD0\xBE\xD1\x82\xD0\xB5\xD0\xBA\xD0\xB0";
  const fs::path maison = plans / "Maison.kiv";
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    const fs::path lib = dossier / (c.nom + ".kiv");
    ASSERT_EQ(lib.filename().string().size(), c.nom.size() + 4);
    Document(lib, 2);

    // A file's name: the grid's point file is kept so and read through it.
    const fs::path points = dossier / (c.nom + ".txt");
    std::ofstream(points) << "10 20 0\n30 40 0\n";
    Trame trame;
    ASSERT_EQ(trame.fFichier.IFileName(Nom(points).c_str(), false, 0), 0);
    EXPECT_EQ(trame.fFichier.ToPath(), points);
    ASSERT_EQ(trame.LoadPointFile(), 0);
    ASSERT_NE(trame.GetPoints(), nullptr);
    EXPECT_EQ(trame.GetPoints()->GetNbElem(), 2u);

    // The relative name against a document beside the folder, both ways.
    TFileName base = Fichier(maison);
    char relatif[TFileName::kLgNom], absolu[TFileName::kLgNom];
    ASSERT_EQ(TFileName::GetRelatifNameFromAbsoluteName(Nom(lib).c_str(), relatif, &base), 0);
    EXPECT_EQ(relatif[0], ':');
    ASSERT_EQ(TFileName::GetAbsoluteNameFromRelatifName(relatif, absolu, &base), 0);
    EXPECT_EQ(colonNameToPathDepuis(absolu, "/"), lib);

    // The last opened document.
    SaveLastOpenName(Nom(lib));
    EXPECT_EQ(GetLastOpenName(), Nom(lib));

    // The library in each list and each naming mode, saved and read again.
    const struct {
      BddListe* (BaseDD::*liste)();
      int16_t mode;
      uint32_t quoi;
    } entrees[] = {
        {&BaseDD::GetAcc3Liste, kBddModeDocument, kBddAcc3},
        {&BaseDD::GetHuiListe, kBddModeApplication, kBddHui},
        {&BaseDD::GetAcc2Liste, kBddModeAbsolu, kBddAcc2},
    };
    {
      BaseDD doc;
      ASSERT_EQ(doc.IBaseDD(nullptr, 0, 1), 0);
      for (const auto& e : entrees) {
        BddListe* l = (doc.*e.liste)();
        ASSERT_NE(l, nullptr);
        ElemBddListe entree;
        entree.IElemBddListe(Fichier(lib), e.mode, e.quoi);
        ASSERT_NE(l->Ajouter(&entree), 0u);
        l->Unlock();
      }
      ASSERT_EQ(SauverDocumentKiV(doc, maison, gPrefDataHead), 0);
      EXPECT_EQ(TailleDocument64(doc) + 32, static_cast<int64_t>(fs::file_size(maison)));
    }
    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    ResetNiveauxBibliotheques();
    ASSERT_EQ(LireDocumentKiV(lue, maison, nullptr), 0);
    std::ifstream in(maison, std::ios::binary);
    const std::string octets((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(octets.find("LMON") == std::string::npos, c.nom == "Door") << "the table of long names";
    for (const auto& e : entrees) {
      SCOPED_TRACE(e.mode);
      BddListe* l = (lue.*e.liste)();
      ASSERT_NE(l, nullptr);
      ASSERT_EQ(l->GetNbElem(), 1u);
      ElemBddListe* entree = l->GetEntree(1);
      char nom[TFileName::kLgNom];
      entree->GetFullName(nom);
      EXPECT_EQ(colonNameToPathDepuis(nom, "/"), lib);
      ASSERT_NE(entree->GetBaseChargee(), nullptr);
      EXPECT_EQ(entree->GetBaseChargee()->GetNbElem(), 2u);
      entree->GetShortName(nom);
      EXPECT_EQ(platform::shownTextToUtf8(nom), " " + c.nom + ".kiv");

      // What a reader of the plain record reads: the list's one record, its name cut to 251 bytes.
      entree->GetRelatifName(nom);
      const std::string ancien = platform::colonNameForOlderReaders(nom);
      const std::string chunk = e.quoi == kBddAcc3 ? "1CCA" : e.quoi == kBddHui ? "1IUH" : "12CA";
      const size_t at = octets.find(chunk);
      ASSERT_NE(at, std::string::npos);
      const std::string vu = std::string(octets.c_str() + at + 4 + 4 + 4 + 4).substr(0, 251);
      EXPECT_EQ(vu.find(platform::kByteFormMark), std::string::npos) << vu;
      EXPECT_TRUE(vu == ancien || (vu.size() >= 240 && ancien.rfind(vu, 0) == 0)) << vu;
      l->Unlock();
    }
    lue.Unlock();
  }
}
