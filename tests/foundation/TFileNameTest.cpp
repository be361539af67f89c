// Tests of file names and folders: relative and absolute names against a base folder and its
// neighbours, names refused for their length, names of real files below a temporary folder
// (missing files, links, folder identifiers), the preferences and application folders, folder
// counts, "LastOpen.prf", and the open and save dialogs through the scripted host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessDialogs.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

std::string Pascal(const unsigned char* p) {
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

void VersPascal(const std::string& s, unsigned char* p) {
  p[0] = static_cast<unsigned char>(s.size());
  std::memcpy(p + 1, s.data(), s.size());
}

std::string NomDe(const TFileName& n) {
  char out[TFileName::kLgNom];
  return n.GetFileName(out);
}

// ---- Conversions on names only (no file system) ----

TEST(TFileNameNamesTest, RelativeAndAbsoluteNamesAgainstTheBaseFolder) {
  TFileName base("Disk:Apps:Prog:KiV", false, 0);  // the application in Disk:Apps:Prog
  ASSERT_TRUE(base.EstDefini());
  const struct {
    const char* absolu;
    const char* relatif;
  } cas[] = {
      {"Disk:Apps:Prog:Libs:Door", ":Libs:Door"},
      {"Disk:Apps:Prog:Door", ":Door"},
      {"Disk:Apps:Other:Door", "::Other:Door"},
      {"Disk:Apps:Program:x", "::Program:x"},  // a neighbour whose name starts like the base's
      {"Disk:Apps:Pr:x", "::Pr:x"},
      {"Disk:Top", ":::Top"},
      {"Disk:Apps:Prog:", ":"},
  };
  for (const auto& c : cas) {
    char out[TFileName::kLgNom] = "";
    EXPECT_EQ(TFileName::GetRelatifNameFromAbsoluteName(c.absolu, out, &base), 0);
    EXPECT_STREQ(out, c.relatif) << c.absolu;
    EXPECT_EQ(TFileName::GetAbsoluteNameFromRelatifName(c.relatif, out, &base), 0);
    EXPECT_STREQ(out, c.absolu) << c.relatif;
  }
}

TEST(TFileNameNamesTest, NamesOutsideTheBaseVolumeAndFailures) {
  TFileName base("Disk:Apps:Prog:KiV", false, 0);
  char out[TFileName::kLgNom] = "";
  // Another volume stays absolute, also one whose name starts like the base's volume.
  for (const char* autre : {"Other:Door", "Disk2:Apps:Door", "Di:x"}) {
    TFileName::GetRelatifNameFromAbsoluteName(autre, out, &base);
    EXPECT_STREQ(out, autre);
  }
  // A name without a leading ':' is appended to the base's folder.
  TFileName::GetAbsoluteNameFromRelatifName("Door", out, &base);
  EXPECT_STREQ(out, "Disk:Apps:Prog:Door");
  TFileName::GetAbsoluteNameFromRelatifName("Other:Door", out, &base);
  EXPECT_STREQ(out, "Disk:Apps:Prog:Other:Door");
  // Climbing above the volume is refused.
  EXPECT_EQ(TFileName::GetAbsoluteNameFromRelatifName("::::x", out, &base), -1);
  EXPECT_STREQ(out, "");
  // A result longer than the stored width is refused, not cut into another name.
  const std::string tropLong(TFileName::kLgNom - 6, 'a');
  EXPECT_EQ(TFileName::GetAbsoluteNameFromRelatifName((":" + tropLong).c_str(), out, &base), -1);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(TFileName::GetAbsoluteNameFromRelatifName(tropLong.c_str(), out, &base), -1);

  // An unset base does nothing.
  TFileName vide;
  std::strcpy(out, "untouched");
  EXPECT_EQ(TFileName::GetRelatifNameFromAbsoluteName("Disk:x", out, &vide), -1);
  EXPECT_EQ(TFileName::GetAbsoluteNameFromRelatifName(":x", out, &vide), -1);
  EXPECT_STREQ(out, "untouched");
}

TEST(TFileNameNamesTest, PathsLongerThanTheStoredTextAreRefused) {
  const std::string trop(256, 'a');
  TFileName n(trop.c_str(), false, 12);
  EXPECT_FALSE(n.EstDefini());
  EXPECT_EQ(NomDe(n), "");
  EXPECT_EQ(n.GetMessage(), 12);
  EXPECT_EQ(n.IFileName(trop.c_str(), false, 0), -1);

  TFileName copie("Disk:a:b", false, 3);
  copie.SetMessage(3, 4);
  TFileName autre;
  autre = copie;
  EXPECT_EQ(NomDe(autre), "Disk:a:b");
  EXPECT_EQ(autre.GetSecondMessage(), 4);
  char chemin[TFileName::kLgNom];
  EXPECT_STREQ(autre.GetPathName(chemin), "Disk:a:");
  EXPECT_STREQ(TFileName().GetPathName(chemin), "");
}

TEST(TFileNameNamesTest, FileErrorsAndSmallHelpers) {
  EXPECT_EQ(ConvertFileErr(0), 0);
  EXPECT_EQ(ConvertFileErr(-43), 273);
  EXPECT_EQ(ConvertFileErr(-36), 511);
  char nom[256];
  GetUserName(nom);
  EXPECT_LT(std::strlen(nom), 256u);
  EXPECT_GT(MemoireDisponible(0), 0);
}

// ---- Real files below a temporary folder ----

class TFileNameTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "app" / "Libs");
    platform::setApplicationFolderForTesting(root_ / "app");
    gTFN_Application = TFileName();
    PositionneDirectorieAppl();
  }
  void TearDown() override {
    gTFN_Application = TFileName();
    platform::setApplicationFolderForTesting({});
  }

  std::string Nom(const fs::path& p) { return platform::pathToColonName(p); }
  void Ecrire(const fs::path& p, const std::string& texte = "") { std::ofstream(p) << texte; }
  std::string Lire(const fs::path& p) { return kivtest::FileText(p); }

  kivtest::TempHome temp_{"fn", "home"};  // $KIV_HOME is root_/home
  fs::path root_ = temp_.root();
};

TEST_F(TFileNameTest, ApplicationFolderIsTheBaseOfRelativeNames) {
  ASSERT_TRUE(gTFN_Application.EstDefini());
  int16_t volume = 0;
  int32_t dossier = 0;
  GetApplicationLocation(volume, dossier);
  EXPECT_EQ(volume, kVolumeKiV);
  EXPECT_EQ(GetDossierChemin(dossier), root_ / "app");

  Ecrire(root_ / "app" / "Libs" / "Door");
  const std::string absolu = Nom(root_ / "app" / "Libs" / "Door");
  TFileName porte(absolu.c_str(), true, 0);
  EXPECT_EQ(NomDe(porte), ":Libs:Door");
  EXPECT_EQ(porte.ToPath(), root_ / "app" / "Libs" / "Door");
  char out[TFileName::kLgNom];
  TFileName::GetAbsoluteNameFromRelatifName(":Libs:Door", out, nullptr);
  EXPECT_EQ(std::string(out), absolu);

  // A relative name given to IFileName starts from the application's folder.
  TFileName relatif(":Libs:Door", false, 0);
  EXPECT_EQ(relatif.ToPath(), root_ / "app" / "Libs" / "Door");
}

TEST_F(TFileNameTest, NamesOfExistingMissingAndLinkedFiles) {
  Ecrire(root_ / "app" / "Libs" / "Wall", "w");
  TFileName mur(Nom(root_ / "app" / "Libs" / "Wall").c_str(), false, 0);
  NomSpec nom;
  int16_t volume;
  int32_t dossier;
  mur.GetLoc(nom, &volume, &dossier);
  EXPECT_EQ(Pascal(nom), "Wall");
  EXPECT_EQ(GetDossierChemin(dossier), root_ / "app" / "Libs");
  char out[TFileName::kLgNom];
  EXPECT_EQ(std::string(GetFullNameC(dossier, volume, nom, out)), NomDe(mur));

  // A file that does not exist yet is named in its folder.
  TFileName nouveau;
  EXPECT_EQ(nouveau.IFileName(Nom(root_ / "app" / "New.kiv").c_str(), false, 0), kErrFichierAbsent);
  EXPECT_TRUE(nouveau.EstDefini());
  EXPECT_EQ(nouveau.ToPath(), root_ / "app" / "New.kiv");
  EXPECT_EQ(nouveau.IFileName(Nom(root_ / "none" / "New.kiv").c_str(), false, 0),
            kErrDossierAbsent);

  // Any name the file system takes is kept (255 bytes); a longer one is refused.
  EXPECT_EQ(nouveau.IFileName(Nom(root_ / "app" / std::string(255, 'n')).c_str(), false, 0),
            kErrFichierAbsent);
  EXPECT_EQ(nouveau.ToPath(), root_ / "app" / std::string(255, 'n'));
  EXPECT_EQ(nouveau.IFileName(Nom(root_ / "app" / std::string(256, 'n')).c_str(), false, 0), -1);
  EXPECT_FALSE(nouveau.EstDefini());

  // A link to a file: the file spec designates the target, the name stays the link's.
  fs::create_symlink(root_ / "app" / "Libs" / "Wall", root_ / "app" / "Alias");
  TFileName alias(Nom(root_ / "app" / "Alias").c_str(), false, 0);
  EXPECT_EQ(Pascal(alias.GetSpec().name), "Wall");
  alias.GetLoc(nom, nullptr, nullptr);
  EXPECT_EQ(Pascal(nom), "Alias");
  EXPECT_EQ(alias.ToPath(), root_ / "app" / "Libs" / "Wall");

  // A folder path ending with ':' gives the folder's own identifier.
  EXPECT_EQ(
      GetVrefDiridFromName((Nom(root_ / "app" / "Libs") + ":").c_str(), &dossier, &volume, nom), 0);
  EXPECT_EQ(GetDossierChemin(dossier), root_ / "app" / "Libs");
  EXPECT_EQ(GetVrefDiridFromName("Root:", &dossier, &volume, nom), 0);
  EXPECT_EQ(dossier, kDossierRacine);
}

TEST_F(TFileNameTest, PreferenceFilesAndReadOnlyApplicationFolder) {
  FILE* f = fopenInPrefDir("BilanPers.txt", "w");
  ASSERT_NE(f, nullptr);
  std::fputs("ok", f);
  std::fclose(f);
  EXPECT_EQ(Lire(root_ / "home" / "BilanPers.txt"), "ok");

  EXPECT_EQ(fopenInExeDir("Missing.txt", "r"), nullptr);
  EXPECT_FALSE(fs::exists(root_ / "app" / "Missing.txt"));  // nothing is created
  EXPECT_EQ(fopenInExeDir("Made.txt", "w"), nullptr);
  EXPECT_FALSE(fs::exists(root_ / "app" / "Made.txt"));
  Ecrire(root_ / "app" / "PS_BEGIN.KIV", "%!");
  FILE* g = fopenInExeDir("PS_BEGIN.KIV", "r");
  ASSERT_NE(g, nullptr);
  std::fclose(g);

  // An item named in a known folder is resolved to its path. Missing, it is made in the
  // preferences folder (a folder or an empty file, private), and nowhere else.
  NomSpec nom;
  nom[0] = 3;
  std::memcpy(nom + 1, "Sub", 3);
  char chemin[256];
  fs::create_directories(root_ / "home" / "Deep");
  for (bool dossier : {true, false}) {
    SCOPED_TRACE(dossier);
    for (const fs::path& ailleurs : {root_ / "app", root_})
      GetFullNameC_POSIX(GetDossierId(ailleurs), kVolumeKiV, nom, dossier, chemin);
    EXPECT_FALSE(fs::exists(root_ / "app" / "Sub"));
    EXPECT_FALSE(fs::exists(root_ / "Sub"));
    for (const fs::path& pref : {root_ / "home", root_ / "home" / "Deep"}) {
      GetFullNameC_POSIX(GetDossierId(pref), kVolumeKiV, nom, dossier, chemin);
      EXPECT_EQ(fs::path(chemin), pref / "Sub");
      EXPECT_EQ(fs::is_directory(pref / "Sub"), dossier);
      EXPECT_EQ(fs::is_regular_file(pref / "Sub"), !dossier);
      if (!dossier) {
        EXPECT_EQ(fs::file_size(pref / "Sub"), 0u);
      }
      EXPECT_EQ(fs::status(pref / "Sub").permissions() & fs::perms::all,
                dossier ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
      fs::remove(pref / "Sub");
    }
  }
  Ecrire(root_ / "home" / "Sub", "kept");  // an item that exists is left as it is
  GetFullNameC_POSIX(GetDossierId(root_ / "home"), kVolumeKiV, nom, false, chemin);
  EXPECT_EQ(Lire(root_ / "home" / "Sub"), "kept");
  EXPECT_STREQ(GetFullNameC_POSIX(123, kVolumeKiV, nom, false, chemin), "");  // unknown folder

  EXPECT_EQ(CreateFolderKiVPref("Styles"), 0);
  EXPECT_TRUE(fs::is_directory(root_ / "home" / "Styles"));
  EXPECT_EQ(CreateFolderKiVPref("Styles"), -48);
}

TEST_F(TFileNameTest, FolderTableForgetsTheOldestFolderWhenFull) {
  const int32_t premier = GetDossierId(root_ / "home");
  ASSERT_NE(premier, 0);
  int32_t dernier = 0;
  for (size_t i = 0; i <= kMaxDossiersConnus; ++i) {
    const fs::path d = root_ / "many" / std::to_string(i);
    fs::create_directories(d);
    dernier = GetDossierId(d);
  }
  EXPECT_EQ(GetDossierChemin(premier), fs::path());
  EXPECT_EQ(GetDossierChemin(dernier), root_ / "many" / std::to_string(kMaxDossiersConnus));
  EXPECT_EQ(GetDossierId(root_ / "home"), premier);  // seen again, known again
  EXPECT_EQ(GetDossierChemin(premier), root_ / "home");
}

// A folder whose number was known under another name (renamed here; a removed folder's number
// taken by a new one is the same case) counts as known from the moment it is seen again: a full
// table forgets the folders seen before it first, whatever earlier tests left in the table.
TEST_F(TFileNameTest, AFolderSeenUnderANewNameIsForgottenAfterOlderOnes) {
  fs::create_directories(root_ / "before");
  const int32_t renomme = GetDossierId(root_ / "before");
  const int32_t premier = GetDossierId(root_ / "home");
  fs::rename(root_ / "before", root_ / "after");
  ASSERT_EQ(GetDossierId(root_ / "after"), renomme);
  for (size_t i = 0; i <= 2 * kMaxDossiersConnus && !GetDossierChemin(premier).empty(); ++i) {
    const fs::path d = root_ / "many" / std::to_string(i);
    fs::create_directories(d);
    GetDossierId(d);
  }
  ASSERT_EQ(GetDossierChemin(premier), fs::path());
  EXPECT_EQ(GetDossierChemin(renomme), root_ / "after");
}

TEST_F(TFileNameTest, CountsFilesByExtensionInAnyCase) {
  fs::create_directories(root_ / "app" / "Prefs");
  for (const char* n : {"a.PRF", "b.prf", "prf", ".prf", "c.txt"})
    Ecrire(root_ / "app" / "Prefs" / n);
  const std::string dossier = Nom(root_ / "app" / "Prefs");
  EXPECT_EQ(CountNbFiles(dossier.c_str(), ".prf"), 2);  // a.PRF, b.prf; ".prf" itself is too short
  EXPECT_EQ(CountNbFiles((dossier + ":").c_str(), ".PRF"), 2);
  EXPECT_EQ(CountNbFiles(dossier.c_str(), ""), 5);
  EXPECT_EQ(CountNbFiles(":Prefs", "txt"), 1);  // relative to the application's folder
  EXPECT_EQ(CountNbFiles(Nom(root_ / "none").c_str(), ""), 0);
}

TEST_F(TFileNameTest, LastOpenDocumentIsFoundWhileItExists) {
  Ecrire(root_ / "app" / "Plan.kiv");
  const int32_t dossier = GetDossierId(root_ / "app");
  Str255 nom;
  VersPascal("Plan.kiv", nom);
  SaveLastOpen(kVolumeKiV, dossier, nom);
  const std::string texte = Lire(root_ / "home" / "LastOpen.prf");
  const std::string debut = "-100 " + std::to_string(dossier) + " \"Plan.kiv\"\n//";
  EXPECT_EQ(texte.rfind(debut, 0), 0u) << texte;
  EXPECT_NE(texte.back(), '\n');

  int16_t v = 1;
  int32_t d = 1;
  Str255 lu;
  EXPECT_EQ(GetLastOpen(&v, &d, lu), 0);
  EXPECT_EQ(v, kVolumeKiV);
  EXPECT_EQ(d, dossier);
  EXPECT_EQ(Pascal(lu), "Plan.kiv");

  fs::remove(root_ / "app" / "Plan.kiv");
  EXPECT_EQ(GetLastOpen(&v, &d, lu), 1);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(d, 0);
  EXPECT_EQ(lu[0], 0);

  // A full ':' name designates the document by itself.
  Ecrire(root_ / "app" / "Plan 2.kiv");
  VersPascal(Nom(root_ / "app" / "Plan 2.kiv"), nom);
  SaveLastOpen(kVolumeKiV, 0, nom);
  EXPECT_EQ(GetLastOpen(&v, &d, lu), 0);
  EXPECT_EQ(Pascal(lu), Pascal(nom));

  for (const char* malforme :
       {"", "x y \"a\"", "-100 2 Plan.kiv", "-100 2 \"Plan.kiv", "-100 99999999999 \"Plan.kiv\""}) {
    Ecrire(root_ / "home" / "LastOpen.prf", malforme);
    EXPECT_EQ(GetLastOpen(&v, &d, lu), 1) << malforme;
  }
  fs::remove(root_ / "home" / "LastOpen.prf");
  EXPECT_EQ(GetLastOpen(&v, &d, lu), 1);
}

// The record is a UTF-8 text file whatever the script of the name; a record of an earlier version
// (the stored form, marked names and Mac Roman bytes) still names its document, and so does a
// name whose bytes are not UTF-8.
TEST_F(TFileNameTest, LastOpenRecordIsUtf8TextAndReadsEarlierRecords) {
  const std::string biblio = "\xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB";          // Библ
  const std::string stol = "\xD0\xA1\xD1\x82\xD0\xBE\xD0\xBB \xC3\xA9.kiv";  // Стол é.kiv
  fs::create_directories(root_ / biblio);
  const fs::path doc = root_ / biblio / stol;
  Ecrire(doc);
  SaveLastOpenName(Nom(doc));
  const std::string texte = Lire(root_ / "home" / "LastOpen.prf");
  EXPECT_NE(texte.find(":" + biblio + ":" + stol + "\"\n//"), std::string::npos) << texte;
  EXPECT_TRUE(platform::colonNameFromText(texte).has_value()) << texte;  // UTF-8 throughout
  EXPECT_EQ(GetLastOpenName(), Nom(doc));

  Ecrire(root_ / "home" / "LastOpen.prf", "0 0 \"" + Nom(doc) + "\"\n//Wed Dec 16 10:00:00 2026 ");
  EXPECT_EQ(GetLastOpenName(), Nom(doc));

  const fs::path latin1 = root_ / "caf\xE9.kiv";
  Ecrire(latin1);
  SaveLastOpenName(Nom(latin1));
  EXPECT_EQ(GetLastOpenName(), Nom(latin1));
}

TEST_F(TFileNameTest, DialogsNameTheChosenFileAndReportCancel) {
  platform::HeadlessDialogs dialogs;
  TFileName sans(0, 0);
  EXPECT_EQ(sans.SelectFile(nullptr, nullptr), -1);  // no dialogs available
  EXPECT_EQ(sans.PutFile(nullptr), -1);

  platform::ScopedDialogHosts hosts(nullptr, &dialogs);
  Ecrire(root_ / "app" / "Open.kiv");
  dialogs.answerFile(root_ / "app" / "Open.kiv");
  dialogs.cancelFile();
  dialogs.answerFile(root_ / "app" / "Saved.kiv");
  dialogs.cancelFile();

  TFileName ouvrir(0, 0);
  EXPECT_EQ(ouvrir.SelectFile(nullptr, nullptr), 0);
  EXPECT_EQ(ouvrir.ToPath(), root_ / "app" / "Open.kiv");
  TFileName annule(0, 0);
  EXPECT_EQ(annule.SelectFile(nullptr, nullptr), 3);
  EXPECT_FALSE(annule.EstDefini());

  TFileName enregistrer(0, 0);
  EXPECT_EQ(enregistrer.PutFile(nullptr), 0);
  EXPECT_EQ(enregistrer.ToPath(), root_ / "app" / "Saved.kiv");
  TFileName abandon(0, 0);
  EXPECT_EQ(abandon.PutFile(nullptr), kErrAnnule);  // a cancelled save is no success
  EXPECT_FALSE(abandon.EstDefini());
  EXPECT_TRUE(dialogs.scriptDone());
  // The old standard-file dialogs do nothing.
  EXPECT_EQ(abandon.ChooseFileWithStdFile(nullptr, nullptr), -1);
  EXPECT_EQ(abandon.PutFileStdFileName(nullptr), -1);
}

TEST_F(TFileNameTest, SpecialFoldersByType) {
  int16_t volume = 0;
  int32_t dossier = 0;
  EXPECT_EQ(KiV_FindFolder(0, FourCC("pref"), true, &volume, &dossier), 0);
  EXPECT_EQ(volume, kVolumeKiV);
  EXPECT_EQ(GetDossierChemin(dossier), platform::preferencesFolder());
  EXPECT_EQ(KiV_FindFolder(0, FourCC("temp"), false, &volume, &dossier), 0);
  EXPECT_EQ(KiV_FindFolder(0, FourCC("desk"), true, &volume, &dossier), kErrFichierAbsent);
}

}  // namespace
